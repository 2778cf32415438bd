/*
 * Turns the engine's draw list into textured triangles and draws them with one shader and one
 * vertex buffer. Prepare rebuilds geometry_ and returns its digest, ChangedArea compares geometry_
 * with the copies of the last submission, and Submit replaces those copies, uploads when the
 * vertices differ, and draws. ChangedArea therefore has to be asked after Prepare and before
 * Submit. The submitted copies also let SubmitAgain repeat a frame from the buffer without an
 * upload.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/frame_signature.h"
#include "platform/render/ui_image_drawer.h"
#include "platform/render/ui_shader_sources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace gridlot {

namespace {
constexpr long kForgetTextsAfterFrames = 300;
}

// Building the GL objects can fail and a constructor cannot return a Status, so it is a separate
// step. The constructor is private, hence `new` rather than make_unique.
Result<std::unique_ptr<UiPass>> UiPass::Create(GlFlavor flavor, UiFontFiles fonts) {
  std::unique_ptr<UiPass> pass(new UiPass(std::move(fonts)));
  if (Status built = pass->Build(flavor); !built) return Failure{"interface pass: " + built.ErrorMessage()};
  return pass;
}

// Members are constructed in the order the class declares them, not the order written here: atlas_
// and fonts_ must stay declared before the members that take them.
UiPass::UiPass(UiFontFiles fonts)
    : fonts_(std::move(fonts)), sprites_(atlas_), texts_(atlas_, fonts_),
      images_(std::make_unique<UiImageDrawer>(atlas_, sprites_)) {}

// Needs the GL context current. A pass whose shader failed to build still has zero names and
// deletes neither object.
UiPass::~UiPass() {
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

Status UiPass::Build(GlFlavor flavor) {
  using namespace shader_sources;
  if (Status built = program_.Build("interface", flavor, kUiVertex, kUiFragment); !built) return built;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(kUiPosition);
  glVertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(kUiTexture);
  glVertexAttribPointer(kUiTexture, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(kUiColor);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  return Status::Ok();
}

void UiPass::Collect(long frame) {
  for (const UiDrawItem& item : list_.items()) {
    if (item.color.a <= 0.0f || item.group.alpha <= 0.0f) continue;
    Rect screen = item.screenRect;
    // Drops items wholly outside their clip; those partly inside keep all their vertices and are
    // trimmed by the scissor.
    if (item.clipped && (item.screenClip.Intersection(screen).width <= 0 || item.screenClip.Intersection(screen).height <= 0))
      continue;
    const RectTransform* rect = item.graphic->rectTransform();
    if (!rect) continue;
    const RectLayout layout = rect->Layout();
    const float canvas_scale = item.canvas->scaleFactor();
    const Rect* clip = item.clipped ? &item.screenClip : nullptr;
    if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      texts_.Draw(geometry_, *text, screen, layout.size, canvas_scale, layout.scale, item.color, clip, frame);
    } else if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      images_->Draw(geometry_, *image, screen, canvas_scale, layout.scale, item.color, clip, frame);
    } else {
      continue;
    }
    // Counts items handed to a drawer, even if that drawer then adds no vertices.
    ++stats_.items;
  }
}

// No value means the batches do not match and the whole frame is needed; an empty box means
// nothing changed. Only with equal batches can vertices be compared index by index.
std::optional<PixelBox> UiPass::ChangedArea() const {
  const std::vector<UiVertex>& vertices = geometry_.vertices();
  const std::vector<UiBatch>& batches = geometry_.batches();
  if (vertices.size() != submittedVertices_.size() || batches.size() != submittedBatches_.size()) return std::nullopt;
  for (size_t i = 0; i < batches.size(); ++i) {
    const UiBatch &now = batches[i], &before = submittedBatches_[i];
    if (now.page != before.page || now.clipped != before.clipped || now.first != before.first ||
        now.count != before.count || now.clipX != before.clipX || now.clipY != before.clipY ||
        now.clipWidth != before.clipWidth || now.clipHeight != before.clipHeight)
      return std::nullopt;
  }
  // Every triangle with a changed corner: where it was and where it is now.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t first = 0; first + 3 <= vertices.size(); first += 3) {
    // Compares whole vertices, so a change of colour or texture alone also marks the triangle.
    if (std::memcmp(&vertices[first], &submittedVertices_[first], 3 * sizeof(UiVertex)) == 0) continue;
    for (size_t k = first; k < first + 3; ++k) {
      // Both positions count: the old one has to be repainted where the widget has left, the new
      // one where it has arrived.
      for (const UiVertex* v : {&vertices[k], &submittedVertices_[k]}) {
        x0 = std::min(x0, v->x), y0 = std::min(y0, v->y), x1 = std::max(x1, v->x), y1 = std::max(y1, v->y);
      }
    }
  }
  // The bounds still have their inverted starting values, so no triangle differed.
  if (x0 > x1) return PixelBox{};
  // A pixel of margin for edges that fall between pixels.
  const int left = int(std::floor(x0)) - 1, bottom = int(std::floor(y0)) - 1;
  // For x from 10.4 to 20.2, left is 9 and the right edge 22, a width of 13.
  return PixelBox{left, bottom, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - bottom};
}

void UiPass::Submit(int frame_width, int frame_height, const PixelBox* area) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<UiVertex>& vertices = geometry_.vertices();
  // A steady interface (a HUD over a moving lot) draws the vertices the buffer already holds.
  const bool uploaded = vertices.size() == submittedVertices_.size() &&
                        (vertices.empty() || std::memcmp(vertices.data(), submittedVertices_.data(), vertices.size() * sizeof(UiVertex)) == 0);
  // This copy stands for the buffer's contents, so it changes only together with an upload. An
  // empty interface empties it too, which makes the next vertices upload again.
  if (!uploaded) submittedVertices_.assign(vertices.begin(), vertices.end());
  submittedBatches_.assign(geometry_.batches().begin(), geometry_.batches().end());
  if (vertices.empty()) return;
  glBindVertexArray(vertexArray_);
  if (!uploaded) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(UiVertex));
    // Grows at least twofold to make reallocation rare: from 1000 bytes, a need of 1100 gives 2000
    // and a need of 5000 gives 5000.
    if (bytes > bufferCapacity_) bufferCapacity_ = std::max<GLsizeiptr>(bytes, bufferCapacity_ * 2);
    // Fresh storage means the driver need not wait for draws still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, bufferCapacity_, nullptr, GL_STREAM_DRAW);  // orphan last frame's
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  }
  DrawSubmitted(frame_width, frame_height, area);
  stats_.cpuMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Its draw calls and triangles add to the current stats; only Prepare resets them.
void UiPass::SubmitAgain(int frame_width, int frame_height) {
  if (submittedVertices_.empty()) return;
  DrawSubmitted(frame_width, frame_height, nullptr);
}

// Ends with scissor and blending off and depth writes on, since a later depth clear obeys that
// mask. Depth test and face culling stay disabled, so a pass that needs them has to enable them
// itself.
void UiPass::DrawSubmitted(int frame_width, int frame_height, const PixelBox* area) {
  glBindVertexArray(vertexArray_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Premultiplied "over" for colour and coverage alike: the frame's alpha stays a true coverage.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("u_frameSize"), float(frame_width), float(frame_height));
  glUniform1i(program_.Uniform("u_atlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  // No drawn batch has a negative page, so the first one always binds its texture.
  int bound_page = -1;
  bool scissor = area != nullptr;
  if (area) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area->x, area->y, area->width, area->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // Batches are drawn in list order, which keeps later widgets on top.
  for (const UiBatch& batch : submittedBatches_) {
    if (batch.count == 0 || batch.page < 0) continue;
    if (batch.page != bound_page) {
      glBindTexture(GL_TEXTURE_2D, atlas_.Texture(batch.page));
      bound_page = batch.page;
    }
    if (area) {
      // The batch's clip within the area being drawn again.
      PixelBox box = *area;
      if (batch.clipped) {
        const int x0 = std::max(box.x, batch.clipX), y0 = std::max(box.y, batch.clipY);
        const int x1 = std::min(box.x + box.width, batch.clipX + batch.clipWidth);
        const int y1 = std::min(box.y + box.height, batch.clipY + batch.clipHeight);
        // An area from 0 to 100 and a clip from 80 to 130 leave 20 pixels from 80. Without overlap
        // the size is held at 0, because glScissor rejects negative sizes and would keep the
        // previous box.
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
      }
      // Set for each drawn batch, since the one before may have narrowed it.
      glScissor(box.x, box.y, box.width, box.height);
    } else {
      if (batch.clipped != scissor) {
        if (batch.clipped) glEnable(GL_SCISSOR_TEST);
        else glDisable(GL_SCISSOR_TEST);
        scissor = batch.clipped;
      }
      if (batch.clipped) glScissor(batch.clipX, batch.clipY, batch.clipWidth, batch.clipHeight);
    }
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
    stats_.triangles += batch.count / 3;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void UiPass::Draw(const Engine& engine, int frame_width, int frame_height) {
  Prepare(engine);
  Submit(frame_width, frame_height);
}

uint64_t UiPass::Prepare(const Engine& engine) {
  const auto started = std::chrono::steady_clock::now();
  ++frame_;
  stats_ = UiPassStats{};
  // These are running totals, so the difference after Collect is this frame's work.
  const long glyphs_before = fonts_.glyphsDrawn(), pictures_before = sprites_.picturesDrawn();
  const long layouts_before = texts_.layoutsMade();
  list_.Build(engine);
  geometry_.Clear();
  Collect(frame_);
  // Sweeps only every 300 frames: at frame 600 the cutoff is frame 300, so an unused text can stay
  // for up to about 600 frames.
  if (frame_ % kForgetTextsAfterFrames == 0) texts_.ForgetOlderThan(frame_ - kForgetTextsAfterFrames);
  stats_.glyphsDrawn = int(fonts_.glyphsDrawn() - glyphs_before);
  stats_.picturesDrawn = int(sprites_.picturesDrawn() - pictures_before);
  stats_.layoutsMade = int(texts_.layoutsMade() - layouts_before);
  FrameSignature signature;
  const std::vector<UiVertex>& vertices = geometry_.vertices();
  signature.AddBytes(vertices.data(), vertices.size() * sizeof(UiVertex));
  for (const UiBatch& batch : geometry_.batches()) {
    // Copying the fields keeps any padding bytes inside UiBatch out of the digest.
    const int32_t fields[7] = {batch.page,  batch.clipped ? 1 : 0, batch.clipX, batch.clipY,
                               batch.clipWidth, batch.first,       batch.count};
    signature.Add(fields);
    signature.Add(batch.clipHeight);
  }
  // Pages drawn on (new glyphs, a picture in an evicted place) can change what the same
  // vertices show: the running totals tell.
  const long drawn_on[2] = {fonts_.glyphsDrawn(), sprites_.picturesDrawn()};
  signature.Add(drawn_on);
  stats_.cpuMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return signature.value();
}

}  // namespace gridlot
