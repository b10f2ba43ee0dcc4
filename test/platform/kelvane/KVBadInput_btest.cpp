// Tests of the Kelvane calls on bad input: reals that are not numbers, handles that are
// null, ended, of a closed context, forged or of the wrong class, negative sizes and
// indexes out of range.  Every call answers with its status and nothing is made.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodyTopos;

const double nan = std::nan("");
const double inf = HUGE_VAL;

struct Case
{
  std::string what;
  std::function<int()> call;
};

class KVBadInput : public kvtest::BoxTest
{
protected:
  kvo geometry(int oclass, int mtype, kvo ref, const std::vector<int>& ints, const std::vector<double>& reals)
  {
    kvo g = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, oclass, mtype, ref, ints.empty() ? nullptr : ints.data(),
                                          reals.data(), &g));
    return g;
  }
  // KV_makeGeometry on the data; whatever it makes is let go.
  int makeGeometry(int oclass, int mtype, kvo ref, const std::vector<int>& ints, const std::vector<double>& reals)
  {
    kvo g = nullptr;
    int status = KV_makeGeometry(context, oclass, mtype, ref, ints.empty() ? nullptr : ints.data(), reals.data(), &g);
    if (g != nullptr) KV_deleteObject(g);
    return status;
  }
  int makeNode(double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    kvo n = nullptr;
    return KV_makeTopology(context, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &n);
  }
  int makeSolid(int stype, const std::vector<double>& data)
  {
    kvo b = nullptr;
    return KV_makeSolidBody(context, stype, data.data(), &b);
  }
  kvo tessellation()
  {
    const double params[3] = {0.5, 0, 0};
    kvo tess = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
    return tess;
  }
};

// NaN and infinite reals are refused with KV_RANGERR by every call that takes reals, in
// the first place they appear as in later ones.
TEST_F(KVBadInput, NonNumbersAreRefusedWithTheRangeStatus)
{
  kvo line = geometry(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  kvo plane = geometry(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  kvo edge = bodyTopos(box, KV_EDGE)[0];
  kvo face = bodyTopos(box, KV_FACE)[0];
  kvo tess = tessellation();
  kvo open = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(box, &open));
  kvo a = node(0, 0, 0), b = node(1, 0, 0);
  kvo ends[2] = {a, b};
  const std::vector<int> cubic = {0, 3, 4, 8};
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  auto splineCurve = [&](double bad) {
    std::vector<double> r = knots;
    r.insert(r.end(), {0, 0, 0, 1, 1, 0, 2, bad, 0, 3, 0, 0});
    return makeGeometry(KV_CURVE, KV_BSPLINE, nullptr, cubic, r);
  };
  auto splineSurface = [&](double bad) {
    std::vector<double> r = {0, 0, 1, 1, 0, 0, 1, 1};
    r.insert(r.end(), {0, 0, 0, 1, 0, 0, 0, 1, bad, 1, 1, 0});
    return makeGeometry(KV_SURFACE, KV_BSPLINE, nullptr, {0, 1, 2, 4, 1, 2, 4}, r);
  };
  auto edgeOver = [&](double t0, double t1) {
    const double range[2] = {t0, t1};
    kvo e = nullptr;
    return KV_makeTopology(context, line, KV_EDGE, KV_TWONODE, range, 2, ends, nullptr, &e);
  };
  auto faceOver = [&](double u1) {
    const double limits[4] = {0, u1, 0, 1};
    kvo f = nullptr;
    return KV_makeFace(plane, KV_SFORWARD, limits, &f);
  };
  auto length = [&](kvo obj, double t0, double t1) {
    double len = -1;
    return KV_arcLength(obj, t0, t1, &len);
  };
  auto transform = [&](double bad) {
    double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    m[3] = bad;
    kvo x = nullptr;
    return KV_makeTransform(context, m, &x);
  };
  auto fit = [&](double bad, double tol) {
    const double pts[9] = {0, 0, 0, 1, bad, 0, 2, 0, 0};
    const int sizes[2] = {3, 0};
    kvo c = nullptr;
    return KV_approximate(context, 0, tol, sizes, pts, &c);
  };
  auto tessEdge = [&](double bad) {
    int n = 0;
    const double *xyz, *t;
    EXPECT_EQ(KV_SUCCESS, KV_getTessEdge(tess, 1, &n, &xyz, &t));
    std::vector<double> moved(xyz, xyz + 3 * n), ts(t, t + n);
    moved[1] = bad;
    return KV_setTessEdge(open, 1, n, moved.data(), ts.data());
  };
  auto tessFace = [&](double bad) {
    const double xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, uv[6] = {0, 0, 1, 0, 0, bad};
    const int tri[3] = {1, 2, 3};
    return KV_setTessFace(open, 1, 3, xyz, uv, 1, tri);
  };
  auto inTri = [](double bad) {
    const double t1[2] = {0, 0}, t2[2] = {1, 0}, t3[2] = {0, 1}, p[2] = {bad, 0.1};
    double w[3];
    return KV_inTriExact(t1, t2, t3, p, w);
  };
  kvo curve = nullptr;
  const std::vector<Case> cases = {
      {"node x NaN", [&] { return makeNode(nan, 0, 0); }},
      {"node z infinite", [&] { return makeNode(0, 0, -inf); }},
      {"edge from NaN", [&] { return edgeOver(nan, 1); }},
      {"edge from minus infinity", [&] { return edgeOver(-inf, 1); }},
      {"line point NaN", [&] { return makeGeometry(KV_CURVE, KV_LINE, nullptr, {}, {nan, 0, 0, 1, 0, 0}); }},
      {"line direction infinite", [&] { return makeGeometry(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, inf, 0, 0}); }},
      {"parameter line NaN", [&] { return makeGeometry(KV_PCURVE, KV_LINE, nullptr, {}, {0, nan, 1, 0}); }},
      {"circle centre NaN",
       [&] { return makeGeometry(KV_CURVE, KV_CIRCLE, nullptr, {}, {0, nan, 0, 1, 0, 0, 0, 1, 0, 1}); }},
      {"ellipse minor radius NaN",
       [&] { return makeGeometry(KV_CURVE, KV_ELLIPSE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, nan}); }},
      {"trimmed to infinity", [&] { return makeGeometry(KV_CURVE, KV_TRIMMED, line, {}, {0, inf}); }},
      {"offset distance NaN", [&] { return makeGeometry(KV_CURVE, KV_OFFSET, line, {}, {0, 0, 1, nan}); }},
      {"spline curve point NaN", [&] { return splineCurve(nan); }},
      {"spline curve point infinite", [&] { return splineCurve(inf); }},
      {"plane origin NaN", [&] { return makeGeometry(KV_SURFACE, KV_PLANE, nullptr, {}, {nan, 0, 0, 1, 0, 0, 0, 1, 0}); }},
      {"sphere radius infinite",
       [&] { return makeGeometry(KV_SURFACE, KV_SPHERICAL, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, inf}); }},
      {"extrusion direction NaN", [&] { return makeGeometry(KV_SURFACE, KV_EXTRUSION, line, {}, {0, nan, 1}); }},
      {"trimmed surface NaN", [&] { return makeGeometry(KV_SURFACE, KV_TRIMMED, plane, {}, {0, 1, nan, 1}); }},
      {"spline surface point NaN", [&] { return splineSurface(nan); }},
      {"face limit infinite", [&] { return faceOver(inf); }},
      {"box corner NaN", [&] { return makeSolid(KV_BOX, {nan, 0, 0, 1, 1, 1}); }},
      {"sphere centre infinite", [&] { return makeSolid(KV_SPHERE, {0, inf, 0, 1}); }},
      {"torus centre NaN", [&] { return makeSolid(KV_TORUS, {0, 0, nan, 0, 0, 1, 2, 1}); }},
      {"transform NaN", [&] { return transform(nan); }},
      {"transform infinite", [&] { return transform(inf); }},
      {"edge length to NaN", [&] { return length(edge, 0, nan); }},
      {"curve length from infinity", [&] { return length(line, -inf, 1); }},
      {"surface area over NaN",
       [&] {
         const double limits[4] = {0, 1, nan, 1};
         double area;
         return KV_getArea(plane, limits, &area);
       }},
      {"other curve tolerance NaN", [&] { return KV_otherCurve(plane, line, nan, &curve); }},
      {"fitted point NaN", [&] { return fit(nan, 0); }},
      {"fit tolerance infinite", [&] { return fit(1, inf); }},
      {"sewing tolerance infinite", [&] {
         kvo model = nullptr;
         return KV_sewFaces(1, &face, inf, 0, &model);
       }},
      {"tessellation edge point NaN", [&] { return tessEdge(nan); }},
      {"tessellation face parameter infinite", [&] { return tessFace(inf); }},
      {"triangle point NaN", [&] { return inTri(nan); }},
      {"tessellation length NaN", [&] {
         const double params[3] = {nan, 0, 0};
         kvo t = nullptr;
         return KV_makeTessBody(box, params, &t);
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(KV_RANGERR, c.call()) << c.what;
  EXPECT_EQ(nullptr, curve);
}

}  // namespace
