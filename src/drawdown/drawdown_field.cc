#include "drawdown/drawdown_field.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "drawdown/field_faults.h"
#include "model/failure.h"
#include "model/site.h"
#include "parallel/blocks_on_cores.h"

namespace drawdown {
namespace {

// Pi as the Cooper-Jacob field has always used it, and still does by
// default; its results depend on it.
constexpr double kPi314 = 3.14;

// 1 / ((4 x pi) x T), grouped so.
Real RateCoefficient(const Aquifer& aquifer, double pi) {
  const Real denominator = (Real(4.0) * Real(pi)) * aquifer.transmissivity;
  if (denominator == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the transmissivity is 0");
  }
  return Real(1.0) / denominator;
}

// (factor x T) / S, grouped so.
Real TimeCoefficient(const Aquifer& aquifer, double factor) {
  const Real numerator = Real(factor) * aquifer.transmissivity;
  if (aquifer.storativity == Real(0.0)) {
    FailArithmetic(kDivisionByZero, "division by zero, the storativity is 0");
  }
  return numerator / aquifer.storativity;
}

// Inline: with two callers GCC keeps it out of line, which costs the
// Cooper-Jacob field about a tenth of its time.
inline Real SquaredDistance(const Point& node, const Well& well) {
  const Real dx = node.x - well.x;
  const Real dy = node.y - well.y;
  return (dx * dx) + (dy * dy);
}

// The value at a node, the regional part plus the wells', is kept by the
// field as its parts (Field::drawdown adds them again), but checked here,
// where its failure belongs.
void CheckValue(Real base, Real wellSum) { (void)(base + wellSum); }

// The first and last node (from 1) of a block of nodes.
struct NodeRange {
  int first = 1;
  int last = 0;
};

// A block's nodes: enough that a thread's start and the block's taking are
// nothing beside its terms, few enough that the blocks of a time even out
// over the cores.
constexpr int kNodesPerBlock = 4096;

[[noreturn]] void FailDewatering(Real confinedDrawdown, Real inverseThickness) {
  char reason[160];
  std::snprintf(reason, sizeof reason,
                "the wells would dewater the aquifer: the confined drawdown %g exceeds half the "
                "saturated thickness 1/factor = %g",
                confinedDrawdown.value(), 1.0 / inverseThickness.value());
  FailArithmetic(kDewatered, reason);
}

// The drawdown s_u of an unconfined aquifer whose confined drawdown is s, the
// inverse of Jacob's correction, as 2 s / (1 + sqrt(1 - 2 v s)): the same as
// (1 - sqrt(1 - 2 v s)) / v without its cancellation, and s itself at v = 0.
Real ForwardCorrection(Real confinedDrawdown, Real inverseThickness) {
  const Real radicand = Real(1.0) - (Real(2.0) * inverseThickness) * confinedDrawdown;
  if (radicand < Real(0.0)) FailDewatering(confinedDrawdown, inverseThickness);
  return (Real(2.0) * confinedDrawdown) / (Real(1.0) + Real(std::sqrt(radicand.value())));
}

// Every node of time `t` when every well is plain, with the well function
// `function` of type `F`, chosen at compile time so the loop stays as lean as
// it always was.
// Jacob's correction s - (s^2 / 2) v of a well's term.
inline Real JacobCorrected(const Real& term, const Aquifer& aquifer) {
  return term - ((term * term) / Real(2.0)) * aquifer.inverseThickness;
}

// A node's sum of the wells at time t stored, the forward correction on it
// where chosen, and checked against the node's regional part.
inline void StoreWellSum(Real wellSum, bool forward, const Aquifer& aquifer, const Real& base,
                         int n, int t, Field& field) {
  site.well = 0;
  if (forward) wellSum = ForwardCorrection(wellSum, aquifer.inverseThickness);
  field.wellSum(n, t) = wellSum;
  CheckValue(base, wellSum);
}

// The problem's values are read through references and the lists walked by
// their own iterators, which live in registers the calls of the loop keep:
// a copied double would be saved around every call to the logarithm, and a
// list indexed would have its memory looked up again after it.
template <typename F>
void ComputePlainTime(const F& function, const Problem& problem,
                      const FieldCoefficients& coefficients, int t, NodeRange nodes, Field& field,
                      RangeTally& tally) {
  const Aquifer& aquifer = problem.aquifer;
  const Real& time = problem.times[t];
  const UnconfinedCorrection correction = problem.method.unconfinedCorrection;
  const bool jacob = aquifer.unconfined() && correction == UnconfinedCorrection::kJacob;
  const bool forward = aquifer.unconfined() && correction == UnconfinedCorrection::kForward;
  int n = nodes.first - 1;
  const NodeList::Iterator first(problem.nodes, nodes.first);
  const NodeList::Iterator last(problem.nodes, nodes.last + 1);
  for (auto it = first; it != last; ++it) {
    const Point node = *it;
    site.node = ++n;
    site.well = 0;
    const Real base = problem.regional.At(node);
    // The wells are summed apart and added to the base value last.
    Real wellSum = 0.0;
    int w = 0;
    for (const Well& well : problem.wells) {
      site.well = ++w;
      const Real wellTerm = WellSource::ConstantRate(function, coefficients, well.rate,
                                                     SquaredDistance(node, well), time, tally);
      wellSum = wellSum + (jacob ? JacobCorrected(wellTerm, aquifer) : wellTerm);
    }
    StoreWellSum(wellSum, forward, aquifer, base, n, t, field);
  }
}

// Whether a double is a value a Real may hold.
inline bool InRange(double x) { return std::fabs(x) <= kRealMax; }

// The u of a node and a well, and whether its arithmetic stays in range (as
// the term's own checks would find it).
struct CheckedU {
  double u = 0.0;
  bool inRange = false;
};
CheckedU TheisU(const Point& node, const Well& well, double product) {
  const double dx = node.x.value() - well.x.value();
  const double dy = node.y.value() - well.y.value();
  const double dx2 = dx * dx;
  const double dy2 = dy * dy;
  const double squaredDistance = dx2 + dy2;
  const double u = squaredDistance / product;
  return {u, InRange(dx) && InRange(dy) && InRange(dx2) && InRange(dy2) &&
                 InRange(squaredDistance) && squaredDistance != 0.0 && InRange(u) && u != 0.0};
}

// The wells whose W(u) one call of ExponentialIntegrals takes: held on the
// stack, so that a field's times take no dynamic memory however many wells.
constexpr std::size_t kWellsAtOnce = 32;

// The Theis terms of plain wells, a node's wells at once: their u checked
// first, then their W(u) in calls of kWellsAtOnce (ExponentialIntegrals),
// the terms summed as ComputePlainTime sums them, to the bit. The u's
// arithmetic is checked as the terms' would be, but without failing: a node
// where any check fails goes term by term through ComputePlainTime, which
// then fails where the terms fail; so does every node where the rates'
// coefficients fail.
void ComputePlainTheisTime(const Problem& problem, const FieldCoefficients& coefficients, int t,
                           NodeRange nodes, Field& field, RangeTally& tally) {
  const Aquifer& aquifer = problem.aquifer;
  const Real& time = problem.times[t];
  const UnconfinedCorrection correction = problem.method.unconfinedCorrection;
  const bool jacob = aquifer.unconfined() && correction == UnconfinedCorrection::kJacob;
  const bool forward = aquifer.unconfined() && correction == UnconfinedCorrection::kForward;
  const int wells = problem.wells.count();
  const double product = coefficients.time.value() * time.value();
  const auto rate = [&](int w) {
    return coefficients.rate.value() * problem.wells[w].rate.value();
  };
  bool shared = product > 0.0 && InRange(product);
  for (int w = 1; w <= wells; ++w) shared = shared && InRange(rate(w));
  if (!shared) {
    ComputePlainTime(TheisFunction{}, problem, coefficients, t, nodes, field, tally);
    return;
  }
  std::array<double, kWellsAtOnce> us{};
  std::array<double, kWellsAtOnce> ws{};
  for (int n = nodes.first; n <= nodes.last; ++n) {
    site.node = n;
    site.well = 0;
    const Point& node = problem.nodes[n];
    const bool checked =
        std::all_of(problem.wells.begin(), problem.wells.end(),
                    [&](const Well& well) { return TheisU(node, well, product).inRange; });
    if (!checked) {
      ComputePlainTime(TheisFunction{}, problem, coefficients, t, NodeRange{.first = n, .last = n},
                       field, tally);
      continue;
    }
    const Real base = problem.regional.At(node);
    Real wellSum = 0.0;
    for (int first = 1; first <= wells; first += static_cast<int>(kWellsAtOnce)) {
      const auto count = std::min(kWellsAtOnce, static_cast<std::size_t>(wells - first + 1));
      for (std::size_t k = 0; k < count; ++k) {
        us[k] = TheisU(node, problem.wells[first + static_cast<int>(k)], product).u;
      }
      ExponentialIntegrals(std::span<const double>(us.data(), count),
                           std::span<double>(ws.data(), count));
      for (std::size_t k = 0; k < count; ++k) {
        const int w = first + static_cast<int>(k);
        site.well = w;
        const Real wellTerm = Real(rate(w)) * Real(ws[k]);
        wellSum = wellSum + (jacob ? JacobCorrected(wellTerm, aquifer) : wellTerm);
      }
    }
    StoreWellSum(wellSum, forward, aquifer, base, n, t, field);
  }
}

// The wells' drawdown at `point` and `time` from every contribution: Jacob's
// correction on each well's, the forward one on their sum, then the losses
// of the wells whose radius holds the point. Compiled once, for the chosen
// function: the contributions' terms cost far more than the choice.
Real WellsAt(const Problem& problem, const FieldCoefficients& coefficients, const Point& point,
             const Real& time, RangeTally& tally) {
  const Aquifer& aquifer = problem.aquifer;
  const UnconfinedCorrection correction = problem.method.unconfinedCorrection;
  const bool jacob = aquifer.unconfined() && correction == UnconfinedCorrection::kJacob;
  const bool forward = aquifer.unconfined() && correction == UnconfinedCorrection::kForward;
  const List<Contribution>& contributions = coefficients.terms.contributions;
  const ChosenWellFunction function{.theis = coefficients.theis,
                                    .leakageFactor = coefficients.leakageFactor};
  Real wellSum = 0.0;
  int k = 1;
  while (k <= contributions.count()) {
    const int well = contributions[k].well;
    site.well = well;
    Real wellPart = contributions[k].At(function, coefficients, point, time, tally);
    for (++k; k <= contributions.count() && contributions[k].well == well; ++k) {
      wellPart = wellPart + contributions[k].At(function, coefficients, point, time, tally);
    }
    wellSum = wellSum + (jacob ? JacobCorrected(wellPart, aquifer) : wellPart);
  }
  site.well = 0;
  if (forward) wellSum = ForwardCorrection(wellSum, aquifer.inverseThickness);
  for (const Contribution& contribution : contributions) {
    wellSum = wellSum + contribution.LossAt(point, time);
  }
  return wellSum;
}

// Every node of time `t` from the contributions; a node beyond a boundary
// keeps its zeros.
void ComputeTermsTime(const Problem& problem, const FieldCoefficients& coefficients, int t,
                      NodeRange nodes, Field& field, RangeTally& tally) {
  const Real& time = problem.times[t];
  for (int n = nodes.first; n <= nodes.last; ++n) {
    site.node = n;
    site.well = 0;
    if (!field.InAquifer(n)) continue;
    const Point& node = problem.nodes[n];
    const Real base = problem.regional.At(node);
    const Real wellSum = WellsAt(problem, coefficients, node, time, tally);
    field.wellSum(n, t) = wellSum;
    CheckValue(base, wellSum);
  }
}

// Nodes `nodes` of time t, their Cooper-Jacob terms tallied in `tally`.
void ComputeFieldNodes(const Problem& problem, const FieldCoefficients& coefficients, int t,
                       NodeRange nodes, Field& field, RangeTally& tally) {
  if (!coefficients.terms.plain) {
    ComputeTermsTime(problem, coefficients, t, nodes, field, tally);
  } else if (coefficients.leakageFactor != Real(0.0)) {
    ComputePlainTime(HantushFunction{coefficients.leakageFactor}, problem, coefficients, t, nodes,
                     field, tally);
  } else if (coefficients.theis) {
    ComputePlainTheisTime(problem, coefficients, t, nodes, field, tally);
  } else {
    ComputePlainTime(CooperJacobLine{}, problem, coefficients, t, nodes, field, tally);
  }
}

// A leaky aquifer's W(u, r/B) is Theis's function with leakage; the
// Cooper-Jacob line has no such form, so it is refused for one (failure
// kScenarioUnreadable, as the field's other refusals of what its reader
// would have refused: a command line or page may choose the line over the
// file).
void CheckLeakyMethod(const Problem& problem) {
  if (!problem.aquifer.leaky() || problem.method.wellFunction == WellFunction::kTheis) return;
  FailArithmetic(kScenarioUnreadable,
                 "a leaky aquifer is computed by Hantush's W(u, r/B), which has no straight-line "
                 "form like the Cooper-Jacob line's: its well function is theis");
}

}  // namespace

NodeTimeTable::NodeTimeTable(int nodes, int times)
    : nodes_(std::max(nodes, 0)),
      times_(std::max(times, 0)),
      values_(static_cast<std::size_t>(nodes_) * static_cast<std::size_t>(times_)) {}

// Time by time, so that each time's column is one run of memory.
std::size_t NodeTimeTable::Index(int node, int time) const {
  assert(node >= 1 && node <= nodes_ && time >= 1 && time <= times_);
  return static_cast<std::size_t>(time - 1) * static_cast<std::size_t>(nodes_) +
         static_cast<std::size_t>(node - 1);
}

FieldCoefficients PrepareField(const Problem& problem) {
  EnterPhase(Phase::kDrawdown);
  const WellFunction function = problem.method.wellFunction;
  const bool theis = function == WellFunction::kTheis;
  const double pi = function == WellFunction::kCooperJacob314 ? kPi314 : std::numbers::pi;
  // Both coefficients come first, so a T or S of 0 fails even with nothing to compute.
  const Real rateCoefficient = RateCoefficient(problem.aquifer, pi);
  const Real timeCoefficient = TimeCoefficient(problem.aquifer, theis ? 4.0 : 2.25);
  CheckLeakyMethod(problem);
  CheckFieldFaults(problem);
  return FieldCoefficients{{.rate = rateCoefficient, .time = timeCoefficient},
                           theis,
                           problem.aquifer.leakageFactor,
                           BuildFieldTerms(problem)};
}

Problem ContributionsProblem(const Problem& problem) {
  Problem contributions;
  contributions.window = problem.window;
  contributions.aquifer = problem.aquifer;
  contributions.regional = problem.regional;
  contributions.map = problem.map;
  contributions.method = problem.method;
  contributions.wells = problem.wells;
  contributions.boundaries = problem.boundaries;
  return contributions;
}

Field EmptyField(const Problem& problem) {
  const int nodes = problem.nodes.count();
  const int times = problem.times.count();
  Field field{
      .wellSum = NodeTimeTable(nodes, times),
      .regional = {},
      .cooperJacobRange = List<CooperJacobRange>(times),
      .inAquifer = {},
  };
  if (problem.regional.gradient != Real(0.0)) {
    field.regional = List<Real>(nodes);
    for (int n = 1; n <= nodes; ++n)
      field.regional[n] = problem.regional.Unchecked(problem.nodes[n]);
  }
  if (!problem.boundaries.empty() && !problem.wells.empty()) {
    const Well& first = problem.wells[1];
    const BoundarySystem boundaries =
        OrientBoundaries(problem.boundaries, Point{.x = first.x, .y = first.y});
    field.inAquifer = List<std::uint8_t>(nodes);
    for (int n = 1; n <= nodes; ++n) {
      field.inAquifer[n] = static_cast<std::uint8_t>(boundaries.Holds(problem.nodes[n]));
    }
  }
  return field;
}

namespace {

// The field's phase entered anew, but for the observation point whose curve
// is computed as a field of one node, if any: a failure names it.
void EnterFieldPhase() {
  const int point = site.point;
  EnterPhase(Phase::kDrawdown);
  site.point = point;
}

}  // namespace

void ComputeFieldTime(const Problem& problem, const FieldCoefficients& coefficients, int t,
                      Field& field) {
  EnterFieldPhase();
  site.time = t;
  RangeTally tally;
  ComputeFieldNodes(problem, coefficients, t, NodeRange{.first = 1, .last = problem.nodes.count()},
                    field, tally);
  field.cooperJacobRange[t] = tally.Range();
}

bool FieldSuitsCores(const Problem& problem) {
  const auto values = static_cast<std::int64_t>(problem.nodes.count()) * problem.times.count();
  return values >= kValuesOnCores && UsableCores() > 1;
}

void ComputeFieldOnCores(const Problem& problem, const FieldCoefficients& coefficients,
                         Field& field, int threads) {
  const int nodes = problem.nodes.count();
  const int times = problem.times.count();
  const int blocksPerTime = std::max(1, (nodes + kNodesPerBlock - 1) / kNodesPerBlock);
  const int blocks = blocksPerTime * times;
  std::vector<RangeTally> tallies(static_cast<std::size_t>(blocks));
  // Each thread's site starts from the caller's (an observation point's).
  const Site caller = site;
  ForEachBlock(blocks, threads, [&](int b) {
    site = caller;
    EnterFieldPhase();
    const int t = b / blocksPerTime + 1;
    site.time = t;
    const BlockRange range = BlockOf(b % blocksPerTime, blocksPerTime, nodes);
    // Tallied on this thread's stack: the blocks' tallies side by side would
    // share cache lines between the threads at every term.
    RangeTally tally;
    ComputeFieldNodes(problem, coefficients, t,
                      NodeRange{.first = range.begin + 1, .last = range.end}, field, tally);
    tallies[static_cast<std::size_t>(b)] = tally;
  });
  for (int t = 1; t <= times; ++t) {
    RangeTally tally;
    for (int j = 0; j < blocksPerTime; ++j) {
      const int b = ((t - 1) * blocksPerTime) + j;
      tally.Merge(tallies[static_cast<std::size_t>(b)]);
    }
    field.cooperJacobRange[t] = tally.Range();
  }
}

Field ComputeField(const Problem& problem) {
  const FieldCoefficients coefficients = PrepareField(problem);
  Field field = EmptyField(problem);
  for (int t = 1; t <= problem.times.count(); ++t) {
    ComputeFieldTime(problem, coefficients, t, field);
  }
  return field;
}

Real DrawdownInWell(const Problem& problem, const FieldCoefficients& coefficients, int w, int t) {
  EnterFieldPhase();
  site.time = t;
  site.well = w;
  const Well& well = problem.wells[w];
  if (!(well.radius > Real(0.0))) {
    FailArithmetic(kDivisionByZero,
                   "the well has no radius, so the drawdown in it has no finite value");
  }
  const Point at{.x = well.x, .y = well.y};
  RangeTally uncounted;
  return WellsAt(problem, coefficients, at, problem.times[t], uncounted);
}

}  // namespace drawdown
