// The tessellated model's queries: topology lists over its solid and sheet bodies, the
// tessellation of a body, the owners of global vertices, the triangle-side queries and the
// triangle maps.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>
#include <memory>

#include "Meshing/Kelvane/KVStatus.h"
#include "Topology/ElementTopology.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
// Answers lookups on a finished tessellated model from the tables its construction filled,
// changing none of them. The list queries go through bodyTopos to fetch a body's entities from the
// kernel, then either append them body by body or place them in slots by model-wide number. The
// vertex and triangle-side queries use two parallel arrays that give, per global vertex, the kind
// of its owner and that owner's 1-based number. Sides are resolved from those numbers and the edge
// end-node tables, without asking the kernel. The triangle maps key the stored triangles by their
// corners.
struct KernelFree
{
  void operator()(kvo* p) const { KV_free(p); }
};

// The kernel's entities of class oclass in body, in its order.
std::vector<kvo> bodyTopos(const KVBody<3>& body, int oclass)
{
  int n = 0;
  kvo* raw = nullptr;
  const int status = KV_getBodyTopos(body.obj(), nullptr, oclass, &n, &raw);
  // Takes ownership before the status check, so the kernel's array is freed even when checkStatus
  // raises; the handles are copied out before the array goes.
  const std::unique_ptr<kvo, KernelFree> list(raw);
  checkStatus(status);
  return std::vector<kvo>(raw, raw + n);
}
} // namespace

// Appends body after body with no use of the numbering tables, so an entity listed by two bodies
// appears twice here, whereas getTopos gives one entry per number.
template<class KVTopo>
std::vector<KVTopo> KVTessModel::getAllTopos(int oclass) const
{
  const std::vector<KVBody<3>> bodies = model_.getBodies();
  std::vector<KVTopo> result;
  for (const std::vector<int>* list : {&solidBodies_, &sheetBodies_})
    for (int position : *list)
      for (kvo handle : bodyTopos(bodies.at(position), oclass))
        result.emplace_back(KVObject(handle));
  result.shrink_to_fit();
  return result;
}

template<class KVTopo>
std::vector<KVTopo> KVTessModel::getTopos(const IndexMap* topoIndex, int oclass) const
{
  const std::vector<KVBody<3>> bodies = model_.getBodies();
  const std::vector<int>* lists[2] = {&solidBodies_, &sheetBodies_};

  // Each body's entities and numbers, checked against the kernel's counts first.
  std::vector<std::vector<kvo>> handles[2];
  // Becomes the highest number plus one, not the count of entities: numbers {0, 1, 5} give six
  // slots, three of which stay null.
  int n = 0;
  for (int k = 0; k < 2; ++k)
  {
    const int positions = (int)lists[k]->size();
    VARN_ASSERT_MSG((int)topoIndex[k].size() >= positions, "%d bodies but %d numbered", positions,
                    (int)topoIndex[k].size());
    for (int p = 0; p < positions; ++p)
    {
      handles[k].push_back(bodyTopos(bodies.at((*lists[k])[p]), oclass));
      const std::vector<int>& numbers = topoIndex[k][p];
      VARN_ASSERT_MSG(numbers.size() >= handles[k][p].size(), "%d entities but %d numbered",
                      (int)handles[k][p].size(), (int)numbers.size());
      for (int number : numbers)
      {
        VARN_ASSERT(number >= 0);
        n = std::max(n, number + 1);
      }
    }
  }

  // Sheet bodies first, so that a number shared with a solid entity keeps the solid one.
  std::vector<kvo> slots(n, nullptr);
  // Index 1 is the sheet list and 0 the solid list. If a sheet edge and a solid edge both have
  // number 3, slot 3 is written twice and ends with the solid handle.
  for (int k : {1, 0})
    for (std::size_t p = 0; p < handles[k].size(); ++p)
      for (std::size_t j = 0; j < handles[k][p].size(); ++j)
        slots[topoIndex[k][p][j]] = handles[k][p][j];

  std::vector<KVTopo> result;
  // Null slots are dropped, so once the numbering has a gap a position in the result is no longer
  // the model-wide number: numbers {0, 2} end up at positions 0 and 1.
  for (kvo handle : slots)
    if (handle != nullptr)
      result.emplace_back(KVObject(handle));
  result.shrink_to_fit();
  return result;
}

template std::vector<KVFace<3>> KVTessModel::getAllTopos<KVFace<3>>(int) const;
template std::vector<KVEdge<3>> KVTessModel::getAllTopos<KVEdge<3>>(int) const;
template std::vector<KVNode<3>> KVTessModel::getAllTopos<KVNode<3>>(int) const;
template std::vector<KVFace<3>> KVTessModel::getTopos<KVFace<3>>(const IndexMap*, int) const;
template std::vector<KVEdge<3>> KVTessModel::getTopos<KVEdge<3>>(const IndexMap*, int) const;
template std::vector<KVNode<3>> KVTessModel::getTopos<KVNode<3>>(const IndexMap*, int) const;

// Searches linearly, asking the kernel which body each tessellation was made for. The match is by
// handle, so the argument has to be the same kernel object that was tessellated.
kvo KVTessModel::getTessKvo(kvo body) const
{
  for (kvo tess : tess_)
  {
    kvo owner = nullptr;
    int state = 0, npts = 0;
    checkStatus(KV_statusTessBody(tess, &owner, &state, &npts));
    if (owner == body)
      return tess;
  }
  VARN_DEVELOPER_EXCEPTION("Could not find tessellation!");
}

std::vector<KVFace<3>> KVTessModel::getFaces() const
{
  return getTopos<KVFace<3>>(solidFaceIndex_, sheetFaceIndex_, KV_FACE);
}

std::vector<KVEdge<3>> KVTessModel::getEdges() const
{
  return getTopos<KVEdge<3>>(solidEdgeIndex_, sheetEdgeIndex_, KV_EDGE);
}

std::vector<KVNode<3>> KVTessModel::getNodes() const
{
  return getTopos<KVNode<3>>(solidNodeIndex_, sheetNodeIndex_, KV_NODE);
}

KVTopologyBase KVTessModel::modelTopoFromVertex(std::size_t i) const
{
  VARN_ASSERT(i < modelTopoIndex_.size());
  // Stored numbers are 1-based while the entity lists are 0-based. A vertex of type 3 and index 7
  // is a point inside the edge modelEdges_[6].
  const int index = modelTopoIndex_[i] - 1;
  if (modelTopoType_[i] == 0)
    return KVTopologyBase(modelNodes_.at(index));
  if (modelTopoType_[i] > 0)
    return KVTopologyBase(modelEdges_.at(index));
  return KVTopologyBase(modelFaces_.at(index));
}

bool KVTessModel::isEdgeFromVertex(std::size_t i) const
{
  VARN_ASSERT(i < modelTopoIndex_.size());
  return modelTopoType_[i] > 0;
}

namespace
{
// Corners joined by each triangle side.
const int sideCorners[3][2] = {{1, 2}, {2, 0}, {0, 1}};

bool endsIn(const std::pair<int, int>& ends, int node)
{
  return ends.first == node || ends.second == node;
}
} // namespace

// Decides from the owners of the two end vertices. A node and an edge point match when the node
// ends that edge, two nodes when some edge joins them, and two edge points when they share an
// edge. An end inside a face gives false, as does a vertex number out of range, where
// getEdgeIndexFromSegment asserts instead.
bool KVTessModel::isEdgeSegment(const std::array<int, 3>& tri, int seg) const
{
  VARN_ASSERT(seg >= 0 && seg < 3);
  const int a = tri[sideCorners[seg][0]], b = tri[sideCorners[seg][1]];
  const int n = (int)xyzs_.size();
  if (a < 0 || b < 0 || a >= n || b >= n)
    return false;
  const int kA = modelTopoType_[a], kB = modelTopoType_[b];
  const int iA = modelTopoIndex_[a], iB = modelTopoIndex_[b];
  if (kA == 0 && kB > 0)
    return iB >= 1 && iB <= (int)edgeNodes_.size() && endsIn(edgeNodes_[iB - 1], iA);
  if (kA == 0 && kB == 0)
    return nodePairEdge_.count(std::make_pair(std::min(iA, iB), std::max(iA, iB))) > 0;
  if (kA > 0 && kB == 0)
    return iA >= 1 && iA <= (int)edgeNodes_.size() && endsIn(edgeNodes_[iA - 1], iB);
  if (kA > 0 && kB > 0)
    return iA == iB;
  return false;
}

// Runs through the same cases as isEdgeSegment, which should be asked first, because a side on no
// model edge raises here. With node 4 at one end and a point of edge 7 at the other, edgeNodes_[6]
// must contain 4, and the result is 6.
int KVTessModel::getEdgeIndexFromSegment(const std::array<int, 3>& tri, int seg) const
{
  VARN_ASSERT(seg >= 0 && seg < 3);
  const int segIndex[2] = {tri[sideCorners[seg][0]], tri[sideCorners[seg][1]]};
  VARN_ASSERT(segIndex[0] < (int)xyzs_.size() && segIndex[1] < (int)xyzs_.size());
  VARN_ASSERT(segIndex[0] >= 0 && segIndex[1] >= 0);
  const int kA = modelTopoType_[segIndex[0]], kB = modelTopoType_[segIndex[1]];
  const int iA = modelTopoIndex_[segIndex[0]], iB = modelTopoIndex_[segIndex[1]];
  if (kA == 0 && kB > 0 && iB >= 1 && iB <= (int)edgeNodes_.size() && endsIn(edgeNodes_[iB - 1], iA))
    return iB - 1;
  // The key is ordered smaller node first, as the table stores it, so the direction of the side
  // does not matter. The stored value is already 0-based, hence no subtraction; a pair missing
  // from the table makes at() throw.
  if (kA == 0 && kB == 0)
    return nodePairEdge_.at(std::make_pair(std::min(iA, iB), std::max(iA, iB)));
  if (kA > 0 && kB == 0 && iA >= 1 && iA <= (int)edgeNodes_.size() && endsIn(edgeNodes_[iA - 1], iB))
    return iA - 1;
  if (kA > 0 && kB > 0 && iA == iB)
    return iA - 1;
  VARN_ASSERT(false);
}

// The index restarts at 0 for each face, so the value identifies a triangle only together with its
// face.
std::map<UniqueElem, int> KVTessModel::mapFaceTriangles() const
{
  std::map<UniqueElem, int> map;
  for (const auto& body : faceTriangles_)
    for (const auto& face : body)
      for (std::size_t t = 0; t < face.size(); ++t)
        map[UniqueElem(eTriangle, face[t])] = (int)t;
  return map;
}

// The key ignores corner order, so the value is what gives back the stored orientation of a
// triangle known only by its three vertices.
std::map<UniqueElem, std::array<int, 3>> KVTessModel::mapFaceTriangleNodes() const
{
  std::map<UniqueElem, std::array<int, 3>> map;
  for (const auto& body : faceTriangles_)
    for (const auto& face : body)
      for (const std::array<int, 3>& tri : face)
        map[UniqueElem(eTriangle, tri)] = tri;
  return map;
}

} // namespace Kelvane
} // namespace VARN
