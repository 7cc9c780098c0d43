#include "contours/field_contours.h"

#include "model/site.h"

namespace drawdown {

Corner MappedCorner(const Problem& problem, const Field& field, int node, int t) {
  const Point& position = problem.nodes[node];
  return Corner{Mapped(problem, field, node, t), position.x, position.y};
}

bool TriangleInAquifer(const Field& field, const Triangle& triangle) {
  return field.InAquifer(triangle.corner1) && field.InAquifer(triangle.corner2) &&
         field.InAquifer(triangle.corner3);
}

// Corner 1 goes in as corner A, 2 as B, 3 as C: that order decides which of
// two equal corners the tracer takes first.
void TraceContours(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                   SegmentSink& sink) {
  mesh.ForEachTriangle([&](int k, const Triangle& triangle) {
    site.triangle = k;
    if (!TriangleInAquifer(field, triangle)) return;
    TraceTriangle(MappedCorner(problem, field, triangle.corner1, t),
                  MappedCorner(problem, field, triangle.corner2, t),
                  MappedCorner(problem, field, triangle.corner3, t), problem.levels, sink);
  });
  site.triangle = 0;
}

List<BoundaryLine> AquiferBoundaries(const Problem& problem) {
  if (problem.boundaries.empty() || problem.wells.empty()) return {};
  const Well& first = problem.wells[1];
  return OrientBoundaries(problem.boundaries, Point{.x = first.x, .y = first.y}).lines;
}

}  // namespace drawdown
