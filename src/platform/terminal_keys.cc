#include "platform/terminal_keys.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace drawdown {
namespace {

// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kSequenceWaitMs = 50;
// How long KeyPressed waits, so the caller's polling loop stays quiet.
constexpr int kKeyPressedWaitMs = 15;

// The terminal in key mode, for the signal handlers: its modes before and
// in key mode.
volatile sig_atomic_t signalFd = -1;
termios signalSaved{};
termios signalKeyMode{};

DecodedKey Scan(int consumed, char scan) { return DecodedKey{consumed, 2, {0, scan}}; }
DecodedKey Plain(char key) { return DecodedKey{1, 1, {key, 0}}; }
DecodedKey Unknown(int consumed) { return DecodedKey{consumed, 0, {0, 0}}; }

char LetterScan(char final) {
  switch (final) {
    case 'A':
      return kUpScan;
    case 'B':
      return kDownScan;
    case 'C':
      return kRightScan;
    case 'D':
      return kLeftScan;
    case 'H':
      return kHomeScan;
    case 'F':
      return kEndScan;
    case 'P':
      return FunctionKeyScan(1);
    case 'Q':
      return FunctionKeyScan(2);
    case 'R':
      return FunctionKeyScan(3);
    case 'S':
      return FunctionKeyScan(4);
    default:
      return 0;
  }
}

// ESC [ n ~ as the VT220 and xterm number their editing and function keys.
char TildeScan(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHomeScan;
    case 2:
      return kInsertScan;
    case 3:
      return kDeleteScan;
    case 4:
    case 8:
      return kEndScan;
    case 5:
      return kPageUpScan;
    case 6:
      return kPageDownScan;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKeyScan(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKeyScan(n - 11);
    case 23:
    case 24:
      return FunctionKeyScan(n - 12);
    default:
      return 0;
  }
}

// ESC [ parameters final: parameters are digits and ';' (a modifier such
// as Shift comes as a second parameter and is ignored).
DecodedKey DecodeCsi(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (bytes.size() < 4) return Unknown(0);
    const char final = bytes[3];
    return final >= 'A' && final <= 'E' ? Scan(4, FunctionKeyScan(final - 'A' + 1)) : Unknown(4);
  }
  int first = 0;
  bool inFirst = true;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (inFirst) first = first * 10 + (c - '0');
      if (first > 1000) return Unknown(static_cast<int>(i + 1));
      continue;
    }
    if (c == ';') {
      inFirst = false;
      continue;
    }
    const int consumed = static_cast<int>(i + 1);
    const char scan = c == '~' ? TildeScan(first) : LetterScan(c);
    return scan != 0 ? Scan(consumed, scan) : Unknown(consumed);
  }
  return Unknown(0);
}

// ESC and a printable byte: the terminal's way of sending Alt with a key.
DecodedKey DecodeAlt(char c) {
  if (const char scan = AltScan(c); scan != 0) return Scan(2, scan);
  return Unknown(2);  // Alt with a key the PC gives no code for
}

// How many bytes the UTF-8 character begun by `lead` takes; 0 when `lead`
// begins none.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// One typed character of several bytes is one key; the PC's character set
// has no code for it, so it reads as '?', as the window gives it. Bytes that
// are no UTF-8 stay keys of their own.
DecodedKey DecodeUtf8(std::string_view bytes, bool complete) {
  const int length = Utf8Length(static_cast<unsigned char>(bytes[0]));
  const int present = std::min(length, static_cast<int>(bytes.size()));
  for (int i = 1; i < present; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return Plain(bytes[0]);
  }
  if (present == length) return DecodedKey{length, 1, {'?', 0}};
  return complete ? Plain(bytes[0]) : Unknown(0);
}

}  // namespace

DecodedKey DecodeTerminalKey(std::string_view bytes, bool complete) {
  if (Utf8Length(static_cast<unsigned char>(bytes[0])) != 0) return DecodeUtf8(bytes, complete);
  if (bytes[0] != kEscapeKey) return Plain(bytes[0] == 127 ? kBackspaceKey : bytes[0]);
  DecodedKey key;
  if (bytes.size() >= 2 && bytes[1] == '[') {
    key = DecodeCsi(bytes);
  } else if (bytes.size() >= 2 && bytes[1] == 'O') {
    if (bytes.size() >= 3) {
      const char scan = LetterScan(bytes[2]);
      key = scan != 0 ? Scan(3, scan) : Unknown(3);
    }
  } else if (bytes.size() >= 2) {
    // ESC before a control key or another ESC: each stands alone.
    if (bytes[1] > ' ' && bytes[1] < 127) return DecodeAlt(bytes[1]);
    return Plain(kEscapeKey);
  }
  if (key.consumed == 0 && complete && bytes.size() == 2 && bytes[1] == 'O') return DecodeAlt('O');
  if (key.consumed == 0 && complete) return Plain(kEscapeKey);
  return key;
}

TerminalKeys::TerminalKeys(int fd, bool owned)
    : fd_(fd), owned_(owned), terminal_(fd >= 0 && isatty(fd) == 1) {
  if (fd_ < 0) ended_ = true;
}

TerminalKeys::~TerminalKeys() {
  if (keyMode_) {
    signalFd = -1;
    tcsetattr(fd_, TCSANOW, &saved_);
  }
  if (owned_ && fd_ >= 0) close(fd_);
}

void TerminalKeys::EnterKeyMode() {
  if (!terminal_ || keyMode_ || tcgetattr(fd_, &saved_) != 0) return;
  termios mode = saved_;
  // ISIG stays: Ctrl-C remains the break. ICRNL goes so Enter reads as 13.
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  signalSaved = saved_;
  signalKeyMode = mode;
  signalFd = fd_;
  keyMode_ = tcsetattr(fd_, TCSANOW, &mode) == 0;
  if (!keyMode_) signalFd = -1;
}

void TerminalKeys::PutAhead(std::string_view bytes) { ahead_.append(bytes); }

void TerminalKeys::TakeAhead() {
  if (keys_.Empty() && aheadTaken_ < ahead_.size()) keys_.Push(ahead_[aheadTaken_++]);
}

bool TerminalKeys::KeyPressed() {
  EnterKeyMode();
  TakeAhead();
  if (keys_.Empty() && !ended_) Fill(kKeyPressedWaitMs);
  return !keys_.Empty() || ended_;
}

char TerminalKeys::ReadKey() {
  EnterKeyMode();
  TakeAhead();
  while (keys_.Empty() && !ended_) Fill(-1);
  if (keys_.Empty()) return kEnterKey;
  const char key = keys_.Pop();
  // A 0 from the terminal's decoding always has its scan code behind it.
  halfRead_ = terminal_ && key == 0 && !keys_.Empty();
  return key;
}

bool TerminalKeys::KeyReady() {
  EnterKeyMode();
  TakeAhead();
  if (keys_.Empty() && !ended_) Fill(0);
  return !keys_.Empty();
}

bool TerminalKeys::WaitReadable(int timeoutMs) {
  pollfd entry{fd_, POLLIN, 0};
  const int ready = poll(&entry, 1, timeoutMs);
  if (ready < 0 && errno != EINTR) ended_ = true;
  return ready > 0;
}

void TerminalKeys::Fill(int timeoutMs) {
  if (!WaitReadable(timeoutMs)) return;
  if (terminal_) {
    ReadTerminal();
  } else {
    ReadByte();
  }
}

void TerminalKeys::ReadByte() {
  char byte = 0;
  const ssize_t got = read(fd_, &byte, 1);
  if (got == 1) {
    keys_.Push(byte);
  } else if (got == 0 || errno != EINTR) {
    ended_ = true;
  }
}

void TerminalKeys::ReadTerminal() {
  const ssize_t got = read(fd_, pending_ + pendingCount_, sizeof pending_ - pendingCount_);
  if (got > 0) {
    pendingCount_ += static_cast<int>(got);
  } else if (got == 0 || errno != EINTR) {
    ended_ = true;
  }
  DecodePending();
}

void TerminalKeys::DecodePending() {
  while (pendingCount_ > 0) {
    std::string_view bytes(pending_, pendingCount_);
    DecodedKey key = DecodeTerminalKey(bytes, false);
    if (key.consumed == 0) {
      const bool full = pendingCount_ == static_cast<int>(sizeof pending_);
      if (!full && !ended_ && WaitReadable(kSequenceWaitMs)) {
        const ssize_t got = read(fd_, pending_ + pendingCount_, sizeof pending_ - pendingCount_);
        if (got > 0) {
          pendingCount_ += static_cast<int>(got);
          continue;
        }
      }
      key = DecodeTerminalKey(bytes, true);
    }
    for (int i = 0; i < key.count; ++i) keys_.Push(key.keys[i]);
    pendingCount_ -= key.consumed;
    std::memmove(pending_, pending_ + key.consumed, pendingCount_);
  }
}

int RestoreTerminalInSignal() {
  const int fd = signalFd;
  if (fd >= 0) tcsetattr(fd, TCSANOW, &signalSaved);
  return fd;
}

void ReenterKeyModeInSignal() {
  const int fd = signalFd;
  if (fd >= 0) tcsetattr(fd, TCSANOW, &signalKeyMode);
}

}  // namespace drawdown
