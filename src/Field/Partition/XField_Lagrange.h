// XField_Lagrange<PhysDim>: the staging object a grid is built from. It holds a grid as
// plain Lagrange data: DOF coordinates with their numbers, cells as DOF lists grouped by
// topology and order, boundary traces as corner-DOF lists, periodic node maps, and the
// per-rank distribution of all of them. It is filled by the distributed input below (or
// from a partition file, or from an existing grid), finished by balancing, and its traces
// are then matched into interior, boundary and ghost connected groups.
//
// Contract: the builder owns its members; its element groups are shared (through
// LagrangeElementGroup_ptr) with whoever reads them, and its communicator with the grids
// built from it. The communicator is serial: one rank, rank 0, so every per-rank list has
// one entry and nothing is ever exchanged. A builder is used by one thread at a time;
// nothing is locked. Failed checks raise AssertionException with the condition text (and a
// detail where listed at the operation), unsupported cases DeveloperException; an add or
// sizing call that fails its checks changes nothing, unless said otherwise. A partition
// file that cannot be read, or holds a value that does not fit, raises
// PartitionFileException naming the file and the line. Instantiated for PhysD1 to PhysD4.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Field/Communicator.h"
#include "Field/Partition/LagrangeConnectedGroup.h"
#include "Field/Partition/LagrangeElementGroup.h"
#include "Field/Partition/PartitionFile.h"
#include "Field/Partition/PeriodicBCNodeMap.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// How a builder is finished (see balance): the modes by their numbers.
enum XFieldBalance : int
{
  NodeBalance = 0,
  CopyPartition = 1,
  ReadPartition = 2,
  Serial = 3
};

template<class PhysDim, class TopoDim> class XField;

template<class PhysDim>
class XField_Lagrange
{
public:
  typedef DLA::VectorS<PhysDim::D, double> VectorX;

  // A DOF: its (native) number and coordinates; a default record has index -1.
  struct DOFRecord
  {
    int index = -1;
    VectorX X;
  };

  // A cell or boundary trace: owner rank, group, global number and DOF numbers.
  struct ElementRecord
  {
    int rank = -1;
    int group = -1;
    int elemID = -1;
    std::vector<int> elemMap;
  };

  // ---- Construction -------------------------------------------------------------
  // For distributed input; the mode is stored unchecked.
  XField_Lagrange(const mpi::communicator& comm, XFieldBalance balance);
  // Reads the cell and boundary-trace partition from a file. A mode other than
  // ReadPartition raises DeveloperException "Unkown graph partition." before the file is
  // opened.
  XField_Lagrange(const mpi::communicator& comm, XFieldBalance balance, const std::string& filename);
  // From a grid: shares its communicator, then Serial copies the whole grid into the
  // buffers (copyGrid) and CopyPartition copies only the partition of its cells and
  // boundary traces (copyPartition); any other mode raises DeveloperException "Unkown
  // graph partition.". Defined with the grids (XField_Lagrange_copy_impl.h).
  template<class TopoDim>
  XField_Lagrange(const XField<PhysDim, TopoDim>& xfld, XFieldBalance balance);
  ~XField_Lagrange();

  template<class TopoDim> void copyGrid(const XField<PhysDim, TopoDim>& xfld);
  // Refuses a grid that possesses no cell while it has cells: the cells cannot be
  // placed in blocks ("nCellPossessed > 0").
  template<class TopoDim> void copyPartition(const XField<PhysDim, TopoDim>& xfld);
  // Writes the grid's partition to the file (format in PartitionFile.h), after the line
  // "output Partition: filename = F" on standard output; a file that cannot be created
  // raises PartitionFileException naming it.
  template<class TopoDim>
  static void outputPartition(const XField<PhysDim, TopoDim>& xfld, const std::string& filename);

  // ---- Distributed input, reader form: every item of the grid in global order -------
  void sizeDOF(int nDOF);
  void addDOF(const VectorX& X);
  // A count below 1 is refused after it has been stored (the cell counter reset, the
  // buffer untouched).
  void sizeCells(int nCell);
  void addCell(int igroup, TopologyTypes topo, int order, const std::vector<int>& elemMap);
  // Needs sizeCells first ("Cells must be added before boundary groups").
  void sizeBoundaryTrace(int nBnd);
  // elemMap holds exactly the trace's corner DOFs.
  void addBoundaryTrace(int igroup, TopologyTypes topo, const std::vector<int>& elemMap);

  // ---- Distributed input, parallel form: this rank's items with their global numbers -
  void sizeDOF_parallel(int nDOF);
  void addDOF_parallel(int iDOF_native, const VectorX& X);
  void sizeCells_parallel(int nCell);
  void addCell_parallel(int elemID, int igroup, TopologyTypes topo, int order, const std::vector<int>& elemMap);
  // The completion checks run after every item is stored; on failure no group is made.
  void finalizeCell_parallel();
  void sizeBoundaryTrace_parallel(int nBnd);
  void addBoundaryTrace_parallel(int elemID, int igroup, TopologyTypes topo, const std::vector<int>& elemMap);
  void finalizeBoundaryTrace_parallel();

  // One new, empty element group per cell group and per boundary-trace group.
  void sizeCellGroups();
  void sizeBoundaryTraceGroups();

  // ---- Periodic boundaries --------------------------------------------------------
  // Stores the node maps, replacing earlier ones, and fills each record's mapR2L.
  void addBoundaryPeriodicity(const std::vector<PeriodicBCNodeMap>& periodicity);
  // One trace-to-trace map per stored node map, between the given boundary groups.
  void getPeriodicElemMap(const std::vector<LagrangeConnectedGroup>& boundaryGroups,
                          std::vector<PeriodicBCNodeMap>& periodicElemMaps) const;
  // Merges each periodic pair: the left group's traces get the right group's cells as
  // their right side, and the right group is emptied. Checks every pair before it
  // changes any group.
  void getPeriodicTraces(std::vector<LagrangeConnectedGroup>& boundaryGroups) const;
  std::vector<PeriodicBCNodeMap>& periodicMaps() { return periodicMaps_; }

  // ---- Groups, DOF map, balancing by nodes ----------------------------------------
  // Sorts the buffers by ID and fills the element groups: this rank's elements first.
  void buildGroups();
  void initDOFmap();
  // Serial mode: takes over the DOF buffer and maps each DOF's number to its position.
  void finalizeSerial();
  // The finishing step, by the stored mode: Serial finalizeSerial; CopyPartition and
  // ReadPartition buildGroups, then initDOFmap; any other value balanceWithNodes, then
  // initDOFmap. Called once, by the grid built from the builder.
  void balance();
  void resetGhostGroups();
  // The finishing step of mode NodeBalance: owners of the vertex nodes, then buildGroups.
  void balanceWithNodes();
  std::map<int, int> numberVertexNodes(const std::vector<ElementRecord>& cells);
  std::map<int, int> numberVertexNodes();
  std::map<int, int> vertexNodeRanks(const std::vector<ElementRecord>& cells);
  std::map<int, int> nodeRanks(const std::map<int, int>& nodeNumbers) const;
  void localCellMap(std::map<int, int>& cellMap, std::vector<int>& cellCounts) const;

  // ---- Trace connectivity ---------------------------------------------------------
  void getConnectedTraceGroups(std::vector<LagrangeConnectedGroup>& interiorGroups,
                               std::vector<LagrangeConnectedGroup>& boundaryGroups,
                               std::vector<LagrangeConnectedGroup>& ghostBoundaryGroups) const;
  void connectBoundaryGroups(const std::vector<LagrangeElementGroup_ptr>& bndGroups,
                             std::vector<std::set<UniqueTrace>>& uniqueTraces,
                             std::vector<LagrangeConnectedGroup>& connectedGroups,
                             bool boundary) const;

  // ---- Reads ----------------------------------------------------------------------
  const std::vector<LagrangeElementGroup_ptr>& cellGroups() const { return cellGroups_; }
  int nCellGroups() const { return (int)cellGroups_.size(); }
  const LagrangeElementGroup_ptr& cellGroup(int i) const { return cellGroups_[i]; }
  const std::vector<LagrangeElementGroup_ptr>& bndGroups() const { return bndGroups_; }
  int nBoundaryTraceGroups() const { return (int)bndGroups_.size(); }
  const LagrangeElementGroup_ptr& getBoundaryTraceGroup(int i) const { return bndGroups_[i]; }
  int nGhostBoundaryTraceGroups() const { return (int)ghostGroups_.size(); }
  int nDOF() const { return (int)localDOFs_.size(); }
  const DOFRecord& DOF(int i) const { return localDOFs_[i]; }
  const std::map<int, int>& global2localDOFmap() const { return global2localDOFmap_; }
  int global2localDOFmap(int iDOF) const { return global2localDOFmap_.at(iDOF); }
  int nNodeGlobal() const { return nNode_global_; }
  const std::map<int, int>& vertexNodeMap() const { return vertexNodeMap_; }
  std::shared_ptr<mpi::communicator> comm() const { return comm_; }

  // Prints the buffer (cellBuffer_ or bndBuffer_) to standard output under the title.
  void dumpBuffer(const std::string& title, const std::vector<ElementRecord>& buffer) const;

protected:
  void readPartition(const std::string& filename);
  void fillGroups(std::vector<ElementRecord>& buffer, std::vector<LagrangeElementGroup_ptr>& groups,
                  const char* kind);
  void collectVertexNodes(const ElementRecord& cell, std::set<int>& nodes) const;

  std::shared_ptr<mpi::communicator> comm_;
  int nProc_;
  XFieldBalance balance_;

  int nDOF_global_;
  int iDOF_global_;
  std::vector<DOFRecord> DOFBuffer_;

  int nCell_global_;
  int iCell_global_;
  std::vector<ElementRecord> cellBuffer_;
  std::vector<TopologyTypes> cellTopos_;
  std::vector<int> cellOrders_;

  int nBnd_global_;
  int iBnd_global_;
  int nBndProc_;
  std::vector<ElementRecord> bndBuffer_;
  std::vector<TopologyTypes> bndTopos_;

  std::vector<DOFRecord> localDOFs_;
  std::vector<LagrangeElementGroup_ptr> cellGroups_;
  std::vector<LagrangeElementGroup_ptr> bndGroups_;
  std::vector<LagrangeElementGroup_ptr> ghostGroups_;
  std::vector<PeriodicBCNodeMap> periodicMaps_;
  std::map<int, int> global2localDOFmap_;

  int nNode_global_;
  std::map<int, int> vertexNodeMap_;

  std::vector<std::vector<std::pair<int, int>>> cellPartition_;
  std::vector<std::vector<std::pair<int, int>>> bndPartition_;
};

extern template class XField_Lagrange<PhysD1>;
extern template class XField_Lagrange<PhysD2>;
extern template class XField_Lagrange<PhysD3>;
extern template class XField_Lagrange<PhysD4>;

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_H
