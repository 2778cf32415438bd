#pragma once
// The authored content of this run, loaded once at start-up by the bootstrap and read by
// code that runs without a game controller (the catalogue's Instance in the engine we copy).
#include "content/content.h"

namespace gridlot {

namespace GameContent {
const Content* Current();
void SetCurrent(const Content* content);  // the caller keeps it alive; nullptr on teardown
}  // namespace GameContent

}  // namespace gridlot
