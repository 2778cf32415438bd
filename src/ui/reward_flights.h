#pragma once
// The session's flying-icon effects as the reward screens call them: icons leave the widget
// `from` and fly to the power-up's button or to the coin target; `landed` runs once after the
// last icon has arrived. The scene wires them to the game controller's effects. Unset (no
// session), nothing flies and `landed` runs at once, so a reward is never held back by its look.
#include <functional>

#include "content/help_item_type.h"

namespace gridlot {

class RectTransform;

struct RewardFlights {
  using FlyItems = std::function<void(HelpItemType type, int count, RectTransform* from, std::function<void()> landed)>;
  using FlyCoins = std::function<void(int count, RectTransform* from, std::function<void()> landed)>;

  FlyItems flyItems;
  FlyCoins flyCoins;

  void Items(HelpItemType type, int count, RectTransform* from, std::function<void()> landed) const {
    if (flyItems && from && count > 0) {
      flyItems(type, count, from, std::move(landed));
    } else if (landed) {
      landed();
    }
  }
  void Coins(int count, RectTransform* from, std::function<void()> landed) const {
    if (flyCoins && from && count > 0) {
      flyCoins(count, from, std::move(landed));
    } else if (landed) {
      landed();
    }
  }
};

}  // namespace gridlot
