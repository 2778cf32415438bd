#include "main/commands.h"

int gridlot::RunSim(const std::vector<std::string>&) { return NotBuiltYet("sim"); }
