// A strict JSON reader (RFC 8259) for checking the texts the program writes:
// whatever the grammar does not allow, it refuses, and it decodes strings so
// that their content can be compared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drawdown {

struct JsonValue {
  enum class Kind { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  // A number's text as written; a string's content, decoded to UTF-8.
  std::string text;
  // An array's items; an object's member values, in order.
  std::vector<JsonValue> items;
  // An object's member names (decoded), one per item.
  std::vector<std::string> names;

  // The value of the object member `name`; null when this is no object or
  // has no such member.
  const JsonValue* Member(std::string_view name) const;
};

// `text` as exactly one JSON value with nothing but white space around it,
// or nothing when it is not one: malformed UTF-8 (overlong forms, surrogates,
// code points beyond U+10FFFF), an unescaped control character, an unknown
// escape, a lone surrogate escape, a number outside the grammar, a member
// name given twice in one object, or nesting deeper than 32.
std::optional<JsonValue> ParseJson(std::string_view text);

// `bytes` with every byte that does not belong to a valid UTF-8 sequence
// replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view bytes);

}  // namespace drawdown
