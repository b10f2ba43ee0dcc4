// The grid builder's own life: the communicator constructors (one reads a partition
// file), the groups builder, the identity DOF map, the serial finishing step, the ghost
// trace groups and the buffer dump. Included by the instantiation unit only.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_IMPL_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_IMPL_H

#include <algorithm>
#include <iostream>

#include "Field/Partition/XField_Lagrange.h"
#include "tools/stringify.h"

namespace VARN
{

template<class PhysDim>
XField_Lagrange<PhysDim>::XField_Lagrange(const mpi::communicator& comm, XFieldBalance balance)
  : comm_(std::make_shared<mpi::communicator>(comm)), nProc_(comm.size()), balance_(balance),
    nDOF_global_(0), iDOF_global_(0), nCell_global_(0), iCell_global_(0),
    nBnd_global_(0), iBnd_global_(0), nBndProc_(0), nNode_global_(0)
{
}

template<class PhysDim>
XField_Lagrange<PhysDim>::XField_Lagrange(const mpi::communicator& comm, XFieldBalance balance,
                                          const std::string& filename)
  : XField_Lagrange(comm, balance)
{
  if (balance != ReadPartition)
    VARN_DEVELOPER_EXCEPTION("Unkown graph partition.");
  readPartition(filename);
}

template<class PhysDim>
XField_Lagrange<PhysDim>::~XField_Lagrange() = default;

template<class PhysDim>
void XField_Lagrange<PhysDim>::readPartition(const std::string& filename)
{
  readPartitionFile(filename, nProc_, cellPartition_, bndPartition_);
}

// Sorts a buffer by ID and refills the groups from it: this rank's records, then the
// records of other ranks. A record whose group is not one of the groups is refused before
// any group is indexed with it.
template<class PhysDim>
void XField_Lagrange<PhysDim>::fillGroups(std::vector<ElementRecord>& buffer,
                                          std::vector<LagrangeElementGroup_ptr>& groups, const char* kind)
{
  std::sort(buffer.begin(), buffer.end(),
            [](const ElementRecord& a, const ElementRecord& b) { return a.elemID < b.elemID; });

  for (const LagrangeElementGroup_ptr& group : groups)
    group->clearElements();

  const int rank = comm_->rank();
  for (int pass = 0; pass < 2; pass++)
    for (const ElementRecord& record : buffer)
    {
      if ((record.rank == rank) != (pass == 0))
        continue;
      VARN_ASSERT_MSG(record.group >= 0 && record.group < (int)groups.size(),
                      "%s %d names group %d, but there are %d %s groups",
                      kind, record.elemID, record.group, (int)groups.size(), kind);
      groups[record.group]->addElement(record.rank, record.elemID, record.elemMap);
    }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::buildGroups()
{
  fillGroups(cellBuffer_, cellGroups_, "cell");
  fillGroups(bndBuffer_, bndGroups_, "boundary trace");

  // Ghost groups that received no elements are dropped (so are entries a failed reset
  // left without a group).
  ghostGroups_.erase(std::remove_if(ghostGroups_.begin(), ghostGroups_.end(),
                                    [](const LagrangeElementGroup_ptr& group)
                                    { return !group || group->nElem() == 0; }),
                     ghostGroups_.end());
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::initDOFmap()
{
  for (int i = 0; i < (int)localDOFs_.size(); i++)
    global2localDOFmap_[i] = i;
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::finalizeSerial()
{
  localDOFs_ = std::move(DOFBuffer_);
  DOFBuffer_.clear();
  // The cells name DOFs by their numbers, which need not be their positions.
  global2localDOFmap_.clear();
  for (int i = 0; i < (int)localDOFs_.size(); i++)
    global2localDOFmap_[localDOFs_[i].index] = i;
  buildGroups();
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::balance()
{
  switch (balance_)
  {
  case Serial:
    finalizeSerial();
    break;
  case CopyPartition:
  case ReadPartition:
    buildGroups();
    initDOFmap();
    break;
  default:
    balanceWithNodes();
    initDOFmap();
    break;
  }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::resetGhostGroups()
{
  ghostGroups_.assign(cellTopos_.size(), nullptr);
  const std::size_t nGroup = std::min(cellTopos_.size(), cellGroups_.size());
  for (std::size_t igroup = 0; igroup < nGroup; igroup++)
  {
    const std::vector<TopologyTypes>& traceTopo = cellGroups_[igroup]->traceTopos();
    for (std::size_t i = 1; i < traceTopo.size(); i++)
      VARN_ASSERT(traceTopo[0] == traceTopo[i]);
    ghostGroups_[igroup] = std::make_shared<LagrangeElementGroup>(traceTopo[0], 1);
  }
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::dumpBuffer(const std::string& title, const std::vector<ElementRecord>& buffer) const
{
  const int rank = comm_->rank();
  std::cout.flush();
  for (int r = 0; r < nProc_; r++)
  {
    std::cout.flush();
    if (r != rank)
      continue;
    std::cout << " " << title << " rank " << rank << "\n";
    std::cout << " rank group elemID" << "\n";
    for (const ElementRecord& record : buffer)
      std::cout << " " << record.rank << " " << record.group << " " << record.elemID << " map "
                << record.elemMap << "\n";
    std::cout << "\n";
    std::cout.flush();
  }
}

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_IMPL_H
