#include "run/fit_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fit/fit_output.h"
#include "fit/pumping_test_fit.h"
#include "model/failure.h"
#include "model/out_of_memory.h"
#include "model/site.h"
#include "platform/atomic_file.h"
#include "platform/console.h"
#include "report/fit_pages.h"
#include "run/file_failures.h"
#include "run/report_files.h"
#include "scenario/scenario_file.h"
#include "text/output_stem.h"

namespace drawdown {
namespace {

void WriteTable(const std::string& text) {
  const int error = WriteOutput(text);
  if (error != 0) {
    throw Failure(kWriteFailed, site.location(),
                  "the fit's table could not be written to standard output: " +
                      std::string(std::strerror(error)));
  }
}

// A name the scenario `file` gives (from its folder, or absolute) as the
// fitted scenario in `folder` must give it: relative to that folder, or
// absolute where no relative path leads there.
FileRenamer RenamerFor(const std::string& file, const OutputFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path from = fs::absolute(fs::path(file)).parent_path();
  const fs::path to = fs::absolute(folder.path());
  return [from, to](const std::string& name) {
    const fs::path named(name);
    if (named.is_absolute()) return name;
    const fs::path target = (from / named).lexically_normal();
    const fs::path relative = target.lexically_relative(to.lexically_normal());
    // Folders that share nothing but the root are better named from it.
    const auto first = target.begin() == target.end() ? fs::path() : *std::next(target.begin());
    const bool sharesMore =
        !to.empty() && std::next(to.begin()) != to.end() && *std::next(to.begin()) == first;
    return (relative.empty() || !sharesMore ? target : relative).generic_string();
  };
}

[[noreturn]] void FailNotDetermined(const FitResult& result) {
  std::string names;
  for (const FittedParameter& parameter : result.parameters) {
    if (parameter.determined) continue;
    names += (names.empty() ? "" : ", ") + std::string(FitParameterName(parameter.parameter));
  }
  throw Failure(kFitNotDetermined, site.location(),
                "the readings do not determine " + names +
                    ": more readings, at more times or places, or fewer free parameters");
}

// The failure of a result that cannot serve a prediction, after its table.
void CheckResult(const FitResult& result) {
  EnterPhase(Phase::kFit);
  if (!result.AllDetermined()) FailNotDetermined(result);
  if (!result.converged) {
    throw Failure(kFitNotConverged, site.location(),
                  "the fit did not converge: " + result.stop +
                      "; give other `start` values or `bounds` in [fit]");
  }
}

// The diagnostic pages in every format asked for, each once, all drawn
// before the first is written.
void WriteFitReport(const RunOptions& options, const OutputFolder& folder, const std::string& file,
                    const Problem& problem, const FitResult& result) {
  if (options.reports.empty()) return;
  Problem fitted = WithValues(problem, result.values);
  // Every page, the report's curve page too, says whose values it draws.
  fitted.title += fitted.title.empty() ? "Fitted pumping test" : " (fitted)";
  const std::vector<std::string> summary = FitSummary(problem, result);
  const std::vector<ReportFile> files = FailOnOutOfMemory("making the fit's report", [&] {
    std::vector<ReportFile> made;
    for (const ReportFormat format : DistinctFormats(options.reports)) {
      for (ReportFile& page :
           RenderFitReport(format, OutputStem(file), file, fitted, summary, EncodePagePng)) {
        made.push_back(std::move(page));
      }
    }
    return made;
  });
  WriteReportPages(folder, files);
}

int FitFile(const std::string& file, const RunOptions& options, const OutputFolder& folder) {
  EnterPhase(Phase::kNone);
  try {
    Scenario scenario =
        FailOnOutOfMemory("reading the scenario file", [&] { return ReadScenarioFile(file); });
    Problem& problem = scenario.problem;
    const FieldMethod chosen{.wellFunction = options.wellFunction,
                             .unconfinedCorrection = options.unconfined};
    problem.method =
        MethodOverFile(problem.method, chosen, options.wellFunctionGiven, options.unconfinedGiven);
    const AquiferValues given = GivenValues(problem, scenario.fit, scenario.resistance);
    const FitResult result = FailOnOutOfMemory(
        "fitting the pumping test", [&] { return FitPumpingTest(problem, scenario.fit, given); });
    WriteTable(FitTable(file, problem, result));
    CheckResult(result);
    EnterPhase(Phase::kDataFiles);
    const std::string text = FailOnOutOfMemory("writing the fitted scenario", [&] {
      return FittedScenarioText(scenario.text, problem, result, RenamerFor(file, folder));
    });
    FailOnOutOfMemory("writing the fitted scenario", [&] {
      WriteFileAtomically(folder, OutputStem(file) + "-fitted.toml", text);
    });
    WriteFitReport(options, folder, file, problem, result);
    return 0;
  } catch (const Failure& failure) {
    Report(failure, Source(file));
    return failure.code();
  }
}

}  // namespace

int FitFiles(const RunOptions& options, const OutputFolder& folder) {
  return EachFile(options.files,
                  [&](const std::string& file) { return FitFile(file, options, folder); });
}

}  // namespace drawdown
