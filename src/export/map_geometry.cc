#include "export/map_geometry.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "contours/band_polygon.h"
#include "contours/field_contours.h"
#include "contours/level_bands.h"
#include "model/site.h"

namespace drawdown {
namespace {

// Twice the signed area: positive when the turn is counter-clockwise.
double TwiceArea(const Polyline& ring) {
  double area = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Position& p = ring[i];
    const Position& q = ring[(i + 1) % ring.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area;
}

AreaPolygon CounterClockwise(const BandPolygon& polygon) {
  Polyline ring;
  for (int v = 0; v < polygon.count; ++v) {
    const MapPoint& at = polygon.vertices[static_cast<std::size_t>(v)];
    ring.push_back({at.x, at.y});
  }
  if (TwiceArea(ring) < 0) std::reverse(ring.begin(), ring.end());
  return {.outline = std::move(ring), .holes = {}};
}

// The bands of one time, by band number.
std::vector<BandArea> EmptyBands(const LevelBands& bands, int t) {
  std::vector<BandArea> areas;
  for (int band = 0; band < bands.count(); ++band) {
    BandArea area{.timeIndex = t, .lower = std::nullopt, .upper = std::nullopt, .pieces = {}};
    if (bands.HasLower(band)) area.lower = bands.Lower(band).value();
    if (bands.HasUpper(band)) area.upper = bands.Upper(band).value();
    areas.push_back(std::move(area));
  }
  return areas;
}

// A triangle's pieces, in the bands from its lowest corner's to its highest
// corner's: a corner on a level lies in the band above it, and the band
// below it may still hold the triangle when another corner is below.
void AddTrianglePieces(const Corner (&corners)[3], const LevelBands& bands,
                       std::vector<BandArea>& areas) {
  Real low = corners[0].value;
  Real high = corners[0].value;
  for (const Corner& corner : corners) {
    low = std::min(low, corner.value);
    high = std::max(high, corner.value);
  }
  for (int band = std::max(0, bands.BandOf(low) - 1); band <= bands.BandOf(high); ++band) {
    const BandPolygon polygon = TriangleBand(corners[0], corners[1], corners[2], bands, band);
    if (polygon.count >= 3) {
      areas[static_cast<std::size_t>(band)].pieces.push_back(CounterClockwise(polygon));
    }
  }
}

// The field at one time, the pieces of its bands gathered by band number.
struct BandsAt {
  const Problem& problem;
  const Mesh& mesh;
  const Field& field;
  int t;
  const LevelBands& bands;
  std::vector<BandArea> areas;

  void AddTriangle(int k, const Triangle& triangle) {
    site.triangle = k;
    if (!TriangleInAquifer(field, triangle)) return;
    const Corner corners[3] = {MappedCorner(problem, field, triangle.corner1, t),
                               MappedCorner(problem, field, triangle.corner2, t),
                               MappedCorner(problem, field, triangle.corner3, t)};
    AddTrianglePieces(corners, bands, areas);
  }
};

// Whether every node column lies on one x and every row on one y, both
// increasing: the grid's cells are then rectangles, counter-clockwise from
// their first node.
bool Rectilinear(const Problem& problem) {
  const int rows = problem.grid.rowCount;
  const int columns = problem.grid.cellColumnCount + 1;
  if (rows < 2 || columns < 2 || problem.nodes.count() != rows * columns) return false;
  for (int i = 1; i <= columns; ++i) {
    for (int j = 1; j <= rows; ++j) {
      const Point& at = problem.nodes[(i - 1) * rows + j];
      if (at.x != problem.nodes[(i - 1) * rows + 1].x || at.y != problem.nodes[j].y) return false;
    }
  }
  for (int i = 2; i <= columns; ++i) {
    if (!(problem.nodes[(i - 2) * rows + 1].x < problem.nodes[(i - 1) * rows + 1].x)) return false;
  }
  for (int j = 2; j <= rows; ++j) {
    if (!(problem.nodes[j - 1].y < problem.nodes[j].y)) return false;
  }
  return true;
}

// The band that the cell from node n up and to the right lies in whole (its
// four corners in the aquifer and strictly between the band's levels, so
// that its two triangles are that band's pieces and no other band's), or -1.
int WholeBand(const BandsAt& at, int n) {
  const int rows = at.problem.grid.rowCount;
  const int corners[] = {n, n + 1, n + rows, n + rows + 1};
  const int band = at.bands.BandOf(Mapped(at.problem, at.field, n, at.t));
  for (const int corner : corners) {
    if (!at.field.InAquifer(corner)) return -1;
    const Real value = Mapped(at.problem, at.field, corner, at.t);
    if (at.bands.HasLower(band) && !(at.bands.Lower(band) < value)) return -1;
    if (at.bands.HasUpper(band) && !(value < at.bands.Upper(band))) return -1;
  }
  return band;
}

// The rectangle of the cells of cell column i from row `from` to row `to`.
Polyline CellRun(const Problem& problem, int i, int from, int to) {
  const int rows = problem.grid.rowCount;
  const Point& low = problem.nodes[(i - 1) * rows + from];
  const Point& high = problem.nodes[i * rows + to + 1];
  return {{low.x.value(), low.y.value()},
          {high.x.value(), low.y.value()},
          {high.x.value(), high.y.value()},
          {low.x.value(), high.y.value()}};
}

// Cells whole in one band go as rectangles, a run of them up a cell column
// as one, the others triangle by triangle: a band of a large grid is then
// thousands of pieces, not millions, for GDAL to dissolve.
void AddCellRuns(BandsAt& at) {
  const int rows = at.problem.grid.rowCount;
  for (int i = 1; i <= at.problem.grid.cellColumnCount; ++i) {
    for (int j = 1; j < rows;) {
      const int whole = WholeBand(at, (i - 1) * rows + j);
      int next = j + 1;
      if (whole >= 0) {
        while (next < rows && WholeBand(at, (i - 1) * rows + next) == whole) ++next;
        at.areas[static_cast<std::size_t>(whole)].pieces.push_back(
            {.outline = CellRun(at.problem, i, j, next - 1), .holes = {}});
      } else {
        const int first = 2 * (rows - 1) * (i - 1) + 2 * j - 1;
        at.AddTriangle(first, at.mesh.triangle(first));
        at.AddTriangle(first + 1, at.mesh.triangle(first + 1));
      }
      j = next;
    }
  }
}

void AddNonEmpty(std::vector<BandArea>& areas, std::vector<BandArea>& all) {
  for (BandArea& area : areas) {
    if (!area.pieces.empty()) all.push_back(std::move(area));
  }
}

void AddMeshBandsAt(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                    const LevelBands& bands, std::vector<BandArea>& all) {
  BandsAt at{problem, mesh, field, t, bands, EmptyBands(bands, t)};
  if (Rectilinear(problem)) {
    AddCellRuns(at);
  } else {
    mesh.ForEachTriangle([&](int k, const Triangle& triangle) { at.AddTriangle(k, triangle); });
  }
  site.triangle = 0;
  AddNonEmpty(at.areas, all);
}

// Whether `p` lies inside `ring`, by the crossings of a ray to the right.
bool Inside(Position p, const Polyline& ring) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Position& a = ring[i];
    const Position& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// Whether most corners of `hole` lie inside `outline`: a hole may touch its
// outline at a corner, and one cut at a boundary runs along the outline's
// cut there, its corners on that side a rounding either way.
bool MostlyInside(const Polyline& hole, const Polyline& outline) {
  std::size_t inside = 0;
  for (const Position& p : hole) inside += Inside(p, outline) ? 1 : 0;
  return 2 * inside > hole.size();
}

// A fine grid's outlines, each with its holes: a hole goes to the smallest
// outline larger than itself around it (the outlines inside a hole are
// smaller than it). The signed areas of a band's pieces add up to the
// band's, which covers each point once, so every hole has such an outline.
std::vector<AreaPolygon> WithHoles(std::vector<BandPiece> pieces) {
  std::vector<AreaPolygon> polygons;
  std::vector<double> areas;
  std::vector<BandPiece> holes;
  for (BandPiece& piece : pieces) {
    const double area = TwiceArea(piece);
    if (area > 0) {
      polygons.push_back({.outline = std::move(piece), .holes = {}});
      areas.push_back(area);
    } else {
      holes.push_back(std::move(piece));
    }
  }
  for (BandPiece& hole : holes) {
    const double area = -TwiceArea(hole);
    std::size_t best = polygons.size();
    for (std::size_t k = 0; k < polygons.size(); ++k) {
      if (areas[k] > area && (best == polygons.size() || areas[k] < areas[best]) &&
          MostlyInside(hole, polygons[k].outline)) {
        best = k;
      }
    }
    if (best < polygons.size()) polygons[best].holes.push_back(std::move(hole));
  }
  return polygons;
}

void AddFineBandsAt(int t, const LevelBands& bands, MapContours& map, std::vector<BandArea>& all) {
  std::vector<BandArea> areas = EmptyBands(bands, t);
  for (std::size_t band = 0; band < areas.size() && band < map.bands.size(); ++band) {
    areas[band].pieces = WithHoles(std::move(map.bands[band]));
  }
  AddNonEmpty(areas, all);
}

}  // namespace

MapGeometry TraceMapGeometry(const Problem& problem, const Mesh& mesh, const Field& field,
                             ContourSource source) {
  TimeMaps maps(problem, mesh, field, MapUses{});
  return TraceMapGeometry(problem, mesh, field, source, maps);
}

MapGeometry TraceMapGeometry(const Problem& problem, const Mesh& mesh, const Field& field,
                             ContourSource source, TimeMaps& maps) {
  MapGeometry geometry;
  const LevelBands bands(problem.levels);
  for (int t = 1; t <= problem.times.count(); ++t) {
    site.time = t;
    MapContours map = maps.Map(t, source);
    AddContourLines(problem, t, map, geometry.lines);
    if (source == ContourSource::kMesh) {
      AddMeshBandsAt(problem, mesh, field, t, bands, geometry.bands);
    } else {
      AddFineBandsAt(t, bands, map, geometry.bands);
    }
  }
  site.time = 0;
  return geometry;
}

}  // namespace drawdown
