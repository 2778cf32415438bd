#pragma once
// Draws a shared mesh with a material at its object's transform. Works headless too: the
// world bounds tell game code and cameras where the object is seen.
#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

namespace gridlot {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(SharedMesh mesh, SharedMaterial material) : mesh_(std::move(mesh)), sharedMaterial_(std::move(material)) {}

  const SharedMesh& mesh() const { return mesh_; }
  void SetMesh(SharedMesh mesh) { mesh_ = std::move(mesh); }
  // A coarser mesh the renderer draws instead while the object's largest side spans fewer
  // than `pixels` screen pixels, where the fine mesh's detail cannot show.
  void SetLowDetailMesh(SharedMesh mesh, float pixels) {
    lowDetailMesh_ = std::move(mesh);
    lowDetailBelowPixels_ = pixels;
  }
  const SharedMesh& lowDetailMesh() const { return lowDetailMesh_; }
  float lowDetailBelowPixels() const { return lowDetailBelowPixels_; }

  // The material other renderers may share; changing it changes all of them.
  const SharedMaterial& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(SharedMaterial material);
  // This renderer's own material: the first call replaces the shared one with a copy.
  Material* material();

  // Whether a soft contact shadow is drawn on the ground under the object.
  bool castShadows = false;

  // The mesh's bounds carried into world space; a zero box at the object when there is no mesh.
  Bounds bounds() const;

 private:
  SharedMesh mesh_;
  SharedMesh lowDetailMesh_;
  float lowDetailBelowPixels_ = 0;
  SharedMaterial sharedMaterial_;
  bool ownsMaterial_ = false;
};

}  // namespace gridlot
