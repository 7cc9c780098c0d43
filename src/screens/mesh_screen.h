// The first screen: the plot frame, the grid lines and the well marks.
#pragma once

namespace drawdown {

// Opens the surface and draws the screen, leaving it open for the key wait.
// Needs the mesh topology built. Fails as the plot frame and the world
// mapping do (failures 200, 205, 207 at the plot frame or the mesh screen;
// 1 when the surface could not open).
void DrawMeshScreen();

}  // namespace drawdown
