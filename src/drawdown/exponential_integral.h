// The exponential integral E1(u), the well function W(u) of the Theis
// solution for the drawdown of a well in a confined aquifer.
#pragma once

namespace drawdown {

// E1(u) for u > 0, with a relative error below 1e-14 from u = 1e-12 up to
// about 700, where the value leaves the normal doubles; it reaches 0 beyond
// about 745. Not defined for u <= 0 (the caller rules that out).
double ExponentialIntegral(double u);

}  // namespace drawdown
