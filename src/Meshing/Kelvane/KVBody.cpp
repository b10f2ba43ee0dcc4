// Wrapping, listing and building kernel bodies; solid primitives of a context.
#include "Meshing/Kelvane/KVBody.h"

#include <memory>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// Wraps kernel bodies, lists their entities and builds new bodies from loops, faces and
// primitives. Queries go to the kernel through obj_ and turn the returned handles into typed
// wrappers, while the list that carried them is freed here. The building constructors first set up
// the base with a context alone, then fill obj_ through makeBody, so the body is not usable until
// that call succeeds. This deleter lets a unique_ptr release a kernel list even when an exception
// is raised.
struct KernelFree
{
  void operator()(kvo* p) const { KV_free(p); }
};

// A face body (or wire body) made in context with child as its one child.
kvo makeBody(kvo context, kvo child, int bodyType)
{
  // The body gets no geometry and no child senses, just the single child.
  kvo body = nullptr;
  checkStatus(KV_makeTopology(context, nullptr, KV_BODY, bodyType, nullptr, 1, &child, nullptr, &body));
  return body;
}
} // namespace

template<int Dim>
KVBodyBase<Dim>::KVBodyBase(const KVObject& object) : KVTopologyBase(object)
{
  // Only oclass is used below; the other outputs are there because the call fills them.
  int oclass = 0, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  checkStatus(KV_getInfo(obj_, &oclass, &mtype, &top, &prev, &next));
  VARN_ASSERT_MSG(oclass == 25, "Class should be BODY: oclass = %d", oclass);
}

template<int Dim>
int KVBodyBase<Dim>::nTopos(int oclass) const
{
  int n = 0;
  kvo* list = nullptr;
  const int status = KV_getBodyTopos(obj_, nullptr, oclass, &n, &list);
  // The list is freed before the status check, since a raise there would otherwise leak it. Only
  // the count is wanted.
  KV_free(list);
  checkStatus(status);
  return n;
}

template<int Dim>
int KVBodyBase<Dim>::getBodyIndex(const KVTopologyBase& entity) const
{
  // The result skips checkStatus, so callers must test for a positive index themselves.
  return KV_indexBodyTopo(obj_, entity.obj());
}

template<int Dim>
template<class KVTopo>
std::vector<KVTopo> KVBodyBase<Dim>::listTopos(kvo ref, int oclass) const
{
  int n = 0;
  kvo* raw = nullptr;
  const int status = KV_getBodyTopos(obj_, ref, oclass, &n, &raw);
  // Ownership is taken before the status check so that the list is freed on a raise as well as on
  // return.
  const std::unique_ptr<kvo, KernelFree> list(raw);
  checkStatus(status);
  std::vector<KVTopo> result;
  // The handles are copied out of the list before it is freed; the entities they point to are not
  // freed with it.
  for (int i = 0; i < n; ++i)
    result.emplace_back(KVObject(raw[i]));
  result.shrink_to_fit();
  return result;
}

template<int Dim>
template<class KVTopo>
std::vector<KVTopo> KVBodyBase<Dim>::getTopos(int oclass) const
{
  // A null reference asks for every entity of the class in the body.
  return listTopos<KVTopo>(nullptr, oclass);
}

template<int Dim>
template<class KVTopo>
std::vector<KVTopo> KVBodyBase<Dim>::getTopos(int oclass, const KVTopologyBase& ref) const
{
  return listTopos<KVTopo>(ref.obj(), oclass);
}

template class KVBodyBase<2>;
template class KVBodyBase<3>;

// The lists a body hands out: one element type per line, with and without a reference.
#define VARN_KVBODY_TOPOS(Dim, Topo)                                               \
  template std::vector<Topo<Dim>> KVBodyBase<Dim>::getTopos<Topo<Dim>>(int) const; \
  template std::vector<Topo<Dim>> KVBodyBase<Dim>::getTopos<Topo<Dim>>(int, const KVTopologyBase&) const;
// The inline getters in the header call getTopos, whose body is visible only here, so each pairing
// of dimension and element type they use needs an instantiation.
VARN_KVBODY_TOPOS(2, KVNode)
VARN_KVBODY_TOPOS(2, KVEdge)
VARN_KVBODY_TOPOS(2, KVLoop)
VARN_KVBODY_TOPOS(2, KVFace)
VARN_KVBODY_TOPOS(3, KVNode)
VARN_KVBODY_TOPOS(3, KVEdge)
VARN_KVBODY_TOPOS(3, KVLoop)
VARN_KVBODY_TOPOS(3, KVFace)
#undef VARN_KVBODY_TOPOS

// ---------------------------------------------------------------------------
KVBody<2>::KVBody(const KVFace<2>& face) : KVBodyBase<2>(static_cast<const KVContext&>(face))
{
  obj_ = makeBody(context_, face.obj(), KV_FACEBODY);
}

KVBody<2>::KVBody(const KVContext& context, const KVSense<KVLoop<2>>& loop, int faceType)
  : KVBodyBase<2>(context)
{
  // The wrapper ends with this constructor, but the kernel face lives on as the child of the new
  // body.
  const KVFace<2> face(context, loop, faceType);
  obj_ = makeBody(context_, face.obj(), KV_FACEBODY);
}

KVBody<2>::KVBody(const KVContext& context, const loop_vector& loops, int faceType)
  : KVBodyBase<2>(context)
{
  const KVFace<2> face(context, loops, faceType);
  obj_ = makeBody(context_, face.obj(), KV_FACEBODY);
}

void KVBody<3>::make(kvo child, int bodyType)
{
  // The body is made in the context the base constructor took from the loop, face or surface, so
  // it shares the context of its child.
  obj_ = makeBody(context_, child, bodyType);
}

KVBody<3>::KVBody(const KVLoop<3>& loop) : KVBodyBase<3>(static_cast<const KVContext&>(loop))
{
  make(loop.obj(), KV_WIREBODY);
}

KVBody<3>::KVBody(const KVFace<3>& face) : KVBodyBase<3>(static_cast<const KVContext&>(face))
{
  make(face.obj(), KV_FACEBODY);
}

KVBody<3>::KVBody(const KVGeometryBase& surface, const KVSense<KVLoop<3>>& loop, int faceType)
  : KVBodyBase<3>(static_cast<const KVContext&>(surface))
{
  const KVFace<3> face(surface, loop, faceType);
  make(face.obj(), KV_FACEBODY);
}

KVBody<3>::KVBody(const KVGeometryBase& surface, const loop_vector& loops, int faceType)
  : KVBodyBase<3>(static_cast<const KVContext&>(surface))
{
  const KVFace<3> face(surface, loops, faceType);
  make(face.obj(), KV_FACEBODY);
}

std::vector<KVBody<3>> clone(const std::vector<KVBody<3>>& bodies)
{
  // Each copy is a separate kernel body; dropping the returned vector does not delete it, so the
  // caller has to.
  std::vector<KVBody<3>> copies;
  for (const KVBody<3>& body : bodies)
    copies.emplace_back(body.clone());
  return copies;
}

// ---------------------------------------------------------------------------
KVBody<3> KVContext::makeSolidBody(int type, const std::vector<double>& data) const
{
  // The kernel receives a bare pointer without a length, so the count is checked here first. A box
  // needs 6 values, a corner and three extents; 5 would let the kernel read past the end.
  switch (type)
  {
  case KV_BOX: VARN_ASSERT(data.size() == 6); break;
  case KV_SPHERE: VARN_ASSERT(data.size() == 4); break;
  case KV_CONE: VARN_ASSERT(data.size() == 7); break;
  case KV_CYLINDER: VARN_ASSERT(data.size() == 7); break;
  case KV_TORUS: VARN_ASSERT(data.size() == 8); break;
  default: VARN_DEVELOPER_EXCEPTION("Unknown Solid body type: %d", type);
  }
  kvo body = nullptr;
  checkStatus(KV_makeSolidBody(context_, type, data.data(), &body));
  // Wrapping the handle runs the class check in the KVBodyBase constructor.
  return KVBody<3>(KVObject(body));
}

} // namespace Kelvane
} // namespace VARN
