/*
 * Checks the tween library by running an engine in fixed 0.05 s frames and comparing positions,
 * values and callback logs with results worked out by hand. A tween is created through a static
 * Tween function, configured by chained calls on its handle, and stepped by the TweenManager once
 * per frame until it completes or is killed. The later tests place tweens on the timeline of a
 * sequence, which then drives them as children. Callbacks capture test locals by reference, so
 * those locals must outlive the tween. In-between values are compared with a tolerance, but end
 * values often exactly, because a finished tween must land on its target without rounding error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/tween.h"

namespace gridlot {
namespace {

// Durations are mostly multiples of this, so a time converts directly into frames: 0.5 s is ten
// frames, and the half-way point falls on the fifth.
constexpr float kFrame = 0.05f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Runs a one-shot action from Update or LateUpdate of the next frame.
class FrameHook : public Component {
 public:
  std::function<void()> inUpdate, inLateUpdate;
  void Update() override { RunOnce(inUpdate); }
  void LateUpdate() override { RunOnce(inLateUpdate); }

 private:
  static void RunOnce(std::function<void()>& action) {
    if (!action) return;
    // The action is moved out and the member cleared before the call, so the action can install a
    // new hook without destroying itself while it runs. The explicit reset is needed because a
    // moved-from std::function is not guaranteed to be empty.
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};

// Stands in for a UI opacity group: a component whose alpha a fade writes.
class Opacity : public Component {
 public:
  float alpha = 1;
};

struct TweenTest : testing::Test {
  Engine engine;
  HeadlessDriver driver{engine, kFrame};
  GameObject* object = GameObject::Create("box");
  // Initialised from object, so it must be declared after it. Both pointers dangle once a test has
  // destroyed the object.
  Transform* transform = &object->transform();
};

TEST_F(TweenTest, MoveSetsTheEndValueExactlyAndCompletesOnce) {
  const Vector3 end{0.3f, 1.7f, -2.9f};
  int completions = 0;
  Vector3 seen_at_completion;
  TweenHandle move = Tween::Move(transform, end, 0.5f).OnComplete([&] {
    ++completions;
    seen_at_completion = transform->position();
  });
  driver.Frames(5);  // half way; the default ease is OutQuad: 0.75 of the way
  // OutQuad at t = 0.5 gives 1 - 0.5 * 0.5 = 0.75.
  ExpectNear(transform->position(), end * 0.75f);
  EXPECT_TRUE(move.IsPlaying());
  driver.Frames(5);
  EXPECT_EQ(transform->position(), end);
  // The final value is written before OnComplete runs, so a callback can rely on seeing the target
  // in its end state.
  EXPECT_EQ(seen_at_completion, end);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(move.IsActive());
  driver.Frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, EaseIsAppliedAtTheMidpoint) {
  const struct {
    Ease ease;
    float midpoint;
  } cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutCubic, 0.875f},
               {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f}};
  for (const auto& test_case : cases) {
    // Lies outside the range of 10 to 20, so a setter that was never called shows up as a failure.
    float value = -1;
    Tween::Value(10.0f, 20.0f, 0.4f, [&](float v) { value = v; }).SetEase(test_case.ease);
    driver.Frames(4);
    EXPECT_NEAR(value, 10.0f + 10.0f * test_case.midpoint, 1e-4f) << EaseName(test_case.ease);
    driver.Frames(4);
    EXPECT_EQ(value, 20.0f) << EaseName(test_case.ease);
  }
}

TEST_F(TweenTest, FirstStepComesWithTheNextFrameUpdate) {
  auto* hook = object->AddComponent<FrameHook>();
  std::vector<float> from_update, from_late_update;
  driver.Frame();  // Start runs
  // The tween step lies between Update and LateUpdate. A tween made in Update is therefore moved
  // in the same frame, while one made in LateUpdate has missed that frame's step.
  hook->inUpdate = [&] { Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { from_update.push_back(v); }).SetEase(Ease::Linear); };
  hook->inLateUpdate = [&] {
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { from_late_update.push_back(v); }).SetEase(Ease::Linear);
  };
  driver.Frame();
  // Made in Update: stepped by this frame's FrameUpdate, by the whole frame.
  ASSERT_EQ(from_update.size(), 1u);
  // With a linear ease from 0 to 1 over one second, the value equals the elapsed time, which makes
  // the size of the first step directly visible.
  EXPECT_NEAR(from_update[0], kFrame, 1e-6f);
  // Made in LateUpdate: nothing yet.
  EXPECT_TRUE(from_late_update.empty());
  driver.Frame();
  ASSERT_EQ(from_late_update.size(), 1u);
  EXPECT_NEAR(from_late_update[0], kFrame, 1e-6f);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItHasPassed) {
  transform->SetPosition({1, 0, 0});
  Tween::Move(transform, {3, 0, 0}, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
  // Five frames are 0.25 s, just short of the delay.
  driver.Frames(5);
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
  transform->SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
  driver.Frames(3);
  // Now 0.4 s have passed, 0.1 s of them after the delay. That is half of the 0.2 s move from x =
  // 2 to x = 3, so x is 2.5. A start value captured at creation would have given 2.
  ExpectNear(transform->position(), {2.5f, 0, 0});
  driver.Frames(2);
  EXPECT_EQ(transform->position(), Vector3(3, 0, 0));
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStart) {
  std::vector<float> values;
  bool completed = false;
  Tween::Value(0.0f, 1.0f, 0.2f, [&](float v) { values.push_back(v); })
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Restart)
      .OnComplete([&] { completed = true; });
  driver.Frames(12);
  // A loop lasts four frames. At a loop boundary the restarted value 0 is written instead of 1, so
  // the end value appears only once, when the last loop finishes.
  const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  ASSERT_EQ(values.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, YoyoReturnsExactlyToTheStart) {
  const Vector3 start{0.1f, 0.2f, 0.3f};
  transform->SetLocalScale(start);
  std::vector<float> heights;
  Tween::Scale(transform, Vector3{1.7f, 2.3f, 0.9f}, 0.3f)
      .SetEase(Ease::OutCubic)
      .SetLoops(2, LoopType::Yoyo)
      .OnUpdate([&] { heights.push_back(transform->localScale().y); });
  driver.Frames(6);
  EXPECT_EQ(heights[5], 2.3f);  // the far end, exactly, at the turn
  driver.Frames(6);
  EXPECT_EQ(transform->localScale(), start);
  // The way back retraces the way out.
  ASSERT_EQ(heights.size(), 12u);
  // The turn comes at 0.3 s, index 5. Index 6 at 0.35 s must then match index 4 at 0.25 s, and so
  // on down to index 10, which matches index 0.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(heights[6 + i], heights[4 - i], 1e-5f) << i;
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingUntilKilled) {
  float saturation = 0;
  TweenHandle pulse = Tween::Value(0.0f, 6.0f, 1.0f, [&](float v) { saturation = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(-1, LoopType::Yoyo);
  driver.Frames(30);  // 1.5 s: half way back
  EXPECT_NEAR(saturation, 3.0f, 1e-3f);
  // At 11.5 s the tween is well beyond its first loops and must still be playing.
  driver.Frames(200);
  EXPECT_TRUE(pulse.IsPlaying());
  pulse.Kill();
  const float frozen = saturation;
  driver.Frames(5);
  EXPECT_EQ(saturation, frozen);
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrderOnce) {
  std::vector<std::string> log;
  Tween::Value(0.0f, 1.0f, 0.1f, [&](float v) { log.push_back("value " + std::to_string(v)); })
      .SetEase(Ease::Linear)
      .OnUpdate([&] { log.push_back("update"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  driver.Frames(4);
  // Two frames finish the tween and the other two add nothing. OnKill follows OnComplete because a
  // completed tween is killed automatically unless SetAutoKill(false) was called.
  EXPECT_EQ(log, (std::vector<std::string>{"value 0.500000", "update", "value 1.000000", "update", "complete", "kill"}));
}

TEST_F(TweenTest, ChainedTweensStartFromTheEndOfTheFirst) {
  // The bounce-in of a car: to 0.5 linearly, then on to 1 with an overshoot.
  float highest = 0;
  int second_completions = 0;
  Tween::Scale(transform, 0.5f, 0.15f).SetEase(Ease::Linear).OnComplete([&] {
    EXPECT_EQ(transform->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Creating a tween inside a completion callback adds to the manager while it is stepping. The
    // new tween reads its start value here, after the first has written 0.5, and waits for the
    // next frame to move.
    Tween::Scale(transform, 1.0f, 0.35f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { highest = std::max(highest, transform->localScale().x); })
        .OnComplete([&] { ++second_completions; });
  });
  driver.Frames(3);
  EXPECT_EQ(transform->localScale().x, 0.5f);
  driver.Frames(7);
  EXPECT_EQ(transform->localScale(), Vector3::one());
  // The overshoot of OutBack is about a tenth of the distance, here 0.1 * 0.5, so the scale peaks
  // near 1.05. The limit of 1.02 leaves room for frames that miss the exact peak.
  EXPECT_GT(highest, 1.02f);
  EXPECT_EQ(second_completions, 1);
}

TEST_F(TweenTest, KillByTargetStopsWithoutCompleting) {
  GameObject* other = GameObject::Create("other");
  int completions = 0, kills = 0;
  Tween::Move(transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Tween::Scale(transform, 3.0f, 1.0f).OnComplete([&] { ++completions; });
  TweenHandle untouched = Tween::Move(&other->transform(), {0, 5, 0}, 0.2f);
  driver.Frames(2);
  const Vector3 stopped_at = transform->position();
  // Returns how many tweens were ended: the move and the scale, but not the one on the other
  // object. Only the move has an OnKill, hence a single kill below.
  EXPECT_EQ(Tween::Kill(transform), 2);
  driver.Frames(10);
  EXPECT_EQ(transform->position(), stopped_at);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(untouched.IsActive());
  EXPECT_EQ(other->transform().position(), Vector3(0, 5, 0));
  // Killed tweens are no longer found through their target, so a second call finds none.
  EXPECT_EQ(Tween::Kill(transform), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int completions = 0;
  TweenHandle move = Tween::Move(transform, {4, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  driver.Frame();
  // Passing true writes the end value and runs OnComplete before the tween ends; a plain Kill
  // leaves the value where it was and skips that callback.
  move.Kill(true);
  EXPECT_EQ(transform->position(), Vector3(4, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, FadeTargetsItsComponent) {
  auto* opacity = object->AddComponent<Opacity>();
  // The getter and setter are opaque to the library, so the component is passed as well. It is the
  // key by which IsTweening and Kill find the fade.
  Tween::Fade(opacity, [opacity] { return opacity->alpha; }, [opacity](float a) { opacity->alpha = a; }, 0.0f, 0.2f);
  driver.Frame();
  EXPECT_LT(opacity->alpha, 1.0f);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(opacity));
  EXPECT_FALSE(TweenManager::Instance().IsTweening(transform));
  EXPECT_EQ(Tween::Kill(opacity), 1);
  // Killing the object's transform tweens leaves the fade's kind alone and vice versa.
  Tween::Fade(opacity, [opacity] { return opacity->alpha; }, [opacity](float a) { opacity->alpha = a; }, 0.0f, 0.2f);
  EXPECT_EQ(Tween::Kill(transform), 0);
  driver.Frames(4);
  EXPECT_EQ(opacity->alpha, 0.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutTouchingThem) {
  GameObject* child = GameObject::Create("child", transform);
  bool parent_killed = false;
  TweenHandle parent_move = Tween::Move(transform, {5, 0, 0}, 1.0f).OnKill([&] {
    parent_killed = true;
    EXPECT_EQ(object->name, "box");  // still readable while it is being destroyed
  });
  // The child has its own tween, which must end too, because destroying the parent takes its
  // children with it.
  TweenHandle child_spin = Tween::Rotate(&child->transform(), Vector3{0, 90, 0}, 1.0f);
  driver.Frame();
  GameObject::Destroy(object);
  driver.Frame();
  EXPECT_TRUE(parent_killed);
  EXPECT_FALSE(parent_move.IsActive());
  EXPECT_FALSE(child_spin.IsActive());
  // Thirty frames are 1.5 s, longer than either tween, so one that survived would have kept
  // writing to its target for many steps.
  driver.Frames(30);  // under a memory checker, any touch of the freed objects shows here
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, ComponentDestroyedOnItsOwnStopsTheFade) {
  auto* opacity = object->AddComponent<Opacity>();
  int writes = 0;
  Tween::Fade(
      opacity, [opacity] { return opacity->alpha; },
      [opacity, &writes](float a) {
        ++writes;
        opacity->alpha = a;
      },
      0.0f, 1.0f);
  driver.Frames(2);
  ASSERT_EQ(writes, 2);
  GameObject::Destroy(opacity);
  driver.Frame();  // the component is freed at the end of this frame; this step still runs
  // Counted after the frame of the destruction, since that frame may still write once. The fade
  // lasts 20 frames, so without a stop the next five would raise the count.
  const int writes_before_free = writes;
  driver.Frames(5);
  EXPECT_EQ(writes, writes_before_free);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Time::SetTimeScale(0);
  GameObject* other = GameObject::Create("other");
  bool unscaled_done = false;
  Tween::Move(transform, {1, 0, 0}, 0.2f).SetUpdate(TweenTime::Unscaled).OnComplete([&] { unscaled_done = true; });
  TweenHandle scaled = Tween::Move(&other->transform(), {1, 0, 0}, 0.2f);
  // Four frames complete the 0.2 s in real time, while the scaled tween gets steps of zero length
  // and stays active at its start.
  driver.Frames(4);
  EXPECT_TRUE(unscaled_done);
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
  EXPECT_EQ(other->transform().position(), Vector3::zero());
  EXPECT_TRUE(scaled.IsActive());
  Time::SetTimeScale(2);
  // At double speed a frame is worth 0.1 s, so two frames cover the whole 0.2 s.
  driver.Frames(2);  // twice as fast
  EXPECT_EQ(other->transform().position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, EndedHandlesAreInertEvenWhenTheirRecordIsReused) {
  int first_completions = 0;
  TweenHandle first = Tween::Move(transform, {1, 0, 0}, 0.1f).OnComplete([&] { ++first_completions; });
  first.Kill();
  TweenHandle second = Tween::Move(transform, {2, 0, 0}, 0.1f);
  // Both handles share an index, so the index alone cannot tell them apart. The calls below must
  // still recognise the first handle as ended and leave the second tween untouched.
  EXPECT_EQ(second.index, first.index);  // the pool handed the record out again
  first.Kill();
  first.Pause();
  // Setters on an ended handle still return something that can be chained, so callers need not
  // test the handle first. The callback is dropped and must not attach to the second tween.
  first.SetEase(Ease::InBounce).OnComplete([&] { ++first_completions; });
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  driver.Frames(2);
  EXPECT_EQ(transform->position(), Vector3(2, 0, 0));
  EXPECT_EQ(first_completions, 0);
  TweenHandle empty;
  empty.Kill();
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  int created_steps = 0;
  // Declared before the tween is made so that the callback can capture it by reference and find
  // the assigned handle when it runs.
  TweenHandle self;
  self = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
    self.Kill();
    Tween::Value(0.0f, 1.0f, 0.1f, [&](float) { ++created_steps; });
  });
  driver.Frame();
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(created_steps, 0);  // made during the step: first stepped next frame
  driver.Frames(3);
  // The new tween takes two frames for its 0.1 s; the third frame adds no step because it has
  // already ended.
  EXPECT_EQ(created_steps, 2);
}

TEST_F(TweenTest, PausePlayCompleteAndRestart) {
  int completions = 0;
  TweenHandle move = Tween::Move(transform, {2, 0, 0}, 0.2f)
                         .SetEase(Ease::Linear)
                         .SetAutoKill(false)
                         .OnComplete([&] { ++completions; });
  driver.Frame();
  move.Pause();
  driver.Frames(5);
  // Only the one frame before the pause counts: 0.05 s of 0.2 s is a quarter of the way to x = 2.
  ExpectNear(transform->position(), {0.5f, 0, 0});
  EXPECT_FALSE(move.IsPlaying());
  move.Play();
  driver.Frames(3);
  EXPECT_EQ(transform->position(), Vector3(2, 0, 0));
  EXPECT_TRUE(move.IsComplete());
  EXPECT_TRUE(move.IsActive());  // kept for a restart
  // Writes the start value at once, without waiting for a frame, and the second run calls
  // OnComplete again, giving two completions in all.
  move.Restart();
  EXPECT_EQ(transform->position(), Vector3::zero());
  driver.Frames(2);
  ExpectNear(transform->position(), {1, 0, 0});
  move.Complete();
  EXPECT_EQ(transform->position(), Vector3(2, 0, 0));
  EXPECT_EQ(completions, 2);
  move.Kill();
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, RotationsTakeTheShortWay) {
  transform->SetEulerAngles({0, 350, 0});
  Tween::Rotate(transform, Vector3{0, 10, 0}, 0.2f).SetEase(Ease::Linear);
  driver.Frames(2);
  // Half way from 350 to 10 degrees is 0. Interpolating the plain angles would pass through 180
  // instead.
  EXPECT_LT(Quaternion::Angle(transform->rotation(), Quaternion::identity()), 0.01f);
  driver.Frames(2);
  EXPECT_LT(Quaternion::Angle(transform->rotation(), Quaternion::Euler(0, 10, 0)), 0.01f);

  // A quaternion target: half way is half the arc.
  transform->SetRotation(Quaternion::identity());
  Tween::Rotate(transform, Quaternion::Euler(0, 90, 0), 0.2f).SetEase(Ease::Linear);
  driver.Frames(2);
  EXPECT_NEAR(Quaternion::Angle(transform->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
  driver.Frames(2);
  EXPECT_EQ(transform->rotation(), Quaternion::Euler(0, 90, 0));

  // Relative: a half turn about the vertical from where it stands.
  Tween::Rotate(transform, Vector3{0, 180, 0}, 0.1f).SetRelative();
  driver.Frames(2);
  // The turn is added to the 90 degrees left by the previous tween, giving 270.
  EXPECT_LT(Quaternion::Angle(transform->rotation(), Quaternion::Euler(0, 270, 0)), 0.01f);
}

TEST_F(TweenTest, LocalTweensMoveWithinTheParent) {
  GameObject* child = GameObject::Create("child", transform);
  transform->SetPosition({10, 0, 0});
  Tween::LocalMove(&child->transform(), {0, 0, 1}, 0.1f);
  Tween::LocalRotate(&child->transform(), Vector3{0, 90, 0}, 0.1f);
  driver.Frames(2);
  EXPECT_EQ(child->transform().localPosition(), Vector3(0, 0, 1));
  ExpectNear(child->transform().position(), {10, 0, 1});
  // Local tweens work in the parent's space: the local position ends at z = 1, and the parent's
  // offset of 10 shows up only in the world position.
  EXPECT_LT(Quaternion::Angle(child->transform().localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweenTest, FromJumpsToTheStartAtOnce) {
  // The value given to Scale stays the end; From replaces the start and applies it immediately, so
  // the object is not seen at full size before the first step.
  Tween::Scale(transform, 1.0f, 0.2f).From(0.0f).SetEase(Ease::Linear);
  EXPECT_EQ(transform->localScale(), Vector3::zero());
  driver.Frame();
  ExpectNear(transform->localScale(), {0.25f, 0.25f, 0.25f});
  driver.Frames(3);
  EXPECT_EQ(transform->localScale(), Vector3::one());
}

TEST_F(TweenTest, ScaleAxisLeavesTheOtherAxes) {
  transform->SetLocalScale({2, 0.01f, 3});
  Tween::ScaleAxis(transform, Axis::Y, 1.0f, 0.22f).SetEase(Ease::OutQuart);
  driver.Frame();
  transform->SetLocalScale({5, transform->localScale().y, 3});  // someone else changes x meanwhile
  driver.Frames(5);
  // The x of 5 set during the tween survives, so a step writes y and keeps whatever the other axes
  // hold at that moment. The 0.22 s run out in the fifth frame, and the sixth changes nothing.
  EXPECT_EQ(transform->localScale(), Vector3(5, 1, 3));
}

TEST_F(TweenTest, PathRunsAtEvenSpeedThroughEveryPoint) {
  // Start, two control points, end: segments of length 2, 1 and 1, 0.1 s per unit.
  const Vector3 points[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}};
  Tween::Path(transform, points, 0.4f).SetEase(Ease::Linear);
  driver.Frames(4);  // half the length: the end of the long first segment
  ExpectNear(transform->position(), {2, 0, 0});
  driver.Frame();
  // After 0.25 s the object has covered 2.5 of 4 units: 2 along the first segment and half of the
  // second. Equal time per segment would put it elsewhere.
  ExpectNear(transform->position(), {2, 0.5f, 0});
  driver.Frames(3);
  EXPECT_EQ(transform->position(), Vector3(3, 1, 0));

  // A path that does not begin where the object stands starts from the object.
  transform->SetPosition({0, 0, -1});
  Tween::Path(transform, {{0, 0, 0}, {0, 0, 1}}, 0.2f).SetEase(Ease::Linear);
  driver.Frame();
  // Starting from the object adds a segment, so the path is 2 units long. A quarter of the time
  // covers 0.5 units, from z = -1 to -0.5.
  ExpectNear(transform->position(), {0, 0, -0.5f});
  driver.Frames(3);
  EXPECT_EQ(transform->position(), Vector3(0, 0, 1));
}

TEST_F(TweenTest, PunchSwingsOutAndEndsWhereItStarted) {
  std::vector<float> sizes;
  Tween::PunchScale(transform, Vector3{0.3f, 0.3f, 0.3f}, 0.1f, 1).OnUpdate([&] {
    sizes.push_back(transform->localScale().x);
  });
  driver.Frames(2);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NEAR(sizes[0], 1.3f, 1e-5f);  // full punch at the middle
  EXPECT_EQ(transform->localScale(), Vector3::one());

  // Many swings: alternating sides, shrinking, back at the start.
  std::vector<float> offsets;
  // Ten swings in 20 frames leave two frames for each, enough to catch both sides. The first
  // offset is large and positive, and the lowest must be clearly negative.
  Tween::PunchPosition(transform, Vector3{0, 1, 0}, 1.0f, 10).SetEase(Ease::Linear).OnUpdate([&] {
    offsets.push_back(transform->localPosition().y);
  });
  driver.Frames(20);
  EXPECT_GT(offsets[0], 0.5f);
  EXPECT_LT(*std::min_element(offsets.begin(), offsets.end()), -0.3f);
  EXPECT_EQ(transform->localPosition(), Vector3::zero());
}

TEST_F(TweenTest, CountStepsThroughWholeNumbers) {
  std::vector<int> shown;
  Tween::Count(5, 7, 0.5f, [&](int value) {
    // Stores a number only when it changes, so the comparison checks the order of the numbers and
    // not how many frames each one lasted.
    if (shown.empty() || shown.back() != value) shown.push_back(value);
  }).SetEase(Ease::Linear);
  driver.Frames(10);
  EXPECT_EQ(shown, (std::vector<int>{5, 6, 7}));
}

TEST_F(TweenTest, VectorAndColourValuesAndGetterSetterProperties) {
  Color tint = Color::White();
  Tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color::Clear(), 0.1f);
  Vector3 anchor;
  Tween::Value(Vector3{0, 0, 0}, Vector3{4, -2, 1}, 0.1f, [&](Vector3 v) { anchor = v; }).SetEase(Ease::Linear);
  float alpha = 0.25f;
  // With SetRelative the 0.5 is a distance and not a target: 0.25 + 0.5 ends at 0.75, passing 0.5
  // half way.
  Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.5f, 0.1f).SetRelative().SetEase(Ease::Linear);
  driver.Frame();
  ExpectNear(anchor, {2, -1, 0.5f});
  EXPECT_NEAR(alpha, 0.5f, 1e-6f);
  driver.Frame();
  EXPECT_EQ(tint, Color::Clear());
  EXPECT_EQ(anchor, Vector3(4, -2, 1));
  EXPECT_EQ(alpha, 0.75f);
}

// Sequences --------------------------------------------------------------------------------

struct SequenceTest : TweenTest {
  std::vector<std::string> log;
  // The frame number in front turns the log into a timeline, so one comparison checks both the
  // order and the moment of each callback.
  void Note(const std::string& what) { log.push_back(std::to_string(engine.time().frameCount) + " " + what); }
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTheirTimes) {
  GameObject* second = GameObject::Create("second");
  SequenceHandle sequence = Tween::Sequence();
  // Append puts a child at the current end and Join starts it together with the previous one. The
  // first move covers 0 to 0.2 s and the scale 0 to 0.1 s; the interval runs to 0.3 s, where the
  // callback fires in frame 6, and the second move ends at 0.5 s. InsertCallback names its time
  // outright, so 0.05 s lands in frame 1.
  sequence.Append(Tween::Move(transform, {1, 0, 0}, 0.2f).OnComplete([&] { Note("move done"); }))
      .Join(Tween::Scale(transform, 2.0f, 0.1f).OnComplete([&] { Note("scale done"); }))
      .AppendInterval(0.1f)
      .AppendCallback([&] { Note("callback"); })
      .Append(Tween::Move(&second->transform(), {0, 1, 0}, 0.2f).OnComplete([&] { Note("second done"); }))
      .InsertCallback(0.05f, [&] { Note("early callback"); });
  sequence.OnComplete([&] { Note("sequence done"); });
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
  second->transform().SetPosition({0, 0, 7});  // the last move starts from wherever it is then
  driver.Frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"1 early callback", "2 scale done", "4 move done", "6 callback",
                                           "10 second done", "10 sequence done"}));
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
  EXPECT_EQ(transform->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(second->transform().position(), Vector3(0, 1, 0));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ChildrenRunInTimelineOrderWithinOneLongStep) {
  GameObject* marker = GameObject::Create("marker");
  SequenceHandle sequence = Tween::Sequence();
  sequence.Append(Tween::Move(transform, {1, 0, 0}, 0.1f).OnComplete([&] { Note("first"); }))
      .AppendCallback([&] { Note("between"); })
      .Append(Tween::Move(transform, {1, 5, 0}, 0.1f).OnComplete([&] { Note("second"); }))
      .Insert(0.0f, Tween::Move(&marker->transform(), {9, 9, 9}, 0.3f));
  // One third of a second exceeds the 0.3 s of the longest child. All children and callbacks fall
  // due in the same step, so their order must come from their times on the timeline and not from
  // the frames.
  driver.engine().Tick(1.0f / 3.0f);  // the whole sequence in one frame
  EXPECT_EQ(log, (std::vector<std::string>{"1 first", "1 between", "1 second"}));
  EXPECT_EQ(transform->position(), Vector3(1, 5, 0));  // the second move began at the first's end
  EXPECT_EQ(marker->transform().position(), Vector3(9, 9, 9));
}

TEST_F(SequenceTest, PrependPushesEverythingLater) {
  float value = 0;
  SequenceHandle sequence = Tween::Sequence();
  sequence.Append(Tween::Value(0.0f, 1.0f, 0.1f, [&](float v) { value = v; }))
      .Prepend(Tween::Move(transform, {1, 0, 0}, 0.1f))
      .PrependInterval(0.1f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.3f);
  driver.Frames(2);
  EXPECT_EQ(transform->position(), Vector3::zero());
  EXPECT_EQ(value, 0.0f);
  driver.Frames(2);
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
  EXPECT_EQ(value, 0.0f);
  driver.Frames(2);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildren) {
  int callbacks = 0;
  std::vector<float> xs;
  SequenceHandle sequence = Tween::Sequence();
  sequence.Append(Tween::Move(transform, {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
      .Append(Tween::Move(transform, {1, 1, 0}, 0.1f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; });
  sequence.SetLoops(2, LoopType::Restart).OnUpdate([&] { xs.push_back(transform->position().x); });
  driver.Frames(5);  // into the second loop: back near the start
  EXPECT_EQ(callbacks, 1);
  // A loop takes four frames, so frame 5 is half way through the first move again. The y of 1 left
  // by the second move must have been rewound to 0 as well.
  EXPECT_NEAR(transform->position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(transform->position().y, 0.0f, 1e-5f);
  driver.Frames(5);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(transform->position(), Vector3(1, 1, 0));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoSequenceReturnsToTheStart) {
  transform->SetPosition({0.3f, 0, 0});
  SequenceHandle sequence = Tween::Sequence();
  sequence.Append(Tween::Move(transform, {1, 0, 0}, 0.1f).SetEase(Ease::InCubic))
      .Append(Tween::Scale(transform, 2.0f, 0.1f));
  sequence.SetLoops(2, LoopType::Yoyo);
  driver.Frames(4);
  EXPECT_EQ(transform->localScale(), Vector3(2, 2, 2));
  // Playing backwards reverses the order of the children too, so the position must not change
  // until the scale is back at 1.
  driver.Frames(2);  // the scale unwinds first
  EXPECT_EQ(transform->localScale(), Vector3::one());
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
  driver.Frames(2);
  EXPECT_EQ(transform->position(), Vector3(0.3f, 0, 0));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ChildTargetDyingLeavesTheRestPlaying) {
  GameObject* icon = GameObject::Create("icon");
  bool done = false;
  SequenceHandle sequence = Tween::Sequence();
  sequence.Append(Tween::Move(&icon->transform(), {1, 0, 0}, 0.2f))
      .Join(Tween::Move(transform, {0, 2, 0}, 0.2f))
      .OnComplete([&] { done = true; });
  driver.Frame();
  GameObject::Destroy(icon);
  // The child on the destroyed icon drops out, but its place on the timeline does not stall the
  // sequence, which still completes and calls OnComplete.
  driver.Frames(5);
  EXPECT_TRUE(done);
  EXPECT_EQ(transform->position(), Vector3(0, 2, 0));
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenAndNestedHandlesAreRefused) {
  TweenHandle child = Tween::Move(transform, {1, 0, 0}, 1.0f);
  SequenceHandle sequence = Tween::Sequence();
  // The target is set on the sequence itself, which is what lets Tween::Kill(transform) find it
  // below.
  sequence.Append(child).SetTarget(transform);
  driver.Frame();
  child.Kill();  // belongs to the sequence: ignored
  EXPECT_TRUE(child.IsActive());
  // The count is 1 because the sequence is ended as a whole; its child goes with it and is not
  // counted separately.
  EXPECT_EQ(Tween::Kill(transform), 1);
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  SequenceHandle inner = Tween::Sequence();
  inner.Append(Tween::Move(transform, {1, 0, 0}, 0.1f)).AppendCallback([&] { Note("inner"); });
  SequenceHandle outer = Tween::Sequence();
  outer.AppendInterval(0.1f).Append(inner).AppendCallback([&] { Note("outer"); });
  driver.Frames(4);
  // The inner sequence starts after the 0.1 s interval and ends at 0.2 s, frame 4. Both callbacks
  // fall on that same moment, and the inner one, placed earlier, runs first.
  EXPECT_EQ(log, (std::vector<std::string>{"4 inner", "4 outer"}));
  EXPECT_EQ(transform->position(), Vector3(1, 0, 0));
}

// Uses no fixture because it needs two engines one after the other, with a handle that outlives
// the first.
TEST(TweenManagerLifetime, EachEngineGetsAFreshManager) {
  TweenHandle old_handle;
  {
    Engine engine;
    GameObject* object = GameObject::Create("a");
    old_handle = Tween::Move(&object->transform(), {1, 0, 0}, 1.0f);
    engine.Tick(0.1f);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
  }
  Engine engine;
  // Existing only looks the manager up, so it has to be asked before Instance, which creates one
  // on demand.
  EXPECT_EQ(TweenManager::Existing(), nullptr);
  EXPECT_FALSE(old_handle.IsActive());
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
  GameObject* object = GameObject::Create("b");
  TweenHandle fresh = Tween::Move(&object->transform(), {1, 0, 0}, 0.1f);
  // A handle from the first engine must not reach a tween of the second, even though both managers
  // hand out their own records.
  old_handle.Kill();
  EXPECT_TRUE(fresh.IsActive());
  engine.Tick(0.1f);
  EXPECT_EQ(object->transform().position(), Vector3(1, 0, 0));
}

}  // namespace
}  // namespace gridlot
