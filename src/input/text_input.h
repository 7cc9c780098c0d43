// The data file's text input: numbers taken from the running stream, line
// skips and the title line. A fault is recorded where it is met and thrown
// by the next Test(), so a line or list entry is read to its end first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/byte_stream.h"
#include "input/number_syntax.h"
#include "model/failure.h"
#include "model/real.h"

namespace drawdown {

// The most bytes the reader takes in one stretch: between two numbers
// (separators, the rest of a line, line ends), within one number, and from
// the last number to the end of the title's line. No data file needs nearly
// so many; an endless input (a device of zeros) so fails with 106 instead of
// being read for ever.
inline constexpr std::uint32_t kMaxStretch = std::uint32_t{1} << 20;

// Throws Failure `code` at `at`, its detail "data file line L, column C: "
// followed by `what`.
[[noreturn]] void FailInDataFile(int code, TextPosition at, std::string_view what);

class TextInput {
 public:
  // `name` whole, up to a NUL byte; empty means standard input.
  // `inputAhead`: standard input read before by someone else (see
  // ByteStream::OpenFile).
  void Open(std::string_view name, std::string_view inputAhead = {});
  void OpenBytes(const char* bytes, std::size_t size);
  void Close() { stream_.Close(); }

  // A number of the stream; 0 at the end of the file, when a fault is
  // already recorded, or when the token is malformed or a stretch too long
  // (recorded: 106).
  Integer ReadInteger();
  Real ReadReal();
  // Passes over the rest of the line and its line end (CR LF, CR or LF).
  void SkipLine();
  // The bytes of the line as they stand, up to its line end, at most `limit`.
  std::string ReadTitle(int limit);
  // Throws the recorded fault, if any, after closing the file.
  void Test();
  // Ends the data after its title: from standard input the rest of the
  // title's line and its line end are passed over, so that what follows is
  // left for the keyboard (UnreadInput), then the file is closed. Throws 106
  // when that line is too long.
  void Finish();
  std::string_view UnreadInput() const { return stream_.UnreadInput(); }

  // Where the last number's token began.
  TextPosition tokenPosition() const { return tokenPosition_; }

 private:
  // Passes over separators and collects the next token, keeping its first
  // `keep` bytes; false when the file ends first or a fault is recorded.
  bool ReadToken(int keep);
  // Takes the next byte as part of the stretch; false, with 106 recorded,
  // when the stretch already holds kMaxStretch bytes.
  bool Pass();
  void RecordNotOpened();
  void Record(int code, TextPosition at, std::string what);
  std::string QuotedToken() const;

  ByteStream stream_;
  std::string name_;
  int code_ = 0;  // the recorded fault, 0 when none
  TextPosition where_;
  std::string what_;
  TextPosition tokenPosition_;
  char token_[kRealTokenLength] = {};
  int tokenLength_ = 0;
  bool tokenCut_ = false;
  std::uint32_t stretch_ = 0;  // bytes taken since the last number began or ended
};

}  // namespace drawdown
