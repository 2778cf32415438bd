#pragma once
// The offscreen frames the renderer draws into: the 3D scene in a multisampled colour + depth
// target resolved into a plain RGBA8 texture (the scene layer), and the shown frame, a second
// RGBA8 texture where the scene layer is copied (or filtered) and the interface drawn over it.
// The shown frame is read back for screenshots and copied to the window (the renderer puts a
// frame that drew the scene together in the window itself, and in the shown frame only when
// it is read back); drawing offscreen keeps an exact alpha channel whatever the window's own
// format is. Keeping the scene layer apart lets a frame whose 3D part did not change skip
// drawing it.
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
  // Which of the two a read-back or a copy to the window takes.
  enum class Layer { Scene, Frame };

  // Binds the framebuffer to draw the scene into.
  void BindForDrawing() const;
  // Resolves the multisampled frame into the resolved target (the scene layer).
  void Resolve() const;
  // Binds the shown frame to draw into (no depth: only flat passes go there).
  void BindFrameForDrawing() const;
  // Copies that layer, scaled, to the default framebuffer of that size (the window).
  void Present(Layer layer, int window_width, int window_height) const;
  // Binds that layer for glReadPixels.
  void BindForReading(Layer layer) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  GLuint frameFramebuffer() const { return frameFramebuffer_; }
  // The scene layer as a texture (linear filtering, clamped).
  GLuint resolvedTexture() const { return resolvedColor_; }
  GLuint Texture(Layer layer) const { return layer == Layer::Frame ? frameColor_ : resolvedColor_; }

 private:
  void Free();
  int width_ = 0, height_ = 0, samples_ = -1, requestedSamples_ = -1;
  GLuint multisampleFramebuffer_ = 0, multisampleColor_ = 0, multisampleDepth_ = 0;
  GLuint resolvedFramebuffer_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;  // resolvedColor_: a texture
  GLuint frameFramebuffer_ = 0, frameColor_ = 0;
  GLuint Framebuffer(Layer layer) const { return layer == Layer::Frame ? frameFramebuffer_ : resolvedFramebuffer_; }
};

}  // namespace gridlot
