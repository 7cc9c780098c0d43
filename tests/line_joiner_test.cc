// Joining segments into polylines, checked against the promise: every
// segment once, as consecutive positions of one line.
#include "contours/line_joiner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace drawdown {
namespace {

using Key = std::tuple<double, double, double, double>;

// A segment's ends in a fixed order, so both directions give one key.
Key KeyOf(Position a, Position b) {
  if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
  return {a.x, a.y, b.x, b.y};
}

bool Same(Position a, Position b) { return a.x == b.x && a.y == b.y; }

// Every distinct segment is two consecutive positions of exactly one line,
// and lines hold nothing else.
void ExpectEverySegmentOnce(const std::vector<LineSegment>& segments,
                            const std::vector<Polyline>& lines) {
  std::map<Key, int> uses;
  for (const LineSegment& s : segments) uses[KeyOf(s.from, s.to)] = 0;
  for (const Polyline& line : lines) {
    ASSERT_GE(line.size(), 2u);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const auto it = uses.find(KeyOf(line[i], line[i + 1]));
      ASSERT_NE(it, uses.end()) << "a piece no segment has, at point " << i;
      ++it->second;
    }
  }
  for (const auto& [key, count] : uses) {
    EXPECT_EQ(count, 1) << std::get<0>(key) << "," << std::get<1>(key) << " to " << std::get<2>(key)
                        << "," << std::get<3>(key);
  }
}

struct JoinCase {
  std::string name;
  std::vector<LineSegment> segments;
  int lines;   // polylines expected
  int closed;  // of them closed (first position = last)
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class JoinSegmentsTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinSegmentsTest, UsesEverySegmentOnceInAsFewLinesAsTheEndsAllow) {
  const JoinCase& c = GetParam();
  const std::vector<Polyline> lines = JoinSegments(c.segments);
  ExpectEverySegmentOnce(c.segments, lines);
  int closed = 0;
  for (const Polyline& line : lines) closed += Same(line.front(), line.back()) ? 1 : 0;
  EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
  EXPECT_EQ(closed, c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, JoinSegmentsTest,
    testing::Values(
        JoinCase{"chain out of order, mixed directions",
                 {{{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}, {{3, 0}, {2, 0}}},
                 1,
                 0},
        JoinCase{"square",
                 {{{0, 0}, {1, 0}}, {{1, 1}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 1}, {0, 0}}},
                 1,
                 1},
        JoinCase{"two chains", {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}, {{1, 0}, {2, 1}}}, 2, 0},
        JoinCase{"square shuffled, sides reversed, beside an open line",
                 {{{1, 0}, {1, 1}},
                  {{5, 5}, {6, 5}},
                  {{0, 1}, {0, 0}},
                  {{0, 0}, {1, 0}},
                  {{0, 1}, {1, 1}},
                  {{6, 5}, {6, 7}}},
                 2,
                 1},
        JoinCase{"a segment twice, once reversed",
                 {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}, {{0, 0}, {1, 0}}},
                 1,
                 0},
        JoinCase{"two loops through one point",
                 {{{0, 0}, {1, 1}},
                  {{1, 1}, {2, 0}},
                  {{2, 0}, {0, 0}},
                  {{0, 0}, {-1, -1}},
                  {{-1, -1}, {-2, 0}},
                  {{-2, 0}, {0, 0}}},
                 1,
                 1},
        JoinCase{"three branches from one point",
                 {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{-1, 0}, {0, 0}}},
                 2,
                 0},
        JoinCase{"zero length", {{{3, 4}, {3, 4}}}, 1, 1},
        JoinCase{"minus zero meets zero", {{{-0.0, 1}, {1, 1}}, {{2, 1}, {0.0, 1}}}, 1, 0},
        JoinCase{"ends that only nearly coincide",
                 {{{0, 0}, {0.1 + 0.2, 0}}, {{0.3, 0}, {1, 0}}},
                 2,
                 0}));

TEST(JoinSegments, OpenLinesRunBetweenLooseEnds) {
  const std::vector<LineSegment> chain{{{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}};
  const std::vector<Polyline> lines = JoinSegments(chain);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 4u);
  const Position a = lines[0].front();
  const Position b = lines[0].back();
  EXPECT_TRUE((Same(a, {0, 0}) && Same(b, {3, 0})) || (Same(a, {3, 0}) && Same(b, {0, 0})));
}

}  // namespace
}  // namespace drawdown
