// The curve repair table of the surface layer as the operations layer fills it: installed
// before main, each entry reaching its repair, and the missing report of an uninstalled
// table or a null entry.
#include "rq/surfaces/CurveRepairServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurveRepairTestTools.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/operations/CurveRepair.h"
#include "rq/operations/OperationsServices.h"
#include "rq/operations/SurfaceCurveRepair.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurveRepairServices;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

class CurveRepairServicesTest : public testing::Test
{
protected:
  // The line's B-spline copy needs the B-spline layer's tables, which that layer installs
  // only once it has made a B-spline.
  void SetUp() override { RQ::BSplineServices::Install(); }
  void TearDown() override { OperationsServices::Install(); }
};

// What the three entries give for one call each: the error codes, the counts of curves
// made, and the seam distance.
struct Calls
{
  Error repair, join, seam;
  int repaired = 0;
  bool joined = false, seamFound = false;
  double distance = -1.0;
};

Calls CallAll()
{
  Calls calls;
  RQ::Line* made = nullptr;
  EXPECT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 1, 0), 0.0, &made), Error::No_errors);
  Owned<RQ::Line> line(made);
  RQ::EntityList<RQ::Curve> curves;
  curves.Append(line.get());
  calls.repair = CurveRepairServices::Call_Repair(line.get(), 7, &curves);
  calls.repaired = curves.Size();
  RQTest::Take(Error::No_errors, curves);

  Owned<RQ::BSplineCurve> cubic(RQTest::KinkedCubic(30.0));
  RQ::EntityList<RQ::BSplineCurve> pieces;
  pieces.Append(cubic.get());
  RQ::BSplineCurve* joined = cubic.get();
  calls.join = CurveRepairServices::Call_BSplineCurves_Create_BSplineCurve(&pieces, &joined);
  EXPECT_NE(joined, cubic.get());
  calls.joined = joined != nullptr && joined != cubic.get();
  Owned<RQ::BSplineCurve> ownedJoin(calls.joined ? joined : nullptr);

  double const pi = 3.14159265358979323846;
  RQ::IntervalVector2D const box(Interval(0, 2 * pi), Interval(-pi / 2, pi / 2));
  RQ::BindingEntityReference<RQ::Surface> sphere(RQTest::TestPatch::Make(RQTest::Shape::Sphere, box).release());
  RQ::IsoparameterCurve* iso = nullptr;
  Interval const limits(-1, 1);
  EXPECT_EQ(RQ::IsoparameterCurve::Create(sphere.Get(), 0, 1e-12, &limits, &iso), Error::No_errors);
  Owned<RQ::IsoparameterCurve> ownedIso(iso);
  RQ::SeamCurve* const stale = reinterpret_cast<RQ::SeamCurve*>(iso);
  RQ::SeamCurve* seam = stale;
  calls.seam = CurveRepairServices::Call_IsoparameterCurve_Inquire_SeamCurve(iso, RQ::Tolerance::LargeSamePoint_,
                                                                             &seam, &calls.distance);
  EXPECT_NE(seam, stale);
  calls.seamFound = seam != nullptr && seam != stale;
  Owned<RQ::SeamCurve> ownedSeam(calls.seamFound ? seam : nullptr);
  return calls;
}

} // namespace

// ctest runs each case in a process of its own, so nothing has made a B-spline before this
// check: the tables must come from the operations layer's start-up.
TEST(CurveRepairServicesStartup, TheBSplineLayersTablesAreInstalledBeforeMainToo)
{
  EXPECT_NE(RQ::BSplineCurveServices::Inquire(), nullptr);
  EXPECT_NE(RQ::BSplineSurfaceServices::Inquire(), nullptr);
}

TEST_F(CurveRepairServicesTest, TheTableIsInstalledBeforeMainWithTheOperationsLayersEntries)
{
  CurveRepairServices const* const services = CurveRepairServices::Inquire();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->Repair, &CurveRepair::Repair);
  EXPECT_EQ(services->BSplineCurves_Create_BSplineCurve, &CurveRepair::BSplineCurves_Create_BSplineCurve);
  EXPECT_EQ(services->IsoparameterCurve_Inquire_SeamCurve, &SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve);
}

TEST_F(CurveRepairServicesTest, EveryEntryReachesItsRepairThroughTheTable)
{
  RQTest::RecordingErrorHandler handler;
  Calls const calls = CallAll();
  EXPECT_EQ(calls.repair, Error::No_errors);
  EXPECT_EQ(calls.repaired, 1);
  EXPECT_EQ(calls.join, Error::No_errors);
  EXPECT_TRUE(calls.joined);
  EXPECT_EQ(calls.seam, Error::No_errors);
  EXPECT_TRUE(calls.seamFound);
  EXPECT_NEAR(calls.distance, 1e-12, 1e-15);
  EXPECT_TRUE(handler.Texts("error").empty());
}

TEST_F(CurveRepairServicesTest, WithoutTheTableEveryCallReportsItsOperationAndMakesNothing)
{
  CurveRepairServices::Install(nullptr);
  RQTest::RecordingErrorHandler handler;
  Calls const calls = CallAll();
  EXPECT_EQ(calls.repair, Error::Missing_callback);
  EXPECT_EQ(calls.repaired, 0);
  EXPECT_EQ(calls.join, Error::Missing_callback);
  EXPECT_FALSE(calls.joined);
  EXPECT_EQ(calls.seam, Error::Missing_callback);
  EXPECT_FALSE(calls.seamFound);
  EXPECT_EQ(calls.distance, 0.0);
  std::vector<std::string> const expected = {
      "CurveRepair::Repair:  Curve repair services are not installed!\n",
      "CurveRepair::BSplineCurves_Create_BSplineCurve:  Curve repair services are not installed!\n",
      "SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve:  Curve repair services are not installed!\n"};
  EXPECT_EQ(handler.Texts("error"), expected);

  // Installing again brings the entries back.
  OperationsServices::Install();
  EXPECT_EQ(CallAll().repaired, 1);
}

TEST_F(CurveRepairServicesTest, ANullEntryIsReportedLikeAMissingTable)
{
  CurveRepairServices partial;
  partial.Repair = &CurveRepair::Repair;
  CurveRepairServices::Install(&partial);
  RQTest::RecordingErrorHandler handler;
  Calls const calls = CallAll();
  EXPECT_EQ(calls.repair, Error::No_errors);
  EXPECT_EQ(calls.repaired, 1);
  EXPECT_EQ(calls.join, Error::Missing_callback);
  EXPECT_EQ(calls.seam, Error::Missing_callback);
  EXPECT_EQ(handler.Texts("error").size(), 2u);
}
