// Dark levels: the spot light's sweep, the overlay's light parameters and its fade in and out;
// and the scenery behaviours. Headless through the engine's frame loop, 32 frames a second so
// that every checked time falls on a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "field/camera_controller.h"
#include "field/dark_mode_switch.h"
#include "field/moving_spot_light_controller.h"
#include "field/scenery_rotate_overtime.h"
#include "field/scenery_rotate_overtime2.h"
#include "field/scenery_sun_color.h"
#include "field/scenery_target_cam.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "scenes/visuals/lighting_visual.h"

namespace gridlot {
namespace {

// Checks the lighting and the scenery by setting state, stepping frames and comparing what the
// engine objects then hold. The lighting tests share a fixture with a camera, a spot light and one
// fade handle, and read the light's place and the overlay material together because the overlay
// depends on the light and on the camera's resting height. Dark mode is switched through one
// helper, so the handle left by one switch reaches the next. The scenery tests place their own
// objects in a bare engine. Effects that are worked out per frame need a driver step before they
// are checked.
constexpr float kFrame = 1.0f / 32;
// One leg of the sweep takes 64 frames, so halves and quarters of a leg are whole frame counts.
constexpr float kSweep = 2.0f;  // moveTime in these tests
// Camera heights are written as multiples of this, which fixes the overlay-to-camera ratio
// whatever the height itself is: 2 * kY gives 0.5 and 4 * kY gives 0.25.
constexpr float kY = kDarkOverlayHeight;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << where;
}

struct LightingTest : testing::Test {
  // Members initialise in this order, so the engine exists before the driver that refers to it and
  // before the objects created below.
  Engine engine;
  HeadlessDriver driver{engine, kFrame};
  CameraController* camera = GameObject::Create("Camera")->AddComponent<CameraController>();
  MovingSpotLightController* spot = AttachLighting();

  LightingTest() {
    camera->finalPosition = {5, 2 * kY, -8};  // the overlay at half the camera's height
    spot->moveTime = kSweep;
  }

  Material& overlay() const { return *spot->meshRenderer->sharedMaterial(); }
  Vector3 light() const { return spot->movingLight->position(); }
  // The switch owns the fade; the test keeps the handle as the game controller would.
  TweenHandle fade;
  // Hands over the same handle on each call, so that a switch can deal with the fade the previous
  // one left running.
  void Dark(DarkMode mode, Vector2 lot = {6, 10}) { SwitchDarkMode(spot, mode, lot, fade); }

  void ExpectOverlayFollowsLight(const std::string& where) {
    // The fallback cannot pass for a real value: without the property w reads as -1, and it must
    // be 0.
    const Vector4 shown = overlay().GetVector("_Player1_Pos", {-1, -1, -1, -1});
    ExpectNear({shown.x, shown.y, shown.z}, light(), where + ": _Player1_Pos");
    EXPECT_EQ(shown.w, 0.0f) << where;
  }
};

TEST_F(LightingTest, TheLightSweepsBetweenItsEdgesForeverAndTheOverlayFollowsIt) {
  // With L the longer side and b half the shorter one, the light starts at 0 on the long axis,
  // goes first to L - L/6 and then back to L/12. For the 6 by 10 lot that is 0, 8.33 and 0.83.
  const struct {
    Vector2 lot;
    bool vertical;
    Vector3 controller, start;
    float base, firstAim, secondAim;  // b and the two ends of the sweep on its axis
  } cases[] = {
      {{6, 10}, true, {3, kY, 5}, {3.3f, kY, 0}, 3, 10 - 10.0f / 6, 10.0f / 12},
      {{10, 6}, false, {5, kY, 1.5f}, {0, kY, 1.5f}, 3, 10 - 10.0f / 6, 10.0f / 12},
      {{7, 7}, true, {3.5f, kY, 3.5f}, {3.85f, kY, 0}, 3.5f, 7 - 7.0f / 6, 7.0f / 12},
      {{6, 12}, true, {3, kY, 6}, {3.3f, kY, 0}, 3, 10, 1},
  };
  for (const auto& test_case : cases) {
    const std::string lot = std::to_string(int(test_case.lot.x)) + "x" + std::to_string(int(test_case.lot.y));
    spot->gameObject()->SetActive(true);
    spot->SetData(test_case.lot.x, test_case.lot.y);
    // A square lot counts as vertical, as the 7 by 7 case shows.
    EXPECT_EQ(spot->isVertical, test_case.vertical) << lot;
    EXPECT_EQ(spot->edge1, 0.0f) << lot;
    EXPECT_EQ(spot->edge2, test_case.vertical ? test_case.lot.y : test_case.lot.x) << lot;
    // A tall lot has the controller at its middle; the wide 10 by 6 lot has it a quarter of the
    // way up, at z = 6 / 4 = 1.5.
    ExpectNear(spot->transform()->position(), test_case.controller, lot + " controller");
    ExpectNear(light(), test_case.start, lot + " start");
    ExpectOverlayFollowsLight(lot + " start");
    // The lit radius is b * (1 - overlay height / camera height). With the camera at twice the
    // overlay's height that is half of b, 1.5 for the 6 by 10 lot, and the outer radius lies 5
    // beyond it.
    EXPECT_NEAR(overlay().GetFloat("_FogRadius"), test_case.base / 2, 1e-5f) << lot;
    EXPECT_NEAR(overlay().GetFloat("_FogMaxRadius"), test_case.base / 2 + 5, 1e-5f) << lot;

    // Only the long axis varies; the other coordinates keep their start values, so a sideways
    // drift fails the check too.
    auto at = [&](float along) {
      Vector3 point = test_case.start;
      (test_case.vertical ? point.z : point.x) = along;
      return point;
    };
    const float start = test_case.vertical ? test_case.start.z : test_case.start.x;
    // The first leg runs from the start and the later ones between the two ends, each lasting
    // kSweep. At 2.75 legs on the 6 by 10 lot the light is three quarters of the way back to the
    // far end, 0.83 + 7.5 * 0.75 = 6.46; after four legs it is at the near end again.
    const struct {
      float seconds;  // since SetData
      float along;
    } samples[] = {
        {0.5f * kSweep, (start + test_case.firstAim) / 2},
        {1.0f * kSweep, test_case.firstAim},
        {1.5f * kSweep, (test_case.firstAim + test_case.secondAim) / 2},
        {2.0f * kSweep, test_case.secondAim},
        {2.75f * kSweep, test_case.secondAim + (test_case.firstAim - test_case.secondAim) * 0.75f},
        {4.0f * kSweep, test_case.secondAim},
    };
    float elapsed = 0;
    for (const auto& sample : samples) {
      // Samples count from SetData, so only the difference is stepped: from 2 to 2.75 legs is 1.5
      // s, or 48 frames. Rounding keeps a float error from losing a frame.
      driver.Frames(int(std::lround((sample.seconds - elapsed) / kFrame)));
      elapsed = sample.seconds;
      const std::string where = lot + " at " + std::to_string(sample.seconds) + " s";
      ExpectNear(light(), at(sample.along), where);
      ExpectOverlayFollowsLight(where);
    }
  }
}

TEST_F(LightingTest, SetDataAgainRestartsTheSweepAtTheNewLotsStart) {
  spot->gameObject()->SetActive(true);
  spot->SetData(6, 10);
  // 0.6 of a leg is 38.4 frames, cut to 38, so the second SetData arrives while the first leg is
  // still running.
  driver.Frames(int(0.6f * kSweep / kFrame));
  spot->SetData(10, 6);
  ExpectNear(light(), {0, kY, 1.5f}, "restarted");
  EXPECT_EQ(spot->litRadiusBase(), 3.0f);
  driver.Frames(int(0.5f * kSweep / kFrame));
  // One sweep at its own pace: the old one neither runs on nor doubles the speed.
  ExpectNear(light(), {(10 - 10.0f / 6) / 2, kY, 1.5f}, "half way");
  driver.Frames(int(0.5f * kSweep / kFrame));
  ExpectNear(light(), {10 - 10.0f / 6, kY, 1.5f}, "first edge");
}

TEST_F(LightingTest, TheLitCircleFollowsTheCamerasRestingHeight) {
  spot->gameObject()->SetActive(true);
  spot->SetData(8, 12);  // b = 4
  EXPECT_NEAR(overlay().GetFloat("_FogRadius"), 2.0f, 1e-5f);
  // A level transition frames the new lot after the dark mode was switched on.
  camera->finalPosition.y = 4 * kY;
  // A frame is enough to take up the new height, without another SetData: the ratio becomes 1/4
  // and the radius 4 * (1 - 0.25) = 3.
  driver.Frame();
  EXPECT_NEAR(spot->yRatioToCamera, 0.25f, 1e-6f);
  EXPECT_NEAR(overlay().GetFloat("_FogRadius"), 3.0f, 1e-5f);
  EXPECT_NEAR(overlay().GetFloat("_FogMaxRadius"), 8.0f, 1e-5f);

  Light* lamp = spot->movingLight->gameObject()->GetComponentInChildren<Light>(true);
  ASSERT_NE(lamp, nullptr);
  const float lamp_height = lamp->transform()->position().y;
  // The cone's radius on the ground is the tangent of half its angle times the lamp's height, with
  // the ground at y = 0. It is held against b itself, which the scaled radius does not exceed.
  EXPECT_GE(std::tan(lamp->spotAngle / 2 * Mathf::Deg2Rad) * lamp_height, spot->litRadiusBase())
      << "the lamp's cone covers the lit circle on the ground";

  ScopedLogCapture log;
  // The ratio is now 2 and the formula would give 4 * (1 - 2) = -4, so the radius has to be held
  // at 0.
  camera->finalPosition.y = kY / 2;  // below the overlay: nothing sensible is lit
  driver.Frame();
  EXPECT_EQ(overlay().GetFloat("_FogRadius"), 0.0f);
  GameObject::Destroy(camera->gameObject());
  // Two frames run without a camera, yet one warning is expected: it must not repeat every frame.
  driver.Frame();
  driver.Frame();
  EXPECT_NEAR(overlay().GetFloat("_FogRadius"), 4.0f, 1e-5f) << "without a camera, b unscaled";
  EXPECT_EQ(log.Count(LogLevel::Warning, "camera"), 1u);
}

TEST_F(LightingTest, AMoveTimeOfZeroSweepsAtTheDefaultPaceInsteadOfJumping) {
  ScopedLogCapture log;
  spot->moveTime = 0;
  spot->gameObject()->SetActive(true);
  spot->SetData(6, 10);
  // Half of the first leg puts the light at 8.33 / 2 = 4.17; with a leg of no length it would
  // already have reached an end.
  driver.Frames(int(MovingSpotLightController::kDefaultMoveTime / 2 / kFrame));
  ExpectNear(light(), {3.3f, kY, (10 - 10.0f / 6) / 2}, "half way", 2e-3f);
  EXPECT_GE(log.Count(LogLevel::Warning, "moveTime"), 1u);
}

TEST_F(LightingTest, DarkModeFadesTheOverlayInAndOutAndHidesItWhenOff) {
  ASSERT_FALSE(spot->gameObject()->activeSelf()) << "built switched off";
  EXPECT_EQ(spot->ColorAlpha(), 0.0f);

  Dark(DarkMode::On, {6, 10});
  EXPECT_TRUE(spot->gameObject()->activeInHierarchy());
  // Switching on also passes the lot to the light, which stands at its start before any frame has
  // run.
  ExpectNear(light(), {3.3f, kY, 0}, "given the lot");
  driver.Frames(int(kDarkFadeInSeconds / 2 / kFrame) + 1);  // 12 of 22.4 frames: ~0.54 of the time
  // A linear fade would show only about 0.54 here.
  EXPECT_GT(spot->ColorAlpha(), 0.6f) << "eases out";
  EXPECT_LT(spot->ColorAlpha(), 1.0f);
  EXPECT_GT(light().z, 0.0f) << "the light sweeps while the overlay fades in";
  // A whole fade time on top of the 12 frames already run, so the fade is over whatever its curve.
  driver.Advance(kDarkFadeInSeconds);
  EXPECT_EQ(spot->ColorAlpha(), 1.0f);
  EXPECT_FALSE(fade.IsActive()) << "forgotten when done";

  Dark(DarkMode::Off);
  driver.Frames(16);  // half of the second
  // Halfway through, three quarters of the darkness is gone, as a quadratic ease out gives: 1 -
  // 0.75 = 0.25.
  EXPECT_NEAR(spot->ColorAlpha(), 0.25f, 1e-4f);
  EXPECT_TRUE(spot->gameObject()->activeSelf());
  driver.Frames(16);
  EXPECT_EQ(spot->ColorAlpha(), 0.0f);
  EXPECT_FALSE(spot->gameObject()->activeSelf()) << "hidden once faded out";
  const Vector3 stopped = light();
  // Waits one whole leg, in which a sweep still running would have carried the light to about the
  // other end.
  driver.Advance(kSweep);
  ExpectNear(light(), stopped, "switched off: the sweep ends");
}

TEST_F(LightingTest, SwitchingAgainMidFadeOrToTheSameModeDoesNotFlash) {
  Dark(DarkMode::On);
  driver.Frames(8);
  const float part_way = spot->ColorAlpha();
  ASSERT_GT(part_way, 0.0f);
  ASSERT_LT(part_way, 1.0f);
  Dark(DarkMode::Off);
  driver.Frame();
  // A fade out that began at full darkness would jump above part_way on this frame.
  EXPECT_LT(spot->ColorAlpha(), part_way) << "fades out from where the fade in stood";

  Dark(DarkMode::On);
  driver.Advance(1);
  ASSERT_EQ(spot->ColorAlpha(), 1.0f);
  driver.Advance(1);
  // A replay of a dark level switches it on again: the light restarts, the darkness stays.
  Dark(DarkMode::On);
  ExpectNear(light(), {3.3f, kY, 0}, "restarted");
  // Looks at every frame, since a fade restarted from 0 would show as a dip right after the
  // switch.
  for (int frame = 0; frame < 8; ++frame) {
    driver.Frame();
    EXPECT_EQ(spot->ColorAlpha(), 1.0f) << "frame " << frame;
  }

  // A level that is not dark after one that is not dark: nothing shows, nothing runs.
  Dark(DarkMode::Off);
  // The fade out lasts one second; the extra tenth lets it finish and switch the object off.
  driver.Advance(1.1);
  ASSERT_FALSE(spot->gameObject()->activeSelf());
  Dark(DarkMode::Off);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(spot->ColorAlpha(), 0.0f);
  EXPECT_FALSE(spot->gameObject()->activeSelf());
}

TEST_F(LightingTest, ASceneWithoutASpotLightIsLoggedAndLeftAlone) {
  ScopedLogCapture log;
  TweenHandle none;
  SwitchDarkMode(nullptr, DarkMode::On, {6, 10}, none);
  SwitchDarkMode(nullptr, DarkMode::Off, {6, 10}, none);
  driver.Frame();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(log.Count(LogLevel::Warning, "spot light"), 1u);
}


// Measures the angle between two orientations, because one orientation can be written as several
// Euler triples and comparing those could fail on equal turns.
float DegreesBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

struct SceneryTest : testing::Test {
  Engine engine;
  HeadlessDriver driver{engine, kFrame};
};

TEST_F(SceneryTest, RotateOvertimeSpinsAboutTheWorldZEulerAngle) {
  GameObject* parent = GameObject::Create("Turntable");
  parent->transform().SetEulerAngles({0, 45, 0});
  GameObject* fan = GameObject::Create("Fan", &parent->transform());
  fan->transform().SetEulerAngles({10, 30, 0});
  auto* spin = fan->AddComponent<RotateOvertime>();
  EXPECT_EQ(spin->rotateSpeed, 360.0f);
  // The speed is in degrees a second. At the default 360 a one-second step would end where it
  // began and prove nothing; at 90 it gives 90, and 270 after three seconds.
  spin->rotateSpeed = 90;
  driver.Advance(1);
  EXPECT_LT(DegreesBetween(fan->transform().rotation(), Quaternion::Euler(10, 30, 90)), 0.05f);
  driver.Advance(2);
  EXPECT_LT(DegreesBetween(fan->transform().rotation(), Quaternion::Euler(10, 30, 270)), 0.05f);
}

TEST_F(SceneryTest, RotateOvertime2TurnsEachLocalAxisOnItsOwnThroughEveryQuarter) {
  GameObject* sign = GameObject::Create("Sign");
  auto* turn = sign->AddComponent<RotateOvertime2>();
  turn->rotateSpeed = {90, 30, 0};
  // Past x = 90 the rotation reads back as another Euler triple; the turn must not follow it.
  for (int second = 1; second <= 4; ++second) {
    driver.Advance(1);
    // Built from the running totals, not from angles read back: after four seconds it is
    // Euler(360, 120, 0), the same orientation as (0, 120, 0).
    const Quaternion expected = Quaternion::Euler(90.0f * second, 30.0f * second, 0);
    EXPECT_LT(DegreesBetween(sign->transform().localRotation(), expected), 0.05f) << "after " << second << " s";
  }
  // Turned by someone else: it carries on from there.
  sign->transform().SetLocalEulerAngles({0, 0, 0});
  turn->rotateSpeed = {0, 0, 45};
  driver.Advance(1);
  // Had the turn kept its own earlier angles, the 120 degrees about y would still show here.
  EXPECT_LT(DegreesBetween(sign->transform().localRotation(), Quaternion::Euler(0, 0, 45)), 0.05f);
}

TEST_F(SceneryTest, TargetCamFacesTheTargetWhereItStandsThisFrame) {
  GameObject* board = GameObject::Create("Board");
  GameObject* camera = GameObject::Create("Camera");
  camera->transform().SetPosition({0, 10, -10});
  board->AddComponent<TargetCam>()->target = camera;
  Tween::Move(&camera->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
  // The move takes 32 frames, so the last eight check a target at rest.
  for (int frame = 0; frame < 40; ++frame) {
    driver.Frame();
    const Vector3 to_camera = (camera->transform().position() - board->transform().position()).normalized();
    // Tight enough to catch aiming one frame late: with the board at the origin, the camera passes
    // about 8.2 away at 0.54 a frame, and a late aim would give about 0.998.
    ASSERT_GT(Vector3::Dot(board->transform().forward(), to_camera), 0.9999f) << "frame " << frame;
  }
  const Quaternion facing = board->transform().rotation();
  GameObject::Destroy(camera);
  driver.Frames(2);
  EXPECT_EQ(board->transform().rotation(), facing) << "a destroyed target leaves it as it is";
}

TEST_F(SceneryTest, SunColorTintsTheLightAndTheSkysTintOrSkyTintAndGround) {
  const ColorGradient black_to_white({{1, Color::White()}, {0, Color::Black()}});  // keys in any order
  // A single key gives the same blue at every time of day.
  const ColorGradient ground({{0.5f, Color{0, 0, 1, 1}}});
  GameObject* sun = GameObject::Create("Sun");
  Light* light = sun->AddComponent<Light>();
  auto* tint = sun->AddComponent<SunColor>();
  tint->light = light;
  tint->lightColorGradient = black_to_white;
  tint->skyboxColorGradient = black_to_white;
  tint->skyboxGroundColorGradient = ground;

  const struct {
    const char* name;
    bool hasTint, hasSkyTint;
    const char* tinted;      // the property that takes the sky colour, or null
    const char* untouched;   // one that must keep its value, or null
  } skies[] = {
      {"_Tint only", true, false, "_Tint", nullptr},
      {"both", true, true, "_Tint", "_SkyTint"},
      {"_SkyTint only", false, true, "_SkyTint", nullptr},
      {"neither", false, false, nullptr, nullptr},
  };
  // Its green of 0.6 is far from the 0.25 the gradient gives, so a property that was written and
  // one left alone cannot be confused.
  const Color marker{0.3f, 0.6f, 0.9f, 1};
  for (const auto& sky : skies) {
    // A new material for each sky, so no property carries over from the case before.
    tint->skyMaterial = MakeMaterial(ShaderKind::Unlit);
    if (sky.hasTint) tint->skyMaterial->SetColor("_Tint", marker);
    if (sky.hasSkyTint) tint->skyMaterial->SetColor("_SkyTint", marker);
    tint->dayNight = 0.25f;
    driver.Frame();
    EXPECT_NEAR(light->color.r, 0.25f, 1e-5f) << sky.name;
    EXPECT_NEAR(light->color.b, 0.25f, 1e-5f) << sky.name;
    if (sky.tinted) {
      EXPECT_NEAR(tint->skyMaterial->GetColor(sky.tinted).g, 0.25f, 1e-5f) << sky.name;
    }
    if (sky.untouched) {
      EXPECT_EQ(tint->skyMaterial->GetColor(sky.untouched), marker) << sky.name;
    }
    EXPECT_EQ(sky.hasTint || sky.hasSkyTint, tint->skyMaterial->HasProperty("_Tint") ||
                                                 tint->skyMaterial->HasProperty("_SkyTint"))
        << sky.name << ": no tint property is made up";
    // The fallback is clear, so reading blue shows that the ground colour was written, for all
    // four skies.
    EXPECT_EQ(tint->skyMaterial->GetColor("_GroundColor", Color::Clear()), (Color{0, 0, 1, 1})) << sky.name;
  }

  tint->dayNight = 1.7f;  // beyond the day: held at its end
  driver.Frame();
  EXPECT_EQ(light->color, Color::White());
}

}  // namespace
}  // namespace gridlot
