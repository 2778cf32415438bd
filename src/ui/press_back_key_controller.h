#pragma once
// The single back-key dispatcher: a stack of callbacks of which only the top (last) one runs
// when the back key is released. After a press the key is locked for 0.2 s of real time, so a
// double press closes one popup, not two. The dispatcher never pops an entry that ran: each
// popup removes its own entry when it hides. A callback that raises an error is logged and
// dropped from the stack, and the dispatcher keeps working.
//
// One instance, kept across scene changes; a later copy destroys itself on creation.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "ui/back_key_callback.h"

namespace gridlot {

class PressBackKeyController : public Component {
 public:
  // The instance, or the one found in the scene when the slot is empty; null when there is none.
  static PressBackKeyController* instance();

  bool enableCheckBackKey = true;                // master switch
  std::vector<BackKeyCallback> onKeyBackClicked;  // the stack; the last element is the top
  bool canPressButtonEscape = true;              // false during the lock after a press
  WaitForSecondsRealtime waitForSecondsRealtime{0.2f};

  void RegisterNewCallback(BackKeyCallback callback);
  // Removes the first entry with the same target and method; none: nothing happens.
  void RemoveCurrentCallback(const BackKeyCallback& callback);
  void ClearAllCallback();

  void Awake() override;
  void Start() override;  // starts the per-frame check
  void OnDestroy() override;

 private:
  Routine CheckBackKey();
  void CallTop();

  static PressBackKeyController* ins;
  bool registered_ = false;
};

}  // namespace gridlot
