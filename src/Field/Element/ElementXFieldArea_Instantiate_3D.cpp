// Triangles and quadrilaterals in space: unit normals, the refused second-order
// operations, the lattice samples of a curved element's box, and the instances of the
// surface area elements.
#include "Field/Element/ElementXFieldArea_impl.h"

namespace VARN
{
namespace
{

// Texts of the operations a surface element refuses; they name the template parameter,
// not the topology.
const char* const impliedMetricRefusal =
  "ElementXField<PhysD3, TopoD2, Topology>::impliedMetric - Not implemented yet.";
const char* const basisHessianRefusal =
  "ElementXField<PhysD3, TopoD2, Topology>::evalBasisHessian - Not implemented yet.";
const char* const coordinateHessianRefusal =
  "ElementXField<PhysD3, TopoD2, Topology>::evalReferenceCoordinateHessian - Not implemented yet.";

// The reference lattice of step 1/8 of each topology, s outer and t inner.
constexpr int nLattice = 8;
// The pointer only carries the topology as a type and is not read. The result is an inclusive
// index, so each quadrilateral row has 9 points.
inline int latticeRowEnd(const Quad*, int) { return nLattice; }
// Keeps s + t <= 1: row 3 ends at j = 5, the point (3/8, 5/8) on the slanted edge, and row 8 is
// the single point (1, 0).
inline int latticeRowEnd(const Triangle*, int i) { return nLattice - i; }

} // namespace

// Divides X_s x X_t by its length, so the side N points to follows from the order of s and t. X_s
// = (2, 0, 0) and X_t = (0, 3, 0) give n = (0, 0, 6), L = 6 and N = (0, 0, 1). The two tangents
// must not be parallel or zero, since L is not tested.
template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::unitNormal(const Real* phis, const Real* phit, VectorX& N) const
{
  JacobianType J;
  this->jacobian(phis, phit, J);
  const VectorX n = ElementXFieldAreaDetail::normal(J);
  const Real L = std::sqrt(n[0]*n[0] + n[1]*n[1] + n[2]*n[2]);
  for (int d = 0; d < 3; d++)
    N[d] = n[d]/L;
}

// The pointers in g lead to a cached record or to this element's scratch arrays and are used up at
// once, before another evaluation can overwrite them.
template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::unitNormal(const QuadraturePoint<TopoD2>& point, VectorX& N) const
{
  const typename BaseType::Derivatives g = BaseType::derivatives(*this, point);
  unitNormal(g.s, g.t, N);
}

// Same path as for a cell point, except that cached derivatives come from the trace cache.
template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::unitNormal(const QuadratureCellTracePoint<TopoD2>& point, VectorX& N) const
{
  const typename BaseType::Derivatives g = BaseType::derivatives(*this, point);
  unitNormal(g.s, g.t, N);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::unitNormal(const RefCoordType& sRef, VectorX& N) const
{
  const typename BaseType::Derivatives g = BaseType::derivatives(*this, sRef);
  unitNormal(g.s, g.t, N);
}

// Raises whatever the arguments are; the output tensor is not written, here or in the two forms
// below.
template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::impliedMetric(const Real&, const Real&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", impliedMetricRefusal);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::impliedMetric(const RefCoordType&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", impliedMetricRefusal);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::impliedMetric(TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", impliedMetricRefusal);
}

// The planar form needs a square Jacobian with an inverse, which a 3 x 2 Jacobian does not have.
// Both output tensors are left as they were.
template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::evalReferenceCoordinateHessian(const Real&, const Real&,
                                                                        TensorSymX&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", coordinateHessianRefusal);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::evalReferenceCoordinateHessian(const QuadraturePoint<TopoD2>&,
                                                                        TensorSymX&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", coordinateHessianRefusal);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD2, Topology>::evalReferenceCoordinateHessian(const RefCoordType&,
                                                                        TensorSymX&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("%s", coordinateHessianRefusal);
}

// The refusal comes before any use of the arguments, so the size nphi is not checked against the
// basis as it is in the plane.
template<class Topology>
template<class RefCoord>
void
ElementXField<PhysD3, TopoD2, Topology>::evalBasisHessian(const RefCoord&, const BasisPart&, TensorSymX*, int) const
{
  VARN_DEVELOPER_EXCEPTION("%s", basisHessianRefusal);
}

// Samples the whole face and not just its edges, because a surface in space can bulge beyond its
// own boundary: a dome over a flat rim has its highest point inside. That makes 81 points on a
// quadrilateral and 45 on a triangle, the corners among them.
template<class Topology>
void
AddTracePoints(const ElementXField<PhysD3, TopoD2, Topology>& elem, BoundingBox<PhysD3>& box)
{
  DLA::VectorS<3, Real> X;
  for (int i = 0; i <= nLattice; i++)
  {
    // The null pointer picks the overload by its type at compile time.
    const int end = latticeRowEnd(static_cast<const Topology*>(nullptr), i);
    for (int j = 0; j <= end; j++)
    {
      // The conversion to Real comes before the division; as integers, i/nLattice would be 0 for
      // each i below 8.
      elem.coordinates(Real(i)/nLattice, Real(j)/nLattice, X);
      box.setBound(X);
    }
  }
}

template class ElementXFieldAreaBase<PhysD3, Triangle>;
template class ElementXFieldAreaBase<PhysD3, Quad>;
template class ElementXField<PhysD3, TopoD2, Triangle>;
template class ElementXField<PhysD3, TopoD2, Quad>;

// Member templates are not covered by the class instances above, so the refusing evalBasisHessian
// needs its own instance for each point type to link.
template void ElementXField<PhysD3, TopoD2, Triangle>::evalBasisHessian(
  const QuadraturePoint<TopoD2>&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD3, TopoD2, Triangle>::evalBasisHessian(
  const RefCoordType&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD3, TopoD2, Quad>::evalBasisHessian(
  const QuadraturePoint<TopoD2>&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD3, TopoD2, Quad>::evalBasisHessian(
  const RefCoordType&, const BasisPart&, TensorSymX*, int) const;

template void AddTracePoints(const ElementXField<PhysD3, TopoD2, Triangle>&, BoundingBox<PhysD3>&);
template void AddTracePoints(const ElementXField<PhysD3, TopoD2, Quad>&, BoundingBox<PhysD3>&);

} // namespace VARN
