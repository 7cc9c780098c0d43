#include "mesh/grid_check.h"

#include <string>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The location carries the outline entry index as its offset; the text says
// "entry" itself, since the site would call that index a node.
[[noreturn]] void Reject(const std::string& reason) {
  throw Failure(kOverCapacity, site.location(), "grid check: " + reason);
}

// The numbers are read as 16-bit ones, whose products an int holds but 16
// bits would not.
void CheckGridNumbers(const Problem& problem) {
  const int nodes = problem.nodes.count();
  const int rows = problem.grid.rowCount;
  const int cellColumns = problem.grid.cellColumnCount;
  if (nodes < 1) return;
  if (rows < 1) {
    Reject(std::to_string(nodes) + " nodes in columns of " + std::to_string(rows) +
           " rows; a column needs at least 1 row");
  }
  if (nodes % rows != 0) {
    Reject(std::to_string(nodes) + " nodes are not a whole number of columns of " +
           std::to_string(rows) + " rows");
  }
  if (cellColumns < 0) {
    Reject(std::to_string(cellColumns) + " columns of cells; the count must not be negative");
  }
  if ((cellColumns + 1) * rows > nodes) {
    Reject(std::to_string(cellColumns) + " columns of cells need " +
           std::to_string(cellColumns + 1) + " columns of " + std::to_string(rows) + " rows, " +
           std::to_string((cellColumns + 1) * rows) + " nodes, but there are " +
           std::to_string(nodes));
  }
}

void CheckOutline(const Problem& problem) {
  for (int i = 1; i <= problem.outline.count(); ++i) {
    const int entry = problem.outline[i];
    if (!problem.nodes.Holds(entry)) {
      site.node = i;
      const std::string nodes = problem.nodes.empty()
                                    ? std::string("there are no nodes")
                                    : "the nodes are 1.." + std::to_string(problem.nodes.count());
      Reject("outline entry " + std::to_string(i) + " is " + std::to_string(entry) + ", but " +
             nodes);
    }
  }
}

}  // namespace

void CheckGrid(const Problem& problem) {
  EnterPhase(Phase::kGrid);
  CheckGridNumbers(problem);
  CheckOutline(problem);
}

}  // namespace drawdown
