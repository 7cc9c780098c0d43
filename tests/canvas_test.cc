#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include "testing/recording_surface.h"

namespace drawdown {
namespace {

TEST(Canvas, LinesRunFromTheCurrentPositionAndTextLeavesItAlone) {
  Canvas canvas;
  canvas.InitGraph();
  canvas.MoveTo(10, 20);
  canvas.OutTextXY(300, 300, "A");
  canvas.LineTo(12, 20);  // from (10, 20), not from the text
  EXPECT_TRUE(canvas.raster().At(10, 20));
  EXPECT_TRUE(canvas.raster().At(12, 20));
  canvas.LineTo(12, 22);
  EXPECT_TRUE(canvas.raster().At(12, 21));
}

TEST(Canvas, InitGraphClearsAndResetsPositionStyleAndJustification) {
  Canvas canvas;
  canvas.InitGraph();
  canvas.MoveTo(100, 100);
  canvas.SetTextStyle(0, 1, 1);
  canvas.SetTextJustify(1, 1);
  canvas.LineTo(200, 200);
  canvas.InitGraph();
  EXPECT_EQ(canvas.raster().SetCount(), 0);
  canvas.LineTo(0, 0);  // from (0, 0): one pixel
  EXPECT_EQ(canvas.raster().SetCount(), 1);
  canvas.OutTextXY(50, 50, "\x16");  // horizontal, left/bottom: rows 47..50 from column 50
  EXPECT_TRUE(canvas.raster().At(50, 47));
  EXPECT_TRUE(canvas.raster().At(57, 50));
  EXPECT_FALSE(canvas.raster().At(50, 46));
  EXPECT_EQ(canvas.raster().SetCount(), 1 + 32);
}

TEST(RecordingSurface, RecordsAndDraws) {
  RecordingSurface surface;
  surface.InitGraph();
  surface.MoveTo(1, 1);
  surface.LineTo(1, 5);
  EXPECT_EQ(surface.operations().back(), LineToOp(1, 5));
  EXPECT_EQ(surface.raster().SetCount(), 5);
  surface.InitGraph();
  EXPECT_EQ(surface.raster().SetCount(), 0);
}

}  // namespace
}  // namespace drawdown
