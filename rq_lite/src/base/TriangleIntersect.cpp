// The intersection tests of triangles: a segment against a triangle, and two triangles
// against each other, with or without the intersection segment. Neighbours in a mesh are
// recognised by shared vertex objects.
#include "rq/base/Triangle.h"

#include <cmath>
#include <utility>

#include "GeometryTools.h"

namespace RQ
{

using GeometryTools::AddScaled;
using GeometryTools::Sub;

namespace
{

// The cosine of pi - 0.01: triangles whose normals are more nearly opposite are folded.
constexpr double foldedCosine = -0.9999500004166653;

double PlaneDistance(UnparameterizedPlane const& plane, Vector3D const& x)
{
  return plane.normal.DotProduct(x) - plane.offset;
}

double Snapped(double d)
{
  return std::fabs(d) <= Tolerance::SamePoint_ ? 0.0 : d;
}

// Segment a-b against the triangle, da and db the signed plane distances of a and b,
// already known to satisfy da db <= 0.
bool Triangle_Inquire_Intersects_Line(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                      Vector3D const& a, Vector3D const& b, double da, double db,
                                      Vector3D& point)
{
  double w0, w1, w2;
  if (da != 0.0 && db != 0.0)
  {
    Vector3D const x = AddScaled(a, da / (da - db), Sub(b, a));
    if (!Triangle::Inquire_Contains_Point(p0, p1, p2, x, w0, w1, w2))
      return false;
    point = x;
    return true;
  }
  if (da == 0.0)
  {
    if (Triangle::Inquire_Contains_Point(p0, p1, p2, a, w0, w1, w2))
    {
      point = a;
      return true;
    }
    if (db != 0.0)
      return false;
  }
  if (Triangle::Inquire_Contains_Point(p0, p1, p2, b, w0, w1, w2))
  {
    point = b;
    return true;
  }
  return false;
}

// Whether t lies in the convex sector from a to b about n, both borders included.
bool VECT_Between_Convex(Vector3D const& n, Vector3D const& a, Vector3D const& t, Vector3D const& b)
{
  if (n.DotProduct(a.CrossProduct(t)) < 0.0)
    return false;
  return n.DotProduct(t.CrossProduct(b)) >= 0.0;
}

// Two triangles sharing an edge, p and q their unshared vertices; reversed when the common
// edge runs the same way in both. They intersect only when folded onto each other with the
// far vertex of one on the other's plane.
bool Triangle_Inquire_Intersects_Triangle_TwoSharedPoints(Vector3D const& p, UnparameterizedPlane const& planeA,
                                                          Vector3D const& q, UnparameterizedPlane const& planeB,
                                                          bool reversed)
{
  double k = planeA.normal.DotProduct(planeB.normal);
  if (reversed)
    k = -k;
  if (k > foldedCosine)
    return false;
  double const s = Tolerance::SamePoint_;
  return std::fabs(PlaneDistance(planeB, p)) <= s || std::fabs(PlaneDistance(planeA, q)) <= s;
}

// The triangles (v, a1, a2) and (v, b1, b2) sharing the vertex v.
bool Triangle_Inquire_Intersects_Triangle_OneSharedPoint(Vector3D const& v, Vector3D const& a1,
                                                         Vector3D const& a2, UnparameterizedPlane const& planeA,
                                                         Vector3D const& b1, Vector3D const& b2,
                                                         UnparameterizedPlane const& planeB)
{
  if (&a1 == &b1)
    return Triangle_Inquire_Intersects_Triangle_TwoSharedPoints(a2, planeA, b2, planeB, true);
  if (&a2 == &b1)
    return Triangle_Inquire_Intersects_Triangle_TwoSharedPoints(a1, planeA, b2, planeB, false);
  if (&a1 == &b2)
    return Triangle_Inquire_Intersects_Triangle_TwoSharedPoints(a2, planeA, b1, planeB, false);
  if (&a2 == &b2)
    return Triangle_Inquire_Intersects_Triangle_TwoSharedPoints(a1, planeA, b1, planeB, true);

  double t1 = PlaneDistance(planeB, a1), t2 = PlaneDistance(planeB, a2);
  if (t1 * t2 > 0.0)
    return false;
  double const u1 = PlaneDistance(planeA, b1), u2 = PlaneDistance(planeA, b2);
  if (u1 * u2 > 0.0)
    return false;
  t1 = Snapped(t1);
  t2 = Snapped(t2);
  if (t1 != t2 && u1 != u2)
  {
    Vector3D const qa = AddScaled(a1, t1 / (t1 - t2), Sub(a2, a1));
    Vector3D const qb = AddScaled(b1, u1 / (u1 - u2), Sub(b2, b1));
    return Sub(qa, v).DotProduct(Sub(qb, v)) > 0.0;
  }
  Vector3D const va1 = Sub(a1, v), va2 = Sub(a2, v), vb1 = Sub(b1, v), vb2 = Sub(b2, v);
  return VECT_Between_Convex(planeB.normal, vb1, va1, vb2) || VECT_Between_Convex(planeB.normal, vb1, va2, vb2) ||
         VECT_Between_Convex(planeA.normal, va1, vb1, va2) || VECT_Between_Convex(planeA.normal, va1, vb2, va2);
}

// One end of a triangle's interval on the common line: its coordinate and its point.
struct LineEnd
{
  double coord;
  Vector3D point;
};

// The interval ends of the edges v-w and v-x, dv, dw, dx the plane distances.
void isect2(Vector3D const& v, Vector3D const& w, Vector3D const& x, int k, double dv, double dw, double dx,
            LineEnd ends[2])
{
  double f = dv / (dv - dw);
  ends[0].coord = v[k] + (w[k] - v[k]) * f;
  ends[0].point = AddScaled(v, f, Sub(w, v));
  f = dv / (dv - dx);
  ends[1].coord = v[k] + (x[k] - v[k]) * f;
  ends[1].point = AddScaled(v, f, Sub(x, v));
}

// The interval of a triangle on the common line from the vertex alone on its side of the
// other plane; false when all three distances are 0 (coplanar).
bool compute_intervals_isectline(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, int k, double d0,
                                 double d1, double d2, LineEnd ends[2])
{
  if (d0 * d1 > 0.0)
    isect2(p2, p0, p1, k, d2, d0, d1, ends);
  else if (d0 * d2 > 0.0)
    isect2(p1, p0, p2, k, d1, d0, d2, ends);
  else if (d1 * d2 > 0.0 || d0 != 0.0)
    isect2(p0, p1, p2, k, d0, d1, d2, ends);
  else if (d1 != 0.0)
    isect2(p1, p0, p2, k, d1, d0, d2, ends);
  else if (d2 != 0.0)
    isect2(p2, p0, p1, k, d2, d0, d1, ends);
  else
    return false;
  return true;
}

// Whether the 2-D edge p-q crosses any edge of the triangle r0 r1 r2 (coordinates i, j).
bool EdgeAgainstEdges(Vector3D const& p, Vector3D const& q, Vector3D const* const r[3], int i, int j)
{
  double const ax = q[i] - p[i], ay = q[j] - p[j];
  for (int e = 0; e < 3; e++)
  {
    Vector3D const& u = *r[e];
    Vector3D const& w = *r[(e + 1) % 3];
    double const bx = u[i] - w[i], by = u[j] - w[j];
    double const cx = p[i] - u[i], cy = p[j] - u[j];
    double const f = ay * bx - ax * by, d = by * cx - bx * cy;
    if ((f > 0.0 && d >= 0.0 && d <= f) || (f < 0.0 && d <= 0.0 && d >= f))
    {
      double const g = ax * cy - ay * cx;
      if (f > 0.0 ? (g >= 0.0 && g <= f) : (g <= 0.0 && g >= f))
        return true;
    }
  }
  return false;
}

// Whether the 2-D point x lies inside the triangle r0 r1 r2 by its three edge-line values.
bool PointInside(Vector3D const& x, Vector3D const* const r[3], int i, int j)
{
  double d[3];
  for (int e = 0; e < 3; e++)
  {
    Vector3D const& u = *r[e];
    Vector3D const& w = *r[(e + 1) % 3];
    double const a = w[j] - u[j], b = -(w[i] - u[i]), c = -a * u[i] - b * u[j];
    d[e] = a * x[i] + b * x[j] + c;
  }
  return d[0] * d[1] > 0.0 && d[0] * d[2] > 0.0;
}

bool CoplanarOverlap(Vector3D const* const a[3], Vector3D const* const b[3], Vector3D const& nA)
{
  double const ax = std::fabs(nA.X()), ay = std::fabs(nA.Y()), az = std::fabs(nA.Z());
  int i = 0, j = 1;
  if (ax > ay)
  {
    if (ax > az)
      i = 1, j = 2;
  }
  else if (!(az > ay))
    i = 0, j = 2;
  for (int e = 0; e < 3; e++)
    if (EdgeAgainstEdges(*a[e], *a[(e + 1) % 3], b, i, j))
      return true;
  return PointInside(*a[0], b, i, j) || PointInside(*b[0], a, i, j);
}

} // namespace

bool Triangle::Intersect_Line(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                              UnparameterizedPlane const& plane, Vector3D const& a, Vector3D const& b,
                              bool& coplanar, Vector3D& point)
{
  coplanar = false;
  double const da = Snapped(PlaneDistance(plane, a)), db = Snapped(PlaneDistance(plane, b));
  if (da * db > 0.0)
    return false;
  return Triangle_Inquire_Intersects_Line(p0, p1, p2, a, b, da, db, point);
}

bool Triangle::Inquire_Intersects_Triangle(Vector3D const& a0, Vector3D const& a1, Vector3D const& a2,
                                           UnparameterizedPlane const& planeA, Vector3D const& b0,
                                           Vector3D const& b1, Vector3D const& b2,
                                           UnparameterizedPlane const& planeB)
{
  Vector3D const* const a[3] = {&a0, &a1, &a2};
  Vector3D const* const b[3] = {&b0, &b1, &b2};
  for (int jb = 0; jb < 3; jb++)
    for (int ia = 0; ia < 3; ia++)
      if (a[ia] == b[jb])
        return Triangle_Inquire_Intersects_Triangle_OneSharedPoint(*a[ia], *a[(ia + 1) % 3], *a[(ia + 2) % 3],
                                                                   planeA, *b[(jb + 1) % 3], *b[(jb + 2) % 3],
                                                                   planeB);

  double dA[3], dB[3];
  for (int k = 0; k < 3; k++)
  {
    dA[k] = PlaneDistance(planeB, *a[k]);
    dB[k] = PlaneDistance(planeA, *b[k]);
  }
  if (dA[0] * dA[1] > 0.0 && dA[0] * dA[2] > 0.0)
    return false;
  if (dB[0] * dB[1] > 0.0 && dB[0] * dB[2] > 0.0)
    return false;

  Vector3D point;
  for (int k = 0; k < 3; k++)
    dA[k] = Snapped(dA[k]);
  for (int e = 0; e < 3; e++)
  {
    int const f = (e + 1) % 3;
    if (dA[e] * dA[f] <= 0.0 && Triangle_Inquire_Intersects_Line(b0, b1, b2, *a[e], *a[f], dA[e], dA[f], point))
      return true;
  }
  for (int k = 0; k < 3; k++)
    dB[k] = Snapped(dB[k]);
  for (int e = 0; e < 3; e++)
  {
    int const f = (e + 1) % 3;
    if (dB[e] * dB[f] <= 0.0 && Triangle_Inquire_Intersects_Line(a0, a1, a2, *b[e], *b[f], dB[e], dB[f], point))
      return true;
  }
  return false;
}

bool Triangle::Intersect_Triangle(Vector3D const& a0, Vector3D const& a1, Vector3D const& a2,
                                  UnparameterizedPlane const& planeA, Vector3D const& b0, Vector3D const& b1,
                                  Vector3D const& b2, UnparameterizedPlane const& planeB, bool& coplanar,
                                  Vector3D& s0, Vector3D& s1)
{
  coplanar = false;
  double dB[3] = {Snapped(PlaneDistance(planeA, b0)), Snapped(PlaneDistance(planeA, b1)),
                  Snapped(PlaneDistance(planeA, b2))};
  if (dB[0] * dB[1] > 0.0 && dB[0] * dB[2] > 0.0)
    return false;
  double dA[3] = {Snapped(PlaneDistance(planeB, a0)), Snapped(PlaneDistance(planeB, a1)),
                  Snapped(PlaneDistance(planeB, a2))};
  if (dA[0] * dA[1] > 0.0 && dA[0] * dA[2] > 0.0)
    return false;

  Vector3D const D = planeA.normal.CrossProduct(planeB.normal);
  int k = 0;
  if (std::fabs(D.Y()) > std::fabs(D.X()))
    k = 1;
  if (std::fabs(D.Z()) > std::fabs(D[k]))
    k = 2;

  LineEnd ia[2], ib[2];
  if (!compute_intervals_isectline(a0, a1, a2, k, dA[0], dA[1], dA[2], ia))
  {
    coplanar = true;
    Vector3D const* const a[3] = {&a0, &a1, &a2};
    Vector3D const* const b[3] = {&b0, &b1, &b2};
    return CoplanarOverlap(a, b, planeA.normal);
  }
  // All of B on plane A while A is not on plane B: the planes and the snapping disagree,
  // and B has no interval on the common line; the triangles are taken as not crossing.
  if (!compute_intervals_isectline(b0, b1, b2, k, dB[0], dB[1], dB[2], ib))
    return false;

  if (ia[0].coord > ia[1].coord)
    std::swap(ia[0], ia[1]);
  if (ib[0].coord > ib[1].coord)
    std::swap(ib[0], ib[1]);
  if (ia[1].coord < ib[0].coord || ib[1].coord < ia[0].coord)
    return false;

  if (ib[0].coord < ia[0].coord)
  {
    s0 = ia[0].point;
    s1 = ib[1].coord < ia[1].coord ? ib[1].point : ia[1].point;
  }
  else
  {
    s0 = ib[0].point;
    s1 = ia[1].coord < ib[1].coord ? ia[1].point : ib[1].point;
  }
  if (dB[0] * dB[1] * dB[0] * dB[2] * dA[0] * dA[1] * dA[0] * dA[2] != 0.0)
    return true;
  double w0, w1, w2;
  return Inquire_Contains_Point(b0, b1, b2, s0, w0, w1, w2) && Inquire_Contains_Point(b0, b1, b2, s1, w0, w1, w2) &&
         Inquire_Contains_Point(a0, a1, a2, s0, w0, w1, w2) && Inquire_Contains_Point(a0, a1, a2, s1, w0, w1, w2);
}

} // namespace RQ
