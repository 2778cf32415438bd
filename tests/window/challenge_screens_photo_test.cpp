// Photographs of the challenge screens over the real game (540 x 960, drawn by the renderer):
// the list with a cleared, a failed and a locked challenge, the heart offer, the invitation,
// the coin popup and the first opening with the tutorial hand. Each is written under the build folder (tests/window/photos/) to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "challenge_screens_probe.h"
#include "content/content.h"
#include "content/content_loader.h"
#include "content/level.h"
#include "platform/engine/screen.h"
#include "platform/render/gl_fixture.h"
#include "progress/data_manager.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The green of the play buttons, under any light of the panel.
bool LooksGreen(Color c) { return c.g > 0.45f && c.g > c.r + 0.15f && c.g > c.b + 0.15f; }

struct ChallengeScreensPhotoTest : GlTest {
  const WithoutDailyReward levels_not_days;  // the photographs are of the challenge screens alone
  std::unique_ptr<DesktopBootstrap> bootstrap;
  std::optional<Level> level;
  std::unique_ptr<HeadlessPlay> play;

  void TearDown() override {
    play.reset();
    bootstrap.reset();
    GlTest::TearDown();
  }

  void Play() {
    auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    bootstrap = std::move(opened).Value();
    auto loaded =
        ContentLoader::LoadLevelFile(std::filesystem::path(GRIDLOT_FIXTURES_DIR) / "window" / "cars_of_every_kind.json",
                                     bootstrap->content()->levelDatabase);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    level = std::move(loaded).Value();
    play = std::make_unique<HeadlessPlay>(bootstrap->content());
    Screen::SetSize(kWidth, kHeight);
    bootstrap->CreateServiceObjects();
    play->withScreens = true;
    play->Boot(*level);
    ASSERT_TRUE(play->StartPlay());
  }

  Picture Photograph(const std::string& name) {
    play->Advance(0.5);  // popups grown to full size
    renderer().RenderFrame(play->engine());
    Picture image = renderer().ReadPixels();
    const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "window" / "photos";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.SavePng(folder / (name + ".png"), ImageAlpha::Opaque).IsOk());
    return image;
  }
};

TEST_F(ChallengeScreensPhotoTest, TheListShowsPlayOnOpenChallengesOnlyAndThePopupsOpenOverIt) {
  ASSERT_NO_FATAL_FAILURE(Play());
  DataManager& record = DataManager::Instance();
  record.CurrentLevelId = 12;
  record.challengeDatas.at(0) = {12, true};
  record.challengeDatas.at(1).playedForFirstTime = true;
  record.energyData.energy = 3;
  record.energyData.timeToRegainEnergy = EnergyData::Now().AddSeconds(600);
  testing_window::OpenChallengeList();
  const Picture list = Photograph("challenge_list");

  struct Case {
    int cell;
    bool playable;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.cell);
    ASSERT_EQ(testing_window::CellPlayShown(test.cell), test.playable);
    const Rect rect = testing_window::CellPlayRect(test.cell);
    ASSERT_GT(rect.width, 0.0f);
    const Color seen = list.MeanAround(int(rect.x + rect.width / 2), int(rect.y + rect.height / 4), 2);
    EXPECT_EQ(LooksGreen(seen), test.playable) << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << ")";
  }

  testing_window::OpenHeartOffer();
  Photograph("challenge_heart_offer");
  testing_window::HideChallengeScreens();
  testing_window::OpenInvitation();
  Photograph("challenge_invitation");
  testing_window::HideChallengeScreens();
  testing_window::OpenChallengeWin();
  Photograph("challenge_win");

  // A fresh player's first opening: the hand on the first challenge's play.
  testing_window::HideChallengeScreens();
  record.challengeDatas.at(0) = {};
  record.challengeDatas.at(1) = {};
  record.needShowChallengeTutorialInChallengePanel = true;
  testing_window::OpenChallengeList();
  Photograph("challenge_list_first_opening");
}

}  // namespace
}  // namespace gridlot
