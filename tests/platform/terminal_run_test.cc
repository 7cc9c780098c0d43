// The program at a terminal, as a user runs it from a shell with job
// control: signals at a key wait, and keys as the terminal sends them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace drawdown::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long any awaited event may take before the test gives up on it.
constexpr auto kPatience = std::chrono::seconds(20);

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The program on a pseudo-terminal of its own. A small shell leads the
// terminal's session and starts the program in a foreground process group of
// its own, as a shell with job control does, then tells on a pipe what
// becomes of it: "stopped N", "continued", "exited N" or "killed N".
class TerminalRun {
 public:
  explicit TerminalRun(const fs::path& dir) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("pty");
    initial_ = Mode();
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    shell_ = fork();
    if (shell_ == 0) {
      close(reports[0]);
      Shell(dir, reports[1]);
    }
    close(reports[1]);
    reports_ = reports[0];
    const std::string first = NextReport();
    program_ = first.rfind("pid ", 0) == 0 ? std::stoi(first.substr(4)) : -1;
  }
  ~TerminalRun() {
    if (program_ > 0 && !ended_) kill(program_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    close(reports_);
    close(master_);
    close(slave_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  void Type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Signal(int signal) const { kill(program_, signal); }
  termios Mode() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }
  // The modes the terminal had before the program started.
  const termios& initial() const { return initial_; }
  bool InKeyMode() const { return (Mode().c_lflag & (ECHO | ICANON)) == 0; }

  // Reads what the terminal shows until `text` has appeared in it.
  bool WaitForShown(const std::string& text) {
    const auto deadline = Clock::now() + kPatience;
    while (shown_.find(text) == std::string::npos) {
      if (!ReadShown(MillisecondsLeft(deadline))) return false;
    }
    return true;
  }
  // Waits until the terminal is in key mode (`on`) or out of it.
  bool WaitForKeyMode(bool on) {
    const auto deadline = Clock::now() + kPatience;
    while (InKeyMode() != on) {
      if (MillisecondsLeft(deadline) == 0) return false;
      ReadShown(10);
    }
    return true;
  }
  // The shell's next report on the program; empty when none comes.
  std::string NextReport() {
    std::string line;
    const auto deadline = Clock::now() + kPatience;
    char byte = 0;
    pollfd entry{reports_, POLLIN, 0};
    while (poll(&entry, 1, MillisecondsLeft(deadline)) > 0 && read(reports_, &byte, 1) == 1) {
      if (byte == '\n') break;
      line += byte;
    }
    if (line.rfind("exited", 0) == 0 || line.rfind("killed", 0) == 0) ended_ = true;
    return line;
  }
  const std::string& shown() const { return shown_; }

 private:
  bool ReadShown(int timeoutMs) {
    pollfd entry{master_, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    shown_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  [[noreturn]] void Shell(const fs::path& dir, int reports) const {
    close(master_);
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    signal(SIGTTOU, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);
      tcsetpgrp(slave_, getpid());
      signal(SIGTTOU, SIG_DFL);
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave_, fd);
      close(slave_);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execl(DRAWDOWN_BINARY, "drawdown", static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(program, program);
    tcsetpgrp(slave_, program);
    dprintf(reports, "pid %d\n", program);
    for (;;) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) _exit(1);
      if (WIFSTOPPED(status)) dprintf(reports, "stopped %d\n", WSTOPSIG(status));
      if (WIFCONTINUED(status)) dprintf(reports, "continued\n");
      if (WIFEXITED(status)) dprintf(reports, "exited %d\n", WEXITSTATUS(status));
      if (WIFSIGNALED(status)) dprintf(reports, "killed %d\n", WTERMSIG(status));
      if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int reports_ = -1;
  pid_t shell_ = -1;
  pid_t program_ = -1;
  bool ended_ = false;
  termios initial_{};
  std::string shown_;
};

// The modes a user would see with stty: those the kernel keeps for the terminal.
void ExpectModesAsBefore(const TerminalRun& run) {
  const termios now = run.Mode();
  const termios& before = run.initial();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
}

fs::path WorkDirWithOneWell(const std::string& name) {
  fs::path dir = MakeWorkDir(name);
  fs::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "onewell.dat");
  return dir;
}

// Starts onewell.dat and waits for the key wait of its mesh screen.
void StartOneWell(TerminalRun& run) {
  run.Type("onewell.dat\r");
  ASSERT_TRUE(run.WaitForShown("saved onewell-mesh.png")) << run.shown();
  ASSERT_TRUE(run.WaitForKeyMode(true)) << "the key wait never began";
}

TEST(TerminalSignals, EndingSignalsRestoreTheTerminalAndEndTheRunByTheSignal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path dir = WorkDirWithOneWell("end-" + std::to_string(signal));
    TerminalRun run(dir);
    StartOneWell(run);
    run.Signal(signal);
    EXPECT_EQ(run.NextReport(), "killed " + std::to_string(signal));
    ExpectModesAsBefore(run);
  }
}

TEST(TerminalSignals, CtrlZGivesTheTerminalBackAndContinuingReturnsToTheKeyWait) {
  const fs::path dir = WorkDirWithOneWell("stop");
  TerminalRun run(dir);
  StartOneWell(run);
  run.Signal(SIGTSTP);
  ASSERT_EQ(run.NextReport(), "stopped " + std::to_string(SIGTSTP));
  ExpectModesAsBefore(run);

  run.Signal(SIGCONT);
  EXPECT_EQ(run.NextReport(), "continued");
  ASSERT_TRUE(run.WaitForKeyMode(true)) << "still in line mode after continuing";
  // One key without Enter leaves the screen, and it is not echoed.
  run.Type("x");
  EXPECT_TRUE(run.WaitForShown("saved onewell-time1.png")) << run.shown();
  EXPECT_NE(run.shown().find("Escape ends\r\ndrawdown: saved onewell-time1.png"), std::string::npos)
      << run.shown();
  run.Type("\x1b");
  EXPECT_EQ(run.NextReport(), "exited 0");
  ExpectModesAsBefore(run);
}

// What one key typed at the mesh screen counts as: a key that reads as 0 and
// a scan code leaves two screens, a key with a character one.
TEST(TerminalKeysOfTheRun, AltWithALetterIsTwoCodesAndACharacterOfSeveralBytesIsOne) {
  const struct {
    const char* name;
    std::string typed;
    std::vector<std::string> pictures;  // saved until the screen at which Escape ends the run
  } cases[] = {
      {"alt-x", "\x1bx", {"onewell-mesh.png", "onewell-time1.png", "onewell-time2.png"}},
      {"e-acute", "\xc3\xa9", {"onewell-mesh.png", "onewell-time1.png"}},
      {"euro", "\xe2\x82\xac", {"onewell-mesh.png", "onewell-time1.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = WorkDirWithOneWell(std::string("keys-") + c.name);
    TerminalRun run(dir);
    StartOneWell(run);
    run.Type(c.typed);
    ASSERT_TRUE(run.WaitForShown("saved " + c.pictures.back())) << run.shown();
    run.Type("\x1b");
    EXPECT_EQ(run.NextReport(), "exited 0");
    EXPECT_EQ(PicturesIn(dir), c.pictures);
  }
}

}  // namespace
}  // namespace drawdown::testing
