#pragma once
// The screen the game draws to, in pixels. The desktop front end sets it from the window;
// headless runs keep a phone's portrait size.

namespace gridlot {

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;

  static int width();
  static int height();
  // The part not covered by notches or rounded corners; the whole screen unless set.
  static ScreenRect safeArea();

  // Sizes below one pixel are raised to one. Resets the safe area to the whole screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(ScreenRect area);
  static void ResetToHeadless();
};

}  // namespace gridlot
