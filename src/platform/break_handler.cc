// Ctrl-C: the run ends with status 255, the terminal as it was and no
// half-written screen or data file left behind.
#include "platform/break_handler.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/png_file.h"
#include "platform/terminal_keys.h"

namespace drawdown {
namespace {

constexpr int kBreakStatus = 255;

// The terminal the user sees, or -1.
int EchoTerminal(int keyTerminal) {
  termios mode;
  if (keyTerminal >= 0) return keyTerminal;
  for (const int fd : {STDERR_FILENO, STDOUT_FILENO, STDIN_FILENO}) {
    if (tcgetattr(fd, &mode) == 0) return fd;
  }
  return -1;
}

// Only async-signal-safe calls in here.
void OnBreak(int) {
  const int keyTerminal = RestoreTerminalInSignal();
  DiscardScreenFileInSignal();
  DiscardAtomicFileInSignal();
  const int fd = EchoTerminal(keyTerminal);
  if (fd >= 0) {
    // The terminal echoed "^C" itself unless our key mode had echo off.
    termios mode;
    const bool echoed = keyTerminal < 0 && tcgetattr(fd, &mode) == 0 &&
                        (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ECHOCTL) != 0;
    const char text[] = "^C\n";
    const ssize_t ignored = echoed ? write(fd, text + 2, 1) : write(fd, text, 3);
    static_cast<void>(ignored);
  }
  _exit(kBreakStatus);
}

}  // namespace

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = OnBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace drawdown
