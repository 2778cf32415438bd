#pragma once
// The start of a component that one object holds for the whole run (a service popup, the ads
// manager): the first to wake becomes `instance` and is kept across scene loads; a copy that
// wakes while another is kept destroys its own object, so a scene that builds one again (a
// second load of the game scene) leaves the first in place.
#include "platform/engine/game_object.h"

namespace gridlot {

// True only on the call that makes `self` the kept instance; `registered` makes any later call
// on the kept one do nothing.
template <class Held>
bool KeepOneInstance(Held* self, Held*& instance, bool& registered) {
  if (registered) return false;
  if (instance && instance != self) {
    GameObject::Destroy(self->gameObject());
    return false;
  }
  instance = self;
  registered = true;
  GameObject::DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace gridlot
