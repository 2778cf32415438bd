#pragma once
// The desktop OpenGL renderer. Each engine frame it draws every active MeshRenderer seen by
// each enabled Camera (oldest camera first) into an offscreen scene layer, copies that layer
// (or filters its edges) into the shown frame, draws the interface over it, then copies the
// shown frame to the window when one is set.
//
// Implemented features:
//  [x] lit (key + fill + hemisphere ambient + up to four spot lights) and unlit materials
//  [x] identical meshes with the same shader drawn as one instanced call
//  [x] soft contact shadows on the ground under renderers that cast shadows
//  [x] transparent pass, farthest first; the dark overlay with its round lit hole
//  [x] CPU particles as camera-facing quads
//  [x] read-back, PNG screenshots, transparent background (alpha 0 where nothing was drawn)
//  [x] the widget tree over the scene (UiPass); cameras marked drawOverInterface after it
//  [x] the scene layer kept while the 3D part is unchanged: then only the interface is drawn
//  [x] an edge filter in place of the scene layer's copy, under the interface
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/render/gl_flavor.h"
#include "platform/render/picture.h"
#include "platform/services/result.h"

namespace gridlot {

struct RenderStats {
  int drawCalls = 0;     // glDraw* calls in the last frame
  int instances = 0;     // mesh instances drawn (shadow blobs included)
  int triangles = 0;
  int particles = 0;
  int cameras = 0;
  double cpuMilliseconds = 0;  // CPU time of the last frame's drawing (GL work is queued, not waited for)
  int uiDrawCalls = 0;          // the interface pass's share of drawCalls
  double uiMilliseconds = 0;    // the interface pass's share of cpuMilliseconds
  bool drawn = true;            // false: the frame equalled the one drawn before and was left alone
  bool partial = false;         // only interface vertices changed, within a box (drawn alone when offscreen)
  bool sceneDrawn = true;       // false: the 3D part was unchanged and its kept layer was used
  bool held = false;            // an interface-only change left for a later frame (HoldInterfaceOnlyFrames)
  bool sceneInWindow = false;   // the scene was drawn straight into the window, not into the kept layer
  int stillItems = 0;           // opaque items brought back from the still layer instead of drawn
  bool stillLayerDrawn = false; // the still layer was drawn anew this frame
};

// Light intensities are in the engine's units: 1 is a full key light.
struct LightingSettings {
  // Used when the scene has no directional lights: a warm key from the upper left of the
  // screen (north-west, high) and a cool fill from the front right.
  Vector3 keyDirection = Vector3{0.55f, -1.25f, -0.45f}.normalized();  // the way the light travels
  Color keyColor{1.0f, 0.93f, 0.80f, 1};
  float keyIntensity = 1.0f;
  Vector3 fillDirection = Vector3{-0.6f, -0.45f, 0.65f}.normalized();
  Color fillColor{0.72f, 0.82f, 1.0f, 1};
  float fillIntensity = 0.4f;
  // Hemisphere ambient, always applied.
  Color skyAmbient{0.50f, 0.53f, 0.60f, 1};
  Color groundAmbient{0.30f, 0.29f, 0.28f, 1};
};

struct ShadowSettings {
  float opacity = 0.4f;          // darkness right under the object
  float softness = 0.2f;         // world units of fade round the footprint
  float lean = 0.25f;            // the shadow leans away from the key light by this share of the height
  float fadeHeight = 1.5f;       // the shadow is gone when the object is this high above the ground
  float groundHeight = 0.0f;     // world y of the ground the shadows lie on
  Color color{0.06f, 0.08f, 0.14f, 1};
};

class UiPass;

class Renderer final : public EngineSystem {
 public:
  // Needs a current GL context of that flavour; fails when a shader does not build.
  static Result<std::unique_ptr<Renderer>> Create(GlFlavor flavor);
  ~Renderer() override;

  // Draws each frame of `engine` (as its last step). One engine at a time.
  void AttachTo(Engine& engine);
  void Detach();

  // Multisampling of the offscreen frame (0: none). Default 4.
  void SetSamples(int samples) { samples_ = samples; }
  // Smooth the 3D scene's edges with a cheap filter instead of samples (for a renderer that
  // cannot afford them): the filter takes the place of the copy of the scene layer into the
  // shown frame, and the interface is drawn after it, sharp. Read-backs show the frame as the
  // window does. Default off.
  void SetEdgeFilter(bool on) { edgeFilter_ = on; }
  // Clear to alpha 0 instead of drawing the sky: captures of objects on nothing.
  void SetTransparentBackground(bool transparent) { transparentBackground_ = transparent; }
  bool transparentBackground() const { return transparentBackground_; }
  void SetBackground(Color top, Color bottom) { backgroundTop_ = top, backgroundBottom_ = bottom; }
  Color backgroundTop() const { return backgroundTop_; }
  Color backgroundBottom() const { return backgroundBottom_; }
  LightingSettings& lighting() { return lighting_; }
  ShadowSettings& shadows() { return shadows_; }
  // After drawing, copy the frame to the default framebuffer of this size (the window);
  // 0 x 0 (the default) keeps it offscreen.
  void SetPresentSize(int width, int height) { presentWidth_ = width, presentHeight_ = height; }
  // Leave the frame alone (stats().drawn false, nothing sent to the GPU) when it would equal
  // the last one drawn: the scene's instance data, cameras, lights, interface vertices and
  // these settings all unchanged. While the 3D part stays the same, its kept layer is used
  // again (stats().sceneDrawn false) and only the interface is drawn, and when only interface
  // vertices moved, only the area they cover (stats().partial). A camera drawn over the
  // interface is drawn with the scene into one layer, so then nothing is kept. Off by default:
  // every frame is drawn whole.
  void SetDrawOnlyChanges(bool only_changes) { onlyChanges_ = only_changes; }
  // With SetDrawOnlyChanges and no samples: while part of the scene moves, the opaque items that
  // stand still are kept drawn in a layer of their own and brought back, colour and depth, under
  // what moved (stats().stillItems). Read-backs draw the scene whole. Default on.
  void SetKeepStillLayer(bool keep) { keepStillLayer_ = keep; }
  // While held (with SetDrawOnlyChanges), a frame whose only change is interface vertices in a
  // box is not drawn (stats().held); the next frame not held draws all that changed meanwhile.
  // The window loop holds a looping decoration to a lower rate.
  void HoldInterfaceOnlyFrames(bool hold) { holdInterfaceOnly_ = hold; }
  // The next frame is drawn even if unchanged (the window's contents were lost).
  void RequestRedraw() { redrawWanted_ = true; }
  // The canvases are drawn over the scene unless switched off (captures of the field alone).
  void SetInterfaceVisible(bool visible) { interfaceVisible_ = visible; }
  UiPass& ui() { return *ui_; }

  // The frame is Screen::width() x Screen::height() pixels, as the cameras assume.
  void Render() override;
  void RenderFrame(const Engine& engine);

  const RenderStats& stats() const { return stats_; }
  // The last frame drawn; y up from the bottom row.
  Picture ReadPixels() const;
  Status SaveScreenshot(const std::filesystem::path& path, ImageAlpha alpha = ImageAlpha::Opaque) const;

  void OnEngineDestroyed() override { engine_ = nullptr; }

  struct Internals;  // GL objects and per-frame lists (renderer_passes.cpp)

 private:
  explicit Renderer(std::unique_ptr<Internals> internals);
  // The scene layer into that framebuffer (bound, its viewport set), copied or filtered.
  void ComposeFrame(unsigned framebuffer) const;
  // The last frame drawn once more into the offscreen frame, for a read-back of a frame whose
  // scene went straight to the window.
  void DrawAgainOffscreen();

  std::unique_ptr<Internals> internals_;
  std::unique_ptr<UiPass> ui_;
  bool interfaceVisible_ = true;
  Engine* engine_ = nullptr;
  int samples_ = 4;
  bool edgeFilter_ = false;
  bool transparentBackground_ = false;
  Color backgroundTop_ = Color::FromHex(0x9FD4F0);
  Color backgroundBottom_ = Color::FromHex(0xDCEFD2);
  LightingSettings lighting_;
  ShadowSettings shadows_;
  int presentWidth_ = 0, presentHeight_ = 0;
  RenderStats stats_;
  bool onlyChanges_ = false;
  bool redrawWanted_ = false;
  bool holdInterfaceOnly_ = false;
  std::optional<uint64_t> drawnSignature_;
  uint64_t drawnBaseSignature_ = 0;       // the drawn frame's digest without the interface vertices
  std::optional<uint64_t> drawnSceneSignature_;  // the drawn frame's 3D part
  bool sceneOnlyInWindow_ = false;  // the drawn frame's scene went to the window alone, not to the layer
  bool keepStillLayer_ = true;
  bool layerFromStill_ = false;     // the scene layer was put together over the still layer
  bool readingBack_ = false;        // drawing again for a read-back: offscreen only
  std::optional<uint64_t> layerSignature_;  // the 3D part the scene layer holds, when it holds it alone
  bool showsFrameLayer_ = true;  // the shown frame is the interface over the scene layer, else the layer itself
  // ReadPixels is const for its callers but may put the frame together offscreen again.
  mutable bool frameInWindow_ = false;      // the shown frame was put together in the window alone
  mutable bool frameLayerCurrent_ = false;  // the offscreen frame holds what is shown
};

}  // namespace gridlot
