#pragma once
// Reads a PNG written by the game into a Picture with rows from the bottom up, as the renderer's
// read-back gives them, so screen points (y up) index both alike.
#include <filesystem>
#include <optional>

#include "platform/render/picture.h"

namespace gridlot::testing_window {

// None when the file is missing or not a whole PNG yet.
std::optional<Picture> LoadPng(const std::filesystem::path& path);

// Colour distance (RGB, 0..sqrt 3) and saturation (max − min channel).
float ColourDistance(Color a, Color b);
float Saturation(Color c);

}  // namespace gridlot::testing_window
