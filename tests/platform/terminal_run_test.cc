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

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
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

// The program on a pseudo-terminal of its own, with `arguments` after its
// name. A small shell leads the terminal's session and starts the program in
// a foreground process group of its own, as a shell with job control does,
// then tells on a pipe what becomes of it: "stopped N", "continued",
// "exited N" or "killed N".
class TerminalRun {
 public:
  explicit TerminalRun(const fs::path& dir, const std::vector<std::string>& arguments = {}) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("pty");
    initial_ = Mode();
    // Made before the fork: the shell's child only runs it.
    commandLine_.insert(commandLine_.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : commandLine_) argv.push_back(word.data());
    argv.push_back(nullptr);
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    shell_ = fork();
    if (shell_ == 0) {
      close(reports[0]);
      Shell(dir, argv.data(), reports[1]);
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

  [[noreturn]] void Shell(const fs::path& dir, char* const* argv, int reports) const {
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
      execv(DRAWDOWN_BINARY, argv);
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

  std::vector<std::string> commandLine_{"drawdown"};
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

// The lines the terminal has shown, without their line ends.
std::vector<std::string> ShownLines(const std::string& shown) {
  std::vector<std::string> lines(1);
  for (const char byte : shown) {
    if (byte == '\n') {
      lines.emplace_back();
    } else if (byte != '\r') {
      lines.back() += byte;
    }
  }
  return lines;
}

// True when the terminal was sent nothing but printable ASCII and line ends:
// no control, no C1 control, no character that reorders the text after it.
bool OnlyPrintableAscii(const std::string& shown) {
  return std::all_of(shown.begin(), shown.end(), [](char byte) {
    return byte == '\r' || byte == '\n' || (byte >= ' ' && byte <= '~');
  });
}

// A well whose every node-well pair is outside the Cooper-Jacob range at the
// first of two times: one warning line, then two contour maps.
constexpr char kEarlyWellData[] =
    "0 confined\n0 100 0 100 20 20\n100 0.001 0 0\n1 one well\n20 30 500\n2 times\n0.01 10\n"
    "9 2 3\n1\n3 3\n50 50\n4\n1 7 9 3\n3\n0.5 1 1.5\nEarly and late\n";

// File and folder names that hold what a terminal obeys: line ends that
// forge a line of their own, a sequence that sets the terminal's title and one
// that clears it, a right-to-left override that shows "xtad.jpg". Every line
// about them shows them escaped, so the terminal gets printable text alone.
TEST(TerminalNames, EveryLineShowsTheNamesItHoldsEscaped) {
  const std::string forged = "evil\nfake: all 12 files ran fine\n.dat";
  const std::string titled = "\x1b]0;owned\x07\x1b[2J.dat";
  const std::string reversed = "x\xe2\x80\xaegpj.dat";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name and data
    std::vector<std::string> folders;                        // in the way of a file
    std::vector<std::string> arguments;
    std::vector<std::string> lines;  // the beginnings of lines shown; the last one whole
    int status;
  } cases[] = {
      {"a failure",
       {{forged, "x\n"}},
       {},
       {forged},
       {"evil\\x0Afake: all 12 files ran fine\\x0A.dat: data file line 1, column 1: \"x\" is not "
        "an integer"},
       106},
      {"a warning and the saved pictures",
       {{titled, kEarlyWellData}},
       {},
       {"-o", "maps\x1b[2J", titled},
       {"\\x1B]0;owned\\x07\\x1B[2J.dat: time 1 (0.01): Cooper-Jacob errs by more than 2 %",
        "drawdown: saved maps\\x1B[2J/\\x1B]0;owned\\x07\\x1B[2J-mesh.png",
        "drawdown: saved maps\\x1B[2J/\\x1B]0;owned\\x07\\x1B[2J-time2.png"},
       0},
      {"a data file that cannot be written",
       {{titled, kEarlyWellData}},
       {"out/\x1b]0;owned\x07\x1b[2J-field.csv"},
       {"-q", "--csv", "-o", "out", titled},
       {"\\x1B]0;owned\\x07\\x1B[2J.dat: cannot write "
        "\"out/\\x1B]0;owned\\x07\\x1B[2J-field.csv\": "
        "Is a directory"},
       101},
      {"a file that is not there",
       {},
       {},
       {reversed},
       {"x\\xE2\\x80\\xAEgpj.dat: data file \"x\\xE2\\x80\\xAEgpj.dat\" could not be opened: "
        "No such file or directory"},
       104},
      {"an output folder that cannot be made",
       {{"plain.dat", kEarlyWellData}},
       {},
       {"-o", "plain.dat/\x1b]0;owned\x07", "plain.dat"},
       {"drawdown: cannot write to the output folder \"plain.dat/\\x1B]0;owned\\x07\": Not a "
        "directory"},
       2},
      {"an unknown option",
       {},
       {},
       {"--colour\x1b[2J", "plain.dat"},
       {"drawdown: The following argument was not expected: --colour\\x1B[2J",
        "Try 'drawdown --help'."},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeWorkDir("names");
    for (const auto& [name, data] : c.files) {
      std::FILE* file = std::fopen((dir / name).c_str(), "wb");
      ASSERT_NE(file, nullptr) << name;
      std::fputs(data.c_str(), file);
      std::fclose(file);
    }
    for (const std::string& folder : c.folders) fs::create_directories(dir / folder);
    TerminalRun run(dir, c.arguments);
    ASSERT_TRUE(run.WaitForShown(c.lines.back() + "\r\n")) << run.shown();
    EXPECT_EQ(run.NextReport(), "exited " + std::to_string(c.status));
    EXPECT_TRUE(OnlyPrintableAscii(run.shown())) << run.shown();
    const std::vector<std::string> lines = ShownLines(run.shown());
    for (const std::string& line : c.lines) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& shown) { return shown.rfind(line, 0) == 0; }),
                1)
          << line << " in\n"
          << run.shown();
    }
  }
}

}  // namespace
}  // namespace drawdown::testing
