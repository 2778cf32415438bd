#pragma once
// Short self-dismissing messages over everything: fade in over 0.2 s with a small pop, stay
// for the given scaled seconds, fade out over 0.2 s and switch off. A new toast replaces the
// one on screen at once: new text, fade restarted from 0, the old hide cancelled.
//
// One instance, kept across scene changes. The component sits on an object that stays on;
// the toast itself (the canvas group's object) is switched on and off.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace gridlot {

class ToastManager : public Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopSeconds = 0.1f;  // each way

  // The instance, or the one found in the scene; logs "ToastManager not found" and returns
  // null when there is none (callers then show nothing).
  static ToastManager* Instance();

  Ref<Text> txtToast;
  Ref<CanvasGroup> canvasGroup;  // the toast's opacity group; its object is the toast

  void ShowToast(const std::string& msg, float time);
  bool IsToastShown() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static ToastManager* instance_;
  RoutineHandle pendingHide_;
  bool registered_ = false;
};

}  // namespace gridlot
