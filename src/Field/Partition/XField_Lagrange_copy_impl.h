// The grid builder started from an existing grid: the functors that copy a
// grid's cells and traces into the builder's buffers, count what this rank possesses and
// list the partition, and the builder's constructor from a grid, copyGrid, copyPartition
// and outputPartition. Included by the grid instantiation units, which have the grids.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_COPY_IMPL_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_COPY_IMPL_H

#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Field/FieldType.h"
#include "Field/Partition/XField_Lagrange.h"
#include "Field/XField.h"
#include "Field/XField_buildFrom_impl.h"
#include "Field/tools/for_each_BoundaryTraceGroup.h"
#include "Field/tools/for_each_CellGroup.h"

namespace VARN
{

// The functors here visit a grid group by group through for_each_CellGroup and
// for_each_BoundaryTraceGroup and write into variables of their caller, held by reference, so the
// results outlive the temporary functor. The builder's constructor picks one of two paths by mode:
// copyGrid turns the elements and coordinates into buffered records, while copyPartition stores
// lists of element ID and rank and no elements. Both the copying and the listing keep ghost
// elements, under the rank that possesses them. The grid's own constructor at the end runs the
// builder and passes it to buildFrom.
template<class PhysDim, class TopoDim>
class InitialCellBuffer : public GroupFunctorCellType<InitialCellBuffer<PhysDim, TopoDim>>
{
public:
  typedef typename XField_Lagrange<PhysDim>::ElementRecord ElementRecord;
  InitialCellBuffer(const XField<PhysDim, TopoDim>& xfld, int& nCell, std::vector<TopologyTypes>& topos,
                    std::vector<int>& orders, std::vector<ElementRecord>& buffer)
    : xfld_(xfld), nCell_(nCell), topos_(topos), orders_(orders), buffer_(buffer) {}

  template<class Group>
  void apply(const Group& group, int g)
  {
    typedef typename Group::TopologyType Topology;
    // Both tables are indexed by group without growing, so the caller must size them to the number
    // of cell groups first, as copyGrid does.
    topos_[g] = (TopologyTypes)detail::LagrangeTopologyCode<Topology>::value;
    orders_[g] = group.order();
    const int nBasis = group.nBasis();
    std::vector<int> map(nBasis);
    buffer_.reserve(buffer_.size() + group.nElem());
    for (int e = 0; e < group.nElem(); e++)
    {
      const int rank = group.associativity(e).rank();
      group.associativity(e).getGlobalMapping(map.data(), nBasis);
      // Records name DOFs by native number, the same number copyGrid stores as the index of each
      // buffered DOF. A cell with local DOFs 0, 1, 2 whose native numbers are 4, 7, 9 is buffered
      // as 4, 7, 9.
      for (int& n : map)
        n = xfld_.local2nativeDOFmap(n);
      // Ghost cells are buffered but not counted: 10 cells of which 2 belong to another rank add
      // 10 records and raise the count by 8.
      if (rank == xfld_.comm()->rank())
        nCell_++;
      // The grid must already have its cell IDs, because the lookup does not check for them. The
      // order of the records is free, since fillGroups sorts them by ID later.
      buffer_.push_back(ElementRecord{rank, g, xfld_.cellIDs(g)[e], map});
    }
  }

private:
  const XField<PhysDim, TopoDim>& xfld_;
  int& nCell_;
  std::vector<TopologyTypes>& topos_;
  std::vector<int>& orders_;
  std::vector<ElementRecord>& buffer_;
};

// The boundary counterpart of InitialCellBuffer. It records no orders, and its table of topologies
// needs one slot per boundary group beforehand.
template<class PhysDim, class TopoDim>
class InitialBndBuffer : public GroupFunctorBoundaryTraceType<InitialBndBuffer<PhysDim, TopoDim>>
{
public:
  typedef typename XField_Lagrange<PhysDim>::ElementRecord ElementRecord;
  InitialBndBuffer(const XField<PhysDim, TopoDim>& xfld, int& nBnd, std::vector<TopologyTypes>& topos,
                   std::vector<ElementRecord>& buffer)
    : xfld_(xfld), nBnd_(nBnd), topos_(topos), buffer_(buffer) {}

  template<class Group>
  void apply(const Group& group, int g)
  {
    typedef typename Group::TopologyType Topology;
    topos_[g] = (TopologyTypes)detail::LagrangeTopologyCode<Topology>::value;
    std::vector<int> map(Topology::NNode);
    buffer_.reserve(buffer_.size() + group.nElem());
    for (int e = 0; e < group.nElem(); e++)
    {
      const int rank = group.associativity(e).rank();
      // Only the nodes of a trace are recorded, whereas a cell record holds all its basis DOFs.
      group.associativity(e).getNodeGlobalMapping(map.data(), Topology::NNode);
      for (int& n : map)
        n = xfld_.local2nativeDOFmap(n);
      if (rank == xfld_.comm()->rank())
        nBnd_++;
      buffer_.push_back(ElementRecord{rank, g, xfld_.boundaryTraceIDs(g)[e], map});
    }
  }

private:
  const XField<PhysDim, TopoDim>& xfld_;
  int& nBnd_;
  std::vector<TopologyTypes>& topos_;
  std::vector<ElementRecord>& buffer_;
};

// Counts the possessed elements of the groups it visits (cells or boundary traces).
template<class PhysDim, class TopoDim, template<class> class Base>
class CountPossessed : public Base<CountPossessed<PhysDim, TopoDim, Base>>
{
public:
  // The count is added to and not reset, so it must start at zero; it then runs on over all groups
  // visited.
  CountPossessed(const XField<PhysDim, TopoDim>& xfld, int& count) : xfld_(xfld), count_(count) {}

  template<class Group>
  void apply(const Group& group, int)
  {
    for (int e = 0; e < group.nElem(); e++)
      if (group.associativity(e).rank() == xfld_.comm()->rank())
        count_++;
  }

private:
  const XField<PhysDim, TopoDim>& xfld_;
  int& count_;
};

// The base template given here decides whether the functor is a cell or a boundary-trace functor;
// the counting code is the same.
template<class PhysDim, class TopoDim>
using CountPossessedCells = CountPossessed<PhysDim, TopoDim, GroupFunctorCellType>;
template<class PhysDim, class TopoDim>
using CountPossessedBnd = CountPossessed<PhysDim, TopoDim, GroupFunctorBoundaryTraceType>;

// Lists (ID, rank) of every element under the rank whose block of nCellPossessed IDs
// holds the ID; boundary traces are placed by the cell blocks too.
template<class PhysDim, class TopoDim, template<class> class Base>
class CopyPartitionOf : public Base<CopyPartitionOf<PhysDim, TopoDim, Base>>
{
public:
  CopyPartitionOf(const XField<PhysDim, TopoDim>& xfld, int nCellPossessed, PartitionLists& lists)
    : xfld_(xfld), nCellPossessed_(nCellPossessed), lists_(lists) {}

  template<class Group>
  void apply(const Group& group, int g)
  {
    // The null pointer is never dereferenced. Its type alone selects the overload of ids: a cell
    // functor gets the cell IDs, a boundary functor the boundary trace IDs.
    const std::vector<int>& IDs = ids(g, (const Base<CopyPartitionOf>*)nullptr);
    const int nCellPossessed = nCellPossessed_;
    for (int e = 0; e < group.nElem(); e++)
    {
      // With no possessed cell there are no blocks to place the element in.
      VARN_ASSERT(nCellPossessed > 0);
      // The cap puts IDs beyond the last full block into the last list. With 4 possessed cells and
      // 3 lists, ID 9 goes to list 9 / 4 = 2, and ID 13 gives 3, which is capped to 2.
      const int block = std::min(IDs[e] / nCellPossessed, (int)lists_.size() - 1);
      lists_[block].emplace_back(IDs[e], group.associativity(e).rank());
    }
  }

private:
  template<class F> const std::vector<int>& ids(int g, const GroupFunctorCellType<F>*) const
  {
    return xfld_.cellIDs(g);
  }
  template<class F> const std::vector<int>& ids(int g, const GroupFunctorBoundaryTraceType<F>*) const
  {
    return xfld_.boundaryTraceIDs(g);
  }

  const XField<PhysDim, TopoDim>& xfld_;
  // The block length in IDs, held by value, so the counting must be finished before this functor
  // is made.
  int nCellPossessed_;
  PartitionLists& lists_;
};

template<class PhysDim, class TopoDim>
using CopyCellPartition = CopyPartitionOf<PhysDim, TopoDim, GroupFunctorCellType>;
template<class PhysDim, class TopoDim>
using CopyBndPartition = CopyPartitionOf<PhysDim, TopoDim, GroupFunctorBoundaryTraceType>;

template<class PhysDim>
template<class TopoDim>
XField_Lagrange<PhysDim>::XField_Lagrange(const XField<PhysDim, TopoDim>& xfld, XFieldBalance balance)
  : comm_(xfld.comm()), nProc_(1), balance_(balance),
    nDOF_global_(0), iDOF_global_(0), nCell_global_(0), iCell_global_(0),
    nBnd_global_(0), iBnd_global_(0), nBndProc_(0), nNode_global_(0)
{
  // Only these two modes can start from a grid; every other one raises the exception.
  if (balance == Serial)
    copyGrid(xfld);
  else if (balance == CopyPartition)
    copyPartition(xfld);
  else
    VARN_DEVELOPER_EXCEPTION("Unkown graph partition.");
}

template<class PhysDim>
template<class TopoDim>
void XField_Lagrange<PhysDim>::copyGrid(const XField<PhysDim, TopoDim>& xfld)
{
  // The node topology and the order -1 are placeholders until the functor visits the group.
  cellTopos_.resize(xfld.nCellGroups(), eNode);
  cellOrders_.resize(xfld.nCellGroups(), -1);
  bndTopos_.resize(xfld.nBoundaryTraceGroups(), eNode);

  for_each_CellGroup<TopoDim>::apply(
    InitialCellBuffer<PhysDim, TopoDim>(xfld, nCell_global_, cellTopos_, cellOrders_, cellBuffer_), xfld);
  sizeCellGroups();
  for_each_BoundaryTraceGroup<TopoDim>::apply(
    InitialBndBuffer<PhysDim, TopoDim>(xfld, nBnd_global_, bndTopos_, bndBuffer_), xfld);
  sizeBoundaryTraceGroups();

  DOFBuffer_.resize(xfld.nDOF());
  for (int i = 0; i < xfld.nDOF(); i++)
  {
    // A DOF's position is its local number and its index the native one. finalizeSerial inverts
    // this: if position 0 has index 4, it maps 4 to 0, so a cell record naming 4 finds the right
    // coordinates. The native numbers must therefore be distinct.
    DOFBuffer_[i].index = xfld.local2nativeDOFmap(i);
    DOFBuffer_[i].X = xfld.DOF(i);
  }
}

namespace detail
{

// Works in two passes, because the block length is known only once the possessed cells of all
// groups are counted. The lists are emptied first, and a block that receives no element stays as
// an empty list.
template<class PhysDim, class TopoDim>
void partitionOf(const XField<PhysDim, TopoDim>& xfld, int nProc, PartitionLists& cells, PartitionLists& traces)
{
  int nCellPossessed = 0, nBndPossessed = 0;
  for_each_CellGroup<TopoDim>::apply(CountPossessedCells<PhysDim, TopoDim>(xfld, nCellPossessed), xfld);
  for_each_BoundaryTraceGroup<TopoDim>::apply(CountPossessedBnd<PhysDim, TopoDim>(xfld, nBndPossessed), xfld);
  cells.assign(nProc, {});
  traces.assign(nProc, {});
  for_each_CellGroup<TopoDim>::apply(CopyCellPartition<PhysDim, TopoDim>(xfld, nCellPossessed, cells), xfld);
  for_each_BoundaryTraceGroup<TopoDim>::apply(CopyBndPartition<PhysDim, TopoDim>(xfld, nCellPossessed, traces),
                                              xfld);
}

} // namespace detail

template<class PhysDim>
template<class TopoDim>
void XField_Lagrange<PhysDim>::copyPartition(const XField<PhysDim, TopoDim>& xfld)
{
  // Filled as locals and moved in at the end, so an exception in partitionOf leaves the members
  // unchanged. The constructor sets nProc_ to 1, so everything lands in the single list 0.
  PartitionLists cells, traces;
  detail::partitionOf(xfld, nProc_, cells, traces);
  cellPartition_ = std::move(cells);
  bndPartition_ = std::move(traces);
}

template<class PhysDim>
template<class TopoDim>
void XField_Lagrange<PhysDim>::outputPartition(const XField<PhysDim, TopoDim>& xfld, const std::string& filename)
{
  PartitionLists cells, traces;
  // Here there is one list per process of the grid's communicator, unlike in copyPartition.
  detail::partitionOf(xfld, xfld.comm()->size(), cells, traces);
  std::cout << "output Partition: filename = " << filename << std::endl;
  writePartitionFile(filename, cells, traces);
}

// The base classes are default-constructed, so no group or coordinate is taken from xfld directly;
// everything comes through buildFrom.
template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField(const XField& xfld, XFieldBalance balance)
  : BaseType(), FieldType<XField<PhysDim, TopoDim>>(), comm_(xfld.comm_)
{
  if (balance == CopyPartition && comm_->size() == 1)
    VARN_DEVELOPER_EXCEPTION("XField: CopyPartition copies only the partition of a grid; "
                             "on one process it would leave the grid empty");
  XField_Lagrange<PhysDim> lagrange(xfld, balance);
  buildFrom(lagrange);
  // Only this grid's pointer is replaced, after the build; xfld and other holders keep the shared
  // communicator.
  if (balance == Serial)
    comm_ = std::make_shared<mpi::communicator>();
}

// The builder's members that need the grid of one kind.
#define VARN_XFIELD_LAGRANGE_DEFINE(PhysDim, TopoDim)                                                 \
  template XField_Lagrange<PhysDim>::XField_Lagrange(const XField<PhysDim, TopoDim>&, XFieldBalance); \
  template void XField_Lagrange<PhysDim>::outputPartition<TopoDim>(const XField<PhysDim, TopoDim>&,   \
                                                                   const std::string&);

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_COPY_IMPL_H
