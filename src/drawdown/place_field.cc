#include "drawdown/place_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/site.h"
#include "parallel/blocks_on_cores.h"

namespace drawdown {
namespace {

// Each thread computes this many places at least: fewer would cost more in
// threads, and the room each thread's allocations reserve, than they save.
constexpr std::size_t kPlacesPerStep = 16384;

// The problem the places are computed as, without what is big and not
// needed: its nodes are each block's places, its one time the map's.
Problem PlacesProblem(const Problem& problem, int t) {
  Problem one = ContributionsProblem(problem);
  one.times = List<Real>(1);
  one.times[1] = problem.times[t];
  return one;
}

// `place`, moved out to `cap` from the centre of any well nearer than that.
Point Capped(const List<Well>& wells, const Point& place, double cap) {
  const double x = place.x.value();
  const double y = place.y.value();
  for (const Well& well : wells) {
    const double dx = x - well.x.value();
    const double dy = y - well.y.value();
    const double distance = std::hypot(dx, dy);
    if (distance >= cap) continue;
    if (distance == 0.0) return Point{.x = well.x.value() + cap, .y = well.y};
    return Point{.x = well.x.value() + dx * (cap / distance),
                 .y = well.y.value() + dy * (cap / distance)};
  }
  return place;
}

// As many blocks as `threads`, each of kPlacesPerStep places at least.
int BlockCount(std::size_t places, int threads) {
  return static_cast<int>(
      std::clamp<std::size_t>(places / kPlacesPerStep, 1, static_cast<std::size_t>(threads)));
}

}  // namespace

namespace {

// The field's coefficients, prepared in the field's phase; the caller's site
// is its own again after them.
FieldCoefficients PreparedIn(const Problem& one) {
  const Site caller = site;
  FieldCoefficients coefficients = PrepareField(one);
  site = caller;
  return coefficients;
}

}  // namespace

PlaceField::PlaceField(const Problem& problem, int t, double wellCap, int threads)
    : one_(PlacesProblem(problem, t)),
      coefficients_(PreparedIn(one_)),
      wellCap_(wellCap),
      threads_(std::max(threads, 1)) {}

// A block's problem and field, made on the calling thread, so that the
// threads only compute: a thread that allocates gets an arena of its own,
// whose reserve a limit on the address space may not hold.
struct PlaceField::Block {
  Problem problem;
  Field field;
};

PlaceField::Block PlaceField::MakeBlock(std::span<const Point> places) const {
  Block block{one_, {}};
  List<Point> nodes(static_cast<int>(places.size()));
  for (std::size_t i = 0; i < places.size(); ++i) {
    nodes[static_cast<int>(i) + 1] = Capped(one_.wells, places[i], wellCap_);
  }
  block.problem.nodes = std::move(nodes);
  block.field = EmptyField(block.problem);
  // Every place is computed: the caller decides what lies beyond a boundary.
  block.field.inAquifer = {};
  return block;
}

void PlaceField::Evaluate(std::span<const Point> places, std::span<double> values) const {
  const Site caller = site;
  const int count = BlockCount(places.size(), threads_);
  const int size = static_cast<int>(places.size());
  std::vector<Block> blocks;
  blocks.reserve(static_cast<std::size_t>(count));
  for (int b = 0; b < count; ++b) {
    const BlockRange range = BlockOf(b, count, size);
    blocks.push_back(MakeBlock(places.subspan(static_cast<std::size_t>(range.begin),
                                              static_cast<std::size_t>(range.end - range.begin))));
  }
  // A block per thread: the blocks are as many as the cores, or fewer.
  ForEachBlock(count, count, [&](int b) {
    // Each thread's site starts from the caller's (a failure names its point).
    site = caller;
    Block& block = blocks[static_cast<std::size_t>(b)];
    ComputeFieldTime(block.problem, coefficients_, 1, block.field);
  });
  for (int b = 0; b < count; ++b) {
    const Block& block = blocks[static_cast<std::size_t>(b)];
    const BlockRange range = BlockOf(b, count, size);
    for (int i = range.begin; i < range.end; ++i) {
      values[static_cast<std::size_t>(i)] =
          Mapped(block.problem, block.field, i - range.begin + 1, 1).value();
    }
  }
  // The field's phase names its own nodes; what follows is the caller's again.
  site = caller;
}

}  // namespace drawdown
