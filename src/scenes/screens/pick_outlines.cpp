/*
 * Projects each outlined car's footprint to the screen and surrounds it with four thin bars on the
 * canvas. LateUpdate walks the spawner's list of movables, takes a frame from a pool for each car
 * that qualifies, places its bars, and then hides the pooled frames left over. Frames are made on
 * demand and reused, so the pool grows to the largest number shown at once.
 */
#include "scenes/screens/pick_outlines.h"

#include <algorithm>

#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/outline.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {

// Projects the four footprint corners, raised by kHeight, and returns the box that encloses them.
// Without a main camera the rectangle is empty.
Rect PickOutlines::ScreenFrameOf(const MovableController& car) {
  Camera* camera = Camera::main();
  if (!camera) return {};
  const Vector3 front = car.ForwardPosition(), back = car.BackPosition();
  const Vector3 along = front - back;
  // Turns the car's direction a quarter turn on the ground and scales it to half the width. A car
  // pointing along (0, 0, 4) with size.x 2 gives (1, 0, 0); a car without a kind counts as 1 wide.
  const Vector3 across = Vector3{along.z, 0, -along.x}.normalized() * (car.Kind() ? float(car.Kind()->size.x) / 2 : 0.5f);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vector3 end : {front, back}) {
    for (const float side : {-1.0f, 1.0f}) {
      const Vector3 screen = camera->WorldToScreenPoint(end + across * side + Vector3{0, kHeight, 0});
      minX = std::min(minX, screen.x), maxX = std::max(maxX, screen.x);
      minY = std::min(minY, screen.y), maxY = std::max(maxY, screen.y);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// The reference points into a vector, so it holds only until a later call grows the pool.
PickOutlines::Frame& PickOutlines::FrameAt(size_t index) {
  while (frames_.size() <= index) {
    Frame frame;
    UiBuilder here(gameObject()->GetComponent<RectTransform>());
    for (Ref<Image>& side : frame.sides) {
      Image* bar = here.MakePanel("PickFrame", Anchor::BottomLeft, {0, 0}, {10, 10}, Color::FromHex(0xFFD23F));
      // The bars must not catch presses meant for what lies beneath them.
      bar->raycastTarget = false;
      side = bar;
    }
    frames_.push_back(frame);
  }
  return frames_[index];
}

void PickOutlines::LateUpdate() {
  RectTransform* canvasRect = gameObject()->GetComponent<RectTransform>();
  Camera* camera = Camera::main();
  shown_ = 0;
  if (canvasRect && camera && camera->pixelWidth() > 0 && camera->pixelHeight() > 0) {
    const Rect area = canvasRect->rect();
    // Converts camera pixels to canvas units: a canvas 1080 wide on a 540 pixel camera gives a
    // factor of 2.
    const float sx = area.width / float(camera->pixelWidth()), sy = area.height / float(camera->pixelHeight());
    for (MovableController* car : LevelObjectsSpawner::movables) {
      if (!car || !car->outline || !car->outline->enabled()) continue;
      const Rect screen = ScreenFrameOf(*car);
      const float x = screen.x * sx, y = screen.y * sy, w = screen.width * sx, h = screen.height * sy, t = kThickness;
      Frame& frame = FrameAt(size_t(shown_++));
      // Bottom, top, left and right, all outside the box. The horizontal bars cover the corners: x
      // 100, w 50 and t 9 give a bar from 91 that is 68 wide.
      const Rect bars[4] = {{x - t, y - t, w + 2 * t, t}, {x - t, y + h, w + 2 * t, t}, {x - t, y, t, h}, {x + w, y, t, h}};
      for (int i = 0; i < 4; ++i) {
        Image* bar = frame.sides[i].get();
        if (!bar) continue;
        RectTransform* rect = bar->gameObject()->GetComponent<RectTransform>();
        // The bar positions are lower-left corners, so the pivot has to be there too.
        rect->pivot = {0, 0};
        rect->sizeDelta = {bars[i].width, bars[i].height};
        rect->SetCanvasPosition({bars[i].x, bars[i].y});
        bar->gameObject()->SetActive(true);
      }
    }
  }
  // With no canvas or camera shown_ is still 0, so this hides every frame.
  for (size_t i = size_t(shown_); i < frames_.size(); ++i) {
    for (Ref<Image>& side : frames_[i].sides) {
      if (Image* bar = side.get()) bar->gameObject()->SetActive(false);
    }
  }
}

}  // namespace gridlot
