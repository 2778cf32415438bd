#pragma once
// The renderer's GL objects and per-frame lists; private to platform/render.
#include <epoxy/gl.h>

#include <cstdint>
#include <cmath>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/particle_system.h"
#include "platform/render/frame_signature.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/render_targets.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_program.h"
#include "platform/render/still_layer.h"

namespace gridlot {

// The six clip planes of a view-projection matrix, for culling bounds.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Matrix4x4& clip) {
    for (int side = 0; side < 3; ++side) {
      for (int sign = 0; sign < 2; ++sign) {
        float* plane = planes[side * 2 + sign];
        const float s = sign == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) plane[k] = clip.m[k][3] + s * clip.m[k][side];
      }
    }
  }
  bool Touches(const Bounds& bounds) const {
    const Vector3 c = bounds.center, e = bounds.extents;
    for (const auto& p : planes) {
      const float distance = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
      const float reach = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
      if (distance + reach < 0) return false;
    }
    return true;
  }
};

// One mesh renderer as seen this frame.
struct SceneItem {
  const void* identity;  // the mesh renderer
  const SharedMesh* mesh;
  const SharedMesh* lowDetail;  // null when the renderer has none
  float lowDetailBelowPixels;
  const Material* material;
  Matrix4x4 world;
  Bounds bounds;
  bool castShadows;
  uint64_t batchKey = 0;  // the opaque batch it is drawn in (mesh id * 2 + lit); 0: none this frame
  bool still = false;     // drawn in the still layer, not again over it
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
  ShaderProgram surface, overlay, blob, particle, background, edgeFilter, copy;
  ShaderProgram keepSurface, reshade;  // the surface into the still layer, and that layer lit
  GpuMeshCache meshes;
  SharedMesh unitPlane;     // shadow blobs
  SharedMesh particleQuad;  // particles: a unit quad in x and y
  RenderTargets targets;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint emptyVertexArray = 0;  // the background triangle reads no attributes
  long frame = 0;
  int windowTakesScene = -1;  // unknown until asked

  // Filled by Collect, reused every frame so drawing does not allocate in steady state.
  std::vector<SceneItem> items;
  std::vector<const Light*> lights;
  std::vector<Camera*> cameras;
  std::vector<const ParticleSystem*> particleSystems;
  std::vector<float> instanceData;
  std::vector<Batch> batches;      // the first batchKeys.size() are this camera's
  std::vector<uint64_t> batchKeys;  // per batch: mesh id * 2 + lit
  std::vector<size_t> batchOrder;    // the batches in drawing order
  std::vector<size_t> batchOffsets;  // per drawn batch (in batchOrder): its first float in instanceData
  std::vector<int> batchCounts;      // per drawn batch: its instances in instanceData
  size_t blobOffset = 0, transparentOffset = 0, particleOffset = 0;
  int blobCount = 0;
  std::vector<const SceneItem*> transparent;
  std::vector<const SceneItem*> shadowCasters;
  struct ParticleDepth {
    float depth;   // along the camera's forward axis
    size_t first;  // first float in particleData
  };
  std::vector<ParticleDepth> particleOrder;
  std::vector<float> particleData;

  // The still part of the scene and the bookkeeping that finds it: the opaque items of this
  // frame and of the frame before (sorted by identity), and the context they were drawn in.
  StillLayer still;
  std::vector<StillItem> stillNow, stillBefore, stillMembers;
  uint64_t contextBefore = 0;
  bool haveBefore = false;

  ~Internals();
  Status Build(GlFlavor gl_flavor);
  void Collect(const Engine& engine);
  FrameLights Lights(const LightingSettings& settings) const;
  // The scene layer through the edge filter into the bound framebuffer, over its viewport
  // (within the scissor box when one is on).
  void FilterScene();
  // That texture, of the frame's size, copied as it is into the bound framebuffer over its
  // viewport (within the scissor box when one is on).
  void CopyLayer(GLuint texture);
  // That layer shown in the window of that size: copied by a draw when the sizes match,
  // otherwise scaled by a blit.
  void Present(RenderTargets::Layer layer, int window_width, int window_height);
  // Whether the window's own framebuffer can take the scene: a depth buffer and no samples.
  bool WindowTakesScene();
  static RenderTargets::Layer ShownLayer(bool frame_layer) {
    return frame_layer ? RenderTargets::Layer::Frame : RenderTargets::Layer::Scene;
  }
  // The sky gradient where nothing was drawn yet (depth still at the far plane).
  void DrawBackground(Color top, Color bottom, RenderStats& stats);
  // Culls, sorts and builds the instance data of one camera (no GL calls).
  void PrepareCamera(const Camera& camera, const FrameLights& lights, const ShadowSettings& shadows);
  // What the prepared camera would draw, into the frame's digest.
  void AddPreparedCamera(FrameSignature& signature) const;
  // The prepared camera's view alone (what the still layer depends on besides lights and sizes).
  void AddPreparedView(FrameSignature& signature) const;
  // Which opaque items of the prepared camera the still layer gives (marked `still`): a layer
  // held for this context with all of them as they are now, or one made anew this frame (`made`)
  // from the items that did not change since the frame before, when they are most of the lot.
  // False: the frame is drawn whole. `allowed` false only keeps the frame's items for the next.
  bool PlanStill(uint64_t context, bool allowed, bool& made);
  // The part of the prepared camera drawn next: its instance data built anew.
  enum class ScenePart { Whole, Still, Moving };
  void PreparePart(ScenePart part, const FrameLights& lights, const ShadowSettings& shadows);
  // The still layer lit with the frame's lights into the bound target, over its viewport,
  // depth included; where it keeps nothing the target keeps its clear colour and depth.
  void LightStill(const FrameLights& lights);
  // Draws the prepared camera. `sky` (top, bottom) is drawn behind its opaque pass; null keeps
  // what is there.
  // `part`: Still draws the still opaque items (into the still layer, without the sky); Moving
  // the rest of the opaque items, the sky and everything blended (over the lit still layer);
  // Whole all of it.
  void DrawPreparedCamera(const FrameLights& lights, const Color* sky, RenderStats& stats,
                          ScenePart part = ScenePart::Whole);

 private:
  struct CameraView {
    Matrix4x4 viewProjection;
    Frustum frustum;
    Vector3 eye, forward, right, up;
    float pixelsPerUnit = 0;  // screen pixels of one world unit at distance 1 (perspective) or anywhere
    bool orthographic = false;
  };
  CameraView view_{Matrix4x4{}, Frustum{Matrix4x4{}}, {}, {}, {}, {}, 0, false};
  // The mesh to draw for the item: its coarse one when the item looks small from the camera.
  const SharedMesh* MeshToDraw(const SceneItem& item, const CameraView& view) const;  // the prepared camera
  void SortIntoBatches(const CameraView& view);
  void BuildInstanceData(const CameraView& view, const FrameLights& lights, const ShadowSettings& shadows,
                         ScenePart part = ScenePart::Whole);
  int AppendShadowBlobs(const CameraView& view, const FrameLights& lights, const ShadowSettings& shadows);
  void AppendParticles(const CameraView& view);
  void DrawOpaque(ShaderProgram& program, const float* vp, const FrameLights& lights, RenderStats& stats);
  void DrawShadowBlobs(const float* vp, RenderStats& stats);
  void DrawTransparent(const float* vp, RenderStats& stats);
  void DrawParticles(const float* vp, RenderStats& stats);
  void SetLightUniforms(ShaderProgram& program, const FrameLights& lights);
  // Uploads instanceData and returns; draws then address it by byte offset.
  void UploadInstances();
  enum class InstanceLayout { Surface, Blob, Particle };
  void DrawInstanced(const GpuMesh& mesh, size_t first_float, int count, InstanceLayout layout, RenderStats& stats);
};

}  // namespace gridlot
