#include "run/run.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "drawdown/drawdown_field.h"
#include "gfx/surface.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"
#include "model/out_of_memory.h"
#include "model/quoted.h"
#include "model/site.h"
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

void AskForDataFileName() {
  ClearConsole();
  WriteLine("Give the name of the data-file");
  WriteText("----> ");
  model.dataFileName.Assign(ReadLine(kMaxFileName));
}

// The message on standard output, the account on standard error after
// `source`: the program's name in the dialogue, the file's in a run of files.
void Report(const Failure& failure, std::string_view source) {
  Failure::MessageRoom room;
  const std::string_view message = failure.Message(room);
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(source.size()), source.data(),
               failure.detail().c_str());
}

// What the lines on standard error about a file begin with: its name as
// given, but for what a terminal would obey or show as other text.
std::string Source(const std::string& file) {
  if (file == "-") return "stdin";
  return Escaped(file);
}

// The phases of one data file on `platform`, with the field and the screens
// ahead on threads where the run gains by it. `fieldDone` comes between the
// field and the screens.
KeyWait RunPhasesOn(Platform& platform, const std::function<void()>& fieldDone) {
  PreparePhases();
  if (ScreensAheadSuit(platform)) return FieldAndScreensAhead(platform, fieldDone);
  FailOnOutOfMemory("computing the drawdown field", ComputeDrawdownField);
  fieldDone();
  return ShowScreens();
}

// The platform of a run, made once its data file is open.
Platform& MakePlatform(std::optional<Platform>& platform, std::string_view dataFileName,
                       const PlatformOptions& options) {
  FailOnOutOfMemory("making the screens' surface",
                    [&] { platform.emplace(dataFileName, options); });
  UseSurface(*platform);
  UseKeyboard(*platform);
  return *platform;
}

// The warnings of a run, on standard error after `source`.
void Warn(std::string_view source) {
  FailOnOutOfMemory("writing the warnings",
                    [source] { WarnOutsideCooperJacobRange(stderr, source); });
}

struct FileOutcome {
  int status = 0;  // the file's error number, 0 when it ran
  KeyWait wait = KeyWait::kGoOn;
};

// With a window, keys piped to standard input come first, as in the
// dialogue, but not while a later "-" is still to read its data there.
PlatformOptions FilePlatformOptions(const RunOptions& options, const OutputFolder& folder,
                                    bool dataLaterOnStandardInput) {
  PlatformOptions platform;
  platform.windowAllowed = !options.noWindow;
  platform.folder = folder;
  platform.waitForKeys = false;
  platform.reportSaves = !options.quiet;
  platform.pipedKeys = !dataLaterOnStandardInput;
  platform.keysAhead = [] { return std::string(StandardInputAfterData()); };
  return platform;
}

// One data file from an empty store to its last screen, its files written
// into `folder`; a failure is reported here and ends this file only.
FileOutcome RunFile(const std::string& file, const RunOptions& options, const OutputFolder& folder,
                    bool dataLaterOnStandardInput) {
  const std::string_view name = DataFileName(file);
  model = Model{};
  model.wellFunction = options.wellFunction;
  model.unconfinedCorrection = options.unconfined;
  // What fails before the reader's first token belongs to no phase, not to
  // the last one of the file before.
  EnterPhase(Phase::kNone);
  std::optional<Platform> platform;
  try {
    FailOnOutOfMemory("opening the data file", [name] { OpenDataFile(name); });
    const PlatformOptions platformOptions =
        FilePlatformOptions(options, folder, dataLaterOnStandardInput);
    FileOutcome outcome;
    outcome.wait = RunPhasesOn(MakePlatform(platform, name, platformOptions), [&] {
      if (!options.quiet) Warn(Source(file));
    });
    // The outputs of the file that are written after its phases (the data
    // export, then the report maps) are called here, in that order. An
    // Escape ends the screens, not the results: the data are all computed.
    WriteDataFiles(options, folder, file);
    WriteReportFiles(options, folder, file);
    return outcome;
  } catch (const Failure& failure) {
    if (platform) platform->CloseGraph();
    Report(failure, Source(file));
    return FileOutcome{.status = failure.code()};
  }
}

}  // namespace

int Run() {
  InstallBreakHandler();
  std::optional<Platform> platform;
  try {
    FailOnOutOfMemory("asking for the data file", AskForDataFileName);
    FailOnOutOfMemory("opening the data file",
                      [] { OpenDataFile(model.dataFileName.view(), TakeInputAfterLine()); });
    ClearConsole();
    PlatformOptions options;
    options.keysAhead = [] { return std::string(StandardInputAfterData()); };
    // Standard error is no part of the dialogue's contract, so the warnings
    // go there, before the screens they concern.
    static_cast<void>(RunPhasesOn(MakePlatform(platform, model.dataFileName.view(), options),
                                  [] { Warn("drawdown"); }));
    return 0;
  } catch (const Failure& failure) {
    // A screen still shown goes before the message, so the message is seen.
    if (platform) platform->CloseGraph();
    Report(failure, "drawdown");
    return failure.code();
  }
}

int RunFiles(const RunOptions& options) {
  InstallBreakHandler();
  // Opened once for the whole run: the files of every data file go where
  // the folder is, also if it was moved or renamed meanwhile.
  OutputFolder folder = FailOnOutOfMemory("preparing the output folder",
                                          [&] { return OutputFolder(options.outputDir); });
  std::string detail;
  const bool folderReady = options.outputDir.empty() ||
                           FailOnOutOfMemory("preparing the output folder",
                                             [&] { return PrepareOutputFolder(folder, detail); });
  if (!folderReady) {
    std::fprintf(stderr, "drawdown: %s\n", detail.c_str());
    return kUsageError;
  }
  int status = 0;
  const auto& files = options.files;
  for (auto file = files.begin(); file != files.end(); ++file) {
    const bool dataLater = std::find(std::next(file), files.end(), "-") != files.end();
    const FileOutcome outcome = RunFile(*file, options, folder, dataLater);
    if (status == 0) status = outcome.status;
    // Escape ends the whole run: no later screen and no later file.
    if (outcome.wait == KeyWait::kEscape) break;
  }
  return status;
}

int RunCommandLine(int argc, const char* const* argv) {
  try {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.exitStatus) return *commandLine.exitStatus;
    return RunFiles(commandLine.options);
  } catch (const Failure& failure) {
    // What fails outside the files' runs: memory, for the command line or
    // the output folder.
    Report(failure, "drawdown");
    return failure.code();
  }
}

}  // namespace drawdown
