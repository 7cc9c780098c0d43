#include "run/run.h"

#include <cstdio>

#include "drawdown/drawdown_field.h"
#include "gfx/console.h"
#include "gfx/platform.h"
#include "input/data_file.h"
#include "mesh/mesh_topology.h"
#include "model/failure.h"
#include "model/model.h"
#include "run/range_warnings.h"
#include "screens/contour_screen.h"
#include "screens/mesh_screen.h"

namespace drawdown {
namespace {

void AskForDataFileName() {
  ClearConsole();
  WriteLine("Give the name of the data-file");
  WriteText("----> ");
  model.dataFileName.Assign(ReadLine());
}

// Reads the data file, checks the grid, builds the mesh and the field.
void ComputePhases() {
  ReadDataFile();
  CheckGrid();
  BuildMeshTopology();
  ComputeDrawdownField();
}

// Escape at any key wait ends the run at once; no later screen is shown.
void ShowScreens() {
  DrawMeshScreen();
  if (WaitForKey() == KeyWait::kEscape) return;
  for (int t = 1; t <= model.timeCount; ++t) {
    DrawContourScreen(static_cast<Integer>(t));
    if (WaitForKey() == KeyWait::kEscape) return;
  }
}

void Report(const Failure& failure) {
  const std::string message = failure.Message();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "drawdown: %s\n", failure.detail().c_str());
}

}  // namespace

void RunPhases() {
  ComputePhases();
  ShowScreens();
}

int Run() {
  InstallBreakHandler();
  AskForDataFileName();
  OpenDataFile(model.dataFileName.view());
  ClearConsole();
  Platform platform(model.dataFileName.view());
  UseSurface(platform);
  UseKeyboard(platform);
  try {
    ComputePhases();
    // Standard error is no part of the dialogue's contract, so the warnings
    // go there, before the screens they concern.
    WarnOutsideCooperJacobRange(stderr);
    ShowScreens();
    return 0;
  } catch (const Failure& failure) {
    // A screen still shown goes before the message, so the message is seen.
    platform.CloseGraph();
    Report(failure);
    return failure.code();
  }
}

}  // namespace drawdown
