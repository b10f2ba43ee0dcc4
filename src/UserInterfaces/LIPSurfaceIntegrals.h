// The potential-flow solver's surface integrals over its force groups: the six outputs
// (forces along the axes, moments about the PDE's X0 along the axes) at one surface
// point together (LIPForcesAndMoments), their integrals in one pass over a quadrature of
// the force faces made once (LIPSurfaceQuadrature), and their six derivatives with
// respect to the solution DOFs (the adjoint right-hand sides) in one pass.
//
// Contract:
//  - LIPForcesAndMoments<PDE>: J[k] is what OutputLIP3D_Force (k < 3) or
//    OutputLIP3D_Moment (k >= 3) of unit direction k % 3 gives at the point.
//  - LIPSurfaceQuadrature(xfld, qfld, forceGroups) evaluates, once, what the integrals
//    read of the grid and of the field's basis on the faces of forceGroups whose left
//    cell is of this process's rank, rule order 4 on every face (see the class). It
//    refers to qfld, which must outlive it and keep its basis and DOF numbering (a field
//    does for its life); integrals<T>(pde) then gathers the field's present values and
//    gives the six integrals, in numbers of type T (double, or SurrealS<6> for a PDE of
//    SurrealS<6>), summed face after face and point after point in the order of the
//    element loop of FunctionalBoundaryTrace_Galerkin. On a face whose cell, solution and face are
//    linear, the normal, the area factor and the solution's gradient are evaluated once
//    for the face's points. The topology checks of IntegrateBoundaryTraceGroups apply.
//    The quadrature is only read by integrals(); nothing of it is locked.
//  - lipSurfaceIntegrals<T>: the same integrals through a quadrature made for one call.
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
#include <cstddef>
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

// The force faces' quadrature as the six integrals read it: per owned face of the force
// groups, the global numbers of its left cell's DOFs and, per point of its rule, the
// weight times the area factor, the point, the face's unit normal and the cell's basis
// values and physical basis gradients there. A face whose cell, solution and face are
// linear keeps its normal and basis gradients once for its points.
class LIPSurfaceQuadrature
{
public:
  LIPSurfaceQuadrature(const XField3D_Wake& xfld, const Field<PhysD3, TopoD3, double>& qfld,
                       const std::vector<int>& forceGroups);
  LIPSurfaceQuadrature(const LIPSurfaceQuadrature&) = delete;
  LIPSurfaceQuadrature& operator=(const LIPSurfaceQuadrature&) = delete;

  // The six integrals at the field's present values, in numbers of type T.
  template <class T, class PDE>
  std::array<T, 6> integrals(const PDE& pde) const;

  // The faces kept, and the memory the quadrature holds (bytes).
  int nFace() const { return (int)faces_.size(); }
  std::size_t bytes() const;

private:
  class Builder;

  // One face: its DOFs in dofs_ from dof on, its values in values_ from value on, laid
  // out as (unit normal, basis gradients) once when constant, then per point (weight
  // times area factor, point, [unit normal], basis values, [basis gradients]).
  struct Face
  {
    int dof, nDOF, value, nPoint;
    bool constant;
  };

  const Field<PhysD3, TopoD3, double>& qfld_;
  std::vector<Face> faces_;
  std::vector<int> dofs_;
  std::vector<Real> values_;
  int maxDOF_ = 0;
};

namespace LIPSurfaceQuadratureDetail
{

inline DLA::VectorS<3, Real> vector3(const Real* v) { return DLA::VectorS<3, Real>{v[0], v[1], v[2]}; }

// sum over k of phi[k] q[k], and the gradient sum over k of gradphi[k] q[k] (gradphi
// holds n rows of three), each from zero in order of k.
inline Real value(const Real* phi, const Real* q, int n)
{
  Real sum = 0;
  for (int k = 0; k < n; k++)
    sum += phi[k]*q[k];
  return sum;
}

inline DLA::VectorS<3, Real> gradient(const Real* gradphi, const Real* q, int n)
{
  DLA::VectorS<3, Real> sum = 0;
  for (int d = 0; d < 3; d++)
    for (int k = 0; k < n; k++)
      sum[d] += gradphi[3*k + d]*q[k];
  return sum;
}

} // namespace LIPSurfaceQuadratureDetail

template <class T, class PDE>
std::array<T, 6> LIPSurfaceQuadrature::integrals(const PDE& pde) const
{
  using namespace LIPSurfaceQuadratureDetail;
  const typename LIPForcesAndMomentsIntegrand<PDE>::Output output(pde);
  std::vector<Real> q(maxDOF_);
  DLA::VectorS<6, T> sums = 0;
  for (const Face& f : faces_)
  {
    const int n = f.nDOF;
    for (int k = 0; k < n; k++)
      q[k] = qfld_.DOF(dofs_[f.dof + k]);
    const Real* v = values_.data() + f.value;
    DLA::VectorS<3, Real> N, gradq;
    if (f.constant)
    {
      N = vector3(v);
      gradq = gradient(v + 3, q.data(), n);
      v += 3 + 3*n;
    }
    DLA::VectorS<6, T> sum = 0;
    for (int p = 0; p < f.nPoint; p++)
    {
      const Real a = v[0];
      const DLA::VectorS<3, Real> X = vector3(v + 1);
      v += 4;
      if (!f.constant)
      {
        N = vector3(v);
        v += 3;
      }
      const Real qp = value(v, q.data(), n);
      v += n;
      if (!f.constant)
      {
        gradq = gradient(v, q.data(), n);
        v += 3*n;
      }
      DLA::VectorS<6, T> J;
      output(X, N, qp, gradq, J);
      for (int k = 0; k < 6; k++)
        sum[k] += a*J[k];
    }
    sums += sum;
  }
  std::array<T, 6> result;
  for (int k = 0; k < 6; k++)
    result[k] = sums[k];
  return result;
}

// The six integrals of a field once, through a quadrature made for them.
template <class T, class PDE>
std::array<T, 6> lipSurfaceIntegrals(const PDE& pde, const XField3D_Wake& xfld,
                                     const Field<PhysD3, TopoD3, double>& qfld, const std::vector<int>& forceGroups)
{
  return LIPSurfaceQuadrature(xfld, qfld, forceGroups).integrals<T>(pde);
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
