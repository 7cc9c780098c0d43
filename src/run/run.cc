#include "run/run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/text_input.h"
#include "model/failure.h"
#include "model/out_of_memory.h"
#include "model/problem.h"
#include "model/site.h"
#include "phases/range_warnings.h"
#include "phases/run_phases.h"
#include "platform/atomic_file.h"
#include "platform/break_handler.h"
#include "platform/console.h"
#include "platform/output_folder.h"
#include "platform/platform.h"
#include "run/command_line.h"
#include "run/data_files.h"
#include "run/file_failures.h"
#include "run/fit_files.h"
#include "run/report_files.h"
#include "run/screens_ahead.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_writer.h"
#include "text/output_stem.h"

namespace drawdown {
namespace {

// The dialogue keeps the first 20 characters of the typed line as the name.
constexpr std::size_t kDialogueNameLength = 20;

std::string AskForDataFileName() {
  ClearConsole();
  WriteLine("Give the name of the data-file");
  WriteText("----> ");
  return ReadLine(kDialogueNameLength);
}

// The platform of a run, made once its data file is open.
Platform& MakePlatform(std::optional<Platform>& platform, std::string_view dataFileName,
                       const PlatformOptions& options) {
  FailOnOutOfMemory("making the screens' surface",
                    [&] { platform.emplace(dataFileName, options); });
  return *platform;
}

// The warnings of `solution`, on standard error after `source`.
void Warn(std::string_view source, const Solution& solution) {
  FailOnOutOfMemory("writing the warnings",
                    [&] { WarnOutsideCooperJacobRange(stderr, source, solution); });
}

// --hydrographs of a file without observation points, which writes nothing
// for it: a data file has none, a scenario has [[points]] or not.
void NoteNoHydrographs(std::string_view source) {
  std::fprintf(stderr, "%.*s: no observation points, so no hydrograph CSV\n",
               static_cast<int>(source.size()), source.data());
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

// A scenario's problem computed as its file chose, but where the command
// line chose otherwise (`chosen`).
Solution PrepareScenario(Problem problem, const FieldMethod& chosen, const RunOptions& options) {
  problem.method =
      MethodOverFile(problem.method, chosen, options.wellFunctionGiven, options.unconfinedGiven);
  return PrepareSolution(std::move(problem));
}

// The run's options for one file: a scenario's crs where the command line gave none.
RunOptions FileOptions(const RunOptions& options, const std::optional<Scenario>& scenario) {
  RunOptions fileOptions = options;
  if (scenario && fileOptions.crs.empty()) fileOptions.crs = scenario->crs;
  return fileOptions;
}

struct FileOutcome {
  int status = 0;  // the file's error number, 0 when it ran
  KeyWait wait = KeyWait::kGoOn;
};

// With a window, keys piped to standard input come first, as in the
// dialogue, but not while a later "-" is still to read its data there.
PlatformOptions FilePlatformOptions(const RunOptions& options, const OutputFolder& folder,
                                    bool dataLaterOnStandardInput, const TextInput& input) {
  PlatformOptions platform;
  platform.windowAllowed = !options.noWindow;
  platform.folder = folder;
  platform.waitForKeys = false;
  platform.reportSaves = !options.quiet;
  platform.pipedKeys = !dataLaterOnStandardInput;
  platform.keysAhead = [&input] { return std::string(input.UnreadInput()); };
  return platform;
}

// The run of one data file, from its first byte to its last screen.
struct FileRun {
  const std::string& file;
  const RunOptions& options;
  const OutputFolder& folder;
  bool dataLaterOnStandardInput;
};

// One data file from its first byte to its last screen, its files written
// into the run's folder; a failure is reported here and ends this file only.
FileOutcome RunFile(const FileRun& run, PicturesAhead& pictures) {
  const RunOptions& options = run.options;
  const std::string_view name = DataFileName(run.file);
  const FieldMethod method{.wellFunction = options.wellFunction,
                           .unconfinedCorrection = options.unconfined};
  // What fails before the reader's first token belongs to no phase, not to
  // the last one of the file before.
  EnterPhase(Phase::kNone);
  TextInput input;
  std::optional<Platform> platform;
  try {
    std::optional<Scenario> read;
    if (IsScenarioFileName(name)) {
      read = FailOnOutOfMemory("reading the scenario file",
                               [&] { return ReadScenarioFile(std::string(name)); });
    } else {
      FailOnOutOfMemory("opening the data file", [&] { input.Open(name); });
    }
    const PlatformOptions platformOptions = FailOnOutOfMemory("making the screens' surface", [&] {
      return FilePlatformOptions(options, run.folder, run.dataLaterOnStandardInput, input);
    });
    Platform& screens = MakePlatform(platform, name, platformOptions);
    Solution solution = read ? PrepareScenario(std::move(read->problem), method, options)
                             : PrepareSolution(input, method);
    const RunOptions fileOptions =
        FailOnOutOfMemory("writing the data files", [&] { return FileOptions(options, read); });
    FileOutcome outcome;
    outcome.wait = FieldAndScreensOn(screens, solution, pictures, [&] {
      if (!options.quiet) Warn(Source(run.file), solution);
    });
    // The outputs of the file that are written after its phases (the data
    // export, then the report maps) are called here, in that order. An
    // Escape ends the screens, not the results: the data are all computed.
    // Each map they show is traced once for all of them.
    TimeMaps maps(solution.problem, solution.mesh, solution.field,
                  DataFileMapUses(fileOptions, run.file) + ReportMapUses(fileOptions));
    WriteDataFiles(fileOptions, run.folder, run.file, solution, maps);
    if (options.hydrographs && solution.problem.points.empty() && !options.quiet) {
      NoteNoHydrographs(Source(run.file));
    }
    WriteReportFiles(fileOptions, run.folder, run.file, solution, maps);
    return outcome;
  } catch (const Failure& failure) {
    if (platform) platform->CloseGraph();
    Report(failure, Source(run.file));
    return FileOutcome{.status = failure.code()};
  }
}

// The scenario `text` of the data file `file`: on standard output, or as
// <stem>.toml in the run's folder when the command line named one.
void WriteScenario(const RunOptions& options, const OutputFolder& folder, const std::string& file,
                   const std::string& text) {
  EnterPhase(Phase::kDataFiles);
  if (options.outputDir.empty()) {
    const int error = WriteOutput(text);
    if (error != 0) {
      throw Failure(kWriteFailed, site.location(),
                    "the scenario could not be written to standard output: " +
                        std::string(std::strerror(error)));
    }
    return;
  }
  FailOnOutOfMemory("writing the scenario", [&] {
    WriteFileAtomically(folder, OutputStem(DataFileName(file)) + ".toml", text);
  });
}

// One data file read and checked as its run would be, then written as a
// scenario; a failure is reported here and ends this file only.
int ConvertFile(const std::string& file, const RunOptions& options, const OutputFolder& folder) {
  const FieldMethod method{.wellFunction = options.wellFunction,
                           .unconfinedCorrection = options.unconfined};
  EnterPhase(Phase::kNone);
  TextInput input;
  try {
    FailOnOutOfMemory("opening the data file", [&] { input.Open(DataFileName(file)); });
    const Solution solution = PrepareSolution(input, method);
    const std::string text = FailOnOutOfMemory(
        "writing the scenario", [&] { return ScenarioText(solution.problem, file); });
    WriteScenario(options, folder, file, text);
    return 0;
  } catch (const Failure& failure) {
    Report(failure, Source(file));
    return failure.code();
  }
}

}  // namespace

int Run() {
  InstallBreakHandler();
  TextInput input;
  std::optional<Platform> platform;
  PicturesAhead pictures;
  try {
    const std::string name = FailOnOutOfMemory("asking for the data file", AskForDataFileName);
    FailOnOutOfMemory("opening the data file", [&] { input.Open(name, TakeInputAfterLine()); });
    ClearConsole();
    PlatformOptions options;
    options.keysAhead = [&input] { return std::string(input.UnreadInput()); };
    Platform& screens = MakePlatform(platform, name, options);
    Solution solution = PrepareSolution(input, FieldMethod{});
    // Standard error is no part of the dialogue's contract, so the warnings
    // go there, before the screens they concern.
    static_cast<void>(FieldAndScreensOn(screens, solution, pictures,
                                        [&solution] { Warn("drawdown", solution); }));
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
  if (options.toScenario) {
    return EachFile(options.files,
                    [&](const std::string& file) { return ConvertFile(file, options, folder); });
  }
  if (options.fit) return FitFiles(options, folder);
  int status = 0;
  PicturesAhead pictures;
  const auto& files = options.files;
  for (auto file = files.begin(); file != files.end(); ++file) {
    const bool dataLater = std::find(std::next(file), files.end(), "-") != files.end();
    const FileOutcome outcome = RunFile(FileRun{*file, options, folder, dataLater}, pictures);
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
