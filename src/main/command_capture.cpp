#include "main/commands.h"

int gridlot::RunCapture(const std::vector<std::string>&) { return NotBuiltYet("capture"); }
