// SDL2, opened at run time. Linking it would make every run load it and the
// display, sound and input libraries it brings before main, which costs a
// run without a display more than all of its own work.
#pragma once

#include <SDL.h>

#include <string>

namespace drawdown {

// The versioned name the system's SDL2 is installed under.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// The SDL2 functions the window calls, named as in SDL without the prefix.
struct SdlFunctions {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_Init) Init = nullptr;
  decltype(&SDL_Quit) Quit = nullptr;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
  decltype(&SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&SDL_CreateRenderer) CreateRenderer = nullptr;
  decltype(&SDL_DestroyRenderer) DestroyRenderer = nullptr;
  decltype(&SDL_RenderSetLogicalSize) RenderSetLogicalSize = nullptr;
  decltype(&SDL_RenderSetIntegerScale) RenderSetIntegerScale = nullptr;
  decltype(&SDL_CreateTexture) CreateTexture = nullptr;
  decltype(&SDL_DestroyTexture) DestroyTexture = nullptr;
  decltype(&SDL_UpdateTexture) UpdateTexture = nullptr;
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
  decltype(&SDL_RenderClear) RenderClear = nullptr;
  decltype(&SDL_RenderCopy) RenderCopy = nullptr;
  decltype(&SDL_RenderPresent) RenderPresent = nullptr;
  decltype(&SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&SDL_WaitEvent) WaitEvent = nullptr;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
};

// The functions of the SDL2 library `fileName` (searched as the dynamic
// loader searches), opened and looked up on the first call and kept for the
// rest of the process; later calls for the same file give the same outcome
// without trying again. Nullptr, with `reason` naming the file and what is
// wrong, when the library cannot be opened or lacks one of the functions.
const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason);

}  // namespace drawdown
