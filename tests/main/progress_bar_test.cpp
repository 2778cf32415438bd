// The progress line when stderr is not a terminal: one plain line per tenth of the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/progress_bar.h"

namespace gridlot {
namespace {

// Sends progress updates to a temporary file, which is no terminal, and compares all the text that
// comes out with the expected lines. The helper passes the updates on in order, calls Finish and
// destroys the bar before it rewinds the file, so whatever the bar writes on its way out is part
// of the text.
std::string Written(int total, const std::vector<std::pair<int, std::string>>& updates) {
  std::FILE* file = std::tmpfile();
  {
    ProgressBar bar("check", total, file);
    EXPECT_FALSE(bar.drawsInPlace());
    for (const auto& [done, note] : updates) bar.Update(done, note);
    bar.Finish();
  }
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), file)) text += buffer;
  std::fclose(file);
  return text;
}

// Updates between two tenths write nothing: of 20 items, 1 is 5 % and 3 is 15 %, so neither gets a
// line. Percentages are cut, not rounded: 2 of 3 gives 66 %.
TEST(ProgressBar, PlainLinesAtEachTenth) {
  struct Case {
    const char* name;
    int total;
    std::vector<std::pair<int, std::string>> updates;
    std::string text;
  } cases[] = {
      {"twenty items: every second one is a tenth",
       20,
       {{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, "1 failed"}, {19, "1 failed"}, {20, "1 failed"}},
       "check: 0/20  0 %\ncheck: 2/20  10 %\ncheck: 4/20  20 %  1 failed\ncheck: 19/20  95 %  1 failed\n"
       "check: 20/20  100 %  1 failed\n"},
      {"three items: each is more than a tenth", 3, {{1, ""}, {2, ""}, {3, ""}},
       "check: 1/3  33 %\ncheck: 2/3  66 %\ncheck: 3/3  100 %\n"},
      {"stopped early: the last state is written at the end", 10, {{0, ""}, {4, "stopped"}},
       "check: 0/10  0 %\ncheck: 4/10  40 %  stopped\n"},
      {"nothing to do", 0, {}, "check: 0/0  100 %\n"},
  };
  for (const Case& test : cases) EXPECT_EQ(Written(test.total, test.updates), test.text) << test.name;
}

}  // namespace
}  // namespace gridlot
