// Marching squares on a fine grid against fields whose crossings and
// regions are known in closed form: every vertex on its level, a saddle
// decided by its centre, lines that never cross, bands that tile the grid.
#include "contours/fine_grid_contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "testing/ring_measures.h"

namespace drawdown {
namespace {

using Field2 = std::function<double(double, double)>;

PointValues ValuesOf(const Field2& f) {
  return [f](std::span<const Position> points, std::span<double> values) {
    for (std::size_t i = 0; i < points.size(); ++i) values[i] = f(points[i].x, points[i].y);
  };
}

const auto kEveryCell = [](Position, Position) { return true; };

// Whether the segments cross at a point inside both (not at an end).
bool Cross(const LineSegment& s, const LineSegment& t) {
  const auto orient = [](Position a, Position b, Position c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const double d1 = orient(s.from, s.to, t.from);
  const double d2 = orient(s.from, s.to, t.to);
  const double d3 = orient(t.from, t.to, s.from);
  const double d4 = orient(t.from, t.to, s.to);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Every sample point lies in exactly one band, by the winding of the
// pieces; where the field is further than `margin` from every level (the
// cells' lines are straight, the field's are not), the one whose levels
// bracket the field there (but in the cells a singularity of the field
// lies in, beyond `near` of it).
void ExpectBandsTile(const FineContourSet& set, const std::vector<double>& levels, const Field2& f,
                     double xMax, double yMax, double margin, Position singular = {-9, -9},
                     double near = 0) {
  int checked = 0;
  for (double x = 0.013; x < xMax; x += xMax / 41) {
    for (double y = 0.017; y < yMax; y += yMax / 37) {
      int found = -1;
      int total = 0;
      for (std::size_t b = 0; b < set.bands.size(); ++b) {
        int winding = 0;
        for (const BandPiece& piece : set.bands[b]) winding += Winding(piece, {x, y});
        ASSERT_TRUE(winding == 0 || winding == 1) << x << ", " << y;
        total += winding;
        if (winding == 1) found = static_cast<int>(b);
      }
      ASSERT_EQ(total, 1) << x << ", " << y;
      const double value = f(x, y);
      bool nearLevel = false;
      int band = 0;
      for (const double level : levels) {
        nearLevel = nearLevel || std::fabs(value - level) < margin;
        if (value >= level) ++band;
      }
      if (nearLevel || std::hypot(x - singular.x, y - singular.y) < near) continue;
      ++checked;
      EXPECT_EQ(found, band) << x << ", " << y << " (value " << value << ")";
    }
  }
  EXPECT_GT(checked, 300);
}

// (x - 1.5)(y - 1.5) + c on four cells of 1 by 1 from (0, 0): the cell from
// (1, 1) to (2, 2) has its corners at c ± 0.25 by turns and c at its centre.
// With levels -0.05, 0 and 0.05 and c = 0.02 the two lower levels join its
// corners above across the centre, the upper one its corners below.
TEST(FineGridContours, SaddleIsDecidedByItsCentreAndLinesNeverCross) {
  const double c = 0.02;
  const Field2 f = [c](double x, double y) { return (x - 1.5) * (y - 1.5) + c; };
  const std::vector<double> levels{-0.05, 0.0, 0.05};
  const FineContourSet set =
      TraceFineGrid(FineGrid{{0, 1, 2}, {0, 1, 2}}, levels, 1e-12, ValuesOf(f), kEveryCell);
  ASSERT_EQ(set.segments.size(), 3U);
  std::vector<LineSegment> all;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    SCOPED_TRACE(levels[k]);
    // In the saddle cell, each line cuts off one corner: the corners below
    // the level, (2, 1) and (1, 2), where the centre is above it, else
    // (1, 1) and (2, 2). On the side y = 1 the crossing is x = 1.5 + 2 (c - level).
    const bool centreAbove = c >= levels[k];
    int inSaddle = 0;
    for (const LineSegment& s : set.segments[k]) {
      EXPECT_NEAR(f(s.from.x, s.from.y), levels[k], 1e-12);
      EXPECT_NEAR(f(s.to.x, s.to.y), levels[k], 1e-12);
      const Position mid{(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2};
      if (mid.x <= 1 || mid.y <= 1) continue;
      ++inSaddle;
      const Position corner = centreAbove ? (mid.x > mid.y ? Position{2, 1} : Position{1, 2})
                                          : (mid.x + mid.y > 3 ? Position{2, 2} : Position{1, 1});
      for (const Position end : {s.from, s.to}) {
        EXPECT_TRUE(end.x == corner.x || end.y == corner.y) << end.x << ", " << end.y;
      }
      for (const Position end : {s.from, s.to}) {
        if (end.y == 1) {
          EXPECT_NEAR(end.x, 1.5 + 2 * (c - levels[k]), 1e-11);
        }
      }
    }
    EXPECT_EQ(inSaddle, 2);
    all.insert(all.end(), set.segments[k].begin(), set.segments[k].end());
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(Cross(all[i], all[j])) << i << " " << j;
  }
  double area = 0;
  for (const auto& band : set.bands) {
    for (const BandPiece& piece : band) area += SignedArea(piece);
  }
  EXPECT_NEAR(area, 4.0, 1e-12);
  ExpectBandsTile(set, levels, f, 2.0, 2.0, 0.06);
}

// A steep logarithmic cone, 1 - ln r about (0.43, 0.61), on a 30 by 20
// grid of unequal cells: false position along the sides puts every vertex
// within the tolerance of its level, far closer than the linear
// interpolation between the corners (which misses by up to a tenth).
TEST(FineGridContours, CrossingsOfASteepFieldLieOnTheirLevels) {
  const Field2 f = [](double x, double y) { return 1 - std::log(std::hypot(x - 0.43, y - 0.61)); };
  FineGrid grid;
  for (int i = 0; i <= 30; ++i) grid.xs.push_back(std::pow(i / 30.0, 1.3));
  for (int j = 0; j <= 20; ++j) grid.ys.push_back(j / 20.0);
  std::vector<double> levels;
  for (int k = 0; k <= 16; ++k) levels.push_back(0.5 + 0.25 * k);
  const double tolerance = 1e-7 * 0.25;
  const FineContourSet set = TraceFineGrid(grid, levels, tolerance, ValuesOf(f), kEveryCell);
  int vertices = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    for (const LineSegment& s : set.segments[k]) {
      for (const Position end : {s.from, s.to}) {
        ASSERT_LE(std::fabs(f(end.x, end.y) - levels[k]), tolerance) << end.x << ", " << end.y;
        ++vertices;
      }
    }
  }
  EXPECT_GT(vertices, 200);
  double area = 0;
  for (const auto& band : set.bands) {
    for (const BandPiece& piece : band) area += SignedArea(piece);
  }
  EXPECT_NEAR(area, 1.0, 1e-12);
  ExpectBandsTile(set, levels, f, 1.0, 1.0, 0.04, {0.43, 0.61}, 0.06);
}

// Cells that the caller leaves out have neither lines nor bands.
TEST(FineGridContours, CellsLeftOutHaveNothing) {
  const Field2 f = [](double x, double) { return x; };
  const FineContourSet set =
      TraceFineGrid(FineGrid{{0, 1, 2, 3}, {0, 1}}, std::vector<double>{0.5, 2.5}, 1e-12,
                    ValuesOf(f), [](Position low, Position) { return low.x < 2; });
  EXPECT_EQ(set.segments[0].size(), 1U);
  EXPECT_TRUE(set.segments[1].empty());
  double area = 0;
  for (const auto& band : set.bands) {
    for (const BandPiece& piece : band) area += SignedArea(piece);
  }
  EXPECT_NEAR(area, 2.0, 1e-12);
}

}  // namespace
}  // namespace drawdown
