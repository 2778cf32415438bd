#pragma once
// The part of the 3D scene that stands still, kept drawn while other things move: the opaque
// items that did not change from one frame to the next, drawn once into a layer of their own
// that keeps, per pixel, what the surface lighting reads (the world position, the normal and
// the colour as interpolated, the depth as rasterised, all as floats). While the camera and
// every one of those items stay as they were, a frame lights that layer with the frame's lights
// (one full-screen draw, the surface program's own arithmetic, so a sweeping spot light needs no
// new layer), writes its depth back, and draws only what moved over it, then the sky, the
// contact shadows, the transparent items and the particles as a whole frame would. On a
// software renderer a drawn triangle costs the calling thread its vertex shading, set-up and
// binning, so a car driving across a full lot costs a car instead of the lot.
//
// The layer holds opaque items only, and the whole frame draws them with a depth test that
// keeps the nearest fragment, so the order in which still and moving items reach a pixel does
// not change it; everything blended is drawn after them, in the whole frame's order.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace gridlot {

// What one opaque item sends to the GPU, and which renderer it is.
struct StillItem {
  const void* identity = nullptr;  // the mesh renderer
  uint64_t mesh = 0;               // the mesh drawn (its id) and whether lit, as id * 2 + lit
  float instance[20] = {};         // model matrix and colour, as uploaded
  bool operator==(const StillItem& other) const;
};

class StillLayer {
 public:
  StillLayer() = default;
  ~StillLayer();
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;

  // (Re)creates the layer's targets for that size; false when the driver refuses them.
  bool Ensure(int width, int height);
  // Binds it to draw into with the surface program that keeps (kKeepSurfaceDefine); cleared,
  // a pixel keeps nothing.
  void BindForDrawing() const;
  // What the pixels keep: 0 position and 1 + lighting, 1 normal and depth, 2 colour.
  GLuint keptTexture(int which) const { return kept_[which]; }

  // What the layer holds: drawn for `context` (sizes, sky, lights, camera) with `members`.
  void Hold(uint64_t context, const std::vector<StillItem>& members);
  void Forget() { held_ = false; }
  bool Holds(uint64_t context) const { return held_ && context_ == context; }
  // The member of that identity, or null.
  const StillItem* Find(const void* identity) const;
  size_t memberCount() const { return members_.size(); }

  // Sorts items by identity, for Find and for a frame's look-up of the frame before.
  static void SortByIdentity(std::vector<StillItem>& items);
  static const StillItem* FindIn(const std::vector<StillItem>& sorted, const void* identity);

 private:
  void Free();
  int width_ = 0, height_ = 0;
  int refusedWidth_ = -1, refusedHeight_ = -1;  // asked once: a driver that cannot, cannot
  GLuint framebuffer_ = 0, depth_ = 0;  // depth_: for the depth test while it is drawn
  GLuint kept_[3] = {0, 0, 0};
  bool held_ = false;
  uint64_t context_ = 0;
  std::vector<StillItem> members_;  // sorted by identity
};

}  // namespace gridlot
