#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer_internals.h"
#include "platform/render/shader_sources.h"
#include "platform/render/ui_pass.h"
#include "platform/services/log.h"

namespace gridlot {

Renderer::Internals::~Internals() {
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (emptyVertexArray) glDeleteVertexArrays(1, &emptyVertexArray);
}

Status Renderer::Internals::Build(GlFlavor gl_flavor) {
  using namespace shader_sources;
  flavor = gl_flavor;
  struct ProgramSource {
    ShaderProgram* program;
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const ProgramSource programs[] = {
      {&surface, "surface", kSurfaceVertex, kSurfaceFragment},
      {&overlay, "dark overlay", kSurfaceVertex, kOverlayFragment},
      {&blob, "shadow blob", kBlobVertex, kBlobFragment},
      {&particle, "particle", kParticleVertex, kParticleFragment},
      {&background, "background", kBackgroundVertex, kBackgroundFragment},
      {&edgeFilter, "edge filter", kEdgeFilterVertex, kEdgeFilterFragment},
      {&copy, "layer copy", kEdgeFilterVertex, kCopyFragment},
  };
  for (const ProgramSource& source : programs) {
    if (Status built = source.program->Build(source.name, flavor, source.vertex, source.fragment); !built) return built;
  }
  const std::string keeping = std::string(kKeepSurfaceDefine) + kSurfaceFragment;
  const std::string reshading = std::string(kReshadeDefine) + kSurfaceFragment;
  if (Status built = keepSurface.Build("still layer", flavor, kSurfaceVertex, keeping.c_str()); !built) return built;
  if (Status built = reshade.Build("still layer lighting", flavor, kEdgeFilterVertex, reshading.c_str()); !built)
    return built;
  unitPlane = Share(Mesh::Plane(1, 1));
  Mesh quad;
  quad.positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  quad.normals.assign(4, Vector3{0, 0, -1});
  quad.colors.assign(4, Color::White());
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad.RecalculateBounds();
  particleQuad = Share(std::move(quad));
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &emptyVertexArray);
  return Status::Ok();
}

Result<std::unique_ptr<Renderer>> Renderer::Create(GlFlavor flavor) {
  auto internals = std::make_unique<Internals>();
  if (Status built = internals->Build(flavor); !built) return Failure{"renderer: " + built.ErrorMessage()};
  auto ui = UiPass::Create(flavor);
  if (!ui) return Failure{"renderer: " + ui.ErrorMessage()};
  std::unique_ptr<Renderer> renderer(new Renderer(std::move(internals)));
  renderer->ui_ = std::move(ui).Value();
  return renderer;
}

Renderer::Renderer(std::unique_ptr<Internals> internals) : internals_(std::move(internals)) {}

Renderer::~Renderer() { Detach(); }

void Renderer::AttachTo(Engine& engine) {
  Detach();
  engine_ = &engine;
  engine.AddSystem(this);
}

void Renderer::Detach() {
  // engine_ is cleared when the engine goes first (OnEngineDestroyed), so it is alive here.
  if (engine_) engine_->RemoveSystem(this);
  engine_ = nullptr;
}

void Renderer::Render() {
  if (engine_) RenderFrame(*engine_);
}

void Renderer::RenderFrame(const Engine& engine) {
  const auto started = std::chrono::steady_clock::now();
  RenderStats stats;
  Internals& gl = *internals_;
  if (!gl.targets.Ensure(Screen::width(), Screen::height(), samples_)) {
    stats_ = stats;
    return;
  }
  gl.Collect(engine);
  const FrameLights lights = gl.Lights(lighting_);
  Camera::CollectCameras(gl.cameras);
  gl.cameras.erase(std::remove_if(gl.cameras.begin(), gl.cameras.end(),
                                  [&engine](const Camera* camera) { return &camera->gameObject()->engine() != &engine; }),
                   gl.cameras.end());
  // Cameras drawn over the interface (a model shown inside a popup) go last, each group in its
  // own order; rotating in place keeps the frame free of allocations.
  size_t scene_cameras = 0;
  for (size_t i = 0; i < gl.cameras.size(); ++i) {
    if (gl.cameras[i]->drawOverInterface) continue;
    std::rotate(gl.cameras.begin() + ptrdiff_t(scene_cameras), gl.cameras.begin() + ptrdiff_t(i),
                gl.cameras.begin() + ptrdiff_t(i) + 1);
    ++scene_cameras;
  }
  const bool over_interface = scene_cameras < gl.cameras.size();

  // Everything the frame depends on, prepared before any GL call: when it matches the frame on
  // screen, nothing is drawn. The 3D part (sizes, sky, lights, the scene cameras) is digested
  // apart: while it stays, the scene layer drawn for it is used again.
  FrameSignature scene_signature;
  const int32_t scene_sizes[4] = {gl.targets.width(), gl.targets.height(), gl.targets.samples(),
                                  transparentBackground_ ? 1 : 0};
  scene_signature.Add(scene_sizes);
  // The still layer depends on the sizes and the view alone: it is lit with each frame's lights.
  FrameSignature still_context;
  still_context.Add(scene_sizes);
  const Color sky[2] = {backgroundTop_, backgroundBottom_};
  scene_signature.Add(sky);
  scene_signature.Add(shadows_);
  const Vector3 light_terms[6] = {lights.keyDirection, lights.keyColor, lights.fillDirection,
                                  lights.fillColor,    lights.sky,      lights.ground};
  scene_signature.Add(light_terms);
  scene_signature.Add(lights.spotCount);
  scene_signature.AddBytes(lights.spotPosition, sizeof(float) * 4 * size_t(lights.spotCount));
  scene_signature.AddBytes(lights.spotDirection, sizeof(float) * 4 * size_t(lights.spotCount));
  scene_signature.AddBytes(lights.spotColor, sizeof(float) * 4 * size_t(lights.spotCount));
  for (size_t i = 0; i < scene_cameras; ++i) {
    gl.PrepareCamera(*gl.cameras[i], lights, shadows_);
    gl.AddPreparedCamera(scene_signature);
    if (i == 0) gl.AddPreparedView(still_context);
  }
  const uint64_t scene = scene_signature.value();
  // What lies around the interface's vertices: the scene, the cameras over the interface and
  // how the frame reaches the window. While it stays, a change of the vertices alone is drawn
  // again in the box they cover.
  FrameSignature base_signature;
  base_signature.Add(scene);
  const int32_t settings[4] = {presentWidth_, presentHeight_, interfaceVisible_ ? 1 : 0, edgeFilter_ ? 1 : 0};
  base_signature.Add(settings);
  for (size_t i = scene_cameras; i < gl.cameras.size(); ++i) {
    gl.PrepareCamera(*gl.cameras[i], lights, shadows_);
    gl.AddPreparedCamera(base_signature);
  }
  const Camera* prepared = gl.cameras.empty() ? nullptr : gl.cameras.back();
  const uint64_t base = base_signature.value();
  FrameSignature signature = base_signature;
  if (interfaceVisible_) signature.Add(ui_->Prepare(engine));
  const bool same_screen = onlyChanges_ && !redrawWanted_ && drawnSignature_;
  if (same_screen && *drawnSignature_ == signature.value()) {
    stats.drawn = false;
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    stats_ = stats;
    return;
  }
  // Only the interface moved (a pulsing caption, a count): just its changed area is drawn again.
  std::optional<PixelBox> area;
  if (same_screen && interfaceVisible_ && base == drawnBaseSignature_) area = ui_->ChangedArea();
  if (area) {
    const int x0 = std::max(0, area->x), y0 = std::max(0, area->y);
    const int x1 = std::min(gl.targets.width(), area->x + area->width);
    const int y1 = std::min(gl.targets.height(), area->y + area->height);
    area = PixelBox{x0, y0, x1 - x0, y1 - y0};
    if (area->width <= 0 || area->height <= 0) area.reset();  // a change no vertex shows: all again
  }
  if (area && holdInterfaceOnly_) {
    // Left for a later frame: the box keeps growing until then, as the vertices last drawn stay.
    stats.drawn = false;
    stats.held = true;
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    stats_ = stats;
    return;
  }
  drawnSignature_ = signature.value();
  drawnBaseSignature_ = base;
  const std::optional<uint64_t> scene_before = drawnSceneSignature_;
  drawnSceneSignature_ = scene;
  redrawWanted_ = false;
  stats.partial = area.has_value();
  const auto scissor_to_area = [&area] {
    if (area) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(area->x, area->y, area->width, area->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  const auto draw_interface = [&] {
    if (!interfaceVisible_) return;
    ui_->Submit(gl.targets.width(), gl.targets.height(), area ? &*area : nullptr);
    stats.uiDrawCalls = ui_->stats().drawCalls;
    stats.uiMilliseconds = ui_->stats().cpuMilliseconds;
    stats.drawCalls += stats.uiDrawCalls;
  };
  const auto clear = [] {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  // While the scene moves in the window loop, what stands still comes from the still layer and
  // only the rest is drawn; a read-back, samples or more than one camera draw the frame whole.
  bool still_made = false;
  // A read-back draws such a frame again, which needs the engine it is attached to.
  // Drawing with samples, every frame or without the layer never uses it, so such frames do not
  // keep its bookkeeping either (a GPU's frames copy and sort no item lists for it).
  const bool still_possible = keepStillLayer_ && onlyChanges_ && gl.targets.samples() == 0;
  const bool still_allowed =
      still_possible && !readingBack_ && engine_ == &engine && scene_cameras == 1 && !over_interface;
  bool from_still = false;
  const auto draw_scene = [&](bool in_window) {
    from_still = scene_cameras == 1 && still_possible && gl.PlanStill(still_context.value(), still_allowed, still_made);
    if (from_still) {
      using Part = Internals::ScenePart;
      if (still_made) {
        gl.still.BindForDrawing();
        glDisable(GL_SCISSOR_TEST);
        clear();
        gl.PreparePart(Part::Still, lights, shadows_);
        gl.DrawPreparedCamera(lights, nullptr, stats, Part::Still);
        if (in_window) {
          glBindFramebuffer(GL_FRAMEBUFFER, 0);
          glViewport(0, 0, presentWidth_, presentHeight_);
        } else {
          gl.targets.BindForDrawing();
        }
      }
      clear();
      gl.LightStill(lights);
      gl.PreparePart(Part::Moving, lights, shadows_);
      gl.DrawPreparedCamera(lights, transparentBackground_ ? nullptr : sky, stats, Part::Moving);
      ++stats.cameras;
      stats.stillItems = int(gl.still.memberCount());
      stats.stillLayerDrawn = still_made;
      return;
    }
    clear();
    for (size_t i = 0; i < scene_cameras; ++i) {
      // The lists hold the camera prepared last; any other is prepared again before it draws.
      if (prepared != gl.cameras[i]) gl.PrepareCamera(*(prepared = gl.cameras[i]), lights, shadows_);
      if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
      gl.DrawPreparedCamera(lights, i == 0 && !transparentBackground_ ? sky : nullptr, stats);
      ++stats.cameras;
    }
    if (scene_cameras == 0 && !transparentBackground_) gl.DrawBackground(backgroundTop_, backgroundBottom_, stats);
  };

  const bool present = presentWidth_ > 0 && presentHeight_ > 0;
  if (!over_interface) {
    // The scene layer holds the 3D part alone; the shown frame is that layer (copied, or
    // through the edge filter) with the interface drawn over it, straight into the window when
    // it has the frame's size (no copy of the frame after it).
    // While the scene moves (or when every frame is drawn whole), a frame that needs no texture
    // of it (no samples to resolve, no edge filter) draws the scene straight into the window: a
    // software renderer would otherwise wait on this thread for the layer to be finished before
    // it copies it. Once the scene stands still the layer is drawn again and kept for the
    // interface's changes; a read-back draws it too.
    const bool same_size = present && presentWidth_ == gl.targets.width() && presentHeight_ == gl.targets.height();
    const bool straight = same_size && !readingBack_ && engine_ == &engine && gl.targets.samples() == 0 &&
                          !edgeFilter_ && (!onlyChanges_ || scene_before != scene) && gl.WindowTakesScene();
    sceneOnlyInWindow_ = straight;
    if (straight) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, presentWidth_, presentHeight_);
      glDisable(GL_SCISSOR_TEST);
      draw_scene(true);
      draw_interface();
      layerSignature_.reset();
      layerFromStill_ = false;
      stats.sceneDrawn = true;
      stats.sceneInWindow = true;
      frameInWindow_ = true;
      frameLayerCurrent_ = false;
      showsFrameLayer_ = true;
      glBindVertexArray(0);
      if (++gl.frame % 120 == 0) gl.meshes.ReleaseUnused();
      stats.cpuMilliseconds =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      stats_ = stats;
      return;
    }
    // A read-back draws the scene whole: what it shows must not depend on what moved before;
    // so does the next frame once the still layer is switched off.
    const bool layer_kept =
        onlyChanges_ && layerSignature_ == scene && !(layerFromStill_ && (readingBack_ || !keepStillLayer_));
    if (!layer_kept) {
      gl.targets.BindForDrawing();
      glDisable(GL_SCISSOR_TEST);
      draw_scene(false);
      gl.targets.Resolve();
      layerSignature_ = scene;
      layerFromStill_ = from_still;
    }
    stats.sceneDrawn = !layer_kept;
    // A frame that drew the scene goes straight to the window (no copy after it: the frames
    // of play). An interface change over the kept layer is put together in the offscreen frame,
    // in its box alone when that frame holds what is shown, and then copied to the window: a
    // box and a copy cost less than the whole interface drawn again.
    frameInWindow_ = same_size && !layer_kept && !readingBack_;
    if (frameInWindow_) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, presentWidth_, presentHeight_);
    } else {
      gl.targets.BindFrameForDrawing();
    }
    if (frameInWindow_ || !frameLayerCurrent_) area.reset();  // what was shown is not there: all again
    scissor_to_area();
    ComposeFrame(frameInWindow_ ? 0u : gl.targets.frameFramebuffer());
    draw_interface();
    glDisable(GL_SCISSOR_TEST);
    frameLayerCurrent_ = !frameInWindow_;
    showsFrameLayer_ = true;
    if (present && !frameInWindow_ && !readingBack_) gl.Present(RenderTargets::Layer::Frame, presentWidth_, presentHeight_);
  } else {
    sceneOnlyInWindow_ = false;
    // A camera over the interface needs the scene's depth and samples: scene, interface and
    // that camera are drawn into the scene target together, as one layer.
    gl.targets.BindForDrawing();
    scissor_to_area();
    draw_scene(false);
    draw_interface();
    for (size_t i = scene_cameras; i < gl.cameras.size(); ++i) {
      if (prepared != gl.cameras[i]) gl.PrepareCamera(*(prepared = gl.cameras[i]), lights, shadows_);
      glClear(GL_DEPTH_BUFFER_BIT);
      gl.DrawPreparedCamera(lights, nullptr, stats);
      ++stats.cameras;
    }
    scissor_to_area();  // the resolve copies the area alone
    gl.targets.Resolve();
    glDisable(GL_SCISSOR_TEST);
    layerSignature_.reset();  // the layer now holds the interface too
    layerFromStill_ = false;
    stats.sceneDrawn = true;
    showsFrameLayer_ = false;
    frameInWindow_ = false;
    frameLayerCurrent_ = false;
    if (present && edgeFilter_) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, presentWidth_, presentHeight_);
      gl.FilterScene();
    } else if (present) {
      gl.Present(RenderTargets::Layer::Scene, presentWidth_, presentHeight_);
    }
  }
  glBindVertexArray(0);
  if (++gl.frame % 120 == 0) gl.meshes.ReleaseUnused();
  stats.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  stats_ = stats;
}

void Renderer::ComposeFrame(GLuint framebuffer) const {
  Internals& gl = *internals_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (edgeFilter_) gl.FilterScene();
  else gl.CopyLayer(gl.targets.resolvedTexture());
}

void Renderer::Internals::CopyLayer(GLuint texture) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  copy.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(copy.Uniform("u_frame"), 0);
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
}

void Renderer::Internals::Present(RenderTargets::Layer layer, int window_width, int window_height) {
  if (window_width != targets.width() || window_height != targets.height()) {
    targets.Present(layer, window_width, window_height);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_width, window_height);
  glDisable(GL_SCISSOR_TEST);
  CopyLayer(targets.Texture(layer));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Internals::FilterScene() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  edgeFilter.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets.resolvedTexture());
  glUniform1i(edgeFilter.Uniform("u_frame"), 0);
  glUniform2f(edgeFilter.Uniform("u_texel"), 1.0f / float(targets.width()), 1.0f / float(targets.height()));
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
}

Picture Renderer::ReadPixels() const {
  Internals& gl = *internals_;
  if (gl.targets.width() <= 0 || gl.targets.height() <= 0) return Picture();
  if (sceneOnlyInWindow_ || layerFromStill_) {
    // The scene went straight to the window, whose pixels are not the frame's, or was put
    // together over the still layer: the frame is drawn once more, offscreen and whole, the way a
    // frame that is read back is drawn. Only the renderer's own state changes, so a const
    // read-back may do it.
    if (!engine_) return Picture();
    const_cast<Renderer*>(this)->DrawAgainOffscreen();
  }
  Picture image(gl.targets.width(), gl.targets.height());
  if (frameInWindow_) {
    // The frame went straight to the window, whose pixels are not the frame's (no exact alpha,
    // gone after the swap): it is put together again offscreen from the kept scene layer and
    // the interface as last drawn.
    gl.targets.BindFrameForDrawing();
    glDisable(GL_SCISSOR_TEST);
    ComposeFrame(gl.targets.frameFramebuffer());
    if (interfaceVisible_) ui_->SubmitAgain(gl.targets.width(), gl.targets.height());
    glBindVertexArray(0);
    frameLayerCurrent_ = true;  // what is shown, so a box can be drawn into it next
    frameInWindow_ = false;
  }
  gl.targets.BindForReading(gl.ShownLayer(showsFrameLayer_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

void Renderer::DrawAgainOffscreen() {
  const RenderStats shown = stats_;
  const std::optional<uint64_t> in_window = drawnSignature_;
  readingBack_ = true;
  redrawWanted_ = true;
  RenderFrame(*engine_);
  readingBack_ = false;
  // The window shows the frame as it was drawn: when the engine has moved on since, the next
  // frame is drawn even if it equals what was read.
  if (drawnSignature_ != in_window) redrawWanted_ = true;
  stats_ = shown;
}

bool Renderer::Internals::WindowTakesScene() {
  if (windowTakesScene < 0) {
    // The scene needs a depth buffer, and a window with samples of its own would smooth it
    // unlike the layer does.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE, depth = 0, samples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE)
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetIntegerv(GL_SAMPLES, &samples);
    while (glGetError() != GL_NO_ERROR) {
    }
    windowTakesScene = depth >= 16 && samples == 0 ? 1 : 0;
  }
  return windowTakesScene == 1;
}

Status Renderer::SaveScreenshot(const std::filesystem::path& path, ImageAlpha alpha) const {
  const Picture image = ReadPixels();
  if (image.empty()) return Failure{path.string() + ": no frame has been drawn yet"};
  return image.SavePng(path, alpha);
}

}  // namespace gridlot
