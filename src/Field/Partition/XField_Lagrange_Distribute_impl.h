// The grid builder's distributed input: DOFs, cells and boundary traces in the reader
// form (one reader passes every item in global order; the owner follows by blocks) and in
// the parallel form (each rank passes its own items with their global numbers), the
// creation of the element groups when an input is complete, and the storing of periodic
// node maps. With the serial communicator every owner is rank 0 and every item lands in
// this process's tables. Included by the instantiation unit only.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_DISTRIBUTE_IMPL_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_DISTRIBUTE_IMPL_H

#include <algorithm>

#include "Field/Partition/XField_Lagrange.h"

namespace VARN
{

// ---- DOFs ---------------------------------------------------------------------------
template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeDOF(int nDOF)
{
  // Stops before anything is stored, so a negative count leaves the earlier sizes in place.
  VARN_ASSERT_MSG(nDOF >= 0, "nDOF = %d", nDOF);
  nDOF_global_ = nDOF;
  const int DOFperProc = nDOF / nProc_;
  localDOFs_.resize(DOFperProc);
  // The remainder of the division goes to the last rank, so the buffer must hold a full block plus
  // that remainder. For 10 DOFs on 4 ranks the block is 2 and the buffer gets 2 + 2 = 4 places.
  DOFBuffer_.resize(DOFperProc + nDOF % nProc_);
}

// Takes the DOFs without numbers: the order of the calls is the numbering, counted by
// iDOF_global_. Callers must therefore pass them in global order.
template<class PhysDim>
void XField_Lagrange<PhysDim>::addDOF(const VectorX& X)
{
  VARN_ASSERT_MSG(iDOF_global_ < nDOF_global_, "nDOF_global_ = %d, iDOF_global_ = %d", nDOF_global_, iDOF_global_);
  const int DOFperProc = nDOF_global_ / nProc_;
  // Fewer DOFs than ranks would give a block of 0, and the owner rule below divides by it.
  VARN_ASSERT(DOFperProc > 0);

  // The cap at the last rank hands it the remainder. With 10 DOFs on 4 ranks, DOF 9 gives 9 / 2 =
  // 4, capped to rank 3, at position 9 - 3*2 = 3. With one rank the owner is 0 and the position is
  // the global number.
  const int owner = std::min(iDOF_global_ / DOFperProc, nProc_ - 1);
  const int pos = iDOF_global_ - owner*DOFperProc;
  DOFRecord& record = owner == comm_->rank() ? localDOFs_[pos] : DOFBuffer_[pos];
  record.index = iDOF_global_;
  record.X = X;

  iDOF_global_++;
  // The buffer only stages records of other ranks, so it is emptied once the last DOF has arrived.
  if (iDOF_global_ == nDOF_global_)
    DOFBuffer_.clear();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeDOF_parallel(int nDOF)
{
  VARN_ASSERT_MSG(nDOF >= 0, "nDOF = %d", nDOF);
  nDOF_global_ = nDOF;
  iDOF_global_ = 0;
  // The table covers the whole grid, not just a share, because addDOF_parallel uses the native
  // number directly as the position.
  localDOFs_.resize(nDOF);
}

// DOFs may arrive in any order, since the number passed in picks the place. The counter counts
// calls, not distinct numbers: passing a number again overwrites its record and still uses up one
// of the announced DOFs.
template<class PhysDim>
void XField_Lagrange<PhysDim>::addDOF_parallel(int iDOF_native, const VectorX& X)
{
  VARN_ASSERT_MSG(iDOF_global_ < nDOF_global_, "iDOF_global_ = %d, nDOF_global_ = %d", iDOF_global_, nDOF_global_);
  VARN_ASSERT_MSG(iDOF_native < nDOF_global_, "iDOF_native = %d, nDOF_global_ = %d", iDOF_native, nDOF_global_);
  VARN_ASSERT_MSG(iDOF_native >= 0, "iDOF_native = %d", iDOF_native);
  localDOFs_[iDOF_native].index = iDOF_native;
  localDOFs_[iDOF_native].X = X;
  iDOF_global_++;
}

// ---- Cells --------------------------------------------------------------------------
template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeCells(int nCell)
{
  nCell_global_ = nCell;
  iCell_global_ = 0;
  const int ElemperProc = nCell / nProc_;
  // addCell and the boundary trace sizing divide by this block size, so it must be at least 1.
  VARN_ASSERT(ElemperProc > 0);
  cellBuffer_.resize(ElemperProc + nCell % nProc_);
}

// Numbers the cells by call order and starts group creation itself on the last announced cell.
// Needs sizeCells first, which sets the count and the buffer places used here.
template<class PhysDim>
void XField_Lagrange<PhysDim>::addCell(int igroup, TopologyTypes topo, int order, const std::vector<int>& elemMap)
{
  VARN_ASSERT_MSG(igroup >= 0, "igroup = %d", igroup);
  VARN_ASSERT(iCell_global_ < nCell_global_);

  if (igroup >= (int)cellTopos_.size())
  {
    cellTopos_.resize(igroup + 1, eNode);
    cellOrders_.resize(igroup + 1, 0);
  }
  // Topology and order are kept per group, not per cell, so the last cell added to a group decides
  // both for the whole group.
  cellTopos_[igroup] = topo;
  cellOrders_[igroup] = order;

  const int ElemperProc = nCell_global_ / nProc_;
  // Same block rule as for the DOFs: the last rank also takes the remainder, and the position
  // counts from the start of the owner's block.
  const int owner = std::min(iCell_global_ / ElemperProc, nProc_ - 1);
  ElementRecord& record = cellBuffer_[iCell_global_ - owner*ElemperProc];
  record.rank = owner;
  record.group = igroup;
  record.elemID = iCell_global_;
  record.elemMap = elemMap;

  iCell_global_++;
  if (iCell_global_ == nCell_global_)
    sizeCellGroups();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeCells_parallel(int nCell)
{
  VARN_ASSERT_MSG(nCell >= 0, "nCell = %d", nCell);
  nCell_global_ = nCell;
  iCell_global_ = 0;
  cellBuffer_.resize(nCell);
  // With no cells to come, no add call would ever reach the count and trigger the completion, so
  // it runs here.
  if (nCell_global_ == 0)
    finalizeCell_parallel();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::addCell_parallel(int elemID, int igroup, TopologyTypes topo, int order,
                                                const std::vector<int>& elemMap)
{
  VARN_ASSERT_MSG(igroup >= 0, "igroup = %d", igroup);
  VARN_ASSERT_MSG(iCell_global_ < nCell_global_, "iCell_global_ = %d, nCell_global_ = %d", iCell_global_, nCell_global_);

  // New groups get the marks that finalizeCell_parallel looks for.
  if (igroup >= (int)cellTopos_.size())
  {
    cellTopos_.resize(igroup + 1, eNode);
    cellOrders_.resize(igroup + 1, -1);
  }
  cellTopos_[igroup] = topo;
  cellOrders_[igroup] = order;

  // Records are stored in arrival order. The global number is only kept in elemID, so the position
  // in the buffer says nothing about it.
  ElementRecord& record = cellBuffer_[iCell_global_];
  record.rank = comm_->rank();
  record.group = igroup;
  record.elemID = elemID;
  record.elemMap = elemMap;

  iCell_global_++;
  if (iCell_global_ == nCell_global_)
    finalizeCell_parallel();
}

// Catches gaps in the group numbers. If cells came only for groups 0 and 2, the resize left group
// 1 with order -1 and topology eNode, and the check fails here.
template<class PhysDim>
void XField_Lagrange<PhysDim>::finalizeCell_parallel()
{
  VARN_ASSERT(cellOrders_.size() == cellTopos_.size());
  for (std::size_t igroup = 0; igroup < cellTopos_.size(); igroup++)
  {
    VARN_ASSERT(cellOrders_[igroup] != -1);
    VARN_ASSERT(cellTopos_[igroup] != eNode);
  }
  sizeCellGroups();
}

// Makes new group objects instead of clearing the old ones, so a holder of an earlier shared
// pointer keeps the group it had. The cells themselves stay in cellBuffer_.
template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeCellGroups()
{
  VARN_ASSERT(cellTopos_.size() == cellOrders_.size());
  cellGroups_.resize(cellTopos_.size());
  for (std::size_t g = 0; g < cellTopos_.size(); g++)
    cellGroups_[g] = std::make_shared<LagrangeElementGroup>(cellTopos_[g], cellOrders_[g]);
}

// ---- Boundary traces ----------------------------------------------------------------
template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeBoundaryTrace(int nBnd)
{
  VARN_ASSERT_MSG(nCell_global_ > 0, "Cells must be added before boundary groups");
  VARN_ASSERT_MSG(nBnd >= 0, "nBnd = %d", nBnd);
  nBnd_global_ = nBnd;
  iBnd_global_ = 0;

  // The traces go by the cell block size, over as many ranks as they fill blocks.
  const int ElemperProc = nCell_global_ / nProc_;
  // With 100 cells on 4 ranks the block is 25. Then 60 traces fill 2 blocks and go to 2 ranks, the
  // second taking 35; 10 traces fill none, and the lower bound of 1 gives them to rank 0; 130
  // would fill 5, and the upper bound keeps 4.
  nBndProc_ = std::min(std::max((nBnd - nBnd % ElemperProc) / ElemperProc, 1), nProc_);
  if (nBnd / ElemperProc >= 1)
    bndBuffer_.resize(std::max(ElemperProc, nBnd - (nBndProc_ - 1)*ElemperProc));
  else
    bndBuffer_.resize(std::max(nBnd, 0));
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::addBoundaryTrace(int igroup, TopologyTypes topo, const std::vector<int>& elemMap)
{
  VARN_ASSERT_MSG(igroup >= 0, "igroup = %d", igroup);
  VARN_ASSERT(iBnd_global_ < nBnd_global_);
  VARN_ASSERT_MSG(topoNNode(topo) == (int)elemMap.size(), "Boundary Trace should always be Q1 element map");

  // The owner rule needs the cell blocks and the rank count of sizeBoundaryTrace; a later
  // cell sizing or a parallel trace sizing would leave it without them.
  const int ElemperProc = nCell_global_ / nProc_;
  VARN_ASSERT_MSG(ElemperProc > 0, "Cells must be added before boundary groups");
  VARN_ASSERT_MSG(nBndProc_ > 0, "Boundary traces must be sized with sizeBoundaryTrace before addBoundaryTrace");

  if (igroup >= (int)bndTopos_.size())
    bndTopos_.resize(igroup + 1, eNode);
  bndTopos_[igroup] = topo;

  // The cap uses the ranks that hold traces, not all ranks. In the case of 60 traces and block 25,
  // trace 59 gives 59 / 25 = 2, capped to rank 1, at position 59 - 25 = 34, the last of 35 places.
  const int owner = std::min(iBnd_global_ / ElemperProc, nBndProc_ - 1);
  ElementRecord& record = bndBuffer_[iBnd_global_ - owner*ElemperProc];
  record.rank = owner;
  record.group = igroup;
  record.elemID = iBnd_global_;
  record.elemMap = elemMap;

  iBnd_global_++;
  if (iBnd_global_ == nBnd_global_)
  {
    bndBuffer_.resize(nBnd_global_ - (nBndProc_ - 1)*ElemperProc);
    sizeBoundaryTraceGroups();
  }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeBoundaryTrace_parallel(int nBnd)
{
  VARN_ASSERT_MSG(nBnd >= 0, "nBnd = %d", nBnd);
  nBnd_global_ = nBnd;
  iBnd_global_ = 0;
  bndBuffer_.resize(nBnd);
  // As for the cells, an empty input has no last add call, so it is completed at once.
  if (nBnd_global_ == 0)
    finalizeBoundaryTrace_parallel();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::addBoundaryTrace_parallel(int elemID, int igroup, TopologyTypes topo,
                                                         const std::vector<int>& elemMap)
{
  // All checks come before the group table grows, so a refused trace leaves both the table and the
  // buffer as they were.
  VARN_ASSERT_MSG(igroup >= 0, "igroup = %d", igroup);
  VARN_ASSERT_MSG(iBnd_global_ < nBnd_global_, "iBnd_global_ = %d, nBnd_global_ = %d", iBnd_global_, nBnd_global_);
  VARN_ASSERT_MSG(topoNNode(topo) == (int)elemMap.size(), "Boundary Trace should always be Q1 element map");

  if (igroup >= (int)bndTopos_.size())
    bndTopos_.resize(igroup + 1, eNode);
  bndTopos_[igroup] = topo;

  ElementRecord& record = bndBuffer_[iBnd_global_];
  record.rank = comm_->rank();
  record.group = igroup;
  record.elemID = elemID;
  record.elemMap = elemMap;

  iBnd_global_++;
  if (iBnd_global_ == nBnd_global_)
    finalizeBoundaryTrace_parallel();
}

// A group number that was skipped still carries the eNode mark from the resize and is refused
// before any group is made.
template<class PhysDim>
void XField_Lagrange<PhysDim>::finalizeBoundaryTrace_parallel()
{
  for (std::size_t igroup = 0; igroup < bndTopos_.size(); igroup++)
    VARN_ASSERT(bndTopos_[igroup] != eNode);
  sizeBoundaryTraceGroups();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::sizeBoundaryTraceGroups()
{
  bndGroups_.resize(bndTopos_.size());
  // The order is fixed at 1 because the add calls accept only corner DOFs for a trace.
  for (std::size_t g = 0; g < bndTopos_.size(); g++)
    bndGroups_[g] = std::make_shared<LagrangeElementGroup>(bndTopos_[g], 1);

  for (int elem = 0; elem < (int)bndBuffer_.size(); elem++)
    VARN_ASSERT_MSG(bndBuffer_[elem].group < (int)bndTopos_.size(),
                    "rank = %d, bndBuffer_[%d].group = %d, bndTopos_.size() = %d",
                    comm_->rank(), elem, bndBuffer_[elem].group, (int)bndTopos_.size());
}

// ---- Periodic node maps -------------------------------------------------------------
template<class PhysDim>
void XField_Lagrange<PhysDim>::addBoundaryPeriodicity(const std::vector<PeriodicBCNodeMap>& periodicity)
{
  // All pairs are checked before the assignment, so one bad group number leaves the previously
  // stored maps intact.
  for (const PeriodicBCNodeMap& period : periodicity)
  {
    VARN_ASSERT(period.bndGroupL >= 0);
    VARN_ASSERT(period.bndGroupR >= 0);
  }

  periodicMaps_ = periodicity;
  // The inverse is built in the stored copy; the caller's maps stay unchanged. If two left DOFs
  // share a right one, the larger left number wins, as the map is walked in ascending order: 3 to
  // 7 and 5 to 7 give mapR2L[7] = 5.
  for (PeriodicBCNodeMap& period : periodicMaps_)
    for (const std::pair<const int, int>& pair : period.mapL2R)
      period.mapR2L[pair.second] = pair.first;
}

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_DISTRIBUTE_IMPL_H
