#pragma once
// The one-line toast over the play field (the hint's "thinking" and give-up messages). The
// component sits on the toast itself, which is switched off between toasts.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gridlot {

class ToastGamePlayController : public Component {
 public:
  static constexpr float kBackgroundOpacity = 0.8f;

  // Registered on the toast's first frame (the game controller also assigns it when it starts);
  // while empty, the toast found in the scene.
  static ToastGamePlayController* Instance;
  static ToastGamePlayController* Find();

  Ref<Text> txtToast;
  Ref<Image> ToastBackground;

  // Cancels a pending hide, switches the toast on and hides it `time` scaled seconds later.
  void ShowToast(const std::string& msg, float time, bool showToastBackground);
  // Switches the toast off after `time` scaled seconds (0: on the next frame).
  void HideToast(float time);
  bool IsShown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  Routine HideAfter(float time);

  RoutineHandle pendingHide_;
};

}  // namespace gridlot
