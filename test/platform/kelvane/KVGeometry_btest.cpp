// Tests of Kelvane geometry: data layouts, evaluation and inverse evaluation on
// planes, cylinders and B-spline faces, ranges, curvature, conversion to B-splines,
// curves on surfaces and point fitting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"

namespace
{

using kvtest::bodyTopos;

const double pi = std::acos(-1.0);

// Holds copies of the number arrays, so it outlives them; ref is the handle as returned, which
// tests compare with the one they passed in.
struct GeomData
{
  int oclass = 0, mtype = 0;
  kvo ref = nullptr;
  std::vector<int> ints;
  std::vector<double> reals;
};

// KV_getGeometry reports no array lengths, so the caller must know them from the type and header;
// a count too large would read past the end. A smaller one is fine: 7 and 0 fetch just a surface
// spline's header. A null array leaves its vector empty.
GeomData geometry(kvo g, int nints, int nreals)
{
  GeomData d;
  int* ivec = nullptr;
  double* rvec = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getGeometry(g, &d.oclass, &d.mtype, &d.ref, &ivec, &rvec));
  if (ivec) d.ints.assign(ivec, ivec + nints);
  if (rvec) d.reals.assign(rvec, rvec + nreals);
  // The arrays belong to the caller, so they are freed here once copied.
  KV_free(ivec);
  KV_free(rvec);
  return d;
}

// Reads three entries from each pointer, so a full evaluation result can be passed as a point, and
// a result + 3 compares first derivatives.
double dist(const double* a, const double* b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class KVGeometry : public kvtest::ContextTest
{
protected:
  // No lengths go to the library: reals must hold all that the type and the header call for. Types
  // without a header get a null pointer instead of an empty array.
  kvo make(int oclass, int mtype, kvo ref, const std::vector<int>& ints, const std::vector<double>& reals)
  {
    kvo g = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, oclass, mtype, ref, ints.empty() ? nullptr : ints.data(),
                                          reals.data(), &g));
    return g;
  }

  // A bicubic B-spline patch over [0, 1] x [0, 2], bent in z.
  kvo splineSurface()
  {
    // Flags, then degree, poles and knots for u and the same for v. Knots = poles + degree + 1,
    // here 4 + 3 + 1 = 8.
    std::vector<int> ints = {0, 3, 4, 8, 3, 4, 8};
    // The u knots, then the v knots. End knots repeated four times make the cubic patch reach its
    // border poles; the v knots run to 2, which gives the v range.
    std::vector<double> reals = {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2};
    // Poles follow the knots with u running fastest, so i is the inner loop. Evenly spaced x and y
    // give x = u and y = v exactly; only z bends.
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++)
      {
        reals.push_back(i / 3.0);
        reals.push_back(2 * j / 3.0);
        reals.push_back(0.3 * std::sin(i + 2.0 * j));
      }
    return make(KV_SURFACE, KV_BSPLINE, nullptr, ints, reals);
  }

  // Limits go in the order u start, u end, v start, v end, and the face keeps the surface's own
  // normal direction.
  kvo face(kvo surface, double u0, double u1, double v0, double v1)
  {
    const double limits[4] = {u0, u1, v0, v1};
    kvo f = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(surface, KV_SFORWARD, limits, &f));
    return f;
  }
};

// Data handed to KV_makeGeometry comes back unchanged from KV_getGeometry.
TEST_F(KVGeometry, DataRoundTrip)
{
  struct Case
  {
    int oclass, mtype;
    std::vector<int> ints;
    std::vector<double> reals;
  };
  // Spline data is knots, poles, then one weight per pole if rational: the rational curve has 6 +
  // 9 + 3 = 18 numbers. Axes here are perpendicular and of unit length, so normalising them
  // changes nothing and they can be compared with the input.
  const Case cases[] = {
      {KV_CURVE, KV_LINE, {}, {1, 2, 3, 0, 0, 1}},
      {KV_CURVE, KV_CIRCLE, {}, {1, 1, 0, 1, 0, 0, 0, 1, 0, 2.5}},
      {KV_CURVE, KV_ELLIPSE, {}, {0, 0, 0, 0, 1, 0, -1, 0, 0, 3, 1}},
      {KV_CURVE, KV_BSPLINE, {0, 2, 4, 7}, {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 1}},
      {KV_CURVE, KV_BSPLINE, {KV_RATIONAL, 2, 3, 6}, {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0.5, 1}},
      {KV_PCURVE, KV_LINE, {}, {0.5, 0.25, 1, 0}},
      {KV_PCURVE, KV_BSPLINE, {0, 1, 2, 4}, {0, 0, 1, 1, 0, 0, 1, 2}},
      {KV_SURFACE, KV_PLANE, {}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
      {KV_SURFACE, KV_CYLINDRICAL, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5}},
      {KV_SURFACE, KV_SPHERICAL, {}, {1, 0, 0, 1, 0, 0, 0, 0, 1, 2}},
      {KV_SURFACE, KV_BSPLINE, {0, 1, 2, 4, 1, 2, 4}, {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}},
      {KV_CURVE, KV_PARABOLA, {}, {1, 0, 0, 0, 1, 0, -1, 0, 0, 0.5}},
      {KV_CURVE, KV_HYPERBOLA, {}, {0, 0, 1, 1, 0, 0, 0, 0, 1, 2, 1}},
      {KV_CURVE, KV_BEZIER, {KV_RATIONAL, 2, 3}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 1, 0.5, 1}},
      {KV_PCURVE, KV_CIRCLE, {}, {0.5, 0.5, 0, 1, -1, 0, 0.25}},
      {KV_PCURVE, KV_ELLIPSE, {}, {0, 1, 1, 0, 0, 1, 2, 0.5}},
      {KV_PCURVE, KV_BEZIER, {0, 1, 2}, {0, 0, 1, 2}},
      {KV_SURFACE, KV_CONICAL, {}, {0, 0, 1, 1, 0, 0, 0, 1, 0, 0.3, 1.5}},
      {KV_SURFACE, KV_TOROIDAL, {}, {1, 2, 3, 0, 1, 0, 0, 0, 1, 3, 1}},
      {KV_SURFACE, KV_BEZIER, {KV_RATIONAL, 1, 2, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 2, 1, 1}},
  };
  // The sizes of the input tell geometry how much to read back, so a layout that differs between
  // making and getting shows up as wrong numbers.
  for (const Case& c : cases)
  {
    kvo g = make(c.oclass, c.mtype, nullptr, c.ints, c.reals);
    // Stops here on a null handle, which the next lines would dereference.
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(c.oclass, g->oclass);
    EXPECT_EQ(c.mtype, g->mtype);
    GeomData d = geometry(g, static_cast<int>(c.ints.size()), static_cast<int>(c.reals.size()));
    EXPECT_EQ(c.ints, d.ints) << c.oclass << "/" << c.mtype;
    ASSERT_EQ(c.reals.size(), d.reals.size());
    for (size_t i = 0; i < c.reals.size(); i++) EXPECT_NEAR(c.reals[i], d.reals[i], 1e-15) << c.mtype << " " << i;
  }
}

// A closed spline made with its periodic flag is periodic: the flag comes back with the
// same points and inner knots, the end knots of a periodic direction as the periodic
// extension of the knot spacing, and the same shape.
TEST_F(KVGeometry, PeriodicSplineRoundTrip)
{
  struct Case
  {
    int oclass;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<int> endKnots;      // positions of the end knots of the periodic directions
    std::vector<double> extended;   // what they become
    int periodic;                   // KV_getRange's periodic flags
  };
  // Example: the knots 0 0 0 0.5 1 1 1 have period 1. The inner knot 0.5 moved back by a period
  // gives -0.5 for the first knot, and moved forward gives 1.5 for the last. The first and last
  // poles coincide, as closure needs. The surface is periodic in u alone, so its v knots, from
  // position 7 on, stay as they were.
  const Case cases[] = {
      {KV_CURVE, {KV_PERIODIC, 2, 4, 7}, {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0},
       {0, 6}, {-0.5, 1.5}, 1},
      {KV_PCURVE, {KV_PERIODIC | KV_RATIONAL, 2, 4, 7}, {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 2, 0, 1, 1, 0, 0, 1, 0.5, 2, 1},
       {0, 6}, {-0.5, 1.5}, 1},
      {KV_SURFACE, {KV_UPERIODIC, 2, 4, 7, 1, 2, 4},
       {0, 0, 0, 0.5, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 1, 0, 0, 1},
       {0, 6}, {-0.5, 1.5}, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.oclass);
    kvo g = make(c.oclass, KV_BSPLINE, nullptr, c.ints, c.reals);
    ASSERT_NE(nullptr, g);
    GeomData d = geometry(g, static_cast<int>(c.ints.size()), static_cast<int>(c.reals.size()));
    EXPECT_EQ(c.ints, d.ints);
    std::vector<double> expected = c.reals;
    // Only the end knots are overwritten; the flag, the inner knots, the repeated last pole and
    // the weights must match the input.
    for (size_t i = 0; i < c.endKnots.size(); i++) expected[c.endKnots[i]] = c.extended[i];
    ASSERT_EQ(expected.size(), d.reals.size());
    for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(expected[i], d.reals[i], 1e-15) << i;
    double range[4];
    int periodic = -1;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(g, range, &periodic));
    EXPECT_EQ(c.periodic, periodic);
    // The non-periodic form handed out has the same shape.
    kvo copy = make(c.oclass, KV_BSPLINE, nullptr, {c.ints[0] & KV_RATIONAL, c.ints[1], c.ints[2], c.ints[3],
                                                     c.oclass == KV_SURFACE ? c.ints[4] : 0,
                                                     c.oclass == KV_SURFACE ? c.ints[5] : 0,
                                                     c.oclass == KV_SURFACE ? c.ints[6] : 0},
                    d.reals);
    // The copy's header keeps the rational flag and drops the periodic ones. A curve's header has
    // just four entries, hence the zeros in place of the v entries.
    ASSERT_NE(nullptr, copy);
    // With degree 2 and 4 poles the copy is defined from its third knot, 0, to its fifth, 1, so
    // these parameters suit both forms; 0.5 is the inner knot. A curve uses only the first entry
    // of params.
    for (double t : {0.1, 0.5, 0.8})
    {
      const double params[2] = {t, 0.5};
      double a[18] = {0}, b[18] = {0};
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(g, params, a));
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(copy, params, b));
      for (int k = 0; k < 3; k++) EXPECT_NEAR(a[k], b[k], 1e-12) << t;
    }
  }
}

// The profile line runs along z at x = 1, and the surface's own data is a point on the axis and
// the axis direction. The reference must be the very handle passed in, not an equal line.
TEST_F(KVGeometry, RevolutionKeepsItsCurve)
{
  kvo line = make(KV_CURVE, KV_LINE, nullptr, {}, {1, 0, 0, 0, 0, 1});
  kvo rev = make(KV_SURFACE, KV_REVOLUTION, line, {}, {0, 0, 0, 0, 0, 1});
  GeomData d = geometry(rev, 0, 6);
  EXPECT_EQ(KV_REVOLUTION, d.mtype);
  EXPECT_EQ(line, d.ref);
  // A line parallel to the axis revolves into a cylinder of radius 1.
  const double uv[2] = {pi / 2, 0.5};
  double r[18];
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(rev, uv, r));
  // u is the angle about the axis and v the parameter on the line, so a quarter turn takes (1, 0,
  // 0.5) to (0, 1, 0.5).
  const double expect[3] = {0, 1, 0.5};
  EXPECT_LT(dist(r, expect), 1e-12);
  kvo missing = nullptr;
  // The same axis data without a curve to revolve is refused.
  EXPECT_EQ(KV_NOTGEOM, KV_makeGeometry(context, KV_SURFACE, KV_REVOLUTION, nullptr, nullptr, d.reals.data(), &missing));
}

// Geometry made on a reference curve or surface keeps that reference and its own data.
TEST_F(KVGeometry, ReferencedDataRoundTrip)
{
  // The references are made first and each is used by several cases, so one geometry can serve as
  // the base of more than one other.
  kvo line = make(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  kvo circle = make(KV_CURVE, KV_CIRCLE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2});
  kvo circle2d = make(KV_PCURVE, KV_CIRCLE, nullptr, {}, {0, 0, 1, 0, 0, 1, 1});
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  struct Case
  {
    int oclass, mtype;
    kvo ref;
    std::vector<double> reals;
  };
  // The numbers depend on class as well as type: a trimmed curve has two limits and a trimmed
  // surface four; an offset curve in space needs a direction and a distance, one in the parameter
  // plane only the distance.
  const Case cases[] = {
      {KV_CURVE, KV_TRIMMED, line, {-1, 2}},
      {KV_CURVE, KV_OFFSET, circle, {0, 0, 1, 0.5}},
      {KV_PCURVE, KV_TRIMMED, circle2d, {0.5, 2}},
      {KV_PCURVE, KV_OFFSET, circle2d, {0.25}},
      {KV_SURFACE, KV_TRIMMED, plane, {0, 1, -1, 2}},
      {KV_SURFACE, KV_OFFSET, plane, {0.5}},
      {KV_SURFACE, KV_REVOLUTION, line, {0, 1, 0, 0, 0, 1}},
      {KV_SURFACE, KV_EXTRUSION, circle, {0, 0, 1}},
  };
  for (const Case& c : cases)
  {
    kvo g = make(c.oclass, c.mtype, c.ref, {}, c.reals);
    ASSERT_NE(nullptr, g) << c.oclass << "/" << c.mtype;
    EXPECT_EQ(c.mtype, g->mtype);
    GeomData d = geometry(g, 0, static_cast<int>(c.reals.size()));
    // Compares handles, so an equal copy of the reference would fail.
    EXPECT_EQ(c.ref, d.ref) << c.oclass << "/" << c.mtype;
    ASSERT_EQ(c.reals.size(), d.reals.size());
    for (size_t i = 0; i < c.reals.size(); i++) EXPECT_NEAR(c.reals[i], d.reals[i], 1e-15) << c.mtype << " " << i;
  }
}

// Each family of curves and surfaces refuses its own bad data with its status.
TEST_F(KVGeometry, BadDataOfEachFamily)
{
  // Valid geometry for the cases that need a reference. Some cases pass the wrong kind on purpose,
  // such as a plane where a curve is due.
  kvo line = make(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  kvo line2d = make(KV_PCURVE, KV_LINE, nullptr, {}, {0, 0, 1, 0});
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  struct Case
  {
    int oclass, mtype;
    kvo ref;
    std::vector<int> ints;
    std::vector<double> reals;
    int status;
  };
  const std::vector<double> axes = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Valid axes followed by the given tail, so that a refusal can only come from the tail. For the
  // ellipse the tail {1, 2} puts the major radius below the minor one.
  auto with = [&](std::vector<double> tail) {
    std::vector<double> r = axes;
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
  };
  // The status separates the causes: KV_DEGEN for directions that are zero or parallel, KV_RANGERR
  // for radii, limits, counts or knots out of range, KV_NOTGEOM for an unsuitable reference,
  // KV_NODATA for absent numbers, KV_GEOMERR for unknown types, zero weights and failed closure.
  // Example of a count: a Bezier curve of degree 1 has 2 poles, so 3 are refused.
  const Case cases[] = {
      {KV_CURVE, KV_ELLIPSE, nullptr, {}, with({1, 2}), KV_RANGERR},
      {KV_CURVE, KV_HYPERBOLA, nullptr, {}, with({1, 0}), KV_RANGERR},
      {KV_CURVE, KV_PARABOLA, nullptr, {}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 1}, KV_DEGEN},
      {KV_CURVE, KV_OFFSET, line, {}, {0, 0, 0, 1}, KV_DEGEN},
      {KV_CURVE, KV_TRIMMED, plane, {}, {0, 1}, KV_NOTGEOM},
      {KV_CURVE, KV_BEZIER, nullptr, {KV_RATIONAL, 1, 2}, {0, 0, 0, 1, 0, 0, 1, 0}, KV_GEOMERR},
      {KV_CURVE, KV_BEZIER, nullptr, {0, 1, 3}, {0, 0, 0, 1, 0, 0, 2, 0, 0}, KV_RANGERR},
      {KV_CURVE, KV_BSPLINE, nullptr, {0, 1, 2, 4}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, KV_RANGERR},
      // Periodic, but not closed, or closed over too few poles.
      {KV_CURVE, KV_BSPLINE, nullptr, {KV_PERIODIC, 1, 2, 4}, {0, 0, 1, 1, 0, 0, 0, 1, 0, 0}, KV_GEOMERR},
      {KV_CURVE, KV_BSPLINE, nullptr, {KV_PERIODIC, 2, 3, 6}, {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0},
       KV_GEOMERR},
      {KV_SURFACE, KV_BSPLINE, nullptr, {KV_VPERIODIC, 1, 2, 4, 1, 2, 4},
       {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}, KV_GEOMERR},
      {KV_SURFACE, KV_BSPLINE, nullptr, {KV_VPERIODIC, 1, 2, 4, 1, 2, 4},
       {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, KV_GEOMERR},
      {KV_CURVE, 99, nullptr, {}, axes, KV_GEOMERR},
      {KV_PCURVE, KV_CIRCLE, nullptr, {}, {0, 0, 1, 0, 2, 0, 1}, KV_DEGEN},
      {KV_PCURVE, KV_TRIMMED, line2d, {}, {1, 1}, KV_RANGERR},
      {KV_PCURVE, KV_OFFSET, line, {}, {0.5}, KV_NOTGEOM},
      {KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 2, 0, 0}, KV_DEGEN},
      {KV_SURFACE, KV_SPHERICAL, nullptr, {}, with({0}), KV_RANGERR},
      {KV_SURFACE, KV_CYLINDRICAL, nullptr, {}, with({-1}), KV_RANGERR},
      {KV_SURFACE, KV_CONICAL, nullptr, {}, with({0, 1}), KV_RANGERR},
      {KV_SURFACE, KV_CONICAL, nullptr, {}, with({0.3, -1}), KV_RANGERR},
      {KV_SURFACE, KV_TOROIDAL, nullptr, {}, with({3, 0}), KV_RANGERR},
      {KV_SURFACE, KV_EXTRUSION, line, {}, {0, 0, 0}, KV_DEGEN},
      {KV_SURFACE, KV_REVOLUTION, plane, {}, {0, 0, 0, 0, 0, 1}, KV_NOTGEOM},
      {KV_SURFACE, KV_TRIMMED, plane, {}, {0, 1, 2, 2}, KV_RANGERR},
      {KV_SURFACE, KV_OFFSET, line, {}, {0.5}, KV_NOTGEOM},
      {KV_SURFACE, KV_BEZIER, nullptr, {0, 1, 3, 1, 2}, std::vector<double>(18, 0.0), KV_RANGERR},
      {KV_SURFACE, KV_BEZIER, nullptr, {KV_RATIONAL, 1, 2, 1, 2}, with({1, 1, 1, 1, 1, 0, 1}), KV_GEOMERR},
      {KV_SURFACE, KV_BSPLINE, nullptr, {0, 1, 2, 4, 1, 2, 4}, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, KV_RANGERR},
      {KV_SURFACE, KV_BSPLINE, nullptr, {0, 1, 2, 4, 1, 2, 4}, {}, KV_NODATA},
      {KV_SURFACE, 99, nullptr, {}, axes, KV_GEOMERR},
  };
  for (const Case& c : cases)
  {
    kvo g = nullptr;
    // Empty vectors become null pointers, which is how the case without reals asks for KV_NODATA.
    const double* reals = c.reals.empty() ? nullptr : c.reals.data();
    const int* ints = c.ints.empty() ? nullptr : c.ints.data();
    EXPECT_EQ(c.status, KV_makeGeometry(context, c.oclass, c.mtype, c.ref, ints, reals, &g))
        << c.oclass << "/" << c.mtype;
    // g is fresh for each case, so this shows that each refusal leaves the output null.
    EXPECT_EQ(nullptr, g);
  }
}

// Here the handle is shared by the refused calls, and one check at the end shows that none of them
// set it.
TEST_F(KVGeometry, BadGeometryData)
{
  kvo g = nullptr;
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(KV_DEGEN, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, zero, &g));
  const double circle[10] = {0, 0, 0, 1, 0, 0, 0, 1, 0, -1};
  EXPECT_EQ(KV_RANGERR, KV_makeGeometry(context, KV_CURVE, KV_CIRCLE, nullptr, nullptr, circle, &g));
  const int header[4] = {0, 3, 4, 7};  // 4 points of degree 3 need 8 knots
  // Room for 7 knots and 4 poles, 7 + 12 = 19 numbers, so reading by the header's counts stays
  // inside the array even though the count itself is wrong.
  const double spline[19] = {0};
  EXPECT_EQ(KV_RANGERR, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, header, spline, &g));
  EXPECT_EQ(KV_NODATA, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, nullptr, spline, &g));
  // A node is topology and a context is neither curve nor surface, so both are turned away by
  // class, when making and when asking.
  EXPECT_EQ(KV_NOTGEOM, KV_makeGeometry(context, KV_NODE, 0, nullptr, nullptr, zero, &g));
  EXPECT_EQ(nullptr, g);
  int oclass;
  EXPECT_EQ(KV_NOTGEOM, KV_getGeometry(context, &oclass, nullptr, nullptr, nullptr, nullptr));
}

// Evaluation followed by inverse evaluation returns the parameters, on a plane, a
// cylinder and a B-spline face, and the 18 values hold the derivatives.
TEST_F(KVGeometry, FaceEvaluationRoundTrip)
{
  kvo cylinder = nullptr;
  // Two points on the axis, (0, 0, 0) and (0, 0, 2), then the radius.
  const double cyl[7] = {0, 0, 0, 0, 0, 2, 1.5};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, cyl, &cylinder));
  kvo lateral = nullptr;
  // The side face is found by its surface type, so the test does not depend on the order of the
  // cylinder's faces.
  for (kvo f : bodyTopos(cylinder, KV_FACE))
  {
    kvo geom = nullptr;
    KV_getTopology(f, &geom, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (geom->mtype == KV_CYLINDRICAL) lateral = f;
  }
  ASSERT_NE(nullptr, lateral);
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {1, 2, 3, 1, 1, 0, -1, 1, 0});
  // The plane's axes have length sqrt(2) and are turned by 45 degrees, so a mix-up of u and v or
  // of lengths would show.
  kvo faces[3] = {face(plane, -1, 2, -0.5, 1.5), lateral, face(splineSurface(), 0, 1, 0, 2)};
  for (kvo f : faces)
  {
    double range[4];
    int periodic = -1;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(f, range, &periodic));
    for (double a : {0.2, 0.5, 0.9})
      for (double b : {0.1, 0.6})
      {
        // The fractions stay inside the range, so the steps of h below do not leave the face and
        // no point lies on the cylinder's seam, where two values of u give the same point.
        double uv[2] = {range[0] + a * (range[1] - range[0]), range[2] + b * (range[3] - range[2])};
        double r[18], back[2], closest[3];
        ASSERT_EQ(KV_SUCCESS, KV_evaluate(f, uv, r));
        // Only the first three entries of r, the point, are used as input here.
        ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(f, r, back, closest));
        EXPECT_NEAR(uv[0], back[0], 1e-8);
        EXPECT_NEAR(uv[1], back[1], 1e-8);
        EXPECT_LT(dist(r, closest), 1e-10);
        // d/du by a central difference
        const double h = 1e-6;
        // The 18 values are the point, d/du, d/dv, then the second derivatives uu, uv and vv.
        // Differencing the points checks entries 3 to 5; differencing d/dv, entries 6 to 8, checks
        // the mixed derivative at 12 to 14.
        double up[2] = {uv[0] + h, uv[1]}, um[2] = {uv[0] - h, uv[1]}, rp[18], rm[18];
        KV_evaluate(f, up, rp);
        KV_evaluate(f, um, rm);
        for (int k = 0; k < 3; k++) EXPECT_NEAR((rp[k] - rm[k]) / (2 * h), r[3 + k], 1e-6);
        for (int k = 0; k < 3; k++) EXPECT_NEAR((rp[6 + k] - rm[6 + k]) / (2 * h), r[12 + k], 1e-5);
      }
  }
  // The cylinder's lateral face is periodic in u.
  double range[4];
  int periodic = 0;
  KV_getRange(lateral, range, &periodic);
  // Bit 1 of the flags stands for u.
  EXPECT_EQ(1, periodic & 1);
  EXPECT_NEAR(2 * pi, range[1] - range[0], 1e-12);
}

// A point off a trimmed face maps to the closest point of the face, on its boundary.
TEST_F(KVGeometry, InverseEvaluationStaysOnTrimmedFace)
{
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  kvo f = face(plane, 0, 1, 0, 1);
  // One unit beyond the u limit and 3 above the plane: the closest point of the face is (1, 0.5,
  // 0), on its edge.
  const double p[3] = {2, 0.5, 3};
  double uv[2], closest[3];
  ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(f, p, uv, closest));
  EXPECT_NEAR(1.0, uv[0], 1e-9);
  EXPECT_NEAR(0.5, uv[1], 1e-9);
  EXPECT_NEAR(0.0, closest[2], 1e-12);
  double onSurface[3];
  // The same point on the unbounded plane gives u = 2, which shows that the limit came from the
  // face and not from the surface.
  ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(plane, p, uv, onSurface));
  EXPECT_NEAR(2.0, uv[0], 1e-12);
}

TEST_F(KVGeometry, EdgeEvaluationAndRange)
{
  // Radius 2, so the point is (2 cos t, 2 sin t) and each derivative can be written down directly.
  kvo circle = make(KV_CURVE, KV_CIRCLE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2});
  double range[2];
  int periodic = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getRange(circle, range, &periodic));
  EXPECT_EQ(1, periodic);
  EXPECT_NEAR(2 * pi, range[1] - range[0], 1e-12);
  const double t = pi / 3;
  // Point, first and second derivative, three numbers each.
  double r[9];
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(circle, &t, r));
  EXPECT_NEAR(2 * std::cos(t), r[0], 1e-12);
  EXPECT_NEAR(-2 * std::sin(t), r[3], 1e-12);
  EXPECT_NEAR(-2 * std::cos(t), r[6], 1e-12);
  double back, closest[3];
  // Moved out to radius 3 and up by 1 at the same angle, so the closest point on the circle is
  // still at t.
  const double off[3] = {3 * std::cos(t), 3 * std::sin(t), 1};
  ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(circle, off, &back, closest));
  EXPECT_NEAR(t, back, 1e-9);
  double len;
  // Half a circle of radius 2 has length 2 pi.
  ASSERT_EQ(KV_SUCCESS, KV_arcLength(circle, 0, pi, &len));
  EXPECT_NEAR(2 * pi, len, 1e-9);

  double curv[4];
  ASSERT_EQ(KV_SUCCESS, KV_curvature(circle, &t, curv));
  // Curvature is 1 / radius = 0.5, followed by the unit direction towards the centre.
  EXPECT_NEAR(0.5, curv[0], 1e-12);
  EXPECT_NEAR(-std::cos(t), curv[1], 1e-12);

  // An edge over part of the circle projects within its own range.
  const double p0[3] = {2, 0, 0}, p1[3] = {0, 2, 0};
  // The nodes sit where the circle is at the two ends of the range below: t = 0 gives (2, 0, 0)
  // and t = pi / 2 gives (0, 2, 0).
  kvo n0 = nullptr, n1 = nullptr;
  KV_makeTopology(context, nullptr, KV_NODE, 0, p0, 0, nullptr, nullptr, &n0);
  KV_makeTopology(context, nullptr, KV_NODE, 0, p1, 0, nullptr, nullptr, &n1);
  kvo ends[2] = {n0, n1}, edge = nullptr;
  const double quarter[2] = {0, pi / 2};
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, circle, KV_EDGE, KV_TWONODE, quarter, 2, ends, nullptr, &edge));
  // On the whole circle the closest point would be near t = pi. Within the quarter it must be an
  // end, and (0, 2, 0) is nearer, about 2.9 away against 4.0.
  const double behind[3] = {-2, -0.1, 0};
  ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(edge, behind, &back, closest));
  EXPECT_NEAR(pi / 2, back, 1e-9);
  ASSERT_EQ(KV_SUCCESS, KV_getRange(edge, range, &periodic));
  // The circle below is periodic, but an edge over a quarter of it is not.
  EXPECT_EQ(0, periodic);
  EXPECT_NEAR(pi / 2, range[1], 1e-15);
}

TEST_F(KVGeometry, SurfaceCurvature)
{
  const double data[4] = {0, 0, 0, 2};
  kvo sphere = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, data, &sphere));
  kvo f = bodyTopos(sphere, KV_FACE)[0];
  const double uv[2] = {0.3, 0.2};
  // The larger curvature, its direction in three numbers, then the smaller one and its direction:
  // the curvatures are at 0 and 4.
  double c[8];
  ASSERT_EQ(KV_SUCCESS, KV_curvature(f, uv, c));
  // The sign depends on which way the normal points, so only the size, 1 / 2, is checked. On a
  // sphere both curvatures are equal.
  EXPECT_NEAR(0.5, std::fabs(c[0]), 1e-9);
  EXPECT_NEAR(c[0], c[4], 1e-9);
  kvo cylinder = make(KV_SURFACE, KV_CYLINDRICAL, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 4});
  ASSERT_EQ(KV_SUCCESS, KV_curvature(cylinder, uv, c));
  // The order is by signed value. The cylinder has 1 / 4 round it and 0 along it, and which of
  // them comes first depends on the sign, hence max and min of the absolute values.
  EXPECT_GE(c[0], c[4]);
  EXPECT_NEAR(0.25, std::max(std::fabs(c[0]), std::fabs(c[4])), 1e-12);
  EXPECT_NEAR(0.0, std::min(std::fabs(c[0]), std::fabs(c[4])), 1e-12);
}

// Curvature and closest points of curves, parameter-space curves and edges: the curvature
// points to the centre of a circle and is zero along a line.
TEST_F(KVGeometry, CurvatureAndClosestPointOfEachCurveClass)
{
  // Cosine and sine of pi / 4, the middle of the quarter edge.
  const double r = std::sqrt(0.5);
  kvo circle = make(KV_CURVE, KV_CIRCLE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2});
  kvo n0 = node(2, 0, 0), n1 = node(0, 2, 0), ends[2] = {n0, n1}, edge = nullptr;
  const double quarter[2] = {0, pi / 2};
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, circle, KV_EDGE, KV_TWONODE, quarter, 2, ends, nullptr, &edge));
  struct Case
  {
    kvo obj;
    double t;
    std::vector<double> curvature;  // k and its direction
    std::vector<double> off;        // a point whose closest point lies at t
  };
  // Parameter-space curves have two-component directions, so three expected numbers instead of
  // four. The small circle of radius 0.25 gives 1 / 0.25 = 4. The line through the origin along
  // (1, 1, 0) runs by length: the closest point to (1.5, 0.5, 0) is (1, 1, 0), at t = sqrt(2), not
  // 1.
  const Case cases[] = {
      {circle, pi / 2, {0.5, 0, -1, 0}, {0, 3, 1}},
      {make(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 1, 0}), std::sqrt(2.0), {0, 0, 0, 0}, {1.5, 0.5, 0}},
      {make(KV_PCURVE, KV_CIRCLE, nullptr, {}, {1, 0, 1, 0, 0, 1, 0.25}), pi / 2, {4, 0, -1}, {1, 0.5}},
      {make(KV_PCURVE, KV_LINE, nullptr, {}, {0, 0, 1, 0}), 0.7, {0, 0, 0}, {0.7, 2}},
      {edge, pi / 4, {0.5, -r, -r, 0}, {3 * r, 3 * r, 0}},
  };
  for (const Case& c : cases)
  {
    double k[4], t = -1, closest[3];
    ASSERT_EQ(KV_SUCCESS, KV_curvature(c.obj, &c.t, k)) << c.obj->oclass;
    // Loops over the expected values only, as the fourth entry of k is not written for by a case
    // in the parameter plane.
    for (size_t i = 0; i < c.curvature.size(); i++) EXPECT_NEAR(c.curvature[i], k[i], 1e-12) << c.obj->oclass;
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(c.obj, c.off.data(), &t, closest)) << c.obj->oclass;
    EXPECT_NEAR(c.t, t, 1e-9) << c.obj->oclass;
  }
  // A node has no curve to bend, so it is refused by class.
  kvo n = node(0, 0, 0);
  double k[4];
  const double t = 0;
  EXPECT_EQ(KV_NOTGEOM, KV_curvature(n, &t, k));
}

// A reversed face turns its normal round: its curvatures are the forward face's, negated
// and swapped, so that k1 >= k2 still holds.
TEST_F(KVGeometry, ReversedFaceCurvature)
{
  kvo cylinder = make(KV_SURFACE, KV_CYLINDRICAL, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2});
  const double limits[4] = {0, 2, 0, 1};
  kvo forward = nullptr, reversed = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(cylinder, KV_SFORWARD, limits, &forward));
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(cylinder, KV_SREVERSE, limits, &reversed));
  const double uv[2] = {0.3, 0.4};
  double f[8], b[8], s[8];
  ASSERT_EQ(KV_SUCCESS, KV_curvature(forward, uv, f));
  ASSERT_EQ(KV_SUCCESS, KV_curvature(reversed, uv, b));
  ASSERT_EQ(KV_SUCCESS, KV_curvature(cylinder, uv, s));
  // A radius of 2 gives 0.5 round the cylinder. Its sign is left open here; the lines below tie
  // the reversed values to the forward ones.
  EXPECT_NEAR(0.5, std::max(std::fabs(f[0]), std::fabs(f[4])), 1e-12);
  EXPECT_GE(f[0], f[4]);
  EXPECT_GE(b[0], b[4]);
  // Exact equality: a forward face must hand on its surface's answer as it is.
  for (int i = 0; i < 8; i++) EXPECT_EQ(s[i], f[i]);
  // Example: forward curvatures 0 and -0.5 become 0.5 and 0. Without the swap, negation would give
  // 0 before 0.5 and break the order. A negative zero still compares equal to zero.
  EXPECT_EQ(-f[4], b[0]);
  EXPECT_EQ(-f[0], b[4]);
  // Each direction moves along with its curvature and is not negated.
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(f[5 + i], b[1 + i]);
    EXPECT_EQ(f[1 + i], b[5 + i]);
  }
}

// The degenerate edges at a sphere's poles have no curve: they evaluate to their node,
// whatever the point asked about, and have no curvature.
TEST_F(KVGeometry, DegenerateEdgeAnswersItsNode)
{
  const double data[4] = {0, 0, 0, 2};
  kvo sphere = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, data, &sphere));
  int poles = 0;
  for (kvo e : bodyTopos(sphere, KV_EDGE))
  {
    // The sphere also has an ordinary seam edge, which is left out.
    if (e->mtype != KV_DEGENERATE) continue;
    poles++;
    double range[2], r[9], t = -1, closest[3], k[4], length = -1;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(e, range, nullptr));
    const double mid = 0.5 * (range[0] + range[1]), somewhere[3] = {5, 1, 0};
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(e, &mid, r));
    // The poles of this sphere of radius 2 lie at z = 2 and z = -2; the same check serves both.
    EXPECT_NEAR(2.0, std::fabs(r[2]), 1e-12);
    // The edge stays at one point, so both derivatives are exactly zero.
    for (int i = 3; i < 9; i++) EXPECT_EQ(0.0, r[i]);
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(e, somewhere, &t, closest));
    // Each parameter gives the same point, so the start of the range is the answer expected.
    EXPECT_EQ(range[0], t);
    EXPECT_LT(dist(r, closest), 1e-15);
    EXPECT_EQ(KV_DEGEN, KV_curvature(e, &mid, k));
    // length starts at -1, so 0 must have been written by the call.
    ASSERT_EQ(KV_SUCCESS, KV_arcLength(e, range[0], range[1], &length));
    EXPECT_EQ(0.0, length);
  }
  // Without this count the test would pass even if no degenerate edge were found.
  EXPECT_EQ(2, poles);
}

// Conversion covers the edge's or face's range with the same shape.
TEST_F(KVGeometry, ConvertToBSpline)
{
  // A cylinder of radius 1 and height 2 has circles and a straight seam among its edges, and
  // planes as well as a curved face, so several kinds of geometry are converted.
  const double cyl[7] = {0, 0, 0, 0, 0, 2, 1};
  kvo body = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, cyl, &body));
  for (kvo e : bodyTopos(body, KV_EDGE))
  {
    double er[2];
    KV_getRange(e, er, nullptr);
    kvo b = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_convertToBSpline(e, &b));
    EXPECT_EQ(KV_BSPLINE, b->mtype);
    double br[2];
    KV_getRange(b, br, nullptr);
    EXPECT_NEAR(er[0], br[0], 1e-12);
    EXPECT_NEAR(er[1], br[1], 1e-12);
    // Points of the edge are projected onto the spline, not compared at the same t: the shape and
    // the ends of the range must agree, while the parameter may run differently in between.
    for (double a : {0.0, 0.3, 1.0})
    {
      double t = er[0] + a * (er[1] - er[0]), pe[9], tb, closest[3];
      KV_evaluate(e, &t, pe);
      KV_invEvaluate(b, pe, &tb, closest);
      EXPECT_LT(dist(pe, closest), 1e-9);
    }
    EXPECT_EQ(KV_SUCCESS, KV_deleteObject(b));
  }
  for (kvo f : bodyTopos(body, KV_FACE))
  {
    double fr[4];
    KV_getRange(f, fr, nullptr);
    kvo b = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_convertToBSpline(f, &b));
    // Asks for the seven header entries only. Entries 1, 2 and 3 are the degree, poles and knots
    // in u, which must satisfy knots = poles + degree + 1.
    GeomData d = geometry(b, 7, 0);
    EXPECT_EQ(d.ints[3], d.ints[1] + d.ints[2] + 1);
    double br[4];
    KV_getRange(b, br, nullptr);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(fr[i], br[i], 1e-12);
    // One inner point, at 40% of u and 70% of v, is projected onto the spline in the same way as
    // for the edges.
    double uv[2] = {fr[0] + 0.4 * (fr[1] - fr[0]), fr[2] + 0.7 * (fr[3] - fr[2])}, pf[18], uvb[2], closest[3];
    KV_evaluate(f, uv, pf);
    KV_invEvaluate(b, pf, uvb, closest);
    EXPECT_LT(dist(pf, closest), 1e-7);
  }
}

// The cylinder faces of the classic bottle's thread, whose limits span two periods (u from
// 0.23 to 12.34), convert to the spline of one period from the start of their limits, on
// which every point of the face lies, those of its second turn included. Before, the
// spline held less than a period, stretched over the whole range.
TEST_F(KVGeometry, ConvertToBSplineOfAFaceWindingRoundItsCylinder)
{
  // The folder comes from a macro set outside this source, so the test needs the build to define
  // it.
  const std::string input = std::string(KV_CONVERTER_INPUTS) + "/bottle_thread_two_turns.step";
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, input.c_str(), &model));
  int bodies = 0;
  kvo* children = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &bodies, &children, nullptr));
  ASSERT_EQ(1, bodies);
  int winding = 0;
  for (kvo f : bodyTopos(children[0], KV_FACE))
  {
    kvo surface = nullptr;
    double fr[4];
    ASSERT_EQ(KV_SUCCESS, KV_getTopology(f, &surface, nullptr, nullptr, fr, nullptr, nullptr, nullptr));
    // Faces on other surfaces are skipped; the count at the end makes sure that the cylindrical
    // ones were met.
    if (surface->mtype != KV_CYLINDRICAL) continue;
    // For limits from 0.23 to 12.34 the span is 12.11, against 6.28 for one turn. If it were
    // shorter, the face would not test the case at all.
    ASSERT_GT(fr[1] - fr[0], 2 * M_PI);
    winding++;
    kvo b = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_convertToBSpline(f, &b));
    double br[4];
    KV_getRange(b, br, nullptr);
    // One turn from the start of the limits: with a start of 0.23 the u range ends near 6.51,
    // while v keeps the face's limits.
    const double expected[4] = {fr[0], fr[0] + 2 * M_PI, fr[2], fr[3]};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(expected[i], br[i], 1e-12) << i;
    // 41 samples across the face's whole u range, both ends included. Those past the first turn
    // lie outside the spline's range in u, but their points are on it again, so they are found by
    // projection.
    for (int k = 0; k <= 40; k++)
    {
      double uv[2] = {fr[0] + k / 40.0 * (fr[1] - fr[0]), fr[2] + 0.3 * (fr[3] - fr[2])}, pf[18], uvb[2], closest[3];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(f, uv, pf));
      KV_invEvaluate(b, pf, uvb, closest);
      EXPECT_LT(dist(pf, closest), 1e-7) << "u = " << uv[0];
    }
    EXPECT_EQ(KV_SUCCESS, KV_deleteObject(b));
  }
  // Both thread faces must have been checked; otherwise the loop could skip everything and pass.
  EXPECT_EQ(2, winding);
}

TEST_F(KVGeometry, OtherCurve)
{
  // The circle lies in the plane z = 1, so its image in the parameter plane is exact and the tight
  // tolerance below holds.
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 1, 1, 0, 0, 0, 1, 0});
  kvo circle = make(KV_CURVE, KV_CIRCLE, nullptr, {}, {1, 1, 1, 1, 0, 0, 0, 1, 0, 0.5});
  kvo pc = nullptr;
  // The class of the curve given decides the direction: a curve in space yields a parameter-space
  // curve, and the reverse call below yields a curve in space.
  ASSERT_EQ(KV_SUCCESS, KV_otherCurve(plane, circle, 0.0, &pc));
  EXPECT_EQ(KV_PCURVE, pc->oclass);
  kvo back = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_otherCurve(plane, pc, 0.0, &back));
  EXPECT_EQ(KV_CURVE, back->oclass);
  // All curves are read at the same t, so the conversions must keep the parameter as well as the
  // shape.
  for (double t : {0.0, 1.0, 4.0})
  {
    // uv holds the parameter-space point and its two derivatives; evaluating the plane uses only
    // the first two numbers.
    double uv[6], p[18], c[9], c2[9];
    KV_evaluate(pc, &t, uv);
    KV_evaluate(plane, uv, p);
    KV_evaluate(circle, &t, c);
    KV_evaluate(back, &t, c2);
    EXPECT_LT(dist(p, c), 1e-12);
    EXPECT_LT(dist(c2, c), 1e-12);
  }

  // A curve on a surface of revolution and its parameter-space curve agree.
  kvo trace = make(KV_CURVE, KV_BSPLINE, nullptr, {0, 2, 3, 6}, {0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1.2, 0, 2, 1, 0});
  // The profile is turned about the x axis, and its y stays between 1 and 1.2, so the surface does
  // not touch the axis.
  kvo rev = make(KV_SURFACE, KV_REVOLUTION, trace, {}, {0, 0, 0, 1, 0, 0});
  kvo line2d = make(KV_PCURVE, KV_LINE, nullptr, {}, {0.1, 0.2, 0.6, 0.8});
  kvo section3d = nullptr;
  // The line has no ends, so it is trimmed to 0..1 first, which gives the resulting curve a finite
  // range.
  ASSERT_EQ(KV_SUCCESS, KV_otherCurve(rev, make(KV_PCURVE, KV_TRIMMED, line2d, {}, {0, 1}), 1e-9, &section3d));
  kvo section2d = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_otherCurve(rev, section3d, 0.0, &section2d));
  double range[2];
  KV_getRange(section3d, range, nullptr);
  for (double a : {0.1, 0.5, 0.9})
  {
    double t = range[0] + a * (range[1] - range[0]), c[9], uv[6], s[18];
    KV_evaluate(section3d, &t, c);
    KV_evaluate(section2d, &t, uv);
    KV_evaluate(rev, uv, s);
    // Looser than for the plane, because these curves are approximated and not exact.
    EXPECT_LT(dist(c, s), 1e-6);
  }
}

TEST_F(KVGeometry, ApproximateCurveThroughPoints)
{
  // Eleven points of a smooth curve in space, in a flat array of three numbers each.
  std::vector<double> pts;
  for (int i = 0; i <= 10; i++)
  {
    double x = i / 10.0;
    pts.insert(pts.end(), {x, 0.2 * std::sin(pi * x), 0.1 * x * x});
  }
  for (int mdeg : {0, 1})
  {
    // Eleven points; for a curve the second entry is 0 when open and 1 when closed, as in the ring
    // below.
    const int sizes[2] = {11, 0};
    kvo curve = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_approximate(context, mdeg, 0.0, sizes, pts.data(), &curve));
    EXPECT_EQ(KV_BSPLINE, curve->mtype);
    double range[2];
    KV_getRange(curve, range, nullptr);
    // The result runs exactly from 0 to 1, whatever the length of the curve.
    EXPECT_EQ(0.0, range[0]);
    EXPECT_EQ(1.0, range[1]);
    for (int i = 0; i <= 10; i++)
    {
      double t, closest[3];
      ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(curve, &pts[3 * i], &t, closest));
      EXPECT_LT(dist(&pts[3 * i], closest), 1e-9) << i;
    }
    double r0[9];
    const double zero = 0;
    // Checks the direction too: the curve must start at the first point, which the projections
    // above do not show.
    KV_evaluate(curve, &zero, r0);
    EXPECT_LT(dist(r0, &pts[0]), 1e-12);
  }
  // Closed: the curve returns to its start.
  std::vector<double> ring;
  // Eight points round the circle without repeating the first: the closed flag supplies the last
  // span back to it.
  for (int i = 0; i < 8; i++) ring.insert(ring.end(), {std::cos(2 * pi * i / 8), std::sin(2 * pi * i / 8), 0});
  const int closedSizes[2] = {8, 1};
  kvo loop = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, closedSizes, ring.data(), &loop));
  double a[9], b[9];
  const double t0 = 0, t1 = 1;
  KV_evaluate(loop, &t0, a);
  KV_evaluate(loop, &t1, b);
  EXPECT_LT(dist(a, b), 1e-12);
  // Entries 3 to 5 are the first derivatives, so the ring has to close without a corner.
  EXPECT_LT(dist(a + 3, b + 3), 1e-9);

  // Within a tolerance instead of through the points.
  const int sizes[2] = {11, 0};
  kvo fit = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 1e-3, sizes, pts.data(), &fit));
  for (int i = 0; i <= 10; i++)
  {
    double t, closest[3];
    KV_invEvaluate(fit, &pts[3 * i], &t, closest);
    // The tolerance given to the fit is also the bound checked: the points may lie off the curve,
    // but by less than 1e-3.
    EXPECT_LT(dist(&pts[3 * i], closest), 1e-3);
  }
  // Two coincident points span no curve. The call after it uses good points with an mdeg out of
  // range.
  const double twice[6] = {0, 0, 0, 0, 0, 0};
  const int two[2] = {2, 0};
  kvo none = nullptr;
  EXPECT_EQ(KV_DEGEN, KV_approximate(context, 0, 0.0, two, twice, &none));
  EXPECT_EQ(KV_RANGERR, KV_approximate(context, 5, 0.0, sizes, pts.data(), &none));
}

TEST_F(KVGeometry, ApproximateSurfaceThroughGrid)
{
  // i runs fastest, so the grid is stored as rows of six points, matching the sizes {6, 5}.
  std::vector<double> grid;
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 6; i++) grid.insert(grid.end(), {i * 0.2, j * 0.25, 0.1 * std::cos(i + j)});
  const int sizes[2] = {6, 5};
  kvo s = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, grid.data(), &s));
  EXPECT_EQ(KV_SURFACE, s->oclass);
  double range[4];
  KV_getRange(s, range, nullptr);
  const double unit[4] = {0, 1, 0, 1};
  // Both parameters run over 0..1, whatever the number of points.
  for (int i = 0; i < 4; i++) EXPECT_NEAR(unit[i], range[i], 1e-15);
  // 6 * 5 = 30 points, each of which the surface must pass through.
  for (int p = 0; p < 30; p++)
  {
    double uv[2], closest[3];
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(s, &grid[3 * p], uv, closest));
    EXPECT_LT(dist(&grid[3 * p], closest), 1e-9);
  }
}

// A surface keeps its projector between inverse evaluations: what a point gets must not
// depend on the points asked before it.
TEST_F(KVGeometry, InverseEvaluationDoesNotDependOnEarlierQueries)
{
  std::vector<double> grid;
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 6; i++) grid.insert(grid.end(), {i * 0.2, j * 0.25, 0.1 * std::cos(i + j)});
  const int sizes[2] = {6, 5};
  // Two surfaces from the same data, so that each is asked in one order only and neither starts
  // with what the other's queries left behind.
  kvo first = nullptr, second = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, grid.data(), &first));
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, grid.data(), &second));
  std::vector<std::array<double, 3>> points;
  // The points jump about in y and z, and the first has x = -0.05, just outside the grid, so
  // neighbouring queries have quite different answers.
  for (int p = 0; p < 12; p++)
    points.push_back({{0.09 * p - 0.05, 0.3 + 0.07 * std::sin(p), 0.2 * std::cos(3.0 * p)}});
  const int n = (int)points.size();
  std::vector<std::array<double, 5>> forward(n), backward(n);
  for (int k = 0; k < n; k++)
  {
    // Five numbers per point: u and v at 0 and 1, the closest point from 2 on.
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(first, points[k].data(), &forward[k][0], &forward[k][2]));
    // The second surface gets the points last to first, but stores each answer at the point's own
    // index.
    const int b = n - 1 - k;
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(second, points[b].data(), &backward[b][0], &backward[b][2]));
  }
  // Compared exactly: even a difference in the last bits would mean that earlier queries had an
  // influence.
  for (int k = 0; k < n; k++)
    for (int i = 0; i < 5; i++) EXPECT_EQ(forward[k][i], backward[k][i]) << "point " << k << ", entry " << i;
}

// Parameters and points that are not numbers are refused rather than answered.
TEST_F(KVGeometry, NonNumbersRefused)
{
  kvo plane = make(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  kvo f = face(plane, 0, 1, 0, 1);
  kvo line = make(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  const double nan = std::nan("");
  // One bad entry in each, a NaN parameter and an infinite coordinate, beside ordinary numbers, so
  // each entry has to be checked.
  const double badUV[2] = {nan, 0.5}, badPoint[3] = {0.5, HUGE_VAL, 0};
  double out[18], params[2];
  // The test whether a point is in the face must give an error here too, rather than say inside or
  // outside.
  EXPECT_EQ(KV_RANGERR, KV_inFace(f, badUV));
  EXPECT_EQ(KV_RANGERR, KV_evaluate(f, badUV, out));
  EXPECT_EQ(KV_RANGERR, KV_curvature(f, badUV, out));
  EXPECT_EQ(KV_RANGERR, KV_invEvaluate(f, badPoint, params, out));
  EXPECT_EQ(KV_RANGERR, KV_evaluate(line, &nan, out));
  EXPECT_EQ(KV_RANGERR, KV_invEvaluate(line, badPoint, params, out));
}

}  // namespace
