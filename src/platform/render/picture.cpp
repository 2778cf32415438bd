/*
 * Reads single pixels, averages small squares and writes PNG files from one block of four-byte
 * pixels. MeanAround goes through At and so inherits its clamping, while SavePng reads the bytes
 * directly. The PNG writer is compiled in here as a static copy, so its flip setting belongs to
 * this file alone.
 */
#include "platform/render/picture.h"

#include <algorithm>
#include <system_error>

// Static so another part of the program may compile its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gridlot {

Rgba8 Picture::At(int x, int y) const {
  // Without pixels the clamp range would run from 0 to -1 and there would be nothing to index.
  if (empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a picture 10 pixels wide, (3, 2) is pixel 23 and starts at byte 92.
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Past the border the nearest edge pixel is counted again, so radius 1 divides by 9 even in a
// corner. The radius must not be negative, or count stays 0.
Color Picture::MeanAround(int x, int y, int radius) const {
  float sum[4] = {0, 0, 0, 0};
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const Rgba8 p = At(x + dx, y + dy);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
      ++count;
    }
  }
  return {sum[0] / (255.0f * count), sum[1] / (255.0f * count), sum[2] / (255.0f * count), sum[3] / (255.0f * count)};
}

Status Picture::SavePng(const std::filesystem::path& path, ImageAlpha alpha) const {
  if (empty()) return Failure{path.string() + ": nothing to write (empty picture)"};
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) return Failure{path.parent_path().string() + ": cannot create the folder: " + error.message()};
  const int channels = alpha == ImageAlpha::Keep ? 4 : 3;
  std::vector<uint8_t> packed;
  const uint8_t* source = pixels_.data();
  if (channels == 3) {
    packed.resize(size_t(width_) * size_t(height_) * 3);
    for (size_t i = 0, n = size_t(width_) * size_t(height_); i < n; ++i) {
      packed[i * 3] = pixels_[i * 4];
      packed[i * 3 + 1] = pixels_[i * 4 + 1];
      packed[i * 3 + 2] = pixels_[i * 4 + 2];
    }
    source = packed.data();
  }
  // Our rows run bottom-up; PNG rows run top-down.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.string().c_str(), width_, height_, channels, source, width_ * channels);
  // The flip is a global setting of the writer, so it is put back before the result is looked at.
  stbi_flip_vertically_on_write(0);
  if (!ok) return Failure{path.string() + ": cannot write the PNG"};
  return Status::Ok();
}

}  // namespace gridlot
