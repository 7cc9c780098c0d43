#include "platform/sdl_library.h"

#include <dlfcn.h>

namespace drawdown {
namespace {

// The outcome of loading one library.
struct LoadedSdl {
  std::string fileName;
  bool loaded = false;
  std::string reason;  // why not, when not loaded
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

LoadedSdl Load(const std::string& fileName) {
  LoadedSdl outcome;
  outcome.fileName = fileName;
  // The library stays open for the rest of the process: SDL keeps threads
  // and handlers of its own that must not lose their code.
  void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    outcome.reason = error != nullptr ? error : fileName + ": cannot be opened";
    return outcome;
  }
  if (!FindAll(library, outcome.functions, outcome.reason)) {
    outcome.reason = fileName + ": " + outcome.reason;
    dlclose(library);
    return outcome;
  }
  outcome.loaded = true;
  return outcome;
}

}  // namespace

const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason) {
  static LoadedSdl last;
  if (last.fileName != fileName) last = Load(fileName);
  reason = last.reason;
  return last.loaded ? &last.functions : nullptr;
}

}  // namespace drawdown
