#pragma once
// Progress of a long command on stderr. On a terminal one line is redrawn in place
// ("check  [#########-----------]  212/560  38 %  1 failed"); otherwise a plain line is written
// at each tenth of the way and at the end, so logs stay readable.
#include <chrono>
#include <cstdio>
#include <string>

namespace gridlot {

class ProgressBar {
 public:
  ProgressBar(std::string label, int total, std::FILE* stream = stderr);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `note` is shown after the count ("1 failed"); empty for none.
  void Update(int done, const std::string& note = {});
  // Draws the last state and ends the line.
  void Finish();

  bool drawsInPlace() const { return in_place_; }

 private:
  void Draw(int done, const std::string& note);

  std::string label_;
  int total_;
  std::FILE* stream_;
  bool in_place_;
  int last_tenth_ = -1;  // plain mode: the last tenth written
  int done_ = 0;
  std::string note_;
  bool finished_ = false;
  bool drawn_ = false;  // the last state drawn, so Finish does not repeat it
  int drawn_done_ = 0;
  std::string drawn_note_;
  std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace gridlot
