/*
 * Keeps each uploaded mesh as a vertex array with one interleaved vertex buffer and an index
 * buffer, found again by mesh id. Get fills the map through Upload; ReleaseUnused and the
 * destructor give the GL objects back through Free. Entries hold their mesh weakly, so the cache
 * does not keep it alive. Uploading and freeing, destruction included, need the GL context
 * current.
 */
#include "platform/render/gpu_mesh_cache.h"

#include <vector>

#include "platform/render/shader_sources.h"

namespace gridlot {

namespace {

// Ten packed floats, 40 bytes a vertex: the normal starts at byte 12 and the color at byte 24.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
};

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, entry] : entries_) Free(entry.gpu);
}

// The returned reference survives later insertions, since the map does not move its elements, but
// not the ReleaseUnused that erases its entry.
const GpuMesh& GpuMeshCache::Get(const SharedMesh& mesh) {
  auto found = entries_.find(mesh->id());
  if (found != entries_.end()) return found->second.gpu;
  Entry entry{mesh, Upload(*mesh)};
  return entries_.emplace(mesh->id(), entry).first->second.gpu;
}

void GpuMeshCache::ReleaseUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GpuMesh GpuMeshCache::Upload(const Mesh& mesh) {
  // Normals and colors are read at the same indices as positions, so none of the three may be
  // shorter than vertexCount().
  std::vector<Vertex> vertices(mesh.vertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = mesh.positions[i], n = mesh.normals[i];
    const Color c = mesh.colors[i];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
  }
  GpuMesh gpu;
  gpu.indexCount = GLsizei(mesh.indices.size());
  glGenVertexArrays(1, &gpu.vertexArray);
  glBindVertexArray(gpu.vertexArray);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  // The bound vertex array records this binding, so it must be made before the array is unbound
  // below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  using namespace shader_sources;
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return gpu;
}

// Zeroes the names at the end, so freeing the same copy twice does nothing the second time.
void GpuMeshCache::Free(GpuMesh& gpu) {
  if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = {};
}

}  // namespace gridlot
