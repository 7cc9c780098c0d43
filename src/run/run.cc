#include "run/run.h"

#include <cstdio>

#include "gfx/surface.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "model/model.h"
#include "platform/break_handler.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "run/run_phases.h"

namespace drawdown {
namespace {

void AskForDataFileName() {
  ClearConsole();
  WriteLine("Give the name of the data-file");
  WriteText("----> ");
  model.dataFileName.Assign(ReadLine());
}

void Report(const Failure& failure) {
  const std::string message = failure.Message();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "drawdown: %s\n", failure.detail().c_str());
}

}  // namespace

int Run() {
  InstallBreakHandler();
  AskForDataFileName();
  OpenDataFile(model.dataFileName.view());
  ClearConsole();
  Platform platform(model.dataFileName.view());
  UseSurface(platform);
  UseKeyboard(platform);
  try {
    RunPhases();
    return 0;
  } catch (const Failure& failure) {
    // A screen still shown goes before the message, so the message is seen.
    platform.CloseGraph();
    Report(failure);
    return failure.code();
  }
}

}  // namespace drawdown
