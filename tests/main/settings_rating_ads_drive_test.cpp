// The settings popup, the rate prompt and the rewarded videos played in the booted game through
// the drive harness: the player's presses, the preference counters and the record's counters.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_services.h"
#include "app/firebase_init.h"
#include "app/zr_mobile_ads_manager.h"
#include "main/drive_run.h"
#include "main/drive_screen.h"
#include "main/drive_session.h"
#include "platform/audio/audio_service.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "scenes/headless_play.h"
#include "ui/rate_us_manager.h"
#include "ui/review_service.h"

namespace gridlot {
namespace {

using nlohmann::json;
using testing_drive::Contains;
using testing_drive::TemporaryFolder;

// Boots the game on a temporary folder, plays it with scripted command lines and checks what the
// presses leave behind. DrivenGame writes the preference counters, opens the session and takes the
// day's reward; a test then sends lines with Run and reads the outcome from the state JSON, the
// preferences, the live record or the analytics file. The folder is what one session hands to the
// next, so a test of kept values opens it a second time. Remote values have to be in the folder
// before the game is constructed, because the boot fetches them.
constexpr const char* kPlayed = RateUsManager::kNumberOfLevelPlayed;
constexpr const char* kRefused = RateUsManager::kNumberOfTimePlayerRefused;

// The game booted on a data folder; the preference counters can be preset before it boots. A
// fresh game opens with the day's reward; unless told otherwise the player takes it first.
class DrivenGame {
 public:
  // A level above 0 takes two boots: the first sets the level ids in the record and leaves, the
  // second starts the game on them. Level 0 boots once and keeps the level the folder gives.
  explicit DrivenGame(const TemporaryFolder& data, int64_t played = 0, int64_t refused = 0, int level = 0,
                      bool takeDailyReward = true) {
    {
      // The inner block closes this store before the session opens the same folder, and the flush
      // is checked so that the boot finds the preset counters.
      auto store = SqlitePreferencesStore::Open(data.path);
      EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
      store.Value()->SetInt(kPlayed, played);
      store.Value()->SetInt(kRefused, refused);
      EXPECT_TRUE(store.Value()->Flush().IsOk());
    }
    if (level > 0)
      Boot(data, "set CurrentLevelId " + std::to_string(level) + "\nset ActualLevelId " + std::to_string(level) + "\n");
    Boot(data, "");
    // A failed assertion in Boot returns from Boot alone, so the constructor still gets here with
    // no session and must test for it.
    if (takeDailyReward && session_) {
      EXPECT_TRUE(session_->RunLines("close DailyPremiumRewardController\nsettle\n").IsOk());
      EXPECT_FALSE(Contains(State()["popups"], "DailyPremiumRewardController"));
    }
  }

  DriveSession& session() { return *session_; }
  // The status is handed back unchecked because a refused line can be the expected result, as for
  // a tap on a button the video covers.
  Status Run(const std::string& lines) { return session_->RunLines(lines); }
  // Each call parses a new snapshot; a copy kept by the caller does not follow the game.
  json State() { return json::parse(session_->StateLine()); }
  // A key that was never stored reads as 0, like a counter stored as 0.
  int64_t Preference(const char* key) { return AppServices::Current().preferences->GetInt(key, 0); }
  bool Visible(const std::string& name) { return !ScreenReading(session_->play().engine()).VisibleNamed(name).empty(); }
  bool PromptShown() { return Contains(State()["popups"], "RateUsManager"); }

 private:
  // Returns void because the ASSERT macros need it. With lines it is a preparing boot that runs
  // them and leaves; without lines the session stays open for the test.
  void Boot(const TemporaryFolder& data, const std::string& lines) {
    // The old session is destroyed before the new one opens, so two never share the folder.
    session_.reset();
    // Each boot fetches the remote values of its folder afresh, as a new run of the game does.
    FirebaseInit::ResetForTests();
    DriveOptions options;
    options.assetsFolder = GRIDLOT_ASSETS_DIR;
    options.dataFolder = data.path;
    auto opened = DriveSession::Open(options);
    ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
    session_ = std::move(opened).Value();
    if (!lines.empty()) {
      ASSERT_TRUE(session_->RunLines(lines).IsOk());
      session_->Leave();
    }
  }
  // Null until a boot succeeds, and null again after one that fails.
  std::unique_ptr<DriveSession> session_;
};

// A chest the stars open is taken (its reward pays 1.5 s later) and the invitation to the
// challenges after some levels is declined, both with the back key.
constexpr const char* kWinAndMoveOn =
    "win\nsettle\nclose PopupRewardController\nwait 2\nsettle\nclose PopupAskToPlayChallenge\nsettle\n";

// The interval is 15 wins, so the limits are 15 * (1 + 2 * 0) = 15, 15 * 3 = 45 and 15 * 5 = 75.
// Starting from 44 with one refusal, the first win stores 45 without a prompt and the next one
// finds the limit reached and opens it. That win is not added to the count.
TEST(RatePromptDrive, ThePromptComesOnlyOnceMoreWinsThanTheIntervalTimesOnePlusTwiceTheRefusals) {
  struct Case {
    int64_t played, refused;
    int winsWithoutPrompt;  // each stores one more counted win
  };
  for (const Case& c : {Case{0, 0, 15}, Case{44, 1, 1}, Case{74, 2, 1}}) {
    SCOPED_TRACE("refusals " + std::to_string(c.refused));
    TemporaryFolder data;
    DrivenGame game(data, c.played, c.refused);
    for (int win = 1; win <= c.winsWithoutPrompt; ++win) {
      // The script closes a chest popup and an invitation that do not follow every win, so closing
      // a popup that is not open has to pass as well.
      ASSERT_TRUE(game.Run(kWinAndMoveOn).IsOk());
      ASSERT_FALSE(game.PromptShown()) << "after win " << win;
      EXPECT_EQ(game.Preference(kPlayed), c.played + win);
    }
    ASSERT_TRUE(game.Run(kWinAndMoveOn).IsOk());
    EXPECT_TRUE(game.PromptShown());
    EXPECT_TRUE(Contains(game.State()["texts"], "Enjoying the game?"));
    EXPECT_EQ(game.Preference(kPlayed), c.played + c.winsWithoutPrompt) << "showing leaves the count as it was";
    EXPECT_EQ(game.Preference(kRefused), c.refused);
  }
}

// A review service that answers as told and notes what was asked of it.
struct FakeReviewService final : ReviewService {
  // 0 reports success; another number reaches the caller as the error code.
  int requestError = 0, launchError = 0;
  int requests = 0, launches = 0, storePages = 0;
  int ApiLevel() const override { return 30; }
  // Answers before it returns, so the launch or the store page follows within the same tap.
  void RequestReviewFlow(std::function<void(int)> done) override {
    ++requests;
    done(requestError);
  }
  void LaunchReviewFlow(std::function<void(int)> done) override {
    ++launches;
    done(launchError);
  }
  void OpenStorePage() override { ++storePages; }
};

// A refusal sets the played count to 0 and raises the refusals from 2 to 3. The answers that end
// the prompt for good store -1 as the played count and leave the refusals at 2.
TEST(RatePromptDrive, EachAnswerToThePromptCountsAsARefusalOrStopsThePromptForGood) {
  struct Case {
    std::string answer;
    int64_t played, refused;  // the counters after the answer
  };
  const std::vector<Case> cases = {
      {"tap stars#2", 0, 3},  // three stars: a refusal
      {"back", 0, 3},         // the back key: a refusal
      {"tap OnButtonBackClicked", 0, 3},
      {"tap DontRateAgain", -1, 2},
      {"tap stars#4", -1, 2},  // five stars: the review, and never again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TemporaryFolder data;
    // 75 wins with 2 refusals is exactly the limit, 15 * (1 + 2 * 2), so the first win opens the
    // prompt.
    DrivenGame game(data, 75, 2);
    ScopedLogCapture log;
    ASSERT_TRUE(game.Run(kWinAndMoveOn).IsOk());
    ASSERT_TRUE(game.PromptShown());
    ASSERT_TRUE(game.Run(c.answer + "\nwait 0.3\n").IsOk());
    EXPECT_FALSE(game.PromptShown());
    EXPECT_EQ(game.Preference(kPlayed), c.played);
    EXPECT_EQ(game.Preference(kRefused), c.refused);
    // The test starts at 2 refusals, so 3 marks the rows where the answer was a refusal.
    EXPECT_EQ(log.Contains("Rate Later"), c.refused == 3);
    if (c.answer == "tap stars#4") {
      EXPECT_TRUE(log.Contains("Launch Review Flow Success"));
      EXPECT_TRUE(Contains(game.State()["texts"], "Thanks for your rating!")) << game.State()["texts"];
    }
    // The next wins count again from 0 after a refusal, and never prompt after -1.
    ASSERT_TRUE(game.Run(kWinAndMoveOn).IsOk());
    EXPECT_FALSE(game.PromptShown());
    // After a refusal the win makes the count 1, far below the new limit of 15 * (1 + 2 * 3) =
    // 105. At -1 wins are no longer counted.
    EXPECT_EQ(game.Preference(kPlayed), c.played == -1 ? -1 : 1);
  }
}

TEST(RatePromptDrive, AFailedReviewRequestOpensTheStorePageAndAFailedLaunchIsLogged) {
  struct Case {
    int requestError, launchError;
    const char* logged;
    int storePages;
  };
  // Error 7 stops at the request: no launch, one store page. Error 9 comes from the launch itself,
  // so there is one launch and no store page.
  for (const Case& c : {Case{7, 0, "Request Flow Error: 7", 1}, Case{0, 9, "Launch Review Flow Error: 9", 0}}) {
    SCOPED_TRACE(c.logged);
    TemporaryFolder data;
    DrivenGame game(data, 15, 0);
    FakeReviewService review;
    review.requestError = c.requestError;
    review.launchError = c.launchError;
    ReviewService::Use(&review);
    ScopedLogCapture log;
    ASSERT_TRUE(game.Run(std::string(kWinAndMoveOn) + "tap stars#4\nsettle\n").IsOk());
    ReviewService::Use(nullptr);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(review.storePages, c.storePages);
    EXPECT_EQ(review.launches, c.requestError == 0 ? 1 : 0);
    EXPECT_FALSE(game.PromptShown()) << "both paths close the panel";
    // The player gave five stars, so the prompt is over for good even though the review failed.
    EXPECT_EQ(game.Preference(kPlayed), -1);
  }
}

// Two popups fall due at the same win: the prompt, as 15 wins are stored with no refusal, and the
// reward of the day that the clock line, 86400 s on, has begun. They must come one after the
// other, each closed by its own back key.
TEST(RatePromptDrive, ANewDaysRewardWaitsUntilThePromptIsAnswered) {
  TemporaryFolder data;
  DrivenGame game(data, 15, 0);
  ASSERT_EQ(game.State()["record"]["coin"], 50) << "today's reward taken";
  // The next day's first level starts as the prompt opens after the win.
  ASSERT_TRUE(game.Run(std::string("clock 86400\n") + kWinAndMoveOn).IsOk());
  // Comparing the whole array, not just looking for a name, also catches a second popup under the
  // first.
  EXPECT_EQ(game.State()["popups"], json::array({"RateUsManager"})) << "nothing hidden beneath the prompt";
  ASSERT_TRUE(game.Run("back\nwait 0.3\nsettle\n").IsOk());
  EXPECT_EQ(game.Preference(kRefused), 1) << "the back key answered the prompt, not the reward";
  EXPECT_EQ(game.State()["popups"], json::array({"DailyPremiumRewardController"}));
  ASSERT_TRUE(game.Run("back\nwait 2\nsettle\n").IsOk());
  EXPECT_EQ(game.State()["popups"], json::array());
  // Each day's reward pays 50 coins, so the second brings the record from 50 to 100.
  EXPECT_EQ(game.State()["record"]["coin"], 100);
}

TEST(SettingsDrive, SoundAndVibrationSwitchWithTheirImagesAndAreKeptForTheNextSession) {
  TemporaryFolder data;
  {
    DrivenGame game(data);
    ASSERT_TRUE(game.Run("settle\ntap btnSetting\nsettle\n").IsOk());
    ASSERT_TRUE(Contains(game.State()["popups"], "PopupSettingController"));
    EXPECT_EQ(game.State()["settings"]["volume"], 100);
    EXPECT_FALSE(game.Visible("muteImg"));
    ASSERT_TRUE(game.Run("tap btnSound\n").IsOk());
    EXPECT_EQ(game.State()["settings"]["volume"], 0);
    EXPECT_TRUE(game.Visible("muteImg"));
    ASSERT_TRUE(game.Run("tap btnSound\n").IsOk());
    EXPECT_EQ(game.State()["settings"]["volume"], 100);
    EXPECT_FALSE(game.Visible("muteImg"));

    // This third press leaves the sound off. Both settings now differ from those of a fresh game,
    // so the second session can only show them if they were kept.
    ASSERT_TRUE(game.Run("tap btnSound\ntap btnVibration\n").IsOk());
    EXPECT_EQ(game.State()["settings"]["vibration"], false);
    EXPECT_TRUE(game.Visible("disableVibrationImg"));
    ASSERT_TRUE(game.Run("back\nsettle\n").IsOk());
    EXPECT_FALSE(Contains(game.State()["popups"], "PopupSettingController"));
  }
  // Opens the same folder once the first game is destroyed, so the settings have to come from what
  // was stored there.
  DrivenGame again(data);
  EXPECT_EQ(again.State()["settings"]["volume"], 0);
  EXPECT_EQ(again.State()["settings"]["vibration"], false);
  ASSERT_TRUE(again.Run("settle\ntap btnSetting\nsettle\n").IsOk());
  EXPECT_TRUE(again.Visible("muteImg"));
  EXPECT_TRUE(again.Visible("disableVibrationImg"));
}

// Level 9 allows 10 moves: the car at 1,0 bumps into the car below it at every swipe, and the
// eleventh swipe brings the out-of-moves panel with its video button.
constexpr int kLevelWithTenMoves = 8;
// The blocked car never leaves 1,0, so the same swipe can be repeated, and each bump still costs a
// move. Settling after every swipe lets the game come to rest before the next.
std::string OutOfMoves() {
  std::string lines = "settle\n";
  for (int i = 0; i < 11; ++i) lines += "swipe 1,0:down\nsettle\n";
  return lines;
}

// Call it before constructing the DrivenGame that should see the values. The temporary stream
// closes at the end of the statement, so the file is complete by then.
void WriteRemoteValues(const TemporaryFolder& data, const json& values) {
  std::ofstream(data.path / "remote_config.json") << values.dump();
}

// The record's rewarded-video counters: ready, not ready, show, finish, clicked, show failed.
std::vector<int> VideoCounters() {
  // The values are copied from the live record, so the result is a snapshot to compare in one go.
  const DataManager& record = DataManager::Instance();
  return {record.numberOfRewardedVideoReady,   record.numberOfRewardedVideoNotReady,
          record.numberOfRewardedVideoShow,    record.numberOfRewardedVideoFinish,
          record.numberOfRewardedVideoClicked, record.numberOfRewardedVideoShowFailed};
}

// Returns the matching events in the order they were logged, or an empty list if the file cannot
// be opened.
std::vector<json> LoggedEvents(const TemporaryFolder& data, const std::string& name) {
  std::vector<json> events;
  std::ifstream file(data.path / "analytics.jsonl");
  for (std::string line; std::getline(file, line);) {
    // With exceptions off, a line that is not valid JSON gives a discarded value, which has to be
    // ruled out before its fields are read.
    json entry = json::parse(line, nullptr, false);
    if (!entry.is_discarded() && entry["service"] == "analytics" && entry.value("event", "") == name)
      events.push_back(entry);
  }
  return events;
}

// The reward needs both conditions. The 6 s video ends after the 5 s limit and pays; the 3 s one
// is watched in full but ends too soon. The 8 s one is closed about 3 s in, counting the second
// waited before the row's own commands.
TEST(RewardedVideoDrive, TheVideoPaysOnlyWhenPlayedToItsEndMoreThanFiveSecondsAfterTheRequest) {
  struct Case {
    const char* seconds;  // the remote length of the house video
    std::string watch;    // what the player does once the video plays
    bool rewarded;
  };
  const std::vector<Case> cases = {
      {"8", "wait 9", true},
      {"8", "wait 2\ntap btnClose", false},  // closed early: the reward is forfeit
      {"6", "wait 7", true},
      {"3", "wait 4", false},  // played to its end, but within 5 s of the request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seconds) + " s, " + c.watch);
    TemporaryFolder data;
    WriteRemoteValues(data, {{"HouseVideoSeconds", c.seconds}});
    DrivenGame game(data, 0, 0, kLevelWithTenMoves);
    ASSERT_TRUE(game.Run(OutOfMoves()).IsOk());
    ASSERT_EQ(game.State()["popups"], json::array({"OutOfMovePanelController"}));
    // One second in, even the 3 s video is still playing, so the checks below hold for every row.
    ASSERT_TRUE(game.Run("tap OnWatchVideoClicked\nwait 1\n").IsOk());
    EXPECT_TRUE(ZrMobileAdsManager::isShowingFullScreenAds());
    EXPECT_TRUE(AudioService::Instance().IsPaused()) << "the game is silent under the video";
    EXPECT_TRUE(game.Visible("txtCountdown"));
    EXPECT_FALSE(game.Run("tap OutOfMovePanelController/OnContinueClicked\n").IsOk()) << "the video covers the panel";

    ASSERT_TRUE(game.Run(c.watch + "\nsettle\n").IsOk());
    EXPECT_FALSE(game.Visible("txtCountdown"));
    EXPECT_FALSE(ZrMobileAdsManager::isShowingFullScreenAds());
    EXPECT_FALSE(AudioService::Instance().IsPaused());
    const json state = game.State();
    // Without a reward the panel stays up, and the player can choose again. With one it closes and
    // 4 moves are added.
    EXPECT_EQ(Contains(state["popups"], "OutOfMovePanelController"), !c.rewarded) << state["popups"];
    EXPECT_EQ(Contains(state["texts"], "4 moves"), c.rewarded) << state["texts"];
    // The finish counter rises in the unpaid rows too, so it does not tell whether the reward was
    // given.
    EXPECT_EQ(VideoCounters(), (std::vector<int>{1, 0, 1, 1, 0, 0})) << "a closed video counts as finished";
  }
}

TEST(RewardedVideoDrive, ADaysVideosAreCountedInTheRecordTheEventsAndTheDailyImpressionSummary) {
  TemporaryFolder data;
  // The rule asks for at least 3 rewarded_video impressions, so with three videos played the daily
  // summary is due at the last.
  WriteRemoteValues(data,
                    {{"HouseVideoSeconds", "6"},
                     {"AdImpressionDailyConfig",
                      R"({"adjustEventToken":"daily3","AdUnitName":{"rewarded_video":">=3"},"Condition":"AND"})"}});
  {
    DrivenGame game(data, 0, 0, kLevelWithTenMoves);
    ASSERT_TRUE(game.Run(OutOfMoves()).IsOk());
    // A video closed early, one watched with a tap on the reel, then four more moves used up and
    // a third video watched.
    ASSERT_TRUE(game.Run("tap OnWatchVideoClicked\nwait 1\ntap btnClose\nsettle\n"
                         "tap OnWatchVideoClicked\nwait 1\ntap OnReelClicked\nsettle\n")
                    .IsOk());
    // The second video paid 4 moves. Four swipes use them up and the fifth brings the panel back.
    ASSERT_TRUE(game.Run("swipe 1,0:down\nsettle\nswipe 1,0:down\nsettle\nswipe 1,0:down\nsettle\n"
                         "swipe 1,0:down\nsettle\nswipe 1,0:down\nsettle\n")
                    .IsOk());
    ASSERT_EQ(game.State()["popups"], json::array({"OutOfMovePanelController"}));
    ASSERT_TRUE(game.Run("tap OnWatchVideoClicked\nsettle\nwait 3\n").IsOk());
    EXPECT_EQ(VideoCounters(), (std::vector<int>{3, 0, 3, 3, 1, 0}));
    const DataManager& record = DataManager::Instance();
    EXPECT_EQ(record.cachedImpressionValue2, 0.0);
    // The counts must be present but empty; the assertion also guards the dereference on the next
    // line.
    ASSERT_TRUE(record.cachedImpressionCounts.has_value());
    EXPECT_TRUE(record.cachedImpressionCounts->empty()) << "the summary restarts the day's count";
    // Leaves the session first, because the checks below read the event file and the saved record
    // from the folder.
    game.session().Leave();
  }
  const std::vector<json> ready = LoggedEvents(data, "rv_ready");
  ASSERT_EQ(ready.size(), 3u);
  for (size_t i = 0; i < ready.size(); ++i) {
    // The count is logged as text and starts at 1, so the three events carry "1", "2" and "3".
    EXPECT_EQ(ready[i]["params"]["count"], std::to_string(i + 1));
    EXPECT_EQ(ready[i]["params"]["placement"], "out_of_move_normal");
  }
  EXPECT_EQ(LoggedEvents(data, "rv_show").size(), 3u);
  EXPECT_EQ(LoggedEvents(data, "rv_finish").size(), 3u);
  EXPECT_EQ(LoggedEvents(data, "rv_click").size(), 1u);
  const std::vector<json> impressions = LoggedEvents(data, "ad_impression");
  ASSERT_EQ(impressions.size(), 3u);
  EXPECT_EQ(impressions[0]["params"]["ad_unit_name"], "rewarded_video");
  EXPECT_EQ(impressions[0]["params"]["currency"], "USD");
  // Three impressions give a single summary.
  EXPECT_EQ(LoggedEvents(data, "ad_impression_daily").size(), 1u);
  std::ifstream log(data.path / "analytics.jsonl");
  int tracked = 0;
  for (std::string line; std::getline(log, line);) {
    const json entry = json::parse(line, nullptr, false);
    // The same file also holds lines of the attribution service, which LoggedEvents skips. The
    // token is searched in the raw line, so its place within the entry does not matter.
    if (!entry.is_discarded() && entry["service"] == "attribution" && line.find("daily3") != std::string::npos)
      ++tracked;
  }
  EXPECT_EQ(tracked, 1) << "the summary's revenue is tracked under the rule's token";
  // Read back from the folder, not from the live record, so this shows that the counters were
  // saved.
  const DataManager saved = testing_drive::SavedRecord(data.path);
  EXPECT_EQ(saved.numberOfRewardedVideoFinish, 3);
  EXPECT_EQ(saved.numberOfRewardedVideoClicked, 1);
}

TEST(RewardedVideoDrive, VideosAreNotReadyBeforeTheStartWaitNorEverOnAnExcludedDevice) {
  {
    TemporaryFolder data;
    DrivenGame game(data, 0, 0, 0, false);  // the daily popup stays up: only the clock matters here
    // 3 s is still inside the 4 s start wait; the further 1.5 s make 4.5 s and pass it.
    ASSERT_TRUE(game.Run("wait 3\n").IsOk());
    EXPECT_FALSE(ZrMobileAdsManager::Instance()->IsRewardedVideoReady()) << "the manager starts 4 s after creation";
    ASSERT_TRUE(game.Run("wait 1.5\n").IsOk());
    EXPECT_TRUE(ZrMobileAdsManager::Instance()->IsRewardedVideoReady());
  }
  TemporaryFolder data;
  // Set before the boot so that the manager sees the excluded model from its start. The hook is
  // static and stays in force for later games until it is cleared.
  ZrMobileAdsManager::deviceModelAndName = [] { return std::string("samsung galaxy j2 core"); };
  DrivenGame game(data, 0, 0, kLevelWithTenMoves);
  // The extra 5 s outlast the start wait, so a video that is still not ready is down to the
  // device.
  ASSERT_TRUE(game.Run(OutOfMoves() + "wait 5\ntap OnWatchVideoClicked\nsettle\n").IsOk());
  ZrMobileAdsManager::deviceModelAndName = nullptr;
  EXPECT_FALSE(ZrMobileAdsManager::Instance()->isInitialized);
  EXPECT_FALSE(game.Visible("txtCountdown"));
  EXPECT_EQ(game.State()["popups"], json::array({"OutOfMovePanelController"})) << "the panel gets no call";
  // The tap counts one video as not ready, and no other counter moves.
  EXPECT_EQ(VideoCounters(), (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace gridlot
