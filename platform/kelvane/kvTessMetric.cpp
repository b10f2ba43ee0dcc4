// Kelvane face meshing: the linear map of a face's parameter space into the plane where
// its triangulation is made.  The map follows the sizes that the limits ask of triangles
// across the face (short across a strong curvature, long along a flat direction), so that
// well-shaped triangles in the plane are triangles stretched along the surface's flat
// directions, within a bounded stretch.
#include "kvTessInternal.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <gp_Vec.hxx>

namespace kvl
{

namespace
{

// A symmetric 2 x 2 matrix [a b; b c].
struct Sym2
{
  double a = 0, b = 0, c = 0;
  Sym2& add(const Sym2& o, double w)
  {
    a += w * o.a;
    b += w * o.b;
    c += w * o.c;
    return *this;
  }
  double det() const { return a * c - b * b; }
  double trace() const { return a + c; }
};

// The sizes that the limits ask for at one point of the surface, as a metric on (u, v):
// a step d of the parameters is within the limits where d' m d <= 1.  A principal
// curvature k asks for a sag of k l^2 / 8 and a turn of k l over a step of length l along
// its direction; the length limit and the size of the face bound every direction.
// g: the first fundamental form there.  False where the surface has no tangent plane.
bool pointMetric(const BRepAdaptor_Surface& s, double u, double v, const Limits& lim, double size, Sym2& m,
                 Sym2& g)
{
  gp_Pnt p;
  gp_Vec du, dv, duu, dvv, duv;
  s.D2(u, v, p, du, dv, duu, dvv, duv);
  gp_Vec n = du.Crossed(dv);
  g = Sym2{du.Dot(du), du.Dot(dv), dv.Dot(dv)};
  double gdet = g.det();
  if (!(gdet > 1e-20 * g.trace() * g.trace()) || !(n.Magnitude() > 0)) return false;
  n.Normalize();
  Sym2 h{duu.Dot(n), duv.Dot(n), dvv.Dot(n)};
  // principal curvatures: the eigenvalues of g^-1 h
  double mean = (g.a * h.c - 2 * g.b * h.b + g.c * h.a) / (2 * gdet), gauss = h.det() / gdet;
  double root = std::sqrt(std::max(0.0, mean * mean - gauss));
  double k1 = mean + root, k2 = mean - root;
  auto want = [&](double k) {
    double w = 1 / (size * size);
    if (lim.len > 0) w += 1 / (lim.len * lim.len);
    if (lim.sag > 0) w += std::fabs(k) / (8 * lim.sag);
    if (lim.ang > 0) w += k * k / (lim.ang * lim.ang);
    return w;
  };
  double w1 = want(k1), w2 = want(k2);
  // f(h) = f(k1) P1 + f(k2) P2 over the principal projections P1 + P2 = g, k1 P1 + k2 P2 = h
  m = Sym2{};
  if (k1 - k2 > 1e-9 * (std::fabs(k1) + std::fabs(k2)))
    m.add(h, (w1 - w2) / (k1 - k2)).add(g, (k1 * w2 - k2 * w1) / (k1 - k2));
  else
    m.add(g, w1);
  return true;
}

// The symmetric square root of a positive definite matrix.
Sym2 squareRoot(const Sym2& m)
{
  double s = std::sqrt(m.det());
  double t = std::sqrt(m.trace() + 2 * s);
  return Sym2{(m.a + s) / t, m.b / t, (m.c + s) / t};
}

}  // namespace

PlaneMap faceMap(const BRepAdaptor_Surface& s, double u0, double u1, double v0, double v1, const Limits& lim,
                 double size)
{
  const int n = 6;
  Sym2 metric, first;
  int used = 0;
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++)
    {
      double u = u0 + (u1 - u0) * (i + 0.5) / (n + 1), v = v0 + (v1 - v0) * (j + 0.5) / (n + 1);
      Sym2 m, g;
      if (!pointMetric(s, u, v, lim, size, m, g)) continue;
      metric.add(m, 1.0);
      first.add(g, 1.0);
      used++;
    }
  PlaneMap map;
  if (used == 0) return map;
  if (!(metric.det() > 0) || !(first.det() > 0))
  {
    // no curvature to follow: the parameters scaled by the surface's mean speeds
    map.set(first.a > 0 ? std::sqrt(first.a / used) : 1, 0, first.c > 0 ? std::sqrt(first.c / used) : 1);
    return map;
  }
  // bound the stretch: the eigenvalues of first^-1 metric (squared inverse sizes along the
  // surface) differ by maxStretch^2 at most, the smaller raised towards the larger
  double mean = (first.a * metric.c - 2 * first.b * metric.b + first.c * metric.a) / (2 * first.det());
  double gauss = metric.det() / first.det();
  double root = std::sqrt(std::max(0.0, mean * mean - gauss));
  double big = mean + root, small = mean - root, r = maxStretch * maxStretch;
  if (big > r * small) metric.add(first, (big - r * small) / (r - 1));
  // plane lengths as large as surface lengths on average: det(map)^2 = det(first / used)
  Sym2 t = squareRoot(metric);
  double scale = std::sqrt(std::sqrt(first.det()) / used / t.det());
  map.set(t.a * scale, t.b * scale, t.c * scale);
  return map;
}

}  // namespace kvl
