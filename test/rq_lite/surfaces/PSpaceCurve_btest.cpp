// Parameter-space curves: creation and its refusal, the straight segment with its chord
// cache, evaluation through the B-spline and the surface, the periodic wrap beyond the
// limits, the surface-side operations, split / relimit / reverse carrying the cache, the
// tolerance under transforms, copies, the record, and the plane's exact 3-D form and
// parameter-space scaling.
#include "rq/surfaces/PSpaceCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "SurfaceCurveRecordTools.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IntervalVector2D;
using RQ::Plane;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::Shape;
using RQTest::TestPatch;

namespace
{

// A surface kept alive for the test by a binding reference; the curves made on it must be
// gone before it (declare it first).
template<class S>
struct Kept
{
  // The surface is released from its Owned handle so that the binding reference is its one holder;
  // keeping both would give it two owners.
  explicit Kept(Owned<S> owned) : surface(owned.release()) {}
  S* get() const { return surface.Get(); }
  RQ::BindingEntityReference<S> surface;
};

Kept<TestPatch> Cylinder()
{
  // The box covers u over a full 360, the period that the wrapping and shifting tests rely on, and
  // v from 0 to 10, which holds the curves of the helpers below.
  return Kept<TestPatch>(TestPatch::Make(Shape::Cylinder, IntervalVector2D(0.0, 360.0, 0.0, 10.0), 2.0));
}

Kept<TestPatch> Flat()
{
  // This patch is not periodic. Its box is smaller than the range of the helper curves, which
  // reach u = 150 and u = 360: creating a curve does not require its B-spline to lie inside the
  // surface's box.
  return Kept<TestPatch>(TestPatch::Make(Shape::Flat, IntervalVector2D(-10.0, 10.0, -10.0, 10.0)));
}

Kept<Plane> TiltedPlane()
{
  Plane* plane = nullptr;
  // The normal (0, 0.6, 0.8) has unit length and is perpendicular to the u direction (1, 0, 0).
  // The origin lies away from zero, so a mapping that left it out would show up in every point
  // compared.
  EXPECT_EQ(Plane::Create(Vector3D(1.0, -2.0, 0.5), Vector3D(0.0, 0.6, 0.8), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return Kept<Plane>(Owned<Plane>(plane));
}

// A 2-D B-spline (parameter-space flag set) with the given control points (u, v), weights
// (rational when given) and clamped knot vector.
BSplineCurve* PSpaceBSpline(std::vector<Vector2D> const& points, int degree, std::vector<double> const& knots,
                            std::vector<double> const& weights = {})
{
  bool const rational = !weights.empty();
  BSplineCurve* curve = nullptr;
  // The true before the last argument sets the parameter-space flag. PSpaceCurve::Create refuses a
  // B-spline without it.
  EXPECT_EQ(BSplineCurve::Create(&curve, static_cast<int>(points.size()), degree, false, rational, true, 0),
            Error::No_errors);
  // The knot vector is given in full, with the repeated end knots: points + degree + 1 values, so
  // 4 points of degree 3 need 8.
  for (int k = 0; k < static_cast<int>(knots.size()); ++k)
    curve->bsplineData.Assign_Knot(k, 0, knots[k]);
  for (int i = 0; i < static_cast<int>(points.size()); ++i)
  {
    double const w = rational ? weights[i] : 1.0;
    // Rational control points are stored already multiplied by their weight: (0.5, 3) with weight
    // 0.5 becomes (0.25, 1.5, 0.5). With weight 0 all three stored numbers are 0.
    double const stored[3] = {points[i].U() * w, points[i].V() * w, w};
    curve->bsplineData.Assign_ControlPoint(i, 0, stored);
  }
  return curve;
}

// A cubic from (0, 1) once around in u to (360, 1), its end tangents equal: on a surface
// periodic in u with period 360 it wraps once (shift (360, 0)).
BSplineCurve* WrappingBSpline()
{
  // The first and the last leg of the control polygon are both (120, 0.5), which makes the end
  // tangents equal. The u coordinates are evenly spaced, so u(t) = 360 t exactly, and positions
  // beyond the limits are easy to predict.
  return PSpaceBSpline({Vector2D(0.0, 1.0), Vector2D(120.0, 1.5), Vector2D(240.0, 0.5), Vector2D(360.0, 1.0)}, 3,
                       {0, 0, 0, 0, 1, 1, 1, 1});
}

// A cubic that stays inside the surface's box, over [0, 2].
BSplineCurve* OpenBSpline()
{
  // The limits are [0, 2] and not [0, 1], so code that assumed a unit range would fail. The
  // clamped ends lie at (10, 1) for t = 0 and at (150, 4) for t = 2.
  return PSpaceBSpline({Vector2D(10.0, 1.0), Vector2D(60.0, 3.0), Vector2D(100.0, 2.0), Vector2D(150.0, 4.0)}, 3,
                       {0, 0, 0, 0, 2, 2, 2, 2});
}

Owned<PSpaceCurve> Make(BSplineCurve* bspline, Surface const* surface)
{
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create(bspline, surface, &curve), Error::No_errors);
  return Owned<PSpaceCurve>(curve);
}

Owned<PSpaceCurve> Linear(Surface const* surface, Vector2D const& a, Vector2D const& b)
{
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create_Linear(surface, a, b, &curve), Error::No_errors);
  return Owned<PSpaceCurve>(curve);
}

Interval Limits(RQ::Curve const* curve)
{
  // Starts as an invalid interval, so that a call which reports success without writing the limits
  // does not hand back plausible numbers.
  Interval limits = Interval::Invalid();
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

Vector3D At(RQ::Curve const* curve, double t)
{
  Vector3D p;
  EXPECT_EQ(curve->Evaluate(t, p), Error::No_errors);
  return p;
}

Vector3D SurfaceAt(Surface const* surface, Vector2D const& uv)
{
  Vector3D p;
  EXPECT_EQ(surface->Evaluate(uv, p), Error::No_errors);
  return p;
}

Vector2D UV(PSpaceCurve const* curve, Surface const* surface, double t)
{
  Vector2D uv;
  EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface, t, uv), Error::No_errors);
  return uv;
}

Vector3D Lerp(Vector3D const& a, Vector3D const& b, double s)
{
  return Vector3D(a.X() + s * (b.X() - a.X()), a.Y() + s * (b.Y() - a.Y()), a.Z() + s * (b.Z() - a.Z()));
}

RQ::Curve const* Cached(PSpaceCurve const* curve, double* tolerance = nullptr)
{
  // Asking for the cache builds it when there is none, so a test that wants to see an empty cache
  // must look through Compute_Accuracy before it calls this. The curve keeps the returned entity;
  // callers only compare or evaluate it.
  RQ::Curve const* cached = nullptr;
  double tau = -1.0;
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
  if (tolerance)
    *tolerance = tau;
  return cached;
}

void ExpectNear(Vector3D const& a, Vector3D const& b, double tol, std::string const& what = "")
{
  EXPECT_LE(a.Distance(b), tol) << what << ": " << a.ToCharString().ConstData() << " vs "
                                << b.ToCharString().ConstData();
}

// The exact B-spline of the chord between the curve's points at 0 and 1, over [0, 1].
BSplineCurve* ChordOf(PSpaceCurve const* curve)
{
  // Needs a curve whose limits contain 0 and 1. The direction is the full difference of the two
  // end points, not a unit vector, so the line reaches the second point at parameter 1 and matches
  // the curve's parameters.
  Vector3D const start = At(curve, 0.0);
  Vector3D direction = At(curve, 1.0);
  direction -= start;
  RQ::Line* straight = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, direction, Interval(0.0, 1.0), &straight), Error::No_errors);
  BSplineCurve* chord = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  EXPECT_EQ(straight->Create_BSpline(nullptr, 0.0, &chord, &reparameterized, &deviation), Error::No_errors);
  // The line is only a means to the B-spline, which is an entity of its own and outlives it.
  straight->Delete();
  return chord;
}

// The straight segment with the chord installed as its exact cache, a cache that differs
// from the curve on a cylinder.
Owned<PSpaceCurve> LinearWithChord(Surface const* surface, Vector2D const& a, Vector2D const& b)
{
  // On a cylinder the chord cuts through the inside while the curve follows the surface. A test
  // can thus tell a cache that was carried along from one fitted anew, although the chord is
  // declared exact with accuracy 0.
  Owned<PSpaceCurve> curve = Linear(surface, a, b);
  EXPECT_EQ(curve->Fill_CachedCurve(ChordOf(curve.get()), 0.0), Error::No_errors);
  return curve;
}

} // namespace

TEST(PSpaceCurve, IdentityAndDescription)
{
  EXPECT_STREQ(PSpaceCurve::Static_ClassID().Inquire_Description(), "PSpaceCurve");
  EXPECT_TRUE(PSpaceCurve::Static_ClassID().Inquire_ParentClassID() == RQ::SurfaceCurve::Static_ClassID());
  auto surface = Cylinder();
  auto curve = Make(OpenBSpline(), surface.get());
  EXPECT_STREQ(curve->Inquire_Description(), "Parameter Space Curve");
  RQ::CurveProjectionServices const* services = RQ::CurveProjectionServices::Inquire();
  ASSERT_NE(services, nullptr);
  // The services hold plain function pointers, so the entry is checked before it is called. The
  // downcast answers null for an entity of another class and for a null pointer.
  ASSERT_NE(services->PSpaceCurve_Downcast, nullptr);
  EXPECT_EQ(services->PSpaceCurve_Downcast(curve.get()), curve.get());
  RQ::Line* line = nullptr;
  RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1), &line);
  Owned<RQ::Line> owned(line);
  EXPECT_EQ(services->PSpaceCurve_Downcast(line), nullptr);
  EXPECT_EQ(services->PSpaceCurve_Downcast(nullptr), nullptr);
}

TEST(PSpaceCurve, CreateRefusesACurveWithoutTheParameterSpaceFlagWithOneMessage)
{
  auto surface = Flat();
  BSplineCurve* spatial = nullptr;
  ASSERT_EQ(BSplineCurve::Create(&spatial, 2, 1, false, false, false, 0), Error::No_errors);
  Owned<BSplineCurve> owned(spatial);
  for (BSplineCurve const* refused : {static_cast<BSplineCurve const*>(spatial), static_cast<BSplineCurve const*>(nullptr)})
  {
    RQTest::RecordingErrorHandler handler;
    // Preset to an address that is not null and is never dereferenced: the comparison with null
    // below shows that Create clears its output also when it refuses.
    PSpaceCurve* curve = reinterpret_cast<PSpaceCurve*>(&handler);
    EXPECT_EQ(PSpaceCurve::Create(refused, surface.get(), &curve), Error::Pspace_bspline_not_2d);
    EXPECT_EQ(curve, nullptr);
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "PSpaceCurve::Create:  Support curve not a parameter space BSplineCurve!\n");
    // Counts messages of every kind, so an extra warning or information line beside the one error
    // would fail too.
    EXPECT_EQ(handler.Messages().size(), 1u);
  }
}

TEST(PSpaceCurve, ReferencesTheBSplineAndTheSurfaceWithoutCopying)
{
  auto surface = Cylinder();
  auto other = Cylinder();
  // Held as a raw pointer because the curve refers to this object itself; the identity checks
  // below compare against it.
  BSplineCurve* bspline = OpenBSpline();
  auto curve = Make(bspline, surface.get());
  EXPECT_TRUE(curve->Inquire_OnSurface(surface.get()));
  EXPECT_FALSE(curve->Inquire_OnSurface(other.get()));
  EXPECT_FALSE(curve->Inquire_OnSurface(nullptr));
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(surface.get()), bspline);
  EXPECT_EQ(curve->Inquire_PSpaceBSplineCurve(other.get()), nullptr);
  RQ::EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 1);
  EXPECT_EQ(surfaces[0], surface.get());
  // The B-spline and the surface know the curve.
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(bspline), surface.get());
  RQ::Entity* child = nullptr;
  // An entity that a curve refers to is not deletable, and the call names the entity that holds it
  // back. The surface is held in the same way, which is why curves must go before their surface.
  EXPECT_FALSE(bspline->Inquire_Deletable(&child));
  EXPECT_EQ(child, curve.get());
  EXPECT_FALSE(surface.get()->Inquire_Deletable(&child));
  Interval const limits = Limits(curve.get());
  EXPECT_EQ(limits.Min(), 0.0);
  EXPECT_EQ(limits.Max(), 2.0);
}

TEST(PSpaceCurve, EvaluationGoesThroughTheBSplineAndTheSurface)
{
  auto surface = Cylinder();
  BSplineCurve* bspline = OpenBSpline();
  auto curve = Make(bspline, surface.get());
  for (double t : {0.0, 0.3, 1.1, 2.0})
  {
    Vector3D uvw, duvw;
    bspline->Evaluate_Derivative(t, uvw, duvw);
    // A parameter-space B-spline is evaluated into a 3-D vector; the first two components are u
    // and v, and the third is not used.
    Vector2D const uv(uvw.X(), uvw.Y());
    Vector3D S, Su, Sv;
    surface.get()->Evaluate_Partials(uv, S, Su, Sv);
    Vector3D point, first;
    ASSERT_EQ(curve->Evaluate_Derivative(t, point, first), Error::No_errors);
    ExpectNear(point, S, 1e-14, "point");
    // The chain rule: the derivative of S(u(t), v(t)) is Su u' + Sv v'. It is built here from the
    // surface's partials and the B-spline's derivative, independently of the curve's own code.
    Vector3D expected = Su;
    expected *= duvw.X();
    Vector3D along = Sv;
    along *= duvw.Y();
    expected += along;
    ExpectNear(first, expected, 1e-12, "derivative");
    ExpectNear(At(curve.get(), t), S, 1e-14, "Evaluate");
    Vector2D got, dgot;
    ASSERT_EQ(curve->Evaluate_SurfaceParameterDerivative(surface.get(), t, got, dgot), Error::No_errors);
    // Compared for equality and not within a tolerance: inside the limits the curve hands on the
    // B-spline's u and v unchanged.
    EXPECT_EQ(got.U(), uv.U());
    EXPECT_EQ(got.V(), uv.V());
    EXPECT_EQ(dgot.U(), duvw.X());
    EXPECT_EQ(dgot.V(), duvw.Y());
    Vector3D p, d, n;
    ASSERT_EQ(curve->Evaluate_Normal(surface.get(), t, p, d, n), Error::No_errors);
    ExpectNear(p, S, 1e-14, "normal's point");
    ExpectNear(d, expected, 1e-12, "normal's derivative");
    EXPECT_NEAR(n.DotProduct(Su), 0.0, 1e-12);
    EXPECT_NEAR(n.Magnitude(), 1.0, 1e-12);
  }
  IntervalVector2D box;
  ASSERT_EQ(curve->Inquire_PSpaceExtentBox(surface.get(), box), Error::No_errors);
  // Both coordinates increase along the whole curve, v too although its control values run 1, 3,
  // 2, 4. The end points therefore bound it, and a box taken from the control points agrees with
  // one taken from the curve.
  EXPECT_EQ(box.U().Min(), 10.0);
  EXPECT_EQ(box.U().Max(), 150.0);
  EXPECT_EQ(box.V().Min(), 1.0);
  EXPECT_EQ(box.V().Max(), 4.0);
}

TEST(PSpaceCurve, EveryOperationNamingAnotherSurfaceAnswers2082)
{
  auto surface = Cylinder();
  // A cylinder of the same shape and box but a separate entity: being on a surface is decided by
  // identity, not by geometry.
  auto other = Cylinder();
  auto curve = Make(OpenBSpline(), surface.get());
  Surface const* const wrong = other.get();
  Vector2D uv, duv;
  Vector3D p, d, n;
  IntervalVector2D box;
  // The three outputs start with values that a refusal must overwrite: the pointer is not null,
  // the flag is true and the accuracy is 1.
  PSpaceCurve* copy = reinterpret_cast<PSpaceCurve*>(&uv);
  bool flag = true;
  double accuracy = 1.0;
  EXPECT_EQ(curve->Evaluate_SurfaceParameter(wrong, 0.5, uv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Evaluate_SurfaceParameterDerivative(wrong, 0.5, uv, duv), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Evaluate_Normal(wrong, 0.5, p, d, n), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Inquire_PSpaceExtentBox(wrong, box), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(wrong, Vector2D(360.0, 0.0)), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(curve->Create_PSpaceCurve(wrong, nullptr, 0.0, &copy, &flag, &accuracy), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(flag);
  EXPECT_EQ(accuracy, 0.0);
  // Nothing moved.
  EXPECT_EQ(UV(curve.get(), surface.get(), 0.0).U(), 10.0);
}

TEST(PSpaceCurve, CreateLinearIsTheStraightSegmentWithTheArcOnACylinderLeftToTheFit)
{
  auto surface = Cylinder();
  Vector2D const a(30.0, 1.0), b(120.0, 5.0);
  auto curve = Linear(surface.get(), a, b);
  ASSERT_NE(curve.get(), nullptr);
  Interval const limits = Limits(curve.get());
  EXPECT_EQ(limits.Min(), 0.0);
  EXPECT_EQ(limits.Max(), 1.0);
  // No chord is installed: the cache is fitted to the arc on first use.
  RQ::IsectProjPoint worst;
  // Compute_Accuracy serves as a probe here: with no cache it measures nothing and leaves
  // end1.entity null, and it does not build one. It must run before Cached, which would create the
  // cache.
  EXPECT_EQ(curve->Compute_Accuracy(worst), Error::No_errors);
  EXPECT_EQ(worst.end1.entity, nullptr);
  double tau = -1.0;
  RQ::Curve const* cached = Cached(curve.get(), &tau);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(tau, RQ::Tolerance::DefaultCurveFit_);
  for (double t : {0.0, 0.25, 0.5, 0.6, 1.0})
  {
    Vector2D const uv = UV(curve.get(), surface.get(), t);
    EXPECT_NEAR(uv.U(), a.U() + t * (b.U() - a.U()), 1e-12);
    EXPECT_NEAR(uv.V(), a.V() + t * (b.V() - a.V()), 1e-12);
    ExpectNear(At(curve.get(), t), SurfaceAt(surface.get(), uv), 1e-13, "curve");
    // Cache and curve are compared at equal parameters, not by closest point, so the fit has to
    // keep the parameterization as well as the shape.
    ExpectNear(At(cached, t), At(curve.get(), t), tau, "cache");
  }
}

namespace
{

// Factor from degrees, the unit of the surfaces' angular parameters, to the radians that std::cos
// and std::sin take.
constexpr double Degree = M_PI / 180.0;

// The cylinder of radius r about the z axis, |v| <= 10.
Kept<RQ::Cylinder> CylinderOfRadius(double r)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), r, &cylinder), Error::No_errors);
  EXPECT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -10.0, 10.0)), Error::No_errors);
  return Kept<RQ::Cylinder>(Owned<RQ::Cylinder>(cylinder));
}

// The range of cos over the angles [a, b] (radians, a <= b).
Interval CosineRange(double a, double b)
{
  // Inside the range the cosine reaches an extreme only at multiples of pi, so the two ends and
  // those multiples are enough.
  double lo = std::min(std::cos(a), std::cos(b)), hi = std::max(std::cos(a), std::cos(b));
  // Starts at the first multiple of pi not below a. For [0.5, 4] that is pi itself with cosine -1,
  // and 2 pi lies beyond b, so the range is [-1, 0.878]. Negative angles work as well, since ceil
  // rounds towards the larger value.
  for (double k = std::ceil(a / M_PI); k * M_PI <= b; k += 1.0)
  {
    double const c = std::cos(k * M_PI);
    lo = std::min(lo, c);
    hi = std::max(hi, c);
  }
  return Interval(lo, hi);
}

} // namespace

TEST(PSpaceCurveLinear, AHelixOnACylinderHasTheLengthBoxAndBSplineOfTheArc)
{
  // Seeded random segments (u0, v0) -> (u1, v1) on cylinders of radius r: the image is
  // the helix r (cos u, sin u), v; its length sqrt((r du)^2 + dv^2), its box from the
  // angle range, its points at equal parameters from the formula. (The chord would be
  // up to 2 r shorter and its box would miss the arc.)
  std::mt19937 random(8163);
  // Draws from the one generator, so the order of the calls determines every segment. Adding or
  // moving a draw changes the cases of all later rounds.
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  double const tau = RQ::Tolerance::DefaultCurveFit_;
  for (int round = 0; round < 25; ++round)
  {
    SCOPED_TRACE(round);
    double const r = uniform(0.5, 3.0);
    auto surface = CylinderOfRadius(r);
    // The sign alternates between rounds so that both directions around the axis occur. The sweep
    // stays below a full turn but may pass 0 or 360, so segments across the seam are covered as
    // well.
    double const u0 = uniform(0.0, 360.0), du = uniform(20.0, 320.0) * (round % 2 ? -1.0 : 1.0);
    double const v0 = uniform(-5.0, 5.0), dv = uniform(-5.0, 5.0);
    auto curve = Linear(surface.get(), Vector2D(u0, v0), Vector2D(u0 + du, v0 + dv));
    auto helix = [&](double t) {
      double const u = (u0 + t * du) * Degree;
      return Vector3D(r * std::cos(u), r * std::sin(u), v0 + t * dv);
    };

    double length = 0.0;
    EXPECT_EQ(curve->Compute_Length(nullptr, tau, &length), Error::No_errors);
    // Unrolling the cylinder turns the helix into a straight line with sides r du (du in radians)
    // and dv. For r = 2, du = 90 and dv = 3 the length is sqrt(pi^2 + 9), about 4.34.
    EXPECT_NEAR(length, std::hypot(r * du * Degree, dv), tau);

    double const a = std::min(u0, u0 + du) * Degree, b = std::max(u0, u0 + du) * Degree;
    // Because sin(x) = cos(x - pi / 2), the y range comes from the same function with both angles
    // moved back by a quarter turn.
    Interval const x = CosineRange(a, b), y = CosineRange(a - M_PI / 2.0, b - M_PI / 2.0);
    IntervalVector3D expected(Interval(r * x.Min(), r * x.Max()), Interval(r * y.Min(), r * y.Max()),
                              Interval(std::min(v0, v0 + dv), std::max(v0, v0 + dv)));
    IntervalVector3D box;
    ASSERT_EQ(curve->Inquire_ExtentBox(box), Error::No_errors);
    // The box of the cached B-spline's control points: it holds the arc, and no more
    // than a fiftieth of the radius beyond it.
    for (int k = 0; k < 3; ++k)
    {
      // The two sides have different margins. Cutting into the arc is allowed only by the fit
      // tolerance, while reaching beyond it may cost 0.02 r, because control points lie outside
      // the curve they define.
      EXPECT_LE(box[k].Min(), expected[k].Min() + tau) << "direction " << k;
      EXPECT_GE(box[k].Min(), expected[k].Min() - 0.02 * r) << "direction " << k;
      EXPECT_GE(box[k].Max(), expected[k].Max() - tau) << "direction " << k;
      EXPECT_LE(box[k].Max(), expected[k].Max() + 0.02 * r) << "direction " << k;
    }

    BSplineCurve* made = nullptr;
    bool reparameterized = true;
    double deviation = -1.0;
    ASSERT_EQ(curve->Create_BSpline(nullptr, tau, &made, &reparameterized, &deviation), Error::No_errors);
    Owned<BSplineCurve> form(made);
    ASSERT_NE(made, nullptr);
    // The comparison below evaluates the form and the helix at the same k / 40, which is
    // meaningful only if the parameters were kept.
    EXPECT_FALSE(reparameterized);
    EXPECT_LE(deviation, tau);
    for (int k = 0; k <= 40; ++k)
      ExpectNear(At(made, k / 40.0), helix(k / 40.0), tau, "B-spline form");
  }
}

TEST(PSpaceCurveLinear, AChordOnAPlaneOrAlongARulingStaysTheExactCache)
{
  // Seeded random segments where the surface maps the segment straight: any segment on a
  // tilted plane, a segment of constant u on a cylinder or a cone. The chord is the exact
  // cache (tolerance 0), the curve's length is the chord's.
  std::mt19937 random(1634);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int round = 0; round < 30; ++round)
  {
    SCOPED_TRACE(round);
    // Declared before the curve so that it is destroyed after it, and typed by the base class so
    // that one variable can hold the plane, the cylinder or the cone of the round.
    RQ::BindingEntityReference<Surface> surface;
    Vector2D a, b;
    double const u = uniform(0.0, 360.0);
    if (round % 3 == 0)
    {
      Plane* plane = nullptr;
      double const tilt = uniform(0.0, 80.0) * Degree;
      // The normal (sin, 0, cos) is perpendicular to the u direction (0, 1, 0) for every tilt, so
      // the two directions fit together whatever angle is drawn.
      ASSERT_EQ(Plane::Create(Vector3D(uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)),
                              Vector3D(std::sin(tilt), 0.0, std::cos(tilt)), Vector3D(0.0, 1.0, 0.0), &plane),
                Error::No_errors);
      surface = plane;
      a = Vector2D(uniform(-5, 5), uniform(-5, 5));
      b = Vector2D(uniform(-5, 5), uniform(-5, 5));
    }
    else if (round % 3 == 1)
    {
      RQ::Cylinder* cylinder = nullptr;
      ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), uniform(0.5, 3.0), &cylinder), Error::No_errors);
      surface = cylinder;
      // Both ends share one u, so the segment runs along a ruling. With different values of u the
      // image would bend and the chord could not be exact.
      a = Vector2D(u, uniform(-5, 5));
      b = Vector2D(u, uniform(-5, 5));
    }
    else
    {
      RQ::Cone* cone = nullptr;
      ASSERT_EQ(RQ::Cone::Create(RQ::Frame(), uniform(1.0, 3.0), uniform(5.0, 40.0), &cone), Error::No_errors);
      surface = cone;
      a = Vector2D(u, uniform(-0.9, 0.9));
      b = Vector2D(u, uniform(-0.9, 0.9));
    }
    auto curve = Linear(surface.Get(), a, b);
    double tau = -1.0;
    RQ::Curve const* chord = Cached(curve.get(), &tau);
    ASSERT_NE(chord, nullptr);
    // Exactly 0, not merely small: this tells the installed chord from a fitted cache, which
    // reports the fit tolerance instead.
    EXPECT_EQ(tau, 0.0);
    double actual = -1.0;
    EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
    EXPECT_EQ(actual, 0.0);
    Vector3D const p0 = SurfaceAt(surface.Get(), a), p1 = SurfaceAt(surface.Get(), b);
    for (double t : {0.0, 0.3, 0.5, 0.85, 1.0})
    {
      ExpectNear(At(chord, t), Lerp(p0, p1, t), 1e-12, "chord");
      ExpectNear(At(curve.get(), t), At(chord, t), 1e-9, "curve");
    }
    double length = 0.0;
    EXPECT_EQ(curve->Compute_Length(nullptr, 1e-9, &length), Error::No_errors);
    EXPECT_NEAR(length, p0.Distance(p1), 1e-12);
  }
}

TEST(PSpaceCurve, ToleranceZeroStandsForTheDefaultCurveFit)
{
  auto surface = Flat();
  auto curve = Make(OpenBSpline(), surface.get());
  EXPECT_EQ(curve->Inquire_Tolerance(), RQ::Tolerance::DefaultCurveFit_);
  EXPECT_EQ(curve->Assign_Tolerance(2.5e-4), Error::No_errors);
  EXPECT_EQ(curve->Inquire_Tolerance(), 2.5e-4);
  // Zero is not taken as a literal tolerance; it puts the curve back on the shared default after
  // an explicit value.
  EXPECT_EQ(curve->Assign_Tolerance(0.0), Error::No_errors);
  EXPECT_EQ(curve->Inquire_Tolerance(), RQ::Tolerance::DefaultCurveFit_);
}

// --- The periodic wrap ---------------------------------------------------------------

TEST(PSpaceCurve, BeyondTheLimitsOfAWrappingCurveTheParameterPointFollowsThe3DPoint)
{
  auto surface = Cylinder();
  auto curve = Make(WrappingBSpline(), surface.get());
  Vector2D shift;
  ASSERT_TRUE(curve->Inquire_WrappedPeriodic(surface.get(), &shift));
  EXPECT_NEAR(shift.U(), 360.0, 1e-12);
  EXPECT_NEAR(shift.V(), 0.0, 1e-12);
  double const lo = 0.0, hi = 1.0, L = hi - lo, delta = 0.1;
  // The expected points come from inside the limits, at t = 0.1 and t = 0.9. At t = 1.1 the curve
  // is at its place for 0.1 one shift further, and at t = -1.1 at its place for 0.9 two shifts
  // back, since floor(-1.1) is -2.
  Vector2D const start = UV(curve.get(), surface.get(), lo + delta);
  Vector2D const end = UV(curve.get(), surface.get(), hi - delta);
  struct Case
  {
    char const* name;
    double t;
    Vector2D expected;
  };
  Case const cases[] = {
      {"lo - delta", lo - delta, Vector2D(end.U() - shift.U(), end.V() - shift.V())},
      {"hi + delta", hi + delta, Vector2D(start.U() + shift.U(), start.V() + shift.V())},
      {"hi + L + delta", hi + L + delta, Vector2D(start.U() + 2 * shift.U(), start.V() + 2 * shift.V())},
      {"lo - L - delta", lo - L - delta, Vector2D(end.U() - 2 * shift.U(), end.V() - 2 * shift.V())},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector2D const uv = UV(curve.get(), surface.get(), c.t);
    EXPECT_NEAR(uv.U(), c.expected.U(), 1e-9);
    EXPECT_NEAR(uv.V(), c.expected.V(), 1e-9);
    // Next to the curve's own parameter points, and on the curve's 3-D point at t.
    ExpectNear(SurfaceAt(surface.get(), uv), At(curve.get(), c.t), 1e-12, c.name);
    Vector2D duvAt, duvIn, uvIn;
    ASSERT_EQ(curve->Evaluate_SurfaceParameterDerivative(surface.get(), c.t, uvIn, duvAt), Error::No_errors);
    EXPECT_NEAR(uvIn.U(), uv.U(), 1e-12);
    Vector2D ignored;
    // Brings t back into the limits by whole lengths. The shift is constant, so it drops out of
    // the derivative, and the derivative at t must equal the one at the wrapped parameter.
    double const wrapped = c.t - L * std::floor((c.t - lo) / L);
    curve->Evaluate_SurfaceParameterDerivative(surface.get(), wrapped, ignored, duvIn);
    EXPECT_EQ(duvAt.U(), duvIn.U());
    EXPECT_EQ(duvAt.V(), duvIn.V());
  }
  // From t = 0 to t = -0.1 the point moves by 36 in u, as u = 360 t. Wrapping t without
  // subtracting the shift would land at 324 instead and break the path at the limit.
  EXPECT_LT(std::fabs(UV(curve.get(), surface.get(), lo - delta).U() - UV(curve.get(), surface.get(), lo).U()), 40.0);
}

TEST(PSpaceCurve, ACurveThatDoesNotWrapIsNotWrappedBeyondItsLimits)
{
  // The same B-spline on a surface that is not periodic.
  auto surface = Flat();
  BSplineCurve* bspline = WrappingBSpline();
  auto curve = Make(bspline, surface.get());
  EXPECT_FALSE(curve->Inquire_WrappedPeriodic(surface.get(), nullptr));
  Vector3D uvw;
  bspline->Evaluate(1.1, uvw);
  // Without a period there is no shift to add, so the curve gives the B-spline's own value at 1.1,
  // past its limits. Wrapping would have returned the point at 0.1.
  Vector2D const uv = UV(curve.get(), surface.get(), 1.1);
  EXPECT_EQ(uv.U(), uvw.X());
  EXPECT_EQ(uv.V(), uvw.Y());
}

// --- Edits carrying the cache ----------------------------------------------------------

TEST(PSpaceCurve, SplitGivesBothPiecesTheirPartOfTheCachedBSpline)
{
  auto surface = Cylinder();
  auto curve = LinearWithChord(surface.get(), Vector2D(0.0, 0.0), Vector2D(180.0, 8.0));
  // Kept to recognise the entity after the split. The end points are read now as well, since the
  // split shortens this B-spline.
  RQ::Curve const* const chord = Cached(curve.get());
  Vector3D const p0 = At(chord, 0.0), p1 = At(chord, 1.0);
  PSpaceCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(0.25, &raw), Error::No_errors);
  Owned<PSpaceCurve> second(raw);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_TRUE(second->Inquire_OnSurface(surface.get()));
  EXPECT_NE(second->Inquire_PSpaceBSplineCurve(surface.get()), curve->Inquire_PSpaceBSplineCurve(surface.get()));
  // Both pieces keep the parameters of the original curve, [0, 0.25] and [0.25, 1]; neither is
  // mapped back to a unit range.
  EXPECT_EQ(Limits(curve.get()).Max(), 0.25);
  EXPECT_EQ(Limits(second.get()).Min(), 0.25);
  EXPECT_EQ(Limits(second.get()).Max(), 1.0);
  // Both caches are pieces of the chord, so they are carried, not rebuilt from the arc.
  RQ::Curve const* const first = Cached(curve.get());
  double tau = -1.0;
  RQ::Curve const* const rest = Cached(second.get(), &tau);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(rest, nullptr);
  // The first piece keeps the same cached entity, cut at 0.25, while the second gets one of its
  // own that starts there. Both stay parts of the straight chord, which a new fit to the arc would
  // not give.
  EXPECT_EQ(first, chord);
  EXPECT_EQ(tau, 0.0);
  EXPECT_EQ(Limits(first).Max(), 0.25);
  EXPECT_EQ(Limits(rest).Min(), 0.25);
  ExpectNear(At(first, 0.25), Lerp(p0, p1, 0.25), 1e-12, "first end");
  ExpectNear(At(rest, 0.25), At(first, 0.25), 1e-12, "meeting point");
  ExpectNear(At(rest, 1.0), p1, 1e-12, "second end");
  EXPECT_EQ(second->Inquire_Tolerance(), RQ::Tolerance::DefaultCurveFit_);
  // The parameter-space image is unchanged.
  ExpectNear(At(second.get(), 0.5), SurfaceAt(surface.get(), Vector2D(90.0, 4.0)), 1e-12, "second");
}

TEST(PSpaceCurve, SplitOfACurveWithoutCacheLeavesBothWithout)
{
  auto surface = Cylinder();
  auto curve = Make(OpenBSpline(), surface.get());
  PSpaceCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(1.5, &raw), Error::No_errors);
  Owned<PSpaceCurve> second(raw);
  for (PSpaceCurve const* piece : {curve.get(), second.get()})
  {
    RQ::IsectProjPoint worst;
    EXPECT_EQ(piece->Compute_Accuracy(worst), Error::No_errors);
    EXPECT_EQ(worst.end1.entity, nullptr); // no cache record, nothing measured
  }
  // A split outside the limits is the B-spline's refusal, with nothing handed out.
  RQTest::RecordingErrorHandler handler;
  PSpaceCurve* none = reinterpret_cast<PSpaceCurve*>(&handler);
  // 1.75 was inside the original [0, 2] but lies beyond the 1.5 at which this piece now ends, so
  // the refusal goes by the present limits.
  EXPECT_EQ(curve->Split(1.75, &none), Error::Parameter_outofrange);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Limits(curve.get()).Max(), 1.5);
}

TEST(PSpaceCurve, RelimitAndReverseCarryTheCachedBSpline)
{
  auto surface = Cylinder();
  Vector2D const a(0.0, 0.0), b(180.0, 8.0);
  auto curve = LinearWithChord(surface.get(), a, b);
  RQ::Curve const* const chord = Cached(curve.get());
  Vector3D const p0 = At(chord, 0.0), p1 = At(chord, 1.0);

  ASSERT_EQ(curve->Relimit(Interval(0.25, 0.75)), Error::No_errors);
  RQ::Curve const* cached = Cached(curve.get());
  // The same entity as before, limited in place. A rebuilt cache would follow the cylinder and
  // fail the comparison with the chord.
  ASSERT_EQ(cached, chord);
  EXPECT_EQ(Limits(cached).Min(), 0.25);
  EXPECT_EQ(Limits(cached).Max(), 0.75);
  ExpectNear(At(cached, 0.5), Lerp(p0, p1, 0.5), 1e-12, "relimited chord");
  ExpectNear(At(curve.get(), 0.25), SurfaceAt(surface.get(), Vector2D(45.0, 2.0)), 1e-12, "relimited curve");

  // Reversing keeps the limits [0.25, 0.75] and maps t to 0.25 + 0.75 - t = 1 - t. The point
  // formerly at 0.75 is now at 0.25, where the parameter point is (135, 6).
  ASSERT_EQ(curve->Reverse(), Error::No_errors);
  cached = Cached(curve.get());
  ASSERT_EQ(cached, chord);
  for (double t : {0.25, 0.4, 0.75})
  {
    ExpectNear(At(cached, t), Lerp(p0, p1, 1.0 - t), 1e-12, "reversed chord");
    ExpectNear(At(curve.get(), t), SurfaceAt(surface.get(), Vector2D(180.0 * (1.0 - t), 8.0 * (1.0 - t))), 1e-12,
               "reversed curve");
  }
}

TEST(PSpaceCurve, AChangeOfTheBSplineFromElsewhereFlushesTheCache)
{
  auto surface = Cylinder();
  auto curve = Linear(surface.get(), Vector2D(0.0, 0.0), Vector2D(180.0, 8.0));
  // Create_Linear installs no chord on a cylinder, so this call is what creates the cache. Without
  // it the check at the end would succeed with nothing having been flushed.
  ASSERT_NE(Cached(curve.get()), nullptr);
  BSplineCurve* bspline = const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(surface.get()));
  // The edit goes to the B-spline and bypasses the curve. Relimiting through the curve carries the
  // cache along; a change that reaches the curve from its support makes it drop the cache.
  ASSERT_EQ(bspline->Relimit(Interval(0.0, 0.5)), Error::No_errors);
  RQ::IsectProjPoint worst;
  EXPECT_EQ(curve->Compute_Accuracy(worst), Error::No_errors);
  EXPECT_EQ(worst.end1.entity, nullptr);
}

TEST(PSpaceCurve, EditsAnnounceThemselvesToTheCurvesAttributes)
{
  auto surface = Cylinder();
  auto curve = Make(OpenBSpline(), surface.get());
  int handled = 0, unhandled = 0, splits = 0;
  RQ::Entity* splitInto = nullptr;
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(curve.get());
  probe->onChange = [&](RQ::ChangeEvent const* event) {
    EXPECT_EQ(event->Inquire_Entity(), curve.get());
    // Handled and unhandled changes are counted apart, because the checks below ask for at least
    // one handled event from each edit.
    ++(event->Inquire_Unhandled() ? unhandled : handled);
  };
  probe->onSplit = [&](RQ::SplitEvent const* event) {
    EXPECT_EQ(event->Inquire_Entity(), curve.get());
    splitInto = event->Inquire_NewEntity();
    ++splits;
    return Error::No_errors;
  };
  struct Case
  {
    char const* name;
    std::function<Error()> edit;
  };
  // The edits run in this order on one curve, each on the result of the one before. The limits
  // stay [0.25, 1.75] after the first, so the split at 1.0 further down is inside them.
  Case const cases[] = {
      {"relimit", [&] { return curve->Relimit(Interval(0.25, 1.75)); }},
      {"reverse", [&] { return curve->Reverse(); }},
      {"parameter-space transform",
       [&] { return curve->Apply_PSpaceTransform(TransformMatrix::Translation(Vector3D(5.0, 0.0, 0.0))); }},
      {"periodic shift", [&] { return curve->Apply_PeriodicPSpaceShift(surface.get(), Vector2D(360.0, 0.0)); }},
      {"tolerance", [&] { return curve->Assign_Tolerance(1e-3); }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Reset before each edit, so that an event from an earlier one cannot stand in for a missing
    // announcement.
    handled = unhandled = 0;
    ASSERT_EQ(c.edit(), Error::No_errors);
    EXPECT_GE(handled, 1);
  }
  handled = 0;
  EXPECT_EQ(curve->Assign_Tolerance(1e-3), Error::No_errors);
  EXPECT_EQ(handled, 0); // the same tolerance changes nothing
  PSpaceCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(1.0, &raw), Error::No_errors);
  Owned<PSpaceCurve> second(raw);
  EXPECT_EQ(splits, 1);
  EXPECT_EQ(splitInto, second.get());
}

// --- Transforms -------------------------------------------------------------------------

TEST(PSpaceCurve, AScaleScalesTheToleranceWithinTheClampAndARigidMotionDoesNot)
{
  double const SP = RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    double tolerance;
    TransformMatrix matrix;
    double expected;
  };
  Vector3D const origin(0.0, 0.0, 0.0);
  // Scaling keeps the tolerance between 10 and 10000 same-point distances but does not pull in a
  // value already outside. 8000 doubled would be 16000 and stops at 10000, 15 halved would be 7.5
  // and stops at 10, while 20000 and 4 stay as they are.
  Case const cases[] = {
      {"scale 2", 100.0 * SP, TransformMatrix::Scale(2.0, origin), 200.0 * SP},
      {"scale 2 clamped", 8000.0 * SP, TransformMatrix::Scale(2.0, origin), 10000.0 * SP},
      {"scale 2 above the clamp", 20000.0 * SP, TransformMatrix::Scale(2.0, origin), 20000.0 * SP},
      {"scale 1/2 clamped", 15.0 * SP, TransformMatrix::Scale(0.5, origin), 10.0 * SP},
      {"scale 1/2 below the clamp", 4.0 * SP, TransformMatrix::Scale(0.5, origin), 4.0 * SP},
      {"rotation", 100.0 * SP, TransformMatrix::Rotation(30.0, Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 2.0, 0.0)),
       100.0 * SP},
      {"translation", 100.0 * SP, TransformMatrix::Translation(Vector3D(3.0, -1.0, 2.0)), 100.0 * SP},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto surface = Flat();
    auto curve = Make(OpenBSpline(), surface.get());
    ASSERT_EQ(curve->Assign_Tolerance(c.tolerance), Error::No_errors);
    ASSERT_EQ(curve->Apply_Transform(c.matrix), Error::No_errors);
    // The margin is relative to the expected value, because the tolerances in the table differ by
    // more than three orders of magnitude.
    EXPECT_NEAR(curve->Inquire_Tolerance(), c.expected, 1e-9 * c.expected);
  }
}

TEST(PSpaceCurve, AScaleMovesTheCachedCurveAndScalesItsActualTolerance)
{
  auto surface = Flat();
  auto curve = Make(PSpaceBSpline({Vector2D(0.0, 0.0), Vector2D(1.0, 2.0)}, 1, {0, 0, 1, 1}), surface.get());
  // An explicit tolerance matters here: it scales together with the cache, so the cache can be
  // kept. A curve on the default tolerance loses its cache when scaled.
  ASSERT_EQ(curve->Assign_Tolerance(1e-5), Error::No_errors);
  // A stand-in cache with a declared accuracy.
  BSplineCurve* line = nullptr;
  RQ::Line* straight = nullptr;
  RQ::Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 2.0, 0.0), Interval(0.0, 1.0), &straight);
  bool reparameterized = false;
  double deviation = 0.0;
  ASSERT_EQ(straight->Create_BSpline(nullptr, 0.0, &line, &reparameterized, &deviation), Error::No_errors);
  straight->Delete();
  // The curve takes this B-spline itself as its cache, which the pointer comparisons below
  // confirm. The declared accuracy need not match the true deviation, so it can be followed
  // through the transforms.
  ASSERT_EQ(curve->Fill_CachedCurve(line, 3e-6), Error::No_errors);

  ASSERT_EQ(curve->Apply_Transform(TransformMatrix::Rotation(90.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0))),
            Error::No_errors);
  double tau = -1.0;
  RQ::Curve const* cached = Cached(curve.get(), &tau);
  ASSERT_EQ(cached, line);
  // A rigid motion changes no distances, so the accuracy must come through unchanged while the end
  // point turns from (1, 2, 0) to (-2, 1, 0).
  EXPECT_EQ(tau, 3e-6);
  ExpectNear(At(cached, 1.0), Vector3D(-2.0, 1.0, 0.0), 1e-12, "rotated");

  ASSERT_EQ(curve->Apply_Transform(TransformMatrix::Scale(2.0, Vector3D(0, 0, 0))), Error::No_errors);
  cached = Cached(curve.get(), &tau);
  ASSERT_EQ(cached, line);
  // Distances double, so the deviation goes from 3e-6 to 6e-6 and the tolerance from 1e-5 to 2e-5;
  // the cache stays as good in proportion as it was.
  EXPECT_NEAR(tau, 6e-6, 1e-18);
  EXPECT_NEAR(curve->Inquire_Tolerance(), 2e-5, 1e-18);
  ExpectNear(At(cached, 1.0), Vector3D(-4.0, 2.0, 0.0), 1e-12, "scaled");
}

TEST(PSpaceCurve, AScaleFlushesTheCacheOfACurveWithTheDefaultTolerance)
{
  auto surface = Flat();
  auto curve = Linear(surface.get(), Vector2D(0.0, 0.0), Vector2D(1.0, 1.0));
  // Makes sure there is a cache to lose. After the scale the tolerance is still the default, while
  // a cache moved along would have its deviation tripled, so it is dropped and not carried.
  ASSERT_NE(Cached(curve.get()), nullptr);
  ASSERT_EQ(curve->Apply_Transform(TransformMatrix::Scale(3.0, Vector3D(0, 0, 0))), Error::No_errors);
  EXPECT_EQ(curve->Inquire_Tolerance(), RQ::Tolerance::DefaultCurveFit_);
  RQ::IsectProjPoint worst;
  EXPECT_EQ(curve->Compute_Accuracy(worst), Error::No_errors);
  EXPECT_EQ(worst.end1.entity, nullptr);
}

TEST(PSpaceCurve, PeriodicShiftsMoveTheImageAndTheLimitsOnlyOfAWrappingCurve)
{
  auto surface = Cylinder();
  // Not wrapping: the image moves by a period, the limits and the chord cache stay.
  auto open = Linear(surface.get(), Vector2D(10.0, 1.0), Vector2D(100.0, 2.0));
  RQ::Curve const* const chord = Cached(open.get());
  Vector3D const before = At(open.get(), 0.5);
  ASSERT_EQ(open->Apply_PeriodicPSpaceShift(surface.get(), Vector2D(360.0, 0.0)), Error::No_errors);
  EXPECT_EQ(Limits(open.get()).Min(), 0.0);
  EXPECT_EQ(Limits(open.get()).Max(), 1.0);
  // A whole period moves u from 10 to 370 and leaves the 3-D points in place, which is why the
  // cached curve can stay as it is.
  EXPECT_NEAR(UV(open.get(), surface.get(), 0.0).U(), 370.0, 1e-12);
  EXPECT_EQ(Cached(open.get()), chord);
  ExpectNear(At(open.get(), 0.5), before, 1e-12, "shifted open curve");

  // Wrapping: two wrap shifts move the limits by twice their length.
  auto wrapping = Make(WrappingBSpline(), surface.get());
  Vector3D const mid = At(wrapping.get(), 0.3);
  // 720 is twice the wrap shift of 360, so the limits move by two lengths, from [0, 1] to [2, 3].
  // The parameter 2.3 then names the 3-D point that 0.3 named before, and u at 2.0 is 720.
  ASSERT_EQ(wrapping->Apply_PeriodicPSpaceShift(surface.get(), Vector2D(720.0, 0.0)), Error::No_errors);
  EXPECT_NEAR(Limits(wrapping.get()).Min(), 2.0, 1e-15);
  EXPECT_NEAR(Limits(wrapping.get()).Max(), 3.0, 1e-15);
  EXPECT_NEAR(UV(wrapping.get(), surface.get(), 2.0).U(), 720.0, 1e-9);
  ExpectNear(At(wrapping.get(), 2.3), mid, 1e-12, "shifted wrapping curve");
}

// --- Copies and the record -----------------------------------------------------------

TEST(PSpaceCurve, ParameterSpaceCopyHasABSplineOfItsOwnOnTheSameSurface)
{
  auto surface = Cylinder();
  auto curve = Make(OpenBSpline(), surface.get());
  ASSERT_EQ(curve->Assign_Tolerance(3e-4), Error::No_errors);
  PSpaceCurve* raw = nullptr;
  bool flag = true;
  double accuracy = 1.0;
  Interval const range(0.5, 1.5);
  // With a range given, only the copy is limited to it; the source keeps its end at 2.0. The flag
  // comes back false and the accuracy 0, so the copy stands for the curve without approximation.
  ASSERT_EQ(curve->Create_PSpaceCurve(surface.get(), &range, 1.0, &raw, &flag, &accuracy), Error::No_errors);
  Owned<PSpaceCurve> copy(raw);
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_FALSE(flag);
  EXPECT_EQ(accuracy, 0.0);
  EXPECT_TRUE(copy->Inquire_OnSurface(surface.get()));
  BSplineCurve const* const own = copy->Inquire_PSpaceBSplineCurve(surface.get());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, curve->Inquire_PSpaceBSplineCurve(surface.get()));
  EXPECT_EQ(copy->Inquire_Tolerance(), 3e-4);
  EXPECT_EQ(Limits(copy.get()).Min(), 0.5);
  EXPECT_EQ(Limits(copy.get()).Max(), 1.5);
  EXPECT_EQ(Limits(curve.get()).Max(), 2.0);
  for (double t : {0.5, 1.0, 1.5})
    ExpectNear(At(copy.get(), t), At(curve.get(), t), 1e-12, "copy");
}

TEST(PSpaceCurve, ACopyGetsADuplicateOfTheCachedCurve)
{
  auto surface = Cylinder();
  auto curve = Linear(surface.get(), Vector2D(10.0, 1.0), Vector2D(100.0, 2.0));
  ASSERT_EQ(curve->Assign_Tolerance(2e-4), Error::No_errors);
  BSplineCurve* const chord = ChordOf(curve.get());
  ASSERT_NE(chord, nullptr);
  // The accuracy is set to a value of its own, apart from the curve's tolerance of 2e-4, so the
  // checks can tell that both travel with the copy and are not mixed up.
  ASSERT_EQ(curve->Fill_CachedCurve(chord, 5e-5), Error::No_errors);
  // Sharing concerns the surface alone: with true the copy lies on the same one, with false on a
  // duplicate. The 2-D B-spline and the cached curve are duplicated either way.
  for (bool share : {true, false})
  {
    SCOPED_TRACE(share ? "shared support" : "copied support");
    Owned<PSpaceCurve> copy(curve->Copy(share));
    ASSERT_NE(copy.get(), nullptr);
    RQ::EntityList<Surface> surfaces;
    copy->Inquire_Surfaces(&surfaces);
    ASSERT_EQ(surfaces.Size(), 1);
    EXPECT_EQ(surfaces[0] == surface.get(), share);
    EXPECT_NE(copy->Inquire_PSpaceBSplineCurve(surfaces[0]), curve->Inquire_PSpaceBSplineCurve(surface.get()));
    EXPECT_EQ(copy->Inquire_Tolerance(), 2e-4);
    double tau = -1.0;
    RQ::Curve const* cached = Cached(copy.get(), &tau);
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached, chord);
    EXPECT_EQ(tau, 5e-5);
    ExpectNear(At(cached, 0.5), At(chord, 0.5), 1e-14, "duplicate");
    ExpectNear(At(copy.get(), 0.5), At(curve.get(), 0.5), 1e-14, "copy");
  }
  // Copying must neither hand the original's cache over nor replace it.
  EXPECT_EQ(Cached(curve.get()), chord);
}

namespace
{

struct PSpaceCurveFileReader : RQTest::SurfaceCurveFileReader
{
  explicit PSpaceCurveFileReader(RQ::DataStream* stream) : SurfaceCurveFileReader(stream)
  {
    // Registers the entities that a written curve brings along: the curve itself, the plane it
    // lies on and its parameter-space B-spline.
    Reading<PSpaceCurve>("PSpaceCurve").Reading<Plane>("Plane").Reading_PSpaceBSplines();
  }
};

} // namespace

// The parameter selects the encoding: true writes and reads XML, false the binary form. The same
// flag goes to the writer, the stream and the file name, which have to agree.
class PSpaceCurveRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_pspace_curves"};
  std::string Path() const { return folder_.file(GetParam() ? "pspace.xml" : "pspace.bin"); }

  // Writes the curve (with its supports) and reads it back; null on failure.
  PSpaceCurve* RoundTrip(PSpaceCurve const* curve)
  {
    RQ::EntityList<RQ::Entity> list;
    list.Append(const_cast<PSpaceCurve*>(curve));
    EXPECT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);
    RQTest::FileStream stream(Path(), GetParam(), false);
    EXPECT_NE(stream.Get(), nullptr);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and the null stream is left here before the reader would use it.
    if (!stream.Get())
      return nullptr;
    PSpaceCurveFileReader reader(stream.Get());
    RQ::EntityList<RQ::Entity> read;
    EXPECT_EQ(reader.ReadDataStream(&read), Error::No_errors);
    return RQTest::Last_Read<PSpaceCurve>(read);
  }
};

TEST_P(PSpaceCurveRecord, ReadsBackOnItsSurfaceWithItsBSplineAndTolerance)
{
  auto plane = TiltedPlane();
  auto curve = Make(OpenBSpline(), plane.get());
  ASSERT_EQ(curve->Assign_Tolerance(4.5e-4), Error::No_errors);
  // The curve read back is a new entity and the test owns it from here on; it is compared with the
  // original, which is still alive.
  Owned<PSpaceCurve> back(RoundTrip(curve.get()));
  ASSERT_NE(back.get(), nullptr);
  RQ::EntityList<Surface> surfaces;
  back->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 1);
  EXPECT_NE(Plane::Downcast(surfaces[0]), nullptr);
  BSplineCurve const* const bspline = back->Inquire_PSpaceBSplineCurve(surfaces[0]);
  ASSERT_NE(bspline, nullptr);
  EXPECT_TRUE(bspline->parameterSpace);
  // The link from the B-spline back to its surface is restored by reading too, not just the
  // references that the curve holds.
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(bspline), surfaces[0]);
  EXPECT_EQ(back->Inquire_Tolerance(), 4.5e-4);
  EXPECT_EQ(Limits(back.get()).Max(), 2.0);
  for (double t : {0.0, 0.7, 2.0})
    ExpectNear(At(back.get(), t), At(curve.get(), t), 1e-13, "read back");
}

TEST_P(PSpaceCurveRecord, TheDefaultToleranceIsWrittenAsZero)
{
  auto plane = TiltedPlane();
  auto curve = Make(OpenBSpline(), plane.get());
  Owned<PSpaceCurve> back(RoundTrip(curve.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->Inquire_Tolerance(), RQ::Tolerance::DefaultCurveFit_);
  // Zero was stored, not the default's value: the curve follows a new default.
  double const saved = RQ::Tolerance::DefaultCurveFit_;
  // Changes a setting shared by the whole process. It is put back before the result is checked, so
  // the other tests see the usual default.
  RQ::Tolerance::DefaultCurveFit_ = 7.0 * saved;
  double const followed = back->Inquire_Tolerance();
  RQ::Tolerance::DefaultCurveFit_ = saved;
  EXPECT_EQ(followed, 7.0 * saved);
}

TEST_P(PSpaceCurveRecord, ASurfaceUIDNamingAnotherClassLeavesTheSurfaceEmptyAnd2107)
{
  auto plane = TiltedPlane();
  auto curve = Make(OpenBSpline(), plane.get());
  bool named = false;
  PSpaceCurve* const back =
    RQTest::Read_WithPlanesAsLines<PSpaceCurve, PSpaceCurveFileReader>(Path(), GetParam(), curve.get(), &named);
  ASSERT_NE(back, nullptr);
  Owned<PSpaceCurve> owned(back);
  RQ::EntityList<Surface> surfaces;
  back->Inquire_Surfaces(&surfaces);
  EXPECT_EQ(surfaces.Size(), 0);
  // With the surface missing, the curve's surface is null, so asking with null matches and still
  // gives the B-spline. It was read although the surface reference failed.
  EXPECT_NE(back->Inquire_PSpaceBSplineCurve(nullptr), nullptr);
  EXPECT_TRUE(named);
}

INSTANTIATE_TEST_SUITE_P(Encodings, PSpaceCurveRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Names the two runs by encoding, so a failure shows XML or Binary and
                           // not just an index.
                           return std::string(info.param ? "XML" : "Binary");
                         });

// --- Planes ----------------------------------------------------------------------------

TEST(PSpaceCurveOnPlane, ThePlanesBSplineOfAParameterSpaceCurveIsExact)
{
  auto plane = TiltedPlane();
  // Built from the same numbers as the first plane but a separate entity, so the refusal further
  // down depends on identity alone.
  auto other = TiltedPlane();
  struct Case
  {
    char const* name;
    std::vector<double> weights;
  };
  // A control point of weight 0 stands for a direction: the plane's origin must not enter it.
  Case const cases[] = {{"polynomial", {}}, {"rational", {1.0, 0.5, 2.0, 1.25}}, {"direction", {1.0, 0.0, 2.0, 1.25}}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto curve = Make(PSpaceBSpline({Vector2D(-1.0, 2.0), Vector2D(0.5, 3.0), Vector2D(2.0, -1.0), Vector2D(4.0, 0.5)},
                                    2, {0, 0, 0, 0.4, 1, 1, 1}, c.weights),
                      plane.get());
    BSplineCurve* raw = reinterpret_cast<BSplineCurve*>(&plane);
    ASSERT_EQ(plane.get()->PSpaceCurve_Create_BSplineCurve(curve.get(), &raw), Error::No_errors);
    Owned<BSplineCurve> spatial(raw);
    ASSERT_NE(raw, nullptr);
    // The result is an ordinary curve in space, so the parameter-space flag must be off although
    // the B-spline it came from has it set.
    EXPECT_FALSE(raw->parameterSpace);
    EXPECT_EQ(raw->bsplineData.rational, !c.weights.empty());
    // A plane maps (u, v) to space linearly apart from its origin, so mapping the control points
    // is enough: degree, knots and weights carry over, and the result is exact without a fit.
    EXPECT_EQ(raw->bsplineData.degree[0], 2);
    EXPECT_EQ(Limits(raw).Min(), 0.0);
    EXPECT_EQ(Limits(raw).Max(), 1.0);
    for (int i = 0; i <= 20; ++i)
      ExpectNear(At(raw, i / 20.0), At(curve.get(), i / 20.0), 1e-13, "exact");

    raw = reinterpret_cast<BSplineCurve*>(&plane);
    EXPECT_EQ(other.get()->PSpaceCurve_Create_BSplineCurve(curve.get(), &raw), Error::Surfacecurve_not_onsurf);
    EXPECT_EQ(raw, nullptr);
  }
}

TEST(PSpaceCurveOnPlane, APlaneScaledByTwoDoublesItsParameterSpaceCurves)
{
  Plane* made = nullptr;
  ASSERT_EQ(Plane::Create(Vector3D(1.0, 2.0, 3.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &made),
            Error::No_errors);
  Kept<Plane> plane{Owned<Plane>(made)};
  auto curve = Make(OpenBSpline(), plane.get());
  auto chord = Linear(plane.get(), Vector2D(1.0, 1.0), Vector2D(3.0, -2.0));
  std::vector<Vector3D> before;
  for (double t : {0.0, 0.5, 1.2, 2.0})
    before.push_back(At(curve.get(), t));
  Vector2D const uv = UV(curve.get(), plane.get(), 1.2);

  // The transform is applied to the plane and not to the curves; they have to follow through their
  // reference to it.
  ASSERT_EQ(plane.get()->Apply_Transform(TransformMatrix::Scale(2.0, Vector3D(0.0, 0.0, 0.0))), Error::No_errors);
  // On a plane u and v are lengths measured from its origin, so doubling the plane must double
  // them. If only the origin moved, the curve would keep its size and no longer be twice the
  // original.
  Vector2D const scaled = UV(curve.get(), plane.get(), 1.2);
  EXPECT_NEAR(scaled.U(), 2.0 * uv.U(), 1e-12);
  EXPECT_NEAR(scaled.V(), 2.0 * uv.V(), 1e-12);
  int k = 0;
  for (double t : {0.0, 0.5, 1.2, 2.0})
  {
    Vector3D expected = before[k++];
    expected *= 2.0;
    ExpectNear(At(curve.get(), t), expected, 1e-12, "scaled curve");
  }
  // The second curve on the plane is scaled as well: its end (3, -2) becomes (6, -4).
  EXPECT_NEAR(UV(chord.get(), plane.get(), 1.0).U(), 6.0, 1e-12);
  EXPECT_NEAR(UV(chord.get(), plane.get(), 1.0).V(), -4.0, 1e-12);

  // A rigid motion leaves the parameter space alone.
  ASSERT_EQ(plane.get()->Apply_Transform(TransformMatrix::Translation(Vector3D(0.0, 0.0, 5.0))), Error::No_errors);
  EXPECT_NEAR(UV(curve.get(), plane.get(), 1.2).U(), scaled.U(), 1e-15);
}

TEST(PSpaceCurveOnPlane, TheCacheOnAPlaneIsTheExactBSpline)
{
  auto plane = TiltedPlane();
  auto curve = Make(OpenBSpline(), plane.get());
  double tau = -1.0;
  RQ::Curve const* cached = Cached(curve.get(), &tau);
  ASSERT_NE(cached, nullptr);
  // On the cylinder a cache fitted to a curve reports the default fit tolerance. Here the plane
  // supplies the exact form, so the accuracy is 0 although the curve is a bent cubic and no chord
  // was installed.
  EXPECT_EQ(tau, 0.0);
  for (double t : {0.0, 0.9, 2.0})
    ExpectNear(At(cached, t), At(curve.get(), t), 1e-12, "cache");
}
