// Problems of any size: the memory a run would need, refused before any work
// when it is too much; the grid lines a dense grid's mesh screen draws; the
// field's CSV in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawdown/drawdown_field.h"
#include "export/field_csv.h"
#include "mesh/grid_check.h"
#include "mesh/grid_lines.h"
#include "mesh/mesh_topology.h"
#include "model/failure.h"
#include "model/problem.h"
#include "model/run_size.h"
#include "phases/run_phases.h"
#include "scenario/scenario_file.h"
#include "screens/mesh_screen.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

Failure FailureOf(auto&& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure;
  }
  return Failure(0, {}, "none");
}

// A node: 16 bytes of position, a regional part of 8 and an aquifer flag of
// 1 (the mesh is computed, not stored); a node at a time 8 (the one table);
// a time 132 KiB (135 168 bytes) for its screen ahead.
TEST(RunSize, BytesOfTheTablesTheMeshAndTheScreens) {
  struct Case {
    std::int64_t nodes, times;
    std::uint64_t bytes;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 0, 25}, Case{0, 1, 135168}, Case{1, 1, 25 + 8 + 135168},
        // The large benchmark: 1001 x 1001 nodes, 20 times.
        Case{1002001, 20, 25050025ULL + 160320160ULL + 2703360ULL},
        Case{4000000000LL, 4000000000LL, UINT64_MAX}}) {
    EXPECT_EQ(RunBytes(c.nodes, c.times), c.bytes) << c.nodes << " x " << c.times;
  }
}

// 65 071 166 nodes at one time take 2 bytes less than 2^31, the most a run
// may use (33 bytes a node and 135 168 for the time); one node more is 31 over.
TEST(RunSize, RefusedJustAboveTheLimitWithItsSize) {
  EXPECT_NO_THROW(RefuseOversizedRun(65071166, 1));
  EXPECT_EQ(FailureOf([] { RefuseOversizedRun(65071167, 1); }).code(), kOutOfMemory);
  // 4e6 x 25 + 4e8 x 8 + 100 x 135168 = 3 313 516 800 bytes, 3.09 GiB.
  const Failure failure = FailureOf([] { RefuseOversizedRun(4000000, 100); });
  EXPECT_EQ(failure.code(), kOutOfMemory);
  EXPECT_EQ(failure.detail(),
            "the field of 4 000 000 nodes × 100 times needs 3.1 GiB, more than the 2 GiB a run "
            "may use");
  // With the fewest nodes, 4: 100 + 15 883 x 135 200 bytes fit, one time more does not.
  EXPECT_NO_THROW(RefuseOversizedTimes(15883));
  EXPECT_EQ(FailureOf([] { RefuseOversizedTimes(15884); }).code(), kOutOfMemory);
  EXPECT_EQ(FailureOf([] { RefuseOversizedTimes(100000); }).detail(),
            "100 000 times need at least 12.6 GiB, more than the 2 GiB a run may use");
}

// Refused before the grid check, which would fail this grid (no rows) with
// 201: the tables are not made, and the location is that of no phase.
TEST(RunSize, PrepareSolutionRefusesBeforeTheGridCheck) {
  Problem problem;
  problem.nodes = List<Point>(4000000);
  problem.times = List<Real>(100);
  problem.grid = GridNumbering{.cellColumnCount = 1, .rowCount = 0};
  const Failure failure = FailureOf([&] { PrepareSolution(std::move(problem)); });
  EXPECT_EQ(failure.code(), kOutOfMemory);
  EXPECT_EQ(failure.location().segment, 0);
  EXPECT_NE(failure.detail().find("4 000 000 nodes × 100 times"), std::string::npos)
      << failure.detail();
}

// On the 640 x 480 screen's 564 x 434 pixels of plot: a data file's densest
// grids (800 nodes in 2 rows, or in 2 columns of 400) draw every line; the
// step is the least of 2, 5, 10, 20, … that leaves 4 pixels between lines.
TEST(GridLines, StepOnlyWhereCellsOutnumberThePixels) {
  struct Case {
    int cellColumns, rows, step;
  };
  for (const Case& c :
       {Case{399, 2, 1}, Case{1, 400, 1}, Case{564, 435, 1}, Case{565, 2, 5}, Case{1, 436, 5},
        Case{1000, 1001, 10}, Case{2000, 2, 20}, Case{100000, 2, 1000}, Case{1, 2, 1}}) {
    const GridNumbering grid{.cellColumnCount = c.cellColumns, .rowCount = c.rows};
    EXPECT_EQ(GridLineStep(grid, 564, 434), c.step) << c.cellColumns << " x " << c.rows - 1;
  }
  // A picture without room thins nothing.
  EXPECT_EQ(GridLineStep(GridNumbering{.cellColumnCount = 1000, .rowCount = 2}, -5, 434), 1);
  EXPECT_EQ(ThinnedLinesCaption(2), "every 2nd grid line drawn");
  EXPECT_EQ(ThinnedLinesCaption(50), "every 50th grid line drawn");
}

Solution GridOf(int columns, int rows) {
  const std::string toml =
      "times = [1.0]\n[aquifer]\ntype = \"confined\"\n"
      "transmissivity = 1.0\nstorativity = 1.0\n"
      "[[wells]]\nname = \"W\"\nx = 0.5\ny = 0.5\nrate = 1.0\n"
      "[grid]\nx = [0.0, " +
      std::to_string(columns - 1) + ".0]\ny = [0.0, " + std::to_string(rows - 1) +
      ".0]\ncolumns = " + std::to_string(columns) + "\nrows = " + std::to_string(rows) + "\n";
  return PrepareSolution(ReadScenario(toml, "grid.toml").problem);
}

struct Drawn {
  int lines = 0;          // LineTo after the well's mark
  std::string titleText;  // the title strip's text, if any
};

Drawn DrawnMeshScreen(const Solution& solution) {
  RecordingSurface recorder;
  DrawMeshScreen(recorder, solution.problem, solution.mesh);
  const auto& operations = recorder.operations();
  Drawn drawn;
  const auto markAt = std::find_if(operations.begin(), operations.end(), [](const Operation& op) {
    return op.kind == Operation::Kind::kOutTextXY && op.text == "\x16";
  });
  drawn.lines = static_cast<int>(std::count_if(markAt, operations.end(), [](const Operation& op) {
    return op.kind == Operation::Kind::kLineTo;
  }));
  for (const Operation& op : operations) {
    if (op.kind == Operation::Kind::kOutTextXY && op.b == 473) drawn.titleText = op.text;
  }
  return drawn;
}

// 565 columns of 2 nodes, 564 cells: every side stroked from both ends, 2 x
// (565 + 2 x 564) = 3386 lines, and no title. 566 columns, 565 cells: every
// 5th column line (114 of 1 side), the bottom row (565 sides) and the
// outline (2 x 566 sides), 1811 lines, and the title says so.
TEST(GridLines, TheMeshScreenOfADenseGridDrawsEveryNthLineAndSaysSo) {
  const Drawn full = DrawnMeshScreen(GridOf(565, 2));
  EXPECT_EQ(full.lines, 3386);
  EXPECT_EQ(full.titleText, "");
  const Drawn thinned = DrawnMeshScreen(GridOf(566, 2));
  EXPECT_EQ(thinned.lines, 114 + 565 + 1132);
  EXPECT_EQ(thinned.titleText, "EVERY 5TH GRID LINE DRAWN");
}

// The pieces add up to the whole table, each ending on a row's end, none
// much beyond the size of a piece.
TEST(FieldCsvPieces, AddUpToTheTableInPiecesOfBoundedSize) {
  Solution solution = GridOf(200, 100);
  solution.field = ComputeField(solution.problem);
  std::vector<std::size_t> sizes;
  std::string joined;
  WriteFieldCsv(solution.problem, solution.field, [&](std::string_view piece) {
    sizes.push_back(piece.size());
    joined += piece;
    EXPECT_EQ(piece.back(), '\n');
  });
  EXPECT_EQ(joined, FieldCsv(solution.problem, solution.field));
  ASSERT_GE(sizes.size(), 1U);
  for (const std::size_t size : sizes) EXPECT_LT(size, kFieldCsvPiece + 200);
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 1 + 200 * 100);
}

// A table large enough to be made on threads, with every 7th node beyond a
// boundary (no row): on any number of threads, the text of one thread, in
// pieces of bounded size that end on a row's end. 3 threads cut the rows
// into shares that end nowhere near a round's or a piece's end.
TEST(FieldCsvPieces, OnThreadsTheSameTextAsOnOne) {
  Solution solution = GridOf(700, 400);
  ASSERT_GE(solution.problem.nodes.count(), kFieldCsvRowsOnCores);
  solution.field = ComputeField(solution.problem);
  solution.field.inAquifer = List<std::uint8_t>(solution.problem.nodes.count());
  for (int n = 1; n <= solution.problem.nodes.count(); ++n) {
    solution.field.inAquifer[n] = n % 7 == 0 ? 0 : 1;
  }
  std::string serial;
  WriteFieldCsv(solution.problem, solution.field, [&](std::string_view piece) { serial += piece; });
  EXPECT_EQ(std::count(serial.begin(), serial.end(), '\n'), 1 + 280000 - 40000);
  for (const int threads : {2, 3, 16}) {
    SCOPED_TRACE(threads);
    std::string joined;
    std::size_t largest = 0;
    bool rowEnds = true;
    WriteFieldCsv(
        solution.problem, solution.field,
        [&](std::string_view piece) {
          joined += piece;
          largest = std::max(largest, piece.size());
          rowEnds = rowEnds && !piece.empty() && piece.back() == '\n';
        },
        threads);
    EXPECT_TRUE(joined == serial);
    EXPECT_TRUE(rowEnds);
    EXPECT_LT(largest, kFieldCsvPiece + 200);
  }
}

}  // namespace
}  // namespace drawdown
