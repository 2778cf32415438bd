#pragma once
// One hidden 540 x 960 window and renderer shared by a test suite. Without a display the
// tests skip with the reason; under the test script (Xvfb) they run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace gridlot::testing_gl {

struct SharedGl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string unavailable;  // why there is no GL, when there is none
};

// Opens the window on first use: the default video driver, then SDL's offscreen one.
SharedGl& Gl(std::optional<GlFlavor> only = std::nullopt);
void CloseGl();

class GlTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { CloseGl(); }
  void SetUp() override {
    SharedGl& gl = Gl();
    if (!gl.renderer) GTEST_SKIP() << "no OpenGL display: " << gl.unavailable;
    Screen::SetSize(540, 960);
    renderer().SetTransparentBackground(false);
    renderer().SetSamples(4);
    renderer().SetDrawOnlyChanges(false);
    renderer().SetEdgeFilter(false);
  }
  void TearDown() override { Screen::ResetToHeadless(); }
  Renderer& renderer() { return *Gl().renderer; }
};

}  // namespace gridlot::testing_gl
