// The contour lines of the drawdown field as world segments.
#pragma once

#include "contours/triangle_contours.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"

namespace drawdown {

// Node `node` as a corner of the tracer: its position and the value the
// maps contour there at time t.
Corner MappedCorner(const Problem& problem, const Field& field, int node, int t);

// Traces every triangle of `mesh` at the problem's node positions and the
// field's values for evaluation time t (1..times), in triangle order, corner
// 1/2/3 as A/B/C, with the problem's levels. site.triangle names the
// triangle being traced, so an overflow (failure 205) says where it
// happened; it is 0 again on return.
void TraceContours(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                   SegmentSink& sink);

}  // namespace drawdown
