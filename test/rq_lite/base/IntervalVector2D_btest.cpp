// 2-D boxes: lines through them, planes read in the first two components of the normal,
// the corner-based distance, and text.
#include <gtest/gtest.h>

#include <cmath>

#include "VectorTestTools.h"
#include "rq/base/IntervalVector2D.h"

using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;

TEST(IntervalVector2D, LinesThroughTheBox)
{
  struct Case
  {
    char const* name;
    Vector2D o, d;
    double tol;
    bool ok;
    double lo, hi;
  };
  IntervalVector2D const box(0, 2, 0, 1);
  // The expected range is the overlap of the two slab ranges. The diagonal line is inside U for t
  // in [1, 3] and inside V for t in [1, 2], which leaves [1, 2]. The last line has [1, 3] for U
  // against [-0.5, 0.5] for V, so it misses although it crosses both slabs.
  Case const cases[] = {
      {"diagonal", {-1, -1}, {1, 1}, 0.0, true, 1, 2},
      {"along V, 1e-12 beyond the side U = 2, tol 1e-9", {2 + 1e-12, -1}, {0, 1}, 1e-9, true, 1, 2},
      {"along V, 1e-12 beyond the side U = 2, no tol", {2 + 1e-12, -1}, {0, 1}, 0.0, false, 0, 0},
      {"along U", {-1, 0.5}, {4, 0}, 0.0, true, 0.25, 0.75},
      {"along U, outside", {-1, 1.5}, {4, 0}, 0.0, false, 0, 0},
      {"missing a corner", {-1, 0.5}, {1, 1}, 0.0, false, 0, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Holds a value that no row expects, so a call that returns true without writing the range
    // fails the bound checks.
    Interval range(-7, -7);
    EXPECT_EQ(box.Intersect_Ray(c.o, c.d, c.tol, range), c.ok);
    if (c.ok)
    {
      EXPECT_DOUBLE_EQ(range.Min(), c.lo);
      EXPECT_DOUBLE_EQ(range.Max(), c.hi);
    }
  }
}

TEST(IntervalVector2D, PlanesUseTheFirstTwoComponents)
{
  IntervalVector2D const unit = IntervalVector2D::Unit();
  // The slab of (1, 1) over the unit square is [0, 2]; the third component is ignored.
  RQ::UnparameterizedPlane const crossing(RQ::Vector3D(1, 1, 100), 1.5);
  // The slab ends at 2, so an offset of 2.5 puts the plane past the corner (1, 1).
  RQ::UnparameterizedPlane const beyond(RQ::Vector3D(1, 1, -100), 2.5);
  EXPECT_TRUE(unit.Intersect_Plane(&crossing));
  EXPECT_FALSE(unit.Intersect_Plane(&beyond));
  // The sign of each component picks the bound: the minimum is -1 * 1 + 3 * 0, the maximum -1 * 0
  // + 3 * 1.
  Interval const slab = unit.SlabLimits(Vector2D(-1, 3));
  EXPECT_EQ(slab.Min(), -1.0);
  EXPECT_EQ(slab.Max(), 3.0);
}

TEST(IntervalVector2D, DistancesAndMeasures)
{
  IntervalVector2D const unit = IntervalVector2D::Unit();
  EXPECT_EQ(unit.Compute_MinimumDistance(IntervalVector2D(1, 2, 1, 2)), 0.0); // touching at a corner
  EXPECT_DOUBLE_EQ(unit.Compute_MinimumDistance(IntervalVector2D(2, 3, 2, 3)), std::sqrt(2.0));
  // The nearest corners, (2, -1) and (2, 2), are 1 off in U and 1 off in V, so the result is
  // sqrt(2) and not the gap.
  EXPECT_DOUBLE_EQ(unit.Compute_MinimumDistance(IntervalVector2D(2, 3, -1, 2)), std::sqrt(2.0)); // gap 1
  EXPECT_DOUBLE_EQ(unit.Compute_MinimumDistance(IntervalVector2D(-3, -2, 0.2, 0.4)), 2.0);
  EXPECT_DOUBLE_EQ(unit.Compute_CoordMinimumDistance(Vector2D(4, 5)), 5.0);
  // The farthest corner is (1, 0), 0.75 away on both axes.
  EXPECT_DOUBLE_EQ(unit.Compute_CoordMaximumDistance(Vector2D(0.25, 0.75)), std::sqrt(0.75 * 0.75 + 0.75 * 0.75));

  IntervalVector2D const box(-1, 3, 0, 0.5);
  EXPECT_EQ(box.Area(), 2.0);
  // Width is the larger side, 4 against 0.5, and Radius is half of it.
  EXPECT_EQ(box.Width(), 4.0);
  EXPECT_EQ(box.Radius(), 2.0);
  EXPECT_TRUE(RQTest::Same(box.Midpoint(), Vector2D(1, 0.25)));
  EXPECT_TRUE(RQTest::Same(box.ClampPoint(Vector2D(7, -7)), Vector2D(3, 0)));
  // Interval products summed over the axes: [-1, 3] from U plus [-1, 1] from V.
  Interval const dot = box.DotProduct(IntervalVector2D(1, 1, -2, 2));
  EXPECT_EQ(dot.Min(), -2.0);
  EXPECT_EQ(dot.Max(), 4.0);
  IntervalVector2D lo, hi;
  box.Split(0, 1.0, lo, hi);
  EXPECT_EQ(lo.U().Max(), 1.0);
  EXPECT_EQ(hi.U().Min(), 1.0);
  EXPECT_EQ(hi.V().Max(), 0.5);
  EXPECT_TRUE(box.ContainsIntervalVector2D(IntervalVector2D(0, 1, 0, 0.5)));
  EXPECT_FALSE(box.ContainsIntervalVector2D(IntervalVector2D(0, 1, 0, 0.6)));
  EXPECT_TRUE(box.ContainsPoint(Vector2D(3, 0.5)));
  EXPECT_FALSE(IntervalVector2D::Invalid().Valid());
  // A box built from one point has zero width and is valid, so uniting can start from it.
  IntervalVector2D grown(Vector2D(1, 1));
  grown.Unite(Vector2D(0, 3));
  EXPECT_TRUE(RQTest::Same(grown.Min(), Vector2D(0, 1)));
  EXPECT_TRUE(RQTest::Same(grown.Max(), Vector2D(1, 3)));
}

TEST(IntervalVector2D, Text)
{
  // Numbers carry seven significant digits with trailing zeros kept, which is why 0.5 shows one
  // decimal more than 1.
  EXPECT_STREQ(IntervalVector2D(0, 1, -2, 0.5).ToCharString().ConstData(),
               "[0.000000, 1.000000] x [-2.000000, 0.5000000]");
}
