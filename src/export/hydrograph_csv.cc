#include "export/hydrograph_csv.h"

#include "export/field_csv.h"
#include "export/shortest_number.h"

namespace drawdown {
namespace {

// A name as a CSV field: in quotes where it holds what would end it.
void AppendName(std::string& out, std::string_view name) {
  if (name.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += name;
    return;
  }
  out += '"';
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Where a point stands in the table: a point in a well at the well.
Point Position(const Problem& problem, const ObservationPoint& point) {
  if (point.well == 0) return point.at;
  const Well& well = problem.wells[point.well];
  return Point{.x = well.x, .y = well.y};
}

// Both lists by increasing time: the measured times are among the curve's.
class MeasuredCursor {
 public:
  explicit MeasuredCursor(const List<MeasuredValue>& measured) : measured_(measured) {}

  // The drawdown measured at `time`, or nothing.
  const MeasuredValue* At(Real time) {
    while (next_ <= measured_.count() && measured_[next_].time < time) ++next_;
    if (next_ <= measured_.count() && measured_[next_].time == time) return &measured_[next_];
    return nullptr;
  }

 private:
  const List<MeasuredValue>& measured_;
  int next_ = 1;
};

void AppendNumber(std::string& out, Real number) {
  out += ',';
  AppendShortest(out, number.value());
}

}  // namespace

std::string HydrographCsv(const Problem& problem, const List<PointCurve>& curves) {
  std::string out;
  WriteHydrographCsv(problem, curves, [&out](std::string_view piece) { out += piece; });
  return out;
}

void WriteHydrographCsv(const Problem& problem, const List<PointCurve>& curves,
                        const std::function<void(std::string_view)>& write) {
  const bool regional = problem.regional.gradient != Real(0.0);
  std::string piece;
  piece.reserve(kFieldCsvPieceRoom);
  piece =
      regional ? "point,x,y,time,drawdown,value,measured\n" : "point,x,y,time,drawdown,measured\n";
  for (int p = 1; p <= curves.count(); ++p) {
    const ObservationPoint& point = problem.points[p];
    const PointCurve& curve = curves[p];
    const Point at = Position(problem, point);
    MeasuredCursor measured(point.measured);
    for (int t = 1; t <= curve.times.count(); ++t) {
      AppendName(piece, point.name);
      for (const Real number : {at.x, at.y, curve.times[t], curve.drawdown[t]}) {
        AppendNumber(piece, number);
      }
      if (regional) AppendNumber(piece, curve.value[t]);
      piece += ',';
      if (const MeasuredValue* value = measured.At(curve.times[t])) {
        AppendShortest(piece, value->drawdown.value());
      }
      piece += '\n';
      if (piece.size() >= kFieldCsvPiece) {
        write(piece);
        piece.clear();
      }
    }
  }
  write(piece);
}

}  // namespace drawdown
