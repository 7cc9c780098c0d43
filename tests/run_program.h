// Runs the built drawdown binary as a user would, for end-to-end tests.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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
// The same with `arguments` after the program's name, and `prepare` run in
// the new process just before the program starts.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::filesystem::path& workDir,
                         const std::function<void()>& prepare = {});

// How StartProgram sets up the program's process.
struct Launch {
  // Its standard streams; -1 is /dev/null. The caller closes its own copies.
  int in = -1;
  int out = -1;
  int err = -1;
  // Runs in the new process just before the program starts, after the
  // streams and the environment are set (a session of its own, no display).
  std::function<void()> prepare;
  // A program and its arguments that runs the program (as strace does), in
  // front of the program's path; empty: the program runs itself.
  std::vector<std::string> runUnder;
  // The program's arguments after its name.
  std::vector<std::string> arguments;
};

// Starts the program in `workDir` without waiting for it.
pid_t StartProgram(const std::filesystem::path& workDir, const Launch& launch);
// Waits for the program to end: its exit status, or 128 + signal number.
int WaitForProgram(pid_t pid);

// Standard error without the warnings of a run where Cooper-Jacob leaves its
// range (the lines "<source>: time N (...): Cooper-Jacob errs ...").
std::string WithoutRangeWarnings(const std::string& err);

// What a shell command wrote on standard output, and its exit status (-1
// when it did not exit, or could not be started).
struct ShellOutput {
  int status = -1;
  std::string text;
};

// Runs `command` through the shell, as the tests run the tools that read
// the program's files (pdftotext, ogrinfo, python3).
ShellOutput RunShell(const std::string& command);
// Its standard output alone, whatever its status.
std::string ShellText(const std::string& command);

// The bytes of a file, as they are; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The names of the PNG files in `dir`, sorted.
std::vector<std::string> PicturesIn(const std::filesystem::path& dir);

// A fresh empty folder under the test's temporary directory.
std::filesystem::path MakeWorkDir(const std::string& name);

// The project's source folder (for examples/ and tests/data/).
std::filesystem::path SourceDir();

}  // namespace drawdown::testing
