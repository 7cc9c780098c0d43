// Whether the environment says a window may be shown: only then is SDL2
// loaded at all.
#pragma once

#include <string>

namespace drawdown {

// What the display libraries would go by; an unset variable is empty.
struct DisplayEnvironment {
  std::string display;         // DISPLAY: an X server
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string videoDriver;     // SDL_VIDEODRIVER: the drivers SDL is told to try
  std::string runtimeDir;      // XDG_RUNTIME_DIR: where a Wayland compositor's socket lives
};

// The process's own environment.
DisplayEnvironment CurrentDisplayEnvironment();

// True when an X or Wayland display is named, SDL is told to use a driver
// that shows a window, or a Wayland socket ("wayland-0", the one a Wayland
// client opens unnamed) is in the runtime folder. The offscreen and dummy
// drivers show nothing, so a driver list of only those means no display.
bool WindowMayBeShown(const DisplayEnvironment& environment);

}  // namespace drawdown
