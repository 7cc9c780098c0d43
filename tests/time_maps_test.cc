// The maps of every time traced at once: the same to the bit as each time's
// traced alone on one thread, whatever the threads; a failure is the one a
// loop over the times meets first, where it would meet it; a map asked for
// by several outputs is the same for each.
#include "contours/time_maps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contours/rule_levels.h"
#include "drawdown/drawdown_field.h"
#include "input/data_file.h"
#include "model/failure.h"
#include "phases/run_phases.h"
#include "scenario/scenario_file.h"

namespace drawdown {
namespace {

// Two wells, one of them injecting, and a no-flow boundary across the
// window's top (whose cuts the fine maps make), at nine times (more than a
// data file holds, as a scenario's).
Solution NineTimes() {
  Problem problem = ReadDataBytes(
      "0\n0 1000 0 800 100 100\n500 0.001 0 0\n2\n310 420 2000\n820 620 -300\n1\n1\n"
      "357 20 17\n1\n21 17\n50 50\n4\n1 341 357 17\n3\n0.6 1.2 1.8\nNine times\n");
  problem.times = {};
  for (const double time : {0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.4, 3.0, 4.0}) {
    problem.times.Append(time);
  }
  problem.boundaries.Append(
      Boundary{.kind = BoundaryKind::kNoFlow, .a = {0.0, 700.0}, .b = {1000.0, 640.0}});
  Solution solution = PrepareSolution(std::move(problem));
  solution.field = ComputeField(solution.problem);
  FixRuleLevels(solution.problem, solution.field);
  return solution;
}

// A scenario's grid of 101 x 100 nodes 2 m apart, three wells off the nodes,
// at 26 times: 262 600 node-time values, a field for the cores.
Solution GridOfTwentySixTimes() {
  Scenario scenario = ReadScenario(
      "title = \"26 times on a grid\"\ntimes = { from = 0.05, to = 5.0, count = 26 }\n"
      "[aquifer]\ntype = \"confined\"\ntransmissivity = 500.0\nstorativity = 2e-4\n"
      "[[wells]]\nname = \"A\"\nx = 20.3\ny = 30.7\nrate = 800.0\n"
      "[[wells]]\nname = \"B\"\nx = 120.1\ny = 100.9\nrate = 500.0\n"
      "[[wells]]\nname = \"C\"\nx = 180.6\ny = 160.2\nrate = -300.0\n"
      "[grid]\nx = [0.0, 200.0]\ny = [0.0, 198.0]\nspacing = 2.0\n"
      "levels = [0.05, 0.1, 0.2, 0.5, 1.0, 2.0]\n",
      "grid.toml");
  Solution solution = PrepareSolution(std::move(scenario.problem));
  solution.field = ComputeField(solution.problem);
  return solution;
}

// How the two maps differ, "" when in nothing: every double compared as
// bits are, not within a tolerance.
std::string Difference(const MapContours& a, const MapContours& b) {
  const auto sameBits = [](double u, double v) {
    return std::bit_cast<std::uint64_t>(u) == std::bit_cast<std::uint64_t>(v);
  };
  const auto samePositions = [&sameBits](const std::vector<Position>& p,
                                         const std::vector<Position>& q) {
    if (p.size() != q.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (!sameBits(p[i].x, q[i].x) || !sameBits(p[i].y, q[i].y)) return false;
    }
    return true;
  };
  if (a.levels != b.levels) return "levels";
  if (a.lines.size() != b.lines.size() || a.bands.size() != b.bands.size()) return "counts";
  for (std::size_t k = 0; k < a.lines.size(); ++k) {
    if (a.lines[k].size() != b.lines[k].size()) return "lines of level " + std::to_string(k + 1);
    for (std::size_t n = 0; n < a.lines[k].size(); ++n) {
      if (!samePositions(a.lines[k][n], b.lines[k][n])) {
        return "line " + std::to_string(n) + " of level " + std::to_string(k + 1);
      }
    }
  }
  for (std::size_t k = 0; k < a.bands.size(); ++k) {
    if (a.bands[k].size() != b.bands[k].size()) return "pieces of band " + std::to_string(k);
    for (std::size_t n = 0; n < a.bands[k].size(); ++n) {
      if (!samePositions(a.bands[k][n], b.bands[k][n])) {
        return "piece " + std::to_string(n) + " of band " + std::to_string(k);
      }
    }
  }
  return "";
}

std::size_t Vertices(const MapContours& map) {
  std::size_t count = 0;
  for (const auto& lines : map.lines) {
    for (const Polyline& line : lines) count += line.size();
  }
  return count;
}

// ContourMap of each time in turn on one thread: the maps a loop makes.
std::vector<MapContours> MapsOneByOne(const Solution& solved, ContourSource source) {
  std::vector<MapContours> maps;
  for (int t = 1; t <= solved.problem.times.count(); ++t) {
    maps.push_back(ContourMap(solved.problem, solved.mesh, solved.field, t, source, 1));
  }
  return maps;
}

// On 2 threads the times go two at a time; on 20 all nine at once, each
// time's fine field on two threads of its own; the grid's mesh maps, of a
// field for the cores, at once too.
TEST(TimeMaps, AreEachTimesMapAloneOnOneThreadToTheBit) {
  struct Case {
    Solution (*solved)();
    ContourSource source;
  };
  for (const Case c : {Case{NineTimes, ContourSource::kFine}, Case{NineTimes, ContourSource::kMesh},
                       Case{GridOfTwentySixTimes, ContourSource::kMesh}}) {
    const Solution solved = c.solved();
    const std::string name = solved.problem.title + ", " + std::string(ContourSourceName(c.source));
    const std::vector<MapContours> expected = MapsOneByOne(solved, c.source);
    ASSERT_GT(Vertices(expected.back()), 50u) << name;
    if (c.solved == GridOfTwentySixTimes) {
      ASSERT_EQ(FieldSuitsCores(solved.problem), UsableCores() > 1) << name;
    }
    for (const int threads : {2, 20}) {
      TimeMaps maps(solved.problem, solved.mesh, solved.field, MapUses{}, threads);
      for (int t = 1; t <= solved.problem.times.count(); ++t) {
        EXPECT_EQ(Difference(maps.Map(t, c.source), expected[static_cast<std::size_t>(t - 1)]), "")
            << name << ", " << threads << " threads, time " << t;
      }
    }
  }
}

// Three outputs ask for each map: each has it whole, the last too (it takes
// the map itself), and a fourth has it traced anew.
TEST(TimeMaps, EveryOutputThatAsksHasTheWholeMap) {
  const Solution solved = NineTimes();
  const std::vector<MapContours> expected = MapsOneByOne(solved, ContourSource::kFine);
  MapUses uses;
  uses.Add(ContourSource::kFine, 3);
  TimeMaps maps(solved.problem, solved.mesh, solved.field, uses, 4);
  for (int ask = 1; ask <= 4; ++ask) {
    for (int t = 1; t <= solved.problem.times.count(); ++t) {
      EXPECT_EQ(
          Difference(maps.Map(t, ContourSource::kFine), expected[static_cast<std::size_t>(t - 1)]),
          "")
          << "ask " << ask << ", time " << t;
    }
  }
}

// What a failure says, its code and its message with the site.
std::string FailureOf(const std::function<void()>& trace) {
  try {
    trace();
  } catch (const Failure& failure) {
    return std::to_string(failure.code()) + ": " + failure.what();
  }
  return "no failure";
}

// Times 4 and 7 cannot be computed (not positive): on any threads the maps
// of times 1 to 3 are there, time 4 fails as the loop fails there, and the
// times after it are traced when asked for, time 7 failing in its turn.
TEST(TimeMaps, ATimesFailureIsMetWhenItsMapIsAskedFor) {
  Solution solved = NineTimes();
  solved.problem.times[4] = -1.0;
  solved.problem.times[7] = 0.0;
  const std::string expected = FailureOf([&solved] {
    for (int t = 1; t <= solved.problem.times.count(); ++t) {
      (void)ContourMap(solved.problem, solved.mesh, solved.field, t, ContourSource::kFine, 1);
    }
  });
  ASSERT_NE(expected.find("time is not positive"), std::string::npos) << expected;
  const auto alone = [&solved](int t) {
    return ContourMap(solved.problem, solved.mesh, solved.field, t, ContourSource::kFine, 1);
  };
  for (const int threads : {1, 3, 9}) {
    TimeMaps maps(solved.problem, solved.mesh, solved.field, MapUses{}, threads);
    for (const int t : {1, 2, 3}) {
      EXPECT_EQ(Difference(maps.Map(t, ContourSource::kFine), alone(t)), "")
          << threads << " threads, time " << t;
    }
    EXPECT_EQ(FailureOf([&maps] { (void)maps.Map(4, ContourSource::kFine); }), expected)
        << threads << " threads";
    for (const int t : {5, 6}) {
      EXPECT_EQ(Difference(maps.Map(t, ContourSource::kFine), alone(t)), "")
          << threads << " threads, time " << t;
    }
    EXPECT_EQ(FailureOf([&maps] { (void)maps.Map(7, ContourSource::kFine); }), expected)
        << threads << " threads";
  }
}

// A window 240 m across has cells of 1 m, 241 lines along each axis; one
// well off the lines adds 16 along each (2 cells of 4 each side of it, a
// quarter of a cell apart, the nearest an eighth of a cell from a plain
// line); a window without area has none.
TEST(FineGridPoints, TheWindowsLinesAndEachWellsAlongBothAxes) {
  struct Case {
    double xMax, yMax;
    bool well;  // at (120.5, 120.5)
    std::size_t points;
  };
  for (const Case c : {Case{240, 240, false, 241ul * 241}, Case{480, 240, false, 241ul * 121},
                       Case{240, 240, true, 257ul * 257}, Case{240, 0, true, 0ul}}) {
    Problem problem;
    problem.window = PlotWindow{
        .xMin = 0.0, .xMax = c.xMax, .yMin = 0.0, .yMax = c.yMax, .xStep = 10.0, .yStep = 10.0};
    if (c.well) problem.wells.Append(Well{.x = 120.5, .y = 120.5, .rate = 100.0});
    EXPECT_EQ(FineGridPoints(problem), c.points) << c.xMax << " x " << c.yMax << ", " << c.well;
  }
}

// About a million points at once between them, whatever the cores: the
// largest data file's grid (131 093 points) seven times, any grid once.
TEST(FineTimesAtOnce, AMillionPointsBetweenThem) {
  struct Case {
    std::size_t points;
    int times;
  };
  for (const Case c : {Case{0, 1 << 20}, Case{1, 1 << 20}, Case{131093, 7}, Case{1 << 19, 2},
                       Case{1 << 20, 1}, Case{(1 << 20) + 1, 1}, Case{std::size_t{1} << 40, 1}}) {
    EXPECT_EQ(FineTimesAtOnce(c.points), c.times) << c.points << " points";
  }
}

// The times at once on the threads that may allocate, each time's field on
// the rest of its share, never more than the threads in all.
TEST(SplitMapThreads, TimesAtOnceThenEachFieldsShare) {
  struct Case {
    int times, threads, allocating;
    MapThreads split;
  };
  for (const Case c : {Case{5, 15, 15, {5, 3}}, Case{1, 15, 15, {1, 15}}, Case{26, 15, 15, {15, 1}},
                       Case{5, 15, 1, {1, 15}}, Case{5, 15, 2, {2, 7}}, Case{0, 4, 4, {1, 4}},
                       Case{9, 1, 1, {1, 1}}}) {
    const MapThreads split = SplitMapThreads(c.times, c.threads, c.allocating);
    EXPECT_EQ(split.times, c.split.times) << c.times << " times, " << c.threads << " threads";
    EXPECT_EQ(split.eachField, c.split.eachField)
        << c.times << " times, " << c.threads << " threads";
  }
}

}  // namespace
}  // namespace drawdown
