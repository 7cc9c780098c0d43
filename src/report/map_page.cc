#include "report/map_page.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "contours/field_contours.h"
#include "model/model.h"
#include "model/site.h"
#include "report/band_polygon.h"
#include "report/contour_labels.h"
#include "report/level_bands.h"
#include "report/page_furniture.h"
#include "report/report_text.h"

namespace drawdown {
namespace {

constexpr double kPanelWidth = 170.0;
constexpr double kLineWidth = 0.55;
constexpr double kLabelSize = 7.0;
constexpr double kLabelPadding = 2.0;

ValuedCorner CornerAt(int node, Integer t) {
  return ValuedCorner{model.drawdownTable[node][t], model.nodeX[node], model.nodeY[node]};
}

// Counter-clockwise in metres, so the pieces of a band, one path, add up
// wherever mesh triangles of either orientation overlap.
std::vector<MapPoint> CounterClockwise(const BandPolygon& polygon) {
  std::vector<MapPoint> points(polygon.vertices.begin(), polygon.vertices.begin() + polygon.count);
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MapPoint& p = points[i];
    const MapPoint& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0) std::reverse(points.begin(), points.end());
  return points;
}

void AddPolygon(PageCanvas& canvas, const MapFrame& frame, const std::vector<MapPoint>& points) {
  const std::vector<MapPoint> clipped = ClipPolygon(points, frame.window());
  if (clipped.size() < 3) return;
  Cairo().new_sub_path(canvas.cr());
  for (const MapPoint& point : clipped) {
    const MapPoint at = frame.ToPage(point);
    Cairo().line_to(canvas.cr(), at.x, at.y);
  }
  Cairo().close_path(canvas.cr());
}

// Each band is one path of its pieces in every triangle, filled at once, so
// no seam shows between neighbouring triangles.
void DrawBands(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands, Integer t) {
  for (int band = 0; band < bands.count(); ++band) {
    Cairo().new_path(canvas.cr());
    for (int k = 1; k <= model.triangleCount; ++k) {
      site.triangle = k;
      const Triangle& triangle = model.triangles[k];
      const BandPolygon polygon =
          TriangleBand(CornerAt(triangle.corner1, t), CornerAt(triangle.corner2, t),
                       CornerAt(triangle.corner3, t), bands, band);
      if (polygon.count >= 3) AddPolygon(canvas, frame, CounterClockwise(polygon));
    }
    site.triangle = 0;
    canvas.SetColour(BandColour(band, bands.count()));
    Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    Cairo().fill(canvas.cr());
  }
}

// The tracer's segments, by distinct level, cut to the window, on the page.
class PageSegments : public SegmentSink {
 public:
  PageSegments(const MapFrame& frame, const LevelBands& bands)
      : frame_(frame), bands_(bands), byLevel_(bands.levels().size()) {}

  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override {
    const auto part = ClipSegment(MapPoint{p.x.value(), p.y.value()},
                                  MapPoint{q.x.value(), q.y.value()}, frame_.window());
    if (!part) return;
    const auto index = static_cast<std::size_t>(bands_.IndexOf(model.levels[levelIndex]));
    byLevel_[index].push_back(
        drawdown::Segment{frame_.ToPage(part->first), frame_.ToPage(part->second)});
  }

  const std::vector<std::vector<drawdown::Segment>>& byLevel() const { return byLevel_; }

 private:
  const MapFrame& frame_;
  const LevelBands& bands_;
  std::vector<std::vector<drawdown::Segment>> byLevel_;
};

void DrawLines(PageCanvas& canvas, const PageSegments& segments) {
  Cairo().new_path(canvas.cr());
  for (const auto& level : segments.byLevel()) {
    for (const drawdown::Segment& s : level) {
      Cairo().move_to(canvas.cr(), s.p.x, s.p.y);
      Cairo().line_to(canvas.cr(), s.q.x, s.q.y);
    }
  }
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), kLineWidth);
  Cairo().stroke(canvas.cr());
}

// The outline's inside on the page, or everywhere when the outline encloses
// no area (fewer than three nodes).
std::function<bool(MapPoint)> InsideOutline(const MapFrame& frame,
                                            const std::vector<MapPoint>& outline) {
  if (outline.size() < 3) return [](MapPoint) { return true; };
  std::vector<MapPoint> page;
  for (const MapPoint& point : ClipPolygon(outline, frame.window())) {
    page.push_back(frame.ToPage(point));
  }
  return [page](MapPoint p) { return InsidePolygon(p, page); };
}

struct LabelledLine {
  int level;
  std::vector<MapPoint> points;
  double length;
};

std::vector<LabelledLine> LongestFirst(const PageSegments& segments) {
  std::vector<LabelledLine> lines;
  for (std::size_t level = 0; level < segments.byLevel().size(); ++level) {
    for (auto& points : ChainSegments(segments.byLevel()[level])) {
      double length = 0;
      for (std::size_t i = 1; i < points.size(); ++i) {
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
      }
      lines.push_back(LabelledLine{static_cast<int>(level), std::move(points), length});
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [](const LabelledLine& a, const LabelledLine& b) {
    return a.length > b.length;
  });
  return lines;
}

void DrawLabels(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
                const PageSegments& segments, const std::vector<MapPoint>& outline) {
  LabelPlacer placer(frame.box(), WellBoxes(canvas, frame), InsideOutline(frame, outline));
  // After the wells' boxes, which are measured in the wells' font.
  canvas.SetFont(kLabelSize);
  for (const LabelledLine& line : LongestFirst(segments)) {
    const std::string text =
        NumberText(bands.levels()[static_cast<std::size_t>(line.level)].value());
    placer.PlaceAlong(line.points, line.level, canvas.TextWidth(text) + 2 * kLabelPadding,
                      kLabelSize + kLabelPadding);
  }
  canvas.SetColour(kBlack);
  for (const ContourLabel& label : placer.labels()) {
    canvas.HaloText(label.centre,
                    NumberText(bands.levels()[static_cast<std::size_t>(label.level)].value()),
                    label.angle);
  }
}

// Bands and lines inside the window and, where there is one, the outline.
void ClipToModelledArea(PageCanvas& canvas, const MapFrame& frame,
                        const std::vector<MapPoint>& outline) {
  const PageBox& box = frame.box();
  Cairo().rectangle(canvas.cr(), box.left, box.top, box.width, box.height);
  Cairo().clip(canvas.cr());
  if (outline.size() < 3) return;
  OutlinePath(canvas, frame, outline);
  Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  Cairo().clip(canvas.cr());
}

void DrawMap(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands, Integer t) {
  const std::vector<MapPoint> outline = OutlinePoints();
  PageSegments segments(frame, bands);
  TraceContours(t, segments);
  Cairo().save(canvas.cr());
  ClipToModelledArea(canvas, frame, outline);
  DrawBands(canvas, frame, bands, t);
  DrawLines(canvas, segments);
  Cairo().restore(canvas.cr());
  Cairo().save(canvas.cr());
  const PageBox& box = frame.box();
  Cairo().rectangle(canvas.cr(), box.left, box.top, box.width, box.height);
  Cairo().clip(canvas.cr());
  OutlinePath(canvas, frame, outline);
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), 1.2);
  Cairo().stroke(canvas.cr());
  Cairo().restore(canvas.cr());
  DrawWells(canvas, frame);
  DrawLabels(canvas, frame, bands, segments, outline);
}

std::vector<std::string> HeaderLines(Integer t) {
  const FieldMethod method = DescribeFieldMethod();
  return {"Drawdown around multiple wells after t = " + NumberText(model.times[t].value()) +
              " (the time unit of the data file)",
          "Well function: " + method.wellFunction + ";  correction: " + method.correction};
}

void DrawPanel(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
               const PageBox& panel) {
  const double legendHeight = std::min(panel.height * 0.5, 16.0 + 14.0 * bands.count());
  double y = panel.top;
  y += DrawLegend(canvas, bands, PageBox{panel.left, y, panel.width, legendHeight}) + 14;
  y += DrawWellKey(canvas, MapPoint{panel.left, y}, panel.width) + 10;
  DrawScaleBar(canvas, frame, MapPoint{panel.left, std::max(y, panel.bottom() - 30)});
}

}  // namespace

MapFrame MapPageFrame() { return MapFrame(PlotWindow(), LayoutPage(kPanelWidth).mapArea); }

void DrawMapPage(PageCanvas& canvas, Integer t, const PageInfo& info) {
  EnterPhase(Phase::kReport);
  site.time = t;
  const PageLayout layout = LayoutPage(kPanelWidth);
  const MapFrame frame = MapPageFrame();
  const LevelBands bands(model.levelCount, model.levels);
  DrawHeader(canvas, layout.header, HeaderLines(t));
  DrawMap(canvas, frame, bands, t);
  DrawAxes(canvas, frame);
  DrawPanel(canvas, frame, bands, layout.panel);
  DrawFooter(canvas, layout.footer, info);
  canvas.Check();
}

}  // namespace drawdown
