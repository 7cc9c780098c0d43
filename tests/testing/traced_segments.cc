#include "testing/traced_segments.h"

#include <utility>

namespace drawdown {
namespace {

TracedSegments::Key KeyOf(Position a, Position b) {
  if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
  return {a.x, a.y, b.x, b.y};
}

}  // namespace

void TracedSegments::Segment(int levelIndex, WorldPoint p, WorldPoint q) {
  uses_[levels_[levelIndex].value()]
       [KeyOf({p.x.value(), p.y.value()}, {q.x.value(), q.y.value()})] = 0;
  ++count_;
}

bool TracedSegments::Use(double level, Position a, Position b) {
  const auto segments = uses_.find(level);
  if (segments == uses_.end()) return false;
  const auto it = segments->second.find(KeyOf(a, b));
  if (it == segments->second.end()) return false;
  ++it->second;
  return true;
}

std::vector<TracedSegments::Tally> TracedSegments::NotUsedOnce() const {
  std::vector<Tally> tallies;
  for (const auto& [level, segments] : uses_) {
    for (const auto& [key, uses] : segments) {
      if (uses != 1) tallies.push_back({.level = level, .segment = key, .uses = uses});
    }
  }
  return tallies;
}

int TracedSegments::LooseEnds(double level) const {
  const auto segments = uses_.find(level);
  if (segments == uses_.end()) return 0;
  // -0.0 and 0.0 compare equal, so they are one position, as in the joiner.
  std::map<std::pair<double, double>, int> degree;
  for (const auto& [key, uses] : segments->second) {
    const auto& [fromX, fromY, toX, toY] = key;
    ++degree[{fromX, fromY}];
    ++degree[{toX, toY}];
  }
  int loose = 0;
  for (const auto& [at, count] : degree) loose += count % 2;
  return loose;
}

}  // namespace drawdown
