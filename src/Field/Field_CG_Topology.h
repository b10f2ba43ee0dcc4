// The DOF records of a continuous-Galerkin numbering: for one macro group (cell groups or
// trace groups numbered together) the nodes, edges, faces, areas and cell interiors that
// its elements touch, each keyed so that neighbouring elements find the same entry, with
// the entry's DOF numbers; and Topology_DOF_CG, the interior DOF count of one entity.
//
// Contract:
// - A record is filled by its insert_* calls (any number, any order), then numbered once
//   by numberNativeDOFs (native numbers from the running counter, entry after entry in
//   key order, the DOFs of one entry consecutive; every entry becomes Possessed) and
//   once by numberLocalDOFs (local numbers for the entries of the given status, kept in
//   a map of their own). Lookups come after both passes.
// - Keys: a node by its native number; an edge or face by UniqueElem of its native node
//   numbers (any node order finds the same entry); a cell by its ID. Node arguments are
//   grid node DOF indices, translated through the grid's local-to-native map (a node
//   record refuses a native number below 0: "grid node %d has the native number %d"); cell
//   arguments are (element, cell group), translated through the grid's cell IDs. The
//   indices are the caller's precondition (a cell ID outside the lists raises
//   std::out_of_range).
// - An edge's DOFs run from its smaller native node (minNode) to the larger one; a face's
//   follow its canonical node list (triangles ascending; quadrilaterals from the smallest
//   node towards its smaller neighbour; others as first given).
// - A lookup of an entity never recorded (or never numbered locally) raises
//   std::out_of_range "map::at" and changes nothing. Topology_DOF_CG of a code outside
//   Line..Hex raises DeveloperException "Unknown topology : %d"; insert_area always
//   raises "check implementation".
// - The records keep the grid's communicator and a pointer into the grid, which must
//   outlive them. Movable, not copied by their users; one thread.
#ifndef VARN_FIELD_FIELD_CG_TOPOLOGY_H
#define VARN_FIELD_FIELD_CG_TOPOLOGY_H

#include <map>
#include <memory>
#include <vector>

#include "Field/Communicator.h"
#include "Field/Element/UniqueElem.h"
#include "Field/XField.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

enum DOFStatus : int
{
  Possessed = 0,
  Ghost = 1,
  Unset = 2
};

// The interior DOFs of one entity of the topology at order p >= 1.
int Topology_DOF_CG(TopologyTypes topology, int order);

struct NodeInfo
{
  int node;                    // the grid node index of the first insertion
  std::map<int, int> rankCount; // insertions per element rank
  DOFStatus status;
  int DOF;                     // native DOF number, after the first pass
};

struct EdgeInfo
{
  int minNode; // the smaller native node number
  std::map<int, int> rankCount;
  DOFStatus status;
  std::vector<int> DOFs; // native numbers, from minNode towards the other node
};

struct FaceInfo
{
  std::vector<int> nodes; // the canonical native node list
  int rank;               // the smallest rank of the inserting elements
  DOFStatus status;
  std::vector<int> DOFs;  // native numbers, in the canonical node order
};

struct CellInfo
{
  TopologyTypes topology;
  int rank;
  DOFStatus status;
  std::vector<int> DOFs;
};

class Field_CG_NodeDOF
{
public:
  template<class PhysDim, class TopoDim>
  explicit Field_CG_NodeDOF(const XField<PhysDim, TopoDim>& xfld)
    : comm_(xfld.comm()), local2nativeDOFmap_(xfld.local2nativeDOFmap()), nGridNodes_(xfld.nDOF())
  {
  }

  // count insertions of grid node node by elements of the rank, at once.
  void insert_node(int node, int rank, int count = 1);
  void numberNativeDOFs(int& iDOF);
  void numberLocalDOFs(int status, int& iDOF);
  void mapNativeDOFs(int, int*) {}

  const NodeInfo& getNode(int node) const { return entries_[byNative(node).entry]; }
  int getLocalDOF(int node) const;
  // getNode(node).DOF.
  int getNativeDOF(int node) const { return byNative(node).nativeDOF; }
  // Both at once: getLocalDOF(node) into local, getNativeDOF(node) into native.
  void getDOFs(int node, int& local, int& native) const
  {
    if (node >= 0 && node < static_cast<int>(byNode_.size()) && byNode_[node].local >= 0)
    {
      local = byNode_[node].local;
      native = byNode_[node].native;
      return;
    }
    getDOFsByNative(node, local, native);
  }
  int nDOF() const { return nDOF_; }
  int nEntries() const { return static_cast<int>(entries_.size()); }

private:
  // What a native node number leads to: the position of its entry in entries_, its
  // native and its local DOF (-1: none, or not numbered yet).
  struct NativeNode
  {
    int entry = -1;
    int nativeDOF = -1;
    int localDOF = -1;
  };
  // The DOFs of a grid node, by grid node index: a node numbered locally has both.
  struct GridNode
  {
    int local = -1;
    int native = -1;
  };
  // Grid node node's, which must have an entry.
  const NativeNode& byNative(int node) const;
  // getDOFs through byNative (which raises for a node without local DOF).
  void getDOFsByNative(int node, int& local, int& native) const;

  std::shared_ptr<mpi::communicator> comm_;
  const int* local2nativeDOFmap_; // the grid's, not owned
  // The entries in the order they were made, and what each native node number (at least
  // 0) leads to: a node's entry and DOFs are found in one step, the entries walked in
  // key order, and the numbers the elements look up are kept together, apart from the
  // entries.
  std::vector<NodeInfo> entries_;
  std::vector<NativeNode> byNative_;
  // By grid node index, made by the local numbering from byNative_: an element's node
  // lookups read this table alone, one place per node, not the grid's native map and
  // then byNative_ (two dependent reads at scattered places of a large grid).
  std::vector<GridNode> byNode_;
  int nGridNodes_;
  int nDOF_ = 0;
};

class Field_CG_EdgeDOF
{
public:
  template<class PhysDim, class TopoDim>
  Field_CG_EdgeDOF(const XField<PhysDim, TopoDim>& xfld, int order)
    : comm_(xfld.comm()), local2nativeDOFmap_(xfld.local2nativeDOFmap()), order_(order)
  {
  }

  void insert_edge(int node0, int node1, int rank);
  void numberNativeDOFs(int& iDOF);
  void numberLocalDOFs(int status, int& iDOF);
  void mapNativeDOFs(int, int*) {}

  const EdgeInfo& getEdge(int node0, int node1) const { return edges_.at(key(node0, node1)); }
  const std::vector<int>& getLocalDOFs(int node0, int node1) const { return localDOFs_.at(key(node0, node1)); }
  int nDOF() const { return nDOF_; }
  int nEntries() const { return static_cast<int>(edges_.size()); }

private:
  UniqueElem key(int node0, int node1) const
  {
    return UniqueElem(local2nativeDOFmap_[node0], local2nativeDOFmap_[node1]);
  }

  std::shared_ptr<mpi::communicator> comm_;
  const int* local2nativeDOFmap_;
  std::map<UniqueElem, EdgeInfo> edges_;
  std::map<UniqueElem, std::vector<int>> localDOFs_;
  int order_;
  int nDOF_ = 0;
};

// The face record; the area record of space-time grids shares its entries.
class Field_CG_FaceDOF
{
public:
  template<class PhysDim, class TopoDim>
  Field_CG_FaceDOF(const XField<PhysDim, TopoDim>& xfld, int order)
    : comm_(xfld.comm()), local2nativeDOFmap_(xfld.local2nativeDOFmap()), order_(order)
  {
  }

  void insert_face(const TopologyTypes& topology, const std::vector<int>& nodes, int rank);
  void numberNativeDOFs(int& iDOF);
  void numberLocalDOFs(int status, int& iDOF);
  void mapNativeDOFs(int, int*) {}

  const FaceInfo& getFace(const TopologyTypes& topology, const std::vector<int>& nodes) const
  {
    return faces_.at(key(topology, nodes));
  }
  const std::vector<int>& getLocalDOFs(const TopologyTypes& topology, const std::vector<int>& nodes) const
  {
    return localDOFs_.at(key(topology, nodes));
  }
  int nDOF() const { return nDOF_; }
  int nEntries() const { return static_cast<int>(faces_.size()); }

protected:
  std::vector<int> native(const std::vector<int>& nodes) const;
  UniqueElem key(const TopologyTypes& topology, const std::vector<int>& nodes) const
  {
    return UniqueElem(topology, native(nodes));
  }

  std::shared_ptr<mpi::communicator> comm_;
  const int* local2nativeDOFmap_;
  std::map<UniqueElem, FaceInfo> faces_;
  std::map<UniqueElem, std::vector<int>> localDOFs_;
  int order_;
  int nDOF_ = 0;
};

class Field_CG_AreaDOF : public Field_CG_FaceDOF
{
public:
  using Field_CG_FaceDOF::Field_CG_FaceDOF;

  // Always DeveloperException "check implementation": areas carry no DOFs here.
  void insert_area(const TopologyTypes& topology, const std::vector<int>& nodes, int rank);

private:
  using Field_CG_FaceDOF::insert_face;
};

class Field_CG_CellDOF
{
public:
  template<class PhysDim, class TopoDim>
  Field_CG_CellDOF(const XField<PhysDim, TopoDim>& xfld, int order)
    : comm_(xfld.comm()), cellIDs_(&xfld.cellIDs()), order_(order)
  {
  }

  void insert_cell(const TopologyTypes& topology, int cellID, int rank);
  void numberNativeDOFs(int& iDOF);
  void numberLocalDOFs(int status, int& iDOF);
  void mapNativeDOFs(int, int*) {}

  const CellInfo& getCell(int elem, int group) const { return cells_.at(cellIDs_->at(group).at(elem)); }
  const std::vector<int>& getLocalDOFs(int elem, int group) const
  {
    return localDOFs_.at(cellIDs_->at(group).at(elem));
  }
  int nDOF() const { return nDOF_; }
  int nEntries() const { return static_cast<int>(cells_.size()); }

private:
  std::shared_ptr<mpi::communicator> comm_;
  const std::vector<std::vector<int>>* cellIDs_; // the grid's, not owned
  std::map<int, CellInfo> cells_;
  std::map<int, std::vector<int>> localDOFs_;
  int order_;
  int nDOF_ = 0;
};

// Numbers the records of the given record lists (each a container of DOF records) in two
// passes over the lists in the order given: native numbers first, then local numbers of
// the Possessed entries, both from 0, so every DOF's local number equals its native one.
// Returns the number of DOFs.
template<class... RecordLists>
int numberCGDOFs(RecordLists&... lists)
{
  int nDOF = 0;
  for (int pass = 0; pass < 2; pass++)
  {
    int iDOF = 0;
    auto number = [&](auto& records)
    {
      for (auto& record : records)
        pass == 0 ? record.numberNativeDOFs(iDOF) : record.numberLocalDOFs(Possessed, iDOF);
    };
    (number(lists), ...);
    if (pass == 0)
      nDOF = iDOF;
  }
  return nDOF;
}

} // namespace VARN

#endif // VARN_FIELD_FIELD_CG_TOPOLOGY_H
