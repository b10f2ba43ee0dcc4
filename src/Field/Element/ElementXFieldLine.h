// ElementXFieldLineBase<PhysDim>: the geometry of one line element, a curve X(s), s in
// [0, 1], in one to four physical dimensions (PhysD1 to PhysD4), X(s) = sum over the DOFs
// of phi_k(s) DOF_k in a line basis of any family and order. ElementXField<PhysDim,
// TopoD1, Line> is this class under the name grids and fields use; it adds nothing.
//
// Contract:
// - The element is an Element of VectorX values: the DOFs are physical coordinates, the
//   two node DOFs first (for bases that have them), then the interior DOFs. It owns them
//   and its scratch arrays; the basis and the cached tables are process-wide and shared;
//   a copy has its own DOFs and scratch arrays.
// - Points: a free coordinate (Real, RefCoordType, or a point of kind 1) evaluates the
//   basis into the scratch arrays, so one element serves one evaluation at a time; a rule
//   point of any other kind reads the cached record of its rule point and ignores its
//   coordinate; a cell-trace point of any other kind reads the record of its end (trace 0
//   is s = 1, trace 1 is s = 0). Forms on given derivative values read nDOF() of them and
//   touch no scratch array. Forms without a point work at s = 0.5. Nothing allocates but
//   boundingBox, dumpTecplot and the derivative-number gradient.
// - The mapping derivative X_s is summed over the nodes in node order from zero; no form
//   tests for degeneracy: where X_s vanishes, unit vectors, reference-coordinate
//   derivatives and gradients are NaN, lengths are 0, and nothing is raised.
// - Computed in every dimension: coordinates, boundingBox, dumpTecplot, unitTangent,
//   jacobianDeterminant and volume (|X_s|), tangent and jacobian (X_s), hessian (X_ss),
//   evalReferenceCoordinateGradient (X_s / |X_s|^2) and evalBasisGradient. In the plane
//   only: unitNormal and unitTangentGradient (declared for every dimension, defined for
//   PhysD2), and the derivative-number forms (instantiated for PhysD2 with 6 derivatives;
//   other uses include ElementXFieldLine_impl.h). On the line only: impliedMetric,
//   evalReferenceCoordinateHessian and evalBasisHessian; elsewhere they refuse before
//   evaluating anything: impliedMetric with DeveloperException
//   "ElementXFieldLineBase<PhysDn>::impliedMetric - Not implemented yet.",
//   evalReferenceCoordinateHessian with "Not yet implemented for manifolds.", and
//   evalBasisHessian with AssertionException "PhysDim::D == 1".
// - Basis-gradient and basis-Hessian checks, raised before anything is written:
//   "nphi == nBasis" (output count against the field basis's count) and, for a set of
//   derivatives, "nphi == dphi.size()".
// - The bounding box holds the two ends (the node DOFs, or the evaluated end points of a
//   basis without node DOFs) and, above order 1, the points of the line rule of order
//   2 order + 1; a curve bulging between those samples reaches beyond it.
// - dumpTecplot writes an empty line, "VARIABLES = " with the names X, Y, Z, T in quotes,
//   and one FE-POINT LINESEG zone over the reference mesh of level 0 (order 1) or 4
//   (any other order): each node's coordinates in scientific notation with 16 digits
//   (left set on the stream), each segment as its 1-based node numbers; every number is
//   followed by one blank and every line end flushes.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_H

#include <ostream>

#include "BasisFunction/BasisFunctionCategory.h"
#include "Field/Element/BoundingBox.h"
#include "Field/Element/ElementLine.h"
#include "Field/Element/ElementXField.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"

namespace VARN
{

template<class PhysDim>
class ElementXFieldLineBase : public Element<DLA::VectorS<PhysDim::D, Real>, TopoD1, Line>
{
public:
  static const int D = PhysDim::D;
  typedef DLA::VectorS<D, Real> VectorX;
  typedef DLA::VectorS<1, Real> RefCoordType;
  typedef DLA::MatrixSymS<D, Real> TensorSymX;
  // dX/ds as a D by 1 matrix.
  typedef DLA::MatrixS<D, 1, Real> JacobianType;
  typedef Element<VectorX, TopoD1, Line> BaseType;
  typedef ElementBasis<TopoD1, Line> ElementBasisType;

  // The element basis of the basis, then nDOF() coordinates (not set).
  explicit ElementXFieldLineBase(const BasisFunctionLineBase* basis) : BaseType(basis) {}
  // The basis of that order and family from the line factory (whose DeveloperException
  // passes when there is none); the order is the one given.
  ElementXFieldLineBase(int order, const BasisFunctionCategory& category);
  ElementXFieldLineBase(const ElementXFieldLineBase&) = default;
  ElementXFieldLineBase& operator=(const ElementXFieldLineBase&) = default;
  ~ElementXFieldLineBase() = default;

  void coordinates(const QuadraturePoint<TopoD1>& point, VectorX& X) const;
  void coordinates(const QuadratureCellTracePoint<TopoD1>& point, VectorX& X) const;
  VectorX coordinates(const RefCoordType& sRef) const;
  void coordinates(const RefCoordType& sRef, VectorX& X) const;
  VectorX coordinates(const Real& sRef) const;
  void coordinates(const Real& sRef, VectorX& X) const;

  BoundingBox<PhysDim> boundingBox() const;

  void dumpTecplot(std::ostream& out) const;

  // X_s / |X_s|.
  void unitTangent(const QuadraturePoint<TopoD1>& point, VectorX& t) const;
  void unitTangent(const QuadratureCellTracePoint<TopoD1>& point, VectorX& t) const;
  void unitTangent(const RefCoordType& sRef, VectorX& t) const;
  void unitTangent(const Real& sRef, VectorX& t) const;

  // |X_s|, never negative.
  Real volume(const QuadraturePoint<TopoD1>& point) const;
  Real volume(const RefCoordType& sRef) const;
  Real volume(const Real& sRef) const;
  Real volume() const;
  Real jacobianDeterminant(const Real* dphi) const;
  Real jacobianDeterminant(const QuadraturePoint<TopoD1>& point) const;
  Real jacobianDeterminant(const Real& sRef) const;
  Real jacobianDeterminant() const;

  // PhysD2: the unit tangent turned a quarter turn clockwise, (t_y, -t_x).
  void unitNormal(const Real& sRef, Real& nx, Real& ny) const;
  void unitNormal(const QuadraturePoint<TopoD1>& point, VectorX& N) const;
  void unitNormal(const Real* dphi, Real& nx, Real& ny) const;
  // PhysD2: the derivatives of both components of the unit tangent along x and along y.
  void unitTangentGradient(const Real& sRef, VectorX& dtdx, VectorX& dtdy) const;

  // (dphi_i/ds) X_s / |X_s|^2 for the nphi basis functions of fldElem, at a Real,
  // RefCoordType, QuadraturePoint<TopoD1> or QuadratureCellTracePoint<TopoD1>.
  template<class RefCoord>
  void evalBasisGradient(const RefCoord& sRef, const ElementBasisType& fldElem, VectorX* gradphi, int nphi) const;
  // From a set of derivatives of the element's own basis (the dphi of a cache record).
  void evalBasisGradient(const BasisPointDerivative<1>& dphi, VectorX* gradphi, int nphi) const;
  // At a coordinate carrying derivatives: the gradients with their derivatives; always
  // evaluated, never cached.
  template<int N>
  void evalBasisGradient(const SurrealS<N>& sRef, const ElementBasisType& fldElem,
                         DLA::VectorS<D, SurrealS<N>>* gradphi, int nphi) const;

  // X_s.
  void tangent(const Real* dphi, VectorX& Xs) const;
  void tangent(const QuadraturePoint<TopoD1>& point, VectorX& Xs) const;
  void tangent(const QuadratureCellTracePoint<TopoD1>& point, VectorX& Xs) const;
  void tangent(const RefCoordType& sRef, VectorX& Xs) const;
  void tangent(const Real& sRef, VectorX& Xs) const;
  void jacobian(const Real* dphi, JacobianType& J) const;
  void jacobian(const RefCoordType& sRef, JacobianType& J) const;
  void jacobian(const Real& sRef, JacobianType& J) const;
  void jacobian(JacobianType& J) const;

  // X_ss, always evaluated.
  void hessian(const RefCoordType& sRef, VectorX& Xss) const;
  void hessian(const Real& sRef, VectorX& Xss) const;

  // ds/dX = X_s / (X_s . X_s).
  void evalReferenceCoordinateGradient(const Real* dphi, VectorX& sX) const;
  void evalReferenceCoordinateGradient(const QuadraturePoint<TopoD1>& point, VectorX& sX) const;
  void evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD1>& point, VectorX& sX) const;
  void evalReferenceCoordinateGradient(const RefCoordType& sRef, VectorX& sX) const;
  void evalReferenceCoordinateGradient(const Real& sRef, VectorX& sX) const;
  // From nDOF() derivative numbers, one per node; the node coordinates carry none.
  template<int N>
  void evalReferenceCoordinateGradient(const SurrealS<N>* dphi, DLA::VectorS<D, SurrealS<N>>& sX) const;

  // PhysD1: d2s/dx2 = -x_ss / x_s^3.
  void evalReferenceCoordinateHessian(const Real& sRef, TensorSymX& sXX) const;

  // PhysD1: d2phi_i/dx2 for the nphi basis functions of fldElem, always evaluated at the
  // point's coordinate.
  void evalBasisHessian(const QuadraturePoint<TopoD1>& point, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;
  void evalBasisHessian(const RefCoordType& sRef, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;

  // PhysD1: M = 1 / (x_s T)^2 with the line's transform T = 1.
  void impliedMetric(const RefCoordType& sRef, TensorSymX& M) const;
  void impliedMetric(const Real& sRef, TensorSymX& M) const;
  void impliedMetric(TensorSymX& M) const;

protected:
  // The first derivatives of any element basis of a line at a point: evaluated into its
  // scratch array for free coordinates, read from its tables otherwise.
  static const Real* derivativesOf(const ElementBasisType& basis, const Real& s);
  static const Real* derivativesOf(const ElementBasisType& basis, const RefCoordType& sRef);
  static const Real* derivativesOf(const ElementBasisType& basis, const QuadraturePoint<TopoD1>& point);
  static const Real* derivativesOf(const ElementBasisType& basis, const QuadratureCellTracePoint<TopoD1>& point);

  // Xs = sum over the nodes of dphi_n X_n, from zero.
  void mappingDerivative(const Real* dphi, VectorX& Xs) const;
  template<class RefCoord>
  void unitTangentAt(const RefCoord& sRef, VectorX& t) const;

  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phi_;
  using BaseType::phis_;
  using BaseType::phiss_;
  using BaseType::cellCache_;
  using BaseType::traceCache_;
  using BaseType::DOF_;
};

template<class PhysDim>
template<class RefCoord>
void
ElementXFieldLineBase<PhysDim>::evalBasisGradient(const RefCoord& sRef, const ElementBasisType& fldElem,
                                                  VectorX* gradphi, int nphi) const
{
  const int nBasis = fldElem.nDOF();
  VARN_ASSERT(nphi == nBasis);

  // The geometry first, then the field, which may be this element itself.
  VectorX sX;
  evalReferenceCoordinateGradient(derivativesOf(*this, sRef), sX);
  const Real* dphi = derivativesOf(fldElem, sRef);
  for (int i = 0; i < nphi; i++)
    for (int d = 0; d < D; d++)
      gradphi[i][d] = dphi[i]*sX[d];
}

// Defined for PhysD2 alone.
template<> void ElementXFieldLineBase<PhysD2>::unitNormal(const Real& sRef, Real& nx, Real& ny) const;
template<> void ElementXFieldLineBase<PhysD2>::unitNormal(const QuadraturePoint<TopoD1>& point, VectorX& N) const;
template<> void ElementXFieldLineBase<PhysD2>::unitNormal(const Real* dphi, Real& nx, Real& ny) const;
template<> void ElementXFieldLineBase<PhysD2>::unitTangentGradient(const Real& sRef, VectorX& dtdx,
                                                                   VectorX& dtdy) const;

extern template class ElementXFieldLineBase<PhysD1>;
extern template class ElementXFieldLineBase<PhysD2>;
extern template class ElementXFieldLineBase<PhysD3>;
extern template class ElementXFieldLineBase<PhysD4>;

template<class PhysDim>
class ElementXField<PhysDim, TopoD1, Line> : public ElementXFieldLineBase<PhysDim>
{
public:
  using ElementXFieldLineBase<PhysDim>::ElementXFieldLineBase;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDLINE_H
