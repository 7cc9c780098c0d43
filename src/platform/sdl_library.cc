#include "platform/sdl_library.h"

#include "platform/shared_library.h"

namespace drawdown {
namespace {

bool FindAll(void* library, SdlFunctions& f, std::string& reason) {
  return FindFunction(library, "SDL_SetHint", f.SetHint, reason) &&
         FindFunction(library, "SDL_Init", f.Init, reason) &&
         FindFunction(library, "SDL_Quit", f.Quit, reason) &&
         FindFunction(library, "SDL_GetCurrentVideoDriver", f.GetCurrentVideoDriver, reason) &&
         FindFunction(library, "SDL_GetDisplayUsableBounds", f.GetDisplayUsableBounds, reason) &&
         FindFunction(library, "SDL_CreateWindow", f.CreateWindow, reason) &&
         FindFunction(library, "SDL_DestroyWindow", f.DestroyWindow, reason) &&
         FindFunction(library, "SDL_CreateRenderer", f.CreateRenderer, reason) &&
         FindFunction(library, "SDL_DestroyRenderer", f.DestroyRenderer, reason) &&
         FindFunction(library, "SDL_RenderSetLogicalSize", f.RenderSetLogicalSize, reason) &&
         FindFunction(library, "SDL_RenderSetIntegerScale", f.RenderSetIntegerScale, reason) &&
         FindFunction(library, "SDL_CreateTexture", f.CreateTexture, reason) &&
         FindFunction(library, "SDL_DestroyTexture", f.DestroyTexture, reason) &&
         FindFunction(library, "SDL_UpdateTexture", f.UpdateTexture, reason) &&
         FindFunction(library, "SDL_SetRenderDrawColor", f.SetRenderDrawColor, reason) &&
         FindFunction(library, "SDL_RenderClear", f.RenderClear, reason) &&
         FindFunction(library, "SDL_RenderCopy", f.RenderCopy, reason) &&
         FindFunction(library, "SDL_RenderPresent", f.RenderPresent, reason) &&
         FindFunction(library, "SDL_StartTextInput", f.StartTextInput, reason) &&
         FindFunction(library, "SDL_WaitEvent", f.WaitEvent, reason) &&
         FindFunction(library, "SDL_WaitEventTimeout", f.WaitEventTimeout, reason) &&
         FindFunction(library, "SDL_PollEvent", f.PollEvent, reason);
}

}  // namespace

const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason) {
  return LoadLibraryOnce<SdlFunctions>(fileName, FindAll, reason);
}

}  // namespace drawdown
