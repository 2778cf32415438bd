// What a player sees and can do on the real game, played through `DriveSession`: the tutorial
// hand on its car at several window sizes, the hint marker over the hinted car, the back key on
// the loss panels, the timer and the colours of touching cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "main/drive_screen.h"
#include "main/drive_session.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/headless_play.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "session/tutorial_controller.h"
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
  float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector2 closest = a + ab * t;
  return std::hypot(p.x - closest.x, p.y - closest.y);
}

struct HandCase {
  int level;  // as the caption shows it
  int width, height;
};

class TutorialHand : public testing::TestWithParam<HandCase> {};

// The hand's fingertip sits at the top of its drawing, a little left of the middle.
constexpr float kFingertipX = 0.44f, kFingertipY = 0.96f;

TEST_P(TutorialHand, StartsItsRunOnTheCarItShows) {
  const HandCase c = GetParam();
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, c.level);
  ASSERT_TRUE(session);
  Screen::SetSize(c.width, c.height);
  ASSERT_TRUE(session->RunLines("wait 0.5").IsOk());
  StartLevel(*session);
  ASSERT_TRUE(TutorialController::Active) << "level " << c.level << " has a tutorial";
  ASSERT_EQ(DataManager::Instance().CurrentLevelId + 1, c.level);
  TutorialController* tutorial = TutorialController::instance;
  ASSERT_TRUE(tutorial && tutorial->pointerImage && tutorial->pointerTransform);
  HeadlessPlay& play = session->play();
  // The run starts once the hand has faded in.
  ASSERT_TRUE(play.RunUntil([&] { return tutorial->pointerImage->color.a > 0.99f; }, 5));
  const MovableController* car = TutorialController::steps[0].movable.get();
  ASSERT_NE(car, nullptr);
  const ScreenReading screen(play.engine());
  const Rect hand = screen.ScreenRectOf(*tutorial->pointerTransform->gameObject());
  const Vector2 fingertip{hand.x + hand.width * kFingertipX, hand.y + hand.height * kFingertipY};
  const Vector2 front = play.ScreenPoint(car->ForwardPosition());
  const Vector2 back = play.ScreenPoint(car->BackPosition());
  const float cell = CellPixels(play, car->Position());
  EXPECT_LT(DistanceToSegment(fingertip, front, back), cell * 0.5f)
      << "level " << c.level << " at " << c.width << "x" << c.height << ": fingertip (" << fingertip.x << ", "
      << fingertip.y << "), car from (" << back.x << ", " << back.y << ") to (" << front.x << ", " << front.y << ")";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TutorialHand,
                         testing::Values(HandCase{1, 1080, 1920}, HandCase{2, 1080, 1920}, HandCase{2, 540, 960},
                                         HandCase{2, 720, 1600}, HandCase{1, 1280, 720}));

}  // namespace
}  // namespace gridlot
