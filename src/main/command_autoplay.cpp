#include "main/commands.h"

int gridlot::RunAutoplay(const std::vector<std::string>&) { return NotBuiltYet("autoplay"); }
