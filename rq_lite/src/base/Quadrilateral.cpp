// The quadrilateral measures and the choice of its splitting diagonal.
#include "rq/base/Quadrilateral.h"

#include <algorithm>
#include <cmath>

#include "GeometryTools.h"
#include "rq/base/Triangle.h"

namespace RQ
{

using GeometryTools::Sub;
using GeometryTools::UnitOrSelf;

namespace
{

// Skewness of the right isosceles triangle, the corner triangle of a square, and the span
// left above it.
constexpr double squareCornerSkewness = 0.23019964108049895;
// The two constants add up to 1, so a corner triangle of skewness 1 scales to exactly 1 and the
// corner of a square to 0.
constexpr double skewnessSpan = 0.769800358919501;

// The unit edges q0->q1, q1->q2, q2->q3, q3->q0.
void UnitEdges(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3, Vector3D u[4])
{
  // u[3] closes the loop back to q0, so u[k] and u[(k + 1) % 4] meet at a corner for every k.
  u[0] = UnitOrSelf(Sub(q1, q0));
  u[1] = UnitOrSelf(Sub(q2, q1));
  u[2] = UnitOrSelf(Sub(q3, q2));
  u[3] = UnitOrSelf(Sub(q0, q3));
}

} // namespace

bool Quadrilateral::Compute_Normal(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3,
                                   Vector3D& n)
{
  // The cross product of the diagonals points to the side from which q0..q3 run counter-clockwise.
  // For the unit square it is (1,1,0) x (-1,1,0) = (0,0,2). Parallel diagonals give a zero vector,
  // so callers must look at the result of Normalize.
  n = Sub(q2, q0).CrossProduct(Sub(q3, q1));
  return n.Normalize();
}

double Quadrilateral::Compute_Area(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3)
{
  return Triangle::Compute_Area(q0, q1, q2) + Triangle::Compute_Area(q2, q3, q0);
}

double Quadrilateral::Compute_AspectRatio(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                          Vector3D const& q3)
{
  double const E = std::min({q0.Distance(q1), q1.Distance(q2), q2.Distance(q3), q3.Distance(q0)});
  double const D = std::max(q0.Distance(q2), q1.Distance(q3));
  // Dividing by the square root of 2 makes a square score 1. A 2 by 1 rectangle has D = 2.236 and
  // E = 1, which gives 1.58.
  return std::max(1.0, D / (E * 1.4142135623730951));
}

double Quadrilateral::Compute_Skewness(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3)
{
  // Each corner forms a triangle with its two neighbours, so all four are tried and the worst one
  // decides. In a square all four are right isosceles, and S equals squareCornerSkewness.
  double const S = std::max({Triangle::Compute_Skewness(q0, q1, q2), Triangle::Compute_Skewness(q1, q2, q3),
                             Triangle::Compute_Skewness(q2, q3, q0), Triangle::Compute_Skewness(q3, q0, q1)});
  return std::max(0.0, (S - squareCornerSkewness) / skewnessSpan);
}

Interval Quadrilateral::Compute_IncludedAngleCosRange(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                                      Vector3D const& q3)
{
  Vector3D u[4];
  UnitEdges(q0, q1, q2, q3, u);
  // The edges run head to tail, so the dot product is the cosine of the turn, and its negative
  // that of the interior angle. A turn of 60 degrees has 0.5, and the corner of 120 degrees has
  // -0.5.
  Interval range(-cosFullRange.ClampValue(u[0].DotProduct(u[1])));
  for (int k = 1; k < 4; k++)
    range.Unite(-cosFullRange.ClampValue(u[k].DotProduct(u[(k + 1) % 4])));
  return range;
}

Interval Quadrilateral::Compute_IncludedAngleRange(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                                   Vector3D const& q3)
{
  Vector3D n;
  if (!Compute_Normal(q0, q1, q2, q3, n))
    return Interval(360.0, 360.0);
  Vector3D u[4];
  UnitEdges(q0, q1, q2, q3, u);
  Interval range;
  // Corners q1, q2, q3, q0: incoming edge u[k], outgoing u[k + 1].
  for (int k = 0; k < 4; k++)
  {
    Vector3D const& a = u[k];
    Vector3D const& b = u[(k + 1) % 4];
    double const t = a.Normalized_IncludedAngle(b);
    // A turn against the normal marks a reflex corner. With t = 30, a left turn gives 150 and a
    // right turn 210. An edge that folds straight back has a zero cross product and t = 180, hence
    // 360.
    double const angle = n.DotProduct(a.CrossProduct(b)) <= 0.0 ? 180.0 + t : 180.0 - t;
    if (k == 0)
      range = angle;
    else
      range.Unite(angle);
  }
  return range;
}

double Quadrilateral::Compute_WarpAngle(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3)
{
  Vector3D n0, n1, n2, n3;
  Triangle::Compute_Normal(q0, q1, q2, n0);
  Triangle::Compute_Normal(q2, q3, q0, n1);
  Triangle::Compute_Normal(q1, q2, q3, n2);
  Triangle::Compute_Normal(q3, q0, q1, n3);
  // c1 compares the two triangles on either side of diagonal q0-q2, c2 those beside q1-q3. The
  // smaller cosine is the larger bend, and a flat quadrilateral gives 0 degrees.
  double const c1 = cosFullRange.ClampValue(n0.DotProduct(n1));
  double const c2 = cosFullRange.ClampValue(n2.DotProduct(n3));
  return std::acos(std::min(c1, c2)) * DegreesPerRadian;
}

bool Quadrilateral::Split(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3,
                          Vector3D const& n)
{
  // The corners are projected along the largest component of n, where the outline is least
  // foreshortened. The pairs (i, j) are cyclic, so a 2D cross product has the sign of b at a
  // convex corner.
  double const ax = std::fabs(n.X()), ay = std::fabs(n.Y()), az = std::fabs(n.Z());
  int i = 0, j = 1;
  double b = n.Z();
  if (ax > ay && ax > az)
    i = 1, j = 2, b = n.X();
  else if (ay > az)
    i = 2, j = 0, b = n.Y();
  Vector3D const* const q[4] = {&q0, &q1, &q2, &q3};
  Vector2D E[4];
  for (int k = 0; k < 4; k++)
  {
    Vector3D const& from = *q[k];
    Vector3D const& to = *q[(k + 1) % 4];
    E[k] = Vector2D(to[i] - from[i], to[j] - from[j]);
  }
  double value[4];
  for (int k = 0; k < 4; k++)
  {
    Vector2D const& in = E[(k + 3) % 4];
    Vector2D const& out = E[k];
    // A reflex corner outranks the others. Elsewhere the dot product grows as the corner gets
    // blunter, and also with the edge lengths.
    value[k] = in.CrossProduct(out) * b < 0.0 ? Tolerance::Infinity : in.DotProduct(out);
  }
  // True means that q1 or q3 beats both q0 and q2. The parallelogram (0,0), (2,0), (3,1), (1,1)
  // has the values -2, 2, -2, 2 and gives true; a square has only zeros, and ties like this give
  // false.
  return (value[1] > value[0] && value[1] > value[2]) || (value[3] > value[0] && value[3] > value[2]);
}

} // namespace RQ
