// BezierTriangle: evaluation of the quadratic triangle, its difference derivatives and
// curvature, and its construction from corner points and edge tangents.
#include "rq/bspline/BezierTriangle.h"

#include <algorithm>
#include <cmath>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

// Half-width of the central differences, in units of the direction vector. HalfInverseStep must
// stay 1 / (2 * Step), here 1 / 0.002 = 500, so change the two together.
double const Step = 0.001;
double const HalfInverseStep = 500.0;

Vector3D Offset(Vector3D const& b, Vector3D const& d, double h)
{
  return Vector3D(b.X() + h * d.X(), b.Y() + h * d.Y(), b.Z() + h * d.Z());
}

// Takes a by value because the in-place operators would otherwise alter the caller's vector.
Vector3D Scaled(Vector3D a, Vector3D const& b, double factor)
{
  a -= b;
  a *= factor;
  return a;
}

// The edge point of one edge from its end points and end tangents.
void CalcQuadBezierMidPoint(Vector3D const& a, Vector3D const& b, Vector3D const& ta, Vector3D const& tb,
                            Vector3D& edgePoint)
{
  Vector3D c1, c2;
  if (Vector3D::ClosestApproach(a, ta, b, tb, c1, c2, nullptr, nullptr))
  {
    Vector3D middle = c1;
    middle += c2;
    middle *= 0.5;
    double const da = a.Distance(middle), db = b.Distance(middle), length = a.Distance(b);
    // Accept the tangent-based point only if it is clear of both ends: with length 10, distances 6
    // and 6 pass, while 6 and 9.5 fall back to the midpoint. Coincident end points also fall back,
    // since 0 > 0 is false.
    if (std::min(da, db) > 0.1 * length && std::max(da, db) < 0.9 * length)
    {
      edgePoint = middle;
      return;
    }
  }
  // With its control point halfway, the quadratic edge becomes a straight, evenly parameterised
  // segment.
  edgePoint = a;
  edgePoint += b;
  edgePoint *= 0.5;
}

} // namespace

Error BezierTriangle::Evaluate(Vector3D const& b, Vector3D& point) const
{
  // Terms in storage order: corner 2, edge 23, edge 12, corner 3, edge 31, corner 1.
  double const f[6] = {b.Y() * b.Y(), 2.0 * b.Y() * b.Z(), 2.0 * b.X() * b.Y(),
                       b.Z() * b.Z(), 2.0 * b.X() * b.Z(), b.X() * b.X()};
  // Sums all four coordinates, so rational control points must hold x, y and z already multiplied
  // by their weight. For b = (0.5, 0.5, 0) the factors are 0.25, 0, 0.5, 0, 0, 0.25, which add up
  // to 1.
  double n[4] = {0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < 6; ++k)
    for (int c = 0; c < 4; ++c)
      n[c] += f[k] * ControlPoints_[k][c];
  double const w = Rational_ ? n[3] : 1.0;
  point = Vector3D(n[0], n[1], n[2]);
  if (w > Tolerance::MinRationalWeight)
    point /= w;
  return Error::No_errors;
}

Error BezierTriangle::Evaluate_Derivative(Vector3D const& b, Vector3D const& direction, Vector3D& out) const
{
  // The components of direction should sum to zero, so that both samples keep the coordinate sum
  // of b. The result scales with the length of direction. For a non-rational triangle the
  // difference is exact apart from rounding.
  Vector3D plus, minus;
  Evaluate(Offset(b, direction, Step), plus);
  Evaluate(Offset(b, direction, -Step), minus);
  out = Scaled(plus, minus, HalfInverseStep);
  return Error::No_errors;
}

Error BezierTriangle::Evaluate_2ndDerivative(Vector3D const& b, Vector3D const& direction, Vector3D& out) const
{
  return Evaluate_MixedPartial(b, direction, direction, out);
}

Error BezierTriangle::Evaluate_MixedPartial(Vector3D const& b, Vector3D const& direction1,
                                            Vector3D const& direction2, Vector3D& out) const
{
  Vector3D plus, minus;
  // Nesting the differences costs four point evaluations and multiplies rounding errors by 500 *
  // 500 = 250000, so a much smaller Step would soon drown second derivatives in noise.
  Evaluate_Derivative(Offset(b, direction1, Step), direction2, plus);
  Evaluate_Derivative(Offset(b, direction1, -Step), direction2, minus);
  out = Scaled(plus, minus, HalfInverseStep);
  return Error::No_errors;
}

Error BezierTriangle::Evaluate_Curvature(Vector3D const& b, Vector3D& direction, Vector3D& normal, double* mean,
                                         double* gaussian, double* smaller, double* larger) const
{
  // U and V each sum to zero and are perpendicular unit directions when the domain is drawn as an
  // equilateral triangle with side 1.
  Vector3D const U(1.0, 0.0, -1.0);
  Vector3D const V(-0.5773502691896258, 1.1547005383792517, -0.5773502691896258);
  Vector3D su, sv, suu, suv, svv;
  Evaluate_Derivative(b, U, su);
  Evaluate_Derivative(b, V, sv);
  Evaluate_2ndDerivative(b, U, suu);
  Evaluate_MixedPartial(b, U, V, suv);
  Evaluate_2ndDerivative(b, V, svv);
  DifferentialGeometry::SurfCurvatureFromPartials(su, sv, suu, suv, svv, direction, normal, mean, gaussian, smaller,
                                                  larger);
  return Error::No_errors;
}

void BezierTriangle::Create_FromTriPoints(Vector3D const& corner1, Vector3D const& corner2, Vector3D const& corner3,
                                          Vector3D const&, Vector3D const&, Vector3D const&,
                                          Vector3D const& tangent12At1, Vector3D const& tangent12At2,
                                          Vector3D const& tangent23At2, Vector3D const& tangent23At3,
                                          Vector3D const& tangent31At3, Vector3D const& tangent31At1)
{
  Vector3D e12, e23, e31;
  CalcQuadBezierMidPoint(corner1, corner2, tangent12At1, tangent12At2, e12);
  CalcQuadBezierMidPoint(corner2, corner3, tangent23At2, tangent23At3, e23);
  CalcQuadBezierMidPoint(corner3, corner1, tangent31At3, tangent31At1, e31);
  // This order must match the factors in Evaluate, or corners and edge points get the wrong basis
  // terms.
  Vector3D const* points[6] = {&corner2, &e23, &e12, &corner3, &e31, &corner1};
  for (int k = 0; k < 6; ++k)
    ControlPoints_[k] = Vector4D(points[k]->X(), points[k]->Y(), points[k]->Z(), 1.0);
  // All weights are 1, so Evaluate can skip the weight sum.
  Rational_ = false;
}

} // namespace RQ
