// Planar triangles and quadrilaterals: the implied metric, the Hessians of the reference
// coordinates and of basis functions, the edge samples of a curved element's box, and the
// instances of the planar area elements.
#include "Field/Element/ElementXFieldArea_impl.h"

#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Quadrature/QuadratureLine.h"

namespace VARN
{
namespace
{

// Holds Jacobians, their inverses and (s, t) Hessians alike as full matrices, so a symmetric
// operand must be filled on both sides of its diagonal before it is multiplied.
typedef DLA::MatrixS<2, 2, Real> Matrix2;
typedef DLA::MatrixS_MatMul_Native<Real, Real, Real, Real> MatMul;

// res = a b, accumulated into a zeroed matrix.
Matrix2 product(const Matrix2& a, const Matrix2& b)
{
  Matrix2 res = 0;
  MatMul::plus(a, b, 1.0, res);
  return res;
}

Matrix2 transpose(const Matrix2& a)
{
  return Matrix2(DLA::Transpose(a));
}

// The lower triangle of a^T m a.
DLA::MatrixSymS<2, Real> congruence(const Matrix2& a, const Matrix2& m)
{
  // Entry (i, j) of r is the sum over p and q of a(p, i) m(p, q) a(q, j), the chain rule for
  // second derivatives when the rows of a are grad(s) and grad(t). A symmetric m makes r
  // symmetric, which is why r(0, 1) can be dropped.
  const Matrix2 r = product(product(transpose(a), m), a);
  DLA::MatrixSymS<2, Real> sym;
  sym(0, 0) = r(0, 0);
  sym(1, 0) = r(1, 0);
  sym(1, 1) = r(1, 1);
  return sym;
}

// The inverse Jacobian, rows grad(s) and grad(t).
Matrix2 inverseJacobian(const DLA::VectorS<2, Real>& sgrad, const DLA::VectorS<2, Real>& tgrad)
{
  Matrix2 Jinv;
  Jinv(0, 0) = sgrad[0];
  Jinv(0, 1) = sgrad[1];
  Jinv(1, 0) = tgrad[0];
  Jinv(1, 1) = tgrad[1];
  return Jinv;
}

} // namespace

// M is the inverse of A A^T with A = J T, so a vector A u has length |u| when measured in M. With
// A = diag(2, 1), A A^T is diag(4, 1), d is 4 and M is diag(1/4, 1): the vector (2, 0) gets length
// 1.
template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::impliedMetric(const Real& s, const Real& t, TensorSymX& M) const
{
  JacobianType J;
  this->jacobian(s, t, J);
  const auto& T = ElementXFieldAreaShape<Topology>::invJequilateral;
  const Matrix2 A = product(J, Matrix2({{T[0][0], T[0][1]}, {T[1][0], T[1][1]}}));
  const Matrix2 B = product(A, transpose(A));
  // Equals det(A)^2, so reversing the element's orientation leaves the metric unchanged. A must be
  // nonsingular because d divides each entry below.
  const Real d = B(0, 0)*B(1, 1) - B(1, 0)*B(1, 0);
  M(0, 0) = B(1, 1)/d;
  M(1, 0) = -B(1, 0)/d;
  M(1, 1) = B(0, 0)/d;
}

template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::impliedMetric(const RefCoordType& sRef, TensorSymX& M) const
{
  impliedMetric(sRef[0], sRef[1], M);
}

// Samples the metric at the reference centroid; where J varies over the element, other points give
// other values.
template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::impliedMetric(TensorSymX& M) const
{
  impliedMetric(Topology::refCentroid[0], Topology::refCentroid[1], M);
}

// d2(xi)/dx2 = -sum over k of Jinv(xi, k) Jinv^T H_k Jinv, H_k the (s, t) Hessian of
// physical coordinate k: with the cofactors of J, (x_t H_y - y_t H_x)/det for s and
// (y_s H_x - x_s H_y)/det for t.
template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::evalReferenceCoordinateHessian(const Real& s, const Real& t,
                                                                        TensorSymX& sHessian, TensorSymX& tHessian) const
{
  VARN_ASSERT(nDOF_ > 0);
  // Both evaluations write the element's own scratch arrays although the method is const. They
  // fill different arrays, so phis_ and phit_ still hold the first derivatives when the Jacobian
  // is summed from them below.
  basis_->evalBasisDerivative(s, t, edgeSign_, phis_.data(), phit_.data(), nDOF_);
  basis_->evalBasisHessianDerivative(s, t, edgeSign_, phiss_.data(), phist_.data(), phitt_.data(), nDOF_);

  JacobianType J;
  this->jacobian(phis_.data(), phit_.data(), J);
  Matrix2 Hx = 0, Hy = 0;
  for (int k = 0; k < nDOF_; k++)
  {
    const Real x = DOF_[k][0], y = DOF_[k][1];
    Hx(0, 0) += phiss_[k]*x;
    Hx(0, 1) += phist_[k]*x;
    Hx(1, 1) += phitt_[k]*x;
    Hy(0, 0) += phiss_[k]*y;
    Hy(0, 1) += phist_[k]*y;
    Hy(1, 1) += phitt_[k]*y;
  }
  // Mirrored because the products in congruence read all four entries.
  Hx(1, 0) = Hx(0, 1);
  Hy(1, 0) = Hy(0, 1);

  const Real det = ElementXFieldAreaDetail::measure(J);
  VectorX sgrad, tgrad;
  ElementXFieldAreaDetail::referenceGradients(J, sgrad, tgrad);
  const Matrix2 Jinv = inverseJacobian(sgrad, tgrad);

  // Ss and St lack the factor 1/det, applied at the end in addition to the ones inside Jinv. For x
  // = s + s^2, y = t at s = 0.5: J = diag(2, 1), Hx(0, 0) = 2 and Ss(0, 0) = -2; congruence gives
  // -2/4 = -0.5, and dividing by det = 2 leaves d2s/dx2 = -0.25.
  Matrix2 Ss, St;
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
    {
      Ss(i, j) = J(0, 1)*Hy(i, j) - J(1, 1)*Hx(i, j);
      St(i, j) = J(1, 0)*Hx(i, j) - J(0, 0)*Hy(i, j);
    }
  sHessian = congruence(Jinv, Ss);
  tHessian = congruence(Jinv, St);
  sHessian *= 1/det;
  tHessian *= 1/det;
}

template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::evalReferenceCoordinateHessian(const QuadraturePoint<TopoD2>& point,
                                                                        TensorSymX& sHessian, TensorSymX& tHessian) const
{
  evalReferenceCoordinateHessian(point.ref[0], point.ref[1], sHessian, tHessian);
}

template<class Topology>
void
ElementXField<PhysD2, TopoD2, Topology>::evalReferenceCoordinateHessian(const RefCoordType& sRef,
                                                                        TensorSymX& sHessian, TensorSymX& tHessian) const
{
  evalReferenceCoordinateHessian(sRef[0], sRef[1], sHessian, tHessian);
}

// Jinv^T H_i Jinv + phis_i d2s/dx2 + phit_i d2t/dx2 for every function i of fldElem.
template<class Topology>
template<class RefCoord>
void
ElementXField<PhysD2, TopoD2, Topology>::evalBasisHessian(const RefCoord& point, const BasisPart& fldElem,
                                                          TensorSymX* hessphi, int nphi) const
{
  const int nBasis = fldElem.nDOF_;
  VARN_ASSERT(nphi == nBasis);
  // Second derivatives are evaluated at these coordinates even when the first ones come from a
  // cache, so a quadrature point must carry a valid ref in both cases.
  const RefCoordType& sRef = ElementXFieldAreaDetail::coordinatesOf(point);

  VectorX sgrad, tgrad;
  this->evalReferenceCoordinateGradient(point, sgrad, tgrad);
  TensorSymX sHessian, tHessian;
  evalReferenceCoordinateHessian(sRef[0], sRef[1], sHessian, tHessian);

  // f points into a cache or into fldElem's phis_ and phit_. The next call writes the three
  // second-derivative arrays instead, so f stays valid through the loop.
  const typename BaseType::Derivatives f = BaseType::derivatives(fldElem, point);
  fldElem.basis_->evalBasisHessianDerivative(sRef[0], sRef[1], fldElem.edgeSign_, fldElem.phiss_.data(),
                                             fldElem.phist_.data(), fldElem.phitt_.data(), nBasis);

  const Matrix2 Jinv = inverseJacobian(sgrad, tgrad);
  for (int i = 0; i < nphi; i++)
  {
    Matrix2 Hi;
    Hi(0, 0) = fldElem.phiss_[i];
    Hi(0, 1) = Hi(1, 0) = fldElem.phist_[i];
    Hi(1, 1) = fldElem.phitt_[i];
    // With the map x = s + s^2 at s = 0.5, the function s^2 has phis = 1 and phiss = 2: the
    // congruence gives 2/4 = 0.5 and the map's curvature adds 1*(-0.25), so the result is 0.25.
    hessphi[i] = congruence(Jinv, Hi);
    for (int e = 0; e < TensorSymX::SIZE; e++)
      hessphi[i].data()[e] += f.s[i]*sHessian.data()[e] + f.t[i]*tHessian.data()[e];
  }
}

// Extends a box that already holds the corners; boundingBox calls it for orders above 1. A
// one-to-one planar map reaches its extreme coordinates on the edges, so the interior is not
// sampled. A basis of order 2 asks for a line rule of order 5.
template<class Topology>
void
AddTracePoints(const ElementXField<PhysD2, TopoD2, Topology>& elem, BoundingBox<PhysD2>& box)
{
  const QuadratureLine rule(2*elem.basis()->order() + 1);
  DLA::VectorS<2, Real> X;
  for (int e = 0; e < Topology::NEdge; e++)
    for (int j = 0; j < rule.nQuadrature(); j++)
    {
      QuadratureCellTracePoint<TopoD2> point;
      TraceToCellRefCoord<Line, TopoD2, Topology>::eval(CanonicalTraceToCell(e, 1), rule.quadraturePoint(j), point);
      elem.coordinates(point, X);
      box.setBound(X);
    }
}

template class ElementXFieldAreaBase<PhysD2, Triangle>;
template class ElementXFieldAreaBase<PhysD2, Quad>;
template class ElementXField<PhysD2, TopoD2, Triangle>;
template class ElementXField<PhysD2, TopoD2, Quad>;

// Instantiating a class does not instantiate its member templates, so evalBasisHessian is listed
// separately for each point type; the two types are those coordinatesOf accepts.
template void ElementXField<PhysD2, TopoD2, Triangle>::evalBasisHessian(
  const QuadraturePoint<TopoD2>&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD2, TopoD2, Triangle>::evalBasisHessian(
  const RefCoordType&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD2, TopoD2, Quad>::evalBasisHessian(
  const QuadraturePoint<TopoD2>&, const BasisPart&, TensorSymX*, int) const;
template void ElementXField<PhysD2, TopoD2, Quad>::evalBasisHessian(
  const RefCoordType&, const BasisPart&, TensorSymX*, int) const;

template void AddTracePoints(const ElementXField<PhysD2, TopoD2, Triangle>&, BoundingBox<PhysD2>&);
template void AddTracePoints(const ElementXField<PhysD2, TopoD2, Quad>&, BoundingBox<PhysD2>&);

} // namespace VARN
