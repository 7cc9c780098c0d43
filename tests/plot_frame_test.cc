#include "plot/plot_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/failure.h"
#include "model/site.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

struct Window {
  double min, max, step;
};

// Opens frames on a 640 x 480 recording surface.
class PlotFrameTest : public ::testing::Test {
 protected:
  PlotFrame Open(Window x, Window y) {
    return OpenPlotFrame(recorder_, x.min, x.max, x.step, y.min, y.max, y.step);
  }

  // Opens the frame and returns the failure it ends with, or 0.
  int OpenFailing(Window x, Window y) {
    try {
      Open(x, y);
    } catch (const Failure& failure) {
      detail_ = failure.detail();
      return failure.code();
    }
    return 0;
  }

  // The texts written at x = 11 (y labels) or on y = H - 30 (x labels).
  std::vector<std::string> Labels(bool yAxis) const {
    std::vector<std::string> labels;
    for (const Operation& op : recorder_.operations()) {
      if (op.kind != Operation::Kind::kOutTextXY) continue;
      if (yAxis ? op.a == 11 : op.b == 449) labels.push_back(op.text);
    }
    return labels;
  }
  std::vector<std::string> YLabels() const { return Labels(true); }
  std::vector<std::string> XLabels() const { return Labels(false); }

  RecordingSurface recorder_;
  std::string detail_;
};

// Everything before the first y tick: opening, border, strip line, axes, style.
std::vector<Operation> FrameOps() {
  Operation init{};
  init.kind = Operation::Kind::kInitGraph;
  return {init,
          MoveToOp(0, 0),
          LineToOp(0, 479),
          LineToOp(639, 479),
          LineToOp(639, 0),
          LineToOp(0, 0),
          MoveToOp(0, 466),
          LineToOp(639, 466),
          MoveToOp(54, 5),
          LineToOp(54, 441),
          LineToOp(634, 441),
          TextStyleOp(0, 0, 1),
          JustifyOp(0, 1)};
}

void AddYTick(std::vector<Operation>& ops, int py, const char* label) {
  ops.insert(ops.end(), {TextOp(11, py, label), MoveToOp(52, py), LineToOp(54, py)});
}

void AddXTick(std::vector<Operation>& ops, int px, const char* label) {
  ops.insert(ops.end(), {TextOp(px, 449, label), MoveToOp(px, 443), LineToOp(px, 441)});
}

TEST_F(PlotFrameTest, DrawsTheWholeFrameInOrder) {
  const PlotFrame frame = Open({0.0, 500.0, 100.0}, {0.0, 50.0, 10.0});

  std::vector<Operation> expected = FrameOps();
  // y: 441 - v * (432 / 50); x: 54 + v * (564 / 500).
  AddYTick(expected, 441, "  0.0");
  AddYTick(expected, 355, " 10.0");
  AddYTick(expected, 268, " 20.0");
  AddYTick(expected, 182, " 30.0");
  AddYTick(expected, 95, " 40.0");
  AddYTick(expected, 9, " 50.0");
  expected.push_back(JustifyOp(1, 1));
  AddXTick(expected, 54, "0");
  AddXTick(expected, 167, "100");
  AddXTick(expected, 280, "200");
  AddXTick(expected, 392, "300");
  AddXTick(expected, 505, "400");
  AddXTick(expected, 618, "500");
  expected.push_back(JustifyOp(0, 0));
  EXPECT_THAT(recorder_.operations(), ElementsAreArray(expected));

  EXPECT_EQ(&frame.surface, &recorder_);
  EXPECT_EQ(frame.xMin, Real(0.0));
  EXPECT_EQ(frame.xMax, Real(500.0));
  EXPECT_EQ(frame.yMin, Real(0.0));
  EXPECT_EQ(frame.yMax, Real(50.0));
  EXPECT_EQ(frame.maxX, 639);
  EXPECT_EQ(frame.maxY, 479);
}

TEST_F(PlotFrameTest, LabelsTicksOfEachWindow) {
  const struct {
    Window window;
    std::vector<std::string> yLabels;  // as written, in their fields
    std::vector<std::string> xLabels;  // trimmed
  } cases[] = {
      {{0.0, 100.0, 30.0}, {"    0", "   30", "   60", "   90"}, {"0", "30", "60", "90"}},
      {{0.0, 1.0, 0.25},
       {" 0.00", " 0.25", " 0.50", " 0.75", " 1.00"},
       {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {{-150.0, -100.0, 10.0},
       {"-150.", "-140.", "-130.", "-120.", "-110.", "-100."},
       {"-150.", "-140.", "-130.", "-120.", "-110.", "-100."}},
      {{123456.0, 200000.0, 100000.0}, {"12345"}, {"12345"}},
      {{0.0, 0.005, 0.0025}, {"0.000", "0.002", "0.005"}, {"0.000", "0.002", "0.005"}},
  };
  for (const auto& c : cases) {
    recorder_.ClearOperations();
    Open(c.window, c.window);
    EXPECT_EQ(YLabels(), c.yLabels) << c.window.min << " to " << c.window.max;
    EXPECT_EQ(XLabels(), c.xLabels) << c.window.min << " to " << c.window.max;
  }
}

TEST_F(PlotFrameTest, ReversedWindowHasNoTicks) {
  Open({500.0, 0.0, 100.0}, {50.0, 0.0, 10.0});
  std::vector<Operation> expected = FrameOps();
  expected.push_back(JustifyOp(1, 1));
  expected.push_back(JustifyOp(0, 0));
  EXPECT_THAT(recorder_.operations(), ElementsAreArray(expected));
}

TEST_F(PlotFrameTest, ZeroHeightFailsAtTheFirstYTick) {
  EXPECT_EQ(OpenFailing({0.0, 500.0, 100.0}, {5.0, 5.0, 1.0}), kDivisionByZero);
  EXPECT_THAT(detail_, HasSubstr("plot frame"));
  // Border, strip line and axes are drawn; the label of the tick is not.
  EXPECT_THAT(recorder_.operations(), ElementsAreArray(FrameOps()));

  // The step does not matter: the first tick divides by zero before any step.
  recorder_.ClearOperations();
  EXPECT_EQ(OpenFailing({0.0, 500.0, 100.0}, {5.0, 5.0, 0.0}), kDivisionByZero);
  EXPECT_THAT(recorder_.operations(), ElementsAreArray(FrameOps()));
}

TEST_F(PlotFrameTest, ZeroWidthFailsAtTheFirstXTick) {
  EXPECT_EQ(OpenFailing({5.0, 5.0, 1.0}, {0.0, 50.0, 25.0}), kDivisionByZero);
  std::vector<Operation> expected = FrameOps();
  AddYTick(expected, 441, "  0.0");
  AddYTick(expected, 225, " 25.0");
  AddYTick(expected, 9, " 50.0");
  expected.push_back(JustifyOp(1, 1));
  EXPECT_THAT(recorder_.operations(), ElementsAreArray(expected));
}

TEST_F(PlotFrameTest, StepsThatWouldNeverEndDrawNoTicks) {
  const double steps[] = {0.0, -0.25, 1.0e-30, 0.0001 /* 10,000 ticks */};
  for (const double step : steps) {
    recorder_.ClearOperations();
    Open({0.0, 1.0, step}, {0.0, 1.0, 0.5});
    EXPECT_TRUE(XLabels().empty()) << step;
    EXPECT_THAT(YLabels(), ElementsAre(" 0.00", " 0.50", " 1.00")) << step;
    EXPECT_EQ(recorder_.operations().back(), JustifyOp(0, 0));

    recorder_.ClearOperations();
    Open({0.0, 1.0, 0.5}, {0.0, 1.0, step});
    EXPECT_TRUE(YLabels().empty()) << step;
    EXPECT_THAT(XLabels(), ElementsAre("0.00", "0.50", "1.00")) << step;
  }
}

TEST_F(PlotFrameTest, ThousandTicksAreStillDrawn) {
  Open({0.0, 1000.0, 1.0}, {0.0, 1.0, 0.5});
  EXPECT_EQ(XLabels().size(), 1001u);
}

TEST_F(PlotFrameTest, StepLostInTheValueEndsTheLoop) {
  // 1000 is below half the spacing of doubles near 1e20 (16384): v + step = v.
  const double base = 1.0e20;
  ASSERT_EQ(base + 1000.0, base);
  Open({0.0, 1.0, 0.5}, {base, base + 65536.0, 1000.0});
  EXPECT_EQ(YLabels().size(), 1u);
  EXPECT_EQ(recorder_.operations().back(), JustifyOp(0, 0));
}

TEST_F(PlotFrameTest, GivesTheCallerItsSiteBack) {
  EnterPhase(Phase::kContourScreen);
  site.time = 2;
  Open({0.0, 500.0, 100.0}, {0.0, 50.0, 10.0});
  EXPECT_EQ(site.phase, Phase::kContourScreen);
  EXPECT_EQ(site.time, 2);
  EnterPhase(Phase::kNone);
}

}  // namespace
}  // namespace drawdown
