// The program in a web page: the page hands over a data file it has read and
// the run shows its screens on the page's canvas, each left by a page key;
// the page may then save the run's data files.
#include <optional>
#include <string>
#include <string_view>

#include "export/data_file_kind.h"
#include "export/geojson.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/field_method.h"
#include "model/problem.h"
#include "model/site.h"
#include "phases/range_warnings.h"
#include "phases/run_phases.h"
#include "platform/browser/browser_page.h"
#include "run/usage_error.h"
#include "text/output_stem.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

// The last run, which the page may ask for its data files during its key
// waits and after it: the module lives from run to run, and these are what
// one run leaves for the next call.
struct PageRun {
  // The data file's name as the page gave it: it names the pictures and the
  // data files, as a file named on the command line does.
  std::string fileName;
  // The crs member of the run's GeoJSON files, from the code the page gave;
  // empty for none.
  std::string crsUrn;
  FieldMethod method;
  // Its field computed once `computed` is set.
  Solution solution;
  bool computed = false;
};
PageRun lastRun;

void ShowFailure(const Failure& failure) {
  std::string message = failure.Message();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  ShowFailureOnPage(message, failure.detail());
}

// Saves one data file of the run, named and made as the command line's
// --csv and --geojson (with --crs when the page gave a code) make it.
// Throws Failure: the tracer's.
void SaveDataFile(DataFileKind kind) {
  const LayerOptions layers{.programVersion = DRAWDOWN_VERSION,
                            .dataFileName = lastRun.fileName,
                            .crsUrn = lastRun.crsUrn};
  const Solution& solved = lastRun.solution;
  SaveFileFromPage(DataFileNameOf(kind, OutputStem(lastRun.fileName)),
                   DataFileText(kind, solved.problem, solved.mesh, solved.field, layers));
}

// Puts the page's choices into the last run, as the
// command line's --well-function, --unconfined and --crs would; an empty code
// asks for no crs member. Returns what is wrong with a choice, empty when
// nothing is.
std::string TakeRunOptions(std::string_view wellFunction, std::string_view unconfined,
                           std::string_view crsCode) {
  const std::optional<WellFunction> function = WellFunctionNamed(wellFunction);
  if (!function) return "well function " + Quoted(wellFunction) + ": no such well function";
  const std::optional<UnconfinedCorrection> correction = UnconfinedCorrectionNamed(unconfined);
  if (!correction) {
    return "unconfined correction " + Quoted(unconfined) + ": no such correction";
  }
  if (!crsCode.empty() && !CrsCodeProblem(crsCode).empty()) {
    return "coordinate system " + Quoted(crsCode) + ": " + std::string(CrsCodeProblem(crsCode));
  }
  lastRun.method = FieldMethod{.wellFunction = *function, .unconfinedCorrection = *correction};
  lastRun.crsUrn = CrsUrn(crsCode);
  return {};
}

}  // namespace
}  // namespace drawdown

// Runs the data file the page put at `path` in the module's file system,
// named `name`, as a run of its own, with the well function, unconfined
// correction and coordinate system code named as on the command line (an
// empty code for none); returns the exit status the program would end with,
// kUsageError without running when a choice is wrong. The file is read as
// the command line reads one, a block at a time: however large, it is never
// copied into the module's memory whole. The page calls this through
// Emscripten's asynchronous ccall: the run is suspended at every key wait.
// The page starts no second run before this one has returned.
extern "C" int RunInBrowser(const char* name, const char* path, const char* wellFunction,
                            const char* unconfined, const char* crsCode) {
  using namespace drawdown;
  lastRun = PageRun{};
  site = Site{};
  const std::string problem = TakeRunOptions(wellFunction, unconfined, crsCode);
  if (!problem.empty()) {
    ShowProblemOnPage(problem);
    return kUsageError;
  }
  lastRun.fileName = name;
  TextInput input;
  input.Open(path);
  BrowserPage page(lastRun.fileName);
  try {
    lastRun.solution = PrepareSolution(input, lastRun.method);
    static_cast<void>(FieldAndScreens(lastRun.solution, page, page, [] {
      lastRun.computed = true;
      // The lines the command line writes to standard error, before the screens.
      ShowWarningsOnPage(CooperJacobRangeWarnings(lastRun.fileName, lastRun.solution));
    }));
    page.CloseGraph();
    return 0;
  } catch (const Failure& failure) {
    page.CloseGraph();
    ShowFailure(failure);
    return failure.code();
  }
}

// Saves the data file `kind` (0 the field as CSV, 1 the contours, 2 the
// wells, 3 the outline as GeoJSON) of the last run, once its field is
// computed: during its key waits or after it. Returns 0, or the failure's
// number after showing its message.
extern "C" int SaveDataFileInBrowser(int kind) {
  using namespace drawdown;
  // A run waiting for a key keeps the site it will fail at.
  const Site interrupted = site;
  EnterPhase(Phase::kDataFiles);
  int status = 0;
  try {
    // Before its field, a run has no data to save.
    if (lastRun.computed && kind >= 0 && kind <= static_cast<int>(DataFileKind::kOutline)) {
      SaveDataFile(static_cast<DataFileKind>(kind));
    }
  } catch (const Failure& failure) {
    ShowFailure(failure);
    status = failure.code();
  }
  site = interrupted;
  return status;
}
