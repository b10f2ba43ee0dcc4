// Conics without the B-spline layer: the weight checks of the factory, the conic types of
// implicit forms, the canonical coefficients, the implicit form of a rational arc, the
// slope-control point and the weight through a shoulder point, the geometric and implicit
// forms of arcs of each type, relimiting outside the limits, the transform, the integrity
// check, copying, the record, and the operations that wait for the B-spline layer.
#include "rq/curves/Conic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Ellipse.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Conic;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::Owned;

// A rational quadratic arc with legs of equal length is circular when its weight is the cosine of
// half its sweep. This weight therefore turns the right-angled control triangles below into
// quarter circles, and it is also both coordinates of the unit circle's point at 45 degrees.
double const r2 = std::sqrt(0.5); // cos 45 degrees

// Creation is checked with EXPECT and not ASSERT, because ASSERT returns without a value and does
// not compile in a function that returns one. A refused weight gives a failed expectation and a
// null holder, so callers pass only weights that Create accepts.
Owned<Conic> MakeConic(Vector3D const& P0, Vector3D const& P1, Vector3D const& P2, double w)
{
  Conic* conic = nullptr;
  EXPECT_EQ(Conic::Create(P0, P1, P2, w, &conic), Error::No_errors);
  return Owned<Conic>(conic);
}

// The point of the rational quadratic arc at Bezier parameter s, by its defining formula.
Vector3D ArcPoint(Vector3D const& P0, Vector3D const& P1, Vector3D const& P2, double w, double s)
{
  // With the quarter circle at s = 0.5, b0 = b2 = 0.25 and b1 = 0.3536, so d = 0.8536 and x =
  // 0.6036 / 0.8536 = 0.7071. Values of s outside 0..1 are also valid as long as d is not zero.
  // For w > 1 they can make d negative, which gives points on the hyperbola's other branch.
  double const b0 = (1.0 - s) * (1.0 - s), b1 = 2.0 * s * (1.0 - s) * w, b2 = s * s;
  double const d = b0 + b1 + b2;
  return Vector3D((b0 * P0.X() + b1 * P1.X() + b2 * P2.X()) / d, (b0 * P0.Y() + b1 * P1.Y() + b2 * P2.Y()) / d,
                  (b0 * P0.Z() + b1 * P1.Z() + b2 * P2.Z()) / d);
}

// The comparison is "less or equal", so a tolerance of 0.0 is usable and demands that the distance
// be exactly zero.
void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

struct Implicit
{
  // The coefficients belong to A x² + B xy + C y² + D x + E y + F = 0, in this order. Braced
  // initialisers and the calls below rely on it.
  double A, B, C, D, E, F;
  double At(double x, double y) const { return A * x * x + B * x * y + C * y * y + D * x + E * y + F; }
  // An implicit equation may be multiplied by any factor without changing its curve, so residuals
  // are judged relative to this sum. A sum of zero also marks a form that was left empty.
  double Scale() const
  {
    return std::fabs(A) + std::fabs(B) + std::fabs(C) + std::fabs(D) + std::fabs(E) + std::fabs(F);
  }
};

// The bounds themselves are accepted: 1e-9 and 1e11 pass, while 0.999e-9 and 1.001e11 are refused.
// NaN needs its own case because every ordered comparison with it is false, so a test for "too
// small or too large" alone would let it through.
TEST(Conic, CreateTakesOnlyWeightsBetweenTheMinimumRationalWeightAndInfinity)
{
  EXPECT_STREQ(Conic::Static_ClassID().Inquire_Description(), "Conic");
  EXPECT_TRUE(Conic::Static_ClassID().Inquire_ParentClassID() == RQ::Curve::Static_ClassID());
  struct Case
  {
    double weight;
    Error expected;
  };
  for (Case const c : {Case{0.0, Error::Invalid_weight}, Case{-1.0, Error::Invalid_weight},
                       Case{0.999e-9, Error::Invalid_weight}, Case{1e-9, Error::No_errors},
                       Case{1.0, Error::No_errors}, Case{1e11, Error::No_errors},
                       Case{1.001e11, Error::Invalid_weight}, Case{std::nan(""), Error::Invalid_weight}})
  {
    double dummy = 0.0;
    // The pointer is only a marker and is not dereferenced. Starting from a non-null value shows
    // that a refused Create sets it to null, where a null start would hide a Create that leaves it
    // alone.
    Conic* conic = reinterpret_cast<Conic*>(&dummy); // any non-null value
    EXPECT_EQ(Conic::Create(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0),
                            c.weight, &conic),
              c.expected)
        << c.weight;
    if (c.expected != Error::No_errors)
    {
      EXPECT_EQ(conic, nullptr) << c.weight;
      continue;
    }
    Owned<Conic> owned(conic);
    ASSERT_NE(conic, nullptr);
    EXPECT_STREQ(conic->Inquire_Description(), "Conic");
    // Exact equality: the weight is kept as given, with no rounding or rescaling even at the two
    // bounds.
    EXPECT_EQ(conic->Inquire_Weight(), c.weight);
    Interval limits;
    EXPECT_EQ(conic->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, Interval(0.0, 1.0));
    EXPECT_FALSE(conic->Inquire_Periodic(&limits));
    EXPECT_EQ(limits, Interval(0.0, 1.0)) << "the period is not written";
  }
}

// The type of an implicit form follows the sign of B² - 4AC. The cases give -4 (elliptical), 4 - 4
// = 0 (parabolic), 4 (hyperbolic), 0 (parabolic with only C set) and 9 - 4 = 5 (hyperbolic through
// the mixed term).
TEST(Conic, TypesOfImplicitFormsAndOfWeights)
{
  struct Case
  {
    double A, B, C;
    Conic::ConicType type;
  };
  for (Case const c : {Case{1.0, 0.0, 1.0, Conic::ConicType_elliptical}, Case{1.0, 2.0, 1.0, Conic::ConicType_parabolic},
                       Case{1.0, 0.0, -1.0, Conic::ConicType_hyperbolic}, Case{0.0, 0.0, 1.0, Conic::ConicType_parabolic},
                       Case{1.0, 3.0, 1.0, Conic::ConicType_hyperbolic}})
    EXPECT_EQ(Conic::ImplicitForm_Compute_ConicType(c.A, c.B, c.C), c.type) << c.A << " " << c.B << " " << c.C;

  // By weight, a conic is elliptical below 1, parabolic at 1 and hyperbolic above. A weight within
  // a small band around 1 counts as parabolic; the cases at 0.5e-9 and 2e-9 on either side fix
  // that band from inside and outside.
  struct WeightCase
  {
    double w;
    Conic::ConicType type;
  };
  for (WeightCase const c : {WeightCase{r2, Conic::ConicType_elliptical}, WeightCase{1.0 - 2e-9, Conic::ConicType_elliptical},
                             WeightCase{1.0 - 0.5e-9, Conic::ConicType_parabolic}, WeightCase{1.0, Conic::ConicType_parabolic},
                             WeightCase{1.0 + 0.5e-9, Conic::ConicType_parabolic},
                             WeightCase{1.0 + 2e-9, Conic::ConicType_hyperbolic}})
    EXPECT_EQ(MakeConic(Vector3D(0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(2.0, 0.0, 0.0), c.w)->Inquire_ConicType(), c.type)
        << c.w;
}

TEST(Conic, CanonicalCoefficientsOfEachType)
{
  struct Case
  {
    Conic::ConicType type;
    Implicit expected;
  };
  // With a = 3 and b = 2 the ellipse is b²x² + a²y² - a²b² = 4x² + 9y² - 36. The parabola is y² +
  // 4ax = y² + 12x, and the hyperbola is -4x² + 9y² + 36, which crosses the X axis at ±3. A line
  // is y = 0, and a type outside the enumeration gives all zeros.
  double const a = 3.0, b = 2.0;
  for (Case const c : {Case{Conic::ConicType_elliptical, {4.0, 0.0, 9.0, 0.0, 0.0, -36.0}},
                       Case{Conic::ConicType_parabolic, {0.0, 0.0, 1.0, 12.0, 0.0, 0.0}},
                       Case{Conic::ConicType_hyperbolic, {-4.0, 0.0, 9.0, 0.0, 0.0, 36.0}},
                       Case{Conic::ConicType_linear, {0.0, 0.0, 0.0, 0.0, 1.0, 0.0}},
                       Case{static_cast<Conic::ConicType>(7), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}})
  {
    // The nines differ from every expected coefficient but the C of the ellipse and the hyperbola,
    // so an output that the call leaves unwritten shows up, above all for the unknown type, which
    // must still write its zeros.
    Implicit f{9.0, 9.0, 9.0, 9.0, 9.0, 9.0};
    Conic::Compute_ImplicitForm_From_GeometricForm(a, b, c.type, &f.A, &f.B, &f.C, &f.D, &f.E, &f.F);
    double const got[6] = {f.A, f.B, f.C, f.D, f.E, f.F};
    double const want[6] = {c.expected.A, c.expected.B, c.expected.C, c.expected.D, c.expected.E, c.expected.F};
    // Exact comparison is possible because the inputs are small integers, whose products and sums
    // a double holds without rounding.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(got[i], want[i]) << c.type << " coefficient " << i;
  }
}

TEST(Conic, GeneralFormOfARationalArc)
{
  // The two worked examples, then arcs whose points must all satisfy their equation.
  struct Case
  {
    char const* what;
    Vector3D Q0, Q1, Q2;
    double w;
    Implicit expected; // {0...} when only the points are checked
  };
  // The first two cases fix the sign and scale of the result as well as its curve. The circle
  // gives x² + y² - 1, and the parabola through (-1, 0), (0, 1) and (1, 0) is y = 1 - x², written
  // as x² + y - 1. The other two have an empty expected form.
  Case const cases[] = {
      {"quarter circle", Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2,
       {1.0, 0.0, 1.0, 0.0, 0.0, -1.0}},
      {"parabola", Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 2.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0,
       {1.0, 0.0, 0.0, 0.0, 1.0, -1.0}},
      {"tilted ellipse", Vector3D(2.0, -1.0, 0.0), Vector3D(3.0, 2.5, 0.0), Vector3D(-1.0, 1.5, 0.0), 0.3, {}},
      {"hyperbola", Vector3D(-2.0, 0.5, 0.0), Vector3D(0.5, 3.0, 0.0), Vector3D(4.0, -1.0, 0.0), 2.5, {}},
  };
  for (Case const& c : cases)
  {
    Implicit f{};
    Conic::ConvertToGeneralForm(c.Q0, c.Q1, c.Q2, c.w, &f.A, &f.B, &f.C, &f.D, &f.E, &f.F);
    // An empty expected form has scale zero, so its case skips the comparison of coefficients and
    // relies on the points alone.
    if (c.expected.Scale() > 0.0)
    {
      double const got[6] = {f.A, f.B, f.C, f.D, f.E, f.F};
      double const want[6] = {c.expected.A, c.expected.B, c.expected.C, c.expected.D, c.expected.E, c.expected.F};
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-14) << c.what << " coefficient " << i;
    }
    // The values -0.3 and 1.4 leave the arc but stay on the same conic. For the hyperbola with w =
    // 2.5, s = -0.3 gives d = 1.69 - 1.95 + 0.09 = -0.17, a point on the other branch, which the
    // same equation must satisfy.
    for (double s : {0.0, 0.2, 0.5, 0.9, 1.0, -0.3, 1.4})
    {
      Vector3D const p = ArcPoint(c.Q0, c.Q1, c.Q2, c.w, s);
      // The quadratic terms grow with the square of the distance from the origin and rounding
      // errors grow with them, hence the factor 1 + |p|² in the tolerance.
      EXPECT_NEAR(f.At(p.X(), p.Y()), 0.0, 1e-12 * f.Scale() * (1.0 + p.SquaredMagnitude())) << c.what << " at " << s;
    }
    // Points off the arc do not.
    Vector3D const off = c.Q1;
    // A form with all coefficients zero would satisfy every point test above; this one fails it.
    // The slope-control point serves because the curve does not pass through it: the circle's form
    // gives 1 + 1 - 1 = 1 there.
    EXPECT_GT(std::fabs(f.At(off.X(), off.Y())), 1e-3 * f.Scale()) << c.what;
  }
}

TEST(Conic, SlopeControlPointWhereTheTangentsMeet)
{
  struct Case
  {
    char const* what;
    Vector3D T0, T2;
    bool met;
    Vector3D P1;
  };
  Vector3D const P0(1.0, 0.0, 0.0), P2(0.0, 1.0, 0.0);
  // The cross product of the two directions in the last case is only 1e-12. Their lines do cross
  // in exact arithmetic, but at a point that rounding would dominate, so the case must be treated
  // like the parallel one.
  double const tiny = 1e-12; // an angle far below the same-angle tolerance
  // The first tangent runs along x = 1 and the second along y = 1, so they meet at (1, 1). The
  // directions stand for whole lines: their length and sense must not matter. When the lines do
  // not meet, the result is false and the point is the middle of the chord, (0.5, 0.5, 0).
  Case const cases[] = {
      {"quarter circle", Vector3D(0.0, 1.0, 0.0), Vector3D(-1.0, 0.0, 0.0), true, Vector3D(1.0, 1.0, 0.0)},
      {"either sense", Vector3D(0.0, -2.0, 0.0), Vector3D(3.0, 0.0, 0.0), true, Vector3D(1.0, 1.0, 0.0)},
      {"parallel", Vector3D(-1.0, 1.0, 0.0), Vector3D(1.0, -1.0, 0.0), false, Vector3D(0.5, 0.5, 0.0)},
      {"nearly parallel", Vector3D(-1.0, 1.0, 0.0), Vector3D(-1.0 - tiny, 1.0, 0.0), false, Vector3D(0.5, 0.5, 0.0)},
  };
  for (Case const& c : cases)
  {
    // The preset nines show that the point is written in the refused cases too, not only when the
    // tangents meet.
    Vector3D P1(9.0, 9.0, 9.0);
    EXPECT_EQ(Conic::SlopeControl_From_SlopeVectors(P0, c.T0, P2, c.T2, P1), c.met) << c.what;
    ExpectPoint(P1, c.P1, 1e-14, c.what);
  }
}

// If a point is u0 P0 + u1 P1 + u2 P2 with u0 + u1 + u2 = 1, the weight of the arc through it is
// u1 / (2 sqrt(u0 u2)). For (0.75, 0.75) this is 0.5 / (2 · 0.25) = 1. Note the order of
// arguments: both ends come first, then the slope-control point, then the shoulder.
TEST(Conic, WeightThroughAShoulderPoint)
{
  Vector3D const P0(1.0, 0.0, 0.0), P1(1.0, 1.0, 0.0), P2(0.0, 1.0, 0.0);
  struct Case
  {
    char const* what;
    Vector3D shoulder;
    double weight;
    double tol;
  };
  // The first two cases are the limits of the formula: on the chord u1 = 0 would give weight 0,
  // and at P1 u0 = u2 = 0 would give infinity. The results 1e-9 and 1e9 stay within what Create
  // accepts. In the last case the height of 5 above the plane must have no influence.
  Case const cases[] = {
      {"the chord's midpoint", Vector3D(0.5, 0.5, 0.0), 1e-9, 0.0},
      {"the slope-control point", P1, 1e9, 1e-6},
      {"the circle's point at 45 degrees", Vector3D(r2, r2, 0.0), r2, 1e-15},
      {"the parabola's shoulder", Vector3D(0.75, 0.75, 0.0), 1.0, 1e-15},
      {"off the triangle's plane", Vector3D(r2, r2, 5.0), r2, 1e-15},
  };
  for (Case const& c : cases)
    EXPECT_NEAR(Conic::Weight_From_Shoulder(P0, P2, P1, c.shoulder), c.weight, c.tol) << c.what;
  // Every point of an arc gives back its weight; a degenerate triangle gives 1.
  for (double w : {0.2, 0.9, 1.7, 12.0})
    for (double s : {0.1, 0.5, 0.8})
      EXPECT_NEAR(Conic::Weight_From_Shoulder(P0, P2, P1, ArcPoint(P0, P1, P2, w, s)), w, 1e-12 * w) << w << " " << s;
  EXPECT_EQ(Conic::Weight_From_Shoulder(P0, Vector3D(3.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0), P1), 1.0);
}

// Checks that the arc's points satisfy the canonical equation of (a, b, type) in the frame.
void ExpectCanonical(Conic const* conic, Frame const& frame, double a, double b, Conic::ConicType type,
                     std::string const& what)
{
  // The equation is rebuilt from a, b and type alone, so a wrong half axis, a wrong type or a
  // misplaced frame each leaves residuals at the sampled points.
  Implicit f{};
  Conic::Compute_ImplicitForm_From_GeometricForm(a, b, type, &f.A, &f.B, &f.C, &f.D, &f.E, &f.F);
  TransformMatrix const toFrame = TransformMatrix::ToFrame(frame);
  for (double s : {0.0, 0.25, 0.5, 0.75, 1.0})
  {
    Vector3D p = ArcPoint(conic->Inquire_Start(), conic->Inquire_SlopeControl(), conic->Inquire_End(),
                          conic->Inquire_Weight(), s);
    toFrame.Transform_Point3D(p);
    // Zero height in the frame means that the frame's XY plane is the plane of the arc. The
    // canonical equation uses only x and y and could not show a tilt.
    EXPECT_NEAR(p.Z(), 0.0, 1e-12) << what << " at " << s;
    EXPECT_NEAR(f.At(p.X(), p.Y()), 0.0, 1e-10 * f.Scale()) << what << " at " << s;
  }
  // X cross Y must equal Z, so a left-handed frame is caught although its mirrored axes would
  // still satisfy the symmetric canonical equations.
  EXPECT_NEAR(frame.XAxis().CrossProduct(frame.YAxis()).Distance(frame.ZAxis()), 0.0, 1e-14) << what;
}

TEST(Conic, GeometricFormOfTheQuarterCircleAndTheParabola)
{
  auto circle = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  Frame frame;
  double a = 0.0, b = 0.0;
  Conic::ConicType type = Conic::ConicType_linear;
  // ASSERT stops the test here, because the frame and the half axes mean nothing after a failed
  // call.
  ASSERT_EQ(circle->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors);
  EXPECT_EQ(type, Conic::ConicType_elliptical);
  EXPECT_NEAR(a, 1.0, 1e-12);
  EXPECT_NEAR(b, 1.0, 1e-12);
  ExpectPoint(frame.Origin(), Vector3D(0.0), 1e-12, "circle centre");
  // Any direction in the plane would serve as X for a circle, so the choice has to be fixed: it is
  // the direction from the start point to the slope-control point. Z is the side from which the
  // arc runs anticlockwise.
  ExpectPoint(frame.XAxis(), Vector3D(0.0, 1.0, 0.0), 1e-12, "circle X along the start tangent");
  ExpectPoint(frame.ZAxis(), Vector3D(0.0, 0.0, 1.0), 1e-12, "circle normal");

  auto parabola = MakeConic(Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 2.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0);
  ASSERT_EQ(parabola->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors);
  EXPECT_EQ(type, Conic::ConicType_parabolic);
  // The curve y = 1 - x² has its vertex at (0, 1) and opens along -Y. With X along -Y it becomes
  // y² - x = 0, and matching this with y² + 4ax = 0 gives a = -1/4. A negative a thus means that
  // the parabola opens towards +X, and b is unused and set to zero.
  EXPECT_NEAR(a, -0.25, 1e-14);
  EXPECT_EQ(b, 0.0);
  ExpectPoint(frame.Origin(), Vector3D(0.0, 1.0, 0.0), 1e-14, "vertex");
  ExpectPoint(frame.XAxis(), Vector3D(0.0, -1.0, 0.0), 1e-14, "parabola X along -Y");
  ExpectCanonical(parabola.get(), frame, a, b, type, "parabola");

  // The implicit form: the canonical coefficients and the ends in the frame.
  double A, B, C, D, E, F;
  Vector3D start, end;
  ASSERT_EQ(parabola->Compute_ImplicitForm(frame, &A, &B, &C, &D, &E, &F, start, end, &type), Error::No_errors);
  EXPECT_EQ(type, Conic::ConicType_parabolic);
  EXPECT_EQ(A, 0.0);
  EXPECT_EQ(C, 1.0);
  // D is 4a = 4 · (-0.25) = -1.
  EXPECT_NEAR(D, -1.0, 1e-14);
  EXPECT_EQ(E, 0.0);
  EXPECT_EQ(F, 0.0);
  // The start (-1, 0, 0) lies 1 below the vertex, so its x in the frame is 1. Its y is +1 because
  // the arc runs clockwise in the world, which turns Z to -Z of the world and Y to -X. Both ends
  // satisfy y² = x.
  ExpectPoint(start, Vector3D(1.0, 1.0, 0.0), 1e-14, "start in the frame");
  ExpectPoint(end, Vector3D(1.0, -1.0, 0.0), 1e-14, "end in the frame");
}

TEST(Conic, GeometricFormsOfArcsOfEachTypeSatisfyTheirCanonicalEquations)
{
  // Arcs placed off the world axes (tilted planes, off-centre), each with the expected
  // type and, for the ellipse, the shorter half axis along X.
  struct Case
  {
    char const* what;
    Vector3D P0, P1, P2;
    double w;
    Conic::ConicType type;
  };
  Case const cases[] = {
      {"ellipse", Vector3D(2.0, -1.0, 1.0), Vector3D(3.0, 2.5, 0.0), Vector3D(-1.0, 1.5, 2.0), 0.3,
       Conic::ConicType_elliptical},
      {"circle arc off the origin", Vector3D(3.0, 2.0, 1.0), Vector3D(3.0, 4.0, 1.0), Vector3D(1.0, 4.0, 1.0), r2,
       Conic::ConicType_elliptical},
      {"hyperbola", Vector3D(-2.0, 0.5, 0.0), Vector3D(0.5, 3.0, 1.0), Vector3D(4.0, -1.0, 0.0), 2.5,
       Conic::ConicType_hyperbolic},
      {"steep hyperbola", Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.2, 0.0), Vector3D(2.0, 0.0, 0.0), 30.0,
       Conic::ConicType_hyperbolic},
      {"tilted parabola", Vector3D(1.0, 1.0, 1.0), Vector3D(2.0, 3.0, -1.0), Vector3D(4.0, 0.0, 0.5), 1.0,
       Conic::ConicType_parabolic},
  };
  for (Case const& c : cases)
  {
    auto conic = MakeConic(c.P0, c.P1, c.P2, c.w);
    Frame frame;
    double a = 0.0, b = 0.0;
    // No case expects the linear type, so a call that leaves the type unwritten fails the next
    // comparison.
    Conic::ConicType type = Conic::ConicType_linear;
    ASSERT_EQ(conic->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    // The absolute value is needed because a is negative for a parabola that opens along +X. With
    // a = 0 the canonical equation would collapse, and the point test could pass without meaning.
    EXPECT_GT(std::fabs(a), 0.0) << c.what;
    ExpectCanonical(conic.get(), frame, a, b, type, c.what);
    // Circles are left out: their half axes are equal apart from rounding, so neither can be
    // called the shorter.
    if (type == Conic::ConicType_elliptical && std::fabs(a - b) > 1e-9)
    {
      EXPECT_LT(a, b) << c.what;
    }
  }
  // The circle arc is circle-like: radius 2 about (1, 2, 1).
  auto arc = MakeConic(Vector3D(3.0, 2.0, 1.0), Vector3D(3.0, 4.0, 1.0), Vector3D(1.0, 4.0, 1.0), r2);
  Frame frame;
  double a = 0.0, b = 0.0;
  Conic::ConicType type;
  ASSERT_EQ(arc->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors);
  EXPECT_NEAR(a, 2.0, 1e-12);
  EXPECT_NEAR(b, 2.0, 1e-12);
  ExpectPoint(frame.Origin(), Vector3D(1.0, 2.0, 1.0), 1e-12, "arc centre");
}

TEST(Conic, GeometricFormOfCollinearControlPointsIsTheChord)
{
  // The chord runs from x = 1 to x = 5, so a is half its length, 2, and the origin is its middle,
  // x = 3. The slope-control point at x = 2 is off the middle and must not shift either. The half
  // axis b is zero because a flat arc has no height.
  auto flat = MakeConic(Vector3D(1.0, 1.0, 0.0), Vector3D(2.0, 1.0, 0.0), Vector3D(5.0, 1.0, 0.0), 0.5);
  Frame frame;
  // The start value 9 shows that the zero for b is really written.
  double a = 0.0, b = 9.0;
  Conic::ConicType type;
  ASSERT_EQ(flat->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors);
  EXPECT_EQ(type, Conic::ConicType_elliptical);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 0.0);
  ExpectPoint(frame.Origin(), Vector3D(3.0, 1.0, 0.0), 0.0, "chord midpoint");
  ExpectPoint(frame.XAxis(), Vector3D(1.0, 0.0, 0.0), 1e-15, "X along the chord");
  // A line lies in many planes, so no particular normal is expected, only one perpendicular to the
  // chord.
  EXPECT_NEAR(frame.ZAxis().DotProduct(frame.XAxis()), 0.0, 1e-15);
  // A chord of no length cannot carry a frame.
  auto dot = MakeConic(Vector3D(1.0, 1.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(1.0, 1.0, 0.0), 0.5);
  EXPECT_EQ(dot->Compute_GeometricForm(frame, &a, &b, &type), Error::Invalid_specification);
}

TEST(Conic, RelimitOutsideTheLimitsIsRefusedAndLeavesTheConic)
{
  // With no B-spline services installed, the expected error shows that the range is checked first;
  // were the services asked for before that, the result would be Missing_callback.
  RQ::BSplineCurveServices::Install(nullptr);
  auto conic = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  // One interval leaves the limits at the start, one by only 0.0001 at the end, and one at both
  // ends. Partial overlap is refused as a whole and not clipped.
  for (Interval const to : {Interval(-0.1, 0.5), Interval(0.5, 1.0001), Interval(-1.0, 2.0)})
  {
    // A new handler for each interval lets the list of messages be compared as a whole: exactly
    // one error for each refused call.
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(conic->Relimit(to), Error::Parameter_outofrange);
    std::string const expected = "Conic::Relimit:  Cannot relimit outside primary interval of Conic!!\n\tPrimary = " +
                                 std::string(Interval(0.0, 1.0).ToCharString().ConstData()) + "\n\tNew = " +
                                 std::string(to.ToCharString().ConstData()) + "\n";
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{expected});
    Interval limits;
    // A refused call must change nothing, so the limits and the weight are read again and the
    // weight is compared exactly.
    conic->Inquire_Limits(limits);
    EXPECT_EQ(limits, Interval(0.0, 1.0));
    EXPECT_EQ(conic->Inquire_Weight(), r2);
  }
}

TEST(Conic, TransformsMoveTheArcOntoItsImage)
{
  Vector3D const P0(1.0, 0.0, 0.0), P1(1.0, 1.0, 0.0), P2(0.0, 1.0, 0.0);
  // A non-uniform scale with a shear and a move is exact on a rational arc: same weight,
  // moved control points. A perspective map changes the weight as well.
  TransformMatrix affine = TransformMatrix::NonUniformScale(3.0, Vector3D(r2, r2, 0.0), Vector3D(0.0));
  affine.Concatenate(TransformMatrix::Translation(Vector3D(0.0, 0.0, 2.0)));
  affine[4] += 0.5; // shear: x gains y / 2
  // Elements 3, 7, 11 and 15 form the row that gives the divisor, here 0.3x - 0.2y + 1.5. It is
  // 1.8 at P0, 1.6 at P1 and 1.3 at P2, so with both end weights brought back to 1 the new weight
  // is 0.7071 · 1.6 / sqrt(1.8 · 1.3) = 0.7396.
  TransformMatrix perspective = TransformMatrix::Identity();
  perspective[3] = 0.3;
  perspective[7] = -0.2;
  perspective[15] = 1.5;
  for (TransformMatrix const& m : {affine, perspective})
  {
    auto conic = MakeConic(P0, P1, P2, r2);
    ASSERT_EQ(conic->Apply_Transform(m), Error::No_errors);
    Interval limits;
    conic->Inquire_Limits(limits);
    EXPECT_EQ(limits, Interval(0.0, 1.0));
    // Every image of an old point lies on the new arc: the new weight through it is the
    // new weight.
    for (double s : {0.2, 0.5, 0.7})
    {
      // Bringing the end weights back to 1 shifts the parameter along the arc, so the image of the
      // point at s need not be the new arc's point at s. Asking for the weight through the image
      // tests that it lies on the curve, whatever its parameter.
      Vector3D p = ArcPoint(P0, P1, P2, r2, s);
      m.Transform_Point3D(p);
      EXPECT_NEAR(Conic::Weight_From_Shoulder(conic->Inquire_Start(), conic->Inquire_End(), conic->Inquire_SlopeControl(), p),
                  conic->Inquire_Weight(), 1e-12)
          << s;
    }
    Vector3D start = P0;
    m.Transform_Point3D(start);
    ExpectPoint(conic->Inquire_Start(), start, 1e-15, "start");
  }
  auto conic = MakeConic(P0, P1, P2, r2);
  EXPECT_EQ(conic->Apply_Transform(affine), Error::No_errors);
  // The divisor of an affine map is the same at each control point and cancels, so the weight must
  // come back bit for bit.
  EXPECT_EQ(conic->Inquire_Weight(), r2);

  // A perspective map that sends the slope-control point to infinity is refused.
  TransformMatrix vanishing = TransformMatrix::Identity();
  // The divisor is now 1 - 0.5x - 0.5y: 0.5 at both ends but 0 at the slope-control point (1, 1).
  // Checking the ends alone would not reveal the problem.
  vanishing[3] = -0.5;
  vanishing[7] = -0.5;
  auto kept = MakeConic(P0, P1, P2, r2);
  EXPECT_EQ(kept->Apply_Transform(vanishing), Error::Invalid_transform);
  // Zero tolerance: the refusal must come before any member is overwritten, or the conic would be
  // left half transformed.
  ExpectPoint(kept->Inquire_SlopeControl(), P1, 0.0, "unchanged");
  EXPECT_EQ(kept->Inquire_Weight(), r2);
}

TEST(Conic, CopyKeepsTheMembersAndIntegrityAcceptsTheirWeights)
{
  // The weight is the smallest one allowed, so the integrity check below also shows that it
  // accepts the same lower bound as Create.
  auto conic = MakeConic(Vector3D(1.0, 2.0, 3.0), Vector3D(4.0, 5.0, 6.0), Vector3D(7.0, 8.0, 0.0), 1e-9);
  Owned<Conic> copy(conic->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), conic.get());
  ExpectPoint(copy->Inquire_Start(), conic->Inquire_Start(), 0.0, "start");
  ExpectPoint(copy->Inquire_SlopeControl(), conic->Inquire_SlopeControl(), 0.0, "slope control");
  ExpectPoint(copy->Inquire_End(), conic->Inquire_End(), 0.0, "end");
  EXPECT_EQ(copy->Inquire_Weight(), 1e-9);
  RQ::Array<RQ::EntityError> errors;
  // The list starts with two entries and must end empty, which shows that the check clears what an
  // earlier use left in it.
  errors.Resize(2);
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(copy->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(Conic, EvaluationWaitsForTheBSplineLayer)
{
  // The state of the services outlives a single test, so this test removes them itself and does
  // not depend on which tests ran before.
  RQ::BSplineCurveServices::Install(nullptr);
  auto conic = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  RQTest::RecordingErrorHandler handler;
  Vector3D P, D;
  EXPECT_EQ(conic->Evaluate(0.5, P), Error::Missing_callback);
  EXPECT_EQ(conic->Evaluate_Derivative(0.5, P, D), Error::Missing_callback);
  // The box starts as a valid one around the origin. It must be invalid after the failure, so that
  // a caller who overlooks the error cannot take the old box for the conic's extent.
  RQ::IntervalVector3D box(Vector3D(0.0));
  EXPECT_EQ(conic->Inquire_ExtentBox(box), Error::Missing_callback);
  EXPECT_FALSE(box[0].Valid());
  // As a marker only, this pointer is not used as a B-spline; the failed call must replace it with
  // null.
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(conic.get()); // any non-null value
  EXPECT_EQ(conic->Create_BSpline(nullptr, 0.0, &bspline, nullptr, nullptr), Error::Missing_callback);
  EXPECT_EQ(bspline, nullptr);
  // The whole list is compared, so each failed call reports once, under its own method name and in
  // the order of the calls.
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"Conic::Evaluate:  B-spline services are not installed!\n",
                                      "Conic::Evaluate_Derivative:  B-spline services are not installed!\n",
                                      "Conic::Inquire_ExtentBox:  B-spline services are not installed!\n",
                                      "Conic::Create_BSpline:  B-spline services are not installed!\n"}));
}

// A reader of files of Conic records.
using ConicFileReader = RQTest::KindFileReader<Conic>;

// The parameter chooses the encoding, true for XML and false for binary, and the file's extension
// follows it. The test framework builds a new fixture for each run, so each encoding gets its own
// folder object.
class ConicRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_conics"};
  std::string Path() const { return folder_.file(GetParam() ? "conics.xml" : "conics.bin"); }
};

TEST_P(ConicRecord, WrittenConicsReadBackWithTheirMembers)
{
  // The values are hard to carry through text: 0.1 and 1/3 have no finite binary form and need 17
  // digits, 1e-300 needs the full exponent range, and -3.125e12 in the next conic is large. That
  // second conic also has the smallest allowed weight.
  auto a = MakeConic(Vector3D(1.5, -2.25, 1e-300), Vector3D(0.1, 0.2, -0.3), Vector3D(-7.0, 3.0, 1.0 / 3.0), r2);
  auto b = MakeConic(Vector3D(-0.0, 7.0, -3.125e12), Vector3D(0.0, 0.0, 1.0), Vector3D(5.0, 7.0, 9.0), 1e-9);
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  ConicFileReader reader(stream.Get(), "Conic");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // The entities that were read are separate from the two written ones, so each needs a holder
    // of its own.
    Owned<Conic> conic(Conic::Downcast(read[i]));
    ASSERT_NE(conic.get(), nullptr);
    Conic const* expected = (i == 0 ? a : b).get();
    // Coordinates are compared one by one and exactly. Through squared distances a lost 1e-300
    // would vanish, because its square underflows to zero.
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_EQ(conic->Inquire_Start()[k], expected->Inquire_Start()[k]) << i << " " << k;
      EXPECT_EQ(conic->Inquire_SlopeControl()[k], expected->Inquire_SlopeControl()[k]) << i << " " << k;
      EXPECT_EQ(conic->Inquire_End()[k], expected->Inquire_End()[k]) << i << " " << k;
    }
    EXPECT_EQ(conic->Inquire_Weight(), expected->Inquire_Weight()) << i;
    Interval limits;
    conic->Inquire_Limits(limits);
    EXPECT_EQ(limits, Interval(0.0, 1.0)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ConicRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // The names become the suffix of each test, so a failure tells which
                           // encoding it concerns.
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(ConicRecordXML, ARecordIsReadWithoutChecksAndIntegrityReportsANegativeWeight)
{
  varntest::ScratchFolder folder{"rq_conics"};
  std::string const path = folder.file("negative.xml");
  // The record is written field by field because Create refuses a negative weight, so no conic
  // could be built to write it. The order is three points, the weight, then the limits.
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("Conic", 1);
    stream.WriteVector3(Vector3D(1.0, 0.0, 0.0));
    stream.WriteVector3(Vector3D(1.0, 1.0, 0.0));
    stream.WriteVector3(Vector3D(0.0, 1.0, 0.0));
    stream.WriteReal64(-1.0);
    // The limits differ from the 0..1 of a newly created conic, so finding them afterwards shows
    // that they come from the record.
    stream.WriteInterval(Interval(0.2, 0.8));
    stream.WriteObjectFooter();
  });
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  ConicFileReader reader(stream.Get(), "Conic");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 1);
  Owned<Conic> conic(Conic::Downcast(read[0]));
  ASSERT_NE(conic.get(), nullptr);
  EXPECT_EQ(conic->Inquire_Weight(), -1.0);
  Interval limits;
  conic->Inquire_Limits(limits);
  EXPECT_EQ(limits, Interval(0.2, 0.8));
  // Created after the read, this handler holds only what the integrity check reports.
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  errors.Resize(1);
  EXPECT_EQ(conic->Check_Integrity(0, &errors), Error::Invalid_specification);
  // The fault is told through the returned error and the message; the list of entity errors is
  // emptied and gets no entry.
  EXPECT_EQ(errors.Size(), 0);
  // The minimum of 1e-9 appears as 0.000000 because the message prints six decimals.
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"Conic::Check_Integrity:  Invalid weight!!\n\tvalue = "
                                                             "-1.000000, minimum = 0.000000\n"});
}

// Reversed limits would make every evaluation fail and the length negative: the read
// refuses them, for a conic as for an ellipse.
TEST(ConicRecordXML, ReversedLimitsAreRefusedOnRead)
{
  varntest::ScratchFolder folder{"rq_conics"};
  std::string const path = folder.file("reversed.xml");
  for (Interval const& limits : {Interval(0.8, 0.2), Interval(1.0, 0.0), Interval(3.0, 2.0)})
    for (bool conic : {true, false})
    {
      SCOPED_TRACE(testing::Message() << (conic ? "conic " : "ellipse ") << limits.Min() << " " << limits.Max());
      // Apart from the limits the records are well formed, so nothing else can cause the refusal.
      // The ellipse's second vector is perpendicular to the other two, and its record holds one
      // more real number before the limits; without it the fields would no longer line up.
      RQTest::Write_CraftedFile(path, true, [&](RQ::DataStream& stream) {
        stream.WriteObjectHeader(conic ? "Conic" : "Ellipse", 1);
        stream.WriteVector3(Vector3D(1.0, 0.0, 0.0));
        stream.WriteVector3(conic ? Vector3D(1.0, 1.0, 0.0) : Vector3D(0.0, 0.0, 1.0));
        stream.WriteVector3(Vector3D(0.0, 1.0, 0.0));
        stream.WriteReal64(conic ? 0.5 : 2.0);
        if (!conic)
          stream.WriteReal64(1.0);
        stream.WriteInterval(limits);
        stream.WriteObjectFooter();
      });
      RQTest::FileStream stream(path, true, false);
      ASSERT_NE(stream.Get(), nullptr);
      // A handler for each round keeps the messages of the previous record out of the comparison
      // below.
      RQTest::RecordingErrorHandler handler;
      RQ::EntityList<RQ::Entity> read;
      if (conic)
      {
        ConicFileReader reader(stream.Get(), "Conic");
        EXPECT_EQ(reader.ReadDataStream(&read), Error::Parsing_error);
      }
      else
      {
        RQTest::KindFileReader<RQ::Ellipse> reader(stream.Get(), "Ellipse");
        EXPECT_EQ(reader.ReadDataStream(&read), Error::Parsing_error);
      }
      EXPECT_EQ(read.Size(), 0);
      std::vector<std::string> const errors = handler.Texts("error");
      ASSERT_FALSE(errors.empty());
      // Only the first message is compared, since further ones may follow as the failure passes
      // up. The text is built with the same 17-digit format because 0.8 prints as
      // 0.80000000000000004, not as it is typed.
      EXPECT_EQ(errors[0], std::string(RQ::CharString::Sprintf("NativeFileReader::ReadLimits:  Invalid limits [%.17g, %.17g]!\n",
                                                                limits.Min(), limits.Max()).ConstData()));
    }
}

TEST(ConicRecordXML, ARecordCutShortFailsTheReadAndMakesNoConic)
{
  varntest::ScratchFolder folder{"rq_conics"};
  std::string const path = folder.file("short.xml");
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("Conic", 1);
    stream.WriteVector3(Vector3D(1.0, 2.0, 3.0));
    stream.WriteVector3(Vector3D(0.0, 1.0, 0.0));
    stream.WriteVector3(Vector3D(0.0, 1.0, 1.0));
    // A string stands where the weight belongs and no limits follow, so the record fails after its
    // three points have been read, when a half-filled conic could already exist.
    stream.WriteCString("not a weight");
    stream.WriteObjectFooter();
  });
  RQTest::RecordingErrorHandler handler;
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  ConicFileReader reader(stream.Get(), "Conic");
  RQ::EntityList<RQ::Entity> read;
  // Any error will do here; what matters is that the read does not report success.
  EXPECT_NE(reader.ReadDataStream(&read), Error::No_errors);
  EXPECT_EQ(read.Size(), 0);
  // Besides the list, the reader's own lookup must be empty, or a later reference could still
  // reach the unfinished conic.
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

} // namespace
