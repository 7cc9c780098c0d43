#include "input/byte_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "input/line_ends.h"

namespace drawdown {
namespace {

constexpr unsigned char kEndOfFileByte = 26;

}  // namespace

void ByteStream::OpenFile(const char* name) {
  Close();
  *this = ByteStream{};
  if (name[0] == '\0') {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(name, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      openError_ = errno;
      return;
    }
    ownsFd_ = true;
  }
  open_ = true;
}

void ByteStream::OpenBytes(const char* bytes, std::size_t size) {
  Close();
  *this = ByteStream{};
  next_ = reinterpret_cast<const unsigned char*>(bytes);
  end_ = next_ + size;
  open_ = true;
}

void ByteStream::Close() {
  if (ownsFd_) close(fd_);
  ownsFd_ = false;
  fd_ = -1;
  open_ = false;
}

bool ByteStream::Refill() {
  if (fd_ < 0) return false;
  // Standard input is read one byte at a time: what follows the data there
  // (the keys that leave the screens) must stay unread.
  const std::size_t chunk = fd_ == STDIN_FILENO ? 1 : kChunk;
  for (;;) {
    const ssize_t got = read(fd_, buffer_, chunk);
    if (got > 0) {
      next_ = buffer_;
      end_ = buffer_ + got;
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) {
      readError_ = errno;
      return false;
    }
  }
}

int ByteStream::Peek() {
  if (!open_ || ended_) return kEnd;
  if (next_ == end_ && !Refill()) {
    ended_ = true;
    return kEnd;
  }
  if (*next_ == kEndOfFileByte) {
    ended_ = true;
    return kEnd;
  }
  return *next_;
}

void ByteStream::Advance() {
  if (Peek() == kEnd) return;
  const unsigned char byte = *next_++;
  // CR LF, CR alone and LF alone each end one line.
  if (byte == kCr || (byte == kLf && !afterCr_)) {
    ++position_.line;
    position_.column = 1;
  } else if (byte != kLf) {
    ++position_.column;
  }
  afterCr_ = byte == kCr;
}

}  // namespace drawdown
