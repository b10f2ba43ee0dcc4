// OutputLIP3D_Force<PDE>: the surface force of the linearised potential flow projected
// onto a direction. Its density at a surface point is c*(n . d), with the pressure
// coefficient c = -0.5*|grad phi|^2 - U . grad phi from the free stream U alone.
//
// Contract: keeps a reference to the PDE adapter (which must outlive it) and reads its
// free stream at every evaluation; the direction is stored as given, not normalised.
// PDE is PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<T>> with T =
// double or SurrealS<6>; the gradient may be double or SurrealS<1>, and results take
// the product of the two number types. Immutable, owns nothing, raises nothing.
#ifndef VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_FORCE_H
#define VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_FORCE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "pde/OutputCategory.h"
#include "tools/Real.h"

namespace VARN
{

template <class PDE>
class OutputLIP3D_Force : public OutputType<OutputLIP3D_Force<PDE>>
{
public:
  typedef typename PDE::Ttype Tp;
  template <class Tg> using ForceType = typename DLA::PromoteNumber<Tp, Tg>::type;

  OutputLIP3D_Force(const PDE& pde, const Real& dx, const Real& dy, const Real& dz) : pde_(pde)
  {
    direction_ = {dx, dy, dz};
  }

  // F = c*n with c = -0.5*(qx^2 + qy^2 + qz^2) - (Ux*qx + Uy*qy + Uz*qz); q is not read.
  template <class Tg>
  void forceVector(const Real& nx, const Real& ny, const Real& nz, const Tg& q, const Tg& qx, const Tg& qy,
                   const Tg& qz, DLA::VectorS<3, ForceType<Tg>>& F) const
  {
    (void)q;
    const DLA::VectorS<3, Tp>& U = pde_.U_;
    const Tg squares = (qx*qx + qy*qy) + qz*qz;
    const ForceType<Tg> alongU = (U[0]*qx + U[1]*qy) + U[2]*qz;
    const ForceType<Tg> c = -0.5*squares - alongU;
    F[0] = c*nx;
    F[1] = c*ny;
    F[2] = c*nz;
  }

  // J = F . d, summed from zero in the order x, y, z.
  template <class Tg, class Tj>
  void operator()(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
                  const Real& nz, const Tg& q, const Tg& qx, const Tg& qy, const Tg& qz, Tj& J) const
  {
    (void)x; (void)y; (void)z; (void)time;
    DLA::VectorS<3, ForceType<Tg>> F;
    forceVector(nx, ny, nz, q, qx, qy, qz, F);
    ForceType<Tg> j = 0;
    for (int i = 0; i < 3; i++)
      j += F[i]*direction_[i];
    J = j;
  }

  const DLA::VectorS<3, Real>& direction() const { return direction_; }

private:
  const PDE& pde_;
  DLA::VectorS<3, Real> direction_;
};

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_FORCE_H
