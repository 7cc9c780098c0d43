// What a data file may hold: a count beyond one of these is failure 201.
// They are the file format's, not the program's: the lists the reader fills
// are sized by what it reads.
#pragma once

namespace drawdown {

inline constexpr int kMaxWells = 10;
inline constexpr int kMaxTimes = 5;
inline constexpr int kMaxGridValues = 22;  // each of the x and y lists of mesh mode 2
inline constexpr int kMaxNodes = 800;      // also bounds the node fill's numbers
inline constexpr int kMaxOutline = 800;
inline constexpr int kMaxLevels = 22;
inline constexpr int kMaxTitle = 80;  // bytes kept of the title's line

}  // namespace drawdown
