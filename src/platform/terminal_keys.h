// Keys from a terminal or from plain input bytes.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "gfx/keys.h"

namespace drawdown {

// What the first bytes of a terminal's input mean.
struct DecodedKey {
  int consumed = 0;  // bytes used; 0 when they begin a sequence not yet whole
  int count = 0;     // keys made: 0 (a sequence we do not know), 1, or 2 (0 + scan)
  char keys[2] = {0, 0};
};

// Decodes one key from `bytes` (not empty): a plain byte is its own key;
// ESC [ ... and ESC O ... sequences of cursor, editing and function keys
// and ESC with a letter, digit, - or = (Alt with that key) become 0 + scan
// code; a UTF-8 character of several bytes is one key, '?'. While
// `complete` is false, a prefix of a sequence or character asks for more
// bytes; once it is true, a lone ESC is the Escape key.
DecodedKey DecodeTerminalKey(std::string_view bytes, bool complete);

// The keyboard when there is no window. From a terminal in a mode without
// echo or line buffering (Ctrl-C stays a signal), decoded as above; from
// anything else one byte per key. At the end of input every read gives
// Enter, so a piped run goes through all its screens.
class TerminalKeys {
 public:
  // `fd` < 0: no input at all, as at its end. Owns `fd` when `owned`.
  TerminalKeys(int fd, bool owned);
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  // Keys read from the input by someone else before: they come first, one
  // byte a key.
  void PutAhead(std::string_view bytes);
  // Waits a few milliseconds for input when none is there.
  bool KeyPressed();
  char ReadKey();
  // Whether a key can be read without waiting; false at the end of input,
  // where KeyPressed gives Enter.
  bool KeyReady();
  // Whether the second half of a key (its scan code) is still to be read.
  bool HalfRead() const { return halfRead_; }

 private:
  void EnterKeyMode();
  void TakeAhead();
  // Reads what arrives within `timeoutMs` (-1: until something does).
  void Fill(int timeoutMs);
  void ReadByte();
  void ReadTerminal();
  void DecodePending();
  bool WaitReadable(int timeoutMs);

  int fd_;
  bool owned_;
  bool terminal_;
  bool keyMode_ = false;
  bool ended_ = false;
  termios saved_{};
  char pending_[32] = {};
  int pendingCount_ = 0;
  KeyQueue keys_;
  std::string ahead_;
  std::size_t aheadTaken_ = 0;
  bool halfRead_ = false;
};

// For the signal handlers (async-signal-safe): puts a terminal that is in
// key mode back as it was and gives its descriptor (-1 when none is); the
// program still counts it as in key mode.
int RestoreTerminalInSignal();
// For the signal handlers (async-signal-safe): puts a terminal that is
// counted as in key mode into key mode again, after the program was stopped.
void ReenterKeyModeInSignal();

}  // namespace drawdown
