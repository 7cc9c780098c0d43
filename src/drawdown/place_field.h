// What the maps contour (Mapped) at any places of the plane at one time, for
// what is drawn finer than the mesh: the places are the nodes of a field of
// their own (ComputeFieldTime), so each has the value a node there would
// have, bit for bit.
#pragma once

#include <span>

#include "drawdown/drawdown_field.h"
#include "model/problem.h"
#include "parallel/blocks_on_cores.h"

namespace drawdown {

class PlaceField {
 public:
  // The field of `problem` at its time t (1..times). A place nearer than
  // `wellCap` (above 0) to a well's centre is taken at that distance from
  // it, on the same ray (a place on the centre: towards +x), where the
  // drawdown of a well without a radius would grow without bound. The
  // values are computed on up to `threads` threads (at least 1). Fails as
  // PrepareField does.
  PlaceField(const Problem& problem, int t, double wellCap, int threads = UsableCores());

  // values[i] is the value at places[i] (same sizes), beyond a boundary
  // too: there the field's terms go on as they are, which the caller is to
  // leave out or take apart. Computed in blocks on the threads, each place
  // by itself, so the values do not depend on how many there are. Fails as
  // ComputeFieldTime does.
  void Evaluate(std::span<const Point> places, std::span<double> values) const;

 private:
  struct Block;
  Block MakeBlock(std::span<const Point> places) const;

  Problem one_;  // the problem's wells, aquifer and boundaries at its time t alone
  FieldCoefficients coefficients_;
  double wellCap_;
  int threads_;
};

}  // namespace drawdown
