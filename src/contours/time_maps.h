// The contour maps of every evaluation time of one solution, traced once for
// all the outputs of a run that show them (the report's pages in each
// format, the contours' GeoJSON, the GeoPackage): the first time an output
// asks for a source's map of some time, every time's map from that source
// is traced, the times at once on the cores, and each map is kept until the
// last output that asks for it has taken it.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <vector>

#include "contours/map_contours.h"
#include "drawdown/drawdown_field.h"
#include "mesh/mesh_topology.h"
#include "model/problem.h"
#include "model/site.h"
#include "parallel/blocks_on_cores.h"

namespace drawdown {

// How many outputs of a run ask for each time's map from each source.
class MapUses {
 public:
  void Add(ContourSource source, int outputs = 1) { outputs_[Index(source)] += outputs; }
  int Of(ContourSource source) const { return outputs_[Index(source)]; }
  MapUses operator+(const MapUses& other) const {
    MapUses sum = *this;
    for (std::size_t k = 0; k < outputs_.size(); ++k) sum.outputs_[k] += other.outputs_[k];
    return sum;
  }

 private:
  static std::size_t Index(ContourSource source) { return static_cast<std::size_t>(source); }
  std::array<int, kContourSourceNames.size()> outputs_{};
};

// The threads the maps of `times` times are traced on, given `threads`, of
// which `allocating` may ask for memory (AllocatingThreads): the times at
// once on up to `allocating`, and each time's fine field, whose threads only
// compute, on its share of `threads`, so that the two together keep to
// `threads`.
struct MapThreads {
  int times = 1;      // the times traced at once
  int eachField = 1;  // the threads of each time's fine field
};
MapThreads SplitMapThreads(int times, int threads, int allocating);

// The fine grids' points that the times traced at once hold between them
// at most: tracing a time holds about 160 bytes a point at its peak (the
// points, their places and values, the field of its block, the crossings,
// the bands' pieces), so about 170 MB in all, however many the cores.
inline constexpr std::size_t kFinePointsAtOnce = std::size_t{1} << 20;

// How many times' fine maps of `points` grid points each (FineGridPoints)
// are traced at once at most: kFinePointsAtOnce between them, at least 1.
int FineTimesAtOnce(std::size_t points);

class TimeMaps {
 public:
  // The maps of `problem` with its `mesh` and `field` (which must outlive
  // this), for the outputs `uses` counts, traced on up to `threads` threads.
  TimeMaps(const Problem& problem, const Mesh& mesh, const Field& field, MapUses uses,
           int threads = UsableCores());

  // ContourMap's map of time t (1..times) from `source`, the same to the
  // bit, for one output: a copy while another output is to ask for it, the
  // map itself for the last (an output past the count has it traced anew).
  // The first ask of a source traces every time's map from it, the times at
  // once (SplitMapThreads of AllocatingThreads, and of FineTimesAtOnce for
  // the fine grid's), from the mesh only where the field went on the cores
  // (FieldSuitsCores). A time whose map failed
  // throws its failure when it is asked for, with the site it failed at, as
  // a loop over the times tracing each would have: those after it are not
  // traced (an ask of one traces it then). Not to be called from two threads
  // at once.
  MapContours Map(int t, ContourSource source);

 private:
  struct Traced {
    std::optional<MapContours> map;
    std::exception_ptr failure;
    Site site;  // where the failure was thrown
    int asksLeft = 0;
  };
  struct SourceMaps {
    bool traced = false;
    std::vector<Traced> times;  // [t - 1]
  };

  void TraceAll(ContourSource source, SourceMaps& maps);

  const Problem& problem_;
  const Mesh& mesh_;
  const Field& field_;
  MapUses uses_;
  int threads_;
  std::array<SourceMaps, kContourSourceNames.size()> sources_;
};

}  // namespace drawdown
