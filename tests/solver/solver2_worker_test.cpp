/*
 * Exercises the solver's threaded path from request to answer. `Solve` starts a search on the
 * thread pool, the finished answer waits in the main-thread queue, and the recording hooks fill an
 * `Answer` once that queue is run. The pool and the queue are shared by the whole process, so the
 * fixture empties the queue around each test and `NextFrame` waits for the worker before running
 * it. The cases cover a normal answer, a refused second request, faulty snapshots, a destroyed
 * solver and a solver driven by engine frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/thread_pool.h"
#include "solver/solver2.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

using solver_test::Answer;
using solver_test::LevelSketch;
using solver_test::RecordAnswer;

// The car at (3, 3) covers (3, 3) and (2, 3), shut in by the obstacle at (4, 3) and the other
// car's cell (1, 3). The car at (1, 2) has free cells on both sides in column 1, so it has to move
// first, which is why the hint is expected to name it.
LevelSketch SolvableLevel() {
  LevelSketch level({6, 8});
  level.Car({3, 3}, 90).Obstacle({4, 3});
  level.Car({1, 2}, 0).Obstacle({1, 0}).Obstacle({1, 6});
  return level;
}

struct SolverWorkerTest : testing::Test {
  void SetUp() override { MainThreadQueue::Instance().Clear(); }
  void TearDown() override { MainThreadQueue::Instance().Clear(); }

  // Lets the worker finish, then applies what it posted, as the next frame would.
  void NextFrame() {
    // Waiting comes first: run earlier, the queue could still be empty and the answer would be
    // missed.
    ThreadPool::Instance().WaitIdle();
    MainThreadQueue::Instance().RunPending();
  }
};

TEST_F(SolverWorkerTest, TheSearchRunsOffTheCallingThreadAndAnswersOnce) {
  Solver2 solver;
  Answer answer;
  RecordAnswer(solver, answer);
  solver.hooks().takeSnapshot = [] { return SolvableLevel().snapshot; };

  solver.Solve();
  EXPECT_TRUE(solver.IsSolving());
  EXPECT_TRUE(answer.calls.empty());  // nothing reaches the game before the main thread runs the queue
  NextFrame();
  EXPECT_FALSE(solver.IsSolving());
  ASSERT_TRUE(answer.hint.has_value());
  EXPECT_EQ(answer.hint->movable.data.position, Vector2Int(1, 2));
  EXPECT_EQ(answer.HintsShown(), 1);
  EXPECT_EQ(answer.ToastsShown(), 0);
  // A second frame shows that the answer left the queue when it was applied.
  NextFrame();
  EXPECT_EQ(answer.HintsShown(), 1);
}

TEST_F(SolverWorkerTest, ASecondRequestWhileOneIsUnderWayIsRefused) {
  ScopedLogCapture log;
  Solver2 solver;
  Answer answer;
  RecordAnswer(solver, answer);
  int snapshots = 0;
  solver.hooks().takeSnapshot = [&snapshots] {
    ++snapshots;
    return SolvableLevel().snapshot;
  };

  solver.Solve();
  solver.Solve();  // before the first answer has been applied
  NextFrame();
  // The refused call never reached `takeSnapshot`, so the count is 1 rather than 2.
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(answer.HintsShown(), 1);
  EXPECT_EQ(answer.ToastsShown(), 0);
  EXPECT_TRUE(log.Contains("refused"));

  solver.Solve();  // once answered, the next request is served
  NextFrame();
  EXPECT_EQ(snapshots, 2);
  EXPECT_EQ(answer.HintsShown(), 2);
}

struct FaultCase {
  const char* name;
  std::function<SolverSnapshot()> snapshot;
};

// The exact call list also proves that no hint was shown and that neither `lowerHintItemCount` nor
// `raiseHintUsed` ran. Touch input comes back before the toast.
TEST_F(SolverWorkerTest, AFaultEndsInTheGiveUpAnswer) {
  const FaultCase cases[] = {
      {"an obstacle reaching outside the grid",
       [] {
         LevelSketch level = SolvableLevel();
         // Covers rows 7, 8 and 9 of a grid whose last row is 7. A car reaching outside is merely
         // dropped; an obstacle is a fault.
         level.Obstacle({5, 7}, 0, {1, 3}, "Barrier1x3");
         return level.snapshot;
       }},
      {"a car angle that is not a multiple of 90",
       [] {
         LevelSketch level = SolvableLevel();
         level.Car({4, 6}, 45);
         return level.snapshot;
       }},
      {"a car angle the solver does not normalise",
       [] {
         LevelSketch level = SolvableLevel();
         // 360 is a multiple of 90 but still a fault, whereas negative angles such as -90 are
         // normalised.
         level.Car({4, 6}, 360);
         return level.snapshot;
       }},
      {"an obstacle angle that is not a multiple of 90",
       [] {
         LevelSketch level = SolvableLevel();
         level.Obstacle({0, 7}, 30);
         return level.snapshot;
       }},
      {"a car kind without cells",
       [] {
         LevelSketch level = SolvableLevel();
         level.Car({4, 6}, 0, {0, 2});
         return level.snapshot;
       }},
      {"a world position that is not a number",
       [] {
         LevelSketch level = SolvableLevel();
         // The anchor cell is worked out from the world position, and NaN gives no cell.
         level.snapshot.cars[0].worldPosition.x = std::numeric_limits<float>::quiet_NaN();
         return level.snapshot;
       }},
      {"an empty grid",
       [] {
         LevelSketch level({0, 8});
         return level.snapshot;
       }},
      {"a snapshot source that throws", []() -> SolverSnapshot { throw std::runtime_error("field torn down"); }},
  };
  for (const FaultCase& test : cases) {
    ScopedLogCapture log;
    Solver2 solver;
    Answer answer;
    RecordAnswer(solver, answer);
    solver.hooks().takeSnapshot = test.snapshot;
    solver.Solve();
    NextFrame();
    EXPECT_EQ(answer.calls, (std::vector<std::string>{"setTouchInputEnabled(true)", "showGamePlayToast"})) << test.name;
    EXPECT_EQ(answer.toastTerm, Solver2::kSurrenderTerm) << test.name;
    EXPECT_GE(log.Count(LogLevel::Error, "Solver2"), 1u) << test.name;
    EXPECT_FALSE(solver.IsSolving()) << test.name;
  }
}

TEST_F(SolverWorkerTest, AnAnswerForASolverThatIsGoneIsDropped) {
  // Declared outside the block because the hooks hold references to it and it is read after the
  // solver has gone.
  Answer answer;
  {
    Solver2 solver;
    RecordAnswer(solver, answer);
    solver.hooks().takeSnapshot = [] { return SolvableLevel().snapshot; };
    solver.Solve();
  }  // destroyed with the answer still queued (the destructor waits for the worker)
  MainThreadQueue::Instance().RunPending();
  EXPECT_TRUE(answer.calls.empty());
}

TEST_F(SolverWorkerTest, RegistersItselfOnItsFirstFrameAndTheFrameAppliesTheAnswer) {
  Engine engine;
  GameObject* object = GameObject::Create("Solver");
  Solver2* solver = object->AddComponent<Solver2>();
  engine.Tick(0.02f);
  EXPECT_EQ(Solver2::Instance(), solver);

  Answer answer;
  RecordAnswer(*solver, answer);
  solver->hooks().takeSnapshot = [] { return SolvableLevel().snapshot; };
  Solver2::Instance()->Solve();
  // The answer must already be queued when the next tick begins, since that tick is what applies
  // it here.
  ThreadPool::Instance().WaitIdle();
  engine.Tick(0.02f);
  EXPECT_EQ(answer.HintsShown(), 1);

  engine.Destroy(object);
  // `Destroy` is followed by one more frame before the instance is expected to be cleared.
  engine.Tick(0.02f);
  EXPECT_EQ(Solver2::Instance(), nullptr);
}

}  // namespace
}  // namespace gridlot
