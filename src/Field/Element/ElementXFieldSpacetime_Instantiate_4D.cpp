// The space-time geometry element of pentatopes: its constants, the (s, t, u, v) forms,
// the operations it refuses, and the instantiation of its shared volume part.
#include "Field/Element/ElementXFieldSpacetime.h"
#include "Field/Element/ElementXFieldVolumeBase_impl.h"

namespace VARN
{

// Four separate reference coordinates are packed into one RefCoordType and passed to the overload
// taking that type, which evaluates the basis into the element's scratch arrays and sums over the
// nodes. Determinant and metric build on the Jacobian obtained that way, combined with the
// topology's constants. The reference-coordinate gradients all end in the overload taking four
// derivative arrays, which raises, while the basis-derivative and Hessian operations raise without
// evaluating anything.
const DLA::VectorS<4, Real> ElementXFieldVolumeTopology<Pentatope>::vertices[5] =
  {{0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

// Rows (a, b, 0, 0), (a, c, d, 0), (a, c, e, 1), (a, c, e, -1) with a = -1/sqrt(10),
// b = sqrt(3/2), c = -1/sqrt(6), d = 2/sqrt(3), e = -1/sqrt(3), as stored values.
const DLA::MatrixS<4, 4, Real> ElementXFieldVolumeTopology<Pentatope>::impliedMetricTransform =
  {{-0.316227766016838, 1.2247448713915892, 0.0, 0.0},
   {-0.316227766016838, -0.4082482904638631, 1.1547005383792515, 0.0},
   {-0.316227766016838, -0.4082482904638631, -0.5773502691896257, 1.0},
   {-0.316227766016838, -0.4082482904638631, -0.5773502691896257, -1.0}};

// Instantiates the members whose bodies come from the _impl header, so other translation units can
// link against them. Each of those members must therefore compile for D = 4, even one that nothing
// calls.
template class ElementXFieldVolumeBase<Pentatope>;

// The class is a full specialization, so its members are defined below as ordinary functions,
// without a template<> prefix, and need no instantiation of their own.
typedef ElementXField<PhysD4, TopoD4, Pentatope> ElementXFieldPentatope;

void
ElementXFieldPentatope::coordinates(const Real& s, const Real& t, const Real& u, const Real& v, VectorX& X) const
{
  // The three-argument overload is inherited; without the using-declaration in the class, this
  // five-argument form would hide it.
  coordinates(RefCoordType({s, t, u, v}), X);
}

void
ElementXFieldPentatope::jacobian(const Real* phis, const Real* phit, const Real* phiu, const Real* phiv,
                                 JacobianType& J) const
{
  // Array j becomes column j of J, so the order s, t, u, v matters: exchanging two arrays flips
  // the sign of the determinant. No basis is evaluated here, and the scratch arrays are left as
  // they were.
  mappingJacobian(Derivatives{{phis, phit, phiu, phiv}}, J);
}

void
ElementXFieldPentatope::jacobian(const Real& s, const Real& t, const Real& u, const Real& v, JacobianType& J) const
{
  jacobian(RefCoordType({s, t, u, v}), J);
}

Real
ElementXFieldPentatope::jacobianDeterminant(const Real& s, const Real& t, const Real& u, const Real& v) const
{
  // For a linear cell whose vertices are the reference vertices doubled, J = 2I and det(J) = 16,
  // so the result is 16/24 = 2/3. Exchanging two vertices gives -2/3.
  return determinantAt(RefCoordType({s, t, u, v}));
}

void
ElementXFieldPentatope::impliedMetric(const Real& s, const Real& t, const Real& u, const Real& v,
                                      TensorSymX& M) const
{
  impliedMetric(RefCoordType({s, t, u, v}), M);
}

BoundingBox<PhysD4>
ElementXFieldPentatope::boundingBox() const
{
  // At order 1 the map is affine and the cell is the convex hull of its vertices, so this box is
  // exact. At higher order it need not be: a quadratic edge with end nodes at x = 0 and its middle
  // node at x = 1 leaves the vertex box.
  BoundingBox<PhysD4> box = vertexBox();
  // The faces of a curved pentatope are not sampled.
  if (basis_->order() > 1)
    VARN_DEVELOPER_EXCEPTION("implement");
  return box;
}

void
ElementXFieldPentatope::dumpTecplot(std::ostream&) const
{
  VARN_DEVELOPER_EXCEPTION("i don't think tecplot will understand...\n");
}

// The derivative operations that invert the Jacobian are not available for pentatopes.

void
ElementXFieldPentatope::evalBasisGradient(const QuadraturePoint<TopoD4>&, const ElementBasisType&,
                                          VectorX*, int) const
{
  // The refusal precedes any comparison of nphi with the basis count, so a wrong count is not
  // reported separately and gradphi stays untouched.
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalBasisGradient(const QuadratureCellTracePoint<TopoD4>&, const ElementBasisType&,
                                          VectorX*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalBasisGradient(const RefCoordType&, const ElementBasisType&, VectorX*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalBasisHessian(const QuadraturePoint<TopoD4>&, const ElementBasisType&,
                                         TensorSymX*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalBasisHessian(const RefCoordType&, const ElementBasisType&, TensorSymX*, int) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalReferenceCoordinateGradient(const Real*, const Real*, const Real*, const Real*,
                                                        VectorX&, VectorX&, VectorX&, VectorX&) const
{
  // The other four overloads reach this one, directly or through the RefCoordType form, so its
  // behaviour decides theirs.
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalReferenceCoordinateGradient(const QuadraturePoint<TopoD4>& point, VectorX& sgrad,
                                                        VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const
{
  // Passing *this selects the element's own basis, the one that defines the map, rather than that
  // of a field. A point of kind 1 overwrites the scratch arrays before the exception; other kinds
  // read the cached record.
  const Derivatives dphi = derivativesOf(*this, point);
  evalReferenceCoordinateGradient(dphi[0], dphi[1], dphi[2], dphi[3], sgrad, tgrad, ugrad, vgrad);
}

void
ElementXFieldPentatope::evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD4>& point,
                                                        VectorX& sgrad, VectorX& tgrad, VectorX& ugrad,
                                                        VectorX& vgrad) const
{
  // An orientation without a map raises "invalid orientation = %d" here, ahead of the "implement"
  // refusal.
  const Derivatives dphi = derivativesOf(*this, point);
  evalReferenceCoordinateGradient(dphi[0], dphi[1], dphi[2], dphi[3], sgrad, tgrad, ugrad, vgrad);
}

void
ElementXFieldPentatope::evalReferenceCoordinateGradient(const RefCoordType& sRef, VectorX& sgrad,
                                                        VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const
{
  // The pointers refer to the scratch arrays, so they hold these values only until the next
  // free-point evaluation on this element.
  const Derivatives dphi = derivativesOf(*this, sRef);
  evalReferenceCoordinateGradient(dphi[0], dphi[1], dphi[2], dphi[3], sgrad, tgrad, ugrad, vgrad);
}

void
ElementXFieldPentatope::evalReferenceCoordinateGradient(const Real& s, const Real& t, const Real& u,
                                                        const Real& v, VectorX& sgrad, VectorX& tgrad,
                                                        VectorX& ugrad, VectorX& vgrad) const
{
  evalReferenceCoordinateGradient(RefCoordType({s, t, u, v}), sgrad, tgrad, ugrad, vgrad);
}

void
ElementXFieldPentatope::evalReferenceCoordinateHessian(const QuadraturePoint<TopoD4>&, TensorSymX&,
                                                       TensorSymX&, TensorSymX&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalReferenceCoordinateHessian(const RefCoordType&, TensorSymX&, TensorSymX&,
                                                       TensorSymX&, TensorSymX&) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::evalReferenceCoordinateHessian(const Real&, const Real&, const Real&, const Real&,
                                                       TensorSymX&, TensorSymX&, TensorSymX&, TensorSymX&) const
{
  // Unlike the scalar gradient form, this does not forward to the RefCoordType overload; each
  // Hessian overload raises by itself, and the scratch arrays keep their contents.
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::hessian(const RefCoordType&, TensorSymHessian&) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

void
ElementXFieldPentatope::hessian(const Real&, const Real&, const Real&, const Real&, TensorSymHessian&) const
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

} // namespace VARN
