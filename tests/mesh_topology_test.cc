#include "mesh/mesh_topology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "mesh/grid_check.h"
#include "model/failure.h"
#include "model/model.h"

namespace drawdown {
namespace {

using Nodes = std::vector<int>;
using Corners = std::vector<std::vector<int>>;

class MeshTopology : public testing::Test {
 protected:
  void SetUp() override { model = Model{}; }

  static void SetGrid(int nodeCount, int cellColumnCount, int rowCount) {
    model.nodeCount = static_cast<Integer>(nodeCount);
    model.cellColumnCount = static_cast<Integer>(cellColumnCount);
    model.rowCount = static_cast<Integer>(rowCount);
  }

  // Triangles firstTriangle..lastTriangle as corner lists.
  static Corners TriangleList(int firstTriangle, int lastTriangle) {
    Corners corners;
    for (int t = firstTriangle; t <= lastTriangle; ++t) {
      const Triangle& triangle = model.triangles[t];
      corners.push_back({triangle.corner1, triangle.corner2, triangle.corner3});
    }
    return corners;
  }

  // The nodes whose flag is set; fails on a value other than 0 or 1.
  static Nodes Marked(const List<Integer, kMaxNodes>& flag) {
    Nodes nodes;
    for (int n = 1; n <= model.nodeCount; ++n) {
      EXPECT_TRUE(flag[n] == 0 || flag[n] == 1) << "node " << n;
      if (flag[n] == 1) nodes.push_back(n);
    }
    return nodes;
  }
};

TEST_F(MeshTopology, ThreeByThreeGrid) {
  SetGrid(9, 2, 3);
  BuildMeshTopology();
  EXPECT_EQ(model.triangleCount, 8);
  EXPECT_EQ(
      TriangleList(1, 8),
      (Corners{
          {1, 5, 4}, {1, 2, 5}, {2, 6, 5}, {2, 3, 6}, {4, 8, 7}, {4, 5, 8}, {5, 9, 8}, {5, 6, 9}}));
  EXPECT_EQ(Marked(model.inFirstColumn), (Nodes{1, 2, 3}));
  EXPECT_EQ(Marked(model.inLastColumn), (Nodes{7, 8, 9}));
  EXPECT_EQ(Marked(model.inFirstRow), (Nodes{1, 4, 7}));
  EXPECT_EQ(Marked(model.inLastRow), (Nodes{3, 6, 9}));
}

TEST_F(MeshTopology, TwoByTwoGrid) {
  SetGrid(4, 1, 2);
  BuildMeshTopology();
  EXPECT_EQ(model.triangleCount, 2);
  EXPECT_EQ(TriangleList(1, 2), (Corners{{1, 4, 3}, {1, 2, 4}}));
  EXPECT_EQ(Marked(model.inFirstRow), (Nodes{1, 3}));
  EXPECT_EQ(Marked(model.inLastRow), (Nodes{2, 4}));
}

TEST_F(MeshTopology, SingleRowHasNoTriangles) {
  SetGrid(4, 3, 1);
  BuildMeshTopology();
  EXPECT_EQ(model.triangleCount, 0);
  EXPECT_EQ(Marked(model.inFirstRow), (Nodes{1, 2, 3, 4}));
  EXPECT_EQ(Marked(model.inLastRow), (Nodes{1, 2, 3, 4}));
  EXPECT_EQ(Marked(model.inFirstColumn), (Nodes{1}));
  EXPECT_EQ(Marked(model.inLastColumn), (Nodes{4}));
}

// 800 rows also show that nothing is written past the triangle list, where
// the flags lie.
TEST_F(MeshTopology, SingleColumnHasNoTriangles) {
  for (int rows : {5, 800}) {
    SetGrid(rows, 0, rows);
    BuildMeshTopology();
    EXPECT_EQ(model.triangleCount, 0);
    Nodes all;
    for (int n = 1; n <= rows; ++n) all.push_back(n);
    EXPECT_EQ(Marked(model.inFirstColumn), all);
    EXPECT_EQ(Marked(model.inLastColumn), all);
    EXPECT_EQ(Marked(model.inFirstRow), (Nodes{1}));
    EXPECT_EQ(Marked(model.inLastRow), (Nodes{rows}));
  }
}

TEST_F(MeshTopology, FullGridOf800Nodes) {
  SetGrid(800, 31, 25);
  BuildMeshTopology();
  EXPECT_EQ(model.triangleCount, 1488);
  EXPECT_EQ(TriangleList(1, 1), (Corners{{1, 27, 26}}));
  EXPECT_EQ(TriangleList(1487, 1488), (Corners{{774, 800, 799}, {774, 775, 800}}));
  Nodes lastColumn;
  for (int n = 776; n <= 800; ++n) lastColumn.push_back(n);
  EXPECT_EQ(Marked(model.inLastColumn), lastColumn);
  // Corner nodes carry two flags.
  EXPECT_EQ(model.inFirstColumn[1] + model.inFirstRow[1], 2);
  EXPECT_EQ(model.inLastColumn[800] + model.inLastRow[800], 2);
}

TEST_F(MeshTopology, FlagsOfAnEarlierGridAreCleared) {
  for (int n = 1; n <= 9; ++n) model.inLastRow[n] = model.inFirstColumn[n] = 1;
  SetGrid(9, 2, 3);
  BuildMeshTopology();
  EXPECT_EQ(Marked(model.inLastRow), (Nodes{3, 6, 9}));
  EXPECT_EQ(Marked(model.inFirstColumn), (Nodes{1, 2, 3}));
}

TEST_F(MeshTopology, NoNodesMeansNoTriangles) {
  SetGrid(0, 30, 25);
  CheckGrid();
  BuildMeshTopology();
  EXPECT_EQ(model.triangleCount, 0);
  EXPECT_EQ(model.triangles[1].corner1, 0);
}

// Every grid of at most 800 nodes that the check lets through, with the
// largest cell-column count it allows, stays inside the triangle list and
// names only existing nodes.
TEST_F(MeshTopology, EveryAcceptedGridFitsTheStore) {
  int mostTriangles = 0;
  for (int nodes = 1; nodes <= kMaxNodes; ++nodes) {
    for (int rows = 1; rows <= nodes; ++rows) {
      if (nodes % rows != 0) continue;
      SetGrid(nodes, nodes / rows - 1, rows);
      CheckGrid();
      BuildMeshTopology();
      ASSERT_LE(model.triangleCount, kMaxTriangles) << nodes << " nodes, " << rows << " rows";
      mostTriangles = std::max(mostTriangles, static_cast<int>(model.triangleCount));
      for (int t = 1; t <= model.triangleCount; ++t) {
        for (int corner :
             {model.triangles[t].corner1, model.triangles[t].corner2, model.triangles[t].corner3}) {
          ASSERT_TRUE(corner >= 1 && corner <= nodes)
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

class GridCheck : public MeshTopology, public testing::WithParamInterface<GridCase> {};

TEST_P(GridCheck, AcceptsOrRejectsWith201) {
  const GridCase& c = GetParam();
  SetGrid(c.nodeCount, c.cellColumnCount, c.rowCount);
  model.outlineCount = static_cast<Integer>(c.outline.size());
  for (std::size_t i = 0; i < c.outline.size(); ++i) {
    model.outlineNodes[static_cast<int>(i) + 1] = static_cast<Integer>(c.outline[i]);
  }
  try {
    CheckGrid();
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
