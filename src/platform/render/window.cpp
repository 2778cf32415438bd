/*
 * Opens an SDL window with an OpenGL context, falling back from one GL flavour to the other, and
 * answers questions about both. Window::Open starts SDL video, lets TryContext build window and
 * context together for each flavour in turn, then makes the context current before it sets the
 * swap interval. The size calls ask SDL afresh, so a resize needs no bookkeeping here; the calls
 * that name the renderer ask GL and need that context to be current. ParseWindowSize touches no
 * window.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <charconv>

#include "platform/services/log.h"

namespace gridlot {

namespace {

// Asks for a context of one flavour; null when the driver refuses it.
SDL_GLContext TryContext(SDL_Window*& window, const WindowOptions& options, GlFlavor flavor) {
  // SDL holds these attributes globally and uses them when the window is created, so each try
  // starts from the defaults and sets its own before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (flavor == GlFlavor::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  if (!window) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    // The window was made for this flavour, so it goes with it; the null keeps the destructor from
    // destroying it twice.
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  return context;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failure{std::string("cannot open a display: ") + SDL_GetError()};
  std::unique_ptr<Window> window(new Window());
  SDL_GLContext context = nullptr;
  std::string core_error;
  // An empty onlyFlavor compares unequal to both values, so both tries may run; a set one leaves
  // just its own.
  if (options.onlyFlavor != GlFlavor::Es30) {
    context = TryContext(window->window_, options, GlFlavor::Core33);
    if (!context) core_error = SDL_GetError();
  } else {
    core_error = "not asked for";
  }
  if (!context && options.onlyFlavor != GlFlavor::Core33) {
    context = TryContext(window->window_, options, GlFlavor::Es30);
    window->flavor_ = GlFlavor::Es30;
  }
  if (!context) {
    const std::string es_error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Failure{"cannot create an OpenGL 3.3 core context (" + core_error + ") nor an OpenGL ES 3.0 one (" +
                   es_error + ")"};
  }
  window->context_ = context;
  SDL_GL_MakeCurrent(window->window_, context);
  if (options.vsync) {
    // Keeps whether the driver accepted the interval, not whether it was asked for.
    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (!core_error.empty() && !options.onlyFlavor) {
    Log::Warning("OpenGL 3.3 core refused ({}); using OpenGL ES 3.0", core_error);
  }
  return window;
}

Window::~Window() {
  // The context goes before the window it draws to, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  // Can exceed width() because the window allows high DPI: 540 points at double density are 1080
  // pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::ToggleFullscreen() {
  const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The flag flips only once SDL agrees, so after a refusal the next call tries the same switch
  // again.
  if (SDL_SetWindowFullscreen(window_, mode) == 0) {
    fullscreen_ = !fullscreen_;
  } else {
    Log::Warning("fullscreen refused: {}", SDL_GetError());
  }
}

std::string Window::Description() const {
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

bool Window::softwareRenderer() const {
  const GLubyte* value = glGetString(GL_RENDERER);
  // Without a name the renderer counts as a GPU, so AffordableSamples() gives 4.
  if (!value) return false;
  const std::string renderer = reinterpret_cast<const char*>(value);
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  const char* begin = text.data();
  const char* middle = begin + cross;
  const char* end = begin + text.size();
  int w = 0, h = 0;
  auto [width_end, width_error] = std::from_chars(begin, middle, w);
  auto [height_end, height_error] = std::from_chars(middle + 1, end, h);
  // from_chars skips no blanks and stops at the first character that is not part of the number, so
  // each half must be used up: "540x960x2" fails because the second half stops after 960. An empty
  // half is an error too.
  if (width_error != std::errc() || width_end != middle || height_error != std::errc() || height_end != end) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  // Written only after every check, so a false return leaves the caller's values as they were.
  width = w;
  height = h;
  return true;
}

}  // namespace gridlot
