#include "mesh/mesh_topology.h"
namespace drawdown {
// Placeholder until the mesh lands.
void CheckGrid() {}
void BuildMeshTopology() {}
}  // namespace drawdown
