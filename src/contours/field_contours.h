// The contour lines of the drawdown field as world segments.
#pragma once

#include "contours/triangle_contours.h"
#include "model/real.h"

namespace drawdown {

// Traces every triangle of the mesh for evaluation time t (1..timeCount), in
// triangle order, corner 1/2/3 as A/B/C, with the store's levels. Needs the
// mesh topology and the field computed. site.triangle names the triangle
// being traced, so an overflow (failure 205) says where it happened; it is
// 0 again on return.
void TraceContours(Integer t, SegmentSink& sink);

}  // namespace drawdown
