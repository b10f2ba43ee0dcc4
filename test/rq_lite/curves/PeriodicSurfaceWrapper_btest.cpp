// The periodic surface wrapper: boxes fitted to the limits of periodic and non-periodic
// surfaces, and seam crossings of parameter segments.
#include "rq/curves/PeriodicSurfaceWrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSurfaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PeriodicSurfaceWrapper;
using RQ::Vector2D;
using RQTest::Shape;
using RQTest::TestPatch;

// Fits parameter boxes to a surface's limits and looks for seam crossings between two parameter
// points, on a cylinder periodic in u, a flat sheet periodic in neither direction and a folded
// tube periodic in v. A periodic direction is moved by whole periods, the others are clipped, and
// a box that misses the limits is an error. Each test creates its RecordingErrorHandler before the
// calls it watches, so that both the text of a report and the silence of a success can be checked.
TEST(PeriodicSurfaceWrapper, TruncateLimits)
{
  auto cylinder = TestPatch::Make(Shape::Cylinder, IntervalVector2D(0, 360, 0, 5), 10.0);
  auto sheet = TestPatch::Make(Shape::Flat, IntervalVector2D(0, 10, 0, 1));
  struct Case
  {
    char const* name;
    TestPatch const* surface;
    IntervalVector2D box, expected;
  };
  // A periodic direction is shifted but not cut at the seam: 350..370 becomes -10..10, which
  // reaches below the limit 0, since clipping would lose half of the box. Only a box wider than
  // the period, such as -10..400, is replaced by the full limits. The v direction of the cylinder
  // is clipped like any plain one, -1..7 to 0..5.
  Case const cases[] = {
      {"inside, periodic", cylinder.get(), {10, 20, 1, 2}, {10, 20, 1, 2}},
      {"one period on", cylinder.get(), {370, 380, 1, 2}, {10, 20, 1, 2}},
      {"one period back", cylinder.get(), {-350, -340, 0, 5}, {10, 20, 0, 5}},
      {"wider than the period", cylinder.get(), {-10, 400, 0, 5}, {0, 360, 0, 5}},
      // Its middle (360) is as far from the limits' middle as 0 is: the shift goes back.
      {"across the seam", cylinder.get(), {350, 370, 0, 5}, {-10, 10, 0, 5}},
      {"v clipped on a periodic surface", cylinder.get(), {10, 20, -1, 7}, {10, 20, 0, 5}},
      {"inside, not periodic", sheet.get(), {2, 3, 0.25, 0.5}, {2, 3, 0.25, 0.5}},
      {"clipped", sheet.get(), {-5, 3, 0.5, 4}, {0, 3, 0.5, 1}},
  };
  RQTest::RecordingErrorHandler handler;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The call changes its box in place, so it works on a copy of the constant case.
    IntervalVector2D box = c.box;
    EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Truncate_Limits(c.surface, box), Error::No_errors);
    EXPECT_DOUBLE_EQ(box.U().Min(), c.expected.U().Min());
    EXPECT_DOUBLE_EQ(box.U().Max(), c.expected.U().Max());
    EXPECT_DOUBLE_EQ(box.V().Min(), c.expected.V().Min());
    EXPECT_DOUBLE_EQ(box.V().Max(), c.expected.V().Max());
  }
  // The handler outlives the loop, so this one check covers the rows of both surfaces.
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(PeriodicSurfaceWrapper, TruncateLimitsOutside)
{
  auto sheet = TestPatch::Make(Shape::Flat, IntervalVector2D(0, 10, 0, 1));
  struct Case
  {
    char const* name;
    IntervalVector2D box;
    // The failing direction is left as the inverted intersection, the larger minimum with the
    // smaller maximum: [12, 15] against [0, 10] gives 12, 10, and [-3, -2] against [0, 1] gives 0,
    // -2. A caller must not go on with the box after an error.
    Interval u, v; // after the failure
  };
  Case const cases[] = {
      // u fails first; v is then left as it was.
      {"u outside", {12, 15, 3, 4}, {12, 10}, {3, 4}},
      {"v outside", {2, 3, -3, -2}, {2, 3}, {0, -2}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A fresh handler for each case keeps the count of one error below from including the case
    // before.
    RQTest::RecordingErrorHandler handler;
    IntervalVector2D box = c.box;
    EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Truncate_Limits(sheet.get(), box),
              Error::Parameter_outofrange);
    EXPECT_EQ(box.U(), c.u);
    EXPECT_EQ(box.V(), c.v);
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // The message prints the box as the failure left it, with the inverted interval, so the
    // expected text is built from box after the call and not from c.box.
    std::string const expected = std::string("PeriodicSurfaceWrapper::Surface_Truncate_Limits:  "
                                             "Limits do not overlap limits of Test Patch!\n\tLimits = ") +
                                 box.ToCharString().ConstData() + "\n\tSurface limits = " +
                                 IntervalVector2D(0, 10, 0, 1).ToCharString().ConstData() + "\n";
    EXPECT_EQ(errors[0], expected);
  }
}

TEST(PeriodicSurfaceWrapper, SeamCrossings)
{
  auto cylinder = TestPatch::Make(Shape::Cylinder, IntervalVector2D(0, 360, 0, 5), 10.0);
  struct Case
  {
    char const* name;
    Vector2D a, b;
    bool crossed;
    // The amount to add to b to bring it next to a: from 359 to 1 it is +360, as 361 lies 2 beyond
    // 359, and from 1 to 359 it is -360, as -1 lies 2 before 1. Without a crossing it is zero,
    // also for points exactly half a period apart.
    Vector2D shift;
  };
  Case const cases[] = {
      {"either side of the seam", {359, 1}, {1, 2}, true, {360, 0}},
      {"the other way", {1, 1}, {359, 1}, true, {-360, 0}},
      {"close in parameters", {10, 1}, {12, 2}, false, {0, 0}},
      {"half way round", {0, 1}, {180, 1}, false, {0, 0}},
  };
  RQTest::RecordingErrorHandler handler;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The flag starts as the opposite of the answer and the shift at 7, 7, so outputs that are not
    // written fail.
    bool crossed = !c.crossed;
    Vector2D shift(7, 7);
    EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(cylinder.get(), c.a, c.b,
                                                                            &crossed, shift),
              Error::No_errors);
    EXPECT_EQ(crossed, c.crossed);
    EXPECT_DOUBLE_EQ(shift.U(), c.shift.U());
    EXPECT_DOUBLE_EQ(shift.V(), c.shift.V());
  }
  // A surface periodic in neither direction has no seam.
  auto sheet = TestPatch::Make(Shape::Flat, IntervalVector2D(0, 10, 0, 1));
  // Both outputs start wrong again: a surface without a seam must still clear them.
  bool crossed = true;
  Vector2D shift(7, 7);
  EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(
                sheet.get(), Vector2D(0, 0), Vector2D(10, 1), &crossed, shift),
            Error::No_errors);
  EXPECT_FALSE(crossed);
  EXPECT_EQ(shift.U(), 0.0);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(PeriodicSurfaceWrapper, UnexplainedDiscontinuity)
{
  // The folded tube is periodic in v; its points at u and 1 - u coincide, so the segment
  // between them is long against a vanishing chord, and no period in v explains it.
  auto tube = TestPatch::Make(Shape::FoldedTube, IntervalVector2D(0, 1, 0, 360), 10.0);
  RQTest::RecordingErrorHandler handler;
  bool crossed = true;
  Vector2D shift(7, 7);
  EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(
                tube.get(), Vector2D(0.1, 10), Vector2D(0.9, 10), &crossed, shift),
            Error::General_unknown);
  // The flag came in as true; the failure clears it, so a caller that overlooks the error code
  // does not see a crossing.
  EXPECT_FALSE(crossed);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity:  "
                       "Unexplained discontinuity!\n");
  // Across its v seam the same tube is explained by one period.
  EXPECT_EQ(PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(
                tube.get(), Vector2D(0.3, 355), Vector2D(0.3, 5), &crossed, shift),
            Error::No_errors);
  EXPECT_TRUE(crossed);
  // Adding 360 to the end at v = 5 gives 365, just 10 beyond the start at 355, while u is the same
  // at both points.
  EXPECT_DOUBLE_EQ(shift.V(), 360.0);
  EXPECT_EQ(shift.U(), 0.0);
}
