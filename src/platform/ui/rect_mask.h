#pragma once
// Clips the widgets below this object to its rectangle: they are drawn only inside it and
// take presses only inside it (a scroll view's viewport).
#include "platform/engine/component.h"

namespace gridlot {

class RectMask : public Component {};

}  // namespace gridlot
