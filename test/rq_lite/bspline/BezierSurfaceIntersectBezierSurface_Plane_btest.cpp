// The surface/plane entry of the B-spline surface intersection with a real plane: each
// raw curve takes its curve B from the plane's own projection of its 3-D curve, and a
// projection that gives nothing, or a copy of it that fails (injected through the curve
// projection table), drops records as the entry's contract says; a closed loop inside the
// box of another curve is found.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "SurfSurfIsectTestSurfaces.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/surfaces/ReplacedTable.h"

namespace
{

using RQ::Error;
using RQ::Vector3D;
using RQTest::Owned;
using Intersector = BezierSurfaceIntersectBezierSurface;

Owned<RQ::Plane> NewPlane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  return Owned<RQ::Plane>(plane);
}

Vector3D At(RQ::BSplineCurve const* curve, double t)
{
  Vector3D p;
  EXPECT_EQ(curve->Evaluate(t, p), Error::No_errors);
  return p;
}

// What the plane projection does on one call (counted from 1, the last record first).
enum class Injection
{
  None,      // the plane's own projection
  Nothing,   // no projection at all
  Elsewhere, // the projection onto another plane, which the copy of curve B refuses
};

// Installs, for its lifetime, a copy of the curve projection table whose plane projection
// is injected on one call.
class InjectedPlaneProjection
{
public:
  InjectedPlaneProjection(Injection injection, int call, RQ::Plane const* elsewhere)
    : table_([](RQ::CurveProjectionServices& entries) { entries.Plane_Project_Curve = &Project; })
  {
    state_ = {table_.Inquire_Saved(), injection, call, 0, elsewhere};
  }

  static int Calls() { return state_.calls; }

private:
  struct State
  {
    RQ::CurveProjectionServices const* real;
    Injection injection;
    int call;
    int calls;
    RQ::Plane const* elsewhere;
  };
  static inline State state_{};

  static Error Project(RQ::Surface const* surface, RQ::Curve const* curve, Vector3D const* direction,
                       double tolerance, RQ::EntityList<RQ::PSpaceCurve>* result, bool* taken)
  {
    ++state_.calls;
    Injection const now = state_.calls == state_.call ? state_.injection : Injection::None;
    if (now == Injection::Nothing)
    {
      *taken = true;
      result->Clear();
      return Error::No_errors;
    }
    RQ::Surface const* target = now == Injection::Elsewhere ? state_.elsewhere : surface;
    return state_.real->Plane_Project_Curve(target, curve, direction, tolerance, result, taken);
  }

  RQTest::ReplacedTable<RQ::CurveProjectionServices> table_;
};

TEST(SurfSurfIsectPlane, EachCurveTakesCurveBFromThePlaneProjectionOrIsDropped)
{
  RQ::BSplineServices::Install();
  // The plane x = 0.5 cuts the tube in two rulings; on the plane u = y and v = z.
  Owned<RQ::BSplineSurface> tube = RQTest::Cylinder(1.0, 1.0);
  Owned<RQ::Plane> plane = NewPlane(Vector3D(0.5, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
  // The other plane is bound here for the test's length: the projections made on it by the
  // injection are deleted by the entry, which must not take the plane with them.
  RQ::Plane* elsewhere = NewPlane(Vector3D(0.5, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0)).release();
  RQ::BindingEntityReference<RQ::Surface> holdElsewhere(elsewhere);
  struct Case
  {
    char const* name;
    Injection injection;
    int call;
    Error status;
    int records;
  } const cases[] = {
    {"both projected", Injection::None, 0, Error::No_errors, 2},
    {"no projection for the last record", Injection::Nothing, 1, Error::Incomplete_intersection, 1},
    {"no projection for the first record", Injection::Nothing, 2, Error::Incomplete_intersection, 1},
    // A failed copy leaves only the records that have their curve B already.
    {"the copy for the last record fails", Injection::Elsewhere, 1, Error::Insufficient_memory, 0},
    {"the copy for the first record fails", Injection::Elsewhere, 2, Error::Insufficient_memory, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    InjectedPlaneProjection injected(c.injection, c.call, elsewhere);
    RQTest::RawCurves curves;
    EXPECT_EQ(Intersector::BezSurface_Intersect_Plane(tube.get(), nullptr, plane.get(), 1e-5, &curves.records),
              c.status);
    EXPECT_EQ(InjectedPlaneProjection::Calls(), c.injection == Injection::Elsewhere && c.call == 1 ? 1 : 2);
    ASSERT_EQ(curves.records.Size(), c.records);
    // The plane is not left bound by a projection made on the way.
    EXPECT_FALSE(plane->Inquire_Bound());
    for (RQ::RawIsectProjCurve const& r : curves.records)
    {
      EXPECT_EQ(r.geometryA, tube.get());
      EXPECT_EQ(r.geometryB, plane.get());
      ASSERT_NE(r.curve3D, nullptr);
      ASSERT_NE(r.curveB, nullptr);
      EXPECT_TRUE(r.curveB->parameterSpace);
      for (double t : {0.0, 0.3, 0.7, 1.0})
      {
        Vector3D const p = At(r.curve3D, t), b = At(r.curveB, t);
        EXPECT_NEAR(p.X(), 0.5, 1e-5);
        EXPECT_NEAR(std::fabs(p.Y()), std::sqrt(0.75), 1e-5);
        EXPECT_NEAR(b.X(), p.Y(), 1e-9);
        EXPECT_NEAR(b.Y(), p.Z(), 1e-9);
      }
    }
  }
}

} // namespace

// A sheet raised along its side v = 0 with a bump in the middle, cut by the plane z = 0.3:
// one nearly straight curve runs along that side from u = 0 to u = 1 (two points on the
// sides of the one box) and a closed loop runs round the bump, crossing no side. The box's
// two points became a segment at once and the loop was lost; the plane's side, sampled
// over the box, now shows a region cut off from the sides, and the box is split through it.
TEST(SurfSurfIsectPlane, ALoopInsideTheBoxOfACurveIsFound)
{
  RQ::BSplineServices::Install();
  // Quadratic in u, cubic in v; z of the control rows in v: 0.6, -1, (-1, 5, -1), 0.
  std::vector<double> points;
  double const z[4][3] = {{0.6, 0.6, 0.6}, {-1, -1, -1}, {-1, 5, -1}, {0, 0, 0}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(), {i / 2.0, j / 3.0, z[j][i]});
  Owned<RQ::BSplineSurface> sheet = RQTest::BezierSurface(2, 3, {0, 1}, {0, 1}, points, 3, false);
  Owned<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0.3), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  double const tolerance = 1e-5;
  RQTest::RawCurves curves;
  EXPECT_EQ(Intersector::BezSurface_Intersect_Plane(sheet.get(), nullptr, plane.get(), tolerance, &curves.records),
            Error::No_errors);
  ASSERT_EQ(curves.records.Size(), 2);
  int loops = 0;
  for (RQ::RawIsectProjCurve const& record : curves.records)
  {
    Vector3D const first = At(record.curve3D, 0.0), last = At(record.curve3D, 1.0);
    bool const loop = first.Distance(last) < tolerance;
    loops += loop ? 1 : 0;
    // The loop keeps off the sides; the other curve runs near the side v = 0 from the
    // side u = 0 to the side u = 1.
    for (int i = 0; i <= 20; ++i)
    {
      Vector3D const p = At(record.curve3D, i / 20.0);
      EXPECT_NEAR(p.Z(), 0.3, tolerance);
      if (loop)
        EXPECT_GT(std::min({p.X(), p.Y(), 1.0 - p.X(), 1.0 - p.Y()}), 0.05);
      else
        EXPECT_LT(p.Y(), 0.1);
    }
    if (!loop)
    {
      EXPECT_NEAR(std::min(first.X(), last.X()), 0.0, tolerance);
      EXPECT_NEAR(std::max(first.X(), last.X()), 1.0, tolerance);
    }
  }
  EXPECT_EQ(loops, 1);
}

// The sheet z = f(u) + g(v) over the unit square (x = u, y = v), f quadratic with one knot
// at u = 0.635 where only its first derivative is continuous: convex before the knot
// (f'' = 1), a sharp crest after it (f'' = -100) whose top at u = 0.645 is the bump's; g a
// parabola with its top at v = 0.75. The plane 0.002 below the top cuts a closed loop about
// 0.012 across, off every side of its box. The sample of the box nearest the plane lies
// before the knot, where the side's Hessian is indefinite: Newton's iteration for the
// extremum stopped at its first step, no split was made and the loop was lost with status
// 0. The centres of the sample's grid cells reach the top across the knot.
TEST(SurfSurfIsectPlane, ALoopOnABumpJustAcrossAKnotLineIsFound)
{
  RQ::BSplineServices::Install();
  double const knot = 0.635;
  double const f[4] = {0.0, 0.1158875, 0.6158875, -5.8628625}; // f' = 0.365, 1, -35.5 at u = 0, knot, 1
  double const x[4] = {0.0, 0.5 * knot, 0.5 * (knot + 1.0), 1.0};
  double const g[3] = {-1.2, 0.0, -0.4};
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i)
      points.insert(points.end(), {x[i], j / 2.0, f[i] + g[j]});
  Owned<RQ::BSplineSurface> sheet =
    RQTest::StandardSurface(2, 2, {0, 0, 0, knot, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, points, 3, false);
  // The top: f(0.645) = 0.4383875, g(0.75) = -0.3.
  double const top = 0.1383875, height = top - 0.002;
  Vector3D peak;
  ASSERT_EQ(sheet->Evaluate(RQ::Vector2D(0.645, 0.75), peak), Error::No_errors);
  ASSERT_NEAR(peak.Z(), top, 1e-12);
  Owned<RQ::Plane> plane = NewPlane(Vector3D(0, 0, height), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  double const tolerance = 1e-5;
  RQTest::RawCurves curves;
  EXPECT_EQ(Intersector::BezSurface_Intersect_Plane(sheet.get(), nullptr, plane.get(), tolerance, &curves.records),
            Error::No_errors);
  ASSERT_EQ(curves.records.Size(), 1);
  RQ::BSplineCurve const* loop = curves.records[0].curve3D;
  EXPECT_LT(At(loop, 0.0).Distance(At(loop, 1.0)), tolerance);
  // Round the top: on the plane, within the crest's and the parabola's reach of it, and on
  // every side of it.
  double least[2] = {1, 1}, most[2] = {0, 0};
  for (int i = 0; i <= 40; ++i)
  {
    Vector3D const p = At(loop, i / 40.0);
    EXPECT_NEAR(p.Z(), height, tolerance);
    EXPECT_LT(std::hypot(p.X() - peak.X(), p.Y() - peak.Y()), 0.05);
    for (int d = 0; d < 2; ++d)
    {
      least[d] = std::min(least[d], p[d] - peak[d]);
      most[d] = std::max(most[d], p[d] - peak[d]);
    }
  }
  for (int d = 0; d < 2; ++d)
  {
    EXPECT_LT(least[d], -0.003);
    EXPECT_GT(most[d], 0.003);
  }
}
