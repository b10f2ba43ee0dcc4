// Tests of the Kelvane calls in the form the blade plug-in makes them: clamped uniform
// cubic B-spline curves given by their full knot sequence, an end surface of revolution
// of such a trace, end faces bounded by a section split at the middle of its range,
// the skin through the sections cut into two faces, and the sewn solid read back as a
// model's first child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

const double pi = std::acos(-1.0);

// The real data of a clamped uniform cubic B-spline through its control points (x, y, z
// triples): the n + 4 knots 0, 0, 0, 0, 1, ..., n - 4, n - 3 (four times), then the points.
std::vector<double> clampedCubic(const std::vector<double>& points)
{
  const int n = static_cast<int>(points.size() / 3);
  std::vector<double> data;
  for (int i = 0; i < n + 4; i++) data.push_back(std::min(std::max(i - 3, 0), n - 3));
  data.insert(data.end(), points.begin(), points.end());
  return data;
}

class KVBladeCalls : public kvtest::ContextTest
{
protected:
  kvo curve(const std::vector<double>& points)
  {
    const int n = static_cast<int>(points.size() / 3);
    const int ints[4] = {0, 3, n, n + 4};
    std::vector<double> data = clampedCubic(points);
    kvo c = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, ints, data.data(), &c));
    return c;
  }
  // A closed section in the plane x = x0: 33 control points on an ellipse about (x0, yc, 0)
  // with semi-axes a (along y) and b (along z), the first and the last one equal.
  kvo section(double x0, double yc, double a, double b)
  {
    std::vector<double> p;
    for (int k = 0; k < 33; k++)
    {
      double s = 2 * pi * k / 32;
      p.insert(p.end(), {x0, yc + a * std::cos(s), b * std::sin(s)});
    }
    return curve(p);
  }
  // The end surface at x = x0: the radial trace line from r0 to r1 as a six-point curve,
  // revolved about the x axis.
  kvo endSurface(double x0, double r0, double r1)
  {
    std::vector<double> p;
    for (int k = 0; k < 6; k++) p.insert(p.end(), {x0, r0 + (r1 - r0) * k / 5, 0});
    kvo trace = curve(p);
    const double axis[6] = {0, 0, 0, 1, 0, 0};
    kvo surf = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_REVOLUTION, trace, nullptr, axis, &surf));
    return surf;
  }
  void range(kvo c, double& t0, double& tm, double& t1)
  {
    t0 = tm = t1 = 0;
    double r[2];
    int flag = 0;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(c, r, &flag));
    t0 = r[0];
    t1 = r[1];
    tm = (t0 + t1) * 0.5;
  }
  kvo nodeAt(kvo c, double t)
  {
    double v[9];
    EXPECT_EQ(KV_SUCCESS, KV_evaluate(c, &t, v));
    kvo n = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, v, 0, nullptr, nullptr, &n));
    return n;
  }
  // The end face on the surface, bounded by the section in two edges.
  kvo endFace(kvo surf, kvo sec)
  {
    double t0, tm, t1;
    range(sec, t0, tm, t1);
    kvo a = nodeAt(sec, t0), b = nodeAt(sec, tm);
    kvo ab[2] = {a, b}, ba[2] = {b, a};
    const double r1[2] = {t0, tm}, r2[2] = {tm, t1};
    kvo kids[4];
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, sec, KV_EDGE, KV_TWONODE, r1, 2, ab, nullptr, &kids[0]));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, sec, KV_EDGE, KV_TWONODE, r2, 2, ba, nullptr, &kids[1]));
    kvo pcurve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_otherCurve(surf, sec, 0.0, &pcurve));
    kids[2] = kids[3] = pcurve;
    const int senses[2] = {1, 1};
    kvo loop = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, surf, KV_LOOP, KV_CLOSED, nullptr, 2, kids, senses, &loop));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, surf, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, senses, &face));
    return face;
  }
};

// The full knot sequence is taken as given: the range is 0 to n - 3, the curve starts at
// the first control point and ends at the last; four control points make the cubic
// Bezier curve.
TEST_F(KVBladeCalls, ClampedCubicCurveFromItsFullKnotSequence)
{
  const std::vector<double> bezier = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
  kvo c4 = curve(bezier);
  double t0, tm, t1;
  ASSERT_NO_FATAL_FAILURE(range(c4, t0, tm, t1));
  EXPECT_DOUBLE_EQ(0.0, t0);
  EXPECT_DOUBLE_EQ(1.0, t1);
  for (double t : {0.0, 0.3, 1.0})
  {
    double v[9];
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(c4, &t, v));
    const double w[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t), t * t * t};
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(w[0] * bezier[k] + w[1] * bezier[3 + k] + w[2] * bezier[6 + k] + w[3] * bezier[9 + k], v[k], 1e-12);
  }

  std::vector<double> p;
  for (int k = 0; k < 33; k++) p.insert(p.end(), {double(k), std::sin(0.2 * k), 1.0});
  kvo c33 = curve(p);
  ASSERT_NO_FATAL_FAILURE(range(c33, t0, tm, t1));
  EXPECT_DOUBLE_EQ(0.0, t0);
  EXPECT_DOUBLE_EQ(30.0, t1);
  EXPECT_DOUBLE_EQ(15.0, tm);
  double v0[9], v1[9];
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(c33, &t0, v0));
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(c33, &t1, v1));
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(p[k], v0[k], 1e-12);
    EXPECT_NEAR(p[96 + k], v1[k], 1e-12);
  }
  // an inner span: at a knot the uniform cubic is (P(i-1) + 4 P(i) + P(i+1)) / 6
  double t = 10, v[9];
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(c33, &t, v));
  for (int k = 0; k < 3; k++) EXPECT_NEAR((p[3 * 10 + k] + 4 * p[3 * 11 + k] + p[3 * 12 + k]) / 6, v[k], 1e-12);

  // a header whose knot count does not suit the control points is refused
  const int bad[4] = {0, 3, 33, 36};
  std::vector<double> data = clampedCubic(p);
  kvo none = nullptr;
  EXPECT_NE(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, bad, data.data(), &none));
}

// The blade's solid from two and from three sections (the skin asked for degree 3 in
// both): four faces in the blade's order, sewn into a solid body that is the first child
// of the model, whose volume is that of the prism between two equal sections.
TEST_F(KVBladeCalls, TwoAndThreeSectionsSewIntoASolid)
{
  for (int nsec : {2, 3})
  {
    SCOPED_TRACE(nsec);
    std::vector<kvo> secs;
    for (int i = 0; i < nsec; i++) secs.push_back(section(double(i), 2.0, 0.5, 0.2));
    kvo surf1 = endSurface(0.0, 1.0, 3.0), surfN = endSurface(nsec - 1.0, 1.0, 3.0);
    kvo skin = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_skinning(context, nsec, secs.data(), 3, &skin));
    double t0, tm, t1;
    ASSERT_NO_FATAL_FAILURE(range(secs.back(), t0, tm, t1));
    const double lim1[4] = {t0, tm, 0, 1}, lim2[4] = {tm, t1, 0, 1};
    kvo faces[4] = {nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, lim1, &faces[0]));
    ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, lim2, &faces[1]));
    faces[2] = endFace(surf1, secs.front());
    faces[3] = endFace(surfN, secs.back());
    ASSERT_NE(nullptr, faces[2]);
    ASSERT_NE(nullptr, faces[3]);
    double endArea = 0;
    ASSERT_EQ(KV_SUCCESS, KV_getArea(faces[2], nullptr, &endArea));
    // the area inside the section, by the trapezoidal rule on its points
    double sectionArea = 0, prev[9];
    const int steps = 20000;
    for (int i = 0; i <= steps; i++)
    {
      double t = t1 * i / steps, v[9];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(secs.front(), &t, v));
      if (i > 0) sectionArea += 0.5 * (prev[1] * v[2] - v[1] * prev[2]);
      std::copy(v, v + 9, prev);
    }
    EXPECT_NEAR(std::fabs(sectionArea), std::fabs(endArea), 1e-5 * std::fabs(endArea));

    kvo model = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_sewFaces(4, faces, 0.0, 0, &model));
    kvo geom = nullptr;
    int oclass = 0, mtype = 0, nchild = 0, *senses = nullptr;
    double limits[4] = {0, 0, 0, 0};
    kvo* children = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getTopology(model, &geom, &oclass, &mtype, limits, &nchild, &children, &senses));
    EXPECT_EQ(KV_MODEL, oclass);
    ASSERT_GE(nchild, 1);
    kvo body = children[0];
    kvo top = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getInfo(body, &oclass, &mtype, &top, &top, &top));
    EXPECT_EQ(KV_BODY, oclass);
    EXPECT_EQ(KV_SOLIDBODY, mtype);
    EXPECT_EQ(4u, kvtest::bodyTopos(body, KV_FACE).size());
    double props[14];
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(body, props));
    // the prism between equal sections: its surface is the two end faces and the
    // perimeter swept along x
    double perimeter = 0;
    ASSERT_EQ(KV_SUCCESS, KV_arcLength(secs.front(), t0, t1, &perimeter));
    EXPECT_NEAR(2 * std::fabs(endArea) + perimeter * (nsec - 1), props[1], 1e-5 * props[1]);
    EXPECT_NEAR(std::fabs(endArea) * (nsec - 1), props[0], 1e-5 * props[0]);
  }
}

// Kernel memory as the plug-in uses it: a first reallocation from null, growth that keeps
// the contents, and texts handed to the caller.
TEST_F(KVBladeCalls, KernelMemoryGrowsFromNull)
{
  int* p = static_cast<int*>(KV_reall(nullptr, 3 * sizeof(int)));
  ASSERT_NE(nullptr, p);
  p[0] = 7;
  p[2] = 9;
  p = static_cast<int*>(KV_reall(p, 1000 * sizeof(int)));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(7, p[0]);
  EXPECT_EQ(9, p[2]);
  KV_free(p);
  char* empty = KV_strdup("");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ('\0', empty[0]);
  KV_free(empty);
}

}  // namespace
