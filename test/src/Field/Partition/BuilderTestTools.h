// Helpers of the grid-builder tests: a builder whose members the tests can read and set,
// and small grids fed through the reader form of the input.
#ifndef VARN_TEST_FIELD_PARTITION_BUILDERTESTTOOLS_H
#define VARN_TEST_FIELD_PARTITION_BUILDERTESTTOOLS_H

#include <string>
#include <vector>

#include "Field/Partition/XField_Lagrange.h"
#include "src/Field/Partition/PartitionTestTools.h"

namespace VARNTest
{

// The builder with its members in reach.
template<class PhysDim>
struct BuilderProbe : public VARN::XField_Lagrange<PhysDim>
{
  typedef VARN::XField_Lagrange<PhysDim> Base;
  using Base::Base;
  using Base::nProc_;
  using Base::balance_;
  using Base::nDOF_global_;
  using Base::iDOF_global_;
  using Base::DOFBuffer_;
  using Base::nCell_global_;
  using Base::iCell_global_;
  using Base::cellBuffer_;
  using Base::cellTopos_;
  using Base::cellOrders_;
  using Base::nBnd_global_;
  using Base::iBnd_global_;
  using Base::nBndProc_;
  using Base::bndBuffer_;
  using Base::bndTopos_;
  using Base::localDOFs_;
  using Base::cellGroups_;
  using Base::bndGroups_;
  using Base::ghostGroups_;
  using Base::periodicMaps_;
  using Base::global2localDOFmap_;
  using Base::nNode_global_;
  using Base::vertexNodeMap_;
  using Base::cellPartition_;
  using Base::bndPartition_;
};

// A cell or boundary trace of a small grid: group, topology, order, DOF list.
struct Item
{
  int group;
  VARN::TopologyTypes topo;
  int order;
  std::vector<int> DOFs;
};

// Feeds the DOFs, cells and traces through the reader form, in list order.
template<class PhysDim>
void feed(VARN::XField_Lagrange<PhysDim>& builder, const std::vector<std::vector<double>>& X,
          const std::vector<Item>& cells, const std::vector<Item>& traces)
{
  typename VARN::XField_Lagrange<PhysDim>::VectorX x;
  builder.sizeDOF((int)X.size());
  for (const std::vector<double>& point : X)
  {
    for (int d = 0; d < PhysDim::D; d++)
      x[d] = point[d];
    builder.addDOF(x);
  }
  builder.sizeCells((int)cells.size());
  for (const Item& cell : cells)
    builder.addCell(cell.group, cell.topo, cell.order, cell.DOFs);
  builder.sizeBoundaryTrace((int)traces.size());
  for (const Item& trace : traces)
    builder.addBoundaryTrace(trace.group, trace.topo, trace.DOFs);
}

// Two tetrahedra sharing the face (1, 2, 3), with the six faces of their boundary.
inline std::vector<std::vector<double>> tetPairX()
{
  return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
}
inline std::vector<Item> tetPairCells()
{
  return {{0, VARN::eTet, 1, {0, 1, 2, 3}}, {0, VARN::eTet, 1, {4, 3, 2, 1}}};
}
inline std::vector<Item> tetPairTraces()
{
  return {{0, VARN::eTriangle, 1, {0, 2, 1}}, {0, VARN::eTriangle, 1, {0, 1, 3}},
          {0, VARN::eTriangle, 1, {0, 3, 2}}, {0, VARN::eTriangle, 1, {4, 2, 3}},
          {0, VARN::eTriangle, 1, {4, 3, 1}}, {0, VARN::eTriangle, 1, {4, 1, 2}}};
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_PARTITION_BUILDERTESTTOOLS_H
