// The data file as a stream of bytes, with the line and column of the next
// byte. Byte 26 ends the stream like the end of the file: nothing behind it
// is ever read. A UTF-8 byte-order mark at the very start is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drawdown {

// Where a byte lies in the file, both counted from 1.
struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

class ByteStream {
 public:
  static constexpr int kEnd = -1;

  ByteStream() = default;
  // A stream that goes while open closes its file, so no run leaves one open.
  ~ByteStream() { Close(); }
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  // For a stream made anew, once the old one is closed: the moved-from
  // stream would close the same file again.
  ByteStream& operator=(ByteStream&&) = default;

  // Opens the file `name` (a NUL-terminated path), or standard input when it
  // is empty. `inputAhead` are bytes of standard input someone else read
  // before: standard input's first bytes, or for a named file the start of
  // UnreadInput. On failure the stream stays closed and openError() tells why.
  void OpenFile(const char* name, std::string_view inputAhead = {});
  // Takes the bytes from memory; they must outlive the reading.
  void OpenBytes(const char* bytes, std::size_t size);
  // Closes the file; the bytes read ahead stay for UnreadInput.
  void Close();

  bool isOpen() const { return open_; }
  int openError() const { return openError_; }
  // The system error number of a failed read, 0 when none; the stream then
  // reads as ended.
  int readError() const { return readError_; }
  TextPosition position() const { return position_; }
  // Standard input is read in blocks, so a block may hold more than the data:
  // the bytes read from it and not taken (nor byte 26 that ended it). For a
  // named file the bytes read ahead of it. Valid until the stream is opened
  // again.
  std::string_view UnreadInput() const;

  // The next byte (0 to 255) without taking it, or kEnd at byte 26, at the
  // end of the file, after a read error and when the stream is not open.
  int Peek();
  // Takes the byte Peek() returned; does nothing at the end.
  void Advance();

 private:
  // Reads what is there into `into`, at most `room` bytes; 0 at the end or
  // after a read error.
  std::size_t ReadSome(unsigned char* into, std::size_t room);
  bool Refill();
  void PassOverByteOrderMark();

  static constexpr std::size_t kChunk = 4096;

  bool open_ = false;
  bool atStart_ = true;
  bool atEndByte_ = false;  // ended by byte 26, which is no part of what follows
  bool standardInput_ = false;
  bool ended_ = false;
  bool ownsFd_ = false;
  bool afterCr_ = false;  // a LF right after a CR belongs to the same line end
  int fd_ = -1;
  int openError_ = 0;
  int readError_ = 0;
  TextPosition position_;
  const unsigned char* next_ = nullptr;
  const unsigned char* end_ = nullptr;
  std::vector<unsigned char> buffer_;  // at the start: standard input read ahead
  std::string aheadOfFile_;            // standard input read ahead of a named file
};

}  // namespace drawdown
