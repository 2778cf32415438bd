// The cost of flattening the widget tree and of one press, which the event system pays per
// pointer event: a HUD, an open popup over a backdrop and a 40-row scroll list, about 300
// widgets on two canvases.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_draw_list.h"

namespace gridlot {
namespace {

// The 80-unit buttons start at 20 + 85 * i, so the last one spans 955 to 1035 and the row stays
// inside the 1080-wide canvas. The engine member is constructed before the constructor body runs,
// so it exists when the first canvas is made.
struct Screens {
  Engine engine;
  EventSystem* events = nullptr;
  int widgets = 0;

  Screens() {
    Canvas* hud = UiBuilder::MakeCanvas("HUD", 0, {1080, 1920});
    UiBuilder top(hud);
    for (int i = 0; i < 12; ++i) {
      top.MakeButton("Button" + std::to_string(i), Anchor::TopLeft, {20.0f + 85 * i, -20}, {80, 120}, "+");
      top.MakeText("Counter" + std::to_string(i), Anchor::Top, {0, -160.0f - 40 * i}, {400, 40}, "12");
    }
    Canvas* popups = UiBuilder::MakeCanvas("Popups", 10, {1080, 1920});
    UiBuilder layer(popups);
    layer.MakePanel("Backdrop", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0x000000, 0.6f));
    Image* panel = layer.MakePanel("Panel", Anchor::Centre, {0, 0}, {960, 1500}, Color::White(), "panel_rounded");
    ScrollRect* list = layer.Under(panel).MakeScrollList("List", Anchor::Centre, {0, 0}, {900, 1300}, 10);
    UiBuilder rows(list->content.get());
    for (int i = 0; i < 40; ++i) {
      Image* row = rows.MakePanel("Row" + std::to_string(i), Anchor::TopLeft, {0, 0}, {900, 200}, Color::White());
      UiBuilder cell(row);
      cell.MakeText("Name", Anchor::Left, {40, 0}, {400, 80}, "CHALLENGE");
      cell.MakeText("Reward", Anchor::Right, {-300, 0}, {200, 80}, "100");
      cell.MakeButton("Play", Anchor::Right, {-20, 0}, {240, 140}, "PLAY");
    }
    // The rows were made at {0, 0}, one on top of another. The layout is rebuilt by hand because
    // the draw-list benchmark builds the list without running a frame.
    list->content->gameObject()->GetComponent<VerticalLayoutGroup>()->Rebuild();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // A throwaway list, built once outside the timed loops, supplies the widget count for the
    // counter.
    UiDrawList list_of_items;
    list_of_items.Build(engine);
    widgets = static_cast<int>(list_of_items.items().size());
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  Screens screens;
  UiDrawList list;
  for (auto _ : state) {
    list.Build(screens.engine);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["graphics"] = screens.widgets;
}
BENCHMARK(BM_BuildDrawList);

// Press and release are both queued before one driver frame, so an iteration costs a whole
// headless frame, not the event dispatch alone.
void BM_TapThroughAFrame(benchmark::State& state) {
  Screens screens;
  HeadlessDriver driver(screens.engine);
  // Input state is static and outlives a benchmark, so it is cleared on both sides of the loop.
  Input::Reset();
  for (auto _ : state) {
    Input::InjectPointerDown(540, 900);
    Input::InjectPointerUp(540, 900);
    driver.Frame();
  }
  Input::Reset();
}
BENCHMARK(BM_TapThroughAFrame);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
