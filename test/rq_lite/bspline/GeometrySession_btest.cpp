// Tests of the per-thread Bezier solvers and their release: stacks grow for a quartic and
// keep that capacity for a cubic, two threads solve with two solvers at the same time,
// FreeSystem on an idle thread does nothing and a later solve builds anew, and
// GeometrySession::Flush releases all five, twice in a row, with solvers usable after it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatchIntersectBezierSegment.h"
#include "rq/bspline/BezierPatchIntersectRay.h"
#include "rq/bspline/BezierPatchProjectPoint.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BezierSegmentIntersectBezierSegment.h"
#include "rq/bspline/BezierSegmentProjectBezierSegment.h"
#include "rq/bspline/GeometrySession.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::BSplineInterval;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// A planar Bezier piece on [0, 1] with the given (x, y) control points, z = 0.
Owned<RQ::BSplineCurve> PlanarPiece(std::vector<double> const& xy)
{
  std::vector<double> points;
  for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
    points.insert(points.end(), {xy[k], xy[k + 1], 0.0});
  int const degree = static_cast<int>(points.size()) / 3 - 1;
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(degree, {0, 1}, points, 3, false, true));
}

BSplineInterval const* First(RQ::BSplineCurve const* curve)
{
  return curve->bsplineData.Inquire_Interval(0);
}

// The number of sign changes of the piece's y over 2000 samples: its crossings of y = 0.
int Crossings(BSplineInterval const* piece)
{
  int count = 0;
  double previous = 0.0;
  for (int k = 0; k <= 2000; ++k)
  {
    Vector3D p;
    BezierSegment::Evaluate(piece, k / 2000.0, p);
    if (k > 0 && (p.Y() < 0) != (previous < 0))
      ++count;
    previous = p.Y();
  }
  return count;
}

// Solves the wave against the x axis and checks every crossing found lies on y = 0 and
// that all of them were found.
void ExpectAxisCrossings(RQ::BSplineCurve const* wave, RQ::BSplineCurve const* axis)
{
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_TRUE(BezierSegmentIntersectBezierSegment::Intersect(First(wave), First(axis), Vector3D(0, 0, 1), 1e-9,
                                                             &points));
  EXPECT_EQ(points.Size(), Crossings(First(wave)));
  for (int k = 0; k < points.Size(); ++k)
  {
    EXPECT_NEAR(points[k].end1.P.Y(), 0.0, 1e-7);
    EXPECT_NEAR(points[k].end1.P.X(), points[k].end2.P.X(), 1e-7);
    EXPECT_EQ(points[k].end1.entity, wave);
    EXPECT_EQ(points[k].end2.entity, axis);
  }
}

} // namespace

TEST(GeometrySession, StacksGrowForAQuarticAndKeepTheirCapacity)
{
  RQ::GeometrySession::Flush();
  auto quartic = PlanarPiece({0, 1, 1, -4, 2, 4, 3, -4, 4, 1});
  auto quarticAxis = PlanarPiece({-1, 0, 0, 0, 2, 0, 3, 0, 5, 0});
  auto cubic = PlanarPiece({0, 1, 1, -3, 3, 3, 4, -1});
  auto cubicAxis = PlanarPiece({-1, 0, 5, 0});
  ExpectAxisCrossings(cubic.get(), cubicAxis.get());
  BezierSegmentIntersectBezierSegment const* system = BezierSegmentIntersectBezierSegment::Inquire_System();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->Inquire_Stack(0)->Inquire_MaxDegreeU(), 3);
  EXPECT_EQ(system->Inquire_Stack(0)->Inquire_NumPieces(), BezierSegmentIntersectBezierSegment::NumBoxes + 1);

  // The quartic grows both stacks for all 51 pieces; the boxes work on the new pieces.
  ExpectAxisCrossings(quartic.get(), quarticAxis.get());
  EXPECT_EQ(BezierSegmentIntersectBezierSegment::Inquire_System(), system);
  for (int k = 0; k < 2; ++k)
  {
    BezierStack const* stack = system->Inquire_Stack(k);
    EXPECT_EQ(stack->Inquire_MaxDegreeU(), 4);
    EXPECT_EQ(stack->Inquire_NumPieces(), BezierSegmentIntersectBezierSegment::NumBoxes + 1);
    EXPECT_EQ(stack->Inquire_Spline()->controlPoints.Size(), 5ul * 51 * 2);
  }
  // A cubic afterwards reuses that capacity: no new storage.
  double const* storage = system->Inquire_Stack(0)->Inquire_Spline()->controlPoints.Data();
  ExpectAxisCrossings(cubic.get(), cubicAxis.get());
  EXPECT_EQ(system->Inquire_Stack(0)->Inquire_MaxDegreeU(), 4);
  EXPECT_EQ(system->Inquire_Stack(0)->Inquire_Spline()->controlPoints.Data(), storage);
  RQ::GeometrySession::Flush();
}

TEST(GeometrySession, TwoThreadsSolveWithTwoSolvers)
{
  auto wave = PlanarPiece({0, 1, 1, -4, 2, 4, 3, -4, 4, 1});
  auto axis = PlanarPiece({-1, 0, 5, 0});
  std::atomic<int> ready(0);
  BezierSegmentIntersectBezierSegment const* systems[2] = {nullptr, nullptr};
  auto work = [&](int k) {
    ++ready;
    while (ready.load() < 2)
      std::this_thread::yield();
    for (int round = 0; round < 20; ++round)
      ExpectAxisCrossings(wave.get(), axis.get());
    systems[k] = BezierSegmentIntersectBezierSegment::Inquire_System();
    BezierSegmentIntersectBezierSegment::FreeSystem();
  };
  std::thread first(work, 0), second(work, 1);
  first.join();
  second.join();
  ASSERT_NE(systems[0], nullptr);
  ASSERT_NE(systems[1], nullptr);
  EXPECT_NE(systems[0], systems[1]);
}

TEST(GeometrySession, FreeSystemOnAnIdleThreadDoesNothingAndALaterSolveBuildsAnew)
{
  auto wave = PlanarPiece({0, 1, 1, -3, 3, 3, 4, -1});
  auto axis = PlanarPiece({-1, 0, 5, 0});
  ExpectAxisCrossings(wave.get(), axis.get());
  ASSERT_NE(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
  std::thread idle([] {
    EXPECT_EQ(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
    BezierSegmentIntersectBezierSegment::FreeSystem();
    BezierPatchProjectPoint::FreeSystem();
    EXPECT_EQ(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
  });
  idle.join();
  // This thread's solver is untouched by the other thread's release.
  EXPECT_NE(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
  BezierSegmentIntersectBezierSegment::FreeSystem();
  EXPECT_EQ(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
  ExpectAxisCrossings(wave.get(), axis.get());
  EXPECT_NE(BezierSegmentIntersectBezierSegment::Inquire_System(), nullptr);
  BezierSegmentIntersectBezierSegment::FreeSystem();
}

TEST(GeometrySession, FlushReleasesAllFiveAndSolversWorkAfterwards)
{
  auto wave = PlanarPiece({0, 1, 1, -3, 3, 3, 4, -1});
  auto axis = PlanarPiece({-1, 0, 5, 0});
  auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  auto vertical = Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, {0, 1}, {0.5, 0.5, -1, 0.5, 0.5, 1}, 3, false, true));

  auto useAll = [&]() {
    ExpectAxisCrossings(wave.get(), axis.get());
    RQ::Array<RQ::IsectProjPoint> points;
    EXPECT_TRUE(BezierPatchIntersectBezierSegment::Intersect(patch, First(vertical.get()), &points));
    ASSERT_EQ(points.Size(), 1);
    RQTest::ExpectNear(points[0].end1.P, Vector3D(0.5, 0.5, 0.25), 1e-9);
    RQ::IsectProjPoint hit;
    RQ::Interval const limits(-10, 10);
    EXPECT_TRUE(BezierPatchIntersectRay::Intersect(patch, Vector3D(0.5, 0.5, -1), Vector3D(0, 0, 1), &limits, nullptr,
                                                   nullptr, &hit));
    points.Clear();
    RQTest::RecordingErrorHandler log; // the minimising search's box-order message
    // A point 0.2 above the middle of the patch along its normal (-0.5, -0.5, 1) / sqrt(1.5).
    double const h = 0.2 / std::sqrt(1.5);
    EXPECT_TRUE(BezierPatchProjectPoint::Compute_CoordLocalExtremeDistances(
      patch, Vector3D(0.5 - 0.5 * h, 0.5 - 0.5 * h, 0.25 + h), 10.0, &points));
    ASSERT_FALSE(points.IsEmpty());
    EXPECT_NEAR(points[0].distance, 0.2, 1e-9);
    points.Clear();
    EXPECT_TRUE(BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(First(wave.get()), First(axis.get()), &points));
  };
  auto held = []() {
    return (BezierPatchIntersectBezierSegment::Inquire_System() ? 1 : 0) +
           (BezierPatchIntersectRay::Inquire_System() ? 1 : 0) + (BezierPatchProjectPoint::Inquire_System() ? 1 : 0) +
           (BezierSegmentIntersectBezierSegment::Inquire_System() ? 1 : 0) +
           (BezierSegmentProjectBezierSegment::Inquire_System() ? 1 : 0);
  };
  useAll();
  EXPECT_EQ(held(), 5);
  RQ::GeometrySession::Flush();
  EXPECT_EQ(held(), 0);
  RQ::GeometrySession::Flush();
  EXPECT_EQ(held(), 0);
  useAll();
  EXPECT_EQ(held(), 5);
  RQ::GeometrySession::Flush();
}
