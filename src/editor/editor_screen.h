#pragma once
// The editor window's widgets: the palette of every car and obstacle kind on the left, the
// lot seen from above in the middle (click to place, press and drag to move), and on the right
// the fields of the limits, the goal and dark mode, the edit buttons and the proof panel.
// Built on the game's own widget tree and drawn by the game's renderer.
#include <functional>
#include <string>
#include <vector>

#include "editor/level_editor.h"
#include "platform/engine/component.h"

namespace gridlot {

class Image;
class RectTransform;
class Text;

class EditorScreen : public Component {
 public:
  static constexpr float kReferenceWidth = 1600;
  static constexpr float kReferenceHeight = 1000;

  // Builds the screen in the current engine; `editor` must outlive it.
  static EditorScreen* Build(LevelEditor& editor);

  LevelEditor* editor = nullptr;
  std::function<void()> onTestPlay;  // the test-play button (and its key)

  void Update() override;
  // Redraws the grid and the panels from the editor.
  void Refresh();
  // The cell under a screen point (pixels, y up), or none off the lot.
  std::optional<Vector2Int> CellAt(Vector2 screen_point) const;
  // The screen point (pixels, y up) at the centre of a cell; for tests that click cells.
  Vector2 CellCentre(Vector2Int cell) const;
  // The texts of the proof panel and the status line, as shown.
  std::string ProofText() const;
  std::string StatusText() const;

 private:
  void BuildWidgets();
  void DrawGrid();
  float CellSize() const;
  void ChangeLimit(int which, int delta);

  RectTransform* grid_ = nullptr;
  RectTransform* cells_ = nullptr;
  std::vector<Text*> fieldValues_;
  Text* proof_ = nullptr;
  Text* status_ = nullptr;
  Text* planLabel_ = nullptr;
  Text* toolLabel_ = nullptr;
  Text* darkLabel_ = nullptr;
  uint64_t shownRevision_ = ~uint64_t(0);
};

}  // namespace gridlot
