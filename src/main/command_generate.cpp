#include "main/commands.h"

int gridlot::RunGenerate(const std::vector<std::string>&) { return NotBuiltYet("generate"); }
