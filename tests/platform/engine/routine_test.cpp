/*
 * Runs coroutines on an owner component and checks in which frame each wait ends, what stops a
 * routine early and how the Invoke helpers behave. Routines append text to a shared log, often
 * stamped with the frame number, and the tests compare that log after the driver has run a known
 * number of frames. With 0.1 s frames, a wait of 0.3 s started at frame 0 ends at frame 3.
 * Starting a routine runs it up to its first wait before StartRoutine returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/invoke.h"

namespace gridlot {
namespace {

class Owner : public Component {};

struct RoutineTest : testing::Test {
  std::vector<std::string> log;  // declared first: outlives the engine's teardown
  Engine engine;
  HeadlessDriver driver{engine, 0.1f};  // 0.1 s frames make the timings easy to read
  // Creating the object takes no engine argument, so an engine must already exist; this member
  // therefore has to stay below engine.
  Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();

  std::string Stamp(const std::string& what) const {
    return what + "@" + std::to_string(engine.time().frameCount);
  }
};

TEST_F(RoutineTest, WaitsResumeInTheFirstFrameTheyAreMet) {
  // The fixture comes in as a parameter, not a capture. A coroutine copies its parameters into its
  // own frame, while captures stay in the lambda object, which must then outlive every suspended
  // routine made from it.
  auto routine = [](RoutineTest* t) -> Routine {
    t->log.push_back(t->Stamp("begin"));
    co_await WaitForNextFrame{};
    t->log.push_back(t->Stamp("next frame"));
    co_await WaitForSeconds{0.25f};  // 0.3 s is the first frame at or past 0.25 s
    t->log.push_back(t->Stamp("0.25 s"));
    co_await WaitForSeconds{0};  // still waits for a frame
    t->log.push_back(t->Stamp("0 s"));
  };
  owner->StartRoutine(routine(this));
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));  // ran at once, up to the first wait
  driver.Frames(6);
  // The 0.25 s wait begins in frame 1, so frames 2, 3 and 4 bring it to 0.1, 0.2 and 0.3 s, and it
  // resumes in frame 4.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "next frame@1", "0.25 s@4", "0 s@5"}));
}

TEST_F(RoutineTest, ScaledAndRealSecondsDiffer) {
  Time::SetTimeScale(0.5f);
  auto scaled = [](RoutineTest* t) -> Routine {
    co_await WaitForSeconds{0.3f};
    t->log.push_back(t->Stamp("scaled"));
  };
  auto real = [](RoutineTest* t) -> Routine {
    co_await WaitForSecondsRealtime{0.3f};
    t->log.push_back(t->Stamp("real"));
  };
  owner->StartRoutine(scaled(this));
  owner->StartRoutine(real(this));
  driver.Frames(8);
  // At half speed a 0.1 s frame adds only 0.05 s of scaled time, so 0.3 s takes six frames against
  // three in real time.
  EXPECT_EQ(log, (std::vector<std::string>{"real@3", "scaled@6"}));
}

TEST_F(RoutineTest, ConditionsAreTestedOncePerFrame) {
  int checks = 0;
  bool open = false;
  auto routine = [&]() -> Routine {
    co_await WaitUntil{[&] {
      ++checks;
      return open;
    }};
    log.push_back(Stamp("open"));
  };
  // The routine lambda captures locals by reference, so it and those locals must stay in scope
  // until the routine has finished.
  owner->StartRoutine(routine());
  driver.Frames(3);
  // Three frames give three checks: reaching the wait inside StartRoutine does not test the
  // condition, or the count would be 4.
  EXPECT_EQ(checks, 3);
  open = true;
  driver.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"open@4"}));
}

TEST_F(RoutineTest, NestedRoutinesRunAsChildren) {
  auto child = [](RoutineTest* t) -> Routine {
    t->log.push_back(t->Stamp("child begin"));
    co_await WaitForSeconds{0.2f};
    t->log.push_back(t->Stamp("child end"));
  };
  auto parent = [child](RoutineTest* t) -> Routine {
    t->log.push_back(t->Stamp("parent begin"));
    co_await child(t);
    t->log.push_back(t->Stamp("parent end"));
  };
  owner->StartRoutine(parent(this));
  driver.Frames(4);
  // No frame is lost at either end: the child starts in the frame the parent awaits it, and the
  // parent goes on in the frame the child ends.
  EXPECT_EQ(log, (std::vector<std::string>{"parent begin@0", "child begin@0", "child end@2", "parent end@2"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitingForARoutineStartedElsewhere) {
  auto worker = [](RoutineTest* t) -> Routine { co_await WaitForSeconds{0.3f}; };
  RoutineHandle handle = owner->StartRoutine(worker(this));
  auto waiter = [handle](RoutineTest* t) -> Routine {
    co_await WaitForRoutine(handle);
    t->log.push_back(t->Stamp("worker done"));
  };
  owner->StartRoutine(waiter(this));
  driver.Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"worker done@3"}));
}

TEST_F(RoutineTest, StoppingEndsOneOrAll) {
  auto ticker = [](RoutineTest* t, std::string name) -> Routine {
    while (true) {
      co_await WaitForNextFrame{};
      t->log.push_back(name);
    }
  };
  RoutineHandle a = owner->StartRoutine(ticker(this, "a"));
  owner->StartRoutine(ticker(this, "b"));
  driver.Frame();
  owner->StopRoutine(a);
  // The handle tests false once its routine has been stopped, so it doubles as a running check.
  EXPECT_FALSE(a);
  driver.Frame();
  owner->StopAllRoutines();
  driver.Frame();
  // Frame 1 logs both names, frame 2 only the survivor, and frame 3 nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(RoutineTest, SwitchingTheOwnerOffEndsItsRoutines) {
  auto ticker = [](RoutineTest* t) -> Routine {
    while (true) {
      co_await WaitForNextFrame{};
      t->log.push_back("tick");
    }
  };
  RoutineHandle handle = owner->StartRoutine(ticker(this));
  driver.Frame();
  owner->gameObject()->SetActive(false);
  EXPECT_FALSE(engine.IsRoutineRunning(handle));
  owner->gameObject()->SetActive(true);
  // Switching the object on again does not revive the routine; the single tick from before remains
  // the only one.
  driver.Frames(2);
  EXPECT_EQ(log.size(), 1u);
  // A routine cannot start on a switched-off owner.
  owner->SetEnabled(false);
  EXPECT_FALSE(owner->StartRoutine(ticker(this)));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyItsOwner) {
  auto self_stopping = [](RoutineTest* t) -> Routine {
    co_await WaitForNextFrame{};
    t->owner->StopAllRoutines();
    t->log.push_back("after stop");  // the frame ends at the next wait
    co_await WaitForNextFrame{};
    t->log.push_back("never");
  };
  owner->StartRoutine(self_stopping(this));
  driver.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after stop"}));

  auto destroying = [](RoutineTest* t) -> Routine {
    co_await WaitForNextFrame{};
    GameObject::Destroy(t->owner->gameObject());
    co_await WaitForNextFrame{};
    t->log.push_back("never");
  };
  owner->StartRoutine(destroying(this));
  driver.Frames(3);
  // The one entry is "after stop" from the first half, so the destroying routine never got past
  // its second wait.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, FixedStepWaitsResumeAfterThePhysicsStep) {
  HeadlessDriver fast(engine, 0.01f);  // a physics step every second frame
  auto routine = [](RoutineTest* t) -> Routine {
    co_await WaitForFixedUpdate{};
    t->log.push_back(t->Stamp("step") + (t->engine.time().inFixedStep ? " in step" : ""));
  };
  owner->StartRoutine(routine(this));
  fast.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"step@2 in step"}));
}

TEST_F(RoutineTest, InvokeHelpers) {
  owner->StartRoutine([](RoutineTest*) -> Routine { co_return; }(this));
  Invoke(owner, [this] { log.push_back(Stamp("invoke")); }, 0.2f);
  Invoke(owner, [this] { log.push_back(Stamp("invoke 0")); }, 0);
  InvokeRealtime(owner, [this] { log.push_back(Stamp("realtime 0")); }, 0);
  InvokeAndWaitForAds(owner, [this] { log.push_back(Stamp("ads 0")); }, 0);
  // A zero delay means different things here: Invoke and InvokeRealtime still wait for the next
  // frame, while InvokeAndWaitForAds calls the action before it returns.
  EXPECT_EQ(log, (std::vector<std::string>{"ads 0@0"}));  // only this one runs at once
  driver.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"ads 0@0", "invoke 0@1", "realtime 0@1", "invoke@2"}));
}

TEST_F(RoutineTest, InvokeAndWaitForAdsCountsOnlyAdFreeFrames) {
  InvokeAndWaitForAds(owner, [this] { log.push_back(Stamp("done")); }, 0.3f);
  driver.Frame();            // 0.1
  FullScreenAdFlag::Set(true);
  driver.Frames(5);          // an ad: no time counts
  FullScreenAdFlag::Set(false);
  driver.Frame();            // 0.2
  EXPECT_TRUE(log.empty());
  driver.Frame();            // 0.3
  // Frame 1 counts, frames 2 to 6 fall under the ad, and frames 7 and 8 bring the total to 0.3 s.
  EXPECT_EQ(log, (std::vector<std::string>{"done@8"}));
}

TEST_F(RoutineTest, InvokeIsStoppedWithItsOwner) {
  RoutineHandle handle = Invoke(owner, [this] { log.push_back("ran"); }, 0.1f);
  EXPECT_TRUE(engine.IsRoutineRunning(handle));
  owner->StopAllRoutines();
  InvokeRealtime(owner, [this] { log.push_back("ran"); }, 0.1f);
  owner->gameObject()->SetActive(false);
  driver.Frames(3);
  // Both actions log the same text, so an empty log proves that StopAllRoutines ended the first
  // and deactivating the object ended the second.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace gridlot

namespace gridlot {
namespace {

// A condition captured by value is released once, whatever the compiler does with the
// temporaries of a co_await expression.
TEST_F(RoutineTest, BracedConditionWaitsReleaseTheirCapturesOnce) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
  GTEST_SKIP() << "g++ 12 miscompiles temporaries inside co_await; the project builds with clang++";
#endif
  auto shared = std::make_shared<int>(0);
  auto routine = [](std::shared_ptr<int> flag, RoutineTest* t) -> Routine {
    co_await WaitUntil{[flag] { return *flag == 1; }};
    co_await WaitWhile{[flag] { return *flag == 1; }};
    t->log.push_back("done");
  };
  owner->StartRoutine(routine(shared, this));
  driver.Frame();
  *shared = 1;
  driver.Frame();
  *shared = 2;
  driver.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
  // Only the local pointer is left: the parameter copy in the coroutine frame and the copies in
  // both conditions are gone. A missed release would leave the count above 1.
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
}  // namespace gridlot
