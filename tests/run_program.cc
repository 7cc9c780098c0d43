#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace drawdown::testing {
namespace {

std::filesystem::path TestRoot() {
  return std::filesystem::temp_directory_path() / ("drawdown-test-" + std::to_string(getpid()));
}

// The work folders of a test process go when it ends.
class RemoveWorkDirs : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(TestRoot(), ignored);
  }
};

const ::testing::Environment* const removeWorkDirs =
    ::testing::AddGlobalTestEnvironment(new RemoveWorkDirs);

}  // namespace

std::filesystem::path SourceDir() { return DRAWDOWN_SOURCE_DIR; }

ShellOutput RunShell(const std::string& command) {
  ShellOutput output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.text.append(buffer, n);
  }
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

std::string ShellText(const std::string& command) { return RunShell(command).text; }

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path MakeWorkDir(const std::string& name) {
  auto dir = TestRoot() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string WithoutRangeWarnings(const std::string& err) {
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t time = line.find(": time ");
    if (time != std::string::npos &&
        line.find("): Cooper-Jacob errs ", time) != std::string::npos) {
      continue;
    }
    kept += line + "\n";
  }
  return kept;
}

pid_t StartProgram(const std::filesystem::path& workDir, const Launch& launch) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;
  const int none = open("/dev/null", O_RDWR);
  if (chdir(workDir.c_str()) != 0 || none < 0) _exit(126);
  dup2(launch.in >= 0 ? launch.in : none, STDIN_FILENO);
  dup2(launch.out >= 0 ? launch.out : none, STDOUT_FILENO);
  dup2(launch.err >= 0 ? launch.err : none, STDERR_FILENO);
  setsid();
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (launch.prepare) launch.prepare();
  std::vector<std::string> words = launch.runUnder;
  words.emplace_back(launch.runUnder.empty() ? "drawdown" : DRAWDOWN_BINARY);
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (launch.runUnder.empty()) {
    execv(DRAWDOWN_BINARY, argv.data());
  } else {
    execvp(argv[0], argv.data());
  }
  _exit(127);
}

int WaitForProgram(pid_t pid) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

std::vector<std::string> PicturesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

ProgramResult RunProgram(const std::string& input, const std::filesystem::path& workDir) {
  return RunProgram({}, input, workDir);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::filesystem::path& workDir,
                         const std::function<void()>& prepare) {
  const auto inPath = workDir / ".stdin";
  const auto outPath = workDir / ".stdout";
  const auto errPath = workDir / ".stderr";
  std::ofstream(inPath, std::ios::binary) << input;
  std::vector<char*> argv;
  std::string name = "drawdown";
  argv.push_back(name.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(126);
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // No controlling terminal, so keys come from standard input alone.
    setsid();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (prepare) prepare();
    execv(DRAWDOWN_BINARY, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ProgramResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  std::filesystem::remove(inPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace drawdown::testing
