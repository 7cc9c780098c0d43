// A scenario's regional flow and what its maps contour, from the file to the
// CSV table and the contours' GeoJSON, against the regional part and the
// Theis drawdown computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "drawdown/drawdown_field.h"
#include "export/field_csv.h"
#include "export/map_layers.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "scenario/scenario_file.h"
#include "testing/json_value.h"

namespace drawdown {
namespace {

struct Computed {
  Problem problem;
  Mesh mesh;
  Field field;
};

Computed Compute(const std::string& text) {
  Problem problem = ReadScenario(text, "test.toml").problem;
  CheckGrid(problem);
  Mesh mesh = BuildMesh(problem);
  Field field = ComputeField(problem);
  return {std::move(problem), mesh, std::move(field)};
}

// One well of 1500 m3/d in T 500 m2/d, S 2e-4, at (wellX, wellY), day 1.
std::string Scenario(double wellX, double wellY, const std::string& extra) {
  std::ostringstream text;
  text.precision(17);
  text << "times = [1.0]\n"
       << extra << "\n[aquifer]\ntype = \"confined\"\n"
       << "transmissivity = 500.0\nstorativity = 2e-4\n"
       << "[[wells]]\nname = \"PW1\"\nx = " << wellX << "\ny = " << wellY << "\nrate = 1500.0\n";
  return text.str();
}

std::vector<double> Cells(const std::string& row) {
  std::vector<double> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');)
    cells.push_back(std::strtod(cell.c_str(), nullptr));
  return cells;
}

struct FlowCase {
  const char* name;
  std::string flow;  // the [regional_flow] table
  double gradient, azimuthDegrees, xr, yr;
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class RegionalFlowPart : public testing::TestWithParam<FlowCase> {};

// value − drawdown at every node of the CSV is gradient × the distance from
// the reference along the flow, 0 at the reference itself (a node here).
TEST_P(RegionalFlowPart, IsTheGradientTimesTheDistanceAlongTheFlow) {
  const FlowCase& c = GetParam();
  const std::string grid = "[grid]\nx = [0.0, 1000.0]\ny = [0.0, 800.0]\nspacing = 100.0\n";
  const Computed computed = Compute(Scenario(330.0, 270.0, "") + c.flow + grid);
  std::istringstream csv(FieldCsv(computed.problem, computed.field));
  std::string row;
  std::getline(csv, row);
  ASSERT_EQ(row, "time_index,time,node,x,y,drawdown,value");
  const double az = c.azimuthDegrees * std::numbers::pi / 180.0;
  int rows = 0;
  bool atReference = false;
  while (std::getline(csv, row)) {
    const std::vector<double> cells = Cells(row);
    ASSERT_EQ(cells.size(), 7U) << row;
    const double x = cells[3];
    const double y = cells[4];
    const double expected = c.gradient * ((x - c.xr) * std::sin(az) + (y - c.yr) * std::cos(az));
    EXPECT_NEAR(cells[6] - cells[5], expected, 1e-12) << row;
    if (x == c.xr && y == c.yr) {
      atReference = true;
      EXPECT_EQ(cells[6], cells[5]) << row;
    }
    ++rows;
  }
  EXPECT_EQ(rows, 11 * 9);
  EXPECT_TRUE(atReference);
}

const FlowCase kFlows[] = {
    {"towards +x",
     "[regional_flow]\ngradient = 0.001\ndirection = 90.0\nreference = [500.0, 400.0]\n", 0.001,
     90.0, 500.0, 400.0},
    {"towards +y",
     "[regional_flow]\ngradient = 0.002\ndirection = 0.0\nreference = [100.0, 700.0]\n", 0.002, 0.0,
     100.0, 700.0},
    {"south-west about the grid's centre", "[regional_flow]\ngradient = 0.003\ndirection = 225\n",
     0.003, 225.0, 500.0, 400.0},
    {"none", "", 0.0, 0.0, 0.0, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Table, RegionalFlowPart, testing::ValuesIn(kFlows));

struct QuarterCase {
  const char* direction;
  double sine, cosine;
};

// The multiples of 90° have their sine and cosine exact, whatever their
// turn: the cosine of 90° in radians would be 6e-17, that of 180° −1 but a
// sine of 1.2e-16.
TEST(RegionalFlowDirection, QuartersAreExact) {
  const QuarterCase cases[] = {{"0.0", 0.0, 1.0},    {"90.0", 1.0, 0.0},   {"180", 0.0, -1.0},
                               {"270.0", -1.0, 0.0}, {"-90.0", -1.0, 0.0}, {"450.0", 1.0, 0.0},
                               {"-720", 0.0, 1.0},   {"9e20", 0.0, 1.0}};
  const std::string grid = "[grid]\nx = [0.0, 10.0]\ny = [0.0, 10.0]\nspacing = 10.0\n";
  for (const QuarterCase& c : cases) {
    std::string text = Scenario(1.0, 3.0, "");
    text += "[regional_flow]\ngradient = 0.001\ndirection = ";
    text += c.direction;
    text += "\nreference = [5.0, 5.0]\n";
    text += grid;
    const RegionalFlow regional = ReadScenario(text, "t.toml").problem.regional;
    EXPECT_EQ(regional.sine.value(), c.sine) << c.direction;
    EXPECT_EQ(regional.cosine.value(), c.cosine) << c.direction;
    EXPECT_FALSE(regional.alongX) << c.direction;
  }
}

// Towards +x from a reference on x = 0 the part is gradient × x itself, as a
// data file's: not an ulp off, a zero keeping its sign, and no overflow of
// y − y_r on the way, whatever the reference's y.
TEST(RegionalFlowDirection, TowardsXFromXZeroIsTheGradientTimesX) {
  const std::string grid = "[grid]\nx = [0.0, 10.0]\ny = [0.0, 10.0]\nspacing = 10.0\n";
  const std::string flow =
      "[regional_flow]\ngradient = -0.7\ndirection = 90.0\nreference = [0.0, -1.5e38]\n";
  const RegionalFlow regional =
      ReadScenario(Scenario(1.0, 3.0, "") + flow + grid, "t.toml").problem.regional;
  EXPECT_TRUE(regional.alongX);
  for (const double x : {-0.0, 0.0, 0.1, 3.0, -123.456, 1e30}) {
    const double part = regional.At(Point{.x = x, .y = 1.5e38}).value();
    EXPECT_EQ(part, -0.7 * x) << x;
    EXPECT_EQ(std::signbit(part), std::signbit(-0.7 * x)) << x;
  }
  // Another reference's x, or another direction, is the general form.
  for (const char* other :
       {"direction = 90.0\nreference = [1.0, 0.0]", "direction = 270.0\nreference = [0.0, 0.0]"}) {
    const RegionalFlow general =
        ReadScenario(Scenario(1.0, 3.0, "") + "[regional_flow]\ngradient = 0.5\n" +
                         std::string(other) + "\n" + grid,
                     "t.toml")
            .problem.regional;
    EXPECT_FALSE(general.alongX) << other;
  }
}

// The Theis drawdown of the one well at distance r, W(u) = −Ei(−u).
double TheisDrawdown(double r) {
  const double u = r * r * 2e-4 / (4.0 * 500.0 * 1.0);
  return 1500.0 / (4.0 * std::numbers::pi * 500.0) * -std::expint(-u);
}

struct MapCase {
  const char* name;
  const char* map;       // the `map` line, or empty for the default
  double regionalShare;  // of the regional part in what is contoured
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class UtmMap : public testing::TestWithParam<MapCase> {};

// At UTM coordinates, with a gradient that across the grid outweighs the
// well: every vertex of every contour line has, within the mesh's linear
// interpolation, the level's value of what the map contours.
TEST_P(UtmMap, ContoursTheChosenQuantity) {
  const MapCase& c = GetParam();
  // In the middle of a cell, 10 m from the grid's centre each way.
  const double wellX = 500010.0;
  const double wellY = 5900010.0;
  const std::string text =
      Scenario(wellX, wellY, c.map) +
      "[regional_flow]\ngradient = 0.001\ndirection = 90.0\n"
      "[grid]\nx = [499000.0, 501000.0]\ny = [5899000.0, 5901000.0]\nspacing = 20.0\n"
      "levels = [1.0, 1.5]\n";
  const Computed computed = Compute(text);
  const LayerOptions layers{.programVersion = "1", .dataFileName = "t.toml", .crsUrn = ""};
  const std::optional<JsonValue> json =
      ParseJson(ContoursGeoJson(computed.problem, computed.mesh, computed.field, layers));
  ASSERT_TRUE(json);
  const JsonValue* features = json->Member("features");
  ASSERT_NE(features, nullptr);
  ASSERT_FALSE(features->items.empty());
  int vertices = 0;
  for (const JsonValue& feature : features->items) {
    const double level =
        std::strtod(feature.Member("properties")->Member("level")->text.c_str(), nullptr);
    for (const JsonValue& position : feature.Member("geometry")->Member("coordinates")->items) {
      const double x = std::strtod(position.items[0].text.c_str(), nullptr);
      const double y = std::strtod(position.items[1].text.c_str(), nullptr);
      const double regional = 0.001 * (x - 500000.0);  // from the grid's centre
      const double contoured =
          TheisDrawdown(std::hypot(x - wellX, y - wellY)) + c.regionalShare * regional;
      EXPECT_NEAR(contoured, level, 0.01) << x << ' ' << y;
      ++vertices;
    }
  }
  EXPECT_GT(vertices, 50);
}

const MapCase kMaps[] = {
    {"drawdown by default", "", 0.0},
    {"drawdown", "map = \"drawdown\"", 0.0},
    {"value", "map = \"value\"", 1.0},
};

INSTANTIATE_TEST_SUITE_P(Table, UtmMap, testing::ValuesIn(kMaps));

}  // namespace
}  // namespace drawdown
