// Challenges and hearts played by `gridlot drive` on the shipped content, as a player meets
// them: the list from the HUD, a challenge from its cell, the first clear paid and the list
// back, a replay for a heart, hearts back with the clock and one for a video, and the
// invitation between levels leading into a challenge. The coins of a first clear fly for a
// while after the popup has grown (`wait 3`), then the list is back.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "drive_run.h"

namespace gridlot {
namespace {

using nlohmann::json;
using testing_drive::Contains;
using testing_drive::Drive;
using testing_drive::DriveRun;
using testing_drive::SavedRecord;
using testing_drive::TakeTodaysDailyReward;
using testing_drive::TemporaryFolder;

// Whether some shown text is all of `pattern`.
bool ContainsMatch(const json& texts, const std::regex& pattern) {
  for (const json& text : texts) {
    // regex_match needs the whole text to fit: "12 moves left" passes the pattern used below,
    // "only 12 moves left" would not. The array must hold strings, as get throws on another type.
    if (std::regex_match(text.get<std::string>(), pattern)) return true;
  }
  return false;
}

// The documented example.
TEST(CommandDriveChallenges, AChallengeFromTheListIsPaidOnceAndItsReplayCostsAHeart) {
  TemporaryFolder data;
  // The script is read from the documentation itself, so the example shown there is the one
  // tested. The checks below depend on the order of its state commands.
  std::ifstream example(std::string(GRIDLOT_SOURCE_DIR) + "/docs/drive/challenges.txt");
  ASSERT_TRUE(example.good());
  std::ostringstream script;
  script << example.rdbuf();
  const DriveRun run = Drive(data, script.str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One state is recorded per state command. The count is asserted first because the checks index
  // the states directly, so a state added to the script shifts the indices below.
  ASSERT_EQ(run.states.size(), 6u) << run.out;

  const json& list = run.states[0];
  EXPECT_EQ(list["popups"], json::array({"ChallengePanelController"}));
  EXPECT_TRUE(Contains(list["texts"], "CHALLENGES")) << list["texts"];
  EXPECT_TRUE(Contains(list["texts"], "5/5")) << list["texts"];
  EXPECT_TRUE(Contains(list["texts"], "+50")) << list["texts"];
  EXPECT_TRUE(Contains(list["texts"], "Require level 20")) << list["texts"];

  const json& playing = run.states[1];
  EXPECT_EQ(playing["mode"], "challenge");
  EXPECT_EQ(playing["level"], 1);
  EXPECT_EQ(playing["file"], "levels/challenge/challenge_001.json");
  EXPECT_EQ(playing["popups"], json::array());
  EXPECT_TRUE(Contains(playing["texts"], "CHALLENGE 1")) << playing["texts"];
  EXPECT_EQ(playing["record"]["energy"], 5) << "the first start is free";

  // The record already holds 100 coins while the win popup is still open, so the payment does not
  // wait for the popup to close.
  const json& won = run.states[2];
  EXPECT_EQ(won["record"]["coin"], 50 + 50) << "the day's reward and the clear";
  EXPECT_EQ(won["popups"], json::array({"PopupChallengeWinController"}));
  EXPECT_TRUE(Contains(won["texts"], "+50")) << won["texts"];

  const json& back = run.states[3];
  EXPECT_EQ(back["popups"], json::array({"ChallengePanelController"})) << "the list after the coins";
  // The optional s lets "1 move left" pass as well as the plural.
  EXPECT_TRUE(ContainsMatch(back["texts"], std::regex("[0-9]+ moves? left")))
      << "the cleared challenge counts its moves left: " << back["texts"];

  // Compared with the first start, energy goes from 5 to 4 and the coins stay at 100. No win popup
  // is left over the list either.
  const json& replayed = run.states[4];
  EXPECT_EQ(replayed["record"]["energy"], 4) << "a replay costs a heart";
  EXPECT_EQ(replayed["record"]["coin"], 50 + 50) << "a repeated win pays nothing";
  EXPECT_EQ(replayed["popups"], json::array({"ChallengePanelController"})) << "straight back to the list";

  const json& left = run.states[5];
  EXPECT_EQ(left["mode"], "normal") << "closing the list leaves the challenges";
  EXPECT_EQ(left["popups"], json::array());
  // The states show the record of the running game; this reads the stored one after the run, so it
  // proves that the coins were saved.
  EXPECT_EQ(SavedRecord(data.path).coin, 50 + 50);
}

TEST(CommandDriveChallenges, AHeartSpentComesBackWithTheClockAndOneMoreForAVideo) {
  TemporaryFolder data;
  // The day's first start puts the daily reward over the home screen. Taking it in an earlier run
  // on the same folder lets the script begin with its own taps.
  TakeTodaysDailyReward(data);
  // The challenge is started and left twice, since the first start is free and the second takes
  // the heart. The clock then moves 1801 s, one second more than the half hour a heart needs, so
  // the refill is due however few seconds were played. Each settle lets the screen come to rest
  // before the next tap or state.
  const DriveRun run = Drive(data,
                             "set CurrentLevelId 10\n"
                             "tap btnChallenge\n"
                             "settle\n"
                             "tap buttonPlay#0\n"
                             "settle\n"
                             "tap backOfChallengeMode\n"
                             "settle\n"
                             "tap buttonPlay#0\n"
                             "settle\n"
                             "tap backOfChallengeMode\n"
                             "settle\n"
                             "state\n"
                             "clock 1801\n"
                             "wait 1\n"
                             "state\n"
                             "tap OnButtonMoreHeartClicked\n"
                             "settle\n"
                             "state\n"
                             "tap PopupWatchVideoForHeartController/OnWatchVideoClicked\n"
                             "wait 1\n"
                             "settle\n"
                             "state\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 4u) << run.out;

  const json& spent = run.states[0];
  EXPECT_EQ(spent["record"]["energy"], 4) << "the second start of the challenge took a heart";
  EXPECT_TRUE(Contains(spent["texts"], "4/5")) << spent["texts"];
  // The countdown starts at 30:00 and the script plays on for a moment before the state is taken,
  // so up to a minute of play is accepted.
  EXPECT_TRUE(ContainsMatch(spent["texts"], std::regex("30:00|29:[0-5][0-9]")))
      << "the next heart is due in half an hour, less the seconds played: " << spent["texts"];

  const json& refilled = run.states[1];
  EXPECT_EQ(refilled["record"]["energy"], 5);
  EXPECT_TRUE(Contains(refilled["texts"], "5/5")) << refilled["texts"];

  // The offer opens over the list, which stays open below it: the popup opened later comes last in
  // the array.
  EXPECT_EQ(run.states[2]["popups"], json::array({"ChallengePanelController", "PopupWatchVideoForHeartController"}));
  EXPECT_TRUE(Contains(run.states[2]["texts"], "x1")) << run.states[2]["texts"];
  EXPECT_EQ(run.states[3]["popups"], json::array({"ChallengePanelController"}));
  // The heart for the video is added to a full 5, so 6 is right and must not be cut back to the
  // maximum. The counter shows it as 6/5.
  EXPECT_EQ(run.states[3]["record"]["energy"], 6) << "a heart for the video, past the maximum";
  EXPECT_TRUE(Contains(run.states[3]["texts"], "6/5")) << run.states[3]["texts"];
  // The stored record keeps the hearts under energyData, while the state prints them as a plain
  // energy; both must agree on 6.
  EXPECT_EQ(SavedRecord(data.path).energyData.energy, 6);
}

TEST(CommandDriveChallenges, TheInvitationAtAListedLevelLeadsIntoTheChallengeAndBackToTheList) {
  TemporaryFolder data;
  TakeTodaysDailyReward(data);
  // Both level numbers are set to 14, so the win moves the record to 15, where the invitation is
  // expected. The tutorial is marked as shown beforehand, and the reward popup is closed before
  // the first state, which should find the invitation alone. The wait 3 after the second win gives
  // the coins time to fly before the list is back.
  const DriveRun run = Drive(data,
                             "set CurrentLevelId 14\n"
                             "set ActualLevelId 14\n"
                             "set didShowChallengeTutorial true\n"
                             "win\n"
                             "settle\n"
                             "close PopupRewardController\n"
                             "settle\n"
                             "state\n"
                             "tap PopupAskToPlayChallenge/OnPlayChallengeClicked\n"
                             "settle\n"
                             "state\n"
                             "win\n"
                             "wait 3\n"
                             "settle\n"
                             "state\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u) << run.out;

  const json& invited = run.states[0];
  EXPECT_EQ(invited["record"]["CurrentLevelId"], 15);
  EXPECT_EQ(invited["popups"], json::array({"PopupAskToPlayChallenge"}));
  EXPECT_TRUE(Contains(invited["texts"], "Challenge time!")) << invited["texts"];
  EXPECT_TRUE(Contains(invited["texts"], "CHALLENGE 1")) << invited["texts"];

  // The invitation leads straight into the challenge, without the list or another popup in
  // between.
  const json& playing = run.states[1];
  EXPECT_EQ(playing["mode"], "challenge");
  EXPECT_EQ(playing["level"], 1);
  EXPECT_EQ(playing["popups"], json::array());

  const json& after = run.states[2];
  EXPECT_EQ(after["popups"], json::array({"ChallengePanelController"}));
  // The sum is exact: 50 from the earlier run that took the day's reward and 50 from the
  // challenge. The normal level won first adds no coins to it.
  EXPECT_EQ(after["record"]["coin"], 50 + 50) << "the day's reward and the clear";
  EXPECT_EQ(after["record"]["CurrentLevelId"], 15) << "a challenge does not count as a level";
}

}  // namespace
}  // namespace gridlot
