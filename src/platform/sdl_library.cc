#include "platform/sdl_library.h"

#include "system/shared_library.h"

namespace drawdown {
namespace {

// In the list's order, so the reason names the first function missing.
bool FindAll(void* library, SdlFunctions& f, std::string& reason) {
#define DRAWDOWN_FIND_SDL(name) \
  if (!FindFunction(library, "SDL_" #name, f.name, reason)) return false;
  DRAWDOWN_SDL_FUNCTIONS(DRAWDOWN_FIND_SDL)
#undef DRAWDOWN_FIND_SDL
  return true;
}

}  // namespace

const SdlFunctions* LoadSdl(const std::string& fileName, std::string& reason) {
  return LoadLibraryOnce<SdlFunctions>(fileName, FindAll, reason);
}

}  // namespace drawdown
