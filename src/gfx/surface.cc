#include "gfx/surface.h"

#include <cassert>

namespace drawdown {
namespace {

// One per thread: a screen drawn ahead on another thread draws on a surface
// of its own. The keyboard is the run's, on the thread that waits for keys.
thread_local constinit Surface* activeSurface = nullptr;
Keyboard* activeKeyboard = nullptr;

}  // namespace

Surface& ActiveSurface() {
  assert(activeSurface != nullptr);
  return *activeSurface;
}

Keyboard& ActiveKeyboard() {
  assert(activeKeyboard != nullptr);
  return *activeKeyboard;
}

void UseSurface(Surface& surface) { activeSurface = &surface; }
void UseKeyboard(Keyboard& keyboard) { activeKeyboard = &keyboard; }

}  // namespace drawdown
