#include "gfx/surface.h"

#include <cassert>

namespace drawdown {
namespace {

Surface* activeSurface = nullptr;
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
