#include "platform/sdl_library.h"

#include <dlfcn.h>

namespace drawdown {
namespace {

struct LoadedSdl {
  std::string fileName;
  SdlFunctions functions;
};

// False, with the function's name as the reason, when the library lacks it.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer, std::string& reason) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  if (pointer == nullptr) reason = std::string("no function ") + name;
  return pointer != nullptr;
}

bool FindAll(void* library, SdlFunctions& f, std::string& reason) {
  return Find(library, "SDL_SetHint", f.SetHint, reason) &&
         Find(library, "SDL_Init", f.Init, reason) && Find(library, "SDL_Quit", f.Quit, reason) &&
         Find(library, "SDL_GetCurrentVideoDriver", f.GetCurrentVideoDriver, reason) &&
         Find(library, "SDL_GetDisplayUsableBounds", f.GetDisplayUsableBounds, reason) &&
         Find(library, "SDL_CreateWindow", f.CreateWindow, reason) &&
         Find(library, "SDL_DestroyWindow", f.DestroyWindow, reason) &&
         Find(library, "SDL_CreateRenderer", f.CreateRenderer, reason) &&
         Find(library, "SDL_DestroyRenderer", f.DestroyRenderer, reason) &&
         Find(library, "SDL_RenderSetLogicalSize", f.RenderSetLogicalSize, reason) &&
         Find(library, "SDL_RenderSetIntegerScale", f.RenderSetIntegerScale, reason) &&
         Find(library, "SDL_CreateTexture", f.CreateTexture, reason) &&
         Find(library, "SDL_DestroyTexture", f.DestroyTexture, reason) &&
         Find(library, "SDL_UpdateTexture", f.UpdateTexture, reason) &&
         Find(library, "SDL_SetRenderDrawColor", f.SetRenderDrawColor, reason) &&
         Find(library, "SDL_RenderClear", f.RenderClear, reason) &&
         Find(library, "SDL_RenderCopy", f.RenderCopy, reason) &&
         Find(library, "SDL_RenderPresent", f.RenderPresent, reason) &&
         Find(library, "SDL_StartTextInput", f.StartTextInput, reason) &&
         Find(library, "SDL_WaitEvent", f.WaitEvent, reason) &&
         Find(library, "SDL_WaitEventTimeout", f.WaitEventTimeout, reason) &&
         Find(library, "SDL_PollEvent", f.PollEvent, reason);
}

}  // namespace

const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason) {
  static LoadedSdl loaded;
  if (!loaded.fileName.empty() && loaded.fileName == fileName) return &loaded.functions;
  // The library stays open for the rest of the process: SDL keeps threads
  // and handlers of its own that must not lose their code.
  void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    reason = error != nullptr ? error : fileName + ": cannot be opened";
    return nullptr;
  }
  SdlFunctions functions;
  if (!FindAll(library, functions, reason)) {
    reason = fileName + ": " + reason;
    dlclose(library);
    return nullptr;
  }
  loaded.fileName = fileName;
  loaded.functions = functions;
  return &loaded.functions;
}

}  // namespace drawdown
