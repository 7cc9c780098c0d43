#include "plot/world_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/failure.h"
#include "plot/plot_frame.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

using ::testing::ElementsAre;

// Frames on a 640 x 480 surface as OpenPlotFrame returns them, without the
// frame's own drawing.
class WorldDrawing : public ::testing::Test {
 protected:
  PlotFrame Window(double xMin, double xMax, double yMin, double yMax) {
    return PlotFrame{recorder_, xMin, xMax, yMin, yMax, 639, 479};
  }
  const std::vector<Operation>& ops() const { return recorder_.operations(); }

  RecordingSurface recorder_;
  // The window of most cases: 1000 x 500 metres.
  const PlotFrame frame_ = Window(0.0, 1000.0, 0.0, 500.0);
};

TEST_F(WorldDrawing, MapsWindowOntoScales) {
  struct Case {
    double x, y;
    int px, py;
  };
  const Case cases[] = {
      {0.0, 0.0, 54, 441},      // axes corner
      {1000.0, 500.0, 618, 7},  // W - 21, two pixels above the top tick
      {500.0, 250.0, 336, 224},
      {-100.0, 600.0, -2, -80},  // outside the window: not clipped
  };
  for (const Case& c : cases) {
    const Pixel p = PixelOfWorld(frame_, c.x, c.y);
    EXPECT_EQ(p.x, c.px) << c.x;
    EXPECT_EQ(p.y, c.py) << c.y;
  }
}

TEST_F(WorldDrawing, RoundsHalvesAwayFromZero) {
  // Windows whose pixel lengths (564 and 434) make the mapped value an exact half.
  const PlotFrame frame = Window(0.0, 564.0, 0.0, 434.0);
  ASSERT_EQ((282.5 / 564.0) * 564.0 + 54.0, 336.5);
  ASSERT_EQ((-54.5 / 564.0) * 564.0 + 54.0, -0.5);
  ASSERT_EQ(441.0 - (441.5 / 434.0) * 434.0, -0.5);
  ASSERT_EQ(441.0 - (0.5 / 434.0) * 434.0, 440.5);
  EXPECT_EQ(PixelOfWorld(frame, 282.5, 0.0).x, 337);
  EXPECT_EQ(PixelOfWorld(frame, -54.5, 0.0).x, -1);
  EXPECT_EQ(PixelOfWorld(frame, 0.0, 441.5).y, -1);
  EXPECT_EQ(PixelOfWorld(frame, 0.0, 0.5).y, 441);
}

TEST_F(WorldDrawing, MirrorsAReversedWindow) {
  const Pixel p = PixelOfWorld(Window(1000.0, 0.0, 500.0, 0.0), 0.0, 0.0);
  EXPECT_EQ(p.x, 618);
  EXPECT_EQ(p.y, 7);
}

TEST_F(WorldDrawing, DrawsThroughTheSurface) {
  MoveToWorld(frame_, 0.0, 0.0);
  LineToWorld(frame_, 1000.0, 500.0);
  MarkWorld(frame_, 0.0, 0.0, '\x16');
  OutTextWorld(frame_, 0.0, 500.0, "title");
  EXPECT_THAT(ops(), ElementsAre(MoveToOp(54, 441), LineToOp(618, 7), JustifyOp(1, 1),
                                 TextOp(54, 441, "\x16"), JustifyOp(0, 0), TextOp(54, 9, "title")));
}

TEST_F(WorldDrawing, FarPointFailsAsInvalidOperation) {
  int code = 0;
  try {
    LineToWorld(frame_, 1.0e5, 0.0);  // about 56,000 pixels to the right
  } catch (const Failure& failure) {
    code = failure.code();
  }
  EXPECT_EQ(code, kInvalidOperation);
  EXPECT_TRUE(ops().empty());
}

TEST_F(WorldDrawing, ZeroWidthWindowDividesByZero) {
  const PlotFrame frame = Window(5.0, 5.0, 0.0, 500.0);
  int code = 0;
  try {
    MoveToWorld(frame, 5.0, 0.0);
  } catch (const Failure& failure) {
    code = failure.code();
  }
  EXPECT_EQ(code, kDivisionByZero);
}

}  // namespace
}  // namespace drawdown
