// gridlot check [--assets DIR]: validates the shipped content. Stage one loads and validates
// every file; later stages (plan replay) look at content that loaded cleanly.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "main/commands.h"

namespace gridlot {
namespace {

// A stage after loading: returns its problems, one message each, naming file and member.
struct CheckStage {
  const char* name;
  std::function<std::vector<std::string>(const Content&)> run;
};

// Stages that need loaded content, in order. Plan replay joins here.
std::vector<CheckStage> StagesAfterLoading() { return {}; }

std::string ErrorsText(size_t count) {
  return std::to_string(count) + (count == 1 ? " error" : " errors");
}

// Flags the check understands; anything else is a mistake of the caller.
std::string FirstBadArgument(const std::vector<std::string>& arguments, const CommandLine& line) {
  if (!line.error().empty()) return line.error();
  if (!line.positionals().empty()) return "unexpected argument '" + line.positionals().front() + "'";
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) != 0) continue;
    std::string flag = argument.substr(0, argument.find('='));
    if (flag != "--assets" && flag != "--data-dir") return "unknown flag '" + flag + "'";
  }
  if (line.Has("--assets") && line.Value("--assets")->empty()) return "--assets needs a folder";
  return "";
}

}  // namespace

int RunCheck(const std::vector<std::string>& arguments) {
  CommandLine line = CommandLine::Parse(arguments, {"--assets", "--data-dir"});
  if (std::string problem = FirstBadArgument(arguments, line); !problem.empty()) {
    std::fprintf(stderr, "gridlot check: %s\nusage: gridlot check [--assets DIR]\n", problem.c_str());
    return 2;
  }

  ContentLoadResult loaded = ContentLoader::LoadAll(line.AssetsDir());
  std::vector<std::string> errors = loaded.Errors();
  if (loaded.IsOk()) {
    for (const CheckStage& stage : StagesAfterLoading()) {
      std::vector<std::string> found = stage.run(*loaded.Value());
      errors.insert(errors.end(), found.begin(), found.end());
    }
  }
  for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
  std::printf("checked %d levels, %d kinds: %s\n", loaded.LevelFilesChecked(), loaded.KindsChecked(),
              errors.empty() ? "ok" : ErrorsText(errors.size()).c_str());
  return errors.empty() ? 0 : 1;
}

}  // namespace gridlot
