#include "contours/line_joiner.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace drawdown {
namespace {

// The segments as a graph: positions are vertices, segments edges.
class SegmentGraph {
 public:
  explicit SegmentGraph(std::span<const LineSegment> segments) {
    std::set<std::pair<int, int>> seen;
    for (const LineSegment& segment : segments) {
      const int a = Vertex(segment.from);
      const int b = Vertex(segment.to);
      if (!seen.insert(std::minmax(a, b)).second) continue;
      const int edge = static_cast<int>(edges_.size());
      edges_.push_back({a, b});
      incident_[static_cast<std::size_t>(a)].push_back(edge);
      incident_[static_cast<std::size_t>(b)].push_back(edge);  // twice for a loop: degree 2
    }
    used_.assign(edges_.size(), false);
    next_.assign(positions_.size(), 0);
    unused_.resize(positions_.size());
    for (std::size_t v = 0; v < positions_.size(); ++v) unused_[v] = incident_[v].size();
  }

  int edgeCount() const { return static_cast<int>(edges_.size()); }
  std::pair<int, int> Ends(int edge) const { return edges_[static_cast<std::size_t>(edge)]; }
  bool Used(int edge) const { return used_[static_cast<std::size_t>(edge)]; }
  bool HasOddUnused(int vertex) const { return unused_[static_cast<std::size_t>(vertex)] % 2 != 0; }

  // Follows unused edges from `start`, the lowest-numbered first at every
  // vertex, until none is left where it stands.
  Polyline Walk(int start) {
    Polyline line{positions_[static_cast<std::size_t>(start)]};
    int at = start;
    for (int edge = NextUnused(at); edge >= 0; edge = NextUnused(at)) {
      Use(edge);
      const auto [a, b] = Ends(edge);
      at = a == at ? b : a;
      line.push_back(positions_[static_cast<std::size_t>(at)]);
    }
    return line;
  }

 private:
  int Vertex(Position at) {
    const auto [it, added] = index_.try_emplace({at.x, at.y}, static_cast<int>(positions_.size()));
    if (added) {
      positions_.push_back(at);
      incident_.emplace_back();
    }
    return it->second;
  }

  int NextUnused(int vertex) {
    const auto v = static_cast<std::size_t>(vertex);
    std::size_t& next = next_[v];
    while (next < incident_[v].size() && Used(incident_[v][next])) ++next;
    return next < incident_[v].size() ? incident_[v][next] : -1;
  }

  void Use(int edge) {
    used_[static_cast<std::size_t>(edge)] = true;
    const auto [a, b] = Ends(edge);
    --unused_[static_cast<std::size_t>(a)];
    --unused_[static_cast<std::size_t>(b)];
  }

  // -0.0 and 0.0 compare equal, so they are one vertex.
  std::map<std::pair<double, double>, int> index_;
  std::vector<Position> positions_;
  std::vector<std::vector<int>> incident_;
  std::vector<std::pair<int, int>> edges_;
  std::vector<bool> used_;
  std::vector<std::size_t> next_;    // first incident edge that may be unused
  std::vector<std::size_t> unused_;  // unused incident edges, a loop counted twice
};

}  // namespace

std::vector<Polyline> JoinSegments(std::span<const LineSegment> segments) {
  SegmentGraph graph(segments);
  std::vector<Polyline> lines;
  // A walk from a vertex with an odd number of unused edges ends at another
  // such vertex, so one pass leaves only closed walks.
  for (int edge = 0; edge < graph.edgeCount(); ++edge) {
    const auto [a, b] = graph.Ends(edge);
    for (const int end : {a, b}) {
      if (graph.HasOddUnused(end)) lines.push_back(graph.Walk(end));
    }
  }
  for (int edge = 0; edge < graph.edgeCount(); ++edge) {
    if (!graph.Used(edge)) lines.push_back(graph.Walk(graph.Ends(edge).first));
  }
  return lines;
}

}  // namespace drawdown
