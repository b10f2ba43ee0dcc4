// The potential-flow solver's surface integrals over its force groups: the six outputs
// (forces along the axes, moments about the PDE's X0 along the axes) at one surface
// point together (LIPForcesAndMoments), their integrals in one pass, and their six
// derivatives with respect to the solution DOFs (the adjoint right-hand sides) in one
// pass.
//
// Contract:
//  - LIPForcesAndMoments<PDE>: J[k] is what OutputLIP3D_Force (k < 3) or
//    OutputLIP3D_Moment (k >= 3) of unit direction k % 3 gives at the point.
//  - lipSurfaceIntegrals<T>: the six integrals over forceGroups at the solution qfld,
//    rule order 4 on every face, in numbers of type T (double, or SurrealS<6> for a PDE
//    of SurrealS<6>). On a face whose cell, solution and face are linear, the normal, the
//    area factor and the solution's gradient are evaluated once for the face's points.
//  - lipSurfaceIntegralGradients: adds to gradients[k] (one entry per possessed DOF,
//    never cleared) the derivative of integral k with respect to each possessed DOF, the
//    same numbers, to round-off, as six passes of JacobianFunctionalBoundaryTrace_Galerkin
//    with the six outputs give. Each face's left-cell DOFs are seeded together, a few at
//    a time, so that one evaluation of the density serves all six outputs and several
//    DOFs. A gradient whose size is not the field's possessed DOFs raises the
//    AssertionException "qfld.nDOFpossessed() == gradients_[k]->m()".
#ifndef VARN_USERINTERFACES_LIPSURFACEINTEGRALS_H
#define VARN_USERINTERFACES_LIPSURFACEINTEGRALS_H

#include <array>
#include <vector>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Field/Field.h"
#include "Field/XField3D_Wake.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "Surreal/SurrealS.h"
#include "pde/FullPotential/OutputLIP3D.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class PDE>
class LIPForcesAndMoments : public OutputType<LIPForcesAndMoments<PDE>>
{
public:
  typedef typename PDE::Ttype Tp;

  explicit LIPForcesAndMoments(const PDE& pde) : force_(pde, 1, 0, 0), pde_(pde) {}

  template <class Tg, class Tj>
  void operator()(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
                  const Real& nz, const Tg& q, const Tg& qx, const Tg& qy, const Tg& qz, Tj& J) const
  {
    (void)time;
    typedef typename OutputLIP3D_Force<PDE>::template ForceType<Tg> ForceType;
    DLA::VectorS<3, ForceType> F;
    force_.forceVector(nx, ny, nz, q, qx, qy, qz, F);
    DLA::VectorS<3, Tp> r;
    r[0] = x - pde_.X0_[0];
    r[1] = y - pde_.X0_[1];
    r[2] = z - pde_.X0_[2];
    J[0] = F[0];
    J[1] = F[1];
    J[2] = F[2];
    J[3] = r[1]*F[2] - r[2]*F[1];
    J[4] = r[2]*F[0] - r[0]*F[2];
    J[5] = r[0]*F[1] - r[1]*F[0];
  }

private:
  const OutputLIP3D_Force<PDE> force_;
  const PDE& pde_;
};

template <class PDE>
struct LIPForcesAndMomentsIntegrand
{
  typedef OutputNDConvertSpace<PhysD3, LIPForcesAndMoments<PDE>> Output;
  typedef IntegrandBoundaryTrace<PDE, NDVectorCategory<boost::mpl::vector1<Output>, OutputCategory::Functional>,
                                 Galerkin>
    type;
};

// The boundary-trace-group functor of lipSurfaceIntegrals: the sums of
// FunctionalBoundaryTrace_Galerkin over the face rule, with what is the same at every
// point of a face on linear elements (the face's normal and area factor, the left cell's
// basis gradients and the solution's gradient) evaluated once per face.
template <class Integrand, class T>
class LIPSurfaceIntegrals_impl : public GroupIntegralBoundaryTraceType<LIPSurfaceIntegrals_impl<Integrand, T>>
{
public:
  LIPSurfaceIntegrals_impl(const Integrand& fcn, DLA::VectorS<6, T>& sums) : fcn_(fcn), sums_(sums), comm_rank_(0) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    comm_rank_ = qfld.getXField().comm()->rank();
  }

  template <class TopologyTrace, class TopologyL>
  void integrate(int cellGroupGlobalL,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, TopologyL>>& xfldCellL,
                 const FieldAssociativity<FieldGroupVolumeTraits<TopologyL, double>>& qfldCellL, int traceGroupGlobal,
                 const ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, TopologyTrace>>& xfldTrace,
                 int quadratureorder)
  {
    (void)cellGroupGlobalL;
    (void)traceGroupGlobal;
    ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
    Element<double, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    const int n = qfldElemL.nDOF();
    std::vector<DLA::VectorS<3, Real>> gradphi(n);
    const bool linear = xfldElemL.order() == 1 && qfldElemL.order() == 1 && xfldElemTrace.order() == 1;
    const int nquad = quadrature.nQuadrature();
    std::vector<Real> weights(nquad);
    std::vector<QuadraturePoint<TopoD2>> points;
    for (int iquad = 0; iquad < nquad; iquad++)
    {
      quadrature.weight(iquad, weights[iquad]);
      points.push_back(quadrature.quadraturePoint(iquad));
    }

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);

      qfldCellL.getElement(qfldElemL, elemL);
      if (qfldElemL.rank() != comm_rank_)
        continue;
      xfldCellL.getElement(xfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      DLA::VectorS<6, T> sum = 0;
      if (linear)
      {
        QuadratureCellTracePoint<TopoD3> Pc;
        TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, points[0], Pc);
        DLA::VectorS<3, Real> N, X, gradq;
        xfldElemTrace.unitNormal(points[0], N);
        const Real det = xfldElemTrace.jacobianDeterminant(points[0]);
        xfldElemL.evalBasisGradient(Pc, qfldElemL, gradphi.data(), n);
        qfldElemL.evalFromBasis(gradphi.data(), n, gradq);
        for (int iquad = 0; iquad < nquad; iquad++)
        {
          TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, points[iquad], Pc);
          xfldElemL.coordinates(Pc, X);
          Real q;
          qfldElemL.eval(Pc, q);
          DLA::VectorS<6, T> J;
          call_derived_functional<typename Integrand::OutputVector>(fcn_.output(), X, N, q, gradq, J);
          const Real a = weights[iquad]*det;
          for (int k = 0; k < 6; k++)
            sum[k] += a*J[k];
        }
      }
      else
        for (int iquad = 0; iquad < nquad; iquad++)
        {
          const Real a = weights[iquad]*xfldElemTrace.jacobianDeterminant(points[iquad]);
          DLA::VectorS<6, T> J;
          FunctionalBoundaryTraceDetail::density<typename Integrand::OutputVector>(
            fcn_.output(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL, points[iquad], gradphi, J);
          for (int k = 0; k < 6; k++)
            sum[k] += a*J[k];
        }
      sums_ += sum;
    }
  }

protected:
  const Integrand& fcn_;
  DLA::VectorS<6, T>& sums_;
  int comm_rank_;
};

template <class T, class PDE>
std::array<T, 6> lipSurfaceIntegrals(const PDE& pde, const XField3D_Wake& xfld,
                                     const Field<PhysD3, TopoD3, double>& qfld, const std::vector<int>& forceGroups)
{
  typedef typename LIPForcesAndMomentsIntegrand<PDE>::Output Output;
  typedef typename LIPForcesAndMomentsIntegrand<PDE>::type Integrand;
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  const Output output(pde);
  const Integrand fcn(output, forceGroups);
  DLA::VectorS<6, T> sums = 0;
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(LIPSurfaceIntegrals_impl<Integrand, T>(fcn, sums), xfld, qfld,
                                                  orders.data(), xfld.nBoundaryTraceGroups());
  std::array<T, 6> integrals;
  for (int k = 0; k < 6; k++)
    integrals[k] = sums[k];
  return integrals;
}

// The boundary-trace-group functor of lipSurfaceIntegralGradients.
template <class Integrand>
class LIPSurfaceGradients_impl : public GroupIntegralBoundaryTraceType<LIPSurfaceGradients_impl<Integrand>>
{
public:
  // The DOFs seeded together.
  static constexpr int nSeed = 4;
  typedef SurrealS<nSeed> Surreal;

  LIPSurfaceGradients_impl(const Integrand& fcn, const std::array<SLA::SparseVector<double>*, 6>& gradients)
    : fcn_(fcn), gradients_(gradients) {}

  const std::vector<int>& boundaryGroups() const { return fcn_.boundaryGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    for (int k = 0; k < 6; k++)
      VARN_ASSERT(qfld.nDOFpossessed() == gradients_[k]->m());
  }

  template <class TopologyTrace, class TopologyL>
  void integrate(int cellGroupGlobalL,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, TopologyL>>& xfldCellL,
                 const FieldAssociativity<FieldGroupVolumeTraits<TopologyL, double>>& qfldCellL, int traceGroupGlobal,
                 const ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, TopologyTrace>>& xfldTrace,
                 int quadratureorder)
  {
    (void)cellGroupGlobalL;
    (void)traceGroupGlobal;
    ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
    Element<Surreal, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    const int n = qfldElemL.nDOF();
    const int m = gradients_[0]->m();
    std::vector<DLA::VectorS<3, Real>> gradphi(n);
    std::vector<int> mapDOFGlobal(n);

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);

      qfldCellL.associativity(elemL).getGlobalMapping(mapDOFGlobal.data(), n);
      bool any = false;
      for (int i = 0; i < n; i++)
        any = any || mapDOFGlobal[i] < m;
      if (!any)
        continue;

      xfldCellL.getElement(xfldElemL, elemL);
      qfldCellL.getElement(qfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);

      for (int first = 0; first < n; first += nSeed)
      {
        for (int i = 0; i < n; i++)
          for (int d = 0; d < nSeed; d++)
            qfldElemL.DOF(i).deriv(d) = (i == first + d) ? 1 : 0;
        DLA::VectorS<6, Surreal> sum = 0;
        for (int iquad = 0; iquad < quadrature.nQuadrature(); iquad++)
        {
          Real w;
          quadrature.weight(iquad, w);
          const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
          const Real a = w*xfldElemTrace.jacobianDeterminant(P);
          DLA::VectorS<6, Surreal> J;
          FunctionalBoundaryTraceDetail::density<typename Integrand::OutputVector>(
            fcn_.output(), xfldElemTrace, canonicalTraceL, xfldElemL, qfldElemL, P, gradphi, J);
          for (int k = 0; k < 6; k++)
            sum[k] += a*J[k];
        }
        for (int d = 0; d < nSeed && first + d < n; d++)
          if (mapDOFGlobal[first + d] < m)
            for (int k = 0; k < 6; k++)
              (*gradients_[k])[mapDOFGlobal[first + d]] += sum[k].deriv(d);
      }
    }
  }

protected:
  const Integrand& fcn_;
  const std::array<SLA::SparseVector<double>*, 6> gradients_;
};

template <class PDE>
void lipSurfaceIntegralGradients(const PDE& pde, const XField3D_Wake& xfld, const Field<PhysD3, TopoD3, double>& qfld,
                                 const std::vector<int>& forceGroups,
                                 const std::array<SLA::SparseVector<double>*, 6>& gradients)
{
  typedef typename LIPForcesAndMomentsIntegrand<PDE>::Output Output;
  typedef typename LIPForcesAndMomentsIntegrand<PDE>::type Integrand;
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  const Output output(pde);
  const Integrand fcn(output, forceGroups);
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(LIPSurfaceGradients_impl<Integrand>(fcn, gradients), xfld, qfld,
                                                  orders.data(), xfld.nBoundaryTraceGroups());
}

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPSURFACEINTEGRALS_H
