// Arithmetic on polynomials of (s, t, u) carried with their exact first and second
// partial derivatives, for the volume family units: each function is formed from the
// barycentric or tensor factors it is defined by, and the product and sum rules give its
// derivatives. D is the highest derivative kept (0: values, 1: gradient, 2: Hessian);
// the unused entries stay zero and cost nothing once inlined.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TOOLS_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TOOLS_H

#include "BasisFunction/BasisFunctionBase.h"

namespace VARN
{
namespace VolumeBasisTools
{

template<int D>
struct Jet
{
  Real v = 0, s = 0, t = 0, u = 0, ss = 0, st = 0, tt = 0, su = 0, tu = 0, uu = 0;

  Jet() {}
  explicit Jet(Real value) : v(value) {}
  // A linear function: its value and its constant gradient.
  Jet(Real value, Real ds, Real dt, Real du) : v(value)
  {
    if (D >= 1) { s = ds; t = dt; u = du; }
  }
};

template<int D>
inline Jet<D> operator*(const Jet<D>& a, const Jet<D>& b)
{
  Jet<D> r;
  r.v = a.v*b.v;
  if (D >= 1)
  {
    r.s = a.s*b.v + a.v*b.s;
    r.t = a.t*b.v + a.v*b.t;
    r.u = a.u*b.v + a.v*b.u;
  }
  if (D >= 2)
  {
    r.ss = a.ss*b.v + 2*a.s*b.s + a.v*b.ss;
    r.st = a.st*b.v + a.s*b.t + a.t*b.s + a.v*b.st;
    r.tt = a.tt*b.v + 2*a.t*b.t + a.v*b.tt;
    r.su = a.su*b.v + a.s*b.u + a.u*b.s + a.v*b.su;
    r.tu = a.tu*b.v + a.t*b.u + a.u*b.t + a.v*b.tu;
    r.uu = a.uu*b.v + 2*a.u*b.u + a.v*b.uu;
  }
  return r;
}

template<int D>
inline Jet<D> operator*(Real c, const Jet<D>& a)
{
  Jet<D> r;
  r.v = c*a.v;
  if (D >= 1) { r.s = c*a.s; r.t = c*a.t; r.u = c*a.u; }
  if (D >= 2)
  {
    r.ss = c*a.ss; r.st = c*a.st; r.tt = c*a.tt;
    r.su = c*a.su; r.tu = c*a.tu; r.uu = c*a.uu;
  }
  return r;
}

template<int D>
inline Jet<D> operator+(const Jet<D>& a, const Jet<D>& b)
{
  Jet<D> r;
  r.v = a.v + b.v;
  if (D >= 1) { r.s = a.s + b.s; r.t = a.t + b.t; r.u = a.u + b.u; }
  if (D >= 2)
  {
    r.ss = a.ss + b.ss; r.st = a.st + b.st; r.tt = a.tt + b.tt;
    r.su = a.su + b.su; r.tu = a.tu + b.tu; r.uu = a.uu + b.uu;
  }
  return r;
}

template<int D>
inline Jet<D> operator-(const Jet<D>& a, const Jet<D>& b)
{
  return a + (-1.0)*b;
}

template<int D>
inline Jet<D> operator+(const Jet<D>& a, Real c) { Jet<D> r = a; r.v += c; return r; }

template<int D>
inline Jet<D> operator-(const Jet<D>& a, Real c) { Jet<D> r = a; r.v -= c; return r; }

// a^n for n >= 0, by repeated products so that the derivatives stay exact polynomials.
template<int D>
inline Jet<D> power(const Jet<D>& a, int n)
{
  Jet<D> r(1.0);
  for (int k = 0; k < n; k++)
    r = r*a;
  return r;
}

// The barycentric coordinates of the reference tetrahedron: l[0] = 1 - s - t - u,
// l[1] = s, l[2] = t, l[3] = u.
template<int D>
struct Barycentric
{
  Jet<D> l[4];
  Barycentric(const Real& s, const Real& t, const Real& u)
  {
    l[0] = Jet<D>(1 - s - t - u, -1, -1, -1);
    l[1] = Jet<D>(s, 1, 0, 0);
    l[2] = Jet<D>(t, 0, 1, 0);
    l[3] = Jet<D>(u, 0, 0, 1);
  }
};

// Copies the requested derivative level of n jets into the caller's arrays.
template<int D>
inline void store(const Jet<D>* f, int n, Real* phi)
{
  for (int i = 0; i < n; i++) phi[i] = f[i].v;
}

template<int D>
inline void store(const Jet<D>* f, int n, Real* phis, Real* phit, Real* phiu)
{
  for (int i = 0; i < n; i++) { phis[i] = f[i].s; phit[i] = f[i].t; phiu[i] = f[i].u; }
}

template<int D>
inline void store(const Jet<D>* f, int n, Real* phiss, Real* phist, Real* phitt,
                  Real* phisu, Real* phitu, Real* phiuu)
{
  for (int i = 0; i < n; i++)
  {
    phiss[i] = f[i].ss; phist[i] = f[i].st; phitt[i] = f[i].tt;
    phisu[i] = f[i].su; phitu[i] = f[i].tu; phiuu[i] = f[i].uu;
  }
}

// The constant function 1, as the routine of a family of any order.
struct Constant
{
  template<int D, int P>
  static void jets(const Real&, const Real&, const Real&, Jet<D>* f)
  {
    f[0] = Jet<D>(1.0);
  }
};

} // namespace VolumeBasisTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TOOLS_H
