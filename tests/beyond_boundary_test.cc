// The nodes beyond a straight boundary of the aquifer have no value, and
// every output of the field leaves them out: the CSV rows, the contour lines
// of the screens and the GeoJSON layer (read back by GDAL's ogrinfo), the
// levels a rule picks, the range warnings, and the contour screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contours/field_contours.h"
#include "contours/rule_levels.h"
#include "drawdown/drawdown_field.h"
#include "export/contour_lines.h"
#include "export/field_csv.h"
#include "export/map_layers.h"
#include "gfx/canvas.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "phases/range_warnings.h"
#include "phases/run_phases.h"
#include "plot/plot_frame.h"
#include "plot/world_drawing.h"
#include "run_program.h"
#include "screens/contour_screen.h"

namespace drawdown {
namespace {

// One pumping well at (330, 420) among 11 x 9 nodes 100 m apart, two times;
// the levels are set once the field is known.
constexpr char kGrid[] =
    "0\n0 1000 0 800 100 100\n500 0.001 0 0\n1\n330 420 2000\n2\n0.5 2\n99 10 9\n1\n11 9\n"
    "100 100\n4\n1 91 99 9\n1\n1\nBeyond a line\n";

// The boundary's line runs from (650, 0) to (720, 800): slanted, through no
// node, with 33 nodes beyond it on the right.
constexpr double kAx = 650, kAy = 0, kBx = 720, kBy = 800;

// Positive on the well's side, as the cross product of the line's direction
// and the point's offset from its first point.
double Side(double x, double y) { return (kBx - kAx) * (y - kAy) - (kBy - kAy) * (x - kAx); }
bool Beyond(double x, double y) { return Side(x, y) < 0; }
// The distance from the line, positive on the well's side.
double Offset(double x, double y) { return Side(x, y) / std::hypot(kBx - kAx, kBy - kAy); }

struct Computed {
  Problem problem;
  Mesh mesh;
  Field field;
};

// The levels: one so low that only the zeros beyond a boundary would reach
// it (a hundredth of the least value in the aquifer), and the middle of the
// values in the aquifer at time 1, whose lines lie in it. By the Theis
// solution every value is above 0; the Cooper-Jacob line gives the range
// warnings.
Computed WithBoundary(BoundaryKind kind, WellFunction function = WellFunction::kTheis) {
  Computed c{ReadDataBytes(kGrid), {}, {}};
  c.problem.method.wellFunction = function;
  c.problem.boundaries.Append(Boundary{.kind = kind, .a = {kAx, kAy}, .b = {kBx, kBy}});
  CheckGrid(c.problem);
  c.mesh = BuildMesh(c.problem);
  c.field = ComputeField(c.problem);
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (int n = 1; n <= c.problem.nodes.count(); ++n) {
    const Point& node = c.problem.nodes[n];
    if (Beyond(node.x.value(), node.y.value())) continue;
    low = std::min(low, c.field.drawdown(n, 1).value());
    high = std::max(high, c.field.drawdown(n, 1).value());
  }
  if (function == WellFunction::kTheis) {
    EXPECT_GT(low, 0.0);
  }
  c.problem.levels = List<Real>{};
  c.problem.levels.Append(Real(low / 100));
  c.problem.levels.Append(Real((low + high) / 2));
  return c;
}

int NodesInAquifer(const Problem& problem) {
  int count = 0;
  for (const Point& node : problem.nodes) count += Beyond(node.x.value(), node.y.value()) ? 0 : 1;
  return count;
}

constexpr BoundaryKind kKinds[] = {BoundaryKind::kNoFlow, BoundaryKind::kConstantHead};

TEST(BeyondBoundary, TheGeometryHasNodesOnBothSides) {
  const Computed c = WithBoundary(BoundaryKind::kNoFlow);
  EXPECT_EQ(NodesInAquifer(c.problem), 99 - 33);
}

// Every row is a node on the well's side, each such node has one row a time.
TEST(BeyondBoundary, FieldCsvHasNoRowForANodeBeyond) {
  for (const BoundaryKind kind : kKinds) {
    const Computed c = WithBoundary(kind);
    std::istringstream csv(FieldCsv(c.problem, c.field));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    int rows = 0;
    while (std::getline(csv, line)) {
      double x = 0;
      double y = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%*d,%*g,%*d,%lg,%lg", &x, &y), 2) << line;
      EXPECT_FALSE(Beyond(x, y)) << line;
      ++rows;
    }
    EXPECT_EQ(rows, 2 * NodesInAquifer(c.problem));
  }
}

struct Vertices final : SegmentSink {
  void Segment(int, WorldPoint p, WorldPoint q) override {
    points.emplace_back(p.x.value(), p.y.value());
    points.emplace_back(q.x.value(), q.y.value());
  }
  std::vector<std::pair<double, double>> points;
};

// Without the low level's lines from the zeros beyond, every vertex lies in
// the aquifer; the middle level still has its lines.
TEST(BeyondBoundary, NoContourVertexLiesBeyond) {
  for (const BoundaryKind kind : kKinds) {
    const Computed c = WithBoundary(kind);
    for (int t = 1; t <= 2; ++t) {
      Vertices vertices;
      TraceContours(c.problem, c.mesh, c.field, t, vertices);
      if (t == 1) {
        EXPECT_FALSE(vertices.points.empty());
      }
      for (const auto& [x, y] : vertices.points) {
        EXPECT_GE(Offset(x, y), -1e-9) << "time " << t << " at " << x << ", " << y;
      }
    }
  }
}

std::string Capture(const std::string& command) {
  const testing::ShellOutput output = testing::RunShell(command);
  EXPECT_EQ(output.status, 0) << command;
  return output.text;
}

TEST(BeyondBoundary, GeoJsonContoursHaveNoVertexBeyond) {
  const Computed c = WithBoundary(BoundaryKind::kNoFlow);
  const std::filesystem::path dir = testing::MakeWorkDir("beyond-geojson");
  const std::filesystem::path file = dir / "contours.geojson";
  std::ofstream(file, std::ios::binary) << ContoursGeoJson(
      c.problem, c.mesh, c.field,
      LayerOptions{.programVersion = "1", .dataFileName = "b.dat", .crsUrn = ""});
  const std::string info = Capture("ogrinfo -ro -al -q '" + file.string() + "'");
  const std::regex lineString(R"(LINESTRING \(([^)]*)\))");
  const std::regex vertex(R"(([-0-9.e+]+) ([-0-9.e+]+))");
  int vertices = 0;
  for (auto it = std::sregex_iterator(info.begin(), info.end(), lineString);
       it != std::sregex_iterator(); ++it) {
    const std::string points = (*it)[1];
    for (auto v = std::sregex_iterator(points.begin(), points.end(), vertex);
         v != std::sregex_iterator(); ++v) {
      const double x = std::stod((*v)[1]);
      const double y = std::stod((*v)[2]);
      EXPECT_GE(Offset(x, y), -1e-6) << x << ", " << y;
      ++vertices;
    }
  }
  EXPECT_GT(vertices, 0) << info;
}

// The least value the rule sees is the least in the aquifer, not a zero.
TEST(BeyondBoundary, LevelRuleRangeLeavesTheNodesBeyondOut) {
  const Computed c = WithBoundary(BoundaryKind::kNoFlow);
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (int n = 1; n <= c.problem.nodes.count(); ++n) {
    const Point& node = c.problem.nodes[n];
    if (Beyond(node.x.value(), node.y.value())) continue;
    for (int t = 1; t <= 2; ++t) {
      low = std::min(low, c.field.drawdown(n, t).value());
      high = std::max(high, c.field.drawdown(n, t).value());
    }
  }
  const MappedRange range = RangeMapped(c.problem, c.field);
  EXPECT_EQ(range.low, low);
  EXPECT_EQ(range.high, high);
}

// The pairs the warning counts among are those of the nodes in the aquifer.
TEST(BeyondBoundary, RangeWarningCountsThePairsInTheAquifer) {
  Computed c = WithBoundary(BoundaryKind::kNoFlow, WellFunction::kCooperJacob314);
  const Solution solution{std::move(c.problem), c.mesh, std::move(c.field)};
  const std::string text = CooperJacobRangeWarnings("b", solution);
  const std::regex pairs(R"(^b: time 1 .* of (\d+) node-well pairs)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, pairs)) << text;
  EXPECT_EQ(std::stoi(match[1]), NodesInAquifer(solution.problem));
}

// The line on the screen, from the plot's own mapping of its two points and
// of the well.
struct ScreenLine {
  double x0, y0, x1, y1;
  double wellSide;

  double Distance(int x, int y) const {
    const double cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    return cross / std::hypot(x1 - x0, y1 - y0) * (wellSide > 0 ? 1 : -1);
  }
};

ScreenLine LineOnScreen(const Problem& problem, Canvas& canvas) {
  const PlotWindow& w = problem.window;
  const PlotFrame frame = OpenPlotFrame(canvas, w.xMin, w.xMax, w.xStep, w.yMin, w.yMax, w.yStep);
  const Pixel a = PixelOfWorld(frame, Real(kAx), Real(kAy));
  const Pixel b = PixelOfWorld(frame, Real(kBx), Real(kBy));
  const Pixel well = PixelOfWorld(frame, Real(330.0), Real(420.0));
  ScreenLine line{double(a.x), double(a.y), double(b.x), double(b.y), 0};
  line.wellSide =
      (line.x1 - line.x0) * (well.y - line.y0) - (line.y1 - line.y0) * (well.x - line.x0);
  return line;
}

// Beyond the line (further than its no-flow hatches reach) the screen holds
// what the same screen without contour levels holds: no contour; along the
// line, the boundary is drawn, dashed or solid.
TEST(BeyondBoundary, ContourScreenDrawsNothingBeyondAndTheLineAlong) {
  for (const BoundaryKind kind : kKinds) {
    SCOPED_TRACE(kind == BoundaryKind::kNoFlow ? "no flow" : "constant head");
    const Computed c = WithBoundary(kind);
    Problem bare = c.problem;
    bare.levels = List<Real>{};
    Canvas screen;
    Canvas without;
    DrawContourScreen(screen, c.problem, c.mesh, c.field, 1);
    DrawContourScreen(without, bare, c.mesh, c.field, 1);
    Canvas probe;
    const ScreenLine line = LineOnScreen(c.problem, probe);
    int beyond = 0;
    int differing = 0;
    for (int y = 0; y < Raster::kHeight; ++y) {
      for (int x = 0; x < Raster::kWidth; ++x) {
        if (line.Distance(x, y) >= -6) continue;
        ++beyond;
        differing += screen.raster().At(x, y) != without.raster().At(x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(beyond, 10000);
    EXPECT_EQ(differing, 0);
    // The rows the line crosses inside the plot, each with a pixel on it.
    int rows = 0;
    int drawn = 0;
    for (int y = static_cast<int>(line.y1) + 2; y < static_cast<int>(line.y0) - 2; ++y) {
      const double x = line.x0 + (line.x1 - line.x0) * (y - line.y0) / (line.y1 - line.y0);
      bool on = false;
      for (int dx = -1; dx <= 1; ++dx) {
        on = on || without.raster().At(static_cast<int>(std::lround(x)) + dx, y);
      }
      ++rows;
      drawn += on ? 1 : 0;
    }
    EXPECT_GT(rows, 300);
    if (kind == BoundaryKind::kNoFlow) {
      EXPECT_EQ(drawn, rows);
    } else {
      EXPECT_GT(drawn, rows / 2);
      EXPECT_LT(drawn, rows);
    }
  }
}

}  // namespace
}  // namespace drawdown
