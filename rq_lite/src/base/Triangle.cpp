// The single-triangle operations: normal, area, plane, centroid, barycentric coordinates,
// containment, the closest point and the segment and line tests.
#include "rq/base/Triangle.h"

#include <cmath>

#include "GeometryTools.h"

namespace RQ
{

using GeometryTools::AddScaled;
using GeometryTools::Sub;

// n follows the right-hand rule, so p0, p1, p2 run counter-clockwise when seen from its tip. The
// result of Normalize is passed on, and Compute_UnparameterizedPlane takes false to mean that
// there is no usable plane.
bool Triangle::Compute_Normal(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& n)
{
  n = Sub(p1, p0).CrossProduct(Sub(p2, p0));
  return n.Normalize();
}

double Triangle::Compute_Area(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D const* r)
{
  // The cross product is twice the area long. With r the result is signed and scales with the
  // length of r, so r must be a unit vector to give a true area: (0,0,0), (1,0,0), (0,1,0) gives
  // 0.5 for r = (0,0,1) and -0.5 for r = (0,0,-1).
  Vector3D const c = Sub(p1, p0).CrossProduct(Sub(p2, p0));
  if (r)
    return 0.5 * c.DotProduct(*r);
  return 0.5 * c.Magnitude();
}

bool Triangle::Compute_UnparameterizedPlane(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                            UnparameterizedPlane& plane)
{
  if (!Compute_Normal(p0, p1, p2, plane.normal))
  {
    plane.offset = 0.0;
    return false;
  }
  // Points x of the plane satisfy normal.x = offset, so normal.x - offset is the signed distance
  // that Compute_CoordMinimumDistance relies on.
  plane.offset = plane.normal.DotProduct(p0);
  return true;
}

void Triangle::Compute_Centroid(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c)
{
  double const third = 0.3333333333333333;
  for (int k = 0; k < 3; k++)
    c[k] = p0[k] * third + p1[k] * third + p2[k] * third;
}

double Triangle::Compute_Perimeter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  return p1.Distance(p2) + p0.Distance(p1) + p2.Distance(p0);
}

void Triangle::Compute_ExtentBox(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                 IntervalVector3D& box)
{
  box = IntervalVector3D(p0);
  box.Unite(p1);
  box.Unite(p2);
}

void Triangle::Evaluate_Barycentric(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double w0,
                                    double w1, double w2, Vector3D& x)
{
  for (int k = 0; k < 3; k++)
    x[k] = w0 * p0[k] + w1 * p1[k] + w2 * p2[k];
}

bool Triangle::Inquire_CounterClockwise(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                        Vector3D const* r)
{
  // Without r the area is a magnitude, so this holds for either orientation as long as the area is
  // not zero.
  return Compute_Area(p0, p1, p2, r) > 0.0;
}

bool Triangle::Edge_Inquire_PointOnLeft(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                        Vector3D const* r)
{
  // The triangle (x, a, b) turns counter-clockwise about r when x is left of a->b. With a =
  // (0,0,0), b = (1,0,0), x = (0,1,0) and r = (0,0,1) the area is 0.5, hence left.
  return Compute_Area(x, a, b, r) > 0.0;
}

bool Triangle::Edge_Inquire_PointOnRight(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                         Vector3D const* r)
{
  // Swapping a and b flips the sign of the left test. A zero area, with x on the line, counts as
  // neither left nor right.
  return Compute_Area(x, b, a, r) > 0.0;
}

namespace
{

// The coordinates a1 and a2 of x along the edges e1 and e2 from p0 (normal n, nn its
// squared length), measured in the plane of the triangle; false, a1 and a2 untouched,
// when nn <= eps^4.
bool FrameCoords(Vector3D const& p0, Vector3D const& e1, Vector3D const& e2, Vector3D const& n, double nn,
                 Vector3D const& x, double& a1, double& a2)
{
  double const eps = Tolerance::DivideByZero_;
  // nn is a squared length, so this bound is the same as |n| <= eps^2, which matches the bound on
  // l in the projected containment test.
  if (nn <= eps * eps * eps * eps)
    return false;
  Vector3D const r = Sub(x, p0);
  // Writing r = a1 e1 + a2 e2 + h n, the product e1 x r keeps a2 n plus a part perpendicular to n.
  // The dot product with n therefore removes the height h, and x need not lie in the plane.
  a2 = n.DotProduct(e1.CrossProduct(r)) / nn;
  a1 = n.DotProduct(r.CrossProduct(e2)) / nn;
  return true;
}

// The same for the edges p0-p1 and p0-p2.
bool PlaneCoords(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D const& x, double& a1,
                 double& a2)
{
  Vector3D const e1 = Sub(p1, p0), e2 = Sub(p2, p0);
  Vector3D const n = e1.CrossProduct(e2);
  return FrameCoords(p0, e1, e2, n, n.SquaredMagnitude(), x, a1, a2);
}

// The coordinates as weights; 1/3 each and false for a degenerate triangle.
bool AsWeights(bool valid, double a1, double a2, double& w0, double& w1, double& w2)
{
  if (!valid)
  {
    w0 = w1 = w2 = 0.3333333333333333;
    return false;
  }
  w2 = a2;
  w1 = a1;
  // w0 is the complement rather than a third quotient, so the weights sum to 1 up to rounding.
  w0 = 1.0 - (w1 + w2);
  return true;
}

} // namespace

bool Triangle::Compute_Point_BarycentricCoords(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                               Vector3D const& x, double& w0, double& w1, double& w2)
{
  double a1 = 0.0, a2 = 0.0;
  bool const valid = PlaneCoords(p0, p1, p2, x, a1, a2);
  return AsWeights(valid, a1, a2, w0, w1, w2);
}

// Gathers the terms that depend only on the triangle, so that many points can be evaluated without
// repeating them. Degeneracy is not reported here; FrameCoords detects it from nn at each query.
// Fill the frame again whenever a vertex moves.
void Triangle::Compute_BarycentricFrame(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                        BarycentricFrame& frame)
{
  frame.p0 = p0;
  frame.e1 = Sub(p1, p0);
  frame.e2 = Sub(p2, p0);
  frame.n = frame.e1.CrossProduct(frame.e2);
  frame.nn = frame.n.SquaredMagnitude();
}

bool Triangle::Compute_Point_BarycentricCoords(BarycentricFrame const& frame, Vector3D const& x, double& w0,
                                               double& w1, double& w2)
{
  double a1 = 0.0, a2 = 0.0;
  bool const valid = FrameCoords(frame.p0, frame.e1, frame.e2, frame.n, frame.nn, x, a1, a2);
  return AsWeights(valid, a1, a2, w0, w1, w2);
}

namespace
{

// The bound tests shared by both containment forms, writing each coordinate once its
// earlier tests have passed.
bool AcceptCoords(double a1, double a2, double& w0, double& w1, double& w2)
{
  double const c = Tolerance::Convergence;
  // The upper bound follows from the other two tests: a1 >= -c and w0 >= -c give a2 <= 1 + 2c, so
  // this only rejects early. The negated form also rejects NaN.
  if (!(a2 >= -c && a2 <= 1.0 + 2.0 * c))
    return false;
  w2 = a2;
  if (!(a1 >= -c))
    return false;
  w1 = a1;
  w0 = 1.0 - (a1 + a2);
  return w0 >= -c;
}

} // namespace

// Only the position within the plane is tested, so a point far above the triangle passes if its
// foot is inside. Unlike Compute_Point_BarycentricCoords, a degenerate triangle leaves the weights
// untouched, and a rejected point may have written some of them.
bool Triangle::Inquire_Contains_Point(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                      Vector3D const& x, double& w0, double& w1, double& w2)
{
  double a1 = 0.0, a2 = 0.0;
  return PlaneCoords(p0, p1, p2, x, a1, a2) && AcceptCoords(a1, a2, w0, w1, w2);
}

bool Triangle::Inquire_Contains_Point(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                      Vector3D const& x, unsigned char i, unsigned char j, double& w0,
                                      double& w1, double& w2)
{
  double const eps = Tolerance::DivideByZero_;
  double const x0 = p0[i], y0 = p0[j], x1 = p1[i], y1 = p1[j], x2 = p2[i], y2 = p2[j];
  // Twice the signed area in the coordinates i and j. Its sign cancels in the quotients below, so
  // both orientations work, but a triangle seen edge-on along the dropped axis is rejected.
  double const l = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  if (std::fabs(l) <= eps * eps)
    return false;
  double const g = x[j] - y0, h = x[i] - x0;
  // Cramer's rule for a1 (p1 - p0) + a2 (p2 - p0) = (h, g) in the two chosen coordinates.
  double const a2 = ((x1 - x0) * g - (y1 - y0) * h) / l;
  double const a1 = ((y2 - y0) * h - g * (x2 - x0)) / l;
  return AcceptCoords(a1, a2, w0, w1, w2);
}

double Triangle::Compute_CoordMinimumDistance(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                              UnparameterizedPlane const& plane, Vector3D const& x,
                                              Vector3D& closest, Vector2D& uv)
{
  double const h = plane.normal.DotProduct(x) - plane.offset;
  closest = AddScaled(x, -h, plane.normal);
  double w0 = -1.0, w1 = -1.0, w2 = -1.0;
  // The containment test tolerates slightly negative weights. The extra checks send such points to
  // the edge search, so that the returned point is not left just outside.
  if (Inquire_Contains_Point(p0, p1, p2, closest, w0, w1, w2) && w0 >= 0.0 && w1 >= 0.0 && w2 >= 0.0)
  {
    uv = Vector2D(w1, w2);
    return std::fabs(h);
  }
  Vector3D const* const ends[3][2] = {{&p0, &p1}, {&p1, &p2}, {&p2, &p0}};
  double best = 0.0;
  for (int e = 0; e < 3; e++)
  {
    Vector3D foot;
    double const d = Vector3D::BoundedProjectPoint(*ends[e][0], *ends[e][1], x, foot, nullptr);
    // The first edge is taken unconditionally, so the initial 0 in best is never compared. On a
    // tie, such as a foot at a shared vertex, the earlier edge stays.
    if (e == 0 || d < best)
    {
      best = d;
      closest = foot;
    }
  }
  // The weights are computed afresh for the edge point. A degenerate triangle yields 1/3 each, so
  // uv is then (1/3, 1/3) whatever the closest point is.
  Compute_Point_BarycentricCoords(p0, p1, p2, closest, w0, w1, w2);
  uv = Vector2D(w1, w2);
  return closest.Distance(x);
}

bool Triangle::Intersect_Ray(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                             UnparameterizedPlane const& plane, Vector3D const& o, Vector3D const& d,
                             Vector3D& point, Vector2D& uv, double& t)
{
  // t counts in lengths of d and may be negative, since neither this method nor the plane's test
  // rejects hits behind o. When the plane is hit outside the triangle, t and point are already
  // written and uv is not.
  if (!plane.Intersect_Ray(o, d, &t))
    return false;
  point = AddScaled(o, t, d);
  double w0, w1, w2;
  if (!Inquire_Contains_Point(p0, p1, p2, point, w0, w1, w2))
    return false;
  uv = Vector2D(w1, w2);
  return true;
}

} // namespace RQ
