// IsectProjPoint: the empty state, text forms, equivalence, swapping, deduplication and
// unique appending of the intersection and projection record.
#include "rq/curves/IsectProjPoint.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/ObjectTestEntities.h"

namespace
{

using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::Vector3D;
using RQTest::ArcShape;
using RQTest::TestArcCurve;

// One full turn of the test arc's parameter. The equivalence test assigns it to s without touching
// P, so two records can share a point and still lie a period apart.
constexpr double TWO_PI = 6.283185307179586;

// A record whose end1 lies on `curve` at parameter t (its point) and whose end2 is the
// bare coordinate `q`, with the distance given.
IsectProjPoint OnCurve(TestArcCurve const* curve, double t, Vector3D const& q, double distance)
{
  // Starts from the empty state, so s[1], the group paths and the entity of end2 stay unset unless
  // a test fills them in.
  IsectProjPoint record;
  // The point comes from the curve itself, which keeps P and s[0] of end1 consistent with each
  // other.
  curve->Evaluate(t, record.end1.P);
  record.end1.s[0] = t;
  record.end1.entity = curve;
  record.end2.P = q;
  record.distance = distance;
  return record;
}

// Create hands the new group back through its pointer argument. Wrapping it in Owned at once lets
// a test append the raw pointer to group paths while the wrapper keeps the group until the scope
// ends.
RQTest::Owned<RQ::Group> MakeGroup()
{
  RQ::Group* group = nullptr;
  RQ::Group::Create(&group);
  return RQTest::Owned<RQ::Group>(group);
}

TEST(IsectProjPoint, EmptyRecordHoldsTheSentinelsAndIsNotValid)
{
  IsectProjPoint record;
  EXPECT_FALSE(record.Valid());
  EXPECT_FALSE(record.ValidDistance());
  EXPECT_EQ(record.distance, -1.0);
  for (IsectProjPointEnd const* end : {&record.end1, &record.end2})
  {
    // Unset coordinates and parameters hold -DBL_MAX rather than zero, because zero and small
    // negative numbers are ordinary values for both. The distance can use -1 because a real
    // distance is not negative.
    EXPECT_EQ(end->P[0], -DBL_MAX);
    EXPECT_EQ(end->P[2], -DBL_MAX);
    EXPECT_EQ(end->s[0], -DBL_MAX);
    EXPECT_EQ(end->s[1], -DBL_MAX);
    EXPECT_FALSE(end->ValidP());
    EXPECT_EQ(end->ValidSDimension(), 0);
    EXPECT_EQ(end->groups.Size(), 0);
  }

  auto curve = TestArcCurve::Make(ArcShape());
  record = OnCurve(curve.get(), 1.0, Vector3D(0, 0, 0), 1.0);
  // OnCurve fills s[0] only. With s[1] set as well the end counts two parameters, the form used
  // for a point on a surface.
  record.end1.s[1] = 2.0;
  EXPECT_TRUE(record.Valid());
  EXPECT_EQ(record.end1.ValidSDimension(), 2);
  // InvalidateS drops the parameters of one end, while Invalidate below returns the whole record
  // to the empty state, including the bare coordinate of end2 and the distance.
  record.end1.InvalidateS();
  EXPECT_EQ(record.end1.ValidSDimension(), 0);
  record.Invalidate();
  EXPECT_FALSE(record.Valid());
  EXPECT_FALSE(record.end2.ValidP());
  EXPECT_EQ(record.distance, -1.0);
}

TEST(IsectProjPoint, TextOfUnassignedAndCoordinateOnlyEnds)
{
  IsectProjPoint record;
  // Only end2 gets data. It has a point but no entity, which is what the text calls a Coordinate,
  // while end1 still prints as unassigned.
  record.end2.P = Vector3D(1.0, 2.0, 3.0);
  record.end2.s[0] = 0.5;
  record.distance = 4.0;
  EXPECT_EQ(std::string(record.end1.ToCharString().ConstData()), "\tunassigned\n");
  // One set parameter prints as "s", two as "uv". Numbers carry seven significant digits, so 0.5
  // becomes 0.5000000 but 1 becomes 1.000000.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "IsectProjPoint:\n"
            "    End1:\n"
            "\tunassigned\n"
            "    End2:\n"
            "\tCoordinate\n"
            "\ts = 0.5000000\n"
            "\tP = (1.000000, 2.000000, 3.000000)\n"
            "    Distance = 4.000000\n");
}

TEST(IsectProjPoint, TextOfAnEndOnAnEntityWithSubEntityAndSurfaceParameters)
{
  auto curve = TestArcCurve::Make(ArcShape());
  // A second curve of the same shape has the same description, so only the address in the text
  // tells the entity from the sub-entity.
  auto part = TestArcCurve::Make(ArcShape());
  IsectProjPointEnd end;
  end.entity = curve.get();
  end.subEntity = part.get();
  end.s[0] = 0.25;
  end.s[1] = 0.75;
  end.P = Vector3D(0.0, -1.0, 0.5);
  EXPECT_EQ(std::string(end.ToCharString().ConstData()),
            "\tEntity = Test Arc Curve (" + RQTest::Address(curve.get()) + ")\n" +
                "\tSub-Entity = Test Arc Curve (" + RQTest::Address(part.get()) + ")\n" +
                "\tuv = (0.2500000, 0.7500000)\n"
                "\tP = (0.000000, -1.000000, 0.5000000)\n");
}

TEST(IsectProjPoint, TextOfAnEndReachedThroughGroupsNamesThemOutermostFirst)
{
  auto curve = TestArcCurve::Make(ArcShape());
  auto inner = MakeGroup();
  RQ::Instance* instance = nullptr;
  RQ::Instance::Create(&instance);
  RQTest::Owned<RQ::Instance> outer(instance);
  IsectProjPointEnd end;
  end.entity = curve.get();
  // The path is stored innermost first: the group goes to index 0 and the instance that stands
  // outside it to index 1. The text walks the array backwards and prints that index after the
  // name, giving "Instance #1" before "Group #0".
  end.groups.Append(inner.get());
  end.groups.Append(instance);
  end.s[0] = 2.0;
  end.P = Vector3D(1.0, 0.0, 0.0);
  EXPECT_EQ(std::string(end.ToCharString().ConstData()),
            "\tInstance #1 (" + RQTest::Address(instance) + ")\n" + "\tGroup #0 (" +
                RQTest::Address(inner.get()) + ")\n" + "\tEntity = Test Arc Curve (" +
                RQTest::Address(curve.get()) + ")\n" +
                "\ts = 2.000000\n"
                "\tP = (1.000000, 0.000000, 0.000000)\n");
  // Invalidating an end must empty its group path too, or a reused end would carry the path of an
  // earlier hit.
  end.Invalidate();
  EXPECT_EQ(end.groups.Size(), 0);
}

TEST(IsectProjPoint, EquivalenceNeedsTheSameTargetsNearbyPointsAndParametersOnTheSameSide)
{
  auto closed = TestArcCurve::Make(ArcShape());
  auto other = TestArcCurve::Make(ArcShape());
  Vector3D const q(2.0, 0.0, 0.0);
  IsectProjPoint const base = OnCurve(closed.get(), 0.0, q, 1.0);
  auto groupA = MakeGroup(), groupB = MakeGroup();
  RQ::Group* const a = groupA.get();
  RQ::Group* const b = groupB.get();

  struct Case
  {
    char const* what;
    // The changes are lambdas without captures, since only those convert to a plain function
    // pointer. Whatever a change needs, such as the other curve or a group, therefore arrives as
    // an argument.
    void (*change)(IsectProjPoint&, TestArcCurve const*, RQ::Group*, RQ::Group*);
    bool equivalent;
  };
  // Each case alters one thing in a copy of the base record. The parameter cases leave P as it
  // was, so the case a period apart can be refused only by comparing parameters. The coordinate
  // case moves end2 by 1e-3, well over the tolerance of 1e-6.
  Case const cases[] = {
      {"identical", [](IsectProjPoint&, TestArcCurve const*, RQ::Group*, RQ::Group*) {}, true},
      {"a small parameter step",
       [](IsectProjPoint& r, TestArcCurve const*, RQ::Group*, RQ::Group*) { r.end1.s[0] = 1e-12; }, true},
      {"a period apart on the closed curve",
       [](IsectProjPoint& r, TestArcCurve const*, RQ::Group*, RQ::Group*) { r.end1.s[0] = TWO_PI; }, false},
      {"another entity",
       [](IsectProjPoint& r, TestArcCurve const* o, RQ::Group*, RQ::Group*) { r.end1.entity = o; }, false},
      {"another sub-entity",
       [](IsectProjPoint& r, TestArcCurve const* o, RQ::Group*, RQ::Group*) { r.end2.subEntity = o; }, false},
      {"a longer group path",
       [](IsectProjPoint& r, TestArcCurve const*, RQ::Group* ga, RQ::Group*) { r.end1.groups.Append(ga); },
       false},
      {"coordinates apart",
       [](IsectProjPoint& r, TestArcCurve const*, RQ::Group*, RQ::Group*) { r.end2.P[1] = 1e-3; }, false},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint changed = base;
    c.change(changed, other.get(), a, b);
    // Asked in both directions, because the answer must not depend on which record is the
    // argument.
    EXPECT_EQ(changed.Equivalent(base, 1e-6), c.equivalent) << c.what;
    EXPECT_EQ(base.Equivalent(changed, 1e-6), c.equivalent) << c.what;
  }

  // Group paths of the same length in another order.
  IsectProjPoint ab = base, ba = base;
  ab.end2.groups.Append(a);
  ab.end2.groups.Append(b);
  ba.end2.groups.Append(b);
  ba.end2.groups.Append(a);
  // The tolerance of 1.0 is generous, so nothing but the order of the groups can separate these
  // two. The next check shows that a zero tolerance still accepts a record against itself.
  EXPECT_FALSE(ab.Equivalent(ba, 1.0));
  EXPECT_TRUE(ab.Equivalent(ab, 0.0));

  // A curve on the second end is compared by parameter too.
  IsectProjPoint onSecond = base;
  onSecond.SwapEnds();
  IsectProjPoint periodApart = onSecond;
  periodApart.end2.s[0] = TWO_PI;
  EXPECT_FALSE(periodApart.Equivalent(onSecond, 1e-6));
  // A step of 0.5 along the curve is accepted although the tolerance is 1e-6, because that
  // tolerance applies to the points and P has not moved. The full period just above is refused.
  periodApart.end2.s[0] = 0.5;
  EXPECT_TRUE(periodApart.Equivalent(onSecond, 1e-6));
}

TEST(IsectProjPoint, SurfaceParametersAreComparedOnTheFirstEndOnly)
{
  // The sheet's parameter box is [0, 10] x [0, 1]: a tenth is 1 in u and 0.1 in v.
  auto sheet = RQTest::TestSheet::Make();
  IsectProjPoint base;
  base.end1.entity = sheet.get();
  base.end1.P = Vector3D(0.0, 0.0, 0.0);
  // The base sits in the middle of the parameter box, so the steps below stay inside it.
  base.end1.s[0] = 5.0;
  base.end1.s[1] = 0.5;
  base.end2.P = Vector3D(0.0, 0.0, 1.0);

  struct Case
  {
    char const* what;
    double du, dv;
    bool equivalent;
  };
  // The steps bracket the limits closely: 0.9 and 0.09 lie just under 1 in u and 0.1 in v, while
  // 1.1 and 0.11 lie just over. Each refusal changes one parameter only, so u and v are shown to
  // be checked separately.
  Case const cases[] = {
      {"within a tenth in both", 0.9, 0.09, true},
      {"beyond a tenth in u", 1.1, 0.0, false},
      {"beyond a tenth in v", 0.0, 0.11, false},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint changed = base;
    changed.end1.s[0] += c.du;
    changed.end1.s[1] += c.dv;
    EXPECT_EQ(changed.Equivalent(base, 1e-6), c.equivalent) << c.what;
  }

  // On the second end a surface's parameters are not compared.
  IsectProjPoint swapped = base, far = base;
  // From 5.0 to 9.5 is a step of 4.5 in u, far over the limit of 1 that holds on the first end.
  // After both records are swapped the same step no longer matters.
  far.end1.s[0] = 9.5;
  swapped.SwapEnds();
  far.SwapEnds();
  EXPECT_TRUE(far.Equivalent(swapped, 1e-6));
}

TEST(IsectProjPoint, SwapEndsExchangesEverythingButTheDistanceAndTwiceRestores)
{
  auto curve = TestArcCurve::Make(ArcShape());
  IsectProjPoint record = OnCurve(curve.get(), 1.0, Vector3D(3, 4, 5), 2.5);
  // The two ends are made different in entity, point, parameters and group path, so a member left
  // behind by the swap shows up below.
  record.end1.s[1] = 7.0;
  auto group = MakeGroup();
  record.end2.groups.Append(group.get());
  IsectProjPoint const original = record;

  record.SwapEnds();
  EXPECT_EQ(record.end1.entity, nullptr);
  EXPECT_EQ(record.end2.entity, curve.get());
  EXPECT_EQ(record.end1.P[2], 5.0);
  EXPECT_EQ(record.end2.s[1], 7.0);
  EXPECT_EQ(record.end1.groups.Size(), 1);
  EXPECT_EQ(record.end2.groups.Size(), 0);
  EXPECT_EQ(record.distance, 2.5);

  record.SwapEnds();
  // Comparing the printed text covers points, parameters, entities and distance in one step. The
  // group path of end2 is compared directly afterwards.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            std::string(original.ToCharString().ConstData()));
  EXPECT_TRUE(record.end2.groups == original.end2.groups);
}

TEST(IsectProjPoint, RemoveDuplicatesKeepsTheNearestOfARunAndSortsByTheChosenEnd)
{
  auto curve = TestArcCurve::Make(ArcShape());
  Vector3D const q(0.0, 0.0, 0.0);
  RQ::Array<IsectProjPoint> records;
  // Three equivalent neighbours (tolerance 1) with distances 2, 1, 3, and one far away.
  records.Append(OnCurve(curve.get(), 0.30, q, 3.0));
  records.Append(OnCurve(curve.get(), 3.00, q, 5.0));
  records.Append(OnCurve(curve.get(), 0.10, q, 2.0));
  records.Append(OnCurve(curve.get(), 0.20, q, 1.0));

  // The records go in out of order. Sorted by the parameter of end1 they read 0.10, 0.20, 0.30,
  // 3.00; the first three form one run, from which the record at 0.20 with distance 1 survives,
  // and 3.00 stands alone.
  IsectProjPoint::Array_RemoveDuplicates(records, false, 1.0);
  RQ::Array<IsectProjPoint> const& kept = records;
  ASSERT_EQ(kept.Size(), 2);
  EXPECT_EQ(kept[0].distance, 1.0);
  EXPECT_EQ(kept[0].end1.s[0], 0.20);
  EXPECT_EQ(kept[1].end1.s[0], 3.00);

  // Sorting by end2: the parameters of the second ends decide.
  RQ::Array<IsectProjPoint> bySecond;
  // Only s[0] of end2 is set, so end1 gives the sort nothing to go by. The value -1.0 is an
  // ordinary parameter and must come first.
  for (double s : {0.7, -1.0, 0.2})
  {
    IsectProjPoint r;
    r.end2.s[0] = s;
    bySecond.Append(r);
  }
  IsectProjPoint::Array_Sort(bySecond, true);
  RQ::Array<IsectProjPoint> const& sorted = bySecond;
  EXPECT_EQ(sorted[0].end2.s[0], -1.0);
  EXPECT_EQ(sorted[1].end2.s[0], 0.2);
  EXPECT_EQ(sorted[2].end2.s[0], 0.7);
}

TEST(IsectProjPoint, RemoveDuplicatesKeepsTheEarliestOfEqualDistances)
{
  auto curve = TestArcCurve::Make(ArcShape());
  RQ::Array<IsectProjPoint> records;
  records.Append(OnCurve(curve.get(), 0.2, Vector3D(0, 0, 0), 1.0));
  records.Append(OnCurve(curve.get(), 0.1, Vector3D(0, 0, 0), 1.0));
  // Earliest means earliest after sorting, not first appended: the record at 0.1 went in second
  // but sorts ahead of 0.2, and it wins the tie at distance 1.
  IsectProjPoint::Array_RemoveDuplicates(records, false, 1.0);
  ASSERT_EQ(records.Size(), 1);
  EXPECT_EQ(static_cast<RQ::Array<IsectProjPoint> const&>(records)[0].end1.s[0], 0.1);
}

TEST(IsectProjPoint, AppendIfUniqueAppendsNewPointsAndKeepsTheNearerOfEquivalentOnes)
{
  auto curve = TestArcCurve::Make(ArcShape());
  Vector3D const q(0.0, 0.0, 0.0);
  RQ::Array<IsectProjPoint> records;
  // The record is the candidate and the array the destination. The return code is No_errors
  // whether the record is added, left out or used as a replacement, so the tests look at the array
  // to tell which happened.
  EXPECT_EQ(OnCurve(curve.get(), 0.0, q, 2.0).Append_If_Unique(1e-6, &records), RQ::Error::No_errors);
  EXPECT_EQ(OnCurve(curve.get(), 2.0, q, 2.0).Append_If_Unique(1e-6, &records), RQ::Error::No_errors);
  ASSERT_EQ(records.Size(), 2);

  // Equal distance: left out, the array unchanged.
  IsectProjPoint equal = OnCurve(curve.get(), 0.0, q, 2.0);
  // The second parameter marks the candidate. It does not stop the two records from being
  // equivalent, and finding -DBL_MAX in the array afterwards proves that the stored record was not
  // overwritten.
  equal.end1.s[1] = 9.0;
  EXPECT_EQ(equal.Append_If_Unique(1e-6, &records), RQ::Error::No_errors);
  RQ::Array<IsectProjPoint> const& view = records;
  ASSERT_EQ(view.Size(), 2);
  EXPECT_EQ(view[0].end1.s[1], -DBL_MAX);

  // Smaller distance: overwrites the equivalent record in place.
  IsectProjPoint nearer = OnCurve(curve.get(), 0.0, q, 0.5);
  EXPECT_EQ(nearer.Append_If_Unique(1e-6, &records), RQ::Error::No_errors);
  ASSERT_EQ(view.Size(), 2);
  EXPECT_EQ(view[0].distance, 0.5);
  // The neighbour keeps its index, so a replacement disturbs neither the order nor the other
  // records.
  EXPECT_EQ(view[1].end1.s[0], 2.0);
}

} // namespace
