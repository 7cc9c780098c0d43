#include "drawdown/point_curves.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <thread>
#include <vector>

#include "drawdown/boundaries.h"
#include "drawdown/curve_times.h"
#include "drawdown/field_faults.h"
#include "drawdown/well_source.h"
#include "model/failure.h"
#include "model/site.h"
#include "parallel/concurrent_steps.h"
#include "text/quoted.h"

namespace drawdown {
namespace {

[[gnu::format(printf, 3, 4)]] PointFault Fault(int index, const std::string& name,
                                               const char* format, ...);

PointFault Fault(int index, const std::string& name, const char* format, ...) {
  char reason[400];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(reason, sizeof reason, format, arguments);
  va_end(arguments);
  // Appended, not `"point " + std::to_string(index)`: GCC 12 at -O3 warns of
  // an overlapping copy there that is none (its bug 105329).
  std::string text = "point ";
  text.append(std::to_string(index)).append(" ").append(Quoted(name)).append(" ").append(reason);
  return PointFault{.index = index, .reason = std::move(text)};
}

std::optional<PointFault> WellPointFault(const Problem& problem, const ObservationPoint& point,
                                         int p) {
  if (!problem.wells.Holds(point.well)) {
    return Fault(p, point.name, "is in well %d, and there are %d wells", point.well,
                 problem.wells.count());
  }
  if (!(problem.wells[point.well].radius > Real(0.0))) {
    return Fault(p, point.name,
                 "is in well %d, which has no radius: the drawdown in it has no finite value",
                 point.well);
  }
  return std::nullopt;
}

std::optional<PointFault> PlacePointFault(const Problem& problem, const BoundarySystem& system,
                                          const ObservationPoint& point, int p) {
  for (int b = 1; b <= system.lines.count(); ++b) {
    if (system.lines[b].Offset(point.at) < 0.0) {
      return Fault(p, point.name,
                   "lies beyond boundary %d, on the other side from well 1: the aquifer is on "
                   "its wells' side, and there is no value beyond it",
                   b);
    }
  }
  for (int w = 1; w <= problem.wells.count(); ++w) {
    const Well& well = problem.wells[w];
    const Point at{.x = well.x, .y = well.y};
    if (!(well.radius > Real(0.0)) && SquaredDistance(point.at, at) == Real(0.0)) {
      return Fault(p, point.name,
                   "lies on well %d, which has no radius: the drawdown there has no finite "
                   "value (a point in the well names it)",
                   w);
    }
  }
  return std::nullopt;
}

// The boundaries oriented as the field orients them, to its first well.
BoundarySystem FieldBoundaries(const Problem& problem) {
  if (problem.boundaries.empty() || problem.wells.empty()) return {};
  const Well& first = problem.wells[1];
  return OrientBoundaries(problem.boundaries, Point{.x = first.x, .y = first.y});
}

// Where each point's curve begins among all the point-times, one past the
// last at the end.
std::vector<int> CurveStarts(const List<PointCurve>& curves) {
  std::vector<int> starts{0};
  for (const PointCurve& curve : curves) starts.push_back(starts.back() + curve.times.count());
  return starts;
}

// Curves with their times and room for their values.
List<PointCurve> EmptyCurves(const Problem& problem) {
  List<PointCurve> curves(problem.points.count());
  for (int p = 1; p <= problem.points.count(); ++p) {
    PointCurve& curve = curves[p];
    curve.times = PointTimes(problem.curveTimes, problem.points[p]);
    curve.drawdown = List<Real>(curve.times.count());
    curve.value = List<Real>(curve.times.count());
  }
  return curves;
}

// The point-times [begin, end) of all the curves, in order.
class CurveSpan {
 public:
  CurveSpan(const Problem& problem, const FieldCoefficients& coefficients,
            const std::vector<int>& starts, List<PointCurve>& curves)
      : points_(problem.points),
        coefficients_(coefficients),
        starts_(starts),
        curves_(curves),
        one_(ContributionsProblem(problem)) {}

  void Compute(int begin, int end) {
    // The point whose curve holds `begin`: the last that starts at or before it.
    int p =
        static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), begin) - starts_.begin());
    for (int pair = begin; pair < end; ++p) {
      const int last = std::min(end, starts_[p]);
      ComputePoint(p, pair - starts_[p - 1] + 1, last - starts_[p - 1]);
      pair = last;
    }
  }

 private:
  // Times first..last of point p's curve.
  void ComputePoint(int p, int first, int last) {
    const ObservationPoint& point = points_[p];
    PointCurve& curve = curves_[p];
    // Every step's thread says where it is: a failure names the point.
    site.phase = Phase::kDrawdown;
    site.point = p;
    one_.times = curve.times;
    if (point.well != 0) {
      const Well& well = one_.wells[point.well];
      const Real base = one_.regional.At(Point{.x = well.x, .y = well.y});
      for (int t = first; t <= last; ++t) {
        curve.drawdown[t] = DrawdownInWell(one_, coefficients_, point.well, t);
        curve.value[t] = base + curve.drawdown[t];
      }
      site.point = 0;
      return;
    }
    one_.nodes = {};
    one_.nodes.Append(point.at);
    Field field = EmptyField(one_);
    for (int t = first; t <= last; ++t) {
      ComputeFieldTime(one_, coefficients_, t, field);
      curve.drawdown[t] = field.wellSum(1, t);
      curve.value[t] = field.drawdown(1, t);
    }
    site.point = 0;
  }

  const List<ObservationPoint>& points_;
  const FieldCoefficients& coefficients_;
  const std::vector<int>& starts_;
  List<PointCurve>& curves_;
  Problem one_;
};

void CheckPointFaults(const Problem& problem) {
  if (const auto fault = FindPointFault(problem)) {
    FailArithmetic(kScenarioUnreadable, fault->reason.c_str());
  }
}

// How many steps share `pairs` point-times out: one a core, each of
// kConcurrentCurvePairs at least.
int StepCount(int pairs, bool concurrent) {
  if (!concurrent || pairs <= kConcurrentCurvePairs) return 1;
  const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  return std::clamp(pairs / kConcurrentCurvePairs, 1, cores);
}

}  // namespace

std::optional<PointFault> FindPointFault(const Problem& problem) {
  const BoundarySystem system = FieldBoundaries(problem);
  for (int p = 1; p <= problem.points.count(); ++p) {
    const ObservationPoint& point = problem.points[p];
    auto fault = point.well != 0 ? WellPointFault(problem, point, p)
                                 : PlacePointFault(problem, system, point, p);
    if (fault) return fault;
  }
  return std::nullopt;
}

List<PointCurve> ComputePointCurves(const Problem& problem, const FieldCoefficients& coefficients,
                                    bool concurrent) {
  EnterPhase(Phase::kDrawdown);
  CheckPointFaults(problem);
  List<PointCurve> curves = EmptyCurves(problem);
  const std::vector<int> starts = CurveStarts(curves);
  const int pairs = starts.back();
  const int steps = StepCount(pairs, concurrent);
  // Each step its own span, whose problem it changes point by point.
  std::vector<CurveSpan> spans;
  spans.reserve(static_cast<std::size_t>(steps));
  for (int k = 0; k < steps; ++k) spans.emplace_back(problem, coefficients, starts, curves);
  const auto step = [&](int k) {
    const auto share = [&](int j) {
      return static_cast<int>(static_cast<long long>(pairs) * j / steps);
    };
    spans[static_cast<std::size_t>(k)].Compute(share(k), share(k + 1));
  };
  ConcurrentSteps running(steps, step, steps > 1);
  for (int k = 0; k < steps; ++k) running.Finish(k);
  return curves;
}

List<PointCurve> ComputePointCurves(const Problem& problem) {
  return ComputePointCurves(problem, PrepareField(problem), ConcurrentSteps::Possible());
}

}  // namespace drawdown
