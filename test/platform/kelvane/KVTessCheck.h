// Checks shared by the Kelvane tessellation and operation tests: closure, orientation,
// area and enclosed volume of a body tessellation through its global numbering, and the
// area and facing of a face's triangles.
#ifndef TEST_KELVANE_KVTESSCHECK_H
#define TEST_KELVANE_KVTESSCHECK_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "kelvane/kvOperations.h"

namespace kvtest
{

struct TessSurface
{
  int nGlobal = 0;
  int nTri = 0;
  int badEdges = 0;    // triangle sides not used exactly twice, in opposite directions
  int sideMisfits = 0; // body edges whose sides on the edge differ from two per segment
  int freeSides = 0;   // triangle sides with neither a neighbour nor an edge
  double area = 0;
  double volume = 0;   // signed: positive when the normals point out
  double longest = 0;  // longest triangle side
};

inline TessSurface surfaceOf(kvo body, kvo tess, bool closed = true)
{
  TessSurface s;
  int state = 0;
  kvo owner = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_statusTessBody(tess, &owner, &state, &s.nGlobal));
  EXPECT_EQ(body, owner);
  EXPECT_EQ(1, state);
  int nface = 0, nedge = 0;
  kvo* list = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(body, nullptr, KV_FACE, &nface, &list));
  KV_free(list);
  EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(body, nullptr, KV_EDGE, &nedge, &list));
  KV_free(list);
  std::vector<int> edgeSides(nedge + 1, 0);
  std::map<std::pair<int, int>, int> directed;
  auto global = [&](int g) {
    std::array<double, 3> p{};
    int pt, pi;
    EXPECT_EQ(KV_SUCCESS, KV_getGlobal(tess, g, &pt, &pi, p.data()));
    return p;
  };
  for (int f = 1; f <= nface; f++)
  {
    int np = 0, nt = 0;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric;
    EXPECT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    s.nTri += nt;
    for (int t = 0; t < nt; t++)
    {
      int g[3];
      for (int c = 0; c < 3; c++) EXPECT_EQ(KV_SUCCESS, KV_localToGlobal(tess, f, tris[3 * t + c], &g[c]));
      std::array<double, 3> p[3] = {global(g[0]), global(g[1]), global(g[2])};
      double a[3], b[3], n[3];
      for (int k = 0; k < 3; k++)
      {
        a[k] = p[1][k] - p[0][k];
        b[k] = p[2][k] - p[0][k];
      }
      n[0] = a[1] * b[2] - a[2] * b[1];
      n[1] = a[2] * b[0] - a[0] * b[2];
      n[2] = a[0] * b[1] - a[1] * b[0];
      s.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      s.volume += (p[0][0] * n[0] + p[0][1] * n[1] + p[0][2] * n[2]) / 6.0;
      for (int c = 0; c < 3; c++)
      {
        directed[{g[c], g[(c + 1) % 3]}]++;
        const std::array<double, 3>&u = p[c], &v = p[(c + 1) % 3];
        s.longest = std::max(s.longest, std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) +
                                                  (u[2] - v[2]) * (u[2] - v[2])));
        int nb = tric[3 * t + c];
        if (nb < 0)
          edgeSides[-nb]++;
        else if (nb == 0)
          s.freeSides++;
      }
    }
  }
  for (const auto& kv : directed)
  {
    auto back = directed.find({kv.first.second, kv.first.first});
    int opposite = back == directed.end() ? 0 : back->second;
    if (closed && (kv.second != 1 || opposite != 1)) s.badEdges++;
  }
  for (int e = 1; e <= nedge; e++)
  {
    int n = 0;
    EXPECT_EQ(KV_SUCCESS, KV_getTessEdge(tess, e, &n, nullptr, nullptr));
    int want = closed ? 2 * (n - 1) : edgeSides[e];
    if (edgeSides[e] != want) s.sideMisfits++;
  }
  return s;
}

// The triangles of a face's tessellation: their number, their area and how many of them
// face the axis (0 x, 1 y, 2 z; through the origin) rather than away from it, which none
// do on a face about the axis whose normal points outwards.
struct FaceFacing
{
  int nTri = 0;
  double area = 0;
  int inward = 0;
};

inline FaceFacing facingOf(kvo tess, int face, int axis)
{
  FaceFacing r;
  int np = 0;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric;
  EXPECT_EQ(KV_SUCCESS, KV_getTessFace(tess, face, &np, &xyz, &uv, &ptype, &pindex, &r.nTri, &tris, &tric));
  for (int t = 0; t < r.nTri; t++)
  {
    const double *p0 = xyz + 3 * (tris[3 * t] - 1), *p1 = xyz + 3 * (tris[3 * t + 1] - 1),
                 *p2 = xyz + 3 * (tris[3 * t + 2] - 1);
    double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}, b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    r.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    double outward = 0;  // the normal along the direction away from the axis
    for (int k = 0; k < 3; k++)
      if (k != axis) outward += n[k] * p0[k];
    if (outward <= 0) r.inward++;
  }
  return r;
}

}  // namespace kvtest

#endif
