// The strict JSON reader the export's checks rely on: it must refuse what
// RFC 8259 does not allow, or those checks would pass on broken text.
#include "testing/json_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace drawdown {
namespace {

TEST(JsonValue, ReadsJsonTextsAndDecodesTheirStrings) {
  const std::optional<JsonValue> value = ParseJson(
      " {\"a\":[1,-0,0.5,1e5,-1.5E-3,2E+2],\r\n\t\"b\":{\"c\":[true,false,null,{},[]]},"
      R"("s":"q\"\\\/\b\f\n\r\t\u0000\u00e9\u20AC\ud83d\udca7 )"
      "\u00e9\"}\n");
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(value->kind, JsonValue::Kind::kObject);
  const JsonValue* numbers = value->Member("a");
  ASSERT_NE(numbers, nullptr);
  ASSERT_EQ(numbers->items.size(), 6u);
  EXPECT_EQ(numbers->items[1].text, "-0");
  EXPECT_EQ(numbers->items[4].text, "-1.5E-3");
  EXPECT_EQ(value->Member("b")->Member("c")->items[2].kind, JsonValue::Kind::kNull);
  using std::string_literals::operator""s;
  EXPECT_EQ(value->Member("s")->text, "q\"\\/\b\f\n\r\t\0\u00e9\u20ac\U0001f4a7 \u00e9"s);
  EXPECT_EQ(value->Member("d"), nullptr);
  EXPECT_EQ(numbers->Member("a"), nullptr);
}

TEST(JsonValue, RefusesWhatTheGrammarDoesNotAllow) {
  const std::string deep = std::string(33, '[') + std::string(33, ']');
  const std::string notDeep = std::string(32, '[') + std::string(32, ']');
  ASSERT_TRUE(ParseJson(notDeep).has_value());
  const std::string cases[] = {
      "",
      " ",
      "[1,]",
      "{\"a\":1,}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[1e+]",
      "[-]",
      "[NaN]",
      "[Infinity]",
      "[tru]",
      "[1] [2]",
      "[1]x",
      "{a:1}",
      "{\"a\" 1}",
      "{\"a\":1,\"a\":2}",
      "{\"\\u0061\":1,\"a\":2}",
      "['a']",
      "\"open",
      "\"tab\there\"",
      "\"line\nend\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud800\"",
      "\"\\ud800\\u0041\"",
      "\"\\udc00\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF8\x88\x80\x80\x80\"",
      "\"\xFF\"",
      "\"\x80\"",
      "\"\xE2\x82\"",
      "\xEF\xBB\xBF[]",
      "[1\f]",
      deep,
  };
  for (const std::string& text : cases) EXPECT_FALSE(ParseJson(text).has_value()) << text;
}

TEST(ReplaceInvalidUtf8, ReplacesEachByteOutsideAValidSequence) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"\u00e9\u20ac\U0001f4a7", "\u00e9\u20ac\U0001f4a7"},
      {"a\xFF"
       "b",
       "a\uFFFDb"},
      {"\xE2\x82", "\uFFFD\uFFFD"},
      {"\xE2\x82"
       "A",
       "\uFFFD\uFFFDA"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x8F\xBF\xBF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x8F\xBF\xBF", "\U0010FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceInvalidUtf8(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace drawdown
