// The pixel geometry of the plot frame, on a surface whose largest
// coordinates are W (frameMaxX) and H (frameMaxY). Offsets from the right
// or bottom edge are subtracted from W or H. On 640 x 480 the axes cross at
// (54, 441) and xMax lies at x = 618.
#pragma once

namespace drawdown::frame {

// The y axis runs from (kAxisLeft, kAxisTop) down to the x axis at
// H - kAxisBelow, which runs right to W - kAxisRight.
inline constexpr int kAxisLeft = 54;
inline constexpr int kAxisTop = 5;
inline constexpr int kAxisBelow = 38;
inline constexpr int kAxisRight = 5;

// The x scale: xMin on the y axis, xMax at W - kScaleRight. The y scale:
// yMin on the x axis, yMax at y = kTickTop for the ticks and two pixels
// higher, at kWorldTop, for world drawing.
inline constexpr int kScaleRight = 21;
inline constexpr int kTickTop = 9;
inline constexpr int kWorldTop = 7;

// Ticks stand kTickLength pixels outside their axis. The y labels begin at
// x = kYLabelLeft; the x labels are centred on H - kXLabelBelow.
inline constexpr int kTickLength = 2;
inline constexpr int kYLabelLeft = 11;
inline constexpr int kXLabelBelow = 30;

// The title strip below the line at H - kStripHeight, its title centred on
// H - kTitleBelow; the x caption centred on H - kXCaptionBelow, the upright
// y caption on x = kYCaptionLeft, both halfway along their scale.
inline constexpr int kStripHeight = 13;
inline constexpr int kTitleBelow = 6;
inline constexpr int kXCaptionBelow = 19;
inline constexpr int kYCaptionLeft = 6;

// The row of the x axis, where yMin lies.
constexpr int AxisRow(int h) { return h - kAxisBelow; }
// Pixels from xMin to xMax: W - 75.
constexpr int XScaleLength(int w) { return w - kAxisLeft - kScaleRight; }
// Pixels from yMin to yMax, for the ticks (H - 47) and for world drawing (H - 45).
constexpr int TickScaleLength(int h) { return AxisRow(h) - kTickTop; }
constexpr int WorldScaleLength(int h) { return AxisRow(h) - kWorldTop; }

}  // namespace drawdown::frame
