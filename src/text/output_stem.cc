#include "text/output_stem.h"

#include <filesystem>

namespace drawdown {

std::string OutputStem(std::string_view dataFileName) {
  std::string stem = std::filesystem::path(dataFileName).stem().string();
  // A leading dot would hide every file the run writes.
  stem.erase(0, stem.find_first_not_of('.'));
  return stem.empty() ? "stdin" : stem;
}

std::string ScreenFileName(std::string_view stem, int screen) {
  const std::string suffix = screen == 0 ? "-mesh" : "-time" + std::to_string(screen);
  return std::string(stem) + suffix + ".png";
}

}  // namespace drawdown
