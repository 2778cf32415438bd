#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, or OpenGL ES 3.0 when the driver
// refuses core. Only one window exists at a time.
#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl_flavor.h"
#include "platform/services/result.h"

struct SDL_Window;

namespace gridlot {

struct WindowOptions {
  int width = 540;   // window points; portrait like a phone
  int height = 960;
  std::string title = "gridlot";
  bool resizable = true;
  bool hidden = false;  // tests and captures draw offscreen
  bool vsync = true;
  std::optional<GlFlavor> onlyFlavor;  // ask for this one alone (tests of each flavour)
};

class Window {
 public:
  // Opens the window and makes its GL context current. The error says what SDL refused.
  static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GlFlavor flavor() const { return flavor_; }
  bool vsync() const { return vsync_; }
  // Window size in points (mouse coordinates) and in pixels (what GL draws).
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;

  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  SDL_Window* handle() const { return window_; }
  // A short description for logs: "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe".
  std::string Description() const;
  // Whether GL is rasterised on the CPU (llvmpipe, softpipe, SwiftShader, ...).
  bool softwareRenderer() const;
  // The multisampling the renderer can afford here: 4 on a GPU; none on a software renderer,
  // where every sample is paid for on the CPU (4 samples cost about twice the whole frame).
  int AffordableSamples() const { return softwareRenderer() ? 0 : 4; }
  // How often a looping decoration at rest is drawn: every drawn frame costs a software renderer
  // a whole-window pass and a swap on the CPU, a GPU next to nothing.
  double AffordableDecorationFrameRate() const { return softwareRenderer() ? 8.0 : 30.0; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlFlavor flavor_ = GlFlavor::Core33;
  bool vsync_ = false;
  bool fullscreen_ = false;
};

// "540x960" -> 540, 960; false when the text is not two positive whole numbers.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace gridlot
