// The garage and the skin store on a small catalogue (tests/support/skin_catalogue.h: skins 3
// and 5 built from three and two pieces, 2 and 4 won in the store), built from their real
// layouts and pressed through the event system: the page rules, the claim routine with the
// garage's input off, Unlock and Use, and the random purchase's choice and events.
#include <gtest/gtest.h>

#include "content/mission_info.h"
#include "platform/engine/game_object.h"
#include "progress/mission_data.h"
#include "progress/store_module.h"
#include "scenes/screens/garage_layout.h"
#include "scenes/screens/store_layout.h"
#include "screens_fixture.h"
#include "support/skin_catalogue.h"
#include "ui/car_skin_in_garage_controller.h"
#include "ui/popup_garage_controller.h"
#include "ui/popup_skin_reward_controller.h"
#include "ui/store_panel_controller.h"
#include "ui/store_panel_skin_preview_cell_controller.h"

namespace gridlot {
namespace {

using testing_support::SkinCatalogue;

// A null widget counts as not shown, and so does an active one under a switched-off parent,
// because the whole chain of parents is asked.
bool Shown(const Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }
bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }

// The first object of that name under `root`.
GameObject* Named(GameObject* root, const std::string& name) {
  // The search goes depth first and tests the root itself before its children; it gives null when
  // no object has the name.
  if (root->name == name) return root;
  for (Transform* child : root->transform().children()) {
    if (GameObject* found = Named(child->gameObject(), name)) return found;
  }
  return nullptr;
}

struct SkinScreensTest : ScreensFixture {
  SkinCatalogue catalogue;
  GarageLayout garageLayout;
  StoreLayout storeLayout;
  PopupGarageController* garage = nullptr;
  StorePanelController* store = nullptr;

  // The base fixture has already set up the services and the canvas when this body runs, so the
  // record and the layouts can be made here.
  SkinScreensTest() {
    record();  // a fresh record starts a fresh garage: made first, as the game does at start-up
    catalogue.UseStore();
    garageLayout = BuildGarage();
    garage = garageLayout.garage;
    storeLayout = BuildStore();
    store = storeLayout.store;
  }
  // Store state is static and would leak into the next test. This body runs before the base
  // destructor, so the store is cleared while the player record still exists.
  ~SkinScreensTest() override { StoreModule::ClearStatics(); }

  MissionData& Missions() {
    // The mission data is optional and made on first use, so tests may call this in any order.
    if (!record().missionData) record().missionData.emplace();
    return *record().missionData;
  }
  // Skin 3's missions generated and the first `completed` of them at their targets.
  void StartMissions(int completed) {
    // Generation comes first because the mission list is itself optional. Progress is then written
    // straight to the target, which completes a mission without claiming it; `completed` must not
    // exceed the number of missions, three for skin 3.
    Missions().CheckAndGenerateMissions();
    for (int i = 0; i < completed; ++i) {
      MissionDataItem& mission = (*Missions().missions)[size_t(i)];
      mission.currentValue = mission.Info()->target;
    }
  }
  void OpenGarage() {
    garage->Show();
    // Gives the popup time to finish opening before anything is pressed.
    Seconds(0.4);
  }
  void Press(const Component* widget) {
    // A fatal assertion leaves only this helper, so after a failed press the calling test carries
    // on.
    ASSERT_TRUE(Shown(widget)) << widget->gameObject()->name << " is not shown";
    Tap(CentreOf(widget));
  }
  MissionRowController* Row(int i) { return garage->missionRowControllers[size_t(i)].get(); }
};

TEST_F(SkinScreensTest, TheGarageOpensOnTheSkinToWorkOnAndItsArrowsShowTheOthers) {
  struct Case {
    const char* name;
    std::vector<int32_t> owned, complete;
    // The cases build on each other: unlocked skins stay unlocked, so each owned list contains the
    // one before, and the last case expects the page the third one left.
    int page;
  } cases[] = {
      {"fresh: the first skin", {}, {}, 0},
      {"first complete, not bought: the next one", {}, {3}, 1},
      {"first bought: the next one", {3}, {}, 1},
      {"both bought: the page stays", {3, 5}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t id : c.owned) StoreModule::Data().UnlockProduct(id);
    // Replaced rather than added to, so skin 3 counts as complete in the second case alone.
    StoreModule::Data().collectedAllPiecesProduct = c.complete;
    // The old list belongs to the previous case; dropping it makes the next call generate missions
    // for the skin now to be worked on.
    Missions().missions.reset();
    Missions().CheckAndGenerateMissions();
    OpenGarage();
    EXPECT_EQ(garage->page(), c.page);
    EXPECT_EQ(Shown(garage->btnArrowLeft.get()), c.page > 0);
    // There are two pages, 0 and 1, so page 0 has only the right arrow and page 1 only the left.
    EXPECT_EQ(Shown(garage->btnArrowRight.get()), c.page < 1);
    ASSERT_NE(garage->carSkinInGarageController(), nullptr);
    garage->Hide(nullptr, true);
  }
}

TEST_F(SkinScreensTest, PagesBeforeTheOneWorkedOnShowTheirPiecesCollectedAndLaterOnesLocked) {
  // Owning skin 3 makes skin 5 the one to work on, which is page 1.
  StoreModule::Data().UnlockProduct(3);
  StartMissions(0);  // skin 5's missions
  OpenGarage();
  ASSERT_EQ(garage->page(), 1);
  EXPECT_EQ(garage->carPieceProgress->currentProgress, 0);
  EXPECT_TRUE(Shown(garage->missionUnlockedContainer.get()));
  EXPECT_TRUE(Shown(Row(0)->btnClaim.get()));
  // The claim button is visible from the start but cannot be pressed until its mission reaches the
  // target.
  EXPECT_FALSE(Row(0)->btnClaim->interactable) << "not completed yet";

  Press(garage->btnArrowLeft.get());
  EXPECT_EQ(garage->page(), 0);
  EXPECT_TRUE(Shown(garage->btnUse.get())) << "an owned skin offers Use";
  EXPECT_FALSE(Shown(garage->panelMission.get()));
  CarSkinInGarageController* model = garage->carSkinInGarageController();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->pieces.size(), 3u);
  // Skin 3 was unlocked directly and no piece of it was claimed, yet all three must look
  // collected, because its page lies before the current one.
  for (int piece = 0; piece < 3; ++piece) EXPECT_TRUE(model->IsCollectedLook(piece)) << piece;
  EXPECT_TRUE(Shown(garage->redDotArrowRight.get())) << "the skin worked on lies to the right";
}

TEST_F(SkinScreensTest, ClaimingRunsWithTheGarageDeafAndTheLastPieceMovesTheMissionsOn) {
  // Half the unlock price of 100, so that the first attempt to buy further down is refused.
  record().coin = 50;
  // All three missions are complete and the first two are marked as received below, which leaves
  // row 2 as the last piece.
  StartMissions(3);
  (*Missions().missions)[0].isReceived = true;
  (*Missions().missions)[1].isReceived = true;
  OpenGarage();
  ASSERT_EQ(garage->page(), 0);
  EXPECT_TRUE(Row(2)->btnClaim->interactable);
  EXPECT_TRUE(Shown(Row(2)->redDotOnButtonClaim.get()));
  CarSkinInGarageController* model = garage->carSkinInGarageController();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->IsCollectedLook(2));

  Press(Row(2)->btnClaim.get());
  // Input goes off with the press itself, before the piece starts to move.
  EXPECT_FALSE(garage->IsInputOn());
  EXPECT_TRUE(Shown(garage->firework.get()));
  BackKey();  // closing is ignored while the piece is being collected
  EXPECT_TRUE(garage->IsShowing());
  Seconds(0.2);
  EXPECT_GT(model->pieces[2]->transform()->localScale().x, 1.05f) << "the piece swells";
  // By 1.2 s the routine is over: input is back, the piece has its own size again and the progress
  // counts 3.
  Seconds(1.0);
  EXPECT_TRUE(garage->IsInputOn());
  EXPECT_TRUE(model->IsCollectedLook(2));
  EXPECT_NEAR(model->pieces[2]->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(garage->carPieceProgress->currentProgress, 3);

  EXPECT_EQ(StoreModule::Data().collectedAllPiecesProduct, std::vector<int32_t>{3});
  std::vector<int> indices;
  for (const MissionDataItem& mission : *Missions().missions) indices.push_back(mission.index);
  // Mission indices run on across the skins: skin 3's three pieces take 0 to 2, so skin 5's two
  // take 3 and 4.
  EXPECT_EQ(indices, (std::vector<int>{3, 4})) << "skin 5's missions follow skin 3's three";
  EXPECT_TRUE(Shown(garage->btnUnlock.get()));
  EXPECT_EQ(garage->txtUnlockPrice->text, "100") << "no piece-built skin owned yet";

  Press(garage->btnUnlock.get());
  // A refused purchase changes neither the coins nor the ownership.
  EXPECT_EQ(record().coin, 50) << "100 is more than 50";
  EXPECT_FALSE(StoreModule::IsProductUnlocked(3));
  record().coin = 120;
  Press(garage->btnUnlock.get());
  // 120 - 100 = 20. Once bought, the skin also leaves the list of completed but unbought ones.
  EXPECT_EQ(record().coin, 20);
  EXPECT_TRUE(StoreModule::IsProductUnlocked(3));
  EXPECT_TRUE(StoreModule::Data().collectedAllPiecesProduct.empty());
  EXPECT_TRUE(Shown(garage->btnUse.get()));

  Press(garage->btnUse.get());
  // Use selects the skin and closes the garage, which then reports select_skin as the way it was
  // left.
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 3);
  Seconds(0.4);
  EXPECT_FALSE(garage->IsShowing());
  ASSERT_FALSE(analytics.Events().empty());
  const auto closed = analytics.Events().back();
  EXPECT_EQ(closed.name, "build_car_screen");
  EXPECT_EQ(Parameter(closed, "option"), "select_skin");
  EXPECT_EQ(Parameter(closed, "mode"), "normal");
}

TEST_F(SkinScreensTest, TheRandomSkinIsSkinTwoWhileItCanBeWonThenAnyOtherLeft) {
  record().coin = 1000;
  // Picks the last candidate instead of a random one. With 2 and 4 both left that would give 4, so
  // winning 2 first shows that the draw is passed over while skin 2 can be won.
  store->randomIndex = [](int count) { return count - 1; };
  store->Show();
  Seconds(0.4);
  ASSERT_EQ(store->skinPreviewCells.size(), 5u) << "one cell per car skin";
  EXPECT_EQ(store->randomPriceText->text, "300");
  // The button is found by its object name in the built layout.
  GameObject* random = Named(store->gameObject(), "RandomOnClick");
  ASSERT_NE(random, nullptr);

  struct Step {
    int won;
    int coinsAfter;
    const char* priceAfter;
  } steps[] = {{2, 700, "400"}, {4, 300, "500"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.won);
    Tap(CentreOf(random->GetComponent<RectTransform>()));
    PopupSkinRewardController* reward = store->popupSkinRewardController.get();
    EXPECT_TRUE(reward->IsShowing());
    EXPECT_EQ(reward->imgSkinIcon->sprite, StoreModule::GetProduct(step.won)->PreviewSprite);
    EXPECT_TRUE(StoreModule::IsProductUnlocked(step.won));
    EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), step.won);
    EXPECT_EQ(record().coin, step.coinsAfter);
    EXPECT_EQ(store->randomPriceText->text, step.priceAfter);
    const auto events = analytics.Events();
    ASSERT_GE(events.size(), 2u);
    // The spending is reported just before the skin, so the last two events are read from the end.
    EXPECT_EQ(events[events.size() - 2].name, "gold_used");
    EXPECT_EQ(Parameter(events.back(), "skin_id"), std::to_string(step.won));
    Seconds(0.4);
    // Closes the reward popup and leaves the store open; it has to be gone before the random
    // button is tapped again.
    BackKey();
    Seconds(0.4);
    ASSERT_FALSE(reward->IsShowing());
  }

  // Far more than the price of 500, so a lack of coins cannot be what stops this purchase.
  record().coin = 5000;
  Tap(CentreOf(random->GetComponent<RectTransform>()));
  EXPECT_EQ(record().coin, 5000) << "no store skin left to win";
  EXPECT_TRUE(store->didChangeSkin);
}

TEST_F(SkinScreensTest, StoreCellsShowLocksTheWornSkinAndTheOwnedSkinsNotLookedAt) {
  StoreModule::UnlockProduct(4);  // owned, not looked at yet
  store->Show();
  Seconds(0.4);
  // Finds a cell by skin id rather than by position, skipping empty slots; null when the skin has
  // no cell.
  auto cellOf = [this](int id) -> StorePanelSkinPreviewCellController* {
    for (const auto& cell : store->skinPreviewCells) {
      if (cell && cell->carSkinId == id) return cell.get();
    }
    return nullptr;
  };
  struct Expected {
    int id;
    bool locked, worn, marked;
  } cells[] = {{1, false, true, false}, {2, true, false, false}, {3, true, false, false}, {4, false, false, true}};
  // Skin 1 is worn from the start, 2 and 3 are still locked, and 4 is owned but not worn, so it
  // alone carries the red dot.
  for (const Expected& c : cells) {
    SCOPED_TRACE(c.id);
    StorePanelSkinPreviewCellController* cell = cellOf(c.id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Shown(cell->lockImage.get()), c.locked);
    EXPECT_EQ(Shown(cell->selectedBorder.get()), c.worn);
    EXPECT_EQ(Shown(cell->redDot.get()), c.marked);
  }
  EXPECT_EQ(cellOf(3)->transform()->parent(), &store->cellMissionParent->gameObject()->transform())
      << "a skin built from pieces sits in the garage group";

  Tap(CentreOf(cellOf(2)));  // locked: nothing
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
  EXPECT_FALSE(store->didChangeSkin);
  // One tap on an owned skin wears it, takes it off the list of skins not looked at and moves the
  // border over from skin 1.
  Tap(CentreOf(cellOf(4)));
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 4);
  EXPECT_FALSE(Shown(cellOf(4)->redDot.get())) << "looked at";
  EXPECT_TRUE(StoreModule::Data().notSelectedProductIds.empty());
  EXPECT_TRUE(Shown(cellOf(4)->selectedBorder.get()));
  EXPECT_FALSE(Shown(cellOf(1)->selectedBorder.get()));
  EXPECT_TRUE(store->didChangeSkin);
}

}  // namespace
}  // namespace gridlot
