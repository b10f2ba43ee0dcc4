// Conics on the B-spline layer: evaluation, length, box and nearest point through the
// exact rational form, that form itself, the conic fitted to a curve, the arcs of implicit
// and geometric forms, relimiting by fitting again, extension through an extendable
// stand-in B-spline, and the ellipses made from conics and from implicit equations.
#include "rq/curves/Conic.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Conic;
using RQ::Ellipse;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

// This is also the weight of a quarter circle. When both tangent legs are equally long, the middle
// weight is the cosine of half the swept angle, so 90 degrees gives cos 45.
double const r2 = std::sqrt(0.5); // cos 45 degrees
double const pi = 3.14159265358979323846;

// Creation is checked with EXPECT because the ASSERT macros of googletest return without a value
// and cannot stand in a function that returns one.
Owned<Conic> MakeConic(Vector3D const& P0, Vector3D const& P1, Vector3D const& P2, double w)
{
  Conic* conic = nullptr;
  EXPECT_EQ(Conic::Create(P0, P1, P2, w, &conic), Error::No_errors);
  return Owned<Conic>(conic);
}

// The point of the rational quadratic arc at Bezier parameter s, by its defining formula.
Vector3D ArcPoint(Vector3D const& P0, Vector3D const& P1, Vector3D const& P2, double w, double s)
{
  // For s = 0.5 and w = r2 the terms are 0.25, 0.3536 and 0.25 with sum 0.8536. The quarter circle
  // then gives x = (0.25 + 0.3536) / 0.8536 = 0.7071, the 45 degree point.
  double const b0 = (1.0 - s) * (1.0 - s), b1 = 2.0 * s * (1.0 - s) * w, b2 = s * s;
  double const d = b0 + b1 + b2;
  return Vector3D((b0 * P0.X() + b1 * P1.X() + b2 * P2.X()) / d, (b0 * P0.Y() + b1 * P1.Y() + b2 * P2.Y()) / d,
                  (b0 * P0.Z() + b1 * P1.Z() + b2 * P2.Z()) / d);
}
// Reads the conic's present control data and does not go through its Evaluate, so it serves as an
// independent check. s runs from 0 to 1 over the arc and equals the curve parameter only while the
// limits are 0 to 1.
Vector3D ArcPoint(Conic const* c, double s)
{
  return ArcPoint(c->Inquire_Start(), c->Inquire_SlopeControl(), c->Inquire_End(), c->Inquire_Weight(), s);
}

void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  // The bound is inclusive, so a tolerance of 0.0 asks for exactly the expected point.
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

// Counts the change events that reach an entity, checking that each names it as handled.
struct ChangeCounter
{
  // The callback keeps this counter and the entity by address, so the counter must stay in place
  // for as long as changes to the entity can be reported.
  explicit ChangeCounter(RQ::Entity* entity)
  {
    RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(entity);
    probe->onChange = [this, entity](RQ::ChangeEvent const* event) {
      ++count;
      EXPECT_EQ(event->Inquire_Entity(), entity);
      EXPECT_FALSE(event->Inquire_Unhandled());
    };
  }
  int count = 0;
};

class ConicOnBSplines : public testing::Test
{
protected:
  // The layer's tables are installed before each test, so no test depends on what an earlier one
  // left installed.
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(ConicOnBSplines, QuarterCircleEvaluatesThroughItsExactForm)
{
  // The end tangents x = 1 and y = 1 meet at (1, 1), which is therefore the slope control point. A
  // weight below 1 makes the arc elliptical.
  auto conic = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  EXPECT_EQ(conic->Inquire_ConicType(), Conic::ConicType_elliptical);
  Vector3D P;
  ASSERT_EQ(conic->Evaluate(0.5, P), Error::No_errors);
  ExpectPoint(P, Vector3D(r2, r2, 0.0), 1e-15, "at 0.5");
  // Every point lies on the unit circle, with the tangent along the circle.
  for (double t : {0.0, 0.1, 0.3, 0.77, 1.0})
  {
    Vector3D D, D2;
    ASSERT_EQ(conic->Evaluate_2ndDerivative(t, P, D, D2), Error::No_errors);
    ExpectPoint(P, ArcPoint(conic.get(), t), 1e-15, "formula");
    EXPECT_NEAR(P.Magnitude(), 1.0, 1e-15) << t;
    EXPECT_NEAR(P.DotProduct(D), 0.0, 1e-14) << t;
    // Constant |P| = 1: P.D2 = -|D|^2.
    EXPECT_NEAR(P.DotProduct(D2), -D.SquaredMagnitude(), 1e-12) << t;
  }
  double length = 0.0;
  // A null range measures the whole arc.
  ASSERT_EQ(conic->Compute_Length(nullptr, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, pi / 2.0, 1e-8);
  // The form is symmetric, so parameter 0.5 is the 45 degree point and half the range has half the
  // length. Elsewhere length is not proportional to the parameter.
  Interval const half(0.0, 0.5);
  ASSERT_EQ(conic->Compute_Length(&half, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, pi / 4.0, 1e-8);
  RQ::IntervalVector3D box;
  ASSERT_EQ(conic->Inquire_ExtentBox(box), Error::No_errors);
  // The box only has to contain the arc and may be larger, hence inequalities instead of equal
  // bounds.
  EXPECT_LE(box[0].Min(), 0.0);
  EXPECT_GE(box[0].Max(), 1.0);
  EXPECT_GE(box[1].Max(), 1.0);

  // The nearest point names the conic, at the parameter of the point found.
  RQ::IsectProjPoint result;
  // The query lies above the 45 degree line, so the foot is (r2, r2, 0). The distance is sqrt(2 *
  // 1.2929^2 + 1), about 2.084.
  ASSERT_EQ(conic->Compute_CoordMinimumDistance(Vector3D(2.0, 2.0, 1.0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, conic.get());
  ExpectPoint(result.end1.P, Vector3D(r2, r2, 0.0), 1e-9, "nearest point");
  EXPECT_NEAR(result.end1.s[0], 0.5, 1e-8);
  EXPECT_NEAR(result.distance, std::sqrt(2.0 * (2.0 - r2) * (2.0 - r2) + 1.0), 1e-9);
  // A window whose upper end the distance reaches drops the result and stops.
  Interval const window(0.0, 1.0);
  bool stop = false;
  // The distance of about 2.084 is past the window's end at 1. The result still holds the hit of
  // the previous call, so a null entity shows that it was cleared.
  ASSERT_EQ(conic->Compute_CoordMinimumDistance(Vector3D(2.0, 2.0, 1.0), &window, &stop, &result), Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_EQ(result.end1.entity, nullptr);
}

TEST_F(ConicOnBSplines, ExactFormIsOneRationalQuadraticPiece)
{
  Vector3D const P0(1.0, 2.0, 0.0), P1(3.0, 5.0, 1.0), P2(6.0, 1.0, -2.0);
  struct Case
  {
    double weight;
    double stored[4]; // control point 1 as stored
  };
  // Control point 1 is stored multiplied by its weight, followed by the weight: 0.5 * (3, 5, 1)
  // gives (1.5, 2.5, 0.5, 0.5). The products for 0.5 and 4 are exact in binary, so they can be
  // compared without a tolerance.
  Case const cases[] = {
      {1e-9, {3.0, 5.0, 1.0, 1e-9}}, // a vanishing weight keeps P1 unweighted
      {0.5, {1.5, 2.5, 0.5, 0.5}},
      {4.0, {12.0, 20.0, 4.0, 4.0}},
  };
  for (Case const& c : cases)
  {
    auto conic = MakeConic(P0, P1, P2, c.weight);
    BSplineCurve* made = nullptr;
    // The flag and the deviation start at values the call must not leave, so the checks below fail
    // if either output is not written.
    bool reparameterized = true;
    double deviation = -1.0;
    ASSERT_EQ(conic->Create_BSpline(nullptr, 0.0, &made, &reparameterized, &deviation), Error::No_errors);
    Owned<BSplineCurve> bspline(made);
    EXPECT_FALSE(reparameterized);
    EXPECT_EQ(deviation, 0.0);
    RQ::BSpline const& s = bspline->bsplineData;
    EXPECT_TRUE(s.bezierForm);
    EXPECT_TRUE(s.rational);
    EXPECT_EQ(s.degree[0], 2);
    EXPECT_EQ(s.numCoordinates, 4);
    // This one is an ASSERT because the control points are read by index below.
    ASSERT_EQ(s.numControlPoints[0], 3);
    EXPECT_EQ(s.Inquire_Knot(0, 0), 0.0);
    EXPECT_EQ(s.Inquire_Knot(1, 0), 1.0);
    double stored[4];
    s.Inquire_ControlPoint(1, 0, stored);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(stored[k], c.stored[k]) << c.weight << " " << k;
    // The end points have weight 1, so their coordinates are stored unscaled and x stays 6.
    s.Inquire_ControlPoint(2, 0, stored);
    EXPECT_EQ(stored[3], 1.0);
    EXPECT_EQ(stored[0], 6.0);
  }

  // Over a range the form is relimited: same points at the same parameters.
  auto conic = MakeConic(P0, P1, P2, 0.5);
  Interval const part(0.25, 0.6);
  BSplineCurve* made = nullptr;
  ASSERT_EQ(conic->Create_BSpline(&part, 0.0, &made, nullptr, nullptr), Error::No_errors);
  Owned<BSplineCurve> bspline(made);
  // The relimited form runs over 0.25 to 0.6, not over a fresh 0 to 1, which is why the same t can
  // be given to both curves below.
  Interval limits;
  bspline->Inquire_Limits(limits);
  EXPECT_EQ(limits, part);
  for (double t : {0.25, 0.4, 0.6})
  {
    Vector3D A;
    bspline->Evaluate(t, A);
    ExpectPoint(A, ArcPoint(conic.get(), t), 1e-13, "relimited form");
  }
  // A range the form cannot take fails and hands out nothing.
  RQTest::RecordingErrorHandler handler;
  // The arc's parameters start at 0, so -1 is outside what the form covers.
  Interval const outside(-1.0, 0.5);
  // The pointer is never followed. It only has to differ from null, so that the check below proves
  // the failing call reset it.
  made = reinterpret_cast<BSplineCurve*>(conic.get()); // any non-null value
  EXPECT_NE(conic->Create_BSpline(&outside, 0.0, &made, nullptr, nullptr), Error::No_errors);
  EXPECT_EQ(made, nullptr);
}

TEST_F(ConicOnBSplines, FittedToACurveThroughItsEndsTangentsAndMiddle)
{
  // A conic gives itself back; an ellipse arc gives the arc of that ellipse.
  auto original = MakeConic(Vector3D(2.0, -1.0, 1.0), Vector3D(3.0, 2.5, 0.0), Vector3D(-1.0, 1.5, 2.0), 0.3);
  Conic* made = nullptr;
  // The ends and their tangents fix the three points, and the middle point M fixes the weight:
  // with N the midpoint of the chord, M - N = w / (1 + w) * (P1 - N). For the quarter circle both
  // sides give the ratio 0.4142.
  ASSERT_EQ(Conic::Create_From_Curve(original.get(), &made), Error::No_errors);
  Owned<Conic> fitted(made);
  EXPECT_NEAR(fitted->Inquire_Weight(), 0.3, 1e-12);
  for (double t : {0.0, 0.3, 0.5, 1.0})
    ExpectPoint(ArcPoint(fitted.get(), t), ArcPoint(original.get(), t), 1e-12, "refit");

  Ellipse* e = nullptr;
  ASSERT_EQ(Ellipse::Create(Frame(Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr),
                            3.0, 1.0, &e),
            Error::No_errors);
  Owned<Ellipse> ellipse(e);
  // Ellipse parameters are degrees. The arc sweeps 120 of them, below the 180 at which the end
  // tangents become parallel and a single piece with a finite slope control point is no longer
  // possible.
  ASSERT_EQ(ellipse->Relimit(Interval(10.0, 130.0)), Error::No_errors);
  ASSERT_EQ(Conic::Create_From_Curve(ellipse.get(), &made), Error::No_errors);
  Owned<Conic> arc(made);
  EXPECT_EQ(arc->Inquire_ConicType(), Conic::ConicType_elliptical);
  for (double s : {0.0, 0.2, 0.5, 0.9, 1.0})
  {
    Vector3D p = ArcPoint(arc.get(), s);
    // Moves the centre (1, 0, 0) to the origin and divides by the half axis 3, so that points of
    // the ellipse land on the unit circle whatever their parameter. The fitted arc is not expected
    // to keep the ellipse's parameters.
    double const x = (p.X() - 1.0) / 3.0, y = p.Y();
    EXPECT_NEAR(x * x + y * y, 1.0, 1e-12) << s;
  }
  Vector3D start;
  ellipse->Evaluate(10.0, start);
  ExpectPoint(arc->Inquire_Start(), start, 1e-14, "start");
}

TEST_F(ConicOnBSplines, ArcsOfImplicitAndGeometricForms)
{
  // x^2 / 4 + y^2 = 1 from (2, 0) to (0, 1): a quarter ellipse, weight cos 45.
  Conic* made = nullptr;
  // The coefficients belong to A x^2 + B xy + C y^2 + D x + E y + F = 0, here the equation times
  // 4: x^2 + 4 y^2 - 4 = 0. Both end points satisfy it.
  ASSERT_EQ(Conic::Create_From_ImplicitForm(1.0, 0.0, 4.0, 0.0, 0.0, -4.0, Vector3D(2.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0),
                                            &made),
            Error::No_errors);
  Owned<Conic> quarter(made);
  // The tangents at the ends are x = 2 and y = 1, which meet at (2, 1).
  ExpectPoint(quarter->Inquire_SlopeControl(), Vector3D(2.0, 1.0, 0.0), 1e-14, "slope control");
  EXPECT_NEAR(quarter->Inquire_Weight(), r2, 1e-9);
  for (double s : {0.25, 0.5, 0.8})
  {
    Vector3D const p = ArcPoint(quarter.get(), s);
    EXPECT_NEAR(p.X() * p.X() / 4.0 + p.Y() * p.Y(), 1.0, 1e-9) << s;
  }
  // y = 1 - x^2 has C = 0: weight 1.
  ASSERT_EQ(Conic::Create_From_ImplicitForm(1.0, 0.0, 0.0, 0.0, 1.0, -1.0, Vector3D(-1.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0),
                                            &made),
            Error::No_errors);
  Owned<Conic> parabola(made);
  // The comparison is exact because weight 1 is the border between the types: slightly less is an
  // ellipse, slightly more a hyperbola.
  EXPECT_EQ(parabola->Inquire_Weight(), 1.0);
  // The tangents at (-1, 0) and (1, 0) have slopes 2 and -2 and meet at (0, 2), twice as high as
  // the vertex.
  ExpectPoint(parabola->Inquire_SlopeControl(), Vector3D(0.0, 2.0, 0.0), 1e-14, "parabola slope control");

  // The geometric form of the parabola gives the same arc back.
  Frame frame;
  double a = 0.0, b = 0.0, A, B, C, D, E, F;
  Conic::ConicType type;
  Vector3D start, end;
  // This call supplies the end points and the next one the half axes. Both write the frame, and
  // the ends are used with the frame of the second call, so the two forms must agree on it.
  ASSERT_EQ(parabola->Compute_ImplicitForm(frame, &A, &B, &C, &D, &E, &F, start, end, &type), Error::No_errors);
  ASSERT_EQ(parabola->Compute_GeometricForm(frame, &a, &b, &type), Error::No_errors);
  ASSERT_EQ(Conic::Create_From_GeometricForm(frame, a, b, type, start, end, &made), Error::No_errors);
  Owned<Conic> back(made);
  EXPECT_NEAR(back->Inquire_Weight(), 1.0, 1e-12);
  for (double t : {0.0, 0.3, 0.5, 1.0})
  {
    Vector3D P, Q;
    parabola->Evaluate(t, P);
    back->Evaluate(t, Q);
    ExpectPoint(Q, P, 1e-12, "parabola from its geometric form");
  }
  // And an ellipse of half axes 3 and 1 in a tilted frame.
  Frame const tilted(Vector3D(1.0, 2.0, 3.0), Vector3D(0.0, 1.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr);
  // The end points are given in the frame's own coordinates, not in space: (3, 0, 0) means three
  // units along the frame's x axis from its origin, which is (4, 2, 3).
  ASSERT_EQ(Conic::Create_From_GeometricForm(tilted, 3.0, 1.0, Conic::ConicType_elliptical, Vector3D(3.0, 0.0, 0.0),
                                             Vector3D(0.0, 1.0, 0.0), &made),
            Error::No_errors);
  Owned<Conic> placed(made);
  Vector3D P;
  placed->Evaluate(0.0, P);
  ExpectPoint(P, Vector3D::Combine(tilted.Origin(), 1.0, tilted.XAxis(), 3.0), 1e-14, "placed start");
  placed->Evaluate(0.5, P);
  // The middle of a quarter arc is at 45 degrees of the ellipse's angle, so it lies 3 * r2 along
  // the x axis and 1 * r2 along the y axis.
  Vector3D const expected =
      Vector3D::Combine(Vector3D::Combine(tilted.Origin(), 1.0, tilted.XAxis(), 3.0 * r2), 1.0, tilted.YAxis(), r2);
  ExpectPoint(P, expected, 1e-8, "placed shoulder");
}

TEST_F(ConicOnBSplines, RelimitFitsTheArcAgain)
{
  // An elliptical arc keeps its points but not their parameters, and warns.
  auto circle = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  Vector3D middle;
  circle->Evaluate(0.5, middle);
  ChangeCounter changes(circle.get());
  {
    // The handler lives only in this block, so it holds just the messages of this relimit.
    RQTest::RecordingErrorHandler handler;
    ASSERT_EQ(circle->Relimit(Interval(0.0, 0.5)), Error::No_errors);
    EXPECT_EQ(handler.Texts("warning"),
              std::vector<std::string>{"Conic::Relimit:  Parameterization of elliptical Conic has changed!\n"});
  }
  // The relimit changes points, weight and limits, yet must reach listeners as a single event.
  EXPECT_EQ(changes.count, 1);
  Interval limits;
  circle->Inquire_Limits(limits);
  EXPECT_EQ(limits, Interval(0.0, 0.5));
  Vector3D P;
  circle->Evaluate(0.0, P);
  ExpectPoint(P, Vector3D(1.0, 0.0, 0.0), 1e-15, "start kept");
  circle->Evaluate(0.5, P);
  ExpectPoint(P, middle, 1e-14, "the old middle is the new end");
  // Before the relimit, parameter 0.25 lay at about 21.6 degrees. Now it is the middle of the new
  // arc at 22.5, which is the change the warning speaks of.
  circle->Evaluate(0.25, P);
  EXPECT_NEAR(P.Magnitude(), 1.0, 1e-14);
  EXPECT_NEAR(std::atan2(P.Y(), P.X()), pi / 8.0, 1e-12) << "the new middle is 22.5 degrees";
  // The arc now sweeps 45 degrees, so its weight is the cosine of half of that.
  EXPECT_NEAR(circle->Inquire_Weight(), std::cos(pi / 8.0), 1e-12);

  // A parabola keeps the parameters of its points, silently.
  auto parabola = MakeConic(Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 2.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0);
  std::vector<Vector3D> before;
  for (double t : {0.3, 0.5, 0.7})
  {
    parabola->Evaluate(t, P);
    before.push_back(P);
  }
  RQTest::RecordingErrorHandler handler;
  ASSERT_EQ(parabola->Relimit(Interval(0.25, 0.75)), Error::No_errors);
  EXPECT_TRUE(handler.Messages().empty());
  int i = 0;
  for (double t : {0.3, 0.5, 0.7})
  {
    parabola->Evaluate(t, P);
    ExpectPoint(P, before[i++], 1e-14, "parabola parameter kept");
  }
}

TEST_F(ConicOnBSplines, RandomArcsAgreeWithOpenCascadesRationalBezierCurves)
{
  // Points, first derivatives and nearest points of random arcs over random limits,
  // against the same rational piece in OpenCASCADE (Bezier parameter s = (t - lo) / width).
  std::mt19937 random(106);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0), logWeight(-2.0, 2.0);
  for (int trial = 0; trial < 20; ++trial)
  {
    Vector3D P[3];
    for (Vector3D& p : P)
      p = Vector3D(coordinate(random), coordinate(random), coordinate(random));
    // Drawing the logarithm spreads the weights evenly about 1, from about 0.135 to 7.39, so
    // elliptical and hyperbolic arcs both occur.
    double const w = std::exp(logWeight(random));
    auto conic = MakeConic(P[0], P[1], P[2], w);
    TColgp_Array1OfPnt poles(1, 3);
    TColStd_Array1OfReal weights(1, 3);
    for (int i = 0; i < 3; ++i)
    {
      // OpenCASCADE arrays start at 1 here, and the poles are passed unweighted with their weights
      // apart, unlike the stored form of the exact B-spline.
      poles.SetValue(i + 1, gp_Pnt(P[i].X(), P[i].Y(), P[i].Z()));
      weights.SetValue(i + 1, i == 1 ? w : 1.0);
    }
    Handle(Geom_BezierCurve) occ = new Geom_BezierCurve(poles, weights);
    // Rounding error grows with the coordinates, so the tolerances do too. The leading 1 keeps
    // them positive for points near the origin.
    double const scale = 1.0 + P[0].Magnitude() + P[1].Magnitude() + P[2].Magnitude();
    for (double s : {0.0, 0.37, 0.5, 0.81, 1.0})
    {
      Vector3D X, D;
      ASSERT_EQ(conic->Evaluate_Derivative(s, X, D), Error::No_errors);
      gp_Pnt x;
      gp_Vec d;
      occ->D1(s, x, d);
      ExpectPoint(X, Vector3D(x.X(), x.Y(), x.Z()), 1e-12 * scale, "point");
      // Derivatives scale with the weight. At the start D = 2w (P1 - P0), so a weight of 7.39
      // multiplies the leg by nearly 15, and the tolerance is widened for large and small weights
      // alike.
      ExpectPoint(D, Vector3D(d.X(), d.Y(), d.Z()), 1e-10 * scale * (1.0 + w + 1.0 / w), "derivative");
    }
    Vector3D const q(coordinate(random), coordinate(random), coordinate(random));
    RQ::IsectProjPoint result;
    ASSERT_EQ(conic->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
    GeomAPI_ProjectPointOnCurve projector(gp_Pnt(q.X(), q.Y(), q.Z()), occ, 0.0, 1.0);
    // OpenCASCADE lists interior extremes only: the nearest of those and of the two ends.
    double nearest = std::min(q.Distance(P[0]), q.Distance(P[2]));
    // LowerDistance throws when no projection was found, so the count must be tested first.
    if (projector.NbPoints() > 0)
      nearest = std::min(nearest, projector.LowerDistance());
    EXPECT_NEAR(result.distance, nearest, 1e-9 * scale) << trial;
    EXPECT_EQ(result.end1.entity, conic.get());
  }
}

// A B-spline that extends its one rational quadratic piece by its own polynomial (the
// continuation of the conic), standing in for the extender of the B-spline layer.
class ExtendableBezier : public BSplineCurve
{
public:
  ExtendableBezier() : BSplineCurve(false) {}
  // Rebuilds the piece over the new limits without changing the curve at any parameter. It reports
  // no clamping whatever the limits, and the elliptical test below relies on that value.
  Error Extend(Interval const& limits, bool, bool* clamped) override
  {
    if (clamped)
      *clamped = false;
    RQ::BSpline const& s = bsplineData;
    double const lo = s.Inquire_Knot(0, 0), hi = s.Inquire_Knot(1, 0);
    // The limits are scaled to the old knot range, which must not be empty. From knots 0 and 1,
    // limits of -0.5 to 1.5 give u = -0.5 and v = 1.5, outside 0 to 1 as an extension needs.
    double const u = (limits.Min() - lo) / (hi - lo), v = (limits.Max() - lo) / (hi - lo);
    // Sized for a single quadratic piece with four homogeneous coordinates. Because the weight is
    // carried as the fourth coordinate, the numerator and denominator are extended together as
    // plain polynomials.
    double Q[3][4];
    for (int i = 0; i < 3; ++i)
      s.Inquire_ControlPoint(i, 0, Q[i]);
    // The blossom of the homogeneous polynomial.
    auto blossom = [&](double x, double y, double* out) {
      for (int k = 0; k < 4; ++k)
        out[k] = (1 - x) * (1 - y) * Q[0][k] + ((1 - x) * y + x * (1 - y)) * Q[1][k] + x * y * Q[2][k];
    };
    // The new control points are the blossom at (u, u), (u, v) and (v, v). The parabola with
    // points (-1, 0), (0, 2), (1, 0), taken from -0.5 to 1.5, becomes (-2, -3), (0, 5), (2, -3),
    // still on y = 1 - x^2.
    double R[3][4];
    blossom(u, u, R[0]);
    blossom(u, v, R[1]);
    blossom(v, v, R[2]);
    // The new form is built in a separate curve and assigned at the end, so a failed creation
    // leaves this curve's data as it was. The assignment keeps the object's address and derived
    // type, so pointers to it stay good.
    BSplineCurve* fresh = nullptr;
    Error error = BSplineCurve::Create_Bezier(&fresh, 2, 2, 4, true, false);
    if (error != Error::No_errors)
      return error;
    fresh->bsplineData.Assign_Knot(0, 0, limits.Min());
    fresh->bsplineData.Assign_Knot(1, 0, limits.Max());
    for (int i = 0; i < 3; ++i)
      fresh->bsplineData.Assign_ControlPoint(i, 0, R[i]);
    *static_cast<BSplineCurve*>(this) = *fresh;
    fresh->Delete();
    ++extensions;
    return Error::No_errors;
  }
  // Towards a point or box: the curve default (both ends grown alike through the
  // interval form above), not the B-spline layer's prediction.
  Error Extend(Vector3D const* point, RQ::IntervalVector3D const* box, bool exact, bool* clamped) override
  {
    // The qualified name skips virtual dispatch and goes straight to the base curve's version.
    return RQ::Curve::Extend(point, box, exact, clamped);
  }
  // Static because the curves are made through the service table, where a test has no hold on
  // them. It has to be reset before each test.
  static int extensions;
};
int ExtendableBezier::extensions = 0;

class ConicExtension : public testing::Test
{
protected:
  void SetUp() override
  {
    // The first B-spline curve made installs the layer's own tables: make it now, so that
    // it does not replace the stand-in table below.
    BSplineCurve* first = nullptr;
    ASSERT_EQ(BSplineCurve::Create(false, &first), Error::No_errors);
    first->Delete();
    RQ::BSplineServices::Install();
    // Starts from a copy of the installed table so that only one entry differs. It must be taken
    // after the install above, or the other entries would not be the layer's own.
    services_ = *RQ::BSplineCurveServices::Inquire();
    services_.Create_Bezier = [](BSplineCurve** result, int breakpoints, int degree, unsigned char coordinates,
                                 bool rational, bool parameterSpace) -> Error {
      BSplineCurve* sized = nullptr;
      Error const error =
          BSplineCurve::Create_Bezier(&sized, breakpoints, degree, coordinates, rational, parameterSpace);
      if (error != Error::No_errors)
        return error;
      // An ordinary curve of the requested size is made first and its contents are assigned to the
      // derived object. The caller then holds a curve whose virtual Extend is the one above.
      ExtendableBezier* curve = new ExtendableBezier; // released through Delete
      *static_cast<BSplineCurve*>(curve) = *sized;
      sized->Delete();
      *result = curve;
      return Error::No_errors;
    };
    RQ::BSplineCurveServices::Install(&services_);
    ExtendableBezier::extensions = 0;
  }
  void TearDown() override { RQ::BSplineServices::Install(); }
  RQ::BSplineCurveServices services_;
};

TEST_F(ConicExtension, AParabolaGrowsAlongItselfKeepingItsParameters)
{
  auto parabola = MakeConic(Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 2.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0);
  ChangeCounter changes(parabola.get());
  RQTest::RecordingErrorHandler handler;
  // Starts as true so that the false expected below can only come from the call.
  bool clamped = true;
  ASSERT_EQ(parabola->Extend(Interval(-0.5, 1.5), false, &clamped), Error::No_errors);
  EXPECT_EQ(ExtendableBezier::extensions, 1);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(handler.Messages().empty());
  Interval limits;
  parabola->Inquire_Limits(limits);
  EXPECT_EQ(limits, Interval(-0.5, 1.5));
  for (double t : {-0.5, 0.0, 0.5, 1.5})
  {
    Vector3D P;
    parabola->Evaluate(t, P);
    // The parabola has x = 2t - 1 at each parameter. At t = -0.5 that is x = -2 and y = -3, a
    // point well beyond the old start.
    double const x = 2.0 * t - 1.0;
    ExpectPoint(P, Vector3D(x, 1.0 - x * x, 0.0), 1e-12, "on y = 1 - x^2 at the old parameter");
  }
}

// The point form grows the exact form by the model size along its length (the curves'
// default), and the conic follows it as for the interval form.
TEST_F(ConicExtension, TheGrowthTowardsAPointAlsoGoesThroughTheExactForm)
{
  auto parabola = MakeConic(Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 2.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0);
  ChangeCounter changes(parabola.get());
  RQTest::RecordingErrorHandler handler;
  // The target is on the continued parabola, at x = 3, that is t = 2. An upper limit above 2
  // therefore means the growth went past it.
  Vector3D const beyond(3.0, -8.0, 0.0);
  bool clamped = true;
  ASSERT_EQ(parabola->Extend(&beyond, nullptr, false, &clamped), Error::No_errors);
  EXPECT_EQ(ExtendableBezier::extensions, 1);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(handler.Messages().empty());
  Interval limits;
  parabola->Inquire_Limits(limits);
  EXPECT_LT(limits.Min(), -1.0);
  EXPECT_GT(limits.Max(), 2.0);
  // Growing 0 to 1 by the same amount at both ends leaves the sum of the limits at 1.
  EXPECT_NEAR(limits.Min() + limits.Max(), 1.0, 1e-9);
  for (double t : {limits.Min(), 0.25, limits.Max()})
  {
    Vector3D P;
    parabola->Evaluate(t, P);
    double const x = 2.0 * t - 1.0;
    // y grows with the square of x, so the tolerance does as well.
    ExpectPoint(P, Vector3D(x, 1.0 - x * x, 0.0), 1e-9 * (1.0 + x * x), "on y = 1 - x^2 at the old parameter");
  }
}

TEST_F(ConicExtension, AnEllipticalArcGrowsToAtMost179DegreesOfItsEllipse)
{
  Vector3D const P0(1.0, 0.0, 0.0), P1(1.0, 1.0, 0.0), P2(0.0, 1.0, 0.0);
  // Within the bound the arc takes the whole extension (and warns about its parameter).
  {
    auto conic = MakeConic(P0, P1, P2, r2);
    RQTest::RecordingErrorHandler handler;
    // At -0.2 the circle is at about -15.2 degrees, and by symmetry at 105.2 for 1.2. The sweep of
    // about 120 degrees is inside the bound.
    ASSERT_EQ(conic->Extend(Interval(-0.2, 1.2), false, nullptr), Error::No_errors);
    EXPECT_EQ(handler.Texts("warning"),
              std::vector<std::string>{"Conic::Relimit:  Parameterization of elliptical Conic has changed!\n"});
    Interval limits;
    conic->Inquire_Limits(limits);
    EXPECT_EQ(limits, Interval(-0.2, 1.2));
    // The formula also holds outside 0 to 1, where the middle term turns negative, as long as the
    // denominator stays positive.
    ExpectPoint(conic->Inquire_Start(), ArcPoint(P0, P1, P2, r2, -0.2), 1e-12, "extended start");
    ExpectPoint(conic->Inquire_End(), ArcPoint(P0, P1, P2, r2, 1.2), 1e-12, "extended end");
  }
  // Beyond it: cut back to 44.5 degrees either side of the middle with a clamp flag,
  // refused without one.
  auto conic = MakeConic(P0, P1, P2, r2);
  // Parameters -1 and 2 would reach about -57.3 and 147.3 degrees, a sweep near 205. No flag is
  // given, so the call must fail and leave the points and weight exactly as they were.
  EXPECT_EQ(conic->Extend(Interval(-1.0, 2.0), false, nullptr), Error::Unextendable_curve);
  ExpectPoint(conic->Inquire_Start(), P0, 0.0, "refused");
  EXPECT_EQ(conic->Inquire_Weight(), r2);
  RQTest::RecordingErrorHandler handler;
  bool clamped = true;
  // Handing in a flag is what permits the cut. The value left in it does not tell whether one took
  // place.
  ASSERT_EQ(conic->Extend(Interval(-1.0, 2.0), false, &clamped), Error::No_errors);
  EXPECT_FALSE(clamped) << "only the B-spline's extension writes the flag";
  // The middle of the arc is at 45 degrees and 89.5 are allowed on each side, so the ends come to
  // -44.5 and 134.5, 179 degrees apart.
  double const lo = (45.0 - 89.5) * pi / 180.0, hi = (45.0 + 89.5) * pi / 180.0;
  ExpectPoint(conic->Inquire_Start(), Vector3D(std::cos(lo), std::sin(lo), 0.0), 1e-8, "cut-back start");
  ExpectPoint(conic->Inquire_End(), Vector3D(std::cos(hi), std::sin(hi), 0.0), 1e-8, "cut-back end");
  // The weight is about 0.0087. It would reach 0 at a sweep of 180 degrees, so the bound keeps it
  // positive.
  EXPECT_NEAR(conic->Inquire_Weight(), std::cos(89.5 * pi / 180.0), 1e-8);
}

TEST_F(ConicOnBSplines, EllipseOfAnEllipticalConic)
{
  auto conic = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), r2);
  Ellipse* made = nullptr;
  ASSERT_EQ(Ellipse::Create_From_Conic(conic.get(), &made), Error::No_errors);
  Owned<Ellipse> ellipse(made);
  EXPECT_NEAR(ellipse->Inquire_MajorRadius(), 1.0, 1e-12);
  EXPECT_NEAR(ellipse->Inquire_MinorRadius(), 1.0, 1e-12);
  Interval limits;
  ellipse->Inquire_Limits(limits);
  // On a circle the direction of the major axis is arbitrary, so the test checks the width of the
  // limits and the points at them, not the limits themselves.
  EXPECT_NEAR(limits.Width(), 90.0, 1e-7);
  Vector3D P;
  ellipse->Evaluate(limits.Min(), P);
  ExpectPoint(P, conic->Inquire_Start(), 1e-9, "ellipse start");
  ellipse->Evaluate(limits.Max(), P);
  ExpectPoint(P, conic->Inquire_End(), 1e-9, "ellipse end");
  ellipse->Evaluate(limits.Midpoint(), P);
  ExpectPoint(P, Vector3D(r2, r2, 0.0), 1e-9, "ellipse middle");

  // A parabola or a hyperbola has no ellipse.
  for (double w : {1.0, 2.0})
  {
    // The three points stay the same, so the weight alone makes the curve a parabola at 1 and a
    // hyperbola at 2.
    auto other = MakeConic(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(0.0, 1.0, 0.0), w);
    made = reinterpret_cast<Ellipse*>(conic.get()); // any non-null value
    EXPECT_EQ(Ellipse::Create_From_Conic(other.get(), &made), Error::Invalid_entity) << w;
    EXPECT_EQ(made, nullptr) << w;
  }
}

TEST(EllipseFromImplicitForm, CentreAndHalfAxesOrRefusal)
{
  struct Case
  {
    char const* what;
    double A, B, C, D, E, F, z;
    Error expected;
    Vector3D centre;
    double a, b;
    std::vector<std::string> errors;
  };
  // The second case completes to (x + 1)^2 + y^2 = 4: centre (-1, 0), radius 2. The imaginary one
  // reads x^2 + y^2 = -1 and has no points, and the last has a radius of only 1e-10. Of the
  // refusals only the mixed term reports an error text.
  Case const cases[] = {
      {"about (0, 0, 2)", 1.0, 0.0, 4.0, 0.0, 0.0, -4.0, 2.0, Error::No_errors, Vector3D(0.0, 0.0, 2.0), 2.0, 1.0, {}},
      {"off the origin", 1.0, 0.0, 1.0, 2.0, 0.0, -3.0, 0.0, Error::No_errors, Vector3D(-1.0, 0.0, 0.0), 2.0, 2.0, {}},
      {"a mixed term", 1.0, 0.1, 4.0, 0.0, 0.0, -4.0, 2.0, Error::Invalid_specification, Vector3D(0.0), 0.0, 0.0,
       {"Ellipse::Create_From_ImplicitForm:  Cannot handle ellipse with B != 0.0!\n"}},
      {"a hyperbola", 1.0, 0.0, -1.0, 0.0, 0.0, -1.0, 0.0, Error::Invalid_specification, Vector3D(0.0), 0.0, 0.0, {}},
      {"imaginary", 1.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, Error::Invalid_specification, Vector3D(0.0), 0.0, 0.0, {}},
      {"too small", 1.0, 0.0, 1.0, 0.0, 0.0, -1e-20, 0.0, Error::Invalid_specification, Vector3D(0.0), 0.0, 0.0, {}},
  };
  for (Case const& c : cases)
  {
    // A new handler for each case keeps the messages of one case out of the next.
    RQTest::RecordingErrorHandler handler;
    Ellipse* made = reinterpret_cast<Ellipse*>(&handler); // any non-null value
    EXPECT_EQ(Ellipse::Create_From_ImplicitForm(c.A, c.B, c.C, c.D, c.E, c.F, c.z, &made), c.expected) << c.what;
    EXPECT_EQ(handler.Texts("error"), c.errors) << c.what;
    if (c.expected != Error::No_errors)
    {
      EXPECT_EQ(made, nullptr) << c.what;
      continue;
    }
    Owned<Ellipse> ellipse(made);
    ExpectPoint(ellipse->Inquire_Frame().Origin(), c.centre, 1e-15, c.what);
    // With no mixed term the axes are parallel to x and y, and in both accepted cases the x half
    // axis is not the shorter one, so the frame must match exactly.
    ExpectPoint(ellipse->Inquire_Frame().XAxis(), Vector3D(1.0, 0.0, 0.0), 0.0, c.what);
    ExpectPoint(ellipse->Inquire_Frame().ZAxis(), Vector3D(0.0, 0.0, 1.0), 0.0, c.what);
    EXPECT_DOUBLE_EQ(ellipse->Inquire_MajorRadius(), c.a) << c.what;
    EXPECT_DOUBLE_EQ(ellipse->Inquire_MinorRadius(), c.b) << c.what;
    Interval limits;
    ellipse->Inquire_Limits(limits);
    // No end points are given, so the whole ellipse is made, with limits in degrees.
    EXPECT_EQ(limits, Interval(0.0, 360.0)) << c.what;
  }
}

} // namespace
