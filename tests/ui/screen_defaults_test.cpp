#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/challenge_popups.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

// Without its screen the game must still go on: each default answers at once as the player's
// decline or Okay would, and runs nothing else.
TEST(ScreenDefaults, AnswerAtOnceAsDecliningOrTakingTheRewardWould) {
  std::vector<std::string> ran;
  auto record = [&ran](const char* what) { return [&ran, what] { ran.push_back(what); }; };
  struct Case {
    const char* screen;
    std::function<void()> show;
    std::vector<std::string> expected;
  } cases[] = {
      {"invitation",
       [&] { ChallengeInvitation::Instance().Show({3, 1, true}, record("play level"), record("play challenge")); },
       {"play level"}},
      {"challenge win", [&] { ChallengeWinPopup::Instance().Show(50, record("closed")); }, {"closed"}},
      {"reward", [&] { RewardPopup::Instance().Show({1, HelpItemType::Hint, 0, true}, record("okay"), record("x2")); },
       {"okay"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.screen);
    ran.clear();
    test.show();
    EXPECT_EQ(ran, test.expected);
  }
  EXPECT_FALSE(RewardPopup::Instance().IsShown());
}

}  // namespace
}  // namespace gridlot
