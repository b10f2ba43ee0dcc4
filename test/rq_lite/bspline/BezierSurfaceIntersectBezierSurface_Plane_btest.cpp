// The surface/plane entry of the B-spline surface intersection with a real plane: each
// raw curve takes its curve B from the plane's own projection of its 3-D curve, and a
// projection that gives nothing, or a copy of it that fails (injected through the curve
// projection table), drops records as the entry's contract says.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <gtest/gtest.h>

#include <cmath>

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
    : previous_(RQ::CurveProjectionServices::Inquire()), table_(*previous_)
  {
    state_ = {previous_, injection, call, 0, elsewhere};
    table_.Plane_Project_Curve = &Project;
    RQ::CurveProjectionServices::Install(&table_);
  }
  ~InjectedPlaneProjection() { RQ::CurveProjectionServices::Install(previous_); }
  InjectedPlaneProjection(InjectedPlaneProjection const&) = delete;
  InjectedPlaneProjection& operator=(InjectedPlaneProjection const&) = delete;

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

  RQ::CurveProjectionServices const* previous_;
  RQ::CurveProjectionServices table_;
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
