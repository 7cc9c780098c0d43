#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "contours/triangle_contours.h"
#include "model/failure.h"
#include "model/list.h"
#include "plot/plot_frame.h"
#include "screens/contour_drawing.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

// A window of 564 x 434 metres on a 640 x 480 surface maps one metre to one
// pixel: world (x, y) lands on pixel (54 + x, 441 - y), so the segments can
// be checked in world coordinates without rounding.
constexpr int kOriginX = 54;
constexpr int kOriginY = 441;

struct WorldSegment {
  double x1, y1, x2, y2;
  bool operator==(const WorldSegment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WorldSegment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ") - (" << s.x2 << ", " << s.y2 << ")";
}

// The segments as the tracer hands them out, with their level numbers.
class SegmentList final : public SegmentSink {
 public:
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override {
    levelIndices.push_back(levelIndex);
    segments.push_back({p.x.value(), p.y.value(), q.x.value(), q.y.value()});
  }
  std::vector<int> levelIndices;
  std::vector<WorldSegment> segments;
};

struct TracerCase {
  std::string name;
  Corner a, b, c;
  std::vector<double> levels;
  std::vector<WorldSegment> expected;  // from the long edge to the short edge
  std::vector<int> levelIndices;       // of each expected segment
};

void PrintTo(const TracerCase& c, std::ostream* out) { *out << c.name; }

List<Real> Levels(const std::vector<double>& values) {
  List<Real> list;
  for (const double value : values) list.Append(value);
  return list;
}

std::vector<Operation> Strokes(const std::vector<WorldSegment>& segments) {
  std::vector<Operation> strokes;
  for (const WorldSegment& s : segments) {
    strokes.push_back(
        MoveToOp(kOriginX + static_cast<int>(s.x1), kOriginY - static_cast<int>(s.y1)));
    strokes.push_back(
        LineToOp(kOriginX + static_cast<int>(s.x2), kOriginY - static_cast<int>(s.y2)));
  }
  return strokes;
}

class ContourTracer : public ::testing::TestWithParam<TracerCase> {
 protected:
  RecordingSurface recorder_;
  const PlotFrame frame_{.surface = recorder_,
                         .xMin = 0.0,
                         .xMax = 564.0,
                         .yMin = 0.0,
                         .yMax = 434.0,
                         .maxX = 639,
                         .maxY = 479};
};

// A = (0, 0) with 0, B = (20, 0) with 10, C = (0, 20) with 5: the high corner
// is B, the middle C, the low A.
constexpr Corner kA{0, 0, 0};
constexpr Corner kB{10, 20, 0};
constexpr Corner kC{5, 0, 20};
const std::vector<double> kExampleLevels{2.5, 5, 7.5, 10};
const std::vector<WorldSegment> kExampleSegments{{5, 0, 0, 10}, {10, 0, 0, 20}, {15, 0, 10, 10}};
const std::vector<int> kExampleIndices{1, 2, 3};

TEST_P(ContourTracer, TracesOneSegmentPerLevelStrictlyInside) {
  const TracerCase& c = GetParam();
  SegmentList traced;
  TraceTriangle(c.a, c.b, c.c, Levels(c.levels), traced);
  EXPECT_EQ(traced.segments, c.expected);
  EXPECT_EQ(traced.levelIndices, c.levelIndices);
}

TEST_P(ContourTracer, DrawsEachSegmentFromTheLongEdge) {
  const TracerCase& c = GetParam();
  ContourDrawing drawing(frame_);
  TraceTriangle(c.a, c.b, c.c, Levels(c.levels), drawing);
  EXPECT_EQ(recorder_.operations(), Strokes(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourTracer,
    ::testing::Values(
        // The level at the middle value ends on the middle corner (0, 20); the
        // level at the highest value draws nothing.
        TracerCase{"Example", kA, kB, kC, kExampleLevels, kExampleSegments, kExampleIndices},
        // Every order of the same corners sorts to the same high, middle and
        // low corner, so each of the six branches strokes the same segments.
        TracerCase{"OrderACB", kA, kC, kB, kExampleLevels, kExampleSegments, kExampleIndices},
        TracerCase{"OrderBAC", kB, kA, kC, kExampleLevels, kExampleSegments, kExampleIndices},
        TracerCase{"OrderBCA", kB, kC, kA, kExampleLevels, kExampleSegments, kExampleIndices},
        TracerCase{"OrderCAB", kC, kA, kB, kExampleLevels, kExampleSegments, kExampleIndices},
        TracerCase{"OrderCBA", kC, kB, kA, kExampleLevels, kExampleSegments, kExampleIndices},
        TracerCase{"NoLevels", kA, kB, kC, {}, {}, {}},
        TracerCase{"LevelsAtLowAndHigh", kA, kB, kC, {0, 10, -1, 11}, {}, {}},
        TracerCase{"EqualValues", {5, 0, 0}, {5, 20, 0}, {5, 0, 20}, {4, 5, 6}, {}, {}},
        TracerCase{"InListOrderAndRepeated",
                   kA,
                   kB,
                   kC,
                   {7.5, 2.5, 7.5},
                   {{15, 0, 10, 10}, {5, 0, 0, 10}, {15, 0, 10, 10}},
                   {1, 2, 3}},
        // vMid = vHigh: the segment ends on the edge from the low corner to
        // the middle one. The later of the equal corners (C) is the high one.
        TracerCase{
            "TwoHighestEqual", {0, 0, 0}, {10, 20, 0}, {10, 0, 20}, {5}, {{0, 10, 10, 0}}, {1}},
        // The same corners with B and C swapped: the same segment, stroked
        // the other way.
        TracerCase{"TwoHighestEqualSwapped",
                   {0, 0, 0},
                   {10, 0, 20},
                   {10, 20, 0},
                   {5},
                   {{10, 0, 0, 10}},
                   {1}},
        // vLow = vMid: the segment ends on the edge from the middle corner to
        // the high one.
        TracerCase{
            "TwoLowestEqual", {0, 0, 0}, {0, 20, 0}, {10, 0, 20}, {5}, {{0, 10, 10, 10}}, {1}}),
    [](const ::testing::TestParamInfo<TracerCase>& tested) { return tested.param.name; });

// The crossing's grouping is its contract: the quotient of the coordinate
// and value differences first, the lower end's coordinate added last. The
// cases are ones where the other groupings round differently.
TEST(EdgeCrossing, FormsTheQuotientFirstAndAddsTheLowerEndLast) {
  const struct {
    double level, vFrom, vTo, cFrom, cTo;
    double expected;
  } cases[] = {
      {0.15, 0.0, 0.3, 0.3, 7.2, 0x1.e000000000001p+1},  // 3.75 and one bit
      {0.7, 0.1, 0.9, 0.0, 1.0, 0.75},
  };
  for (const auto& c : cases) {
    // The product first would give another double.
    ASSERT_NE((c.level - c.vFrom) * (c.cTo - c.cFrom) / (c.vTo - c.vFrom) + c.cFrom, c.expected);
    EXPECT_EQ(EdgeCrossing(c.level, c.vFrom, c.vTo, c.cFrom, c.cTo).value(), c.expected)
        << c.level << " on " << c.vFrom << " to " << c.vTo;
  }
}

TEST(EdgeCrossing, AnOverflowFails) {
  int code = 0;
  try {
    // The quotient 1e10 / 1e-30 lies beyond the Real's range.
    (void)EdgeCrossing(1.0e-31, 0.0, 1.0e-30, 0.0, 1.0e10);
  } catch (const Failure& failure) {
    code = failure.code();
  }
  EXPECT_EQ(code, kOverflow);
}

}  // namespace
}  // namespace drawdown
