#pragma once
// The interface pass: draws every canvas's widget tree (UiDrawList order) over the 3D frame.
//
// Implemented features:
//  [x] texts with SDL_ttf (DejaVu Sans, WenQuanYi Micro Hei for strings it cannot show),
//      sizes in canvas pixels times the canvas scale, alignment, wrapping, best fit, outline
//      and shadow; glyphs and layouts cached, so a steady screen rasterises nothing
//  [x] images: plain rectangles, sprites drawn in code by name (nine-slice panels and buttons
//      with soft shadows, icons, car icons), preserveAspect, horizontal/vertical/radial fills
//  [x] premultiplied blending that keeps a true coverage alpha in the frame (captures)
//  [x] canvas group alpha (an item at alpha 0 is skipped), RectMask clips as scissor rectangles
//  [x] one draw call per run of items sharing an atlas page and a clip
//  [ ] rotated widgets (the widget tree does not rotate)
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/gl_flavor.h"
#include "platform/render/shader_program.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_fonts.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_sprite_library.h"
#include "platform/render/ui_text_drawer.h"
#include "platform/services/result.h"
#include "platform/ui/ui_draw_list.h"

namespace gridlot {

class Engine;
class UiImageDrawer;  // kept out of this header: the widget Image and the renderer's Image share a name

struct UiPassStats {
  int drawCalls = 0;
  int items = 0;      // widgets drawn
  int triangles = 0;
  int glyphsDrawn = 0;    // glyph pictures rasterised this frame
  int picturesDrawn = 0;  // sprite pictures rasterised this frame
  int layoutsMade = 0;    // texts laid out this frame
  double cpuMilliseconds = 0;
};

// A rectangle of frame pixels, y up from the bottom row.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class UiPass {
 public:
  // Needs a current GL context of that flavour; fails when its shader does not build.
  static Result<std::unique_ptr<UiPass>> Create(GlFlavor flavor, UiFontFiles fonts = {});
  ~UiPass();

  // Draws the engine's canvases into the bound framebuffer of this size: Prepare, then Submit.
  void Draw(const Engine& engine, int frame_width, int frame_height);
  // Lays out the canvases into vertices (uploading new glyphs and pictures); returns their
  // digest, equal for frames that would look the same.
  uint64_t Prepare(const Engine& engine);
  // Where what Prepare laid out differs from what was last submitted (empty when nothing
  // does), when the two have the same shape (the same batches of the same sizes); otherwise
  // nothing: then the whole frame must be drawn again.
  std::optional<PixelBox> ChangedArea() const;
  // Draws what Prepare laid out; within `area` only, when given (the rest of the frame keeps
  // what it shows).
  void Submit(int frame_width, int frame_height, const PixelBox* area = nullptr);
  // Draws again, whole, what was last submitted (a read-back of a frame that went straight to
  // the window); nothing is uploaded.
  void SubmitAgain(int frame_width, int frame_height);

  const UiPassStats& stats() const { return stats_; }
  UiSpriteLibrary& sprites() { return sprites_; }
  UiFonts& fonts() { return fonts_; }
  const UiTextDrawer& texts() const { return texts_; }

 private:
  explicit UiPass(UiFontFiles fonts);
  Status Build(GlFlavor flavor);
  void Collect(long frame);
  // Draws submittedBatches_ from the vertex buffer as uploaded.
  void DrawSubmitted(int frame_width, int frame_height, const PixelBox* area);

  UiAtlas atlas_;
  UiFonts fonts_;
  UiSpriteLibrary sprites_;
  UiTextDrawer texts_;
  std::unique_ptr<UiImageDrawer> images_;
  UiDrawList list_;
  UiGeometry geometry_;
  ShaderProgram program_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  GLsizeiptr bufferCapacity_ = 0;
  std::vector<UiVertex> submittedVertices_;  // what the frame shows, for ChangedArea
  std::vector<UiBatch> submittedBatches_;
  long frame_ = 0;
  UiPassStats stats_;
};

}  // namespace gridlot
