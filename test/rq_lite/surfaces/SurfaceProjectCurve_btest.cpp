// The projection of curves onto surfaces: the normal projection of a helix onto a cylinder
// within the tolerance (checked densely against the exact feet), the degree of the fit for
// curves of several degrees, a line through the cone of points nearest a spindle torus's
// cusp (whole, its u at the cusp the points' azimuth), curves whose feet pass a horn
// torus's centre (whole, within the tolerance), jumps of the nearest point bridged (over a
// valley, over a sharp fold through the crease's point nearest both sides' feet, and where
// the feet change sides back and forth about a jump on a wavy sheet),
// the projection along a direction (when the intersection gives no curves, of curves that
// turn near the direction, cross themselves or all but stop and turn back as seen along
// it, and onto a plane at a grazing angle: exact, cut to its limits), the conversion of
// raw records at the three tolerance cases, and the failures that must leave no curve
// behind.
#include "rq/surfaces/SurfaceProjectCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/ApproximationTestTools.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"
#include "rq_lite/surfaces/ReplacedTable.h"

using RQ::Error;
using RQ::Interval;
using RQ::PSpaceCurve;
using RQ::RawIsectProjCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// Every case makes B-spline geometry, so the B-spline tables are installed before each
// (ctest runs each case in a process of its own).
class SurfaceProjectCurve : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

// The test's surfaces are held through binding references: a parameter-space curve
// deletes the surface it lies on when nothing else binds it, so the curves can be deleted
// before the surface goes with its reference.
template<class T>
using Held = RQ::BindingEntityReference<T>;

Held<RQ::Cylinder> MakeCylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), radius, &cylinder), Error::No_errors);
  return Held<RQ::Cylinder>(cylinder);
}

Held<RQ::Plane> MakePlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(RQ::Frame(), &plane), Error::No_errors);
  return Held<RQ::Plane>(plane);
}

Owned<RQ::Line> MakeLine(Vector3D const& start, Vector3D const& end)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

// The helix of radius r about the z axis, rising `pitch` per turn, over two turns,
// fitted as a cubic B-spline to 1e-7.
Owned<RQ::BSplineCurve> MakeHelix(double r, double pitch)
{
  RQTest::LambdaFunction helix(1, Interval(0.0, 4.0 * M_PI), Interval(0.0, 0.0),
                               [r, pitch](double const* p, double* x) {
                                 x[0] = r * std::cos(p[0]);
                                 x[1] = r * std::sin(p[0]);
                                 x[2] = pitch * p[0] / (2.0 * M_PI);
                               });
  int const degrees[2] = {3, 0};
  RQ::BSpline* fitted = nullptr;
  double deviation = 0.0;
  EXPECT_EQ(RQ::BSplineApproximator::Approximate_ContinuousFunction(&helix, degrees, false, helix.Limits(), 1e-7,
                                                                   RQ::BSplineApproximator::Options(), &fitted,
                                                                   &deviation),
            Error::No_errors);
  return Owned<RQ::BSplineCurve>(fitted ? RQ::BSplineCurve::Downcast(fitted->owner) : nullptr);
}

// A Bezier curve of the degree through points near the unit cylinder, a quarter turn
// around it while rising by 1, 1.1 away from the axis.
Owned<RQ::BSplineCurve> MakeArcBezier(int degree)
{
  std::vector<double> knots(degree + 1, 0.0);
  knots.insert(knots.end(), degree + 1, 1.0);
  std::vector<double> points;
  for (int i = 0; i <= degree; ++i)
  {
    double const a = 0.5 * M_PI * i / degree;
    points.insert(points.end(), {1.1 * std::cos(a), 1.1 * std::sin(a), static_cast<double>(i) / degree});
  }
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(degree, knots, points, 3, false, false));
}

// The parameter-space curves resting on the surface.
int SurfaceCurveCount(RQ::Surface const* surface)
{
  RQ::EntityList<RQ::SurfaceCurve> curves;
  surface->Inquire_SurfaceCurves(&curves);
  return curves.Size();
}

// Deletes the curves of the list.
void DeleteCurves(RQ::EntityList<PSpaceCurve>& curves)
{
  for (int i = 0; i < curves.Size(); ++i)
    curves[i]->Delete();
  curves.Clear();
}

// The 2-D B-spline of a parameter-space curve.
RQ::BSplineCurve const* PSpaceOf(PSpaceCurve const* curve, RQ::Surface const* surface)
{
  return curve->Inquire_PSpaceBSplineCurve(surface);
}

TEST_F(SurfaceProjectCurve, HelixProjectsOntoACylinderWithinTolerance)
{
  double const tol = 1e-4;
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  Owned<RQ::BSplineCurve> helix = MakeHelix(1.3, 0.8);
  ASSERT_TRUE(helix);
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), helix.get(), tol, &projected),
            Error::No_errors);
  ASSERT_EQ(projected.Size(), 1);
  Owned<PSpaceCurve> curve(projected[0]);
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 1);
  RQ::BSplineCurve const* pspace = PSpaceOf(curve.get(), cylinder.Get());
  ASSERT_TRUE(pspace);
  EXPECT_TRUE(pspace->parameterSpace);
  EXPECT_EQ(pspace->bsplineData.degree[0], 3);

  Interval limits = Interval::Invalid();
  Interval helixLimits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  helix->Inquire_Limits(helixLimits);
  EXPECT_NEAR(limits.Min(), helixLimits.Min(), 1e-12);
  EXPECT_NEAR(limits.Max(), helixLimits.Max(), 1e-12);

  // At every parameter the projected curve is within tol of the exact foot of the helix
  // point on the cylinder (its point scaled onto radius 1), and u climbs two whole turns.
  int const samples = 2000;
  double worst = 0.0;
  for (int i = 0; i <= samples; ++i)
  {
    double const t = limits.Interpolate(static_cast<double>(i) / samples);
    Vector3D H;
    ASSERT_EQ(helix->Evaluate(t, H), Error::No_errors);
    double const rho = std::hypot(H.X(), H.Y());
    Vector3D const foot(H.X() / rho, H.Y() / rho, H.Z());
    Vector3D P;
    ASSERT_EQ(curve->Evaluate(t, P), Error::No_errors);
    worst = std::max(worst, P.Distance(foot));
  }
  EXPECT_LE(worst, tol);
  Vector3D start;
  Vector3D end;
  pspace->Evaluate(limits.Min(), start);
  pspace->Evaluate(limits.Max(), end);
  EXPECT_NEAR(end.X() - start.X(), 720.0, 1e-3);
}

// A spindle torus (R 0.01 < r 0.02 about the z axis, the outer sheet within v +-120
// degrees, cusps at (0, 0, +-0.01 sqrt 3)) and lines at z 0.012, 0.001 off the axis, whose
// middle half lies in the cone of points nearest the upper cusp: the feet there came back
// with u scattered over the whole turn, the fit in (u, v) split into that noise past its
// 1000 intervals and the projection failed (2055). Each is now one whole curve within the
// tolerance of the closed-form feet (on the point's tube circle, or the cusp beyond the
// circle's end), and at the cusp its u follows the point's azimuth, across u's seam too.
// The same torus and lines 100 and 1,000 times as large: a point beyond the cusp lies off
// the normal line of the cusp's every u by up to its distance from the cusp times the
// angle to the cone's side (0.13 at 100 times), and such feet were taken for points
// beyond the surface's boundary (2051); a foot at the cusp stands where the torus leaves
// the cusp away from the point.
TEST_F(SurfaceProjectCurve, ALineThroughTheConeNearestASpindleTorussCuspProjectsWhole)
{
  double const degree = 180.0 / M_PI;
  for (double const scale : {1.0, 100.0, 1000.0})
    for (double const side : {1.0, -1.0})
    {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", side " << side);
      double const R = 0.01 * scale, r = 0.02 * scale, tol = 1e-5 * scale, y = 0.001 * scale * side;
      RQ::Torus* made = nullptr;
      ASSERT_EQ(RQ::Torus::Create(RQ::Frame(), R, r, &made), Error::No_errors);
      Held<RQ::Torus> torus(made);
      // The first runs from azimuth 161 to 19 degrees, the second from 80 to -80 (its line
      // turned a quarter, crossing u's seam).
      double const half = 0.006 * scale, z = 0.012 * scale;
      Owned<RQ::Line> line = y > 0.0 ? MakeLine(Vector3D(-half, y, z), Vector3D(half, y, z))
                                     : MakeLine(Vector3D(-y, half, z), Vector3D(-y, -half, z));
      RQ::EntityList<PSpaceCurve> projected;
      ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(torus.Get(), line.get(), tol, &projected),
                Error::No_errors);
      ASSERT_EQ(projected.Size(), 1);
      Owned<PSpaceCurve> curve(projected[0]);
      RQ::BSplineCurve const* pspace = PSpaceOf(curve.get(), torus.Get());
      ASSERT_TRUE(pspace);
      Interval limits = Interval::Invalid();
      Interval lineLimits = Interval::Invalid();
      curve->Inquire_Limits(limits);
      line->Inquire_Limits(lineLimits);
      EXPECT_NEAR(limits.Min(), lineLimits.Min(), 1e-12);
      EXPECT_NEAR(limits.Max(), lineLimits.Max(), 1e-12);
      double worst = 0.0, worstTurn = 0.0;
      int atCusp = 0;
      for (int i = 0; i <= 1000; ++i)
      {
        double const t = limits.Interpolate(i / 1000.0);
        Vector3D L;
        ASSERT_EQ(line->Evaluate(t, L), Error::No_errors);
        double const rho = std::hypot(L.X(), L.Y());
        double const d = std::hypot(rho - R, L.Z());
        double const footRho = R + r * (rho - R) / d;
        bool const onCusp = std::atan2(L.Z(), rho - R) * degree > 120.0;
        Vector3D const foot = onCusp ? Vector3D(0.0, 0.0, std::sqrt(r * r - R * R))
                                     : Vector3D(footRho * L.X() / rho, footRho * L.Y() / rho, r * L.Z() / d);
        Vector3D P;
        ASSERT_EQ(curve->Evaluate(t, P), Error::No_errors);
        worst = std::max(worst, P.Distance(foot));
        if (!onCusp)
          continue;
        ++atCusp;
        Vector3D uv;
        pspace->Evaluate(t, uv);
        worstTurn = std::max(worstTurn, std::fabs(std::remainder(uv.X() - std::atan2(L.Y(), L.X()) * degree, 360.0)));
      }
      EXPECT_LE(worst, tol);
      EXPECT_GT(atCusp, 400);
      EXPECT_LT(worstTurn, 1.0);
    }
}

// Horn tori (tube radius equal to the major radius R: the tube touches the axis at the
// centre, both V limits there) and curves inside the tube whose feet pass through the
// centre, from v -180 to 180 on the point's own tube circle, or run beside it: beside the
// centre the distance is nearly flat over the tube, and the tree's search stopped on u's
// seam (the tube circle of u 0) next to the centre, the true foot 0.0017 away and 2e-7
// nearer; at the centre itself, where every tube circle leaves along the axis, the foot
// took the seam's u. Either put a spike of half a turn into the feet in (u, v), and the fit
// split into it past its 1000 intervals (2055). Each is now one whole curve within the
// tolerance of the closed-form feet (on the point's tube circle, towards the point), the
// whole scene as given and 100 times as large.
TEST_F(SurfaceProjectCurve, ACurveWhoseFeetPassAHornTorussCentreProjectsWhole)
{
  struct Case
  {
    char const* name;
    Vector3D centre;
    double R;
    double tol;
    std::vector<double> points;  // a Bezier curve's
    int crossings;               // of the core circle's plane, each a foot at the centre
  };
  std::vector<Case> const cases = {
    {"a cubic crossing 0.05 R inside the core circle",
     Vector3D(0.086260523674009493, -1.2148478629407826, 1.0488987627038626), 0.59540893414079055,
     0.00079094761523299288,
     {0.2854185306141192, -1.3723511531855408, 0.558914589552022, -0.45304480592634377, -2.047753872067541,
      0.61321052195479109, -0.91735810327464162, -0.70116842226675724, 1.3453928862026945, 0.25000714262291462,
      -0.78566493954664018, 1.5385208604612202},
     1},
    {"a line crossing at 0.5 R from the axis", Vector3D(0, 0, 0), 1.0, 1e-4, {0.5, 0.05, -0.3, 0.5, -0.05, 0.3}, 1},
    {"a cubic crossing three times", Vector3D(0, 0, 0), 1.0, 1e-4,
     {0.5, 0.0, -0.3, 0.5, 0.3, 0.5, 0.3, 0.6, -0.5, 0.2, 0.7, 0.3}, 3},
    {"a line 0.001 R above the plane", Vector3D(0, 0, 0), 1.0, 1e-4, {0.5, -0.3, 0.001, 0.5, 0.3, 0.001}, 0},
  };
  // Each case and scale on its own, so that a failed assertion ends only that one.
  auto check = [](Case const& c, double scale) {
    double const R = c.R * scale, tol = c.tol * scale;
    Vector3D const centre(c.centre.X() * scale, c.centre.Y() * scale, c.centre.Z() * scale);
    std::vector<double> points(c.points);
    for (double& x : points)
      x *= scale;
    int const degree = static_cast<int>(points.size() / 3) - 1;
    std::vector<double> knots(degree + 1, 0.0);
    knots.insert(knots.end(), degree + 1, 1.0);
    bool framed = false;
    RQ::Torus* made = nullptr;
    ASSERT_EQ(RQ::Torus::Create(RQ::Frame(centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &framed), R, R, &made),
              Error::No_errors);
    ASSERT_TRUE(framed);
    Held<RQ::Torus> torus(made);
    Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(degree, knots, points, 3, false, false));
    ASSERT_TRUE(curve);
    RQ::EntityList<PSpaceCurve> projected;
    ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(torus.Get(), curve.get(), tol, &projected),
              Error::No_errors);
    ASSERT_EQ(projected.Size(), 1);
    Owned<PSpaceCurve> fitted(projected[0]);
    Interval limits = Interval::Invalid();
    fitted->Inquire_Limits(limits);
    EXPECT_NEAR(limits.Min(), 0.0, 1e-12);
    EXPECT_NEAR(limits.Max(), 1.0, 1e-12);
    double worst = 0.0, lastZ = 0.0;
    int crossings = 0;
    for (int i = 0; i <= 4000; ++i)
    {
      double const t = i / 4000.0;
      Vector3D Q, P;
      ASSERT_EQ(curve->Evaluate(t, Q), Error::No_errors);
      ASSERT_EQ(fitted->Evaluate(t, P), Error::No_errors);
      double const x = Q.X() - centre.X(), y = Q.Y() - centre.Y(), z = Q.Z() - centre.Z();
      double const rho = std::hypot(x, y), s = R / std::hypot(rho - R, z), footRho = R + s * (rho - R);
      Vector3D const foot(centre.X() + footRho * x / rho, centre.Y() + footRho * y / rho, centre.Z() + s * z);
      worst = std::max(worst, P.Distance(foot));
      crossings += i > 0 && (z > 0.0) != (lastZ > 0.0) ? 1 : 0;
      lastZ = z;
    }
    EXPECT_LE(worst, tol);
    EXPECT_EQ(crossings, c.crossings);
  };
  for (Case const& c : cases)
    for (double const scale : {1.0, 100.0})
    {
      SCOPED_TRACE(testing::Message() << c.name << ", scale " << scale);
      check(c, scale);
    }
}

// A cubic curve about an upright cylinder (radius 0.498, 1.7 high) projected at 1.17e-3:
// next to the curve's end, whose value the fit holds, the fit's error in u changes sign
// between the last samples but one and grows on past the next, so that its length bends up
// there: the last gap's middle lay 0.99 of the tolerance off, the lines through the
// deviations bounded its first half at 0.92, and the curve lay 1.0095 tolerances off the
// feet within it. Measured densely against the exact feet (the curve's points moved
// radially onto the cylinder).
TEST_F(SurfaceProjectCurve, AFitWhoseErrorTurnsBackThroughZeroNextToAGapHoldsItsToleranceInIt)
{
  Vector3D const origin(-0.48347577243483619, -1.9471407398064176, -0.30971809213450241);
  double const radius = 0.49757058938535909, height = 0.84643889061367761;
  double const tol = 0.0011693304258620558;
  bool ok = false;
  RQ::Cylinder* made = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(origin, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok), radius, &made),
            Error::No_errors);
  ASSERT_TRUE(ok);
  Held<RQ::Cylinder> cylinder(made);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-height, height))),
            Error::No_errors);
  Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(
    3, {0, 0, 0, 0, 0.47780550602152805, 1, 1, 1, 1},
    {-0.15775711965746836, -2.2777989406296077, -0.66949873440806984, -0.6775652743034023, -2.3304848489748604,
     -0.66862132852612277, -0.96031204317038543, -1.9228617347473498, -0.69295265758731162, -0.7398716795214143,
     -1.4302845950289989, -0.74249272159163726, -0.28444308955015041, -1.587414995293198, -0.81724152053909915},
    3, false, false));
  ASSERT_TRUE(curve);
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), curve.get(), tol, &projected),
            Error::No_errors);
  ASSERT_EQ(projected.Size(), 1);
  Owned<PSpaceCurve> fitted(projected[0]);
  int const samples = 4000;
  double worst = 0.0;
  for (int i = 0; i <= samples; ++i)
  {
    double const t = static_cast<double>(i) / samples;
    Vector3D Q, P;
    ASSERT_EQ(curve->Evaluate(t, Q), Error::No_errors);
    ASSERT_EQ(fitted->Evaluate(t, P), Error::No_errors);
    double const dx = Q.X() - origin.X(), dy = Q.Y() - origin.Y(), rho = std::hypot(dx, dy);
    Vector3D const foot(origin.X() + radius * dx / rho, origin.Y() + radius * dy / rho, Q.Z());
    worst = std::max(worst, P.Distance(foot));
  }
  EXPECT_LE(worst, tol);
}

// The farthest that the projected curve lies from the foot on its own side of a jump at
// the line's middle, over 2,001 even parameters, and from both sides' feet at the middle
// and 1e-12 of the line either side of it; infinite where it cannot be evaluated.
// footAt(t, side) is the foot at t on the side of the jump (-1 before it, +1 after it).
template<class CurveHandle, class FootAt>
double FarthestFromTheFeet(CurveHandle const& curve, Interval const& lineLimits, FootAt const& footAt)
{
  double const middle = lineLimits.Interpolate(0.5);
  double worst = 0.0;
  int const samples = 2000;
  for (int i = 0; i <= samples; ++i)
  {
    double const t = lineLimits.Interpolate(static_cast<double>(i) / samples);
    if (t == middle)
      continue;
    Vector3D P;
    if (curve->Evaluate(t, P) != Error::No_errors)
      return RQ::Tolerance::Infinity;
    worst = std::max(worst, P.Distance(footAt(t, t < middle ? -1.0 : 1.0)));
  }
  for (double const t : {middle - 1e-12 * lineLimits.Width(), middle, middle + 1e-12 * lineLimits.Width()})
  {
    Vector3D P;
    if (curve->Evaluate(t, P) != Error::No_errors)
      return RQ::Tolerance::Infinity;
    worst = std::max({worst, P.Distance(footAt(t, -1.0)), P.Distance(footAt(t, 1.0))});
  }
  return worst;
}

TEST_F(SurfaceProjectCurve, AJumpOverAValleyIsBridgedWhereOnePointOfTheSurfaceIsNearBothSides)
{
  // The shallow valley z = 0.2 |x| over 0 <= y <= 1 (x = u - 1 on its left piece, half as
  // fast on its right, so that a step of x across the crease is a longer step of u) and
  // the line z = 0.1, y = 0.5 across it: the foot of (x, 0.5, 0.1) lies on the nearer
  // slope, so that it jumps by 0.0385 over the crease, whose point (0, 0.5, 0) lies 0.0196
  // from both sides' feet. One curve holds a tolerance above that (through the crease
  // point), none below it.
  double const k = 0.2, h = 0.1;
  Held<RQ::BSplineSurface> valley(RQTest::StandardSurface(1, 1, {0, 0, 1, 3, 3}, {0, 0, 1, 1},
                                                          {-1, 0, k, 0, 0, 0, 1, 0, k, -1, 1, k, 0, 1, 0, 1, 1, k},
                                                          3, false)
                                      .release());
  Owned<RQ::Line> line = MakeLine(Vector3D(-0.5, 0.5, h), Vector3D(0.5, 0.5, h));
  Interval lineLimits = Interval::Invalid();
  line->Inquire_Limits(lineLimits);
  // The foot on the slope z = side k x: the point less its offset along the slope's normal.
  auto footAt = [&](double t, double side) {
    Vector3D Q;
    line->Evaluate(t, Q);
    double const s = side * k;
    double const offset = (Q.Z() - s * Q.X()) / (1.0 + s * s);
    return Vector3D(Q.X() + s * offset, 0.5, Q.Z() - offset);
  };
  struct Case
  {
    double tolerance;
    bool holds;
  };
  for (Case const c : {Case{0.025, true}, Case{0.0199, true}, Case{0.0194, false}, Case{0.015, false}})
  {
    RQTest::RecordingErrorHandler handler;
    RQ::EntityList<PSpaceCurve> projected;
    Error const error = RQ::SurfaceProjectCurve::NormalProject_Curve(valley.Get(), line.get(), c.tolerance, &projected);
    if (!c.holds)
    {
      EXPECT_EQ(error, Error::Not_converging) << "tolerance " << c.tolerance;
      EXPECT_EQ(projected.Size(), 0) << "tolerance " << c.tolerance;
      for (int i = 0; i < projected.Size(); ++i)
        projected[i]->Delete();
      continue;
    }
    ASSERT_EQ(error, Error::No_errors) << "tolerance " << c.tolerance;
    ASSERT_EQ(projected.Size(), 1);
    Owned<PSpaceCurve> curve(projected[0]);
    // Within the tolerance of the foot at every parameter, and of both sides' feet at the
    // jump (the line's middle).
    double const worst = FarthestFromTheFeet(curve, lineLimits, footAt);
    EXPECT_LE(worst, c.tolerance) << "tolerance " << c.tolerance;
  }
}

// A fold of a sheet, tried at several tolerances: whether one curve holds them.
struct FoldCase
{
  char const* name;
  double tolerance;
  bool holds;
};

void PrintTo(FoldCase const& c, std::ostream* out)
{
  *out << c.name;
}

class JumpOverAFold : public SurfaceProjectCurve, public testing::WithParamInterface<FoldCase>
{
};

// The sharp valley z = 2.5 |x| (its sides 43.6 degrees apart) with y = v + 3 |x| on both
// pieces, so that a line of v runs down into the fold slanting along it, and the
// line z = 0.0088, y = 0.5 across it: the foot of (x, 0.5, 0.0088) lies on the nearer side,
// 0.0033 off, and jumps by 0.0061 at x = 0, where the crease's point (0, 0.5, 0) lies 0.00817
// from both sides' feet. The search for the point of the sheet nearest to both, about the
// feet's (u, v) (here on the line of v through them), gives a foot, 0.0061 from the other,
// and that line meets the crease 0.0122 from them (the bridge along it was refused, and the
// projection with 2054). One curve holds a tolerance above 0.00817,
// running down one side to the crease's point and up the other, and none holds one below
// it (every curve from one side to the other crosses the crease).
TEST_P(JumpOverAFold, IsBridgedThroughTheCreasesPointNearBothSidesWhereOneCurveHolds)
{
  double const k = 2.5, s = 3.0, h = 0.0088;
  Held<RQ::BSplineSurface> fold(RQTest::StandardSurface(1, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1},
                                                        {-1, s, k, 0, 0, 0, 1, s, k, -1, 1 + s, k, 0, 1, 0, 1, 1 + s, k},
                                                        3, false)
                                    .release());
  Owned<RQ::Line> line = MakeLine(Vector3D(-0.1, 0.5, h), Vector3D(0.1, 0.5, h));
  Interval lineLimits = Interval::Invalid();
  line->Inquire_Limits(lineLimits);
  // The foot on the side z = side k x: the point less its offset along the side's normal.
  auto footAt = [&](double t, double side) {
    Vector3D Q;
    line->Evaluate(t, Q);
    double const slope = side * k;
    double const offset = (Q.Z() - slope * Q.X()) / (1.0 + slope * slope);
    return Vector3D(Q.X() + slope * offset, Q.Y(), Q.Z() - offset);
  };
  double const tolerance = GetParam().tolerance;
  RQTest::RecordingErrorHandler handler;
  RQ::EntityList<PSpaceCurve> projected;
  Error const error = RQ::SurfaceProjectCurve::NormalProject_Curve(fold.Get(), line.get(), tolerance, &projected);
  if (!GetParam().holds)
  {
    EXPECT_EQ(error, Error::Not_converging);
    EXPECT_EQ(projected.Size(), 0);
    DeleteCurves(projected);
    return;
  }
  ASSERT_EQ(error, Error::No_errors);
  ASSERT_EQ(projected.Size(), 1);
  Owned<PSpaceCurve> curve(projected[0]);
  // Within the tolerance of the foot at every parameter, and of both sides' feet at the
  // jump (the line's middle).
  double const worst = FarthestFromTheFeet(curve, lineLimits, footAt);
  EXPECT_LE(worst, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpOverAFold,
                         testing::Values(FoldCase{"Tolerance0_01", 0.01, true}, FoldCase{"Tolerance0_0085", 0.0085, true},
                                         FoldCase{"Tolerance0_008", 0.008, false}),
                         [](testing::TestParamInfo<FoldCase> const& info) { return std::string(info.param.name); });

// The point of the sheet nearest to Q: the best point of a 64 x 64 grid over its limits, and of
// the grid's four best that lie apart, each zoomed in on (a 9 x 9 grid about it, a quarter as
// wide each time) until its spacing is below 1e-12 of the limits.
Vector3D NearestOnSheet(RQ::Surface const* sheet, Vector3D const& Q)
{
  RQ::IntervalVector2D limits;
  EXPECT_EQ(sheet->Inquire_Limits(limits), Error::No_errors);
  int const n = 64;
  std::vector<std::pair<double, Vector2D>> grid;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      Vector2D const uv(limits.U().Interpolate(static_cast<double>(i) / n),
                        limits.V().Interpolate(static_cast<double>(j) / n));
      Vector3D S;
      EXPECT_EQ(sheet->Evaluate(uv, S), Error::No_errors);
      grid.emplace_back(S.Distance(Q), uv);
    }
  std::sort(grid.begin(), grid.end(), [](auto const& x, auto const& y) { return x.first < y.first; });
  double best = grid.front().first;
  Vector3D nearest;
  EXPECT_EQ(sheet->Evaluate(grid.front().second, nearest), Error::No_errors);
  std::vector<Vector2D> seeds;
  for (auto const& entry : grid)
  {
    bool const apart = std::all_of(seeds.begin(), seeds.end(), [&](Vector2D const& seed) {
      return std::fabs(seed.U() - entry.second.U()) > 1.5 * limits.U().Width() / n ||
             std::fabs(seed.V() - entry.second.V()) > 1.5 * limits.V().Width() / n;
    });
    if (apart)
      seeds.push_back(entry.second);
    if (seeds.size() == 4)
      break;
  }
  for (Vector2D centre : seeds)
  {
    double hu = limits.U().Width() / n, hv = limits.V().Width() / n;
    double reach = 1e300;
    while (hu > 1e-12 * limits.U().Width())
    {
      Vector2D next = centre;
      for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
        {
          double const u = std::clamp(centre.U() + hu * i / 4, limits.U().Min(), limits.U().Max());
          double const v = std::clamp(centre.V() + hv * j / 4, limits.V().Min(), limits.V().Max());
          Vector3D S;
          EXPECT_EQ(sheet->Evaluate(Vector2D(u, v), S), Error::No_errors);
          if (S.Distance(Q) < reach)
          {
            reach = S.Distance(Q), next = Vector2D(u, v);
            if (reach < best)
              best = reach, nearest = S;
          }
        }
      centre = next, hu *= 0.25, hv *= 0.25;
    }
  }
  return nearest;
}

TEST_F(SurfaceProjectCurve, AJumpWhoseFeetChangeSidesOverAStretchIsHeldByOneBridge)
{
  // A wavy bicubic sheet of 4 x 5 pieces (size about 2) and a cubic across it whose foot
  // jumps by 1.55 tolerances at 0.1030925 of the curve, where a point of the sheet lies about
  // 0.7 tolerances from both sides' feet. Over some 6e-9 of the curve about the jump both
  // sides lie equally near within the rounding of the nearest-point search, and the feet
  // change sides there back and forth (the jump search finds 675 changes): one bridge 1e-6
  // wide on either side of the first holds them all, within the tolerance of both sides.
  double const tolerance = 0.00084010237324473006;
  Held<RQ::BSplineSurface> sheet(
      RQTest::StandardSurface(3, 3,
                              {0, 0, 0, 0, 0.20680601458573045, 0.53324458295599886, 0.66117884401985538, 1, 1, 1, 1},
                              {0, 0, 0, 0, 0.23120789601468239, 0.40352512625056514, 0.66699177504201546,
                               0.80312876603875283, 1, 1, 1, 1},
                              {
                                  -1.4425269743353455, -1.6398222979859984, -1.2395888167206532,
                                  -1.1936085489357267, -1.6900642724792234, -1.6638470196715585,
                                  -0.8497078266362609, -1.591687842632648, -1.7968334671913546,
                                  -0.7259034189344217, -1.6129977771005841, -1.5846103995885332,
                                  -0.3506222182427945, -1.7030350787744744, -1.4520008511559643,
                                  -0.16493963074095097, -1.5723043437209834, -1.1854319900781387,
                                  0.16855662226581591, -1.562641615278233, -1.5475697475693364,
                                  -1.5252874590716046, -1.4237292126899983, -1.8351750827875157,
                                  -1.128057961288968, -1.340164558381896, -1.9476995757161124,
                                  -0.9583966029087286, -1.3291077522824013, -1.84253584162842,
                                  -0.5991519145573303, -1.4036926911962326, -1.3839725984449862,
                                  -0.3302566187286382, -1.439211909762299, -1.7253916252288162,
                                  -0.0851986279649235, -1.3484830821472094, -1.8073341068853053,
                                  0.2750178460031989, -1.3788607701728637, -1.3569796793659994,
                                  -1.4940523257933187, -1.2173645798422827, -2.0698700711294826,
                                  -1.1456778511430346, -1.215423161100298, -1.615537464294678,
                                  -0.9838286571381389, -1.2180105303686888, -1.306033572598752,
                                  -0.6676094555033931, -1.2424480998144232, -1.9310641607019732,
                                  -0.34929012182567987, -1.2278628411977042, -1.9164276281135368,
                                  -0.047775332670364934, -1.1852536027162879, -1.405120228644349,
                                  0.20984757958638256, -1.1510403051944071, -1.362216912271226,
                                  -1.556605268391359, -0.8853318455852239, -2.029975811177447,
                                  -1.1451339741471362, -0.8419526098219892, -1.5101820671194615,
                                  -0.9873519950492728, -0.9566487363779242, -1.3086532708193592,
                                  -0.715744262589581, -0.948665908145493, -1.9278582030938718,
                                  -0.3374834275670717, -0.8407150864841448, -1.3545378220842705,
                                  -0.16863697946167422, -0.9591016023871417, -2.0430445271508875,
                                  0.2739386785228801, -0.9552258584387743, -1.7143024700044176,
                                  -1.428540110150076, -0.7189407392883209, -1.5982812761409961,
                                  -1.2153562114428873, -0.6186195204027323, -1.3006164223225412,
                                  -0.9664567904599706, -0.7432944468371876, -1.3220052036133432,
                                  -0.7202436132074648, -0.6272500355238302, -1.322324032953676,
                                  -0.4453637090149136, -0.6074678975754277, -1.6843082743622337,
                                  -0.02441138032525525, -0.6599174505545374, -1.6971095261296587,
                                  0.22206425378192707, -0.7365854868718946, -1.9034303144722022,
                                  -1.5496556635764966, -0.4549176762164511, -1.3130772725607818,
                                  -1.2881933198171145, -0.40536236969516226, -1.3583535594310394,
                                  -0.9697184047542029, -0.43157401286261066, -2.010411195182244,
                                  -0.5984495368319935, -0.4858772900136674, -1.1555809559695176,
                                  -0.38766864414607705, -0.4603150356615944, -1.3018153528914214,
                                  -0.10416267740973373, -0.3886172616907744, -2.108213408597721,
                                  0.23609128467790574, -0.4777561918066717, -1.4144188308676826,
                                  -1.506780787098237, -0.2443768638736763, -1.8468816493487206,
                                  -1.193792707536459, -0.16694915886874417, -1.9517830675400916,
                                  -1.0088164464193816, -0.17193812568675493, -1.7960645484128686,
                                  -0.6986069984242474, -0.1525199139478588, -1.9897533962753753,
                                  -0.43312068778402946, -0.2465191929693089, -2.0358658599975707,
                                  -0.0511762293804181, -0.17648073026972533, -2.010782973032139,
                                  0.11010162462349449, -0.2674322392250923, -2.0274979658509853,
                                  -1.5226132004988542, -0.004096235389224878, -1.4451568802744135,
                                  -1.2616482721058924, 0.08627016944046528, -1.635896217740006,
                                  -0.8666755763456595, 0.05498103933219811, -1.4552089992815787,
                                  -0.6051719796001557, 0.04527102350307777, -2.0117999313605766,
                                  -0.28724991101991226, 0.11251076829034812, -1.2394594592359751,
                                  -0.13436281718701681, 0.06209882740651573, -1.7492480254447555,
                                  0.11031091378374658, -0.012666951297229279, -1.7183144375447021
                              },
                              3, false)
          .release());
  Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(
      3, {0, 0, 0, 0, 0.15090127481987742, 0.49875620869549064, 0.66693744950153011, 1, 1, 1, 1},
      {
          -0.49680562597547734, -0.39183300514441766, -1.566607427762577,
          -0.5499514067889485, -0.4982660313768749, -1.3826080960175375,
          -0.6115323347880565, -0.5700311217337353, -1.3694377445597878,
          -0.6693494438708428, -0.6691419588284098, -1.4552030387698502,
          -0.7020195077781339, -0.8028143258195254, -1.573406469583879,
          -0.7058344115613472, -0.9636056093090224, -1.6836980361447285,
          -0.7028872392792955, -1.112930086547461, -1.7498394527391636
      },
      3, false, false));
  ASSERT_TRUE(curve);
  RQTest::RecordingErrorHandler handler;
  RQ::EntityList<PSpaceCurve> projected;
  Error const error = RQ::SurfaceProjectCurve::NormalProject_Curve(sheet.Get(), curve.get(), tolerance, &projected);
  ASSERT_EQ(error, Error::No_errors);
  ASSERT_EQ(projected.Size(), 1);
  Owned<PSpaceCurve> onSheet(projected[0]);
  // Within the tolerance of the nearest point at even parameters, and at the jump of both
  // sides' feet (taken 1e-7 before and after it, clear of the changes of sides).
  double const jump = 0.1030925;
  double worst = 0.0;
  auto offFoot = [&](double t, double footAt) {
    Vector3D P, Q;
    EXPECT_EQ(onSheet->Evaluate(t, P), Error::No_errors);
    EXPECT_EQ(curve->Evaluate(footAt, Q), Error::No_errors);
    worst = std::max(worst, P.Distance(NearestOnSheet(sheet.Get(), Q)));
  };
  int const samples = 200;
  for (int i = 0; i <= samples; ++i)
  {
    double const t = static_cast<double>(i) / samples;
    if (std::fabs(t - jump) > 1e-6)
      offFoot(t, t);
  }
  for (double const t : {jump - 1e-7, jump, jump + 1e-7})
  {
    offFoot(t, jump - 1e-7);
    offFoot(t, jump + 1e-7);
  }
  EXPECT_LE(worst, tolerance);
}

TEST_F(SurfaceProjectCurve, FitDegreeIsThreeOrTheCurvesHigherDegree)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  Owned<RQ::BSplineCurve> quadratic = MakeArcBezier(2);
  Owned<RQ::BSplineCurve> cubic = MakeArcBezier(3);
  Owned<RQ::BSplineCurve> quintic = MakeArcBezier(5);
  Owned<RQ::Line> line = MakeLine(Vector3D(1.2, 0.0, 0.0), Vector3D(1.2, 0.0, 3.0));
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    int degree;
  };
  std::vector<Case> const cases = {
      {"quadratic", quadratic.get(), 3},
      {"cubic", cubic.get(), 3},
      {"quintic", quintic.get(), 5},
      {"line", line.get(), 3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::EntityList<PSpaceCurve> projected;
    ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), c.curve, 1e-5, &projected),
              Error::No_errors);
    ASSERT_EQ(projected.Size(), 1);
    RQ::BSplineCurve const* pspace = PSpaceOf(projected[0], cylinder.Get());
    ASSERT_TRUE(pspace);
    EXPECT_EQ(pspace->bsplineData.degree[0], c.degree);
    // Saved in Bezier basis.
    EXPECT_TRUE(pspace->bsplineData.bezierForm);
    DeleteCurves(projected);
  }
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 0);
}

TEST_F(SurfaceProjectCurve, FailedNormalProjectionLeavesNoCurve)
{
  // A flat unit square: the line runs far beyond its boundary, so the fit fails with the
  // function's boundary error and nothing rests on the square afterwards.
  Held<RQ::BSplineSurface> square(
      RQTest::StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false)
          .release());
  Owned<RQ::Line> line = MakeLine(Vector3D(0.5, 0.5, 0.0), Vector3D(5.0, 0.5, 0.0));
  RQTest::RecordingErrorHandler handler;
  RQ::EntityList<PSpaceCurve> projected;
  EXPECT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(square.Get(), line.get(), 1e-4, &projected),
            Error::Parameter_outofrange);
  EXPECT_EQ(projected.Size(), 0);
  EXPECT_EQ(SurfaceCurveCount(square.Get()), 0);
  EXPECT_FALSE(handler.Texts("error").empty());
}

// Whether `profile` is `curve` seen along the unit `axis`: the same parameters, and at each
// of them the curve's point less its part along the axis.
bool SeenAlong(RQ::Curve const* profile, RQ::Curve const* curve, Vector3D const& axis)
{
  Interval limits, own;
  if (profile->Inquire_Limits(limits) != Error::No_errors || curve->Inquire_Limits(own) != Error::No_errors ||
      limits.Min() != own.Min() || limits.Max() != own.Max())
    return false;
  for (double s : {0.0, 0.3, 0.5, 0.8, 1.0})
  {
    Vector3D P, Q;
    curve->Evaluate(own.Interpolate(s), P);
    profile->Evaluate(own.Interpolate(s), Q);
    if (Q.Distance(Vector3D::Combine(P, 1.0, axis, -P.DotProduct(axis))) > 1e-12)
      return false;
  }
  return true;
}

// The intersection that the directional projection asks for, replaced for a test: it
// records what it was given and answers `answer` with no curves.
struct FakeIntersection
{
  static inline Error answer = Error::No_errors;
  static inline int calls = 0;
  static inline double tolerance = -1.0;
  static inline bool sweepOfTheCurve = false;
  static inline Vector3D axis;
  static inline Interval v = Interval::Invalid();
  static inline RQ::Curve const* curve = nullptr;

  static Error Intersect(RQ::Surface const* first, RQ::Surface const* second, RQ::IntervalVector2D const* limits1,
                         RQ::IntervalVector2D const* limits2, double tol, RQ::EntityList<RQ::IntersectionCurve>* out)
  {
    ++calls;
    tolerance = tol;
    out->Clear();
    RQ::Extrusion const* sweep = RQ::Extrusion::Downcast(second);
    sweepOfTheCurve = first && sweep && !limits1 && !limits2 &&
                      SeenAlong(sweep->Inquire_Profile(), curve, sweep->Inquire_Axis());
    if (sweep)
    {
      axis = sweep->Inquire_Axis();
      v = sweep->Inquire_IntervalV();
    }
    return answer;
  }
};

TEST_F(SurfaceProjectCurve, VectorProjectionWithoutIntersectionCurvesGivesTheIntersectionsResult)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
  Owned<RQ::Line> line = MakeLine(Vector3D(5.0, -1.0, 0.0), Vector3D(5.0, 1.0, 0.0));
  Vector3D const direction(-1.0, 0.0, 0.0);
  RQTest::ReplacedTable<RQ::CurveProjectionServices> const fake(
      [](RQ::CurveProjectionServices& table) { table.Intersect_Surface = &FakeIntersection::Intersect; });
  for (Error answer : {Error::No_errors, Error::No_solution})
  {
    SCOPED_TRACE(answer.ToCharString().ConstData());
    FakeIntersection::answer = answer;
    FakeIntersection::calls = 0;
    FakeIntersection::curve = line.get();
    RQ::EntityList<PSpaceCurve> projected;
    projected.Append(nullptr); // emptied first
    EXPECT_EQ(RQ::SurfaceProjectCurve::VectorProject_Curve(cylinder.Get(), line.get(), direction, 1e-3, &projected),
              answer);
    EXPECT_EQ(projected.Size(), 0);
    EXPECT_EQ(FakeIntersection::calls, 1);
    EXPECT_TRUE(FakeIntersection::sweepOfTheCurve);
    EXPECT_DOUBLE_EQ(FakeIntersection::tolerance, 0.5e-3);
    EXPECT_EQ(FakeIntersection::axis.Distance(direction), 0.0);
    // The sweep was relimited to reach across the cylinder's box, x in [-1, 1], from the
    // line seen along -x (on the plane x = 0): v (dot products with the sweep vector)
    // covers [-1, 1].
    EXPECT_LE(FakeIntersection::v.Min(), -1.0);
    EXPECT_GE(FakeIntersection::v.Max(), 1.0);
  }
  // The curve and the surface outlive the sweep that bound the curve.
  Vector3D P;
  EXPECT_EQ(line->Evaluate(0.0, P), Error::No_errors);
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 0);
}

// Raw records of the exact projection of the test cubic onto the z = 0 plane.
struct PlaneRecords
{
  PlaneRecords() : plane(MakePlane())
  {
      cubic.reset(RQTest::NewCubic());
    EXPECT_EQ(plane->NormalProject_BSplineCurve(cubic.get(), 0.0, &raw), Error::No_errors);
    EXPECT_EQ(raw.Size(), 1);
  }
  // Deletes the curves of the records that no new curve took over.
  void DeleteUnused(RQ::EntityList<PSpaceCurve> const& made)
  {
    for (int i = 0; i < raw.Size(); ++i)
    {
      bool const taken = i < made.Size() && made[i] && PSpaceOf(made[i], plane.Get()) == raw[i].curveA;
      if (!taken)
      {
        if (raw[i].curveA)
          raw[i].curveA->Delete();
        if (raw[i].curve3D)
          raw[i].curve3D->Delete();
      }
    }
    raw.Clear();
  }
  Held<RQ::Plane> plane;
  Owned<RQ::BSplineCurve> cubic;
  RQ::Array<RawIsectProjCurve> raw;
};

TEST_F(SurfaceProjectCurve, ConversionTolerances)
{
  struct Case
  {
    char const* what;
    bool with3D;
    double tolerance;
    double stored;     // what the new curve reports as its tolerance
    double cacheTol;   // the cache's tolerance
  };
  std::vector<Case> const cases = {
      {"no 3-D curve: actual tolerance computed", false, 1e-3, 1e-3, 0.0},
      {"3-D curve cached at twice the tolerance", true, 1e-3, 1e-3, 2e-3},
      {"tolerance 0", true, 0.0, RQ::Tolerance::DefaultCurveFit_, 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    PlaneRecords records;
    RQ::BSplineCurve* const spatial = records.raw[0].curve3D;
    if (!c.with3D)
    {
      spatial->Delete();
      records.raw[0].curve3D = nullptr;
    }
    RQ::EntityList<PSpaceCurve> made;
    ASSERT_EQ(RQ::SurfaceProjectCurve::Convert_NormalProjectionCurves(&records.raw, c.tolerance, &made),
              Error::No_errors);
    ASSERT_EQ(made.Size(), 1);
    Owned<PSpaceCurve> curve(made[0]);
    EXPECT_EQ(PSpaceOf(curve.get(), records.plane.Get()), records.raw[0].curveA);
    EXPECT_TRUE(records.raw[0].curveA->bsplineData.bezierForm);
    EXPECT_DOUBLE_EQ(curve->Inquire_Tolerance(), c.stored);
    RQ::Curve const* cached = nullptr;
    double cacheTol = -1.0;
    EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &cacheTol), Error::No_errors);
    ASSERT_TRUE(cached);
    if (c.with3D)
    {
      EXPECT_EQ(cached, spatial);
    }
    EXPECT_DOUBLE_EQ(cacheTol, c.cacheTol);
    // Points of the new curve are the projected cubic's.
    for (double t : {0.0, 0.35, 1.0})
    {
      Vector3D C;
      Vector3D P;
      records.cubic->Evaluate(t, C);
      curve->Evaluate(t, P);
      EXPECT_LE(P.Distance(Vector3D(C.X(), C.Y(), 0.0)), 1e-12);
    }
    records.raw.Clear();
  }
}

TEST_F(SurfaceProjectCurve, FailedConversionsLeaveNothingBehind)
{
  // A record whose curve is not a parameter-space curve is refused by the curve factory;
  // a record whose 3-D curve is already bound elsewhere fails the cache step after the
  // curve was made. Neither leaves a curve on the plane, and the records keep their
  // curves; a good record after them is still converted and the last error returned.
  PlaneRecords refused;
  PlaneRecords bound;
  PlaneRecords good;
  RQ::Array<RawIsectProjCurve> raw;
  RawIsectProjCurve notPSpace = refused.raw[0];
  notPSpace.curveA = refused.raw[0].curve3D; // a 3-D B-spline
  notPSpace.curve3D = nullptr;
  raw.Append(notPSpace);
  raw.Append(bound.raw[0]);
  raw.Append(good.raw[0]);
  RQ::BindingEntityReference<RQ::BSplineCurve> const elsewhere(bound.raw[0].curve3D);

  {
    RQTest::RecordingErrorHandler handler;
    RQ::EntityList<PSpaceCurve> made;
    EXPECT_EQ(RQ::SurfaceProjectCurve::Convert_NormalProjectionCurves(&raw, 1e-3, &made), Error::Weakly_bound);
    ASSERT_EQ(made.Size(), 1);
    EXPECT_EQ(PSpaceOf(made[0], good.plane.Get()), good.raw[0].curveA);
    made[0]->Delete();
    good.raw.Clear();
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "PSpaceCurve::Create:  Support curve not a parameter space BSplineCurve!\n");
  }
  EXPECT_EQ(SurfaceCurveCount(refused.plane.Get()), 0);
  EXPECT_EQ(SurfaceCurveCount(bound.plane.Get()), 0);
  // The records' curves are still there and still usable.
  for (RQ::BSplineCurve const* curve :
       {refused.raw[0].curveA, refused.raw[0].curve3D, bound.raw[0].curveA, bound.raw[0].curve3D})
  {
    Interval limits = Interval::Invalid();
    EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits.Max(), 1.0);
  }
  // The bound 3-D curve goes with its binding reference.
  bound.raw[0].curve3D = nullptr;
  refused.DeleteUnused(RQ::EntityList<PSpaceCurve>());
  bound.DeleteUnused(RQ::EntityList<PSpaceCurve>());
}

} // namespace

namespace
{

TEST_F(SurfaceProjectCurve, SurfaceProjectionsRouteHereForSurfacesOtherThanPlanes)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  Owned<RQ::BSplineCurve> arc = MakeArcBezier(3);
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(cylinder->NormalProject_Curve(arc.get(), 1e-5, &projected), Error::No_errors);
  ASSERT_EQ(projected.Size(), 1);
  // The fitted curve lies within the tolerance of the arc's feet on the cylinder.
  for (double t : {0.0, 0.3, 0.7, 1.0})
  {
    Vector3D A;
    Vector3D P;
    arc->Evaluate(t, A);
    projected[0]->Evaluate(t, P);
    double const rho = std::hypot(A.X(), A.Y());
    EXPECT_LE(P.Distance(Vector3D(A.X() / rho, A.Y() / rho, A.Z())), 1e-5);
  }
  DeleteCurves(projected);

  RQTest::ReplacedTable<RQ::CurveProjectionServices> const fake(
      [](RQ::CurveProjectionServices& table) { table.Intersect_Surface = &FakeIntersection::Intersect; });
  FakeIntersection::answer = Error::No_solution;
  FakeIntersection::calls = 0;
  FakeIntersection::curve = arc.get();
  EXPECT_EQ(cylinder->VectorProject_Curve(arc.get(), Vector3D(0.0, 0.0, 1.0), 1e-3, &projected), Error::No_solution);
  EXPECT_EQ(FakeIntersection::calls, 1);
  EXPECT_TRUE(FakeIntersection::sweepOfTheCurve);
  EXPECT_EQ(projected.Size(), 0);
}

} // namespace

namespace
{

TEST_F(SurfaceProjectCurve, ProjectionsAlongADirectionPassTheirOwnCheckAtEveryTolerance)
{
  // Seeded random straight segments above a cylinder and a sphere, projected along a
  // direction near -y at tolerances down to below the intersector's minimum: two arcs
  // each time, every one passing its own check, on the surface (closed form) and on the
  // sweep (the line through each point along the direction meets the segment) to the
  // tolerance reached.
  std::mt19937 random(2);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int round = 0; round < 4; ++round)
  {
    double const r = uniform(0.6, 1.8);
    RQ::BindingEntityReference<RQ::Surface> surface;
    std::function<double(Vector3D const&)> offSurface;
    double z = 0.0, half = 0.0;
    if (round % 2 == 0)
    {
      Held<RQ::Cylinder> cylinder = MakeCylinder(r);
      ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
      surface = cylinder.Get();
      offSurface = [r](Vector3D const& p) { return std::fabs(std::hypot(p.X(), p.Y()) - r); };
      z = uniform(-1.0, 1.0);
      half = uniform(0.2, 0.7) * r;
    }
    else
    {
      RQ::Sphere* sphere = nullptr;
      ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), r, &sphere), Error::No_errors);
      surface = sphere;
      offSurface = [r](Vector3D const& p) { return std::fabs(p.Distance(Vector3D(0, 0, 0)) - r); };
      z = uniform(-0.5, 0.5) * r;
      half = uniform(0.2, 0.6) * std::sqrt(r * r - z * z);
    }
    Vector3D const start(-half, 3.0 * r, z), end(half, 3.0 * r, z);
    Owned<RQ::Line> line = MakeLine(start, end);
    Vector3D direction(0.0, -1.0, uniform(-0.05, 0.05));
    direction /= std::sqrt(direction.DotProduct(direction));
    Vector3D const along(1.0, 0.0, 0.0);
    for (double tolerance : {1e-4, 1e-5, 1e-6})
    {
      SCOPED_TRACE("round " + std::to_string(round) + " at " + std::to_string(tolerance));
      // Traced at half the tolerance, but not below 1e-5.
      double const reached = std::max(tolerance, 2e-5);
      RQ::EntityList<PSpaceCurve> projected;
      // Below twice the intersector's minimum the curves say they miss the tolerance.
      ASSERT_EQ(surface->VectorProject_Curve(line.get(), direction, tolerance, &projected),
                tolerance < 2e-5 ? Error::Inaccurate_intersection : Error::No_errors);
      EXPECT_EQ(projected.Size(), 2);
      for (int k = 0; k < projected.Size(); ++k)
      {
        RQ::Array<RQ::EntityError> errors;
        EXPECT_EQ(projected[k]->Check_Integrity(0, &errors), Error::No_errors) << "arc " << k;
        Interval limits = Interval::Invalid();
        projected[k]->Inquire_Limits(limits);
        for (int i = 0; i <= 20; ++i)
        {
          Vector3D P;
          ASSERT_EQ(projected[k]->Evaluate(limits.Interpolate(i / 20.0), P), Error::No_errors);
          EXPECT_LE(offSurface(P), 1e-9) << "arc " << k << " at " << i;
          // The line P + s direction meets the segment's line y = 3 r, z = z (x free).
          double const s = (3.0 * r - P.Y()) / direction.Y();
          EXPECT_NEAR(P.Z() + s * direction.Z(), z, reached) << "arc " << k << " at " << i;
          EXPECT_LE(std::fabs(P.X() + s * direction.X()), half + reached) << "arc " << k << " at " << i;
        }
      }
      DeleteCurves(projected);
    }
  }
}

TEST_F(SurfaceProjectCurve, LineProjectedAlongADirectionOntoACylinderGivesBothArcs)
{
  // The line y = 5, z = 0.5, x in [-0.5, 0.5], swept along -y, meets the unit cylinder in
  // two arcs at z = 0.5, one on each side of the axis, whatever the direction's length
  // (a direction 0.05 long was swept a four-hundredth of the way and met nothing).
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
  Owned<RQ::Line> line = MakeLine(Vector3D(-0.5, 5.0, 0.5), Vector3D(0.5, 5.0, 0.5));
  for (double const length : {1.0, 0.05, 0.3, 40.0})
  {
    SCOPED_TRACE(testing::Message() << "direction of length " << length);
    RQ::EntityList<PSpaceCurve> projected;
    ASSERT_EQ(cylinder->VectorProject_Curve(line.get(), Vector3D(0.0, -length, 0.0), 1e-3, &projected),
              Error::No_errors);
    ASSERT_EQ(projected.Size(), 2);
    int front = 0;
    for (int k = 0; k < projected.Size(); ++k)
    {
      SCOPED_TRACE(k);
      Interval limits = Interval::Invalid();
      projected[k]->Inquire_Limits(limits);
      Vector3D ends[2] = {Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0)};
      for (int i = 0; i <= 20; ++i)
      {
        Vector3D P;
        ASSERT_EQ(projected[k]->Evaluate(limits.Interpolate(i / 20.0), P), Error::No_errors);
        EXPECT_NEAR(std::hypot(P.X(), P.Y()), 1.0, 1e-4);
        EXPECT_NEAR(P.Z(), 0.5, 1e-4);
        EXPECT_LE(std::fabs(P.X()), 0.5 + 1e-4);
        if (i == 0)
          ends[0] = P;
        ends[1] = P;
      }
      EXPECT_NEAR(std::fabs(ends[0].X() - ends[1].X()), 1.0, 1e-4);
      front += ends[0].Y() > 0.0 ? 1 : 0;
    }
    EXPECT_EQ(front, 1);
    DeleteCurves(projected);
  }
  // No direction, no projection.
  RQ::EntityList<PSpaceCurve> projected;
  EXPECT_EQ(RQ::SurfaceProjectCurve::VectorProject_Curve(cylinder.Get(), line.get(), Vector3D(0.0, 0.0, 0.0), 1e-3,
                                                         &projected),
            Error::Invalid_entity);
  EXPECT_EQ(projected.Size(), 0);
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 0);
}

// A point of an answer: its curve, the sample's index and the point.
struct AnswerPoint
{
  int curve;
  int sample;
  Vector3D P;
};

// The points of the answer's curves at 401 parameters each, evenly over their limits; an
// evaluation that fails is a test failure and leaves its point out.
std::vector<AnswerPoint> AnswerPoints(RQ::EntityList<PSpaceCurve> const& projected)
{
  std::vector<AnswerPoint> points;
  for (int k = 0; k < projected.Size(); ++k)
  {
    Interval limits = Interval::Invalid();
    projected[k]->Inquire_Limits(limits);
    for (int i = 0; i <= 400; ++i)
    {
      Vector3D P;
      if (projected[k]->Evaluate(limits.Interpolate(i / 400.0), P) == Error::No_errors)
        points.push_back({k, i, P});
      else
        ADD_FAILURE() << "curve " << k << " cannot be evaluated at " << i;
    }
  }
  return points;
}

struct SteepCurveCase
{
  char const* name;
  std::vector<double> points;  // a cubic Bezier's, x y z each
};

void PrintTo(SteepCurveCase const& c, std::ostream* out)
{
  *out << c.name;
}

class SteepCurveProjection : public SurfaceProjectCurve, public testing::WithParamInterface<SteepCurveCase>
{
};

// Cubics seen along -y as the segment z = 0.5, x in [-0.5, 0.5], but turning within a
// degree of the direction (their sweep's partials as near parallel): their projection is
// the segment's, two arcs of the unit cylinder at z = 0.5 (the sweep of the curve itself
// was refused as irregular, 2067, with no curve).
TEST_P(SteepCurveProjection, ProjectsLikeItsShadow)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
  Owned<RQ::BSplineCurve> const curve(RQTest::NewCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, GetParam().points, 3, false, false));
  RQ::EntityList<PSpaceCurve> projected;
  double const tol = 1e-4;
  ASSERT_EQ(cylinder->VectorProject_Curve(curve.get(), Vector3D(0.0, -1.0, 0.0), tol, &projected), Error::No_errors);
  std::vector<Vector3D> samples;
  for (auto const& [k, i, P] : AnswerPoints(projected))
  {
    EXPECT_NEAR(std::hypot(P.X(), P.Y()), 1.0, tol) << "curve " << k << " at " << i;
    EXPECT_NEAR(P.Z(), 0.5, tol) << "curve " << k << " at " << i;
    EXPECT_LE(std::fabs(P.X()), 0.5 + tol) << "curve " << k << " at " << i;
    samples.push_back(P);
  }
  // Both arcs whole: every point of them near a point of the answer.
  for (int i = 0; i <= 20; ++i)
    for (double const side : {-1.0, 1.0})
    {
      double const x = -0.5 + i / 20.0;
      Vector3D const on(x, side * std::sqrt(1.0 - x * x), 0.5);
      double nearest = 1e300;
      for (Vector3D const& P : samples)
        nearest = std::min(nearest, P.Distance(on));
      EXPECT_LE(nearest, 5e-3) << "x " << x << " on the side " << side;
    }
  DeleteCurves(projected);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, SteepCurveProjection,
  testing::Values(
    // y = 5 + 100 (t - 0.5)^3 over x = t - 0.5: the tangent 0.76 degrees off -y at both ends.
    SteepCurveCase{"SteepAtBothEnds", {-0.5, -7.5, 0.5, -0.5 / 3.0, 17.5, 0.5, 0.5 / 3.0, -7.5, 0.5, 0.5, 17.5, 0.5}},
    // x = 4 (t - 0.5)^3 over y = 5 + t: the tangent along y itself at t = 0.5.
    SteepCurveCase{"AlongTheDirectionMidway", {-0.5, 5.0, 0.5, 0.5, 5.0 + 1.0 / 3.0, 0.5, -0.5, 5.0 + 2.0 / 3.0, 0.5,
                                               0.5, 6.0, 0.5}},
    // x = 0.5 - 4 (t - 0.5)^2 over y = 5 + t: out to x = 0.5 and back, folded along y at
    // t = 0.5 (its sweep's two sheets one on the other).
    SteepCurveCase{"FoldedBackAlongTheDirection", {-0.5, 5.0, 0.5, 2.5 / 3.0, 5.0 + 1.0 / 3.0, 0.5, 2.5 / 3.0,
                                                   5.0 + 2.0 / 3.0, 0.5, -0.5, 6.0, 0.5}}),
  [](testing::TestParamInfo<SteepCurveCase> const& info) { return std::string(info.param.name); });

// The distance of P from the polyline through the points, seen along y (in x and z).
double NearestSeenAlongY(std::vector<Vector3D> const& line, Vector3D const& P)
{
  double nearest = 1e300;
  for (std::size_t j = 1; j < line.size(); ++j)
  {
    double const ax = line[j - 1].X(), az = line[j - 1].Z();
    double const dx = line[j].X() - ax, dz = line[j].Z() - az;
    double const s = std::clamp(((P.X() - ax) * dx + (P.Z() - az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(P.X() - ax - s * dx, P.Z() - az - s * dz));
  }
  return nearest;
}

// Expects the curves projected from `curve` along -y to lie on the surface (`off`: a
// point's distance from it, within the tolerance) and on the curve's sweep (within twice
// the tolerance of the curve seen along y: its polyline of 4000 chords, 7.5e-4 long at
// most, bowing 1e-7), and the surface's points under 41 points of the curve (`under`) to
// lie within 5e-3 of them.
void ExpectTheShadow(RQ::BSplineCurve const* curve, RQ::EntityList<PSpaceCurve> const& projected, double tol,
                     std::function<double(Vector3D const&)> const& off,
                     std::function<std::vector<Vector3D>(Vector3D const&)> const& under)
{
  std::vector<Vector3D> shadow;
  for (int i = 0; i <= 4000; ++i)
  {
    Vector3D P;
    curve->Evaluate(i / 4000.0, P);
    shadow.push_back(P);
  }
  std::vector<Vector3D> samples;
  for (auto const& [k, i, P] : AnswerPoints(projected))
  {
    EXPECT_LE(off(P), tol) << "curve " << k << " at " << i;
    EXPECT_LE(NearestSeenAlongY(shadow, P), 2.0 * tol) << "curve " << k << " at " << i;
    samples.push_back(P);
  }
  for (int i = 0; i <= 40; ++i)
    for (Vector3D const& on : under(shadow[static_cast<std::size_t>(100 * i)]))
    {
      double nearest = 1e300;
      for (Vector3D const& P : samples)
        nearest = std::min(nearest, P.Distance(on));
      EXPECT_LE(nearest, 5e-3) << "t " << i / 40.0 << " under " << on.X() << ", " << on.Y() << ", " << on.Z();
    }
}

// ExpectTheShadow on the unit cylinder about z, on both of its sides.
void ExpectTheShadowOnTheUnitCylinder(RQ::BSplineCurve const* curve, RQ::EntityList<PSpaceCurve> const& projected,
                                      double tol)
{
  ExpectTheShadow(
    curve, projected, tol, [](Vector3D const& P) { return std::fabs(std::hypot(P.X(), P.Y()) - 1.0); },
    [](Vector3D const& Q) {
      double const y = std::sqrt(1.0 - Q.X() * Q.X());
      return std::vector<Vector3D>{Vector3D(Q.X(), y, Q.Z()), Vector3D(Q.X(), -y, Q.Z())};
    });
}

TEST_F(SurfaceProjectCurve, ACurveCrossingItselfAsSeenAlongTheDirectionProjectsWhole)
{
  // A cubic in the plane y = 5 looping over itself (control points (-0.5, 0), (1, 1),
  // (-1, 1), (0.5, 0) in x and z; it crosses itself at x = 0, t = 0.5 -+ 0.327), swept
  // along -y onto the unit cylinder: its sweep crosses itself along a line, where the
  // branches of the two passes meet the cylinder in one point on either side.
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
  Owned<RQ::BSplineCurve> const loop(RQTest::NewCurve(
    3, {0, 0, 0, 0, 1, 1, 1, 1}, {-0.5, 5.0, 0.0, 1.0, 5.0, 1.0, -1.0, 5.0, 1.0, 0.5, 5.0, 0.0}, 3, false, false));
  double const tol = 1e-4;
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(cylinder->VectorProject_Curve(loop.get(), Vector3D(0.0, -1.0, 0.0), tol, &projected), Error::No_errors);
  ExpectTheShadowOnTheUnitCylinder(loop.get(), projected, tol);
  DeleteCurves(projected);
}

// The curve over t in [0, 1] whose coordinates are a0 + a1 s + a2 s^2 with s = t - 0.3,
// as a cubic Bezier (each coordinate's power form in t converted).
Owned<RQ::BSplineCurve> QuadraticInS(std::array<double, 3> const& x, std::array<double, 3> const& y,
                                     std::array<double, 3> const& z)
{
  double const s0 = -0.3;
  std::vector<double> points(12);
  std::array<double, 3> const* const coordinates[3] = {&x, &y, &z};
  for (int c = 0; c < 3; ++c)
  {
    auto const& [a0, a1, a2] = *coordinates[c];
    double const b0 = a0 + a1 * s0 + a2 * s0 * s0, b1 = a1 + 2.0 * a2 * s0, b2 = a2;
    double const bezier[4] = {b0, b0 + b1 / 3.0, b0 + 2.0 * b1 / 3.0 + b2 / 3.0, b0 + b1 + b2};
    for (int i = 0; i < 4; ++i)
      points[3 * i + c] = bezier[i];
  }
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, points, 3, false, false));
}

TEST_F(SurfaceProjectCurve, ACurveSeenAlongTheDirectionAsASpeckProjectsOntoBothSides)
{
  // Nearly along the direction -y: x = 0.2 + 1e-5 (2 s^2 + 0.01 s), y = 5 + t,
  // z = 0.5 + 5e-7 s with s = t - 0.3, seen along y a hairpin 1e-5 across, within half
  // the traced tolerance of its tip: its projection is a speck on either side of the unit
  // cylinder (with nothing left once the tip was cut out, it came back as no curve and 0).
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  ASSERT_EQ(cylinder->Relimit(RQ::IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 2.0))), Error::No_errors);
  Owned<RQ::BSplineCurve> const speck = QuadraticInS({0.2, 1e-7, 2e-5}, {5.3, 1.0, 0.0}, {0.5, 5e-7, 0.0});
  double const tol = 1e-4;
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(cylinder->VectorProject_Curve(speck.get(), Vector3D(0.0, -1.0, 0.0), tol, &projected), Error::No_errors);
  EXPECT_GE(projected.Size(), 2);
  ExpectTheShadowOnTheUnitCylinder(speck.get(), projected, tol);
  DeleteCurves(projected);
}

TEST_F(SurfaceProjectCurve, ACurveThatAllButStopsAndTurnsBackProjectsWhole)
{
  // With s = t - 0.3: x = 2 s^2 + X s - 0.25, y = 5 + 1.5 s^2, z = 0.5 + Z s. At s = 0
  // the curve all but stops and turns back, across the direction -y, so that the curve
  // seen along y folds into a hairpin whose sides stand 2 Z s apart: its sweep folds into
  // two sheets as near. Projected onto the trough y = 0.3 x^2 (a Bezier sheet, which has
  // no side for the intersector to look for loops by), the answer lies on the trough and
  // on the sweep (within twice the tolerance of the curve seen along y), and covers the
  // points of the trough under 41 points of the curve.
  RQ::BSplineSurface* made = nullptr;
  ASSERT_EQ(RQ::BSplineSurface::Create_Bezier(&made, 2, 2, 2, 1, 3, false), Error::No_errors);
  Held<RQ::BSplineSurface> const trough(made);
  double const points[] = {-1, 0.3, -1, 0, -0.3, -1, 1, 0.3, -1, -1, 0.3, 2, 0, -0.3, 2, 1, 0.3, 2};
  for (std::size_t k = 0; k < std::size(points); ++k)
    made->bsplineData.controlPoints[k] = points[k];
  for (int dir = 0; dir < 2; ++dir)
    made->bsplineData.knots[dir][0] = 0.0, made->bsplineData.knots[dir][1] = 1.0;
  struct Case
  {
    char const* name;
    double X, Z;
  } const cases[] = {{"sides 0.1 s apart", 0.01, 0.05}, {"sides 0.01 s apart", 0.001, 0.005},
                     {"sides 0.002 s apart", 1e-4, 1e-3}};
  double const tol = 1e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::BSplineCurve> const hairpin = QuadraticInS({-0.25, c.X, 2.0}, {5.0, 0.0, 1.5}, {0.5, c.Z, 0.0});
    RQ::EntityList<PSpaceCurve> projected;
    EXPECT_EQ(trough->VectorProject_Curve(hairpin.get(), Vector3D(0.0, -1.0, 0.0), tol, &projected), Error::No_errors);
    ExpectTheShadow(
      hairpin.get(), projected, tol, [](Vector3D const& P) { return std::fabs(P.Y() - 0.3 * P.X() * P.X()); },
      [](Vector3D const& Q) { return std::vector<Vector3D>{Vector3D(Q.X(), 0.3 * Q.X() * Q.X(), Q.Z())}; });
    DeleteCurves(projected);
  }
}

struct GrazingPlaneCase
{
  char const* name;
  std::vector<double> points;  // a cubic Bezier's, x y z each
  double degrees;              // the direction's angle to the plane
  int curves;                  // the runs of the projection inside the plane's limits
};

void PrintTo(GrazingPlaneCase const& c, std::ostream* out)
{
  *out << c.name;
}

class GrazingPlaneProjection : public SurfaceProjectCurve, public testing::WithParamInterface<GrazingPlaneCase>
{
};

// Cubics projected onto the plane z = 0 along (cos a, 0, -sin a), a at most 0.05 degree:
// each point of the curve lands z cot a further along x, thousands of units away. The
// answer is the curve's exact projection within the plane's limits (about 1e4 either side
// of the origin), the curve's parameter kept: every point of it where the closed form puts
// it, and every parameter whose projection lies inside the limits covered (the sweep and
// the plane meet there at the angle a, where the intersector answered 2079 or 2080, or
// lost crossings with no error).
TEST_P(GrazingPlaneProjection, IsTheExactProjectionWithinThePlanesLimits)
{
  GrazingPlaneCase const& c = GetParam();
  Held<RQ::Plane> plane = MakePlane();
  Owned<RQ::BSplineCurve> const curve(RQTest::NewCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, c.points, 3, false, false));
  double const a = c.degrees * M_PI / 180.0;
  Vector3D const direction(std::cos(a), 0.0, -std::sin(a));
  RQ::IntervalVector2D limits;
  ASSERT_EQ(plane->Inquire_Limits(limits), Error::No_errors);
  auto const shadow = [&](double t) {
    Vector3D P;
    curve->Evaluate(t, P);
    return Vector3D(P.X() + P.Z() * std::cos(a) / std::sin(a), P.Y(), 0.0);
  };
  auto const inside = [&](Vector3D const& P, double margin) {
    return std::fabs(P.X()) <= limits.U().Max() - margin && std::fabs(P.Y()) <= limits.V().Max() - margin;
  };
  RQ::EntityList<PSpaceCurve> projected;
  ASSERT_EQ(plane->VectorProject_Curve(curve.get(), direction, 1e-4, &projected), Error::No_errors);
  EXPECT_EQ(projected.Size(), c.curves);
  std::vector<Interval> covered;
  for (int k = 0; k < projected.Size(); ++k)
  {
    Interval range = Interval::Invalid();
    ASSERT_EQ(projected[k]->Inquire_Limits(range), Error::No_errors);
    covered.push_back(range);
    for (int i = 0; i <= 40; ++i)
    {
      double const t = range.Interpolate(i / 40.0);
      Vector3D P;
      ASSERT_EQ(projected[k]->Evaluate(t, P), Error::No_errors);
      EXPECT_LE(P.Distance(shadow(t)), 1e-7) << "curve " << k << " at t = " << t;
      EXPECT_TRUE(inside(P, -1e-7)) << "curve " << k << " at t = " << t << ": " << P.X() << ", " << P.Y();
    }
  }
  for (int i = 0; i <= 1000; ++i)
  {
    double const t = i / 1000.0;
    if (!inside(shadow(t), 1e-6))
      continue;
    bool const found = std::any_of(covered.begin(), covered.end(), [t](Interval const& r) {
      return r.Min() <= t && t <= r.Max();
    });
    EXPECT_TRUE(found) << "t = " << t << " projects inside the limits, onto no curve";
  }
  DeleteCurves(projected);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, GrazingPlaneProjection,
  testing::Values(
    // Rising from 0.5 to 3 over the plane: x from 573 to 3440, inside.
    GrazingPlaneCase{"InsideAtAHundredthOfTheLeastAngle", {0, 0, 0.5, 1, 1, 1, 2, -1, 2, 3, 0, 3}, 0.05, 1},
    // The same at 0.01 degree: out to 17190, cut where it leaves the limits.
    GrazingPlaneCase{"CutWhereItLeavesTheLimits", {0, 0, 0.5, 1, 1, 1, 2, -1, 2, 3, 0, 3}, 0.01, 1},
    // Up to 3.1 and back down: out of the limits and back in, two runs.
    GrazingPlaneCase{"OutOfTheLimitsAndBack", {0, 0, 0.5, 1, 1, 4, 2, -1, 4, 3, 0, 0.5}, 0.01, 2},
    // Through the plane from below: on either side of the curve's crossing.
    GrazingPlaneCase{"ThroughThePlane", {0, 0, -2, 1, 1, -1, 2, -1, 1, 3, 0, 2}, 0.05, 1},
    // At 0.001 degree every point lands 28,000 or more away: no curve.
    GrazingPlaneCase{"BeyondTheLimitsWhole", {0, 0, 0.5, 1, 1, 1, 2, -1, 2, 3, 0, 3}, 0.001, 0},
    // Along the plane: no curve, as the plane's own projection.
    GrazingPlaneCase{"AlongThePlane", {0, 0, 0.5, 1, 1, 1, 2, -1, 2, 3, 0, 3}, 0.0, 0}),
  [](testing::TestParamInfo<GrazingPlaneCase> const& info) { return std::string(info.param.name); });

} // namespace

namespace
{

// The B-spline curve table in use with the curve approximation failing, so that a new
// parameter-space curve off a plane cannot build its cache; the original is put back when
// it goes.
struct FailingCurveFitTable
{
  FailingCurveFitTable()
    : primed(MakeFirstBSplineSurface()), table([](RQ::BSplineCurveServices& entries) {
        entries.Create_BSplineApproximation = [](RQ::Curve const*, Interval const*, double, int, bool,
                                                 RQ::BSplineCurve** result) -> Error {
          *result = nullptr;
          return Error::Too_complex;
        };
      })
  {
  }
  // The first B-spline surface made installs the B-spline tables once; it is made before
  // the table is replaced so that it does not put the original back during the test.
  static bool MakeFirstBSplineSurface()
  {
    RQ::BSplineSurface* first = nullptr;
    RQ::BSplineSurface::Create(&first);
    first->Delete();
    return true;
  }

  bool primed;
  RQTest::ReplacedTable<RQ::BSplineCurveServices> table;
};

TEST_F(SurfaceProjectCurve, FailedConversionOfTheFitLeavesNothingBehind)
{
  // The fit succeeds, but the new curve cannot compute its actual tolerance: the curve
  // made for the fit and the fitted B-spline are both deleted (the sanitizer run sees any
  // leak or double deletion), nothing rests on the cylinder and the list stays empty.
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  Owned<RQ::BSplineCurve> arc = MakeArcBezier(3);
  FailingCurveFitTable const failing;
  RQTest::RecordingErrorHandler handler;
  RQ::EntityList<PSpaceCurve> projected;
  EXPECT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), arc.get(), 1e-5, &projected),
            Error::Too_complex);
  EXPECT_EQ(projected.Size(), 0);
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 0);
  // The failure came from the new curve's cache, after the fit.
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().rfind("PSpaceCurve::Compute_CachedCurveData:  Error (", 0), 0u);
}

} // namespace

namespace
{

// The stored numbers of a B-spline: its knots, then its control points.
std::vector<double> StoredNumbers(RQ::BSplineCurve const* curve)
{
  std::vector<double> numbers;
  RQ::BSpline const& data = curve->bsplineData;
  for (int k = 0; k < data.numKnots[0]; ++k)
    numbers.push_back(data.knots[0][k]);
  int const count = data.numControlPoints[0] * data.numCoordinates;
  for (int i = 0; i < count; ++i)
    numbers.push_back(data.controlPoints[i]);
  return numbers;
}

} // namespace

// A caller that has generated the coarse mapping (and tried the isoparameter recognition
// with it) gets, from the mapping, the very curve the projection makes on its own: seeded
// Bezier arcs of degrees 2 to 5 that wind around and rise near the cylinder.
TEST_F(SurfaceProjectCurve, AGeneratedMappingGivesTheSameProjection)
{
  Held<RQ::Cylinder> cylinder = MakeCylinder(1.0);
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 16; ++trial)
  {
    SCOPED_TRACE(trial);
    int const degree = 2 + trial % 4;
    double const turn = 0.3 + 1.2 * unit(random), start = 2.0 * M_PI * unit(random);
    std::vector<double> knots(degree + 1, 0.0);
    knots.insert(knots.end(), degree + 1, 1.0);
    std::vector<double> points;
    for (int i = 0; i <= degree; ++i)
    {
      double const a = start + turn * i / degree, r = 1.0 + 0.2 * (unit(random) - 0.5);
      points.insert(points.end(), {r * std::cos(a), r * std::sin(a), 0.5 * i / degree + 0.1 * unit(random)});
    }
    Owned<RQ::BSplineCurve> arc(RQTest::NewCurve(degree, knots, points, 3, false, false));
    ASSERT_TRUE(arc);
    double const tol = 1e-5;

    RQ::EntityList<PSpaceCurve> alone;
    ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), arc.get(), tol, &alone), Error::No_errors);
    ASSERT_EQ(alone.Size(), 1);

    RQ::CurveOnSurfCoarseMapping mapping(arc.get(), cylinder.Get(), nullptr);
    ASSERT_EQ(mapping.Generate_Mapping(), Error::No_errors);
    RQ::IsoparameterCurve* iso = nullptr;
    bool reversed = false;
    double distance = 0.0;
    RQ::SurfaceProjectCurve::Inquire_IsoparameterCurve(arc.get(), cylinder.Get(), tol, &iso, &reversed, &distance,
                                                       &mapping);
    EXPECT_EQ(iso, nullptr);
    RQ::EntityList<PSpaceCurve> shared;
    ASSERT_EQ(RQ::SurfaceProjectCurve::NormalProject_Curve(cylinder.Get(), arc.get(), tol, &shared, &mapping, true),
              Error::No_errors);
    ASSERT_EQ(shared.Size(), 1);

    EXPECT_EQ(StoredNumbers(PSpaceOf(alone[0], cylinder.Get())), StoredNumbers(PSpaceOf(shared[0], cylinder.Get())));
    double actualAlone = -1.0, actualShared = -2.0;
    alone[0]->Inquire_ActualTolerance(&actualAlone);
    shared[0]->Inquire_ActualTolerance(&actualShared);
    EXPECT_EQ(actualAlone, actualShared);
    DeleteCurves(alone);
    DeleteCurves(shared);
  }
  EXPECT_EQ(SurfaceCurveCount(cylinder.Get()), 0);
}
