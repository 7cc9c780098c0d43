// The program in a web page: the page hands over a data file it has read and
// the run shows its screens on the page's canvas, each left by a page key;
// the page may then save the run's data files.
#include <cstddef>
#include <string>
#include <string_view>

#include "export/field_csv.h"
#include "export/map_layers.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"
#include "model/site.h"
#include "platform/browser_page.h"
#include "platform/screen_file_name.h"
#include "run/run_phases.h"

namespace drawdown {
namespace {

// The data file's name as the page gave it: it names the pictures and the
// data files, as a file named on the command line does.
std::string runFileName;

void ShowFailure(const Failure& failure) {
  std::string message = failure.Message();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  ShowFailureOnPage(message, failure.detail());
}

// The kinds of data file, numbered as the page asks for them.
enum DataFileKind { kFieldCsv = 0, kContours = 1, kWells = 2, kOutline = 3 };

// Saves one data file of the run, named and made as the command line's
// --csv and --geojson make it (no coordinate system: the page offers none).
// Throws Failure: the tracer's.
void SaveDataFile(int kind) {
  const std::string stem = ScreenFileStem(runFileName);
  const LayerOptions layers{.programVersion = DRAWDOWN_VERSION, .dataFileName = runFileName};
  switch (kind) {
    case kFieldCsv:
      return SaveFileFromPage(stem + "-field.csv", FieldCsv());
    case kContours:
      return SaveFileFromPage(stem + "-contours.geojson", ContoursGeoJson(layers));
    case kWells:
      return SaveFileFromPage(stem + "-wells.geojson", WellsGeoJson(layers));
    case kOutline:
      return SaveFileFromPage(stem + "-outline.geojson", OutlineGeoJson(layers));
    default:
      return;
  }
}

}  // namespace
}  // namespace drawdown

// Runs the data file `bytes` (of `size` bytes) named `name`, from a fresh
// store; returns the exit status the program would end with. The page calls
// it through Emscripten's asynchronous ccall: the run is suspended at every
// key wait. The page starts no second run before this one has returned.
extern "C" int RunInBrowser(const char* name, const char* bytes, int size) {
  using namespace drawdown;
  model = Model{};
  site = Site{};
  runFileName = name;
  model.dataFileName.Assign(runFileName);
  OpenDataBytes(bytes, static_cast<std::size_t>(size));
  BrowserPage page(runFileName);
  UseSurface(page);
  UseKeyboard(page);
  try {
    RunPhases();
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
    SaveDataFile(kind);
  } catch (const Failure& failure) {
    ShowFailure(failure);
    status = failure.code();
  }
  site = interrupted;
  return status;
}
