// The four boundary conditions of the linearised incompressible potential equation:
// wall, Dirichlet, Neumann and control surface. Each imposes A*phi + B*dphi/dn = g at a
// boundary point; the condition gives A, B and the datum g for the unit normal n there.
//
// Contract: a condition is immutable after construction and owns no memory. Wall and
// control-surface conditions keep a reference to their PDE adapter, which must outlive
// them; their data follow the PDE's current flight condition. The constructors from a
// sub-dictionary only read it: "q" or "gradqn" absent raises NoDefaultException; a
// "hinge" that does not hold exactly three numbers (absent included) raises
// AssertionException "s.size() == (std::size_t)M"; a hinge of zero or non-finite length
// raises RuntimeException naming the hinge. The point operations are const, allocate
// nothing and raise nothing. T is the PDE's number type; only the control surface's
// deflection takes it.
#ifndef VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H
#define VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/mpl/vector.hpp>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Python/InputException.h"
#include "Python/PyDict_impl.h"
#include "Surreal/SurrealS.h"
#include "pde/BCCategory.h"
#include "pde/BCParameters.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "pde/NDConvert/BCNDConvertSpace3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class BCTypeTag, class T>
class BCLinearizedIncompressiblePotential3D;

// What every condition of the equation shares: its types and the PDE it belongs to.
template <class BCTypeTag, class T>
class BCLinearizedIncompressiblePotential3DTypes
  : public BCType<BCLinearizedIncompressiblePotential3D<BCTypeTag, T>>
{
public:
  typedef BCCategory::LinearScalar_varnLG Category;
  typedef BCLinearizedIncompressiblePotential3DParams<BCTypeTag> ParamsType;
  typedef PDELinearizedIncompressiblePotential3D<T> PDE;
  typedef PDENDConvertSpace<PhysD3, PDE> PDENDClass;
  typedef DLA::VectorS<3, Real> VectorX;
  static const int D = 3; // physical dimensions
  static const int N = 1; // one equation

  // Accepts every state.
  template <class Tq>
  bool isValidState(const Real& nx, const Real& ny, const Real& nz, const Tq& q) const
  {
    (void)nx; (void)ny; (void)nz; (void)q;
    return true;
  }
};

// -(n . V) with the free stream V of the PDE at X.
template <class T>
inline T wallDatum(const PDELinearizedIncompressiblePotential3D<T>& pde, const Real& x, const Real& y, const Real& z,
                   const Real& nx, const Real& ny, const Real& nz)
{
  const DLA::VectorS<3, T> V = pde.freestream(x, y, z);
  return -((nx*V[0] + ny*V[1]) + nz*V[2]);
}

// ---------------------------------------------------------------------------
// No flow through the surface: A = 0, B = 1, g = -(V(X) . n).
template <class T>
class BCLinearizedIncompressiblePotential3D<BCTypeWall, T>
  : public BCLinearizedIncompressiblePotential3DTypes<BCTypeWall, T>
{
public:
  typedef BCLinearizedIncompressiblePotential3DTypes<BCTypeWall, T> Types;
  typedef typename Types::PDENDClass PDENDClass;

  BCLinearizedIncompressiblePotential3D(const PDENDClass& pde, const PyDict& d) : pde_(pde) { (void)d; }
  explicit BCLinearizedIncompressiblePotential3D(const PDENDClass& pde) : pde_(pde) {}

  void coefficients(Real& A, Real& B) const { A = 0; B = 1; }

  template <class Tg>
  void data(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
            const Real& nz, Tg& bcdata) const
  {
    (void)time;
    bcdata = wallDatum<T>(pde_, x, y, z, nx, ny, nz);
  }

  void dump(int indentSize, std::ostream& out) const
  {
    const std::string indent(indentSize, ' ');
    out << indent << "BCLinearizedIncompressiblePotential3D<BCTypeWall, Real>:" << std::endl;
  }

private:
  const PDENDClass& pde_;
};

// ---------------------------------------------------------------------------
// The conditions whose datum is one constant read from their sub-dictionary: the
// coefficients and the datum's key come from Traits (the condition's own class), the
// datum, its evaluation and the dump are the same for both.
template <class BCTypeTag, class T, class Traits>
class BCLinearizedIncompressiblePotential3DConstant
  : public BCLinearizedIncompressiblePotential3DTypes<BCTypeTag, T>
{
public:
  typedef BCLinearizedIncompressiblePotential3DTypes<BCTypeTag, T> Types;
  typedef typename Types::PDENDClass PDENDClass;
  typedef typename Types::ParamsType ParamsType;

  BCLinearizedIncompressiblePotential3DConstant(const PDENDClass& pde, const PyDict& d)
    : bcdata_(d.get(Traits::datum(ParamsType::params))) { (void)pde; }
  explicit BCLinearizedIncompressiblePotential3DConstant(const Real& bcdata) : bcdata_(bcdata) {}

  void coefficients(Real& A, Real& B) const { A = Traits::A; B = Traits::B; }
  // Whether the datum is exactly zero everywhere (it is one constant).
  bool zeroDatum() const { return bcdata_ == 0; }

  template <class Tg>
  void data(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
            const Real& nz, Tg& bcdata) const
  {
    (void)x; (void)y; (void)z; (void)time; (void)nx; (void)ny; (void)nz;
    bcdata = bcdata_;
  }

  void dump(int indentSize, std::ostream& out) const
  {
    const std::string indent(indentSize, ' ');
    out << indent << "BCLinearizedIncompressiblePotential3D<" << Traits::typeName << ", Real>:" << std::endl;
    out << indent << "  bcdata_ = " << bcdata_ << std::endl;
  }

private:
  const Real bcdata_;
};

// A prescribed potential: A = 1, B = 0, g = "q".
struct BCLinearizedIncompressiblePotential3DDirichletTraits
{
  static constexpr Real A = 1, B = 0;
  static constexpr const char* typeName = "BCTypeDirichlet";
  template <class Params> static const auto& datum(const Params& params) { return params.q; }
};

template <class T>
class BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, T>
  : public BCLinearizedIncompressiblePotential3DConstant<BCTypeDirichlet, T,
                                                         BCLinearizedIncompressiblePotential3DDirichletTraits>
{
public:
  using BCLinearizedIncompressiblePotential3DConstant<
    BCTypeDirichlet, T, BCLinearizedIncompressiblePotential3DDirichletTraits>::BCLinearizedIncompressiblePotential3DConstant;
};

// A prescribed normal derivative: A = 0, B = 1, g = "gradqn".
struct BCLinearizedIncompressiblePotential3DNeumannTraits
{
  static constexpr Real A = 0, B = 1;
  static constexpr const char* typeName = "BCTypeNeumann";
  template <class Params> static const auto& datum(const Params& params) { return params.gradqn; }
};

template <class T>
class BCLinearizedIncompressiblePotential3D<BCTypeNeumann, T>
  : public BCLinearizedIncompressiblePotential3DConstant<BCTypeNeumann, T,
                                                         BCLinearizedIncompressiblePotential3DNeumannTraits>
{
public:
  using BCLinearizedIncompressiblePotential3DConstant<
    BCTypeNeumann, T, BCLinearizedIncompressiblePotential3DNeumannTraits>::BCLinearizedIncompressiblePotential3DConstant;
};

// ---------------------------------------------------------------------------
// Flow tangent to a control surface turned by theta_ about the hinge h: the surface
// stays where it is and its normal n is turned instead, right-handed about h:
// A = 0, B = 1, g = -(V(X) . n'). A normal along the hinge is left as it is.
template <class T>
class BCLinearizedIncompressiblePotential3D<BCTypeControl, T>
  : public BCLinearizedIncompressiblePotential3DTypes<BCTypeControl, T>
{
public:
  typedef BCLinearizedIncompressiblePotential3DTypes<BCTypeControl, T> Types;
  typedef typename Types::PDENDClass PDENDClass;
  typedef typename Types::ParamsType ParamsType;
  typedef typename Types::VectorX VectorX;

  // "hinge" (three numbers, x, y, z) and "deflect" (degrees) from the sub-dictionary.
  BCLinearizedIncompressiblePotential3D(const PDENDClass& pde, const PyDict& d)
    : pde_(pde), hx_(0), hy_(0), hz_(0), theta_(0)
  {
    VectorX hinge;
    hinge = d.get(ParamsType::params.hinge);
    setup(hinge, T(d.get(ParamsType::params.deflect)), VariablePath(d.parent(), ParamsType::params.hinge.name) + " = ");
  }

  // The hinge direction (any length but zero) and the deflection in degrees.
  BCLinearizedIncompressiblePotential3D(const PDENDClass& pde, const VectorX& hinge, const T& deflect)
    : pde_(pde), hx_(0), hy_(0), hz_(0), theta_(0)
  {
    setup(hinge, deflect, "");
  }

  void coefficients(Real& A, Real& B) const { A = 0; B = 1; }

  template <class Tg>
  void data(const Real& x, const Real& y, const Real& z, const Real& time, const Real& nx, const Real& ny,
            const Real& nz, Tg& bcdata) const
  {
    (void)time;
    const DLA::VectorS<3, T> nr = turnedNormal(nx, ny, nz);
    const DLA::VectorS<3, T> V = pde_.freestream(x, y, z);
    const T g = -((nr[0]*V[0] + nr[1]*V[1]) + nr[2]*V[2]);
    bcdata = g;
  }

  // n turned by theta_ about the hinge: n_par + cos(theta)*p + s*w with n_par the part
  // of n along the hinge, p = n - n_par, w = h x p and s = (sin(theta)/|w|)*|p|.
  DLA::VectorS<3, T> turnedNormal(const Real& nx, const Real& ny, const Real& nz) const
  {
    using std::cos;
    using std::sin;
    using std::sqrt;
    DLA::VectorS<3, T> nr;
    const Real e = ((0 + hx_*nx) + hy_*ny) + hz_*nz;
    const Real parx = e*hx_, pary = e*hy_, parz = e*hz_;
    const Real px = nx - parx, py = ny - pary, pz = nz - parz;
    const Real wx = hy_*pz - hz_*py, wy = hz_*px - hx_*pz, wz = hx_*py - hy_*px;
    const Real pmag = sqrt(px*px + py*py + pz*pz);
    const Real wmag = sqrt(wx*wx + wy*wy + wz*wz);
    if (wmag == 0)
    {
      // n lies along the hinge: a rotation about the hinge leaves it as it is.
      nr[0] = nx;
      nr[1] = ny;
      nr[2] = nz;
      return nr;
    }
    const T c = cos(theta_);
    const T s = (sin(theta_)/wmag)*pmag;
    nr[0] = (parx + c*px) + s*wx;
    nr[1] = (pary + c*py) + s*wy;
    nr[2] = (parz + c*pz) + s*wz;
    return nr;
  }

  void dump(int indentSize, std::ostream& out) const
  {
    const std::string indent(indentSize, ' ');
    out << indent << "BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>:" << std::endl;
    out << indent << "  (hx_, hy_, hz_) = (" << hx_ << ", " << hy_ << ", " << hz_ << ")" << std::endl;
    out << indent << "  theta_ = (" << theta_ << ")" << std::endl;
  }

private:
  // theta_ = deflect*pi/180 and the unit hinge h = H/|H|. where names the hinge's key
  // in the messages ("" for a hinge given by value).
  void setup(const VectorX& H, const T& deflect, const std::string& where)
  {
    using std::sqrt;
    theta_ = deflect*0.017453292519943295;
    const Real length = sqrt(H[0]*H[0] + H[1]*H[1] + H[2]*H[2]);
    if (!(length > 0) || !std::isfinite(length))
    {
      std::ostringstream text;
      text << "The control surface hinge " << where << "(" << H << ") has no direction: its length is " << length
           << ".";
      VARN_THROW(RuntimeException(text.str()));
    }
    hx_ = H[0]/length;
    hy_ = H[1]/length;
    hz_ = H[2]/length;
  }

  const PDENDClass& pde_;
  Real hx_, hy_, hz_; // unit hinge direction
  T theta_;           // deflection in radians
};

// The four condition types, in the order in which they are listed, dispatched and
// offered as "BCType" options.
template <class T>
using BCLinearizedIncompressiblePotential3DVector =
  boost::mpl::vector4<BCLinearizedIncompressiblePotential3D<BCTypeWall, T>,
                      BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, T>,
                      BCLinearizedIncompressiblePotential3D<BCTypeNeumann, T>,
                      BCLinearizedIncompressiblePotential3D<BCTypeControl, T>>;

// The same four in the adapters through which they are created and dispatched.
template <class T>
using NDBCLinearizedIncompressiblePotential3DVector =
  boost::mpl::vector4<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeWall, T>>,
                      BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, T>>,
                      BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeNeumann, T>>,
                      BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeControl, T>>>;

extern template class BCLinearizedIncompressiblePotential3D<BCTypeWall, Real>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, Real>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeWall, SurrealS<6>>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, SurrealS<6>>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeNeumann, SurrealS<6>>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeControl, SurrealS<6>>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeWall, SurrealS<1>>;
extern template class BCLinearizedIncompressiblePotential3D<BCTypeControl, SurrealS<1>>;

extern template struct BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>>;
extern template struct BCParameters<BCLinearizedIncompressiblePotential3DVector<SurrealS<6>>>;

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_BCLINEARIZEDINCOMPRESSIBLEPOTENTIAL3D_H
