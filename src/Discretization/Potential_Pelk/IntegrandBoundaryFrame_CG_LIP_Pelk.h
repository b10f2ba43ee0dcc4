// IntegrandBoundaryFrame_CG_Potential_Pelk<PDE>: the trailing-edge (Kutta) integrand of
// the potential equation on the wake grid. On a solid-surface face next to a trailing edge
// it weighs the streamwise perturbation velocity V . grad q of the face's (left) cell with
// a streamline-upwind test function of every basis function of that cell; the
// boundary-frame residual (ResidualBoundaryFrame_CG_Potential_Pelk.h) keeps the entry of
// the trailing-edge node and adds it into the node's Kutta row.
//
// Contract:
// - The integrand copies dupPointOffset (the grid's node count before the wake nodes were
//   doubled) and kuttaPoints (the doubled trailing-edge DOFs) and refers to the PDE, which
//   must outlive it. PDE is PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D
//   <Tg>>, Tg double or SurrealS<6>. A plain immutable record.
// - Functor<T, TopoD2, TopologyTrace, TopoD3, TopologyCell> refers to the PDE, the face's
//   grid element and the cell's grid and solution elements (which must outlive it) and
//   keeps the face's canonical trace in the cell; entries are PromoteNumber<Tg, T> (T
//   double, or SurrealS<1> for Jacobians). At a face point with unit normal N and Jacobian
//   determinant J (0.5 |X_s x X_t| on a triangle, |X_s x X_t| on a quadrilateral) entry i
//   is -(phi_i + tau Vt . grad phi_i)(grad q . V)/J, Vt = V - (N . V) N and
//   tau = 0.5 J^0.5/|Vt| (WakeStreamlineWeight.h: 0 where V is normal to the face), so
//   the weighted face integral does not scale with the face's area. It asserts
//   "nrsdKutta == nDOF" before writing; its scratch arrays make one thread per evaluator.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYFRAME_CG_LIP_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYFRAME_CG_LIP_PELK_H

#include <cmath>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Discretization/Potential_Pelk/WakeStreamlineWeight.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class PDE_>
class IntegrandBoundaryFrame_CG_Potential_Pelk
{
public:
  typedef PDE_ PDE;

  IntegrandBoundaryFrame_CG_Potential_Pelk(int dupPointOffset, const std::vector<int>& kuttaPoints, const PDE& pde)
    : dupPointOffset(dupPointOffset), kuttaPoints(kuttaPoints), pde(pde) {}

  template <class T, class TopoDimTrace, class TopologyTrace, class TopoDimCell, class TopologyCell>
  class Functor;

  const int dupPointOffset;
  const std::vector<int> kuttaPoints;
  const PDE& pde;
};

template <class PDE_>
template <class T, class TopoDimTrace, class TopologyTrace, class TopoDimCell, class TopologyCell>
class IntegrandBoundaryFrame_CG_Potential_Pelk<PDE_>::Functor
{
public:
  typedef QuadraturePoint<TopoDimTrace> QuadPointTraceType;
  typedef QuadratureCellTracePoint<TopoDimCell> QuadPointCellType;
  typedef DLA::VectorS<3, Real> VectorX;
  typedef typename PDE::Ttype Tg;
  typedef typename DLA::PromoteNumber<Tg, T>::type Ti;
  template <class Tq> using ArrayQ = Tq;
  typedef ElementXField<PhysD3, TopoDimTrace, TopologyTrace> ElementXFieldTrace;
  typedef ElementXField<PhysD3, TopoDimCell, TopologyCell> ElementXFieldCell;
  typedef Element<T, TopoDimCell, TopologyCell> ElementQFieldCell;

  Functor(const PDE& pde, const ElementXFieldTrace& xfldElemTrace, const CanonicalTraceToCell& canonicalTrace,
          const ElementXFieldCell& xfldElemCell, const ElementQFieldCell& qfldElemCell)
    : pde_(pde), xfldElemTrace_(xfldElemTrace), canonicalTrace_(canonicalTrace), xfldElemCell_(xfldElemCell),
      qfldElemCell_(qfldElemCell), nDOF_(qfldElemCell.nDOF()), phi_(nDOF_), gradphi_(nDOF_) {}

  void operator()(const QuadPointTraceType& sRefTrace, ArrayQ<Ti>* rsdKutta, int nrsdKutta) const
  {
    const int nDOF = nDOF_;
    VARN_ASSERT(nrsdKutta == nDOF);

    QuadPointCellType sRefCell;
    TraceToCellRefCoord<TopologyTrace, TopoDimCell, TopologyCell>::eval(canonicalTrace_, sRefTrace, sRefCell);

    VectorX N, X;
    xfldElemTrace_.unitNormal(sRefTrace, N);
    const Real J = xfldElemTrace_.jacobianDeterminant(sRefTrace);
    xfldElemTrace_.coordinates(sRefTrace, X);

    qfldElemCell_.evalBasis(sRefCell, phi_.data(), nDOF);
    xfldElemCell_.evalBasisGradient(sRefCell, qfldElemCell_, gradphi_.data(), nDOF);
    DLA::VectorS<3, T> gradq;
    qfldElemCell_.evalFromBasis(gradphi_.data(), nDOF, gradq);

    const DLA::VectorS<3, Tg> V = pde_.freestream(X[0], X[1], X[2]);
    const Tg Vn = DLA::dot(N, V);
    DLA::VectorS<3, Tg> Vt;
    for (int d = 0; d < 3; d++)
      Vt[d] = V[d] - Vn*N[d];
    using std::pow;
    const Tg tau = wakeStreamlineWeight(pow(J, 0.5), V, Vt);
    const Ti s = DLA::dot(gradq, V);

    for (int i = 0; i < nrsdKutta; i++)
      rsdKutta[i] = 0;
    for (int i = 0; i < nrsdKutta; i++)
    {
      const Tg w = phi_[i] + tau*(DLA::dot(gradphi_[i], V) - DLA::dot(gradphi_[i], N)*Vn);
      rsdKutta[i] = -(w*s)/J;
    }
  }

private:
  const PDE& pde_;
  const ElementXFieldTrace& xfldElemTrace_;
  const CanonicalTraceToCell canonicalTrace_;
  const ElementXFieldCell& xfldElemCell_;
  const ElementQFieldCell& qfldElemCell_;
  const int nDOF_;
  mutable std::vector<Real> phi_;        // basis values at the point
  mutable std::vector<VectorX> gradphi_; // physical basis gradients at the point
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYFRAME_CG_LIP_PELK_H
