#pragma once
// The renderer's GL objects and per-frame lists; private to platform/render.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/particle_system.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/render_targets.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_program.h"

namespace gridlot {

// One mesh renderer as seen this frame.
struct SceneItem {
  const SharedMesh* mesh;
  const Material* material;
  Matrix4x4 world;
  Bounds bounds;
  bool castShadows;
};

// Instances of one mesh drawn with one program in one call.
struct Batch {
  const SharedMesh* mesh = nullptr;
  bool lit = true;
  std::vector<const SceneItem*> items;
};

// The frame's light setup in the shader's terms.
struct FrameLights {
  Vector3 keyDirection, keyColor, fillDirection, fillColor, sky, ground;
  int spotCount = 0;
  float spotPosition[16], spotDirection[16], spotColor[16];
};

struct Renderer::Internals {
  GlFlavor flavor = GlFlavor::Core33;
  ShaderProgram surface, overlay, blob, particle, background;
  GpuMeshCache meshes;
  SharedMesh unitPlane;     // shadow blobs
  SharedMesh particleQuad;  // particles: a unit quad in x and y
  RenderTargets targets;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint emptyVertexArray = 0;  // the background triangle reads no attributes
  long frame = 0;

  // Filled by Collect, reused every frame so drawing does not allocate in steady state.
  std::vector<SceneItem> items;
  std::vector<const Light*> lights;
  std::vector<const ParticleSystem*> particleSystems;
  std::vector<float> instanceData;
  std::vector<Batch> batches;
  std::unordered_map<uint64_t, size_t> batchIndex;  // mesh id * 2 + lit -> batch
  std::vector<const SceneItem*> transparent;
  std::vector<const SceneItem*> shadowCasters;
  struct ParticleDepth {
    float depth;   // along the camera's forward axis
    size_t first;  // first float in particleData
  };
  std::vector<ParticleDepth> particleOrder;
  std::vector<float> particleData;

  ~Internals();
  Status Build(GlFlavor gl_flavor);
  void Collect(const Engine& engine);
  FrameLights Lights(const LightingSettings& settings) const;
  // The sky gradient where nothing was drawn yet (depth still at the far plane).
  void DrawBackground(Color top, Color bottom, RenderStats& stats);
  // `sky` (top, bottom) is drawn behind this camera's opaque pass; null keeps what is there.
  void DrawCamera(const Camera& camera, const FrameLights& lights, const ShadowSettings& shadows, const Color* sky,
                  RenderStats& stats);

 private:
  void SetLightUniforms(ShaderProgram& program, const Camera& camera, const FrameLights& lights);
  // Uploads instanceData and returns; draws then address it by byte offset.
  void UploadInstances();
  enum class InstanceLayout { Surface, Blob, Particle };
  void DrawInstanced(const GpuMesh& mesh, size_t first_float, int count, InstanceLayout layout, RenderStats& stats);
};

}  // namespace gridlot
