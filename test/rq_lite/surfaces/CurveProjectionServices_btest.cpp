// The curve projection table in a program that links the surface layer only through a
// test library and never calls its installer: in place before the first curve default,
// and, once uninstalled, the defaults that need it report its absence.
#include "rq/curves/CurveProjectionServices.h"

#include <gtest/gtest.h>

#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CurveProjectionServices;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;

using OwnedCurve = RQTest::Owned<RQ::BSplineCurve>;

// Two parallel straight segments, built by NewSegment from (0, y, 0) to (4, y, 0), give the
// distance queries a known answer, the difference in y. The first test looks at the installed
// table of functions and then runs two curve defaults through it. The second takes the table away,
// expects four defaults to fail with Missing_callback, and puts the saved pointer back. The table
// is shared by the whole program, so the order save, uninstall, query, reinstall has to be kept.
RQ::BSplineCurve* NewSegment(double y)
{
  return RQTest::NewCurve(1, {0, 1}, {0, y, 0, 4, y, 0}, 3, false, true);
}

TEST(CurveProjectionServices, InstalledBeforeTheFirstCurveDefaultWithoutACall)
{
  // Checked before any curve is made: nothing of the surface layer has run but its
  // start-up installer.
  CurveProjectionServices const* const table = CurveProjectionServices::Inquire();
  // Stops the test here on null, since the next lines read members through the pointer.
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->Compute_CurveLocalExtremeDistances, nullptr);
  EXPECT_NE(table->Compute_CurveEquiparameterMaximumDistance, nullptr);
  EXPECT_NE(table->Compute_CurveMaximumDistance, nullptr);
  EXPECT_NE(table->BezCurve_Compute_BezCurveMinimumDistance, nullptr);

  OwnedCurve a(NewSegment(0.0)), b(NewSegment(3.0));
  IsectProjPoint result;
  // The segments lie at y = 0 and y = 3 over the same x range, so points at equal parameters are 3
  // apart. The minimum distance asked for next is 3 as well.
  ASSERT_EQ(a->Compute_CurveEquiparameterMaximumDistance(nullptr, b.get(), nullptr, false, 0.0, nullptr,
                                                         &result),
            Error::No_errors);
  EXPECT_NEAR(result.distance, 3.0, 1e-12);
  ASSERT_EQ(a->Compute_MinimumDistance(b.get(), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_NEAR(result.distance, 3.0, 1e-12);
}

TEST(CurveProjectionServices, UninstalledTheDefaultsReportItsAbsence)
{
  OwnedCurve a(NewSegment(0.0)), b(NewSegment(3.0));
  CurveProjectionServices const* const saved = CurveProjectionServices::Inquire();
  ASSERT_NE(saved, nullptr);
  // Until the saved table is back, the checks are EXPECT and not ASSERT: an ASSERT that fails
  // returns at once and would leave later tests without a table.
  CurveProjectionServices::Install(nullptr);
  RQTest::RecordingErrorHandler handler;

  RQ::Array<IsectProjPoint> found;
  // One entry is put in beforehand, so the size of 0 below shows that the failing call empties the
  // array.
  found.Append(IsectProjPoint());
  EXPECT_EQ(a->Compute_LocalExtremeDistances(b.get(), &found), Error::Missing_callback);
  EXPECT_EQ(found.Size(), 0);
  IsectProjPoint result;
  result.distance = 7.0;
  EXPECT_EQ(a->Compute_MinimumDistance(b.get(), nullptr, nullptr, &result), Error::Missing_callback);
  EXPECT_FALSE(result.Valid());
  EXPECT_EQ(a->Compute_CurveEquiparameterMaximumDistance(nullptr, b.get(), nullptr, false, 0.0, nullptr,
                                                         &result),
            Error::Missing_callback);
  Interval spanned(1.0, 0.0);
  EXPECT_EQ(a->Compute_CurveMaximumDistance(b.get(), nullptr, 0.0, spanned, nullptr, nullptr, &result),
            Error::Missing_callback);
  CurveProjectionServices::Install(saved);

  auto const errors = handler.Texts("error");
  // One message per failing call, in call order. The size is asserted first because the lines
  // below index up to 3.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "Curve::Compute_LocalExtremeDistances:  Curve projection services are not installed!\n");
  EXPECT_EQ(errors[1], "Curve::Internal_Compute_MinimumDistance:  Curve projection services are not installed!\n");
  EXPECT_EQ(errors[2],
            "Curve::Compute_CurveEquiparameterMaximumDistance:  Curve projection services are not installed!\n");
  EXPECT_EQ(errors[3], "Curve::Compute_CurveMaximumDistance:  Curve projection services are not installed!\n");

  // Back in place, the defaults answer again.
  EXPECT_EQ(a->Compute_LocalExtremeDistances(b.get(), &found), Error::No_errors);
  // The failing call above left the array empty, so what it holds now comes from this last query.
  EXPECT_NE(found.Size(), 0);
}

} // namespace
