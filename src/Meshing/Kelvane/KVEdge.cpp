// Making, wrapping and evaluating kernel edges.
#include "Meshing/Kelvane/KVEdge.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Meshing/Kelvane/KVLine.h"
#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// The context of the first node, once the list is known to hold two.
template<int Dim>
const KVContext& pairContext(const std::vector<KVNode<Dim>>& nodes)
{
  // The base class is initialised from this result before the constructor body runs, so the size
  // has to be checked here, ahead of the access to nodes[0].
  VARN_ASSERT(nodes.size() == 2);
  return nodes[0];
}

// The kernel's three coordinates of a point (z = 0 for Dim = 2).
template<int Dim>
void toKernel(const DLA::VectorS<Dim, double>& X, double (&pos)[3])
{
  // Clearing all three first leaves z at 0 when the loop fills only two: (4, 5) becomes {4, 5, 0}.
  pos[0] = pos[1] = pos[2] = 0;
  for (int d = 0; d < Dim; ++d)
    pos[d] = X[d];
}

// Deleter for unique_ptr: arrays allocated by the kernel go back through KV_free, not delete.
struct KernelFree
{
  void operator()(void* p) const { KV_free(p); }
};
} // namespace

// Last step of the constructors that make an edge. range_ must be set before the call, because it
// is passed as the edge's limits; the new handle lands in obj_.
template<int Dim>
void KVEdge<Dim>::makeEdge(kvo curve, int type, const std::vector<kvo>& nodes)
{
  edgeType_ = type;
  const double limits[2] = {range_[0], range_[1]};
  checkStatus(KV_makeTopology(context_, curve, KV_EDGE, type, limits, (int)nodes.size(), nodes.data(),
                          nullptr, &obj_));
}

template<int Dim>
KVEdge<Dim>::KVEdge(const std::vector<KVNode<Dim>>& nodes)
  : KVTopologyBase(pairContext(nodes)), range_(0.0), edgeType_(-1)
{
  // Each node is projected onto the line to find its parameter, so the limits follow the line's
  // own parameterisation instead of an assumed one. The closest point is not used.
  const KVLine<Dim> line(nodes[0], nodes[1]);
  for (int i = 0; i < 2; ++i)
  {
    double pos[3], closest[3];
    toKernel<Dim>(nodes[i], pos);
    checkStatus(KV_invEvaluate(line.obj(), pos, &range_[i], closest));
  }
  makeEdge(line.obj(), KV_TWONODE, {nodes[0].obj(), nodes[1].obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVNode<Dim>& a, const KVNode<Dim>& b)
  : KVEdge(std::vector<KVNode<Dim>>{a, b})
{
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVCircle<Dim>& circle)
  : KVTopologyBase(static_cast<const KVContext&>(circle)), range_(0.0), edgeType_(-1)
{
  int periodic = 0;
  // The kernel writes both limits through the address of the first, which relies on the two values
  // of range_ being adjacent in memory.
  checkStatus(KV_getRange(circle.obj(), &range_[0], &periodic));

  int oclass = 0, mtype = 0;
  kvo ref = nullptr;
  int* ivec = nullptr;
  double* rvec = nullptr;
  const int status = KV_getGeometry(circle.obj(), &oclass, &mtype, &ref, &ivec, &rvec);
  // The arrays get their owners before the status is checked, so they are freed even if
  // checkStatus throws. Both pointers start as null, and unique_ptr skips its deleter for null.
  std::unique_ptr<int, KernelFree> ints(ivec);
  std::unique_ptr<double, KernelFree> reals(rvec);
  checkStatus(status);

  const double r = rvec[9];
  CartCoord X;
  if (Dim == 2)
  {
    X[0] = rvec[0] + r;
    X[1] = rvec[1];
  }
  else
  {
    // Dividing by the axis length puts the node one radius from the centre whatever that length
    // is: centre (1, 0, 0), x axis (0, 2, 0) and radius 3 give a = 2 and the node (1, 3, 0).
    const double a = std::sqrt(rvec[3]*rvec[3] + rvec[4]*rvec[4] + rvec[5]*rvec[5]);
    for (int d = 0; d < Dim; ++d)
      X[d] = rvec[d] + r * rvec[3 + d] / a;
  }
  const KVNode<Dim> node(*this, X);
  makeEdge(circle.obj(), KV_ONENODE, {node.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVApproximate<Dim>& curve)
  : KVTopologyBase(static_cast<const KVContext&>(curve)), range_({0.0, 1.0}), edgeType_(-1)
{
  // One node serves both ends, so the curve is expected to come back to this point at parameter 1.
  const KVNode<Dim> node(*this, curve(0.0));
  makeEdge(curve.obj(), KV_ONENODE, {node.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVApproximate<Dim>& curve, const KVNode<Dim>& node)
  : KVTopologyBase(static_cast<const KVContext&>(curve)), range_({0.0, 1.0}), edgeType_(-1)
{
  // The node's position is not compared with the curve here; the caller has to pass one that lies
  // at the curve's start.
  makeEdge(curve.obj(), KV_ONENODE, {node.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVApproximate<Dim>& curve, const KVNode<Dim>& a, const KVNode<Dim>& b)
  : KVTopologyBase(static_cast<const KVContext&>(curve)), range_(0.0), edgeType_(-1)
{
  // Node a supplies range_[0] and b supplies range_[1], so the argument order fixes the order of
  // the limits.
  const KVNode<Dim>* nodes[2] = {&a, &b};
  for (int i = 0; i < 2; ++i)
  {
    const CartCoord& X = *nodes[i];
    double pos[3], P[3] = {0, 0, 0};
    toKernel<Dim>(X, pos);
    checkStatus(KV_invEvaluate(curve.obj(), pos, &range_[i], P));
    double dist2 = 0;
    for (int d = 0; d < Dim; ++d)
      dist2 += (X[d] - P[d]) * (X[d] - P[d]);
    using std::sqrt;
    // Projection finds a nearest point for nodes off the curve too, so the distance is checked.
    // The tolerance is an absolute length: a node 1e-9 away fails.
    VARN_ASSERT(sqrt(dist2) < 1e-10);
  }
  makeEdge(curve.obj(), KV_TWONODE, {a.obj(), b.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVApproximate<Dim>& curve, const ParamRange& range)
  : KVTopologyBase(static_cast<const KVContext&>(curve)), range_(range), edgeType_(-1)
{
  // The end nodes are evaluated at the limits themselves, so they need no projection or distance
  // check.
  const KVNode<Dim> start(*this, curve(range_[0]));
  const KVNode<Dim> end(*this, curve(range_[1]));
  makeEdge(curve.obj(), KV_TWONODE, {start.obj(), end.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVApproximate<Dim>& curve, const ParamRange& range, const KVNode<Dim>& a,
                    const KVNode<Dim>& b)
  : KVTopologyBase(static_cast<const KVContext&>(curve)), range_(range), edgeType_(-1)
{
  makeEdge(curve.obj(), KV_TWONODE, {a.obj(), b.obj()});
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVObject& object) : KVTopologyBase(object), range_(0.0), edgeType_(-1)
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double limits[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  checkStatus(KV_getTopology(obj_, &geom, &oclass, &mtype, limits, &nchild, &children, &senses));
  // The class is checked before the type and limits are stored, so another kind of object is not
  // taken for an edge. Only the first two of the four limits apply to an edge.
  VARN_ASSERT_MSG(oclass == 21, "Class should be EDGE: oclass = %d", oclass);
  edgeType_ = mtype;
  range_[0] = limits[0];
  range_[1] = limits[1];
}

template<int Dim>
KVEdge<Dim>::KVEdge(const KVContext& context) : KVTopologyBase(context), range_(0.0), edgeType_(-1)
{
}

template<int Dim>
KVEdge<Dim>& KVEdge<Dim>::operator=(const KVEdge& other)
{
  // The base takes over the handle; range and type are then copied from the other wrapper without
  // a kernel call.
  KVTopologyBase::operator=(other);
  range_ = other.range_;
  edgeType_ = other.edgeType_;
  return *this;
}

// ---------------------------------------------------------------------------
template<int Dim>
void KVEdge<Dim>::evaluate(Real t, double (&result)[9]) const
{
  // In result, entries 0 to 2 are the position, read by operator(), and 3 to 5 the first
  // derivative, read by J. Entries 6 to 8 are not used in this class.
  double param = t;
  checkStatus(KV_evaluate(obj_, &param, result));
}

template<int Dim>
Real KVEdge<Dim>::getArcLength() const
{
  double length = 0;
  checkStatus(KV_arcLength(obj_, range_[0], range_[1], &length));
  return length;
}

template<int Dim>
typename KVEdge<Dim>::CartCoord KVEdge<Dim>::operator()(Real t) const
{
  double result[9] = {};
  evaluate(t, result);
  CartCoord X;
  for (int d = 0; d < Dim; ++d)
    X[d] = result[d];
  return X;
}

template<int Dim>
typename KVEdge<Dim>::JType KVEdge<Dim>::J(Real t) const
{
  double result[9] = {};
  evaluate(t, result);
  JType J;
  for (int d = 0; d < Dim; ++d)
    J(d, 0) = result[3 + d];
  return J;
}

// Pseudo-inverse of the one-column Jacobian, its transpose over its squared length. A tangent (3,
// 4) gives jj = 25 and the row (0.12, 0.16), whose product with the tangent is 1. A zero tangent
// gives values that are not finite.
template<int Dim>
typename KVEdge<Dim>::JinvType KVEdge<Dim>::Jinv(Real t) const
{
  const JType j = J(t);
  Real jj = 0;
  for (int d = 0; d < Dim; ++d)
    jj += j(d, 0) * j(d, 0);
  JinvType inv;
  for (int d = 0; d < Dim; ++d)
    inv(0, d) = j(d, 0) / jj;
  return inv;
}

template<int Dim>
Real KVEdge<Dim>::CartIncrement2Param(Real t, const CartCoord& dX) const
{
  // Only the part of dX along the tangent moves the parameter. With t = 0.5, tangent (2, 0) and dX
  // = (0.4, 3), the row is (0.5, 0) and s becomes 0.7.
  const JinvType inv = Jinv(t);
  Real s = t;
  for (int d = 0; d < Dim; ++d)
    s += inv(0, d) * dX[d];
  // The result is clamped to the edge's limits: 0.7 on the range (0, 0.6) returns 0.6.
  s = std::min(range_[1], s);
  s = std::max(s, range_[0]);
  return s;
}

template<int Dim>
std::vector<KVNode<Dim>> KVEdge<Dim>::getNodes() const
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double limits[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  // The nodes are asked for on each call and wrapped in the kernel's order, while nNode() answers
  // from the stored type alone.
  checkStatus(KV_getTopology(obj_, &geom, &oclass, &mtype, limits, &nchild, &children, &senses));
  VARN_ASSERT(oclass == 21);
  std::vector<KVNode<Dim>> nodes;
  for (int i = 0; i < nchild; ++i)
    nodes.emplace_back(KVObject(children[i]));
  nodes.shrink_to_fit();
  return nodes;
}

template class KVEdge<2>;
template class KVEdge<3>;

} // namespace Kelvane
} // namespace VARN
