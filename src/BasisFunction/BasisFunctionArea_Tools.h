// Arithmetic on polynomials of (s, t) carried with their exact first and second partial
// derivatives, for the area family units: each function is formed from the barycentric
// or tensor factors it is defined by, and the product, quotient and sum rules give its
// derivatives. D is the highest derivative kept (0: values, 1: gradient, 2: Hessian);
// the unused entries stay zero and cost nothing once inlined.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_TOOLS_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_TOOLS_H

#include "BasisFunction/BasisFunctionBase.h"

namespace VARN
{
namespace AreaBasisTools
{

template<int D>
struct Jet
{
  Real v = 0, s = 0, t = 0, ss = 0, st = 0, tt = 0;

  Jet() {}
  explicit Jet(Real value) : v(value) {}
  // A linear function: its value and its constant gradient.
  Jet(Real value, Real ds, Real dt) : v(value)
  {
    if (D >= 1) { s = ds; t = dt; }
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
  }
  if (D >= 2)
  {
    r.ss = a.ss*b.v + 2*a.s*b.s + a.v*b.ss;
    r.st = a.st*b.v + a.s*b.t + a.t*b.s + a.v*b.st;
    r.tt = a.tt*b.v + 2*a.t*b.t + a.v*b.tt;
  }
  return r;
}

template<int D>
inline Jet<D> operator*(Real c, const Jet<D>& a)
{
  Jet<D> r;
  r.v = c*a.v;
  if (D >= 1) { r.s = c*a.s; r.t = c*a.t; }
  if (D >= 2) { r.ss = c*a.ss; r.st = c*a.st; r.tt = c*a.tt; }
  return r;
}

template<int D>
inline Jet<D> operator+(const Jet<D>& a, const Jet<D>& b)
{
  Jet<D> r;
  r.v = a.v + b.v;
  if (D >= 1) { r.s = a.s + b.s; r.t = a.t + b.t; }
  if (D >= 2) { r.ss = a.ss + b.ss; r.st = a.st + b.st; r.tt = a.tt + b.tt; }
  return r;
}

template<int D>
inline Jet<D> operator-(const Jet<D>& a, const Jet<D>& b)
{
  Jet<D> r;
  r.v = a.v - b.v;
  if (D >= 1) { r.s = a.s - b.s; r.t = a.t - b.t; }
  if (D >= 2) { r.ss = a.ss - b.ss; r.st = a.st - b.st; r.tt = a.tt - b.tt; }
  return r;
}

template<int D>
inline Jet<D> operator+(const Jet<D>& a, Real c) { Jet<D> r = a; r.v += c; return r; }

template<int D>
inline Jet<D> operator-(const Jet<D>& a, Real c) { Jet<D> r = a; r.v -= c; return r; }

// a / b for b without zero at the point.
template<int D>
inline Jet<D> operator/(const Jet<D>& a, const Jet<D>& b)
{
  Jet<D> r;
  r.v = a.v/b.v;
  if (D >= 1)
  {
    r.s = (a.s - r.v*b.s)/b.v;
    r.t = (a.t - r.v*b.t)/b.v;
  }
  if (D >= 2)
  {
    r.ss = (a.ss - 2*r.s*b.s - r.v*b.ss)/b.v;
    r.st = (a.st - r.s*b.t - r.t*b.s - r.v*b.st)/b.v;
    r.tt = (a.tt - 2*r.t*b.t - r.v*b.tt)/b.v;
  }
  return r;
}

// a^n for n >= 0, by repeated products so that the derivatives stay exact polynomials.
template<int D>
inline Jet<D> power(const Jet<D>& a, int n)
{
  Jet<D> r(1.0);
  for (int k = 0; k < n; k++)
    r = r*a;
  return r;
}

// The barycentric coordinates of the reference triangle: l0 = 1 - s - t, l1 = s, l2 = t.
template<int D>
struct Barycentric
{
  Jet<D> l0, l1, l2;
  Barycentric(const Real& s, const Real& t)
    : l0(1 - s - t, -1, -1), l1(s, 1, 0), l2(t, 0, 1) {}
};

// The constant function 1 of the unit square, as the routine of a family of any order.
struct QuadConstant
{
  template<int D, int P>
  static void jets(const Real&, const Real&, const Int4&, Jet<D>* f)
  {
    f[0] = Jet<D>(1.0);
  }
};

// The bilinear vertex functions of the unit square, in vertex order, as the routine of a
// family of any order.
struct QuadBilinear
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int4&, Jet<D>* f)
  {
    const Jet<D> s0(1 - s, -1, 0), s1(s, 1, 0);
    const Jet<D> t0(1 - t, 0, -1), t1(t, 0, 1);
    f[0] = s0*t0;
    f[1] = s1*t0;
    f[2] = s1*t1;
    f[3] = s0*t1;
  }
};

// Copies the requested derivative level of n jets into the caller's arrays.
template<int D>
inline void store(const Jet<D>* f, int n, Real* phi)
{
  for (int i = 0; i < n; i++) phi[i] = f[i].v;
}

template<int D>
inline void store(const Jet<D>* f, int n, Real* phis, Real* phit)
{
  for (int i = 0; i < n; i++) { phis[i] = f[i].s; phit[i] = f[i].t; }
}

template<int D>
inline void store(const Jet<D>* f, int n, Real* phiss, Real* phist, Real* phitt)
{
  for (int i = 0; i < n; i++) { phiss[i] = f[i].ss; phist[i] = f[i].st; phitt[i] = f[i].tt; }
}

} // namespace AreaBasisTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_TOOLS_H
