// The pieces of the data files' text: numbers, JSON strings, crs names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "export/geojson.h"
#include "export/json_text.h"
#include "export/shortest_number.h"

namespace drawdown {
namespace {

std::string Shortest(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

// The shortest texts are those any correct shortest-form printer gives.
TEST(ShortestNumber, IsTheShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {100.0, "100"},
      {-250.0, "-250"},
      {1.339457, "1.339457"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-5, "1e-05"},
      {1e20, "1e+20"},
      {1.7e38, "1.7e+38"},
      {123456789012.0, "123456789012"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shortest(c.value), c.text);
  for (const double value : {1.0 / 3.0, std::nextafter(1.0, 2.0), -2.0 / 7.0 * 1e-30, 0.05 * 3}) {
    EXPECT_EQ(std::strtod(Shortest(value).c_str(), nullptr), value) << Shortest(value);
  }
}

std::string Json(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonString, EscapesWhatJsonForbidsAndKeepsUtf8Valid) {
  const struct {
    std::string_view text;
    const char* json;
  } cases[] = {
      {"Three wells", R"("Three wells")"},
      {"", R"("")"},
      {R"(say "A" \ B)", R"("say \"A\" \\ B")"},
      {"tab\there\r\n", R"("tab\there\r\n")"},
      {std::string_view("nul\0\x01\x1f\x7f", 7), "\"nul\\u0000\\u0001\\u001f\x7f\""},
      {"/", R"("/")"},
      // Valid UTF-8 of two, three and four bytes passes as it is.
      {"S\u00fcd \u20ac \U0001f4a7", "\"S\u00fcd \u20ac \U0001f4a7\""},
      // A Latin-1 byte, a lone continuation byte, an overlong '/', a
      // surrogate, a code point beyond U+10FFFF and a sequence cut short:
      // every byte not in a valid sequence is one U+FFFD.
      {"\xFC", "\"\xEF\xBF\xBD\""},
      {"\x80", "\"\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.text), c.json) << c.text;
}

TEST(CrsUrn, NamesAuthorityAndCodeAsGdalReadsThem) {
  const struct {
    const char* code;
    const char* urn;  // empty: refused
  } cases[] = {
      {"EPSG:25832", "urn:ogc:def:crs:EPSG::25832"},
      {"epsg:31467", "urn:ogc:def:crs:EPSG::31467"},
      {"ESRI:102100", "urn:ogc:def:crs:ESRI::102100"},
      {"25832", ""},
      {"EPSG:", ""},
      {":25832", ""},
      {"EPSG:25832:1", ""},
      {"EPSG:258 32", ""},
      {"EPSG:\"}", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CrsUrn(c.code), c.urn) << c.code;
}

}  // namespace
}  // namespace drawdown
