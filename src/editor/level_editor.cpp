/*
 * Turns grid input, field edits and undo into changes of document_, and ties each accepted change
 * to a new proof request. Edited sorts the document's answer: a refusal just shows its message, a
 * success goes on to Changed, which asks live_ for a proof. PollProof later takes in the worker's
 * answer. The plan methods use proof_ only while its number equals requested_, so a plan is not
 * played on a level it was not made for.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <cstdio>

namespace gridlot {

LevelEditor::LevelEditor(LevelDocument document, std::filesystem::path saveTo)
    : document_(std::move(document)), saveTo_(std::move(saveTo)) {
  Changed();
}

void LevelEditor::Changed() {
  planStep_ = 0;
  requested_ = live_.Request(document_.level());
  ++revision_;
}

void LevelEditor::Edited(const Status& status, const std::string& done) {
  // A refused edit leaves requested_ and planStep_ alone, so the proof on show stays current.
  if (!status) {
    status_ = status.ErrorMessage();
    ++revision_;
    return;
  }
  status_ = done;
  Changed();
}

void LevelEditor::SetTool(std::string kind) {
  tool_ = std::move(kind);
  selection_.reset();
  status_ = tool_.empty() ? "select: click a placement, drag it to move it" : "place " + tool_;
  ++revision_;
}

void LevelEditor::PressCell(Vector2Int cell) {
  dragFrom_.reset();
  if (!tool_.empty()) {
    Edited(document_.Place(tool_, cell, placeAngle_), "placed " + tool_);
    return;
  }
  selection_ = document_.PlacementAt(cell);
  if (selection_) dragFrom_ = cell;
  status_ = selection_ ? "selected" : "";
  ++revision_;
}

void LevelEditor::ReleaseCell(Vector2Int cell) {
  if (!dragFrom_ || !selection_) return;
  // Moving by the difference keeps the grabbed cell under the pointer: a press at (2, 3) and a
  // release at (4, 3) give (2, 0), so a placement at (1, 3) goes to (3, 3).
  const Vector2Int delta = cell - *dragFrom_;
  dragFrom_.reset();
  if (delta == Vector2Int{0, 0}) return;
  Edited(document_.Move(*selection_, document_.PositionOf(*selection_) + delta), "moved");
}

void LevelEditor::RotateSelection() {
  if (!selection_) {
    placeAngle_ = (placeAngle_ + 90) % 360;
    status_ = "new placements face " + std::to_string(placeAngle_);
    ++revision_;
    return;
  }
  Edited(document_.Rotate(*selection_), "rotated");
}

void LevelEditor::DeleteSelection() {
  if (!selection_) return;
  const PlacementRef gone = *selection_;
  selection_.reset();
  Edited(document_.Delete(gone), "deleted");
}

void LevelEditor::Undo() {
  selection_.reset();
  if (document_.Undo()) Changed();
  status_ = "undo";
}

void LevelEditor::Redo() {
  selection_.reset();
  if (document_.Redo()) Changed();
  status_ = "redo";
}

Status LevelEditor::Save() {
  Status saved = document_.Save(saveTo_);
  status_ = saved ? "saved " + saveTo_.string() : saved.ErrorMessage();
  ++revision_;
  return saved;
}

void LevelEditor::Resize(Vector2Int size) { Edited(document_.Resize(size), "resized"); }
void LevelEditor::SetLimits(int time, int maximumMove, int maximumAmbulanceMove) {
  Edited(document_.SetLimits(time, maximumMove, maximumAmbulanceMove), "limits set");
}
void LevelEditor::SetGoal(int kindIndex, int count) { Edited(document_.SetGoal(kindIndex, count), "goal set"); }
void LevelEditor::SetDarkMode(bool dark) { Edited(document_.SetDarkMode(dark), dark ? "dark mode on" : "dark mode off"); }

void LevelEditor::StepPlan(int delta) {
  if (!ProofCurrent() || proof_->plan.empty()) return;
  // The upper bound is the plan's size, not size - 1: a plan of 3 swipes has steps 0 to 3, and
  // step 3 shows the level after the last swipe.
  planStep_ = std::clamp(planStep_ + delta, 0, int(proof_->plan.size()));
  ++revision_;
}

Level LevelEditor::ShownLevel() const {
  if (planStep_ == 0 || !ProofCurrent()) return document_.level();
  return LevelAfterSteps(document_.level(), proof_->plan, planStep_);
}

std::optional<int> LevelEditor::NextStepCar() const {
  if (!ProofCurrent() || planStep_ >= int(proof_->plan.size())) return std::nullopt;
  // The plan names a car by its cell in the authored level, not where it stands now, so the match
  // goes through `kept`. If car 1 has left, kept is {0, 2}, and a swipe of authored car 2 returns
  // shown index 1.
  const Vector2Int placement = proof_->plan[size_t(planStep_)].car;
  std::vector<int> kept;
  LevelAfterSteps(document_.level(), proof_->plan, planStep_, &kept);
  for (size_t shown = 0; shown < kept.size(); ++shown)
    if (document_.level().movableObjects[size_t(kept[shown])].position == placement) return int(shown);
  return std::nullopt;
}

std::string LevelEditor::NextStepText() const {
  if (!ProofCurrent() || planStep_ >= int(proof_->plan.size())) return "";
  const PlanStep& step = proof_->plan[size_t(planStep_)];
  return "car (" + std::to_string(step.car.x) + ", " + std::to_string(step.car.y) + ") " +
         std::string(DirectionName(step.direction));
}

bool LevelEditor::PollProof() {
  const auto latest = live_.Latest();
  if (!latest || latest->first == proofNumber_) return false;
  proofNumber_ = latest->first;
  proof_ = latest->second;
  // FirstHint reads the document as it is now, so it runs just for the answer to the newest
  // request; a late answer to an older one leaves hint_ as it was.
  if (proofNumber_ == requested_) hint_ = FirstHint(document_.level());
  ++revision_;
  return true;
}

void LevelEditor::WaitForProof() {
  live_.WaitIdle();
  PollProof();
}

std::filesystem::path NextLevelFile(const std::filesystem::path& folder) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03d.json", n);
    std::error_code error;
    // A failed existence check counts as a free name, which ends the loop. Gaps are filled: with
    // 001 and 003 taken, the result is level_002.json.
    if (!std::filesystem::exists(folder / name, error)) return folder / name;
  }
}

}  // namespace gridlot
