// Kelvane::KVBodyBase<Dim> and KVBody<Dim>: a kernel body: its node, edge, loop and face
// counts and lists (all of them, or those the kernel relates to a reference entity), its
// body type and entity indices; wire and face bodies built from loops and faces; and
// clone, the kernel copy of a list of bodies.
//
// Contract: borrows its context and never deletes its body; bodies and faces a
// constructor makes stay in the context until it closes, a model that owns them is
// deleted, or a caller deletes them. Every query asks the kernel again. A negative status
// raises KelvaneException (getBodyIndex returns the kernel's answer unchanged and never
// raises); wrapping another class fails "oclass == 25". Not thread safe.
#ifndef VARN_MESHING_KELVANE_KVBODY_H
#define VARN_MESHING_KELVANE_KVBODY_H

#include <vector>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVGeometryBase.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVSense.h"
#include "Meshing/Kelvane/KVTopologyBase.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVBodyBase : public KVTopologyBase
{
public:
  typedef std::vector<KVSense<KVLoop<Dim>>> loop_vector;

  explicit KVBodyBase(const KVObject& object);
  // No kernel body yet.
  explicit KVBodyBase(const KVContext& context) : KVTopologyBase(context) {}
  KVBodyBase(const KVBodyBase& other) = default;
  KVBodyBase& operator=(const KVBodyBase& other)
  {
    KVTopologyBase::operator=(other);
    return *this;
  }

  int nTopos(int oclass) const;
  int nNodes() const { return nTopos(KV_NODE); }
  int nEdges() const { return nTopos(KV_EDGE); }
  int nLoops() const { return nTopos(KV_LOOP); }
  int nFaces() const { return nTopos(KV_FACE); }

  bool isWire() const { return isTopoType(KV_WIREBODY); }
  bool isFace() const { return isTopoType(KV_FACEBODY); }
  bool isSheet() const { return isTopoType(KV_SHEETBODY); }
  bool isSolid() const { return isTopoType(KV_SOLIDBODY); }

  // The entity's 1-based index among the body's entities of its class, or the kernel's
  // status when the body does not hold it.
  int getBodyIndex(const KVTopologyBase& entity) const;

  std::vector<KVNode<Dim>> getNodes() const { return getTopos<KVNode<Dim>>(KV_NODE); }
  std::vector<KVEdge<Dim>> getEdges() const { return getTopos<KVEdge<Dim>>(KV_EDGE); }
  std::vector<KVLoop<Dim>> getLoops() const { return getTopos<KVLoop<Dim>>(KV_LOOP); }
  std::vector<KVFace<Dim>> getFaces() const { return getTopos<KVFace<Dim>>(KV_FACE); }
  std::vector<KVNode<Dim>> getNodes(const KVTopologyBase& ref) const { return getTopos<KVNode<Dim>>(KV_NODE, ref); }
  std::vector<KVEdge<Dim>> getEdges(const KVTopologyBase& ref) const { return getTopos<KVEdge<Dim>>(KV_EDGE, ref); }
  std::vector<KVLoop<Dim>> getLoops(const KVTopologyBase& ref) const { return getTopos<KVLoop<Dim>>(KV_LOOP, ref); }
  std::vector<KVFace<Dim>> getFaces(const KVTopologyBase& ref) const { return getTopos<KVFace<Dim>>(KV_FACE, ref); }

  // All entities of class oclass in the body, in the kernel's order, or those the kernel
  // relates to ref.
  template<class KVTopo>
  std::vector<KVTopo> getTopos(int oclass) const;
  template<class KVTopo>
  std::vector<KVTopo> getTopos(int oclass, const KVTopologyBase& ref) const;

  // Told by a model that holds the body; nothing is kept.
  void setModel(kvo) const {}

protected:
  template<class KVTopo>
  std::vector<KVTopo> listTopos(kvo ref, int oclass) const;
};

template<int Dim>
class KVBody;
template<int Dim>
class KVIntersection;

template<>
class KVBody<2> : public KVBodyBase<2>
{
public:
  using KVBodyBase<2>::KVBodyBase;
  KVBody(const KVBody& other) = default;
  KVBody& operator=(const KVBody& other)
  {
    KVBodyBase<2>::operator=(other);
    return *this;
  }
  // Face bodies of a face, or of a new planar face bounded by the loops.
  explicit KVBody(const KVFace<2>& face);
  KVBody(const KVContext& context, const KVSense<KVLoop<2>>& loop, int faceType);
  KVBody(const KVContext& context, const loop_vector& loops, int faceType);
  ~KVBody() = default;
};

template<>
class KVBody<3> : public KVBodyBase<3>
{
public:
  using KVBodyBase<3>::KVBodyBase;
  KVBody(const KVBody& other) = default;
  KVBody& operator=(const KVBody& other)
  {
    KVBodyBase<3>::operator=(other);
    return *this;
  }
  // Wire body of a loop.
  explicit KVBody(const KVLoop<3>& loop);
  // Face bodies of a face, or of a new face of the surface bounded by the loops.
  explicit KVBody(const KVFace<3>& face);
  KVBody(const KVGeometryBase& surface, const KVSense<KVLoop<3>>& loop, int faceType);
  KVBody(const KVGeometryBase& surface, const loop_vector& loops, int faceType);
  // The intersection's source body with the intersection edges imprinted.
  explicit KVBody(const KVIntersection<3>& intersection);
  ~KVBody() = default;

private:
  void make(kvo child, int bodyType);
};

// Kernel copies of the bodies, in input order, in their sources' context.
std::vector<KVBody<3>> clone(const std::vector<KVBody<3>>& bodies);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVBODY_H
