// The mesh screen, the contour map screen and the key wait, drawn on the
// recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/failure.h"
#include "model/list.h"
#include "model/problem.h"
#include "screens/contour_screen.h"
#include "screens/key_wait.h"
#include "screens/mesh_screen.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

// A window of 564 x 434 metres on a 640 x 480 surface maps one metre to one
// pixel: world (x, y) lands on pixel (54 + x, 441 - y).
Operation Move(int x, int y) { return MoveToOp(54 + x, 441 - y); }
Operation Line(int x, int y) { return LineToOp(54 + x, 441 - y); }

// The four nodes of one cell, in the order of the numbering (column by
// column), and one well inside it.
struct Node {
  int x, y;
};
constexpr Node kNodes[] = {{0, 0}, {100, 100}, {100, 200}, {300, 100}, {300, 200}};

Problem TwoByTwoProblem() {
  Problem problem;
  problem.window = PlotWindow{
      .xMin = 0.0, .xMax = 564.0, .yMin = 0.0, .yMax = 434.0, .xStep = 100.0, .yStep = 100.0};
  problem.wells.Append(Well{.x = 200.0, .y = 150.0, .rate = 0.0});
  for (int n = 1; n <= 4; ++n) problem.nodes.Append(Point{kNodes[n].x, kNodes[n].y});
  problem.grid = GridNumbering{.cellColumnCount = 1, .rowCount = 2};
  return problem;
}

// A field of `times` times over the four nodes, zero but for `values` by node
// at time `t`.
Field FieldAt(int times, int t, const std::vector<double>& values) {
  Field field;
  field.wellSum = NodeTimeTable(4, times);
  field.cooperJacobRange = List<CooperJacobRange>(times);
  for (int n = 1; n <= 4; ++n) field.wellSum(n, t) = values[static_cast<std::size_t>(n - 1)];
  return field;
}

Operation MoveToNode(int n) { return Move(kNodes[n].x, kNodes[n].y); }
Operation LineToNode(int n) { return Line(kNodes[n].x, kNodes[n].y); }

const std::vector<Operation> kXCaption{JustifyOp(1, 1), TextOp(336, 460, "x in m"),
                                       JustifyOp(0, 0)};
const std::vector<Operation> kYCaption{TextStyleOp(0, 1, 1), JustifyOp(1, 1),
                                       TextOp(6, 225, "y in m"), TextStyleOp(0, 0, 1),
                                       JustifyOp(0, 0)};
const std::vector<Operation> kWellMark{JustifyOp(1, 1), TextOp(254, 291, "\x16"), JustifyOp(0, 0)};

std::vector<Operation> Join(std::initializer_list<std::vector<Operation>> parts) {
  std::vector<Operation> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What the screen drew after its frame: from the first operation that
// follows the frame's last x tick, found as the operation before `first`.
std::vector<Operation> AfterFrame(const std::vector<Operation>& operations,
                                  const Operation& first) {
  const auto at = std::find(operations.begin(), operations.end(), first);
  if (at == operations.begin() || at == operations.end()) return {};
  return {at - 1, operations.end()};
}

class Screens : public ::testing::Test {
 protected:
  Problem problem_ = TwoByTwoProblem();
  Mesh mesh_ = BuildMesh(problem_);
  RecordingSurface recorder_;
};

TEST_F(Screens, MeshScreenStrokesEverySideTwiceAndNoDiagonal) {
  DrawMeshScreen(recorder_, problem_, mesh_);
  const std::vector<Operation> grid{
      // Node 1: up to 2, right to 3.
      MoveToNode(1), LineToNode(2), MoveToNode(1), MoveToNode(1), LineToNode(3), MoveToNode(1),
      // Node 2: down to 1, right to 4.
      MoveToNode(2), MoveToNode(2), LineToNode(1), MoveToNode(2), LineToNode(4), MoveToNode(2),
      // Node 3: up to 4, left to 1.
      MoveToNode(3), LineToNode(4), MoveToNode(3), MoveToNode(3), MoveToNode(3), LineToNode(1),
      // Node 4: down to 3, left to 2.
      MoveToNode(4), MoveToNode(4), LineToNode(3), MoveToNode(4), MoveToNode(4), LineToNode(2)};
  const auto& operations = recorder_.operations();
  ASSERT_FALSE(operations.empty());
  EXPECT_EQ(operations.front().kind, Operation::Kind::kInitGraph);
  EXPECT_EQ(AfterFrame(operations, TextOp(336, 460, "x in m")),
            Join({kXCaption, kYCaption, kWellMark, grid}));
}

// Only a flag of exactly 0 lets its stroke through; the move is made anyway.
// A grid of two nodes, one column of two rows or one row of two columns:
// each node has one neighbour, and its one flag of 0 is the edge towards it.
// Every node makes its four moves, in the order last row, first row, last
// column, first column; a stroke follows only the move of a flag of 0.
TEST_F(Screens, MeshScreenStrokesOnlyWhereAFlagIsZero) {
  struct Case {
    const char* name;
    int second;  // the node of the four-node cell that is the grid's node 2
    int cellColumns, rows;
    std::vector<Operation> grid;
  };
  for (const Case& c :
       {Case{"column",
             2,
             0,
             2,
             {MoveToNode(1), LineToNode(2), MoveToNode(1), MoveToNode(1), MoveToNode(1),
              MoveToNode(2), MoveToNode(2), LineToNode(1), MoveToNode(2), MoveToNode(2)}},
        Case{"row",
             3,
             1,
             1,
             {MoveToNode(1), MoveToNode(1), MoveToNode(1), LineToNode(3), MoveToNode(1),
              MoveToNode(3), MoveToNode(3), MoveToNode(3), MoveToNode(3), LineToNode(1)}}}) {
    SCOPED_TRACE(c.name);
    Problem problem = TwoByTwoProblem();
    problem.wells = {};
    problem.nodes = {};
    problem.nodes.Append(Point{kNodes[1].x, kNodes[1].y});
    problem.nodes.Append(Point{kNodes[c.second].x, kNodes[c.second].y});
    problem.grid = GridNumbering{.cellColumnCount = c.cellColumns, .rowCount = c.rows};
    recorder_.ClearOperations();
    DrawMeshScreen(recorder_, problem, BuildMesh(problem));
    EXPECT_EQ(AfterFrame(recorder_.operations(), TextOp(336, 460, "x in m")),
              Join({kXCaption, kYCaption, c.grid}));
  }
}

TEST_F(Screens, ContourScreenDrawsInItsOrder) {
  problem_.times.Append(60.0);
  problem_.times.Append(3600.0);
  for (const int node : {1, 3, 4, 2}) problem_.outline.Append(node);
  problem_.levels.Append(5.0);
  problem_.levels.Append(15.0);
  problem_.title = "Two-by-two";
  // Time 1 stays flat, so contours can only come from the column of time 2.
  const Field field = FieldAt(2, 2, {0, 10, 10, 20});

  DrawContourScreen(recorder_, problem_, mesh_, field, 2);

  const std::vector<Operation> expected = Join({
      {JustifyOp(1, 1), TextOp(319, 473, "DRAWDOWN AROUND MULTIPLE WELLS"), JustifyOp(0, 0)},
      kXCaption,
      kYCaption,
      // The title line one step in and two steps down, the time half a step
      // in and half a step down, each with its lower edge 2 pixels lower.
      {TextOp(154, 209, "Two-by-two"), TextOp(104, 59, " 3.600E+03")},
      // The outline 1, 3, 4, 2, closed back to 1.
      {MoveToNode(1), LineToNode(3), MoveToNode(3), LineToNode(4), MoveToNode(4), LineToNode(2),
       MoveToNode(2), LineToNode(1)},
      kWellMark,
      // Triangle (1, 4, 3) sorts to 4, 3, 1; triangle (1, 2, 4) to 4, 2, 1.
      {Move(150, 125), Line(200, 100), Move(250, 175), Line(300, 150)},
      {Move(150, 125), Line(100, 150), Move(250, 175), Line(200, 200)},
  });
  const auto& operations = recorder_.operations();
  ASSERT_FALSE(operations.empty());
  EXPECT_EQ(operations.front().kind, Operation::Kind::kInitGraph);
  EXPECT_EQ(AfterFrame(operations, TextOp(319, 473, "DRAWDOWN AROUND MULTIPLE WELLS")), expected);
}

// A point inside the window is an open triangle of lines around its pixel,
// (54 + x, 441 - y), with its number at its right; one outside (here beyond
// the window's right side at x = 564, and below its bottom) draws nothing.
// Both screens draw them right after the wells' marks.
TEST_F(Screens, PointsInsideTheWindowAreMarkedWithTheirNumbers) {
  problem_.times.Append(1.0);
  problem_.points.Append(ObservationPoint{.name = "outside", .at = {600.0, 50.0}});
  problem_.points.Append(ObservationPoint{.name = "inside", .at = {100.0, 50.0}});
  problem_.points.Append(ObservationPoint{.name = "below", .at = {100.0, -10.0}});
  // Pixel (154, 391): the triangle's apex 4 above, its base 4 below.
  const std::vector<Operation> kPointMark{MoveToOp(154, 387), LineToOp(158, 395),
                                          LineToOp(150, 395), LineToOp(154, 387),
                                          TextOp(160, 395, "2")};
  const Field field = FieldAt(1, 1, {0, 0, 0, 0});
  const struct {
    const char* screen;
    std::function<void()> draw;
  } kScreens[] = {
      {"mesh", [&] { DrawMeshScreen(recorder_, problem_, mesh_); }},
      {"contours", [&] { DrawContourScreen(recorder_, problem_, mesh_, field, 1); }},
  };
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(screen.screen);
    recorder_.ClearOperations();
    screen.draw();
    const auto& operations = recorder_.operations();
    const auto well =
        std::search(operations.begin(), operations.end(), kWellMark.begin(), kWellMark.end());
    ASSERT_NE(well, operations.end());
    const auto after = well + static_cast<std::ptrdiff_t>(kWellMark.size());
    ASSERT_GE(operations.end() - after, static_cast<std::ptrdiff_t>(kPointMark.size()));
    EXPECT_EQ(std::vector<Operation>(after, after + static_cast<std::ptrdiff_t>(kPointMark.size())),
              kPointMark);
    // Only the inside point's number is written.
    EXPECT_EQ(std::count(operations.begin(), operations.end(), TextOp(160, 395, "2")), 1);
    EXPECT_EQ(std::count_if(operations.begin(), operations.end(),
                            [](const Operation& op) {
                              return op.kind == Operation::Kind::kOutTextXY &&
                                     (op.text == "1" || op.text == "3");
                            }),
              0);
  }
}

Failure FailureOf(auto&& draw) {
  try {
    draw();
  } catch (const Failure& failure) {
    return failure;
  }
  return Failure(0, {}, "none");
}

// A point too far outside the window to become a pixel fails where it is
// drawn, and the failure names the node or the triangle being drawn.
TEST_F(Screens, AFailureNamesTheNodeOrTriangleBeingDrawn) {
  problem_.wells = {};
  Problem farNode = problem_;
  farNode.nodes.Listed(4).x = 1.0e9;  // reached first by node 2's stroke to the right
  const Failure meshFailure = FailureOf([&] { DrawMeshScreen(recorder_, farNode, mesh_); });
  EXPECT_EQ(meshFailure.code(), kInvalidOperation);
  EXPECT_EQ(meshFailure.location().segment, 0x0600);
  EXPECT_EQ(meshFailure.location().offset, 2);

  Problem farCorner = problem_;
  farCorner.times.Append(1.0);
  farCorner.nodes.Listed(2).x = 1.0e9;  // a corner of triangle 2 only
  farCorner.levels.Append(5.0);
  const Field field = FieldAt(1, 1, {0, 10, 10, 20});
  const Failure contourFailure =
      FailureOf([&] { DrawContourScreen(recorder_, farCorner, mesh_, field, 1); });
  EXPECT_EQ(contourFailure.code(), kInvalidOperation);
  EXPECT_EQ(contourFailure.location().segment, 0x0701);
  EXPECT_EQ(contourFailure.location().offset, 2);
}

// Reports no key for a few polls, then hands out its keys one by one.
class SlowKeyboard final : public Keyboard {
 public:
  explicit SlowKeyboard(std::string keys) : keys_(std::move(keys)) {}
  bool KeyPressed() override {
    ++polls_;
    return polls_ % 3 == 0;
  }
  char ReadKey() override { return keys_.at(read_++); }
  int polls() const { return polls_; }
  std::size_t read() const { return read_; }

 private:
  std::string keys_;
  int polls_ = 0;
  std::size_t read_ = 0;
};

struct KeyCase {
  std::string name;
  std::string keys;
  std::vector<KeyWait> waits;  // one result per key wait
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class WaitForKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WaitForKeyTest, ReadsOneCharacterPerWaitAndClosesTheSurface) {
  const KeyCase& c = GetParam();
  RecordingSurface recorder;
  SlowKeyboard keyboard(c.keys);
  for (std::size_t i = 0; i < c.waits.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(WaitForKey(recorder, keyboard), c.waits[i]);
    EXPECT_EQ(keyboard.read(), i + 1);
    EXPECT_EQ(keyboard.polls(), static_cast<int>(3 * (i + 1)));
    EXPECT_EQ(recorder.operations().size(), i + 1);
    EXPECT_EQ(recorder.operations().back().kind, Operation::Kind::kCloseGraph);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WaitForKeyTest,
    ::testing::Values(
        KeyCase{"Escape", "\x1b", {KeyWait::kEscape}}, KeyCase{"Letter", "a", {KeyWait::kGoOn}},
        KeyCase{"Enter", "\r", {KeyWait::kGoOn}},
        // A cursor key: its 0 leaves one screen, its scan code the next.
        KeyCase{"CursorKey", std::string("\0H", 2), {KeyWait::kGoOn, KeyWait::kGoOn}},
        // A scan code of 27 ends the run at the second wait.
        KeyCase{"ScanCodeEscape", std::string("\0\x1b", 2), {KeyWait::kGoOn, KeyWait::kEscape}}),
    [](const ::testing::TestParamInfo<KeyCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace drawdown
