// Gathering of body tessellations: a closed box stitched across every edge, a sheet's open
// sides, points merged through the "->type" and "->index" overrides, and the refusals of
// malformed overrides and of handles that are no tessellation.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessBody.h"
#include "Meshing/Kelvane/KVStatus.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class KVTessBodyTest : public kvtesstest::ModelTest
{
protected:
  kvo tessellate(const KVBody<3>& body, double length)
  {
    // Maximum edge length, maximum sag and maximum angle, in the order the kernel reads them.
    const double params[3] = {length, 0.01, 15};
    kvo tess = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a value; after a failure
    // the caller gets whatever handle the kernel left, initially null.
    EXPECT_EQ(KV_SUCCESS, KV_makeTessBody(body.obj(), params, &tess));
    return tess;
  }
  // The two vertices of side s of triangle t (sides 0: corners 1-2, 1: 2-0, 2: 0-1).
  static std::pair<int, int> side(const KVTessBody& b, int t, int s)
  {
    // Side s lies opposite corner s: for s = 1 the corners are 2 and 0. Here t counts from 0,
    // unlike the triangle numbers stored in tric.
    return std::make_pair(b.tris[3 * t + (s + 1) % 3], b.tris[3 * t + (s + 2) % 3]);
  }
  // Two triangles that turn the same way run along their common side in opposite directions, so
  // the order of the vertices is ignored.
  static bool sameSide(std::pair<int, int> a, std::pair<int, int> b)
  {
    return a == b || a == std::make_pair(b.second, b.first);
  }
};

TEST_F(KVTessBodyTest, BoxIsOneClosedSurface)
{
  const KVBody<3> body = box(0, 0, 0, 1, 1, 1);
  kvo tess = tessellate(body, 0.3);
  const KVTessBody b(tess);
  EXPECT_EQ(b.nVert, kvtesstest::globalCount(tess));
  EXPECT_EQ(0, b.nBndEdge);
  // faceTriOffset holds running totals of triangles by face, so with six faces entry 6 is the
  // total for the body.
  EXPECT_EQ(b.nTri, b.faceTriOffset[6]);
  EXPECT_EQ(0, b.faceTriOffset[0]);
  int corners = 0;
  // Kind 0 marks a point on a node. Three faces meet at each corner of the box, so a count of 8
  // shows that their copies were merged.
  for (int v = 0; v < b.nVert; ++v)
    corners += b.ptype[v] == 0;
  EXPECT_EQ(8, corners);
  // Every side has its neighbour, which has this triangle across the same two vertices.
  for (int t = 0; t < b.nTri; ++t)
    for (int s = 0; s < 3; ++s)
    {
      // tric counts triangles from 1 over the whole body, so a stored 5 is triangle 4 here. Zero
      // or a negative value would give u < 0, and the ASSERTs stop the test before u is used as an
      // index.
      const int u = b.tric[3 * t + s] - 1;
      ASSERT_GE(u, 0) << t << " " << s;
      ASSERT_LT(u, b.nTri);
      int back = 0;
      for (int r = 0; r < 3; ++r)
        if (b.tric[3 * u + r] == t + 1)
        {
          ++back;
          EXPECT_TRUE(sameSide(side(b, t, s), side(b, u, r)));
        }
      // Exactly one side of the neighbour may point back; two would mean that the pair is joined
      // twice.
      EXPECT_EQ(1, back);
    }
}

TEST_F(KVTessBodyTest, SheetKeepsItsOpenSides)
{
  const KVBody<3> body = quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  kvo tess = tessellate(body, 0.3);
  const KVTessBody b(tess);
  EXPECT_EQ(b.nVert, kvtesstest::globalCount(tess));
  ASSERT_EQ(4, b.nBndEdge);
  // Four entries that form a set of four numbers cannot contain a duplicate; their order is left
  // free.
  EXPECT_EQ((std::set<int>{1, 2, 3, 4}), std::set<int>(b.bndEdges, b.bndEdges + 4));
  // The open sides keep minus their edge number: one per edge segment.
  std::map<int, int> open;
  for (int t = 0; t < b.nTri; ++t)
    for (int s = 0; s < 3; ++s)
      if (b.tric[3 * t + s] < 0)
        ++open[-b.tric[3 * t + s]];
  // The parameters include both ends of the edge, so 5 of them mean 4 segments and 4 open triangle
  // sides. An edge missing from the map reads as 0 and fails.
  for (int e = 1; e <= 4; ++e)
    EXPECT_EQ((int)kvtesstest::edgeParams(tess, e).size() - 1, open[e]) << e;
}

// Two face-interior points given kind 2 and the same negative index become one vertex.
TEST_F(KVTessBodyTest, OverridesMergePoints)
{
  KVBody<3> body = quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  kvo tess = tessellate(body, 0.3);
  // Counted before the overrides exist. The same tessellation is gathered again below, which shows
  // that the attributes are read at gathering time and need no new tessellation.
  const int before = KVTessBody(tess).nVert;
  int np = 0, nt = 0;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric;
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  // The kernel's arrays are read-only, and an override must have one entry for each point of the
  // face, so both are copied whole and then edited.
  std::vector<int> kinds(ptype, ptype + np), indexes(pindex, pindex + np);
  std::vector<int> interior;
  // A negative kind marks a point inside the face, which is not yet shared with an edge or node.
  for (int i = 0; i < np; ++i)
    if (kinds[i] < 0)
      interior.push_back(i);
  ASSERT_GE(interior.size(), 2u);
  for (int i : {interior[0], interior[1]})
  {
    // Points with equal (kind, index) pairs become one vertex. The pair (2, -7) belongs to no edge
    // of the sheet, so the two points merge with each other and with nothing else.
    kinds[i] = 2;
    indexes[i] = -7;
  }
  KVFace<3> face = body.getFaces()[0];
  face.addAttribute("->type", kinds);
  face.addAttribute("->index", indexes);
  const KVTessBody b(tess);
  EXPECT_EQ(before - 1, b.nVert);
  int merged = 0;
  // The merged vertex keeps the override pair in the gathered record, and only one vertex may
  // carry it.
  for (int v = 0; v < b.nVert; ++v)
    merged += b.ptype[v] == 2 && b.pindex[v] == -7;
  EXPECT_EQ(1, merged);
}

// Malformed overrides and overrides naming no point of the body: a negative status, one
// message, nothing handed out; the record raises the status.
TEST_F(KVTessBodyTest, MalformedOverridesAreRefused)
{
  KVBody<3> body = quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  kvo tess = tessellate(body, 0.3);
  int np = 0, nt = 0;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric;
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  const std::vector<int> kinds(ptype, ptype + np), indexes(pindex, pindex + np);
  const std::string len = std::to_string(np);
  std::vector<int> badEdge(kinds);
  badEdge[0] = 2; // an edge position on edge "index" ...
  std::vector<int> badIndex(indexes);
  badIndex[0] = 9; // ... of an edge the sheet does not have
  // An empty reals means that ints is the value to attach.
  struct Case
  {
    std::string name;
    std::vector<int> ints;
    std::vector<double> reals;
    std::string other; // the other attribute, when the case needs it
    std::vector<int> otherInts;
    int status;
    std::string message;
  };
  // The first case has one entry too few, the second has the right length but real values, and the
  // third is well formed but names edge 9 of a sheet with four edges. The messages count faces and
  // points from 1, so entry 0 is "Point 1".
  const std::vector<Case> cases = {
    {"->type", std::vector<int>(np - 1, 0), {}, "", {}, KV_ATTRERR,
     " Kelvane Error: Attribute '->type' should be ATTRINT and len = " + len + " (KV_getTessBody)!\n"},
    {"->index", {}, std::vector<double>(np, 1.0), "", {}, KV_ATTRERR,
     " Kelvane Error: Attribute '->index' should be ATTRINT and len = " + len + " (KV_getTessBody)!\n"},
    {"->type", badEdge, {}, "->index", badIndex, KV_INDEXERR,
     " Kelvane Error: Face 1: Point 1: kind 2 and index 9 name no point of the body (KV_getTessBody)!\n"},
  };
  KVFace<3> face = body.getFaces()[0];
  for (const Case& c : cases)
  {
    // The attributes stay on the face between cases. Without this removal the short "->type" of
    // the first case would still be there in the second and could be refused in place of
    // "->index".
    for (const char* name : {"->type", "->index"})
      if (face.hasAttribute(name))
        face.delAttribute(name);
    if (c.reals.empty())
      face.addAttribute(c.name, c.ints);
    else
      face.addAttribute(c.name, c.reals);
    if (!c.other.empty())
      face.addAttribute(c.other, c.otherInts);
    // Starting at -1 makes the check on the sum meaningful: counts left untouched would add up to
    // -3, not 0.
    int nVert = -1, nTri = -1, nBnd = -1;
    double *pxyz = nullptr, *puvt = nullptr;
    int *pt = nullptr, *pi = nullptr, *ptris = nullptr, *ptric = nullptr, *off = nullptr, *bnd = nullptr;
    testing::internal::CaptureStdout();
    const int status = KV_getTessBody(tess, &nVert, &pxyz, &puvt, &pt, &pi, &nTri, &ptris, &ptric, &off, &nBnd, &bnd);
    EXPECT_EQ(c.message, testing::internal::GetCapturedStdout()) << c.name;
    EXPECT_EQ(c.status, status) << c.name;
    EXPECT_EQ(0, nVert + nTri + nBnd);
    for (const void* p : {(const void*)pxyz, (const void*)puvt, (const void*)pt, (const void*)pi, (const void*)ptris,
                          (const void*)ptric, (const void*)off, (const void*)bnd})
      EXPECT_EQ(nullptr, p) << c.name;
    // The constructor gathers again and may print the same message, so this capture keeps it out
    // of the test log. It must be closed before the next case starts its own.
    testing::internal::CaptureStdout();
    try
    {
      KVTessBody record(tess);
      ADD_FAILURE() << c.name << " was gathered";
    }
    catch (const KelvaneException& e)
    {
      EXPECT_EQ(c.status, e.status());
    }
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(KVTessBodyTest, HandlesThatAreNoTessellation)
{
  const KVBody<3> body = box(0, 0, 0, 1, 1, 1);
  int nVert, nTri, nBnd;
  double *xyz, *uvt;
  int *pt, *pi, *tris, *tric, *off, *bnd;
  testing::internal::CaptureStdout();
  // A body is a valid kernel object of the wrong kind, while null is no object at all, so the two
  // statuses differ. Neither refusal prints anything, unlike a malformed override.
  EXPECT_EQ(KV_NOTTESS, KV_getTessBody(body.obj(), &nVert, &xyz, &uvt, &pt, &pi, &nTri, &tris, &tric, &off, &nBnd, &bnd));
  EXPECT_EQ(KV_NULLOBJ, KV_getTessBody(nullptr, &nVert, &xyz, &uvt, &pt, &pi, &nTri, &tris, &tric, &off, &nBnd, &bnd));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  // off has no initial value, so reading null here shows that a refused call still sets its
  // outputs.
  EXPECT_EQ(nullptr, off);
  EXPECT_THROW(KVTessBody record(body.obj()), KelvaneException);
}

} // namespace
