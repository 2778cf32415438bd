// What a player sees and can do on the real game, played through `DriveSession`: the tutorial
// hand on its car at several window sizes, the hint marker over the hinted car, the back key on
// the loss panels, the timer, the colours of touching cars and the destroy-car lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/level.h"
#include "content/movable_object.h"
#include "field/camera_controller.h"
#include "field/field_feedback.h"
#include "field/level_objects_spawner.h"
#include "field/obstacle_controller.h"
#include "field/session_calls.h"
#include "field/movable_controller.h"
#include "main/drive_screen.h"
#include "main/drive_session.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/screen.h"
#include "platform/services/localisation.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "platform/ui/rect_transform.h"
#include "scenes/headless_play.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "scenes/screens/confetti_shower.h"
#include "scenes/screens/pick_outlines.h"
#include "scenes/visuals/car_paint.h"
#include "session/power_up_pannel_controller.h"
#include "session/tutorial_controller.h"
#include "support/game_harness.h"
#include "support/drive_game.h"

namespace gridlot {
namespace {

using testing_drive::CellPixels;
using testing_drive::OpenGameAt;
using testing_drive::StartLevel;
using testing_drive::TemporaryFolder;

// Distance from p to the segment a-b.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y;
  // How far along a-b the foot of the perpendicular from p lies, 0 at a and 1 at b. If a and b
  // coincide, t is 0 and the result is the plain distance to a.
  float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0;
  // Keeps the closest point on the segment. With a (0, 0), b (4, 0) and p (5, 3), t is 20 / 16 =
  // 1.25 and becomes 1, so the distance is measured to b, about 3.16, and not 3 to the endless
  // line.
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector2 closest = a + ab * t;
  return std::hypot(p.x - closest.x, p.y - closest.y);
}

struct HandCase {
  int level;  // as the caption shows it
  int width, height;
};

// Every case opens a game of its own with a fresh data folder, so no window size or progress
// carries over between them.
class TutorialHand : public testing::TestWithParam<HandCase> {};

// The hand's fingertip sits at the top of its drawing, a little left of the middle.
constexpr float kFingertipX = 0.44f, kFingertipY = 0.96f;

TEST_P(TutorialHand, StartsItsRunOnTheCarItShows) {
  const HandCase c = GetParam();
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, c.level);
  ASSERT_TRUE(session);
  // The window is resized after the game has opened, and the wait below runs frames at the new
  // size before the level and its hand start.
  Screen::SetSize(c.width, c.height);
  ASSERT_TRUE(session->RunLines("wait 0.5").IsOk());
  StartLevel(*session);
  ASSERT_TRUE(TutorialController::Active) << "level " << c.level << " has a tutorial";
  // The saved id counts from zero and the caption from one: level 2 is id 1.
  ASSERT_EQ(DataManager::Instance().CurrentLevelId + 1, c.level);
  TutorialController* tutorial = TutorialController::instance;
  ASSERT_TRUE(tutorial && tutorial->pointerImage && tutorial->pointerTransform);
  HeadlessPlay& play = session->play();
  // The run starts once the hand has faded in.
  ASSERT_TRUE(play.RunUntil([&] { return tutorial->pointerImage->color.a > 0.99f; }, 5));
  // The hand has just begun its run, so it must be at the car of the first step.
  const MovableController* car = TutorialController::steps[0].movable.get();
  ASSERT_NE(car, nullptr);
  const ScreenReading screen(play.engine());
  const Rect hand = screen.ScreenRectOf(*tutorial->pointerTransform->gameObject());
  // Screen y grows upward, so a share of 0.96 of the height is near the top. For a hand 100 pixels
  // wide at x 200, the fingertip is at x 244.
  const Vector2 fingertip{hand.x + hand.width * kFingertipX, hand.y + hand.height * kFingertipY};
  const Vector2 front = play.ScreenPoint(car->ForwardPosition());
  const Vector2 back = play.ScreenPoint(car->BackPosition());
  // The tolerance is in cells and not in pixels, so the same half cell holds in a small window and
  // in a large one.
  const float cell = CellPixels(play, car->Position());
  // Measured to the line from the car's back to its front, so the fingertip may start anywhere
  // along the car but not beside it.
  EXPECT_LT(DistanceToSegment(fingertip, front, back), cell * 0.5f)
      << "level " << c.level << " at " << c.width << "x" << c.height << ": fingertip (" << fingertip.x << ", "
      << fingertip.y << "), car from (" << back.x << ", " << back.y << ") to (" << front.x << ", " << front.y << ")";
}

// Level 2 is tried in three upright windows, and level 1 in an upright and a wide one, where the
// lot is scaled and placed differently.
INSTANTIATE_TEST_SUITE_P(WindowSizes, TutorialHand,
                         testing::Values(HandCase{1, 1080, 1920}, HandCase{2, 1080, 1920}, HandCase{2, 540, 960},
                                         HandCase{2, 720, 1600}, HandCase{1, 1280, 720}));

// Level 1 played swipe by swipe, frame by frame: the combo caption pops inside the screen, and
// the star counter counts the stars once they have flown to it.
TEST(PlayFeel, TheComboPopsOnScreenAndTheStarCounterWaitsForItsStars) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 1);
  ASSERT_TRUE(session);
  HeadlessPlay& play = session->play();
  GameController* game = GameController::instance;
  ASSERT_NE(game, nullptr);
  Text* stars = game->screens().starText.get();
  Text* combo = game->screens().txtCombo.get();
  ASSERT_TRUE(stars && combo);
  // The limits start the wrong way round so that the first frame with a caption sets both. If no
  // caption ever showed they would still pass the checks below, which is why framesWithCombo must
  // be above zero.
  float comboLeft = 1e9f, comboRight = -1e9f;
  int framesWithStarsFlying = 0, framesCountingFlyingStars = 0, framesWithCombo = 0;
  // These three swipes, in this order, empty the level.
  for (const char* swipe : {"swipe 3,4:down", "swipe 1,4:right", "swipe 1,1:up"}) {
    ASSERT_TRUE(session->RunLines(swipe).IsOk()) << swipe;
    for (int frame = 0; frame < 150; ++frame) {
      play.Frame();
      const ScreenReading screen(play.engine());
      if (!screen.VisibleNamed("FlyingIcon").empty()) {
        ++framesWithStarsFlying;
        // The game's own counter is raised before the stars arrive. If the text already equals it
        // while icons are in the air, the display ran ahead of them.
        if (std::to_string(game->counters.star) == stars->text) ++framesCountingFlyingStars;
      }
      // The caption must both hold text and be visible; otherwise its rectangle would widen the
      // limits on frames where nothing is seen.
      if (combo->text.empty() || screen.VisibleNamed("ComboText").empty()) continue;
      ++framesWithCombo;
      const Rect shown = screen.ScreenRectOf(*combo->gameObject());
      comboLeft = std::min(comboLeft, shown.x);
      comboRight = std::max(comboRight, shown.x + shown.width);
    }
  }
  EXPECT_GT(framesWithCombo, 0) << "the combo caption showed";
  EXPECT_GE(comboLeft, 0.0f);
  EXPECT_LE(comboRight, float(Screen::width()));
  // Without enough frames of flying stars, the zero expected on the next line would prove nothing.
  EXPECT_GT(framesWithStarsFlying, 10);
  EXPECT_EQ(framesCountingFlyingStars, 0) << "the counter waits until the stars have landed";
  // Once the frames have run out, the text has caught up with the counter.
  EXPECT_EQ(stars->text, std::to_string(game->counters.star)) << "all landed";
}

// The home screen shows the game's title and a green play pill; the first touch takes both away.
TEST(PlayFeel, TheHomeScreenShowsTheTitleAndAPlayPillUntilTheFirstTouch) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 1);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->RunLines("wait 1").IsOk());
  auto shown = [&session](const std::string& name) {
    // Reads the screen anew on each call, so the same helper serves before and after the touch.
    return !ScreenReading(session->play().engine()).VisibleNamed(name).empty();
  };
  const std::vector<std::string> texts = ScreenReading(session->play().engine()).Texts();
  // The expected text comes from the localisation table, so the check holds whatever language the
  // game runs in.
  EXPECT_NE(std::find(texts.begin(), texts.end(), Localisation::Instance().Get("UI/Game Title")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), Localisation::Instance().Get("UI/Tap to play")), texts.end());
  EXPECT_TRUE(shown("PlayPill"));
  StartLevel(*session);
  // Gives the title and the pill time to leave before they are looked for.
  ASSERT_TRUE(session->RunLines("wait 2").IsOk());
  EXPECT_FALSE(shown("PlayPill"));
  EXPECT_FALSE(shown("Title"));
}

// The goal pill names what the level asks to free: the target kind of a kind level, the VIP
// car of a VIP level, with the cars still to free.
TEST(PlayFeel, TheGoalPillShowsTheRealTarget) {
  // The expected values follow from the shipped levels: 48 asks for two cars of one kind, 32 for a
  // single VIP car. If those levels are changed, the table has to change too.
  struct Case {
    int level;
    const char* name;
    const char* count;
    const char* icon;
  } cases[] = {{48, "Long Car", "2/2", "icons/classic/car1x3"}, {32, "VIP Car", "1/1", "icons/classic/vip1x2"}};
  for (const Case& c : cases) {
    TemporaryFolder data;
    std::unique_ptr<DriveSession> session = OpenGameAt(data, c.level);
    ASSERT_TRUE(session);
    StartLevel(*session);
    ASSERT_TRUE(session->RunLines("settle").IsOk());
    const ScreenReading screen(session->play().engine());
    const std::vector<std::string> texts = screen.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.name), texts.end()) << c.level;
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.count), texts.end()) << c.level;
    const std::vector<GameObject*> icons = screen.VisibleNamed("CarIcon");
    // Exactly one icon, so the next line reads the goal's icon and not some other car picture.
    ASSERT_EQ(icons.size(), 1u) << c.level;
    EXPECT_EQ(icons[0]->GetComponent<Image>()->sprite, c.icon) << c.level;
  }
}

// On an ambulance level the destroy-car button is off; a press on it says why and spends nothing.
TEST(PlayFeel, TheDestroyCarButtonSaysWhyItIsOffOnAnAmbulanceLevel) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 24);
  ASSERT_TRUE(session);
  StartLevel(*session);
  // With two in stock, the press can only be turned away for the ambulance, not for want of an
  // item.
  ASSERT_TRUE(session->RunLines("settle\nset destroyCarItemCount 2\nwait 3").IsOk());
  HeadlessPlay& play = session->play();
  ASSERT_TRUE(GameController::instance->level()->HaveAmbulance());
  const std::vector<GameObject*> buttons = ScreenReading(play.engine()).VisibleNamed("btnDestroyCar");
  ASSERT_EQ(buttons.size(), 1u);
  ASSERT_FALSE(buttons[0]->GetComponent<Button>()->interactable);
  const Vector2 centre = ScreenReading(play.engine()).ScreenRectOf(*buttons[0]).center();
  // The pointer goes down, gets a frame of its own and then comes up, so the game sees a press
  // followed by a release on the button that is off.
  Input::InjectPointerDown(centre.x, centre.y);
  play.Frame();
  Input::InjectPointerUp(centre.x, centre.y);
  play.Advance(0.5);
  const std::vector<std::string> texts = ScreenReading(play.engine()).Texts();
  const std::string reason = Localisation::Instance().Get("UI/Destroy Car Ambulance");
  EXPECT_NE(std::find(texts.begin(), texts.end(), reason), texts.end()) << "the toast gives the reason";
  // The refusal must neither take an item nor open the pick, so both the stock and the pick's flag
  // are checked.
  EXPECT_EQ(DataManager::Instance().destroyCarItemCount, 2);
  EXPECT_FALSE(GameController::instance->screens().powerUpPannelController->isUsingDestroyCar);
}

// The destroy-car pick frames every car above the dimmed field, and its caption stays off the
// cars.
TEST(PlayFeel, TheDestroyCarPickFramesEveryCarAndKeepsItsCaptionOffThem) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 9);
  ASSERT_TRUE(session);
  StartLevel(*session);
  ASSERT_TRUE(session->RunLines("settle\nset destroyCarItemCount 2\ntap btnDestroyCar\nwait 0.5").IsOk());
  const ScreenReading screen(session->play().engine());
  const std::vector<MovableController*>& cars = LevelObjectsSpawner::movables;
  ASSERT_FALSE(cars.empty());
  // Each side of a frame is an object of its own, so five cars, for instance, would give twenty.
  EXPECT_EQ(screen.VisibleNamed("PickFrame").size(), cars.size() * 4) << "four sides round each car";
  const std::string caption = Localisation::Instance().Get("UI/Select a car to destroy");
  // Several objects on the screen may be called "Text", so the caption is found by what it says.
  GameObject* prompt = nullptr;
  for (GameObject* text : screen.VisibleNamed("Text")) {
    if (text->GetComponent<Text>() && text->GetComponent<Text>()->text == caption) prompt = text;
  }
  ASSERT_NE(prompt, nullptr) << "the pick's caption shows";
  const Rect shown = screen.ScreenRectOf(*prompt);
  for (MovableController* car : cars) {
    const Rect frame = PickOutlines::ScreenFrameOf(*car);
    // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
    // caption ending at x 200 and a frame starting there count as apart.
    const bool overlap = shown.x < frame.x + frame.width && frame.x < shown.x + shown.width &&
                         shown.y < frame.y + frame.height && frame.y < shown.y + shown.height;
    EXPECT_FALSE(overlap) << "the caption lies over the car placed at " << car->Data.position.x << ","
                          << car->Data.position.y;
  }
}

// What each renderer of a car wears, to tell a car's own look from a changed one.
struct WornLook {
  const MeshRenderer* renderer;
  // Kept as a pointer to compare identity: a renderer given a copy of its material counts as
  // changed even if the copy looks the same. The colour is stored by value because the material
  // itself may be altered later.
  const Material* material;
  Color color;
  ShaderKind kind;
};

std::vector<WornLook> LookOf(const MovableController& car) {
  std::vector<WornLook> look;
  // The true includes switched-off children, so the look can also be read from a car that is back
  // in the pool and inactive.
  for (MeshRenderer* renderer : car.gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    const Material* material = renderer->sharedMaterial().get();
    // Renderers without a material are skipped, so the list can be shorter than the number of
    // renderers.
    if (material) look.push_back({renderer, material, material->color(), material->kind()});
  }
  return look;
}

// Compares entry by entry, so both lists must come from the same car, whose renderers are found in
// the same order each time.
bool SameLook(const std::vector<WornLook>& a, const std::vector<WornLook>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].renderer != b[i].renderer || a[i].material != b[i].material || a[i].kind != b[i].kind) return false;
    // Opacity and red are compared with a small tolerance for rounding.
    if (std::fabs(a[i].color.a - b[i].color.a) > 1e-4f || std::fabs(a[i].color.r - b[i].color.r) > 1e-4f) return false;
  }
  return true;
}

// The picked car is seen rising off the lot, shrinking and fading out, and is gone before the
// magnet takes it away 3.5 s after the tap; the other cars, whose materials it shares, keep
// their look, and a car taken from the pool later looks as painted again.
TEST(PlayFeel, ThePickedCarRisesShrinksAndFadesOutBeforeItIsRemoved) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 9);
  ASSERT_TRUE(session);
  StartLevel(*session);
  ASSERT_TRUE(session->RunLines("settle\nset destroyCarItemCount 1\ntap btnDestroyCar\nwait 0.3").IsOk());
  HeadlessPlay& play = session->play();
  MovableController* picked = play.Car({4, 2});
  ASSERT_NE(picked, nullptr);
  ASSERT_NE(picked->movableRenderer, nullptr);
  ASSERT_NE(picked->collidablePart, nullptr);
  // Each other car's look is noted before the tap, as the state to compare with on every frame of
  // the lift.
  std::vector<std::pair<MovableController*, std::vector<WornLook>>> others;
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (car != picked) others.emplace_back(car, LookOf(*car));
  }
  ASSERT_GE(others.size(), 3u);
  const std::vector<WornLook> own_look = LookOf(*picked);
  // The body's height at rest, from which its rise is measured.
  const float lot = picked->movableRenderer->bounds().center.y;

  const double tapped = play.GameTime();
  // While the pick is open, a swipe that begins on the car serves as the tap that chooses it and
  // does not drive it.
  ASSERT_TRUE(session->RunLines("swipe 4,2:left").IsOk());
  float last_opacity = 1, last_scale = 1, highest_seen = 0;
  int fading_frames = 0, gone_frames = 0, frames = 0;
  bool others_kept = true, seen_while_fading = true, waited_for_the_magnet = true;
  // Runs until the car leaves the level's list. The cap of 600 frames ends the test if it never
  // does, and the time check after the loop then fails.
  while (std::find(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(), picked) !=
             LevelObjectsSpawner::movables.end() &&
         frames < 600) {
    const float opacity = picked->movableRenderer->sharedMaterial()->color().a;
    const float scale = picked->collidablePart->lossyScale().x;
    // Opacity and size may stay or fall from one frame to the next but never rise, so a flicker
    // fails on the frame where it happens.
    EXPECT_LE(opacity, last_opacity + 1e-5f) << "frame " << frames;
    EXPECT_LE(scale, last_scale + 1e-5f) << "frame " << frames;
    // For the first 1.9 s nothing may change yet. After that a change is allowed, so the flag can
    // only be cleared by an early start.
    if (play.GameTime() - tapped < 1.9 && (opacity < 1 || scale < 1)) waited_for_the_magnet = false;
    // Counts just the frames where the car is partly transparent. A jump from 1 straight to 0
    // would give none.
    if (opacity > 0.05f && opacity < 0.95f) {
      ++fading_frames;
      const Vector3 body = picked->movableRenderer->bounds().center;
      highest_seen = std::max(highest_seen, body.y - lot);
      const Vector2 shown = play.ScreenPoint(body);
      if (shown.x < 0 || shown.y < 0 || shown.x > float(Screen::width()) || shown.y > float(Screen::height()))
        seen_while_fading = false;
    }
    if (opacity <= 0.001f) ++gone_frames;
    // Once false the flag stays false, so a change that is undone before the end still fails.
    for (const auto& [car, look] : others) others_kept = others_kept && SameLook(LookOf(*car), look);
    last_opacity = opacity;
    last_scale = scale;
    // The frame runs after the readings, and the loop's condition is checked right after it, so
    // the car is never measured once it has been removed.
    play.Frame();
    ++frames;
  }
  // Three frames of slack at 60 a second, which is 0.05 s either way.
  EXPECT_NEAR(play.GameTime() - tapped, 3.5, 3.0 / 60) << "the magnet's time is kept";
  EXPECT_TRUE(waited_for_the_magnet) << "the car keeps its look while the magnet comes down";
  EXPECT_GT(fading_frames, 30) << "the fade is seen, not a jump";
  EXPECT_TRUE(seen_while_fading) << "the car fades on the screen, not above it";
  EXPECT_GT(highest_seen, 1.0f) << "it rises off the lot as it fades";
  EXPECT_LE(last_scale, 0.4f) << "it shrinks toward a small size";
  EXPECT_GT(gone_frames, 5) << "invisible a while before it is removed";
  EXPECT_TRUE(others_kept) << "the other cars' materials are not touched";
  // Switched off and not destroyed, so the pointer can still be read below and the car used again.
  EXPECT_FALSE(picked->gameObject()->activeSelf());
  // The same material pointers as before the tap are expected, so whatever served for the fade
  // must be gone from the renderers.
  EXPECT_TRUE(SameLook(LookOf(*picked), own_look)) << "back in the pool with its own look";
  EXPECT_EQ(picked->collidablePart->localScale(), Vector3::one());

  // A replay takes the cars from the pool again (painted anew): each one's renderers blend and
  // show as before the lift, at full size.
  others.emplace_back(picked, own_look);
  ASSERT_TRUE(session->RunLines("tap replayButton\nsettle").IsOk());
  // The replay brings back the picked car as well, so the count is the full set again.
  ASSERT_EQ(LevelObjectsSpawner::movables.size(), others.size());
  for (const auto& [car, look] : others) {
    const std::vector<WornLook> now = LookOf(*car);
    ASSERT_EQ(now.size(), look.size());
    for (size_t i = 0; i < now.size(); ++i) {
      // Only the shader kind and the opacity are compared here, not the material or the hue, since
      // the replay paints the cars anew and may choose other colours.
      EXPECT_EQ(now[i].kind, look[i].kind) << car->Data.position.x << "," << car->Data.position.y << " renderer " << i;
      EXPECT_FLOAT_EQ(now[i].color.a, look[i].color.a);
    }
    EXPECT_EQ(car->collidablePart->lossyScale(), Vector3::one());
  }
}

// The destroy-car counter shows what is left from the press on, while the car is picked: one
// of two left reads "x1", the last one spent shows the "+" for a video instead.
TEST(PlayFeel, TheDestroyCarCounterShowsTheItemSpentAtThePress) {
  struct Case {
    int stock;
    const char* shown;  // nullptr: no count, the "+" badge
  } cases[] = {{2, "x1"}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    TemporaryFolder data;
    std::unique_ptr<DriveSession> session = OpenGameAt(data, 9);
    ASSERT_TRUE(session);
    StartLevel(*session);
    // The hint stock is held at 5 so that its label reads "x5" in both cases and a "+" can only
    // belong to the destroy-car button.
    ASSERT_TRUE(session
                    ->RunLines("settle\nset hintItemCount 5\nset destroyCarItemCount " + std::to_string(c.stock) +
                               "\nwait 0.1\ntap btnDestroyCar")
                    .IsOk());
    const nlohmann::json state = nlohmann::json::parse(session->StateLine());
    std::vector<std::string> counts;
    for (const std::string text : state["texts"]) {
      // Keeps labels such as "x5" and drops words that merely begin with an x. The cast is needed
      // because isdigit is undefined for negative values, which bytes of non-English text can be
      // where char is signed.
      if (text.size() > 1 && text[0] == 'x' && std::isdigit(static_cast<unsigned char>(text[1])))
        counts.push_back(text);
    }
    // The hint's count comes first in the list of texts, and the comparison depends on that order.
    const std::vector<std::string> expected = c.shown ? std::vector<std::string>{"x5", c.shown}
                                                      : std::vector<std::string>{"x5"};
    EXPECT_EQ(counts, expected) << state["texts"].dump();
    // The badge replaces the count: none while an item is left, one when the last has been spent.
    EXPECT_EQ(ScreenReading(session->play().engine()).VisibleNamed("Plus").size(), c.shown ? 0u : 1u);
    // The pick is still open and no car has been chosen, so the change came from the press alone.
    EXPECT_TRUE(GameController::instance->screens().powerUpPannelController->isUsingDestroyCar);
  }
}

// The win's confetti falls from above the screen and has faded out before the game puts it away.
TEST(PlayFeel, TheWinsConfettiFallsAndFadesOut) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 1);
  ASSERT_TRUE(session);
  // The same three swipes that empty level 1, so the win follows without the `win` command.
  ASSERT_TRUE(session->RunLines("swipe 3,4:down\nswipe 1,4:right\nswipe 1,1:up").IsOk());
  HeadlessPlay& play = session->play();
  GameObject* canvas = GameController::instance->screens().confettiCanvas.get();
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(play.RunUntil([canvas] { return canvas->activeInHierarchy(); }, 5)) << "the win shows confetti";
  ConfettiShower* shower = canvas->GetComponent<ConfettiShower>();
  // There must be pieces before the mean below can divide by their number.
  ASSERT_TRUE(shower && !shower->pieces.empty());
  auto meanHeight = [shower] {
    float sum = 0;
    for (const ConfettiShower::Piece& piece : shower->pieces) sum += piece.rect->CanvasPosition().y;
    return sum / float(shower->pieces.size());
  };
  auto maxAlpha = [shower] {
    float most = 0;
    // The highest opacity of all pieces speaks for the whole shower: near 0, every piece has
    // faded, while 1 says only that at least one is still solid.
    for (const ConfettiShower::Piece& piece : shower->pieces) most = std::max(most, piece.image->color.a);
    return most;
  };
  const float start = meanHeight();
  EXPECT_GT(start, float(Screen::height()) * 0.9f) << "it starts at the top";
  EXPECT_FLOAT_EQ(maxAlpha(), 1.0f);
  play.Advance(1.0);
  // The mean is used because single pieces may fall faster or slower than the rest.
  EXPECT_LT(meanHeight(), start - 400) << "it falls";
  EXPECT_FLOAT_EQ(maxAlpha(), 1.0f);
  // With the second before it, this makes 2.9 s from the first sight of the confetti. By then the
  // canvas may already be off, and either outcome is accepted.
  play.Advance(1.9);
  EXPECT_TRUE(!canvas->activeInHierarchy() || maxAlpha() < 0.05f) << "faded out by the time it is put away";
}

// Touching cars (side by side, end to end or corner to corner) wear different colours on the
// first shipped levels, also where the level lists them far apart.
TEST(PlayLooksOfCars, TouchingCarsWearDifferentColours) {
  const std::shared_ptr<const Content> content = GameHarness::ShippedContent();
  int touchingPairs = 0;
  // The index counts from zero, so these are levels 1 to 30.
  for (int index = 0; index < 30; ++index) {
    const Level* level = content->levelDatabase.GetLevel(index);
    ASSERT_NE(level, nullptr) << index;
    // A new harness for each level, so no car or paint of the level before takes part.
    GameHarness game;
    game.Play(*level);
    const std::vector<MovableController*>& cars = LevelObjectsSpawner::movables;
    ASSERT_FALSE(cars.empty()) << level->name;
    for (size_t i = 0; i < cars.size(); ++i) {
      // Starting at i + 1 visits each pair once and never compares a car with itself.
      for (size_t j = i + 1; j < cars.size(); ++j) {
        if (!CarPaint::Touch(*cars[i], *cars[j])) continue;
        ++touchingPairs;
        const Color a = cars[i]->movableRenderer->material()->color();
        const Color b = cars[j]->movableRenderer->material()->color();
        // The differences of the three channels are added up. (0.80, 0.20, 0.20) and (0.81, 0.21,
        // 0.20) differ by 0.02 and count as the same colour.
        const bool same = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.03f;
        // A pair with a VIP car or an ambulance in it is not held to the rule, though it still
        // counts as touching.
        const bool onePalette = !cars[i]->Kind()->isVIP && !cars[i]->Kind()->isAmbulance &&
                                !cars[j]->Kind()->isVIP && !cars[j]->Kind()->isAmbulance;
        EXPECT_FALSE(same && onePalette) << level->name << ": cars " << i << " and " << j << " touch";
      }
    }
  }
  // Guards against a pass without any comparison, should the touch test find no neighbours.
  EXPECT_GT(touchingPairs, 30);
}

// The fixed car fills (2, 3) and (2, 4). One at (2, 5) meets it end to end and one at (3, 5) at a
// corner, while (2, 6) and (4, 3) each leave an empty cell between.
TEST(PlayLooksOfCars, CarsTouchByEdgeOrCornerButNotAcrossAnEmptyCell) {
  struct Case {
    Vector2Int other;
    int angle;
    bool touch;
  } cases[] = {{{3, 3}, 0, true}, {{2, 5}, 0, true}, {{3, 5}, 0, true}, {{4, 3}, 0, false}, {{2, 6}, 0, false},
               {{3, 2}, 90, true}, {{5, 2}, 90, false}};
  for (const Case& c : cases) {
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({8, 8}).Car("Car1x2", {2, 3}, 0).Car("Car1x2", c.other, c.angle).Build()));
    MovableController* a = game.Car({2, 3});
    MovableController* b = game.Car(c.other);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(CarPaint::Touch(*a, *b), c.touch) << c.other.x << "," << c.other.y << " at " << c.angle;
    // The answer must not depend on which car is asked first.
    EXPECT_EQ(CarPaint::Touch(*b, *a), c.touch);
  }
}

// A bump flashes the car that bumped, squashes it a little and shakes the view; all of it
// settles back.
TEST(PlayFeel, ABumpFlashesTheCarAndShakesTheViewThenSettles) {
  GameHarness game;
  // Both cars lie along the same row, so the first one, sent right, runs into the second instead
  // of leaving the lot.
  game.Play(game.Keep(LevelBuilder({8, 5}).Car("Car1x2", {1, 2}, 90).Car("Car1x2", {5, 2}, 90).Build()));
  MovableController* car = game.Car({1, 2});
  ASSERT_NE(car, nullptr);
  ASSERT_NE(CameraController::instance, nullptr);
  Transform* view = CameraController::instance->transform();
  // The view's place and the car's colour are taken before the swipe, as the values everything
  // must return to.
  const Vector3 rest = view->position();
  const Color own = car->movableRenderer->material()->color();
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::right));
  // The flash, the shake and the squash peak on different frames, so the extreme of each is kept
  // over the whole second. The starting values are those of a car at rest, and without a bump they
  // would fail the checks.
  float lightest = 0, farthest = 0, squashed = 1;
  for (int frame = 0; frame < 60; ++frame) {
    game.Frame();
    const Color now = car->movableRenderer->material()->color();
    // Brightness as the sum of the channels, compared with the car's own, so the check works for a
    // dark and a light paint alike.
    lightest = std::max(lightest, (now.r + now.g + now.b) - (own.r + own.g + own.b));
    farthest = std::max(farthest, (view->position() - rest).magnitude());
    squashed = std::min(squashed, car->collidablePart->localScale().y);
  }
  EXPECT_GT(game.feedback().Count(FieldSound::Horn), 0) << "a bump";
  EXPECT_GT(lightest, 0.2f) << "the body flashed";
  EXPECT_GT(farthest, 0.02f) << "the view shook";
  EXPECT_LT(squashed, 0.97f) << "the car squashed";
  game.RunUntilQuiet();
  game.Advance(0.5);
  EXPECT_EQ(car->movableRenderer->material()->color(), own);
  // The view is compared within a small distance and not exactly, as it is moved back in
  // floating-point steps.
  EXPECT_LT((view->position() - rest).magnitude(), 1e-3f);
  EXPECT_FLOAT_EQ(car->collidablePart->localScale().y, 1.0f);
}

// The three ways to lose a level, each ending on its continue panel.
enum class Loss { Time, Moves, Robot };
// The name becomes the end of the test's name, and the panel is the class by which the open popup
// is recognised.
struct LossCase {
  const char* name;
  int level;
  Loss loss;
  const char* panel;
};

class LossPanel : public testing::TestWithParam<LossCase> {};

// Each case brings about its own loss, then all go the same way: the panel opens, the back key
// closes it, the level stands at its start and can still be won. That last win shows that no lost
// state stays behind.
TEST_P(LossPanel, TheBackKeyGivesUpAndTheLevelPlaysOnFromItsStart) {
  const LossCase c = GetParam();
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, c.level);
  ASSERT_TRUE(session);
  StartLevel(*session);
  ASSERT_TRUE(session->RunLines("settle").IsOk());
  GameController* game = GameController::instance;
  ASSERT_NE(game, nullptr);
  HeadlessPlay& play = session->play();
  const std::string panel = c.panel;
  auto panelUp = [&] {
    const std::vector<std::string> popups = ScreenReading(play.engine()).PopupClasses();
    return std::find(popups.begin(), popups.end(), panel) != popups.end();
  };
  switch (c.loss) {
    case Loss::Time:
      // Nothing more to do for this loss: the clock is already running and the wait after the
      // switch lets it run out.
      ASSERT_GT(game->level()->time, 0);
      break;
    case Loss::Moves: {
      ASSERT_LT(game->level()->maximumMove, 100);
      // Puts the level at its limit without playing the moves, so the next drive is the one
      // refused.
      game->counters.moveUsed = game->level()->maximumMove;
      // Swipes refused for want of moves, until one asks for a car that could drive.
      const std::vector<MovableController*> cars = LevelObjectsSpawner::movables;
      ASSERT_FALSE(cars.empty());
      for (MovableController* car : cars) {
        // The car's forward direction on the screen, from its middle to its front, so the drag
        // follows the car whichever way it stands.
        const Vector2 ahead = play.ScreenPoint(car->ForwardPosition()) - play.ScreenPoint(car->Position());
        // Tries forward and then backward, since a car blocked on one side may be free on the
        // other.
        for (float sign : {1.0f, -1.0f}) {
          // The drag is made 80 pixels long whatever the car's size: an ahead of (0, 40) is scaled
          // by 2. Once the panel is up no more drags are made, as they would land on it.
          if (!panelUp()) play.Drag(car->Data.position, ahead * (sign * 80.0f / ahead.magnitude()));
        }
      }
      break;
    }
    case Loss::Robot: {
      const std::vector<ObstacleController*> robots = LevelObjectsSpawner::GetAllRobots();
      ASSERT_FALSE(robots.empty());
      MovableController* car = LevelObjectsSpawner::movables.at(0);
      // The loss is started directly as the game's own routine, so the test does not depend on a
      // robot's path crossing a car.
      car->StartRoutine(GameControllerCalls::Instance()->HitRobotLose(car, robots[0]));
      break;
    }
  }
  // The limit of 80 s covers the slowest case, the timed level with its clock of 65 s; the others
  // end the wait as soon as their panel opens.
  ASSERT_TRUE(play.RunUntil(panelUp, 80)) << c.name << ": the " << panel << " opens";
  ASSERT_TRUE(session->RunLines("wait 0.5\nback\nwait 0.5").IsOk());
  EXPECT_FALSE(panelUp()) << c.name;
  // Most telling for the moves case, where the count was set to the limit above.
  EXPECT_EQ(game->counters.moveUsed, 0) << c.name << ": given up, the level starts again";
  if (c.loss == Loss::Time) {
    const std::vector<std::string> texts = ScreenReading(play.engine()).Texts();
    // The full 65 s, shown as minutes and seconds.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "01:05"), texts.end()) << "the timer shows the time to come";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "00:00"), texts.end()) << "no stale timer";
  }
  // Played on in the same session, without a reload, so the win runs on the very state the loss
  // left.
  const Status won = session->RunLines("settle\nwin");
  ASSERT_TRUE(won.IsOk()) << c.name << ": " << won.ErrorMessage();
  EXPECT_TRUE(game->counters.isGameEnded) << c.name;
}

// The last argument names each case by its loss instead of a number. Such names may hold only
// letters, digits and underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    ThreeLosses, LossPanel,
    testing::Values(LossCase{"time", 17, Loss::Time, "OutOfTimePanelController"},
                    LossCase{"moves", 9, Loss::Moves, "OutOfMovePanelController"},
                    LossCase{"robot", 56, Loss::Robot, "HitRobotPanelController"}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gridlot
