// Bodies of what the planar and surface area elements share: basis data at a point,
// coordinates, Jacobians and area elements, second derivatives of the map, basis and
// reference-coordinate gradients, the bounding box and the dump. The two forms differ
// only where the Jacobian is measured or inverted, by the overloads on its shape below
// (2 x 2: signed determinant and cofactors; 3 x 2: |X_s x X_t| and the surface metric).
// Included by the two instantiation units only.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_IMPL_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_IMPL_H

#include "Field/Element/ElementXFieldArea.h"

#include <cmath>

#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/Element/ReferenceElementMesh.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSLU.h"

namespace VARN
{
namespace ElementXFieldAreaDetail
{

// x_s y_t - x_t y_s.
inline Real measure(const DLA::MatrixS<2, 2, Real>& J)
{
  // The sign is kept: it turns negative when the map from (s, t) to (x, y) reverses orientation.
  return J(0, 0)*J(1, 1) - J(0, 1)*J(1, 0);
}

// X_s x X_t, the columns of J crossed.
inline DLA::VectorS<3, Real> normal(const DLA::MatrixS<3, 2, Real>& J)
{
  DLA::VectorS<3, Real> N;
  N[0] = J(1, 0)*J(2, 1) - J(1, 1)*J(2, 0);
  N[1] = J(2, 0)*J(0, 1) - J(2, 1)*J(0, 0);
  N[2] = J(0, 0)*J(1, 1) - J(0, 1)*J(1, 0);
  return N;
}

// |X_s x X_t|.
inline Real measure(const DLA::MatrixS<3, 2, Real>& J)
{
  // Unlike the planar overload this is never negative, so it carries no orientation; the direction
  // is available from normal.
  const DLA::VectorS<3, Real> N = normal(J);
  return std::sqrt(N[0]*N[0] + N[1]*N[1] + N[2]*N[2]);
}

// The rows of J^-1 by cofactors over the determinant, which is not tested.
inline void referenceGradients(const DLA::MatrixS<2, 2, Real>& J, DLA::VectorS<2, Real>& sgrad,
                               DLA::VectorS<2, Real>& tgrad)
{
  // J with rows (2, 1) and (0, 4) has det = 8, so sgrad = (4/8, -1/8) = (0.5, -0.125) and tgrad =
  // (0, 2/8) = (0, 0.25). Multiplying these rows by J gives the identity.
  const Real det = measure(J);
  sgrad[0] = J(1, 1)/det;
  sgrad[1] = (-J(0, 1))/det;
  tgrad[0] = (-J(1, 0))/det;
  tgrad[1] = J(0, 0)/det;
}

// The rows of (J^T J)^-1 J^T: the metric J^T J is factorised and solved against J^T;
// a degenerate metric raises "Singular Matrix" before the outputs are written.
inline void referenceGradients(const DLA::MatrixS<3, 2, Real>& J, DLA::VectorS<3, Real>& sgrad,
                               DLA::VectorS<3, Real>& tgrad)
{
  const DLA::MatrixS<2, 3, Real> JT = DLA::Transpose(J);
  // Has to start at zero because plus adds the product to what G already holds.
  DLA::MatrixS<2, 2, Real> G = 0;
  DLA::MatrixS_MatMul_Native<Real, Real, Real, Real>::plus(JT, J, 1.0, G);
  // Replaces G by its factors, so the metric itself is gone after this line.
  DLA::MatrixSLU<2, Real>::Decompose(G);
  // M goes in as the right-hand side J^T and comes out as the solution. Its rows are combinations
  // of X_s and X_t, so both gradients lie in the tangent plane: X_s = (2, 0, 0) and X_t = (0, 3,
  // 0) give G = diag(4, 9), sgrad = (1/2, 0, 0) and tgrad = (0, 1/3, 0).
  DLA::MatrixS<2, 3, Real> M = JT;
  DLA::MatrixSLUSolver<2, Real, DLA::MatrixS<2, 3, Real>>::Solve(G, 1.0, M);
  for (int d = 0; d < 3; d++)
  {
    sgrad[d] = M(0, d);
    tgrad[d] = M(1, d);
  }
}

// Lets templates over the point type read (s, t) in one way. The result refers into the argument,
// which must outlive it.
inline const DLA::VectorS<2, Real>& coordinatesOf(const QuadraturePoint<TopoD2>& point) { return point.ref; }
inline const DLA::VectorS<2, Real>& coordinatesOf(const DLA::VectorS<2, Real>& sRef) { return sRef; }

} // namespace ElementXFieldAreaDetail

// Basis data at a point ------------------------------------------------------------------

template<class PhysDim, class Topology>
typename ElementXFieldAreaBase<PhysDim, Topology>::Derivatives
ElementXFieldAreaBase<PhysDim, Topology>::derivatives(const BasisPart& b, const QuadraturePoint<TopoD2>& point)
{
  // Kind 1 is evaluated directly at the point's coordinates; other kinds are looked up in a cache,
  // which b must then have.
  if (point.kind == 1)
    return derivatives(b, point.ref[0], point.ref[1]);
  const auto& record = getQuadCacheCellPoint<Topology>(*b.cellCache_, point);
  // Refers to the cached arrays without copying them; index 0 is the s derivative and index 1 the
  // t derivative.
  return {record.dphi[0].data(), record.dphi[1].data()};
}

// Follows the same choice as for cell points, but reads b's trace cache, so a cached trace point
// needs traceCache_ rather than cellCache_.
template<class PhysDim, class Topology>
typename ElementXFieldAreaBase<PhysDim, Topology>::Derivatives
ElementXFieldAreaBase<PhysDim, Topology>::derivatives(const BasisPart& b, const QuadratureCellTracePoint<TopoD2>& point)
{
  if (point.kind == 1)
    return derivatives(b, point.ref[0], point.ref[1]);
  const auto& record = getQuadCacheTracePoint<Topology>(*b.traceCache_, point);
  return {record.dphi[0].data(), record.dphi[1].data()};
}

template<class PhysDim, class Topology>
typename ElementXFieldAreaBase<PhysDim, Topology>::Derivatives
ElementXFieldAreaBase<PhysDim, Topology>::derivatives(const BasisPart& b, const RefCoordType& sRef)
{
  return derivatives(b, sRef[0], sRef[1]);
}

// Writes into the scratch arrays of b and returns pointers to them. A second direct evaluation on
// the same b, also through another method, changes what an earlier result points to, so callers
// consume the derivatives before evaluating again.
template<class PhysDim, class Topology>
typename ElementXFieldAreaBase<PhysDim, Topology>::Derivatives
ElementXFieldAreaBase<PhysDim, Topology>::derivatives(const BasisPart& b, const Real& s, const Real& t)
{
  b.basis_->evalBasisDerivative(s, t, b.edgeSign_, b.phis_.data(), b.phit_.data(), b.nDOF_);
  return {b.phis_.data(), b.phit_.data()};
}

template<class PhysDim, class Topology>
const Real*
ElementXFieldAreaBase<PhysDim, Topology>::values(const QuadraturePoint<TopoD2>& point) const
{
  return this->pointValues(point);
}

template<class PhysDim, class Topology>
const Real*
ElementXFieldAreaBase<PhysDim, Topology>::values(const QuadratureCellTracePoint<TopoD2>& point) const
{
  return this->pointValues(point);
}

template<class PhysDim, class Topology>
const Real*
ElementXFieldAreaBase<PhysDim, Topology>::values(const Real& s, const Real& t) const
{
  return this->freeValues(RefCoordType({s, t}));
}

// Coordinates, Jacobians, area elements, second derivatives -------------------------------

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::coordinatesFrom(const Real* phi, VectorX& X) const
{
  // The coordinates overloads all end here and differ only in how they obtain phi, which must hold
  // one value for each of the nDOF_ degrees of freedom.
  ElementDetail::dofSum(phi, DOF_.data(), nDOF_, X);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::coordinates(const QuadraturePoint<TopoD2>& point, VectorX& X) const
{
  coordinatesFrom(values(point), X);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::coordinates(const QuadratureCellTracePoint<TopoD2>& point, VectorX& X) const
{
  coordinatesFrom(values(point), X);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::coordinates(const RefCoordType& sRef, VectorX& X) const
{
  coordinatesFrom(values(sRef[0], sRef[1]), X);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::coordinates(const Real& s, const Real& t, VectorX& X) const
{
  coordinatesFrom(values(s, t), X);
}

// Row d is a physical coordinate; column 0 is its s derivative and column 1 its t derivative. DOFs
// (0, 0), (2, 0), (0, 3) with phis = (-1, 1, 0) and phit = (-1, 0, 1) give J = diag(2, 3).
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::jacobian(const Real* phis, const Real* phit, JacobianType& J) const
{
  // The loop accumulates, so whatever the caller left in J must be cleared first.
  J = 0;
  for (int k = 0; k < nDOF_; k++)
    for (int d = 0; d < D; d++)
    {
      J(d, 0) += phis[k]*DOF_[k][d];
      J(d, 1) += phit[k]*DOF_[k][d];
    }
}

// Can be served from the cell cache, whereas the overloads taking coordinates evaluate the basis
// afresh and overwrite the scratch arrays.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::jacobian(const QuadraturePoint<TopoD2>& point, JacobianType& J) const
{
  const Derivatives g = derivatives(*this, point);
  jacobian(g.s, g.t, J);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::jacobian(const RefCoordType& sRef, JacobianType& J) const
{
  jacobian(sRef[0], sRef[1], J);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::jacobian(const Real& s, const Real& t, JacobianType& J) const
{
  const Derivatives g = derivatives(*this, s, t);
  jacobian(g.s, g.t, J);
}

// Takes the reference centroid as the representative point; this describes the whole element only
// when the map is affine.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::jacobian(JacobianType& J) const
{
  jacobian(Topology::refCentroid, J);
}

template<class PhysDim, class Topology>
Real
ElementXFieldAreaBase<PhysDim, Topology>::jacobianDeterminant(const JacobianType& J) const
{
  // Not the bare determinant: Shape::refArea is already multiplied in, so J = diag(2, 3) gives 6
  // times refArea. In the plane the sign of the determinant survives; on a surface the measure is
  // a length and has none.
  return ElementXFieldAreaDetail::measure(J)*Shape::refArea;
}

template<class PhysDim, class Topology>
Real
ElementXFieldAreaBase<PhysDim, Topology>::jacobianDeterminant(const QuadraturePoint<TopoD2>& point) const
{
  JacobianType J;
  jacobian(point, J);
  return jacobianDeterminant(J);
}

template<class PhysDim, class Topology>
Real
ElementXFieldAreaBase<PhysDim, Topology>::jacobianDeterminant(const Real& s, const Real& t) const
{
  JacobianType J;
  jacobian(s, t, J);
  return jacobianDeterminant(J);
}

// The value at the reference centroid, which is not an average over a curved element.
template<class PhysDim, class Topology>
Real
ElementXFieldAreaBase<PhysDim, Topology>::jacobianDeterminant() const
{
  return jacobianDeterminant(Topology::refCentroid[0], Topology::refCentroid[1]);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::hessian(const RefCoordType& sRef, TensorSymHessian& H) const
{
  hessian(sRef[0], sRef[1], H);
}

// Fills one symmetric tensor for each physical coordinate, H[d] holding the (s, t) second
// derivatives of coordinate d. It overwrites phiss_, phist_ and phitt_ but leaves phis_ and phit_
// alone, so first derivatives obtained earlier remain usable.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::hessian(const Real& s, const Real& t, TensorSymHessian& H) const
{
  basis_->evalBasisHessianDerivative(s, t, edgeSign_, this->phiss_.data(), this->phist_.data(), this->phitt_.data(),
                                     nDOF_);
  // Cleared before the sums below add to it.
  for (int d = 0; d < D; d++)
    H[d] = 0;
  for (int k = 0; k < nDOF_; k++)
    for (int d = 0; d < D; d++)
    {
      const Real c = DOF_[k][d];
      H[d](0, 0) += this->phiss_[k]*c;
      H[d](1, 0) += this->phist_[k]*c;
      H[d](1, 1) += this->phitt_[k]*c;
    }
}

// Gradients -------------------------------------------------------------------------------

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalReferenceCoordinateGradient(const Real* phis, const Real* phit,
                                                                          VectorX& sgrad, VectorX& tgrad) const
{
  // The shape of J selects the inversion: cofactors in the plane, the metric solve on a surface.
  // The other overloads of this method end here with derivatives from a cache or a direct
  // evaluation.
  JacobianType J;
  jacobian(phis, phit, J);
  ElementXFieldAreaDetail::referenceGradients(J, sgrad, tgrad);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalReferenceCoordinateGradient(const QuadraturePoint<TopoD2>& point,
                                                                          VectorX& sgrad, VectorX& tgrad) const
{
  const Derivatives g = derivatives(*this, point);
  evalReferenceCoordinateGradient(g.s, g.t, sgrad, tgrad);
}

// Used for points on an element's edge; cached derivatives are taken from the trace cache.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD2>& point,
                                                                          VectorX& sgrad, VectorX& tgrad) const
{
  const Derivatives g = derivatives(*this, point);
  evalReferenceCoordinateGradient(g.s, g.t, sgrad, tgrad);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalReferenceCoordinateGradient(const RefCoordType& sRef,
                                                                          VectorX& sgrad, VectorX& tgrad) const
{
  evalReferenceCoordinateGradient(sRef[0], sRef[1], sgrad, tgrad);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalReferenceCoordinateGradient(const Real& s, const Real& t,
                                                                          VectorX& sgrad, VectorX& tgrad) const
{
  // g refers to this element's scratch arrays and is consumed by the next call.
  const Derivatives g = derivatives(*this, s, t);
  evalReferenceCoordinateGradient(g.s, g.t, sgrad, tgrad);
}

// The chain rule, with the same sgrad and tgrad for each function: sgrad = (0.5, 0), tgrad = (0,
// 0.25), phis = -1 and phit = -1 give the gradient (-0.5, -0.25). The output array must have room
// for nphi vectors.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::gradientsFrom(const VectorX& sgrad, const VectorX& tgrad, const Real* phis,
                                                        const Real* phit, VectorX* gradphi, int nphi) const
{
  for (int k = 0; k < nphi; k++)
    for (int d = 0; d < D; d++)
      gradphi[k][d] = phis[k]*sgrad[d] + phit[k]*tgrad[d];
}

// The geometry first, so that a singular surface leaves the field basis untouched.
template<class PhysDim, class Topology>
template<class RefCoord>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalBasisGradientAt(const RefCoord& point, const BasisPart& fldElem,
                                                              VectorX* gradphi, int nphi) const
{
  const int nBasis = fldElem.nDOF_;
  // The caller states the length of gradphi, and it has to match the field basis exactly, not just
  // be large enough.
  VARN_ASSERT(nphi == nBasis);
  // These are values, not pointers into scratch arrays, so they survive the evaluation of the
  // field basis even when fldElem is this very element.
  VectorX sgrad, tgrad;
  evalReferenceCoordinateGradient(point, sgrad, tgrad);
  const Derivatives f = derivatives(fldElem, point);
  gradientsFrom(sgrad, tgrad, f.s, f.t, gradphi, nphi);
}

// The point type passed on decides the source of both geometry and field derivatives: cell cache,
// trace cache or direct evaluation. The two overloads below differ in nothing else.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalBasisGradient(const QuadraturePoint<TopoD2>& point,
                                                            const BasisPart& fldElem, VectorX* gradphi, int nphi) const
{
  evalBasisGradientAt(point, fldElem, gradphi, nphi);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalBasisGradient(const QuadratureCellTracePoint<TopoD2>& point,
                                                            const BasisPart& fldElem, VectorX* gradphi, int nphi) const
{
  evalBasisGradientAt(point, fldElem, gradphi, nphi);
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalBasisGradient(const RefCoordType& sRef,
                                                            const BasisPart& fldElem, VectorX* gradphi, int nphi) const
{
  evalBasisGradientAt(sRef, fldElem, gradphi, nphi);
}

// Takes field derivatives that are already computed, so only the geometry is evaluated here. It is
// evaluated at dphi.ref, which must be the point the stored derivatives belong to, or the two
// factors of the chain rule would not match.
template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::evalBasisGradient(const BasisPointDerivative<2>& dphi,
                                                            VectorX* gradphi, int nphi) const
{
  VARN_ASSERT(nphi == dphi.size());
  VectorX sgrad, tgrad;
  evalReferenceCoordinateGradient(dphi.ref[0], dphi.ref[1], sgrad, tgrad);
  gradientsFrom(sgrad, tgrad, dphi.dphi[0].data(), dphi.dphi[1].data(), gradphi, nphi);
}

// Bounding box and dump -------------------------------------------------------------------

template<class PhysDim, class Topology>
BoundingBox<PhysDim>
ElementXFieldAreaBase<PhysDim, Topology>::boundingBox() const
{
  BoundingBox<PhysDim> box;
  // The corners: the vertex DOFs of a basis that has them, evaluated where the basis has
  // none (Legendre and order-0 bases, whose DOFs are no positions).
  static const Real corners[4][2] = {{0, 0}, {1, 0}, {Topology::NNode == 3 ? 0.0 : 1.0, 1}, {0, 1}};
  // A triangle reads the first three rows, (0, 0), (1, 0) and (0, 1), and never reaches the
  // fourth; a quadrilateral reads (0, 0), (1, 0), (1, 1) and (0, 1).
  for (int v = 0; v < Topology::NNode; v++)
  {
    // Relies on the first NNode entries of DOF_ being the vertices whenever the basis has node
    // functions.
    if (basis_->nBasisNode() > 0)
      box.setBound(DOF_[v]);
    else
    {
      VectorX X;
      coordinates(corners[v][0], corners[v][1], X);
      box.setBound(X);
    }
  }
  // Up to order 1 the edges are straight and the corners bound the element; above that it can
  // reach past them. The downcast requires this object to be the base of an ElementXField of the
  // same dimension and topology, and the overload for PhysDim picks edge or face samples.
  if (basis_->order() > 1)
    AddTracePoints(static_cast<const ElementXField<PhysDim, TopoD2, Topology>&>(*this), box);
  return box;
}

template<class PhysDim, class Topology>
void
ElementXFieldAreaBase<PhysDim, Topology>::dumpTecplot(std::ostream& out) const
{
  // Order 1 is the sole case that passes 0; order 0 passes 4 just as the curved orders do.
  const ReferenceElementMesh<Topology> mesh(order_ == 1 ? 0 : 4);
  out << std::endl;
  // The header names D coordinates, matching the length of the vectors the zone callback returns.
  writeTecplotVariables(out, D);
  // The callback maps a reference point of the mesh to physical space through coordinates, so a
  // curved element is written with its actual shape and not as straight lines between its
  // vertices.
  writeTecplotZone(out, mesh, [this](const RefCoordType& sRef)
  {
    VectorX X;
    coordinates(sRef[0], sRef[1], X);
    return X;
  });
}

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_IMPL_H
