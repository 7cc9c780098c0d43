// The triangles and the per-node edge flags, derived from the grid
// numbering alone (the node count, cellColumnCount and rowCount). They are
// computed where they are asked for, not stored: a grid of a million nodes
// would otherwise keep 32 bytes a node for what its numbering already says.
#pragma once

#include "model/problem.h"
#include "model/real.h"

namespace drawdown {

struct Triangle {
  int corner1 = 0;
  int corner2 = 0;
  int corner3 = 0;

  bool operator==(const Triangle&) const = default;
};

// The grid's nodes are numbered from 1 column by column, rowCount to a
// column. Each cell, from its lower-left node n, is cut into two triangles:
// {n, n + rowCount + 1, n + rowCount} and {n, n + 1, n + rowCount + 1}, the
// cells of a column first, then the next column's, so that triangle k is
// the k-th of that order (from 1).
class Mesh {
 public:
  Mesh() = default;
  // The mesh of `nodeCount` nodes in columns of `rowCount` with
  // `cellColumnCount` columns of cells.
  Mesh(int nodeCount, int rowCount, int cellColumnCount);

  int nodeCount() const { return nodes_; }
  int triangleCount() const { return triangles_; }
  // Triangle k, 1..triangleCount().
  Triangle triangle(int k) const;

  // `visit(k, triangle)` for every triangle in order, without a division a
  // triangle.
  template <typename Visit>
  void ForEachTriangle(Visit&& visit) const {
    int k = 0;
    for (int column = 0; column < cellColumns_; ++column) {
      for (int n = column * rows_ + 1; n < (column + 1) * rows_; ++n) {
        visit(++k, LowerTriangle(n));
        visit(++k, UpperTriangle(n));
      }
    }
  }

  // By node n, 1..nodeCount(): 1 where the node lies on that edge of the
  // grid, 0 elsewhere.
  Integer inLastRow(int n) const { return n % rows_ == 0 ? 1 : 0; }
  Integer inFirstRow(int n) const { return (n - 1) % rows_ == 0 ? 1 : 0; }
  Integer inLastColumn(int n) const { return n > nodes_ - rows_ ? 1 : 0; }
  Integer inFirstColumn(int n) const { return n <= rows_ ? 1 : 0; }

 private:
  Triangle LowerTriangle(int n) const { return Triangle{n, n + rows_ + 1, n + rows_}; }
  Triangle UpperTriangle(int n) const { return Triangle{n, n + 1, n + rows_ + 1}; }

  int nodes_ = 0;
  int rows_ = 1;
  int cellColumns_ = 0;
  int triangles_ = 0;
};

// The mesh of `problem`'s grid; cannot fail. Requires the grid check
// (grid_check.h) to have passed: on other numbers the triangles would name
// nodes that do not exist.
Mesh BuildMesh(const Problem& problem);

}  // namespace drawdown
