// Tests of Kelvane skinning and sewing: a wing skinned through NACA sections, closed by
// two end faces and sewn into a solid that tessellates watertight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KVTessCheck.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodiesOf;
using kvtest::bodyTopos;

class KVSkin : public kvtest::ContextTest
{
protected:
  // A closed NACA 0012 section of the given chord, leading edge at (x0, 0, z).
  kvo section(double chord, double x0, double z)
  {
    const int n = 20;
    const double pi = std::acos(-1.0);
    std::vector<double> pts;
    auto add = [&](double x, double y) { pts.insert(pts.end(), {x0 + chord * x, chord * y, z}); };
    auto half = [](double x) {
      return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    };
    for (int i = 0; i < n; i++)  // upper side, trailing edge to leading edge
    {
      double x = 0.5 * (1 + std::cos(pi * i / n));
      add(x, half(x));
    }
    for (int i = 0; i < n; i++)  // lower side, leading edge to trailing edge
    {
      double x = 0.5 * (1 - std::cos(pi * i / n));
      add(x, -half(x));
    }
    const int sizes[2] = {2 * n, 1};
    kvo curve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, pts.data(), &curve));
    return curve;
  }
  // The NACA section wrapped on the cylinder of radius r about the x axis.
  kvo wrapped(double chord, double r)
  {
    const int n = 20;
    const double pi = std::acos(-1.0);
    std::vector<double> pts;
    auto add = [&](double x, double y) {
      double a = chord * y / r;
      pts.insert(pts.end(), {chord * x, r * std::cos(a), r * std::sin(a)});
    };
    auto half = [](double x) {
      return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
    };
    for (int i = 0; i < n; i++) add(0.5 * (1 + std::cos(pi * i / n)), half(0.5 * (1 + std::cos(pi * i / n))));
    for (int i = 0; i < n; i++) add(0.5 * (1 - std::cos(pi * i / n)), -half(0.5 * (1 - std::cos(pi * i / n))));
    const int sizes[2] = {2 * n, 1};
    kvo curve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, pts.data(), &curve));
    return curve;
  }
  // The surface of revolution about the x axis of the line through (0, side r, 0) along x.
  // Its seam is the line itself: with side 1 a section wrapped by wrapped() crosses it,
  // with side -1 the section lies opposite the seam.
  kvo revolvedLine(double r, double side)
  {
    const double line[6] = {0, side * r, 0, 1, 0, 0}, axis[6] = {0, 0, 0, 1, 0, 0};
    kvo trace = nullptr, surf = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, line, &trace));
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_REVOLUTION, trace, nullptr, axis, &surf));
    return surf;
  }
  // An end face on the surface of revolution of a trace line, bounded by the section.
  kvo revolvedEndFace(kvo curve, double r, double side = -1)
  {
    kvo surf = revolvedLine(r, side);
    kvo kids[4];
    sectionHalves(curve, kids);
    kvo pcurve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_otherCurve(surf, curve, 0.0, &pcurve));
    kids[2] = kids[3] = pcurve;
    const int senses[2] = {1, 1};
    kvo loop = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, surf, KV_LOOP, KV_CLOSED, nullptr, 2, kids, senses, &loop));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, surf, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, senses, &face));
    return face;
  }
  void range(kvo curve, double& t0, double& t1)
  {
    double r[2];
    int per;
    EXPECT_EQ(KV_SUCCESS, KV_getRange(curve, r, &per));
    t0 = r[0];
    t1 = r[1];
  }
  kvo node(kvo curve, double t)
  {
    double res[9];
    EXPECT_EQ(KV_SUCCESS, KV_evaluate(curve, &t, res));
    kvo n = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, res, 0, nullptr, nullptr, &n));
    return n;
  }
  // The closed section in two edges split at the middle of its range.
  void sectionHalves(kvo curve, kvo* edges)
  {
    double t0, t1;
    range(curve, t0, t1);
    double tm = 0.5 * (t0 + t1);
    kvo a = node(curve, t0), b = node(curve, tm);
    kvo ab[2] = {a, b}, ba[2] = {b, a};
    const double r1[2] = {t0, tm}, r2[2] = {tm, t1};
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, r1, 2, ab, nullptr, &edges[0]));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, r2, 2, ba, nullptr, &edges[1]));
  }
  // A planar end face bounded by the section, in two edges split at the middle.
  kvo endFace(kvo curve)
  {
    kvo e[2];
    sectionHalves(curve, e);
    const int senses[2] = {1, 1};
    kvo loop = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, e, senses, &loop));
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(loop, KV_SFORWARD, nullptr, &face));
    return face;
  }
  // The skin through three sections, cut into two faces at the middle of its u range.
  void skinHalves(kvo* curves, kvo& skin, kvo* faces)
  {
    ASSERT_EQ(KV_SUCCESS, KV_skinning(context, 3, curves, 3, &skin));
    double t0, t1;
    range(curves[2], t0, t1);
    double tm = 0.5 * (t0 + t1);
    const double lim1[4] = {t0, tm, 0, 1}, lim2[4] = {tm, t1, 0, 1};
    ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, lim1, &faces[0]));
    ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, lim2, &faces[1]));
  }
  // A sewn solid: a solid body of positive volume whose tessellation with params (in s) is
  // closed, its sides on the edges matching, of the solid's area (chords within the sag
  // of the surface fall short of it by little) and of its volume.
  void expectWatertightSolid(kvo body, const double* params, kvtest::TessSurface& s)
  {
    int oc = 0, mt = 0;
    kvo g;
    ASSERT_EQ(KV_SUCCESS, KV_getInfo(body, &oc, &mt, &g, &g, &g));
    EXPECT_EQ(KV_SOLIDBODY, mt);
    double props[14];
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(body, props));
    EXPECT_GT(props[0], 0.0);
    kvo tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    s = kvtest::surfaceOf(body, tess);
    EXPECT_EQ(0, s.badEdges);
    EXPECT_EQ(0, s.sideMisfits);
    EXPECT_NEAR(props[1], s.area, 0.01 * props[1]);
    EXPECT_NEAR(props[0], s.volume, 0.02 * props[0]);
  }
  // The blade as its plug-in builds it: a skin through three wrapped sections cut into two
  // faces, and end faces on the surfaces of revolution of the first and last sections'
  // trace lines (side as for revolvedLine), sewn into a solid that tessellates watertight.
  void sewBlade(double side)
  {
    kvo curves[3] = {wrapped(1.0, 1.0), wrapped(0.8, 1.5), wrapped(0.6, 2.0)};
    kvo skin = nullptr, faces[4];
    ASSERT_NO_FATAL_FAILURE(skinHalves(curves, skin, faces));
    faces[2] = revolvedEndFace(curves[0], 1.0, side);
    faces[3] = revolvedEndFace(curves[2], 2.0, side);
    ASSERT_NE(nullptr, faces[2]);
    ASSERT_NE(nullptr, faces[3]);
    kvo model = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_sewFaces(4, faces, 0.0, 0, &model));
    std::vector<kvo> sewn = bodiesOf(model);
    ASSERT_GE(sewn.size(), 1u);
    kvo blade = sewn[0];
    EXPECT_EQ(4u, bodyTopos(blade, KV_FACE).size());
    const double params[3] = {0.2, 0.005, 25.0};
    kvtest::TessSurface s;
    ASSERT_NO_FATAL_FAILURE(expectWatertightSolid(blade, params, s));
  }
};

TEST_F(KVSkin, SkinRunsThroughTheSectionsOverTheirRange)
{
  kvo curves[3] = {section(1.0, 0, 0), section(0.8, 0.1, 1), section(0.6, 0.2, 2)};
  kvo skin = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_skinning(context, 3, curves, 3, &skin));
  double r[4];
  int per;
  ASSERT_EQ(KV_SUCCESS, KV_getRange(skin, r, &per));
  double t0, t1;
  range(curves[0], t0, t1);
  EXPECT_NEAR(t0, r[0], 1e-12);
  EXPECT_NEAR(t1, r[1], 1e-12);
  EXPECT_NEAR(0.0, r[2], 1e-12);
  EXPECT_NEAR(1.0, r[3], 1e-12);
  // curve i lies on the surface at the i-th interpolation parameter: the ends at 0 and 1
  for (double t : {t0, 0.3 * (t0 + t1), t1})
  {
    double c0[9], c2[9], s0[18], s1[18];
    const double uv0[2] = {t, 0.0}, uv1[2] = {t, 1.0};
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(curves[0], &t, c0));
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(curves[2], &t, c2));
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(skin, uv0, s0));
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(skin, uv1, s1));
    for (int k = 0; k < 3; k++)
    {
      EXPECT_NEAR(c0[k], s0[k], 1e-9);
      EXPECT_NEAR(c2[k], s1[k], 1e-9);
    }
  }
  // the middle section: its points lie on the surface
  double t = 0.25 * (t0 + t1), c1[9], uv[2], closest[3];
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(curves[1], &t, c1));
  ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(skin, c1, uv, closest));
  for (int k = 0; k < 3; k++) EXPECT_NEAR(c1[k], closest[k], 1e-7);

  kvo none = nullptr;
  EXPECT_EQ(KV_RANGERR, KV_skinning(context, 1, curves, 3, &none));
  kvo notCurve[2] = {curves[0], skin};
  EXPECT_EQ(KV_NOTGEOM, KV_skinning(context, 2, notCurve, 3, &none));
  EXPECT_EQ(nullptr, none);
}

// Arcs of circles are rational sections: the skin through them is rational and holds
// every point of every arc.
TEST_F(KVSkin, SkinThroughArcsIsRationalAndHoldsThem)
{
  const double radii[3] = {1.0, 1.5, 0.8}, range[2] = {0, 3};
  kvo arcs[3];
  for (int i = 0; i < 3; i++)
  {
    const double data[10] = {0, 0, double(i), 1, 0, 0, 0, 1, 0, radii[i]};
    kvo circle = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_CIRCLE, nullptr, nullptr, data, &circle));
    ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_TRIMMED, circle, nullptr, range, &arcs[i]));
  }
  kvo skin = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_skinning(context, 3, arcs, 2, &skin));
  int* ints = nullptr;
  double* reals = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getGeometry(skin, nullptr, nullptr, nullptr, &ints, &reals));
  EXPECT_NE(0, ints[0] & KV_RATIONAL);
  KV_free(ints);
  KV_free(reals);
  for (kvo arc : arcs)
    for (double t : {0.0, 0.7, 2.0, 3.0})
    {
      double p[9], uv[2], closest[3];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(arc, &t, p));
      ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(skin, p, uv, closest));
      for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], closest[k], 1e-9);
    }
}

TEST_F(KVSkin, SewnWingIsASolidThatTessellatesWatertight)
{
  kvo curves[3] = {section(1.0, 0, 0), section(0.8, 0.1, 1), section(0.6, 0.2, 2)};
  kvo skin = nullptr, faces[4];
  ASSERT_NO_FATAL_FAILURE(skinHalves(curves, skin, faces));
  faces[2] = endFace(curves[0]);
  faces[3] = endFace(curves[2]);
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(faces[2], "BCName", KV_ATTRSTRING, 0, nullptr, nullptr, "Root"));
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_sewFaces(4, faces, 0.0, 0, &model));
  std::vector<kvo> sewn = bodiesOf(model);
  ASSERT_EQ(1u, sewn.size());
  kvo wing = sewn[0];
  std::vector<kvo> wingFaces = bodyTopos(wing, KV_FACE);
  EXPECT_EQ(4u, wingFaces.size());
  EXPECT_EQ(6u, bodyTopos(wing, KV_EDGE).size());
  EXPECT_EQ(4u, bodyTopos(wing, KV_NODE).size());
  int tagged = 0;
  for (kvo f : wingFaces)
  {
    int atype, len;
    const int* ints;
    const double* reals;
    const char* str;
    tagged += KV_attributeRet(f, "BCName", &atype, &len, &ints, &reals, &str) == KV_SUCCESS;
  }
  EXPECT_EQ(1, tagged);

  const double params[3] = {0.1, 0.005, 25.0};
  kvtest::TessSurface s;
  ASSERT_NO_FATAL_FAILURE(expectWatertightSolid(wing, params, s));
  EXPECT_EQ(0, s.freeSides);
  EXPECT_LE(s.longest, 0.1 + 1e-9);

  // kept open, the same faces make a sheet
  kvo sheets = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_sewFaces(2, faces, 0.0, 0, &sheets));
  std::vector<kvo> open = bodiesOf(sheets);
  ASSERT_EQ(1u, open.size());
  int oc = 0, mt = 0;
  kvo g;
  ASSERT_EQ(KV_SUCCESS, KV_getInfo(open[0], &oc, &mt, &g, &g, &g));
  EXPECT_EQ(KV_SHEETBODY, mt);
  kvo none = nullptr;
  EXPECT_EQ(KV_TOPOERR, KV_sewFaces(1, &skin, 0.0, 0, &none));
  EXPECT_EQ(KV_RANGERR, KV_sewFaces(0, faces, 0.0, 0, &none));
}

// Tessellated by sag alone, the wing's skin takes triangles stretched along its span,
// where it is flat: few of them, watertight, and the skin lies within the sag of every
// triangle's centroid and side middles.
TEST_F(KVSkin, SewnWingTessellatesBySagInTrianglesAlongItsSpan)
{
  kvo curves[3] = {section(1.0, 0, 0), section(0.8, 0.1, 1), section(0.6, 0.2, 2)};
  kvo skin = nullptr, faces[4];
  ASSERT_NO_FATAL_FAILURE(skinHalves(curves, skin, faces));
  faces[2] = endFace(curves[0]);
  faces[3] = endFace(curves[2]);
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_sewFaces(4, faces, 0.0, 0, &model));
  std::vector<kvo> sewn = bodiesOf(model);
  ASSERT_EQ(1u, sewn.size());
  const double sag = 1e-3, params[3] = {0, sag, 0};
  kvtest::TessSurface s;
  ASSERT_NO_FATAL_FAILURE(expectWatertightSolid(sewn[0], params, s));
  EXPECT_EQ(0, s.freeSides);
  EXPECT_LT(s.nTri, 1000);
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(sewn[0], params, &tess));
  std::vector<kvo> wingFaces = bodyTopos(sewn[0], KV_FACE);
  double worst = 0;
  for (size_t f = 0; f < wingFaces.size(); f++)
  {
    int np = 0, nt = 0;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric;
    ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, f + 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    auto deviation = [&](const double* p) {
      double params2[2], on[3];
      EXPECT_EQ(KV_SUCCESS, KV_invEvaluate(wingFaces[f], p, params2, on));
      worst = std::max(worst, std::sqrt((on[0] - p[0]) * (on[0] - p[0]) + (on[1] - p[1]) * (on[1] - p[1]) +
                                        (on[2] - p[2]) * (on[2] - p[2])));
    };
    for (int t = 0; t < nt; t++)
    {
      const double* c[3];
      for (int i = 0; i < 3; i++) c[i] = xyz + 3 * (tris[3 * t + i] - 1);
      double centroid[3];
      for (int k = 0; k < 3; k++) centroid[k] = (c[0][k] + c[1][k] + c[2][k]) / 3;
      deviation(centroid);
      for (int i = 0; i < 3; i++)
      {
        double mid[3];
        for (int k = 0; k < 3; k++) mid[k] = 0.5 * (c[i][k] + c[(i + 1) % 3][k]);
        deviation(mid);
      }
    }
  }
  EXPECT_LE(worst, sag * (1 + 1e-6));
}

TEST_F(KVSkin, BladeWithEndFacesOnSurfacesOfRevolutionSewsIntoASolid)
{
  sewBlade(-1);
}

// The end faces' sections cross the seams of their surfaces of revolution.
TEST_F(KVSkin, BladeWithSectionsAcrossTheSeamsSewsIntoASolid)
{
  sewBlade(1);
}

// A section wrapped across the seam of a surface of revolution has its parameter-space
// curve over the whole of its range, running on continuously through the seam, and
// bounds the same area as the section lying opposite the seam.
TEST_F(KVSkin, SectionAcrossTheSeamHasAParameterCurveOverItsWholeRange)
{
  const double pi = std::acos(-1.0);
  kvo curve = wrapped(1.0, 1.0);
  double t0, t1;
  range(curve, t0, t1);
  for (double side : {1.0, -1.0})
  {
    SCOPED_TRACE(side);
    kvo surf = revolvedLine(1.0, side);
    kvo pcurve = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_otherCurve(surf, curve, 0.0, &pcurve));
    double pr[2];
    int per;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(pcurve, pr, &per));
    EXPECT_LE(pr[0], t0 + 1e-12);
    EXPECT_GE(pr[1], t1 - 1e-12);
    const int n = 2000;
    double first[2] = {0, 0}, prev[2] = {0, 0}, umin = 1e300, umax = -1e300, worst = 0, step = 0;
    for (int i = 0; i <= n; i++)
    {
      // the surface at the curve's (u, v) against the surface point closest to the curve
      // (the fitted section itself keeps within a few 1e-6 of the surface only)
      double t = t0 + (t1 - t0) * i / n, uv[6], s[18], c[9], uvc[2], closest[3];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(pcurve, &t, uv));
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(surf, uv, s));
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(curve, &t, c));
      ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(surf, c, uvc, closest));
      worst = std::max(worst, std::sqrt((s[0] - closest[0]) * (s[0] - closest[0]) +
                                        (s[1] - closest[1]) * (s[1] - closest[1]) +
                                        (s[2] - closest[2]) * (s[2] - closest[2])));
      if (i == 0)
        first[0] = uv[0], first[1] = uv[1];
      else
        step = std::max(step, std::hypot(uv[0] - prev[0], uv[1] - prev[1]));
      prev[0] = uv[0];
      prev[1] = uv[1];
      umin = std::min(umin, uv[0]);
      umax = std::max(umax, uv[0]);
    }
    EXPECT_LT(worst, 1e-7);
    EXPECT_LT(step, 0.01);  // no jump by the period at the seam
    EXPECT_NEAR(first[0], prev[0], 1e-9);
    EXPECT_NEAR(first[1], prev[1], 1e-9);
    EXPECT_LT(umax - umin, 1.0);
    // with the trace on the section's side the section crosses the seam: its angles lie
    // on both sides of a multiple of 2 pi
    if (side > 0)
    {
      EXPECT_NE(std::floor(umin / (2 * pi)), std::floor(umax / (2 * pi)));
    }
  }

  kvo across = revolvedEndFace(curve, 1.0, 1), opposite = revolvedEndFace(curve, 1.0, -1);
  ASSERT_NE(nullptr, across);
  ASSERT_NE(nullptr, opposite);
  double a1 = 0, a2 = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getArea(across, nullptr, &a1));
  ASSERT_EQ(KV_SUCCESS, KV_getArea(opposite, nullptr, &a2));
  EXPECT_GT(std::fabs(a2), 0.05);
  EXPECT_NEAR(std::fabs(a2), std::fabs(a1), 1e-6);
}

// An end face on a surface of revolution from a section running clockwise about the
// surface's normal bounds the section, across the seam or off it: a positive area, points
// inside the section in the face and points beside it outside, a forward face as asked,
// and a tessellation of the same area facing along the surface's normal.
TEST_F(KVSkin, EndFaceFromAClockwiseSectionBoundsTheSection)
{
  kvo curve = wrapped(1.0, 1.0);
  double areas[2];
  for (int k = 0; k < 2; k++)
  {
    const double side = k == 0 ? 1.0 : -1.0;
    SCOPED_TRACE(side);
    kvo face = revolvedEndFace(curve, 1.0, side);
    ASSERT_NE(nullptr, face);
    int oc = 0, mt = 0;
    kvo g;
    ASSERT_EQ(KV_SUCCESS, KV_getInfo(face, &oc, &mt, &g, &g, &g));
    EXPECT_EQ(KV_SFORWARD, mt);
    double area = 0, props[14];
    ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(face, props));
    EXPECT_NEAR(area, props[1], 1e-9);
    // the section's centre of area lies on the surface at x = 0.42 or so, on the chord
    EXPECT_GT(props[2], 0.35);
    EXPECT_LT(props[2], 0.5);
    areas[k] = area;

    // a point on the chord lies in the face; one beside the section does not
    const double onChord[3] = {0.3, 1.0, 0.0};
    double uv[2], closest[3];
    ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(face, onChord, uv, closest));
    EXPECT_NEAR(0.0, std::hypot(closest[0] - onChord[0], std::hypot(closest[1] - onChord[1], closest[2] - onChord[2])), 1e-6);
    EXPECT_EQ(KV_SUCCESS, KV_inFace(face, uv));
    const double beside[2] = {uv[0] + 0.5, uv[1]}, behind[2] = {uv[0], uv[1] + 1.0};
    EXPECT_EQ(KV_OUTSIDE, KV_inFace(face, beside));
    EXPECT_EQ(KV_OUTSIDE, KV_inFace(face, behind));

    kvo body = nullptr, tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
    const double params[3] = {0.05, 0.001, 20.0};
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    // the surface's normal points away from the axis
    kvtest::FaceFacing facing = kvtest::facingOf(tess, 1, 0);
    ASSERT_GT(facing.nTri, 0);
    EXPECT_EQ(0, facing.inward);
    EXPECT_NEAR(area, facing.area, 0.01 * area);
  }
  // the section is developed onto the surface unstretched: the area of a NACA 0012
  // section of unit chord, the same across the seam and off it
  EXPECT_NEAR(0.0822, areas[0], 0.001);
  EXPECT_NEAR(areas[1], areas[0], 1e-6);
}

}  // namespace
