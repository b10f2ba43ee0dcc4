// Tests of kernel geometry to B-splines: kernel B-spline curves and surfaces copied with
// their own parameters (rational ones in homogeneous form), other kinds approximated by
// the kernel over the edge's or face's range, the knot offset of an approximation a period
// away, the storing of one control point, and the lines of failed kernel calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/object/ErrorLogger.h"
#include "vusk/NOPErrorHandler.h"
#include "vusk/VuskKernelScene.h"
#include "vusk/VuskBSpline.h"

namespace
{

using VuskTest::Output;
using VuskTest::Record;

constexpr double pi = 3.14159265358979323846;

// Deletes an RQ entity made by a conversion.
struct EntityDeleter
{
  void operator()(RQ::Entity* entity) const { entity->Delete(); }
};
template<class T>
using Made = std::unique_ptr<T, EntityDeleter>;

struct CurveConversion
{
  RQ::Error error;
  Made<RQ::BSplineCurve> curve;
  Output output;
};

CurveConversion ConvertCurve(kvo edge, kvo curve)
{
  CurveConversion result;
  RQ::BSplineCurve* made = reinterpret_cast<RQ::BSplineCurve*>(1);
  result.output = Record([&] { result.error = VUSK::getBSplineCurve(edge, curve, &made); });
  result.curve.reset(made);
  return result;
}

struct SurfaceConversion
{
  RQ::Error error;
  Made<RQ::BSplineSurface> surface;
  Output output;
};

SurfaceConversion ConvertSurface(kvo face, kvo surface)
{
  SurfaceConversion result;
  RQ::BSplineSurface* made = reinterpret_cast<RQ::BSplineSurface*>(1);
  result.output = Record([&] { result.error = VUSK::getBSplineSurface(face, surface, &made); });
  result.surface.reset(made);
  return result;
}

std::array<double, 3> Point(RQ::Vector3D const& p)
{
  return {p[0], p[1], p[2]};
}

class KernelCurveToBSpline : public VuskTest::KernelScene
{
};

// The spline data the kernel hands out for a geometry.
struct SplineData
{
  std::vector<int> ints;
  std::vector<double> reals;
};

SplineData KernelData(kvo geometry, int nInts, int nReals)
{
  int oclass = 0, mtype = 0;
  kvo reference = nullptr;
  int* ints = nullptr;
  double* reals = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getGeometry(geometry, &oclass, &mtype, &reference, &ints, &reals));
  SplineData data;
  if (ints && reals)
    data = {std::vector<int>(ints, ints + nInts), std::vector<double>(reals, reals + nReals)};
  KV_free(ints);
  KV_free(reals);
  return data;
}

// Kernel B-splines keep the knots and control points the kernel hands out (homogeneous
// when rational) and so their parameterisation, even on an edge over part of them; a
// periodic one is copied the same way after its warning.
TEST_F(KernelCurveToBSpline, KernelBSplineIsCopiedWithItsOwnParameters)
{
  struct Case
  {
    char const* name;
    std::vector<int> ints;
    std::vector<double> reals;
    double t0, t1;  // the edge's part of the curve
    std::string printed;
  };
  double const h = std::sqrt(0.5);
  std::vector<Case> const cases = {
    {"cubic", {0, 3, 5, 9}, {0, 0, 0, 0, 0.4, 1, 1, 1, 1, 0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 0, 4, 1, 2}, 0.2, 0.7, ""},
    {"rational quarter circle",
     {KV_RATIONAL, 2, 3, 6},
     {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, h, 1},
     0.,
     1.,
     ""},
    {"periodic",
     {KV_PERIODIC, 2, 4, 7},
     {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0},
     0.25,
     0.75,
     " Warning: Curve is periodic!\n"},
  };
  for (Case const& given : cases)
  {
    SCOPED_TRACE(given.name);
    kvo const curve = Geometry(KV_CURVE, KV_BSPLINE, given.ints, given.reals);
    SplineData const c = KernelData(curve, 4, static_cast<int>(given.reals.size()));
    ASSERT_EQ(given.ints, c.ints);
    kvo const edge = Edge(curve, given.t0, given.t1);
    CurveConversion const result = ConvertCurve(edge, curve);
    ASSERT_EQ(RQ::Error::No_errors, result.error);
    ASSERT_TRUE(result.curve);
    RQ::BSpline const& spline = result.curve->bsplineData;
    bool const rational = (c.ints[0] & KV_RATIONAL) != 0;
    int const n = c.ints[2], k = c.ints[3];
    EXPECT_EQ(rational, spline.rational);
    EXPECT_EQ(rational ? 4 : 3, spline.numCoordinates);
    EXPECT_EQ(c.ints[1], spline.degree[0]);
    ASSERT_EQ(n, spline.numControlPoints[0]);
    ASSERT_EQ(k, spline.numKnots[0]);
    for (int i = 0; i < k; i++)
      EXPECT_EQ(c.reals[i], spline.Inquire_Knot(i, 0)) << "knot " << i;
    for (int i = 0; i < n; i++)
    {
      double const w = rational ? c.reals[k + 3 * n + i] : 1.;
      double stored[4] = {0, 0, 0, 0};
      spline.Inquire_ControlPoint(i, 0, stored);
      for (int d = 0; d < 3; d++)
        EXPECT_DOUBLE_EQ(c.reals[k + 3 * i + d] * w, stored[d]) << "point " << i;
      if (rational)
      {
        EXPECT_DOUBLE_EQ(w, stored[3]) << "weight " << i;
      }
    }
    // The same parameterisation as the kernel's curve.
    for (double t : {0., 0.3, 0.55, 1.})
    {
      RQ::Vector3D p;
      ASSERT_EQ(RQ::Error::No_errors, result.curve->Evaluate(t, p));
      std::array<double, 3> const expected = At(curve, t);
      for (int d = 0; d < 3; d++)
        EXPECT_NEAR(expected[d], p[d], 1e-12) << "t = " << t;
    }
    EXPECT_EQ(given.printed, result.output.printed);
    ASSERT_EQ(2u, result.output.info.size());
    EXPECT_EQ("        curve mtype = 8\n", result.output.info[0]);
    EXPECT_EQ(std::string("        curve Num CPs = ") + std::to_string(n) + "  Deg = " + std::to_string(c.ints[1]) +
                "  Rational = " + (rational ? "1" : "0") + "\n",
              result.output.info[1]);
  }
}

// Lines, circles and ellipses become the kernel's B-spline over the edge's range: the
// curve runs over exactly that range, from the edge's start to its end, on the curve.
TEST_F(KernelCurveToBSpline, OtherKindsAreApproximatedOverTheEdgeRange)
{
  struct Case
  {
    char const* name;
    int mtype;
    std::vector<double> data;
    double t0, t1;
  };
  std::vector<Case> const cases = {
    {"line", KV_LINE, {1, 2, 3, 1, -1, 0.5}, -2., 3.},
    {"circle arc", KV_CIRCLE, {0, 0, 1, 1, 0, 0, 0, 1, 0, 2}, 0.5, 2.},
    {"full circle, one node", KV_CIRCLE, {0, 0, 0, 0, 1, 0, 0, 0, 1, 1.5}, 0., 2 * pi},
    {"clockwise arc", KV_CIRCLE, {0, 0, 0, 1, 0, 0, 0, -1, 0, 1}, 4., 6.},
    {"ellipse", KV_ELLIPSE, {0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 1}, 1., 4.},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    kvo const curve = Geometry(KV_CURVE, c.mtype, {}, c.data);
    kvo const edge = Edge(curve, c.t0, c.t1);
    CurveConversion const result = ConvertCurve(edge, curve);
    ASSERT_EQ(RQ::Error::No_errors, result.error);
    ASSERT_TRUE(result.curve);
    RQ::Interval limits;
    ASSERT_EQ(RQ::Error::No_errors, result.curve->Inquire_Limits(limits));
    EXPECT_NEAR(c.t0, limits.Min(), 1e-12);
    EXPECT_NEAR(c.t1, limits.Max(), 1e-12);
    RQ::Vector3D start, end;
    ASSERT_EQ(RQ::Error::No_errors, result.curve->Evaluate(limits.Min(), start));
    ASSERT_EQ(RQ::Error::No_errors, result.curve->Evaluate(limits.Max(), end));
    std::array<double, 3> const a = At(curve, c.t0), b = At(curve, c.t1);
    for (int d = 0; d < 3; d++)
    {
      EXPECT_NEAR(a[d], start[d], 1e-9);
      EXPECT_NEAR(b[d], end[d], 1e-9);
    }
    for (int i = 1; i < 8; i++)
    {
      RQ::Vector3D p;
      ASSERT_EQ(RQ::Error::No_errors, result.curve->Evaluate(c.t0 + (c.t1 - c.t0) * i / 8., p));
      EXPECT_LT(Distance(curve, Point(p)), 1e-7) << "sample " << i;
    }
    // The approximation spans the edge: nothing shifted, nothing printed.
    EXPECT_EQ("", result.output.printed);
    ASSERT_FALSE(result.output.info.empty());
    EXPECT_EQ("        curve mtype = " + std::to_string(c.mtype) + "\n", result.output.info[0]);
  }
}

// Failed kernel calls print their line and give Invalid_entity with no curve; a
// degenerate edge has no curve to convert.
TEST_F(KernelCurveToBSpline, FailedKernelCallsPrintTheirLine)
{
  kvo const line = Geometry(KV_CURVE, KV_LINE, {}, {0, 0, 0, 1, 0, 0});
  kvo const edge = Edge(line, 0., 1.);
  kvo const node = Node({0, 0, 0});
  double const range[2] = {0, 1};
  kvo degenerate = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context_, nullptr, KV_EDGE, KV_DEGENERATE, range, 1, &node, nullptr,
                                        &degenerate));
  kvo degenerateCurve = line;
  int oclass = 0, mtype = 0, n = 0;
  double limits[4];
  kvo* children = nullptr;
  int* senses = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTopology(degenerate, &degenerateCurve, &oclass, &mtype, limits, &n, &children, &senses));
  struct Case
  {
    char const* name;
    kvo edge, curve;
    std::string printed;
  };
  std::vector<Case> const cases = {
    {"no curve", edge, nullptr, " Error: KV_getGeometry = -2 (getBSplineCurve)!\n"},
    {"degenerate edge", degenerate, degenerateCurve, " Error: KV_getGeometry = -2 (getBSplineCurve)!\n"},
    {"no edge to approximate", nullptr, line, " Error: KV_convertToBSpline = -2 (getBSplineCurve)!\n"},
    {"a node for an edge", node, line, " Error: KV_convertToBSpline = " + std::to_string(KV_NOTGEOM) +
                                         " (getBSplineCurve)!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurveConversion const result = ConvertCurve(c.edge, c.curve);
    EXPECT_EQ(RQ::Error::Invalid_entity, result.error);
    EXPECT_FALSE(result.curve);
    EXPECT_EQ(c.printed, result.output.printed);
  }
}

// The offset of an approximation's knots: none when the spans agree within 1e-4; one
// period down when the approximation starts above the edge's range, up when below; a
// non-periodic direction reports the spans but shifts nothing; none for the one period from
// the start of a face that spans more than a period.
TEST(SpanOffset, ShiftsByOnePeriodTowardsTheEdgeRange)
{
  double const period = 2 * pi;
  struct Case
  {
    char const* name;
    char direction;
    double e0, e1, b0, b1, period;
    int flags;
    double offset;
    std::string printed;
  };
  std::vector<Case> const cases = {
    {"agreeing within tolerance", 'T', 0., 1., 0.00009, 1.00009, period, 1, 0., ""},
    {"a period above", 'T', 0., 1., period, period + 1., period, 1, -period,
     " Internal: Tspan = 0.000000 1.000000   6.283185 7.283185 -- 6.283185  1\n"
     "    tOffs = 0.000000 1.000000   -6.283185\n"},
    {"a period below", 'U', period, period + 1., 0., 1., period, 5, period,
     " Internal: Uspan = 6.283185 7.283185   0.000000 1.000000 -- 6.283185  5\n"
     "    uOffs = 6.283185 7.283185   6.283185\n"},
    {"one end off", 'V', 0., 1., 0., 1.001, period, 2, period,
     " Internal: Vspan = 0.000000 1.000000   0.000000 1.001000 -- 6.283185  2\n"
     "    vOffs = 6.283185 7.284185   6.283185\n"},
    {"not periodic", 'T', 2., 3., 0., 1., 0., 0, 0.,
     " Internal: Tspan = 2.000000 3.000000   0.000000 1.000000 -- 0.000000  0\n"
     "    tOffs = 0.000000 1.000000   0.000000\n"},
    // A face winding twice round its surface: the kernel's spline holds the period from
    // the face's start.
    {"the period of a face wider than it", 'U', 0.23, 12.34, 0.23, 0.23 + period, period, 1, 0., ""},
    {"a period not from the face's start", 'U', 0.23, 12.34, 1.23, 1.23 + period, period, 1, -period,
     " Internal: Uspan = 0.230000 12.340000   1.230000 7.513185 -- 6.283185  1\n"
     "    uOffs = -5.053185 1.230000   -6.283185\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double offset = -1;
    Output const out =
      Record([&] { offset = VUSK::Span_Compute_Offset(c.direction, c.e0, c.e1, c.b0, c.b1, c.period, c.flags); });
    EXPECT_EQ(c.offset, offset);
    EXPECT_EQ(c.printed, out.printed);
  }
}

// One homogeneous point into curves of every storage: a weighted curve takes the weight
// last, an unweighted one the values in order, as far as it stores them.
TEST(CurveSetCP, StoresAsManyValuesAsTheCurveKeeps)
{
  struct Case
  {
    bool rational;
    unsigned char coordinates;
    std::vector<double> stored;
  };
  std::vector<Case> const cases = {
    {true, 4, {1, 2, 3, 0.5}},
    {true, 3, {1, 2, 0.5}},
    {true, 2, {1, 0.5}},
    {false, 4, {1, 2, 3, 0.5}},
    {false, 3, {1, 2, 3}},
    {false, 2, {1, 2}},
  };
  double const point[4] = {1, 2, 3, 0.5};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(c.rational ? "rational " : "plain ") + std::to_string(c.coordinates));
    RQ::BSplineCurve* made = nullptr;
    ASSERT_EQ(RQ::Error::No_errors, RQ::BSplineCurve::Create(&made, 3, 2, false, c.rational, false, c.coordinates));
    Made<RQ::BSplineCurve> curve(made);
    ASSERT_EQ(c.coordinates, curve->bsplineData.numCoordinates);
    VUSK::CurveSetCP(curve.get(), 1, point);
    double stored[4] = {-1, -1, -1, -1};
    curve->bsplineData.Inquire_ControlPoint(1, 0, stored);
    EXPECT_EQ(c.stored, std::vector<double>(stored, stored + c.coordinates));
    double untouched[4] = {-1, -1, -1, -1};
    curve->bsplineData.Inquire_ControlPoint(0, 0, untouched);
    EXPECT_EQ(std::vector<double>(c.coordinates, 0.), std::vector<double>(untouched, untouched + c.coordinates));
  }
}

class KernelSurfaceToBSpline : public VuskTest::KernelScene
{
protected:
  static int SurfaceType(kvo surface)
  {
    int oclass = 0, mtype = 0;
    kvo reference = nullptr;
    int* ints = nullptr;
    double* reals = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_getGeometry(surface, &oclass, &mtype, &reference, &ints, &reals));
    KV_free(ints);
    KV_free(reals);
    return mtype;
  }
};

// Kernel B-spline surfaces keep both knot vectors and their control points, u running
// fastest, in homogeneous form when rational.
TEST_F(KernelSurfaceToBSpline, KernelBSplineIsCopiedWithItsOwnParameters)
{
  struct Case
  {
    char const* name;
    bool rational;
  };
  // Degree 2 in u over 3 points, degree 1 in v over 2: the counts differ, so a swap of the
  // directions shows.
  std::vector<double> const uKnots = {0, 0, 0, 2, 2, 2}, vKnots = {-1, -1, 1, 1};
  std::vector<double> const points = {0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 1, 0.5, 1, 1, 2, 2, 1, 0.5};
  std::vector<double> const weights = {1, 0.5, 1, 2, 1, 0.8};
  for (Case const& c : std::vector<Case>{{"plain", false}, {"rational", true}})
  {
    SCOPED_TRACE(c.name);
    std::vector<double> reals = uKnots;
    reals.insert(reals.end(), vKnots.begin(), vKnots.end());
    reals.insert(reals.end(), points.begin(), points.end());
    if (c.rational)
      reals.insert(reals.end(), weights.begin(), weights.end());
    kvo const surface = Geometry(KV_SURFACE, KV_BSPLINE, {c.rational ? KV_RATIONAL : 0, 2, 3, 6, 1, 2, 4}, reals);
    SurfaceConversion const result = ConvertSurface(nullptr, surface);
    ASSERT_EQ(RQ::Error::No_errors, result.error);
    ASSERT_TRUE(result.surface);
    RQ::BSpline const& spline = result.surface->bsplineData;
    EXPECT_EQ(c.rational, spline.rational);
    EXPECT_EQ(2, spline.degree[0]);
    EXPECT_EQ(1, spline.degree[1]);
    ASSERT_EQ(3, spline.numControlPoints[0]);
    ASSERT_EQ(2, spline.numControlPoints[1]);
    for (int k = 0; k < 6; k++)
      EXPECT_EQ(uKnots[k], spline.Inquire_Knot(k, 0));
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(vKnots[k], spline.Inquire_Knot(k, 1));
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 3; j++)
      {
        int const p = i * 3 + j;
        double const w = c.rational ? weights[p] : 1.;
        double stored[4] = {0, 0, 0, 0};
        spline.Inquire_ControlPoint(j, i, stored);
        for (int d = 0; d < 3; d++)
          EXPECT_DOUBLE_EQ(points[3 * p + d] * w, stored[d]) << "point " << j << " " << i;
        if (c.rational)
        {
          EXPECT_DOUBLE_EQ(w, stored[3]);
        }
      }
    for (double u : {0., 0.7, 2.})
      for (double v : {-1., 0.2, 1.})
      {
        RQ::Vector3D p;
        ASSERT_EQ(RQ::Error::No_errors, result.surface->Evaluate(RQ::Vector2D(u, v), p));
        double const uv[2] = {u, v};
        double expected[18] = {0};
        ASSERT_EQ(KV_SUCCESS, KV_evaluate(surface, uv, expected));
        for (int d = 0; d < 3; d++)
          EXPECT_NEAR(expected[d], p[d], 1e-12) << "at " << u << " " << v;
      }
    EXPECT_EQ("", result.output.printed);
    ASSERT_FALSE(result.output.info.empty());
    EXPECT_EQ("      surface mtype = 8\n", result.output.info.front());
    EXPECT_EQ(std::string("      surface Num CPs = 3 2  Deg = 2 1  Rational = ") + (c.rational ? "1" : "0") + "\n",
              result.output.info[1]);
    // Every knot and every point is logged.
    EXPECT_EQ(2u + 10u + 6u, result.output.info.size());
    EXPECT_EQ("        BsplSurf_knot(  1   3) 1\n", result.output.info[2 + 6 + 3]);
  }
}

// Periodic kernel B-spline surfaces are copied like any other (the knots the kernel hands
// out, the same shape), after one warning line per periodic direction.
TEST_F(KernelSurfaceToBSpline, PeriodicBSplineIsCopiedAfterItsWarning)
{
  // Degree 2 in u over 4 points, closed in u; degree 1 in v over 2 points.
  std::vector<double> const knots = {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 1, 1};
  std::vector<double> const row = {0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0};
  std::vector<double> const lifted = {0, 0, 1, 2, 0, 1, 1, 1, 1, 0, 0, 1};
  struct Case
  {
    char const* name;
    int flags;
    std::vector<double> secondRow;
    std::string printed;
  };
  std::vector<Case> const cases = {
    {"periodic in u", KV_UPERIODIC, lifted, " Warning: Surface is U periodic!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> reals = knots;
    reals.insert(reals.end(), row.begin(), row.end());
    reals.insert(reals.end(), c.secondRow.begin(), c.secondRow.end());
    kvo const surface = Geometry(KV_SURFACE, KV_BSPLINE, {c.flags, 2, 4, 7, 1, 2, 4}, reals);
    SplineData const data = KernelData(surface, 7, static_cast<int>(reals.size()));
    ASSERT_EQ(7u, data.ints.size());
    EXPECT_EQ(c.flags, data.ints[0]);
    SurfaceConversion const result = ConvertSurface(nullptr, surface);
    ASSERT_EQ(RQ::Error::No_errors, result.error);
    ASSERT_TRUE(result.surface);
    EXPECT_EQ(c.printed, result.output.printed);
    RQ::BSpline const& spline = result.surface->bsplineData;
    for (int k = 0; k < 7; k++)
      EXPECT_EQ(data.reals[k], spline.Inquire_Knot(k, 0));
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(data.reals[7 + k], spline.Inquire_Knot(k, 1));
    for (double u : {0.1, 0.5, 0.9})
      for (double v : {0., 0.4, 1.})
      {
        RQ::Vector3D p;
        ASSERT_EQ(RQ::Error::No_errors, result.surface->Evaluate(RQ::Vector2D(u, v), p));
        double const uv[2] = {u, v};
        double expected[18] = {0};
        ASSERT_EQ(KV_SUCCESS, KV_evaluate(surface, uv, expected));
        for (int d = 0; d < 3; d++)
          EXPECT_NEAR(expected[d], p[d], 1e-12) << "at " << u << " " << v;
      }
  }
}

// Planes, cylinders and spheres (periodic, with poles) of solids, faces of either
// orientation: the kernel's B-spline over the face's box, lying on the surface.
TEST_F(KernelSurfaceToBSpline, OtherKindsAreApproximatedOverTheFaceBox)
{
  struct Case
  {
    char const* name;
    int kind;
    std::vector<double> data;
  };
  std::vector<Case> const cases = {
    {"box", KV_BOX, {0, 0, 0, 1, 2, 3}},
    {"cylinder", KV_CYLINDER, {0, 0, 0, 0, 0, 2, 0.5}},
    {"sphere", KV_SPHERE, {1, 1, 1, 2}},
  };
  std::vector<int> orientations;
  std::vector<std::string> kinds;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    kvo const body = Solid(c.kind, c.data);
    for (kvo face : Faces(body))
    {
      int orientation = 0;
      kvo const surface = SurfaceOf(face, &orientation);
      orientations.push_back(orientation);
      SurfaceConversion const result = ConvertSurface(face, surface);
      ASSERT_EQ(RQ::Error::No_errors, result.error);
      ASSERT_TRUE(result.surface);
      double box[4] = {0, 0, 0, 0};
      int periodic = 0;
      ASSERT_EQ(KV_SUCCESS, KV_getRange(face, box, &periodic));
      RQ::IntervalVector2D limits;
      ASSERT_EQ(RQ::Error::No_errors, result.surface->Inquire_Limits(limits));
      EXPECT_NEAR(box[0], limits[0].Min(), 1e-12);
      EXPECT_NEAR(box[1], limits[0].Max(), 1e-12);
      EXPECT_NEAR(box[2], limits[1].Min(), 1e-12);
      EXPECT_NEAR(box[3], limits[1].Max(), 1e-12);
      for (int i = 0; i <= 4; i++)
        for (int j = 0; j <= 4; j++)
        {
          RQ::Vector3D p;
          RQ::Vector2D const uv(box[0] + (box[1] - box[0]) * i / 4., box[2] + (box[3] - box[2]) * j / 4.);
          ASSERT_EQ(RQ::Error::No_errors, result.surface->Evaluate(uv, p));
          EXPECT_LT(Distance(surface, Point(p)), 1e-6) << "at " << i << " " << j;
        }
      // The approximation spans the face, nothing is shifted; a surface closed in u (all
      // but the planes here) is reported periodic.
      bool const plane = SurfaceType(surface) == KV_PLANE;
      EXPECT_EQ(plane ? "" : " Warning: Surface is U periodic!\n", result.output.printed);
      ASSERT_FALSE(result.output.info.empty());
      kinds.push_back(result.output.info.front());
    }
  }
  // Both orientations and every kind were met.
  EXPECT_NE(std::count(orientations.begin(), orientations.end(), KV_SREVERSE), 0);
  EXPECT_NE(std::count(orientations.begin(), orientations.end(), KV_SFORWARD), 0);
  for (char const* kind : {"      surface mtype = 1\n", "      surface mtype = 10\n", "      surface mtype = 2\n"})
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), kind), 0) << kind;
}

TEST_F(KernelSurfaceToBSpline, FailedKernelCallsPrintTheirLine)
{
  kvo const plane = Geometry(KV_SURFACE, KV_PLANE, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  kvo const node = Node({0, 0, 0});
  struct Case
  {
    char const* name;
    kvo face, surface;
    std::string printed;
  };
  std::vector<Case> const cases = {
    {"no surface", nullptr, nullptr, " Error: KV_getGeometry = -2 (getBSplineSurface)!\n"},
    {"a node for a surface", nullptr, node, " Error: KV_getGeometry = " + std::to_string(KV_NOTGEOM) +
                                              " (getBSplineSurface)!\n"},
    {"no face to approximate", nullptr, plane, " Error: KV_convertToBSpline = -2 (getBSplineSurface)!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfaceConversion const result = ConvertSurface(c.face, c.surface);
    EXPECT_EQ(RQ::Error::Invalid_entity, result.error);
    EXPECT_FALSE(result.surface);
    EXPECT_EQ(c.printed, result.output.printed);
  }
}

// A quiet handler that still keeps the info texts: a subclass of the quiet handler is not
// known to drop them.
class InfoKeepingQuietHandler : public VUSK::NOPErrorHandler
{
public:
  void HandleInfo(RQ::CharString const& text) override { info.push_back(text.ConstData()); }
  std::vector<std::string> info;
};

// Registers a handler (or none) for its scope and puts the previous ones back.
class RegisteredHandler
{
public:
  explicit RegisteredHandler(RQ::ErrorHandler* handler)
    : previous_(RQ::ErrorLogger::Inquire_ErrorHandler()), previousBase_(RQ::ErrorLoggerBase::Inquire_ErrorHandler())
  {
    RQ::ErrorLogger::Register_ErrorHandler(handler);
  }
  ~RegisteredHandler()
  {
    RQ::ErrorLogger::Register_ErrorHandler(previous_);
    RQ::ErrorLoggerBase::Register_ErrorHandler(previousBase_);
  }

private:
  RQ::ErrorHandler* previous_;
  RQ::ErrorHandlerBase* previousBase_;
};

// The info texts of a conversion are skipped only under a handler known to drop them (the
// quiet one itself, or none at all); a subclass of the quiet handler receives every text
// the recording handler does, and the surface made is the same under every handler.
TEST_F(KernelSurfaceToBSpline, InfoTextsAreSkippedOnlyWhereNoHandlerSeesThem)
{
  std::vector<double> reals = {0, 0, 0, 2, 2, 2, -1, -1, 1, 1};
  for (double value : {0., 0., 0., 1., 0., 1., 2., 0., 0., 0., 1., 0.5, 1., 1., 2., 2., 1., 0.5,  // points
                       1., 0.5, 1., 2., 1., 0.8})                                                // weights
    reals.push_back(value);
  kvo const surface = Geometry(KV_SURFACE, KV_BSPLINE, {KV_RATIONAL, 2, 3, 6, 1, 2, 4}, reals);
  SurfaceConversion const reference = ConvertSurface(nullptr, surface);
  ASSERT_EQ(RQ::Error::No_errors, reference.error);
  ASSERT_EQ(2u + 10u + 6u, reference.output.info.size());

  VUSK::NOPErrorHandler quiet;
  InfoKeepingQuietHandler keeping;
  struct Case
  {
    char const* name;
    RQ::ErrorHandler* handler;
    bool drops;
  };
  std::vector<Case> const cases = {
    {"quiet handler", &quiet, true},
    {"no handler", nullptr, true},
    {"subclass of the quiet handler", &keeping, false},
    {"default handler", RQ::ErrorHandler::DefaultImplementation(), false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    keeping.info.clear();
    RQ::BSplineSurface* made = nullptr;
    bool drops = false;
    RQ::Error error = RQ::Error::Invalid_entity;
    testing::internal::CaptureStdout();
    {
      RegisteredHandler const registered(c.handler);
      drops = VUSK::NOPErrorHandler::Current_DropsInfo();
      error = VUSK::getBSplineSurface(nullptr, surface, &made);
    }
    std::string const printed = testing::internal::GetCapturedStdout();
    Made<RQ::BSplineSurface> const result(made);
    EXPECT_EQ(c.drops, drops);
    ASSERT_EQ(RQ::Error::No_errors, error);
    ASSERT_TRUE(result);
    if (c.handler == &keeping)
    {
      EXPECT_EQ(reference.output.info, keeping.info);
    }
    // The default handler prints the texts as they are.
    if (c.handler == RQ::ErrorHandler::DefaultImplementation())
    {
      std::string all;
      for (std::string const& text : reference.output.info)
        all += text;
      EXPECT_EQ(all, printed);
    }
    else
      EXPECT_EQ("", printed);
    RQ::BSpline const& expected = reference.surface->bsplineData;
    RQ::BSpline const& spline = result->bsplineData;
    for (short dir = 0; dir < 2; dir++)
    {
      ASSERT_EQ(expected.numKnots[dir], spline.numKnots[dir]);
      for (int k = 0; k < expected.numKnots[dir]; k++)
        EXPECT_EQ(expected.Inquire_Knot(k, dir), spline.Inquire_Knot(k, dir));
    }
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 3; j++)
      {
        double want[4] = {0, 0, 0, 0}, got[4] = {-1, -1, -1, -1};
        expected.Inquire_ControlPoint(j, i, want);
        spline.Inquire_ControlPoint(j, i, got);
        EXPECT_EQ(std::vector<double>(want, want + 4), std::vector<double>(got, got + 4));
      }
  }
}

// The knot and point lines are the texts the formats give, character for character: a
// seeded table of values of every exponent (random bit patterns), short decimals, values
// halfway between two 8-digit decimals, integers, zeros of both signs, the extremes and
// non-finite values, with indices of one to several digits and negative ones.
TEST(SurfaceInfoTexts, AreTheTextsOfTheirFormats)
{
  std::mt19937_64 random(20261230);
  std::vector<double> values = {0.,
                                -0.,
                                1.,
                                -1.,
                                0.5,
                                1e-4,
                                1e-5,
                                123456785.,
                                12345678.5,
                                99999999.5,
                                0.000123456785,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
  for (int n = 0; n < 4000; n++)
  {
    std::uint64_t const bits = random();
    double value = 0.;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value))
      values.push_back(value);
    std::uniform_real_distribution<double> coordinate(-50., 50.);
    values.push_back(coordinate(random));
    // Short decimals and 8-digit decimals with a trailing 5, at every scale around 1.
    int const scale = static_cast<int>(random() % 17) - 8;
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000) - 1000) * std::pow(10., scale));
    values.push_back((static_cast<double>(random() % 100000000) + 0.5) * std::pow(10., scale - 8));
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 4000000000ull) - 2000000000));
  }
  std::vector<int> const indices = {0, 1, 7, 42, 999, 1000, 123456, -1, -12, -123};
  for (std::size_t n = 0; n < values.size(); n++)
  {
    int const a = indices[n % indices.size()];
    int const b = indices[(n / indices.size()) % indices.size()];
    double const value = values[n];
    std::string const knot = VUSK::Surface_KnotText(a, b, value).ConstData();
    ASSERT_EQ(std::string(RQ::CharString::Sprintf("        BsplSurf_knot(%3d %3d) %0.8g\n", a, b, value).ConstData()),
              knot)
      << n;
    double const point[4] = {value, values[(n + 1) % values.size()], values[(n + 7) % values.size()],
                             values[(n + 13) % values.size()]};
    std::string const line = VUSK::Surface_PointText(a, b, point).ConstData();
    ASSERT_EQ(std::string(RQ::CharString::Sprintf("        BsplSurf_pt(%3d %3d) (%0.8g %0.8g %0.8g) w(%0.8g)\n", a, b,
                                                  point[0], point[1], point[2], point[3])
                            .ConstData()),
              line)
      << n;
  }
}

// The type and count lines are the texts their formats give, character for character,
// over a seeded table of counts, degrees, type codes and flags: small and large, negative
// and the extremes.
TEST(CurveAndSurfaceInfoTexts, AreTheTextsOfTheirFormats)
{
  std::mt19937 random(20261231);
  std::vector<int> values = {0, 1, -1, 9, 10, 99, 100, 12345, -12345, std::numeric_limits<int>::max(),
                             std::numeric_limits<int>::min()};
  for (int n = 0; n < 2000; n++)
  {
    values.push_back(static_cast<int>(random()));
    values.push_back(static_cast<int>(random() % 200) - 20);
  }
  std::size_t const m = values.size();
  for (std::size_t n = 0; n < m; n++)
  {
    int const a = values[n], b = values[(n + 1) % m], c = values[(n + 3) % m], d = values[(n + 7) % m];
    int const e = values[(n + 11) % m];
    ASSERT_STREQ(RQ::CharString::Sprintf("        curve mtype = %d\n", a).ConstData(),
                 VUSK::Curve_TypeText(a).ConstData());
    ASSERT_STREQ(RQ::CharString::Sprintf("        curve Num CPs = %d  Deg = %d  Rational = %d\n", a, b, c).ConstData(),
                 VUSK::Curve_CountText(a, b, c).ConstData());
    ASSERT_STREQ(RQ::CharString::Sprintf("      surface mtype = %d\n", a).ConstData(),
                 VUSK::Surface_TypeText(a).ConstData());
    ASSERT_STREQ(RQ::CharString::Sprintf("      surface Num CPs = %d %d  Deg = %d %d  Rational = %d\n", a, b, c, d, e)
                   .ConstData(),
                 VUSK::Surface_CountText(a, b, c, d, e).ConstData());
  }
}

} // namespace
