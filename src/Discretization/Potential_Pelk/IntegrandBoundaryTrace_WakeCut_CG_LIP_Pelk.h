// The wake-cut trace integrand of the potential equation: the jump conditions across
// the wake sheets, over the boundary-trace groups that form the cut, which give the
// doubled wake DOFs their equations.
//
// Contract: refers to the PDE adapter, which must outlive the integrand; owns copies of
// its two lists. dupPointOffset is the grid's node count before the wake nodes were
// doubled, the number of the first doubled DOF; wakeEdgeDupPoints() lists the doubled
// DOFs made from nodes on solid edges carrying the "Wake" attribute. Galerkin
// discretisation; no field trace; never skipped.
//
// Functor<T, TopoD2, TopologyTrace, TopoD3, TopologyL, TopologyR> evaluates the integrand
// at a point of one wake-cut face, (Triangle, Tet, Tet) or (Quad, Hex, Hex): for every
// basis function i of the right cell, w_i D with the jump derivative
// D = (grad qR - grad qL)_t . Vt (gradients projected onto the face plane, Vt the
// undisturbed velocity projected onto it) and the streamline-upwind test function
// w_i = phiR_i + tau Vt . grad phiR_i, tau = 0.5 h / |Vt| (WakeStreamlineWeight.h: 0 where
// the free stream is normal to the face), h the square root of the face's Jacobian
// determinant at its reference centroid. The left cell's entries are zero. Entry types:
// PDE number type times T (double, SurrealS<1> for Jacobians, SurrealS<6> through the
// PDE for sensitivities). The evaluator refers to the PDE and the six elements, which
// must outlive it, and owns scratch arrays that its const call writes (one thread per
// evaluator). The call asserts "nrsdL == nDOFL", then "nrsdR == nDOFR", before writing.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H

#include <typeinfo>
#include <vector>

#include <boost/mpl/vector.hpp>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Integrand_Type.h"
#include "Discretization/Potential_Pelk/WakeStreamlineWeight.h"
#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "pde/BCCategory.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

// The condition tag of the wake cut: its only member of the integrand's type list.
class BC_WakeCut_Potential_Pelk {};

template <class PDE_>
class IntegrandBoundaryTrace<PDE_,
                             NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                              BCCategory::WakeCut_Potential_Pelk>,
                             Galerkin>
  : public IntegrandBoundaryTraceType<
      IntegrandBoundaryTrace<PDE_,
                             NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                              BCCategory::WakeCut_Potential_Pelk>,
                             Galerkin>>
{
public:
  typedef PDE_ PDE;
  typedef BCCategory::WakeCut_Potential_Pelk Category;
  typedef Galerkin DiscTag;

  IntegrandBoundaryTrace(const PDE& pde, const std::vector<int>& BoundaryGroups, int dupPointOffset,
                         const std::vector<int>& wakeEdgeDupPoints)
    : dupPointOffset(dupPointOffset), wakeEdgeDupPoints_(wakeEdgeDupPoints), pde_(pde),
      BoundaryGroups_(BoundaryGroups) {}

  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return false; }
  bool skipBoundaryTrace() const override { return false; }

  const std::vector<int>& wakeEdgeDupPoints() const { return wakeEdgeDupPoints_; }
  const PDE& pde() const { return pde_; }
  const std::vector<int>& boundaryGroups() const { return BoundaryGroups_; }

  template <class T, class TopoDimTrace, class TopologyTrace, class TopoDimCell, class TopologyL, class TopologyR>
  class Functor;

  const int dupPointOffset;

protected:
  const std::vector<int> wakeEdgeDupPoints_;
  const PDE& pde_;
  const std::vector<int> BoundaryGroups_;
};

template <class PDE_>
template <class T, class TopoDimTrace, class TopologyTrace, class TopoDimCell, class TopologyL, class TopologyR>
class IntegrandBoundaryTrace<PDE_,
                             NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                              BCCategory::WakeCut_Potential_Pelk>,
                             Galerkin>::Functor
{
public:
  typedef QuadraturePoint<TopoDimTrace> QuadPointTraceType;
  typedef QuadratureCellTracePoint<TopoDimCell> QuadPointCellType;
  typedef DLA::VectorS<3, Real> VectorX;
  typedef typename PDE::Ttype Tg;
  typedef typename DLA::PromoteNumber<Tg, T>::type Ti;
  template <class Tq> using ArrayQ = Tq;
  typedef ElementXField<PhysD3, TopoDimTrace, TopologyTrace> ElementXFieldTrace;
  typedef ElementXField<PhysD3, TopoDimCell, TopologyL> ElementXFieldL;
  typedef ElementXField<PhysD3, TopoDimCell, TopologyR> ElementXFieldR;
  typedef Element<T, TopoDimCell, TopologyL> ElementQFieldL;
  typedef Element<T, TopoDimCell, TopologyR> ElementQFieldR;

  Functor(const PDE& pde, const ElementXFieldTrace& xfldElemTrace, const CanonicalTraceToCell& canonicalTraceL,
          const CanonicalTraceToCell& canonicalTraceR, const ElementXFieldL& xfldElemL,
          const ElementQFieldL& qfldElemL, const ElementXFieldR& xfldElemR, const ElementQFieldR& qfldElemR)
    : pde_(pde), xfldElemTrace_(xfldElemTrace), canonicalTraceL_(canonicalTraceL), canonicalTraceR_(canonicalTraceR),
      xfldElemL_(xfldElemL), qfldElemL_(qfldElemL), xfldElemR_(xfldElemR), qfldElemR_(qfldElemR),
      nDOFL_(qfldElemL.nDOF()), nDOFR_(qfldElemR.nDOF()), phiL_(nDOFL_), phiR_(nDOFR_), gradphiL_(nDOFL_),
      gradphiR_(nDOFR_) {}

  int nDOFLeft() const { return nDOFL_; }
  int nDOFRight() const { return nDOFR_; }

  void operator()(const QuadPointTraceType& sRefTrace, ArrayQ<Ti>* integrandL, int nrsdL, ArrayQ<Ti>* integrandR,
                  int nrsdR) const
  {
    const int nDOFL = nDOFL_, nDOFR = nDOFR_;
    VARN_ASSERT(nrsdL == nDOFL);
    VARN_ASSERT(nrsdR == nDOFR);

    QuadPointCellType sL, sR;
    TraceToCellRefCoord<TopologyTrace, TopoDimCell, TopologyL>::eval(canonicalTraceL_, sRefTrace, sL);
    TraceToCellRefCoord<TopologyTrace, TopoDimCell, TopologyR>::eval(canonicalTraceR_, sRefTrace, sR);

    VectorX X, N;
    xfldElemTrace_.coordinates(sRefTrace, X);
    xfldElemTrace_.unitNormal(sRefTrace, N);

    DLA::VectorS<3, T> gradqL, gradqR;
    qfldElemL_.evalBasis(sL, phiL_.data(), nDOFL);
    xfldElemL_.evalBasisGradient(sL, qfldElemL_, gradphiL_.data(), nDOFL);
    qfldElemL_.evalFromBasis(gradphiL_.data(), nDOFL, gradqL);
    qfldElemR_.evalBasis(sR, phiR_.data(), nDOFR);
    xfldElemR_.evalBasisGradient(sR, qfldElemR_, gradphiR_.data(), nDOFR);
    qfldElemR_.evalFromBasis(gradphiR_.data(), nDOFR, gradqR);

    for (int i = 0; i < nrsdL; i++)
      integrandL[i] = 0;
    for (int i = 0; i < nrsdR; i++)
      integrandR[i] = 0;

    const DLA::VectorS<3, Tg> V = pde_.freestream(X[0], X[1], X[2]);

    // The potential gradients in the face plane.
    const T gradqLn = DLA::dot(N, gradqL);
    const T gradqRn = DLA::dot(N, gradqR);
    DLA::VectorS<3, T> gradqLt, gradqRt;
    for (int d = 0; d < 3; d++)
    {
      gradqLt[d] = gradqL[d] - gradqLn*N[d];
      gradqRt[d] = gradqR[d] - gradqRn*N[d];
    }

    // Length scale of the face and the projected free stream.
    using std::pow;
    const Real h = pow(xfldElemTrace_.jacobianDeterminant(), 0.5);
    const Tg E = DLA::dot(N, V);
    DLA::VectorS<3, Tg> Vt;
    for (int d = 0; d < 3; d++)
      Vt[d] = V[d] - E*N[d];

    const Ti D = DLA::dot(gradqRt, Vt) - DLA::dot(gradqLt, Vt);
    const Tg tau = wakeStreamlineWeight(h, V, Vt);

    for (int i = 0; i < nrsdR; i++)
    {
      const Tg w = phiR_[i] + tau*(DLA::dot(V, gradphiR_[i]) - DLA::dot(N, gradphiR_[i])*E);
      integrandR[i] += w*D;
    }
  }

private:
  const PDE& pde_;
  const ElementXFieldTrace& xfldElemTrace_;
  const CanonicalTraceToCell canonicalTraceL_;
  const CanonicalTraceToCell canonicalTraceR_;
  const ElementXFieldL& xfldElemL_;
  const ElementQFieldL& qfldElemL_;
  const ElementXFieldR& xfldElemR_;
  const ElementQFieldR& qfldElemR_;
  const int nDOFL_;
  const int nDOFR_;
  mutable std::vector<Real> phiL_, phiR_;            // basis values at the point
  mutable std::vector<VectorX> gradphiL_, gradphiR_; // physical basis gradients at the point
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H
