#pragma once
// The offscreen frame the renderer draws into: a multisampled colour + depth target resolved
// into a plain RGBA8 one that is read back for screenshots and copied to the window.
// Drawing offscreen keeps an exact alpha channel whatever the window's own format is.
#include <epoxy/gl.h>

namespace gridlot {

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // (Re)creates the targets when the size or sample count changed; samples are clamped to
  // what the driver offers (0 or 1: no multisampling). False when the driver refuses them.
  bool Ensure(int width, int height, int samples);
  // Binds the framebuffer to draw the scene into.
  void BindForDrawing() const;
  // Resolves the multisampled frame into the resolved target.
  void Resolve() const;
  // Copies the resolved frame to the default framebuffer of that size (the window).
  void Present(int window_width, int window_height) const;
  // Binds the resolved frame for glReadPixels.
  void BindForReading() const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  // The resolved frame as a texture (linear filtering, clamped).
  GLuint resolvedTexture() const { return resolvedColor_; }

 private:
  void Free();
  int width_ = 0, height_ = 0, samples_ = -1, requestedSamples_ = -1;
  GLuint multisampleFramebuffer_ = 0, multisampleColor_ = 0, multisampleDepth_ = 0;
  GLuint resolvedFramebuffer_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;  // resolvedColor_: a texture
};

}  // namespace gridlot
