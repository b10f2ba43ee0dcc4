// The shape measures of triangles: corner angles and sines, bend angles against vertex
// normals, in- and circumcentres and radii, aspect ratio, skewness, the ratio of
// neighbouring circumradii, the circumsphere test and the mixed vertex areas.
#include "rq/base/Triangle.h"

#include <algorithm>
#include <cmath>

#include "GeometryTools.h"

namespace RQ
{

using GeometryTools::Sub;
using GeometryTools::UnitOrSelf;

namespace
{

// The unit edges p0->p1, p1->p2, p2->p0.
void UnitEdges(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D u[3])
{
  u[0] = UnitOrSelf(Sub(p1, p0));
  u[1] = UnitOrSelf(Sub(p2, p1));
  u[2] = UnitOrSelf(Sub(p0, p2));
}

Interval RangeOf(double const* v, int count)
{
  // The first value seeds the range, so count must be at least 1.
  Interval range(v[0]);
  for (int k = 1; k < count; k++)
    range.Unite(v[k]);
  return range;
}

// The signed sines of the corners of (a, b, c) about n, from the two unit edges leaving
// each corner in the order that gives the triangle's normal.
void CornerSines(Vector3D const& a, Vector3D const& b, Vector3D const& c, Vector3D const& n, double* out)
{
  Vector3D const* const p[3] = {&a, &b, &c};
  for (int k = 0; k < 3; k++)
  {
    Vector3D const& o = *p[k];
    // The indices wrap round: the corner k = 2 uses the edges to corners 0 and 1.
    Vector3D const e1 = UnitOrSelf(Sub(*p[(k + 1) % 3], o));
    Vector3D const e2 = UnitOrSelf(Sub(*p[(k + 2) % 3], o));
    out[k] = Vector3D::TripleProduct(e1, e2, n);
  }
}

} // namespace

Interval Triangle::Compute_IncludedAngleCosRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  Vector3D u[3];
  UnitEdges(p0, p1, p2, u);
  // The edges run head to tail, so the dot product of two successive ones is minus the cosine of
  // the corner between them. In an equilateral triangle it is -0.5, giving 0.5 for 60 degrees. The
  // entries belong to p1, p2 and p0 in that order.
  double const c[3] = {-cosFullRange.ClampValue(u[0].DotProduct(u[1])),
                       -cosFullRange.ClampValue(u[1].DotProduct(u[2])),
                       -cosFullRange.ClampValue(u[2].DotProduct(u[0]))};
  return RangeOf(c, 3);
}

Interval Triangle::Compute_IncludedAngleRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  Interval const c = Compute_IncludedAngleCosRange(p0, p1, p2);
  // acos is decreasing, so the largest cosine gives the smallest angle. A right isosceles triangle
  // has cosines from 0 to 0.7071 and so angles from 45 to 90 degrees.
  return Interval(std::acos(c.Max()) * DegreesPerRadian, std::acos(c.Min()) * DegreesPerRadian);
}

double Triangle::Compute_MinIncludedAngleSin(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  Interval const c = Compute_IncludedAngleCosRange(p0, p1, p2);
  // The sine rises and then falls between 0 and 180 degrees, so its minimum is at the smallest or
  // the largest angle and the middle corner can be ignored. Angles of 10, 20 and 150 degrees give
  // min(0.17, 0.5) = 0.17.
  return std::min(std::sqrt(1.0 - c.Min() * c.Min()), std::sqrt(1.0 - c.Max() * c.Max()));
}

Interval Triangle::Compute_IncludedAngleSinRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                                 Vector3D const* N0, Vector3D const* N1, Vector3D const* N2)
{
  // The sines are measured about the averaged vertex normal, not the triangle's own. A tilt
  // between the two shrinks them by its cosine, and a triangle wound against the average gets
  // negative values.
  Vector3D const a = Normals_Compute_AvgNormal(N0, N1, N2);
  Vector3D u[3];
  UnitEdges(p0, p1, p2, u);
  double const s[3] = {sinFullRange.ClampValue(Vector3D::TripleProduct(u[0], u[1], a)),
                       sinFullRange.ClampValue(Vector3D::TripleProduct(u[1], u[2], a)),
                       sinFullRange.ClampValue(Vector3D::TripleProduct(u[2], u[0], a))};
  return RangeOf(s, 3);
}

double Triangle::Compute_Pair_MinDampenedIncludedAngleSin(Vector3D const& p0, Vector3D const& p1,
                                                          Vector3D const& p2, Vector3D const& p3,
                                                          Vector3D const& m, Vector3D const& k)
{
  double s[6];
  // The triangles (p0, p1, p2) and (p1, p3, p2) run through the common edge p1-p2 in opposite
  // directions, so they are oriented alike. The first is measured against k, the last parameter,
  // and the second against m. One corner turned against its normal makes the result negative.
  CornerSines(p0, p1, p2, k, s);
  CornerSines(p1, p3, p2, m, s + 3);
  return *std::min_element(s, s + 6);
}

Vector3D Triangle::Normals_Compute_AvgNormal(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2)
{
  Vector3D sum(0.0);
  // A null pointer means that the vertex contributes no normal. The sum needs no division by their
  // number because it is normalised afterwards.
  for (Vector3D const* n : {N0, N1, N2})
    if (n)
      sum += *n;
  sum.Normalize();
  return sum;
}

Interval Triangle::Normals_Compute_BendAngleCosRange(Vector3D const* N0, Vector3D const* N1,
                                                     Vector3D const* N2, Vector3D const& r)
{
  // Without any normal the range stays at the cosine 1, meaning no bend.
  Interval range(1.0);
  bool first = true;
  for (Vector3D const* n : {N0, N1, N2})
  {
    if (!n)
      continue;
    double const c = cosFullRange.ClampValue(n->DotProduct(r));
    // The first cosine replaces the initial 1 instead of being united with it. Cosines of 0.5 and
    // 0.8 thus give [0.5, 0.8] and not [0.5, 1].
    if (first)
      range = c;
    else
      range.Unite(c);
    first = false;
  }
  return range;
}

double Triangle::Normals_Compute_MinBendAngleCos(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2,
                                                 Vector3D const& r)
{
  // The smallest cosine belongs to the normal bent furthest from r.
  return Normals_Compute_BendAngleCosRange(N0, N1, N2, r).Min();
}

double Triangle::AvgNormal_Compute_BendAngleCos(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2,
                                                Vector3D const& r)
{
  // Averaging first lets opposite bends cancel. Two normals tilted 60 degrees to either side of r
  // give 1 here, but 0.5 in Normals_Compute_MinBendAngleCos.
  return cosFullRange.ClampValue(Normals_Compute_AvgNormal(N0, N1, N2).DotProduct(r));
}

bool Triangle::Compute_InCenter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c)
{
  // Each length belongs to the edge opposite the vertex it weights below. For (0,0), (4,0), (0,3)
  // they are 5, 3 and 4, and the centre is (12/12, 12/12) = (1, 1).
  double const a = p1.Distance(p2), b = p2.Distance(p0), cc = p0.Distance(p1);
  double const P = a + b + cc;
  // The perimeter is this small only when all three vertices nearly coincide. Collinear vertices
  // that are apart pass and give a point on their line.
  if (P < Tolerance::DivideByZero_)
  {
    c = p0;
    return false;
  }
  for (int k = 0; k < 3; k++)
    c[k] = (a * p0[k] + b * p1[k] + cc * p2[k]) / P;
  return true;
}

bool Triangle::Compute_InRadius(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& r)
{
  double const P = Compute_Perimeter(p0, p1, p2);
  if (P < Tolerance::DivideByZero_)
  {
    r = 0.0;
    return false;
  }
  // The incentre splits the triangle into three of height r over the edges, so A = r P / 2. Sides
  // 3, 4, 5 give 2 * 6 / 12 = 1; collinear vertices give 0 and still return true.
  r = 2.0 * Compute_Area(p0, p1, p2) / P;
  return true;
}

bool Triangle::Compute_CircumCenter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c)
{
  double const eps = Tolerance::DivideByZero_;
  Vector3D const e0 = Sub(p1, p0), e1 = Sub(p2, p1), e2 = Sub(p0, p2);
  double const m = e0.DotProduct(e1), o = e2.DotProduct(e1), d = e0.DotProduct(e2);
  // t equals the squared length of the edges' cross product, 4 A^2, so the bound below is the one
  // used for barycentric coordinates.
  double const t = m * o + o * d + m * d;
  if (t <= eps * eps * eps * eps)
  {
    c = p0;
    return false;
  }
  // These weights sum to 2t. For (0,0), (1,0), (0,1): m = o = -1, d = 0 and t = 1, so f0 = 0, f1 =
  // f2 = 1 and the centre is (0.5, 0.5), the middle of the hypotenuse.
  double const f0 = d * (o + m), f1 = m * (d + o), f2 = o * (m + d);
  for (int k = 0; k < 3; k++)
    c[k] = (f0 * p0[k] + f1 * p1[k] + f2 * p2[k]) / (2.0 * t);
  return true;
}

bool Triangle::Compute_CircumRadius(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& R)
{
  Vector3D c;
  if (!Compute_CircumCenter(p0, p1, p2, c))
  {
    R = Tolerance::Infinity;
    return false;
  }
  R = c.Distance(p0);
  return true;
}

double Triangle::Compute_AspectRatio(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  double R = 0.0, r = 0.0;
  Compute_CircumRadius(p0, p1, p2, R);
  Compute_InRadius(p0, p1, p2, r);
  // The factor 2 makes an equilateral triangle, where R = 2r, score 1. Sides 3, 4, 5 give 2.5 / 2
  // = 1.25.
  return R / (2.0 * r);
}

double Triangle::Compute_Skewness(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2)
{
  double R = 0.0;
  Compute_CircumRadius(p0, p1, p2, R);
  // The factor is 3 sqrt(3) / 4, so E is the area of the equilateral triangle with the same
  // circumcircle. A right isosceles triangle with legs of 1 has R^2 = 0.5, E = 0.65 and A = 0.5,
  // hence a skewness of about 0.23.
  double const E = 1.299038105676658 * R * R;
  double const A = Compute_Area(p0, p1, p2);
  return Range.ClampValue((E - A) / E);
}

double Triangle::Compute_AdjElementRatio(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                         Vector3D const& p3)
{
  double R1 = 0.0, R2 = 0.0;
  Compute_CircumRadius(p0, p1, p2, R1);
  Compute_CircumRadius(p3, p2, p1, R2);
  // Taking the larger quotient makes the result independent of which triangle comes first: radii 2
  // and 1 give 2 either way.
  return std::max(R1 / R2, R2 / R1);
}

bool Triangle::Inquire_Point_In_Circumsphere(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                             Vector3D const& x)
{
  Vector3D c;
  // A degenerate triangle has no finite circumsphere, and every point then counts as inside.
  if (!Compute_CircumCenter(p0, p1, p2, c))
    return true;
  // The comparison is strict, so a point at exactly the radius is outside.
  return p0.SquaredDistance(c) > x.SquaredDistance(c);
}

void Triangle::Compute_AreaBasedWeights(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& w0,
                                        double& w1, double& w2)
{
  double const A = Compute_Area(p0, p1, p2);
  double const d0 = Sub(p1, p0).DotProduct(Sub(p2, p0));
  double const d1 = Sub(p2, p1).DotProduct(Sub(p0, p1));
  double const d2 = Sub(p0, p2).DotProduct(Sub(p1, p2));
  // At most one corner can be obtuse, so the order of these three tests does not matter. The
  // obtuse corner gets half the area and the others a quarter each, which sums to A.
  if (d0 < 0.0)
  {
    w0 = A / 2.0;
    w1 = w2 = A / 4.0;
    return;
  }
  if (d1 < 0.0)
  {
    w1 = A / 2.0;
    w0 = w2 = A / 4.0;
    return;
  }
  if (d2 < 0.0)
  {
    w2 = A / 2.0;
    w0 = w1 = A / 4.0;
    return;
  }
  double const l02 = p0.SquaredDistance(p2), l01 = p0.SquaredDistance(p1), l12 = p1.SquaredDistance(p2);
  // Each squared edge is paired with the dot product at the opposite corner, which is 2A times
  // that corner's cotangent. A right isosceles triangle with legs of 1 gives 0.25, 0.125 and
  // 0.125, the same split as the obtuse case, so the weights do not jump at 90 degrees.
  w0 = (l02 * d1 + l01 * d2) / (16.0 * A);
  w1 = (l01 * d2 + l12 * d0) / (16.0 * A);
  w2 = (l02 * d1 + l12 * d0) / (16.0 * A);
}

} // namespace RQ
