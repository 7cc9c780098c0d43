// Names as messages show them: what a terminal would obey, or show as other
// text than the name holds, is written as \xNN; every other character stays.
#include "text/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace drawdown {
namespace {

struct EscapeCase {
  const char* what;
  std::string bytes;
  std::string shown;  // written out by hand, byte by byte
};

// Each between two letters, so that what is escaped takes nothing with it.
void ExpectShownBetweenLetters(const EscapeCase& c) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(Escaped("a" + c.bytes + "b"), "a" + c.shown + "b");
  EXPECT_EQ(Quoted(c.bytes), "\"" + c.shown + "\"");
}

// Text after these is shown in another order than it has: "x\u202Egpj.dat"
// looks like "xtad.jpg". The characters next to them stay.
TEST(Escaped, WritesEveryBidirectionalControlAsHex) {
  const EscapeCase cases[] = {
      {"Arabic semicolon", "\xD8\x9B", "\xD8\x9B"},
      {"zero width joiner", "\xE2\x80\x8D", "\xE2\x80\x8D"},
      {"narrow no-break space", "\xE2\x80\xAF", "\xE2\x80\xAF"},
      {"invisible plus", "\xE2\x81\xA4", "\xE2\x81\xA4"},
      {"superscript zero", "\xE2\x81\xB0", "\xE2\x81\xB0"},
      {"Arabic letter mark", "\xD8\x9C", "\\xD8\\x9C"},
      {"left-to-right mark", "\xE2\x80\x8E", "\\xE2\\x80\\x8E"},
      {"right-to-left mark", "\xE2\x80\x8F", "\\xE2\\x80\\x8F"},
      {"left-to-right embedding", "\xE2\x80\xAA", "\\xE2\\x80\\xAA"},
      {"right-to-left embedding", "\xE2\x80\xAB", "\\xE2\\x80\\xAB"},
      {"pop directional formatting", "\xE2\x80\xAC", "\\xE2\\x80\\xAC"},
      {"left-to-right override", "\xE2\x80\xAD", "\\xE2\\x80\\xAD"},
      {"right-to-left override", "\xE2\x80\xAE", "\\xE2\\x80\\xAE"},
      {"left-to-right isolate", "\xE2\x81\xA6", "\\xE2\\x81\\xA6"},
      {"right-to-left isolate", "\xE2\x81\xA7", "\\xE2\\x81\\xA7"},
      {"first strong isolate", "\xE2\x81\xA8", "\\xE2\\x81\\xA8"},
      {"pop directional isolate", "\xE2\x81\xA9", "\\xE2\\x81\\xA9"},
      {"a name that passes for another", "x\xE2\x80\xAEgpj.dat", "x\\xE2\\x80\\xAEgpj.dat"},
  };
  for (const EscapeCase& c : cases) ExpectShownBetweenLetters(c);
}

// A terminal or a later reader may decode these as characters all the same:
// each of their bytes is written as hex, and what follows them is read anew.
// The valid characters at the edges of the ranges stay.
TEST(Escaped, WritesEveryByteOfInvalidUtf8AsHex) {
  const EscapeCase cases[] = {
      {"no-break space, after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
      {"U+0800, the first of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
      {"U+D7FF, before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"U+E000, after them", "\xEE\x80\x80", "\xEE\x80\x80"},
      {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
      {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"first surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"last surrogate", "\xED\xBF\xBF", "\\xED\\xBF\\xBF"},
      {"a surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\\xED\\xA0\\xBD\\xED\\xB8\\x80"},
      {"slash in two bytes", "\xC0\xAF", "\\xC0\\xAF"},
      {"U+007F in two bytes", "\xC1\xBF", "\\xC1\\xBF"},
      {"slash in three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"U+07FF in three bytes", "\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
      {"slash in four bytes", "\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},
      {"U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
      {"escape in three bytes", "\xE0\x80\x9B", "\\xE0\\x80\\x9B"},
      {"U+110000", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"lead F5", "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
      {"byte FF", "\xFF", "\\xFF"},
      {"lone continuation", "\x80", "\\x80"},
      {"a character cut short", "\xE2\x82", "\\xE2\\x82"},
      {"a lead before a letter", "\xE2(\xA1", "\\xE2(\\xA1"},
      {"a lead before a whole character", "\xE2\xC3\xA9", "\\xE2\xC3\xA9"},
  };
  for (const EscapeCase& c : cases) ExpectShownBetweenLetters(c);
  // At the very end no byte follows a lead.
  EXPECT_EQ(Escaped("a\xF0\x9F\x98"), "a\\xF0\\x9F\\x98");
  EXPECT_EQ(Escaped("\xED\xA0\x80"), "\\xED\\xA0\\x80");
}

}  // namespace
}  // namespace drawdown
