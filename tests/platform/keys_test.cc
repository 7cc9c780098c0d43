#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/break_handler.h"
#include "platform/platform.h"
#include "platform/terminal_keys.h"

namespace drawdown {
namespace {

struct DecodeCase {
  std::string bytes;
  bool complete;
  int consumed;
  std::vector<int> keys;  // as unsigned codes
};

TEST(DecodeTerminalKey, BytesBecomeKeys) {
  const DecodeCase cases[] = {
      {"a", false, 1, {'a'}},
      {"ab", false, 1, {'a'}},
      {"\r", false, 1, {13}},
      {"\x7f", false, 1, {8}},  // the terminal's Backspace reads as the PC's
      {"\x1b", true, 1, {27}},  // a lone Escape, once nothing more came
      {"\x1b", false, 0, {}},   // might begin a sequence: wait for more
      {"\x1b[", false, 0, {}},
      {"\x1b[", true, 1, {27}},
      {"\x1bO", true, 2, {0, 24}},  // nothing followed: Alt+O
      {"\x1b\x1b", false, 1, {27}},
      {"\x1b\r", false, 1, {27}},  // Escape, then Enter on its own
      // Alt with a key, by the PC's scan codes: the letters by their place,
      // the top row's digits, - and =; shifted or not.
      {"\x1bx", false, 2, {0, 45}},
      {"\x1bX", false, 2, {0, 45}},
      {"\x1bq", false, 2, {0, 16}},
      {"\x1bp", false, 2, {0, 25}},
      {"\x1b"
       "a",
       false,
       2,
       {0, 30}},
      {"\x1bl", false, 2, {0, 38}},
      {"\x1bz", false, 2, {0, 44}},
      {"\x1bm", false, 2, {0, 50}},
      {"\x1b"
       "1",
       false,
       2,
       {0, 120}},
      {"\x1b"
       "0",
       false,
       2,
       {0, 129}},
      {"\x1b-", false, 2, {0, 130}},
      {"\x1b=", false, 2, {0, 131}},
      {"\x1b;", false, 2, {}},  // Alt with a key that has no code: no key
      // One UTF-8 character is one key; bytes that are no UTF-8 stay apart.
      {"\xc3\xa9", false, 2, {'?'}},
      {"\xe2\x82\xac", false, 3, {'?'}},
      {"\xf0\x9f\x98\x80x", false, 4, {'?'}},
      {"\xe2\x82", false, 0, {}},
      {"\xe2\x82", true, 1, {0xe2}},
      {"\xc3x", false, 1, {0xc3}},
      {"\x80", false, 1, {0x80}},
      {"\xff", false, 1, {0xff}},
      {"\x1b[A", false, 3, {0, 72}},
      {"\x1b[B", false, 3, {0, 80}},
      {"\x1b[C", false, 3, {0, 77}},
      {"\x1b[D", false, 3, {0, 75}},
      {"\x1b[H", false, 3, {0, 71}},
      {"\x1b[F", false, 3, {0, 79}},
      {"\x1bOA", false, 3, {0, 72}},  // cursor keys in application mode
      {"\x1bOH", false, 3, {0, 71}},
      {"\x1b[1;5C", false, 6, {0, 77}},  // Ctrl-Right: the modifier is dropped
      {"\x1b[1~", false, 4, {0, 71}},
      {"\x1b[2~", false, 4, {0, 82}},
      {"\x1b[3~", false, 4, {0, 83}},
      {"\x1b[4~", false, 4, {0, 79}},
      {"\x1b[5~", false, 4, {0, 73}},
      {"\x1b[6~", false, 4, {0, 81}},
      {"\x1b[7~", false, 4, {0, 71}},
      {"\x1b[8~", false, 4, {0, 79}},
      {"\x1b[3;2~", false, 6, {0, 83}},
      {"\x1bOP", false, 3, {0, 59}},
      {"\x1bOS", false, 3, {0, 62}},
      {"\x1b[11~", false, 5, {0, 59}},
      {"\x1b[15~", false, 5, {0, 63}},
      {"\x1b[17~", false, 5, {0, 64}},
      {"\x1b[21~", false, 5, {0, 68}},
      {"\x1b[23~", false, 5, {0, 133}},
      {"\x1b[24~", false, 5, {0, 134}},
      {"\x1b[1;2P", false, 6, {0, 59}},
      {"\x1b[[A", false, 4, {0, 59}},  // the Linux console's F1..F5
      {"\x1b[[E", false, 4, {0, 63}},
      {"\x1b[[", false, 0, {}},
      {"\x1b[2", false, 0, {}},
      {"\x1b[24", true, 1, {27}},
      {"\x1b[Ax", false, 3, {0, 72}},  // what follows stays for the next key
      {"\x1b[Z", false, 3, {}},        // Shift-Tab and other unknown sequences: no key
      {"\x1b[99~", false, 5, {}},
      {"\x1bOx", false, 3, {}},
  };
  for (const DecodeCase& c : cases) {
    const DecodedKey key = DecodeTerminalKey(c.bytes, c.complete);
    std::vector<int> keys;
    keys.reserve(static_cast<std::size_t>(key.count));
    for (int i = 0; i < key.count; ++i) keys.push_back(static_cast<unsigned char>(key.keys[i]));
    std::string shown;
    for (const char b : c.bytes) shown += b == 27 ? std::string("ESC") : std::string(1, b);
    EXPECT_EQ(key.consumed, c.consumed) << shown << (c.complete ? " (complete)" : "");
    EXPECT_EQ(keys, c.keys) << shown << (c.complete ? " (complete)" : "");
  }
}

// The PC's scan codes of Alt with each key, as the BIOS keyboard tables give
// them; the terminal and the window both read Alt keys through AltScan.
TEST(AltScan, GivesThePcScanCodeOfEachAltKey) {
  const struct {
    char key;
    int scan;
  } cases[] = {
      {'q', 16},
      {'w', 17},
      {'e', 18},
      {'r', 19},
      {'t', 20},
      {'y', 21},
      {'u', 22},
      {'i', 23},
      {'o', 24},
      {'p', 25},
      {'a', 30},
      {'s', 31},
      {'d', 32},
      {'f', 33},
      {'g', 34},
      {'h', 35},
      {'j', 36},
      {'k', 37},
      {'l', 38},
      {'z', 44},
      {'x', 45},
      {'c', 46},
      {'v', 47},
      {'b', 48},
      {'n', 49},
      {'m', 50},
      {'1', 120},
      {'2', 121},
      {'3', 122},
      {'4', 123},
      {'5', 124},
      {'6', 125},
      {'7', 126},
      {'8', 127},
      {'9', 128},
      {'0', 129},
      {'-', 130},
      {'=', 131},
      {'Q', 16},
      {'M', 50},
      {'X', 45},
      // Keys the PC gives Alt no code for.
      {';', 0},
      {'!', 0},
      {' ', 0},
      {'[', 0},
      {'\0', 0},
      {'\t', 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(AltScan(c.key)), c.scan) << "Alt+" << c.key;
  }
}

std::vector<int> ReadKeys(TerminalKeys& keys, int count) {
  std::vector<int> read;
  for (int i = 0; i < count; ++i) {
    while (!keys.KeyPressed()) {
    }
    read.push_back(static_cast<unsigned char>(keys.ReadKey()));
  }
  return read;
}

TEST(TerminalKeys, FromAPipeEachByteIsAKeyAndTheEndReadsAsEnter) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string bytes = "a\x1b[A\n";
  ASSERT_EQ(write(pipeFds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(pipeFds[1]);
  TerminalKeys keys(pipeFds[0], true);
  EXPECT_EQ(ReadKeys(keys, 7), (std::vector<int>{'a', 27, '[', 'A', '\n', 13, 13}));
  EXPECT_TRUE(keys.KeyPressed());
}

TEST(TerminalKeys, WithoutAnyInputEveryKeyIsEnter) {
  TerminalKeys keys(-1, false);
  EXPECT_TRUE(keys.KeyPressed());
  EXPECT_EQ(keys.ReadKey(), 13);
}

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  tcflag_t LocalFlags() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode.c_lflag;
  }
  // What the terminal showed, waiting up to a second for the first byte.
  std::string Shown() {
    std::string text;
    pollfd entry{master_, POLLIN, 0};
    char buffer[64];
    while (poll(&entry, 1, text.empty() ? 1000 : 0) > 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, got);
    }
    return text;
  }

  int master_ = -1;
  int slave_ = -1;
};

TEST_F(PseudoTerminal, DecodesTypedKeysWithoutEchoAndRestoresTheMode) {
  const tcflag_t before = LocalFlags();
  ASSERT_NE(before & ECHO, 0u);
  ASSERT_NE(before & ICANON, 0u);
  {
    TerminalKeys keys(slave_, false);
    // Keys typed before the first wait would meet the line discipline's own
    // translation (CR to LF), so the wait begins first.
    EXPECT_FALSE(keys.KeyPressed());
    Type("q\x1b[B\x1bOQ\r");
    EXPECT_EQ(ReadKeys(keys, 6), (std::vector<int>{'q', 0, 80, 0, 60, 13}));
    const tcflag_t during = LocalFlags();
    EXPECT_EQ(during & (ECHO | ICANON), 0u);
    EXPECT_NE(during & ISIG, 0u);  // Ctrl-C stays the break
    Type("\x1b");                  // nothing follows: Escape
    EXPECT_EQ(ReadKeys(keys, 1), (std::vector<int>{27}));
  }
  EXPECT_EQ(LocalFlags(), before);
}

// A read takes at most 32 bytes, so a sequence typed after enough plain keys
// arrives in two reads: split after its ESC, after its '[', or (29 keys
// before it) whole in the first read. Each way it is one cursor key.
TEST_F(PseudoTerminal, ASequenceSplitAcrossTwoReadsIsOneKey) {
  for (const int before : {29, 30, 31}) {
    SCOPED_TRACE(before);
    TerminalKeys keys(slave_, false);
    EXPECT_FALSE(keys.KeyPressed());  // key mode first, as in the test above
    Type(std::string(static_cast<std::size_t>(before), 'a') + "\x1b[A" + "z");
    std::vector<int> expected(static_cast<std::size_t>(before), 'a');
    expected.insert(expected.end(), {0, 72, 'z'});
    EXPECT_EQ(ReadKeys(keys, before + 3), expected);
  }
}

TEST_F(PseudoTerminal, CtrlCRestoresTheTerminalEchoesAndEndsWith255) {
  const tcflag_t before = LocalFlags();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallBreakHandler();
    TerminalKeys keys(slave_, false);
    keys.KeyPressed();  // the key wait has begun: echo is off
    raise(SIGINT);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(LocalFlags(), before);
  EXPECT_EQ(Shown(), "^C\r\n");
}

}  // namespace
}  // namespace drawdown
