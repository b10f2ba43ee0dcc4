// What the integration tests share: a box of three lengths split into six tetrahedra in
// two cell groups, with its twelve boundary triangles in six groups (one per side of the
// box), built through the Lagrange grid builder; a continuous order-1 potential field on
// it made by hand, whose two cell groups share the node DOFs through their DOF maps; and
// the potential-flow types the tests run the integrands with; and the same box as one
// hexahedron.
//
// A boundary-trace group has its left cells in one cell group, so each side of the box
// is one boundary group per cell group that touches it.
#ifndef VARN_TEST_DISCRETIZATION_DISCRETIZATIONTESTGRID_H
#define VARN_TEST_DISCRETIZATION_DISCRETIZATIONTESTGRID_H

#include <array>
#include <map>
#include <utility>
#include <memory>
#include <typeinfo>
#include <vector>

#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "src/Field/Partition/BuilderTestTools.h"

namespace VARNTest
{

typedef VARN::DLA::VectorS<3, VARN::Real> V3;
typedef VARN::XField<PhysD3, TopoD3> Grid;
typedef VARN::PDENDConvertSpace<PhysD3, VARN::PDELinearizedIncompressiblePotential3D<VARN::Real>> PDEND;
typedef VARN::PDENDConvertSpace<PhysD3, VARN::PDELinearizedIncompressiblePotential3D<VARN::SurrealS<6>>>
  PDEND6;

// Side lengths of the box.
const V3 boxLength = {2.0, 1.0, 1.5};

// Node n = i + 2j + 4k of the box sits at (i Lx, j Ly, k Lz). The six tetrahedra run
// from node 0 to node 7 along the edges of the box, one per order of the axes; the first
// three are cell group 0, the others cell group 1; every cell has a positive volume and
// every boundary triangle's nodes turn about its outward normal. Side (axis, s) is where
// coordinate axis lies at 0 (s = 0) or at its length (s = 1); the boundary groups are
// numbered in the order their (side, cell group) pairs first occur, and sides[2*axis + s]
// lists the groups of a side.
inline void feedBox(VARN::XField_Lagrange<PhysD3>& lagrange, std::vector<std::vector<int>>& sides)
{
  sides.assign(6, std::vector<int>());
  std::map<std::pair<int, int>, int> groupOf; // (side, cell group) -> boundary group
  std::vector<std::vector<double>> X;
  for (int n = 0; n < 8; n++)
    X.push_back({(n & 1)*boxLength[0], ((n >> 1) & 1)*boxLength[1], ((n >> 2) & 1)*boxLength[2]});
  auto at = [&](int n, int d) { return X[n][d]; };

  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<Item> cells, traces;
  for (int c = 0; c < 6; c++)
  {
    const int a = 1 << orders[c][0], b = 1 << orders[c][1];
    std::vector<int> nodes = {0, a, a + b, 7};
    // Volume sign from the triple product of the three edges from node 0.
    double e[3][3];
    for (int k = 0; k < 3; k++)
      for (int d = 0; d < 3; d++)
        e[k][d] = at(nodes[k + 1], d) - at(nodes[0], d);
    const double det = e[0][0]*(e[1][1]*e[2][2] - e[1][2]*e[2][1]) - e[0][1]*(e[1][0]*e[2][2] - e[1][2]*e[2][0])
                     + e[0][2]*(e[1][0]*e[2][1] - e[1][1]*e[2][0]);
    if (det < 0)
      std::swap(nodes[1], nodes[2]);
    cells.push_back({c < 3 ? 0 : 1, VARN::eTet, 1, nodes});

    // The faces of the cell that lie on a side of the box.
    for (int skip = 0; skip < 4; skip++)
    {
      std::vector<int> face;
      for (int k = 0; k < 4; k++)
        if (k != skip)
          face.push_back(nodes[k]);
      for (int axis = 0; axis < 3; axis++)
      {
        const int bit = 1 << axis;
        const int side = (face[0] & bit) ? 1 : 0;
        if (((face[1] & bit) ? 1 : 0) != side || ((face[2] & bit) ? 1 : 0) != side)
          continue;
        double u[3], v[3];
        for (int d = 0; d < 3; d++)
        {
          u[d] = at(face[1], d) - at(face[0], d);
          v[d] = at(face[2], d) - at(face[0], d);
        }
        const double normal = (axis == 0) ? u[1]*v[2] - u[2]*v[1] : (axis == 1) ? u[2]*v[0] - u[0]*v[2]
                                                                                 : u[0]*v[1] - u[1]*v[0];
        if ((normal > 0) != (side == 1))
          std::swap(face[1], face[2]);
        const std::pair<int, int> key(2*axis + side, c < 3 ? 0 : 1);
        if (groupOf.count(key) == 0)
        {
          const int group = static_cast<int>(groupOf.size());
          groupOf[key] = group;
          sides[key.first].push_back(group);
        }
        traces.push_back({groupOf[key], VARN::eTriangle, 1, face});
      }
    }
  }
  feed(lagrange, X, cells, traces);
}

struct BoxGrid : Grid
{
  BoxGrid()
  {
    const VARN::mpi::communicator world;
    VARN::XField_Lagrange<PhysD3> lagrange(world, VARN::NodeBalance);
    feedBox(lagrange, sides);
    buildFrom(lagrange);
  }

  // The boundary groups of side (axis, s).
  const std::vector<int>& sideGroups(int axis, int s) const { return sides[2*axis + s]; }

  std::vector<std::vector<int>> sides;
};

// An order-1 potential on every cell group of a grid of one cell topology, one DOF per
// grid node (numbered as the node), every element with its cell's face signs and of
// rank 0, or of rank 1 in cell group rankOneGroup. The DOFs start at 0.
template <class Topology>
struct HandFieldOf : VARN::Field<PhysD3, TopoD3, double>
{
  typedef VARN::Field<PhysD3, TopoD3, double> Base;
  typedef VARN::FieldAssociativity<VARN::FieldGroupVolumeTraits<Topology, double>> CellGroup;

  explicit HandFieldOf(const Grid& grid, int rankOneGroup = -1) : Base(grid)
  {
    this->resizeDOF(grid.nDOF());
    for (int n = 0; n < this->nDOF_; n++)
      this->DOF_[n] = 0;
    this->setAllCellGroups();
    for (int g = 0; g < grid.nCellGroups(); g++)
    {
      const auto& cells = grid.getCellGroup<Topology>(g);
      typename CellGroup::FieldAssociativityConstructorType builder(
        VARN::BasisFunctionVolumeBase<Topology>::HierarchicalP1, cells.nElem());
      for (int e = 0; e < cells.nElem(); e++)
      {
        auto& record = builder.setAssociativity(e);
        record.setRank(g == rankOneGroup ? 1 : 0);
        std::array<int, Topology::NNode> nodes;
        cells.associativity(e).getNodeGlobalMapping(nodes.data(), Topology::NNode);
        record.setNodeGlobalMapping(nodes.data(), Topology::NNode);
        record.faceSign() = cells.associativity(e).faceSign();
      }
      std::unique_ptr<CellGroup> group = std::make_unique<CellGroup>(builder);
      group->setDOF(this->DOF_.get(), this->nDOF_);
      this->cellGroups_[g] = group.release();
    }
  }
};

typedef HandFieldOf<VARN::Tet> HandField;

// The unit-free box of boxLength as one hexahedron, its six sides boundary groups 0 to 5
// (side (axis, s) is group 2*axis + s), each quadrilateral turning about its outward
// normal.
struct HexBoxGrid : Grid
{
  HexBoxGrid()
  {
    std::vector<std::vector<double>> X;
    for (int n = 0; n < 8; n++)
      X.push_back({(n & 1)*boxLength[0], ((n >> 1) & 1)*boxLength[1], ((n >> 2) & 1)*boxLength[2]});
    std::vector<Item> traces;
    sides.assign(6, std::vector<int>());
    for (int axis = 0; axis < 3; axis++)
      for (int s = 0; s < 2; s++)
      {
        // Corners (0, 0), (1, 0), (1, 1), (0, 1) in the next two axes turn about +axis.
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        std::vector<int> face;
        for (const auto& corner : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(1, 1), std::make_pair(0, 1)})
          face.push_back((s << axis) | (corner.first << b) | (corner.second << c));
        if (s == 0)
          std::swap(face[1], face[3]);
        sides[2*axis + s].push_back(2*axis + s);
        traces.push_back({2*axis + s, VARN::eQuad, 1, face});
      }
    const VARN::mpi::communicator world;
    VARN::XField_Lagrange<PhysD3> lagrange(world, VARN::NodeBalance);
    feed(lagrange, X, {{0, VARN::eHex, 1, {0, 1, 3, 2, 4, 5, 7, 6}}}, traces);
    buildFrom(lagrange);
  }

  const std::vector<int>& sideGroups(int axis, int s) const { return sides[2*axis + s]; }

  std::vector<std::vector<int>> sides;
};

// The grid's cell-group numbers 0, 1, ...
inline std::vector<int> allCellGroups(const Grid& grid)
{
  std::vector<int> groups;
  for (int g = 0; g < grid.nCellGroups(); g++)
    groups.push_back(g);
  return groups;
}

// The potential a . X + c at every DOF of an order-1 field on grid: the DOF of each cell
// vertex gets the value at that vertex, whatever the field's numbering.
template <class Topology, class QField>
void setLinearOn(QField& qfld, const Grid& grid, int g, const V3& a, double c)
{
  const auto& xcells = grid.getCellGroup<Topology>(g);
  const auto& qcells = qfld.template getCellGroupGlobal<Topology>(g);
  for (int e = 0; e < xcells.nElem(); e++)
  {
    int nodes[Topology::NNode], dofs[Topology::NNode];
    xcells.associativity(e).getNodeGlobalMapping(nodes, Topology::NNode);
    qcells.associativity(e).getGlobalMapping(dofs, Topology::NNode);
    for (int k = 0; k < Topology::NNode; k++)
    {
      const V3& X = grid.DOF(nodes[k]);
      qfld.DOF(dofs[k]) = ((a[0]*X[0] + a[1]*X[1]) + a[2]*X[2]) + c;
    }
  }
}

template <class QField>
void setLinear(QField& qfld, const Grid& grid, const V3& a, double c)
{
  for (int g = 0; g < grid.nCellGroups(); g++)
  {
    if (grid.getCellGroupBase(g).topoTypeID() == typeid(VARN::Hex))
      setLinearOn<VARN::Hex>(qfld, grid, g, a, c);
    else
      setLinearOn<VARN::Tet>(qfld, grid, g, a, c);
  }
}

} // namespace VARNTest

#endif // VARN_TEST_DISCRETIZATION_DISCRETIZATIONTESTGRID_H
