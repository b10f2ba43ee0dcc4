// Kelvane::KVTessModel: the tessellated model: the solid and sheet bodies of a kernel model
// made one surface triangulation with a single global vertex numbering, each vertex
// knowing the model node, edge or face it lies on; the model-wide numbering of nodes,
// edges and faces (solid bodies first, then sheet and face bodies, each body's entities in
// the kernel's order; a sheet edge that is a solid edge takes the solid's number), the
// tables of the triangle-side queries, and the per-body kernel tessellations.
//
// Contract: keeps a reference to the model, which must outlive it. The object is complete
// when a constructor returns and is only read afterwards. The body tessellations in tess_
// are never deleted here: they are left for the host, or to the kernel context. A negative
// kernel status raises KelvaneException (construction names the body it was tessellating,
// with the kernel's reason for a refused tessellation (the face or the edge, the limit and
// the cap, KV_lastFailure) and the "Tess_Params" its limits come from, or gathering); a
// body that is neither solid, sheet nor face body and an unknown surface mesher raise
// DeveloperException; with the "AFLR4" mesher, a failing kit step raises AssertionException
// naming the call, and an exception raised while the kit called back comes out unchanged;
// query arguments out of range raise AssertionException; a numbering
// table that does not cover the kernel's entities raises AssertionException before any
// slot is written. The lists hold plain wrappers (borrowed context). Members are public
// data for the volume meshers. Not thread safe.
#ifndef VARN_MESHING_KVTESS_KVTESSMODEL_H
#define VARN_MESHING_KVTESS_KVTESSMODEL_H

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Field/Element/UniqueElem.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Python/PyDict.h"

namespace VARN
{
namespace Kelvane
{

class KVTessModel
{
public:
  // One inner list per body of a body list, one model-wide number per entity of the body.
  typedef std::vector<std::vector<int>> IndexMap;
  // Per body, per face of the body, per triangle: three values.
  typedef std::vector<std::vector<std::vector<std::array<int, 3>>>> FaceTriangles;

  // Built with the surface mesher the dictionary's "SurfaceMesher" entry chooses.
  KVTessModel(const KVModel<3>& model, const PyDict& dict);
  // The kernel tessellator with tessParams = [maximum length, sag, angle], the first two
  // as fractions of the model size.
  KVTessModel(const KVModel<3>& model, const std::vector<double>& tessParams);
  // Nothing built: the caller fills the body lists and tables (for the list queries).
  explicit KVTessModel(const KVModel<3>& model) : model_(model) {}
  KVTessModel(const KVTessModel&) = delete;
  KVTessModel& operator=(const KVTessModel&) = delete;
  ~KVTessModel() = default;

  // Every entity of class oclass of every body: solid bodies first, then sheet bodies.
  template<class KVTopo>
  std::vector<KVTopo> getAllTopos(int oclass) const;
  // The entities in model-wide number order, each number once, by the solid and the
  // sheet table of one class (topoIndex: the solid table, then the sheet table); a number
  // a solid and a sheet entity share holds the solid entity; numbers no entity holds leave
  // no entry.
  template<class KVTopo>
  std::vector<KVTopo> getTopos(const IndexMap* topoIndex, int oclass) const;
  template<class KVTopo>
  std::vector<KVTopo> getTopos(const IndexMap& solidIndex, const IndexMap& sheetIndex, int oclass) const
  {
    const IndexMap pair[2] = {solidIndex, sheetIndex};
    return getTopos<KVTopo>(pair, oclass);
  }

  // The tessellation made for a body of the model.
  kvo getTessKvo(kvo body) const;

  std::vector<KVNode<3>> getModelNodes() const { return modelNodes_; }
  std::vector<KVEdge<3>> getModelEdges() const { return modelEdges_; }
  std::vector<KVFace<3>> getModelFaces() const { return modelFaces_; }
  std::vector<KVFace<3>> getFaces() const;
  std::vector<KVEdge<3>> getEdges() const;
  std::vector<KVNode<3>> getNodes() const;

  // The model entity that owns global vertex i.
  KVTopologyBase modelTopoFromVertex(std::size_t i) const;
  // Whether global vertex i lies inside a model edge.
  bool isEdgeFromVertex(std::size_t i) const;
  // Whether side seg of the triangle (global vertices) lies on a model edge, and its
  // 0-based model edge index. Side 0 joins corners 1 and 2, side 1 corners 2 and 0,
  // side 2 corners 0 and 1.
  bool isEdgeSegment(const std::array<int, 3>& tri, int seg) const;
  int getEdgeIndexFromSegment(const std::array<int, 3>& tri, int seg) const;

  // Every stored triangle by its sorted corners: its index within its face's list, or its
  // corners in stored order (a later triangle with the same corners wins).
  std::map<UniqueElem, int> mapFaceTriangles() const;
  std::map<UniqueElem, std::array<int, 3>> mapFaceTriangleNodes() const;

  // Writes every face tessellation with the surface's principal curvatures as a Tecplot
  // file; a file that cannot be opened raises RuntimeException naming it.
  void outputTecplot(const std::string& filename) const;

  // Construction steps, in the order init runs them.
  void init(const PyDict& dict);
  void initModelIndexes(const std::vector<KVBody<3>>& bodies);
  // Sheet edges that are solid edges take the solid's numbers; with tessellations, the
  // coarser copy gets the finer copy's point parameters (".tPos"). Then the edge tables.
  void mapSameEdges(const std::vector<KVBody<3>>& bodies, const std::vector<kvo>& tess);
  // Per body, per face of the body: the floating edges lying in it, as (0-based body,
  // 0-based edge within that body), in the order found.
  typedef std::vector<std::vector<std::vector<std::pair<int, int>>>> FloatingEdgeMap;
  // Re-triangulates every face marked "->Triangle" in (u, v) with its floating edges as
  // segments (faces that receive floating edges are marked with 28.5 degrees); the face
  // keeps its loop points, and a face with floating edges gets "->type" and "->index".
  void TriangleFaces(const std::vector<KVBody<3>>& bodies, std::vector<kvo>& tess);
  // The planar straight-line graph of face d of body c: its loop points and segments,
  // then the floating nodes that are no loop point (by model node number), then each
  // floating edge's interior points, with the floating edges' segments; segments 0-based,
  // kinds and indexes per point (model numbers + 1 for the floating points).
  void faceEdgeSegments(int c, int d, const std::vector<KVBody<3>>& bodies, const std::vector<kvo>& tess,
                        const std::vector<std::pair<int, int>>& bodyKind, const FloatingEdgeMap& floating,
                        std::vector<double>& xyz, std::vector<double>& uv, std::vector<int>& segments,
                        std::vector<int>& pindex, std::vector<int>& ptype) const;
  // Meshes every face of the bodies with the AFLR4 surface mesher (options: its
  // "SurfaceMesher" sub-dictionary) and leaves one finished tessellation per body in tess,
  // whose slots must all be null.
  void AFLR4Faces(const PyDict& options, const std::vector<KVBody<3>>& bodies, std::vector<kvo>& tess);
  // Gathers the body tessellations into the global vertices and the face triangles.
  void gatherTessellations();

  const KVModel<3>& model_;
  // The kernel tessellation of each body, in the model's body order.
  std::vector<kvo> tess_;
  // Positions in the model's body list of the solid bodies and of the sheet and face bodies.
  std::vector<int> solidBodies_;
  std::vector<int> sheetBodies_;
  // 0-based model indexes of each listed body's faces, edges and nodes.
  IndexMap solidFaceIndex_;
  IndexMap sheetFaceIndex_;
  IndexMap solidEdgeIndex_;
  IndexMap sheetEdgeIndex_;
  IndexMap solidNodeIndex_;
  IndexMap sheetNodeIndex_;
  // 1-based model node numbers of the two ends of every model edge slot.
  std::vector<std::pair<int, int>> edgeNodes_;
  // (smaller, larger) 1-based end-node numbers to a 0-based model edge slot.
  std::map<std::pair<int, int>, int> nodePairEdge_;
  // Per global vertex: 0 on a node, its position inside an edge (2 and up), below 0 inside
  // a face; and the 1-based model index of that node, edge or face.
  std::vector<int> modelTopoType_;
  std::vector<int> modelTopoIndex_;
  std::vector<std::array<double, 3>> xyzs_;
  std::vector<KVNode<3>> modelNodes_;
  std::vector<KVEdge<3>> modelEdges_;
  std::vector<KVFace<3>> modelFaces_;
  int nTriangles_ = 0;
  // 0-based global corners in the body tessellation's orientation.
  FaceTriangles faceTriangles_;
  // The body's 0-based triangle across each side, or the model edge index + 1 on an open
  // side.
  FaceTriangles faceTriangleNeighbors_;

private:
  void tessellateKelvane(const std::vector<KVBody<3>>& bodies, const PyDict& options);
  FloatingEdgeMap floatingEdges(const std::vector<KVBody<3>>& bodies) const;
  void triangulateFace(int i, int f, KVFace<3>& face, const std::vector<KVBody<3>>& bodies, std::vector<kvo>& tess,
                       const std::vector<std::pair<int, int>>& bodyKind, const FloatingEdgeMap& floating);
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KVTESS_KVTESSMODEL_H
