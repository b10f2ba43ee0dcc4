// PDELinearizedIncompressiblePotential3D<T>: Laplace's equation for the perturbation
// potential of a body flying with free-stream velocity U and rotating with rates Omega
// about X0; it gives the undisturbed velocity at a point, the flux, and the per-equation
// report of residual entries.
//
// Contract: a small value class without virtual operations. T is double (primal problem)
// or SurrealS<6> (sensitivities to the six flight parameters, carried by U_ and Omega_).
// The fields are open: the owner assigns the flight condition between evaluations, and
// every boundary condition, integrand and output holds the PDE by reference, so the next
// evaluation sees the change. Evaluations are const, allocate nothing and are safe to
// run from any number of readers while nobody assigns the fields. interpResidVariable and
// interpResidBC raise AssertionException on an output vector that does not hold exactly
// one entry; interpResidGradient always raises DeveloperException. Nothing changes on
// failure.
#ifndef VARN_PDE_FULLPOTENTIAL_PDELINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H
#define VARN_PDE_FULLPOTENTIAL_PDELINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class T>
class PDELinearizedIncompressiblePotential3D
{
public:
  typedef PhysD3 PhysDim;
  static const int D = PhysD3::D; // physical dimensions
  static const int N = 1;         // one scalar state, one equation

  typedef T Ttype; // number type of the flight condition
  template <class Tq> using ArrayQ = Tq;
  template <class Tq> using VectorD = DLA::VectorD<Tq>;
  typedef DLA::VectorS<3, T> VectorT;

  PDELinearizedIncompressiblePotential3D(const VectorT& U, const VectorT& Omega, const VectorT& X0)
    : U_(U), Omega_(Omega), X0_(X0) {}

  // V = U + Omega x (X - X0), each component U_i plus the difference of two products.
  VectorT freestream(const Real& x, const Real& y, const Real& z) const
  {
    const T rx = x - X0_[0];
    const T ry = y - X0_[1];
    const T rz = z - X0_[2];
    VectorT V;
    V[0] = U_[0] + (Omega_[1]*rz - Omega_[2]*ry);
    V[1] = U_[1] + (Omega_[2]*rx - Omega_[0]*rz);
    V[2] = U_[2] + (Omega_[0]*ry - Omega_[1]*rx);
    return V;
  }

  // The flux below depends on grad q alone: it is -grad q.
  static constexpr bool fluxOfGradientOnly = true;
  static constexpr bool fluxIsNegativeGradient = true;

  // F = -grad q, in the number type of the gradient; independent of X, q and the flight
  // condition.
  template <class Tq, class Tg>
  DLA::VectorS<3, Tg> flux(const Real& x, const Real& y, const Real& z, const Tq& q,
                           const DLA::VectorS<3, Tg>& gradq) const
  {
    (void)x; (void)y; (void)z; (void)q;
    DLA::VectorS<3, Tg> F;
    for (int i = 0; i < 3; i++)
      F[i] = 0 - gradq[i];
    return F;
  }

  // Every potential is an admissible state.
  template <class Tq>
  bool isValidState(const Tq& q) const
  {
    (void)q;
    return true;
  }

  template <class Tq>
  void interpResidVariable(const ArrayQ<Tq>& rsdPDEIn, VectorD<Tq>& rsdPDEOut) const
  {
    VARN_ASSERT(rsdPDEOut.m() == 1);
    rsdPDEOut[0] = rsdPDEIn;
  }

  template <class Tq>
  void interpResidBC(const ArrayQ<Tq>& rsdBCIn, VectorD<Tq>& rsdBCOut) const
  {
    VARN_ASSERT(rsdBCOut.m() == 1);
    rsdBCOut[0] = rsdBCIn;
  }

  template <class Tq>
  void interpResidGradient(const ArrayQ<Tq>& rsdIn, VectorD<Tq>& rsdOut) const
  {
    (void)rsdIn; (void)rsdOut;
    VARN_DEVELOPER_EXCEPTION("PDELinearizedIncompressiblePotential3D<Ta>::interpResidGradient not implemented");
  }

  VectorT U_;     // free-stream velocity in body axes
  VectorT Omega_; // rotation rates about the x, y and z axes
  VectorT X0_;    // centre of rotation (the moment reference point)
};

extern template class PDELinearizedIncompressiblePotential3D<Real>;
extern template class PDELinearizedIncompressiblePotential3D<SurrealS<6>>;

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_PDELINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H
