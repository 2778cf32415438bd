#include "main/commands.h"

int gridlot::RunCheck(const std::vector<std::string>&) { return NotBuiltYet("check"); }
