// Levels listed more than once: the tracer gives a level's segments once for
// every listing, and what joins them into lines keeps only the first.
#pragma once

#include "model/list.h"
#include "model/real.h"

namespace drawdown {

// Whether levels[levelIndex] is listed before, at a lower index.
inline bool ListedBefore(const List<Real>& levels, int levelIndex) {
  for (int k = 1; k < levelIndex; ++k) {
    if (levels[k] == levels[levelIndex]) return true;
  }
  return false;
}

}  // namespace drawdown
