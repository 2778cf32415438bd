/*
 * Owns the offscreen framebuffers and moves pixels between them and the window. Ensure must
 * succeed before anything is bound; then the scene is drawn after BindForDrawing, Resolve brings
 * it into the scene texture, and Present or BindForReading takes either layer. Without
 * multisampling the scene is drawn into the resolved framebuffer itself and Resolve has nothing to
 * do. A GL name of 0 marks a target that does not exist, which Free and Ensure both rely on.
 */
#include "platform/render/render_targets.h"

#include <algorithm>

#include "platform/services/log.h"

namespace gridlot {

namespace {

// Leaves the new renderbuffer bound; Ensure unbinds it once all attachments are made.
GLuint MakeRenderbuffer(GLenum format, int width, int height, int samples) {
  GLuint buffer = 0;
  glGenRenderbuffers(1, &buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return buffer;
}

// The resolved colour is a texture, so an edge filter can sample it on its way to the window.
GLuint MakeColorTexture(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and the default minifying filter expects mipmaps, which would leave the
  // texture incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

RenderTargets::~RenderTargets() { Free(); }

// Leaves the size and sample fields as they are, so Ensure cannot tell from those alone that the
// targets are gone.
void RenderTargets::Free() {
  const GLuint framebuffers[3] = {multisampleFramebuffer_, resolvedFramebuffer_, frameFramebuffer_};
  const GLuint renderbuffers[3] = {multisampleColor_, multisampleDepth_, resolvedDepth_};
  if (resolvedColor_) glDeleteTextures(1, &resolvedColor_);
  if (frameColor_) glDeleteTextures(1, &frameColor_);
  for (GLuint framebuffer : framebuffers) {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  }
  for (GLuint renderbuffer : renderbuffers) {
    if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
  }
  multisampleFramebuffer_ = multisampleColor_ = multisampleDepth_ = 0;
  resolvedFramebuffer_ = resolvedColor_ = resolvedDepth_ = 0;
  frameFramebuffer_ = frameColor_ = 0;
}

bool RenderTargets::Ensure(int width, int height, int samples) {
  // A window with no area still gets a 1x1 target, as a framebuffer attachment of size zero is not
  // complete.
  width = std::max(1, width);
  height = std::max(1, height);
  // Compares the requested count, not the clamped one: asking for 16 where the driver offers 8
  // would otherwise rebuild the targets on each call. The framebuffer test makes a call after a
  // refusal try again. This early return leaves the current bindings alone, while a rebuild ends
  // with framebuffer 0 bound.
  if (width == width_ && height == height_ && samples == requestedSamples_ && resolvedFramebuffer_) return true;
  Free();
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  samples_ = std::clamp(samples, 0, int(max_samples));
  // One sample is the same as none here, and the other methods test only for 0 or more than 0.
  if (samples_ == 1) samples_ = 0;
  requestedSamples_ = samples;
  width_ = width;
  height_ = height;

  glGenFramebuffers(1, &resolvedFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
  resolvedColor_ = MakeColorTexture(width, height);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);
  // Depth is needed where the scene is drawn: here without multisampling, otherwise in the
  // multisampled target below.
  if (samples_ == 0) {
    resolvedDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolvedDepth_);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glGenFramebuffers(1, &frameFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer_);
    frameColor_ = MakeColorTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (complete && samples_ > 0) {
    glGenFramebuffers(1, &multisampleFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
    // Color and depth ask for the same sample count, which completeness demands, and the color
    // format matches the resolved texture, so the blit in Resolve is allowed.
    multisampleColor_ = MakeRenderbuffer(GL_RGBA8, width, height, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
    multisampleDepth_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, multisampleDepth_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    Log::Error("renderer: the driver refused a {}x{} frame with {} samples", width, height, samples_);
    // Drops whatever was made before the refusal, so no half-built set is left for the next call.
    Free();
    return false;
  }
  return true;
}

void RenderTargets::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampleFramebuffer_ : resolvedFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTargets::Resolve() const {
  if (samples_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
  // A multisampled source needs equal rectangles on both sides. The scissor box applies to blits
  // too, and the renderer uses that to resolve only a changed area.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTargets::BindFrameForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTargets::Present(Layer layer, int window_width, int window_height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer(layer));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes each pixel is copied exactly; linear filtering is for a window that scales the
  // frame.
  const GLenum filter = (window_width == width_ && window_height == height_) ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Changes the read binding only, so the framebuffer being drawn into stays bound.
void RenderTargets::BindForReading(Layer layer) const { glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer(layer)); }

}  // namespace gridlot
