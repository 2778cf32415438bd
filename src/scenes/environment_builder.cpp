#include "scenes/environment_builder.h"

#include <algorithm>

#include "content/environment_skin_product.h"
#include "content/level.h"
#include "field/field_tags.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "scenes/template_visuals.h"
#include "session/ui_touch_handler.h"
#include "ui/localised_text.h"

namespace gridlot {

namespace {

constexpr float kFloorDepth = 0.5f;
constexpr float kFloorTop = -0.05f;  // just under the cars' colliders
constexpr float kTriggerHeight = 1.0f;

GameObject* MakeRoadTrigger(const char* name, Transform* parent) {
  GameObject* road = GameObject::Create(name, parent);
  road->tag = kRoadTag;
  auto* volume = road->AddComponent<BoxCollider>();
  volume->SetIsTrigger(true);
  return road;
}

void PlaceBox(GameObject* object, Vector3 min, Vector3 max) {
  object->transform().SetPosition((min + max) / 2);
  object->GetComponent<BoxCollider>()->SetSize(max - min);
}

}  // namespace

ParkingLotEnvironment* BuildEnvironment(const EnvironmentSkinProduct* skin) {
  GameObject* root = GameObject::Create("Environment");
  auto* environment = root->AddComponent<ParkingLotEnvironment>();
  environment->skin = skin;
  Transform* parent = &root->transform();

  GameObject* lot = GameObject::Create("Lot", parent);
  lot->tag = kFloorTag;
  environment->floor = lot->AddComponent<BoxCollider>();

  environment->topRoad = MakeRoadTrigger("topRoad", parent);
  environment->rightRoad = MakeRoadTrigger("rightRoad", parent);
  environment->bottomRoad = MakeRoadTrigger("bottomRoad", parent);
  environment->leftRoad = MakeRoadTrigger("leftRoad", parent);
  environment->topRoadEndPoint = &GameObject::Create("topRoadEndPoint", parent)->transform();
  environment->rightRoadEndPoint = &GameObject::Create("rightRoadEndPoint", parent)->transform();
  environment->bottomRoadEndPoint = &GameObject::Create("bottomRoadEndPoint", parent)->transform();
  environment->leftOutRoadEndPoint = &GameObject::Create("leftOutRoadEndPoint", parent)->transform();

  GameObject* start = GameObject::Create("StartPanel", parent);
  start->AddComponent<Canvas>()->sortingOrder = 10;
  start->AddComponent<CanvasScaler>();  // laid out in reference pixels like the screens
  environment->startPanel = start->AddComponent<CanvasGroup>();
  environment->startPanel->alpha = 0;
  GameObject* shade = GameObject::Create("Shade", &start->transform());
  auto* shade_image = shade->AddComponent<Image>();
  shade_image->color = Color::FromHex(0x000000, 0.25f);
  shade_image->raycastTarget = false;  // the first tap goes through to the play field
  if (RectTransform* rect = shade->GetComponent<RectTransform>()) rect->Stretch();
  // The game's name over the lot.
  Text* title = UiBuilder(&start->transform())
                    .MakeText("Title", Anchor::Top, {0, -380}, {1000, 220}, "", 160, Color::FromHex(0xFFD23F));
  LocalisedText::Attach(title, "UI/Game Title");
  title->bold = true;
  title->outline = true;
  title->shadow = true;
  title->raycastTarget = false;
  // The home screen says what to do: a big green play pill low on the screen, breathing gently,
  // between the lot (whose cars show the level to come) and the power-up buttons. It takes no
  // press itself: the first touch anywhere on the lot starts the level.
  Image* play = UiBuilder(&start->transform())
                    .MakePanel("PlayPill", Anchor::Bottom, {0, 345}, {640, 180}, Color::White(), "button_green");
  play->sliceBorder = {90, 90, 90, 90};
  play->raycastTarget = false;
  Text* caption = UiBuilder(play).MakeText("TapToPlay", Anchor::Stretch, {0, 6}, {-60, -30}, "", 84, Color::White());
  LocalisedText::Attach(caption, "UI/Tap to play");
  caption->bold = true;
  // One line in every language: longer captions get smaller rather than wrap out of the box.
  caption->bestFit = true;
  caption->minFontSize = 40;
  caption->maxFontSize = 84;
  caption->outline = true;
  caption->raycastTarget = false;
  Tween::Scale(play->transform(), 1.06f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  environment->winCanvas = GameObject::Create("WinCanvas", parent);
  environment->winCanvas->AddComponent<Canvas>()->sortingOrder = 20;
  environment->winCanvas->SetActive(false);
  return environment;
}

void ParkingLotEnvironment::LayOut(Vector2Int lotSize) {
  laidOutSize = lotSize;
  const float width = float(lotSize.x), height = float(lotSize.y);
  const float road = kRoadWidth;
  const float strip = kRoadTriggerDepth;
  const float top = kTriggerHeight;

  floor->transform()->SetPosition({width / 2, kFloorTop - kFloorDepth / 2, height / 2});
  floor->SetSize({width + 2 * road, kFloorDepth, height + 2 * road});

  // Top and bottom take the corners, so a car leaving at a corner column still meets a road;
  // they stop short of the side lanes, so cars going round the corners do not cross them.
  PlaceBox(topRoad.get(), {-strip, 0, height}, {width + strip, top, height + strip});
  PlaceBox(bottomRoad.get(), {-strip, 0, -strip}, {width + strip, top, 0});
  PlaceBox(rightRoad.get(), {width, 0, 0}, {width + strip, top, height});
  PlaceBox(leftRoad.get(), {-strip, 0, 0}, {0, top, height});

  // Traffic goes round clockwise seen from above: north side east, east side south, and so on.
  const float reach = kEndPointReach + std::max(width, height);
  topRoadEndPoint->SetPosition({width + reach, 0, height + kLaneOffset});
  rightRoadEndPoint->SetPosition({width + kLaneOffset, 0, -reach});
  bottomRoadEndPoint->SetPosition({-reach, 0, -kLaneOffset});
  leftOutRoadEndPoint->SetPosition({-kLaneOffset, 0, height + reach});

  // The look of the lot, its lines, the road and the ground, made again for the new size.
  if (surfaces) GameObject::Destroy(surfaces);
  surfaces = DressLot(transform(), lotSize, skin);
}

void ParkingLotEnvironment::Init(const Level& level, bool clear) {
  if (level.size != laidOutSize) LayOut(level.size);
  Tween::Kill(startPanel);
  if (!clear) {
    startPanel->alpha = 0;
    startPanel->gameObject()->SetActive(false);
    return;
  }
  // The home screen: the panel fades in, then the first touch may start play.
  startPanel->gameObject()->SetActive(true);
  startPanel->alpha = 0;
  CanvasGroup* panel = startPanel;
  Tween::Fade(panel, [panel] { return panel->alpha; }, [panel](float alpha) { panel->alpha = alpha; }, 1.0f,
              kStartPanelFadeSeconds)
      .OnComplete([] { UITouchHandler::Enabled = true; });
}

void ParkingLotEnvironment::InitFrom(const LevelEnvironment& previous) {
  if (auto* lot = dynamic_cast<const ParkingLotEnvironment*>(&previous)) LayOut(lot->laidOutSize);
  if (previous.startPanel && startPanel) {
    startPanel->alpha = previous.startPanel->alpha;
    startPanel->gameObject()->SetActive(previous.startPanel->gameObject()->activeSelf());
  }
}

void ParkingLotEnvironment::FirstTap() {
  CanvasGroup* panel = startPanel;
  Tween::Kill(panel);
  Tween::Fade(panel, [panel] { return panel->alpha; }, [panel](float alpha) { panel->alpha = alpha; }, 0.0f,
              kStartPanelFadeSeconds)
      .OnComplete([panel] { panel->gameObject()->SetActive(false); });
}

void ParkingLotEnvironment::NewLevelTransition(const Level& level) {
  if (level.size != laidOutSize) LayOut(level.size);
}

void ParkingLotEnvironment::BlendToClear() {}

void ParkingLotEnvironment::HideWinCanvas() {
  if (winCanvas) winCanvas->SetActive(false);
}

}  // namespace gridlot
