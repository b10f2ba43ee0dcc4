// The DOF records of a continuous-Galerkin numbering: recording, the two numbering passes
// and the interior DOF counts.
#include "Field/Field_CG_Topology.h"

#include <algorithm>
#include <stdexcept>

#include "tools/VARNException.h"

namespace VARN
{

// Turns recorded mesh entities into ranges of DOF numbers. Inserting an entity again updates its
// one entry. The native pass then walks the entries in key order, draws their numbers from a
// counter shared by reference and marks them Possessed. The local pass selects entries by that
// status and sizes its lists from the native ones, so it has to run second. Nodes use flat tables
// indexed by native number, while edges, faces and cells use ordered maps.
int
Topology_DOF_CG(TopologyTypes topology, int order)
{
  const int p = order;
  switch (topology)
  {
  case eLine:
    return p - 1;
  // Zero at orders 1 and 2; order 4 gives 3*2/2 = 3.
  case eTriangle:
    return (p - 1)*(p - 2)/2;
  case eQuad:
    return (p - 1)*(p - 1);
  case eTet:
    return (p - 1)*(p - 2)*(p - 3)/6;
  case eHex:
    return (p - 1)*(p - 1)*(p - 1);
  default:
    VARN_DEVELOPER_EXCEPTION("Unknown topology : %d", static_cast<int>(topology));
  }
}

namespace
{
// Consecutive numbers from iDOF into dofs, n of them.
void numberList(std::vector<int>& dofs, int n, int& iDOF)
{
  // With n = 2 and iDOF = 5 the list becomes 5, 6 and the counter is left at 7 for the next entry.
  dofs.resize(n);
  for (int& dof : dofs)
    dof = iDOF++;
}

// The second pass of the list records: every entry of the status gets a list of as
// many local numbers as it has DOFs.
template<class Key, class Info>
void numberLocalLists(const std::map<Key, Info>& entries, std::map<Key, std::vector<int>>& localDOFs, int status,
                      int& iDOF)
{
  // An entry without DOFs, such as an edge at order 1, still gets an empty list, so looking it up
  // later succeeds instead of throwing.
  for (const auto& entry : entries)
    if (entry.second.status == status)
      numberList(localDOFs[entry.first], static_cast<int>(entry.second.DOFs.size()), iDOF);
}

// The canonical order of a face's native nodes.
std::vector<int> canonicalFaceNodes(const TopologyTypes& topology, std::vector<int> nodes)
{
  if (topology == eTriangle)
    std::sort(nodes.begin(), nodes.end());
  else if (topology == eQuad && nodes.size() == 4)
  {
    // Rotation keeps the cyclic order, and swapping positions 1 and 3 reverses the direction while
    // the opposite corner stays at 2: 7, 3, 9, 5 rotates to 3, 9, 5, 7 and ends as 3, 7, 5, 9.
    std::rotate(nodes.begin(), std::min_element(nodes.begin(), nodes.end()), nodes.end());
    if (nodes[1] > nodes[3])
      std::swap(nodes[1], nodes[3]);
  }
  return nodes;
}
} // namespace

// ---------------------------------------------------------------------------
const Field_CG_NodeDOF::NativeNode&
Field_CG_NodeDOF::byNative(int node) const
{
  const int native = local2nativeDOFmap_[node];
  // The range test comes first because the table reaches only as far as insertions have grown it;
  // an entry of -1 marks a gap between recorded numbers.
  if (native < 0 || native >= static_cast<int>(byNative_.size()) || byNative_[native].entry < 0)
    throw std::out_of_range("map::at");
  return byNative_[native];
}

void
Field_CG_NodeDOF::insert_node(int node, int rank, int count)
{
  const int native = local2nativeDOFmap_[node];
  VARN_ASSERT_MSG(native >= 0, "grid node %d has the native number %d", node, native);
  // At least doubling keeps repeated growth cheap: from size 4, native number 10 gives max(11, 8)
  // = 11. The reference below is taken after the resize, which may move the elements.
  if (native >= static_cast<int>(byNative_.size()))
    byNative_.resize(std::max<std::size_t>(native + 1, 2*byNative_.size()));
  int& entry = byNative_[native].entry;
  if (entry >= 0)
  {
    entries_[entry].rankCount[rank] += count;
    return;
  }
  entry = static_cast<int>(entries_.size());
  entries_.push_back(NodeInfo{node, {{rank, count}}, Unset, -1});
}

int
Field_CG_NodeDOF::getLocalDOF(int node) const
{
  const int local = byNative(node).localDOF;
  // Still -1 when the local pass has not run or skipped this node because of its status.
  if (local < 0)
    throw std::out_of_range("map::at");
  return local;
}

void
Field_CG_NodeDOF::getDOFsByNative(int node, int& local, int& native) const
{
  const NativeNode& n = byNative(node);
  // Tested before either output is written, so a failed lookup leaves the caller's variables as
  // they were.
  if (n.localDOF < 0)
    throw std::out_of_range("map::at");
  local = n.localDOF;
  native = n.nativeDOF;
}

void
Field_CG_NodeDOF::numberNativeDOFs(int& iDOF)
{
  // Emptied so that getDOFs falls back to byNative_ rather than returning numbers from an earlier
  // pass.
  byNode_.clear();
  // Walks by native number, not insertion order: nodes inserted as 5, 2, 9 get DOFs 1, 0, 2 when
  // the counter starts at 0.
  for (NativeNode& n : byNative_)
    if (n.entry >= 0)
    {
      n.nativeDOF = iDOF++;
      entries_[n.entry].DOF = n.nativeDOF;
      entries_[n.entry].status = Possessed;
    }
  nDOF_ = static_cast<int>(entries_.size());
}

void
Field_CG_NodeDOF::numberLocalDOFs(int status, int& iDOF)
{
  for (NativeNode& n : byNative_)
    if (n.entry >= 0 && entries_[n.entry].status == status)
      n.localDOF = iDOF++;

  // The grid nodes' table, in one pass over the grid's nodes.
  byNode_.assign(std::max(nGridNodes_, 0), GridNode());
  const int nNative = static_cast<int>(byNative_.size());
  for (int node = 0; node < nGridNodes_; node++)
  {
    // Grid nodes that were never recorded can have native numbers past the table's end, hence the
    // bound; they keep local -1.
    const int native = local2nativeDOFmap_[node];
    if (native >= 0 && native < nNative && byNative_[native].entry >= 0 && byNative_[native].localDOF >= 0)
      byNode_[node] = {byNative_[native].localDOF, byNative_[native].nativeDOF};
  }
}

// ---------------------------------------------------------------------------
void
Field_CG_EdgeDOF::insert_edge(int node0, int node1, int rank)
{
  const int a = local2nativeDOFmap_[node0];
  const int b = local2nativeDOFmap_[node1];
  const UniqueElem edge(a, b);
  auto found = edges_.find(edge);
  if (found != edges_.end())
    found->second.rankCount[rank]++;
  else
    edges_.emplace(edge, EdgeInfo{std::min(a, b), {{rank, 1}}, Unset, {}});
}

void
Field_CG_EdgeDOF::numberNativeDOFs(int& iDOF)
{
  for (auto& entry : edges_)
  {
    // The status must be set here, since the local pass skips entries that are still Unset.
    entry.second.status = Possessed;
    numberList(entry.second.DOFs, order_ - 1, iDOF);
  }
  nDOF_ = (order_ - 1)*static_cast<int>(edges_.size());
}

void
Field_CG_EdgeDOF::numberLocalDOFs(int status, int& iDOF)
{
  numberLocalLists(edges_, localDOFs_, status, iDOF);
}

// ---------------------------------------------------------------------------
std::vector<int>
Field_CG_FaceDOF::native(const std::vector<int>& nodes) const
{
  std::vector<int> native(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); k++)
    native[k] = local2nativeDOFmap_[nodes[k]];
  return native;
}

void
Field_CG_FaceDOF::insert_face(const TopologyTypes& topology, const std::vector<int>& nodes, int rank)
{
  // The key is built from this list before the list is moved into the new entry.
  std::vector<int> nativeNodes = native(nodes);
  const UniqueElem face(topology, nativeNodes);
  auto found = faces_.find(face);
  if (found != faces_.end())
    found->second.rank = std::min(found->second.rank, rank);
  else
    faces_.emplace(face, FaceInfo{canonicalFaceNodes(topology, std::move(nativeNodes)), rank, Unset, {}});
}

void
Field_CG_FaceDOF::numberNativeDOFs(int& iDOF)
{
  // Summed per entry because triangles and quadrilaterals may be mixed: at order 3 one of each
  // gives 1 + 4 = 5.
  nDOF_ = 0;
  for (auto& entry : faces_)
  {
    const int n = Topology_DOF_CG(entry.first.topo, order_);
    entry.second.status = Possessed;
    numberList(entry.second.DOFs, n, iDOF);
    nDOF_ += n;
  }
}

void
Field_CG_FaceDOF::numberLocalDOFs(int status, int& iDOF)
{
  numberLocalLists(faces_, localDOFs_, status, iDOF);
}

void
Field_CG_AreaDOF::insert_area(const TopologyTypes&, const std::vector<int>&, int)
{
  VARN_DEVELOPER_EXCEPTION("check implementation");
}

// ---------------------------------------------------------------------------
void
Field_CG_CellDOF::insert_cell(const TopologyTypes& topology, int cellID, int rank)
{
  // A repeated cell ID overwrites its entry, so the last topology and rank win. A newly created
  // entry starts zeroed, which would read as Possessed, so Unset is assigned explicitly.
  CellInfo& cell = cells_[cellID];
  cell.topology = topology;
  cell.rank = rank;
  cell.status = Unset;
  cell.DOFs.clear();
}

void
Field_CG_CellDOF::numberNativeDOFs(int& iDOF)
{
  nDOF_ = 0;
  for (auto& entry : cells_)
  {
    const int n = Topology_DOF_CG(entry.second.topology, order_);
    entry.second.status = Possessed;
    numberList(entry.second.DOFs, n, iDOF);
    nDOF_ += n;
  }
}

void
Field_CG_CellDOF::numberLocalDOFs(int status, int& iDOF)
{
  numberLocalLists(cells_, localDOFs_, status, iDOF);
}

} // namespace VARN
