#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "platform/services/log.h"
#include "solver/level_snapshot.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

// The shipped levels are content the solver must take as it is: each gets exactly one answer,
// and no fault, on the turns of all four bollard phases.
TEST(ShippedLevelsTest, EveryLevelGetsExactlyOneAnswerWithoutAFault) {
  const ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  ASSERT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  const auto& levels = loaded.Value()->levelDatabase.ownedLevels;
  ASSERT_FALSE(levels.empty());
  for (const std::unique_ptr<Level>& level : levels) {
    for (int turn = 0; turn < 4; ++turn) {
      ScopedLogCapture log;
      const solver_test::Answer answer = solver_test::SolveNow(SnapshotFromLevel(*level, turn));
      EXPECT_EQ(answer.HintsShown() + answer.ToastsShown(), 1) << level->name << " turn " << turn;
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << level->name << " turn " << turn;
    }
  }
}

}  // namespace
}  // namespace gridlot
