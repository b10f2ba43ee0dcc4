// 3-D boxes: lines through boxes with the parallel-axis tolerance, corner-based box
// distances, planes and half-spaces, transformed boxes, shadows along a direction, and
// text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "VectorTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"

using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector3D;

namespace
{

// Takes the bounds as a low and high pair per axis, not as two corners. Nothing is sorted, so a
// reversed pair gives an invalid box.
IntervalVector3D Box(double x0, double x1, double y0, double y1, double z0, double z1)
{
  return IntervalVector3D(Interval(x0, x1), Interval(y0, y1), Interval(z0, z1));
}

IntervalVector3D const unitBox = IntervalVector3D::Unit();

} // namespace

TEST(IntervalVector3D, LinesThroughTheBox)
{
  struct Case
  {
    char const* name;
    Vector3D o, d;
    double tol;
    bool ok;
    double lo, hi; // the range, when ok
  };
  // Each axis gives a range of t and the expected result is their overlap. "Misses after the
  // second axis" has [1, 2] from X, while 2 - 0.4 t lies in [0, 1] only for t in [2.5, 5]. "Misses
  // on the third axis" agrees on [1, 2] for X and Y, but Z needs t in [-50, -40]. With a negative
  // direction the far face gives the smaller t, so the two ends must be put in order.
  Case const cases[] = {
      {"parallel, 1e-12 outside a face, tol 1e-9", {-1, 1 + 1e-12, 0.5}, {1, 0, 0}, 1e-9, true, 1, 2},
      {"parallel, 1e-12 outside a face, no tol", {-1, 1 + 1e-12, 0.5}, {1, 0, 0}, 0.0, false, 0, 0},
      {"diagonal", {-1, -1, -1}, {1, 1, 1}, 0.0, true, 1, 2},
      {"negative direction", {2, 0.5, 0.5}, {-1, 0, 0}, 0.0, true, 1, 2},
      {"the whole line, behind the origin", {3, 0.5, 0.5}, {1, 0, 0}, 0.0, true, -3, -2},
      {"misses after the second axis", {-1, 2, 0.5}, {1, -0.4, 0}, 0.0, false, 0, 0},
      {"misses on the third axis", {-1, -1, 5}, {1, 1, 0.1}, 0.0, false, 0, 0},
      {"first axis parallel and outside", {2, 0.5, 0.5}, {0, 1, 0}, 0.0, false, 0, 0},
      {"parallel to two axes", {0.5, 0.5, -4}, {0, 0, 2}, 0.0, true, 2, 2.5},
      {"direction below Convergence counts as parallel", {0.5, 0.5, -4}, {1e-10, 0, 2}, 0.0, true, 2, 2.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The start value matches no expected range, so the checks below prove that a hit writes both
    // ends. After a miss the range is not looked at.
    Interval range(-7, -7);
    EXPECT_EQ(unitBox.Intersect_Ray(c.o, c.d, c.tol, range), c.ok);
    if (c.ok)
    {
      // The comparison allows only a few units in the last place, so the 1e-9 tolerance of the
      // first row may admit the line but must not widen its range.
      EXPECT_DOUBLE_EQ(range.Min(), c.lo);
      EXPECT_DOUBLE_EQ(range.Max(), c.hi);
    }
  }
  // With the first axis parallel the range starts unbounded and the later slabs cut it.
  Interval range;
  // Only Y limits this line: -3 + t lies in [0, 1] for t in [3, 4]. X and Z are parallel and
  // inside, so they must leave the range alone.
  EXPECT_TRUE(unitBox.Intersect_Ray(Vector3D(0.5, -3, 0.5), Vector3D(0, 1, 0), 0.0, range));
  EXPECT_EQ(range.Min(), 3.0);
  EXPECT_EQ(range.Max(), 4.0);
}

TEST(IntervalVector3D, Distances)
{
  struct Case
  {
    char const* name;
    IntervalVector3D b;
    double distance;
  };
  // The distance is measured from the corners of b to the unit box. "Overlapping" gives 0 because
  // the corner (0.5, 0.5, 0.2) of b lies inside. In the last row the corners have Y = -1 or 2,
  // each 1 outside, which together with the X gap of 1 makes sqrt(2).
  Case const cases[] = {
      {"touching along a face", Box(1, 2, 0, 1, 0, 1), 0.0},
      {"overlapping", Box(0.5, 2, -1, 0.5, 0.2, 0.3), 0.0},
      {"apart along the diagonal", Box(2, 3, 2, 3, 2, 3), std::sqrt(3.0)},
      {"below in X, the high X corners nearest", Box(-3, -2, 0.2, 0.4, 0.2, 0.4), 2.0},
      {"apart along X only, facing corner", Box(2, 3, 0.25, 0.75, 0, 1), 1.0},
      // No corner of b faces the box: the corner-based value exceeds the true gap of 1.
      {"apart along X only, wide in Y", Box(2, 3, -1, 2, 0, 1), std::sqrt(2.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(unitBox.Compute_MinimumDistance(c.b), c.distance);
  }
  EXPECT_EQ(unitBox.Compute_CoordMinimumDistance(Vector3D(0.5, 1, 0.2)), 0.0);
  // Per-axis gaps are combined as a Euclidean length: 1, 2 and 0 here, then 1, 2 and 2 in the next
  // check, which gives 3.
  EXPECT_DOUBLE_EQ(unitBox.Compute_CoordMinimumDistance(Vector3D(2, 3, 0.5)), std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(unitBox.Compute_CoordMinimumDistance(Vector3D(-1, -2, -2)), 3.0);
  // For the maximum each axis takes its farther bound: 0.75 in X, 0.5 in Y and 2 in Z.
  EXPECT_DOUBLE_EQ(unitBox.Compute_CoordMaximumDistance(Vector3D(0.25, 0.5, 2)), std::sqrt(0.5625 + 0.25 + 4.0));
  EXPECT_DOUBLE_EQ(unitBox.Compute_CoordMaximumDistance(Vector3D(0.5, 0.5, 0.5)), std::sqrt(0.75));
}

TEST(IntervalVector3D, PlanesAndHalfSpaces)
{
  Vector3D const n(1, -2, 0.5);
  // A positive component takes the low bound for the minimum and a negative one the high bound: 0
  // - 2 + 0 = -2. The maximum is the reverse, 1 + 0 + 0.5 = 1.5.
  Interval const slab = unitBox.SlabLimits(n);
  EXPECT_EQ(slab.Min(), -2.0);
  EXPECT_EQ(slab.Max(), 1.5);
  struct Case
  {
    double offset;
    bool plane, halfSpace;
  };
  // The plane meets the box when its offset lies in the closed slab [-2, 1.5]. The half-space is
  // the side where the dot product with n is at most the offset, so it meets the box from -2
  // upwards. At 1.6 the plane misses while the half-space holds the whole box.
  Case const cases[] = {
      {-2.1, false, false}, {-2.0, true, true}, {0.0, true, true}, {1.5, true, true}, {1.6, false, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.offset);
    RQ::UnparameterizedPlane const plane(n, c.offset);
    EXPECT_EQ(unitBox.Intersect_Plane(&plane), c.plane);
    EXPECT_EQ(unitBox.Intersect_HalfSpace(&plane), c.halfSpace);
  }
}

TEST(IntervalVector3D, TransformedBoxIsTheHullOfTheCorners)
{
  // A copy, since the transform changes the box in place and unitBox is shared by the tests.
  IntervalVector3D box = unitBox;
  // The angle is in degrees. The corner (1, 0) goes to (h, h), (0, 1) to (-h, h) and (1, 1) to (0,
  // 2h), and these set the new X and Y bounds.
  box.Apply_Transform(RQ::TransformMatrix::Rotation(45.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0)));
  double const h = std::sqrt(0.5);
  EXPECT_NEAR(box.X().Min(), -h, 1e-15);
  EXPECT_NEAR(box.X().Max(), h, 1e-15);
  EXPECT_NEAR(box.Y().Min(), 0.0, 1e-15);
  EXPECT_NEAR(box.Y().Max(), 2.0 * h, 1e-15);
  EXPECT_NEAR(box.Z().Min(), 0.0, 1e-15);
  EXPECT_NEAR(box.Z().Max(), 1.0, 1e-15);

  // Through a perspective matrix the corners are divided by w.
  RQ::TransformMatrix m = RQ::TransformMatrix::Identity();
  m[11] = 1.0; // w = z + 1
  // Z runs from 1 to 3, so w runs from 2 to 4. The largest X comes from the low Z corners, 2 / 2,
  // and the largest Z from the high ones, 3 / 4, so the hull needs corners from both ends.
  IntervalVector3D shifted = Box(0, 2, 0, 2, 1, 3);
  shifted.Apply_Transform(m);
  EXPECT_DOUBLE_EQ(shifted.X().Max(), 1.0); // (2, ., 1) / 2
  EXPECT_DOUBLE_EQ(shifted.Z().Min(), 0.5);
  EXPECT_DOUBLE_EQ(shifted.Z().Max(), 0.75);
}

TEST(IntervalVector3D, ShadowsAlongADirection)
{
  struct Case
  {
    char const* name;
    IntervalVector3D b;
    Vector3D v;
    bool overlap;
  };
  // Two boxes overlap here when sliding one along v can make it meet the other, so their
  // separation along v does not count. In the fourth row bringing Y back takes 3 to 4 steps of v,
  // which lowers Z by at most 0.4 and leaves it above 1. In the last row two steps back along (1,
  // 1, 1) put b on the unit box.
  Case const cases[] = {
      {"stacked along v", Box(0, 1, 0, 1, 5, 6), {0, 0, 1}, true},
      {"stacked along v, v mostly X", Box(5, 6, 0, 1, 0, 1), {1, 0, 0}, true},
      {"beside each other across v", Box(3, 4, 0, 1, 5, 6), {0, 0, 1}, false},
      {"beside each other, v mostly Y", Box(0, 1, 7, 8, 3, 4), {0, 2, 0.1}, false},
      {"diagonal shadow", Box(2, 3, 2, 3, 2, 3), {1, 1, 1}, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unitBox.ProjectionsOverlap(c.b, c.v), c.overlap);
  }
}

TEST(IntervalVector3D, MeasuresAndPerAxisOperations)
{
  IntervalVector3D const box = Box(0, 1, -1, 2, 2, 3);
  // The sides are 1, 3 and 1. Width is the longest side and Radius half of it, not half the
  // diagonal.
  EXPECT_EQ(box.Width(), 3.0);
  EXPECT_EQ(box.Radius(), 1.5);
  EXPECT_EQ(box.Volume(), 3.0);
  EXPECT_EQ(box.SurfaceArea(), 2.0 * (3.0 + 3.0 + 1.0));
  EXPECT_TRUE(RQTest::Same(box.Midpoint(), Vector3D(0.5, 0.5, 2.5)));
  EXPECT_TRUE(RQTest::Same(box.Min(), Vector3D(0, -1, 2)));
  EXPECT_TRUE(RQTest::Same(box.ClampPoint(Vector3D(5, 0, -5)), Vector3D(1, 0, 2)));
  // The per-axis products are [0, 2], [-1, 2] and [-3, 0]; their sums are the limits -4 and 4.
  Interval const dot = box.DotProduct(Box(1, 2, 1, 1, -1, 0));
  EXPECT_EQ(dot.Min(), -4.0);
  EXPECT_EQ(dot.Max(), 4.0);
  EXPECT_TRUE(box.ContainsPoint(Vector3D(1, 2, 3)));
  EXPECT_FALSE(box.ContainsPoint(Vector3D(1, 2, 3.1)));
  EXPECT_TRUE(box.ContainsPoint(Vector3D(1, 2, 3.1), 0.2));
  EXPECT_TRUE(box.ContainsIntervalVector3D(Box(0, 1, 0, 1, 2, 2.5)));
  EXPECT_FALSE(box.ContainsIntervalVector3D(Box(0, 1.1, 0, 1, 2, 2.5)));
  // The overhang of 0.1 equals the tolerance and is still accepted.
  EXPECT_TRUE(box.ContainsIntervalVector3D(Box(0, 1.1, 0, 1, 2, 2.5), 0.1));
  EXPECT_TRUE(box.Overlap(Box(1, 5, 2, 5, 3, 5))); // touching at a corner
  EXPECT_FALSE(box.Overlap(Box(1, 5, 2, 5, 3.5, 5)));

  IntervalVector3D lo, hi;
  // Cuts axis 1, which is Y, at 0. The other axes carry over to both halves.
  box.Split(1, 0.0, lo, hi);
  EXPECT_EQ(lo.Y().Max(), 0.0);
  EXPECT_EQ(hi.Y().Min(), 0.0);
  EXPECT_EQ(lo.Z().Max(), 3.0);

  IntervalVector3D grown(Vector3D(1, 2, 3));
  // Unite returns the box itself, so the second call extends the same object. The first call
  // leaves (0, 2, 3) to (1, 5, 3), and the point (0, 0, 4) then lowers Y to 0 and raises Z to 4.
  grown.Unite(Vector3D(0, 5, 3)).Unite(Box(0, 0, 0, 0, 4, 4));
  EXPECT_TRUE(RQTest::Same(grown.Min(), Vector3D(0, 0, 3)));
  EXPECT_TRUE(RQTest::Same(grown.Max(), Vector3D(1, 5, 4)));
  IntervalVector3D corners(Vector3D(1, 2, 3), Vector3D(0, 0, 0)); // not sorted
  EXPECT_FALSE(corners.Valid());
  IntervalVector3D const flat(RQ::IntervalVector2D(0, 1, 2, 3), 7.0);
  EXPECT_EQ(flat.Z().Min(), 7.0);
  EXPECT_EQ(flat.Z().Max(), 7.0);
  // The reinterpretation below needs this layout: six doubles, a low and high pair for each axis,
  // with no padding.
  EXPECT_EQ(sizeof(IntervalVector3D), 6 * sizeof(double));
  double raw[6] = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(IntervalVector3D::ReinterpretArrayOf3Intervals(reinterpret_cast<Interval*>(raw))->Z().Max(), 5.0);
}

TEST(IntervalVector3D, Text)
{
  // One line per axis, each led by a tab, and no newline after the last.
  EXPECT_STREQ(Box(0, 1, -1, 2, 2, 3).ToCharString().ConstData(),
               "\tX = [0.000000, 1.000000]\n\tY = [-1.000000, 2.000000]\n\tZ = [2.000000, 3.000000]");
}

// The distance from a point to the box, computed inline, is the one of the plain per-axis
// loop with branches (kept here as the reference), bit for bit: a seeded table of points
// inside, outside, on the bounds and on their extensions, and NaN coordinates (0 gap), on
// boxes of every width including flat ones.
TEST(IntervalVector3D, MinimumDistanceMatchesThePlainLoop)
{
  auto reference = [](RQ::IntervalVector3D const& box, Vector3D const& p) {
    double sum = 0.0;
    for (int k = 0; k < 3; k++)
    {
      // Both comparisons are false for NaN, so such a coordinate keeps this zero gap and adds
      // nothing to the sum.
      double gap = 0.0;
      if (p[k] > box[k].Max())
        gap = p[k] - box[k].Max();
      else if (p[k] < box[k].Min())
        gap = box[k].Min() - p[k];
      sum += gap * gap;
    }
    return std::sqrt(sum);
  };
  // The seed is fixed so that a failing trial can be repeated with the same standard library.
  std::mt19937 random(5303);
  std::uniform_real_distribution<double> value(-3.0, 3.0), width(0.0, 2.0);
  double const nan = std::numeric_limits<double>::quiet_NaN();
  for (int trial = 0; trial < 4000; ++trial)
  {
    SCOPED_TRACE(trial);
    Interval axes[3];
    for (Interval& axis : axes)
    {
      double const low = value(random);
      // Every seventh trial makes all three axes flat.
      axis = Interval(low, low + (trial % 7 == 0 ? 0.0 : width(random)));
    }
    RQ::IntervalVector3D const box(axes[0], axes[1], axes[2]);
    Vector3D p(value(random), value(random), value(random));
    int const axis = trial % 3;
    // The remainders by 3, 5 and 7 have no common factor, so every 105 trials go through each
    // pairing of axis, special coordinate and flat box. Remainders 0 and 4 keep the random point.
    // Setting one coordinate to a bound does not put the point on the box, as the other two stay
    // random.
    switch (trial % 5)
    {
    case 1:
      p[axis] = axes[axis].Min();
      break;
    case 2:
      p[axis] = axes[axis].Max();
      break;
    case 3:
      p[axis] = nan;
      break;
    default:
      break;
    }
    double const fast = box.Compute_CoordMinimumDistance(p), plain = reference(box, p);
    // Comparing bytes is stricter than ==, which would take -0.0 for 0.0 and would reject two
    // equal NaNs.
    EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << fast << " " << plain;
  }
}
