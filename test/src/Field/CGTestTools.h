// What the continuous-Galerkin tests share: small volume grids built from Lagrange
// descriptions (one tetrahedron, two tetrahedra with their boundary faces in chosen
// groups, one hexahedron) and the DOF lists of a group's element maps.
#ifndef VARN_TEST_FIELD_CGTESTTOOLS_H
#define VARN_TEST_FIELD_CGTESTTOOLS_H

#include <memory>
#include <vector>

#include "Field/XField.h"
#include "src/Field/Partition/BuilderTestTools.h"

namespace VARNTest
{

inline const VARN::mpi::communicator& cgWorld()
{
  static const VARN::mpi::communicator world;
  return world;
}

template<class PhysDim, class TopoDim>
std::unique_ptr<VARN::XField<PhysDim, TopoDim>> lagrangeGrid(const std::vector<std::vector<double>>& X,
                                                             const std::vector<Item>& cells,
                                                             const std::vector<Item>& traces)
{
  VARN::XField_Lagrange<PhysDim> lagrange(cgWorld(), VARN::NodeBalance);
  feed(lagrange, X, cells, traces);
  auto grid = std::make_unique<VARN::XField<PhysDim, TopoDim>>();
  grid->buildFrom(lagrange);
  return grid;
}

// The unit tetrahedron, nodes 0 to 3 in order, its four faces in boundary group 0.
inline std::unique_ptr<VARN::XField<PhysD3, TopoD3>> oneTet()
{
  return lagrangeGrid<PhysD3, TopoD3>(
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, VARN::eTet, 1, {0, 1, 2, 3}}},
    {{0, VARN::eTriangle, 1, {0, 2, 1}}, {0, VARN::eTriangle, 1, {0, 1, 3}}, {0, VARN::eTriangle, 1, {0, 3, 2}},
     {0, VARN::eTriangle, 1, {1, 2, 3}}});
}

// Two tetrahedra sharing the face (1, 2, 3), in cell groups cellGroup[0] and
// cellGroup[1]; boundary faces: group 0 the face (0, 1, 3), group 1 the face (4, 3, 1)
// (the two share the edge 1-3), group 2 the faces (0, 2, 1) and (0, 3, 2), group 3 the
// faces (4, 2, 3) and (4, 1, 2).
inline std::unique_ptr<VARN::XField<PhysD3, TopoD3>> tetPair(int cellGroup0 = 0, int cellGroup1 = 0)
{
  return lagrangeGrid<PhysD3, TopoD3>(
    tetPairX(), {{cellGroup0, VARN::eTet, 1, {0, 1, 2, 3}}, {cellGroup1, VARN::eTet, 1, {4, 3, 2, 1}}},
    {{0, VARN::eTriangle, 1, {0, 1, 3}}, {1, VARN::eTriangle, 1, {4, 3, 1}}, {2, VARN::eTriangle, 1, {0, 2, 1}},
     {2, VARN::eTriangle, 1, {0, 3, 2}}, {3, VARN::eTriangle, 1, {4, 2, 3}}, {3, VARN::eTriangle, 1, {4, 1, 2}}});
}

// The unit cube as one hexahedron, its six faces in boundary group 0.
inline std::unique_ptr<VARN::XField<PhysD3, TopoD3>> oneHex()
{
  return lagrangeGrid<PhysD3, TopoD3>(
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
    {{0, VARN::eHex, 1, {0, 1, 2, 3, 4, 5, 6, 7}}},
    {{0, VARN::eQuad, 1, {0, 3, 2, 1}}, {0, VARN::eQuad, 1, {0, 1, 5, 4}}, {0, VARN::eQuad, 1, {1, 2, 6, 5}},
     {0, VARN::eQuad, 1, {3, 7, 6, 2}}, {0, VARN::eQuad, 1, {0, 4, 7, 3}}, {0, VARN::eQuad, 1, {4, 5, 6, 7}}});
}

// The node, edge, face and cell DOF lists of element e of a group, one list per kind
// (the kinds the element map has).
template<class Group>
std::vector<int> nodeDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nNode());
  group.associativity(e).getNodeGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}
template<class Group>
std::vector<int> edgeDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nEdge());
  group.associativity(e).getEdgeGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}
template<class Group>
std::vector<int> faceDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nFace());
  group.associativity(e).getFaceGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}
template<class Group>
std::vector<int> cellDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nCell());
  group.associativity(e).getCellGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_CGTESTTOOLS_H
