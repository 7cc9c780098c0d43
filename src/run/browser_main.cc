// The program in a web page: the page hands over a data file it has read and
// the run shows its screens on the page's canvas, each left by a page key.
#include <cstddef>
#include <string>

#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"
#include "model/site.h"
#include "platform/browser_page.h"
#include "run/run_phases.h"

// Runs the data file `bytes` (of `size` bytes) named `name`, from a fresh
// store; returns the exit status the program would end with. The page calls
// it through Emscripten's asynchronous ccall: the run is suspended at every
// key wait. The page starts no second run before this one has returned.
extern "C" int RunInBrowser(const char* name, const char* bytes, int size) {
  using namespace drawdown;
  model = Model{};
  site = Site{};
  model.dataFileName.Assign(name);
  OpenDataBytes(bytes, static_cast<std::size_t>(size));
  BrowserPage page(model.dataFileName.view());
  UseSurface(page);
  UseKeyboard(page);
  try {
    RunPhases();
    page.CloseGraph();
    return 0;
  } catch (const Failure& failure) {
    page.CloseGraph();
    std::string message = failure.Message();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
      message.pop_back();
    }
    ShowFailureOnPage(message, failure.detail());
    return failure.code();
  }
}
