// Tests of Kelvane body tessellation: closed and outward-oriented surfaces of solids,
// edge and face parameter attributes, edge-only passes, tessellations built edge by edge
// and face by face, global numbering, states and point-in-triangle weights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <functional>
#include <string>
#include <vector>

#include "KVTessCheck.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodyTopos;
using kvtest::surfaceOf;

class KVTessellate : public kvtest::BoxTest
{
protected:
  std::vector<double> edgeParams(kvo tess, int e)
  {
    int n = 0;
    const double *xyz, *t;
    EXPECT_EQ(KV_SUCCESS, KV_getTessEdge(tess, e, &n, &xyz, &t));
    return std::vector<double>(t, t + n);
  }
};

TEST_F(KVTessellate, UnitBoxIsClosedOutwardAndOfAreaSix)
{
  const double params[3] = {0.3, 0.01, 15.0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  EXPECT_EQ(KV_MAGIC, tess->magicnumber);
  EXPECT_EQ(KV_TESSELLATION, tess->oclass);
  EXPECT_NE(nullptr, tess->tess);
  EXPECT_EQ(box, tess->source);
  kvtest::TessSurface s = surfaceOf(box, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_EQ(0, s.sideMisfits);
  EXPECT_EQ(0, s.freeSides);
  EXPECT_NEAR(6.0, s.area, 1e-12);
  EXPECT_NEAR(1.0, s.volume, 1e-12);
  EXPECT_LE(s.longest, 0.3 + 1e-12);
  // each unit edge in four steps of 0.25: nodes, edge interiors and face interiors
  EXPECT_EQ(5u, edgeParams(tess, 1).size());
  EXPECT_GT(s.nGlobal, 8 + 12 * 3);
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(tess));
  EXPECT_EQ(KV_EMPTYOBJ, KV_getTessEdge(tess, 1, nullptr, nullptr, nullptr));
}

TEST_F(KVTessellate, FacePointsListLoopsFirstWithKindsAndIndexes)
{
  const double params[3] = {0.5, 0, 0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  std::vector<kvo> edges = bodyTopos(box, KV_EDGE), faces = bodyTopos(box, KV_FACE);
  for (size_t f = 1; f <= faces.size(); f++)
  {
    int np, nt, nloop;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric, *ends;
    ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(tess, f, &nloop, &ends));
    ASSERT_EQ(1, nloop);
    EXPECT_EQ(8, ends[0]);  // 4 nodes, 4 edge midpoints
    for (int i = 0; i < np; i++)
    {
      if (i < ends[0])
      {
        EXPECT_GE(ptype[i], 0);
        if (ptype[i] == 0)
        {
          double p[3];  // a node has three limits, its point
          kvo nodes = bodyTopos(box, KV_NODE)[pindex[i] - 1];
          int oc, mt, nc;
          kvo g, *kids;
          int* sen;
          ASSERT_EQ(KV_SUCCESS, KV_getTopology(nodes, &g, &oc, &mt, p, &nc, &kids, &sen));
          for (int k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(p[k], xyz[3 * i + k]);
        }
        else
        {
          EXPECT_EQ(2, ptype[i]);
          double t = edgeParams(tess, pindex[i])[1], res[9];
          ASSERT_EQ(KV_SUCCESS, KV_evaluate(edges[pindex[i] - 1], &t, res));
          for (int k = 0; k < 3; k++) EXPECT_NEAR(res[k], xyz[3 * i + k], 1e-12);
        }
      }
      else
      {
        EXPECT_EQ(-1, ptype[i]);
        EXPECT_EQ(static_cast<int>(f), pindex[i]);
      }
      double res[18];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(faces[f - 1], &uv[2 * i], res));
      for (int k = 0; k < 3; k++) EXPECT_NEAR(res[k], xyz[3 * i + k], 1e-12);
    }
  }
}

TEST_F(KVTessellate, EdgePositionsHonourTPos)
{
  std::vector<kvo> edges = bodyTopos(box, KV_EDGE);
  const double params[3] = {0.3, 0.01, 15.0};
  kvo plain = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &plain));
  std::vector<double> t = edgeParams(plain, 1);
  const double pos[3] = {t[0] + 0.1 * (t.back() - t[0]), t[0] + 0.15 * (t.back() - t[0]), t[0] + 0.7 * (t.back() - t[0])};
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(edges[0], ".tPos", KV_ATTRREAL, 3, nullptr, pos, nullptr));
  const int none = 0;
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(edges[1], ".tPos", KV_ATTRINT, 1, &none, nullptr, nullptr));
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  std::vector<double> got = edgeParams(tess, 1);
  ASSERT_EQ(5u, got.size());
  EXPECT_EQ(t.front(), got.front());
  EXPECT_EQ(t.back(), got.back());
  for (int i = 0; i < 3; i++) EXPECT_EQ(pos[i], got[i + 1]);
  EXPECT_EQ(2u, edgeParams(tess, 2).size());
  kvtest::TessSurface s = surfaceOf(box, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_EQ(0, s.sideMisfits);
  EXPECT_NEAR(1.0, s.volume, 1e-12);
  // the others keep their points
  for (int e = 3; e <= 12; e++) EXPECT_EQ(edgeParams(plain, e), edgeParams(tess, e));
  // positions outside the range are refused
  const double outside[1] = {t.back() + 1.0};
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(edges[0], ".tPos", KV_ATTRREAL, 1, nullptr, outside, nullptr));
  kvo bad = nullptr;
  EXPECT_EQ(KV_RANGERR, KV_makeTessBody(box, params, &bad));
  EXPECT_EQ(nullptr, bad);
}

TEST_F(KVTessellate, FaceParametersOverrideTheBodys)
{
  std::vector<kvo> faces = bodyTopos(box, KV_FACE);
  const double fine[3] = {0.1, 0.01, 15.0};
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(faces[0], ".tParam", KV_ATTRREAL, 3, nullptr, fine, nullptr));
  const double params[3] = {0.6, 0.01, 15.0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  kvtest::TessSurface s = surfaceOf(box, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_NEAR(6.0, s.area, 1e-12);
  auto longestSide = [&](int f) {
    int np, nt;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric;
    EXPECT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    double longest = 0;
    for (int t = 0; t < nt; t++)
      for (int c = 0; c < 3; c++)
      {
        const double *a = xyz + 3 * (tris[3 * t + c] - 1), *b = xyz + 3 * (tris[3 * t + (c + 1) % 3] - 1);
        longest = std::max(longest, std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                              (a[2] - b[2]) * (a[2] - b[2])));
      }
    return longest;
  };
  EXPECT_LE(longestSide(1), 0.1 + 1e-12);
  EXPECT_GT(longestSide(2), 0.3);
}

TEST_F(KVTessellate, NegativeLengthGivesTheSameEdgesAndEmptyFaces)
{
  const double edgesOnly[3] = {-0.3, 0.01, 15.0}, full[3] = {0.3, 0.01, 15.0};
  kvo first = nullptr, second = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, edgesOnly, &first));
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, full, &second));
  for (int e = 1; e <= 12; e++) EXPECT_EQ(edgeParams(first, e), edgeParams(second, e));
  int np = -1, nt = -1;
  EXPECT_EQ(KV_SUCCESS, KV_getTessFace(first, 1, &np, nullptr, nullptr, nullptr, nullptr, &nt, nullptr, nullptr));
  EXPECT_EQ(0, np);
  EXPECT_EQ(0, nt);
}

// No edge or face gets more than 2,000,000 points, and no body more than 8,000,000: limits
// that would need more are refused with KV_RANGERR before any point is made, those plain
// from edge lengths, from face areas (for the length) and from the curvature of faces
// curved both ways (for the sag and the angle), and the failure names the edge or the
// face, the limit and the cap; limits within the caps are met.  (A face whose refinement
// reaches its cap is refused as the planar triangulation is, KVTriangulate.)
TEST_F(KVTessellate, PointCapRefusesLimitsItCannotMeet)
{
  kvo sphere = nullptr;
  const double ball[4] = {0, 0, 0, 1};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, ball, &sphere));
  struct Case
  {
    const char* what;
    kvo body;
    std::vector<double> params;
    int status;
    std::string failure, failureEnd;  // the failure's start and end (its count between)
  };
  const std::string faceCap = " points or more, above the 2000000 points a face may have";
  const Case cases[] = {
      {"edges alone too finely stepped", box, {-1e-7, 0, 0}, KV_RANGERR,
       "edge 1: the maximum edge length 1e-07 needs 10000001 points, above the 2000000 points an edge may have", ""},
      {"loops above the cap", box, {6e-7, 0, 0}, KV_RANGERR,
       "face 1: its loops and the maximum edge length 6e-07 need ", faceCap},
      {"area above the cap", box, {3e-4, 0, 0}, KV_RANGERR,
       "face 1: its loops and the maximum edge length 0.0003 need ", faceCap},
      {"body above its cap", box, {8.3e-4, 0, 0}, KV_RANGERR, "the body's edges and faces need ",
       " points or more for its limits, above the 8000000 points a body may have"},
      {"sag above the cap", sphere, {0, 1e-7, 0}, KV_RANGERR, "face 1: its loops and the maximum sag 1e-07 need ",
       faceCap},
      {"angle above the cap", sphere, {0, 0, 0.05}, KV_RANGERR,
       "face 1: its loops and the maximum angle 0.05 degrees need ", faceCap},
      {"within the cap", box, {0.05, 0, 0}, KV_SUCCESS, "", ""},
      {"sag within the cap", sphere, {0, 1e-3, 0}, KV_SUCCESS, "", ""},
  };
  for (const Case& c : cases)
  {
    kvo tess = nullptr;
    EXPECT_EQ(c.status, KV_makeTessBody(c.body, c.params.data(), &tess)) << c.what;
    const char* why = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_lastFailure(c.body, &why));
    const std::string failure = why;
    if (c.failureEnd.empty())
    {
      EXPECT_EQ(c.failure, failure) << c.what;
    }
    else
    {
      EXPECT_EQ(0u, failure.find(c.failure)) << c.what << ": " << failure;
      ASSERT_GE(failure.size(), c.failure.size() + c.failureEnd.size()) << c.what << ": " << failure;
      EXPECT_EQ(c.failureEnd, failure.substr(failure.size() - c.failureEnd.size())) << c.what << ": " << failure;
    }
    if (c.status != KV_SUCCESS)
    {
      EXPECT_EQ(nullptr, tess) << c.what;
      continue;
    }
    ASSERT_NE(nullptr, tess);
    kvtest::TessSurface surface = surfaceOf(c.body, tess);
    EXPECT_EQ(0, surface.badEdges) << c.what;
    if (c.params[0] > 0)
    {
      EXPECT_LE(surface.longest, c.params[0] + 1e-12) << c.what;
    }
  }
}

TEST_F(KVTessellate, CurvedSolidsCloseAcrossSeamsAndPoles)
{
  struct Case
  {
    int stype;
    std::vector<double> data;
    double area, volume;
  };
  const double pi = std::acos(-1.0);
  const std::vector<Case> cases = {
      {KV_CYLINDER, {0, 0, 0, 0, 0, 2, 0.5}, 2 * pi * 0.5 * 2 + 2 * pi * 0.25, pi * 0.25 * 2},
      {KV_SPHERE, {1, 2, 3, 1.0}, 4 * pi, 4.0 / 3.0 * pi},
      {KV_CONE, {0, 0, 1, 0, 0, 0, 1.0}, pi * std::sqrt(2.0) + pi, pi / 3.0},
      {KV_TORUS, {0, 0, 0, 0, 0, 1, 1.0, 0.25}, 4 * pi * pi * 0.25, 2 * pi * pi * 0.0625},
  };
  const double params[3] = {0.2, 0.005, 10.0};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.stype);
    kvo body = nullptr, tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, c.stype, c.data.data(), &body));
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    kvtest::TessSurface s = surfaceOf(body, tess);
    EXPECT_EQ(0, s.badEdges);
    EXPECT_EQ(0, s.sideMisfits);
    EXPECT_EQ(0, s.freeSides);
    EXPECT_NEAR(c.area, s.area, 0.02 * c.area);
    EXPECT_NEAR(c.volume, s.volume, 0.03 * c.volume);
  }
}

// An angle limit alone refines curved faces everywhere, at their poles and across their
// seams too: the surface closes, holds points inside its faces and has the solid's area
// and volume.
TEST_F(KVTessellate, AnAngleLimitAloneRefinesAcrossPolesAndSeams)
{
  struct Case
  {
    int stype;
    std::vector<double> data;
    double area, volume;
    bool interior;  // curved in both directions: the faces need points inside
  };
  const double pi = std::acos(-1.0);
  const std::vector<Case> cases = {
      {KV_SPHERE, {0, 0, 0, 1.0}, 4 * pi, 4.0 / 3.0 * pi, true},
      {KV_TORUS, {0, 0, 0, 0, 0, 1, 1.0, 0.25}, 4 * pi * pi * 0.25, 2 * pi * pi * 0.0625, true},
      {KV_CYLINDER, {0, 0, 0, 0, 0, 2, 0.5}, 2 * pi * 0.5 * 2 + 2 * pi * 0.25, pi * 0.25 * 2, false},
  };
  const double params[3] = {0, 0, 15.0};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.stype);
    kvo body = nullptr, tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, c.stype, c.data.data(), &body));
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    kvtest::TessSurface s = surfaceOf(body, tess);
    EXPECT_EQ(0, s.badEdges);
    EXPECT_EQ(0, s.sideMisfits);
    EXPECT_EQ(0, s.freeSides);
    int interior = 0;
    for (int g = 1; g <= s.nGlobal; g++)
    {
      int pt = 0, pi = 0;
      ASSERT_EQ(KV_SUCCESS, KV_getGlobal(tess, g, &pt, &pi, nullptr));
      interior += pt < 0;
    }
    if (c.interior)
    {
      EXPECT_GT(interior, 0);
    }
    EXPECT_NEAR(c.area, s.area, 0.01 * c.area);
    EXPECT_NEAR(c.volume, s.volume, 0.02 * c.volume);
  }
}

// A plane turns nowhere: the box's faces take no point for the tightest angle limit,
// while the cylinder's curved side takes more for a tighter one.
TEST_F(KVTessellate, AnAngleLimitRefinesCurvedFacesOnly)
{
  const auto points = [](kvo body, const double* params) {
    kvo tess = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    const int n = surfaceOf(body, tess).nGlobal;
    EXPECT_EQ(KV_SUCCESS, KV_deleteObject(tess));
    return n;
  };
  const double none[3] = {0.3, 0, 0}, tight[3] = {0.3, 0, 0.5};
  EXPECT_EQ(points(box, none), points(box, tight));

  const double data[7] = {0, 0, 0, 0, 0, 2, 0.5};
  kvo cylinder = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, data, &cylinder));
  const double coarse[3] = {0, 0, 30.0}, fine[3] = {0, 0, 10.0};
  EXPECT_GT(points(cylinder, fine), points(cylinder, coarse));
}

// Refinement by sag and turn, with no length limit: triangles stretch along the flat directions of a surface (few
// of them on a long cylinder, fewer than splitting the longest side makes on a torus and
// a sphere), every face's triangles off its nodes keep one sense in
// (u, v) with room between their corners, the tessellation closes, and the surface lies
// within the sag of every triangle's centroid and side middles.
TEST_F(KVTessellate, SagRefinementStretchesAlongFlatDirectionsAndMeetsTheSag)
{
  struct Case
  {
    const char* what;
    int stype;
    std::vector<double> data;
    std::function<double(const double*)> distance;  // from a point to the surface
    int maxTriangles;
  };
  const double sag = 1e-3;
  const std::vector<Case> cases = {
      {"long cylinder", KV_CYLINDER, {0, 0, 0, 0, 0, 4, 0.5},
       [](const double* p) {
         return std::min(std::fabs(std::hypot(p[0], p[1]) - 0.5), std::min(std::fabs(p[2]), std::fabs(p[2] - 4)));
       },
       1000},
      {"torus", KV_TORUS, {0, 0, 0, 0, 0, 1, 1.0, 0.25},
       [](const double* p) { return std::fabs(std::hypot(std::hypot(p[0], p[1]) - 1.0, p[2]) - 0.25); }, 14000},
      {"sphere", KV_SPHERE, {0, 0, 0, 1.0},
       [](const double* p) { return std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 1.0); }, 18000},
  };
  const double params[3] = {0, sag, 28.6};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    kvo body = nullptr, tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, c.stype, c.data.data(), &body));
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    kvtest::TessSurface s = surfaceOf(body, tess);
    EXPECT_EQ(0, s.badEdges);
    EXPECT_EQ(0, s.sideMisfits);
    EXPECT_EQ(0, s.freeSides);
    EXPECT_LT(s.nTri, c.maxTriangles);
    double worst = 0;
    for (size_t f = 1; f <= bodyTopos(body, KV_FACE).size(); f++)
    {
      int np = 0, nt = 0;
      const double *xyz, *uv;
      const int *ptype, *pindex, *tris, *tric;
      ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
      std::vector<double> areas;
      double total = 0;
      for (int t = 0; t < nt; t++)
      {
        const int* k = tris + 3 * t;
        const double *a = uv + 2 * (k[0] - 1), *b = uv + 2 * (k[1] - 1), *d = uv + 2 * (k[2] - 1);
        // a node stands for the whole of a collapsed edge at a pole: its (u, v) is one of many
        if (ptype[k[0] - 1] != 0 && ptype[k[1] - 1] != 0 && ptype[k[2] - 1] != 0)
        {
          areas.push_back(0.5 * ((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0])));
          total += areas.back();
        }
        for (int i = 0; i < 3; i++)
        {
          const double *p = xyz + 3 * (k[i] - 1), *q = xyz + 3 * (k[(i + 1) % 3] - 1);
          double mid[3] = {0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]), 0.5 * (p[2] + q[2])};
          worst = std::max(worst, c.distance(mid));
        }
        const double *p0 = xyz + 3 * (k[0] - 1), *p1 = xyz + 3 * (k[1] - 1), *p2 = xyz + 3 * (k[2] - 1);
        double centroid[3] = {(p0[0] + p1[0] + p2[0]) / 3, (p0[1] + p1[1] + p2[1]) / 3, (p0[2] + p1[2] + p2[2]) / 3};
        worst = std::max(worst, c.distance(centroid));
      }
      int misturned = 0;
      for (double a : areas)
        if (!(a * (total > 0 ? 1 : -1) > 1e-9 * std::fabs(total))) misturned++;
      EXPECT_EQ(0, misturned) << "face " << f;
    }
    EXPECT_LE(worst, sag * (1 + 1e-9));
  }
}

TEST_F(KVTessellate, BuildingFaceByFaceGivesTheSameTessellation)
{
  const double params[3] = {0.4, 0.01, 20.0};
  kvo body = nullptr;
  const double cyl[7] = {0, 0, 0, 0, 0, 1, 0.5};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, cyl, &body));
  kvo made = nullptr, built = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &made));
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(body, &built));
  int state = -1, nglobal = -1;
  kvo owner = nullptr;
  EXPECT_EQ(KV_OUTSIDE, KV_statusTessBody(built, &owner, &state, &nglobal));
  EXPECT_EQ(body, owner);
  EXPECT_EQ(0, state);
  EXPECT_EQ(0, nglobal);
  EXPECT_EQ(KV_TESSSTATE, KV_getGlobal(built, 1, nullptr, nullptr, nullptr));
  std::vector<kvo> edges = bodyTopos(body, KV_EDGE), faces = bodyTopos(body, KV_FACE);
  for (size_t e = 1; e <= edges.size(); e++)
  {
    int n;
    const double *xyz, *t;
    ASSERT_EQ(KV_SUCCESS, KV_getTessEdge(made, e, &n, &xyz, &t));
    ASSERT_EQ(KV_SUCCESS, KV_setTessEdge(built, e, n, xyz, t));
  }
  // faces given with their loop points in reverse order get them back in loop order
  for (size_t f = 1; f <= faces.size(); f++)
  {
    int np, nt, nloop;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric, *ends;
    ASSERT_EQ(KV_SUCCESS, KV_getTessFace(made, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(made, f, &nloop, &ends));
    int L = ends[nloop - 1];
    std::vector<int> perm(np);  // given position of each point
    for (int i = 0; i < np; i++) perm[i] = i < L ? L - 1 - i : i;
    std::vector<double> rx(3 * np), ru(2 * np);
    for (int i = 0; i < np; i++)
    {
      for (int k = 0; k < 3; k++) rx[3 * perm[i] + k] = xyz[3 * i + k];
      for (int k = 0; k < 2; k++) ru[2 * perm[i] + k] = uv[2 * i + k];
    }
    std::vector<int> rt(tris, tris + 3 * nt);
    for (int& c : rt) c = perm[c - 1] + 1;
    ASSERT_EQ(KV_SUCCESS, KV_setTessFace(built, f, np, rx.data(), ru.data(), nt, rt.data()));
  }
  EXPECT_EQ(KV_SUCCESS, KV_statusTessBody(built, &owner, &state, &nglobal));
  EXPECT_EQ(1, state);
  int madeGlobal = 0;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(made, nullptr, nullptr, &madeGlobal));
  EXPECT_EQ(madeGlobal, nglobal);
  EXPECT_EQ(KV_TESSSTATE, KV_setTessEdge(built, 1, 0, nullptr, nullptr));

  auto same = [&](kvo a, kvo b) {
    for (size_t f = 1; f <= faces.size(); f++)
    {
      int np[2], nt[2];
      const double *xyz[2], *uv[2];
      const int *ptype[2], *pindex[2], *tris[2], *tric[2];
      kvo t[2] = {a, b};
      for (int k = 0; k < 2; k++)
        ASSERT_EQ(KV_SUCCESS, KV_getTessFace(t[k], f, &np[k], &xyz[k], &uv[k], &ptype[k], &pindex[k], &nt[k],
                                             &tris[k], &tric[k]));
      ASSERT_EQ(np[0], np[1]);
      ASSERT_EQ(nt[0], nt[1]);
      EXPECT_EQ(std::vector<double>(xyz[0], xyz[0] + 3 * np[0]), std::vector<double>(xyz[1], xyz[1] + 3 * np[1]));
      EXPECT_EQ(std::vector<double>(uv[0], uv[0] + 2 * np[0]), std::vector<double>(uv[1], uv[1] + 2 * np[1]));
      EXPECT_EQ(std::vector<int>(ptype[0], ptype[0] + np[0]), std::vector<int>(ptype[1], ptype[1] + np[1]));
      EXPECT_EQ(std::vector<int>(pindex[0], pindex[0] + np[0]), std::vector<int>(pindex[1], pindex[1] + np[1]));
      EXPECT_EQ(std::vector<int>(tris[0], tris[0] + 3 * nt[0]), std::vector<int>(tris[1], tris[1] + 3 * nt[1]));
      EXPECT_EQ(std::vector<int>(tric[0], tric[0] + 3 * nt[0]), std::vector<int>(tric[1], tric[1] + 3 * nt[1]));
      for (int i = 1; i <= np[0]; i++)
      {
        int g0, g1;
        ASSERT_EQ(KV_SUCCESS, KV_localToGlobal(a, f, i, &g0));
        ASSERT_EQ(KV_SUCCESS, KV_localToGlobal(b, f, i, &g1));
        EXPECT_EQ(g0, g1);
      }
    }
  };
  same(made, built);

  // reopening and closing keeps it; a face can be replaced while open
  ASSERT_EQ(KV_SUCCESS, KV_openTessBody(built));
  EXPECT_EQ(KV_TESSSTATE, KV_openTessBody(built));
  EXPECT_EQ(KV_TESSSTATE, KV_localToGlobal(built, 1, 1, &nglobal));
  EXPECT_EQ(KV_SUCCESS, KV_statusTessBody(built, nullptr, &state, &nglobal));
  EXPECT_EQ(1, state);
  same(made, built);
}

TEST_F(KVTessellate, ReopenedFaceTakesANewTriangulation)
{
  const double params[3] = {0, 0, 0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  int before = 0;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(tess, nullptr, nullptr, &before));
  EXPECT_EQ(8, before);  // no limits: the corners alone
  ASSERT_EQ(KV_SUCCESS, KV_openTessBody(tess));
  int np, nt, nloop;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric, *ends;
  ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(tess, 1, &nloop, &ends));
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  ASSERT_EQ(4, np);
  ASSERT_EQ(2, nt);
  // a fan about the centre, wound as the old triangles are
  std::vector<double> x(xyz, xyz + 12), u(uv, uv + 8);
  double c[3] = {0, 0, 0}, cu[2] = {0, 0};
  for (int i = 0; i < 4; i++)
  {
    for (int k = 0; k < 3; k++) c[k] += 0.25 * xyz[3 * i + k];
    for (int k = 0; k < 2; k++) cu[k] += 0.25 * uv[2 * i + k];
  }
  x.insert(x.end(), c, c + 3);
  u.insert(u.end(), cu, cu + 2);
  bool forward = false;  // loop order runs with the triangles' winding
  for (int t = 0; t < nt; t++)
    for (int k = 0; k < 3; k++)
      if (tris[3 * t + k] == 1 && tris[3 * t + (k + 1) % 3] == 2) forward = true;
  std::vector<int> fan;
  for (int i = 0; i < 4; i++)
  {
    int a = i + 1, b = (i + 1) % 4 + 1;
    if (forward)
      fan.insert(fan.end(), {a, b, 5});
    else
      fan.insert(fan.end(), {b, a, 5});
  }
  ASSERT_EQ(KV_SUCCESS, KV_setTessFace(tess, 1, 5, x.data(), u.data(), 4, fan.data()));
  int state = -1, after = 0;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(tess, nullptr, &state, &after));
  EXPECT_EQ(1, state);
  EXPECT_EQ(9, after);
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  EXPECT_EQ(5, np);
  EXPECT_EQ(4, nt);
  EXPECT_EQ(-1, ptype[4]);
  EXPECT_EQ(1, pindex[4]);
  kvtest::TessSurface s = surfaceOf(box, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_EQ(0, s.sideMisfits);
  EXPECT_EQ(0, s.freeSides);
  EXPECT_NEAR(1.0, s.volume, 1e-12);
}

// A half disc, bounded by a diameter and an arc between the same two nodes: with no
// limits each edge is one step, its loop two points that enclose nothing, and the face is
// refused with a status; with a length limit it is triangulated.
TEST_F(KVTessellate, AFaceWhoseLoopEnclosesNoAreaIsRefused)
{
  const double a[3] = {-1, 0, 0}, b[3] = {1, 0, 0};
  kvo nodes[2] = {nullptr, nullptr};
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, a, 0, nullptr, nullptr, &nodes[0]));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, b, 0, nullptr, nullptr, &nodes[1]));
  const double lineData[6] = {-1, 0, 0, 1, 0, 0}, circleData[10] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1};
  kvo line = nullptr, circle = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, lineData, &line));
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_CIRCLE, nullptr, nullptr, circleData, &circle));
  const double lineRange[2] = {0, 2}, arcRange[2] = {0, std::acos(-1.0)};
  kvo arcNodes[2] = {nodes[1], nodes[0]};
  kvo edges[2] = {nullptr, nullptr};
  ASSERT_EQ(KV_SUCCESS,
            KV_makeTopology(context, line, KV_EDGE, KV_TWONODE, lineRange, 2, nodes, nullptr, &edges[0]));
  ASSERT_EQ(KV_SUCCESS,
            KV_makeTopology(context, circle, KV_EDGE, KV_TWONODE, arcRange, 2, arcNodes, nullptr, &edges[1]));
  const int senses[2] = {1, 1};
  kvo loop = nullptr, face = nullptr, body = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, edges, senses, &loop));
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(loop, KV_SFORWARD, nullptr, &face));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));

  const double none[3] = {0, 0, 0}, length[3] = {0.25, 0, 0};
  kvo tess = nullptr;
  EXPECT_EQ(KV_DEGEN, KV_makeTessBody(body, none, &tess));
  EXPECT_EQ(nullptr, tess);
  const char* why = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_lastFailure(context, &why));
  EXPECT_STREQ("face 1: its loop points enclose no area in its parameter space (fewer than three, or on one line)",
               why);
  EXPECT_EQ(KV_NODATA, KV_lastFailure(context, nullptr));
  EXPECT_EQ(KV_NULLOBJ, KV_lastFailure(nullptr, &why));
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, length, &tess));
  kvtest::TessSurface s = surfaceOf(body, tess, false);
  EXPECT_EQ(0, s.sideMisfits);
  EXPECT_EQ(0, s.freeSides);
  EXPECT_NEAR(0.5 * std::acos(-1.0), s.area, 0.02);
}

TEST_F(KVTessellate, HandlesAndIndexesAreChecked)
{
  const double params[3] = {0.5, 0, 0};
  kvo tess = nullptr;
  EXPECT_EQ(KV_NULLOBJ, KV_makeTessBody(nullptr, params, &tess));
  EXPECT_EQ(KV_NOTBODY, KV_makeTessBody(context, params, &tess));
  EXPECT_EQ(KV_NODATA, KV_makeTessBody(box, nullptr, &tess));
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(box, params, &tess));
  EXPECT_EQ(KV_NOTTESS, KV_getTessEdge(box, 1, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_NOTTESS, KV_statusTessBody(box, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_INDEXERR, KV_getTessEdge(tess, 13, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_INDEXERR, KV_getTessFace(tess, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr));
  int nglobal = 0, g = 0;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(tess, nullptr, nullptr, &nglobal));
  EXPECT_EQ(KV_INDEXERR, KV_getGlobal(tess, nglobal + 1, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_INDEXERR, KV_localToGlobal(tess, 1, 0, &g));
  int pt = -5, pi = -5;
  double p[3];
  ASSERT_EQ(KV_SUCCESS, KV_getGlobal(tess, 1, &pt, &pi, p));
  EXPECT_EQ(0, pt);
  EXPECT_EQ(1, pi);
  // a face missing one of its loop points is refused
  kvo open = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(box, &open));
  for (int e = 1; e <= 12; e++)
  {
    int n;
    const double *xyz, *t;
    ASSERT_EQ(KV_SUCCESS, KV_getTessEdge(tess, e, &n, &xyz, &t));
    ASSERT_EQ(KV_SUCCESS, KV_setTessEdge(open, e, n, xyz, t));
  }
  const double xyz[9] = {5, 5, 5, 6, 5, 5, 5, 6, 5}, uv[6] = {0, 0, 1, 0, 0, 1};
  const int tri[3] = {1, 2, 3};
  EXPECT_EQ(KV_TOPOERR, KV_setTessFace(open, 1, 3, xyz, uv, 1, tri));
  const int badTri[3] = {1, 2, 4};
  EXPECT_EQ(KV_INDEXERR, KV_setTessFace(open, 1, 3, xyz, uv, 1, badTri));
}

TEST(KVInTriExact, WeightsInsideOnAndOutside)
{
  const double a[2] = {0, 0}, b[2] = {2, 0}, c[2] = {0, 2};
  struct Case
  {
    double p[2];
    int status;
    double w[3];
  };
  const Case cases[] = {
      {{0.5, 0.5}, KV_SUCCESS, {0.5, 0.25, 0.25}},
      {{1, 1}, KV_SUCCESS, {0, 0.5, 0.5}},
      {{0, 0}, KV_SUCCESS, {1, 0, 0}},
      {{2, 2}, KV_OUTSIDE, {-1, 1, 1}},
      {{-1, 0.5}, KV_OUTSIDE, {1.25, -0.5, 0.25}},
  };
  for (const Case& k : cases)
  {
    double w[3] = {9, 9, 9};
    EXPECT_EQ(k.status, KV_inTriExact(a, b, c, k.p, w));
    for (int i = 0; i < 3; i++) EXPECT_NEAR(k.w[i], w[i], 1e-15);
  }
  const double d[2] = {4, 0};
  double w[3] = {9, 9, 9};
  const double p[2] = {1, 0};
  EXPECT_EQ(KV_DEGEN, KV_inTriExact(a, b, d, p, w));
  EXPECT_EQ(0.0, w[0] + w[1] + w[2]);
}

}  // namespace

// Limits that are not numbers, and a negative sag or angle, are refused and named; before,
// the first were refused unexplained and the others tessellated nothing with status 0.
TEST_F(KVTessellate, LimitsThatCannotBeMetAreRefusedAndNamed)
{
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    std::vector<double> params;
    const char* failure;
  };
  const Case cases[] = {
      {{nan, 0, 0}, "the maximum edge length nan is not a finite number"},
      {{0, inf, 0}, "the maximum sag inf is not a finite number"},
      {{0.5, 0, -inf}, "the maximum angle -inf is not a finite number"},
      {{0, -1e-3, 0}, "the maximum sag -0.001 is negative"},
      {{0.5, 0, -15}, "the maximum angle -15 is negative"},
  };
  for (const Case& c : cases)
  {
    kvo tess = nullptr;
    EXPECT_EQ(KV_RANGERR, KV_makeTessBody(box, c.params.data(), &tess)) << c.failure;
    EXPECT_EQ(nullptr, tess);
    const char* why = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_lastFailure(box, &why));
    EXPECT_STREQ(c.failure, why);
  }
}

// With no limit at all, or only limits that constrain nothing (an angle of 180 degrees or
// more, a length or a sag far beyond the body), curved solids are still covered whole:
// their triangles close and their area is that of the surface to within 10 % (the chords'
// error at 30 degrees).  Before, a sphere got no triangles and a torus a fifth of its area,
// with status 0 (at 180 degrees or 1e308 still).
TEST_F(KVTessellate, NoLimitsStillCoverEveryFace)
{
  const double pi = std::acos(-1.0);
  struct Case
  {
    const char* what;
    int stype;
    std::vector<double> data;
    double area;
  };
  const Case cases[] = {
      {"sphere", KV_SPHERE, {0.5, -1, 2, 1.25}, 4 * pi * 1.25 * 1.25},
      {"torus", KV_TORUS, {0, 0, 0, 0, 0, 1, 2.0, 0.5}, 4 * pi * pi * 2.0 * 0.5},
      {"cylinder", KV_CYLINDER, {0, 0, 0, 0, 0, 3, 0.75}, 2 * pi * 0.75 * 3 + 2 * pi * 0.75 * 0.75},
  };
  const double unconstrained[][3] = {{0, 0, 0}, {0, 0, 180}, {0, 0, 360}, {1e308, 0, 0}, {0, 1e308, 0}, {1e308, 1e308, 270}};
  for (const Case& c : cases)
    for (const double* limits : unconstrained)
    {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(limits[0]) + ", " + std::to_string(limits[1]) + ", " +
                   std::to_string(limits[2]));
      kvo body = nullptr, tess = nullptr;
      ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, c.stype, c.data.data(), &body));
      const char* why = nullptr;
      ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, limits, &tess)) << (KV_lastFailure(body, &why), why);
      kvtest::TessSurface s = surfaceOf(body, tess);
      EXPECT_EQ(0, s.badEdges);
      EXPECT_EQ(0, s.freeSides);
      EXPECT_NEAR(c.area, s.area, 0.1 * c.area);
    }
}

// The surface's normal turns by no more than the angle limit between the corners of any
// triangle, the fans round a sphere's poles included (before, they turned by 20 degrees at
// a limit of 15 and by 41 at 30).  Spheres of a seeded random table; the normal of a point
// is its direction from the centre.
TEST_F(KVTessellate, TrianglesAtThePolesTurnWithinTheAngleLimit)
{
  std::mt19937 random(163);
  std::uniform_real_distribution<double> centre(-3.0, 3.0), radius(0.2, 4.0);
  for (int k = 0; k < 4; k++)
    for (double limit : {15.0, 30.0})
    {
      const double ball[4] = {centre(random), centre(random), centre(random), k == 0 ? 1.0 : radius(random)};
      SCOPED_TRACE("sphere " + std::to_string(k) + " at " + std::to_string(limit) + " degrees");
      kvo sphere = nullptr, tess = nullptr;
      ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, ball, &sphere));
      const double params[3] = {0, 0, limit};
      ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(sphere, params, &tess));
      double worst = 0;
      for (size_t f = 1; f <= bodyTopos(sphere, KV_FACE).size(); f++)
      {
        int np = 0, nt = 0;
        const double *xyz, *uv;
        const int *ptype, *pindex, *tris, *tric;
        ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
        for (int t = 0; t < 3 * nt; t += 3)
          for (int i = 0; i < 3; i++)
          {
            const double *a = xyz + 3 * (tris[t + i] - 1), *b = xyz + 3 * (tris[t + (i + 1) % 3] - 1);
            double dot = 0;
            for (int j = 0; j < 3; j++) dot += (a[j] - ball[j]) * (b[j] - ball[j]);
            worst = std::max(worst, std::acos(std::min(1.0, dot / (ball[3] * ball[3]))) * 180.0 / std::acos(-1.0));
          }
      }
      EXPECT_LE(worst, limit + 1e-6);
      EXPECT_GT(worst, 0.5 * limit);
      EXPECT_EQ(KV_SUCCESS, KV_deleteObject(tess));
    }
}
