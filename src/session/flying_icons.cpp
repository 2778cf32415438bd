/*
 * Launches a burst of icons and moves them along randomised paths to a target. Fly turns the
 * request into a number of icons, gives each its own path and starts a scale tween and a movement
 * tween for it, one icon per frame. The movement tween asks AlongPolyline for the position, and
 * its completion punches the target, destroys the icon and counts the landing. The last landing
 * calls onFinished, which can come well after the routine itself has ended.
 */
#include "session/flying_icons.h"

#include <algorithm>
#include <memory>
#include <random>

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "ui/item_fly_effect_controller.h"

namespace gridlot::FlyingIcons {

namespace {

// One generator, seeded once, serves all icons, so paths differ from icon to icon and from run to
// run.
float Random01() {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

// Uniform in [−v, v].
float Spread(float v, const std::function<float()>& random01) { return (random01() * 2.0f - 1.0f) * v; }

}  // namespace

int IconCount(FlyingIconKind kind, int count) {
  // Zero and negative counts also pass through here unchanged; Fly then launches nothing. Above 10
  // the numbers bend: 12 coins give 12 / 3 = 4, raised to 10, while 15 stars give 45 and 20 or
  // more stay at 60.
  if (count <= 10) return count;
  if (kind == FlyingIconKind::Coin) return std::clamp(count / 3, 10, 30);
  return std::clamp(count * 3, 40, 60);
}

float PathSeconds(FlyingIconKind kind) { return kind == FlyingIconKind::Item ? 1.0f : 0.7f; }

std::array<Vector2, 4> Path(FlyingIconKind kind, int count, Vector2 from, Vector2 to, Vector3 overideScale,
                            const std::function<float()>& random01) {
  // A zero x means no override, so the spread keeps its normal width instead of collapsing to
  // nothing.
  const float widen = overideScale.x != 0 ? overideScale.x : 1.0f;
  std::array<Vector2, 4> points;
  if (kind == FlyingIconKind::Item) {
    // The start spread grows with the count: a single item leaves exactly from `from`, 6 items
    // scatter by up to 50 pixels each way, 11 or more by up to 100, before widening.
    const float b = std::min(float(count - 1) * 0.1f, 1.0f) * widen;
    points[0] = from + Vector2{Spread(100 * b, random01), Spread(100 * b, random01)};
    points[3] = to + Vector2{Spread(20, random01), Spread(20, random01)};
    points[1] = points[0] + Vector2{Spread(150, random01), Spread(150, random01)};
    const float t = std::clamp(-100.0f + random01() * 270.0f, 0.0f, 1.0f);
    points[2] = Vector2::Lerp(points[1], points[3], t) + Vector2{Spread(150, random01), 0};
    return points;
  }
  const float unit = kStarCanvasPixelsPerUnit;
  // Dividing by 50 and multiplying by 5000 turns the authored offset into pixels: 3 icons give 0.2
  // / 50 × 5000 = 20 pixels each way, and the cap of 0.5 gives 50.
  const float a = std::min(float(count - 1) * 0.1f, 0.5f) / 50.0f * widen * unit;
  points[0] = from + Vector2{Spread(a, random01), Spread(a, random01)};
  points[3] = to + Vector2{Spread(0.15f / 50.0f * unit, random01), Spread(0.15f / 50.0f * unit, random01)};
  points[1] = points[0] + Vector2{Spread(0.5f / 50.0f * unit, random01), 0};
  const float t = 0.5f + random01() * 0.2f;
  points[2] = Vector2::Lerp(points[1], points[3], t) + Vector2{Spread(0.5f / 50.0f * unit, random01), 0};
  return points;
}

Vector2 AlongPolyline(Vector2 start, const std::array<Vector2, 4>& points, float fraction) {
  // The four lengths include the leg from `start` to the first point, so an icon glides from the
  // common origin to its scattered start instead of jumping there.
  std::array<float, 4> lengths{};
  float total = 0;
  Vector2 previous = start;
  for (size_t i = 0; i < points.size(); ++i) {
    lengths[i] = Vector2::Distance(previous, points[i]);
    total += lengths[i];
    previous = points[i];
  }
  // All points coincide, so there is no length to measure along.
  if (total <= 0) return points.back();
  float remaining = std::clamp(fraction, 0.0f, 1.0f) * total;
  previous = start;
  for (size_t i = 0; i < points.size(); ++i) {
    // For legs of 0, 10, 10 and 10 at fraction 0.5, 15 of 30 remain to be walked: the empty leg is
    // skipped, the second uses up 10, and the third is entered at 5 / 10. The length test also
    // avoids dividing by zero.
    if (remaining <= lengths[i] && lengths[i] > 0) return Vector2::Lerp(previous, points[i], remaining / lengths[i]);
    remaining -= lengths[i];
    previous = points[i];
  }
  // Reached when rounding leaves a trace of distance after the last leg.
  return points.back();
}

Routine Fly(FlyingIconRequest request) {
  if (request.delay > 0) {
    const WaitForSeconds delay{request.delay};
    co_await delay;
  }
  const int icons = IconCount(request.kind, request.count);
  RectTransform* parent = request.parent.get();
  // With nothing to fly the caller still hears that the effect is over, so whatever waits on
  // onFinished goes on.
  if (icons <= 0 || !parent) {
    if (request.onFinished) request.onFinished();
    co_return;
  }
  // The count is shared by the completion callbacks, which outlive this routine's frame.
  auto landed = std::make_shared<int>(0);
  const Vector3 scale = request.overideScale.x != 0 ? request.overideScale : Vector3::one();
  for (int i = 0; i < icons; ++i) {
    // The parent can go while the routine waits between frames. It then stops launching, and
    // onFinished is not called because the landings cannot reach `icons`.
    if (!request.parent) co_return;
    RectTransform* destination = request.destination.get();
    // The target is read anew for each icon, so one that moved since the last launch is still hit;
    // without a target the icons end near where they began.
    const Vector2 to = destination ? destination->CanvasPosition() : request.fromPosition;
    ItemFlyEffectController* icon = ItemFlyEffectController::Create(request.parent.get(), request.sprite, kIconSize);
    icon->SetEffectShown(request.kind == FlyingIconKind::Item);  // items glow, stars and coins do not
    RectTransform* rect = icon->gameObject()->GetComponent<RectTransform>();
    rect->SetCanvasPosition(request.fromPosition);
    Transform* iconTransform = icon->transform();
    iconTransform->SetLocalRotation(Quaternion::identity());
    iconTransform->SetLocalScale(Vector3::zero());
    const std::array<Vector2, 4> points =
        Path(request.kind, request.count, request.fromPosition, to, request.overideScale, Random01);
    Tween::Scale(iconTransform, scale, kPopSeconds).SetDelay(float(i) * kStaggerSeconds);
    Ref<RectTransform> rectRef = rect;
    Ref<GameObject> iconObject = icon->gameObject();
    const Vector2 from = request.fromPosition;
    // The delay adds to the one-frame gap between launches: at 60 frames per second icon 2 sets
    // off about 2 × (0.017 + 0.02) = 0.07 s after the first. The pop above has the same delay, so
    // both begin together.
    Tween::Value(0.0f, 1.0f, PathSeconds(request.kind),
                 [rectRef, from, points](float fraction) {
                   if (rectRef) rectRef->SetCanvasPosition(AlongPolyline(from, points, fraction));
                 })
        .SetEase(Ease::InQuad)
        .SetDelay(float(i) * kStaggerSeconds)
        .SetTarget(icon->gameObject())
        .OnComplete([request, iconObject, landed, icons] {
          if (RectTransform* target = request.destination.get()) {
            Transform* punched = target->transform();
            // Icons can land faster than a punch lasts. Stopping the running one and restoring
            // scale 1 keeps punches from building on a half-finished scale.
            Tween::Kill(punched);
            punched->SetLocalScale(Vector3::one());
            Tween::PunchScale(punched, Vector3::one() * kPunchScale, kPunchSeconds, 1, 1);
          }
          if (GameObject* object = iconObject.get()) GameObject::Destroy(object);
          *landed += 1;
          if (*landed == icons && request.onFinished) request.onFinished();
        });
    const WaitForNextFrame nextFrame;
    co_await nextFrame;
  }
}

}  // namespace gridlot::FlyingIcons
