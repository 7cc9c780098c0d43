// The segments the tracer gives one time's contour map, for checking lines
// joined from them: every distinct segment of a level, either way round, is
// to appear in exactly one line, and the lines hold nothing else.
#pragma once

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "contours/position.h"
#include "contours/triangle_contours.h"
#include "model/list.h"
#include "model/real.h"

namespace drawdown {

class TracedSegments final : public SegmentSink {
 public:
  // A segment's ends in a fixed order, so both directions give one key:
  // from x, from y, to x, to y.
  using Key = std::tuple<double, double, double, double>;

  struct Tally {
    double level;
    Key segment;
    int uses;
  };

  // `levels`: those the segments are traced with.
  explicit TracedSegments(List<Real> levels) : levels_(std::move(levels)) {}

  // Keeps the segment under the value of levels[levelIndex]; a level listed
  // twice, or a segment given twice, is kept once.
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override;

  // Counts the piece from `a` to `b` of a line of `level`; false when the map
  // has no such segment.
  bool Use(double level, Position a, Position b);

  // The segments not used exactly once, in no promised order.
  std::vector<Tally> NotUsedOnce() const;

  // The positions of `level` where an odd number of distinct segments meet
  // (a segment from a position to itself counts twice there). Lines joined
  // from the segments have at least half as many ends that do not close.
  int LooseEnds(double level) const;

  // Segments received, repeats included.
  int count() const { return count_; }

 private:
  List<Real> levels_;
  std::map<double, std::map<Key, int>> uses_;
  int count_ = 0;
};

}  // namespace drawdown
