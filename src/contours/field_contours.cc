#include "contours/field_contours.h"

#include "model/site.h"

namespace drawdown {

Corner MappedCorner(const Problem& problem, const Field& field, int node, int t) {
  const Point& position = problem.nodes[node];
  return Corner{Mapped(problem, field, node, t), position.x, position.y};
}

// Corner 1 goes in as corner A, 2 as B, 3 as C: that order decides which of
// two equal corners the tracer takes first.
void TraceContours(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                   SegmentSink& sink) {
  for (int k = 1; k <= mesh.triangles.count(); ++k) {
    site.triangle = k;
    const Triangle& triangle = mesh.triangles[k];
    TraceTriangle(MappedCorner(problem, field, triangle.corner1, t),
                  MappedCorner(problem, field, triangle.corner2, t),
                  MappedCorner(problem, field, triangle.corner3, t), problem.levels, sink);
  }
  site.triangle = 0;
}

}  // namespace drawdown
