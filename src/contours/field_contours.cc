#include "contours/field_contours.h"

#include "model/model.h"
#include "model/site.h"

namespace drawdown {
namespace {

Corner CornerAt(int node, Integer t) {
  return Corner{model.drawdownTable[node][t], model.nodeX[node], model.nodeY[node]};
}

}  // namespace

// Corner 1 goes in as corner A, 2 as B, 3 as C: that order decides which of
// two equal corners the tracer takes first.
void TraceContours(Integer t, SegmentSink& sink) {
  for (int k = 1; k <= model.triangleCount; ++k) {
    site.triangle = k;
    const Triangle& triangle = model.triangles[k];
    TraceTriangle(CornerAt(triangle.corner1, t), CornerAt(triangle.corner2, t),
                  CornerAt(triangle.corner3, t), model.levelCount, model.levels, sink);
  }
  site.triangle = 0;
}

}  // namespace drawdown
