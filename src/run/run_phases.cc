#include "run/run_phases.h"

#include "drawdown/drawdown_field.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/model.h"
#include "model/out_of_memory.h"
#include "screens/contour_screen.h"
#include "screens/key_wait.h"
#include "screens/mesh_screen.h"

namespace drawdown {

void PreparePhases() {
  FailOnOutOfMemory("reading the data file", ReadDataFile);
  FailOnOutOfMemory("checking the grid", CheckGrid);
  FailOnOutOfMemory("making the mesh", BuildMeshTopology);
}

void ComputePhases() {
  PreparePhases();
  FailOnOutOfMemory("computing the drawdown field", ComputeDrawdownField);
}

namespace {

// The key wait shows the screen drawn before it: saves it where there is no window.
KeyWait ShowAndWait() { return FailOnOutOfMemory("showing the screen", WaitForKey); }

}  // namespace

// Escape at any key wait ends the run at once; no later screen is shown.
KeyWait ShowScreens() {
  FailOnOutOfMemory("drawing the screen", DrawMeshScreen);
  if (ShowAndWait() == KeyWait::kEscape) return KeyWait::kEscape;
  for (int t = 1; t <= model.timeCount; ++t) {
    FailOnOutOfMemory("drawing the screen", [t] { DrawContourScreen(static_cast<Integer>(t)); });
    if (ShowAndWait() == KeyWait::kEscape) return KeyWait::kEscape;
  }
  return KeyWait::kGoOn;
}

KeyWait RunPhases() {
  ComputePhases();
  return ShowScreens();
}

}  // namespace drawdown
