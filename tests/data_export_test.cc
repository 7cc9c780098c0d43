// What the data files are made of, for the examples: the field as CSV, read
// back with the C library's own number parser, and the contour lines,
// checked against the segments the tracer gives the contour screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "contours/field_contours.h"
#include "drawdown/drawdown_field.h"
#include "export/contour_lines.h"
#include "export/field_csv.h"
#include "export/map_layers.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/model.h"
#include "run_program.h"

namespace drawdown {
namespace {

// The store after the phases before the screens, for examples/<stem>.dat.
void ComputeExample(const std::string& stem) {
  model = Model{};
  std::ifstream file(testing::SourceDir() / "examples" / (stem + ".dat"), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  OpenDataBytes(text.data(), text.size());
  ReadDataFile();
  CheckGrid();
  BuildMeshTopology();
  ComputeDrawdownField();
}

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
    ComputeExample(stem);
    std::istringstream csv(FieldCsv());
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "time_index,time,node,x,y,drawdown,value");
    int rows = 0;
    for (int t = 1; t <= model.timeCount; ++t) {
      for (int n = 1; n <= model.nodeCount; ++n) {
        ASSERT_TRUE(std::getline(csv, line)) << "time " << t << " node " << n;
        const std::vector<std::string> cells = Split(line);
        ASSERT_EQ(cells.size(), 7u) << line;
        EXPECT_EQ(cells[0], std::to_string(t));
        EXPECT_EQ(Number(cells[1]), model.times[t].value());
        EXPECT_EQ(cells[2], std::to_string(n));
        EXPECT_EQ(Number(cells[3]), model.nodeX[n].value());
        EXPECT_EQ(Number(cells[4]), model.nodeY[n].value());
        const double drawdown = Number(cells[5]);
        const double value = Number(cells[6]);
        EXPECT_EQ(value, model.drawdownTable[n][t].value()) << line;
        // The map's value is the base value plus the wells' sum, in that order.
        EXPECT_EQ(value, model.regionalGradient.value() * model.nodeX[n].value() + drawdown)
            << line;
        if (stem == "wells" && model.nodeX[n].value() != 0.0) {
          EXPECT_NE(drawdown, value) << line;
        }
        ++rows;
      }
    }
    EXPECT_EQ(rows, model.timeCount * model.nodeCount);
    EXPECT_FALSE(std::getline(csv, line)) << "extra row: " << line;
  }
}

// A segment's ends in a fixed order, so both directions give one key.
using SegmentKey = std::tuple<double, double, double, double>;
SegmentKey KeyOf(Position a, Position b) {
  if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
  return {a.x, a.y, b.x, b.y};
}

// The segments the contour screen of a time draws, by level value, with the
// number of lines that must hold each (one).
class ScreenSegments final : public SegmentSink {
 public:
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override {
    uses_[model.levels[levelIndex].value()]
         [KeyOf({p.x.value(), p.y.value()}, {q.x.value(), q.y.value()})] = 0;
    ++count_;
  }
  // Counts a piece of a line of `level`; false when the screen has no such segment.
  bool Use(double level, Position a, Position b) {
    auto& segments = uses_[level];
    const auto it = segments.find(KeyOf(a, b));
    if (it == segments.end()) return false;
    ++it->second;
    return true;
  }
  void ExpectEachUsedOnce() const {
    for (const auto& [level, segments] : uses_) {
      for (const auto& [key, uses] : segments) {
        EXPECT_EQ(uses, 1) << "level " << level << ", segment from " << std::get<0>(key) << ","
                           << std::get<1>(key) << " to " << std::get<2>(key) << ","
                           << std::get<3>(key);
      }
    }
  }
  int count() const { return count_; }

 private:
  std::map<double, std::map<SegmentKey, int>> uses_;
  int count_ = 0;
};

// Every segment a contour screen draws is two consecutive points of exactly
// one line of its time and level, and the lines hold nothing else. A line
// that does not close ends on the border of the mesh (both grids are
// rectangular): the field has no other place where a contour can stop.
TEST(ContourLines, JoinEverySegmentTheScreensDrawIntoWholeLines) {
  for (const std::string stem : {"wells", "largest"}) {
    SCOPED_TRACE(stem);
    ComputeExample(stem);
    const auto nodesX = std::minmax_element(&model.nodeX[1], &model.nodeX[1] + model.nodeCount);
    const auto nodesY = std::minmax_element(&model.nodeY[1], &model.nodeY[1] + model.nodeCount);
    const auto onBorder = [&](Position at) {
      return at.x == *nodesX.first || at.x == *nodesX.second || at.y == *nodesY.first ||
             at.y == *nodesY.second;
    };
    const std::vector<ContourLine> lines = TraceContourLines();
    int segmentCount = 0;
    for (int t = 1; t <= model.timeCount; ++t) {
      SCOPED_TRACE("time " + std::to_string(t));
      ScreenSegments screen;
      TraceContours(static_cast<Integer>(t), screen);
      for (const ContourLine& contour : lines) {
        if (contour.timeIndex != t) continue;
        const Polyline& line = contour.line;
        ASSERT_GE(line.size(), 2u);
        const double level = model.levels[contour.levelIndex].value();
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
          EXPECT_TRUE(screen.Use(level, line[i], line[i + 1]))
              << "level " << level << ": no such segment at point " << i;
        }
        const bool closed = line.front().x == line.back().x && line.front().y == line.back().y;
        if (!closed) {
          EXPECT_TRUE(onBorder(line.front()) && onBorder(line.back()))
              << "level " << level << ": an open line ends inside the mesh";
        }
      }
      screen.ExpectEachUsedOnce();
      segmentCount += screen.count();
    }
    EXPECT_LT(static_cast<int>(lines.size()) * 4, segmentCount) << "the lines are hardly joined";
  }
}

// The outline is closed as the map closes it, back to its first node, also
// when it is one node or two; an empty outline is an empty collection.
TEST(OutlineGeoJson, ClosesTheOutlineBackToItsFirstNode) {
  ComputeExample("onewell");  // nodes 50 m apart: node 1 at (0, 0), 7 at (100, 0), 9 at (100, 100)
  const struct {
    std::vector<Integer> nodes;
    std::string coordinates;  // of the one feature; empty: none
  } cases[] = {
      {{}, ""},
      {{7}, "[[100,0],[100,0]]"},
      {{1, 9}, "[[0,0],[100,100],[0,0]]"},
      {{1, 7, 9, 3}, "[[0,0],[100,0],[100,100],[0,100],[0,0]]"},
  };
  for (const auto& c : cases) {
    model.outlineCount = static_cast<Integer>(c.nodes.size());
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
      model.outlineNodes[static_cast<int>(i) + 1] = c.nodes[i];
    }
    const std::string text =
        OutlineGeoJson({.programVersion = "1", .dataFileName = "o.dat", .crsUrn = ""});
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
