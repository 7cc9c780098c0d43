#include "model/quoted.h"

#include <cstdio>

namespace drawdown {
namespace {

// The length of the printable UTF-8 character at the start of `bytes`, 0
// when none is there (an ASCII byte, a C1 control, a broken sequence).
std::size_t PrintableUtf8Length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 0;
  }
  // U+0080 to U+009F are controls, which some terminals obey.
  if (lead == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0) return 0;
  return length;
}

}  // namespace

std::string Quoted(std::string_view bytes) {
  std::string text(1, '"');
  text += Escaped(bytes);
  text += '"';
  return text;
}

std::string Escaped(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t length = byte >= ' ' && byte < 127 && byte != '"' && byte != '\\' ? 1 : 0;
    if (byte >= 128) length = PrintableUtf8Length(bytes);
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
      length = 1;
    } else {
      text.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return text;
}

}  // namespace drawdown
