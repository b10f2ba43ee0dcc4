// The shared extension machinery on bare B-spline data: linear and exact extension pieces
// of curves and surfaces, the fold, cross-direction and runaway checks, and the
// prediction of the limit that reaches a point or a box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BSplineCurveEditTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSplineExtender.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::MakeBSplineCurve;
using RQTest::Owned;
using RQTest::PointAt;

namespace
{

// A one-piece Bezier extension curve of this degree over [k0, k1] with the layout of the
// curve it extends.
CurvePtr NewPiece(BSplineCurve const* curve, int degree, double k0, double k1)
{
  BSplineCurve* piece = nullptr;
  // Two breakpoints make one piece with degree + 1 control points. EXPECT is used because the
  // ASSERT macros of GoogleTest can't be used in a function that returns a value.
  EXPECT_EQ(BSplineCurve::Create_Bezier(&piece, 2, degree, curve->bsplineData.numCoordinates,
                                        curve->bsplineData.rational, curve->parameterSpace),
            Error::No_errors);
  // The arguments are the knot index, the direction and then the value. The piece comes with no
  // useful geometry; the extender call in each test fills in its control points.
  piece->bsplineData.Assign_Knot(0, 0, k0);
  piece->bsplineData.Assign_Knot(1, 0, k1);
  // The CurvePtr takes over the piece, so callers never delete it.
  return CurvePtr(piece);
}

// Goes through the homogeneous form so that the layout of the points doesn't matter; j stays 0 for
// curves.
Vector3D Point3(BSpline const& spline, int i, int j = 0)
{
  Vector4D p;
  spline.Inquire_ControlPoint4D(i, j, p);
  return p.CreateVector3D();
}

// The cubic with control points (0,0,0), (1,2,0), (3,2,1), (4,0,1) over one clamped
// span [0, 2].
CurvePtr SpanTwoCubic()
{
  // The span is 2 long and not 1, so the end derivative is 3 / 2 times the last control leg and a
  // forgotten knot length would change the result.
  return MakeBSplineCurve(3, {0, 0, 0, 0, 2, 2, 2, 2}, {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1});
}

// The Bernstein cubic with these four points evaluated at any t (also outside [0, 1]).
Vector3D Cubic(std::vector<Vector3D> const& P, double t)
{
  // Outside [0, 1] some of these weights are negative, but they still sum to 1 and give the same
  // polynomial, which is what an exact extension has to follow.
  double const s = 1.0 - t;
  double const b[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
  Vector3D r(0, 0, 0);
  // The second term has factor 0, so this just adds P[k] scaled by b[k].
  for (int k = 0; k < 4; ++k)
    r += Vector3D::Combine(P[k], b[k], P[k], 0.0);
  return r;
}

// A Bezier-form surface of degree (1, 1) over [0, 1] x [0, m - 1] with control points
// (i, s) at xy[s][i] (z 0), i the u index.
Owned<BSplineSurface> BilinearStrips(std::vector<std::vector<Vector2D>> const& xy)
{
  // One breakpoint per strip puts strip s at v = s. With degree 1 in v, neighbouring strips bound
  // one patch, so at least two are needed.
  std::vector<double> breaksV;
  for (std::size_t s = 0; s < xy.size(); ++s)
    breaksV.push_back(static_cast<double>(s));
  std::vector<double> points;
  for (auto const& strip : xy)
    for (Vector2D const& p : strip)
      points.insert(points.end(), {p.U(), p.V(), 0.0});
  // The points are listed with the u index running fastest, which is the order the loops above
  // produce.
  return RQTest::BezierSurface(1, 1, {0, 1}, breaksV, points, 3, false);
}

// The one-piece extension surface of `surface` in u at the end over [1, k1], of degree
// (degreeU, the surface's v degree), with the surface's v breakpoints.
Owned<BSplineSurface> NewSurfacePiece(BSplineSurface const* surface, short dir, int degree, double k0, double k1)
{
  BSpline const& s = surface->bsplineData;
  // Turns 0 into 1 and 1 into 0, so dir must be one of these two.
  short const other = static_cast<short>(1 - dir);
  int breaks[2];
  breaks[dir] = 2;
  // Taking the knot count as the number of breakpoints holds only in Bezier form, where each
  // breakpoint is stored once. The surface passed in must have that form.
  breaks[other] = s.numKnots[other];
  int degrees[2];
  degrees[dir] = degree;
  degrees[other] = s.degree[other];
  BSplineSurface* piece = nullptr;
  EXPECT_EQ(BSplineSurface::Create_Bezier(&piece, breaks[0], breaks[1], degrees[0], degrees[1], s.numCoordinates,
                                          s.rational),
            Error::No_errors);
  piece->bsplineData.knots[dir][0] = k0;
  piece->bsplineData.knots[dir][1] = k1;
  // The kept direction has to match knot for knot, because each control strip of the surface is
  // continued by the strip with the same index in the piece.
  for (int k = 0; k < s.numKnots[other]; ++k)
    piece->bsplineData.knots[other][k] = s.knots[other][k];
  // The knots were written straight into the arrays, so both resets come after the last of them
  // and before the piece is used.
  piece->bsplineData.Reset_ParameterData();
  piece->bsplineData.Reset_Intervals();
  return Owned<BSplineSurface>(piece);
}

} // namespace

TEST(BSplineExtender, LinearPieceLeavesTheEndWithTheEndDerivative)
{
  CurvePtr const curve = SpanTwoCubic();
  BSpline const& s = curve->bsplineData;
  struct Case
  {
    // end is the curve's control point at the join and next is its neighbour inside the curve;
    // together they give the direction in which the piece leaves.
    bool atStart;
    double k0, k1;
    int end, next;
  } const cases[] = {{false, 2.0, 3.0, 3, 2}, {true, -1.0, 0.0, 0, 1}};
  for (Case const& c : cases)
  {
    CurvePtr const piece = NewPiece(curve.get(), 1, c.k0, c.k1);
    ASSERT_EQ(BSplineExtender::BSpline_Compute_Extension(&s, 0, c.atStart, &piece->bsplineData), Error::No_errors);
    // At the end P = (4, 0, 1) and its neighbour is (3, 2, 1), so the new point is (5.5, -3, 1).
    // At the start P is the origin and the neighbour (1, 2, 0), giving (-1.5, -3, 0).
    Vector3D const P = Point3(s, c.end);
    // e = 1 / 2 and p / pe = 3: the new point is P + (P - neighbour) 1.5.
    Vector3D const expected = Vector3D::Combine(P, 2.5, Point3(s, c.next), -1.5);
    // A piece in front of the curve meets it with its last point, a piece behind the curve with
    // its first.
    int const join = c.atStart ? 1 : 0;
    EXPECT_LT(Point3(piece->bsplineData, join).Distance(P), 1e-15) << c.atStart;
    EXPECT_LT(Point3(piece->bsplineData, 1 - join).Distance(expected), 1e-14) << c.atStart;
  }
}

TEST(BSplineExtender, ExactPieceContinuesTheEndPolynomial)
{
  std::vector<Vector3D> const P = {Vector3D(0, 0, 0), Vector3D(1, 2, 0), Vector3D(3, 2, 1), Vector3D(4, 0, 1)};
  CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1}, 3, false, true);
  struct Case
  {
    bool atStart;
    double k0, k1;
  } const cases[] = {{true, -1.0, 0.0}, {false, 1.0, 1.7}};
  for (Case const& c : cases)
  {
    // The piece has the curve's own degree 3, since a lower one could not carry the same cubic.
    CurvePtr const piece = NewPiece(curve.get(), 3, c.k0, c.k1);
    ASSERT_EQ(BSplineExtender::BSpline_Compute_Extrapolation(&curve->bsplineData, 0, c.atStart,
                                                             &piece->bsplineData),
              Error::No_errors);
    // Nine parameters including both ends: a cubic is fixed by four values, so agreement here
    // means the same polynomial, and the join is checked along the way.
    for (int k = 0; k <= 8; ++k)
    {
      double const t = c.k0 + (c.k1 - c.k0) * k / 8.0;
      EXPECT_LT(PointAt(piece.get(), t).Distance(Cubic(P, t)), 1e-12) << c.atStart << " t " << t;
    }
  }
}

TEST(BSplineExtender, ExactPieceOfARationalArcStaysOnTheCircle)
{
  CurvePtr const arc(RQTest::NewQuarterCircle());
  // The new piece covers half as much parameter again beyond the arc's end at 1.
  CurvePtr const piece = NewPiece(arc.get(), 2, 1.0, 1.5);
  ASSERT_EQ(BSplineExtender::BSpline_Compute_Extrapolation(&arc->bsplineData, 0, false, &piece->bsplineData),
            Error::No_errors);
  for (int k = 0; k <= 5; ++k)
  {
    // On the arc x w, y w and w are quadratics with (x w)^2 + (y w)^2 = w^2 for every parameter,
    // also outside the arc. Continuing all of them exactly, weight included, therefore keeps the
    // distance from the origin at 1.
    Vector3D const p = PointAt(piece.get(), 1.0 + 0.1 * k);
    EXPECT_NEAR(p.Magnitude(), 1.0, 1e-12) << k;
  }
  // The distance check alone would also pass for a piece that stood still at the join, so the far
  // end must have moved on to negative x.
  EXPECT_LT(PointAt(piece.get(), 1.5).X(), 0.0);
}

TEST(BSplineExtender, CurvePiecesThatFoldOrRunAwayAreRefused)
{
  struct Case
  {
    char const* what;
    std::vector<double> points;
    // Where the piece ends; it always starts at 1. With the end derivative (3, 0, 0) the straight
    // curves gain 3 units per unit of parameter: 400 gives 399 * 3 = 1197, which is refused, and
    // 300 gives 299 * 3 = 897, which is accepted. The coincident case has a zero derivative, so no
    // parameter length helps.
    double k1;
    Error expected;
  } const cases[] = {
      {"positive parameter length, 3-D length below SP", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 1.0 + 1e-12,
       Error::Unextendable_curve},
      {"coincident end control points", {0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 1, 0}, 2.0, Error::Unextendable_curve},
      {"beyond the model size", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 400.0, Error::Unextendable_curve},
      {"within the model size", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 300.0, Error::No_errors},
  };
  for (Case const& c : cases)
  {
    CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, c.points, 3, false, true);
    CurvePtr const piece = NewPiece(curve.get(), 1, 1.0, c.k1);
    EXPECT_EQ(BSplineExtender::BSpline_Compute_Extension(&curve->bsplineData, 0, false, &piece->bsplineData),
              c.expected)
        << c.what;
  }
}

TEST(BSplineExtender, ControlPointCheckMeasuresFromTheJoinRow)
{
  // This curve only supplies the layout for the piece. The check is called by itself on points set
  // by hand, without computing an extension.
  CurvePtr const curve = MakeBSplineCurve(1, {0, 1}, {0, 0, 0, 1, 0, 0}, 3, false, true);
  CurvePtr const piece = NewPiece(curve.get(), 1, -1.0, 0.0);
  // The piece lies before the start, so its join is point 1 and the new point is point 0. The two
  // distances, one unit above and one unit below the model size, bracket the limit.
  double const far[3] = {-Tolerance::ModelSize_ - 1.0, 0, 0};
  double const join[3] = {0, 0, 0};
  piece->bsplineData.Assign_ControlPoint(0, 0, far);
  piece->bsplineData.Assign_ControlPoint(1, 0, join);
  EXPECT_EQ(BSplineExtender::BSpline_Check_ExtensionControlPoints(0, true, &piece->bsplineData),
            Error::Unextendable_curve);
  double const near[3] = {-Tolerance::ModelSize_ + 1.0, 0, 0};
  // Only the new point is replaced and the join stays at the origin, so the changed result is due
  // to the distance alone.
  piece->bsplineData.Assign_ControlPoint(0, 0, near);
  EXPECT_EQ(BSplineExtender::BSpline_Check_ExtensionControlPoints(0, true, &piece->bsplineData),
            Error::No_errors);
}

TEST(BSplineExtender, RationalStripWithVanishingWeightIsRefused)
{
  // Weights 3 at the start and 1 next to it: over a parameter length of 2 the new weight
  // is 3 + (1 - 3) 2 = -1.
  CurvePtr const curve = MakeBSplineCurve(1, {0, 1}, {0, 0, 0, 3, 1, 0, 0, 1}, 4, true, true);
  CurvePtr const piece = NewPiece(curve.get(), 1, -2.0, 0.0);
  // This entry point works on one control strip and reports Invalid_weight, not the
  // Unextendable_curve that folds and excessive lengths give.
  EXPECT_EQ(BSplineExtender::BSpline_Compute_CPStripExtension(&curve->bsplineData, 0, 0, true,
                                                              &piece->bsplineData),
            Error::Invalid_weight);
}

TEST(BSplineExtender, SurfaceEndRowsOfPolesAndCorners)
{
  struct Case
  {
    char const* what;
    // The pieces extend u at its end, so the second point of each strip is on the end row, and the
    // leg from the first to the second gives that strip's direction. A strip of two equal points
    // has no direction. That is accepted on the first or last strip, but not between two others.
    std::vector<std::vector<Vector2D>> strips; // per v index: the points at u index 0, 1
    Error expected;
  } const cases[] = {
      {"end row collapsed to one point",
       {{Vector2D(0, 0), Vector2D(1, 0)}, {Vector2D(0, 1), Vector2D(1, 0)}, {Vector2D(0, 2), Vector2D(1, 0)}},
       Error::Unextendable_surface},
      {"first strip collapsed (a corner pole)",
       {{Vector2D(0, 0), Vector2D(0, 0)}, {Vector2D(0, 1), Vector2D(1, 1)}, {Vector2D(0, 2), Vector2D(1, 2)}},
       Error::No_errors},
      {"last strip collapsed (a corner pole)",
       {{Vector2D(0, 0), Vector2D(1, 0)}, {Vector2D(0, 1), Vector2D(1, 1)}, {Vector2D(0, 2), Vector2D(0, 2)}},
       Error::No_errors},
      {"middle strip collapsed",
       {{Vector2D(0, 0), Vector2D(1, 0)}, {Vector2D(1, 1), Vector2D(1, 1)}, {Vector2D(0, 2), Vector2D(1, 2)}},
       Error::Unextendable_surface},
      {"plain strips", {{Vector2D(0, 0), Vector2D(1, 0)}, {Vector2D(0, 1), Vector2D(1, 1)}}, Error::No_errors},
  };
  for (Case const& c : cases)
  {
    // The surface ends at u = 1, so a degree 1 piece over [1, 2] adds one leg as long as the last
    // one on every strip.
    Owned<BSplineSurface> const surface = BilinearStrips(c.strips);
    Owned<BSplineSurface> const piece = NewSurfacePiece(surface.get(), 0, 1, 1.0, 2.0);
    EXPECT_EQ(BSplineExtender::BSpline_Compute_Extension(&surface->bsplineData, 0, false, &piece->bsplineData),
              c.expected)
        << c.what;
  }
  // The collapsed end row passes the strip legs and fails across them.
  Owned<BSplineSurface> const pole = BilinearStrips(cases[0].strips);
  // Each strip here has a proper leg, but the legs meet in (1, 0) and cross: continued, they end
  // at (2, 0), (2, -1) and (2, -2), so y falls with v where the surface has it rising.
  Owned<BSplineSurface> const piece = NewSurfacePiece(pole.get(), 0, 1, 1.0, 2.0);
  // The result is dropped because the loop above has already checked that this shape is refused.
  // The call has to come before the fold check, which takes the piece as its input.
  BSplineExtender::BSpline_Compute_Extension(&pole->bsplineData, 0, false, &piece->bsplineData);
  EXPECT_FALSE(
      BSplineExtender::BSplineSurface_Check_FoldedExtension(&pole->bsplineData, 0, false, &piece->bsplineData));
}

TEST(BSplineExtender, SurfaceTooShortOrTooFarFailsWithTheSurfaceCode)
{
  std::vector<std::vector<Vector2D>> const strips = {{Vector2D(0, 0), Vector2D(1, 0)},
                                                     {Vector2D(0, 1), Vector2D(1, 1)}};
  // The legs are one unit long, so the piece is as long as its parameter range: 1e-12 in the first
  // run and twice the model size in the second. Both report the same surface code, so a caller
  // can't tell too short from too far.
  for (double const k1 : {1.0 + 1e-12, 1.0 + 2.0 * Tolerance::ModelSize_})
  {
    Owned<BSplineSurface> const surface = BilinearStrips(strips);
    Owned<BSplineSurface> const piece = NewSurfacePiece(surface.get(), 0, 1, 1.0, k1);
    EXPECT_EQ(BSplineExtender::BSpline_Compute_Extension(&surface->bsplineData, 0, false, &piece->bsplineData),
              Error::Unextendable_surface)
        << k1;
  }
}

TEST(BSplineExtender, ExactSurfacePieceContinuesEveryEndPatch)
{
  // S(u, v) = (u, v, u v) over [0, 1] x [0, 2] in two v pieces.
  std::vector<double> const points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 2, 0, 1, 2, 2};
  struct Case
  {
    short dir;
    bool atStart;
    // The new range in the extended direction; it must start or end exactly on the surface's limit
    // in that direction, which is 1 in u and 2 in v, or 0 at the start.
    double k0, k1;
  } const cases[] = {{0, false, 1.0, 1.5}, {0, true, -0.5, 0.0}, {1, false, 2.0, 2.5}, {1, true, -0.5, 0.0}};
  for (Case const& c : cases)
  {
    Owned<BSplineSurface> const surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1, 2}, points, 3, false);
    // Degree 1 is enough for an exact continuation, because u v is linear in u for fixed v and
    // linear in v for fixed u.
    Owned<BSplineSurface> const piece = NewSurfacePiece(surface.get(), c.dir, 1, c.k0, c.k1);
    ASSERT_EQ(BSplineExtender::BSpline_Compute_Extrapolation(&surface->bsplineData, c.dir, c.atStart,
                                                             &piece->bsplineData),
              Error::No_errors)
        << c.dir << c.atStart;
    // The limits are read from the piece itself, so they span the new range in one direction and
    // the full surface range in the other.
    IntervalVector2D box;
    piece->Inquire_Limits(box);
    for (double const a : {0.0, 0.3, 1.0})
      for (double const b : {0.0, 0.6, 1.0})
      {
        // When u is extended, b = 0.6 gives v = 1.2, inside the second v patch, so a piece that
        // continued only the first patch would fail.
        double const u = box[0].Min() + a * (box[0].Max() - box[0].Min());
        double const v = box[1].Min() + b * (box[1].Max() - box[1].Min());
        Vector3D p;
        piece->Evaluate(Vector2D(u, v), p);
        // x and y equal the parameters, so this tests the parametrization and not just the shape.
        // At (1.5, 2) the expected point is (1.5, 2, 3).
        EXPECT_LT(p.Distance(Vector3D(u, v, u * v)), 1e-12) << c.dir << c.atStart << " " << u << " " << v;
      }
  }
}

TEST(BSplineExtender, PredictionReachesThePointOrTheFarSlab)
{
  // A straight cubic from (0,0,0) to (3,0,0) over [0, 1]: end derivatives of length 3.
  CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 3, false, true);
  // Measured from the end (3, 0, 0) along the derivative (3, 0, 0), this point is (6 - 3) / 3 = 1
  // away in parameter, so the limit is 2.
  Vector3D const ahead(6, 0, 0);
  // Only the part along the end direction counts: going back from the origin along (-3, 0, 0)
  // takes 1 unit of parameter, giving -1, and the offset of 1 in y has no influence.
  Vector3D const behindStart(-3, 1, 0);
  Vector3D const behind(-5, 0, 0);
  // The far side is x = 5, so the limit is 1 + (5 - 3) * 3 / 9. Stopping at the near side x = 4
  // would not cover the box.
  IntervalVector3D const box(Interval(4, 5), Interval(-1, 1), Interval(-1, 1));
  struct Case
  {
    char const* what;
    Vector3D const* point;
    IntervalVector3D const* box;
    bool atStart;
    // A target that lies behind keeps the present limit, 1 at the end and 0 at the start; the
    // prediction never shortens the curve.
    double expected;
  } const cases[] = {
      {"point ahead of the end", &ahead, nullptr, false, 2.0},
      {"point ahead of the start", &behindStart, nullptr, true, -1.0},
      {"point behind the end", &behind, nullptr, false, 1.0},
      {"point behind the start", &ahead, nullptr, true, 0.0},
      {"box: its far slab", nullptr, &box, false, 1.0 + 6.0 / 9.0},
      {"the point wins over the box", &ahead, &box, false, 2.0},
  };
  for (Case const& c : cases)
  {
    // No case expects -99, so a call that succeeds without writing the limit would fail the
    // comparison.
    double limit = -99;
    EXPECT_EQ(BSplineExtender::BSpline_Predict_Extension(&curve->bsplineData, c.box, c.point, 0, c.atStart, &limit),
              Error::No_errors)
        << c.what;
    EXPECT_NEAR(limit, c.expected, 1e-14) << c.what;
  }
  // With neither a point nor a box there is nothing to reach, and on a curve with a usable end
  // direction that is an error.
  double limit = -99;
  EXPECT_EQ(BSplineExtender::BSpline_Predict_Extension(&curve->bsplineData, nullptr, nullptr, 0, false, &limit),
            Error::Invalid_specification);
}

TEST(BSplineExtender, PredictionAlongADegenerateLegKeepsTheLimit)
{
  // The last two control points coincide, so the end derivative is zero and no parameter length
  // would bring the curve nearer to the target.
  CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 0}, 3, false, true);
  Vector3D const ahead(6, 0, 0);
  double limit = -99;
  EXPECT_EQ(BSplineExtender::BSpline_Predict_Extension(&curve->bsplineData, nullptr, &ahead, 0, false, &limit),
            Error::No_errors);
  // Success is reported although the target isn't reached, and the limit is the curve's own end.
  // The caller has to compare limits to find out that no extension is possible.
  EXPECT_EQ(limit, 1.0);
  // Not even the missing target is noticed before the degenerate leg.
  EXPECT_EQ(BSplineExtender::BSpline_Predict_Extension(&curve->bsplineData, nullptr, nullptr, 0, false, &limit),
            Error::No_errors);
}

TEST(BSplineExtender, SurfacePredictionTakesTheFarthestStripOrTheNearestNextToAPole)
{
  // Strips along u at v = 0, 1, 2; the end row at u index 1 is x = 1, 2, 3.
  std::vector<std::vector<Vector2D>> const plain = {
      {Vector2D(0, 0), Vector2D(1, 0)}, {Vector2D(0, 1), Vector2D(2, 1)}, {Vector2D(0, 2), Vector2D(3, 2)}};
  // Same strips as above except the first, whose two points coincide and which therefore has no
  // direction to predict from.
  std::vector<std::vector<Vector2D>> const pole = {
      {Vector2D(0, 0), Vector2D(0, 0)}, {Vector2D(0, 1), Vector2D(2, 1)}, {Vector2D(0, 2), Vector2D(3, 2)}};
  Vector3D const target(6, 0, 0);
  // Strip s reaches x = 6 after (6 - E) / |T| with T = (E, 0, 0): 5, 2, 1 for E = 1, 2, 3.
  struct Case
  {
    std::vector<std::vector<Vector2D>> const* strips;
    // For plain strips the largest need, 5, is taken so that every strip reaches the target. Next
    // to the pole the collapsed strip drops out and the smaller of the remaining needs, 2 and 1,
    // is used.
    double expected;
  } const cases[] = {{&plain, 1.0 + 5.0}, {&pole, 1.0 + 1.0}};
  for (Case const& c : cases)
  {
    Owned<BSplineSurface> const surface = BilinearStrips(*c.strips);
    double limit = -99;
    // The target has y = 0 while two strips run at y = 1 and 2. The strips are parallel to x, so
    // this offset does not change the result.
    EXPECT_EQ(BSplineExtender::BSpline_Predict_Extension(&surface->bsplineData, nullptr, &target, 0, false, &limit),
              Error::No_errors);
    EXPECT_NEAR(limit, c.expected, 1e-14);
  }
}
