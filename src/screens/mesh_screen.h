// The first screen (grid lines and well marks) and the key wait that ends
// every screen.
#pragma once

namespace drawdown {

void DrawMeshScreen();

enum class KeyWait { kGoOn, kEscape };

// Waits for a key and closes the graphics surface. Returns kEscape when the
// key was Escape (or the window was closed): the run then ends at once.
[[nodiscard]] KeyWait WaitForKey();

}  // namespace drawdown
