// Tests of the continuity conditioner: the joint walks (inquiry, smoothing, knot
// rescaling) with their C1 flags and messages, the control polygon's bend, the joining of
// two curves, and the integrity check's bend and C1 steps that rest on them. Figures are
// worked out by hand from the end-derivative relation of Bezier pieces and checked
// against the curve's own evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "BSplineTestTools.h"
#include "rq/base/Array.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineConditioner.h"
#include "rq/bspline/BSplineCurve.h"

namespace
{

using RQ::Array;
using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::Error;
using RQ::Vector3D;
using RQ::Vector4D;
using RQTest::CurvePtr;
using RQTest::KnotsOf;
using RQTest::RecordingErrorHandler;

double const pi = 3.14159265358979323846;

Vector3D Along(Vector3D const& p, Vector3D const& d, double s)
{
  return Vector3D(p.X() + s * d.X(), p.Y() + s * d.Y(), p.Z() + s * d.Z());
}

// A cubic of two pieces, [0, joint] and [joint, end], meeting at a triple knot in the
// joint point B with neighbours A (before) and C (after); the end points are fixed. A
// parameter-space curve keeps x and y only.
CurvePtr TwoPieceCubic(double joint, double end, Vector3D const& A, Vector3D const& B, Vector3D const& C,
                       bool parameterSpace = false)
{
  std::vector<Vector3D> const points = {Vector3D(0, -1, 0), Vector3D(1, -1.5, 0), A, B, C,
                                        Along(C, Vector3D(1, 1, 0), 1.0), Along(C, Vector3D(2, 0, 0), 1.0)};
  std::vector<double> values;
  for (Vector3D const& p : points)
  {
    values.insert(values.end(), {p.X(), p.Y()});
    if (!parameterSpace)
      values.push_back(p.Z());
  }
  return CurvePtr(RQTest::NewCurve(3, {0, 0, 0, 0, joint, joint, joint, end, end, end, end}, values,
                                   parameterSpace ? 2 : 3, false, false, parameterSpace));
}

// The derivatives of the curve's two sides at parameter t.
void SideDerivatives(BSplineCurve const* curve, double t, Vector3D& left, Vector3D& right)
{
  Vector3D point;
  curve->Evaluate_Derivative(t, point, left);              // a boundary belongs to the lower piece
  curve->Evaluate_Derivative(t + 1e-12, point, right);
}

std::vector<double> ControlPoints(BSplineCurve const* curve)
{
  BSpline const& s = curve->bsplineData;
  return std::vector<double>(s.controlPoints.Data(),
                             s.controlPoints.Data() + s.numControlPoints[0] * s.numCoordinates);
}

// The joint B = (3, 1, 0) with left derivative u = (0.6, 0.8, 0) on [0, 3], and a right
// derivative `ratio` times as long, turned by `angle` degrees about z, on [3, 4].
CurvePtr JointCurve(double ratio, double angle)
{
  double const a = angle * pi / 180.0;
  Vector3D const u(0.6, 0.8, 0.0);
  Vector3D const turned(u.X() * std::cos(a) - u.Y() * std::sin(a), u.X() * std::sin(a) + u.Y() * std::cos(a), 0);
  Vector3D const B(3, 1, 0);
  return TwoPieceCubic(3, 4, Along(B, u, -1.0), B, Along(B, turned, ratio / 3.0));
}

TEST(BSplineConditioner, WithoutJointsEveryWalkSetsTheC1FlagAndTheNextCallReturnsAtOnce)
{
  // Interior knots below full multiplicity are no joints, whatever the polygon does.
  CurvePtr curve = RQTest::MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1},
                                            {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 3, 0, 4, 0, 0, 5, 1, 0});
  BSpline& spline = curve->bsplineData;
  enum Walk { Inquire, Smooth, Rescale };
  for (Walk walk : {Inquire, Smooth, Rescale})
  {
    SCOPED_TRACE(walk);
    spline.Assign_Knot(0, 0, 0.0); // drops the flag
    ASSERT_FALSE(spline.Get_C1Flag(0));
    RecordingErrorHandler log;
    for (int call = 0; call < 2; ++call)
    {
      int count = 7;
      double angle = 7, move = 7;
      bool failed = true, changed = true;
      Array<double> list;
      list.Append(42.0);
      if (walk == Inquire)
      {
        EXPECT_EQ(spline.Inquire_C1Discontinuities(0, 0.0, &list, nullptr, &angle), Error::No_errors);
        EXPECT_EQ(list.Size(), 0);
      }
      else if (walk == Smooth)
      {
        EXPECT_EQ(spline.Smooth_G1Discontinuities(0, 5.0, &count, &angle, &move, &failed), Error::No_errors);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(move, 0.0);
        EXPECT_FALSE(failed);
      }
      else
      {
        EXPECT_EQ(spline.Make_C1KnotVector(0, &changed, &failed), Error::No_errors);
        EXPECT_FALSE(changed);
        EXPECT_FALSE(failed);
      }
      if (walk != Rescale)
      {
        EXPECT_EQ(angle, 0.0);
      }
      EXPECT_TRUE(spline.Get_C1Flag(0));
    }
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(BSplineConditioner, ASetC1FlagStopsTheWalksUntilTheDataChanges)
{
  // A smooth joint: the inquiry finds nothing and sets the flag. A corner written past
  // the B-spline's edits is then not seen; assigned properly, it is.
  Vector3D const B(3, 1, 0), u(0.6, 0.8, 0);
  CurvePtr curve = TwoPieceCubic(3, 4, Along(B, u, -1.0), B, Along(B, u, 1.0 / 3.0));
  BSpline& spline = curve->bsplineData;
  int count = -1;
  spline.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(spline.Get_C1Flag(0));

  double const corner[3] = {3.0, 2.5, 0.0};
  for (int k = 0; k < 3; ++k)
    spline.controlPoints[4 * 3 + k] = corner[k]; // control point C, no reset
  spline.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
  EXPECT_EQ(count, 0);
  bool changed = true, failed = true;
  spline.Make_C1KnotVector(0, &changed, &failed);
  EXPECT_FALSE(changed);
  EXPECT_FALSE(failed);

  spline.Assign_ControlPoint(4, 0, corner);
  EXPECT_FALSE(spline.Get_C1Flag(0));
  spline.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(spline.Get_C1Flag(0));
}

TEST(BSplineConditioner, SmoothingMovesTheJointPointOfASmallLengthJumpOnly)
{
  struct Case
  {
    char const* name;
    double ratio, angle, tolerance;
    int count;
    bool failed;
    double move;
  };
  // With h_L = 3 and h_R = 1 the C1 joint point lies at A + 0.75 (C - A).
  Case const cases[] = {
    {"5 % longer on the right", 1.05, 0, 5, 1, false, 0.0125},
    {"5 % shorter on the right", 0.95, 0, 5, 1, false, 0.0125},
    {"20 % longer on the right", 1.2, 0, 5, 0, true, 0},
    {"10 degree break, tolerance 5", 1, 10, 5, 0, true, 0},
    {"10 degree break, tolerance 15", 1, 10, 15, 1, false, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvePtr curve = JointCurve(c.ratio, c.angle);
    std::vector<double> const before = ControlPoints(curve.get());
    RecordingErrorHandler log;
    int count = -1;
    double angle = -1, move = -1;
    bool failed = !c.failed;
    EXPECT_EQ(curve->bsplineData.Smooth_G1Discontinuities(0, c.tolerance, &count, &angle, &move, &failed),
              Error::No_errors);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(curve->bsplineData.Get_C1Flag(0), !c.failed);
    EXPECT_TRUE(log.Messages().empty());
    if (c.failed)
    {
      EXPECT_EQ(ControlPoints(curve.get()), before);
      EXPECT_EQ(angle, 0.0);
      EXPECT_EQ(move, 0.0);
      continue;
    }
    EXPECT_NEAR(angle, c.angle, 1e-9);
    if (c.move >= 0)
    {
      EXPECT_NEAR(move, c.move, 1e-12);
    }
    Vector3D left, right;
    SideDerivatives(curve.get(), 3.0, left, right);
    EXPECT_LT(left.Distance(right), 1e-9);
    // Only the joint point moved.
    std::vector<double> const after = ControlPoints(curve.get());
    for (std::size_t k = 0; k < after.size(); ++k)
      if (k / 3 != 3)
      {
        EXPECT_EQ(after[k], before[k]) << k;
      }
    int again = -1;
    curve->bsplineData.Assign_Knot(0, 0, 0.0);
    curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &again, nullptr);
    EXPECT_EQ(again, 0);
  }
}

TEST(BSplineConditioner, KnotRescalingMakesParallelJointsC1)
{
  struct Case
  {
    char const* name;
    double joint, end, ratio;
    std::vector<double> knots;
    std::vector<std::string> info;
  };
  Case const cases[] = {
    // The right interval grows by the ratio 1.2; the range by 5 %, so it stays.
    {"20 % longer on the right", 3, 4, 1.2, {0, 0, 0, 0, 3, 3, 3, 4.2, 4.2, 4.2, 4.2}, {}},
    // [0, 1] and [1, 2] with the right side 1.5 times longer: [0, 2.5] grew by 25 % and
    // is remapped onto [0, 2], one unit per piece.
    {"50 % longer on the right, equal intervals", 1, 2, 1.5, {0, 0, 0, 0, 0.8, 0.8, 0.8, 2, 2, 2, 2},
     {"Rescaling B-spline Curve knot vector for stability!!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D const B(3, 1, 0), u(0.6, 0.8, 0);
    // Left derivative u, right one ratio times that.
    CurvePtr curve = TwoPieceCubic(c.joint, c.end, Along(B, u, -c.joint / 3.0), B,
                                   Along(B, u, c.ratio * (c.end - c.joint) / 3.0));
    Vector3D const start = RQTest::PointAt(curve.get(), 0), finish = RQTest::PointAt(curve.get(), c.end);
    int count = -1;
    bool failed = false;
    curve->bsplineData.Smooth_G1Discontinuities(0, 5.0, &count, nullptr, nullptr, &failed);
    EXPECT_TRUE(failed);

    RecordingErrorHandler log;
    bool changed = false;
    failed = true;
    EXPECT_EQ(curve->bsplineData.Make_C1KnotVector(0, &changed, &failed), Error::No_errors);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(curve->bsplineData.Get_C1Flag(0));
    std::vector<double> const knots = KnotsOf(curve.get());
    ASSERT_EQ(knots.size(), c.knots.size());
    for (std::size_t k = 0; k < knots.size(); ++k)
      EXPECT_NEAR(knots[k], c.knots[k], 1e-12) << k;
    EXPECT_EQ(log.Texts("info"), c.info);
    EXPECT_TRUE(log.Texts("warning").empty());
    // The same curve, now C1 at its joint.
    Vector3D left, right;
    SideDerivatives(curve.get(), knots[4], left, right);
    EXPECT_LT(left.Distance(right), 1e-8 * left.Magnitude());
    EXPECT_LT(RQTest::PointAt(curve.get(), knots.front()).Distance(start), 1e-12);
    EXPECT_LT(RQTest::PointAt(curve.get(), knots.back()).Distance(finish), 1e-12);
  }
}

TEST(BSplineConditioner, ASurfacesJointIsWalkedInEveryRow)
{
  // Linear in u; in v each of the two rows is a JointCurve profile (joint at v = 3) with
  // its own length ratio, the second lifted by 1 in z.
  struct Case
  {
    char const* name;
    double ratio0, ratio1;
    bool smoothed;       // smoothing removes the joint
    bool rescaled;       // knot rescaling removes it
    double move;         // the largest move of the smoothing
  };
  Case const cases[] = {
    {"5 % in the first row only", 1.05, 1.0, true, false, 0.0125},
    {"5 % in the second row only", 1.0, 1.05, true, false, 0.0125},
    {"20 % in both rows", 1.2, 1.2, false, true, 0},
    {"20 % and 30 %", 1.2, 1.3, false, false, 0},
  };
  enum Walk { Smooth, Rescale };
  for (Case const& c : cases)
    for (Walk walk : {Smooth, Rescale})
    {
      SCOPED_TRACE(std::string(c.name) + (walk == Smooth ? ", smoothing" : ", rescaling"));
      std::vector<double> const rows[2] = {ControlPoints(JointCurve(c.ratio0, 0).get()),
                                           ControlPoints(JointCurve(c.ratio1, 0).get())};
      std::vector<double> points;
      for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 2; ++i)
          points.insert(points.end(), {rows[i][3 * j], rows[i][3 * j + 1], rows[i][3 * j + 2] + i});
      BSpline surface(BSpline::TwoIndepVars, nullptr);
      RQTest::MakeSurface(surface, 1, 3, {0, 0, 1, 1}, KnotsOf(JointCurve(1, 0).get()), points, 3, false);
      int count = -1;
      surface.Inquire_C1Discontinuities(1, 0.0, nullptr, &count, nullptr);
      ASSERT_EQ(count, 1);

      bool failed = false;
      if (walk == Smooth)
      {
        double move = -1;
        int smoothed = -1;
        surface.Smooth_G1Discontinuities(1, 5.0, &smoothed, nullptr, &move, &failed);
        EXPECT_EQ(smoothed, c.smoothed ? 1 : 0);
        EXPECT_NEAR(move, c.move, 1e-12);
      }
      else
      {
        bool changed = false;
        surface.Make_C1KnotVector(1, &changed, &failed);
        EXPECT_TRUE(changed);
      }
      bool const removed = walk == Smooth ? c.smoothed : c.rescaled;
      EXPECT_EQ(failed, !removed);
      EXPECT_EQ(surface.Get_C1Flag(1), removed);
      surface.Assign_Knot(0, 0, 0.0); // drops the flags
      surface.Inquire_C1Discontinuities(1, 0.0, nullptr, &count, nullptr);
      EXPECT_EQ(count, removed ? 0 : 1);
    }
}

TEST(BSplineConditioner, KnotRescalingStopsAtAHugeVariationOfTheTangentLength)
{
  // Three cubic pieces on [0, 1], [1, 2], [2, 3]. Joint 1: left derivative length 1,
  // right 1.05 times that (rescaled). Joint 2: the left derivative is 1200 / 1.05 after
  // that rescaling, more than 1000 times the first joint's; the right one 1.1 times it.
  Vector3D const u(0.6, 0.8, 0), x(1, 0, 0), B1(3, 1, 0), B2(500, 5, 0);
  std::vector<Vector3D> const points = {Vector3D(0, 0, 0), Vector3D(1, -1, 0), Along(B1, u, -1.0 / 3.0), B1,
                                        Along(B1, u, 0.35), Along(B2, x, -400.0), B2, Along(B2, x, 440.0),
                                        Along(B2, Vector3D(1, 1, 0), 441.0), Along(B2, x, 442.0)};
  std::vector<double> values;
  for (Vector3D const& p : points)
    values.insert(values.end(), {p.X(), p.Y(), p.Z()});
  CurvePtr curve = RQTest::MakeBSplineCurve(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}, values);
  RecordingErrorHandler log;
  bool changed = false, failed = false;
  curve->bsplineData.Make_C1KnotVector(0, &changed, &failed);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(failed); // the second joint keeps its 10 % jump
  EXPECT_FALSE(curve->bsplineData.Get_C1Flag(0));
  EXPECT_EQ(log.Texts("warning"),
            (std::vector<std::string>{"BSplineConditioner::Make_C1KnotVector:  Significant cumulative variation of "
                                      "tangent magnitude (1.155000) in B-spline Curve in U!\n",
                                      "       :  Orig LHS avg magnitude = 1.000000, current LHS avg magnitude = "
                                      "1142.857143\n"}));
  EXPECT_TRUE(log.Texts("info").empty());
  // The second piece keeps the first joint's scale; the third is put back to its width.
  std::vector<double> const expected = {0, 0, 0, 0, 1, 1, 1, 2.05, 2.05, 2.05, 3.05, 3.05, 3.05, 3.05};
  std::vector<double> const knots = KnotsOf(curve.get());
  ASSERT_EQ(knots.size(), expected.size());
  for (std::size_t k = 0; k < knots.size(); ++k)
    EXPECT_NEAR(knots[k], expected[k], 1e-12) << k;
  Vector3D left, right;
  SideDerivatives(curve.get(), 1.0, left, right);
  EXPECT_LT(left.Distance(right), 1e-9);
}

TEST(BSplineConditioner, TheInquiryListsTheBreaksThatReachTheTolerance)
{
  struct Case
  {
    char const* name;
    double tolerance;
    std::vector<double> listed;
  };
  for (Case const& c : {Case{"tolerance 5", 5.0, {3.0}}, Case{"tolerance 15", 15.0, {}},
                        Case{"tolerance 0", 0.0, {3.0}}})
  {
    SCOPED_TRACE(c.name);
    CurvePtr curve = JointCurve(1.0, 10.0);
    Array<double> list;
    double angle = -1;
    EXPECT_EQ(curve->bsplineData.Inquire_C1Discontinuities(0, c.tolerance, &list, nullptr, &angle), Error::No_errors);
    EXPECT_EQ(std::vector<double>(list.begin(), list.end()), c.listed);
    EXPECT_NEAR(angle, 10.0, 1e-9);
    // A break below the tolerance is still found: the direction is not C1.
    EXPECT_FALSE(curve->bsplineData.Get_C1Flag(0));
    int count = -1;
    list.Append(1.5);
    curve->bsplineData.Inquire_C1Discontinuities(0, c.tolerance, &list, &count, nullptr);
    EXPECT_EQ(count, static_cast<int>(c.listed.size()));
    EXPECT_EQ(list.Size(), static_cast<int>(c.listed.size()) + 1); // untouched with a count
  }
}

TEST(BSplineConditioner, ParameterSpaceCurvesMeasureJointsAgainstTheirOwnSize)
{
  // A joint point 1e-8 off its C1 position, on a curve about 0.01 wide: within the
  // same-point tolerance (1e-6) in space, beyond a ten-millionth of the box in the
  // parameter plane.
  Vector3D const B(0.003, 0.001, 0), u(0.0006, 0.0008, 0);
  auto scaled = [](Vector3D const& p) { return Vector3D(p.X() / 1000.0, p.Y() / 1000.0, 0.0); };
  for (bool parameterSpace : {false, true})
  {
    SCOPED_TRACE(parameterSpace);
    CurvePtr curve = [&] {
      std::vector<Vector3D> const points = {Vector3D(0, -0.001, 0), Vector3D(0.001, -0.0015, 0), Along(B, u, -1.0),
                                            Along(B, Vector3D(-0.8, 0.6, 0), 1e-8), Along(B, u, 1.0 / 3.0),
                                            scaled(Vector3D(5, 2, 0)), scaled(Vector3D(7, 1, 0))};
      std::vector<double> values;
      for (Vector3D const& p : points)
      {
        values.insert(values.end(), {p.X(), p.Y()});
        if (!parameterSpace)
          values.push_back(0.0);
      }
      return CurvePtr(RQTest::NewCurve(3, {0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 4}, values, parameterSpace ? 2 : 3, false,
                                       false, parameterSpace));
    }();
    int count = -1;
    curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
    EXPECT_EQ(count, parameterSpace ? 1 : 0);
  }
}

TEST(BSplineConditioner, AOneSidedDegenerateJointIsRefused)
{
  // The left derivative vanishes: A coincides with B.
  Vector3D const B(3, 1, 0);
  CurvePtr curve = TwoPieceCubic(3, 4, B, B, Vector3D(3.5, 2, 0));
  std::vector<double> const knots = KnotsOf(curve.get());
  std::vector<double> const points = ControlPoints(curve.get());
  RecordingErrorHandler log;
  int count = -1;
  bool failed = false, changed = true;
  curve->bsplineData.Smooth_G1Discontinuities(0, 90.0, &count, nullptr, nullptr, &failed);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(failed);
  failed = false;
  EXPECT_EQ(curve->bsplineData.Make_C1KnotVector(0, &changed, &failed), Error::No_errors);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(curve->bsplineData.Get_C1Flag(0));
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "BSplineConditioner::Make_C1KnotVector:  One-sided interior singularity in B-spline Curve in U!\n"});
  EXPECT_EQ(KnotsOf(curve.get()), knots);
  EXPECT_EQ(ControlPoints(curve.get()), points);
  // The inquiry counts it, with no angle.
  int found = -1;
  double angle = -1;
  curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &found, &angle);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(angle, 0.0);
}

TEST(BSplineConditioner, ExtremeParameterRangesAreRescaledByPowersOfTen)
{
  struct Case
  {
    char const* name;
    double length, newLength;
    char const* inquiry;
    char const* rescaling;
  };
  // The control polygon is 3 long.
  Case const cases[] = {
    {"a million", 1e6, 1000,
     "BSplineConditioner::Inquire_C1Discontinuities:  B-spline Curve has extremely large parametric limits in "
     "U!\n\t- Parametric length = 1e+06\n\t- Approx arc length = 3\n",
     "BSplineConditioner::Make_C1KnotVector:  B-spline Curve has extremely large parametric limits in U - "
     "rescaling!\n\t- Parametric length = 1e+06\n\t- Approx arc length = 3\n\t- New parametric length = 1000\n"},
    {"three millionths", 3e-6, 3e-4,
     "BSplineConditioner::Inquire_C1Discontinuities:  B-spline Curve has extremely small parametric limits in "
     "U!\n\t- Parametric length = 3e-06\n\t- Approx arc length = 3\n",
     "BSplineConditioner::Make_C1KnotVector:  B-spline Curve has extremely small parametric limits in U - "
     "rescaling!\n\t- Parametric length = 3e-06\n\t- Approx arc length = 3\n\t- New parametric length = 0.0003\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double const lo = 2.0;
    CurvePtr curve = RQTest::MakeBSplineCurve(3, {lo, lo, lo, lo, lo + c.length, lo + c.length, lo + c.length, lo + c.length},
                                              {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0});
    RecordingErrorHandler log;
    Array<double> list;
    curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, &list, nullptr, nullptr);
    EXPECT_EQ(std::vector<double>(list.begin(), list.end()), std::vector<double>{lo});
    EXPECT_FALSE(curve->bsplineData.Get_C1Flag(0));
    bool changed = false, failed = true;
    curve->bsplineData.Make_C1KnotVector(0, &changed, &failed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(curve->bsplineData.Get_C1Flag(0));
    EXPECT_EQ(log.Texts("info"), (std::vector<std::string>{c.inquiry, c.rescaling}));
    RQ::Interval const limits = RQTest::LimitsOf(curve.get());
    EXPECT_EQ(limits.Min(), lo);
    EXPECT_NEAR(limits.Width(), c.newLength, 1e-6 * c.newLength);
    // Now an ordinary range: nothing more to report.
    curve->bsplineData.Assign_Knot(0, 0, lo);
    int count = -1;
    curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
    EXPECT_EQ(count, 0);
  }
}

TEST(BSplineConditioner, TheBendAngleIsTheLargestTurnOfTheControlPolygon)
{
  struct Case
  {
    char const* name;
    std::vector<double> points; // x, y, z per point; a quadratic Bezier-form chain
    double angle;
    int index;
  };
  Case const cases[] = {
    {"two points", {0, 0, 0, 1, 1, 0}, 0, -1},
    {"straight, three points", {0, 0, 0, 1, 1, 0, 2, 2, 0}, 0, 1},
    {"straight, five points", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}, 0, 1},
    {"right angle at the fourth point", {0, 0, 0, 1, 0, 0, 2, 0.1, 0, 3, 0.1, 0, 3, 1, 0}, 90, 3},
    {"a repeated point is skipped", {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0}, 0, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSpline spline(BSpline::OneIndepVar, nullptr);
    int const n = static_cast<int>(c.points.size()) / 3;
    // Standard form of degree n - 1 (one piece) for the given points.
    std::vector<double> knots(2 * n, 0.0);
    for (int k = n; k < 2 * n; ++k)
      knots[k] = 1.0;
    RQTest::MakeCurve(spline, n - 1, knots, c.points, 3, false, false);
    double angle = -1;
    int index = -2;
    EXPECT_EQ(BSplineConditioner::Inquire_MaxControlPolygonBendAngle(spline, 0, &angle, &index), Error::No_errors);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_EQ(index, c.index);
  }
}

TEST(BSplineConditioner, MutualC1TransformsTheMovedCurvesKnots)
{
  // Derivative lengths 2 at the first curve's end (on [0, 1]) and 4 at the second's start
  // (on [5, 6]).
  for (bool moveSecond : {true, false})
  {
    SCOPED_TRACE(moveSecond);
    CurvePtr first = RQTest::MakeBSplineCurve(2, {0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 0, 0, 2, 0, 0});
    CurvePtr second = RQTest::MakeBSplineCurve(2, {5, 5, 5, 6, 6, 6}, {2, 0, 0, 4, 0, 0, 5, 1, 0});
    std::vector<double> const firstKnots = KnotsOf(first.get()), secondKnots = KnotsOf(second.get());
    EXPECT_EQ(BSplineConditioner::Make_Mutually_C1(first->bsplineData, second->bsplineData, moveSecond),
              Error::No_errors);
    if (moveSecond)
    {
      EXPECT_EQ(KnotsOf(first.get()), firstKnots);
      EXPECT_EQ(KnotsOf(second.get()), (std::vector<double>{1, 1, 1, 3, 3, 3})); // 2 t + (1 - 2 * 5)
    }
    else
    {
      EXPECT_EQ(KnotsOf(first.get()), (std::vector<double>{4.5, 4.5, 4.5, 5, 5, 5})); // t / 2 + (5 - 1 / 2)
      EXPECT_EQ(KnotsOf(second.get()), secondKnots);
    }
    Vector3D point, endOfFirst, startOfSecond;
    first->Evaluate_Derivative(RQTest::LimitsOf(first.get()).Max(), point, endOfFirst);
    second->Evaluate_Derivative(RQTest::LimitsOf(second.get()).Min(), point, startOfSecond);
    EXPECT_NEAR(endOfFirst.Magnitude(), moveSecond ? 2.0 : 4.0, 1e-12);
    EXPECT_NEAR(startOfSecond.Magnitude(), endOfFirst.Magnitude(), 1e-12);
    EXPECT_EQ(RQTest::LimitsOf(first.get()).Max(), RQTest::LimitsOf(second.get()).Min());
  }
}

TEST(BSplineConditioner, MutualG0RescalesTheMovedCurvesWeightsFirst)
{
  // Rational quadratics: the first ends at (2, 0, 0) with weight 1, the second starts
  // at (2.1, 0, 0) with weight 2.
  for (bool moveSecond : {true, false})
  {
    SCOPED_TRACE(moveSecond);
    CurvePtr first = RQTest::MakeBSplineCurve(2, {0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 2, 2, 0, 2, 2, 0, 0, 1}, 4, true);
    CurvePtr second =
      RQTest::MakeBSplineCurve(2, {1, 1, 1, 2, 2, 2}, {4.2, 0, 0, 2, 4.5, 0.75, 0, 1.5, 3, 1, 0, 1}, 4, true);
    BSplineCurve* moved = moveSecond ? second.get() : first.get();
    BSplineCurve* fixed = moveSecond ? first.get() : second.get();
    double const t = 1.0; // the joint parameter of both
    std::vector<double> const before = ControlPoints(moved), fixedBefore = ControlPoints(fixed);
    Vector3D point, derivative;
    moved->Evaluate_Derivative(t, point, derivative);
    Vector3D const farEnd = RQTest::PointAt(moved, moveSecond ? 2.0 : 0.0);

    EXPECT_EQ(BSplineConditioner::Make_Mutually_G0(first->bsplineData, second->bsplineData, moveSecond),
              Error::No_errors);
    EXPECT_EQ(ControlPoints(fixed), fixedBefore);
    std::vector<double> const after = ControlPoints(moved);
    double const factor = moveSecond ? 0.5 : 2.0;
    // Every weight scaled, the joint point copied with the other curve's weight.
    for (int i = 0; i < 3; ++i)
      EXPECT_DOUBLE_EQ(after[4 * i + 3], factor * before[4 * i + 3]) << i;
    int const joint = moveSecond ? 0 : 2;
    int const other = moveSecond ? 2 : 0;
    for (int k = 0; k < 4; ++k)
      EXPECT_DOUBLE_EQ(after[4 * joint + k], fixedBefore[4 * other + k]) << k;
    // The curves meet, the moved curve keeps its derivative there and its far end.
    EXPECT_LT(RQTest::PointAt(first.get(), 1.0).Distance(RQTest::PointAt(second.get(), 1.0)), 1e-12);
    Vector3D derivativeAfter;
    moved->Evaluate_Derivative(t, point, derivativeAfter);
    EXPECT_LT(derivativeAfter.Distance(derivative), 1e-12);
    EXPECT_LT(RQTest::PointAt(moved, moveSecond ? 2.0 : 0.0).Distance(farEnd), 1e-12);
  }
}

TEST(BSplineConditioner, JoinableCurvesMeetWithOneDerivative)
{
  // A quadratic and a line that meet at a corner, 0.1 apart.
  for (bool moveSecond : {true, false})
  {
    SCOPED_TRACE(moveSecond);
    CurvePtr first = RQTest::MakeBSplineCurve(2, {0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 0, 0, 2, 0, 0});
    CurvePtr second = RQTest::MakeBSplineCurve(1, {3, 3, 5, 5}, {2.1, 0, 0, 3, 2, 0});
    BSplineCurve* fixed = moveSecond ? first.get() : second.get();
    std::vector<Vector3D> const fixedSamples =
      RQTest::Samples(fixed, RQTest::LimitsOf(fixed).Min(), RQTest::LimitsOf(fixed).Max());

    EXPECT_EQ(BSplineCurve::Make_Joinable(first.get(), second.get(), moveSecond), Error::No_errors);
    EXPECT_EQ(first->bsplineData.degree[0], 3);
    EXPECT_EQ(second->bsplineData.degree[0], 3);
    RQTest::ExpectSamples(fixed, RQTest::LimitsOf(fixed).Min(), RQTest::LimitsOf(fixed).Max(), fixedSamples,
                          "the curve left alone");
    double const a1 = RQTest::LimitsOf(first.get()).Max(), b0 = RQTest::LimitsOf(second.get()).Min();
    EXPECT_NEAR(a1, b0, 1e-12);
    Vector3D endPoint, startPoint, endOfFirst, startOfSecond;
    first->Evaluate_Derivative(a1, endPoint, endOfFirst);
    second->Evaluate_Derivative(b0, startPoint, startOfSecond);
    EXPECT_LT(endPoint.Distance(startPoint), 1e-12);
    EXPECT_LT(endOfFirst.Distance(startOfSecond), 1e-9 * endOfFirst.Magnitude());
  }
}

TEST(BSplineConditioner, DegenerateCurvesCannotBeMadeMutuallySmooth)
{
  struct Case
  {
    char const* name;
    Error (*join)(BSpline&, BSpline&, bool);
    char const* message;
  };
  Case const cases[] = {
    {"G1", &BSplineConditioner::Make_Mutually_G1,
     "BSplineConditioner::Make_Mutually_G1:  Unable to make degenerate curves C1!\n"},
    {"C1", &BSplineConditioner::Make_Mutually_C1,
     "BSplineConditioner::Make_Mutually_C1:  Unable to make degenerate curves C1!\n"},
    {"all three", &BSplineConditioner::Make_Mutually_G0G1andC1,
     "BSplineConditioner::Make_Mutually_G1:  Unable to make degenerate curves C1!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvePtr first = RQTest::MakeBSplineCurve(2, {0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 0, 0, 2, 0, 0});
    // The second starts with a repeated control point: no derivative there.
    CurvePtr second = RQTest::MakeBSplineCurve(2, {1, 1, 1, 2, 2, 2}, {2, 0, 0, 2, 0, 0, 3, 1, 0});
    std::vector<double> const firstKnots = KnotsOf(first.get()), secondKnots = KnotsOf(second.get());
    std::vector<double> const firstPoints = ControlPoints(first.get()), secondPoints = ControlPoints(second.get());
    RecordingErrorHandler log;
    EXPECT_EQ(c.join(first->bsplineData, second->bsplineData, true), Error::Singular_curve);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(KnotsOf(first.get()), firstKnots);
    EXPECT_EQ(KnotsOf(second.get()), secondKnots);
    EXPECT_EQ(ControlPoints(first.get()), firstPoints);
    EXPECT_EQ(ControlPoints(second.get()), secondPoints);
  }
}

TEST(BSplineConditioner, TheIntegrityCheckWarnsOfSevereBendsAndReportsC1Breaks)
{
  // A cubic whose polygon turns back by 180 - atan(0.05) degrees at its second point.
  {
    CurvePtr curve = RQTest::MakeBSplineCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 0.05, 0, 0.5, 1, 0});
    RecordingErrorHandler log;
    EXPECT_EQ(curve->bsplineData.Check_Integrity(0, true), Error::No_errors);
    EXPECT_EQ(log.Texts("warning"),
              std::vector<std::string>{
                "BSpline::Check_Integrity:  B-spline Curve (deg = 3) has severe control polygon bend angle in U, max = "
                "177.138 degrees (index = 1/4, interval limits = [1.000000, 1.000000])\n"});
    EXPECT_TRUE(log.Texts("error").empty());
  }
  // A 10 degree break, checked with and without the C1 test.
  {
    CurvePtr curve = JointCurve(1.0, 10.0);
    RecordingErrorHandler log;
    EXPECT_EQ(curve->bsplineData.Check_Integrity(0, false), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(curve->bsplineData.Check_Integrity(0, true), Error::Curve_not_c1);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BSpline::Check_Integrity:  B-spline Curve (deg = 3) has 1 "
                                                           "C1 discontinuities in U!\n     - Max bend angle = 10.000 "
                                                           "degrees\n"});
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Curve_not_c1);
  }
  // A surface, linear in u, with a 10 degree break in v at 3.
  {
    CurvePtr profile = JointCurve(1.0, 10.0);
    std::vector<double> const v = ControlPoints(profile.get());
    std::vector<double> points;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 2; ++i)
        points.insert(points.end(), {v[3 * j], v[3 * j + 1], v[3 * j + 2] + i});
    BSpline surface(BSpline::TwoIndepVars, nullptr);
    RQTest::MakeSurface(surface, 1, 3, {0, 0, 1, 1}, KnotsOf(profile.get()), points, 3, false);
    RecordingErrorHandler log;
    EXPECT_EQ(surface.Check_Integrity(0, true), Error::Surface_not_c1);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"BSpline::Check_Integrity:  BSpline (deg = 3) has 1 C1 discontinuities in V!\n"
                                       "     - Max bend angle = 10.000 degrees\n"});
    EXPECT_TRUE(surface.Get_C1Flag(0));
    EXPECT_FALSE(surface.Get_C1Flag(1));
  }
}

} // namespace

namespace
{

// The control point bend as the conditioner took it before it reused each leg: every
// triple read and measured afresh.
void Reference_MaxBend(BSpline const& spline, short d, double tol, double* angle, int* index)
{
  double best = 0.0;
  int bestIndex = -1;
  int const n = spline.numControlPoints[d];
  int const p = spline.degree[d];
  int const rows = spline.numIndepVars == 1 ? 1 : spline.numControlPoints[1 - d];
  auto point = [&](int j, int r) {
    Vector4D q;
    if (d == 0)
      spline.Inquire_ControlPoint4D(j, r, q);
    else
      spline.Inquire_ControlPoint4D(r, j, q);
    return q.CreateVector3D();
  };
  for (int r = 0; r < rows && n >= 3; ++r)
    for (int j = 0; j + 2 < n; ++j)
    {
      Vector3D const P0 = point(j, r);
      Vector3D const P1 = point(j + 1, r);
      Vector3D const P2 = point(j + 2, r);
      Vector3D D1(p * (P1.X() - P0.X()), p * (P1.Y() - P0.Y()), p * (P1.Z() - P0.Z()));
      Vector3D D2(p * (P2.X() - P1.X()), p * (P2.Y() - P1.Y()), p * (P2.Z() - P1.Z()));
      if (D1.Magnitude() <= tol || D2.Magnitude() <= tol)
        continue;
      double const bend = D1.IncludedAngle(D2);
      if (bend > best || bestIndex == -1)
      {
        best = bend;
        bestIndex = j + 1;
      }
    }
  *angle = best;
  *index = bestIndex;
}

} // namespace

// A seeded table of curves and surfaces (plain and rational, 2 and 3 coordinates) whose
// control polygons walk with repeated points, short legs, turns of every size and near
// reversals about 175 degrees: the bend and its index equal the reference's bit for bit,
// and the severe-bend inquiry answers exactly when the reference's bend reaches 175.
TEST(BSplineConditioner, TheBendInquiriesMatchEveryTripleMeasuredAfresh)
{
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double const tol = RQ::Tolerance::SamePoint_;
  int severe = 0, mild = 0;
  for (int trial = 0; trial < 600; ++trial)
  {
    bool const surface = trial % 3 == 2;
    bool const rational = trial % 2 == 1;
    int const dims = 2 + trial % 4 / 2;
    int const coords = dims + (rational ? 1 : 0);
    int const degree = 1 + trial % 3;
    int const n = degree + 1 + static_cast<int>(unit(random) * 7);
    int const rows = surface ? 2 + trial % 3 : 1;
    std::vector<double> values;
    for (int r = 0; r < rows; ++r)
    {
      double pos[3] = {unit(random), unit(random), r * 0.5};
      double dir[3] = {1.0, 0.0, 0.0};
      for (int j = 0; j < n; ++j)
      {
        double const pick = unit(random);
        double length = 0.1 + unit(random);
        if (pick < 0.1)
          length = 0.0; // a repeated point
        else if (pick < 0.15)
          length = tol * (0.5 + unit(random)); // a leg about the tolerance
        double turn = (unit(random) - 0.5) * 60.0;
        if (pick > 0.7)
          turn = 172.0 + unit(random) * 8.0; // about the severe bound
        double const a = turn * 3.14159265358979323846 / 180.0;
        double const x = dir[0] * std::cos(a) - dir[1] * std::sin(a);
        double const y = dir[0] * std::sin(a) + dir[1] * std::cos(a);
        dir[0] = x;
        dir[1] = y;
        if (dims == 3)
          dir[2] = (unit(random) - 0.5) * 0.2;
        for (int k = 0; k < 3; ++k)
          pos[k] += length * dir[k];
        double const w = rational ? 0.5 + 1.5 * unit(random) : 1.0;
        for (int k = 0; k < dims; ++k)
          values.push_back(pos[k] * w);
        if (rational)
          values.push_back(w);
      }
    }
    std::vector<double> knotsN(static_cast<std::size_t>(n + degree + 1), 0.0);
    for (int k = 0; k < n + degree + 1; ++k)
      knotsN[static_cast<std::size_t>(k)] = k <= degree ? 0.0 : k >= n ? 1.0 : (k - degree) / double(n - degree);
    BSpline spline(surface ? BSpline::TwoIndepVars : BSpline::OneIndepVar, nullptr);
    if (surface)
    {
      std::vector<double> knotsR(static_cast<std::size_t>(2 * rows), 0.0);
      for (int k = rows; k < 2 * rows; ++k)
        knotsR[static_cast<std::size_t>(k)] = 1.0;
      RQTest::MakeSurface(spline, rows - 1, degree, knotsR, knotsN, values, coords, rational);
    }
    else
      RQTest::MakeCurve(spline, degree, knotsN, values, coords, rational, false);
    for (short d = 0; d < (surface ? 2 : 1); ++d)
    {
      SCOPED_TRACE("trial " + std::to_string(trial) + ", direction " + std::to_string(d));
      double expected = 0.0;
      int expectedIndex = 0;
      Reference_MaxBend(spline, d, tol, &expected, &expectedIndex);
      double angle = -1.0;
      int index = -2;
      EXPECT_EQ(BSplineConditioner::Inquire_MaxControlPolygonBendAngle(spline, d, &angle, &index), Error::No_errors);
      EXPECT_EQ(angle, expected);
      EXPECT_EQ(index, expectedIndex);
      double severeAngle = -1.0;
      int severeIndex = -2;
      bool const above = BSplineConditioner::Inquire_ControlPolygonBendAbove175(spline, d, &severeAngle, &severeIndex);
      EXPECT_EQ(above, expected >= 175.0);
      if (above)
      {
        EXPECT_EQ(severeAngle, expected);
        EXPECT_EQ(severeIndex, expectedIndex);
        ++severe;
      }
      else
      {
        EXPECT_EQ(severeAngle, -1.0);
        EXPECT_EQ(severeIndex, -2);
        mild += expected > 170.0 ? 1 : 0;
      }
    }
  }
  // The table meets both sides of the bound.
  EXPECT_GT(severe, 50);
  EXPECT_GT(mild, 20);
}
