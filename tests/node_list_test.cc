#include "model/node_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace drawdown {
namespace {

// Three columns from x = 0 to 1 and four rows from y = 10 to 10.3: the
// steps 0.5 and 0.1, of which 0.1 is no double, so each node must be
// computed from the axis's ends as k / (count - 1) of the way, the last one
// exactly the far end.
NodeList ThreeByFour() {
  return NodeList::Lattice(LatticeAxis{.first = 0.0, .last = 1.0, .count = 3},
                           LatticeAxis{.first = 10.0, .last = 10.3, .count = 4});
}

std::vector<double> Xs(const NodeList& nodes) {
  std::vector<double> xs;
  for (const Point& node : nodes) xs.push_back(node.x.value());
  return xs;
}

std::vector<double> Ys(const NodeList& nodes) {
  std::vector<double> ys;
  for (const Point& node : nodes) ys.push_back(node.y.value());
  return ys;
}

TEST(NodeList, LatticeNumbersColumnByColumn) {
  const NodeList nodes = ThreeByFour();
  ASSERT_EQ(nodes.count(), 12);
  EXPECT_TRUE(nodes.Holds(12));
  EXPECT_FALSE(nodes.Holds(13));
  EXPECT_FALSE(nodes.Holds(0));
  EXPECT_EQ(Xs(nodes), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
  const double y1 = 10.0 + (10.3 - 10.0) * 1.0 / 3.0;
  const double y2 = 10.0 + (10.3 - 10.0) * 2.0 / 3.0;
  EXPECT_EQ(Ys(nodes),
            (std::vector<double>{10.0, y1, y2, 10.3, 10.0, y1, y2, 10.3, 10.0, y1, y2, 10.3}));
  EXPECT_EQ(nodes[7].x.value(), 0.5);
  EXPECT_EQ(nodes[7].y.value(), y2);
}

// A change to a lattice's node, or a node more, lists the lattice first:
// every other node keeps its place.
TEST(NodeList, ChangedLatticeIsListed) {
  NodeList changed = ThreeByFour();
  changed.Listed(5).x = 7.0;
  NodeList appended = ThreeByFour();
  appended.Append(Point{.x = -1.0, .y = -2.0});
  const NodeList lattice = ThreeByFour();
  std::vector<double> xs = Xs(lattice);
  xs[4] = 7.0;
  EXPECT_EQ(Xs(changed), xs);
  EXPECT_EQ(Ys(changed), Ys(lattice));
  ASSERT_EQ(appended.count(), 13);
  EXPECT_EQ(appended[13].y.value(), -2.0);
  EXPECT_EQ(appended[12].x.value(), 1.0);
}

TEST(NodeList, ListedNodesAsGiven) {
  List<Point> points;
  points.Append(Point{.x = 3.0, .y = 4.0});
  points.Append(Point{.x = 5.0, .y = 6.0});
  const NodeList nodes = points;
  EXPECT_EQ(Xs(nodes), (std::vector<double>{3.0, 5.0}));
  EXPECT_EQ(Ys(nodes), (std::vector<double>{4.0, 6.0}));
  EXPECT_TRUE(NodeList().empty());
}

}  // namespace
}  // namespace drawdown
