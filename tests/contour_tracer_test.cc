#include "screens/contour_tracer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "plot/plot_frame.h"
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

LevelList Levels(const std::vector<double>& values) {
  LevelList list;
  for (std::size_t i = 0; i < values.size(); ++i) list[static_cast<int>(i + 1)] = values[i];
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
  void SetUp() override {
    UseSurface(recorder_);
    plotFrame = PlotFrame{.frameXMin = 0.0,
                          .frameXMax = 564.0,
                          .frameYMin = 0.0,
                          .frameYMax = 434.0,
                          .frameMaxX = 639,
                          .frameMaxY = 479};
  }

  RecordingSurface recorder_;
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
  const LevelList levels = Levels(c.levels);
  SegmentList traced;
  TraceTriangle(c.a, c.b, c.c, static_cast<Integer>(c.levels.size()), levels, traced);
  EXPECT_EQ(traced.segments, c.expected);
  EXPECT_EQ(traced.levelIndices, c.levelIndices);
}

TEST_P(ContourTracer, DrawsEachSegmentFromTheLongEdge) {
  const TracerCase& c = GetParam();
  const LevelList levels = Levels(c.levels);
  ContourDrawing drawing;
  TraceTriangle(c.a, c.b, c.c, static_cast<Integer>(c.levels.size()), levels, drawing);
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

}  // namespace
}  // namespace drawdown
