// The report pages as real readers see them: the PDF through poppler's
// pdfinfo and pdftotext, the SVG through xmllint and rsvg-convert, the PNG
// through libpng, with the drawdown at the points checked worked out here.
#include "report/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "contours/level_bands.h"
#include "drawdown/drawdown_field.h"
#include "drawdown/point_curves.h"
#include "input/data_file.h"
#include "mesh/grid_check.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "platform/golden_image.h"
#include "report/colour_ramp.h"
#include "report/curve_page.h"
#include "report/map_page.h"
#include "report/map_words.h"
#include "run_program.h"

namespace drawdown {
namespace {

namespace fs = std::filesystem;
using testing::Image;

// A confined aquifer, a pumping well and an injecting one, one day, 21 x 17
// nodes 50 m apart. The outline cuts off the window's top right corner,
// from (1000, 400) to (500, 800), where the injecting well stands.
constexpr char kTwoWells[] =
    "0\n0 1000 0 800 100 100\n500 0.001 0 0\n2\n310 420 2000\n820 620 -300\n1\n1\n"
    "357 20 17\n1\n21 17\n50 50\n5\n1 341 349 187 17\n3\n0.6 1.2 1.8\nTwo wells, one injecting\n";

// The same with levels that no value reaches: below the lowest and above
// the highest drawdown anywhere.
constexpr char kNoCrossing[] =
    "0\n0 1000 0 800 100 100\n500 0.001 0 0\n2\n310 420 2000\n820 620 -300\n1\n1\n"
    "357 20 17\n1\n21 17\n50 50\n5\n1 341 349 187 17\n3\n-5 10 20\nNothing crosses\n";

struct WellAt {
  double x, y, rate;
};
constexpr WellAt kWells[] = {{310, 420, 2000}, {820, 620, -300}};

// The Cooper-Jacob drawdown of both wells after one day, as the program
// defines it (pi as 3.14), worked out independently of the field's code.
double DrawdownAt(double x, double y) {
  const double t = 500, s = 0.001, time = 1;
  double sum = 0;
  for (const WellAt& w : kWells) {
    const double r2 = (x - w.x) * (x - w.x) + (y - w.y) * (y - w.y);
    sum += w.rate / (4 * 3.14 * t) * std::log(2.25 * t * time / (r2 * s));
  }
  return sum;
}

// What the phases before the report make of a data file.
struct Computed {
  Problem problem;
  Mesh mesh;
  Field field;
};

Computed LoadProblem(const std::string& text) {
  Problem problem = ReadDataBytes(text);
  CheckGrid(problem);
  Mesh mesh = BuildMesh(problem);
  Field field = ComputeField(problem);
  return {std::move(problem), mesh, std::move(field)};
}

std::vector<ReportFile> Render(const Computed& computed, ReportFormat format,
                               ContourSource contours = ContourSource::kMesh) {
  return RenderReport(format, "two", "two.dat", computed.problem, computed.mesh, computed.field,
                      contours);
}

// The report's files written into a fresh folder.
fs::path WriteReport(const Computed& computed, const std::string& name, ReportFormat format,
                     ContourSource contours = ContourSource::kMesh) {
  fs::path dir = testing::MakeWorkDir(name);
  for (const ReportFile& file : Render(computed, format, contours)) {
    std::ofstream(dir / file.name, std::ios::binary) << file.bytes;
  }
  return dir;
}

// Built by appending: GCC 12's release build warns falsely of overlap in "'" + text.
std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// The words pdftotext finds on `page`, with their boxes' centres.
struct Word {
  std::string text;
  MapPoint centre;
};
std::vector<Word> WordsOnPage(const fs::path& pdf, int page) {
  const std::string p = std::to_string(page);
  const testing::ShellOutput out =
      testing::RunShell("pdftotext -bbox -f " + p + " -l " + p + " " + Quoted(pdf) + " -");
  EXPECT_EQ(out.status, 0);
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
      "</word>");
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(out.text.begin(), out.text.end(), word);
       it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    words.push_back(
        {m[5], {(std::stod(m[1]) + std::stod(m[3])) / 2, (std::stod(m[2]) + std::stod(m[4])) / 2}});
  }
  return words;
}

bool HasWord(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words) {
    if (w.text == text) return true;
  }
  return false;
}

// The PNG page's pixel at the world point (x, y) of the map.
struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const Image& image, MapPoint page) {
  const double zoom = kReportDotsPerInch / 72.0;
  const auto px = static_cast<int>(page.x * zoom);
  const auto py = static_cast<int>(page.y * zoom);
  const std::size_t at = 3 * (static_cast<std::size_t>(py) * image.width + px);
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}
bool Near(Rgb c, int r, int g, int b) {
  return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}
bool Coloured(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 30; }

class Report : public ::testing::Test {
 protected:
  fs::path WriteReport(const std::string& name, ReportFormat format) const {
    return drawdown::WriteReport(two_, name, format);
  }
  MapFrame Frame() const { return MapPageFrame(two_.problem.window); }

  const Computed two_ = LoadProblem(kTwoWells);
};

TEST_F(Report, PdfHasTheMeshPageAndOneA4PagePerTimeWithoutACreationDate) {
  const fs::path pdf = WriteReport("report-pdf", ReportFormat::kPdf) / "two-report.pdf";
  const testing::ShellOutput info = testing::RunShell("pdfinfo " + Quoted(pdf));
  ASSERT_EQ(info.status, 0) << info.text;
  EXPECT_NE(info.text.find("Pages:           2\n"), std::string::npos) << info.text;
  EXPECT_NE(info.text.find("Page size:       841.89 x 595.276 pts (A4)"), std::string::npos)
      << info.text;
  EXPECT_EQ(info.text.find("CreationDate"), std::string::npos) << info.text;
  EXPECT_NE(info.text.find("Title:           Two wells, one injecting"), std::string::npos);
}

TEST_F(Report, PdfTextHasTheTitleTheMethodTheLevelsAndTheInputs) {
  const fs::path pdf = WriteReport("report-text", ReportFormat::kPdf) / "two-report.pdf";
  const testing::ShellOutput text = testing::RunShell("pdftotext -layout " + Quoted(pdf) + " -");
  ASSERT_EQ(text.status, 0);
  for (const char* expected :
       {"Two wells, one injecting", "after t = 1 ", "Cooper–Jacob approximation",
        "none (confined aquifer)", "transmissivity T", "x 820 m, y 620 m, rate -300 (injecting)",
        "0.6, 1.2, 1.8", "drawdown 0.1.0", "data file: two.dat", "page 2 of 2"}) {
    EXPECT_NE(text.text.find(expected), std::string::npos) << expected;
  }
  const std::vector<Word> legend = WordsOnPage(pdf, 2);
  for (const char* level : {"0.6", "1.2", "1.8"}) EXPECT_TRUE(HasWord(legend, level)) << level;
}

// Each well's number stands next to its symbol on the map.
TEST_F(Report, PdfNumbersEveryWellBesideIt) {
  const fs::path pdf = WriteReport("report-wells", ReportFormat::kPdf) / "two-report.pdf";
  const std::vector<Word> words = WordsOnPage(pdf, 2);
  const MapFrame frame = Frame();
  for (int well = 1; well <= 2; ++well) {
    const WellAt& w = kWells[well - 1];
    const MapPoint at = frame.ToPage({w.x, w.y});
    bool found = false;
    for (const Word& word : words) {
      found = found || (word.text == std::to_string(well) &&
                        std::hypot(word.centre.x - at.x, word.centre.y - at.y) < 12);
    }
    EXPECT_TRUE(found) << "well " << well;
  }
}

// In the order the page is drawn, the labels come after the wells' numbers
// and before the x axis; rotated labels may come out in pieces, which follow
// each other.
TEST_F(Report, PdfLabelsEveryLevelOnTheMap) {
  const fs::path pdf = WriteReport("report-labels", ReportFormat::kPdf) / "two-report.pdf";
  const testing::ShellOutput raw =
      testing::RunShell("pdftotext -raw -f 2 -l 2 " + Quoted(pdf) + " -");
  const std::size_t from = raw.text.find("\n1\n2\n");
  const std::size_t to = raw.text.find("0 100 200 300");
  ASSERT_NE(from, std::string::npos) << raw.text;
  ASSERT_NE(to, std::string::npos) << raw.text;
  std::string labels = raw.text.substr(from + 5, to - from - 5);
  std::erase(labels, '\n');
  ASSERT_FALSE(labels.empty());
  for (const char* level : {"0.6", "1.2", "1.8"}) {
    EXPECT_NE(labels.find(level), std::string::npos) << level << " in " << labels;
  }
}

TEST_F(Report, SameProblemGivesTheSameBytes) {
  for (const ReportFormat format : {ReportFormat::kPdf, ReportFormat::kSvg, ReportFormat::kPng}) {
    const std::vector<ReportFile> first = Render(two_, format);
    const std::vector<ReportFile> second = Render(two_, format);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].name, second[i].name);
      EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
    }
  }
}

// The SVG pages are well-formed XML that a real renderer draws, with the
// well's cone in the ramp's darkest colour and the far field in its lightest.
TEST_F(Report, SvgPagesParseAndRender) {
  const fs::path dir = WriteReport("report-svg", ReportFormat::kSvg);
  const MapFrame frame = Frame();
  for (const char* name : {"two-report-mesh", "two-report-time1"}) {
    SCOPED_TRACE(name);
    const fs::path svg = dir / (std::string(name) + ".svg");
    ASSERT_TRUE(fs::exists(svg));
    const testing::ShellOutput lint = testing::RunShell("xmllint --noout " + Quoted(svg) + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.text;
    const fs::path png = dir / (std::string(name) + "-rsvg.png");
    // 200 dpi from points: the same pixel grid as the report's own PNG.
    const testing::ShellOutput render = testing::RunShell(
        "rsvg-convert --dpi-x 200 --dpi-y 200 -o " + Quoted(png) + " " + Quoted(svg) + " 2>&1");
    ASSERT_EQ(render.status, 0) << render.text;
    const auto image = testing::ReadPng(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2339);
    EXPECT_EQ(image->height, 1654);
    if (std::string(name) == "two-report-time1") {
      EXPECT_TRUE(Near(PixelAt(*image, frame.ToPage({300, 400})), 0x44, 0x01, 0x54));
      EXPECT_TRUE(Near(PixelAt(*image, frame.ToPage({950, 100})), 0xFD, 0xE7, 0x25));
    }
  }
}

class ReportPng : public Report {
 protected:
  void SetUp() override {
    Report::SetUp();
    dir_ = WriteReport("report-png", ReportFormat::kPng);
    const auto image = testing::ReadPng(dir_ / "two-report-time1.png");
    ASSERT_TRUE(image.has_value());
    image_ = *image;
  }
  fs::path dir_;
  Image image_;
};

TEST_F(ReportPng, PagesAreA4At200Dpi) {
  EXPECT_TRUE(fs::exists(dir_ / "two-report-mesh.png"));
  EXPECT_FALSE(fs::exists(dir_ / "two-report-time2.png"));
  EXPECT_EQ(image_.width, 2339);
  EXPECT_EQ(image_.height, 1654);
  const testing::ShellOutput density = testing::RunShell(
      "identify -units PixelsPerInch -format '%x %y' " + Quoted(dir_ / "two-report-time1.png"));
  ASSERT_EQ(density.status, 0);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(density.text.c_str(), "%lf %lf", &x, &y), 2) << density.text;
  EXPECT_NEAR(x, 200, 0.1);
  EXPECT_NEAR(y, 200, 0.1);
}

// At nodes the map's value is the drawdown there: above the highest level
// beside the pumping well, below the lowest far from it.
TEST_F(ReportPng, BandsHaveTheColourOfTheValueThere) {
  const MapFrame frame = Frame();
  ASSERT_GT(DrawdownAt(300, 400), 1.8);
  ASSERT_LT(DrawdownAt(950, 100), 0.6);
  EXPECT_TRUE(Near(PixelAt(image_, frame.ToPage({300, 400})), 0x44, 0x01, 0x54));
  EXPECT_TRUE(Near(PixelAt(image_, frame.ToPage({950, 100})), 0xFD, 0xE7, 0x25));
  // Pumping well filled black, injecting well open (white inside).
  EXPECT_TRUE(Near(PixelAt(image_, frame.ToPage({310, 420})), 0, 0, 0));
  EXPECT_TRUE(Near(PixelAt(image_, frame.ToPage({820, 620})), 255, 255, 255));
}

// The outline's cut side is drawn, and no band colour lies beyond it: every
// pixel there is white, or the black and white of the well drawn there.
TEST_F(ReportPng, BandsStopAtTheOutline) {
  const MapFrame frame = Frame();
  const Rgb edge = PixelAt(image_, frame.ToPage({750, 600}));
  EXPECT_LT(std::max({edge.r, edge.g, edge.b}), 80);
  int outside = 0;
  int coloured = 0;
  for (double x = 520; x <= 990; x += 2) {
    for (double y = 400 + (1000 - x) * 0.8 + 12; y <= 790; y += 2) {
      outside++;
      coloured += Coloured(PixelAt(image_, frame.ToPage({x, y}))) ? 1 : 0;
    }
  }
  EXPECT_GT(outside, 1000);
  EXPECT_EQ(coloured, 0);
  // Just inside the cut side the band is drawn.
  EXPECT_TRUE(Coloured(PixelAt(image_, frame.ToPage({750, 600 - 12}))));
}

// A grid of 601 x 601 nodes 1 m apart, more cells across than a map page has
// points, whose value at one time is x / 100 and whose levels are 1 to 5:
// six bands, upright stripes 100 m wide.
Computed DenseRamp() {
  Computed dense;
  Problem& problem = dense.problem;
  problem.window = PlotWindow{
      .xMin = 0.0, .xMax = 600.0, .yMin = 0.0, .yMax = 600.0, .xStep = 100.0, .yStep = 100.0};
  problem.times.Append(1.0);
  for (const double level : {1.0, 2.0, 3.0, 4.0, 5.0}) problem.levels.Append(level);
  constexpr int kSide = 601;
  problem.grid = GridNumbering{.cellColumnCount = kSide - 1, .rowCount = kSide};
  problem.nodes = List<Point>(kSide * kSide);
  for (int i = 1; i <= kSide; ++i) {
    for (int j = 1; j <= kSide; ++j)
      problem.nodes.Listed((i - 1) * kSide + j) = Point{i - 1.0, j - 1.0};
  }
  dense.mesh = BuildMesh(problem);
  dense.field.wellSum = NodeTimeTable(kSide * kSide, 1);
  dense.field.cooperJacobRange = List<CooperJacobRange>(1);
  for (int n = 1; n <= kSide * kSide; ++n) {
    dense.field.wellSum(n, 1) = problem.nodes[n].x.value() / 100.0;
  }
  return dense;
}

// A dense grid's bands are drawn by runs of whole cells: the map page stays
// small (cell by cell it took 4.7 MB), the ends of the scale where the
// value is below 1 and above 5, and inside a stripe one colour from bottom
// to top, no seam between the runs and the cells a level crosses.
TEST(ReportDense, BandsOfADenseGridAreWholeAndSmall) {
  const Computed dense = DenseRamp();
  const fs::path pdfDir = WriteReport(dense, "report-dense-pdf", ReportFormat::kPdf);
  EXPECT_LT(fs::file_size(pdfDir / "two-report.pdf"), 1'000'000U);
  const fs::path pngDir = WriteReport(dense, "report-dense-png", ReportFormat::kPng);
  const auto image = testing::ReadPng(pngDir / "two-report-time1.png");
  ASSERT_TRUE(image.has_value());
  const MapFrame frame = MapPageFrame(dense.problem.window);
  EXPECT_TRUE(Near(PixelAt(*image, frame.ToPage({50, 300})), 0xFD, 0xE7, 0x25));
  EXPECT_TRUE(Near(PixelAt(*image, frame.ToPage({550, 300})), 0x44, 0x01, 0x54));
  for (const double x : {50.0, 150.0, 250.0, 350.0, 450.0, 550.0}) {
    const Rgb stripe = PixelAt(*image, frame.ToPage({x, 300}));
    EXPECT_TRUE(Coloured(stripe)) << x;
    for (double y = 3; y <= 597; y += 0.25) {
      const Rgb at = PixelAt(*image, frame.ToPage({x, y}));
      ASSERT_TRUE(Near(at, stripe.r, stripe.g, stripe.b)) << "x " << x << ", y " << y;
    }
  }
}

// Levels that nothing reaches: one band fills the map, no line gets a label,
// and the legend still lists every level.
TEST(ReportNoCrossing, BandsWithoutLabelsAndEveryLevelInTheLegend) {
  const Computed none = LoadProblem(kNoCrossing);
  const fs::path dir = WriteReport(none, "report-no-crossing", ReportFormat::kPdf);
  const std::vector<Word> words = WordsOnPage(dir / "two-report.pdf", 2);
  const MapFrame frame = MapPageFrame(none.problem.window);
  for (const char* level : {"-5", "10", "20"}) EXPECT_TRUE(HasWord(words, level)) << level;
  // On the map the wells' numbers alone, and the sentence that says why it
  // has no line.
  const std::string note = UnreachedLevelsSentence(none.problem, none.field, 1);
  ASSERT_FALSE(note.empty());
  for (const Word& word : words) {
    if (!frame.box().Contains(word.centre)) continue;
    const bool inNote = (" " + note + " ").find(" " + word.text + " ") != std::string::npos;
    EXPECT_TRUE(word.text == "1" || word.text == "2" || inNote) << "on the map: " << word.text;
  }
  const std::vector<ReportFile> png = Render(none, ReportFormat::kPng);
  ASSERT_EQ(png.size(), 2U);
  const fs::path picture = dir / png[1].name;
  std::ofstream(picture, std::ios::binary) << png[1].bytes;
  const auto image = testing::ReadPng(picture);
  ASSERT_TRUE(image.has_value());
  const Rgb nearWell = PixelAt(*image, frame.ToPage({300, 400}));
  const Rgb far = PixelAt(*image, frame.ToPage({950, 100}));
  EXPECT_TRUE(Coloured(nearWell));
  EXPECT_TRUE(Near(far, nearWell.r, nearWell.g, nearWell.b));
}

// A boundary from (0, 700) to (1000, 640), below which both wells stand:
// above it the map is blank, with neither band nor line, further than the
// boundary's own stroke and hatches reach (25 m, some 13 points), and so are
// the triangles it crosses; the line is drawn in its kind's colour, and the
// legend names it.
double BoundaryY(double x) { return 700 - 0.06 * x; }

Computed WithBoundary(BoundaryKind kind) {
  Problem problem = ReadDataBytes(kTwoWells);
  problem.boundaries.Append(Boundary{.kind = kind, .a = {0.0, 700.0}, .b = {1000.0, 640.0}});
  CheckGrid(problem);
  Mesh mesh = BuildMesh(problem);
  Field field = ComputeField(problem);
  return {std::move(problem), mesh, std::move(field)};
}

TEST(ReportBoundary, MapIsBlankBeyondTheLineWhichIsDrawnAndNamed) {
  struct Case {
    BoundaryKind kind;
    Rgb colour;
    const char* word;
  };
  for (const Case& c : {Case{BoundaryKind::kNoFlow, {38, 38, 38}, "barrier"},
                        Case{BoundaryKind::kConstantHead, {26, 89, 217}, "river"}}) {
    SCOPED_TRACE(c.word);
    const Computed computed = WithBoundary(c.kind);
    const fs::path dir =
        WriteReport(computed, std::string("report-boundary-") + c.word, ReportFormat::kPng);
    const auto image = testing::ReadPng(dir / "two-report-time1.png");
    ASSERT_TRUE(image.has_value());
    const MapFrame frame = MapPageFrame(computed.problem.window);
    int blank = 0;
    int sampled = 0;
    std::string first;  // the first point that is not blank
    for (double x = 5; x < 1000; x += 10) {
      for (double y = BoundaryY(x) + 25; y < 798; y += 5) {
        ++sampled;
        if (Near(PixelAt(*image, frame.ToPage({x, y})), 255, 255, 255)) {
          ++blank;
        } else if (first.empty()) {
          first = std::to_string(x) + ", " + std::to_string(y);
        }
      }
    }
    EXPECT_GT(sampled, 1000);
    EXPECT_EQ(blank, sampled) << "first at " << first;
    // The triangles from y = 650 to 700 that the line crosses have a corner
    // beyond it, so no band: blank below the line too. Below them the bands
    // go on, and the line has its colour.
    for (double x = 75; x < 500; x += 50) {
      EXPECT_TRUE(Near(PixelAt(*image, frame.ToPage({x, 665})), 255, 255, 255)) << x;
      EXPECT_TRUE(Coloured(PixelAt(*image, frame.ToPage({x, 640})))) << x;
    }
    for (const double x : {150.0, 450.0}) {
      const Rgb on = PixelAt(*image, frame.ToPage({x, BoundaryY(x)}));
      EXPECT_TRUE(Near(on, c.colour.r, c.colour.g, c.colour.b))
          << x << ": " << on.r << " " << on.g << " " << on.b;
    }
    const fs::path pdf =
        WriteReport(computed, std::string("report-boundary-pdf-") + c.word, ReportFormat::kPdf) /
        "two-report.pdf";
    EXPECT_TRUE(HasWord(WordsOnPage(pdf, 2), "Boundaries"));
    EXPECT_TRUE(HasWord(WordsOnPage(pdf, 2), std::string("(") + c.word + ")"));
  }
}

// From the fine grid, the map is blank beyond the outline's cut side and
// beyond a boundary as from the mesh, but its bands reach the boundary:
// 10 m below it, where the mesh's triangles that the line crosses leave the
// map blank, the band is drawn.
TEST(ReportFine, BandsStopAtTheOutlineAndReachTheBoundary) {
  const Computed computed = WithBoundary(BoundaryKind::kNoFlow);
  const fs::path dir =
      WriteReport(computed, "report-fine-clip", ReportFormat::kPng, ContourSource::kFine);
  const auto image = testing::ReadPng(dir / "two-report-time1.png");
  ASSERT_TRUE(image.has_value());
  const MapFrame frame = MapPageFrame(computed.problem.window);
  int sampled = 0;
  int coloured = 0;
  for (double x = 5; x < 1000; x += 10) {
    for (double y = BoundaryY(x) + 25; y < 798; y += 5) {
      ++sampled;
      coloured += Coloured(PixelAt(*image, frame.ToPage({x, y}))) ? 1 : 0;
    }
  }
  EXPECT_GT(sampled, 1000);
  EXPECT_EQ(coloured, 0);
  for (double x = 75; x < 500; x += 50) {
    EXPECT_TRUE(Coloured(PixelAt(*image, frame.ToPage({x, BoundaryY(x) - 10})))) << x;
  }
  // Below the boundary, beyond the outline's side from (1000, 400) to (500, 800).
  int outside = 0;
  coloured = 0;
  for (double x = 620; x <= 990; x += 2) {
    for (double y = 400 + (1000 - x) * 0.8 + 12; y < BoundaryY(x) - 5; y += 2) {
      ++outside;
      coloured += Coloured(PixelAt(*image, frame.ToPage({x, y}))) ? 1 : 0;
    }
  }
  EXPECT_GT(outside, 500);
  EXPECT_EQ(coloured, 0);
}

// The two wells' problem with three observation points: two on the map,
// one beyond the window's right side; the first two with measured values,
// point 2's at a drawdown no curve comes near.
Computed WithPoints() {
  Computed computed = LoadProblem(kTwoWells);
  Problem& problem = computed.problem;
  ObservationPoint near{.name = "Nearby", .at = {400.0, 420.0}};
  near.measured.Append(MeasuredValue{.time = 0.05, .drawdown = 0.4});
  ObservationPoint north{.name = "Northfield", .at = {310.0, 700.0}};
  north.measured.Append(MeasuredValue{.time = 0.3, .drawdown = 2.0});
  problem.points.Append(near);
  problem.points.Append(north);
  problem.points.Append(ObservationPoint{.name = "Eastgate", .at = {1200.0, 400.0}});
  for (const double t : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0}) problem.curveTimes.Append(t);
  return computed;
}

// The frame of the curve page, worked out by hand for curves and measured
// values: whole decades around every time, the drawdown from a round step at
// or below min(0, least) to one at or above the greatest, the step the round
// one above a sixth of the span.
struct FrameCase {
  const char* name;
  std::vector<double> times, drawdowns;   // one curve
  double measuredTime, measuredDrawdown;  // 0: none
  int firstDecade, lastDecade;
  double top, bottom, step;
};

TEST(CurvePage, FrameSpansWholeDecadesAndRoundDrawdowns) {
  const FrameCase kCases[] = {
      // 0.02 to 50: decades -2 to 2; 0 to 2.2 in steps of 0.5.
      {"measured beyond the curve", {0.02, 3}, {0.1, 1.3}, 50, 2.2, -2, 2, 0, 2.5, 0.5},
      // One time on a decade: one decade from it; all 0: 0 to 1 by 0.2.
      {"one time, no drawdown", {1}, {0}, 0, 0, 0, 1, 0, 1, 0.2},
      // Injection: -0.3 to 0.7 by 0.2, out to -0.4 and 0.8.
      {"negative drawdown", {0.5, 5}, {-0.3, 0.7}, 0, 0, -1, 1, -0.4, 0.8, 0.2},
  };
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(c.name);
    List<ObservationPoint> points;
    points.Append(ObservationPoint{.name = "P"});
    if (c.measuredTime > 0) {
      points[1].measured.Append(
          MeasuredValue{.time = c.measuredTime, .drawdown = c.measuredDrawdown});
    }
    List<PointCurve> curves;
    PointCurve curve;
    for (std::size_t k = 0; k < c.times.size(); ++k) {
      curve.times.Append(c.times[k]);
      curve.drawdown.Append(c.drawdowns[k]);
      curve.value.Append(c.drawdowns[k]);
    }
    curves.Append(curve);
    const CurveFrame frame = CurvePageFrame(points, curves);
    EXPECT_EQ(frame.firstDecade(), c.firstDecade);
    EXPECT_EQ(frame.lastDecade(), c.lastDecade);
    EXPECT_NEAR(frame.top(), c.top, 1e-12);
    EXPECT_NEAR(frame.bottom(), c.bottom, 1e-12);
    EXPECT_NEAR(frame.step(), c.step, 1e-12);
  }
}

// Time across the box logarithmically, drawdown down it linearly.
TEST(CurvePage, MapsLogTimeAcrossAndDrawdownDown) {
  const PageBox box{100, 50, 400, 300};
  const CurveFrame frame(box, -2, 2, 0, 2.5, 0.5);
  const struct {
    double time, drawdown, x, y;
  } kCases[] = {
      {0.01, 0, 100, 50},                         // top left: the first decade, no drawdown
      {100, 2.5, 500, 350},                       // bottom right
      {1, 1.25, 300, 200},                        // the middle decade, half way down
      {std::sqrt(10.0), 0.5, 300 + 50, 50 + 60},  // half a decade on, a fifth down
      {0.02, 2, 100 + 100 * std::log10(2.0), 50 + 240},
  };
  for (const auto& c : kCases) {
    const MapPoint at = frame.ToPage(c.time, c.drawdown);
    EXPECT_NEAR(at.x, c.x, 1e-9) << c.time;
    EXPECT_NEAR(at.y, c.y, 1e-9) << c.drawdown;
  }
}

// The curves come after the maps, on a page of their own, named and with
// their axes' titles and units; the map pages mark and name the points.
TEST(ReportPoints, PdfHasACurvePageNamingEveryPointAndItsAxes) {
  const Computed computed = WithPoints();
  const fs::path pdf =
      WriteReport(computed, "report-points-pdf", ReportFormat::kPdf) / "two-report.pdf";
  const testing::ShellOutput info = testing::RunShell("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.text.find("Pages:           3\n"), std::string::npos) << info.text;
  const testing::ShellOutput text =
      testing::RunShell("pdftotext -layout -f 3 -l 3 " + Quoted(pdf) + " -");
  ASSERT_EQ(text.status, 0);
  for (const char* expected :
       {"Drawdown against time at the observation points", "Nearby", "Northfield", "Eastgate",
        "Time (the time unit of the data file), logarithmic scale", "measured", "page 3 of 3"}) {
    EXPECT_NE(text.text.find(expected), std::string::npos) << expected << " in " << text.text;
  }
  // The drawdown axis's title runs upwards; its words come out one by one.
  const std::vector<Word> words = WordsOnPage(pdf, 3);
  for (const char* word : {"Drawdown", "in", "m", "(increasing", "downwards)", "0.01", "1"}) {
    EXPECT_TRUE(HasWord(words, word)) << word;
  }
}

TEST(ReportPoints, MapPagesNameThePointsBesideThemAndInTheKey) {
  const Computed computed = WithPoints();
  const fs::path pdf =
      WriteReport(computed, "report-points-map", ReportFormat::kPdf) / "two-report.pdf";
  const std::vector<Word> words = WordsOnPage(pdf, 2);
  const MapFrame frame = MapPageFrame(computed.problem.window);
  for (int i = 1; i <= 2; ++i) {
    const ObservationPoint& point = computed.problem.points[i];
    const MapPoint at = frame.ToPage({point.at.x.value(), point.at.y.value()});
    int beside = 0;
    for (const Word& word : words) {
      if (word.text == point.name && std::hypot(word.centre.x - at.x, word.centre.y - at.y) < 40 &&
          frame.box().Contains(word.centre)) {
        ++beside;
      }
    }
    EXPECT_EQ(beside, 1) << point.name;
  }
  // The key's rows, their runs of spaces as one, as pdftotext lays them out.
  const testing::ShellOutput key =
      testing::RunShell("pdftotext -layout -f 2 -l 2 " + Quoted(pdf) + " -");
  const std::string rows = std::regex_replace(key.text, std::regex(" +"), " ");
  for (const char* row : {"Observation points", "Nearby (400, 420) m", "Northfield (310, 700) m",
                          "Eastgate (1200, 400) m"}) {
    EXPECT_NE(rows.find(row), std::string::npos) << row << " in " << rows;
  }
  // The point beyond the window is named in the key alone.
  int eastgate = 0;
  for (const Word& word : words) eastgate += word.text == "Eastgate" ? 1 : 0;
  EXPECT_EQ(eastgate, 1);
}

// On the PNG page each curve passes through its values where the frame puts
// them, in its point's colour, and a measured value is a marker there.
TEST(ReportPoints, CurvesAndMarkersStandWhereTheirValuesPutThem) {
  const Computed computed = WithPoints();
  const fs::path dir = WriteReport(computed, "report-points-png", ReportFormat::kPng);
  const auto image = testing::ReadPng(dir / "two-report-curves.png");
  ASSERT_TRUE(image.has_value());
  const List<PointCurve> curves = ComputePointCurves(computed.problem);
  const CurveFrame frame = CurvePageFrame(computed.problem.points, curves);
  const auto colourOf = [](int point) {
    const Colour c = PointColour(point);
    return Rgb{static_cast<int>(std::lround(c.red * 255)),
               static_cast<int>(std::lround(c.green * 255)),
               static_cast<int>(std::lround(c.blue * 255))};
  };
  const auto near = [](Rgb a, Rgb b) { return Near(a, b.r, b.g, b.b); };
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const PointCurve& curve = curves[i];
    // Between the first and the last time: the curve's ends are cut square.
    for (const int k : {3, 5}) {
      const MapPoint at = frame.ToPage(curve.times[k].value(), curve.drawdown[k].value());
      EXPECT_TRUE(frame.box().Contains(at));
      EXPECT_TRUE(near(PixelAt(*image, at), colourOf(i))) << k;
    }
  }
  // Point 2's marker at (0.3, 2.0), and nothing of its colour 8 points left
  // of it, beyond the marker and far from its curve.
  const MapPoint marker = frame.ToPage(0.3, 2.0);
  EXPECT_TRUE(near(PixelAt(*image, marker), colourOf(2)));
  EXPECT_FALSE(near(PixelAt(*image, MapPoint{marker.x - 8, marker.y}), colourOf(2)));
  EXPECT_TRUE(near(PixelAt(*image, frame.ToPage(0.05, 0.4)), colourOf(1)));
}

// Without points there is no curve page, and the pages are as before.
TEST(ReportPoints, NoPointsNoCurvePage) {
  const Computed computed = LoadProblem(kTwoWells);
  const std::vector<ReportFile> files = Render(computed, ReportFormat::kPng);
  ASSERT_EQ(files.size(), 2U);
  EXPECT_EQ(files[1].name, "two-report-time1.png");
  const std::vector<ReportFile> with = Render(WithPoints(), ReportFormat::kPng);
  ASSERT_EQ(with.size(), 3U);
  EXPECT_EQ(with[2].name, "two-report-curves.png");
}

struct StoreCase {
  std::string name;
  std::string data;
  int pages;
  std::string text;  // found by pdftotext on the last page
};

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

std::string Edited(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A level listed again adds nothing to a map: with 1.2 and 0.6 listed a
// second time, each map page is, byte for byte, the one of every level
// listed once (the mesh page lists the levels as given).
TEST_F(Report, ALevelListedAgainDrawsTheSameMap) {
  const Computed repeated =
      LoadProblem(Edited(kTwoWells, "3\n0.6 1.2 1.8", "5\n0.6 1.2 1.2 1.8 0.6"));
  for (const ReportFormat format : {ReportFormat::kSvg, ReportFormat::kPng}) {
    const std::vector<ReportFile> once = Render(two_, format);
    const std::vector<ReportFile> again = Render(repeated, format);
    ASSERT_EQ(again.size(), 2U);
    EXPECT_FALSE(again[0].bytes == once[0].bytes) << "the levels are not read as listed";
    EXPECT_TRUE(again[1].bytes == once[1].bytes) << again[1].name;
  }
}

// examples/wells.dat after 30 days: the mesh's highest node near well 2 has
// 3.43, so no triangle of its map reaches the band from 3.5 to 3.75; from the
// fine grid the cone goes on up to the highest level, 4, and the map shows
// that band's colour round the well.
TEST(ReportFine, TheConesHighLevelsAreOnTheMap) {
  std::ifstream in(testing::SourceDir() / "examples" / "wells.dat", std::ios::binary);
  const Computed wells = LoadProblem(std::string(std::istreambuf_iterator<char>(in), {}));
  const MapFrame frame = MapPageFrame(wells.problem.window);
  const LevelBands bands(wells.problem.levels);
  const Colour high = BandColour(bands.BandOf(Real(3.6)), bands.count());
  const auto byte = [](double c) { return static_cast<int>(std::lround(c * 255)); };
  for (const ContourSource contours : {ContourSource::kMesh, ContourSource::kFine}) {
    const bool fine = contours == ContourSource::kFine;
    const fs::path dir =
        WriteReport(wells, fine ? "report-fine" : "report-mesh", ReportFormat::kPng, contours);
    const auto image = testing::ReadPng(dir / "two-report-time3.png");
    ASSERT_TRUE(image.has_value());
    // Every pixel within 40 m of well 2 at (620, 260).
    int inBand = 0;
    for (double x = 580; x <= 660; x += 0.5) {
      for (double y = 220; y <= 300; y += 0.5) {
        const Rgb c = PixelAt(*image, frame.ToPage({x, y}));
        if (Near(c, byte(high.red), byte(high.green), byte(high.blue))) ++inBand;
      }
    }
    EXPECT_EQ(inBand > 0, fine) << (fine ? "fine" : "mesh") << ": " << inBand;
  }
}

class ReportStores : public ::testing::TestWithParam<StoreCase> {};

// Stores at the edges of what a run can reach still give pages a reader
// opens, with the text the page should show.
TEST_P(ReportStores, GivePagesARealReaderOpens) {
  const StoreCase& c = GetParam();
  const Computed computed = LoadProblem(c.data);
  const fs::path dir = WriteReport(computed, "report-store-" + c.name, ReportFormat::kPdf);
  const fs::path pdf = dir / "two-report.pdf";
  const testing::ShellOutput info = testing::RunShell("pdfinfo " + Quoted(pdf));
  ASSERT_EQ(info.status, 0) << info.text;
  EXPECT_NE(info.text.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos)
      << info.text;
  const std::string page = std::to_string(c.pages);
  const testing::ShellOutput text =
      testing::RunShell("pdftotext -layout -f " + page + " -l " + page + " " + Quoted(pdf) + " -");
  EXPECT_NE(text.text.find(c.text), std::string::npos) << text.text;
  EXPECT_EQ(Render(computed, ReportFormat::kSvg).size(), static_cast<std::size_t>(c.pages));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ReportStores,
    ::testing::Values(
        // A title in Latin-1, as an old data file has it, shown as its letters.
        StoreCase{"Latin1Title", Edited(kTwoWells, "Two wells, one injecting", "K\xF6ln \x01Nord"),
                  2, "K\xC3\xB6ln Nord"},
        // No level: one band, no line, an empty legend.
        StoreCase{"NoLevels", Edited(kTwoWells, "3\n0.6 1.2 1.8\n", "0\n\n"), 2, "Drawdown in m"},
        // Levels repeated and out of order: each once in the legend.
        StoreCase{"RepeatedLevels", Edited(kTwoWells, "3\n0.6 1.2 1.8", "4\n1.8 0.6 1.8 1.2"), 2,
                  "1.8"},
        // An outline of two nodes encloses nothing; the bands cover the mesh.
        StoreCase{"TwoNodeOutline", Edited(kTwoWells, "5\n1 341 349 187 17", "2\n1 341"), 2,
                  "Two wells"},
        // A window upside down and smaller than the mesh, a well outside it.
        StoreCase{"ReversedWindow",
                  Edited(kTwoWells, "0 1000 0 800 100 100", "700 100 600 50 -50 50"), 2, "x in m"},
        // No time: the mesh page alone.
        StoreCase{"NoTimes", Edited(kTwoWells, "\n1\n1\n357", "\n0\n\n357"), 1, "triangles"}),
    [](const ::testing::TestParamInfo<StoreCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace drawdown
