// The same shaders under OpenGL ES 3.0 (the phones' API) give the same picture as GL 3.3.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "scenes/preview_scene.h"

namespace gridlot {
namespace {

// Gl() ignores its flavor argument once an attempt is cached, so the fixture is closed first to
// force a fresh window. Without a renderer the result is an empty picture, which the caller turns
// into a skip.
Picture PhotographPreview(GlFlavor flavor) {
  testing_gl::CloseGl();
  testing_gl::SharedGl& gl = testing_gl::Gl(flavor);
  if (!gl.renderer) return Picture();
  EXPECT_EQ(gl.window->flavor(), flavor);
  Screen::SetSize(540, 960);
  Engine engine;
  BuildPreviewScene();
  gl.renderer->RenderFrame(engine);
  Picture image = gl.renderer->ReadPixels();
  Screen::ResetToHeadless();
  return image;
}

TEST(EsFlavor, PreviewLooksTheSameUnderGlesAndCoreGl) {
  const Picture core = PhotographPreview(GlFlavor::Core33);
  // The failed attempt is still cached, so this Gl() call opens nothing and only returns its
  // reason.
  if (core.empty()) GTEST_SKIP() << "no OpenGL 3.3 core display: " << testing_gl::Gl().unavailable;
  const Picture es = PhotographPreview(GlFlavor::Es30);
  // Closed before the skip check, so a later Gl() call does not inherit the ES window.
  testing_gl::CloseGl();
  if (es.empty()) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
  ASSERT_EQ(es.width(), core.width());
  ASSERT_EQ(es.height(), core.height());
  int differing = 0;
  for (int y = 0; y < core.height(); ++y) {
    for (int x = 0; x < core.width(); ++x) {
      const Rgba8 a = core.At(x, y), b = es.At(x, y);
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
    }
  }
  // For 540 x 960 pixels the limit is 518400 / 1000 = 518, so 517 may differ.
  EXPECT_LT(differing, core.width() * core.height() / 1000) << "pixels that differ";
}

}  // namespace
}  // namespace gridlot
