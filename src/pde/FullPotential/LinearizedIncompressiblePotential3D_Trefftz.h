// The Trefftz-plane functionals of the potential flow on the wake grid and their
// derivatives with respect to the potential DOFs. Along the boundary frames of the grid
// (the lines where a wake sheet meets the downstream far-field face) they integrate
// either a far-field force component, from the Kutta-Joukowski relation with the
// potential jump across the sheet as circulation, or the induced drag, one half of the
// line integral of the potential times its normal derivative on both sides of the sheet.
//
// Contract:
// - IntegrandBoundaryFrame3D_LIP_Trefftz<Force, Tg> selects the quantity
//   (TrefftzPlaneForce, TrefftzInducedDrag) and carries its data: a reference to the PDE
//   (which must outlive it), the force direction (force only, any length, only its part
//   normal to the local undisturbed velocity counts) and its own copy of the frame-group
//   list. Tg is double or SurrealS<6> (derivatives with respect to what the caller seeded
//   into the PDE's flight data and the direction; the potential stays double).
// - FunctionalTrefftz::integrate(fcn, xfld, qfld, quadratureorder, ngroup, functional)
//   adds the integral over every line of every listed frame group to functional;
//   JacobianFunctionalTrefftz<SurrealS<1>>::integrate(..., jac) adds the derivative of
//   that integral with respect to each potential DOF of the cells on both sides of the
//   frames' faces to jac[DOF]. Neither clears its result. quadratureorder is indexed by
//   frame-group number and holds ngroup entries.
// - Checks: "&qfld.getXField() == &xfld", "ngroup == xfld.nBoundaryFrameGroups()"
//   (AssertionException), the range tests of the frame and group accessors, and the
//   topology tests with their DeveloperException texts ("Error in
//   FunctionalTrefftz::TraceTopology: unknown trace topology\n", "Error in
//   FunctionalBoundaryTrace_tovLG<TopoD3>::LeftTopology: unknown cell topology\n", and
//   the same with RightTopology). The Jacobian refuses a DOF outside jac
//   ("(map[j] >= 0) && (map[j] < jac.m())") before it adds anything of that line.
// - A point where the undisturbed velocity vanishes, or where the force direction (force)
//   or the face normal (drag) is parallel to it within a relative 1e-10, has no defined
//   integrand: RuntimeException naming the point (TrefftzException texts below).
// - On failure what was added for earlier line elements stays. Single-threaded; reads
//   the grid, the field and the PDE only.
#ifndef VARN_PDE_FULLPOTENTIAL_LINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_TREFFTZ_H
#define VARN_PDE_FULLPOTENTIAL_LINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_TREFFTZ_H

#include <cmath>
#include <typeinfo>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldLine.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Field.h"
#include "Field/FieldAssociativity.h"
#include "Field/XField3D_Wake.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadraturePoint.h"
#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

// The quantities.
class TrefftzPlaneForce {};
class TrefftzInducedDrag {};

namespace TrefftzDetail
{

// Below this fraction of its own length a projected direction counts as parallel to the
// undisturbed velocity.
constexpr Real parallelTolerance = 1e-10;

inline Real valueOf(const Real& x) { return x; }
template <int N>
inline Real valueOf(const SurrealS<N>& x) { return x.value(); }

// What the integrands read at one point of a frame line: the line's point and unit
// tangent, the face's unit normal, the point in both cells with their geometry, and the
// gradient scratch of the two cells (sized once per frame group).
template <class TopologyCell>
struct FramePoint
{
  typedef DLA::VectorS<3, Real> VectorX;
  typedef ElementXField<PhysD3, TopoD3, TopologyCell> ElementXFieldCell;

  FramePoint(const ElementXFieldCell& xL, const ElementXFieldCell& xR, int nDOFL, int nDOFR)
    : xfldElemL(xL), xfldElemR(xR), gradphiL(nDOFL), gradphiR(nDOFR) {}

  VectorX X, t, n;
  QuadratureCellTracePoint<TopoD3> sL, sR;
  const ElementXFieldCell& xfldElemL;
  const ElementXFieldCell& xfldElemR;
  std::vector<VectorX> gradphiL, gradphiR;
};

// The undisturbed velocity V at X, its length and direction; refuses V = 0.
template <class Tg, class PDE>
void velocity(const PDE& pde, const DLA::VectorS<3, Real>& X, DLA::VectorS<3, Tg>& Vhat, Tg& magV)
{
  const DLA::VectorS<3, Tg> V = pde.freestream(X[0], X[1], X[2]);
  using std::sqrt;
  magV = sqrt(DLA::dot(V, V));
  if (!(valueOf(magV) > 0))
    VARN_RUNTIME_EXCEPTION("Trefftz-plane integrand: the undisturbed velocity is zero at (%g, %g, %g)", X[0], X[1],
                           X[2]);
  for (int i = 0; i < 3; i++)
    Vhat[i] = V[i]/magV;
}

// a - (a . Vhat) Vhat normalised; refuses a projection shorter than the tolerance times
// |a| (what names a).
template <class Tg, class Ta>
DLA::VectorS<3, Tg> normalToVelocity(const DLA::VectorS<3, Ta>& a, const DLA::VectorS<3, Tg>& Vhat,
                                     const DLA::VectorS<3, Real>& X, const char* what)
{
  const Tg aV = DLA::dot(a, Vhat);
  DLA::VectorS<3, Tg> perp;
  for (int i = 0; i < 3; i++)
    perp[i] = a[i] - aV*Vhat[i];
  using std::sqrt;
  const Tg magPerp = sqrt(DLA::dot(perp, perp));
  const Real magA = std::sqrt(valueOf(DLA::dot(a, a)));
  if (!(valueOf(magPerp) > parallelTolerance*magA))
    VARN_RUNTIME_EXCEPTION("Trefftz-plane integrand: the %s is parallel to the undisturbed velocity at (%g, %g, %g)",
                           what, X[0], X[1], X[2]);
  for (int i = 0; i < 3; i++)
    perp[i] = perp[i]/magPerp;
  return perp;
}

} // namespace TrefftzDetail

template <class Force, class Tg>
class IntegrandBoundaryFrame3D_LIP_Trefftz;

// The force component along direction_: I = |V| (phiR - phiL) ((e x Vhat) . t), e the
// direction made normal to the undisturbed velocity V and normalised, t the line's unit
// tangent.
template <class Tg>
class IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Tg>
{
public:
  typedef PDELinearizedIncompressiblePotential3D<Tg> PDE;

  IntegrandBoundaryFrame3D_LIP_Trefftz(const PDE& pde, const DLA::VectorS<3, Tg>& direction,
                                       const std::vector<int>& frameGroups)
    : pde_(pde), direction_(direction), frameGroups_(frameGroups) {}

  const std::vector<int>& frameGroups() const { return frameGroups_; }

  template <class Tq, class TopologyCell>
  typename DLA::PromoteNumber<Tg, Tq>::type operator()(const TrefftzDetail::FramePoint<TopologyCell>& P,
                                                        const Element<Tq, TopoD3, TopologyCell>& qfldElemL,
                                                        const Element<Tq, TopoD3, TopologyCell>& qfldElemR) const
  {
    Tq phiL, phiR;
    qfldElemL.eval(P.sL, phiL);
    qfldElemR.eval(P.sR, phiR);
    DLA::VectorS<3, Tg> Vhat;
    Tg magV;
    TrefftzDetail::velocity(pde_, P.X, Vhat, magV);
    const DLA::VectorS<3, Tg> e = TrefftzDetail::normalToVelocity(direction_, Vhat, P.X, "force direction");
    const Tg c = magV*DLA::dot(DLA::cross(e, Vhat), P.t);
    const Tq jump = phiR - phiL;
    return c*jump;
  }

private:
  const PDE& pde_;
  const DLA::VectorS<3, Tg> direction_;
  const std::vector<int> frameGroups_;
};

// The induced drag: I = 0.5 (phiL (n . grad phiL) - phiR (n . grad phiR)), n the face
// normal made normal to the undisturbed velocity (taken at the left cell's point) and
// normalised.
template <class Tg>
class IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Tg>
{
public:
  typedef PDELinearizedIncompressiblePotential3D<Tg> PDE;

  IntegrandBoundaryFrame3D_LIP_Trefftz(const std::vector<int>& frameGroups, const PDE& pde)
    : frameGroups_(frameGroups), pde_(pde) {}

  const std::vector<int>& frameGroups() const { return frameGroups_; }

  template <class Tq, class TopologyCell>
  typename DLA::PromoteNumber<Tg, Tq>::type operator()(TrefftzDetail::FramePoint<TopologyCell>& P,
                                                        const Element<Tq, TopoD3, TopologyCell>& qfldElemL,
                                                        const Element<Tq, TopoD3, TopologyCell>& qfldElemR) const
  {
    typedef typename DLA::PromoteNumber<Tg, Tq>::type Ti;
    DLA::VectorS<3, Real> X;
    P.xfldElemL.coordinates(P.sL, X);
    Tq phiL, phiR;
    DLA::VectorS<3, Tq> gradL, gradR;
    side(P.xfldElemL, qfldElemL, P.sL, P.gradphiL, phiL, gradL);
    side(P.xfldElemR, qfldElemR, P.sR, P.gradphiR, phiR, gradR);
    DLA::VectorS<3, Tg> Vhat;
    Tg magV;
    TrefftzDetail::velocity(pde_, X, Vhat, magV);
    const DLA::VectorS<3, Tg> nhat = TrefftzDetail::normalToVelocity(P.n, Vhat, X, "face normal");
    const Ti left = phiL*DLA::dot(nhat, gradL);
    const Ti right = phiR*DLA::dot(nhat, gradR);
    return 0.5*(left - right);
  }

private:
  // The potential and its physical gradient of one side at s.
  template <class Tq, class TopologyCell>
  static void side(const ElementXField<PhysD3, TopoD3, TopologyCell>& xfldElem,
                   const Element<Tq, TopoD3, TopologyCell>& qfldElem, const QuadratureCellTracePoint<TopoD3>& s,
                   std::vector<DLA::VectorS<3, Real>>& gradphi, Tq& phi, DLA::VectorS<3, Tq>& grad)
  {
    const int n = qfldElem.nDOF();
    qfldElem.eval(s, phi);
    xfldElem.evalBasisGradient(s, qfldElem, gradphi.data(), n);
    qfldElem.evalFromBasis(gradphi.data(), n, grad);
  }

  const std::vector<int> frameGroups_;
  const PDE& pde_;
};

namespace TrefftzDetail
{

// The line-quadrature point s of frame line xLine in the face (cFrame), the face's unit
// normal there, and the point in the left (cL) and right (cR) cells; returns |dX/ds|.
template <class TopologyTrace, class TopologyCell>
Real locate(const ElementXField<PhysD3, TopoD1, Line>& xLine, const ElementXField<PhysD3, TopoD2, TopologyTrace>& xFace,
            const CanonicalTraceToCell& cFrame, const CanonicalTraceToCell& cL, const CanonicalTraceToCell& cR,
            const QuadraturePoint<TopoD1>& s, FramePoint<TopologyCell>& P)
{
  xLine.coordinates(s, P.X);
  xLine.unitTangent(s, P.t);
  // Free points from here on: the line rule's tables do not hold face or cell values.
  QuadraturePoint<TopoD2> sF;
  TraceToCellRefCoord<Line, TopoD2, TopologyTrace>::eval(cFrame, s.ref, sF.ref);
  xFace.unitNormal(sF.ref, P.n);
  TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyCell>::eval(cL, sF, P.sL);
  TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyCell>::eval(cR, sF, P.sR);
  return xLine.jacobianDeterminant(s);
}

} // namespace TrefftzDetail

// The walk shared by the functional and its Jacobian: the checks, the frame groups in
// list order, the topology tests of their face groups and cells, then the element loop
// of Derived (Derived::elementLoop<TopologyTrace, TopologyCell>) with Result the value or
// the derivative vector.
template <class Derived>
class TrefftzFrameTraversal
{
public:
  typedef XField3D_Wake::FieldFrameGroupType FrameGroup;
  typedef Field<PhysD3, TopoD3, double> QField;

  template <class Integrand, class Result>
  static void integrate(const Integrand& fcn, const XField3D_Wake& xfld, const QField& qfld,
                        const int* quadratureorder, int ngroup, Result& result)
  {
    VARN_ASSERT(&qfld.getXField() == &xfld);
    VARN_ASSERT(ngroup == xfld.nBoundaryFrameGroups());
    for (const int g : fcn.frameGroups())
    {
      const FrameGroup& frameGroup = xfld.getBoundaryFrameGroup(g);
      Derived::TraceTopology(fcn, frameGroup, xfld, qfld, quadratureorder[g], result);
    }
  }

  template <class Integrand, class Result>
  static void TraceTopology(const Integrand& fcn, const FrameGroup& frameGroup, const XField3D_Wake& xfld,
                            const QField& qfld, int quadratureorder, Result& result)
  {
    const int group = frameGroup.getGroupLeft();
    const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
    if (topology == typeid(Triangle))
      Derived::LeftTopology_Triangle(fcn, frameGroup, xfld.getBoundaryTraceGroup<Triangle>(group), qfld,
                                     quadratureorder, result);
    else if (topology == typeid(Quad))
      Derived::LeftTopology_Quad(fcn, frameGroup, xfld.getBoundaryTraceGroup<Quad>(group), qfld, quadratureorder,
                                 result);
    else
      VARN_DEVELOPER_EXCEPTION("Error in FunctionalTrefftz::TraceTopology: unknown trace topology\n");
  }

  template <class Integrand, class Result>
  static void LeftTopology_Triangle(const Integrand& fcn, const FrameGroup& frameGroup,
                                    const XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle>& traceGroup,
                                    const QField& qfld, int quadratureorder, Result& result)
  {
    leftTopology<Tet>(traceGroup, qfld);
    Derived::template RightTopology_Triangle<Tet>(fcn, frameGroup, traceGroup, qfld, quadratureorder, result);
  }

  template <class Integrand, class Result>
  static void LeftTopology_Quad(const Integrand& fcn, const FrameGroup& frameGroup,
                                const XField<PhysD3, TopoD3>::FieldTraceGroupType<Quad>& traceGroup,
                                const QField& qfld, int quadratureorder, Result& result)
  {
    leftTopology<Hex>(traceGroup, qfld);
    Derived::template RightTopology_Quad<Hex>(fcn, frameGroup, traceGroup, qfld, quadratureorder, result);
  }

  template <class TopologyCellL, class Integrand, class Result>
  static void RightTopology_Triangle(const Integrand& fcn, const FrameGroup& frameGroup,
                                     const XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle>& traceGroup,
                                     const QField& qfld, int quadratureorder, Result& result)
  {
    rightTopology<Triangle, TopologyCellL>(fcn, frameGroup, traceGroup, qfld, quadratureorder, result);
  }

  template <class TopologyCellL, class Integrand, class Result>
  static void RightTopology_Quad(const Integrand& fcn, const FrameGroup& frameGroup,
                                 const XField<PhysD3, TopoD3>::FieldTraceGroupType<Quad>& traceGroup,
                                 const QField& qfld, int quadratureorder, Result& result)
  {
    rightTopology<Quad, TopologyCellL>(fcn, frameGroup, traceGroup, qfld, quadratureorder, result);
  }

private:
  template <class TopologyCell, class TraceGroup>
  static void leftTopology(const TraceGroup& traceGroup, const QField& qfld)
  {
    if (!(qfld.getCellGroupBase(traceGroup.getGroupLeft()).topoTypeID() == typeid(TopologyCell)))
      VARN_DEVELOPER_EXCEPTION("Error in FunctionalBoundaryTrace_tovLG<TopoD3>::LeftTopology: unknown cell topology\n");
  }

  template <class TopologyTrace, class TopologyCell, class Integrand, class Result>
  static void rightTopology(const Integrand& fcn, const FrameGroup& frameGroup,
                            const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& traceGroup,
                            const QField& qfld, int quadratureorder, Result& result)
  {
    const int groupL = traceGroup.getGroupLeft();
    const int groupR = traceGroup.getGroupRight();
    if (!(qfld.getCellGroupBase(groupR).topoTypeID() == typeid(TopologyCell)))
      VARN_DEVELOPER_EXCEPTION(
        "Error in FunctionalBoundaryTrace_tovLG<TopoD3>::RightTopology: unknown cell topology\n");
    const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
    const auto& qfldCellR = qfld.template getCellGroupGlobal<TopologyCell>(groupR);
    const auto& xfldCellR = xfld.template getCellGroup<TopologyCell>(groupR);
    const auto& qfldCellL = qfld.template getCellGroupGlobal<TopologyCell>(groupL);
    const auto& xfldCellL = xfld.template getCellGroup<TopologyCell>(groupL);
    Derived::template elementLoop<TopologyTrace, TopologyCell>(fcn, frameGroup, traceGroup, xfldCellL, qfldCellL,
                                                               xfldCellR, qfldCellR, quadratureorder, result);
  }
};

// The functional: functional += the sum over the lines of sum_s w |dX/ds| I.
class FunctionalTrefftz : public TrefftzFrameTraversal<FunctionalTrefftz>
{
  friend class TrefftzFrameTraversal<FunctionalTrefftz>;

  template <class TopologyTrace, class TopologyCell, class Integrand, class Tg>
  static void elementLoop(const Integrand& fcn, const FrameGroup& frameGroup,
                          const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& traceGroup,
                          const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCellL,
                          const QField::FieldCellGroupType<TopologyCell>& qfldCellL,
                          const XField<PhysD3, TopoD3>::FieldCellGroupType<TopologyCell>& xfldCellR,
                          const QField::FieldCellGroupType<TopologyCell>& qfldCellR, int quadratureorder,
                          Tg& functional)
  {
    ElementXField<PhysD3, TopoD3, TopologyCell> xfldElemL(xfldCellL.basis()), xfldElemR(xfldCellR.basis());
    Element<double, TopoD3, TopologyCell> qfldElemL(qfldCellL.basis()), qfldElemR(qfldCellR.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(traceGroup.basis());
    ElementXField<PhysD3, TopoD1, Line> xfldElemFrame(frameGroup.basis());
    const QuadratureLine quadrature(quadratureorder);
    TrefftzDetail::FramePoint<TopologyCell> P(xfldElemL, xfldElemR, qfldElemL.nDOF(), qfldElemR.nDOF());

    for (int elem = 0; elem < frameGroup.nElem(); elem++)
    {
      frameGroup.getElement(xfldElemFrame, elem);
      const int face = frameGroup.getElementLeft(elem);
      const CanonicalTraceToCell cFrame = frameGroup.getCanonicalTraceLeft(elem);
      traceGroup.getElement(xfldElemTrace, face);
      const CanonicalTraceToCell cL = traceGroup.getCanonicalTraceLeft(face);
      const CanonicalTraceToCell cR = traceGroup.getCanonicalTraceRight(face);
      const int elemL = traceGroup.getElementLeft(face);
      const int elemR = traceGroup.getElementRight(face);
      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldCellR.getElement(xfldElemR, elemR);
      qfldCellR.getElement(qfldElemR, elemR);

      Tg sum = 0;
      for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
      {
        const Real w = quadrature.weight(iquad);
        const Real dJ = TrefftzDetail::locate(xfldElemFrame, xfldElemTrace, cFrame, cL, cR,
                                              quadrature.quadraturePoint(iquad), P);
        sum += (w*dJ)*fcn(P, qfldElemL, qfldElemR);
      }
      functional += sum;
    }
  }
};

// The derivative of the functional with respect to each potential DOF: one forward pass
// per DOF of the line's two cells, the left cell's DOFs first.
template <class Surreal>
class JacobianFunctionalTrefftz : public TrefftzFrameTraversal<JacobianFunctionalTrefftz<Surreal>>
{
  typedef TrefftzFrameTraversal<JacobianFunctionalTrefftz<Surreal>> BaseType;
  friend BaseType;
  typedef typename BaseType::FrameGroup FrameGroup;
  typedef typename BaseType::QField QField;
  template <class Topology> using XCellGroup = XField<PhysD3, TopoD3>::FieldCellGroupType<Topology>;
  template <class Topology> using QCellGroup = typename QField::template FieldCellGroupType<Topology>;

public:
  template <class Integrand>
  static void integrateTriangle(const Integrand& fcn, const FrameGroup& frameGroup,
                                const XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle>& traceGroup,
                                const XCellGroup<Tet>& xfldCellL, const QCellGroup<Tet>& qfldCellL,
                                const XCellGroup<Tet>& xfldCellR, const QCellGroup<Tet>& qfldCellR,
                                int quadratureorder, SLA::SparseVector<double>& jac)
  {
    elementLoop<Triangle, Tet>(fcn, frameGroup, traceGroup, xfldCellL, qfldCellL, xfldCellR, qfldCellR,
                               quadratureorder, jac);
  }

  template <class Integrand>
  static void integrateQuad(const Integrand& fcn, const FrameGroup& frameGroup,
                            const XField<PhysD3, TopoD3>::FieldTraceGroupType<Quad>& traceGroup,
                            const XCellGroup<Hex>& xfldCellL, const QCellGroup<Hex>& qfldCellL,
                            const XCellGroup<Hex>& xfldCellR, const QCellGroup<Hex>& qfldCellR,
                            int quadratureorder, SLA::SparseVector<double>& jac)
  {
    elementLoop<Quad, Hex>(fcn, frameGroup, traceGroup, xfldCellL, qfldCellL, xfldCellR, qfldCellR, quadratureorder,
                           jac);
  }

private:
  template <class TopologyTrace, class TopologyCell, class Integrand>
  static void elementLoop(const Integrand& fcn, const FrameGroup& frameGroup,
                          const XField<PhysD3, TopoD3>::FieldTraceGroupType<TopologyTrace>& traceGroup,
                          const XCellGroup<TopologyCell>& xfldCellL, const QCellGroup<TopologyCell>& qfldCellL,
                          const XCellGroup<TopologyCell>& xfldCellR, const QCellGroup<TopologyCell>& qfldCellR,
                          int quadratureorder, SLA::SparseVector<double>& jac)
  {
    ElementXField<PhysD3, TopoD3, TopologyCell> xfldElemL(xfldCellL.basis()), xfldElemR(xfldCellR.basis());
    Element<Surreal, TopoD3, TopologyCell> qfldElemL(qfldCellL.basis()), qfldElemR(qfldCellR.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(traceGroup.basis());
    ElementXField<PhysD3, TopoD1, Line> xfldElemFrame(frameGroup.basis());
    const QuadratureLine quadrature(quadratureorder);
    const int nDOFL = qfldElemL.nDOF(), nDOFR = qfldElemR.nDOF();
    DLA::VectorD<double> jacL(nDOFL), jacR(nDOFR);
    std::vector<int> mapL(nDOFL), mapR(nDOFR);
    TrefftzDetail::FramePoint<TopologyCell> P(xfldElemL, xfldElemR, nDOFL, nDOFR);

    if (frameGroup.nElem() == 0)
      return;
    for (int elem = 0; elem < frameGroup.nElem(); elem++)
    {
      frameGroup.getElement(xfldElemFrame, elem);
      const int face = frameGroup.getElementLeft(elem);
      const CanonicalTraceToCell cFrame = frameGroup.getCanonicalTraceLeft(elem);
      traceGroup.getElement(xfldElemTrace, face);
      const CanonicalTraceToCell cL = traceGroup.getCanonicalTraceLeft(face);
      const CanonicalTraceToCell cR = traceGroup.getCanonicalTraceRight(face);
      const int elemL = traceGroup.getElementLeft(face);
      const int elemR = traceGroup.getElementRight(face);
      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldCellR.getElement(xfldElemR, elemR);
      qfldCellR.getElement(qfldElemR, elemR);

      for (int k = 0; k < nDOFL; k++)
        jacL[k] = 0;
      for (int k = 0; k < nDOFR; k++)
        jacR[k] = 0;
      for (int k = 0; k < nDOFL + nDOFR; k++)
      {
        Surreal& seeded = (k < nDOFL) ? qfldElemL.DOF(k) : qfldElemR.DOF(k - nDOFL);
        seeded.deriv(0) = 1;
        double sum = 0;
        for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
        {
          const Real w = quadrature.weight(iquad);
          const Real dJ = TrefftzDetail::locate(xfldElemFrame, xfldElemTrace, cFrame, cL, cR,
                                                quadrature.quadraturePoint(iquad), P);
          const Surreal I = fcn(P, qfldElemL, qfldElemR);
          sum += (w*dJ)*I.deriv(0);
        }
        seeded.deriv(0) = 0;
        if (k < nDOFL)
          jacL[k] += sum;
        else
          jacR[k - nDOFL] += sum;
      }

      qfldCellL.associativity(elemL).getGlobalMapping(mapL.data(), nDOFL);
      qfldCellR.associativity(elemR).getGlobalMapping(mapR.data(), nDOFR);
      checkMap(mapL, jac);
      checkMap(mapR, jac);
      for (int j = 0; j < nDOFL; j++)
        jac[mapL[j]] += jacL[j];
      for (int j = 0; j < nDOFR; j++)
        jac[mapR[j]] += jacR[j];
    }
  }

  // Every DOF of a cell must have its entry in jac.
  static void checkMap(const std::vector<int>& map, const SLA::SparseVector<double>& jac)
  {
    for (std::size_t j = 0; j < map.size(); j++)
      VARN_ASSERT((map[j] >= 0) && (map[j] < jac.m()));
  }
};

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_LINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_TREFFTZ_H
