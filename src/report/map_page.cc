#include "report/map_page.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contours/band_polygon.h"
#include "contours/field_contours.h"
#include "contours/level_bands.h"
#include "contours/line_joiner.h"
#include "contours/listed_levels.h"
#include "contours/map_contours.h"
#include "drawdown/drawdown_field.h"
#include "mesh/grid_lines.h"
#include "model/site.h"
#include "report/contour_labels.h"
#include "report/map_words.h"
#include "report/page_furniture.h"
#include "report/report_text.h"

namespace drawdown {
namespace {

constexpr double kPanelWidth = 170.0;
constexpr double kLineWidth = 0.55;
constexpr double kLabelSize = 7.0;
constexpr double kLabelPadding = 2.0;

// The field at its time t (1..times).
struct FieldAt {
  const Problem& problem;
  const Mesh& mesh;
  const Field& field;
  int t;

  Corner CornerAt(int node) const { return MappedCorner(problem, field, node, t); }
};

// Counter-clockwise in metres, so the pieces of a band, one path, add up
// wherever mesh triangles of either orientation overlap.
std::vector<MapPoint> CounterClockwise(std::vector<MapPoint> points) {
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MapPoint& p = points[i];
    const MapPoint& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0) std::reverse(points.begin(), points.end());
  return points;
}

std::vector<MapPoint> CounterClockwise(const BandPolygon& polygon) {
  return CounterClockwise(
      std::vector<MapPoint>(polygon.vertices.begin(), polygon.vertices.begin() + polygon.count));
}

MapPoint ToMap(const Point& point) { return MapPoint{point.x.value(), point.y.value()}; }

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

// A triangle's piece of a band, added to the band's path. A triangle with a
// corner beyond a boundary has none: that corner has no value to grade the
// colour towards, so the map stays blank there, as the lines stop there.
void AddTriangleBand(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
                     const FieldAt& at, int k, const Triangle& triangle, int band) {
  site.triangle = k;
  if (!TriangleInAquifer(at.field, triangle)) return;
  const BandPolygon polygon =
      TriangleBand(at.CornerAt(triangle.corner1), at.CornerAt(triangle.corner2),
                   at.CornerAt(triangle.corner3), bands, band);
  if (polygon.count >= 3) AddPolygon(canvas, frame, CounterClockwise(polygon));
}

// Each band is one path of its pieces in every triangle, filled at once, so
// no seam shows between neighbouring triangles.
void DrawBands(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
               const FieldAt& at) {
  for (int band = 0; band < bands.count(); ++band) {
    Cairo().new_path(canvas.cr());
    at.mesh.ForEachTriangle([&](int k, const Triangle& triangle) {
      AddTriangleBand(canvas, frame, bands, at, k, triangle, band);
    });
    site.triangle = 0;
    canvas.SetColour(BandColour(band, bands.count()));
    Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    Cairo().fill(canvas.cr());
  }
}

// A dense grid's cells, column by column: the band a cell lies in whole (its
// four corners in the aquifer and strictly between the band's levels, so
// that its two triangles are the band's pieces and no other band's), or -1.
class DenseCells {
 public:
  DenseCells(const FieldAt& at, const LevelBands& bands)
      : rows_(at.problem.grid.rowCount), columns_(at.problem.grid.cellColumnCount) {
    whole_.reserve(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ - 1));
    for (int i = 1; i <= columns_; ++i) {
      for (int j = 1; j < rows_; ++j) whole_.push_back(WholeBand(at, bands, Node(i, j)));
    }
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int Node(int i, int j) const { return (i - 1) * rows_ + j; }
  int WholeBandOf(int i, int j) const {
    return whole_[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(rows_ - 1) +
                  static_cast<std::size_t>(j - 1)];
  }
  // The triangles of cell (i, j), as the mesh numbers them: strip i - 1, two a cell.
  int FirstTriangle(int i, int j) const { return 2 * (rows_ - 1) * (i - 1) + 2 * j - 1; }

 private:
  int WholeBand(const FieldAt& at, const LevelBands& bands, int n) const {
    const int corners[] = {n, n + 1, n + rows_, n + rows_ + 1};
    const int band = bands.BandOf(Mapped(at.problem, at.field, n, at.t));
    for (const int corner : corners) {
      if (!at.field.InAquifer(corner)) return -1;
      const Real value = Mapped(at.problem, at.field, corner, at.t);
      if (bands.HasLower(band) && !(bands.Lower(band) < value)) return -1;
      if (bands.HasUpper(band) && !(value < bands.Upper(band))) return -1;
    }
    return band;
  }

  int rows_;
  int columns_;
  std::vector<int> whole_;
};

// Whether b lies on the straight line from a to c along an axis, so that
// leaving it out changes no polygon.
bool AxisBetween(const MapPoint& a, const MapPoint& b, const MapPoint& c) {
  return (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
}

// Cells `from` to `to` of cell column i, whole in one band, as one polygon:
// up the column's left nodes and down its right ones.
void AddCellRun(PageCanvas& canvas, const MapFrame& frame, const Problem& problem,
                const DenseCells& cells, int i, int from, int to) {
  std::vector<MapPoint> side;
  for (int j = from; j <= to + 1; ++j) side.push_back(ToMap(problem.nodes[cells.Node(i, j)]));
  for (int j = to + 1; j >= from; --j) {
    side.push_back(ToMap(problem.nodes[cells.Node(i + 1, j)]));
  }
  std::vector<MapPoint> points;
  for (std::size_t k = 0; k < side.size(); ++k) {
    const MapPoint& before = side[(k + side.size() - 1) % side.size()];
    const MapPoint& after = side[(k + 1) % side.size()];
    if (!AxisBetween(before, side[k], after)) points.push_back(side[k]);
  }
  if (points.size() < 3) return;
  AddPolygon(canvas, frame, CounterClockwise(points));
}

// The same bands for a grid of more cells than the map has points: each run
// of cells whole in a band along a cell column is one polygon, the cells
// that a level crosses go triangle by triangle as above. Millions of
// triangles would give a page of hundreds of megabytes and minutes of
// drawing for what shows at a point's size.
void DrawDenseBands(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
                    const FieldAt& at) {
  const DenseCells cells(at, bands);
  for (int band = 0; band < bands.count(); ++band) {
    Cairo().new_path(canvas.cr());
    for (int i = 1; i <= cells.columns(); ++i) {
      for (int j = 1; j < cells.rows();) {
        const int whole = cells.WholeBandOf(i, j);
        int next = j + 1;
        if (whole == band) {
          while (next < cells.rows() && cells.WholeBandOf(i, next) == band) ++next;
          AddCellRun(canvas, frame, at.problem, cells, i, j, next - 1);
        } else if (whole < 0) {
          const int first = cells.FirstTriangle(i, j);
          AddTriangleBand(canvas, frame, bands, at, first, at.mesh.triangle(first), band);
          AddTriangleBand(canvas, frame, bands, at, first + 1, at.mesh.triangle(first + 1), band);
        }
        j = next;
      }
    }
    site.triangle = 0;
    canvas.SetColour(BandColour(band, bands.count()));
    Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    Cairo().fill(canvas.cr());
  }
}

Position PagePosition(const MapFrame& frame, MapPoint world) {
  const MapPoint page = frame.ToPage(world);
  return Position{page.x, page.y};
}

// The tracer's segments, by distinct level, cut to the window, on the page.
// A level listed again adds nothing: its segments are those of its first
// listing.
class PageSegments : public SegmentSink {
 public:
  PageSegments(const MapFrame& frame, const List<Real>& levels, const LevelBands& bands)
      : frame_(frame), levels_(levels), bands_(bands), byLevel_(bands.levels().size()) {}

  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override {
    if (ListedBefore(levels_, levelIndex)) return;
    const auto part = ClipSegment(MapPoint{p.x.value(), p.y.value()},
                                  MapPoint{q.x.value(), q.y.value()}, frame_.window());
    if (!part) return;
    const auto index = static_cast<std::size_t>(bands_.IndexOf(levels_[levelIndex]));
    byLevel_[index].push_back(
        LineSegment{PagePosition(frame_, part->first), PagePosition(frame_, part->second)});
  }

  // By index into bands.levels().
  const std::vector<std::vector<LineSegment>>& byLevel() const { return byLevel_; }

 private:
  const MapFrame& frame_;
  const List<Real>& levels_;
  const LevelBands& bands_;
  std::vector<std::vector<LineSegment>> byLevel_;
};

void DrawLines(PageCanvas& canvas, const PageSegments& segments) {
  Cairo().new_path(canvas.cr());
  for (const auto& level : segments.byLevel()) {
    for (const LineSegment& s : level) {
      Cairo().move_to(canvas.cr(), s.from.x, s.from.y);
      Cairo().line_to(canvas.cr(), s.to.x, s.to.y);
    }
  }
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), kLineWidth);
  Cairo().stroke(canvas.cr());
}

std::vector<MapPoint> OnPage(const MapFrame& frame, const std::vector<MapPoint>& world) {
  std::vector<MapPoint> page;
  page.reserve(world.size());
  for (const MapPoint& point : world) page.push_back(frame.ToPage(point));
  return page;
}

// The outline's inside on the page, or everywhere when the outline encloses
// no area (fewer than three nodes); and, with boundaries, on the aquifer's
// side of them.
std::function<bool(MapPoint)> InsideOutline(const MapFrame& frame,
                                            const std::vector<MapPoint>& outline,
                                            const List<BoundaryLine>& boundaries) {
  const std::vector<MapPoint> aquifer = OnPage(frame, AquiferWindow(frame, boundaries));
  const bool cut = !boundaries.empty();
  if (outline.size() < 3) {
    return [aquifer, cut](MapPoint p) { return !cut || InsidePolygon(p, aquifer); };
  }
  const std::vector<MapPoint> page = OnPage(frame, ClipPolygon(outline, frame.window()));
  return [page, aquifer, cut](MapPoint p) {
    return InsidePolygon(p, page) && (!cut || InsidePolygon(p, aquifer));
  };
}

struct LabelledLine {
  int level;
  std::vector<MapPoint> points;
  double length;
};

std::vector<MapPoint> PagePoints(const Polyline& line) {
  std::vector<MapPoint> points;
  points.reserve(line.size());
  for (const Position& at : line) points.push_back(MapPoint{at.x, at.y});
  return points;
}

LabelledLine Labelled(int level, std::vector<MapPoint> points) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  }
  return LabelledLine{level, std::move(points), length};
}

std::vector<LabelledLine> LongestFirst(std::vector<LabelledLine> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const LabelledLine& a, const LabelledLine& b) {
    return a.length > b.length;
  });
  return lines;
}

std::vector<LabelledLine> LongestFirst(const PageSegments& segments) {
  std::vector<LabelledLine> lines;
  for (std::size_t level = 0; level < segments.byLevel().size(); ++level) {
    for (const Polyline& line : JoinSegments(segments.byLevel()[level])) {
      lines.push_back(Labelled(static_cast<int>(level), PagePoints(line)));
    }
  }
  return LongestFirst(std::move(lines));
}

void DrawLabels(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
                const std::vector<LabelledLine>& longestFirst, const Problem& problem,
                const std::vector<MapPoint>& outline, const List<BoundaryLine>& boundaries) {
  std::vector<PageBox> taken = WellBoxes(canvas, frame, problem.wells);
  const std::vector<PageBox> points = PointBoxes(canvas, frame, problem.points);
  taken.insert(taken.end(), points.begin(), points.end());
  LabelPlacer placer(frame.box(), std::move(taken), InsideOutline(frame, outline, boundaries));
  // After the wells' and points' boxes, which are measured in their fonts.
  canvas.SetFont(kLabelSize);
  for (const LabelledLine& line : longestFirst) {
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

// Inside the window's part on the aquifer's side of every boundary: beyond
// one the nodes have no value, so the map is blank there. The part is the
// window cut by straight lines, so the clip is exact.
void ClipToAquifer(PageCanvas& canvas, const MapFrame& frame,
                   const List<BoundaryLine>& boundaries) {
  if (boundaries.empty()) return;
  Cairo().new_path(canvas.cr());
  const std::vector<MapPoint> aquifer = AquiferWindow(frame, boundaries);
  for (const MapPoint& point : aquifer) {
    const MapPoint at = frame.ToPage(point);
    Cairo().line_to(canvas.cr(), at.x, at.y);
  }
  // Fewer than three points enclose nothing: the clip is empty.
  if (!aquifer.empty()) Cairo().close_path(canvas.cr());
  Cairo().clip(canvas.cr());
}

// Bands and lines inside the window, the aquifer and, where there is one,
// the outline.
void ClipToModelledArea(PageCanvas& canvas, const MapFrame& frame,
                        const std::vector<MapPoint>& outline,
                        const List<BoundaryLine>& boundaries) {
  const PageBox& box = frame.box();
  Cairo().rectangle(canvas.cr(), box.left, box.top, box.width, box.height);
  Cairo().clip(canvas.cr());
  ClipToAquifer(canvas, frame, boundaries);
  if (outline.size() < 3) return;
  OutlinePath(canvas, frame, outline);
  Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  Cairo().clip(canvas.cr());
}

// A grid of more cells along an axis than a map page's map has points there
// (the rule of the thinned mesh, GridLineStep), which no data file reaches:
// their pages stay as they have always been drawn.
bool DenseGrid(const GridNumbering& grid) {
  const MapPoint room = MapRoom(LayoutPage(kPanelWidth).mapArea);
  return grid.rowCount >= 2 &&
         GridLineStep(grid, static_cast<int>(room.x), static_cast<int>(room.y)) > 1;
}

// The mesh's bands and lines, as the screens' triangles give them; the lines
// for their labels, longest first.
std::vector<LabelledLine> DrawMeshContours(PageCanvas& canvas, const MapFrame& frame,
                                           const LevelBands& bands, const FieldAt& at) {
  PageSegments segments(frame, at.problem.levels, bands);
  TraceContours(at.problem, at.mesh, at.field, at.t, segments);
  if (DenseGrid(at.problem.grid)) {
    DrawDenseBands(canvas, frame, bands, at);
  } else {
    DrawBands(canvas, frame, bands, at);
  }
  DrawLines(canvas, segments);
  return LongestFirst(segments);
}

std::vector<MapPoint> WorldPoints(const std::vector<Position>& positions) {
  std::vector<MapPoint> points;
  points.reserve(positions.size());
  for (const Position& at : positions) points.push_back(MapPoint{at.x, at.y});
  return points;
}

// Each band one path of its pieces, filled at once, as the mesh's are.
void DrawFineBands(PageCanvas& canvas, const MapFrame& frame, const MapContours& map) {
  const int count = static_cast<int>(map.bands.size());
  for (int band = 0; band < count; ++band) {
    Cairo().new_path(canvas.cr());
    for (const BandPiece& piece : map.bands[static_cast<std::size_t>(band)]) {
      AddPolygon(canvas, frame, WorldPoints(piece));
    }
    canvas.SetColour(BandColour(band, count));
    Cairo().set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_WINDING);
    Cairo().fill(canvas.cr());
  }
}

// The fine grid's lines, stroked whole, by distinct level for their labels.
std::vector<LabelledLine> DrawFineLines(PageCanvas& canvas, const MapFrame& frame,
                                        const LevelBands& bands, const MapContours& map,
                                        const List<Real>& listed) {
  std::vector<LabelledLine> lines;
  Cairo().new_path(canvas.cr());
  for (int k = 1; k <= listed.count(); ++k) {
    const int level = bands.IndexOf(listed[k]);
    for (const Polyline& line : map.lines[static_cast<std::size_t>(k - 1)]) {
      std::vector<MapPoint> points = OnPage(frame, WorldPoints(line));
      Cairo().move_to(canvas.cr(), points.front().x, points.front().y);
      for (std::size_t i = 1; i < points.size(); ++i) {
        Cairo().line_to(canvas.cr(), points[i].x, points[i].y);
      }
      lines.push_back(Labelled(level, std::move(points)));
    }
  }
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), kLineWidth);
  Cairo().stroke(canvas.cr());
  // By level, as the mesh's: the longest of equal length is labelled first
  // whatever the order of the listing.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const LabelledLine& a, const LabelledLine& b) { return a.level < b.level; });
  return LongestFirst(std::move(lines));
}

std::vector<LabelledLine> DrawFineContours(PageCanvas& canvas, const MapFrame& frame,
                                           const LevelBands& bands, const FieldAt& at,
                                           TimeMaps& maps) {
  const MapContours map = maps.Map(at.t, ContourSource::kFine);
  DrawFineBands(canvas, frame, map);
  return DrawFineLines(canvas, frame, bands, map, at.problem.levels);
}

void DrawMap(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands, const FieldAt& at,
             ContourSource source, TimeMaps& maps) {
  const std::vector<MapPoint> outline = OutlinePoints(at.problem);
  const List<BoundaryLine> boundaries = AquiferBoundaries(at.problem);
  Cairo().save(canvas.cr());
  ClipToModelledArea(canvas, frame, outline, boundaries);
  const std::vector<LabelledLine> lines = source == ContourSource::kFine
                                              ? DrawFineContours(canvas, frame, bands, at, maps)
                                              : DrawMeshContours(canvas, frame, bands, at);
  Cairo().restore(canvas.cr());
  Cairo().save(canvas.cr());
  const PageBox& box = frame.box();
  Cairo().rectangle(canvas.cr(), box.left, box.top, box.width, box.height);
  Cairo().clip(canvas.cr());
  // The grid's outline beyond a boundary is no edge of the aquifer.
  ClipToAquifer(canvas, frame, boundaries);
  OutlinePath(canvas, frame, outline);
  canvas.SetColour(kBlack);
  Cairo().set_line_width(canvas.cr(), 1.2);
  Cairo().stroke(canvas.cr());
  Cairo().restore(canvas.cr());
  DrawBoundaryLines(canvas, frame, boundaries);
  DrawWells(canvas, frame, at.problem.wells);
  DrawPoints(canvas, frame, at.problem.points);
  DrawLabels(canvas, frame, bands, lines, at.problem, outline, boundaries);
}

std::vector<std::string> HeaderLines(const Problem& problem, const Field& field, int t) {
  const FieldMethodText method = DescribeFieldMethod(problem.method, problem.aquifer);
  std::vector<std::string> lines{
      DescribeMapped(problem).subject + " around multiple wells after " +
          TimeText(problem, problem.times[t].value()),
      "Well function: " + method.wellFunction + ";  correction: " + method.correction};
  std::string range = CooperJacobSentence(problem, field, t);
  if (!range.empty()) lines.push_back(std::move(range));
  return lines;
}

void DrawPanel(PageCanvas& canvas, const MapFrame& frame, const LevelBands& bands,
               const Problem& problem, const PageBox& panel) {
  const MappedText mapped = DescribeMapped(problem);
  const double title = mapped.note.empty() ? 16.0 : 26.0;
  const double legendHeight = std::min(panel.height * 0.5, title + 14.0 * bands.count());
  double y = panel.top;
  y += DrawLegend(canvas, bands, mapped.legend, mapped.note,
                  PageBox{panel.left, y, panel.width, legendHeight}) +
       14;
  y += DrawWellKey(canvas, MapPoint{panel.left, y}, panel.width, problem) + 10;
  const double pointKey = DrawPointKey(canvas, MapPoint{panel.left, y}, problem);
  if (pointKey > 0) y += pointKey + 10;
  const double boundaryKey =
      DrawBoundaryKey(canvas, MapPoint{panel.left, y}, AquiferBoundaries(problem));
  if (boundaryKey > 0) y += boundaryKey + 10;
  DrawPanelFoot(canvas, frame, panel, y, problem.titleBlock, LengthUnit(problem));
}

}  // namespace

MapFrame MapPageFrame(const PlotWindow& window) {
  return MapFrame(MapWindow(window), LayoutPage(kPanelWidth).mapArea);
}

void DrawMapPage(PageCanvas& canvas, const Problem& problem, const Mesh& mesh, const Field& field,
                 int t, ContourSource source, TimeMaps& maps, const PageInfo& info) {
  EnterPhase(Phase::kReport);
  site.time = t;
  const PageLayout layout = LayoutPage(kPanelWidth);
  const MapFrame frame = MapPageFrame(problem.window);
  const LevelBands bands(problem.levels);
  DrawHeader(canvas, layout.header, problem.title, HeaderLines(problem, field, t));
  DrawMap(canvas, frame, bands, FieldAt{problem, mesh, field, t}, source, maps);
  DrawMapNote(canvas, frame, UnreachedLevelsSentence(problem, field, t));
  DrawAxes(canvas, frame, problem.window, LengthUnit(problem));
  DrawPanel(canvas, frame, bands, problem, layout.panel);
  DrawFooter(canvas, layout.footer, info);
  canvas.Check();
}

}  // namespace drawdown
