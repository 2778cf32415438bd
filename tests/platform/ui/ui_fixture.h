#pragma once
// A fresh engine with one scaled canvas on a 540 x 960 screen (half the reference, so canvas
// pixels are twice screen pixels), an event system, and a play-field listener that records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {

class RecordingPlayField : public PlayFieldTouchListener {
 public:
  void OnPress(Vector2 p) override { Note("press", p); }
  void OnDrag(Vector2 p) override { Note("drag", p); }
  void OnRelease(Vector2 p) override { Note("release", p); }
  std::vector<std::string> calls;

 private:
  void Note(const char* what, Vector2 p) {
    calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  }
};

struct UiFixture : testing::Test {
  Engine engine;
  HeadlessDriver driver{engine};
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  RecordingPlayField field;

  UiFixture() {
    Input::Reset();
    canvas = UiBuilder::MakeCanvas("Canvas", 0, {540, 960});
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    events->SetPlayFieldListener(&field);
  }
  ~UiFixture() override { Input::Reset(); }

  UiBuilder ui() const { return UiBuilder(canvas); }
  // Canvas pixels of the fixture's canvas to screen pixels.
  static Vector2 Screen(Vector2 canvas_point) { return canvas_point * 0.5f; }

  void Press(Vector2 screen) { Input::InjectPointerDown(screen.x, screen.y); }
  void Move(Vector2 screen) { Input::InjectPointerMove(screen.x, screen.y); }
  void Release(Vector2 screen) { Input::InjectPointerUp(screen.x, screen.y); }
  // Press and release at a point, one frame each.
  void Tap(Vector2 screen) {
    Press(screen);
    driver.Frame();
    Release(screen);
    driver.Frame();
  }
  // A button that counts its clicks.
  LabelledButton CountingButton(const UiBuilder& where, const std::string& name, Vector2 position, Vector2 size,
                                int* clicks) const {
    return where.MakeButton(name, Anchor::BottomLeft, position, size, name, [clicks] { ++*clicks; });
  }
};

}  // namespace gridlot
