// The bytes that end a line of text: CR, LF, or CR LF together as one end.
#pragma once

namespace drawdown {

inline constexpr unsigned char kCr = '\r';
inline constexpr unsigned char kLf = '\n';

}  // namespace drawdown
