// OutputLIP3D_Moment<PDE>: the surface moment of the linearised potential flow about the
// PDE's rotation centre X0, projected onto an axis. Its density at a surface point X is
// a . ((X - X0) x F), with F the force density of OutputLIP3D_Force.
//
// Contract: keeps a reference to the PDE adapter (which must outlive it) and reads its
// free stream and rotation centre at every evaluation; the axis is stored as given, not
// normalised. Number types as for OutputLIP3D_Force; in the sensitivity instance the
// derivatives of X0 reach the result as well. Immutable, owns nothing, raises nothing.
#ifndef VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_MOMENT_H
#define VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_MOMENT_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "pde/FullPotential/OutputLIP3D_Force.h"
#include "pde/OutputCategory.h"
#include "tools/Real.h"

namespace VARN
{

template <class PDE>
class OutputLIP3D_Moment : public OutputType<OutputLIP3D_Moment<PDE>>
{
public:
  typedef typename PDE::Ttype Tp;
  template <class Tg> using ForceType = typename OutputLIP3D_Force<PDE>::template ForceType<Tg>;

  OutputLIP3D_Moment(const PDE& pde, const Real& ax, const Real& ay, const Real& az)
    : force_(pde, ax, ay, az), pde_(pde)
  {
    axis_ = {ax, ay, az};
  }

  // J = a . (r x F) with r = X - X0, summed from zero in the order x, y, z.
  template <class Tg, class Tj>
  void operator()(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
                  const Real& nz, const Tg& q, const Tg& qx, const Tg& qy, const Tg& qz, Tj& J) const
  {
    (void)time;
    DLA::VectorS<3, ForceType<Tg>> F;
    force_.forceVector(nx, ny, nz, q, qx, qy, qz, F);
    DLA::VectorS<3, Tp> r;
    r[0] = x - pde_.X0_[0];
    r[1] = y - pde_.X0_[1];
    r[2] = z - pde_.X0_[2];
    DLA::VectorS<3, ForceType<Tg>> M;
    M[0] = r[1]*F[2] - r[2]*F[1];
    M[1] = r[2]*F[0] - r[0]*F[2];
    M[2] = r[0]*F[1] - r[1]*F[0];
    ForceType<Tg> j = 0;
    for (int i = 0; i < 3; i++)
      j += M[i]*axis_[i];
    J = j;
  }

  const DLA::VectorS<3, Real>& axis() const { return axis_; }

private:
  const OutputLIP3D_Force<PDE> force_;
  const PDE& pde_;
  DLA::VectorS<3, Real> axis_;
};

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_MOMENT_H
