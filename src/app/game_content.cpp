/*
 * Holds one non-owning pointer to the run's content, null until SetCurrent runs.
 */
#include "app/game_content.h"

namespace gridlot {

namespace {
const Content* g_content = nullptr;
}

const Content* GameContent::Current() { return g_content; }
void GameContent::SetCurrent(const Content* content) { g_content = content; }

}  // namespace gridlot
