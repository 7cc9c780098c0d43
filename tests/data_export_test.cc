// What the data files are made of, for the examples: the field as CSV, read
// back with the C library's own number parser, and the contour lines,
// checked against the segments the tracer gives the contour screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contours/field_contours.h"
#include "drawdown/drawdown_field.h"
#include "export/contour_lines.h"
#include "export/field_csv.h"
#include "export/map_layers.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "run_program.h"
#include "testing/traced_segments.h"

namespace drawdown {
namespace {

// What the phases before the screens make of a data file.
struct Computed {
  Problem problem;
  Mesh mesh;
  Field field;
};

// For examples/<stem>.dat.
Computed ComputeExample(const std::string& stem) {
  Problem problem =
      ReadDataBytes(testing::ReadWholeFile(testing::SourceDir() / "examples" / (stem + ".dat")));
  CheckGrid(problem);
  Mesh mesh = BuildMesh(problem);
  Field field = ComputeField(problem);
  return {std::move(problem), mesh, std::move(field)};
}

constexpr LayerOptions kLayers{.programVersion = "1", .dataFileName = "e.dat", .crsUrn = ""};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

// The whole cell must be the number.
double Number(const std::string& cell) {
  char* end = nullptr;
  const double value = std::strtod(cell.c_str(), &end);
  EXPECT_EQ(*end, '\0') << cell;
  return value;
}

// wells.dat is unconfined with a regional gradient, so drawdown and value
// differ at every node off x = 0; largest.dat fills every slot of the table.
TEST(FieldCsv, ReadsBackAsTheFieldTheMapsContour) {
  for (const std::string stem : {"wells", "largest"}) {
    SCOPED_TRACE(stem);
    const auto [problem, mesh, field] = ComputeExample(stem);
    std::istringstream csv(FieldCsv(problem, field));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "time_index,time,node,x,y,drawdown,value");
    int rows = 0;
    for (int t = 1; t <= problem.times.count(); ++t) {
      for (int n = 1; n <= problem.nodes.count(); ++n) {
        const Point& node = problem.nodes[n];
        ASSERT_TRUE(std::getline(csv, line)) << "time " << t << " node " << n;
        const std::vector<std::string> cells = Split(line);
        ASSERT_EQ(cells.size(), 7u) << line;
        EXPECT_EQ(cells[0], std::to_string(t));
        EXPECT_EQ(Number(cells[1]), problem.times[t].value());
        EXPECT_EQ(cells[2], std::to_string(n));
        EXPECT_EQ(Number(cells[3]), node.x.value());
        EXPECT_EQ(Number(cells[4]), node.y.value());
        const double drawdown = Number(cells[5]);
        const double value = Number(cells[6]);
        EXPECT_EQ(value, field.drawdown(n, t).value()) << line;
        // The map's value is the base value plus the wells' sum, in that order.
        EXPECT_EQ(value, problem.regional.gradient.value() * node.x.value() + drawdown) << line;
        if (stem == "wells" && node.x.value() != 0.0) {
          EXPECT_NE(drawdown, value) << line;
        }
        ++rows;
      }
    }
    EXPECT_EQ(rows, problem.times.count() * problem.nodes.count());
    EXPECT_FALSE(std::getline(csv, line)) << "extra row: " << line;
  }
}

// Every segment a contour screen draws is two consecutive points of exactly
// one line of its time and level, and the lines hold nothing else. A line
// that does not close ends on the border of the mesh (both grids are
// rectangular): the field has no other place where a contour can stop. No
// more lines stay open than the segments' loose ends ask for.
TEST(ContourLines, JoinEverySegmentTheScreensDrawIntoWholeLines) {
  for (const std::string stem : {"wells", "largest"}) {
    SCOPED_TRACE(stem);
    const auto [problem, mesh, field] = ComputeExample(stem);
    const auto byX = [](const Point& a, const Point& b) { return a.x < b.x; };
    const auto byY = [](const Point& a, const Point& b) { return a.y < b.y; };
    const std::vector<Point> nodes(problem.nodes.begin(), problem.nodes.end());
    const auto nodesX = std::minmax_element(nodes.begin(), nodes.end(), byX);
    const auto nodesY = std::minmax_element(nodes.begin(), nodes.end(), byY);
    const auto onBorder = [&](Position at) {
      return at.x == nodesX.first->x || at.x == nodesX.second->x || at.y == nodesY.first->y ||
             at.y == nodesY.second->y;
    };
    const std::vector<ContourLine> lines =
        MapContourLines(problem, mesh, field, ContourSource::kMesh);
    int segmentCount = 0;
    for (int t = 1; t <= problem.times.count(); ++t) {
      SCOPED_TRACE("time " + std::to_string(t));
      TracedSegments screen(problem.levels);
      TraceContours(problem, mesh, field, t, screen);
      std::map<double, int> openLines;
      for (const ContourLine& contour : lines) {
        if (contour.timeIndex != t) continue;
        const Polyline& line = contour.line;
        ASSERT_GE(line.size(), 2u);
        const double level = problem.levels[contour.levelIndex].value();
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
          EXPECT_TRUE(screen.Use(level, line[i], line[i + 1]))
              << "level " << level << ": no such segment at point " << i;
        }
        const bool closed = line.front().x == line.back().x && line.front().y == line.back().y;
        if (!closed) {
          EXPECT_TRUE(onBorder(line.front()) && onBorder(line.back()))
              << "level " << level << ": an open line ends inside the mesh";
          ++openLines[level];
        }
      }
      for (const TracedSegments::Tally& tally : screen.NotUsedOnce()) {
        const auto& [fromX, fromY, toX, toY] = tally.segment;
        ADD_FAILURE() << "level " << tally.level << ", segment from " << fromX << "," << fromY
                      << " to " << toX << "," << toY << " used " << tally.uses << " times";
      }
      for (const Real listed : problem.levels) {
        const double level = listed.value();
        EXPECT_EQ(openLines[level] * 2, screen.LooseEnds(level)) << "level " << level;
      }
      segmentCount += screen.count();
    }
    EXPECT_LT(static_cast<int>(lines.size()) * 4, segmentCount) << "the lines are hardly joined";
  }
}

int FeatureCount(const std::string& collection) {
  int count = 0;
  for (std::size_t at = collection.find("\"Feature\""); at != std::string::npos;
       at = collection.find("\"Feature\"", at + 1)) {
    ++count;
  }
  return count;
}

// A level listed again adds no line: with every level of wells.dat listed
// twice in a row and the first once more at the end, the contours' file is
// that of each level listed once, feature for feature.
TEST(ContoursGeoJson, ALevelListedAgainAddsNoLine) {
  const auto [problem, mesh, field] = ComputeExample("wells");
  Problem repeated = problem;
  repeated.levels = List<Real>();
  for (const Real level : problem.levels) {
    repeated.levels.Append(level);
    repeated.levels.Append(level);
  }
  repeated.levels.Append(problem.levels[1]);
  const std::string once = ContoursGeoJson(problem, mesh, field, kLayers);
  const std::string twice = ContoursGeoJson(repeated, mesh, field, kLayers);
  ASSERT_GT(FeatureCount(once), 10);
  EXPECT_EQ(FeatureCount(twice), FeatureCount(once));
  EXPECT_TRUE(twice == once) << "the same number of lines, but not the same lines";
}

// The outline is closed as the map closes it, back to its first node, also
// when it is one node or two; an empty outline is an empty collection.
TEST(OutlineGeoJson, ClosesTheOutlineBackToItsFirstNode) {
  // Nodes 50 m apart: node 1 at (0, 0), 7 at (100, 0), 9 at (100, 100).
  Problem problem = ComputeExample("onewell").problem;
  const struct {
    std::vector<int> nodes;
    std::string coordinates;  // of the one feature; empty: none
  } cases[] = {
      {{}, ""},
      {{7}, "[[100,0],[100,0]]"},
      {{1, 9}, "[[0,0],[100,100],[0,0]]"},
      {{1, 7, 9, 3}, "[[0,0],[100,0],[100,100],[0,100],[0,0]]"},
  };
  for (const auto& c : cases) {
    problem.outline = List<int>();
    for (const int node : c.nodes) problem.outline.Append(node);
    const std::string text = OutlineGeoJson(problem, kLayers);
    const std::string features =
        c.coordinates.empty()
            ? "\n"
            : "\n{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\","
              "\"coordinates\":" +
                  c.coordinates + "}}\n";
    const std::size_t start = text.find("\"features\":[");
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_EQ(text.substr(start + 12), features + "]}\n");
  }
}

}  // namespace
}  // namespace drawdown
