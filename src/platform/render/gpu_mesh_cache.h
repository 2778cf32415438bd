#pragma once
// GPU copies of CPU meshes, made on first use and kept while the mesh lives; identical
// meshes (same id) share one copy, which is what lets the renderer draw them instanced.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/mesh.h"

namespace gridlot {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The GPU copy of the mesh, uploaded now when missing.
  const GpuMesh& Get(const SharedMesh& mesh);
  // Frees the copies of meshes nobody holds any more.
  void ReleaseUnused();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GpuMesh gpu;
  };
  static GpuMesh Upload(const Mesh& mesh);
  static void Free(GpuMesh& gpu);
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace gridlot
