#pragma once
// One function per `gridlot` subcommand; each returns the process exit code
// (0 success, 1 a failed check, 2 bad arguments or input).
#include "main/command_line.h"

namespace gridlot {

int RunPlay(const std::vector<std::string>& arguments);
int RunAutoplay(const std::vector<std::string>& arguments);
int RunDrive(const std::vector<std::string>& arguments);
int RunHint(const std::vector<std::string>& arguments);
int RunSolve(const std::vector<std::string>& arguments);
int RunSim(const std::vector<std::string>& arguments);
int RunCheck(const std::vector<std::string>& arguments);
int RunCapture(const std::vector<std::string>& arguments);
int RunGenerate(const std::vector<std::string>& arguments);
int RunEdit(const std::vector<std::string>& arguments);

}  // namespace gridlot
