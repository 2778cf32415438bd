/*
 * Builds the editor's window and keeps it in step with a LevelEditor. Button callbacks and grid
 * presses call the editor, which holds the level, tool, selection and proof; the widgets keep no
 * copy of them. Update polls the proof each time it runs and calls Refresh when the editor's
 * revision differs from the one last shown. Refresh then redraws the lot and rewrites the labels.
 * CellSize is shared by the drawing and by the conversions between screen points and cells, so a
 * press lands on the cell that was drawn there.
 */
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>

#include "content/grid.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {
namespace {

// Layout values in the canvas's reference units, not pixels; CellAt and CellCentre convert by
// comparing the grid's screen width with kGridWidth.
constexpr float kGridLeft = 290, kGridTop = 40, kGridWidth = 700, kGridHeight = 900;
constexpr float kPanelLeft = 1020;

// Car kinds are looked up before obstacle kinds, in the same order as LevelDocument::Place, so a
// button's colour belongs to the kind it would place. Among cars the VIP flag wins over the
// ambulance flag.
Color KindColor(const std::string& kind, const LevelDatabase& kinds) {
  if (const MovableObject* car = kinds.FindMovableObject(kind)) {
    if (car->isVIP) return Color::FromHex(0xffc107);
    if (car->isAmbulance) return Color::FromHex(0xf5f5f5);
    static const unsigned palette[] = {0x1e88e5, 0x43a047, 0x8e24aa, 0xf4511e, 0x00acc1, 0x6d4c41};
    // The index wraps round the six colours, so index 7 takes the second one. Clamping at 0 comes
    // first because a negative index cast to size_t would become huge.
    return Color::FromHex(palette[size_t(std::max(car->index, 0)) % std::size(palette)]);
  }
  // The robot and arrow flags are tested before the colour words in the name, so a robot with
  // "Red" in its name still gets the robot colour.
  if (const Obstacle* obstacle = kinds.FindObstacle(kind)) {
    if (obstacle->isRobot) return Color::FromHex(0xab47bc);
    if (obstacle->isRedirectingArrow) return Color::FromHex(0x29b6f6);
    if (kind.find("Green") != std::string::npos) return Color::FromHex(0x66bb6a);
    if (kind.find("Red") != std::string::npos) return Color::FromHex(0xef5350);
    return Color::FromHex(0x9e9e9e);
  }
  // Magenta marks a name found in neither list.
  return Color::FromHex(0xff00ff);
}

std::string LimitText(int value) { return IsShownLimit(value) ? std::to_string(value) : std::to_string(value) + " (hidden)"; }

// A move limit stepped by the field's buttons: down from "none" (9999) to 40, up past 99 to none.
int SteppedLimit(int value, int delta) {
  // Without this case one press of minus on "none" would give 9998, so the step goes straight to
  // 40; plus leaves "none" as it is.
  if (value == kDefaultMoveLimit) return delta < 0 ? 40 : value;
  const int next = value + delta;
  // A step that reaches the hidden range jumps to the default, so the buttons do not walk through
  // the hidden values one by one.
  if (next >= kHiddenMoveLimit) return kDefaultMoveLimit;
  // The lowest limit the buttons can give is 1: minus on 1 computes 0 and is raised back.
  return std::max(next, 1);
}

// Takes the grid's presses and releases and hands them to the editor as cells.
class GridInput final : public Component, public PointerHandler {
 public:
  // Must be set right after the component is added, as BuildWidgets does, since both handlers use
  // it without a check.
  EditorScreen* screen = nullptr;
  void OnPointerDown(const PointerEvent& event) override {
    // CellAt gives nothing for points off the lot, so the editor only receives cells inside the
    // level's size.
    if (auto cell = screen->CellAt(event.position)) screen->editor->PressCell(*cell);
  }
  void OnPointerUp(const PointerEvent& event) override {
    if (auto cell = screen->CellAt(event.position)) screen->editor->ReleaseCell(*cell);
  }
};

}  // namespace

// The order matters: BuildWidgets reads the kinds through `editor`, and Refresh writes into labels
// that BuildWidgets creates. The screen keeps only a pointer to the editor.
EditorScreen* EditorScreen::Build(LevelEditor& editor) {
  Canvas* canvas = UiBuilder::MakeCanvas("Editor", 0);
  if (auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>())
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();  // routes the pointer to the widgets
  EditorScreen* screen = canvas->gameObject()->AddComponent<EditorScreen>();
  screen->editor = &editor;
  screen->BuildWidgets();
  screen->Refresh();
  return screen;
}

// Lays out three columns from top to bottom. Positions are measured from the top left with y
// growing upwards, so `y` starts negative and falls with each row.
void EditorScreen::BuildWidgets() {
  UiBuilder root(this);
  root.MakePanel("Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0x263238));
  const LevelDatabase& kinds = editor->document().kinds();

  // The palette: the selection tool, then every car kind and every obstacle kind.
  root.MakeText("PaletteTitle", Anchor::TopLeft, {20, -10}, {250, 30}, "Palette", 26, Color::White());
  // The title ends at -40, which leaves a gap of 4 above the first button.
  float y = -44;
  // `y` is shared by reference so that each call moves the next button down, while the click
  // callback copies `kind`, because it runs long after the arguments are gone.
  auto tool_button = [&](const std::string& name, const std::string& kind, Color face) {
    auto made = root.MakeButton("Tool " + name, Anchor::TopLeft, {20, y}, {250, 36}, name,
                                [this, kind] { editor->SetTool(kind); }, face);
    made.label->fontSize = 22;
    y -= 40;
  };
  // The empty kind stands for selecting; Refresh shows "tool: select" when the editor's tool is
  // empty.
  tool_button("Select / drag", "", Color::FromHex(0xeceff1));
  for (const auto& car : kinds.movableObjects) tool_button(car->name, car->name, KindColor(car->name, kinds));
  for (const auto& obstacle : kinds.obstacles)
    tool_button(obstacle->name, obstacle->name, KindColor(obstacle->name, kinds));
  // Placed from the final `y`, so it follows the palette down as kinds are added.
  toolLabel_ = root.MakeText("ToolLabel", Anchor::TopLeft, {20, y - 4}, {250, 60}, "", 20, Color::White());

  // The lot.
  Image* grid = root.MakePanel("Grid", Anchor::TopLeft, {kGridLeft, -kGridTop}, {kGridWidth, kGridHeight},
                               Color::FromHex(0x37474f));
  grid_ = grid->rectTransform();
  grid->gameObject()->AddComponent<GridInput>()->screen = this;
  // Everything DrawGrid makes goes under this child, so clearing it leaves the grid panel and its
  // input component in place.
  cells_ = UiBuilder(grid).MakeRect("Cells", Anchor::Stretch, {0, 0}, {0, 0});
  // The status text starts 4 units below the lot, at 944, and its 52 units end at 996, just inside
  // the 1000 high canvas.
  status_ = root.MakeText("Status", Anchor::TopLeft, {kGridLeft, -(kGridTop + kGridHeight + 4)}, {kGridWidth, 52}, "",
                          20, Color::FromHex(0xffcc80));
  status_->alignment = TextAnchor::UpperLeft;

  // The fields: label, minus, value, plus.
  static const char* labels[] = {"Width", "Height", "Time (s)", "Moves", "Ambulance moves", "Goal kind", "Goal count"};
  // Back to the top for the right-hand column.
  y = -20;
  // The position in `labels` is the field's identity: ChangeLimit switches on the same number and
  // Refresh fills its `values` in the same order. A new field must be added in all three places.
  for (int i = 0; i < int(std::size(labels)); ++i) {
    root.MakeText(std::string("Label ") + labels[i], Anchor::TopLeft, {kPanelLeft, y}, {230, 40}, labels[i], 24,
                  Color::White())
        ->alignment = TextAnchor::MiddleLeft;
    root.MakeButton(std::string("Minus ") + labels[i], Anchor::TopLeft, {kPanelLeft + 235, y}, {44, 40}, "-",
                    [this, i] { ChangeLimit(i, -1); });
    Text* value = root.MakeText(std::string("Value ") + labels[i], Anchor::TopLeft, {kPanelLeft + 283, y}, {170, 40},
                                "", 24, Color::White());
    // Pushed in label order, since Refresh finds each text by its index.
    fieldValues_.push_back(value);
    root.MakeButton(std::string("Plus ") + labels[i], Anchor::TopLeft, {kPanelLeft + 457, y}, {44, 40}, "+",
                    [this, i] { ChangeLimit(i, +1); });
    y -= 46;
  }
  // The current setting is read when the button is clicked, so it also toggles correctly after an
  // undo. The caption is empty until Refresh fills it in.
  auto dark = root.MakeButton("DarkMode", Anchor::TopLeft, {kPanelLeft, y}, {501, 40}, "",
                              [this] { editor->SetDarkMode(!editor->document().level().darkMode); });
  darkLabel_ = dark.label;
  darkLabel_->fontSize = 24;
  y -= 56;

  // The edit buttons, with their keys.
  struct Action {
    const char* label;
    std::function<void()> run;
  };
  // `onTestPlay` is looked up at the click, so it may be assigned after Build; while it is unset
  // the button does nothing.
  const std::vector<Action> actions = {
      {"Rotate (R)", [this] { editor->RotateSelection(); }},
      {"Delete (Del)", [this] { editor->DeleteSelection(); }},
      {"Undo (Ctrl+Z)", [this] { editor->Undo(); }},
      {"Redo (Ctrl+Y)", [this] { editor->Redo(); }},
      {"Save (Ctrl+S)", [this] { (void)editor->Save(); }},
      {"Test-play (F5)", [this] { if (onTestPlay) onTestPlay(); }},
  };
  for (size_t i = 0; i < actions.size(); ++i) {
    // Even entries go in the left column and odd ones 255 units to the right.
    const float x = kPanelLeft + float(i % 2) * 255;
    auto made = root.MakeButton(std::string("Action ") + actions[i].label, Anchor::TopLeft, {x, y}, {246, 40},
                                actions[i].label, actions[i].run);
    made.label->fontSize = 22;
    // The row advances only after its right-hand button. Six actions fill three rows exactly; with
    // an odd number, `y` would not move past the last row and the plan stepper would overlap it.
    if (i % 2 == 1) y -= 46;
  }
  y -= 10;

  // The proof panel and the plan stepper.
  root.MakeButton("PlanBack", Anchor::TopLeft, {kPanelLeft, y}, {60, 40}, "<", [this] { editor->StepPlan(-1); });
  // The label fills the space between the two step buttons: it runs from 64 to 437 and the forward
  // button starts at 441.
  planLabel_ = root.MakeText("PlanStep", Anchor::TopLeft, {kPanelLeft + 64, y}, {373, 40}, "", 22, Color::White());
  root.MakeButton("PlanForward", Anchor::TopLeft, {kPanelLeft + 441, y}, {60, 40}, ">", [this] { editor->StepPlan(+1); });
  y -= 50;
  proof_ = root.MakeText("Proof", Anchor::TopLeft, {kPanelLeft, y}, {560, 330}, "", 22, Color::White());
  proof_->alignment = TextAnchor::UpperLeft;
}

// The editor's setters take whole groups of values, so each case passes the current neighbours
// along with the one it changes. `which` is the row number from BuildWidgets and `delta` is -1 or
// +1.
void EditorScreen::ChangeLimit(int which, int delta) {
  const Level& level = editor->document().level();
  switch (which) {
    case 0: editor->Resize({level.size.x + delta, level.size.y}); break;
    case 1: editor->Resize({level.size.x, level.size.y + delta}); break;
    // Time moves in steps of ten seconds and stops at 0, which Refresh shows as "none": from 5,
    // minus gives 0 and plus gives 15.
    case 2: editor->SetLimits(std::max(0, level.time + 10 * delta), level.maximumMove, level.maximumAmbulanceMove); break;
    // Both move limits go through SteppedLimit, so they share the jump between "none" and 40.
    case 3: editor->SetLimits(level.time, SteppedLimit(level.maximumMove, delta), level.maximumAmbulanceMove); break;
    case 4: editor->SetLimits(level.time, level.maximumMove, SteppedLimit(level.maximumAmbulanceMove, delta)); break;
    case 5: editor->SetGoal(std::max(0, level.specificCarTypeIndex + delta), level.specificCarTypeCount); break;
    case 6: editor->SetGoal(level.specificCarTypeIndex, std::max(0, level.specificCarTypeCount + delta)); break;
    default: break;
  }
}

// Polling comes before the comparison so that a revision change made by the poll is drawn in the
// same update. Comparing revisions avoids rebuilding the widgets when nothing has changed.
void EditorScreen::Update() {
  editor->PollProof();
  if (editor->revision() != shownRevision_) Refresh();
}

// The largest whole-unit square cell that fits the lot in both directions. For 15 x 15 the width
// allows 46.67 and the height 60, so the cell is 46 and the lot covers 690 of the 700 units. The
// lower bound of 1 avoids a division by zero.
float EditorScreen::CellSize() const {
  const Vector2Int size = editor->document().level().size;
  return std::floor(std::min(kGridWidth / float(std::max(size.x, 1)), kGridHeight / float(std::max(size.y, 1))));
}

// Turns pixels into a cell by scaling CellSize to the grid's real width. Screen y grows upwards
// but rows count down from the top, so the distance is taken from the rectangle's upper edge. With
// a 46 pixel cell, a point 100 right and 50 down is column 2, row 1.
std::optional<Vector2Int> EditorScreen::CellAt(Vector2 screen_point) const {
  const Rect rect = grid_->ScreenRect();
  const float scale = rect.width / kGridWidth;
  const float cell = CellSize() * scale;
  const float from_left = screen_point.x - rect.x;
  const float from_top = rect.y + rect.height - screen_point.y;
  // Negative distances are refused before the cast, which cuts towards zero and would turn a point
  // just left of the lot into column 0.
  if (from_left < 0 || from_top < 0 || cell <= 0) return std::nullopt;
  const Vector2Int found{int(from_left / cell), int(from_top / cell)};
  // This covers the right and bottom sides, including the strip left over by the rounded cell
  // size: at 46 per cell, 695 gives column 15, which a lot 15 wide does not have.
  if (!Grid::IsInside(found, editor->document().level().size)) return std::nullopt;
  return found;
}

// The inverse of CellAt, aimed at the middle of the cell: with 46 pixel cells, cell (2, 0) lies
// 115 right of the grid's left edge and 23 below its top. The cell is not checked against the lot.
Vector2 EditorScreen::CellCentre(Vector2Int cell) const {
  const Rect rect = grid_->ScreenRect();
  const float scale = rect.width / kGridWidth;
  const float size = CellSize() * scale;
  return {rect.x + (float(cell.x) + 0.5f) * size, rect.y + rect.height - (float(cell.y) + 0.5f) * size};
}

void EditorScreen::DrawGrid() {
  // The child list is copied first so that destroying a child cannot upset the loop over it.
  for (Transform* child : std::vector<Transform*>(cells_->transform()->children())) GameObject::Destroy(child->gameObject());
  // What is drawn is the editor's shown level, which need not be the document's while a plan is
  // being stepped through.
  const Level shown = editor->ShownLevel();
  const float cell = CellSize();
  UiBuilder cells(cells_);
  // Each panel is inset by 1 on every side, so neighbours are 2 units apart and the grid's
  // background shows through as lines.
  for (int y = 0; y < shown.size.y; ++y)
    for (int x = 0; x < shown.size.x; ++x)
      cells.MakePanel("Cell", Anchor::TopLeft, {float(x) * cell + 1, -(float(y) * cell + 1)}, {cell - 2, cell - 2},
                      shown.darkMode ? Color::FromHex(0x212121) : Color::FromHex(0x546e7a));

  // The selection is rimmed only at plan step 0; at later steps only the plan's next car can have
  // a rim.
  const std::optional<PlacementRef> selected = editor->planStep() == 0 ? editor->selection() : std::nullopt;
  const std::optional<int> next_car = editor->NextStepCar();
  // Draws one placement as a single body over the box round its covered cells, then adds the rim,
  // front strip and name inside that body, so their offsets are relative to it.
  auto draw = [&](const std::string& kind, const std::vector<Vector2Int>& covered, int angle, bool is_selected,
                  bool moves_next = false) {
    // The box below starts from the first covered cell, so there must be one.
    if (covered.empty()) return;
    int x0 = covered[0].x, x1 = x0, y0 = covered[0].y, y1 = y0;
    for (Vector2Int c : covered) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    // A margin of 3 on each side keeps the body clear of the cell edges: one cell by two at 46
    // gives 40 x 86.
    const Vector2 size{float(x1 - x0 + 1) * cell - 6, float(y1 - y0 + 1) * cell - 6};
    Image* body = cells.MakePanel("Placement " + kind, Anchor::TopLeft, {float(x0) * cell + 3, -(float(y0) * cell + 3)},
                                  size, KindColor(kind, editor->document().kinds()));
    UiBuilder inside(body);
    if (is_selected || moves_next) {
      // A rim in four strips: yellow round the selection, cyan round the plan's next car.
      const Color rim = is_selected ? Color::FromHex(0xffeb3b) : Color::FromHex(0x00e5ff);
      // The strips start 3 units outside the body, which fills its margin and brings the rim to
      // the cell edges.
      inside.MakePanel("RimTop", Anchor::TopLeft, {-3, 3}, {size.x + 6, 4}, rim);
      inside.MakePanel("RimBottom", Anchor::BottomLeft, {-3, -3}, {size.x + 6, 4}, rim);
      inside.MakePanel("RimLeft", Anchor::TopLeft, {-3, 3}, {4, size.y + 6}, rim);
      inside.MakePanel("RimRight", Anchor::TopRight, {3, 3}, {4, size.y + 6}, rim);
    }
    // The front: a dark strip on the side the placement faces.
    const float strip = std::max(4.0f, cell * 0.15f);
    const Color front = Color::FromHex(0x000000, 0.45f);
    // Angles run clockwise from the top: 0 is up, 90 right and 180 down, and what remains is drawn
    // as left.
    switch (Grid::NormalizedAngle(angle)) {
      case 0: inside.MakePanel("Front", Anchor::Top, {0, 0}, {size.x, strip}, front); break;
      case 90: inside.MakePanel("Front", Anchor::Right, {0, 0}, {strip, size.y}, front); break;
      case 180: inside.MakePanel("Front", Anchor::Bottom, {0, 0}, {size.x, strip}, front); break;
      default: inside.MakePanel("Front", Anchor::Left, {0, 0}, {strip, size.y}, front); break;
    }
    Text* label = inside.MakeText("Label", Anchor::Stretch, {0, 0}, {0, 0}, kind, 18, Color::FromHex(0x101010));
    label->bestFit = true;
    label->minFontSize = 8;
    label->maxFontSize = 20;
  };
  // Obstacles are added first and cars after them, the reverse of PlacementAt, which looks for
  // cars first. An empty `selected` equals no reference, so nothing is rimmed without a selection.
  for (size_t i = 0; i < shown.obstacles.size(); ++i)
    draw(shown.obstacles[i].obstacle->name, Grid::CoveredCells(shown.obstacles[i]), shown.obstacles[i].angle,
         selected == PlacementRef{PlacementRef::Layer::Obstacle, int(i)});
  // Only this loop passes `moves_next`, because the plan's next car is an index into the car list.
  for (size_t i = 0; i < shown.movableObjects.size(); ++i)
    draw(shown.movableObjects[i].movableObject->name, Grid::CoveredCells(shown.movableObjects[i]),
         shown.movableObjects[i].angle, selected == PlacementRef{PlacementRef::Layer::Car, int(i)},
         next_car == int(i));
}

// Rebuilds everything shown from the editor's present state, so it can be called at any time once
// BuildWidgets has run.
void EditorScreen::Refresh() {
  shownRevision_ = editor->revision();
  DrawGrid();
  const Level& level = editor->document().level();
  // The order must match `labels` in BuildWidgets, and there must be at least as many values as
  // fields, because the loop below runs over the fields.
  const int values[] = {level.size.x, level.size.y, level.time, level.maximumMove, level.maximumAmbulanceMove,
                        level.specificCarTypeIndex, level.specificCarTypeCount};
  for (size_t i = 0; i < fieldValues_.size(); ++i) {
    std::string text = std::to_string(values[i]);
    if (i == 2 && level.time <= 0) text = "none";
    if (i == 3 || i == 4) text = LimitText(values[i]);
    // The goal is stored as a kind index but shown by name; an index without a car kind appears as
    // the number and a question mark, such as "12?".
    if (i == 5) {
      const MovableObject* kind = editor->document().kinds().FindMovableObjectByIndex(level.specificCarTypeIndex);
      text = kind ? kind->name : text + "?";
    }
    if (i == 6 && level.specificCarTypeCount <= 0) text = "no goal";
    fieldValues_[i]->text = text;
  }
  darkLabel_->text = level.darkMode ? "Dark mode: on" : "Dark mode: off";
  toolLabel_->text = editor->tool().empty() ? "tool: select" : "tool: " + editor->tool() + " at " +
                                                                     std::to_string(editor->placeAngle());
  // The proof is read only while it is current; until then the plan counts as 0 steps long.
  const int plan_size = editor->ProofCurrent() ? int(editor->proof()->plan.size()) : 0;
  planLabel_->text = "plan step " + std::to_string(editor->planStep()) + " / " + std::to_string(plan_size);
  if (const std::string next = editor->NextStepText(); !next.empty()) planLabel_->text += ", next " + next;
  proof_->text = ProofText();
  status_->text = StatusText();
}

std::string EditorScreen::ProofText() const {
  // This return also guards the dereference of the proof below.
  if (!editor->ProofCurrent()) return "proving...";
  const LevelProof& proof = *editor->proof();
  std::string text = "Proof: " + proof.Verdict();
  if (!proof.error.empty()) text += "\n" + proof.error;
  // The swipe count and the rating are listed only for a solvable level, and the rating only if
  // the proof has one.
  if (proof.solvable == Solvability::Solvable) {
    text += "\noptimal swipes: " + std::to_string(proof.swipes);
    if (proof.rating) text += "\nrating: " + proof.rating->Summary();
  }
  text += "\nstates stored: " + std::to_string(proof.statesStored);
  text += "\nfirst hint: " + editor->hint().Text();
  // Problems applies the strict check, so a lot without cars is listed here although the edits
  // leading to it were accepted. Each call writes and parses the whole level again.
  if (const std::string problems = editor->document().Problems(); !problems.empty()) text += "\nnot saveable: " + problems;
  return text;
}

// A leading star marks changes that have not been saved.
std::string EditorScreen::StatusText() const {
  std::string text = editor->status();
  if (editor->document().IsModified()) text = "* " + text;
  return text;
}

}  // namespace gridlot
