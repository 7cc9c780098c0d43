// The maps' contours from a fine grid of the field, checked through the
// field itself: the places' values are the nodes', every vertex of a line
// lies on its level by the field computed at it, the bands tile the map and
// hold the field's values, and the cones' high levels the mesh misses are
// there.
#include "contours/map_contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "contours/rule_levels.h"
#include "drawdown/drawdown_field.h"
#include "drawdown/place_field.h"
#include "input/data_file.h"
#include "phases/run_phases.h"
#include "run_program.h"
#include "scenario/scenario_file.h"
#include "testing/ring_measures.h"

namespace drawdown {
namespace {

Solution Solved(Problem problem) {
  Solution solution = PrepareSolution(std::move(problem));
  solution.field = ComputeField(solution.problem);
  FixRuleLevels(solution.problem, solution.field);
  return solution;
}

Problem Example(const std::string& name) {
  const std::string path = (testing::SourceDir() / "examples" / name).string();
  if (name.ends_with(".toml")) return ReadScenarioFile(path).problem;
  std::ifstream in(path, std::ios::binary);
  return ReadDataBytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Two wells of a data file and a no-flow boundary from (0, 700) to
// (1000, 640) across the window's top: the aquifer is the window below it,
// 670 000 m².
Problem TwoWellsBelowABoundary() {
  Problem problem = ReadDataBytes(
      "0\n0 1000 0 800 100 100\n500 0.001 0 0\n2\n310 420 2000\n820 620 -300\n1\n1\n"
      "357 20 17\n1\n21 17\n50 50\n4\n1 341 357 17\n3\n0.6 1.2 1.8\nTwo wells\n");
  problem.boundaries.Append(
      Boundary{.kind = BoundaryKind::kNoFlow, .a = {0.0, 700.0}, .b = {1000.0, 640.0}});
  return problem;
}

// What the maps contour at each point, from the field of a problem whose
// nodes they are: the field's own functions, not the contouring's.
std::vector<double> FieldAt(const Problem& problem, int t, const std::vector<Position>& points) {
  Problem at = problem;
  at.nodes = List<Point>(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    at.nodes.Listed(static_cast<int>(i) + 1) = Point{points[i].x, points[i].y};
  }
  at.points = {};
  const Field field = ComputeField(at);
  std::vector<double> values;
  for (int n = 1; n <= at.nodes.count(); ++n) values.push_back(Mapped(at, field, n, t).value());
  return values;
}

double LeastSpacing(const std::vector<double>& levels) {
  double spacing = levels.back() - levels.front();
  for (std::size_t k = 1; k < levels.size(); ++k)
    spacing = std::min(spacing, levels[k] - levels[k - 1]);
  return spacing;
}

struct MapCase {
  const char* name;
  Problem (*problem)();
  int t;            // 0: the last time
  double area;      // the window's inside the aquifer, m²
  double boundary;  // > 0: the aquifer lies below y = boundary - 0.06 x
};

const MapCase kCases[] = {
    {"wells.dat", [] { return Example("wells.dat"); }, 0, 1000.0 * 800.0, 0},
    {"river.toml", [] { return Example("river.toml"); }, 0, 600.0 * 600.0, 0},
    {"two wells below a boundary", TwoWellsBelowABoundary, 1, 670000.0, 700},
};

class FineMap : public ::testing::TestWithParam<MapCase> {};

// Every vertex within a millionth of the levels' spacing of its level, by
// the field computed there, and on the aquifer's side of a boundary.
TEST_P(FineMap, EveryVertexLiesOnItsLevel) {
  const MapCase& c = GetParam();
  const Solution s = Solved(c.problem());
  const int t = c.t > 0 ? c.t : s.problem.times.count();
  const MapContours map = ContourMap(s.problem, s.mesh, s.field, t, ContourSource::kFine);
  const double tolerance = 1e-6 * LeastSpacing(map.levels);
  std::vector<Position> vertices;
  std::vector<double> levelOf;
  for (int k = 1; k <= s.problem.levels.count(); ++k) {
    for (const Polyline& line : map.lines[static_cast<std::size_t>(k - 1)]) {
      for (const Position& p : line) {
        vertices.push_back(p);
        levelOf.push_back(s.problem.levels[k].value());
      }
    }
  }
  ASSERT_GT(vertices.size(), 500U);
  const std::vector<double> values = FieldAt(s.problem, t, vertices);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    ASSERT_LE(std::fabs(values[i] - levelOf[i]), tolerance)
        << "level " << levelOf[i] << " at " << vertices[i].x << ", " << vertices[i].y;
    if (c.boundary > 0) {
      ASSERT_LE(vertices[i].y, c.boundary - 0.06 * vertices[i].x + 1e-9);
    }
  }
}

// The bands' areas add up to the aquifer's part of the window, and each
// sample point lies in one band alone: where the field is not near a level,
// the band whose levels bracket it.
TEST_P(FineMap, BandsTileTheMap) {
  const MapCase& c = GetParam();
  const Solution s = Solved(c.problem());
  const int t = c.t > 0 ? c.t : s.problem.times.count();
  const MapContours map = ContourMap(s.problem, s.mesh, s.field, t, ContourSource::kFine);
  double area = 0;
  for (const auto& band : map.bands) {
    for (const BandPiece& piece : band) area += SignedArea(piece);
  }
  EXPECT_NEAR(area, c.area, 1e-9 * c.area);
  const PlotWindow& w = s.problem.window;
  std::vector<Position> samples;
  for (int i = 0; i < 31; ++i) {
    for (int j = 0; j < 29; ++j) {
      const Position p{w.xMin.value() + (w.xMax - w.xMin).value() * (i + 0.37) / 31,
                       w.yMin.value() + (w.yMax - w.yMin).value() * (j + 0.41) / 29};
      if (c.boundary > 0 && p.y > c.boundary - 0.06 * p.x) continue;
      samples.push_back(p);
    }
  }
  const std::vector<double> values = FieldAt(s.problem, t, samples);
  const double margin = 0.02 * LeastSpacing(map.levels);
  int judged = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    int found = -1;
    int total = 0;
    for (std::size_t b = 0; b < map.bands.size(); ++b) {
      int winding = 0;
      for (const BandPiece& piece : map.bands[b]) winding += Winding(piece, samples[i]);
      total += winding;
      if (winding != 0) found = static_cast<int>(b);
    }
    ASSERT_EQ(total, 1) << samples[i].x << ", " << samples[i].y;
    const auto above =
        std::upper_bound(map.levels.begin(), map.levels.end(), values[i]) - map.levels.begin();
    const bool nearLevel = std::any_of(map.levels.begin(), map.levels.end(), [&](double level) {
      return std::fabs(values[i] - level) < margin;
    });
    if (nearLevel) continue;
    ++judged;
    EXPECT_EQ(found, above) << samples[i].x << ", " << samples[i].y << ": " << values[i];
  }
  EXPECT_GT(judged, 400);
}

INSTANTIATE_TEST_SUITE_P(Maps, FineMap, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MapCase>& tested) {
                           std::string name = tested.param.name;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char ch) {
                                 return !std::isalnum(static_cast<unsigned char>(ch));
                               },
                               '_');
                           return name;
                         });

// The highest line of a map that closes round (x, y): its level, or -inf.
double HighestRound(const Problem& problem, const MapContours& map, Position well) {
  double highest = -std::numeric_limits<double>::infinity();
  for (int k = 1; k <= problem.levels.count(); ++k) {
    for (const Polyline& line : map.lines[static_cast<std::size_t>(k - 1)]) {
      const bool closed =
          line.size() > 3 && line.front().x == line.back().x && line.front().y == line.back().y;
      if (closed && Winding(std::vector<Position>(line.begin(), line.end() - 1), well) != 0) {
        highest = std::max(highest, problem.levels[k].value());
      }
    }
  }
  return highest;
}

// examples/wells.dat after 30 days: the mesh's highest node near well 2
// (620, 260) has 3.43, so its highest line round the well is 3.25; the fine
// grid's reaches the highest level, 4, there, and 3.5 and 3.75 inside it.
TEST(FineMapCone, HighLevelsCloseRoundTheWell) {
  const Solution s = Solved(Example("wells.dat"));
  const int t = s.problem.times.count();
  const Position well{620, 260};
  EXPECT_EQ(HighestRound(s.problem, ContourMap(s.problem, s.mesh, s.field, t, ContourSource::kMesh),
                         well),
            3.25);
  EXPECT_EQ(HighestRound(s.problem, ContourMap(s.problem, s.mesh, s.field, t, ContourSource::kFine),
                         well),
            4.0);
}

// The places' values are the nodes' at the same places, bit for bit, in
// blocks as many as the cores (the places repeated past one block), and a
// place on a well's centre has the value of a node at the cap from it.
TEST(PlaceField, PlacesHaveTheNodesValues) {
  for (const char* name : {"wells.dat", "river.toml"}) {
    SCOPED_TRACE(name);
    const Solution s = Solved(Example(name));
    const int t = s.problem.times.count();
    const PlaceField field(s.problem, t, 0.01);
    std::vector<Point> places;
    while (places.size() < 40000) {
      for (const Point& node : s.problem.nodes) places.push_back(node);
    }
    std::vector<double> values(places.size());
    field.Evaluate(places, values);
    const int nodes = s.problem.nodes.count();
    for (std::size_t i = 0; i < places.size(); ++i) {
      const int n = static_cast<int>(i % static_cast<std::size_t>(nodes)) + 1;
      if (!s.field.InAquifer(n)) continue;
      ASSERT_EQ(values[i], Mapped(s.problem, s.field, n, t).value()) << "node " << n;
    }
    const Well& well = s.problem.wells[1];
    std::vector<double> onWell(1);
    field.Evaluate(std::vector<Point>{{well.x, well.y}}, onWell);
    EXPECT_EQ(onWell[0], FieldAt(s.problem, t, {{well.x.value() + 0.01, well.y.value()}})[0]);
  }
}

}  // namespace
}  // namespace drawdown
