// Definitions of ElementXFieldLineBase<PhysDim> for every dimension: coordinates, the
// bounding box and dump, tangents and lengths, mapping and reference-coordinate
// derivatives, basis gradients and Hessians, the implied metric, and the derivative-number
// forms. Included by the instantiation units ElementXFieldLine_Instantiate_2D.cpp
// (PhysD1, PhysD2 and the plane-only members) and ElementXFieldLine_Instantiate_3Dand4D.cpp.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_IMPL_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_IMPL_H

#include <cmath>
#include <vector>

#include "Field/Element/ElementXFieldLine.h"
#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/Element/ReferenceElementMesh.h"
#include "Quadrature/QuadratureLine.h"
#include "tools/VARNException.h"

namespace VARN
{

// What the line family keeps per dimension: the class names of the refusals; and the
// line's implied-metric transform.
struct ElementXFieldLineTable
{
  // Indexed by D - 1, so PhysD3 reads entry 2. The order of the names must therefore follow the
  // dimension.
  static constexpr const char* classNames[4] = {"ElementXFieldLineBase<PhysD1>", "ElementXFieldLineBase<PhysD2>",
                                                "ElementXFieldLineBase<PhysD3>", "ElementXFieldLineBase<PhysD4>"};
  // impliedMetric multiplies x_s by this factor before squaring. With 1, a straight element of
  // length h gets M = 1/h^2, so its own length measured in that metric, sqrt(h M h), is 1.
  static constexpr Real impliedMetricTransform = 1.0;
};

template<class PhysDim>
ElementXFieldLineBase<PhysDim>::ElementXFieldLineBase(int order, const BasisFunctionCategory& category)
  : BaseType(BasisFunctionLineBase::getBasisFunction(order, category))
{
  // Set in the body because the base constructor has already stored its own order. dumpTecplot
  // picks its mesh by this member, while boundingBox asks the basis for its order.
  order_ = order;
}

//----------------------------------------------------------------------------//
// Derivative sources

template<class PhysDim>
const Real*
ElementXFieldLineBase<PhysDim>::derivativesOf(const ElementBasisType& eb, const Real& s)
{
  // The numbers land in the scratch array of eb, not of the element whose member is running, so
  // geometry and field keep separate arrays unless they are the same object. The returned pointer
  // stays meaningful until the next free evaluation of first derivatives on eb overwrites the
  // array.
  eb.basis_->evalBasisDerivative(s, eb.phis_.data(), eb.nDOF_);
  return eb.phis_.data();
}

template<class PhysDim>
const Real*
ElementXFieldLineBase<PhysDim>::derivativesOf(const ElementBasisType& eb, const RefCoordType& sRef)
{
  return derivativesOf(eb, sRef[0]);
}

template<class PhysDim>
const Real*
ElementXFieldLineBase<PhysDim>::derivativesOf(const ElementBasisType& eb, const QuadraturePoint<TopoD1>& point)
{
  // Kind 1 marks a free coordinate and takes the evaluating path. The other path returns a pointer
  // into the shared table, which callers may read but which leaves phis_ as it was, so phis_ must
  // not be read in its place afterwards.
  if (point.kind == 1)
    return derivativesOf(eb, point.ref[0]);
  // Index 0 selects the derivative along s, the one reference direction of a line.
  return getQuadCacheCellPoint<Line>(*eb.cellCache_, point).dphi[0].data();
}

template<class PhysDim>
const Real*
ElementXFieldLineBase<PhysDim>::derivativesOf(const ElementBasisType& eb,
                                              const QuadratureCellTracePoint<TopoD1>& point)
{
  if (point.kind == 1)
    return derivativesOf(eb, point.ref[0]);
  // The record comes from the trace cache of eb, so the geometry and a field of another basis each
  // read their own table for the same end.
  return getQuadCacheTracePoint<Line>(*eb.traceCache_, point).dphi[0].data();
}

// A plain weighted sum of the DOFs, whatever the weights mean: first derivatives give X_s, and
// hessian passes second derivatives to get X_ss. dphi must hold nDOF_ numbers. With nodes at 2 and
// 5 and weights -1 and 1 the result is -2 + 5 = 3.
template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::mappingDerivative(const Real* dphi, VectorX& Xs) const
{
  // The loop below adds into Xs, so whatever the caller left there has to be cleared first.
  Xs = 0;
  for (int n = 0; n < nDOF_; n++)
    for (int d = 0; d < D; d++)
      Xs[d] += dphi[n]*DOF_[n][d];
}

//----------------------------------------------------------------------------//
// Coordinates, bounding box, dump

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::coordinates(const QuadraturePoint<TopoD1>& point, VectorX& X) const
{
  // The this-> is required: pointValues lives in a base class that depends on PhysDim, and an
  // unqualified name would not be looked up there.
  ElementDetail::dofSum(this->pointValues(point), DOF_.data(), nDOF_, X);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::coordinates(const QuadratureCellTracePoint<TopoD1>& point, VectorX& X) const
{
  ElementDetail::dofSum(this->pointValues(point), DOF_.data(), nDOF_, X);
}

template<class PhysDim>
typename ElementXFieldLineBase<PhysDim>::VectorX
ElementXFieldLineBase<PhysDim>::coordinates(const RefCoordType& sRef) const
{
  VectorX X;
  coordinates(sRef[0], X);
  return X;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::coordinates(const RefCoordType& sRef, VectorX& X) const
{
  coordinates(sRef[0], X);
}

template<class PhysDim>
typename ElementXFieldLineBase<PhysDim>::VectorX
ElementXFieldLineBase<PhysDim>::coordinates(const Real& sRef) const
{
  VectorX X;
  coordinates(sRef, X);
  return X;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::coordinates(const Real& sRef, VectorX& X) const
{
  // The free-coordinate overloads, by value or by reference, all end here. The scalar is wrapped
  // because freeValues works on a reference coordinate vector.
  ElementDetail::dofSum(this->freeValues(RefCoordType(sRef)), DOF_.data(), nDOF_, X);
}

template<class PhysDim>
BoundingBox<PhysDim>
ElementXFieldLineBase<PhysDim>::boundingBox() const
{
  BoundingBox<PhysDim> box;
  // The ends: the node DOFs, or evaluated where the basis has no node DOFs (Legendre
  // and order-0 bases, whose DOFs are no positions).
  if (basis_->nBasisNode() > 0)
  {
    box.setBound(DOF_[0]);
    box.setBound(DOF_[1]);
  }
  else
  {
    box.setBound(coordinates(Real(0)));
    box.setBound(coordinates(Real(1)));
  }

  const int order = basis_->order();
  // A straight element lies inside the box of its two ends, and an order-0 element is a single
  // point, so neither needs samples in between.
  if (order > 1)
  {
    // Order 2 samples the rule of order 5, order 3 that of order 7, so the sampling grows with the
    // order of the curve.
    const QuadratureLine rule(2*order + 1);
    VectorX X;
    for (int n = 0; n < rule.nQuadrature(); n++)
    {
      coordinates(rule.quadraturePoint(n), X);
      box.setBound(X);
    }
  }
  return box;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::dumpTecplot(std::ostream& out) const
{
  // A first-order map is straight, so the unrefined mesh already draws it exactly; the refined
  // mesh lets higher orders show their curvature.
  const ReferenceElementMesh<Line> mesh(order_ == 1 ? 0 : 4);
  out << std::endl;
  writeTecplotVariables(out, D);
  // The writer calls back with reference coordinates of mesh nodes. Each call returns its point by
  // value, so the next evaluation may overwrite the element's scratch array. The captured this is
  // used during the dump.
  writeTecplotZone(out, mesh, [this](const RefCoordType& sRef)
  {
    VectorX X;
    coordinates(sRef[0], X);
    return X;
  });
}

//----------------------------------------------------------------------------//
// Tangents and lengths

template<class PhysDim>
template<class RefCoord>
void
ElementXFieldLineBase<PhysDim>::unitTangentAt(const RefCoord& sRef, VectorX& t) const
{
  // t first receives X_s and is then scaled in place, which is why the length is computed before
  // the loop changes any component. X_s = (3, 4) has length 5 and gives (0.6, 0.8).
  mappingDerivative(derivativesOf(*this, sRef), t);
  const Real length = std::sqrt(DLA::dot(t, t));
  for (int d = 0; d < D; d++)
    t[d] /= length;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::unitTangent(const QuadraturePoint<TopoD1>& point, VectorX& t) const
{
  unitTangentAt(point, t);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::unitTangent(const QuadratureCellTracePoint<TopoD1>& point, VectorX& t) const
{
  unitTangentAt(point, t);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::unitTangent(const RefCoordType& sRef, VectorX& t) const
{
  unitTangentAt(sRef, t);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::unitTangent(const Real& sRef, VectorX& t) const
{
  unitTangentAt(sRef, t);
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::jacobianDeterminant(const Real* dphi) const
{
  VectorX Xs;
  mappingDerivative(dphi, Xs);
  // The root of the dot product drops the orientation, even on the line: nodes at 5 and 2 give x_s
  // = -3 and a result of 3. Code that needs the sign must use tangent or jacobian.
  return std::sqrt(DLA::dot(Xs, Xs));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::jacobianDeterminant(const QuadraturePoint<TopoD1>& point) const
{
  return jacobianDeterminant(derivativesOf(*this, point));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::jacobianDeterminant(const Real& sRef) const
{
  return jacobianDeterminant(derivativesOf(*this, sRef));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::jacobianDeterminant() const
{
  return jacobianDeterminant(derivativesOf(*this, Line::refCentroid));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::volume(const QuadraturePoint<TopoD1>& point) const
{
  // The reference interval has length 1, so no further factor separates the volume from the
  // Jacobian determinant; both names return the same number.
  return jacobianDeterminant(derivativesOf(*this, point));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::volume(const RefCoordType& sRef) const
{
  return jacobianDeterminant(derivativesOf(*this, sRef));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::volume(const Real& sRef) const
{
  return jacobianDeterminant(derivativesOf(*this, sRef));
}

template<class PhysDim>
Real
ElementXFieldLineBase<PhysDim>::volume() const
{
  // For a straight element |X_s| is the same at every s, so this is its length. For a curved one
  // it is the stretch at the midpoint, which in general differs from the arc length.
  return jacobianDeterminant();
}

//----------------------------------------------------------------------------//
// Mapping derivatives

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::tangent(const Real* dphi, VectorX& Xs) const
{
  mappingDerivative(dphi, Xs);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::tangent(const QuadraturePoint<TopoD1>& point, VectorX& Xs) const
{
  mappingDerivative(derivativesOf(*this, point), Xs);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::tangent(const QuadratureCellTracePoint<TopoD1>& point, VectorX& Xs) const
{
  mappingDerivative(derivativesOf(*this, point), Xs);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::tangent(const RefCoordType& sRef, VectorX& Xs) const
{
  mappingDerivative(derivativesOf(*this, sRef), Xs);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::tangent(const Real& sRef, VectorX& Xs) const
{
  mappingDerivative(derivativesOf(*this, sRef), Xs);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::jacobian(const Real* dphi, JacobianType& J) const
{
  VectorX Xs;
  mappingDerivative(dphi, Xs);
  // The matrix has a single column, so component d of X_s becomes entry (d, 0).
  J = Xs;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::jacobian(const RefCoordType& sRef, JacobianType& J) const
{
  jacobian(derivativesOf(*this, sRef), J);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::jacobian(const Real& sRef, JacobianType& J) const
{
  jacobian(derivativesOf(*this, sRef), J);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::jacobian(JacobianType& J) const
{
  jacobian(derivativesOf(*this, Line::refCentroid), J);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::hessian(const RefCoordType& sRef, VectorX& Xss) const
{
  hessian(sRef[0], Xss);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::hessian(const Real& sRef, VectorX& Xss) const
{
  // Second derivatives go to phiss_, separate from phis_, so first derivatives evaluated earlier
  // survive this call.
  basis_->evalBasisHessianDerivative(sRef, phiss_.data(), nDOF_);
  mappingDerivative(phiss_.data(), Xss);
}

//----------------------------------------------------------------------------//
// Reference-coordinate derivatives

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const Real* dphi, VectorX& sX) const
{
  VectorX Xs;
  mappingDerivative(dphi, Xs);
  const Real r = 1/DLA::dot(Xs, Xs);
  for (int d = 0; d < D; d++)
    sX[d] = Xs[d]*r;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const QuadraturePoint<TopoD1>& point,
                                                                VectorX& sX) const
{
  evalReferenceCoordinateGradient(derivativesOf(*this, point), sX);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD1>& point,
                                                                VectorX& sX) const
{
  evalReferenceCoordinateGradient(derivativesOf(*this, point), sX);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const RefCoordType& sRef, VectorX& sX) const
{
  evalReferenceCoordinateGradient(derivativesOf(*this, sRef), sX);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const Real& sRef, VectorX& sX) const
{
  evalReferenceCoordinateGradient(derivativesOf(*this, sRef), sX);
}

template<class PhysDim>
template<int N>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateGradient(const SurrealS<N>* dphi,
                                                                DLA::VectorS<D, SurrealS<N>>& sX) const
{
  // Same steps as the Real form, but each product, sum and quotient also carries N derivatives.
  // With one dimension and x_s = 2 of derivative 3, q is 4 with 12, r is 0.25 with -0.75, and sX
  // is 0.5 with 3*0.25 - 2*0.75 = -0.75.
  DLA::VectorS<D, SurrealS<N>> Xs;
  for (int d = 0; d < D; d++)
  {
    Xs[d] = 0;
    for (int n = 0; n < nDOF_; n++)
      Xs[d] += dphi[n]*DOF_[n][d];
  }
  SurrealS<N> q = 0;
  for (int d = 0; d < D; d++)
    q += Xs[d]*Xs[d];
  const SurrealS<N> r = 1/q;
  for (int d = 0; d < D; d++)
    sX[d] = Xs[d]*r;
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalReferenceCoordinateHessian(const Real& sRef, TensorSymX& sXX) const
{
  // The branch is settled at compile time, yet the member still compiles for each dimension, as
  // the explicit instantiations require; the refusal comes at run time when it is called.
  if constexpr (D != 1)
    VARN_DEVELOPER_EXCEPTION("Not yet implemented for manifolds.");
  else
  {
    // First and second derivatives are needed together, so they go to two different scratch
    // arrays.
    basis_->evalBasisDerivative(sRef, phis_.data(), nDOF_);
    basis_->evalBasisHessianDerivative(sRef, phiss_.data(), nDOF_);
    VectorX Xs, Xss;
    mappingDerivative(phis_.data(), Xs);
    mappingDerivative(phiss_.data(), Xss);
    // Follows from differentiating s_x = 1/x_s along x. For x = s + s^2 at s = 0.5, x_s = 2 and
    // x_ss = 2 give -2/8 = -0.25. The cube is of x_s itself, not of its length, so a reversed
    // element keeps the correct sign.
    sXX(0, 0) = -Xss[0]/(Xs[0]*Xs[0]*Xs[0]);
  }
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::impliedMetric(const Real& sRef, TensorSymX& M) const
{
  if constexpr (D != 1)
    VARN_DEVELOPER_EXCEPTION("%s::impliedMetric - Not implemented yet.", ElementXFieldLineTable::classNames[D - 1]);
  else
  {
    VectorX Xs;
    mappingDerivative(derivativesOf(*this, sRef), Xs);
    Real j = 0;
    j += Xs[0]*ElementXFieldLineTable::impliedMetricTransform;
    // Squaring removes the orientation: x_s = 0.5 and x_s = -0.5 both give M = 4.
    M(0, 0) = 1/(j*j);
  }
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::impliedMetric(const RefCoordType& sRef, TensorSymX& M) const
{
  impliedMetric(sRef[0], M);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::impliedMetric(TensorSymX& M) const
{
  impliedMetric(Line::refCentroid[0], M);
}

//----------------------------------------------------------------------------//
// Basis gradients and Hessians

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalBasisGradient(const BasisPointDerivative<1>& dphi, VectorX* gradphi,
                                                  int nphi) const
{
  // The set's count is that of its derivatives.
  if (nphi != static_cast<int>(dphi.dphi[0].size()))
    VARN_THROW(AssertionException("nphi == dphi.size()"));

  // The same numbers serve twice, as geometry weights here and as the field's derivatives below.
  // The set must therefore belong to this element's own basis and hold nDOF() entries.
  VectorX sX;
  evalReferenceCoordinateGradient(dphi.dphi[0].data(), sX);
  for (int i = 0; i < nphi; i++)
    for (int d = 0; d < D; d++)
      gradphi[i][d] = dphi.dphi[0][i]*sX[d];
}

namespace ElementXFieldLineDetail
{

// One derivative number per basis function at s: the first derivative, whose
// derivatives are the second derivative times those of s.
template<int N>
std::vector<SurrealS<N>> derivativeNumbers(const BasisFunctionLineBase* basis, int nBasis, const SurrealS<N>& s)
{
  // Local arrays are used because only the basis is at hand, not an element; this keeps scratch
  // arrays untouched at the price of allocations on each call.
  std::vector<Real> dphi(nBasis), d2phi(nBasis);
  basis->evalBasisDerivative(s.value(), dphi.data(), nBasis);
  basis->evalBasisHessianDerivative(s.value(), d2phi.data(), nBasis);
  std::vector<SurrealS<N>> numbers(nBasis);
  for (int n = 0; n < nBasis; n++)
  {
    // Chain rule: for phi = s^2 at s = 0.5 with ds = 3, the value is 2*0.5 = 1 and the derivative
    // is 2*3 = 6.
    numbers.at(n).value() = dphi.at(n);
    for (int k = 0; k < N; k++)
      numbers.at(n).deriv(k) = d2phi.at(n)*s.deriv(k);
  }
  return numbers;
}

} // namespace ElementXFieldLineDetail

template<class PhysDim>
template<int N>
void
ElementXFieldLineBase<PhysDim>::evalBasisGradient(const SurrealS<N>& sRef, const ElementBasisType& fldElem,
                                                  DLA::VectorS<D, SurrealS<N>>* gradphi, int nphi) const
{
  const int nBasis = fldElem.nDOF();
  VARN_ASSERT(nphi == nBasis);

  // The geometry uses this element's basis and the field uses its own, both at the same sRef. The
  // two orders may differ, which is why the counts nDOF_ and nBasis are kept apart.
  const std::vector<SurrealS<N>> dpsi = ElementXFieldLineDetail::derivativeNumbers(basis_, nDOF_, sRef);
  DLA::VectorS<D, SurrealS<N>> sX;
  evalReferenceCoordinateGradient(dpsi.data(), sX);
  const std::vector<SurrealS<N>> dphi = ElementXFieldLineDetail::derivativeNumbers(fldElem.basis_, nBasis, sRef);
  for (int i = 0; i < nphi; i++)
    for (int d = 0; d < D; d++)
      gradphi[i][d] = dphi.at(i)*sX[d];
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalBasisHessian(const QuadraturePoint<TopoD1>& point,
                                                 const ElementBasisType& fldElem,
                                                 TensorSymX* hessphi, int nphi) const
{
  // Passes the coordinate and drops the kind, so point.ref must be filled in even for a rule point
  // that the gradient forms would look up by its record.
  evalBasisHessian(point.ref, fldElem, hessphi, nphi);
}

template<class PhysDim>
void
ElementXFieldLineBase<PhysDim>::evalBasisHessian(const RefCoordType& sRef, const ElementBasisType& fldElem,
                                                 TensorSymX* hessphi, int nphi) const
{
  // Checked at run time because the class is instantiated as a whole for PhysD1 to PhysD4, and
  // this body has to compile for all of them.
  VARN_ASSERT(PhysDim::D == 1);
  const int nBasis = fldElem.nDOF();
  VARN_ASSERT(nphi == nBasis);

  const Real s = sRef[0];
  VectorX sX;
  // The geometry is reduced to the locals sX and sXX before the field's arrays are filled, so
  // fldElem may be this very element.
  evalReferenceCoordinateGradient(s, sX);
  TensorSymX sXX;
  evalReferenceCoordinateHessian(s, sXX);
  fldElem.basis_->evalBasisDerivative(s, fldElem.phis_.data(), nBasis);
  fldElem.basis_->evalBasisHessianDerivative(s, fldElem.phiss_.data(), nBasis);
  for (int i = 0; i < nphi; i++)
  {
    // Chain rule, phi_xx = phi_ss s_x^2 + phi_s s_xx. For x = s + s^2 and phi = s^2 at s = 0.5,
    // this term is 2*0.5*0.5 = 0.5 and the next adds 1*(-0.25), giving 0.25. The assignment here
    // means hessphi needs no clearing by the caller.
    hessphi[i](0, 0) = (fldElem.phiss_[i]*sX[0])*sX[0];
    // This term comes from the curvature of the mapping and vanishes on a straight, evenly
    // parametrised element, where x_ss = 0.
    hessphi[i](0, 0) += fldElem.phis_[i]*sXX(0, 0);
  }
}

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_IMPL_H
