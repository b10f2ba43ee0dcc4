// The coarse curve-to-curve mapping asks for its first curve's period only when the
// periodic unwrapping needs it: seeded random pairs of curves mapped with the period asked
// at once and when needed give the same mappings, bit for bit. Here rather than with the
// other mapping tests because the isoparameter curves' cached forms need the operations'
// services.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/CurveProjectCoarseMapping.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/SurfSurfIsectTestSurfaces.h"
#include "rq_lite/curves/OwnedEntity.h"

// Named, not anonymous: the program's files are compiled in batches.
namespace CoarseMappingPeriod
{

using RQ::CurveProjectCoarseMapping;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;

double const pi = std::acos(-1.0);

// The quarter of the circle of the given radius about the z axis in the plane z = 0 from
// the angle `start` (radians) on, one rational quadratic piece on [0, 1]. The middle
// control point lies at radius / cos(45 degrees) from the centre with that cosine as its
// weight (stored weighted).
RQ::BSplineCurve* NewQuarterArc(double radius, double start)
{
  double const a = start, b = start + pi / 2.0, m = start + pi / 4.0, w = std::sqrt(0.5);
  return RQTest::NewCurve(2, {0, 1},
                          {radius * std::cos(a), radius * std::sin(a), 0, 1, radius * std::cos(m), radius * std::sin(m),
                           0, w, radius * std::cos(b), radius * std::sin(b), 0, 1},
                          4, true, true);
}

// The circle of the given radius about the z axis at height z, counter-clockwise from
// (radius, 0, z) on [0, 1]: four rational quadratic quarter arcs in standard form.
RQ::BSplineCurve* NewRoundAt(double radius, double z)
{
  double const w = std::sqrt(0.5);
  std::vector<double> points;
  double const xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (int i = 0; i < 9; ++i)
  {
    double const weight = i % 2 ? w : 1.0;
    points.insert(points.end(), {weight * radius * xy[i][0], weight * radius * xy[i][1], weight * z, weight});
  }
  return RQTest::NewCurve(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, points, 4, true, false);
}

// The cubic of four pieces in standard form on [0, 1] of the given seven control points
// (x, y, z each).
RQ::BSplineCurve* NewCubicThrough(std::vector<double> const& points)
{
  return RQTest::NewCurve(3, {0, 0, 0, 0, 0.25, 0.5, 0.7, 1, 1, 1, 1}, points, 3, false, false);
}

std::uint64_t Bits(double value)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void ExpectSameBits(IsectProjPoint const& a, IsectProjPoint const& b, std::string const& what)
{
  EXPECT_EQ(Bits(a.distance), Bits(b.distance)) << what;
  EXPECT_EQ(a.end1.entity, b.end1.entity) << what;
  EXPECT_EQ(a.end2.entity, b.end2.entity) << what;
  EXPECT_EQ(Bits(a.end1.s[0]), Bits(b.end1.s[0])) << what;
  EXPECT_EQ(Bits(a.end2.s[0]), Bits(b.end2.s[0])) << what;
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(Bits(a.end1.P[k]), Bits(b.end1.P[k])) << what << " end 1 [" << k << "]";
    EXPECT_EQ(Bits(a.end2.P[k]), Bits(b.end2.P[k])) << what << " end 2 [" << k << "]";
  }
}

// One mapping's outcome, the first curve's period asked for at once (as the constructor
// used to) or left to the mapping.
struct Outcome
{
  Error made = Error::Invalid_entity;
  Error generated = Error::Invalid_entity;
  bool exceeded = false;
  bool periodic = false;
  bool descending = false;
  Interval coverage;
  IsectProjPoint maximum;
  std::vector<IsectProjPoint> samples;
};

Outcome Map(RQ::Curve const* curve1, RQ::Curve const* curve2, Interval const* interval2, double threshold,
            bool askFirst)
{
  Outcome o;
  CurveProjectCoarseMapping mapping(curve1, curve2, interval2, &o.made);
  if (askFirst)
    mapping.Inquire_Periodic1();
  o.generated = mapping.Generate_Mapping(10, 2, threshold, &o.exceeded);
  o.periodic = mapping.Inquire_Periodic1();
  o.descending = mapping.Inquire_Descending();
  o.coverage = mapping.Inquire_Coverage();
  o.maximum = mapping.Inquire_Maximum();
  for (IsectProjPoint const& sample : mapping.Inquire_Samples())
    o.samples.push_back(sample);
  return o;
}

// Asking for the first curve's period only when the unwrapping needs it changes no
// result: 300 seeded random pairs (circles and lines of constant v and u on an elementary
// and on a rational B-spline cylinder, rational B-spline circles and arcs, cubics;
// near-coincident and offset, both ways round, some over part of the second curve, with
// and without a threshold) give the same samples, maximum, coverage and direction, bit for
// bit, as mappings that ask at once. Both sides are reached: mappings ended by the
// threshold and unwrapped ones.
TEST(CurveProjectCoarseMappingPeriod, ThePeriodAskedWhenNeededChangesNoResult)
{
  RQ::BSplineServices::Install();
  OperationsServices::Install();
  // The elementary cylinder of radius 1 over u in [0, 360] degrees and v in [0, 3], and
  // the rational B-spline one of radius 1 and height 3 (u in [0, 4] round, v in [0, 1]
  // up); the curves made on them bind them.
  RQ::Cylinder* elementary = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &elementary), Error::No_errors);
  RQ::BindingEntityReference<RQ::Surface> keepElementary;
  keepElementary = elementary;
  ASSERT_EQ(elementary->Relimit(RQ::IntervalVector2D(0.0, 360.0, 0.0, 3.0)), Error::No_errors);
  RQ::BSplineSurface* const spline = RQTest::Cylinder(1.0, 3.0).release();
  ASSERT_NE(spline, nullptr);
  RQ::BindingEntityReference<RQ::Surface> keepSpline;
  keepSpline = spline;

  std::mt19937 random(80888);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  int ended = 0, unwrapped = 0;
  for (int trial = 0; trial < 300; trial++)
  {
    double const offset = unit(random) < 0.5 ? 1e-6 * unit(random) : 0.05 * unit(random);
    std::vector<RQTest::Owned<RQ::Curve>> curves;
    RQ::IsoparameterCurve* iso = nullptr;
    switch (trial % 5)
    {
    case 0: {
      // A circle of constant v on the elementary cylinder and a B-spline circle beside it.
      double const z = 3.0 * unit(random);
      Interval const around(0.0, 360.0);
      ASSERT_EQ(elementary->Create_IsoparameterCurve(1, z, &around, &iso), Error::No_errors);
      curves.emplace_back(iso);
      curves.emplace_back(NewRoundAt(1.0 + offset, z + offset * symmetric(random)));
      break;
    }
    case 1: {
      // A line of constant u on the elementary cylinder and a straight B-spline beside it.
      double const u = 360.0 * unit(random), a = u * pi / 180.0, r = 1.0 + offset;
      Interval const up(0.0, 3.0);
      ASSERT_EQ(elementary->Create_IsoparameterCurve(0, u, &up, &iso), Error::No_errors);
      curves.emplace_back(iso);
      curves.emplace_back(RQTest::NewCurve(1, {0, 0, 1, 1},
                                           {r * std::cos(a), r * std::sin(a), 0.0, r * std::cos(a), r * std::sin(a), 3.0},
                                           3, false, false));
      break;
    }
    case 2: {
      // A circle of constant v on the B-spline cylinder and a B-spline circle beside it.
      double const v = unit(random);
      Interval const around(0.0, 4.0);
      ASSERT_EQ(spline->Create_IsoparameterCurve(1, v, &around, &iso), Error::No_errors);
      curves.emplace_back(iso);
      curves.emplace_back(NewRoundAt(1.0 + offset, 3.0 * v + offset * symmetric(random)));
      break;
    }
    case 3: {
      // A B-spline circle and an offset quarter arc of it.
      curves.emplace_back(NewRoundAt(1.0, 0.0));
      curves.emplace_back(NewQuarterArc(1.0 + offset, 2.0 * pi * unit(random)));
      break;
    }
    default: {
      // A cubic and a copy moved by up to the offset at each control point.
      std::vector<double> points(21), moved(21);
      for (int i = 0; i < 21; i++)
      {
        points[i] = i % 3 == 0 ? i / 3 + 0.3 * symmetric(random) : symmetric(random);
        moved[i] = points[i] + offset * symmetric(random);
      }
      curves.emplace_back(NewCubicThrough(points));
      curves.emplace_back(NewCubicThrough(moved));
      break;
    }
    }
    ASSERT_TRUE(curves[0] && curves[1]);
    bool const swap = trial / 5 % 2 == 1;
    RQ::Curve const* first = curves[swap ? 1 : 0].get();
    RQ::Curve const* second = curves[swap ? 0 : 1].get();
    Interval limits;
    ASSERT_EQ(second->Inquire_Limits(limits), Error::No_errors);
    Interval const part(limits.Min() + 0.1 * limits.Width(), limits.Max() - 0.3 * limits.Width());
    Interval const* interval2 = trial / 10 % 3 == 2 ? &part : nullptr;
    double const threshold = trial / 30 % 2 == 1 ? 0.5 * offset + 1e-7 : 0.0;
    std::string const what = "trial " + std::to_string(trial);

    Outcome const before = Map(first, second, interval2, threshold, true);
    Outcome const after = Map(first, second, interval2, threshold, false);
    ASSERT_EQ(before.made, Error::No_errors) << what;
    EXPECT_EQ(after.made, before.made) << what;
    EXPECT_EQ(after.generated, before.generated) << what;
    EXPECT_EQ(after.exceeded, before.exceeded) << what;
    EXPECT_EQ(after.periodic, before.periodic) << what;
    EXPECT_EQ(after.descending, before.descending) << what;
    EXPECT_EQ(Bits(after.coverage.Min()), Bits(before.coverage.Min())) << what;
    EXPECT_EQ(Bits(after.coverage.Max()), Bits(before.coverage.Max())) << what;
    ExpectSameBits(after.maximum, before.maximum, what + " maximum");
    ASSERT_EQ(after.samples.size(), before.samples.size()) << what;
    for (std::size_t i = 0; i < before.samples.size(); i++)
      ExpectSameBits(after.samples[i], before.samples[i], what + " sample " + std::to_string(i));
    ended += before.exceeded ? 1 : 0;
    unwrapped += !before.exceeded && before.periodic ? 1 : 0;
  }
  EXPECT_GT(ended, 30);
  EXPECT_GT(unwrapped, 40);
}

} // namespace CoarseMappingPeriod
