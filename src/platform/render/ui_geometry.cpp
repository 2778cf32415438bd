/*
 * Collects a frame's triangles and splits them into batches by atlas page and clip. Use sets the
 * state for what follows, Quad and QuadCut break down into Triangle, and Triangle adds to the
 * batch that Current picks, so Use has to come before the shapes it applies to.
 */
#include "platform/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

// Alpha is clamped before it scales the colour: full red at alpha 0.5 becomes 128, 0, 0, 128.
UiColor UiColor::Premultiplied(Color color) {
  auto byte = [](float value) { return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  return {byte(color.r * a), byte(color.g * a), byte(color.b * a), byte(a)};
}

void UiGeometry::Clear() {
  vertices_.clear();
  batches_.clear();
  state_ = UiBatch{};
}

void UiGeometry::Use(int page, const Rect* clip) {
  state_.page = page;
  state_.clipped = clip != nullptr;
  if (clip) {
    // Rounds the edges, not the width, so neighbouring clips meet without a gap: x 10.4 and width
    // 20.4 give 10 to 31, a width of 21.
    const int left = int(std::lround(clip->x)), bottom = int(std::lround(clip->y));
    state_.clipX = left;
    state_.clipY = bottom;
    state_.clipWidth = std::max(0, int(std::lround(clip->x + clip->width)) - left);
    state_.clipHeight = std::max(0, int(std::lround(clip->y + clip->height)) - bottom);
  }
}

// Compares only with the last batch, since joining an earlier one would change the draw order.
UiBatch& UiGeometry::Current() {
  if (!batches_.empty()) {
    UiBatch& last = batches_.back();
    const bool same = last.page == state_.page && last.clipped == state_.clipped &&
                      (!state_.clipped || (last.clipX == state_.clipX && last.clipY == state_.clipY &&
                                           last.clipWidth == state_.clipWidth && last.clipHeight == state_.clipHeight));
    if (same) return last;
  }
  UiBatch batch = state_;
  batch.first = int(vertices_.size());
  batch.count = 0;
  batches_.push_back(batch);
  return batches_.back();
}

void UiGeometry::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  UiBatch& batch = Current();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batch.count += 3;
}

void UiGeometry::Quad(const Rect& s, const UiTextureRect& t, UiColor color) {
  if (s.width <= 0 || s.height <= 0 || color.a == 0) return;
  const float x0 = s.x, y0 = s.y, x1 = s.x + s.width, y1 = s.y + s.height;
  const UiVertex lower_left{x0, y0, t.left, t.bottom, color}, lower_right{x1, y0, t.right, t.bottom, color};
  const UiVertex upper_left{x0, y1, t.left, t.top, color}, upper_right{x1, y1, t.right, t.top, color};
  Triangle(lower_left, lower_right, upper_right);
  Triangle(lower_left, upper_right, upper_left);
}

void UiGeometry::QuadCut(const Rect& s, const UiTextureRect& t, const Rect& cut, UiColor color) {
  const Rect kept = s.Intersection(cut);
  // The size checks also protect the divisions below. A quad from 0 to 100 cut to 25 to 75 keeps
  // the middle half of its texture.
  if (kept.width <= 0 || kept.height <= 0 || s.width <= 0 || s.height <= 0) return;
  auto u = [&](float x) { return t.left + (t.right - t.left) * (x - s.x) / s.width; };
  auto v = [&](float y) { return t.bottom + (t.top - t.bottom) * (y - s.y) / s.height; };
  Quad(kept, {u(kept.x), v(kept.y + kept.height), u(kept.x + kept.width), v(kept.y)}, color);
}

}  // namespace gridlot
