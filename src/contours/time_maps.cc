#include "contours/time_maps.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace drawdown {

MapThreads SplitMapThreads(int times, int threads, int allocating) {
  threads = std::max(threads, 1);
  const int atOnce = std::clamp(times, 1, std::clamp(allocating, 1, threads));
  return MapThreads{.times = atOnce, .eachField = std::max(threads / atOnce, 1)};
}

int FineTimesAtOnce(std::size_t points) {
  return static_cast<int>(std::clamp<std::size_t>(
      kFinePointsAtOnce / std::max<std::size_t>(points, 1), 1, std::numeric_limits<int>::max()));
}

TimeMaps::TimeMaps(const Problem& problem, const Mesh& mesh, const Field& field, MapUses uses,
                   int threads)
    : problem_(problem), mesh_(mesh), field_(field), uses_(uses), threads_(std::max(threads, 1)) {}

MapContours TimeMaps::Map(int t, ContourSource source) {
  SourceMaps& maps = sources_[static_cast<std::size_t>(source)];
  if (!maps.traced) TraceAll(source, maps);
  Traced& traced = maps.times[static_cast<std::size_t>(t - 1)];
  if (traced.failure) {
    site = traced.site;
    std::rethrow_exception(traced.failure);
  }
  if (!traced.map) return ContourMap(problem_, mesh_, field_, t, source, threads_);
  if (--traced.asksLeft > 0) return *traced.map;
  MapContours map = std::move(*traced.map);
  traced.map.reset();
  return map;
}

void TimeMaps::TraceAll(ContourSource source, SourceMaps& maps) {
  const int times = problem_.times.count();
  maps.traced = true;
  maps.times.assign(static_cast<std::size_t>(times),
                    Traced{.map = {}, .failure = {}, .site = {}, .asksLeft = uses_.Of(source)});
  // Tracing a time asks for memory on its thread, and holds its grid's.
  int allocating = AllocatingThreads(threads_);
  if (source == ContourSource::kFine) {
    allocating = std::min(allocating, FineTimesAtOnce(FineGridPoints(problem_)));
  }
  const MapThreads split = SplitMapThreads(times, threads_, allocating);
  // The mesh's maps of a field too small for the cores (a data file's) are
  // traced in less time than threads take to start.
  const bool atOnce = source == ContourSource::kFine || FieldSuitsCores(problem_);
  const Site caller = site;
  // A loop over the times would have ended at the first that failed: none
  // after it is started.
  std::atomic<int> firstFailed{times};
  ForEachBlock(times, atOnce ? split.times : 1, [&](int b) {
    if (b > firstFailed.load()) return;
    // Each thread's site starts from the caller's, at the time it traces.
    site = caller;
    site.time = b + 1;
    Traced& traced = maps.times[static_cast<std::size_t>(b)];
    try {
      traced.map = ContourMap(problem_, mesh_, field_, b + 1, source, split.eachField);
    } catch (...) {
      // Kept for the output that asks for this time's map, which meets it
      // where it would have traced the map itself.
      traced.failure = std::current_exception();
      traced.site = site;
      int failed = firstFailed.load();
      while (b < failed && !firstFailed.compare_exchange_weak(failed, b)) {
      }
    }
  });
  site = caller;
}

}  // namespace drawdown
