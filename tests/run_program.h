// Runs the built drawdown binary as a user would, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace drawdown::testing {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the program in `workDir` with `input` on standard input and no
// display (DISPLAY and WAYLAND_DISPLAY unset, SDL_VIDEODRIVER=offscreen).
ProgramResult RunProgram(const std::string& input, const std::filesystem::path& workDir);
// The same with `arguments` after the program's name.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::filesystem::path& workDir);

// A fresh empty folder under the test's temporary directory.
std::filesystem::path MakeWorkDir(const std::string& name);

// The project's source folder (for examples/ and tests/data/).
std::filesystem::path SourceDir();

}  // namespace drawdown::testing
