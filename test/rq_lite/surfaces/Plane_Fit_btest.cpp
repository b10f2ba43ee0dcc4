// The planes fitted to other geometry: to a surface (checked against it on a grid) and
// through a closed chain of coplanar curves (checked against each curve).
#include "rq/surfaces/Plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Cylinder.h"
#include "rq_lite/bspline/SurfSurfIsectTestSurfaces.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Plane;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

Owned<Plane> NewPlane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis)
{
  Plane* plane = nullptr;
  EXPECT_EQ(Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  return Owned<Plane>(plane);
}

Owned<RQ::Line> Segment(Vector3D const& a, Vector3D const& b)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(a, b, 0.0, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance, char const* what)
{
  EXPECT_LE(a.Distance(b), tolerance) << what << ": (" << a.X() << ", " << a.Y() << ", " << a.Z() << ")";
}

// The largest distance of the surface from the plane over a 41 x 41 grid of its limits.
double DenseDeviation(RQ::Surface const* surface, Plane const* plane)
{
  IntervalVector2D limits;
  EXPECT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  RQ::UnparameterizedPlane form;
  plane->Inquire_UnparmPlane(&form);
  double largest = 0.0;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j)
    {
      Vector3D p;
      EXPECT_EQ(surface->Evaluate(Vector2D(limits.U().Interpolate(i / 40.0), limits.V().Interpolate(j / 40.0)), p),
                Error::No_errors);
      largest = std::max(largest, std::fabs(form.normal.DotProduct(p) - form.offset));
    }
  return largest;
}

class PlaneFitTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(PlaneFitTest, APlaneFittedToAPlaneHasItsFrame)
{
  Owned<Plane> given = NewPlane(Vector3D(1, -2, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0));
  Plane* fitted = nullptr;
  bool differs = true;
  double deviation = -1.0;
  ASSERT_EQ(Plane::Create_From_Surface(given.get(), 1e-6, &fitted, &differs, &deviation), Error::No_errors);
  Owned<Plane> plane(fitted);
  ASSERT_NE(plane, nullptr);
  RQ::Frame const& a = plane->Inquire_Frame();
  RQ::Frame const& b = given->Inquire_Frame();
  // The plane's limits reach 10 model sizes: rounding is relative to those.
  double const tolerance = 1e-12 * RQ::Tolerance::ModelSize_;
  ExpectNear(a.Origin(), b.Origin(), 1e2 * tolerance, "origin");
  ExpectNear(a.XAxis(), b.XAxis(), 1e-12, "X");
  ExpectNear(a.YAxis(), b.YAxis(), 1e-12, "Y");
  ExpectNear(a.ZAxis(), b.ZAxis(), 1e-12, "Z");
  EXPECT_FALSE(differs);
  EXPECT_LE(deviation, 1e2 * tolerance);
}

TEST_F(PlaneFitTest, ASurfaceIsFittedWithinTheToleranceOrRefused)
{
  // A strip of 20 degrees of a cylinder of radius 10 bows about 0.1 out of any plane; a
  // sheet z = 1 parameterised at twice and three times the length is flat.
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 10.0, &madeCylinder), Error::No_errors);
  Owned<RQ::Cylinder> strip(madeCylinder);
  ASSERT_EQ(strip->Relimit(IntervalVector2D(0.0, 20.0, 0.0, 5.0)), Error::No_errors);
  Owned<RQ::BSplineSurface> stretched = RQTest::BilinearPatch({0, 0, 1}, {2, 0, 1}, {0, 3, 1}, {2, 3, 1});
  struct Case
  {
    char const* name;
    RQ::Surface const* surface;
    double tolerance;
    Error status;
    bool differs;
  } const cases[] = {
    {"strip, tolerance 0 never refuses", strip.get(), 0.0, Error::No_errors, false},
    {"strip, a loose tolerance", strip.get(), 0.5, Error::No_errors, true},
    {"strip, beyond its sagitta", strip.get(), 0.01, Error::Too_complex, false},
    {"stretched flat sheet", stretched.get(), 1e-6, Error::No_errors, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Plane* fitted = reinterpret_cast<Plane*>(&fitted);
    bool differs = !c.differs;
    double deviation = -1.0;
    ASSERT_EQ(Plane::Create_From_Surface(c.surface, c.tolerance, &fitted, &differs, &deviation), c.status);
    Owned<Plane> plane(fitted);
    if (c.status != Error::No_errors)
    {
      EXPECT_EQ(plane, nullptr);
      EXPECT_GT(deviation, c.tolerance);
      continue;
    }
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(differs, c.differs);
    // The deviation is the largest of the samples: no farther than a dense grid finds,
    // and near it, since the extremes lie on the sampled lines.
    double const dense = DenseDeviation(c.surface, plane.get());
    EXPECT_LE(deviation, dense + 1e-9);
    EXPECT_GE(deviation, 0.9 * dense - 1e-12);
    EXPECT_LE(deviation, c.tolerance > 0.0 ? c.tolerance : 0.2);
  }
}

TEST_F(PlaneFitTest, CoplanarCurvesGiveTheirPlane)
{
  // A square in z = 2 run counter-clockwise seen from above, and a full circle tilted
  // about x by 30 degrees: their area normals and the means of their points.
  Owned<RQ::Line> s0 = Segment(Vector3D(0, 0, 2), Vector3D(4, 0, 2));
  Owned<RQ::Line> s1 = Segment(Vector3D(4, 0, 2), Vector3D(4, 4, 2));
  Owned<RQ::Line> s2 = Segment(Vector3D(4, 4, 2), Vector3D(0, 4, 2));
  Owned<RQ::Line> s3 = Segment(Vector3D(0, 4, 2), Vector3D(0, 0, 2));
  double const c30 = std::sqrt(3.0) / 2.0;
  Vector3D const tilted(0.0, -0.5, c30);
  RQ::Circle* madeCircle = nullptr;
  ASSERT_EQ(RQ::Circle::Create(Vector3D(1, 1, 1), tilted, Vector3D(1, 0, 0), 3.0, &madeCircle), Error::No_errors);
  Owned<RQ::Circle> circle(madeCircle);
  RQ::EntityList<RQ::Curve> square, ring;
  for (RQ::Curve* c : {static_cast<RQ::Curve*>(s0.get()), static_cast<RQ::Curve*>(s1.get()),
                       static_cast<RQ::Curve*>(s2.get()), static_cast<RQ::Curve*>(s3.get())})
    square.Append(c);
  ring.Append(circle.get());
  struct Case
  {
    char const* name;
    RQ::EntityList<RQ::Curve> const* curves;
    Vector3D normal;
    Vector3D origin;
  } const cases[] = {
    {"square", &square, Vector3D(0, 0, 1), Vector3D(2, 2, 2)},
    // The points at 0, 120, 240 and 360 degrees: the mean lies off the centre.
    {"circle", &ring, tilted, Vector3D(1.0 + 0.75, 1.0, 1.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Plane* made = nullptr;
    ASSERT_EQ(Plane::Create_Through_CoplanarCurves(*c.curves, &made), Error::No_errors);
    Owned<Plane> plane(made);
    ASSERT_NE(plane, nullptr);
    ExpectNear(plane->Inquire_Frame().ZAxis(), c.normal, 1e-12, "normal");
    ExpectNear(plane->Inquire_Frame().Origin(), c.origin, 1e-12, "origin");
    EXPECT_NEAR(plane->Inquire_Frame().XAxis().DotProduct(c.normal), 0.0, 1e-12);
  }
}

TEST_F(PlaneFitTest, CurvesWithoutAPlaneAreRefused)
{
  // One straight line has no area normal; a chain whose last side leaves the plane of
  // the others (by far more than 10 large same-point tolerances) is not coplanar.
  Owned<RQ::Line> line = Segment(Vector3D(0, 0, 0), Vector3D(5, 1, 0));
  double const lift = 0.05;
  Owned<RQ::Line> a = Segment(Vector3D(0, 0, 0), Vector3D(4, 0, 0));
  Owned<RQ::Line> b = Segment(Vector3D(4, 0, 0), Vector3D(4, 4, 0));
  Owned<RQ::Line> c = Segment(Vector3D(4, 4, 0), Vector3D(0, 4, lift));
  Owned<RQ::Line> d = Segment(Vector3D(0, 4, lift), Vector3D(0, 0, 0));
  RQ::EntityList<RQ::Curve> single, bent, none;
  single.Append(line.get());
  for (RQ::Curve* curve : {static_cast<RQ::Curve*>(a.get()), static_cast<RQ::Curve*>(b.get()),
                           static_cast<RQ::Curve*>(c.get()), static_cast<RQ::Curve*>(d.get())})
    bent.Append(curve);
  struct Case
  {
    char const* name;
    RQ::EntityList<RQ::Curve> const* curves;
  } const cases[] = {{"one straight line", &single}, {"bent chain", &bent}, {"no curve", &none}};
  for (Case const& k : cases)
  {
    SCOPED_TRACE(k.name);
    Plane* made = reinterpret_cast<Plane*>(&made);
    EXPECT_EQ(Plane::Create_Through_CoplanarCurves(*k.curves, &made), Error::Invalid_specification);
    EXPECT_EQ(made, nullptr);
  }
}

} // namespace
