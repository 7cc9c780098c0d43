// A point of the plane as two doubles, for what leaves the checked
// arithmetic: the data file's own coordinates (local metres) in the data
// files, page points in the report.
#pragma once

namespace drawdown {

struct Position {
  double x;
  double y;
};

}  // namespace drawdown
