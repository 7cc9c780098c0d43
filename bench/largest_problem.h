// The data file of the largest problem the store holds: 800 nodes, 10 wells,
// 5 evaluation times, 22 levels.
#pragma once

#include <string>

namespace drawdown::bench {

// The bytes of the largest file in examples/, or, while there is none, of a
// generated problem of the same size with every node listed.
std::string LargestProblemText();

}  // namespace drawdown::bench
