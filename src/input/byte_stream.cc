#include "input/byte_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/line_ends.h"

namespace drawdown {
namespace {

constexpr unsigned char kEndOfFileByte = 26;

}  // namespace

void ByteStream::OpenFile(const char* name, std::string_view inputAhead) {
  Close();
  *this = ByteStream{};
  if (name[0] == '\0') {
    fd_ = STDIN_FILENO;
    standardInput_ = true;
    buffer_.assign(inputAhead.begin(), inputAhead.end());
    buffer_.resize(std::max(buffer_.size(), kChunk));
    next_ = buffer_.data();
    end_ = next_ + inputAhead.size();
  } else {
    aheadOfFile_ = inputAhead;
    buffer_.resize(kChunk);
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

std::string_view ByteStream::UnreadInput() const {
  if (!standardInput_) return aheadOfFile_;
  if (next_ == nullptr) return {};
  const unsigned char* first = atEndByte_ ? next_ + 1 : next_;
  return {reinterpret_cast<const char*>(first), static_cast<std::size_t>(end_ - first)};
}

void ByteStream::Close() {
  if (ownsFd_) close(fd_);
  ownsFd_ = false;
  fd_ = -1;
  open_ = false;
}

std::size_t ByteStream::ReadSome(unsigned char* into, std::size_t room) {
  if (fd_ < 0 || readError_ != 0) return 0;
  for (;;) {
    const ssize_t got = read(fd_, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      readError_ = errno;
      return 0;
    }
  }
}

bool ByteStream::Refill() {
  const std::size_t got = ReadSome(buffer_.data(), buffer_.size());
  next_ = buffer_.data();
  end_ = next_ + got;
  return got > 0;
}

// Editors that save UTF-8 may put a byte-order mark before the first byte;
// it is no part of the data.
void ByteStream::PassOverByteOrderMark() {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  atStart_ = false;
  if (fd_ >= 0) {
    // The bytes read ahead, if any, stand at the buffer's start.
    auto have = static_cast<std::size_t>(end_ - next_);
    while (have < sizeof kMark) {
      const std::size_t got = ReadSome(buffer_.data() + have, buffer_.size() - have);
      if (got == 0) break;
      have += got;
    }
    next_ = buffer_.data();
    end_ = next_ + have;
  }
  if (end_ - next_ >= 3 && std::memcmp(next_, kMark, sizeof kMark) == 0) next_ += sizeof kMark;
}

int ByteStream::Peek() {
  if (!open_ || ended_) return kEnd;
  if (atStart_) PassOverByteOrderMark();
  if (next_ == end_ && !Refill()) {
    ended_ = true;
    return kEnd;
  }
  if (*next_ == kEndOfFileByte) {
    ended_ = true;
    atEndByte_ = true;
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
