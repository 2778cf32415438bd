#pragma once
// What the editor window does, apart from drawing it: the document, the chosen tool (a kind to
// place or the selection tool), the selected placement, where the level is saved, the live
// proof of the level as it changes and the step of the plan shown on the grid. Every action
// leaves a one-line status (the refusal message when the loader refuses an edit).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/level_document.h"
#include "editor/level_proof.h"

namespace gridlot {

class LevelEditor {
 public:
  // `saveTo` is where Save writes.
  LevelEditor(LevelDocument document, std::filesystem::path saveTo);

  LevelDocument& document() { return document_; }
  const LevelDocument& document() const { return document_; }
  const std::filesystem::path& saveTo() const { return saveTo_; }

  // The tool: empty for selecting and dragging, else the kind a click places.
  const std::string& tool() const { return tool_; }
  void SetTool(std::string kind);
  int placeAngle() const { return placeAngle_; }

  // Grid input: a press on `cell` places the tool's kind there, or selects (and starts dragging)
  // the placement under it; the release moves a dragged placement by the cells dragged.
  void PressCell(Vector2Int cell);
  void ReleaseCell(Vector2Int cell);
  std::optional<PlacementRef> selection() const { return selection_; }

  void RotateSelection();   // with no selection: the angle of the next placement
  void DeleteSelection();
  void Undo();
  void Redo();
  Status Save();
  // Field edits, each one undoable step.
  void Resize(Vector2Int size);
  void SetLimits(int time, int maximumMove, int maximumAmbulanceMove);
  void SetGoal(int kindIndex, int count);
  void SetDarkMode(bool dark);

  // The plan shown on the grid: 0 shows the level as authored.
  int planStep() const { return planStep_; }
  void StepPlan(int delta);
  // The level to draw: the authored one, or the one after planStep() swipes of the plan.
  Level ShownLevel() const;
  // The car of ShownLevel() that the plan's next swipe moves, and that swipe ("car (2, 5) up");
  // none at the plan's end or without a plan.
  std::optional<int> NextStepCar() const;
  std::string NextStepText() const;

  // Takes the worker's newest answer; true when the proof shown changed.
  bool PollProof();
  bool ProofCurrent() const { return proof_.has_value() && proofNumber_ == requested_; }
  const std::optional<LevelProof>& proof() const { return proof_; }
  const HintAnswer& hint() const { return hint_; }
  void WaitForProof();  // tests and scripts

  const std::string& status() const { return status_; }
  // Bumped by every change that the window must redraw.
  uint64_t revision() const { return revision_; }

 private:
  void Edited(const Status& status, const std::string& done);
  void Changed();

  LevelDocument document_;
  std::filesystem::path saveTo_;
  std::string tool_;
  int placeAngle_ = 0;
  std::optional<PlacementRef> selection_;
  std::optional<Vector2Int> dragFrom_;
  int planStep_ = 0;
  LiveProof live_;
  uint64_t requested_ = 0;
  uint64_t proofNumber_ = 0;
  std::optional<LevelProof> proof_;
  HintAnswer hint_;
  std::string status_;
  uint64_t revision_ = 0;
};

// The player's own levels: DATA/levels.
inline std::filesystem::path UserLevelsFolder(const std::filesystem::path& data) { return data / "levels"; }

// The file a new level is saved to: the first free "level_NNN.json" of `folder`.
std::filesystem::path NextLevelFile(const std::filesystem::path& folder);

}  // namespace gridlot
