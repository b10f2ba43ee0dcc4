// Tests of the Kelvane calls on bad input: reals that are not numbers, handles that are
// null, ended, of a closed context, forged or of the wrong class, negative sizes and
// indexes out of range.  Every call answers with its status and nothing is made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "src/tools/ScratchFolder.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodyTopos;

// A NaN compares false with everything, so a check such as x < lower || x > upper lets it through.
// That is why NaN is tried as well as infinity, which an ordinary bound does catch.
const double nan = std::nan("");
// HUGE_VAL is positive infinity where doubles follow IEEE 754; the cases write -inf for the other
// end.
const double inf = HUGE_VAL;

// One refusal to try. The call is stored, not run, when the table is built, so a lambda that
// captures by reference needs its locals alive until the loop at the end of the test has run it.
struct Case
{
  std::string what;
  std::function<int()> call;
};

// The helpers come in two kinds. geometry and tessellation build valid objects for the cases to
// lean on, and report a failure themselves. makeGeometry, makeNode and makeSolid get data that may
// be refused, and hand the status back for the case to judge. The context and the box are
// inherited.
class KVBadInput : public kvtest::BoxTest
{
protected:
  // For data expected to be good. The checks are EXPECT because gtest's ASSERT macros return
  // without a value and so cannot stand in a function that returns a handle.
  kvo geometry(int oclass, int mtype, kvo ref, const std::vector<int>& ints, const std::vector<double>& reals)
  {
    kvo g = nullptr;
    // An empty vector's data() may or may not be null, so a header with no integers is passed as
    // an explicit nullptr.
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, oclass, mtype, ref, ints.empty() ? nullptr : ints.data(),
                                          reals.data(), &g));
    return g;
  }
  // KV_makeGeometry on the data; whatever it makes is let go.
  int makeGeometry(int oclass, int mtype, kvo ref, const std::vector<int>& ints, const std::vector<double>& reals)
  {
    // Null beforehand, so a value found afterwards can only have come from the call.
    kvo g = nullptr;
    // The status is kept before the clean-up below, so the result of deleting can't take its
    // place.
    int status = KV_makeGeometry(context, oclass, mtype, ref, ints.empty() ? nullptr : ints.data(), reals.data(), &g);
    if (g != nullptr) KV_deleteObject(g);
    return status;
  }
  // Returns only the status, so it suits coordinates that are expected to be refused; node() is
  // used where the handle itself is needed.
  int makeNode(double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    kvo n = nullptr;
    return KV_makeTopology(context, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &n);
  }
  // No length goes with the data, so the caller must give as many reals as the solid type takes: 6
  // for the box, 4 for the sphere and 8 for the torus in the cases below.
  int makeSolid(int stype, const std::vector<double>& data)
  {
    kvo b = nullptr;
    return KV_makeSolidBody(context, stype, data.data(), &b);
  }
  // Makes a new tessellation of the inherited box at each call, with valid parameters; the tests
  // read from it, or use it as a handle of the wrong class.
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
  // Valid partners for the cases: the line is a point and a direction, the plane an origin and two
  // axes. As they are good, a refusal can only be due to the bad real given along with them.
  kvo line = geometry(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  kvo plane = geometry(KV_SURFACE, KV_PLANE, nullptr, {}, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  kvo edge = bodyTopos(box, KV_EDGE)[0];
  kvo face = bodyTopos(box, KV_FACE)[0];
  kvo tess = tessellation();
  // An unfinished tessellation to write into; tess above is the finished one, used for reading.
  kvo open = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(box, &open));
  // The nodes lie where the line is at parameters 0 and 1, so in edgeOver the end that stays 1
  // agrees with its node and only the other end is bad.
  kvo a = node(0, 0, 0), b = node(1, 0, 0);
  kvo ends[2] = {a, b};
  // The header gives degree 3, 4 control points and 8 knots, and 4 + 3 + 1 = 8, so the counts
  // agree and can't be the cause of a refusal.
  const std::vector<int> cubic = {0, 3, 4, 8};
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  auto splineCurve = [&](double bad) {
    std::vector<double> r = knots;
    // Four points follow the 8 knots. The bad value is the y of the third, at index 8 + 2 * 3 + 1
    // = 15 of 20 reals, so a check that stops at the knots or at the first point would miss it.
    r.insert(r.end(), {0, 0, 0, 1, 1, 0, 2, bad, 0, 3, 0, 0});
    return makeGeometry(KV_CURVE, KV_BSPLINE, nullptr, cubic, r);
  };
  // A surface of degree 1 with 2 points and 4 knots each way: 8 knots, then 4 points. The bad
  // value is the z of the third point, index 8 + 2 * 3 + 2 = 16 of 20 reals.
  auto splineSurface = [&](double bad) {
    std::vector<double> r = {0, 0, 1, 1, 0, 0, 1, 1};
    r.insert(r.end(), {0, 0, 0, 1, 0, 0, 0, 1, bad, 1, 1, 0});
    return makeGeometry(KV_SURFACE, KV_BSPLINE, nullptr, {0, 1, 2, 4, 1, 2, 4}, r);
  };
  // Tries a parameter range on the valid line with two valid end nodes, so only t0 and t1 vary.
  auto edgeOver = [&](double t0, double t1) {
    const double range[2] = {t0, t1};
    kvo e = nullptr;
    return KV_makeTopology(context, line, KV_EDGE, KV_TWONODE, range, 2, ends, nullptr, &e);
  };
  // The limits run from low to high in the first parameter, then in the second; only the first
  // upper limit varies.
  auto faceOver = [&](double u1) {
    const double limits[4] = {0, u1, 0, 1};
    kvo f = nullptr;
    return KV_makeFace(plane, KV_SFORWARD, limits, &f);
  };
  auto length = [&](kvo obj, double t0, double t1) {
    double len = -1;
    return KV_arcLength(obj, t0, t1, &len);
  };
  // Starts from the identity, three rows of four, and spoils the last entry of the first row, so
  // the other eleven entries remain valid.
  auto transform = [&](double bad) {
    double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    m[3] = bad;
    kvo x = nullptr;
    return KV_makeTransform(context, m, &x);
  };
  // Either argument can be the bad one: fit(nan, 0) spoils the y of the second of three points,
  // while fit(1, inf) keeps the points finite and spoils the tolerance.
  auto fit = [&](double bad, double tol) {
    const double pts[9] = {0, 0, 0, 1, bad, 0, 2, 0, 0};
    const int sizes[2] = {3, 0};
    kvo c = nullptr;
    return KV_approximate(context, 0, tol, sizes, pts, &c);
  };
  // Takes the points of edge 1 from the finished tessellation, spoils one and offers them to the
  // open one. The count and the parameters are thus right for that edge, and only the changed
  // coordinate can be refused.
  auto tessEdge = [&](double bad) {
    int n = 0;
    const double *xyz, *t;
    EXPECT_EQ(KV_SUCCESS, KV_getTessEdge(tess, 1, &n, &xyz, &t));
    // Copies are needed because the call hands out pointers to const data; n points take 3 * n
    // coordinates but n parameters.
    std::vector<double> moved(xyz, xyz + 3 * n), ts(t, t + n);
    moved[1] = bad;
    return KV_setTessEdge(open, 1, n, moved.data(), ts.data());
  };
  // One triangle on three points, with corners counted from 1. The coordinates are finite; the bad
  // value is the second parameter of the last point, the sixth and last real of uv.
  auto tessFace = [&](double bad) {
    const double xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, uv[6] = {0, 0, 1, 0, 0, bad};
    const int tri[3] = {1, 2, 3};
    return KV_setTessFace(open, 1, 3, xyz, uv, 1, tri);
  };
  // The triangle itself is sound and only the first coordinate of the tested point is bad. The
  // weights in w are not looked at, since just the status matters here.
  auto inTri = [](double bad) {
    const double t1[2] = {0, 0}, t2[2] = {1, 0}, t3[2] = {0, 1}, p[2] = {bad, 0.1};
    double w[3];
    return KV_inTriExact(t1, t2, t3, p, w);
  };
  // Output of the other-curve case alone; the other cases write to locals of their own lambdas. It
  // is checked after the loop.
  kvo curve = nullptr;
  // Each entry holds exactly one real that is not finite, with everything else valid, so
  // KV_RANGERR points to that value. A new entry should keep to this, or another fault could
  // answer first.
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
         // The NaN is the lower limit of the second parameter, behind two good values, so a check
         // of the first pair alone would not find it.
         const double limits[4] = {0, 1, nan, 1};
         double area;
         return KV_getArea(plane, limits, &area);
       }},
      {"other curve tolerance NaN", [&] { return KV_otherCurve(plane, line, nan, &curve); }},
      {"fitted point NaN", [&] { return fit(nan, 0); }},
      {"fit tolerance infinite", [&] { return fit(1, inf); }},
      {"sewing tolerance infinite", [&] {
         // The face is a valid one of the box, which leaves the infinite tolerance as the only
         // thing to refuse.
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
  // EXPECT lets the loop go on after a failure, so one run reports every case that answers
  // wrongly, each by its text.
  for (const Case& c : cases) EXPECT_EQ(KV_RANGERR, c.call()) << c.what;
  EXPECT_EQ(nullptr, curve);
}


// A public call on one handle, with what it answers for a handle of a class it does not
// take (expectWrong; no wrong class when wrong is null) and whether a null handle is a
// value it takes (nullTaken: then it is not tried).
struct HandleCall
{
  std::string what;
  std::function<int(kvo)> call;
  // The default members let an entry stop after its call; with wrong left null the loop skips the
  // wrong-class step for it.
  kvo wrong = nullptr;
  // Not always an error status: "same as" compares a curve with a face and expects 1, a plain
  // answer.
  int expectWrong = 0;
  // Set for optional arguments, such as the transform of a copy or the reference of a body query,
  // where null has a meaning and KV_NULLOBJ would be the wrong expectation.
  bool nullTaken = false;
};

// Null, ended, closed-context and forged handles in every handle argument of the public
// calls, and handles of classes a call does not take: each answers with its status (the
// same status for one kind of bad handle across the calls) and makes nothing.
TEST_F(KVBadInput, BadHandlesAreAnsweredWithTheirStatus)
{
  // Kept as arrays because line is also passed straight to KV_makeGeometry in the table; the
  // helper needs vectors, hence the copies below.
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, line[6] = {0, 0, 0, 1, 0, 0};
  kvo surface = geometry(KV_SURFACE, KV_PLANE, nullptr, {}, std::vector<double>(plane, plane + 9));
  kvo curve = geometry(KV_CURVE, KV_LINE, nullptr, {}, std::vector<double>(line, line + 6));
  kvo face = bodyTopos(box, KV_FACE)[0], edge = bodyTopos(box, KV_EDGE)[0];
  kvo tess = tessellation();
  const double xform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  // The identity transform, needed as a valid object of a class that the mass and evaluate calls
  // do not take.
  kvo shift = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTransform(context, xform, &shift));

  // the bad handles: ended, of a closed context, forged
  kvo ended = node(1, 2, 3);
  // Deleting ends the object, but its header can still be read: the last checks look at
  // ended->oclass. That is how an ended handle can have its own status, KV_EMPTYOBJ.
  ASSERT_EQ(KV_SUCCESS, KV_deleteObject(ended));
  // A second context with its own box. Both are still alive here; closedBox turns into a bad
  // handle only when other is closed, just before the loop.
  kvo other = nullptr, closedBox = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_open(&other));
  const double unit[6] = {0, 0, 0, 1, 1, 1};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(other, KV_BOX, unit, &closedBox));
  // The copy has the same magic number and class as the live box and differs only in where it
  // lies, so the expected KV_NOTOBJ can't come from looking at the header's fields alone.
  kvObject copied = *box;  // a real object's header, at another address
  kvObject zeroed;
  std::memset(&zeroed, 0, sizeof(zeroed));
  // The magic number is the only field set, so this header passes a check of that number and has
  // nothing but zeros behind it.
  zeroed.magicnumber = KV_MAGIC;
  // The status belongs to the kind of handle and not to the call, which is how the test holds all
  // calls to one answer for each kind.
  struct Bad
  {
    const char* kind;
    kvo handle;
    int status;
  };
  // The array stores the address of closedBox now; closing its context later does not change the
  // entry, only what the address stands for.
  const Bad bad[] = {{"null", nullptr, KV_NULLOBJ},       {"ended", ended, KV_EMPTYOBJ},
                     {"closed", closedBox, KV_NOTOBJ},    {"forged copy", &copied, KV_NOTOBJ},
                     {"forged header", &zeroed, KV_NOTOBJ}};

  const varntest::ScratchFolder folder("kelvane_badinput_btest");
  // Used by the load and save entries. Every handle they are given is bad or of the wrong class,
  // so no file is expected there.
  std::string path = folder.file("badinput.kvm");
  // Shared by the calls that make an object. The loop sets it to null before each call and checks
  // it after, so a new entry that makes something should write here to be covered.
  kvo made = nullptr, *list = nullptr;
  int n = 0, oc = 0, mt = 0, per = 0, st = 0, g = 0, atype = 0, len = 0;
  double r[18], uv[2] = {0.5, 0.5}, t = 0.5, range[4];
  const int* ints;
  const double* reals;
  const char* str;
  const double* cxyz;
  const int *cints, *cints2, *cints3, *cints4;
  kvo geom, top, prev, next, *kids;
  int* senses;
  // Two points and two matching parameters, enough for a two-point edge or fit; ts also serves as
  // the range of the trimmed curve.
  const double pts[6] = {0, 0, 0, 1, 0, 0}, ts[2] = {0, 1};
  // In each entry h takes the place of one handle argument, and the other handles are valid, so
  // the status must come from h. A call with two handles therefore has two entries, such as
  // "boolean" and "boolean tool". The lambdas capture by reference and all write to the same
  // outputs, so they must run one after another.
  std::vector<HandleCall> calls = {
      {"close", [&](kvo h) { return KV_close(h); }, box, KV_NOTOBJ},
      {"out level", [&](kvo h) { return KV_setOutLevel(h, 1); }, box, KV_NOTOBJ},
      {"context", [&](kvo h) { return KV_getContext(h, &made); }},
      {"delete", [&](kvo h) { return KV_deleteObject(h); }},
      {"transform", [&](kvo h) { return KV_makeTransform(h, xform, &made); }},
      {"copy", [&](kvo h) { return KV_copyObject(h, nullptr, &made); }, context, KV_NOTTOPO},
      {"copy by", [&](kvo h) { return KV_copyObject(box, h, &made); }, box, KV_NOTXFORM, true},
      {"attribute add", [&](kvo h) { return KV_attributeAdd(h, "a", KV_ATTRINT, 1, &n, nullptr, nullptr); }},
      {"attribute ret", [&](kvo h) { return KV_attributeRet(h, "a", &atype, &len, &ints, &reals, &str); }},
      {"attribute get", [&](kvo h) { return KV_attributeGet(h, 1, &str, &atype, &len, &ints, &reals, &str); }},
      {"attribute num", [&](kvo h) { return KV_attributeNum(h, &n); }},
      {"attribute del", [&](kvo h) { return KV_attributeDel(h, "a"); }},
      {"attribute dup from", [&](kvo h) { return KV_attributeDup(h, box); }},
      {"attribute dup to", [&](kvo h) { return KV_attributeDup(box, h); }},
      {"info", [&](kvo h) { return KV_getInfo(h, &oc, &mt, &top, &prev, &next); }},
      {"topology", [&](kvo h) { return KV_getTopology(h, &geom, &oc, &mt, r, &n, &kids, &senses); }, tess, KV_NOTTOPO},
      {"make topology", [&](kvo h) { return KV_makeTopology(h, nullptr, KV_NODE, 0, r, 0, nullptr, nullptr, &made); }},
      {"loop of", [&](kvo h) { return KV_makeTopology(context, nullptr, KV_LOOP, KV_OPEN, nullptr, 1, &h, nullptr, &made); },
       face, KV_TOPOERR},
      {"body topos", [&](kvo h) { return KV_getBodyTopos(h, nullptr, KV_FACE, &n, &list); }, face, KV_NOTBODY},
      {"body topos of", [&](kvo h) { return KV_getBodyTopos(box, h, KV_FACE, &n, &list); }, curve, KV_NOTTOPO, true},
      {"index in", [&](kvo h) { return KV_indexBodyTopo(h, face); }, face, KV_NOTBODY},
      {"index of", [&](kvo h) { return KV_indexBodyTopo(box, h); }, curve, KV_NOTTOPO},
      {"same as", [&](kvo h) { return KV_isSame(h, face); }, curve, 1},
      {"geometry", [&](kvo h) { return KV_getGeometry(h, &oc, &mt, &made, nullptr, nullptr); }, face, KV_NOTGEOM},
      {"make geometry", [&](kvo h) { return KV_makeGeometry(h, KV_CURVE, KV_LINE, nullptr, nullptr, line, &made); }},
      {"trimmed on", [&](kvo h) { return KV_makeGeometry(context, KV_CURVE, KV_TRIMMED, h, nullptr, ts, &made); },
       face, KV_NOTGEOM, true},
      {"range", [&](kvo h) { return KV_getRange(h, range, &per); }, tess, KV_NOTGEOM},
      {"tolerance", [&](kvo h) { return KV_getTolerance(h, r); }, curve, KV_NOTTOPO},
      {"bounding box", [&](kvo h) { return KV_getBoundingBox(h, r); }, context, KV_NOTGEOM},
      {"mass", [&](kvo h) { return KV_getMassProperties(h, r); }, shift, KV_NOTTOPO},
      {"area", [&](kvo h) { return KV_getArea(h, range, r); }, box, KV_NOTGEOM},
      {"arc length", [&](kvo h) { return KV_arcLength(h, 0, 1, r); }, face, KV_NOTGEOM},
      {"curvature", [&](kvo h) { return KV_curvature(h, uv, r); }, box, KV_NOTGEOM},
      {"evaluate", [&](kvo h) { return KV_evaluate(h, uv, r); }, shift, KV_NOTGEOM},
      {"inverse", [&](kvo h) { return KV_invEvaluate(h, pts, uv, r); }, box, KV_NOTGEOM},
      {"in face", [&](kvo h) { return KV_inFace(h, uv); }, edge, KV_NOTTOPO},
      {"edge uv on", [&](kvo h) { return KV_getEdgeUV(h, edge, 0, t, uv); }, edge, KV_NOTTOPO},
      {"edge uv of", [&](kvo h) { return KV_getEdgeUV(face, h, 0, t, uv); }, face, KV_NOTTOPO},
      {"other curve on", [&](kvo h) { return KV_otherCurve(h, curve, 0, &made); }, box, KV_NOTGEOM},
      {"other curve of", [&](kvo h) { return KV_otherCurve(surface, h, 0, &made); }, box, KV_NOTGEOM},
      {"to spline", [&](kvo h) { return KV_convertToBSpline(h, &made); }, box, KV_NOTGEOM},
      {"face on", [&](kvo h) { return KV_makeFace(h, KV_SFORWARD, range, &made); }, box, KV_NOTGEOM},
      {"solid", [&](kvo h) { return KV_makeSolidBody(h, KV_BOX, unit, &made); }},
      {"approximate", [&](kvo h) {
         // Two points, to match the six reals in pts.
         const int sizes[2] = {2, 0};
         return KV_approximate(h, 0, 0, sizes, pts, &made);
       }},
      {"load", [&](kvo h) { return KV_loadModel(h, 0, path.c_str(), &made); }},
      {"save", [&](kvo h) { return KV_saveModel(h, path.c_str()); }, face, KV_NOTMODEL},
      {"tessellate", [&](kvo h) {
         const double params[3] = {0.5, 0, 0};
         return KV_makeTessBody(h, params, &made);
       }, face, KV_NOTBODY},
      {"open tessellation", [&](kvo h) { return KV_initTessBody(h, &made); }, face, KV_NOTBODY},
      {"set edge", [&](kvo h) { return KV_setTessEdge(h, 1, 2, pts, ts); }, box, KV_NOTTESS},
      {"set face", [&](kvo h) { return KV_setTessFace(h, 1, 0, nullptr, nullptr, 0, nullptr); }, box, KV_NOTTESS},
      {"reopen", [&](kvo h) { return KV_openTessBody(h); }, box, KV_NOTTESS},
      {"status", [&](kvo h) { return KV_statusTessBody(h, &made, &st, &n); }, box, KV_NOTTESS},
      {"tess edge", [&](kvo h) { return KV_getTessEdge(h, 1, &n, &cxyz, &cxyz); }, box, KV_NOTTESS},
      {"tess face",
       [&](kvo h) { return KV_getTessFace(h, 1, &n, &cxyz, &cxyz, &cints, &cints2, &n, &cints3, &cints4); }, box,
       KV_NOTTESS},
      {"tess loops", [&](kvo h) { return KV_getTessLoops(h, 1, &n, &cints); }, box, KV_NOTTESS},
      {"local to global", [&](kvo h) { return KV_localToGlobal(h, 1, 1, &g); }, box, KV_NOTTESS},
      {"global", [&](kvo h) { return KV_getGlobal(h, 1, &oc, &n, r); }, box, KV_NOTTESS},
      {"intersect", [&](kvo h) { return KV_intersection(h, box, &n, &list, &made); }, face, KV_NOTBODY},
      {"intersect with", [&](kvo h) { return KV_intersection(box, h, &n, &list, &made); }, face, KV_NOTBODY},
      {"imprint", [&](kvo h) { return KV_imprintBody(h, 0, nullptr, &made); }, face, KV_NOTBODY},
      {"imprint pair", [&](kvo h) {
         // The tested handle is the second of the pair, next to a valid face. The wrong class
         // tried is a face, where the pair wants an edge.
         kvo pair[2] = {face, h};
         return KV_imprintBody(box, 1, pair, &made);
       }, face, KV_TOPOERR},
      {"replace", [&](kvo h) { return KV_replaceFaces(h, 0, nullptr, &made); }, face, KV_NOTBODY},
      {"replace with", [&](kvo h) {
         // Here h is the replacement for the face. Null is a value the call takes in this place,
         // so the entry sets nullTaken; an edge is the wrong class.
         kvo pair[2] = {face, h};
         return KV_replaceFaces(box, 1, pair, &made);
       }, edge, KV_TOPOERR, true},
      {"boolean", [&](kvo h) { return KV_solidBoolean(h, box, KV_SUBTRACTION, &made); }, face, KV_NOTBODY},
      {"boolean tool", [&](kvo h) { return KV_solidBoolean(box, h, KV_SUBTRACTION, &made); }, tess, KV_NOTBODY},
      {"skin", [&](kvo h) {
         // The first curve is valid, so the call has to look at the second one to find the bad
         // handle.
         kvo curves[2] = {curve, h};
         return KV_skinning(context, 2, curves, 1, &made);
       }, face, KV_NOTGEOM},
      {"sew", [&](kvo h) { return KV_sewFaces(1, &h, 0, 0, &made); }, edge, KV_TOPOERR},
  };
  // the closed context goes last, once every object the calls use is made
  ASSERT_EQ(KV_SUCCESS, KV_close(other));
  // Each call meets the five bad handles first and then, if it has one, the handle of the wrong
  // class. The box and the face are reused throughout, so a call that did change them would upset
  // later entries.
  for (const HandleCall& c : calls)
  {
    for (const Bad& b : bad)
    {
      if (b.handle == nullptr && c.nullTaken) continue;
      // Cleared before every call, so that an object made by one call is not blamed on the next.
      made = nullptr;
      EXPECT_EQ(b.status, c.call(b.handle)) << c.what << " with a " << b.kind << " handle";
      EXPECT_EQ(nullptr, made) << c.what << " with a " << b.kind << " handle";
    }
    if (c.wrong == nullptr) continue;
    made = nullptr;
    EXPECT_EQ(c.expectWrong, c.call(c.wrong)) << c.what << " with a wrong class";
    EXPECT_EQ(nullptr, made) << c.what << " with a wrong class";
  }
  // The ended object has stayed ended, and the box, which was the partner or the wrong handle in
  // many calls, close among them, is still a body.
  EXPECT_EQ(KV_EMPTY, ended->oclass);
  EXPECT_EQ(KV_BODY, box->oclass);
  // Clears the file in case a save did write one; the result is ignored because normally there is
  // nothing to remove.
  std::remove(path.c_str());
}


// Negative counts and sizes, and indexes outside their ranges, are answered with their
// status and make nothing.
TEST_F(KVBadInput, NegativeSizesAndIndexesOutOfRangeAreRefused)
{
  // The finished tessellation serves the reading cases and the open one the setting cases, so that
  // an index or a count is refused for its own sake and not for the state of the tessellation.
  kvo tess = tessellation();
  kvo open = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(box, &open));
  kvo face = bodyTopos(box, KV_FACE)[0], edge = bodyTopos(box, KV_EDGE)[0];
  kvo curve = geometry(KV_CURVE, KV_LINE, nullptr, {}, {0, 0, 0, 1, 0, 0});
  // The real counts are asked for, not assumed, because the cases use count + 1 as the first index
  // out of range: with 12 edges, that is edge 13.
  int nedge = 0, nface = 0, npts = 0;
  kvo* list = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(box, nullptr, KV_EDGE, &nedge, &list));
  // Only the count is wanted. The list belongs to the caller and is let go with KV_free before the
  // pointer is used again.
  KV_free(list);
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(box, nullptr, KV_FACE, &nface, &list));
  KV_free(list);
  // Nulls stand for the outputs that are not wanted; the number of points on face 1 gives the
  // first local index past its end.
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &npts, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  int nglobal = 0;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(tess, nullptr, nullptr, &nglobal));
  // Gives the face one attribute, so index 1 is valid while 0 and 2 lie just outside on either
  // side. The value stored does not matter.
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(face, "a", KV_ATTRINT, 1, &nedge, nullptr, nullptr));

  kvo made = nullptr;
  int n = 0, g = 0, atype, len;
  const int* ints;
  const double *reals, *xyz, *t;
  const char *name, *str;
  double p[3];
  const double pts[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, uv[6] = {0, 0, 1, 0, 0, 1}, ts[2] = {0, 1};
  // With three points and corners counted from 1, corner 4 is the first that does not exist; tri
  // is the valid set used where the count is the bad part.
  const int tri[3] = {1, 2, 3}, farTri[3] = {1, 2, 4};
  // Hides the Case of the enclosing namespace and adds the expected status, which differs from
  // case to case here.
  struct Case
  {
    std::string what;
    int status;
    std::function<int()> call;
  };
  // Each entry keeps the rest of its input consistent, so the named value is what gets refused.
  // The spline header is an example: with degree 3 and -4 points the knot count is -4 + 3 + 1 = 0,
  // as given, so a check that only compares the counts would accept it.
  const std::vector<Case> cases = {
      {"loop of -1 edges", KV_TOPOERR,
       [&] { return KV_makeTopology(context, nullptr, KV_LOOP, KV_OPEN, nullptr, -1, &edge, nullptr, &made); }},
      {"model of -1 bodies", KV_NODATA,
       [&] { return KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, -1, &box, nullptr, &made); }},
      {"entity of class 99", KV_NOTTOPO,
       [&] { return KV_makeTopology(context, nullptr, 99, 0, nullptr, 0, nullptr, nullptr, &made); }},
      {"body topos of class 99", KV_NOTTOPO, [&] { return KV_getBodyTopos(box, nullptr, 99, &n, &list); }},
      {"spline of -4 points", KV_RANGERR,
       [&] { return KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, std::vector<int>{0, 3, -4, 0}.data(), pts, &made); }},
      {"attribute of length -1", KV_ATTRERR, [&] { return KV_attributeAdd(face, "b", KV_ATTRINT, -1, &n, nullptr, nullptr); }},
      {"attribute 0", KV_NOTFOUND, [&] { return KV_attributeGet(face, 0, &name, &atype, &len, &ints, &reals, &str); }},
      {"attribute past the last", KV_NOTFOUND,
       [&] { return KV_attributeGet(face, 2, &name, &atype, &len, &ints, &reals, &str); }},
      {"fit of -3 points", KV_RANGERR, [&] {
         // The negative size comes first, so the three points in pts must not be read by it.
         const int sizes[2] = {-3, 0};
         return KV_approximate(context, 0, 0, sizes, pts, &made);
       }},
      {"fit of a -2 grid", KV_RANGERR, [&] {
         // The first size is good, which makes the second the one that has to be checked.
         const int sizes[2] = {3, -2};
         return KV_approximate(context, 0, 0, sizes, pts, &made);
       }},
      {"imprint of -1 edges", KV_RANGERR, [&] { return KV_imprintBody(box, -1, nullptr, &made); }},
      {"replacement of -1 faces", KV_RANGERR, [&] { return KV_replaceFaces(box, -1, nullptr, &made); }},
      {"skin through -1 curves", KV_RANGERR, [&] { return KV_skinning(context, -1, &curve, 1, &made); }},
      {"sewing of -1 faces", KV_RANGERR, [&] { return KV_sewFaces(-1, &face, 0, 0, &made); }},
      {"edge of -1 points", KV_RANGERR, [&] { return KV_setTessEdge(open, 1, -1, pts, ts); }},
      {"face of -1 points", KV_RANGERR, [&] { return KV_setTessFace(open, 1, -1, pts, uv, 0, nullptr); }},
      {"face of -1 triangles", KV_RANGERR, [&] { return KV_setTessFace(open, 1, 3, pts, uv, -1, tri); }},
      {"triangle corner past the points", KV_INDEXERR, [&] { return KV_setTessFace(open, 1, 3, pts, uv, 1, farTri); }},
      {"set edge 0", KV_INDEXERR, [&] { return KV_setTessEdge(open, 0, 2, pts, ts); }},
      {"set edge past the last", KV_INDEXERR, [&] { return KV_setTessEdge(open, nedge + 1, 2, pts, ts); }},
      {"set face past the last", KV_INDEXERR, [&] { return KV_setTessFace(open, nface + 1, 0, nullptr, nullptr, 0, nullptr); }},
      {"tess edge -1", KV_INDEXERR, [&] { return KV_getTessEdge(tess, -1, &n, &xyz, &t); }},
      {"tess edge past the last", KV_INDEXERR, [&] { return KV_getTessEdge(tess, nedge + 1, &n, &xyz, &t); }},
      {"tess face 0", KV_INDEXERR,
       [&] { return KV_getTessFace(tess, 0, &n, &xyz, &t, &ints, &ints, &n, &ints, &ints); }},
      {"tess loops past the last", KV_INDEXERR, [&] { return KV_getTessLoops(tess, nface + 1, &n, &ints); }},
      {"local point 0", KV_INDEXERR, [&] { return KV_localToGlobal(tess, 1, 0, &g); }},
      {"local point past the last", KV_INDEXERR, [&] { return KV_localToGlobal(tess, 1, npts + 1, &g); }},
      {"local point of face past the last", KV_INDEXERR, [&] { return KV_localToGlobal(tess, nface + 1, 1, &g); }},
      {"global point -3", KV_INDEXERR, [&] { return KV_getGlobal(tess, -3, &n, &n, p); }},
      {"global point past the last", KV_INDEXERR, [&] { return KV_getGlobal(tess, nglobal + 1, &n, &n, p); }},
  };
  for (const Case& c : cases)
  {
    // Set to null for each case, as in the handle test. Cases that only set or read a tessellation
    // never write to it, so for them the check below holds by itself and the status is what
    // counts.
    made = nullptr;
    EXPECT_EQ(c.status, c.call()) << c.what;
    EXPECT_EQ(nullptr, made) << c.what;
  }
}

}  // namespace
