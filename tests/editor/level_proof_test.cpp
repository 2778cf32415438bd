/*
 * Checks that the editor's proof of a level agrees with the command line solver and stays in step
 * with the level being edited. Levels come from asset files or are built in memory as a
 * LevelDocument, and ProveLevel turns the document's level into a verdict, a swipe count and a
 * plan. The first tests compare these with the JSON printed by the solve and hint commands. Later
 * ones replay the plan through LevelAfterSteps, directly and beside a LevelEditor, and the last
 * asks LiveProof for two proofs in a row.
 */
#include "editor/level_proof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "editor/level_document.h"
#include "editor/level_editor.h"
#include "main/command_run.h"
#include "main/kinds_file.h"
#include "solver/level_writer.h"

namespace gridlot {
namespace {

const LevelDatabase& Kinds() {
  // The kinds are read on the first call and shared by the tests after it, so a read error is
  // reported in whichever test calls first. The check is an EXPECT because an ASSERT returns
  // without a value, which a lambda returning a LevelDatabase can't do.
  static const LevelDatabase kinds = [] {
    LevelDatabase read;
    const Status status = ReadKindsFile(GRIDLOT_ASSETS_DIR, read);
    EXPECT_TRUE(status) << status.ErrorMessage();
    return read;
  }();
  return kinds;
}

std::vector<std::filesystem::path> SomeShippedLevels() {
  const std::filesystem::path levels = std::filesystem::path(GRIDLOT_ASSETS_DIR) / "levels";
  return {levels / "normal" / "level_001.json", levels / "normal" / "level_007.json",
          levels / "challenge" / "challenge_001.json", levels / "easy" / "easy_001.json"};
}

// The proof panel's verdict, swipe count, plan and hint are those of `gridlot solve` and
// `gridlot hint` on the same file.
TEST(LevelProofTest, FiguresMatchTheSolveAndHintCommands) {
  for (const std::filesystem::path& file : SomeShippedLevels()) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(std::filesystem::exists(file));
    Result<LevelDocument> document = LevelDocument::Open(Kinds(), file);
    ASSERT_TRUE(document) << document.ErrorMessage();
    const LevelProof proof = ProveLevel(document.Value().level());

    const CommandRun solve = RunCommand(RunSolve, {file.string(), "--assets", GRIDLOT_ASSETS_DIR});
    // The exit code is checked before parsing, since json::parse throws on text that isn't JSON
    // and the command's own error message would be lost.
    ASSERT_EQ(solve.exitCode, 0) << solve.err;
    const nlohmann::json answer = nlohmann::json::parse(solve.out);
    ASSERT_EQ(answer["solvable"], true) << solve.out;
    EXPECT_EQ(proof.Verdict(), "solvable");
    EXPECT_EQ(proof.swipes, answer["swipes"].get<int>());
    // This has to stop the test on a mismatch: the loop below uses one index for both plans.
    ASSERT_EQ(proof.plan.size(), answer["plan"].size());
    for (size_t i = 0; i < proof.plan.size(); ++i) {
      EXPECT_EQ(proof.plan[i].car.x, answer["plan"][i]["car"][0].get<int>());
      EXPECT_EQ(proof.plan[i].car.y, answer["plan"][i]["car"][1].get<int>());
      EXPECT_EQ(DirectionName(proof.plan[i].direction), answer["plan"][i]["direction"].get<std::string>());
    }
    ASSERT_TRUE(proof.rating.has_value());
    EXPECT_EQ(proof.rating->optimalSwipes, proof.swipes);
    EXPECT_EQ(proof.rating->carCount, int(document.Value().level().movableObjects.size()));

    const CommandRun hint = RunCommand(RunHint, {file.string(), "--assets", GRIDLOT_ASSETS_DIR});
    ASSERT_EQ(hint.exitCode, 0) << hint.err;
    const nlohmann::json first = nlohmann::json::parse(hint.out);
    const HintAnswer editorHint = FirstHint(document.Value().level());
    ASSERT_TRUE(editorHint.error.empty()) << editorHint.error;
    // The hint holds either "surrender" or a car with a direction. The key is tested first because
    // indexing a const json object with a missing key is undefined.
    if (first.contains("surrender")) {
      EXPECT_TRUE(editorHint.surrender);
    } else {
      EXPECT_FALSE(editorHint.surrender);
      EXPECT_EQ(editorHint.car.x, first["car"][0].get<int>());
      EXPECT_EQ(editorHint.car.y, first["car"][1].get<int>());
      EXPECT_EQ(DirectionName(editorHint.direction), first["direction"].get<std::string>());
    }
  }
}

// A search cut short by its state budget says "unknown", as `gridlot solve --budget` does.
TEST(LevelProofTest, ASearchOverItsBudgetIsUnknownLikeTheSolveCommand) {
  const std::filesystem::path file = std::filesystem::path(GRIDLOT_ASSETS_DIR) / "levels/generated/normal_020.json";
  Result<LevelDocument> document = LevelDocument::Open(Kinds(), file);
  ASSERT_TRUE(document) << document.ErrorMessage();
  const CommandRun solve = RunCommand(RunSolve, {file.string(), "--assets", GRIDLOT_ASSETS_DIR, "--budget", "1"});
  // Running out of budget is still an answer, so the command exits with 0 and puts "unknown" in
  // the field that otherwise holds a boolean.
  ASSERT_EQ(solve.exitCode, 0) << solve.err;
  EXPECT_EQ(nlohmann::json::parse(solve.out)["solvable"], "unknown");
  const LevelProof proof = ProveLevel(document.Value().level(), FullSolveOptions{1});
  EXPECT_EQ(proof.Verdict(), "unknown");
  EXPECT_TRUE(proof.plan.empty());
  EXPECT_FALSE(proof.rating.has_value());
}

// A car boxed in by two cones, in a one-column lot.
LevelDocument BoxedCar() {
  LevelDocument document = LevelDocument::Blank(Kinds(), "boxed.json");
  // Rows count downwards and the car's anchor is its upper cell: the cones fill rows 0 and 3, the
  // car rows 1 and 2, so no cell is free.
  EXPECT_TRUE(document.Resize({1, 4}));
  EXPECT_TRUE(document.Place("Cone1x1", {0, 0}, 0));
  EXPECT_TRUE(document.Place("Car1x2", {0, 1}, 0));
  EXPECT_TRUE(document.Place("Cone1x1", {0, 3}, 0));
  return document;
}

TEST(LevelProofTest, ABoxedCarIsUnsolvableAndFreeingItMakesItSolvable) {
  LevelDocument document = BoxedCar();
  EXPECT_EQ(ProveLevel(document.level()).Verdict(), "unsolvable");
  EXPECT_TRUE(FirstHint(document.level()).surrender);
  // Obstacle 0 is the cone placed first, the one at (0, 0). Placing the cones in the other order
  // would open the bottom instead, and the expected hint "up" would no longer hold.
  ASSERT_TRUE(document.Delete({PlacementRef::Layer::Obstacle, 0}));
  const LevelProof proof = ProveLevel(document.level());
  EXPECT_EQ(proof.Verdict(), "solvable");
  EXPECT_EQ(proof.swipes, 1);
  EXPECT_EQ(FirstHint(document.level()).Text(), "car (0, 1) up");
}

TEST(LevelProofTest, StepsOfThePlanMoveAndFreeTheCarsOnTheGrid) {
  Result<LevelDocument> document =
      LevelDocument::Open(Kinds(), std::filesystem::path(GRIDLOT_ASSETS_DIR) / "levels/normal/level_001.json");
  ASSERT_TRUE(document) << document.ErrorMessage();
  const Level& level = document.Value().level();
  const LevelProof proof = ProveLevel(level);
  ASSERT_EQ(proof.Verdict(), "solvable");
  ASSERT_GT(proof.plan.size(), 1u);
  EXPECT_EQ(LevelAfterSteps(level, proof.plan, 0).movableObjects, level.movableObjects);
  size_t previous = level.movableObjects.size();
  // The last argument of LevelAfterSteps is a number of swipes played, not an index into the plan,
  // so it runs up to and including plan.size().
  for (int step = 1; step <= int(proof.plan.size()); ++step) {
    const Level after = LevelAfterSteps(level, proof.plan, step);
    EXPECT_LE(after.movableObjects.size(), previous) << "step " << step;
    // A swipe that moves a car without freeing it leaves the count unchanged, so the whole written
    // level is compared with that of the step before.
    EXPECT_NE(LevelToJson(after), LevelToJson(LevelAfterSteps(level, proof.plan, step - 1))) << "step " << step;
    previous = after.movableObjects.size();
  }
  EXPECT_TRUE(LevelAfterSteps(level, proof.plan, int(proof.plan.size())).movableObjects.empty());
}

// The editor marks, at each step of the plan, the car the next swipe moves: the one car that
// the swipe moves or frees.
TEST(LevelProofTest, TheEditorMarksTheCarOfEachNextSwipe) {
  Result<LevelDocument> document =
      LevelDocument::Open(Kinds(), std::filesystem::path(GRIDLOT_ASSETS_DIR) / "levels/normal/level_001.json");
  ASSERT_TRUE(document) << document.ErrorMessage();
  // The document is moved into the editor, so from here on the level is read through
  // editor.document().
  LevelEditor editor(std::move(document).Value(), testing::TempDir() + "/unused.json");
  editor.WaitForProof();
  ASSERT_TRUE(editor.ProofCurrent());
  // This refers to the editor's own proof, so the loop may step through the plan but must not edit
  // the level.
  const std::vector<PlanStep>& plan = editor.proof()->plan;
  ASSERT_FALSE(plan.empty());
  // StepPlan runs after each pass, so the editor ends at step plan.size(), the state that the
  // checks after the loop rely on.
  for (int step = 0; step < int(plan.size()); ++step, editor.StepPlan(+1)) {
    SCOPED_TRACE(step);
    ASSERT_EQ(editor.planStep(), step);
    const std::optional<int> next = editor.NextStepCar();
    ASSERT_TRUE(next.has_value());
    // These map a car's index in the stepped level to its index in the opened level, as indices
    // shift once cars are freed. With {1, 2}, car 0 of the stepped level is car 1 of the opened
    // one.
    std::vector<int> before_kept, after_kept;
    const Level before = LevelAfterSteps(editor.document().level(), plan, step, &before_kept);
    const Level after = LevelAfterSteps(editor.document().level(), plan, step + 1, &after_kept);
    const int original = before_kept[size_t(*next)];
    // A plan step names its car by the cell it had in the opened level, even if earlier swipes
    // have moved it since; hence the lookup through the original index.
    EXPECT_EQ(editor.document().level().movableObjects[size_t(original)].position, plan[size_t(step)].car);
    const auto still = std::find(after_kept.begin(), after_kept.end(), original);
    // A car missing from after_kept was freed by this swipe. One still present must have changed
    // position, and its place in after_kept is its index in the later level.
    if (still != after_kept.end())
      EXPECT_NE(after.movableObjects[size_t(still - after_kept.begin())].position, before.movableObjects[size_t(*next)].position);
    EXPECT_NE(editor.NextStepText().find(std::string(DirectionName(plan[size_t(step)].direction))), std::string::npos);
  }
  EXPECT_FALSE(editor.NextStepCar().has_value());
  EXPECT_TRUE(editor.ShownLevel().movableObjects.empty());
}

TEST(LevelProofTest, TheLiveProofAnswersTheNewestLevel) {
  LevelDocument document = BoxedCar();
  LiveProof live;
  // This boxed level is unsolvable and the one requested next is solvable, so an outdated answer
  // would show in the verdict as well as in the request number.
  live.Request(document.level());
  ASSERT_TRUE(document.Delete({PlacementRef::Layer::Obstacle, 0}));
  const uint64_t newest = live.Request(document.level());
  // Latest is read after the wait, because before it the answer could be absent or belong to the
  // first request.
  live.WaitIdle();
  EXPECT_FALSE(live.Busy());
  const auto latest = live.Latest();
  ASSERT_TRUE(latest.has_value());
  EXPECT_EQ(latest->first, newest);
  EXPECT_EQ(latest->second.Verdict(), "solvable");
}

}  // namespace
}  // namespace gridlot
