#pragma once
// A value between minValue and maxValue, shown by a fill rectangle (and an optional handle)
// and set by pressing or dragging along it when interactable. Setting the value by code also
// raises onValueChanged when the value changes (SetValueWithoutNotify does not).
// The fill: an Image of type Filled on fillRect gets fillAmount; any other fill rectangle is
// stretched from the start of its parent (the fill area) to the value.
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

// A DragHandler too, so a slider inside a scroll view keeps its drags for itself.
class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float fraction) { SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(fraction)); }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or rounding keeps the value inside it (and notifies if it moved).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);

  void Awake() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;

  void UpdateVisuals();

 protected:
  void ApplyStateLook(State state, bool instant) override { UpdateVisuals(); }

 private:
  float ClampValue(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(Vector2 screen_point);

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  bool dragging_ = false;  // this press began interactable and moves the value
};

}  // namespace gridlot
