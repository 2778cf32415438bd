#pragma once
// The base of every modal panel: a component on the popup's root object (the panel), shown and
// hidden with a short scale-and-fade animation, closing itself on the back key.
//
//   Show(onFinished)         panel on; the content grows from a sliver (0.22 s, quartic ease-out)
//                            while the backdrop fades in; onFinished one frame after both end.
//                            With backButtonHandle, pushes this popup's OnCloseClicked onto the
//                            back-key stack (one entry per Show).
//   Hide(onFinished, false)  the reverse (0.17 s, cubic ease-in), then OnHideFinished: panel off,
//                            onClosed (once, cleared first), then onFinished. Removes one entry.
//   Hide(onFinished, true)   panel off and onFinished at once; onClosed is not fired.
//   HideTemporary(onFinished) hides with the animation but keeps the back-key entry and does not
//                            fire onClosed: the popup will be shown again.
//   A Show while a hide animation runs cuts it short; that hide's onFinished runs at once.
//
// Animations run in scaled game time on this component. A missing backdrop or content just
// skips its tween; with neither, an animation ends after one frame.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/back_key_callback.h"

namespace gridlot {

class PopupBaseController : public Component {
 public:
  static constexpr float kShowSeconds = 0.22f;
  static constexpr float kHideSeconds = 0.17f;
  static constexpr float kClosedScale = 0.01f;  // the content's vertical scale when hidden

  std::function<void()> onClosed;        // once, when a full hide has finished; cleared before the call
  std::function<void()> onCloseClicked;  // when the close button or the back key closes the popup
  Ref<CanvasGroup> imgBackground;        // the dimmed backdrop; may be absent
  Ref<RectTransform> panelContent;       // the part that scales in and out; may be absent
  bool backButtonHandle = true;          // Show registers OnCloseClicked with the back-key stack

  void Show(std::function<void()> onFinished);
  virtual void Hide(std::function<void()> onFinished, bool hideImeadiately);
  void HideTemporary(std::function<void()> onFinished);
  virtual void OnCloseClicked();
  void OnCloseClickedWithAction(std::function<void()> onFinished);
  virtual void OnOpenClicked();
  void OnHideFinished();

  // The panel is on in the scene (showing, shown or hiding).
  bool IsShowing() const;
  bool isTemporaryHide() const { return isTemporaryHide_; }

 protected:
  // This popup's back-key entry: its current override of OnCloseClicked.
  BackKeyCallback CloseClickedCallback();

 private:
  Routine ShowAnimation(std::function<void()> onFinished);
  Routine HideAnimation();
  void StartAnimation(Routine animation);
  void KillAnimationTweens();

  std::function<void()> onHideFinished_;
  bool isTemporaryHide_ = false;
  bool hiding_ = false;  // a hide animation is running
  RoutineHandle animation_;
};

}  // namespace gridlot
