#include "screens/key_wait.h"

#include "gfx/keys.h"

namespace drawdown {

KeyWait WaitForKey(Surface& surface, Keyboard& keyboard) {
  // KeyPressed waits a little itself when no key is there, so this loop
  // does not keep a core busy.
  while (!keyboard.KeyPressed()) {
  }
  const char key = keyboard.ReadKey();
  surface.CloseGraph();
  return key == kEscapeKey ? KeyWait::kEscape : KeyWait::kGoOn;
}

}  // namespace drawdown
