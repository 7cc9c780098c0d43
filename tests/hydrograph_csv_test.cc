// The hydrograph table as Python's csv module reads it back: its columns,
// one row per point and time, names that need quotes, measured values only
// where they were given.
#include "export/hydrograph_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "export/field_csv.h"
#include "run_program.h"

namespace drawdown {
namespace {

template <typename T>
List<T> ListOf(const std::vector<T>& items) {
  List<T> list;
  for (const T& item : items) list.Append(item);
  return list;
}

// The rows Python's csv module reads from `text`, as Python writes a list
// of lists of strings.
std::string ReadBackByPython(const std::string& text) {
  const auto path = testing::MakeWorkDir("hydrograph_csv") / "hydrographs.csv";
  std::ofstream(path, std::ios::binary) << text;
  const std::string command =
      "python3 -c 'import csv, sys; print(list(csv.reader(open(sys.argv[1], newline=\"\"))))' " +
      path.string();
  const testing::ShellOutput output = testing::RunShell(command);
  return output.status == 0 ? output.text : "python3 failed: " + output.text;
}

PointCurve Curve(const std::vector<Real>& times, const std::vector<Real>& drawdown,
                 const std::vector<Real>& value) {
  return PointCurve{.times = ListOf(times), .drawdown = ListOf(drawdown), .value = ListOf(value)};
}

// Three points: a place measured at one of its two times, a point in well 1
// whose name holds a comma and quotes, and one whose name holds a line end.
Problem ThreePoints(double gradient) {
  Problem problem;
  problem.regional.gradient = gradient;
  problem.wells = ListOf<Well>({{.x = 100.0, .y = 200.0, .rate = 1.0, .radius = 0.1}});
  problem.points = ListOf<ObservationPoint>(
      {{.name = "P1", .at = {1.5, -2.0}, .measured = ListOf<MeasuredValue>({{10.0, 0.3}})},
       {.name = "well, \"north\"", .at = {0.0, 0.0}, .well = 1},
       {.name = "line\nbreak", .at = {-7.0, 1e-5}}});
  return problem;
}

List<PointCurve> ThreeCurves() {
  return ListOf<PointCurve>({Curve({1.0, 10.0}, {0.1, 0.25}, {0.85, 1.0}),
                             Curve({1.0, 10.0}, {2.0, 3.5}, {52.0, 53.5}),
                             Curve({10.0}, {0.0625}, {-3.4375})});
}

TEST(HydrographCsv, ReadsBackWithItsValueColumnWhereTheFlowHasOne) {
  const std::string text = HydrographCsv(ThreePoints(0.5), ThreeCurves());
  EXPECT_EQ(ReadBackByPython(text),
            "[['point', 'x', 'y', 'time', 'drawdown', 'value', 'measured'], "
            "['P1', '1.5', '-2', '1', '0.1', '0.85', ''], "
            "['P1', '1.5', '-2', '10', '0.25', '1', '0.3'], "
            "['well, \"north\"', '100', '200', '1', '2', '52', ''], "
            "['well, \"north\"', '100', '200', '10', '3.5', '53.5', ''], "
            "['line\\nbreak', '-7', '1e-05', '10', '0.0625', '-3.4375', '']]\n");
}

TEST(HydrographCsv, ReadsBackWithoutAValueColumnWithoutAFlow) {
  const std::string text = HydrographCsv(ThreePoints(0.0), ThreeCurves());
  EXPECT_EQ(ReadBackByPython(text),
            "[['point', 'x', 'y', 'time', 'drawdown', 'measured'], "
            "['P1', '1.5', '-2', '1', '0.1', ''], "
            "['P1', '1.5', '-2', '10', '0.25', '0.3'], "
            "['well, \"north\"', '100', '200', '1', '2', ''], "
            "['well, \"north\"', '100', '200', '10', '3.5', ''], "
            "['line\\nbreak', '-7', '1e-05', '10', '0.0625', '']]\n");
}

TEST(HydrographCsv, IsWrittenInPiecesThatMakeTheWholeText) {
  Problem problem;
  problem.points = ListOf<ObservationPoint>({{.name = "long", .at = {0.125, 0.0}}});
  PointCurve curve;
  for (int t = 1; t <= 60000; ++t) {
    curve.times.Append(0.5 * t);
    curve.drawdown.Append(1.0 / t);
    curve.value.Append(1.0 / t);
  }
  const List<PointCurve> curves = ListOf<PointCurve>({curve});
  std::string joined;
  int pieces = 0;
  WriteHydrographCsv(problem, curves, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), kFieldCsvPiece + 100);
    joined += piece;
    ++pieces;
  });
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(joined, HydrographCsv(problem, curves));
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 60001);
  EXPECT_TRUE(joined.ends_with("\nlong,0.125,0,30000,1.6666666666666667e-05,\n"))
      << joined.substr(joined.size() - 80);
}

}  // namespace
}  // namespace drawdown
