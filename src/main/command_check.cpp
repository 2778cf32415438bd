// gridlot check [--assets DIR] [--no-replay] [--jobs N] [--level FILE ...]: validates the
// shipped content. Stage one loads and validates every file; the replay stage then proves every
// level in the real game (the full solver's plan played headless, one worker process per level,
// N at a time, all usable cores by default). --no-replay stops after loading; --level replays
// only the named level files (as database.json names them). Every language file is checked
// against the English one: each term there, with the same format arguments.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "main/commands.h"
#include "main/language_files_check.h"
#include "main/replay_check.h"
#include "main/worker_processes.h"
#include "platform/services/localisation.h"
#include "platform/services/log.h"

namespace gridlot {
namespace {

// A stage after loading: returns its problems, one message each, naming file and member.
struct CheckStage {
  const char* name;
  std::function<std::vector<std::string>(const std::shared_ptr<const Content>&)> run;
};

// Stages that need loaded content, in order.
std::vector<CheckStage> StagesAfterLoading(const CommandLine& line, const ReplayCheckOptions& replay) {
  std::vector<CheckStage> stages;
  if (!line.Has("--no-replay")) {
    stages.push_back({"replay", [replay](const std::shared_ptr<const Content>& content) {
                        ReplayCheckReport report = RunReplayCheck(content, replay);
                        std::vector<std::string> errors;
                        for (const std::string& name : report.unknownLevels) {
                          errors.push_back("--level " + name + ": no list of database.json names that file");
                        }
                        errors.insert(errors.end(), report.errors.begin(), report.errors.end());
                        std::printf("%s\n", report.Summary().c_str());
                        return errors;
                      }});
  }
  return stages;
}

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
    if (flag != "--assets" && flag != "--data-dir" && flag != "--no-replay" && flag != "--jobs" && flag != "--level") {
      return "unknown flag '" + flag + "'";
    }
  }
  if (line.Has("--assets") && line.Value("--assets")->empty()) return "--assets needs a folder";
  if (line.Has("--no-replay") && !line.Value("--no-replay")->empty()) return "--no-replay takes no value";
  if (std::optional<std::string> jobs = line.Value("--jobs")) {
    int count = 0;
    if (!ParseInt(*jobs, count) || count < 1) return "--jobs needs a whole number of workers, 1 or more: '" + *jobs + "'";
  }
  return "";
}

}  // namespace

int RunCheck(const std::vector<std::string>& arguments) {
  CommandLine line = CommandLine::Parse(arguments, {"--assets", "--data-dir", "--jobs", "--level"});
  if (std::string problem = FirstBadArgument(arguments, line); !problem.empty()) {
    std::fprintf(stderr,
                 "gridlot check: %s\nusage: gridlot check [--assets DIR] [--no-replay] [--jobs N] [--level FILE ...]\n",
                 problem.c_str());
    return 2;
  }
  ReplayCheckOptions replay;
  replay.workers = UsableCores();
  if (std::optional<std::string> jobs = line.Value("--jobs")) ParseInt(*jobs, replay.workers);
  replay.onlyLevels = line.Values("--level");

  ContentLoadResult loaded = ContentLoader::LoadAll(line.AssetsDir());
  std::vector<std::string> errors = loaded.Errors();
  const std::vector<std::string> languages = CheckLanguageFiles(line.AssetsDir());
  errors.insert(errors.end(), languages.begin(), languages.end());
  if (loaded.IsOk()) {
    // The screens look their texts up while the levels are replayed.
    if (Status texts = Localisation::Instance().Load(Localisation::LanguageFile(line.AssetsDir(), "en")); !texts) {
      Log::Warning("the English texts did not load: {}", texts.ErrorMessage());
    }
    for (const CheckStage& stage : StagesAfterLoading(line, replay)) {
      std::vector<std::string> found = stage.run(loaded.Value());
      errors.insert(errors.end(), found.begin(), found.end());
    }
  }
  for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
  std::printf("checked %d levels, %d kinds: %s\n", loaded.LevelFilesChecked(), loaded.KindsChecked(),
              errors.empty() ? "ok" : ErrorsText(errors.size()).c_str());
  return errors.empty() ? 0 : 1;
}

}  // namespace gridlot
