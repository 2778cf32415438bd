/*
 * Keeps a number inside a range and maps it both ways: to anchors or a fill amount for display,
 * and from a pointer position back to a value. Changes to the value go through Set, which clamps,
 * redraws and then notifies. The inherited LateUpdate also redraws through ApplyStateLook, so a
 * changed direction or fill rectangle shows without a call to UpdateVisuals.
 */
#include "platform/ui/slider.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace gridlot {

float Slider::ClampValue(float value) const {
  float clamped = Mathf::Clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? Mathf::Round(clamped) : clamped;
}

float Slider::normalizedValue() const {
  return minValue_ == maxValue_ ? 0.0f : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  float next = ClampValue(value);
  // An unchanged value raises no event, so a listener that sets the same value again does not
  // loop. The visuals are still updated, because the range may have moved around the value.
  if (next == value_) {
    UpdateVisuals();
    return;
  }
  value_ = next;
  UpdateVisuals();
  // Comes last, so listeners already read the new value and see matching visuals.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  // The later call wins: a minimum of 5 on a range of 0 to 1 lifts the maximum to 5, and the value
  // follows.
  if (maxValue_ < minValue_) maxValue_ = minValue_;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  if (minValue_ > maxValue_) minValue_ = maxValue_;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float fraction = normalizedValue();
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  // Writes only the axis the slider runs along, leaving the anchors across it as they were laid
  // out.
  auto set_axis = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = fillRect.get()) {
    Image* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type == Image::Type::Filled) {
      image->SetFillAmount(fraction);
    } else {
      Vector2 low = fill->anchorMin, high = fill->anchorMax;
      // At fraction 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
      set_axis(low, reversed ? 1 - fraction : 0);
      set_axis(high, reversed ? 1 : fraction);
      fill->SetAnchors(low, high);
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed ? 1 - fraction : fraction;
    Vector2 low = handle->anchorMin, high = handle->anchorMax;
    set_axis(low, at);
    set_axis(high, at);
    handle->SetAnchors(low, high);
  }
}

void Slider::SetFromPointer(Vector2 screen_point) {
  // The track is the fill area (the fill's parent) when there is one, else the slider itself.
  RectTransform* track = gameObject()->GetComponent<RectTransform>();
  // The fill itself cannot serve as the track, since its anchors move with the value being set.
  if (RectTransform* fill = fillRect.get(); fill && fill->transform()->parent()) {
    if (auto* area = fill->transform()->parent()->gameObject()->GetComponent<RectTransform>()) track = area;
  }
  if (!track) return;
  Rect rect = track->ScreenRect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float fraction = vertical ? Mathf::InverseLerp(rect.y, rect.y + rect.height, screen_point.y)
                            : Mathf::InverseLerp(rect.x, rect.x + rect.width, screen_point.x);
  // Undoes the reversal in UpdateVisuals: on a RightToLeft slider, a press a quarter of the way
  // from the left gives 0.75.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) fraction = 1 - fraction;
  SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // Decided once per press, so a slider that becomes interactable under a resting finger does not
  // start to follow it.
  dragging_ = IsInteractable();
  if (dragging_) SetFromPointer(event.position);
}

void Slider::OnPointerMove(const PointerEvent& event) {
  // A slider follows the finger wherever it goes, so dragging never stops it.
  PointerEvent held = event;
  // The base class would drop the pressed look once the finger leaves the widget or passes the
  // drag threshold, so it gets a copy with both flags set.
  held.overPressTarget = true;
  held.eligibleForClick = true;
  Selectable::OnPointerMove(held);
  if (dragging_ && IsInteractable()) SetFromPointer(event.position);
}

}  // namespace gridlot
