/*
 * Shows progress in one of two ways, chosen once from whether the stream is a terminal. Update
 * stores the state and decides whether it is worth drawing, Draw writes it and remembers what was
 * written, and Finish makes sure the last state is out.
 */
#include "main/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace gridlot {

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);  // a terminal needs no more
}  // namespace

ProgressBar::ProgressBar(std::string label, int total, std::FILE* stream)
    : label_(std::move(label)), total_(std::max(total, 0)), stream_(stream), in_place_(isatty(fileno(stream)) != 0) {}

void ProgressBar::Update(int done, const std::string& note) {
  done_ = std::clamp(done, 0, total_);
  note_ = note;
  if (in_place_) {
    const auto now = std::chrono::steady_clock::now();
    // The final count is drawn whatever the interval; other updates skipped here stay stored for
    // Finish.
    if (done_ < total_ && now - last_draw_ < kRedrawInterval) return;
    last_draw_ = now;
    Draw(done_, note_);
    return;
  }
  const int tenth = total_ == 0 ? 10 : done_ * 10 / total_;
  // With a total of 560, counts 0, 56 and 112 each write a line and those between are silent.
  if (tenth <= last_tenth_ || (tenth == 10 && done_ < total_)) return;
  last_tenth_ = tenth;
  Draw(done_, note_);
}

void ProgressBar::Finish() {
  if (finished_) return;
  finished_ = true;
  if (in_place_) {
    Draw(done_, note_);
    std::fputc('\n', stream_);
  } else if (!drawn_ || drawn_done_ != done_ || drawn_note_ != note_) {
    Draw(done_, note_);
  }
  std::fflush(stream_);
}

void ProgressBar::Draw(int done, const std::string& note) {
  const int percent = total_ == 0 ? 100 : done * 100 / total_;
  const std::string tail = std::to_string(done) + "/" + std::to_string(total_) + "  " + std::to_string(percent) + " %" +
                           (note.empty() ? "" : "  " + note);
  if (in_place_) {
    const int filled = total_ == 0 ? kBarWidth : done * kBarWidth / total_;
    const std::string bar = std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '-');
    // Returns to the line's start and clears it, so a shorter text leaves no remains.
    std::fprintf(stream_, "\r\033[K%s  [%s]  %s", label_.c_str(), bar.c_str(), tail.c_str());
  } else {
    std::fprintf(stream_, "%s: %s\n", label_.c_str(), tail.c_str());
  }
  drawn_ = true;
  drawn_done_ = done;
  drawn_note_ = note;
  std::fflush(stream_);
}

}  // namespace gridlot
