#include "mesh/mesh_topology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "input/data_file_limits.h"
#include "mesh/grid_check.h"
#include "model/failure.h"
#include "model/problem.h"

namespace drawdown {
namespace {

using Nodes = std::vector<int>;
using Corners = std::vector<std::vector<int>>;

// A problem of `nodeCount` nodes (none for a count below 1) in the grid
// numbering given; the coordinates play no part.
Problem Grid(int nodeCount, int cellColumnCount, int rowCount) {
  Problem problem;
  problem.nodes = List<Point>(nodeCount);
  problem.grid = GridNumbering{.cellColumnCount = cellColumnCount, .rowCount = rowCount};
  return problem;
}

// The triangles of `mesh` as corner lists, in the order ForEachTriangle
// visits them; fails where the visit's numbers do not run 1, 2, … or where
// triangle(k) is not the k-th visited.
Corners Triangles(const Mesh& mesh) {
  Corners corners;
  mesh.ForEachTriangle([&](int k, const Triangle& triangle) {
    EXPECT_EQ(k, static_cast<int>(corners.size()) + 1);
    EXPECT_EQ(mesh.triangle(k), triangle) << "triangle " << k;
    corners.push_back({triangle.corner1, triangle.corner2, triangle.corner3});
  });
  EXPECT_EQ(static_cast<int>(corners.size()), mesh.triangleCount());
  return corners;
}

// One of the mesh's four edge flags.
using EdgeFlag = Integer (Mesh::*)(int) const;

// The nodes whose flag is set; fails on a value other than 0 or 1, or on a
// mesh of another node count.
Nodes Marked(const Mesh& mesh, EdgeFlag flag, int nodeCount) {
  EXPECT_EQ(mesh.nodeCount(), nodeCount);
  Nodes nodes;
  for (int n = 1; n <= mesh.nodeCount(); ++n) {
    const Integer value = (mesh.*flag)(n);
    EXPECT_TRUE(value == 0 || value == 1) << "node " << n;
    if (value == 1) nodes.push_back(n);
  }
  return nodes;
}

TEST(MeshTopology, ThreeByThreeGrid) {
  const Mesh mesh = BuildMesh(Grid(9, 2, 3));
  EXPECT_EQ(
      Triangles(mesh),
      (Corners{
          {1, 5, 4}, {1, 2, 5}, {2, 6, 5}, {2, 3, 6}, {4, 8, 7}, {4, 5, 8}, {5, 9, 8}, {5, 6, 9}}));
  EXPECT_EQ(Marked(mesh, &Mesh::inFirstColumn, 9), (Nodes{1, 2, 3}));
  EXPECT_EQ(Marked(mesh, &Mesh::inLastColumn, 9), (Nodes{7, 8, 9}));
  EXPECT_EQ(Marked(mesh, &Mesh::inFirstRow, 9), (Nodes{1, 4, 7}));
  EXPECT_EQ(Marked(mesh, &Mesh::inLastRow, 9), (Nodes{3, 6, 9}));
}

TEST(MeshTopology, TwoByTwoGrid) {
  const Mesh mesh = BuildMesh(Grid(4, 1, 2));
  EXPECT_EQ(Triangles(mesh), (Corners{{1, 4, 3}, {1, 2, 4}}));
  EXPECT_EQ(Marked(mesh, &Mesh::inFirstRow, 4), (Nodes{1, 3}));
  EXPECT_EQ(Marked(mesh, &Mesh::inLastRow, 4), (Nodes{2, 4}));
}

// The first strip's two seed triangles are no part of a single row's mesh.
TEST(MeshTopology, SingleRowHasNoTriangles) {
  const Mesh mesh = BuildMesh(Grid(4, 3, 1));
  EXPECT_EQ(mesh.triangleCount(), 0);
  EXPECT_EQ(Marked(mesh, &Mesh::inFirstRow, 4), (Nodes{1, 2, 3, 4}));
  EXPECT_EQ(Marked(mesh, &Mesh::inLastRow, 4), (Nodes{1, 2, 3, 4}));
  EXPECT_EQ(Marked(mesh, &Mesh::inFirstColumn, 4), (Nodes{1}));
  EXPECT_EQ(Marked(mesh, &Mesh::inLastColumn, 4), (Nodes{4}));
}

TEST(MeshTopology, SingleColumnHasNoTriangles) {
  for (int rows : {5, 800}) {
    const Mesh mesh = BuildMesh(Grid(rows, 0, rows));
    EXPECT_EQ(mesh.triangleCount(), 0);
    Nodes all;
    for (int n = 1; n <= rows; ++n) all.push_back(n);
    EXPECT_EQ(Marked(mesh, &Mesh::inFirstColumn, rows), all);
    EXPECT_EQ(Marked(mesh, &Mesh::inLastColumn, rows), all);
    EXPECT_EQ(Marked(mesh, &Mesh::inFirstRow, rows), (Nodes{1}));
    EXPECT_EQ(Marked(mesh, &Mesh::inLastRow, rows), (Nodes{rows}));
  }
}

TEST(MeshTopology, FullGridOf800Nodes) {
  const Mesh mesh = BuildMesh(Grid(800, 31, 25));
  const Corners corners = Triangles(mesh);
  ASSERT_EQ(corners.size(), 1488U);
  EXPECT_EQ(corners.front(), (std::vector<int>{1, 27, 26}));
  EXPECT_EQ(Corners(corners.end() - 2, corners.end()), (Corners{{774, 800, 799}, {774, 775, 800}}));
  Nodes lastColumn;
  for (int n = 776; n <= 800; ++n) lastColumn.push_back(n);
  EXPECT_EQ(Marked(mesh, &Mesh::inLastColumn, 800), lastColumn);
  // Corner nodes carry two flags.
  EXPECT_EQ(mesh.inFirstColumn(1) + mesh.inFirstRow(1), 2);
  EXPECT_EQ(mesh.inLastColumn(800) + mesh.inLastRow(800), 2);
}

TEST(MeshTopology, NoNodesMeansNoMesh) {
  for (int nodes : {0, -3}) {
    const Problem problem = Grid(nodes, 30, 25);
    CheckGrid(problem);
    const Mesh mesh = BuildMesh(problem);
    EXPECT_EQ(mesh.triangleCount(), 0);
    EXPECT_EQ(mesh.nodeCount(), 0);
  }
}

// Every grid a data file can hold that the check lets through, with the
// largest cell-column count it allows, has its 2 (rows - 1) triangles a
// column of cells and names only existing nodes.
TEST(MeshTopology, EveryAcceptedGridNamesOnlyItsNodes) {
  int mostTriangles = 0;
  for (int nodes = 1; nodes <= kMaxNodes; ++nodes) {
    for (int rows = 1; rows <= nodes; ++rows) {
      if (nodes % rows != 0) continue;
      const int cellColumns = nodes / rows - 1;
      const Problem problem = Grid(nodes, cellColumns, rows);
      CheckGrid(problem);
      const Mesh mesh = BuildMesh(problem);
      ASSERT_EQ(mesh.triangleCount(), 2 * (rows - 1) * cellColumns)
          << nodes << " nodes, " << rows << " rows";
      mostTriangles = std::max(mostTriangles, mesh.triangleCount());
      for (int t = 1; t <= mesh.triangleCount(); ++t) {
        const Triangle triangle = mesh.triangle(t);
        for (int corner : {triangle.corner1, triangle.corner2, triangle.corner3}) {
          ASSERT_TRUE(problem.nodes.Holds(corner))
              << "triangle " << t << " of " << nodes << " nodes, " << rows << " rows";
        }
      }
    }
  }
  EXPECT_EQ(mostTriangles, 1488);
}

struct GridCase {
  const char* name;
  int nodeCount, cellColumnCount, rowCount;
  std::vector<int> outline;
  std::optional<std::string> detail;  // none: accepted
  int offset = 0;
};

class GridCheck : public testing::TestWithParam<GridCase> {};

TEST_P(GridCheck, AcceptsOrRejectsWith201) {
  const GridCase& c = GetParam();
  Problem problem = Grid(c.nodeCount, c.cellColumnCount, c.rowCount);
  for (const int entry : c.outline) problem.outline.Append(entry);
  try {
    CheckGrid(problem);
    EXPECT_FALSE(c.detail.has_value()) << "accepted";
  } catch (const Failure& failure) {
    ASSERT_TRUE(c.detail.has_value()) << failure.detail();
    EXPECT_EQ(failure.code(), kOverCapacity);
    EXPECT_EQ(failure.detail(), *c.detail);
    EXPECT_EQ(failure.location().segment, 0x0300);
    EXPECT_EQ(failure.location().offset, c.offset);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, GridCheck,
    testing::Values(
        GridCase{"Consistent", 9, 2, 3, {1, 7, 9, 3}, std::nullopt},
        GridCase{"FewerColumnsThanNodesAllow", 12, 2, 3, {}, std::nullopt},
        GridCase{"NoNodesAnyNumbers", 0, -4, 0, {}, std::nullopt},
        GridCase{"NegativeNodeCount", -3, 2, 0, {}, std::nullopt},
        GridCase{"ZeroRows",
                 9,
                 2,
                 0,
                 {},
                 "grid check: 9 nodes in columns of 0 rows; a column needs at least 1 row"},
        GridCase{"NegativeRows",
                 9,
                 2,
                 -3,
                 {},
                 "grid check: 9 nodes in columns of -3 rows; a column needs at least 1 row"},
        GridCase{"NotWholeColumns",
                 10,
                 2,
                 3,
                 {},
                 "grid check: 10 nodes are not a whole number of columns of 3 rows"},
        GridCase{"NegativeCellColumns",
                 9,
                 -1,
                 3,
                 {},
                 "grid check: -1 columns of cells; the count must not be negative"},
        GridCase{"TooManyColumns",
                 9,
                 3,
                 3,
                 {},
                 "grid check: 3 columns of cells need 4 columns of 3 rows, 12 nodes, but there "
                 "are 9"},
        // 32767 x 2 would wrap in 16 bits and slip past the rule.
        GridCase{"ProductBeyond16Bits",
                 2,
                 32766,
                 2,
                 {},
                 "grid check: 32766 columns of cells need 32767 columns of 2 rows, 65534 nodes, "
                 "but there are 2"},
        GridCase{"OutlineEntryZero",
                 9,
                 2,
                 3,
                 {1, 2, 0},
                 "grid check: outline entry 3 is 0, but the nodes are 1..9",
                 3},
        GridCase{"OutlineEntryBeyondNodes",
                 9,
                 2,
                 3,
                 {10},
                 "grid check: outline entry 1 is 10, but the nodes are 1..9",
                 1},
        GridCase{"OutlineWithoutNodes",
                 0,
                 0,
                 0,
                 {1},
                 "grid check: outline entry 1 is 1, but there are no nodes",
                 1}),
    [](const testing::TestParamInfo<GridCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace drawdown
