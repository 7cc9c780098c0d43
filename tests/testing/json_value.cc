/*
 * Reads JSON by recursive descent: Value picks a rule from the next character, and Object and
 * Array call it again for what they hold. The rules share one cursor, at_, which only moves
 * forward. A rule that fails may leave the cursor and its output half way, so the failure goes
 * straight up and Document returns nothing. ValidSequence is the one judge of UTF-8, for strings
 * in JSON and for ReplaceInvalidUtf8 alike.
 */
#include "testing/json_value.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace drawdown {
namespace {

// Bounds the recursion, and so the stack that a long run of opening brackets can take.
constexpr int kMaxDepth = 32;

// The length of the valid UTF-8 sequence that `bytes` (not empty) starts
// with, or 0. The code point is decoded in full and then refused when it is
// written longer than it needs, is a surrogate or lies beyond U+10FFFF.
std::size_t ValidSequence(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t least = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    code = lead & 0x1FU;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused at the end.
    least = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    code = lead & 0x0FU;
    least = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    code = lead & 0x07U;
    least = 0x10000;
  } else {
    // A continuation byte (80 to BF) or a byte from F8 up starts no sequence.
    return 0;
  }
  // Checked before the loop, which reads up to bytes[length - 1].
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0U) != 0x80U) return 0;
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    code = (code << 6U) | (next & 0x3FU);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Checks nothing itself: CodeEscape passes no surrogate and nothing beyond 0x10FFFF. 0xE9 becomes
// C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  const auto byte = [&](std::uint32_t bits) { out += static_cast<char>(bits); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0U | (code >> 6U));
    byte(0x80U | (code & 0x3FU));
  } else if (code < 0x10000) {
    byte(0xE0U | (code >> 12U));
    byte(0x80U | ((code >> 6U) & 0x3FU));
    byte(0x80U | (code & 0x3FU));
  } else {
    byte(0xF0U | (code >> 18U));
    byte(0x80U | ((code >> 12U) & 0x3FU));
    byte(0x80U | ((code >> 6U) & 0x3FU));
    byte(0x80U | (code & 0x3FU));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document() {
    JsonValue value;
    SkipSpace();
    if (!Value(value, 0)) return std::nullopt;
    SkipSpace();
    // Refuses "1 2", where a whole value is followed by more.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  bool Value(JsonValue& value, int depth) {
    // Only containers count towards the depth: the outermost is at 1, and a number within it adds
    // nothing.
    if (Peek('{')) return Object(value, depth + 1);
    if (Peek('[')) return Array(value, depth + 1);
    if (Peek('"')) {
      value.kind = JsonValue::Kind::kString;
      return String(value.text);
    }
    if (Peek('t')) {
      value.kind = JsonValue::Kind::kTrue;
      return Word("true");
    }
    if (Peek('f')) {
      value.kind = JsonValue::Kind::kFalse;
      return Word("false");
    }
    if (Peek('n')) {
      value.kind = JsonValue::Kind::kNull;
      return Word("null");
    }
    // Whatever starts no other value ends here too; an empty text or a stray letter fails for want
    // of a digit.
    value.kind = JsonValue::Kind::kNumber;
    return Number(value.text);
  }

  bool Object(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return false;
    value.kind = JsonValue::Kind::kObject;
    Take('{');
    SkipSpace();
    if (Take('}')) return true;
    do {
      SkipSpace();
      std::string name;
      // After a comma this must find a name, so {"a":1,} is refused at its brace.
      if (!String(name)) return false;
      if (std::find(value.names.begin(), value.names.end(), name) != value.names.end()) {
        return false;
      }
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      JsonValue member;
      if (!Value(member, depth)) return false;
      // Name and value are added together, once the value is read, so that both lists share their
      // indices; Member relies on it.
      value.names.push_back(std::move(name));
      value.items.push_back(std::move(member));
      SkipSpace();
    } while (Take(','));
    return Take('}');
  }

  bool Array(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return false;
    value.kind = JsonValue::Kind::kArray;
    Take('[');
    SkipSpace();
    if (Take(']')) return true;
    do {
      SkipSpace();
      JsonValue item;
      // In [1,] the closing bracket is tried as a value and fails as a number.
      if (!Value(item, depth)) return false;
      value.items.push_back(std::move(item));
      SkipSpace();
    } while (Take(','));
    return Take(']');
  }

  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
        continue;
      }
      // Copied a whole sequence at a time, so a quote or backslash is only looked for where a
      // character starts.
      const std::size_t length = ValidSequence(text_.substr(at_));
      if (length == 0) return false;
      out.append(text_.substr(at_, length));
      at_ += length;
    }
    // The text ended before the closing quote.
    return false;
  }

  bool Escape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return CodeEscape(out);
      default:
        return false;
    }
  }

  // After "\u": four hex digits, and a second escape when they give the
  // first half of a surrogate pair.
  bool CodeEscape(std::string& out) {
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    // A second half with no first half before it.
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10U) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  // Shifts its digits onto `code`, which must therefore come in as 0.
  bool Hex4(std::uint32_t& code) {
    for (int i = 0; i < 4; ++i) {
      if (at_ >= text_.size()) return false;
      const char c = text_[at_++];
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      code = code * 16 + digit;
    }
    return true;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number(std::string& out) {
    const std::size_t start = at_;
    Take('-');
    // A leading 0 stands alone: of "01" only the 0 is taken, and the 1 left over makes the caller
    // fail.
    if (!Take('0') && !Digits()) return false;
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      // One sign at most; after a plus, a minus is left for Digits to refuse.
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    out = text_.substr(start, at_ - start);
    return true;
  }

  // At least one digit, all taken.
  bool Digits() {
    const std::size_t start = at_;
    while (PeekDigit()) ++at_;
    return at_ > start;
  }

  bool Word(std::string_view word) {
    // substr stops at the end of the text, so a word cut short compares unequal.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool PeekDigit() const { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; }
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  void SkipSpace() {
    while (Peek(' ') || Peek('\t') || Peek('\n') || Peek('\r')) ++at_;
  }

  // A view, not a copy: the text must outlive the parser.
  std::string_view text_;
  // The next byte to read. It moves only past bytes known to be there, so it never exceeds
  // text_.size(), as substr requires.
  std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into `items` and holds only as long as that list is left unchanged.
const JsonValue* JsonValue::Member(std::string_view name) const {
  if (kind != Kind::kObject) return nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return &items[i];
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text) { return Parser(text).Document(); }

std::string ReplaceInvalidUtf8(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    const std::size_t length = ValidSequence(bytes);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Drops one byte, not the length its lead announced, so that reading resumes at the next
      // valid character: E2 82 41 gives two replacements, then "A".
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace drawdown
