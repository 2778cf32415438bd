/*
 * Gives a renderer its own material only when material() is called, and places mesh bounds in the
 * world.
 */
#include "platform/engine/mesh_renderer.h"

#include "platform/engine/game_object.h"

namespace gridlot {

void MeshRenderer::SetSharedMaterial(SharedMaterial material) {
  sharedMaterial_ = std::move(material);
  // Makes the next material() call clone this one, so edits through its pointer miss the shared
  // material.
  ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial_.get();
}

Bounds MeshRenderer::bounds() const {
  const Matrix4x4 world = gameObject()->transform().localToWorldMatrix();
  if (!mesh_) return Bounds{world.MultiplyPoint(Vector3::zero()), Vector3::zero()};
  return mesh_->bounds().Transformed(world);
}

}  // namespace gridlot
