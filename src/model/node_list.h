// The nodes of a problem, numbered from 1: listed one by one (a data file's,
// a scenario's listed `nodes`, the places a map's field is taken at), or a
// lattice of columns × rows evenly spaced from one corner to the other (a
// scenario's grid by `spacing` or by `columns` and `rows`), whose nodes are
// computed where they are read: a grid of millions of nodes then keeps no
// 16 bytes a node for what its corners and counts already say.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

#include "model/list.h"
#include "model/real.h"

namespace drawdown {

struct Point {
  Real x, y;
};

// Where a lattice's nodes lie along one axis: `count` of them from `first`
// to `last`, both ends exact.
struct LatticeAxis {
  double first = 0.0;
  double last = 0.0;
  int count = 0;

  // Node k, 0..count − 1: the last exactly `last`, the others
  // first + (last − first) × k / (count − 1).
  double At(int k) const {
    if (k == count - 1) return last;
    return first + (last - first) * static_cast<double>(k) / static_cast<double>(count - 1);
  }
};

class NodeList {
 public:
  NodeList() = default;
  // The nodes listed: a list of points is a node list.
  NodeList(List<Point> listed)  // NOLINT(google-explicit-constructor)
      : listed_(std::move(listed)) {}
  // Columns along `x`, each of rows along `y`: node (i − 1) × rows + j at
  // column i, row j.
  static NodeList Lattice(LatticeAxis x, LatticeAxis y);

  int count() const { return lattice_ ? x_.count * y_.count : listed_.count(); }
  bool empty() const { return count() == 0; }
  // Whether n numbers a node, 1..count().
  bool Holds(int n) const { return n >= 1 && n <= count(); }

  // Node n, 1..count(). Const, so that `nodes[n].x = …` does not compile
  // to a change of a copy: Listed(n) changes a node.
  const Point operator[](int n) const {  // NOLINT(readability-const-return-type)
    if (!lattice_) return listed_[n];
    const int i = (n - 1) / y_.count;
    return Point{x_.At(i), y_.At(n - 1 - i * y_.count)};
  }

  // Node n of listed nodes, to change; lattice nodes are listed first.
  Point& Listed(int n);
  // One node more at the end; lattice nodes are listed first.
  void Append(const Point& node);

  // The nodes in order, each a value.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Point;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Point;

    Iterator(const NodeList& nodes, int n) : nodes_(&nodes), n_(n) {}
    Point operator*() const { return (*nodes_)[n_]; }
    Iterator& operator++() {
      ++n_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return n_ == other.n_; }

   private:
    const NodeList* nodes_;
    int n_;
  };
  Iterator begin() const { return Iterator(*this, 1); }
  Iterator end() const { return Iterator(*this, count() + 1); }

 private:
  // Lattice nodes turned into listed ones, for a change to them.
  void ListAll();

  bool lattice_ = false;
  LatticeAxis x_, y_;
  List<Point> listed_;
};

}  // namespace drawdown
