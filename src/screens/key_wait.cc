#include "screens/key_wait.h"

#include "gfx/keys.h"
#include "gfx/surface.h"

namespace drawdown {

KeyWait WaitForKey() {
  Keyboard& keyboard = ActiveKeyboard();
  // KeyPressed waits a little itself when no key is there, so this loop
  // does not keep a core busy.
  while (!keyboard.KeyPressed()) {
  }
  const char key = keyboard.ReadKey();
  ActiveSurface().CloseGraph();
  return key == kEscapeKey ? KeyWait::kEscape : KeyWait::kGoOn;
}

}  // namespace drawdown
