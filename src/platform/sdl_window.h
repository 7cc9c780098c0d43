// The window on a real display, through SDL2: the 640 x 480 picture scaled
// by whole numbers to fit, and the window's keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/keys.h"
#include "gfx/raster.h"
#include "platform/sdl_library.h"

namespace drawdown {

class SdlWindow {
 public:
  // The window, drawn through the loaded library `sdl`, or nullptr when no
  // real display can be opened (a driver of SDL that shows no window, such as
  // offscreen, dummy or evdev, counts as none). On X a window lost from
  // outside ends the run at once with the graphics message and status 1.
  static std::unique_ptr<SdlWindow> Open(const SdlFunctions& sdl, const std::string& title);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Puts the raster on the window; it stays there until the next Show.
  void Show(const Raster& raster);
  // Handles the window's events for up to `timeoutMs` (-1: until a key
  // comes), queueing its keys. Closing the window is Escape; Alt with a
  // letter, digit, - or = is 0 and its PC scan code, one key.
  void Pump(int timeoutMs, KeyQueue& keys);

 private:
  explicit SdlWindow(const SdlFunctions& sdl) : sdl_(sdl) {}
  void Present();

  const SdlFunctions& sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  // An Alt key was read from its key event, so the text the window may send
  // for it, before the key is let go, is no second key.
  bool dropText_ = false;
};

}  // namespace drawdown
