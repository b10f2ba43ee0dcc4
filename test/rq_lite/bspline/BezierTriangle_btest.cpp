// Tests of the quadratic Bezier triangle: corners, edge midpoints, the edge point rule of
// construction (meeting tangents, parallel ones, and the 10 % / 90 % limits),
// unnormalised barycentric input, the zero-weight numerator, derivatives and curvature.
#include <gtest/gtest.h>

#include <cmath>

#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BezierTriangle.h"

using RQ::BezierTriangle;
using RQ::Vector3D;

namespace
{

void ExpectNear(Vector3D const& a, Vector3D const& b, double tol)
{
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(a[c], b[c], tol) << "component " << c;
}

Vector3D At(BezierTriangle const& t, Vector3D const& b)
{
  Vector3D p;
  EXPECT_EQ(t.Evaluate(b, p), RQ::Error::No_errors);
  return p;
}

Vector3D Mid(Vector3D a, Vector3D const& b)
{
  a += b;
  a *= 0.5;
  return a;
}

Vector3D const c1(0, 0, 0), c2(2, 0, 0), c3(0, 2, 0);
Vector3D const none(0, 0, 0);

// The triangle over c1, c2, c3 whose edge 1-2 has the given end tangents and whose other
// edges are straight.
BezierTriangle WithEdge12(Vector3D const& at1, Vector3D const& at2)
{
  BezierTriangle t;
  Vector3D d23 = c3;
  d23 -= c2;
  Vector3D d31 = c1;
  d31 -= c3;
  t.Create_FromTriPoints(c1, c2, c3, none, none, none, at1, at2, d23, d23, d31, d31);
  return t;
}

} // namespace

TEST(BezierTriangle, CornersAndEdgeMidpoints)
{
  // Tangents meeting at (1, 1, 1): the edge point of 1-2.
  BezierTriangle const t = WithEdge12(Vector3D(1, 1, 1), Vector3D(-1, 1, 1));
  ExpectNear(At(t, Vector3D(1, 0, 0)), c1, 1e-15);
  ExpectNear(At(t, Vector3D(0, 1, 0)), c2, 1e-15);
  ExpectNear(At(t, Vector3D(0, 0, 1)), c3, 1e-15);
  // At (0.5, 0.5, 0): (c1 + c2 + 2 e12) / 4 with e12 = (1, 1, 1).
  ExpectNear(At(t, Vector3D(0.5, 0.5, 0)), Vector3D(1, 0.5, 0.5), 1e-15);
  // The straight edges keep their midpoints.
  ExpectNear(At(t, Vector3D(0, 0.5, 0.5)), Mid(c2, c3), 1e-15);
  // Unnormalised input is used as given: the form scales with the square of the sum.
  ExpectNear(At(t, Vector3D(0, 2, 0)), Vector3D(8, 0, 0), 1e-15);
}

TEST(BezierTriangle, EdgePointRule)
{
  struct Case
  {
    char const* name;
    Vector3D at1, at2;
    Vector3D edgePoint;
  } const cases[] = {
    {"meeting", Vector3D(1, 1, 0), Vector3D(-1, 1, 0), Vector3D(1, 1, 0)},
    {"parallel", Vector3D(1, 0.5, 0), Vector3D(1, 0.5, 0), Vector3D(1, 0, 0)},
    // Meeting at (0.1, 0.1): 0.14 from corner 1, within 10 % of the edge length 2.
    {"near an end", Vector3D(1, 1, 0), Vector3D(-1.9, 0.1, 0), Vector3D(1, 0, 0)},
    // Meeting at (1, 2): 2.24 from both corners, beyond 90 % of the edge length.
    {"too far", Vector3D(1, 2, 0), Vector3D(-1, 2, 0), Vector3D(1, 0, 0)},
    // Just inside both limits: 0.3 from the edge, about 1.04 from each corner.
    {"inside the limits", Vector3D(1, 0.3, 0), Vector3D(-1, 0.3, 0), Vector3D(1, 0.3, 0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    BezierTriangle const t = WithEdge12(c.at1, c.at2);
    Vector3D e = c.edgePoint;
    e *= 2.0;
    e += c1;
    e += c2;
    e *= 0.25;
    ExpectNear(At(t, Vector3D(0.5, 0.5, 0)), e, 1e-12);
    EXPECT_EQ(t.ControlPoint(2).W(), 1.0);
    EXPECT_FALSE(t.Rational());
  }
}

TEST(BezierTriangle, ZeroWeightGivesTheNumerator)
{
  BezierTriangle t = WithEdge12(Vector3D(1, 1, 0), Vector3D(-1, 1, 0));
  // Weights 1 at the corners and -1 at edge 1-2, stored homogeneously: at (0.5, 0.5, 0) the
  // weight form is 0.25 + 0.25 - 0.5 = 0.
  RQ::Vector4D& e12 = t.ControlPoint(2);
  e12 = RQ::Vector4D(-1, -1, 0, -1);
  t.Rational() = true;
  // The numerator: (c1 + c2 + 2 (-1, -1, 0)) / 4.
  ExpectNear(At(t, Vector3D(0.5, 0.5, 0)), Vector3D(0, -0.5, 0), 1e-15);
  // Away from the zero the point is divided by the weight: corners stay.
  ExpectNear(At(t, Vector3D(0, 1, 0)), c2, 1e-15);
}

TEST(BezierTriangle, DerivativesAndCurvature)
{
  // A flat triangle: derivatives are exact differences of the quadratic form; no curvature.
  BezierTriangle const flat = WithEdge12(Vector3D(2, 0, 0), Vector3D(2, 0, 0));
  Vector3D const b(0.2, 0.3, 0.5), u(1, 0, -1);
  Vector3D d, dd, mixed;
  flat.Evaluate_Derivative(b, u, d);
  flat.Evaluate_2ndDerivative(b, u, dd);
  flat.Evaluate_MixedPartial(b, u, Vector3D(-1, 1, 0), mixed);
  // With straight edges X(b) = 2 b2 S (1, 0, 0) + 2 b3 S (0, 1, 0), S = b1 + b2 + b3, and
  // neither direction changes S: the derivative along u is (0, -2 S, 0) and both second
  // derivatives vanish.
  ExpectNear(d, Vector3D(0, -2, 0), 1e-9);
  ExpectNear(dd, Vector3D(0, 0, 0), 1e-6);
  ExpectNear(mixed, Vector3D(0, 0, 0), 1e-6);
  Vector3D direction, normal;
  double mean = 1, gaussian = 1, smaller = 1, larger = 1;
  EXPECT_EQ(flat.Evaluate_Curvature(b, direction, normal, &mean, &gaussian, &smaller, &larger), RQ::Error::No_errors);
  EXPECT_NEAR(mean, 0.0, 1e-6);
  EXPECT_NEAR(gaussian, 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(normal.Z()), 1.0, 1e-9);
  // A curved triangle (edge 1-2 bulging up) has curvature.
  BezierTriangle const curved = WithEdge12(Vector3D(1, 0, 1), Vector3D(-1, 0, 1));
  curved.Evaluate_Curvature(Vector3D(0.4, 0.4, 0.2), direction, normal, &mean, &gaussian, &smaller, &larger);
  EXPECT_GT(std::fabs(larger) + std::fabs(smaller), 0.1);
}
