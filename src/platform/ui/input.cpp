#include "platform/ui/input.h"

#include "platform/engine/engine.h"

namespace gridlot {

namespace {

struct QueuedEvent {
  InputEvent event;
  long injectedInFrame;  // the engine frame count when injected
};

struct InputState {
  const Engine* engine = nullptr;  // whose frames `frame` counts
  long frame = -1;                 // the frame whose events are current
  std::vector<QueuedEvent> queue;
  std::vector<InputEvent> frameEvents;
  bool downThisFrame = false;
  bool upThisFrame = false;
  bool backKeyThisFrame = false;
  bool held = false;
  Vector2 position{0, 0};
};

InputState& State() {
  static InputState state;
  return state;
}

long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }
const Engine* CurrentEngine() { return Engine::HasCurrent() ? &Engine::Current() : nullptr; }

void Apply(InputState& state, const InputEvent& event) {
  state.frameEvents.push_back(event);
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      state.downThisFrame = true;
      state.held = true;
      state.position = event.position;
      break;
    case InputEvent::Kind::PointerMove: state.position = event.position; break;
    case InputEvent::Kind::PointerUp:
      state.upThisFrame = true;
      state.held = false;
      state.position = event.position;
      break;
    case InputEvent::Kind::BackKey: state.backKeyThisFrame = true; break;
  }
}

// Moves the events injected before the current frame into it, once per frame.
void Sync() {
  InputState& state = State();
  const Engine* engine = CurrentEngine();
  long frame = CurrentFrame();
  if (engine != state.engine || frame < state.frame) {
    // Another engine: its frames count from zero, and a held pointer of the old one is gone.
    state.engine = engine;
    state.frame = -1;
    state.held = false;
    for (auto& queued : state.queue) queued.injectedInFrame = -1;
  }
  if (frame == state.frame) return;
  state.frame = frame;
  state.frameEvents.clear();
  state.downThisFrame = state.upThisFrame = state.backKeyThisFrame = false;
  size_t taken = 0;
  while (taken < state.queue.size() && state.queue[taken].injectedInFrame < frame) {
    Apply(state, state.queue[taken].event);
    ++taken;
  }
  state.queue.erase(state.queue.begin(), state.queue.begin() + static_cast<long>(taken));
}

void Inject(InputEvent event) {
  Sync();  // a frame that has not looked yet still takes what was injected before it
  State().queue.push_back({event, CurrentFrame()});
}

}  // namespace

void Input::InjectPointerDown(float x, float y) { Inject({InputEvent::Kind::PointerDown, {x, y}}); }
void Input::InjectPointerMove(float x, float y) { Inject({InputEvent::Kind::PointerMove, {x, y}}); }
void Input::InjectPointerUp(float x, float y) { Inject({InputEvent::Kind::PointerUp, {x, y}}); }
void Input::InjectBackKey() { Inject({InputEvent::Kind::BackKey, {}}); }

bool Input::PointerDownThisFrame() { return Sync(), State().downThisFrame; }
bool Input::PointerHeld() { return Sync(), State().held; }
bool Input::PointerUpThisFrame() { return Sync(), State().upThisFrame; }
Vector2 Input::PointerPosition() { return Sync(), State().position; }
bool Input::BackKeyThisFrame() { return Sync(), State().backKeyThisFrame; }

const std::vector<InputEvent>& Input::FrameEvents() {
  Sync();
  return State().frameEvents;
}

void Input::Reset() { State() = InputState{}; }

}  // namespace gridlot

