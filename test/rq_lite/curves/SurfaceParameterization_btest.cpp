// The parameterization check: sound surfaces pass silently; parallel partials along box
// edges are recorded (at most 10) or end the check at once without a list; boxes of zero
// width walk fewer edges; pole edges are moved in by 1 percent and not walked; problems
// between edge samples are found by bisection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSurfaces.h"
#include "rq/object/EntityError.h"
#include "rq/curves/Surface.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Shape;
using RQTest::TestPatch;

namespace
{

IntervalVector2D const Unit(0, 1, 0, 1);

} // namespace

TEST(SurfaceParameterization, SoundSurfacePassesSilently)
{
  auto flat = TestPatch::Make(Shape::Flat, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError(Error::General_unknown, nullptr)); // emptied first
  EXPECT_EQ(flat->Check_Parameterization(nullptr, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(flat->Check_Parameterization(nullptr, nullptr), Error::No_errors);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(SurfaceParameterization, ParallelPartialsAlongEdges)
{
  // Su and Sv are parallel all along v = 0 and v = 1: five samples on each of those edges.
  auto ridges = TestPatch::Make(Shape::Ridges, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(ridges->Check_Parameterization(nullptr, &errors), Error::Nonregular_surface);
  ASSERT_EQ(errors.Size(), 10);
  for (int i = 0; i < errors.Size(); ++i)
  {
    SCOPED_TRACE(i);
    RQ::EntityError const& e = errors[i];
    EXPECT_EQ(e.error, Error::Nonregular_surface);
    EXPECT_EQ(e.entity, ridges.get());
    EXPECT_EQ(e.relatedEntities.Size(), 0);
    EXPECT_STREQ(e.message.ConstData(),
                 "Surface has partial derivatives that are not linearly independent");
    // The location is the point S of the sample: u + v with v = 0 on the first edge and
    // v = 1 on the second.
    double const v = i < 5 ? 0.0 : 1.0;
    EXPECT_NEAR(e.coord.X(), (i % 5) * 0.25 + v, 1e-15);
    EXPECT_NEAR(e.coord.Y(), v, 1e-15);
  }
  // Each problem is logged twice: by the normal and by the check.
  std::vector<std::string> const logged = handler.Texts("error");
  ASSERT_EQ(logged.size(), 20u);
  EXPECT_EQ(logged[1].rfind("Surface::Check_Parameterization:  Test Patch - Surface has partial "
                            "derivatives that are not linearly independent - ",
                            0),
            0u)
      << logged[1];

  // Without a list the first sample ends the check.
  ridges->partialsAt.clear();
  EXPECT_EQ(ridges->Check_Parameterization(nullptr, nullptr), Error::Nonregular_surface);
  ASSERT_FALSE(ridges->partialsAt.empty());
  EXPECT_EQ(ridges->partialsAt.size(), 1u);
}

TEST(SurfaceParameterization, ZeroWidthBoxes)
{
  auto ridges = TestPatch::Make(Shape::Ridges, Unit);
  RQTest::RecordingErrorHandler handler;
  auto timesAt = [&](Vector2D const& p) {
    return std::count_if(ridges->partialsAt.begin(), ridges->partialsAt.end(),
                         [&](Vector2D const& q) { return q.U() == p.U() && q.V() == p.V(); });
  };

  // No u width: only u = ulo along v is walked (the edge at uhi is the same line and is
  // not walked again); its ends lie on the two bad edges.
  RQ::Array<RQ::EntityError> errors;
  IntervalVector2D const noU(0.5, 0.5, 0, 1);
  EXPECT_EQ(ridges->Check_Parameterization(&noU, &errors), Error::Nonregular_surface);
  ASSERT_GE(errors.Size(), 2);
  EXPECT_EQ(errors[0].coord.X(), 0.5);
  EXPECT_EQ(errors[0].coord.Y(), 0.0);
  bool endRecorded = false;
  for (int i = 0; i < errors.Size(); ++i)
    endRecorded = endRecorded || (errors[i].coord.X() == 1.5 && errors[i].coord.Y() == 1.0);
  EXPECT_TRUE(endRecorded);
  EXPECT_EQ(timesAt(Vector2D(0.5, 0.0)), 1);
  for (Vector2D const& uv : ridges->partialsAt)
    EXPECT_EQ(uv.U(), 0.5);

  // No v width: only v = vlo along u, five samples, no bisection (the partials do not turn).
  ridges->partialsAt.clear();
  IntervalVector2D const noV(0, 1, 0, 0);
  EXPECT_EQ(ridges->Check_Parameterization(&noV, &errors), Error::Nonregular_surface);
  ASSERT_EQ(errors.Size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(errors[i].coord.X(), i * 0.25);
  EXPECT_EQ(ridges->partialsAt.size(), 5u);

  // A point: nothing is walked.
  ridges->partialsAt.clear();
  IntervalVector2D const point(0.5, 0.5, 0, 0);
  EXPECT_EQ(ridges->Check_Parameterization(&point, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_TRUE(ridges->partialsAt.empty());
}

TEST(SurfaceParameterization, PoleEdgesAreMovedInAndNotWalked)
{
  // The cone's edge u = 0 is a pole: the check starts 1 percent into the limits and does
  // not walk u = 0, so nothing singular is seen.
  double const twoPi = 6.283185307179586;
  auto cone = TestPatch::Make(Shape::Cone, IntervalVector2D(0, 1, 0, twoPi));
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(cone->Check_Parameterization(nullptr, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  double lowest = 1e300;
  for (Vector2D const& uv : cone->partialsAt)
    lowest = std::min(lowest, uv.U());
  EXPECT_EQ(lowest, 0.01);
  // A box that stops short of the pole is taken as it is.
  cone->partialsAt.clear();
  IntervalVector2D const inside(0.5, 1, 0, twoPi);
  EXPECT_EQ(cone->Check_Parameterization(&inside, &errors), Error::No_errors);
  lowest = 1e300;
  for (Vector2D const& uv : cone->partialsAt)
    lowest = std::min(lowest, uv.U());
  EXPECT_EQ(lowest, 0.5);
  // Reaching the pole with a box of its own: without the margin the pole line would be a
  // Singular_surface problem.
  IntervalVector2D const reaching(0, 0.5, 0, twoPi);
  EXPECT_EQ(cone->Check_Parameterization(&reaching, &errors), Error::No_errors);
}

TEST(SurfaceParameterization, BisectionFindsProblemsBetweenSamples)
{
  // On v = 0 the partials are parallel only at u = 3/8, between the samples 1/4 and 1/2
  // whose partials turn by 53 degrees.
  auto kinked = TestPatch::Make(Shape::Kinked, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(kinked->Check_Parameterization(nullptr, &errors), Error::Nonregular_surface);
  ASSERT_GE(errors.Size(), 1);
  EXPECT_EQ(errors[0].coord.X(), 0.375);
  EXPECT_EQ(errors[0].coord.Y(), 0.0);
  bool sawMiddle = false;
  for (Vector2D const& uv : kinked->partialsAt)
    sawMiddle = sawMiddle || (uv.U() == 0.375 && uv.V() == 0.0);
  EXPECT_TRUE(sawMiddle);
  // Without a list, the bisected point is the answer.
  EXPECT_EQ(kinked->Check_Parameterization(nullptr, nullptr), Error::Nonregular_surface);
}
