#include "model/node_list.h"

namespace drawdown {

NodeList NodeList::Lattice(LatticeAxis x, LatticeAxis y) {
  NodeList nodes;
  nodes.lattice_ = true;
  nodes.x_ = x;
  nodes.y_ = y;
  return nodes;
}

Point& NodeList::Listed(int n) {
  ListAll();
  return listed_[n];
}

void NodeList::Append(const Point& node) {
  ListAll();
  listed_.Append(node);
}

void NodeList::ListAll() {
  if (!lattice_) return;
  List<Point> listed(count());
  for (int n = 1; n <= count(); ++n) listed[n] = (*this)[n];
  listed_ = std::move(listed);
  lattice_ = false;
}

}  // namespace drawdown
