#include "export/shortest_number.h"

#include <array>
#include <charconv>

#include "text/decimal_text.h"

namespace drawdown {

void AppendShortest(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
  // The longest shortest form of a double is 24 characters ("-2.2250738585072014e-308").
  std::array<char, 32> text;
  const std::to_chars_result result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
#else
  // The browser build's standard library has no to_chars for floating point.
  AppendShortestC(out, value);
#endif
}

}  // namespace drawdown
