#include "main/commands.h"

int gridlot::RunSolve(const std::vector<std::string>&) { return NotBuiltYet("solve"); }
