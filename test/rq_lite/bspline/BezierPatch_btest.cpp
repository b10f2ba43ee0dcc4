// Tests of the Bezier patch operations: split and relimit keep the surface, derivative
// boxes (flat patch, bilinear twist), axes of flat and degenerate patches, plane
// projection, control-point strings, the explicit partial, and the separation of a patch
// and a curve piece along its normal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BezierStack.h"

using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::ExpectNear;

namespace
{

Vector3D At(BSplineInterval const* patch, double u, double v)
{
  Vector3D p;
  BezierPatch::Evaluate(patch, Vector2D(u, v), p);
  return p;
}

// A rational biquadratic x bilinear patch over [1, 3] x [0, 1] with a curved u direction.
RQTest::Owned<RQ::BSplineSurface> CurvedPatch()
{
  return RQTest::BezierSurface(2, 1, {1, 3}, {0, 1},
                               {0, 0, 0, 1, 1, 1, 0.5, 0.5, 2, 0, 0, 1, 0, 1, 1, 1, 0.5, 1, 1, 0.5, 2, 1, 0, 1},
                               4, true);
}

} // namespace

TEST(BezierPatch, SplitOfABilinearPatchAtAQuarter)
{
  auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  BezierStack stack(RQ::BSpline::TwoIndepVars, 2, 1, 1, 3, false);
  BSplineInterval* lower = stack.Inquire_Piece(0);
  BSplineInterval* upper = stack.Inquire_Piece(1);
  BezierPatch::Split(patch, 0.25, 0, lower, upper);
  EXPECT_EQ(Interval(lower->knotStart[0][0], lower->knotStart[0][1]), Interval(0, 0.25));
  EXPECT_EQ(Interval(upper->knotStart[1][0], upper->knotStart[1][1]), Interval(0, 1));
  // The lower patch's corner points at u = 1 of its own control net are the points at 0.25.
  double corner[3];
  lower->Inquire_ControlPoint(1, 0, corner);
  ExpectNear(Vector3D(corner[0], corner[1], corner[2]), At(patch, 0.25, 0), 1e-15);
  lower->Inquire_ControlPoint(1, 1, corner);
  ExpectNear(Vector3D(corner[0], corner[1], corner[2]), At(patch, 0.25, 1), 1e-15);
  ExpectNear(At(upper, 0.6, 0.3), At(patch, 0.6, 0.3), 1e-15);
}

TEST(BezierPatch, RelimitKeepsTheSurface)
{
  auto surface = CurvedPatch();
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  IntervalVector2D const boxes[] = {
    IntervalVector2D(Interval(1, 3), Interval(0, 1)),       // a copy
    IntervalVector2D(Interval(1.5, 2.5), Interval(0, 1)),   // two splits in u
    IntervalVector2D(Interval(1, 3), Interval(0.25, 1)),    // one in v
    IntervalVector2D(Interval(1, 2), Interval(0.25, 0.75)), // u high, v both
  };
  for (IntervalVector2D const& box : boxes)
  {
    BezierStack stack(RQ::BSpline::TwoIndepVars, 1, 2, 1, 4, true);
    BSplineInterval* out = stack.Inquire_Piece(0);
    BezierPatch::Relimit(patch, box, out, stack.Inquire_Scratch());
    EXPECT_EQ(Interval(out->knotStart[0][0], out->knotStart[0][1]), box.U());
    EXPECT_EQ(Interval(out->knotStart[1][0], out->knotStart[1][1]), box.V());
    for (double f : {0.0, 0.4, 1.0})
    {
      double const u = box.U().Interpolate(f), v = box.V().Interpolate(1.0 - f);
      ExpectNear(At(out, u, v), At(patch, u, v), 1e-12);
    }
  }
}

TEST(BezierPatch, DerivativeBoxes)
{
  // The bilinear twist patch (u, v, u v): the mixed partial is 1 in z and 0 elsewhere.
  auto bilinear = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  IntervalVector3D mixed;
  BezierPatch::Compute_MixedPartialsExtentBox(bilinear->bsplineData.Inquire_Interval(0, 0), mixed);
  EXPECT_EQ(mixed.X(), Interval(0, 0));
  EXPECT_EQ(mixed.Y(), Interval(0, 0));
  EXPECT_EQ(mixed.Z(), Interval(1, 1));
  // A patch in the plane z = 0: the u partial box is flat in z.
  auto flat = RQTest::BezierSurface(2, 1, {0, 2}, {0, 1}, {0, 0, 0, 1, 3, 0, 2, 0, 0, 0, 1, 0, 1, 2, 0, 2, 1, 0}, 3,
                                    false);
  IntervalVector3D su;
  BezierPatch::Compute_PartialsExtentBox(flat->bsplineData.Inquire_Interval(0, 0), 0, su);
  EXPECT_EQ(su.Z(), Interval(0, 0));
  // The boxes hold the partials of a curved rational patch along its boundary strings.
  auto surface = CurvedPatch();
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  IntervalVector3D boxU, boxV;
  BezierPatch::Compute_PartialsExtentBox(patch, 0, boxU);
  BezierPatch::Compute_PartialsExtentBox(patch, 1, boxV);
  for (double u : {1.0, 1.5, 2.2, 3.0})
    for (double v : {0.0, 1.0})
    {
      Vector3D p, pu, pv;
      BezierPatch::Evaluate_Partials(patch, Vector2D(u, v), p, pu, pv);
      EXPECT_TRUE(boxU.ContainsPoint(pu, 1e-12)) << u << " " << v;
      EXPECT_TRUE(boxV.ContainsPoint(pv, 1e-12)) << u << " " << v;
    }
}

TEST(BezierPatch, FindAxis)
{
  struct Case
  {
    std::vector<double> points;
    Vector3D a, b;
  } const cases[] = {
    // A flat rectangle aligned with x and y.
    {{0, 0, 0, 2, 0, 0, 0, 3, 0, 2, 3, 0}, Vector3D(1, 0, 0), Vector3D(0, 1, 0)},
    // A triangle whose v = 0 edge is one point: the net's u difference is taken from the
    // v = 1 edge only, still along x.
    {{0, 0, 0, 0, 0, 0, -1, 1, 0, 1, 1, 0}, Vector3D(1, 0, 0), Vector3D(0, 1, 0)},
    // A patch collapsed to a segment along x: no v direction in the net, so both axes
    // come from the partials at the middle (v has none either and stays 0).
    {{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, Vector3D(1, 0, 0), Vector3D(0, 0, 0)},
  };
  for (Case const& c : cases)
  {
    auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, c.points, 3, false);
    Vector3D a, b;
    BezierPatch::Find_Axis(surface->bsplineData.Inquire_Interval(0, 0), a, b);
    ExpectNear(a, c.a, 1e-15);
    ExpectNear(b, c.b, 1e-15);
  }
}

TEST(BezierPatch, ProjectionIntoAPlaneFrame)
{
  auto surface = CurvedPatch();
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  BezierStack stack(RQ::BSpline::TwoIndepVars, 0, 2, 1, 2, false);
  Vector3D const o(1, 2, 3), x(0, 0, 1), y(1, 0, 0);
  BezierPatch::Project_2D(patch, o, x, y, stack.Inquire_Scratch());
  // The projection is of the weighted offsets: its zeros are those of the true offsets.
  // A point of the patch projected is the projected patch divided by the weight there.
  double raw[4];
  BezierPatch::Evaluate_Raw(patch, 0, 0, Vector2D(2.0, 0.5), raw);
  Vector3D p = At(patch, 2.0, 0.5);
  p -= o;
  Vector3D q = At(stack.Inquire_Scratch(), 2.0, 0.5);
  EXPECT_NEAR(q.X() / raw[3], p.DotProduct(x), 1e-12);
  EXPECT_NEAR(q.Y() / raw[3], p.DotProduct(y), 1e-12);
}

TEST(BezierPatch, ControlPointStringsRoundTrip)
{
  auto surface = CurvedPatch();
  BSplineInterval* patch = surface->bsplineData.Inquire_Interval(0, 0);
  std::vector<double> const before(surface->bsplineData.controlPoints.Data(),
                                   surface->bsplineData.controlPoints.Data() + surface->bsplineData.controlPoints.Size());
  struct Case
  {
    int k;
    short d;
    int degree;
  } const cases[] = {{0, 0, 1}, {2, 0, 1}, {1, 1, 2}};
  for (Case const& c : cases)
  {
    BezierStack stack(RQ::BSpline::OneIndepVar, 0, c.degree, 0, 4, true);
    BSplineInterval* segment = stack.Inquire_Scratch();
    BezierPatch::Inquire_ControlPointString(patch, c.k, c.d, segment);
    // String k of direction 0 runs along v: its points are the patch's at u = k's column.
    if (c.d == 0 && c.k == 0)
    {
      Vector3D s;
      BezierSegment::Evaluate(segment, 0.5, s);
      ExpectNear(s, At(patch, 1.0, 0.5), 1e-15);
    }
    BezierPatch::Assign_ControlPointString(patch, c.k, c.d, segment);
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(surface->bsplineData.controlPoints[i], before[i]);
  }
}

TEST(BezierPatch, ExplicitPartialMatchesThePartial)
{
  auto surface = RQTest::BezierSurface(2, 1, {0, 2}, {0, 1}, {0, 0, 0, 1, 3, 1, 2, 0, 0, 0, 1, 0, 1, 2, 2, 2, 1, 0}, 3,
                                       false);
  BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  BezierStack stack(RQ::BSpline::TwoIndepVars, 0, 1, 1, 3, false);
  ASSERT_TRUE(BezierPatch::Compute_ExplicitPartial(patch, 0, false, stack.Inquire_Scratch()));
  for (double u : {0.0, 0.7, 2.0})
  {
    Vector3D p, pu, pv;
    BezierPatch::Evaluate_Partials(patch, Vector2D(u, 0.3), p, pu, pv);
    ExpectNear(At(stack.Inquire_Scratch(), u, 0.3), pu, 1e-12);
  }
}

TEST(BezierPatch, SeparatedAlongNormalOnlyBeyondTheGap)
{
  // The plane z = 0 over the unit square, and lines over it.
  auto flat = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false);
  // The same square with a corner of weight 0 (no hull to bound it).
  auto weightless = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0}, 4,
                                          true);
  struct Case
  {
    RQ::BSplineSurface const* surface;
    double z0, z1, gap;
    bool separated;
  } const cases[] = {
    {flat.get(), 0.01, 0.01, 0.009, true},    {flat.get(), 0.01, 0.01, 0.011, false},
    {flat.get(), -0.01, -0.02, 0.009, true},  {flat.get(), -0.01, 0.02, 0.0, false},
    {flat.get(), 0.0, 0.0, 0.0, false},       {weightless.get(), 0.5, 0.5, 0.1, false},
  };
  for (Case const& c : cases)
  {
    RQTest::Owned<RQ::BSplineCurve> line(RQTest::NewCurve(1, {0, 1}, {0.2, 0.3, c.z0, 0.9, 0.6, c.z1}, 3, false, true));
    EXPECT_EQ(BezierPatch::Separated_AlongNormal(c.surface->bsplineData.Inquire_Interval(0, 0),
                                                 line->bsplineData.Inquire_Interval(0), c.gap),
              c.separated)
      << c.z0 << " " << c.z1 << " " << c.gap;
  }

  // Random rational biquadratic patches and quadratic pieces near them: wherever the two
  // are found separated, no sampled pair of their points lies within the gap.
  std::mt19937 random(20270511);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), weight(0.3, 3.0), scale(-4.0, 0.0);
  int separated = 0;
  int const trials = 400;
  for (int trial = 0; trial < trials; ++trial)
  {
    double const bend = 0.5 * unit(random), size = std::pow(10.0, scale(random));
    std::vector<double> net;
    double low = RQ::Tolerance::Infinity, high = -RQ::Tolerance::Infinity;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
      {
        double const w = weight(random), x = 0.5 * i, y = 0.5 * j;
        double const z = bend * ((i == 1) + (j == 1)) + 0.05 * unit(random);
        low = std::min(low, z);
        high = std::max(high, z);
        net.insert(net.end(), {w * x, w * y, w * z, w});
      }
    auto patchSurface = RQTest::BezierSurface(2, 2, {0, 1}, {0, 1}, net, 4, true);
    // The piece's points about a size above or below the net's heights, or within them.
    std::vector<double> points;
    double const height = unit(random) > 0.0 ? high + size * unit(random) : low - size * unit(random);
    for (int k = 0; k < 3; ++k)
    {
      double const w = weight(random);
      points.insert(points.end(), {w * (0.5 + 0.6 * unit(random)), w * (0.5 + 0.6 * unit(random)),
                                   w * (height + size * unit(random)), w});
    }
    RQTest::Owned<RQ::BSplineCurve> pieceCurve(RQTest::NewCurve(2, {0, 1}, points, 4, true, true));
    BSplineInterval const* patch = patchSurface->bsplineData.Inquire_Interval(0, 0);
    BSplineInterval const* piece = pieceCurve->bsplineData.Inquire_Interval(0);
    double const gap = 0.5 * size * (1.0 + unit(random));
    if (!BezierPatch::Separated_AlongNormal(patch, piece, gap))
      continue;
    ++separated;
    double nearest = RQ::Tolerance::Infinity;
    for (int a = 0; a <= 40; ++a)
    {
      Vector3D c;
      BezierSegment::Evaluate(piece, a / 40.0, c);
      for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j)
          nearest = std::min(nearest, At(patch, i / 40.0, j / 40.0).Distance(c));
    }
    EXPECT_GT(nearest, gap) << "trial " << trial;
  }
  // Enough of the pairs lie apart for the check to mean something.
  EXPECT_GT(separated, trials / 10);
}
