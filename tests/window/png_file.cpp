/*
 * Decodes PNG files with a private copy of stb_image and measures colours for picture checks.
 */
#include "png_file.h"

#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace gridlot::testing_window {

std::optional<Picture> LoadPng(const std::filesystem::path& path) {
  int width = 0, height = 0, channels = 0;
  // The final 4 forces RGBA whatever the file holds, which the row size below relies on.
  unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  Picture image(width, height);
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) {
    // stb_image puts the top row first, so at height 3 row 0 lands in row 2.
    std::memcpy(image.data() + size_t(height - 1 - y) * row, pixels + size_t(y) * row, row);
  }
  stbi_image_free(pixels);
  return image;
}

// Alpha plays no part.
float ColourDistance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Greys give 0; (1, 0.5, 0.25) gives 0.75.
float Saturation(Color c) { return std::fmax(c.r, std::fmax(c.g, c.b)) - std::fmin(c.r, std::fmin(c.g, c.b)); }

}  // namespace gridlot::testing_window
