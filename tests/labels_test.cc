#include "plot/labels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plot/plot_frame.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

using ::testing::ElementsAre;

// A frame of 1000 x 500 metres on a 640 x 480 surface, as OpenPlotFrame
// returns it, without the frame's own drawing.
class Labels : public ::testing::Test {
 protected:
  const std::vector<Operation>& ops() const { return recorder_.operations(); }

  RecordingSurface recorder_;
  PlotFrame frame_{recorder_, 0.0, 1000.0, 0.0, 500.0, 639, 479};
};

TEST_F(Labels, NumberBeginsAtThePointWithItsSignPosition) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {3600.0, 3, " 3.600E+03"},  {0.5, 3, " 5.000E-01"}, {-25.0, 3, "-2.500E+01"},
      {1.23456, 3, " 1.234E+00"}, {3600.0, 0, " 3.E+03"}, {3600.0, 10, " 3.6000000000E+03"},
  };
  for (const auto& c : cases) {
    recorder_.ClearOperations();
    // (0, 500) is the pixel (54, 7); the text's lower edge lies two below.
    OutNumberWorld(frame_, 0.0, 500.0, c.value, static_cast<Integer>(c.decimals));
    EXPECT_THAT(ops(), ElementsAre(TextOp(54, 9, c.text)));
  }
}

TEST_F(Labels, TitleAndCaptionsOn640By480) {
  OutTitle(frame_, "DRAWDOWN AROUND MULTIPLE WELLS");
  OutXCaption(frame_, "x in m");
  OutYCaption(frame_, "y in m");
  EXPECT_THAT(ops(),
              ElementsAre(JustifyOp(1, 1), TextOp(319, 473, "DRAWDOWN AROUND MULTIPLE WELLS"),
                          JustifyOp(0, 0), JustifyOp(1, 1), TextOp(336, 460, "x in m"),
                          JustifyOp(0, 0), TextStyleOp(0, 1, 1), JustifyOp(1, 1),
                          TextOp(6, 225, "y in m"), TextStyleOp(0, 0, 1), JustifyOp(0, 0)));
}

TEST_F(Labels, PositionsFollowTheSurfaceSize) {
  // 799 / 2, 724 / 2 and 552 / 2 + 9 with the remainder dropped.
  frame_.maxX = 799;
  frame_.maxY = 599;
  OutTitle(frame_, "t");
  OutXCaption(frame_, "x");
  OutYCaption(frame_, "y");
  EXPECT_EQ(ops()[1], TextOp(399, 593, "t"));
  EXPECT_EQ(ops()[4], TextOp(416, 580, "x"));
  EXPECT_EQ(ops()[8], TextOp(6, 285, "y"));
}

}  // namespace
}  // namespace drawdown
