#include "main/commands.h"

int gridlot::RunHint(const std::vector<std::string>&) { return NotBuiltYet("hint"); }
