#include "platform/render/renderer.h"

#include <chrono>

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
  };
  for (const ProgramSource& source : programs) {
    if (Status built = source.program->Build(source.name, flavor, source.vertex, source.fragment); !built) return built;
  }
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
  gl.targets.BindForDrawing();
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  gl.Collect(engine);
  const FrameLights lights = gl.Lights(lighting_);
  bool first_camera = true;
  std::vector<Camera*> over_interface;
  for (Camera* camera : Camera::allCameras()) {
    if (&camera->gameObject()->engine() != &engine) continue;
    if (camera->drawOverInterface) {
      over_interface.push_back(camera);
      continue;
    }
    if (!first_camera) glClear(GL_DEPTH_BUFFER_BIT);
    const Color sky[2] = {backgroundTop_, backgroundBottom_};
    gl.DrawCamera(*camera, lights, shadows_, first_camera && !transparentBackground_ ? sky : nullptr, stats);
    first_camera = false;
    ++stats.cameras;
  }
  if (first_camera && !transparentBackground_) gl.DrawBackground(backgroundTop_, backgroundBottom_, stats);
  if (interfaceVisible_) {
    ui_->Draw(engine, gl.targets.width(), gl.targets.height());
    stats.uiDrawCalls = ui_->stats().drawCalls;
    stats.uiMilliseconds = ui_->stats().cpuMilliseconds;
    stats.drawCalls += stats.uiDrawCalls;
  }
  for (Camera* camera : over_interface) {
    glClear(GL_DEPTH_BUFFER_BIT);
    gl.DrawCamera(*camera, lights, shadows_, nullptr, stats);
    ++stats.cameras;
  }
  gl.targets.Resolve();
  if (presentWidth_ > 0 && presentHeight_ > 0) gl.targets.Present(presentWidth_, presentHeight_);
  glBindVertexArray(0);
  if (++gl.frame % 120 == 0) gl.meshes.ReleaseUnused();
  stats.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  stats_ = stats;
}

Picture Renderer::ReadPixels() const {
  const Internals& gl = *internals_;
  if (gl.targets.width() <= 0 || gl.targets.height() <= 0) return Picture();
  Picture image(gl.targets.width(), gl.targets.height());
  gl.targets.BindForReading();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

Status Renderer::SaveScreenshot(const std::filesystem::path& path, ImageAlpha alpha) const {
  const Picture image = ReadPixels();
  if (image.empty()) return Failure{path.string() + ": no frame has been drawn yet"};
  return image.SavePng(path, alpha);
}

}  // namespace gridlot
