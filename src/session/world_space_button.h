#pragma once
// A prop of the scene on layer 13 that reacts to a tap (a release over it on the play field).
#include "platform/engine/component.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

class WorldSpaceButton : public Component {
 public:
  UiEvent<> onTap;

  virtual void Tap() { onTap.Invoke(); }
};

}  // namespace gridlot
