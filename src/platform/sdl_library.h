// SDL2, opened at run time. Linking it would make every run load it and the
// display, sound and input libraries it brings before main, which costs a
// run without a display more than all of its own work.
#pragma once

#include <SDL.h>

#include <string>

namespace drawdown {

// The versioned name the system's SDL2 is installed under.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Every SDL2 function the window calls, named as in SDL without the prefix:
// X(name) for each. A function the window starts to call is one more line
// here; the table below and its loading follow from it.
#define DRAWDOWN_SDL_FUNCTIONS(X) \
  X(SetHint)                      \
  X(Init)                         \
  X(Quit)                         \
  X(GetCurrentVideoDriver)        \
  X(GetDisplayUsableBounds)       \
  X(CreateWindow)                 \
  X(DestroyWindow)                \
  X(CreateRenderer)               \
  X(DestroyRenderer)              \
  X(RenderSetLogicalSize)         \
  X(RenderSetIntegerScale)        \
  X(CreateTexture)                \
  X(DestroyTexture)               \
  X(UpdateTexture)                \
  X(SetRenderDrawColor)           \
  X(RenderClear)                  \
  X(RenderCopy)                   \
  X(RenderPresent)                \
  X(StartTextInput)               \
  X(WaitEvent)                    \
  X(WaitEventTimeout)             \
  X(PollEvent)

// The functions of one SDL2 library.
struct SdlFunctions {
// The argument names a member: it cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define DRAWDOWN_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  DRAWDOWN_SDL_FUNCTIONS(DRAWDOWN_SDL_POINTER)
#undef DRAWDOWN_SDL_POINTER
};

// The functions of the SDL2 library `fileName` (searched as the dynamic
// loader searches), opened and looked up on the first call and kept for the
// rest of the process; later calls for the same file give the same outcome
// without trying again. Nullptr, with `reason` naming the file and what is
// wrong, when the library cannot be opened or lacks one of the functions.
const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason);

}  // namespace drawdown
