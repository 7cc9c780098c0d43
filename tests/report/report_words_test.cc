// The words, numbers and furniture around the report's maps, as poppler's
// readers find them: what the legend names, in which units, how far the
// Cooper-Jacob line strays (counted here from u = r² S / (4 T t)), why a map
// shows no line, coordinates in full, the north arrow, the wells' names and
// the title block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "drawdown/drawdown_field.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "platform/golden_image.h"
#include "report/report.h"
#include "run_program.h"
#include "scenario/scenario_file.h"

namespace drawdown {
namespace {

namespace fs = std::filesystem;

// 21 x 17 nodes 50 m apart from (0, 0), a confined aquifer (T 500, S 0.001),
// wells at (310, 420) pumping 2000 and (820, 620) injecting 300, one time.
std::string TwoWells(const std::string& gradient, const std::string& time,
                     const std::string& levels) {
  return "0\n0 1000 0 800 100 100\n500 0.001 " + gradient +
         " 0\n2\n310 420 2000\n820 620 -300\n1\n" + time +
         "\n357 20 17\n1\n21 17\n50 50\n5\n1 341 349 187 17\n" + levels + "\nTwo wells\n";
}

struct Computed {
  Problem problem;
  Mesh mesh;
  Field field;
};

Computed Computing(Problem problem) {
  CheckGrid(problem);
  Mesh mesh = BuildMesh(problem);
  Field field = ComputeField(problem);
  return {std::move(problem), mesh, std::move(field)};
}

Computed FromData(const std::string& text) { return Computing(ReadDataBytes(text)); }
Computed FromScenario(const std::string& text) {
  return Computing(ReadScenario(text, "words.toml").problem);
}

// The report in `format` written into a fresh folder `name`.
fs::path Write(const Computed& computed, const std::string& name, ReportFormat format) {
  fs::path dir = testing::MakeWorkDir(name);
  for (const ReportFile& file : RenderReport(format, "words", "words.dat", computed.problem,
                                             computed.mesh, computed.field, ContourSource::kFine)) {
    std::ofstream(dir / file.name, std::ios::binary) << file.bytes;
  }
  return dir;
}

fs::path WritePdf(const Computed& computed, const std::string& name) {
  return Write(computed, name, ReportFormat::kPdf) / "words-report.pdf";
}

// The PDF's text, every run of spaces as one; `page` 0 for every page.
std::string PdfText(const fs::path& pdf, int page = 0) {
  const std::string pages =
      page == 0 ? "" : " -f " + std::to_string(page) + " -l " + std::to_string(page);
  const std::string text =
      testing::ShellText("pdftotext -layout" + pages + " '" + pdf.string() + "' -");
  return std::regex_replace(text, std::regex(" +"), " ");
}

bool Has(const std::string& text, const std::string& words) {
  return text.find(words) != std::string::npos;
}

// A scenario of 5 x 5 nodes 50 ft apart, in feet and minutes, one well and
// one point; `top` goes at the file's top, `more` at its end.
std::string FeetScenario(const std::string& top, const std::string& more) {
  return top + R"(title = "Feet"
times = [30.0]
[units]
length = "ft"
time = "min"
rate = "gpm"
[aquifer]
type = "confined"
transmissivity = 3.5
storativity = 1.5e-4
[[wells]]
name = "Farm well"
x = 75.0
y = 80.0
rate = 250.0
[[points]]
name = "P1"
x = 150.0
y = 150.0
[grid]
x = [0.0, 200.0]
y = [0.0, 200.0]
spacing = 50.0
levels = [1.0, 2.0]
)" + more;
}

constexpr char kRegionalFlow[] = "[regional_flow]\ngradient = 0.002\ndirection = 135.0\n";

// The legend names what the maps contour, in the problem's length unit, and
// the header the time in its time unit.
TEST(ReportWords, TheLegendNamesWhatIsDrawnInTheProblemsUnits) {
  struct Case {
    const char* name;
    Computed computed;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      {"drawdown",
       FromData(TwoWells("0", "1", "3\n0.6 1.2 1.8")),
       {"Drawdown in m", "after t = 1 (the time unit of the data file)"},
       {"gradient × x", "Head change", "Value in m"}},
      {"with gradient",
       FromData(TwoWells("0.001", "1", "3\n0.6 1.2 1.8")),
       {"Drawdown + gradient × x in m", "Value (drawdown + gradient × x)"},
       {"Head change", "Value in m"}},
      {"head change",
       FromScenario(FeetScenario("map = \"value\"\n", kRegionalFlow)),
       {"Head change in ft", "a fall positive: drawdown + regional flow", "after t = 30 min"},
       {"Drawdown in", "in m", "Value in"}},
      {"drawdown without the flow",
       FromScenario(FeetScenario("", kRegionalFlow)),
       {"Drawdown in ft", "of the wells, without the regional flow", "after t = 30 min"},
       {"Head change", "in m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string map = PdfText(WritePdf(c.computed, std::string("words-legend-") + c.name), 2);
    for (const char* words : c.present) EXPECT_TRUE(Has(map, words)) << words << "\n" << map;
    for (const char* words : c.absent) EXPECT_FALSE(Has(map, words)) << words << "\n" << map;
  }
}

// A scenario in feet and minutes says so on every page: axes, scale bar,
// tables (its rates turned into cubic feet a minute) and the curves' axes.
TEST(ReportWords, AScenariosUnitsOnEveryPage) {
  const fs::path pdf = WritePdf(FromScenario(FeetScenario("", "")), "words-units");
  const std::string mesh = PdfText(pdf, 1);
  // 250 US gallons a minute are 250 × 231 / 1728 cubic feet a minute.
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.6g", 250.0 * 231.0 / 1728.0);
  const std::vector<std::string> inputs{"transmissivity T 3.5 ft²/min",
                                        "x 75 ft, y 80 ft, rate " + std::string(rate) + " ft³/min",
                                        "times in min 30",
                                        "contour levels in ft 1, 2",
                                        "x in ft",
                                        "y in ft",
                                        "correction factor 1/b 0 per ft"};
  for (const std::string& words : inputs) {
    EXPECT_TRUE(Has(mesh, words)) << words << "\n" << mesh;
  }
  const std::string map = PdfText(pdf, 2);
  for (const char* words : {"x in ft", "y in ft", "Drawdown in ft", "(75, 80) ft"}) {
    EXPECT_TRUE(Has(map, words)) << words << "\n" << map;
  }
  const std::string curves = PdfText(pdf, 3);
  EXPECT_TRUE(Has(curves, "Time in min, logarithmic scale")) << curves;
  // The drawdown axis's title runs upwards; its words come out one a line.
  EXPECT_TRUE(Has(testing::ShellText("pdftotext -raw -f 3 -l 3 '" + pdf.string() + "' -"), "ft\n"));
  for (const std::string& page : {mesh, map, curves}) {
    EXPECT_FALSE(Has(page, " m ")) << page;
    EXPECT_FALSE(Has(page, "data file)")) << page;
  }
}

// u of each node-well pair of the two wells' grid at time t, by its
// definition: how many lie above 0.05 and at 0.5625 or above.
struct Counts {
  int aboveFiveHundredths = 0;
  int notPositive = 0;
};
Counts CountU(double time) {
  const double wells[][2] = {{310, 420}, {820, 620}};
  Counts counts;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 16; ++j) {
      for (const auto& w : wells) {
        const double r2 = std::pow(50.0 * i - w[0], 2) + std::pow(50.0 * j - w[1], 2);
        const double u = r2 * 0.001 / (4 * 500 * time);
        // The fixture's times keep every u clear of the limits.
        EXPECT_GT(std::fabs(u - 0.05), 1e-6);
        EXPECT_GT(std::fabs(u - 0.5625), 1e-6);
        counts.aboveFiveHundredths += u > 0.05 ? 1 : 0;
        counts.notPositive += u >= 0.5625 ? 1 : 0;
      }
    }
  }
  return counts;
}

// With the Cooper-Jacob line each map counts the pairs beyond its range at
// its time and names the exact solution; with the Theis solution it does not.
TEST(ReportWords, CooperJacobMapsCountThePairsBeyondTheLinesRange) {
  for (const double time : {0.3, 0.7}) {
    SCOPED_TRACE(time);
    char text[32];
    std::snprintf(text, sizeof text, "%g", time);
    const Counts counts = CountU(time);
    ASSERT_GT(counts.notPositive, 0);
    const fs::path pdf = WritePdf(FromData(TwoWells("0", text, "3\n0.6 1.2 1.8")),
                                  std::string("words-range-") + text);
    const std::string map = PdfText(pdf, 2);
    EXPECT_TRUE(Has(map, "u > 0.05 (error over 2 %) at " +
                             std::to_string(counts.aboveFiveHundredths) +
                             " of 714 node–well pairs"))
        << counts.aboveFiveHundredths << "\n"
        << map;
    EXPECT_TRUE(Has(map, "u ≥ 0.5625 (term ≤ 0) at " + std::to_string(counts.notPositive) + ";"))
        << counts.notPositive << "\n"
        << map;
    EXPECT_TRUE(Has(map, "--well-function theis")) << map;
  }
  Computed theis = FromData(TwoWells("0", "1", "3\n0.6 1.2 1.8"));
  theis.problem.method.wellFunction = WellFunction::kTheis;
  theis.field = ComputeField(theis.problem);
  const std::string map = PdfText(WritePdf(theis, "words-range-theis"), 2);
  EXPECT_FALSE(Has(map, "node–well pairs")) << map;
}

// The Cooper-Jacob drawdown of the two wells at (x, y) after one day.
double DrawdownAt(double x, double y) {
  const double wells[][3] = {{310, 420, 2000}, {820, 620, -300}};
  double sum = 0;
  for (const auto& w : wells) {
    const double r2 = (x - w[0]) * (x - w[0]) + (y - w[1]) * (y - w[1]);
    sum += w[2] / (4 * 3.14 * 500) * std::log(2.25 * 500 * 1 / (r2 * 0.001));
  }
  return sum;
}

// A map that no level reaches says so, with the lowest and the highest
// drawdown of its nodes; one that a level reaches does not.
TEST(ReportWords, AMapWithoutLinesSaysWhyWithItsLowestAndHighestValue) {
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 16; ++j) {
      low = std::min(low, DrawdownAt(50.0 * i, 50.0 * j));
      high = std::max(high, DrawdownAt(50.0 * i, 50.0 * j));
    }
  }
  const fs::path pdf = WritePdf(FromData(TwoWells("0", "1", "3\n-5 10 20")), "words-blank");
  // In the order drawn, where a wrapped sentence's lines follow each other.
  const std::string map = testing::ShellText("pdftotext -raw -f 2 -l 2 '" + pdf.string() + "' -");
  const std::regex sentence(
      "No contour level is reached at this time: the drawdown lies between ([-0-9.e+]+) m and\\s+"
      "([-0-9.e+]+) m at every node");
  std::smatch match;
  const std::string joined = std::regex_replace(map, std::regex("\n"), " ");
  ASSERT_TRUE(std::regex_search(joined, match, sentence)) << map;
  EXPECT_NEAR(std::stod(match[1]), low, 1e-5 * std::fabs(low));
  EXPECT_NEAR(std::stod(match[2]), high, 1e-5 * std::fabs(high));
  const std::string lined =
      PdfText(WritePdf(FromData(TwoWells("0", "1", "3\n-5 1 20")), "words-lined"), 2);
  EXPECT_FALSE(Has(lined, "No contour level")) << lined;
}

// At UTM eastings and northings every coordinate is written in full: the
// well's northing to its tenth of a metre, the ticks as whole numbers, and
// no number anywhere with an exponent.
TEST(ReportWords, UtmCoordinatesInFullWithoutAnExponent) {
  const Computed utm = FromScenario(R"(times = [1.0]
[aquifer]
type = "confined"
transmissivity = 500.0
storativity = 2e-4
[[wells]]
name = "DW1"
x = 564820.25
y = 5933433.7
rate = 1800.0
[[points]]
name = "OW1"
x = 564900.5
y = 5933100.0
[regional_flow]
gradient = 0.001
direction = 135.0
reference = [565000.0, 5933000.0]
[grid]
x = [564400.0, 565600.0]
y = [5932500.0, 5933500.0]
spacing = 100.0
levels = [0.5, 1.0]
)");
  const fs::path pdf = WritePdf(utm, "words-utm");
  const std::string text = PdfText(pdf);
  for (const char* words :
       {"x 564820.25 m, y 5933433.7 m", "(564820.25, 5933433.7) m", "(564900.5, 5933100) m",
        "x 565000 m, y 5933000 m", "5933000", "565000"}) {
    EXPECT_TRUE(Has(text, words)) << words << "\n" << text;
  }
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]e[-+]?[0-9]"))) << text;
  // The x axis's labels keep clear of each other: their boxes do not touch.
  const std::string boxes =
      testing::ShellText("pdftotext -bbox -f 2 -l 2 '" + pdf.string() + "' -");
  const std::regex tick(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"[0-9.]+\">(56[0-9]{4})</word>");
  std::vector<std::pair<double, double>> spans;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), tick);
       it != std::sregex_iterator(); ++it) {
    spans.emplace_back(std::stod((*it)[1]), std::stod((*it)[3]));
  }
  ASSERT_GE(spans.size(), 3U) << boxes;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    EXPECT_GT(spans[i].first, spans[i - 1].second + 2) << i;
  }
}

// The texts of a PDF page as poppler's converter finds them, each with
// whether it is set in a bold face.
std::vector<std::pair<std::string, bool>> TextsAndBoldness(const fs::path& pdf, int page) {
  const std::string xml =
      testing::ShellText("pdftohtml -xml -i -stdout -q -f " + std::to_string(page) + " -l " +
                         std::to_string(page) + " '" + pdf.string() + "'");
  std::vector<std::pair<std::string, bool>> texts;
  const std::regex text("<text [^>]*>(<b>)?([^<]*)(</b>)?</text>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), text); it != std::sregex_iterator();
       ++it) {
    texts.emplace_back((*it)[2], (*it)[1].matched);
  }
  return texts;
}

// The wells carry their scenario names on the map in bold, and the points
// theirs, unlike the contour labels' regular face.
TEST(ReportWords, WellsAndPointsNamedInBoldUnlikeContourLabels) {
  const fs::path pdf = WritePdf(FromScenario(FeetScenario("", "")), "words-names");
  bool well = false, point = false;
  for (const auto& [text, bold] : TextsAndBoldness(pdf, 2)) {
    if (text == "Farm well") {
      well = true;
      EXPECT_TRUE(bold);
    }
    if (text == "P1") {
      point = true;
      EXPECT_TRUE(bold);
    }
  }
  EXPECT_TRUE(well);
  EXPECT_TRUE(point);
}

// The title block's entries stand on every page, as given, when given.
TEST(ReportWords, TheTitleBlockOnlyWhenGiven) {
  const std::string block = R"([report]
project = "Well field Nord"
client = "City water works"
figure = "3.2"
author = "A. Hydro"
date = 2026-12-25
)";
  const fs::path given = WritePdf(FromScenario(FeetScenario("", block)), "words-block");
  for (int page = 1; page <= 3; ++page) {
    const std::string text = PdfText(given, page);
    for (const char* words : {"Project Well field Nord", "Client City water works", "Figure 3.2",
                              "Author A. Hydro", "Date 2026-12-25"}) {
      EXPECT_TRUE(Has(text, words)) << page << ": " << words << "\n" << text;
    }
  }
  const fs::path some =
      WritePdf(FromScenario(FeetScenario("", "[report]\nfigure = \"A-7\"\n")), "words-some");
  const std::string text = PdfText(some);
  EXPECT_TRUE(Has(text, "Figure A-7")) << text;
  for (const char* absent : {"Project", "Client", "Author", "Date"}) {
    EXPECT_FALSE(Has(text, absent)) << absent;
  }
  const std::string none = PdfText(WritePdf(FromScenario(FeetScenario("", "")), "words-none"));
  for (const char* absent : {"Project", "Client", "Figure", "Author", "Date"}) {
    EXPECT_FALSE(Has(none, absent)) << absent;
  }
}

// Under the "N" of the north arrow the PNG page has the arrow: a dark
// shape that widens downwards from its tip, as an arrow pointing up does.
TEST(ReportWords, TheMapHasANorthArrowPointingUpThePage) {
  const Computed computed = FromData(TwoWells("0", "1", "3\n0.6 1.2 1.8"));
  const fs::path pdf = WritePdf(computed, "words-north-pdf");
  const std::string boxes =
      testing::ShellText("pdftotext -bbox -f 2 -l 2 '" + pdf.string() + "' -");
  const std::regex n(
      "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">N</word>");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(boxes, match, n)) << boxes;
  EXPECT_TRUE(Has(PdfText(pdf, 2), "grid north"));
  const double centre = (std::stod(match[1]) + std::stod(match[2])) / 2;
  const double below = std::stod(match[3]);
  const fs::path png = Write(computed, "words-north-png", ReportFormat::kPng);
  const auto image = testing::ReadPng(png / "words-report-time1.png");
  ASSERT_TRUE(image.has_value());
  const double zoom = kReportDotsPerInch / 72.0;
  // The dark pixels of each pixel row in the 30 points under the N, within
  // 10 points either side of its centre.
  std::vector<int> widths;
  for (int row = static_cast<int>(below * zoom); row < static_cast<int>((below + 30) * zoom);
       ++row) {
    int dark = 0;
    for (int x = static_cast<int>((centre - 10) * zoom); x < static_cast<int>((centre + 10) * zoom);
         ++x) {
      const std::size_t at = 3 * (static_cast<std::size_t>(row) * image->width + x);
      dark += image->rgb[at] + image->rgb[at + 1] + image->rgb[at + 2] < 200 ? 1 : 0;
    }
    widths.push_back(dark);
  }
  int first = 0;
  while (first < static_cast<int>(widths.size()) && widths[first] == 0) ++first;
  ASSERT_LT(first + 55, static_cast<int>(widths.size())) << "no arrow under the N";
  // Half-filled: narrow at the tip, some pixels wide further down.
  EXPECT_LT(widths[first + 2], widths[first + 50]);
  EXPECT_GE(widths[first + 50], 8);
}

}  // namespace
}  // namespace drawdown
