#include "run/run.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "input/text_input.h"
#include "model/failure.h"
#include "model/problem.h"
#include "platform/break_handler.h"
#include "platform/console.h"
#include "platform/output_folder.h"
#include "platform/platform.h"
#include "run/command_line.h"
#include "run/data_files.h"
#include "run/range_warnings.h"
#include "run/report_files.h"
#include "run/run_phases.h"
#include "run/screens_ahead.h"

namespace drawdown {
namespace {

// The dialogue keeps the first 20 characters of the typed line as the name.
constexpr std::size_t kDialogueNameLength = 20;

std::string AskForDataFileName() {
  ClearConsole();
  WriteLine("Give the name of the data-file");
  WriteText("----> ");
  std::string name = ReadLine();
  if (name.size() > kDialogueNameLength) name.resize(kDialogueNameLength);
  return name;
}

// The message on standard output, the account on standard error after
// `source`: the program's name in the dialogue, the file's in a run of files.
void Report(const Failure& failure, std::string_view source) {
  const std::string message = failure.Message();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(source.size()), source.data(),
               failure.detail().c_str());
}

// What the lines on standard error about a file begin with.
std::string_view Source(const std::string& file) {
  if (file == "-") return "stdin";
  return file;
}

// The field and the screens of `solution` on `platform`, with the screens
// ahead on threads (into `pictures`) where the run gains by it. `fieldDone`
// comes between the field and the screens.
KeyWait FieldAndScreensOn(Platform& platform, Solution& solution, PicturesAhead& pictures,
                          const std::function<void()>& fieldDone) {
  ScreensAhead* ahead = nullptr;
  if (ScreensAheadSuit(platform)) {
    pictures.Begin(platform, solution.problem.times.count() + 1);
    ahead = &pictures;
  }
  return FieldAndScreens(solution, platform, platform, fieldDone, ahead);
}

struct FileOutcome {
  int status = 0;  // the file's error number, 0 when it ran
  KeyWait wait = KeyWait::kGoOn;
};

PlatformOptions FilePlatformOptions(const RunOptions& options) {
  PlatformOptions platform;
  platform.windowAllowed = !options.noWindow;
  platform.folder = options.outputDir;
  platform.waitForKeys = false;
  platform.reportSaves = !options.quiet;
  return platform;
}

// One data file from its first byte to its last screen; a failure is
// reported here and ends this file only.
FileOutcome RunFile(const std::string& file, const RunOptions& options, PicturesAhead& pictures) {
  const std::string_view name = DataFileName(file);
  const FieldMethod method{.wellFunction = options.wellFunction,
                           .unconfinedCorrection = options.unconfined};
  TextInput input;
  input.Open(name);
  Platform platform(name, FilePlatformOptions(options));
  try {
    Solution solution = PrepareSolution(input, method);
    FileOutcome outcome;
    outcome.wait = FieldAndScreensOn(platform, solution, pictures, [&] {
      if (!options.quiet) WarnOutsideCooperJacobRange(stderr, Source(file), solution);
    });
    // The outputs of the file that are written after its phases (the data
    // export, then the report maps) are called here, in that order. An
    // Escape ends the screens, not the results: the data are all computed.
    WriteDataFiles(options, file, solution);
    WriteReportFiles(options, file, solution);
    return outcome;
  } catch (const Failure& failure) {
    platform.CloseGraph();
    Report(failure, Source(file));
    return FileOutcome{.status = failure.code()};
  }
}

}  // namespace

int Run() {
  InstallBreakHandler();
  const std::string name = AskForDataFileName();
  TextInput input;
  input.Open(name);
  ClearConsole();
  PlatformOptions options;
  options.keysAhead = [&input] { return std::string(input.UnreadInput()); };
  Platform platform(name, options);
  PicturesAhead pictures;
  try {
    Solution solution = PrepareSolution(input, FieldMethod{});
    // Standard error is no part of the dialogue's contract, so the warnings
    // go there, before the screens they concern.
    static_cast<void>(FieldAndScreensOn(platform, solution, pictures, [&solution] {
      WarnOutsideCooperJacobRange(stderr, "drawdown", solution);
    }));
    return 0;
  } catch (const Failure& failure) {
    // A screen still shown goes before the message, so the message is seen.
    platform.CloseGraph();
    Report(failure, "drawdown");
    return failure.code();
  }
}

int RunFiles(const RunOptions& options) {
  InstallBreakHandler();
  std::string detail;
  if (!options.outputDir.empty() && !PrepareOutputFolder(options.outputDir, detail)) {
    std::fprintf(stderr, "drawdown: %s\n", detail.c_str());
    return kUsageError;
  }
  int status = 0;
  PicturesAhead pictures;
  for (const std::string& file : options.files) {
    const FileOutcome outcome = RunFile(file, options, pictures);
    if (status == 0) status = outcome.status;
    // Escape ends the whole run: no later screen and no later file.
    if (outcome.wait == KeyWait::kEscape) break;
  }
  return status;
}

}  // namespace drawdown
