#include "platform/display.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace drawdown {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// SDL takes a comma-separated list and matches the names without case.
bool ShowsAWindow(std::string_view driver) {
  const std::string name(driver);
  return !name.empty() && strcasecmp(name.c_str(), "offscreen") != 0 &&
         strcasecmp(name.c_str(), "dummy") != 0;
}

bool AnyDriverShowsAWindow(std::string_view drivers) {
  while (true) {
    const std::size_t comma = drivers.find(',');
    if (ShowsAWindow(drivers.substr(0, comma))) return true;
    if (comma == std::string_view::npos) return false;
    drivers.remove_prefix(comma + 1);
  }
}

bool IsSocket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("SDL_VIDEODRIVER"),
          Variable("XDG_RUNTIME_DIR")};
}

bool WindowMayBeShown(const DisplayEnvironment& environment) {
  if (!environment.videoDriver.empty()) return AnyDriverShowsAWindow(environment.videoDriver);
  if (!environment.display.empty() || !environment.waylandDisplay.empty()) return true;
  return !environment.runtimeDir.empty() && IsSocket(environment.runtimeDir + "/wayland-0");
}

}  // namespace drawdown
