// B-spline surface splitting, joining, relimiting (also across the seam of periodic
// directions), reversal, exact copies and isoparameter curves: counts, knots and limits
// of the results, the shape compared with the source at sample parameters, the refusals
// with their texts, and the split and change events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineSurfaceEditTestTools.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"

using namespace RQ;
using namespace RQTest;

namespace
{

double const Pi = 3.14159265358979323846;

// The nine points (x, y, w) of the rational quadratic unit circle over [0, 2 pi], whose
// knots are CircleKnots.
struct CirclePoint
{
  // w is kept apart from x and y here; the surfaces built below store the coordinates already
  // multiplied by it.
  double x, y, w;
};
// The index is not checked and must lie in 0 to 8. Points 0 and 8 are equal, which closes the
// circle and lets the surfaces built from it be periodic.
CirclePoint Circle(int i)
{
  // The weight cos(45 degrees) of the corner points makes each quarter an exact arc. Halfway
  // through the first quarter x = (0.25 + 0.5 h) / (0.5 + 0.5 h) = 0.6036 / 0.8536 = 0.7071, as on
  // the unit circle.
  static double const h = std::sqrt(0.5);
  static CirclePoint const points[9] = {{1, 0, 1}, {1, 1, h},   {0, 1, 1},  {-1, 1, h}, {-1, 0, 1},
                                        {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  return points[i];
}
// Twelve knots fit nine points of degree 2, as 9 + 2 + 1 = 12. The inner knots are double, one for
// each join of two quarter arcs, and the triple ends clamp the curve to its end points.
std::vector<double> const CircleKnots = {0,          0,          0,      Pi / 2, Pi / 2, Pi,
                                         Pi,         3 * Pi / 2, 3 * Pi / 2, 2 * Pi, 2 * Pi, 2 * Pi};

// The unit cylinder, periodic in u over [0, 2 pi], height v over [0, 1].
BSplineSurface* Cylinder()
{
  return MakeBSplineSurface(2, 1, CircleKnots, {0, 0, 1, 1},
                            [](int i, int j) {
                              CirclePoint const c = Circle(i);
                              // Homogeneous layout: the coordinates are multiplied by the weight,
                              // which comes last. In v the degree is 1 and j is 0 or 1, so j is
                              // the height itself.
                              return std::vector<double>{c.w * c.x, c.w * c.y, c.w * j, c.w};
                            },
                            4, true);
}

// The torus of radii 3 and 1, periodic in u and v over [0, 2 pi].
BSplineSurface* Torus()
{
  return MakeBSplineSurface(2, 2, CircleKnots, CircleKnots,
                            [](int i, int j) {
                              CirclePoint const a = Circle(i), b = Circle(j);
                              // The circle b is the section of the tube: b.x moves the radius
                              // between 2 and 4 and b.y is the height. For i = j = 1 the weight is
                              // 0.5 and the radius 4, so (2, 2, 0.5, 0.5) is stored, which is the
                              // point (4, 4, 1).
                              double const w = a.w * b.w, radius = 3 + b.x;
                              return std::vector<double>{w * radius * a.x, w * radius * a.y, w * b.y, w};
                            },
                            4, true);
}

// Copies the line of control points with a fixed index in dir, running through the other
// direction. The values come as stored, weights included and nothing divided, so two strings
// compare equal only if their numbers do. The index is not checked.
std::vector<double> String(BSpline const& s, int index, short dir)
{
  std::vector<double> values;
  for (int k = 0; k < s.numControlPoints[1 - dir]; ++k)
  {
    // The strides of the B-spline place the point, so the helper does not depend on which
    // direction runs fastest in the array.
    double const* p = s.controlPoints.Data() + (dir == 0 ? index * s.cpStride[0] + k * s.cpStride[1]
                                                         : k * s.cpStride[0] + index * s.cpStride[1]);
    values.insert(values.end(), p, p + s.numCoordinates);
  }
  return values;
}

// The bounds are passed on unchecked, since some tests need boxes of zero width or outside the
// surface.
IntervalVector2D Box(double u0, double u1, double v0, double v1)
{
  IntervalVector2D box;
  box.U() = Interval(u0, u1);
  box.V() = Interval(v0, v1);
  return box;
}

// Curve points against the surface along an isoparameter line over the curve's limits.
double MaxCurveDistance(Curve const* curve, BSplineSurface const* surface, short dir, double value)
{
  Interval limits;
  curve->Inquire_Limits(limits);
  double largest = 0.0;
  // Nine samples, both ends included: k = 0 gives the lower limit and k = 8 the upper one.
  for (int k = 0; k <= 8; ++k)
  {
    double const t = limits.Interpolate(k / 8.0);
    Vector3D p(0, 0, 0);
    EXPECT_EQ(curve->Evaluate(t, p), Error::No_errors);
    // dir names the parameter that is held at value. For dir 0 the curve parameter t is v,
    // otherwise it is u, so the curve must keep the parameterization of the surface.
    Vector3D const q = dir == 0 ? Point(surface, value, t) : Point(surface, t, value);
    largest = std::fmax(largest, p.Distance(q));
  }
  return largest;
}

} // namespace

// Split works in place: the surface shrinks to the part below the value and the part above comes
// back as a new surface that the caller owns. The test follows both parts, then joins them again
// and compares the result with a copy taken before the split.
TEST(BSplineSurfaceSplit, SplitKeepsTheLowerPartAndMakesTheUpper)
{
  struct Case
  {
    char const* name;
    int degreeV;
    std::vector<double> knotsU, knotsV;
    bool rational, bezier;
    double value;
    short dir;
    std::vector<double> first, second; // knots of dir
    int firstPoints, secondPoints;      // in dir
    // One event is expected for each knot insertion needed to bring the value to multiplicity
    // degree. The simple cubic knot needs 3 - 1 = 2, the quadratic value between knots 2 - 0 = 2.
    // In Bezier form a new breakpoint is one insertion and an existing one needs none.
    int changes;                        // of the knot insertions
  } const cases[] = {
    {"single-piece bicubic Bezier at u = 0.5", 3, {0, 1}, {0, 1}, false, true, 0.5, 0, {0, 0.5}, {0.5, 1}, 4, 4, 1},
    {"cubic at a simple interior knot", 3, CubicHalf, Cubic01, false, false, 0.5, 0, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5},
     {0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 4, 4, 2},
    {"rational quadratic v between knots", 2, CubicHalf, Quadratic02, true, false, 0.3, 1, {0, 0, 0, 0.3, 0.3, 0.3},
     {0.3, 0.3, 0.3, 1, 2, 2, 2}, 3, 4, 2},
    {"Bezier at a breakpoint in v", 2, {0, 1}, {0, 1, 2}, true, true, 1.0, 1, {0, 1}, {1, 2}, 3, 3, 0},
  };
  for (Case const& c : cases)
  {
    // In the Bezier rows the knot vectors hold plain breakpoints, in the others the full knots
    // with repeated ends.
    SurfaceHolder surface(MakeBSplineSurface(3, c.degreeV, c.knotsU, c.knotsV, WavyPoints(c.rational),
                                             c.rational ? 4 : 3, c.rational, c.bezier));
    // The copy must be taken before Split, which changes the surface itself; it is the reference
    // for the shape and for the untouched direction.
    SurfaceHolder before(surface->Copy(false));
    EventCounts events;
    EventTally::Watch(surface.surface, &events);
    BSplineSurface* upper = nullptr;
    ASSERT_EQ(surface->Split(c.value, c.dir, &upper), Error::No_errors) << c.name;
    // The holder takes over the new surface, which stays separate from the lower part until the
    // join below.
    SurfaceHolder second(upper);
    EXPECT_EQ(Knots(surface.data(), c.dir), c.first) << c.name;
    EXPECT_EQ(Knots(second.data(), c.dir), c.second) << c.name;
    EXPECT_EQ(surface.data().numControlPoints[c.dir], c.firstPoints) << c.name;
    EXPECT_EQ(second.data().numControlPoints[c.dir], c.secondPoints) << c.name;
    // Splitting one direction must leave the knots of the other as they were, which Join later
    // relies on.
    short const other = static_cast<short>(1 - c.dir);
    EXPECT_EQ(Knots(second.data(), other), Knots(before.data(), other)) << c.name;
    // Both parts must carry the same numbers along the common edge, compared exactly and not
    // within a tolerance, so that no gap opens between them.
    EXPECT_EQ(String(surface.data(), c.firstPoints - 1, c.dir), String(second.data(), 0, c.dir)) << c.name;
    EXPECT_EQ(second.data().bezierForm, c.bezier) << c.name;
    EXPECT_EQ(second.data().rational, c.rational) << c.name;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    EXPECT_EQ(second->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    // Each part is sampled over its own limits. These lie inside the limits of the source, so
    // equal parameters must give equal points.
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(surface.surface)), ShapeTolerance) << c.name;
    EXPECT_LT(MaxDistance(second.surface, before.surface, Limits(second.surface)), ShapeTolerance) << c.name;
    EXPECT_EQ(events.splits, 1) << c.name;
    EXPECT_EQ(events.changes, c.changes) << c.name;

    // The upper part joined back gives the shape again, the split value a knot of
    // multiplicity degree (once in Bezier form).
    EventCounts joined;
    // A fresh counter takes the events of the join, so that the one split event counted above does
    // not mix with them.
    EventTally::Watch(surface.surface, &joined);
    ASSERT_EQ(surface->Join(second.surface, c.dir), Error::No_errors) << c.name;
    EXPECT_EQ(Limits(surface.surface)[c.dir], Limits(before.surface)[c.dir]) << c.name;
    std::vector<double> const knots = Knots(surface.data(), c.dir);
    // Counting by exact equality works because the split value is expected unchanged in the knots.
    // The cubic row ends with 0.5 four times in one part and starts with it four times in the
    // other; joined, it stands there three times, which leaves 4 + 4 - 1 = 7 points.
    int const multiplicity = static_cast<int>(std::count(knots.begin(), knots.end(), c.value));
    EXPECT_EQ(multiplicity, c.bezier ? 1 : surface.data().degree[c.dir]) << c.name;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance) << c.name;
    EXPECT_EQ(joined.changes, 1) << c.name;
    EXPECT_EQ(joined.splits, 0) << c.name;
  }
}

// A refused split returns its code, sets the output to null and leaves knots and events alone.
// Values at a limit or closer to it than the tolerance give Interval_too_small without a message,
// values outside give Parameter_outofrange with one.
TEST(BSplineSurfaceSplit, SplitRefusals)
{
  SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(false), 3, false));
  EventCounts events;
  EventTally::Watch(surface.surface, &events);
  struct Case
  {
    double value;
    short dir;
    Error error;
    // An empty text means that nothing may be logged as an error.
    std::string message;
  } const cases[] = {
    {0.0, 0, Error::Interval_too_small, ""},
    {2.0 - 1e-13, 1, Error::Interval_too_small, ""},
    {2.5, 1, Error::Parameter_outofrange,
     "BSplineSurface::Split:  Parameter value outside primary interval in V!!\n"
     "\tInterval = [0.000000, 2.000000]\n\tValue = 2.500000\n"},
    {-0.5, 0, Error::Parameter_outofrange,
     "BSplineSurface::Split:  Parameter value outside primary interval in U!!\n"
     "\tInterval = [0.000000, 1.000000]\n\tValue = -0.500000\n"},
  };
  for (Case const& c : cases)
  {
    RecordingErrorHandler handler;
    // A non-null start value shows that Split clears its output on failure. It is an address of
    // another type and must not be dereferenced.
    BSplineSurface* second = reinterpret_cast<BSplineSurface*>(&handler);
    EXPECT_EQ(surface->Split(c.value, c.dir, &second), c.error) << c.value;
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(handler.Texts("error"), c.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.message});
  }
  // One surface serves all rows, so knots changed by any of the refusals would show here.
  EXPECT_EQ(Knots(surface.data(), 0), CubicHalf);
  EXPECT_EQ(Knots(surface.data(), 1), Quadratic02);
  EXPECT_EQ(events.changes + events.splits, 0);
}

// Join tests the two surfaces for agreement before it changes anything. As the rows expect one
// message each, a partner that differs in several ways also fixes which test comes first.
TEST(BSplineSurfaceSplit, JoinRefusesDifferentSurfaces)
{
  SurfaceHolder base(MakeBSplineSurface(3, 2, Cubic01, Quadratic02, WavyPoints(false), 3, false));
  struct Case
  {
    BSplineSurface* other;
    char const* message;
  };
  SurfaceHolder fewer(MakeBSplineSurface(3, 2, Cubic01, Quadratic02, WavyPoints(false), 2, false));
  // The rational partner keeps three values per point, so the test of the coordinate count passes
  // and the rational flag is what differs.
  SurfaceHolder rational(MakeBSplineSurface(3, 2, Cubic01, Quadratic02, WavyPoints(false), 3, true));
  // In Bezier form two quadratic pieces in v have 2 * 2 + 1 = 5 points, while the base has 4. The
  // widths differ too, yet the message about the Bezier flag is expected, so that test has to run
  // before the one on widths.
  SurfaceHolder bezier(MakeBSplineSurface(3, 2, {0, 1}, {0, 1, 2}, WavyPoints(false), 3, false, true));
  // Eight knots of degree 3 give 8 - 4 = 4 points in v, as many as the seven knots of degree 2 in
  // the base. The widths agree and the degree alone is refused.
  SurfaceHolder degree(MakeBSplineSurface(3, 3, Cubic01, {0, 0, 0, 0, 2, 2, 2, 2}, WavyPoints(false), 3, false));
  // Without the interior knot there are 6 - 3 = 3 points in v against 4 in the base. For a join in
  // u these rows of points would not match one to one.
  SurfaceHolder narrow(MakeBSplineSurface(3, 2, Cubic01, {0, 0, 0, 2, 2, 2}, WavyPoints(false), 3, false));
  // The rows borrow the pointers; the holders above keep the surfaces alive while the loop runs.
  Case const cases[] = {
    {fewer.surface, "Cannot join surfs with diff NumDepen!!\n"},
    {rational.surface, "Cannot join surfs with diff Rational flag!!\n"},
    {bezier.surface, "Cannot join surfs with diff Bezier flag!!\n"},
    {degree.surface, "Cannot join surfs with diff Degree!!\n"},
    {narrow.surface, "Cannot join surfs with diff CP widths!!\n"},
  };
  for (Case const& c : cases)
  {
    RecordingErrorHandler handler;
    EXPECT_EQ(base->Join(c.other, 0), Error::Invalid_entity) << c.message;
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.message});
    // A refused join must leave the base untouched, also because the next row uses it again.
    EXPECT_EQ(Knots(base.data(), 0), Cubic01);
    EXPECT_EQ(base.data().numControlPoints[0], 4);
  }
}

// Relimit cuts the surface to a box in place without changing its shape. The same cut is also made
// by Create_BSpline from an untouched copy, and both results must have the same knots. The second
// half covers the boxes that are refused.
TEST(BSplineSurfaceSplit, RelimitTrimsToTheBox)
{
  struct Case
  {
    char const* name;
    bool bezier;
    IntervalVector2D box;
  } const cases[] = {
    {"present limits", false, Box(0, 1, 0, 2)},
    {"inner box", false, Box(0.2, 0.7, 0.25, 1.0)},
    {"at the upper ends", false, Box(0.5, 1, 1.5, 2)},
    {"inner box of the Bezier form", true, Box(0.1, 0.6, 1.0, 1.75)},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(true), 4, true));
    if (c.bezier)
    {
      // This converts the surface in place, so it must come before the reference copy: both then
      // have the same form.
      ASSERT_EQ(surface->Use_BezierBasis(), Error::No_errors);
    }
    SurfaceHolder before(surface->Copy(false));
    ASSERT_EQ(surface->Relimit(c.box), Error::No_errors) << c.name;
    // The limits must equal the box exactly, as its bounds become the end knots.
    EXPECT_EQ(Limits(surface.surface).U(), c.box.U()) << c.name;
    EXPECT_EQ(Limits(surface.surface).V(), c.box.V()) << c.name;
    EXPECT_EQ(surface.data().bezierForm, c.bezier) << c.name;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, c.box), ShapeTolerance) << c.name;

    // The exact copy trimmed to the box is the same surface.
    BSplineSurface* copy = nullptr;
    // The outputs start at the wrong answers, true and 1, so the checks below fail if the call
    // does not write them. An exact copy reports no approximation and a deviation of 0 although a
    // tolerance of 0.1 was allowed.
    bool approximate = true;
    double deviation = 1;
    ASSERT_EQ(before->Create_BSpline(&c.box, 0.1, &copy, &approximate, &deviation), Error::No_errors) << c.name;
    SurfaceHolder copied(copy);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(deviation, 0.0);
    EXPECT_EQ(Knots(copied.data(), 0), Knots(surface.data(), 0)) << c.name;
    EXPECT_EQ(Knots(copied.data(), 1), Knots(surface.data(), 1)) << c.name;
    EXPECT_LT(MaxDistance(copied.surface, surface.surface, c.box), ShapeTolerance) << c.name;
  }

  SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(false), 3, false));
  EventCounts events;
  EventTally::Watch(surface.surface, &events);
  // A box beyond the limits is refused as out of range, a box of no width in either direction as
  // too small. The message shows the interval in both directions whichever one is at fault.
  struct Refusal
  {
    IntervalVector2D box;
    Error error;
    std::string message;
  } const refusals[] = {
    {Box(0, 1, 0, 2.5), Error::Parameter_outofrange,
     "BSplineSurface::Relimit:  Cannot relimit outside primary interval of non-periodic B-spline Surface!!\n"
     "\tPrimary = [0.000000, 1.000000] x [0.000000, 2.000000]\n"
     "\tNew = [0.000000, 1.000000] x [0.000000, 2.500000]\n"},
    {Box(1, 1, 0, 2), Error::Interval_too_small,
     "BSplineSurface::Relimit:  New interval too small!!\n"
     "\tOld = [0.000000, 1.000000] x [0.000000, 2.000000]\n"
     "\tNew = [1.000000, 1.000000] x [0.000000, 2.000000]\n"},
    {Box(0, 1, 0, 0), Error::Interval_too_small,
     "BSplineSurface::Relimit:  New interval too small!!\n"
     "\tOld = [0.000000, 1.000000] x [0.000000, 2.000000]\n"
     "\tNew = [0.000000, 1.000000] x [0.000000, 0.000000]\n"},
  };
  for (Refusal const& r : refusals)
  {
    RecordingErrorHandler handler;
    EXPECT_EQ(surface->Relimit(r.box), r.error) << r.message;
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{r.message});
    EXPECT_EQ(Knots(surface.data(), 0), CubicHalf);
    EXPECT_EQ(Knots(surface.data(), 1), Quadratic02);
  }
  // The refusals may not send events either, since nothing changed for a listener to follow.
  EXPECT_EQ(events.changes + events.splits, 0);

  RecordingErrorHandler handler;
  // The output starts non-null to show that a refused copy clears it.
  BSplineSurface* copy = reinterpret_cast<BSplineSurface*>(&handler);
  IntervalVector2D const beyond = Box(-1, 1, 0, 2);
  EXPECT_EQ(surface->Create_BSpline(&beyond, 0.0, &copy, nullptr, nullptr), Error::Parameter_outofrange);
  EXPECT_EQ(copy, nullptr);
  // A null box copies the whole surface, and the outputs for the approximation flag and the
  // deviation may be null.
  ASSERT_EQ(surface->Create_BSpline(nullptr, 0.0, &copy, nullptr, nullptr), Error::No_errors);
  SurfaceHolder whole(copy);
  EXPECT_EQ(Knots(whole.data(), 0), CubicHalf);
  EXPECT_LT(MaxDistance(whole.surface, surface.surface, Limits(surface.surface)), ShapeTolerance);
}

// In a periodic direction a box may leave the present limits as long as it spans no more than one
// period. The surface then starts at a new seam, and its limits are those of the box and not the
// values wrapped back into [0, 2 pi].
TEST(BSplineSurfaceSplit, RelimitAcrossThePeriodicSeam)
{
  struct Case
  {
    char const* name;
    // The rows hold factories because Relimit changes the surface, so each row needs a new one.
    BSplineSurface* (*make)();
    IntervalVector2D box;
  } const cases[] = {
    {"cylinder [0, 2 pi] to [-1, 1] in u", Cylinder, Box(-1, 1, 0, 1)},
    {"cylinder shifted by whole periods", Cylinder, Box(2 * Pi + 1, 2 * Pi + 3, 0.25, 0.5)},
    {"cylinder to one full period across the seam", Cylinder, Box(-2, 2 * Pi - 2, 0, 1)},
    {"torus outside in both directions", Torus, Box(-1, 1, -1, 1)},
    {"torus inside u, across the seam in v", Torus, Box(1, 2, 5, 7)},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(c.make());
    SurfaceHolder before(surface->Copy(false));
    // Guards the premise of the rows: without periodicity in u the boxes outside the limits would
    // be refused.
    ASSERT_TRUE(before->Inquire_Periodic(0, nullptr)) << c.name;
    ASSERT_EQ(surface->Relimit(c.box), Error::No_errors) << c.name;
    IntervalVector2D const limits = Limits(surface.surface);
    for (int d = 0; d < 2; ++d)
    {
      // A small tolerance is allowed, as bounds moved by whole periods of 2 pi pick up rounding
      // errors.
      EXPECT_NEAR(limits[d].Min(), c.box[d].Min(), 1e-12) << c.name;
      EXPECT_NEAR(limits[d].Max(), c.box[d].Max(), 1e-12) << c.name;
    }
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    // The source wraps the parameters of its periodic directions into its limits.
    EXPECT_LT(MaxDistance(surface.surface, before.surface, limits), 1e-12) << c.name;
  }

  SurfaceHolder cylinder(Cylinder());
  RecordingErrorHandler handler;
  // The box is 8 wide, more than the period of 6.283185, so no choice of seam can hold it.
  EXPECT_EQ(cylinder->Relimit(Box(-1, 7, 0, 1)), Error::Parameter_outofrange);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{
              "BSplineSurface::Relimit_Periodic:  Cannot relimit to more than one period of periodic B-spline "
              "Surface!!\n\tPrimary = [0.000000, 6.283185] x [0.000000, 1.000000]\n"
              "\tNew = [-1.000000, 7.000000] x [0.000000, 1.000000]\n"});
  // Clears the first refusal from the log, so that the count of one below belongs to the next
  // call.
  handler.Forget();
  // Periodic in u only: v beyond its limits is refused after u has been rotated.
  EXPECT_EQ(cylinder->Relimit(Box(-1, 1, 0, 2)), Error::Parameter_outofrange);
  ASSERT_EQ(handler.Texts("error").size(), 1u);
  // Searching backwards from position 0 finds the text only at the very start. The intervals that
  // follow in the message are not compared.
  EXPECT_EQ(handler.Texts("error")[0].rfind("BSplineSurface::Relimit:  Cannot relimit outside primary interval of "
                                            "non-periodic B-spline Surface!!\n",
                                            0),
            0u);
}

// Reversal keeps the limits and maps a parameter t to min + max - t. The test compares the
// reversed surface with its source at mirrored parameters and then reverses again to get the
// original back.
TEST(BSplineSurfaceSplit, ReverseMirrorsOneDirection)
{
  struct Case
  {
    char const* name;
    bool bezier;
    short dir;
  } const cases[] = {
    {"standard form, u", false, 0},
    {"standard form, v", false, 1},
    {"Bezier form, v", true, 1},
  };
  for (Case const& c : cases)
  {
    // The knot 0.5 in v is not in the middle of [0, 2], so a mirrored vector differs from the
    // source: 0.5 becomes 1.5.
    SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, {0, 0, 0, 0.5, 2, 2, 2}, WavyPoints(true), 4, true));
    if (c.bezier)
    {
      ASSERT_EQ(surface->Use_BezierBasis(), Error::No_errors);
    }
    SurfaceHolder before(surface->Copy(false));
    EventCounts events;
    EventTally::Watch(surface.surface, &events);
    ASSERT_EQ(surface->Reverse(c.dir), Error::No_errors) << c.name;
    IntervalVector2D const limits = Limits(before.surface);
    EXPECT_EQ(Limits(surface.surface).U(), limits.U()) << c.name;
    EXPECT_EQ(Limits(surface.surface).V(), limits.V()) << c.name;
    short const dir = c.dir;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, limits,
                          [&](Vector2D const& uv) {
                            Vector2D mirrored = uv;
                            // For v in [0, 2] the sum is 2, so the sample at v = 0.5 is compared
                            // with the source at 1.5.
                            double const sum = limits[dir].Min() + limits[dir].Max();
                            if (dir == 0)
                              mirrored = Vector2D(sum - uv.U(), uv.V());
                            else
                              mirrored = Vector2D(uv.U(), sum - uv.V());
                            return mirrored;
                          }),
              ShapeTolerance)
      << c.name;
    EXPECT_GT(events.changes, 0) << c.name;

    ASSERT_EQ(surface->Reverse(c.dir), Error::No_errors) << c.name;
    std::vector<double> const knots = Knots(surface.data(), c.dir), original = Knots(before.data(), c.dir);
    ASSERT_EQ(knots.size(), original.size());
    // Two mirrorings of a knot may differ from it in the last digit, hence the tolerance. The
    // control points are merely put in reverse order twice and must come back exactly.
    for (std::size_t k = 0; k < knots.size(); ++k)
      EXPECT_NEAR(knots[k], original[k], 1e-15) << c.name;
    for (int i = 0; i < surface.data().numControlPoints[0]; ++i)
      EXPECT_EQ(String(surface.data(), i, 0), String(before.data(), i, 0)) << c.name;
  }
}

TEST(BSplineSurfaceIsoparameter, CurvesAlongTheSurface)
{
  // The bilinear patch over the unit square: the curve at v = c is the line between
  // S(0, c) and S(1, c), in Bezier form.
  SurfaceHolder bilinear(MakeBSplineSurface(1, 1, {0, 1}, {0, 1},
                                            [](int i, int j) {
                                              // These corners give S(u, v) = (u, v, u v). At v =
                                              // 0.25 the curve therefore runs from (0, 0.25, 0) to
                                              // (1, 0.25, 0.25).
                                              return std::vector<double>{double(i), double(j), double(i * j)};
                                            },
                                            3, false, true));
  Curve* line = nullptr;
  double deviation = 1.0;
  // The second argument is the direction whose parameter is held fixed, here v. The null range
  // asks for the whole length.
  ASSERT_EQ(bilinear->Internal_Create_CurveFromIsoparameter(0.25, 1, nullptr, 0.0, &line, &deviation),
            Error::No_errors);
  BSplineCurve* curve = static_cast<BSplineCurve*>(line);
  EXPECT_TRUE(curve->bsplineData.bezierForm);
  EXPECT_EQ(curve->bsplineData.degree[0], 1);
  EXPECT_EQ(curve->bsplineData.numControlPoints[0], 2);
  EXPECT_EQ(deviation, 0.0);
  Vector3D start, end;
  curve->Evaluate(0.0, start);
  curve->Evaluate(1.0, end);
  EXPECT_LT(start.Distance(Vector3D(0, 0.25, 0)), 1e-15);
  EXPECT_LT(end.Distance(Vector3D(1, 0.25, 0.25)), 1e-15);
  // The created curve belongs to the caller and is released by hand.
  curve->Delete();

  struct Case
  {
    char const* name;
    bool bezier;
    short dir;
    double value;
    // Decides whether the range or a null pointer is passed; rows without a range leave it at its
    // default.
    bool hasRange;
    Interval range;
    // A range picks whole pieces here and does not trim them. [1.2, 1.8] lies between the knots 1
    // and 2 and gives [1, 2]; [0.2, 0.9] touches the pieces on both sides of 0.5 and gives [0, 1].
    Interval limits; // of the curve
  } const cases[] = {
    {"u fixed, along v", false, 0, 0.3, false, Interval(), Interval(0, 2)},
    {"v fixed, along u", false, 1, 1.5, false, Interval(), Interval(0, 1)},
    {"v fixed at a knot", false, 1, 1.0, false, Interval(), Interval(0, 1)},
    {"a range inside one piece keeps the piece", false, 0, 0.7, true, Interval(1.2, 1.8), Interval(1, 2)},
    {"Bezier form, u fixed", true, 0, 0.3, false, Interval(), Interval(0, 2)},
    {"Bezier form, range over two pieces", true, 1, 0.6, true, Interval(0.2, 0.9), Interval(0, 1)},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(true), 4, true));
    if (c.bezier)
    {
      ASSERT_EQ(surface->Use_BezierBasis(), Error::No_errors);
    }
    Curve* made = nullptr;
    ASSERT_EQ(surface->Internal_Create_CurveFromIsoparameter(c.value, static_cast<unsigned char>(c.dir),
                                                             c.hasRange ? &c.range : nullptr, 0.0, &made, &deviation),
              Error::No_errors)
      << c.name;
    BSplineCurve* iso = static_cast<BSplineCurve*>(made);
    EXPECT_EQ(iso->bsplineData.bezierForm, c.bezier) << c.name;
    EXPECT_TRUE(iso->bsplineData.rational) << c.name;
    // The curve runs along the other direction and takes its degree: with u fixed it is the 2 of
    // v, with v fixed the 3 of u.
    EXPECT_EQ(iso->bsplineData.degree[0], surface.data().degree[1 - c.dir]) << c.name;
    Interval limits;
    iso->Inquire_Limits(limits);
    EXPECT_EQ(limits, c.limits) << c.name;
    EXPECT_LT(MaxCurveDistance(iso, surface.surface, c.dir, c.value), ShapeTolerance) << c.name;
    iso->Delete();
  }
}

// Fixed values and ranges may leave the limits of a periodic direction. Across the seam the curve
// gets just the range asked for, and a fixed u of 2 pi + 1 gives the curve at u = 1. The refusals
// follow in the second half.
TEST(BSplineSurfaceIsoparameter, PeriodicAndRefusedParameters)
{
  SurfaceHolder cylinder(Cylinder());
  struct Case
  {
    char const* name;
    short dir;
    double value;
    bool hasRange;
    Interval range;
    Interval limits;
  } const cases[] = {
    {"across the seam of u", 1, 0.5, true, Interval(-1, 1), Interval(-1, 1)},
    {"u wrapped into its period", 0, 2 * Pi + 1, false, Interval(), Interval(0, 1)},
  };
  for (Case const& c : cases)
  {
    Curve* made = nullptr;
    double deviation = 1.0;
    ASSERT_EQ(cylinder->Internal_Create_CurveFromIsoparameter(c.value, static_cast<unsigned char>(c.dir),
                                                              c.hasRange ? &c.range : nullptr, 0.0, &made, &deviation),
              Error::No_errors)
      << c.name;
    Interval limits;
    made->Inquire_Limits(limits);
    EXPECT_NEAR(limits.Min(), c.limits.Min(), 1e-12) << c.name;
    EXPECT_NEAR(limits.Max(), c.limits.Max(), 1e-12) << c.name;
    // The curve over [-1, 1] is compared at its own parameters, so the cylinder has to wrap the
    // negative ones itself.
    EXPECT_LT(MaxCurveDistance(made, cylinder.surface, c.dir, c.value), 1e-12) << c.name;
    made->Delete();
  }

  SurfaceHolder plain(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(false), 3, false));
  // All refusals return the same code, so the message is what tells the reasons apart: a fixed
  // value outside, a range with its ends reversed, a range outside, and a range of width 7 where
  // the period is 6.283185.
  struct Refusal
  {
    BSplineSurface* surface;
    short dir;
    double value;
    Interval range;
    bool hasRange;
    std::string message;
  } const refusals[] = {
    {plain.surface, 0, 1.5, Interval(), false,
     "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Isoparameter outside primary interval of non-periodic "
     "B-spline Surface!!\n\tPrimary = [0.000000, 1.000000]\n\ts = 1.500000\n"},
    {plain.surface, 0, 0.5, Interval(1.5, 0.5), true,
     "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Invalid sublimits (B-spline Surface)!!\n"
     "\tPrimary = [0.000000, 2.000000]\n\tDesired = [1.500000, 0.5000000]\n"},
    {plain.surface, 1, 0.5, Interval(-0.5, 0.5), true,
     "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Cannot create BSplineCurve with limits outside "
     "primary interval of non-periodic B-spline Surface!!\n\tPrimary = [0.000000, 1.000000]\n"
     "\tDesired = [-0.5000000, 0.5000000]\n"},
    {cylinder.surface, 1, 0.5, Interval(-1, 6), true,
     "BSplineSurface::Internal_Create_CurveFromIsoparameter:  Cannot create BSplineCurve spanning more than one "
     "period of periodic B-spline Surface!!\n\tPrimary = [0.000000, 6.283185]\n\tDesired = [-1.000000, 6.000000]\n"},
  };
  for (Refusal const& r : refusals)
  {
    RecordingErrorHandler handler;
    // A non-null start value again, to show that the refused call clears its output.
    Curve* made = reinterpret_cast<Curve*>(&handler);
    double deviation = 1.0;
    EXPECT_EQ(r.surface->Internal_Create_CurveFromIsoparameter(r.value, static_cast<unsigned char>(r.dir),
                                                               r.hasRange ? &r.range : nullptr, 0.0, &made, &deviation),
              Error::Parameter_outofrange)
      << r.message;
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{r.message});
  }
}
