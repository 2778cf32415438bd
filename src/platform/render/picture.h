#pragma once
// An RGBA8 picture read back from the renderer, rows from the bottom up as GL gives them, so
// (x, y) are screen pixels with y up, the same as Camera::WorldToScreenPoint.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/result.h"

namespace gridlot {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

enum class ImageAlpha {
  Opaque,  // write RGB only
  Keep,    // write RGBA as rendered (alpha 0 where nothing was drawn on a clear background)
};

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }

  // Clamped to the picture; y counts up from the bottom row.
  Rgba8 At(int x, int y) const;
  Rgba8 At(Vector3 screen_point) const { return At(int(screen_point.x), int(screen_point.y)); }
  // The mean colour of the (2 r + 1)^2 square round a point: steadier than one pixel at edges.
  Color MeanAround(int x, int y, int radius) const;

  // Writes a PNG; the error names the file.
  Status SavePng(const std::filesystem::path& path, ImageAlpha alpha) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace gridlot
