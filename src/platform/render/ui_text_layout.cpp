/*
 * Places the letters of a text in a box, in pixels with y growing upwards from the box's bottom
 * edge. LayOutText picks the font face, then, for best fit, searches for a font size by breaking
 * the text into lines at each size it tries. It breaks the text once more at the chosen size and
 * gives every visible letter a pen position and a baseline. The search and the final pass share
 * LineBreaker and PixelsFor, so a size is judged by the same lines that are then drawn.
 */
#include "platform/render/ui_text_layout.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xa0; }

// Text in these ranges may break on either side of any character, as no space is needed between
// words.
bool IsCjk(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xff00 && c <= 0xffef) || c >= 0x20000;
}

// A line may start at `c` after `previous`.
bool BreaksBefore(char32_t previous, char32_t c) {
  // A space never starts a line; it stays at the end of the line before, where Width leaves it
  // out.
  if (IsSpace(c)) return false;
  return IsSpace(previous) || IsCjk(c) || IsCjk(previous);
}

// A half-open range of the text; the width leaves out trailing spaces, though the range may
// include them.
struct Line {
  size_t begin, end;
  int width;
};

// Keeps a reference to the text, which must outlive the breaker.
class LineBreaker {
 public:
  LineBreaker(UiFonts& fonts, FontFace face, int pixels, const std::u32string& text)
      : fonts_(fonts), face_(face), pixels_(pixels), text_(text) {}

  int Width(size_t begin, size_t end) const {
    while (end > begin && IsSpace(text_[end - 1])) --end;
    int width = 0;
    char32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
      width += fonts_.Advance(face_, pixels_, text_[i]) + fonts_.Kerning(face_, pixels_, previous, text_[i]);
      previous = text_[i];
    }
    return width;
  }

  // Lines no wider than `max_width` where a break allows (wrap), split at hard breaks. A word
  // wider than the line is cut where it must be; `cut_words` counts those cuts.
  std::vector<Line> Break(bool wrap, float max_width, int* cut_words = nullptr) const {
    std::vector<Line> lines;
    const size_t n = text_.size();
    size_t start = 0;
    // Using <= makes an empty text one empty line and gives a final newline an empty line after
    // it. The result therefore has at least one line, which callers rely on when they compute
    // size() - 1.
    while (start <= n) {
      size_t hard = text_.find(U'\n', start);
      if (hard == std::u32string::npos) hard = n;
      size_t end = hard;
      if (wrap) {
        int width = 0;
        char32_t previous = 0;
        size_t last_break = std::u32string::npos;
        for (size_t i = start; i < hard; ++i) {
          const char32_t c = text_[i];
          if (i > start && BreaksBefore(text_[i - 1], c)) last_break = i;
          const int step = fonts_.Advance(face_, pixels_, c) + fonts_.Kerning(face_, pixels_, previous, c);
          // The first character is accepted however wide it is, so each line makes progress, and
          // spaces may hang over the edge. With 10-pixel letters and a width of 50, "abc defg"
          // overflows at "e" and goes back to the break before "d".
          if (i > start && !IsSpace(c) && float(width + step) > max_width) {
            end = last_break != std::u32string::npos ? last_break : i;
            if (last_break == std::u32string::npos && cut_words) ++*cut_words;
            break;
          }
          width += step;
          previous = c;
        }
      }
      lines.push_back({start, end, Width(start, end)});
      if (end == hard) {
        start = hard + 1;
      } else {
        start = end;
        while (start < hard && IsSpace(text_[start])) ++start;
      }
    }
    return lines;
  }

 private:
  UiFonts& fonts_;
  FontFace face_;
  int pixels_;
  const std::u32string& text_;
};

// Glyph caches key sizes below 1024 pixels.
int PixelsFor(int font_size, float canvas_scale) {
  // A font size of 24 at canvas scale 1.5 gives 36 pixels; tiny results are raised to 1.
  return std::clamp(int(std::lround(float(font_size) * canvas_scale)), 1, 1000);
}

bool Fits(UiFonts& fonts, FontFace face, int pixels, const TextLayoutRequest& request, float width, float height) {
  const LineBreaker breaker(fonts, face, pixels, request.text);
  int cut_words = 0;
  const std::vector<Line> lines = breaker.Break(request.wrap, width, &cut_words);
  // A size that must cut a word does not fit while a smaller one may keep it whole.
  if (cut_words > 0) return false;
  const UiFonts::LineMetrics metrics = fonts.Metrics(face, pixels);
  // The descent is subtracted as a negative number. Three lines with skip 20, ascent 15 and
  // descent -5 take 2 * 20 + 20 = 60 pixels.
  const float block = float(lines.size() - 1) * float(metrics.lineSkip) + float(metrics.ascent - metrics.descent);
  if (block > height + 0.5f) return false;
  // Still needed after breaking: unwrapped lines can have any width, and a lone character may be
  // wider than the box without counting as a cut.
  for (const Line& line : lines) {
    if (float(line.width) > width + 0.5f) return false;
  }
  return true;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow; a continuation byte in this place gives -1.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xe ? 2 : (byte >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      out.push_back(0xfffd);  // a stray or cut-off byte
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits, to which each following byte adds six: 0xc3 0xa9 gives 3
    // * 64 + 0x29 = 0xe9.
    char32_t codepoint = extra == 0 ? byte : extra == 1 ? (byte & 0x1f) : extra == 2 ? (byte & 0x0f) : (byte & 0x07);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xc0) != 0x80) valid = false;
      codepoint = (codepoint << 6) | (next & 0x3f);
    }
    if (!valid) {
      out.push_back(0xfffd);
      // Moves on by one byte only, so a good character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    // Dropping carriage returns leaves a single hard break for a CR LF pair.
    if (codepoint != '\r') out.push_back(codepoint);
    i += size_t(extra) + 1;
  }
  return out;
}

TextLayout LayOutText(UiFonts& fonts, const TextLayoutRequest& request) {
  TextLayout layout;
  layout.face = fonts.FaceFor(request.text, request.bold);
  const float width = request.size.x * request.canvasScale, height = request.size.y * request.canvasScale;
  int size = request.fontSize;
  if (request.bestFit) {
    // Keeps the range valid when the minimum exceeds the maximum: 40 and 20 both become 20.
    int low = std::max(1, std::min(request.minFontSize, request.maxFontSize)), high = std::max(low, request.maxFontSize);
    // The smallest size is used when none fits.
    size = low;
    // Binary search, which assumes that sizes below a fitting one fit too. From 10 to 20 with 17
    // the largest that fits, it tries 15, 18, 16 and 17.
    while (low <= high) {
      const int middle = (low + high) / 2;
      if (Fits(fonts, layout.face, PixelsFor(middle, request.canvasScale), request, width, height)) {
        size = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
  }
  layout.fontSize = size;
  layout.pixels = PixelsFor(size, request.canvasScale);

  const LineBreaker breaker(fonts, layout.face, layout.pixels, request.text);
  const std::vector<Line> lines = breaker.Break(request.wrap, width, &layout.cutWords);
  const UiFonts::LineMetrics metrics = fonts.Metrics(layout.face, layout.pixels);
  const float block = float(lines.size() - 1) * float(metrics.lineSkip) + float(metrics.ascent - metrics.descent);
  const int anchor = int(request.alignment);
  // The alignment values run in rows of three: 5 is row 1, column 2, the middle right.
  const int row = anchor / 3, column = anchor % 3;  // row 0 upper, 1 middle, 2 lower
  // The top edge of the block: 60 pixels of text centred in a height of 100 start at 80 and end at
  // 20.
  const float top = row == 0 ? height : row == 1 ? (height + block) * 0.5f : block;
  layout.height = request.text.empty() ? 0.0f : block;
  layout.boxWidth = width;
  layout.boxHeight = height;
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    layout.width = std::max(layout.width, float(line.width));
    // With top 80, ascent 15 and skip 20 the baselines are 65, 45 and 25; rounding keeps them on
    // whole pixels.
    const float baseline = std::round(top - float(metrics.ascent) - float(k) * float(metrics.lineSkip));
    // A centred line wider than the box starts at a negative x and sticks out equally on both
    // sides.
    float pen = column == 0 ? 0.0f : column == 1 ? (width - float(line.width)) * 0.5f : width - float(line.width);
    pen = std::round(pen);
    char32_t previous = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = request.text[i];
      pen += float(fonts.Kerning(layout.face, layout.pixels, previous, c));
      // Spaces get no glyph but still move the pen below.
      if (!IsSpace(c)) {
        layout.glyphs.push_back({c, pen, baseline});
        if (!fonts.Provides(layout.face, c)) ++layout.missingGlyphs;
      }
      pen += float(fonts.Advance(layout.face, layout.pixels, c));
      previous = c;
    }
  }
  return layout;
}

}  // namespace gridlot
