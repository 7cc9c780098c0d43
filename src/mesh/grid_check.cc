#include "mesh/grid_check.h"

#include <string>

#include "model/failure.h"
#include "model/model.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The location carries the outline entry index as its offset; the text says
// "entry" itself, since the site would call that index a node.
[[noreturn]] void Reject(const std::string& reason) {
  throw Failure(kOverCapacity, site.location(), "grid check: " + reason);
}

// All products in int: the counts are 16-bit but their products need not be.
void CheckGridNumbers() {
  const int nodes = model.nodeCount;
  const int rows = model.rowCount;
  const int cellColumns = model.cellColumnCount;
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

void CheckOutline() {
  for (int i = 1; i <= model.outlineCount; ++i) {
    const int entry = model.outlineNodes[i];
    if (!IsNode(entry)) {
      site.node = i;
      const std::string nodes = model.nodeCount < 1
                                    ? std::string("there are no nodes")
                                    : "the nodes are 1.." + std::to_string(model.nodeCount);
      Reject("outline entry " + std::to_string(i) + " is " + std::to_string(entry) + ", but " +
             nodes);
    }
  }
}

}  // namespace

void CheckGrid() {
  EnterPhase(Phase::kGrid);
  CheckGridNumbers();
  CheckOutline();
}

}  // namespace drawdown
