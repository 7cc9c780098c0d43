#include "run/run_phases.h"

#include "drawdown/drawdown_field.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/model.h"
#include "screens/contour_screen.h"
#include "screens/key_wait.h"
#include "screens/mesh_screen.h"

namespace drawdown {

void PreparePhases() {
  ReadDataFile();
  CheckGrid();
  BuildMeshTopology();
}

void ComputePhases() {
  PreparePhases();
  ComputeDrawdownField();
}

// Escape at any key wait ends the run at once; no later screen is shown.
KeyWait ShowScreens() {
  DrawMeshScreen();
  if (WaitForKey() == KeyWait::kEscape) return KeyWait::kEscape;
  for (int t = 1; t <= model.timeCount; ++t) {
    DrawContourScreen(static_cast<Integer>(t));
    if (WaitForKey() == KeyWait::kEscape) return KeyWait::kEscape;
  }
  return KeyWait::kGoOn;
}

KeyWait RunPhases() {
  ComputePhases();
  return ShowScreens();
}

}  // namespace drawdown
