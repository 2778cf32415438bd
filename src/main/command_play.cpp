#include "main/commands.h"

int gridlot::RunPlay(const std::vector<std::string>&) { return NotBuiltYet("play"); }
