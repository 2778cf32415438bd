/*
 * Owns the layer's render targets and the record of what was drawn into them. Ensure has to
 * succeed before BindForDrawing has anything to bind, and Hold then notes the context and a sorted
 * copy of the items, which Find searches. Replacing the targets goes through Free, which also
 * drops the held state, so a record never outlives its pixels.
 */
#include "platform/render/still_layer.h"

#include <algorithm>
#include <cstring>

#include "platform/services/log.h"

namespace gridlot {

// The floats are compared as bytes: 0 and -0 count as a change, while a NaN with the same bits
// does not.
bool StillItem::operator==(const StillItem& other) const {
  return identity == other.identity && mesh == other.mesh &&
         std::memcmp(instance, other.instance, sizeof instance) == 0;
}

StillLayer::~StillLayer() { Free(); }

// Every name goes back to 0, so calling it again does nothing. The refused size is kept on
// purpose, since Ensure calls this just before recording one. The GL context must be current, in
// the destructor too.
void StillLayer::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  for (GLuint& texture : kept_) {
    if (texture) glDeleteTextures(1, &texture);
    texture = 0;
  }
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = depth_ = 0;
  width_ = height_ = 0;
  held_ = false;
}

bool StillLayer::Ensure(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  // Only the last refused size is remembered. Returning before Free leaves targets of another
  // size, and what they hold, untouched.
  if (refusedWidth_ == width && refusedHeight_ == height) return false;
  Free();
  // Made in the middle of a frame: the target bound for it stays bound.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // Both are fetched texel by texel, never filtered; nearest keeps them complete without mipmaps.
  const auto make_texture = [width, height](GLenum internal, GLenum format, GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
  };
  // Floats, as the lighting reads them; the depth as the rasteriser computed it, before any depth
  // buffer rounded it: written again, it is stored exactly as a whole frame stores it.
  for (GLuint& texture : kept_) texture = make_texture(GL_RGBA32F, GL_RGBA, GL_FLOAT);
  // Unlike the framebuffer, the texture and renderbuffer bindings are not restored but left at 0,
  // so a caller that needs its texture on the active unit binds it again.
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const GLenum attachments[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
  for (int i = 0; i < 3; ++i) glFramebufferTexture2D(GL_FRAMEBUFFER, attachments[i], GL_TEXTURE_2D, kept_[i], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The list belongs to the framebuffer object, so setting it once is enough; by default only the
  // first attachment would be written.
  glDrawBuffers(3, attachments);
  // Rendering to 32-bit float textures is not guaranteed on GLES 3.0, so the driver has to be
  // asked.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
  if (!complete) {
    Log::Error("renderer: the driver refused a {}x{} still layer; every frame draws the whole scene", width, height);
    Free();
    refusedWidth_ = width, refusedHeight_ = height;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void StillLayer::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void StillLayer::Hold(uint64_t context, const std::vector<StillItem>& members) {
  members_.assign(members.begin(), members.end());
  // FindIn uses a binary search, which needs this order.
  SortByIdentity(members_);
  context_ = context;
  held_ = true;
}

const StillItem* StillLayer::Find(const void* identity) const { return FindIn(members_, identity); }

void StillLayer::SortByIdentity(std::vector<StillItem>& items) {
  // std::less gives a total order even for pointers to unrelated objects, which a plain < does not
  // promise. FindIn has to use the same order.
  std::sort(items.begin(), items.end(),
            [](const StillItem& a, const StillItem& b) { return std::less<const void*>()(a.identity, b.identity); });
}

const StillItem* StillLayer::FindIn(const std::vector<StillItem>& sorted, const void* identity) {
  const auto found = std::lower_bound(sorted.begin(), sorted.end(), identity, [](const StillItem& item, const void* key) {
    return std::less<const void*>()(item.identity, key);
  });
  // lower_bound stops at the first identity not below the key, so a missing one lands on a
  // neighbour or the end. The pointer returned lasts only until the vector changes, for members_
  // at the next Hold.
  return found != sorted.end() && found->identity == identity ? &*found : nullptr;
}

}  // namespace gridlot
