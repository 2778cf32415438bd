/*
 * Builds widget objects under one parent transform and wires their components together. The Make
 * functions go through MakeRect, which creates the object and has Place turn an anchor preset into
 * anchors, pivot, position and size. Compound widgets use Under to get a builder for a part just
 * made and add their inner parts there. Draw order follows child order, so later parts lie over
 * earlier ones.
 */
#include "platform/ui/ui_builder.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_mask.h"

namespace gridlot {

namespace {
// Gives the preset as fractions of the parent's rectangle with y up, so the top edge is 1 and the
// bottom 0.
Vector2 AnchorPoint(Anchor anchor) {
  switch (anchor) {
    case Anchor::TopLeft: return {0, 1};
    case Anchor::Top: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Centre: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::Bottom: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
    // Place deals with Stretch before it calls this; the case keeps the switch complete.
    case Anchor::Stretch: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}
}  // namespace

Canvas* UiBuilder::MakeCanvas(std::string name, int sorting_order) {
  GameObject* object = GameObject::Create(std::move(name));
  Canvas* canvas = object->AddComponent<Canvas>();
  object->AddComponent<CanvasScaler>();
  canvas->sortingOrder = sorting_order;
  return canvas;
}

Canvas* UiBuilder::MakeCanvas(std::string name, int sorting_order, Vector2 screen_size) {
  Canvas* canvas = MakeCanvas(std::move(name), sorting_order);
  canvas->SetScreenSize(screen_size);
  return canvas;
}

void UiBuilder::Place(RectTransform* rect, Anchor anchor, Vector2 position, Vector2 size) {
  if (anchor == Anchor::Stretch) {
    // With the anchors on opposite corners, sizeDelta adds to the parent's size: {0, 0} fills it
    // and {-16, -16} leaves 8 pixels free on each side.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->pivot = {0.5f, 0.5f};
  } else {
    Vector2 point = AnchorPoint(anchor);
    rect->SetAnchors(point, point);
    // The pivot shares the anchor's point, so Top with position {0, -120} puts the widget's top
    // edge 120 pixels below the parent's.
    rect->pivot = point;
  }
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
}

CanvasGroup* UiBuilder::AddGroup(Component* widget, float alpha) {
  // A group already on the widget is reused, so a second call changes its alpha and does not stack
  // another fade on top.
  CanvasGroup* group = widget->gameObject()->GetComponent<CanvasGroup>();
  if (!group) group = widget->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = alpha;
  return group;
}

RectTransform* UiBuilder::MakeRect(std::string name, Anchor anchor, Vector2 position, Vector2 size) const {
  GameObject* object = GameObject::Create(std::move(name), parent_);
  RectTransform* rect = object->AddComponent<RectTransform>();
  Place(rect, anchor, position, size);
  return rect;
}

Image* UiBuilder::MakePanel(std::string name, Anchor anchor, Vector2 position, Vector2 size, Color color,
                            std::string sprite) const {
  RectTransform* rect = MakeRect(std::move(name), anchor, position, size);
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // Tests the image's own string, because the parameter has been moved from by now.
  if (!image->sprite.empty()) image->type = Image::Type::Sliced;
  return image;
}

Text* UiBuilder::MakeText(std::string name, Anchor anchor, Vector2 position, Vector2 size, std::string text,
                          int font_size, Color color) const {
  RectTransform* rect = MakeRect(std::move(name), anchor, position, size);
  Text* label = rect->gameObject()->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = font_size;
  // Keeps bestFit, if the caller turns it on, from being held at the default of 48 when a larger
  // size was asked for, or from growing past a smaller one.
  label->maxFontSize = font_size;
  label->color = color;
  // A label is drawn after the button face under it, so as a raycast target it would be the item a
  // press finds first.
  label->raycastTarget = false;
  return label;
}

LabelledButton UiBuilder::MakeButton(std::string name, Anchor anchor, Vector2 position, Vector2 size, std::string label,
                                     std::function<void()> on_click, Color face, std::string sprite) const {
  LabelledButton made;
  made.image = MakePanel(std::move(name), anchor, position, size, face, std::move(sprite));
  made.button = made.image->gameObject()->AddComponent<Button>();
  made.button->targetGraphic = made.image;
  // An empty function is not added, since calling one throws and each click would log an error.
  if (on_click) made.button->onClick.AddListener(std::move(on_click));
  // The font size is 0.4 of the button's height, cut to a whole number: a height of 240 gives 96.
  made.label = Under(made.image).MakeText("Label", Anchor::Stretch, {0, 0}, {0, 0}, std::move(label),
                                          static_cast<int>(size.y * 0.4f));
  made.label->bold = true;
  return made;
}

Slider* UiBuilder::MakeSlider(std::string name, Anchor anchor, Vector2 position, Vector2 size, Color background,
                              Color fill, float inset) const {
  // Rounded track and fill, so the fill's ends stay inside the track.
  Image* back = MakePanel(std::move(name), anchor, position, size, background, "bar_background");
  Slider* slider = back->gameObject()->AddComponent<Slider>();
  slider->interactable = false;
  slider->targetGraphic = nullptr;
  // The inset counts once for each side, hence twice in the size: the default of 8 makes the area
  // 16 pixels narrower and lower than the track, centred in it.
  RectTransform* area = Under(back).MakeRect("FillArea", Anchor::Stretch, {0, 0}, {-2 * inset, -2 * inset});
  Image* bar = Under(area).MakePanel("Fill", Anchor::Stretch, {0, 0}, {0, 0}, fill, "bar_fill");
  bar->raycastTarget = false;
  slider->fillRect = bar->rectTransform();
  // Runs once fillRect is set, as the slider had no fill to size when it was added.
  slider->UpdateVisuals();
  return slider;
}

ScrollRect* UiBuilder::MakeScrollList(std::string name, Anchor anchor, Vector2 position, Vector2 size,
                                      float spacing) const {
  RectTransform* root = MakeRect(std::move(name), anchor, position, size);
  ScrollRect* scroll = root->gameObject()->AddComponent<ScrollRect>();
  // Fully transparent, yet still a panel, so it can take drags that start between rows.
  Image* view = Under(root).MakePanel("Viewport", Anchor::Stretch, {0, 0}, {0, 0}, Color::Clear());
  view->gameObject()->AddComponent<RectMask>();
  RectTransform* content = Under(view).MakeRect("Content", Anchor::Top, {0, 0}, {0, 0});
  // Replaces the Top preset's anchors: the content spans the viewport's width and hangs from its
  // top edge. With the pivot at the top as well, a change of height moves only the bottom edge.
  content->SetAnchors({0, 1}, {1, 1});
  content->pivot = {0.5f, 1};
  content->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = spacing;
  scroll->viewport = view->rectTransform();
  scroll->content = content;
  return scroll;
}

Toggle* UiBuilder::MakeToggle(std::string name, Anchor anchor, Vector2 position, Vector2 size, bool is_on, Color box,
                              Color checkmark) const {
  Image* background = MakePanel(std::move(name), anchor, position, size, box);
  Toggle* toggle = background->gameObject()->AddComponent<Toggle>();
  toggle->targetGraphic = background;
  // Stretch adds the size to the parent's, so -0.4 leaves the mark 0.6 of the box: a box of 100
  // gives 100 - 40 = 60.
  Image* mark = Under(background).MakePanel("Checkmark", Anchor::Stretch, {0, 0}, size * -0.4f, checkmark);
  mark->raycastTarget = false;
  toggle->graphic = mark;
  toggle->SetIsOnWithoutNotify(is_on);
  // A new toggle is already off, so the call above returns early for false and never touches the
  // checkmark, which was assigned after the toggle was added. The look is therefore refreshed here
  // in both cases.
  toggle->RefreshLook();
  return toggle;
}

}  // namespace gridlot
