// The field as CSV, read back with the C library's own number parser.
#include "export/field_csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawdown/drawdown_field.h"
#include "input/data_file.h"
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

}  // namespace
}  // namespace drawdown
