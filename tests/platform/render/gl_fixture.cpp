/*
 * Opens one hidden window with its renderer on the first request and hands the same pair to later
 * callers until it is closed. A failed attempt is cached as well, with its reason.
 */
#include "gl_fixture.h"

#include <SDL.h>

namespace gridlot::testing_gl {

namespace {
SharedGl g_gl;
bool g_tried = false;
}  // namespace

SharedGl& Gl(std::optional<GlFlavor> only) {
  if (g_tried) return g_gl;
  g_tried = true;
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.onlyFlavor = only;
  auto opened = Window::Open(options);
  if (!opened) {
    const std::string first = opened.ErrorMessage();
    // Override priority beats an SDL_VIDEODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    opened = Window::Open(options);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!opened) {
      g_gl.unavailable = first + "; offscreen driver: " + opened.ErrorMessage();
      return g_gl;
    }
  }
  g_gl.window = std::move(opened).Value();
  auto created = Renderer::Create(g_gl.window->flavor());
  if (!created) {
    // The window stays set here, so callers must test the renderer.
    g_gl.unavailable = created.ErrorMessage();
    return g_gl;
  }
  g_gl.renderer = std::move(created).Value();
  return g_gl;
}

void CloseGl() {
  // The renderer goes first, while its window still exists.
  g_gl.renderer.reset();
  g_gl.window.reset();
  g_gl.unavailable.clear();
  g_tried = false;
}

}  // namespace gridlot::testing_gl
