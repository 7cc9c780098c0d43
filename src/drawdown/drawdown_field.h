// The value at every node and evaluation time: the regional base value plus
// the drawdown of every well, by the Cooper-Jacob line or the Theis solution
// (problem.method.wellFunction), with the unconfined correction that
// problem.method.unconfinedCorrection names.
#pragma once

#include <vector>

#include "model/list.h"
#include "model/problem.h"
#include "model/real.h"

namespace drawdown {

// Values by node (1..nodes) and evaluation time (1..times), each time's
// values side by side, so a time can be written apart from the others.
class NodeTimeTable {
 public:
  NodeTimeTable() = default;
  NodeTimeTable(int nodes, int times);

  int nodes() const { return nodes_; }
  int times() const { return times_; }
  Real& operator()(int node, int time) { return values_[Index(node, time)]; }
  Real operator()(int node, int time) const { return values_[Index(node, time)]; }

 private:
  std::size_t Index(int node, int time) const;

  int nodes_ = 0;
  int times_ = 0;
  std::vector<Real> values_;
};

// Where the Cooper-Jacob line strays from the Theis solution at one time,
// over all node-well pairs, with u = r^2 S / (4 T t).
struct CooperJacobRange {
  double largestU = 0.0;
  int pairsAboveFiveHundredths = 0;  // u > 0.05: an error beyond about 2 %
  int pairsNotPositive = 0;          // u >= 0.5625: a term of zero or below
};

struct Field {
  // The value: the regional part (problem.regional) plus wellSum.
  NodeTimeTable drawdown;
  // The superposed drawdown of the wells alone.
  NodeTimeTable wellSum;
  // One per time; all zero with the Theis well function.
  List<CooperJacobRange> cooperJacobRange;
};

// What the maps contour at `node` and time `t`: the value or the wells'
// drawdown alone, as problem.map chooses.
inline Real Mapped(const Problem& problem, const Field& field, int node, int t) {
  return problem.map == MapQuantity::kDrawdown ? field.wellSum(node, t) : field.drawdown(node, t);
}

// The field of `problem` at every node and time. Fails, naming the time,
// node and well at work: 200 for a transmissivity or storativity of 0 (even
// without nodes) and for a node on a well; 207 for a time that is not
// positive or a transmissivity and storativity of opposite signs; 205 when a
// value overflows; kDewatered where the forward correction finds the aquifer
// dewatered.
Field ComputeField(const Problem& problem);

// The same in steps, so that the times can be computed at once, each on a
// thread of its own. What every time uses, checked first (failure 200 for a
// transmissivity or storativity of 0):
struct FieldCoefficients {
  Real rate;  // 1 / ((4 x pi) x T)
  Real time;  // (factor x T) / S
  bool theis = false;
};
FieldCoefficients PrepareField(const Problem& problem);
// A field of the problem's size, every value 0.
Field EmptyField(const Problem& problem);
// Time t (1..times) of the field: writes its column of both tables and its
// cooperJacobRange entry, nothing else. Fails as ComputeField does.
void ComputeFieldTime(const Problem& problem, const FieldCoefficients& coefficients, int t,
                      Field& field);

}  // namespace drawdown
