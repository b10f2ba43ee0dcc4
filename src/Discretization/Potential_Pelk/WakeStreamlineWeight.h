// wakeStreamlineWeight: the streamline-upwind weight tau = 0.5 h / |Vt| of the wake terms
// of the potential equation (the wake-cut jump condition and the trailing-edge terms),
// Vt the undisturbed velocity V projected onto the sheet and h the sheet's length scale.
//
// Contract: where the free stream is normal to the sheet, |Vt| vanishes and tau has no
// value; every wake term then takes tau = 0, its plain Galerkin form, as soon as
// |Vt| <= wakeStreamlineSpeedTolerance |V| (compared as Vt.Vt <= tolerance^2 V.V, which
// covers V = 0). All wake terms call this one function, so their residuals and Jacobians
// agree on the rule. T is double or a derivative number (the comparison reads values;
// a zero tau has zero derivatives). Pure; raises nothing.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_WAKESTREAMLINEWEIGHT_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_WAKESTREAMLINEWEIGHT_H

#include <cmath>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "tools/Real.h"

namespace VARN
{

// |Vt| / |V| at or below which tau is 0.
constexpr Real wakeStreamlineSpeedTolerance = 1e-10;

namespace WakeStreamlineDetail
{
inline Real valueOf(const Real& x) { return x; }
template <int N>
inline Real valueOf(const SurrealS<N>& x) { return x.value(); }
} // namespace WakeStreamlineDetail

// tau = 0.5 h / (Vt.Vt)^(1/2), or 0 below the tolerance; the dot products are summed over
// x, y, z in that order.
template <class T>
T wakeStreamlineWeight(const Real& h, const DLA::VectorS<3, T>& V, const DLA::VectorS<3, T>& Vt)
{
  const T VtVt = DLA::dot(Vt, Vt);
  const T VV = DLA::dot(V, V);
  const Real tol2 = wakeStreamlineSpeedTolerance*wakeStreamlineSpeedTolerance;
  if (WakeStreamlineDetail::valueOf(VtVt) <= tol2*WakeStreamlineDetail::valueOf(VV))
    return T(0);
  using std::sqrt;
  const T magVt = sqrt(VtVt);
  return T(0.5*h/magVt);
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_WAKESTREAMLINEWEIGHT_H
