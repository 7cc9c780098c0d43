#include "report/cairo_library.h"

#include "model/failure.h"
#include "model/site.h"
#include "system/shared_library.h"

namespace drawdown {
namespace {

// In the list's order, so the reason names the first function missing.
bool FindAll(void* library, CairoFunctions& f, std::string& reason) {
#define DRAWDOWN_FIND_CAIRO(name) \
  if (!FindFunction(library, "cairo_" #name, f.name, reason)) return false;
  DRAWDOWN_CAIRO_FUNCTIONS(DRAWDOWN_FIND_CAIRO)
#undef DRAWDOWN_FIND_CAIRO
  return true;
}

}  // namespace

const CairoFunctions* LoadCairo(const std::string& fileName, std::string& reason) {
  return LoadLibraryOnce<CairoFunctions>(fileName, FindAll, reason);
}

const CairoFunctions& Cairo() {
  static const CairoFunctions* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string reason;
  loaded = LoadCairo(kCairoLibraryName, reason);
  if (loaded == nullptr) {
    throw Failure(kReportNotDrawn, site.location(),
                  site.Describe() + ": the drawing library cannot be loaded: " + reason);
  }
  return *loaded;
}

}  // namespace drawdown
