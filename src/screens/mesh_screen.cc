#include "screens/mesh_screen.h"
namespace drawdown {
// Placeholder until the screens land.
void DrawMeshScreen() {}
KeyWait WaitForKey() { return KeyWait::kEscape; }
}  // namespace drawdown
