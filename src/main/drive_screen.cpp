/*
 * Works out what a player can see of the UI at one moment and answers questions about it by object
 * name, popup class or text. The ScreenReading constructor builds the draw list, keeps the items
 * that are visible and notes for every drawn object and its ancestors where they first appear in
 * that list. The other methods answer from these notes, so a reading is a snapshot: after the
 * scene changes, a new one is needed.
 */
#include "main/drive_screen.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

namespace {

// Items at or below this alpha count as not drawn.
constexpr float kVisibleAlpha = 0.01f;

// Some area must lie inside the screen; touching an edge is not enough. A rect at x -50 with width
// 50 ends at 0 and is off screen.
bool OnScreen(const Rect& rect) {
  const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
  return rect.width > 0 && rect.height > 0 && rect.x < screen.width && rect.y < screen.height &&
         rect.x + rect.width > 0 && rect.y + rect.height > 0;
}

}  // namespace

// typeid on the reference gives the object's real class, not Component.
std::string ComponentClassName(const Component& component) { return ClassNameOf(typeid(component)); }

std::string ClassNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it has to be released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Keeps what follows the last "::", so "gridlot::Text" becomes "Text". If demangling failed, the
  // raw name is used.
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

// Larger y comes first, then smaller x. Centres at y 100.4 and 99.6 both round to 100, so x
// decides between them.
bool ComesBeforeOnScreen(const Rect& a, const Rect& b) {
  // Whole pixels, so rows of equal height compare equal and the order stays a strict one.
  const long ay = std::lround(a.center().y), by = std::lround(b.center().y);
  if (ay != by) return ay > by;
  return a.center().x < b.center().x;
}

ScreenReading::ScreenReading(const Engine& engine) {
  list_.Build(engine);
  const std::vector<UiDrawItem>& items = list_.items();
  for (size_t index = 0; index < items.size(); ++index) {
    const UiDrawItem& item = items[index];
    if (item.color.a <= kVisibleAlpha || !OnScreen(item.screenRect)) continue;
    // A clipped item counts only if the part its clip leaves is on screen.
    if (item.clipped && !OnScreen(item.screenRect.Intersection(item.screenClip))) continue;
    // These pointers lead into list_, which therefore must not be rebuilt while the reading is in
    // use.
    visibleItems_.push_back(&item);
    const GameObject* drawn = item.graphic->gameObject();
    ownItem_.emplace(drawn, &item);
    // Going up through the parents makes a container visible when something under it is drawn.
    // emplace keeps an existing entry, so each object holds the index of the earliest visible item
    // in its subtree.
    for (const Transform* at = &drawn->transform(); at; at = at->parent())
      firstDrawn_.emplace(at->gameObject(), visibleItems_.size() - 1);
  }
}

bool ScreenReading::IsVisible(const GameObject& object) const {
  // The active state is asked afresh, so an object switched off since the reading no longer counts
  // as visible.
  return object.activeInHierarchy() && firstDrawn_.count(&object) > 0;
}

// The rect that was drawn comes first; an object that draws nothing itself, such as a container,
// falls back to its RectTransform, and one without that gives an empty rect.
Rect ScreenReading::ScreenRectOf(const GameObject& object) const {
  if (auto own = ownItem_.find(&object); own != ownItem_.end()) return own->second->screenRect;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

PopupBaseController* ScreenReading::PopupOf(const GameObject& object) {
  return object.GetComponentInParent<PopupBaseController>();
}

// An object Close in a popup of class ShopPopup reads "Close of ShopPopup"; outside a popup the
// name stands alone.
std::string ScreenReading::Describe(const GameObject& object) {
  const PopupBaseController* popup = PopupOf(object);
  if (!popup) return object.name;
  return object.name + " of " + ComponentClassName(*popup);
}

// An empty popupClass accepts matches anywhere, inside a popup or not.
std::vector<GameObject*> ScreenReading::VisibleNamed(const std::string& name, const std::string& popupClass) const {
  std::vector<GameObject*> found;
  for (const auto& [object, first] : firstDrawn_) {
    if (object->name != name || !IsVisible(*object)) continue;
    if (!popupClass.empty()) {
      const PopupBaseController* popup = PopupOf(*object);
      if (!popup || ComponentClassName(*popup) != popupClass) continue;
    }
    found.push_back(const_cast<GameObject*>(object));
  }
  std::sort(found.begin(), found.end(), [this](const GameObject* a, const GameObject* b) {
    const Rect ra = ScreenRectOf(*a), rb = ScreenRectOf(*b);
    if (ComesBeforeOnScreen(ra, rb)) return true;
    if (ComesBeforeOnScreen(rb, ra)) return false;
    // Objects at the same place are ordered by drawing, so the result does not hang on the map's
    // order.
    return firstDrawn_.at(a) < firstDrawn_.at(b);
  });
  return found;
}

// Popups come in drawing order, judged by the first visible item of each, so the one that starts
// drawing last is at the back of the list. A popup with nothing visible is left out.
std::vector<PopupBaseController*> ScreenReading::Popups() const {
  std::vector<std::pair<size_t, PopupBaseController*>> popups;
  for (const auto& [object, first] : firstDrawn_) {
    PopupBaseController* popup = object->GetComponent<PopupBaseController>();
    if (popup && popup->isActiveAndEnabled()) popups.emplace_back(first, popup);
  }
  std::sort(popups.begin(), popups.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PopupBaseController*> ordered;
  for (const auto& [first, popup] : popups) ordered.push_back(popup);
  return ordered;
}

std::vector<std::string> ScreenReading::PopupClasses() const {
  std::vector<std::string> classes;
  for (const PopupBaseController* popup : Popups()) classes.push_back(ComponentClassName(*popup));
  return classes;
}

bool ScreenReading::IsHidden(size_t index) const {
  // Under an opaque image drawn later that spans it whole (a badge over a badge), a text is not seen.
  const Rect& rect = visibleItems_[index]->screenRect;
  // One image has to cover the whole rect alone; several that cover it only together do not hide
  // it.
  for (size_t later = index + 1; later < visibleItems_.size(); ++later) {
    const UiDrawItem& over = *visibleItems_[later];
    if (over.color.a < 0.99f || !dynamic_cast<const Image*>(over.graphic)) continue;
    const Rect& cover = over.screenRect;
    if (cover.x <= rect.x && cover.y <= rect.y && cover.x + cover.width >= rect.x + rect.width &&
        cover.y + cover.height >= rect.y + rect.height)
      return true;
  }
  return false;
}

std::vector<std::string> ScreenReading::Texts() const {
  std::vector<const UiDrawItem*> texts;
  for (size_t index = 0; index < visibleItems_.size(); ++index) {
    const UiDrawItem* item = visibleItems_[index];
    const Text* text = dynamic_cast<const Text*>(item->graphic);
    if (text && !text->text.empty() && !IsHidden(index)) texts.push_back(item);
  }
  // A stable sort leaves texts at the same place in drawing order.
  std::stable_sort(texts.begin(), texts.end(), [](const UiDrawItem* a, const UiDrawItem* b) {
    return ComesBeforeOnScreen(a->screenRect, b->screenRect);
  });
  std::vector<std::string> shown;
  // The cast needs no check because only items that passed the dynamic_cast to Text were
  // collected.
  for (const UiDrawItem* item : texts) shown.push_back(static_cast<const Text*>(item->graphic)->text);
  return shown;
}

}  // namespace gridlot
