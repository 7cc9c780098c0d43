#include "contours/map_contours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "contours/field_contours.h"
#include "contours/listed_levels.h"
#include "drawdown/place_field.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The crossings' tolerance as a part of the levels' spacing.
constexpr double kSpacingTolerance = 1e-7;

struct Window {
  double xMin, xMax, yMin, yMax;
};

Window WindowOf(const PlotWindow& window) {
  const double x1 = window.xMin.value();
  const double x2 = window.xMax.value();
  const double y1 = window.yMin.value();
  const double y2 = window.yMax.value();
  return Window{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

std::vector<double> DistinctLevels(const List<Real>& listed) {
  std::vector<double> levels;
  for (const Real level : listed) levels.push_back(level.value());
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

double Tolerance(const std::vector<double>& levels) {
  double spacing = levels.size() == 1 ? std::max(std::fabs(levels[0]), 1.0) : 0.0;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    const double gap = levels[k] - levels[k - 1];
    spacing = k == 1 ? gap : std::min(spacing, gap);
  }
  return kSpacingTolerance * spacing;
}

// The grid lines along one axis from `low` to `high`: evenly `cell` apart or
// closer, and around each of `wells` (their coordinates on this axis) lines
// `cell / refinement` apart, none on a well, within kFineWellReach cells.
std::vector<double> AxisLines(double low, double high, double cell, int refinement,
                              const std::vector<double>& wells) {
  const auto cells = static_cast<int>(std::ceil((high - low) / cell - 1e-9));
  std::vector<double> lines;
  lines.reserve(static_cast<std::size_t>(cells) +
                wells.size() * 4 * kFineWellReach * static_cast<std::size_t>(refinement));
  for (int i = 0; i < cells; ++i) lines.push_back(low + (high - low) * i / cells);
  const double fine = cell / refinement;
  const int each = kFineWellReach * refinement;
  for (const double well : wells) {
    for (int k = 0; k < each; ++k) {
      for (const double at : {well - (k + 0.5) * fine, well + (k + 0.5) * fine}) {
        if (at > low && at < high) lines.push_back(at);
      }
    }
  }
  std::sort(lines.begin(), lines.end());
  // Lines closer than this are one: a cell so thin adds nothing to see.
  const double gap = fine / 4;
  std::vector<double> kept;
  for (const double at : lines) {
    if (kept.empty() || at - kept.back() >= gap) kept.push_back(at);
  }
  if (kept.size() > 1 && high - kept.back() < gap) kept.pop_back();
  kept.push_back(high);
  return kept;
}

// The refinement near the wells, made coarser where so many wells stand in
// the window that their lines would outnumber the plain ones twice; 1, none.
int WellRefinement(std::size_t wells) {
  int refinement = kFineWellRefinement;
  while (refinement > 1 && wells * static_cast<std::size_t>(2 * kFineWellReach * refinement) >
                               2 * static_cast<std::size_t>(kFineCellsAlongWindow)) {
    refinement /= 2;
  }
  return refinement;
}

FineGrid GridOf(const Window& window, double cell, const List<Well>& wells) {
  std::vector<double> xs;
  std::vector<double> ys;
  const double reach = kFineWellReach * cell;
  for (const Well& well : wells) {
    const double x = well.x.value();
    const double y = well.y.value();
    if (x < window.xMin - reach || x > window.xMax + reach || y < window.yMin - reach ||
        y > window.yMax + reach) {
      continue;
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  const int refinement = WellRefinement(xs.size());
  // So many wells that the plain cells must do: no lines of their own.
  if (refinement == 1) {
    xs.clear();
    ys.clear();
  }
  return FineGrid{AxisLines(window.xMin, window.xMax, cell, refinement, xs),
                  AxisLines(window.yMin, window.yMax, cell, refinement, ys)};
}

// The aquifer's side of the boundaries: which points lie beyond, and the
// nearest point of the aquifer to one that does.
class AquiferSide {
 public:
  explicit AquiferSide(List<BoundaryLine> lines) : lines_(std::move(lines)) {}

  bool Beyond(Position p) const {
    for (const BoundaryLine& line : lines_) {
      if (Offset(line, p) < 0) return true;
    }
    return false;
  }

  // Whether the cell from `low` to `high` lies wholly beyond one line.
  bool CellBeyond(Position low, Position high) const {
    for (const BoundaryLine& line : lines_) {
      if (Offset(line, low) < 0 && Offset(line, high) < 0 && Offset(line, {low.x, high.y}) < 0 &&
          Offset(line, {high.x, low.y}) < 0) {
        return true;
      }
    }
    return false;
  }

  // `p` itself in the aquifer; beyond one line its foot on that line, and
  // beyond both of a wedge's, or beyond one and then the other, the corner.
  // The point is moved in by as little as it takes for the field to hold it
  // in the aquifer: a foot on a line may come out a rounding beyond it.
  Position Nearest(Position p) const {
    Position q = p;
    for (const BoundaryLine& line : lines_) {
      const double offset = Offset(line, q);
      if (offset < 0) {
        q = {q.x - offset * line.normalX.value(), q.y - offset * line.normalY.value()};
      }
    }
    if (lines_.count() == 2 && (Offset(lines_[1], q) < 0 || Offset(lines_[2], q) < 0)) {
      q = Corner();
    }
    return q.x == p.x && q.y == p.y ? q : MovedIn(q);
  }

  // A polygon cut to the aquifer's side of every line.
  BandPiece Cut(BandPiece piece) const {
    for (const BoundaryLine& line : lines_) piece = CutBy(line, piece);
    return piece;
  }

 private:
  static double Offset(const BoundaryLine& line, Position p) {
    return (p.x - line.a.x.value()) * line.normalX.value() +
           (p.y - line.a.y.value()) * line.normalY.value();
  }

  static BandPiece CutBy(const BoundaryLine& line, const BandPiece& piece) {
    BandPiece kept;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const Position p = piece[i];
      const Position q = piece[(i + 1) % piece.size()];
      const double op = Offset(line, p);
      const double oq = Offset(line, q);
      if (op >= 0) kept.push_back(p);
      if ((op >= 0) != (oq >= 0)) {
        const double f = op / (op - oq);
        kept.push_back({p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f});
      }
    }
    return kept;
  }

  Position MovedIn(Position q) const {
    const double step = 1e-12 * (std::fabs(q.x) + std::fabs(q.y) + 1.0);
    for (const BoundaryLine& line : lines_) {
      for (double by = step; Offset(line, q) < 0 && by < 1e6 * step; by *= 2) {
        q = {q.x + by * line.normalX.value(), q.y + by * line.normalY.value()};
      }
    }
    return q;
  }

  // Where the two lines meet (they are not parallel where a point can lie
  // beyond both).
  Position Corner() const {
    const BoundaryLine& a = lines_[1];
    const BoundaryLine& b = lines_[2];
    const double a1 = a.normalX.value();
    const double b1 = a.normalY.value();
    const double c1 = a1 * a.a.x.value() + b1 * a.a.y.value();
    const double a2 = b.normalX.value();
    const double b2 = b.normalY.value();
    const double c2 = a2 * b.a.x.value() + b2 * b.a.y.value();
    const double determinant = a1 * b2 - a2 * b1;
    return {(c1 * b2 - c2 * b1) / determinant, (a1 * c2 - a2 * c1) / determinant};
  }

  List<BoundaryLine> lines_;
};

// A piece of a line with an end beyond a boundary ends at that end's
// nearest point of the aquifer, where the field has its value: a piece
// wholly beyond is left out.
std::vector<LineSegment> CutSegments(const AquiferSide& side, std::vector<LineSegment> segments) {
  std::vector<LineSegment> kept;
  for (LineSegment& segment : segments) {
    const bool fromBeyond = side.Beyond(segment.from);
    const bool toBeyond = side.Beyond(segment.to);
    if (fromBeyond && toBeyond) continue;
    if (fromBeyond) segment.from = side.Nearest(segment.from);
    if (toBeyond) segment.to = side.Nearest(segment.to);
    if (segment.from.x == segment.to.x && segment.from.y == segment.to.y) continue;
    kept.push_back(segment);
  }
  return kept;
}

std::vector<std::vector<BandPiece>> CutBands(const AquiferSide& side,
                                             std::vector<std::vector<BandPiece>> bands) {
  for (std::vector<BandPiece>& band : bands) {
    std::vector<BandPiece> kept;
    for (BandPiece& piece : band) {
      const bool beyond =
          std::any_of(piece.begin(), piece.end(), [&](Position p) { return side.Beyond(p); });
      if (beyond) piece = side.Cut(std::move(piece));
      if (piece.size() >= 3) kept.push_back(std::move(piece));
    }
    band = std::move(kept);
  }
  return bands;
}

// Lines by listed level from segments by distinct level.
std::vector<std::vector<Polyline>> ListedLines(
    const List<Real>& listed, const std::vector<double>& levels,
    const std::vector<std::vector<LineSegment>>& byLevel) {
  std::vector<std::vector<Polyline>> lines(static_cast<std::size_t>(listed.count()));
  for (int k = 1; k <= listed.count(); ++k) {
    if (ListedBefore(listed, k)) continue;
    const auto index = static_cast<std::size_t>(
        std::lower_bound(levels.begin(), levels.end(), listed[k].value()) - levels.begin());
    lines[static_cast<std::size_t>(k - 1)] = JoinSegments(byLevel[index]);
  }
  return lines;
}

// The mesh's segments of one time, by distinct level.
class MeshSegments final : public SegmentSink {
 public:
  MeshSegments(const List<Real>& listed, const std::vector<double>& levels)
      : listed_(listed), levels_(levels), byLevel_(levels.size()) {}
  void Segment(int levelIndex, WorldPoint p, WorldPoint q) override {
    if (ListedBefore(listed_, levelIndex)) return;
    const auto index = static_cast<std::size_t>(
        std::lower_bound(levels_.begin(), levels_.end(), listed_[levelIndex].value()) -
        levels_.begin());
    byLevel_[index].push_back({{p.x.value(), p.y.value()}, {q.x.value(), q.y.value()}});
  }
  const std::vector<std::vector<LineSegment>>& byLevel() const { return byLevel_; }

 private:
  const List<Real>& listed_;
  const std::vector<double>& levels_;
  std::vector<std::vector<LineSegment>> byLevel_;
};

MapContours MeshMap(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                    std::vector<double> levels) {
  MeshSegments segments(problem.levels, levels);
  TraceContours(problem, mesh, field, t, segments);
  MapContours map;
  map.lines = ListedLines(problem.levels, levels, segments.byLevel());
  map.levels = std::move(levels);
  return map;
}

MapContours FineMap(const Problem& problem, int t, std::vector<double> levels, int threads) {
  const Window window = WindowOf(problem.window);
  MapContours map;
  map.lines.resize(static_cast<std::size_t>(problem.levels.count()));
  map.bands.resize(levels.size() + 1);
  const double longer = std::max(window.xMax - window.xMin, window.yMax - window.yMin);
  // A window without area has no grid: nothing to contour.
  if (!(window.xMax > window.xMin && window.yMax > window.yMin)) {
    map.levels = std::move(levels);
    return map;
  }
  const double cell = longer / kFineCellsAlongWindow;
  const FineGrid grid = GridOf(window, cell, problem.wells);
  const AquiferSide side(AquiferBoundaries(problem));
  const PlaceField field(problem, t, cell / 64, threads);
  const PointValues values = [&](std::span<const Position> points, std::span<double> out) {
    std::vector<Point> places;
    places.reserve(points.size());
    for (const Position p : points) {
      const Position in = side.Nearest(p);
      places.push_back(Point{.x = in.x, .y = in.y});
    }
    field.Evaluate(places, out);
  };
  const double tolerance = levels.empty() ? 0.0 : Tolerance(levels);
  FineContourSet set = TraceFineGrid(grid, levels, tolerance, values, [&](Position a, Position b) {
    return !side.CellBeyond(a, b);
  });
  for (std::vector<LineSegment>& segments : set.segments) {
    segments = CutSegments(side, std::move(segments));
  }
  map.lines = ListedLines(problem.levels, levels, set.segments);
  map.bands = CutBands(side, std::move(set.bands));
  map.levels = std::move(levels);
  return map;
}

}  // namespace

std::string_view ContourSourceName(ContourSource source) {
  return kContourSourceNames[static_cast<std::size_t>(source)];
}

std::optional<ContourSource> ContourSourceNamed(std::string_view name) {
  for (std::size_t k = 0; k < kContourSourceNames.size(); ++k) {
    if (kContourSourceNames[k] == name) return static_cast<ContourSource>(k);
  }
  return std::nullopt;
}

std::size_t FineGridPoints(const Problem& problem) {
  const Window window = WindowOf(problem.window);
  if (!(window.xMax > window.xMin && window.yMax > window.yMin)) return 0;
  const double longer = std::max(window.xMax - window.xMin, window.yMax - window.yMin);
  const FineGrid grid = GridOf(window, longer / kFineCellsAlongWindow, problem.wells);
  return grid.xs.size() * grid.ys.size();
}

MapContours ContourMap(const Problem& problem, const Mesh& mesh, const Field& field, int t,
                       ContourSource source, int threads) {
  std::vector<double> levels = DistinctLevels(problem.levels);
  if (source == ContourSource::kMesh) return MeshMap(problem, mesh, field, t, std::move(levels));
  return FineMap(problem, t, std::move(levels), threads);
}

}  // namespace drawdown
