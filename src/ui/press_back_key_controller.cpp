#include "ui/press_back_key_controller.h"

#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/services/log.h"
#include "platform/ui/input.h"

namespace gridlot {

PressBackKeyController* PressBackKeyController::ins = nullptr;

namespace {
// The engine has a single scene; the error line names it as the log readers expect.
constexpr const char* kActiveSceneName = "Game";
}  // namespace

PressBackKeyController* PressBackKeyController::instance() {
  if (ins) return ins;
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<PressBackKeyController>(true);
}

void PressBackKeyController::Awake() { KeepOneInstance(this, ins, registered_); }

void PressBackKeyController::Start() {
  if (registered_) StartRoutine(CheckBackKey());
}

void PressBackKeyController::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void PressBackKeyController::RegisterNewCallback(BackKeyCallback callback) {
  onKeyBackClicked.push_back(std::move(callback));
}

void PressBackKeyController::RemoveCurrentCallback(const BackKeyCallback& callback) {
  for (auto entry = onKeyBackClicked.begin(); entry != onKeyBackClicked.end(); ++entry) {
    if (entry->SameAs(callback)) {
      onKeyBackClicked.erase(entry);
      return;
    }
  }
}

void PressBackKeyController::ClearAllCallback() { onKeyBackClicked.clear(); }

Routine PressBackKeyController::CheckBackKey() {
  while (true) {
    if (canPressButtonEscape && Input::BackKeyThisFrame() && enableCheckBackKey && !onKeyBackClicked.empty()) {
      canPressButtonEscape = false;
      CallTop();
      co_await waitForSecondsRealtime;
      canPressButtonEscape = true;
      continue;  // a press in the frame the lock ends still counts
    }
    co_await WaitForNextFrame{};
  }
}

void PressBackKeyController::CallTop() {
  // A copy: the callback usually removes its own entry (or pushes new ones) while it runs.
  const BackKeyCallback top = onKeyBackClicked.back();
  std::string error;
  try {
    top.Invoke();
    return;
  } catch (const std::exception& raised) {
    error = raised.what();
  } catch (...) {
    error = "unknown error";
  }
  Log::Error("{}: back-key callback {} failed: {}", kActiveSceneName, top.method(), error);
  // Drop the failed entry itself, wherever the callback left it.
  for (auto entry = onKeyBackClicked.rbegin(); entry != onKeyBackClicked.rend(); ++entry) {
    if (entry->SameAs(top)) {
      onKeyBackClicked.erase(std::next(entry).base());
      return;
    }
  }
}

}  // namespace gridlot
