/*
 * Keeps one process-wide screen size and an optional safe area, starting at the headless size.
 */
#include "platform/engine/screen.h"

#include <algorithm>

namespace gridlot {

namespace {
int g_width = Screen::kHeadlessWidth;
int g_height = Screen::kHeadlessHeight;
bool g_safeAreaSet = false;
ScreenRect g_safeArea;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

ScreenRect Screen::safeArea() {
  return g_safeAreaSet ? g_safeArea : ScreenRect{0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

void Screen::SetSize(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
  // An area measured for the old size may not fit the new one, so call SetSafeArea after SetSize,
  // not before.
  g_safeAreaSet = false;
}

void Screen::SetSafeArea(ScreenRect area) {
  g_safeArea = area;
  g_safeAreaSet = true;
}

void Screen::ResetToHeadless() { SetSize(kHeadlessWidth, kHeadlessHeight); }

}  // namespace gridlot
