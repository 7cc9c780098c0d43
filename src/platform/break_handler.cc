// Only async-signal-safe calls in the handlers: tcsetattr, unlinkat, write,
// sigaction, sigprocmask, raise, _exit.
#include "platform/break_handler.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"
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

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Delivers `signal` with its default action now, from inside its handler.
void RaiseUnhandled(int signal) {
  Handle(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

void OnBreak(int) {
  const int keyTerminal = RestoreTerminalInSignal();
  DiscardAtomicFilesInSignal();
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

// The shell sees the run end by the signal, as it would without a handler.
void OnEnd(int signal) {
  RestoreTerminalInSignal();
  DiscardAtomicFilesInSignal();
  RaiseUnhandled(signal);
  _exit(128 + signal);  // only if the default action did not end the process
}

void OnStop(int signal) {
  const int savedErrno = errno;
  RestoreTerminalInSignal();
  RaiseUnhandled(signal);  // stops here until continued
  Handle(signal, OnStop);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  ReenterKeyModeInSignal();
  errno = savedErrno;
}

}  // namespace

void InstallBreakHandler() {
  Handle(SIGINT, OnBreak);
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) Handle(signal, OnEnd);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  Handle(SIGPIPE, SIG_IGN);
  Handle(SIGXFSZ, SIG_IGN);
}

}  // namespace drawdown
