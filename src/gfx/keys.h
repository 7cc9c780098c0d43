// Keys as the program reads them: a character, or 0 followed by the PC scan
// code of a key that has no character.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace drawdown {

inline constexpr char kEscapeKey = 27;
inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;

// PC scan codes of the keys without a character.
inline constexpr char kF1Scan = 59;  // F1..F10 are 59..68
inline constexpr char kHomeScan = 71;
inline constexpr char kUpScan = 72;
inline constexpr char kPageUpScan = 73;
inline constexpr char kLeftScan = 75;
inline constexpr char kRightScan = 77;
inline constexpr char kEndScan = 79;
inline constexpr char kDownScan = 80;
inline constexpr char kPageDownScan = 81;
inline constexpr char kInsertScan = 82;
inline constexpr char kDeleteScan = 83;
inline constexpr char kF11Scan = static_cast<char>(133);
inline constexpr char kF12Scan = static_cast<char>(134);

// The scan code of function key n (1..12).
constexpr char FunctionKeyScan(int n) {
  if (n <= 10) return static_cast<char>(kF1Scan + n - 1);
  return n == 11 ? kF11Scan : kF12Scan;
}

// The PC scan code of Alt with the key that types `c`, 0 when it has none:
// the letters (either case) by their place on the keyboard, the top row's
// digits, - and =. Both the terminal and the window read such a key as 0 and
// this code.
constexpr char AltScan(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890-="};
  constexpr int kRowStarts[] = {16, 30, 44, 120};
  for (int row = 0; row < 4; ++row) {
    const std::size_t at = kRows[row].find(c);
    if (at != std::string_view::npos)
      return static_cast<char>(kRowStarts[row] + static_cast<int>(at));
  }
  return 0;
}

// Keys read from a device and not yet handed out, oldest first. Fixed size:
// the key wait takes them one at a time, so a few suffice; more are dropped.
class KeyQueue {
 public:
  bool Empty() const { return count_ == 0; }
  void Push(char key) {
    if (count_ == kCapacity) return;
    keys_[static_cast<std::size_t>((first_ + count_++) % kCapacity)] = key;
  }
  // A key without a character: 0, then its scan code.
  void PushScan(char scan) {
    Push(0);
    Push(scan);
  }
  char Pop() {
    const char key = keys_[static_cast<std::size_t>(first_)];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return key;
  }

 private:
  static constexpr int kCapacity = 64;
  std::array<char, kCapacity> keys_{};
  int first_ = 0;
  int count_ = 0;
};

}  // namespace drawdown
