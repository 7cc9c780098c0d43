#include "input/text_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/line_ends.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

bool IsSeparator(int byte) { return byte >= 0 && byte <= ' '; }

std::uint16_t Capped(std::uint32_t count) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
}

}  // namespace

void FailInDataFile(int code, TextPosition at, std::string_view what) {
  std::string detail =
      "data file line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
  detail += what;
  throw Failure(code, Location{.segment = Capped(at.line), .offset = Capped(at.column)},
                std::move(detail));
}

void TextInput::Open(std::string_view name, std::string_view inputAhead) {
  // The system takes the name up to a NUL byte, and so does the message.
  name_.assign(name.substr(0, name.find('\0')));
  code_ = 0;
  stretch_ = 0;
  stream_.OpenFile(name_.c_str(), inputAhead);
}

void TextInput::OpenBytes(const char* bytes, std::size_t size) {
  name_.clear();
  code_ = 0;
  stretch_ = 0;
  stream_.OpenBytes(bytes, size);
}

bool TextInput::Pass() {
  if (stretch_ == kMaxStretch) {
    Record(kMalformedNumber, stream_.position(),
           "more than " + std::to_string(kMaxStretch) + " bytes without a number");
    return false;
  }
  ++stretch_;
  stream_.Advance();
  return true;
}

bool TextInput::ReadToken(int keep) {
  tokenLength_ = 0;
  tokenCut_ = false;
  if (!stream_.isOpen()) RecordNotOpened();
  if (code_ != 0) return false;
  while (IsSeparator(stream_.Peek())) {
    if (!Pass()) return false;
  }
  tokenPosition_ = stream_.position();
  stretch_ = 0;
  for (int byte = stream_.Peek(); byte != ByteStream::kEnd && !IsSeparator(byte);
       byte = stream_.Peek()) {
    if (tokenLength_ < keep) {
      token_[tokenLength_++] = static_cast<char>(byte);
    } else {
      tokenCut_ = true;
    }
    if (stretch_ == kMaxStretch) {
      Record(kMalformedNumber, tokenPosition_,
             QuotedToken() + " runs on for more than " + std::to_string(kMaxStretch) + " bytes");
      return false;
    }
    ++stretch_;
    stream_.Advance();
  }
  stretch_ = 0;
  return tokenLength_ > 0;
}

Integer TextInput::ReadInteger() {
  if (!ReadToken(kIntegerTokenLength)) return 0;
  std::int32_t value = 0;
  switch (ParseInteger({token_, static_cast<std::size_t>(tokenLength_)}, value)) {
    case NumberCheck::kValid:
      // A 16-bit item keeps the low 16 bits: 32768 becomes -32768.
      return static_cast<Integer>(static_cast<std::uint16_t>(value & 0xFFFF));
    case NumberCheck::kMalformed:
      Record(kMalformedNumber, tokenPosition_, QuotedToken() + " is not an integer");
      return 0;
    case NumberCheck::kOutOfRange:
      Record(kMalformedNumber, tokenPosition_,
             QuotedToken() + " is beyond the 32-bit integer range");
      return 0;
  }
  return 0;
}

Real TextInput::ReadReal() {
  if (!ReadToken(kRealTokenLength)) return 0.0;
  double value = 0.0;
  switch (ParseReal({token_, static_cast<std::size_t>(tokenLength_)}, value)) {
    case NumberCheck::kValid:
      return value;
    case NumberCheck::kMalformed:
      Record(kMalformedNumber, tokenPosition_, QuotedToken() + " is not a number");
      return 0.0;
    case NumberCheck::kOutOfRange:
      Record(kMalformedNumber, tokenPosition_,
             QuotedToken() + " is beyond the largest number, 1.7e38");
      return 0.0;
  }
  return 0.0;
}

void TextInput::SkipLine() {
  if (!stream_.isOpen()) RecordNotOpened();
  if (code_ != 0) return;
  for (int byte = stream_.Peek(); byte != ByteStream::kEnd; byte = stream_.Peek()) {
    if (!Pass() || byte == kLf) return;
    if (byte == kCr) {
      if (stream_.Peek() == kLf) Pass();
      return;
    }
  }
}

std::string TextInput::ReadTitle(int limit) {
  if (!stream_.isOpen()) RecordNotOpened();
  std::string title;
  if (code_ != 0) return title;
  for (int byte = stream_.Peek(); static_cast<int>(title.size()) < limit &&
                                  byte != ByteStream::kEnd && byte != kCr && byte != kLf;
       byte = stream_.Peek()) {
    if (!Pass()) break;
    title += static_cast<char>(byte);
  }
  return title;
}

void TextInput::Test() {
  if (code_ == 0 && stream_.readError() != 0) {
    const std::string what = name_[0] == '\0' ? std::string("standard input") : Quoted(name_);
    Record(stream_.readError(), stream_.position(),
           "reading " + what + " failed: " + std::strerror(stream_.readError()));
  }
  if (code_ == 0) return;
  stream_.Close();
  const int code = code_;
  code_ = 0;
  if (code == kFileNotOpened) {
    throw Failure(code, Location{.segment = 1, .offset = 1}, what_);
  }
  FailInDataFile(code, where_, what_);
}

void TextInput::Finish() {
  if (name_[0] == '\0') SkipLine();
  // Only the stretch can have failed here: a read error past the data is
  // the keys' end of input, as it always was.
  if (code_ != 0) Test();
  stream_.Close();
}

void TextInput::RecordNotOpened() {
  if (code_ != 0) return;
  code_ = kFileNotOpened;
  where_ = TextPosition{};
  what_ =
      "data file " + Quoted(name_) + " could not be opened: " + std::strerror(stream_.openError());
}

void TextInput::Record(int code, TextPosition at, std::string what) {
  if (code_ != 0) return;
  code_ = code;
  where_ = at;
  what_ = std::move(what);
}

std::string TextInput::QuotedToken() const {
  std::string text = "\"";
  for (int i = 0; i < tokenLength_; ++i) {
    const auto byte = static_cast<unsigned char>(token_[i]);
    if (byte == '"' || byte == '\\' || byte >= 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += static_cast<char>(byte);
    }
  }
  text += tokenCut_ ? "...\" (its first " + std::to_string(tokenLength_) + " characters)" : "\"";
  return text;
}

}  // namespace drawdown
