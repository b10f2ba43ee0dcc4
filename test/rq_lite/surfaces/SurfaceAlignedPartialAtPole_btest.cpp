// The value of the free parameter at which a surface leaves its pole along a direction:
// meridians of spheres from either pole, in any frame and with any length of direction,
// and the refusal of an edge whose partial is the same all along it.
#include "../../../rq_lite/src/surfaces/SurfaceAlignedPartialAtPole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Frame;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

double const toRadians = M_PI / 180.0;

Frame MakeFrame(Vector3D const& origin, Vector3D const& z, Vector3D const& x)
{
  bool ok = false;
  Frame frame(origin, z, x, &ok);
  EXPECT_TRUE(ok);
  return frame;
}

Owned<RQ::Sphere> MakeSphere(Frame const& frame, double radius)
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(frame, radius, &sphere), Error::No_errors);
  return Owned<RQ::Sphere>(sphere);
}

// The horizontal direction of the meridian u in the frame: the way a curve along that
// meridian leaves either pole.
Vector3D MeridianDirection(Frame const& frame, double u)
{
  Vector3D d = frame.XAxis();
  d *= std::cos(u * toRadians);
  Vector3D y = frame.YAxis();
  y *= std::sin(u * toRadians);
  d += y;
  return d;
}

struct MeridianCase
{
  std::string name;
  bool slanted;
  bool atLow;
  double u;
  double length; // of the direction handed in
};

TEST(SurfaceAlignedPartialAtPole, CurveAlongAMeridianGivesItsLongitudeAtEitherPole)
{
  Frame const upright;
  Frame const slanted = MakeFrame(Vector3D(1.0, -2.0, 0.5), Vector3D(1.0, 1.0, 1.0), Vector3D(1.0, -1.0, 0.0));
  std::vector<MeridianCase> const cases = {
      {"south pole, u 37", false, true, 37.0, 1.0},
      {"north pole, u 37", false, false, 37.0, 1.0},
      {"south pole, u 200, long direction", false, true, 200.0, 25.0},
      {"north pole, u 200, short direction", false, false, 200.0, 0.01},
      {"south pole near the seam, u 359.5", false, true, 359.5, 1.0},
      {"north pole between scan samples, u 121", false, false, 121.0, 1.0},
      {"slanted frame, south pole, u 75", true, true, 75.0, 3.0},
      {"slanted frame, north pole, u 290", true, false, 290.0, 3.0},
  };
  for (MeridianCase const& c : cases)
  {
    Frame const& frame = c.slanted ? slanted : upright;
    Owned<RQ::Sphere> sphere = MakeSphere(frame, 2.5);
    Vector3D D = MeridianDirection(frame, c.u);
    D *= c.length;
    double w = -1.0;
    EXPECT_EQ(RQ::Surface_Compute_AlignedPartialAtPole(sphere.get(), c.atLow, RQ::Surface::iV, D, &w),
              Error::No_errors)
        << c.name;
    EXPECT_NEAR(w, c.u, 1e-6) << c.name;
  }
}

TEST(SurfaceAlignedPartialAtPole, RelimitedRangeStillMeetsTheMeridianFromBothPoles)
{
  // With u limited to [100, 260] the scan brackets lie elsewhere; the meridian is still found.
  Owned<RQ::Sphere> sphere = MakeSphere(Frame(), 1.0);
  ASSERT_EQ(sphere->Relimit(RQ::IntervalVector2D(100.0, 260.0, -90.0, 90.0)), Error::No_errors);
  double low = -1.0, high = -1.0;
  Vector3D const D = MeridianDirection(Frame(), 222.0);
  EXPECT_EQ(RQ::Surface_Compute_AlignedPartialAtPole(sphere.get(), true, RQ::Surface::iV, D, &low), Error::No_errors);
  EXPECT_EQ(RQ::Surface_Compute_AlignedPartialAtPole(sphere.get(), false, RQ::Surface::iV, D, &high),
            Error::No_errors);
  EXPECT_NEAR(low, 222.0, 1e-6);
  EXPECT_NEAR(high, 222.0, 1e-6);
}

TEST(SurfaceAlignedPartialAtPole, EdgeWithOnePartialAllAlongIsRefusedAtItsMiddle)
{
  // A plane's u-partial is the same at every v: not a pole that points anywhere.
  RQTest::RecordingErrorHandler handler;
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Frame(), &plane), Error::No_errors);
  Owned<RQ::Plane> owned(plane);
  RQ::IntervalVector2D limits;
  ASSERT_EQ(plane->Inquire_Limits(limits), Error::No_errors);
  double w = 12345.0;
  EXPECT_EQ(RQ::Surface_Compute_AlignedPartialAtPole(plane, true, RQ::Surface::iU, Vector3D(2.0, 0.0, 0.0), &w),
            Error::Nonlocalsing_surface);
  EXPECT_EQ(w, limits.V().Midpoint());
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Surface_Compute_AlignedPartialAtPole:  Non-localized singularity in one parameter!\n");
}

} // namespace
