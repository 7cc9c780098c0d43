// The colours of the bands between contour levels: a sequential ramp that
// stays readable in greyscale and for colour-blind readers.
#pragma once

namespace drawdown {

struct Colour {
  double red = 0;  // 0 to 1 each, sRGB
  double green = 0;
  double blue = 0;
};

// The colour of band `band` (0 to bandCount - 1, lowest values first) of
// `bandCount` bands: light yellow for the lowest values through green and
// blue to dark violet for the highest, evenly spaced; one band alone takes
// the light end.
Colour BandColour(int band, int bandCount);

// The ramp at position `t` (0 dark violet to 1 light yellow, clamped).
Colour RampColour(double t);

}  // namespace drawdown
