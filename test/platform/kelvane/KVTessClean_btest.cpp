// Tests that a body tessellation has clean faces at length limits that do not divide its
// edges evenly: a box with a slab cut out of it, whose edge steps meet the length limit
// only up to rounding at some limits.  No two points of a face or of the body coincide,
// no triangle is degenerate or folded, the points inside a face keep away from each other
// and from its boundary, and the surface stays closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "KVTessCheck.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodyTopos;

// How clean the points and triangles of a set of faces are.
struct Cleanliness
{
  double closest = HUGE_VAL;  // smallest distance between two points of one face
  int degenerate = 0;         // triangles of (nearly) no area in space or in (u, v)
  int folded = 0;             // triangles turned against their face's others in (u, v)
};

double distance(const double* a, const double* b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void inspectFace(kvo tess, int face, double size, Cleanliness& c)
{
  int np = 0, nt = 0;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric;
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, face, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  for (int i = 0; i < np; i++)
    for (int j = i + 1; j < np; j++) c.closest = std::min(c.closest, distance(xyz + 3 * i, xyz + 3 * j));
  int positive = 0, negative = 0;
  for (int t = 0; t < nt; t++)
  {
    const int a = tris[3 * t] - 1, b = tris[3 * t + 1] - 1, d = tris[3 * t + 2] - 1;
    const double* p[3] = {xyz + 3 * a, xyz + 3 * b, xyz + 3 * d};
    double e[3], f[3];
    for (int k = 0; k < 3; k++)
    {
      e[k] = p[1][k] - p[0][k];
      f[k] = p[2][k] - p[0][k];
    }
    const double n[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
    const double uvArea = (uv[2 * b] - uv[2 * a]) * (uv[2 * d + 1] - uv[2 * a + 1]) -
                          (uv[2 * d] - uv[2 * a]) * (uv[2 * b + 1] - uv[2 * a + 1]);
    if (std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) < 1e-12 * size * size || std::fabs(uvArea) < 1e-12 * size * size)
      c.degenerate++;
    (uvArea > 0 ? positive : negative)++;
  }
  c.folded += std::min(positive, negative);
}

// The closest two of a tessellation's global points.
double closestGlobal(kvo tess)
{
  kvo owner = nullptr;
  int state = 0, n = 0;
  EXPECT_EQ(KV_SUCCESS, KV_statusTessBody(tess, &owner, &state, &n));
  std::vector<double> xyz(3 * n);
  for (int g = 1; g <= n; g++)
  {
    int pt = 0, pi = 0;
    EXPECT_EQ(KV_SUCCESS, KV_getGlobal(tess, g, &pt, &pi, &xyz[3 * (g - 1)]));
  }
  double closest = HUGE_VAL;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) closest = std::min(closest, distance(&xyz[3 * i], &xyz[3 * j]));
  return closest;
}

struct LimitCase
{
  double length;  // of the model's size
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << "length " << c.length; }

class KVTessClean : public kvtest::ContextTest, public ::testing::WithParamInterface<LimitCase>
{
protected:
  // The box [0,4]^3 less the slab [1,2] x [1.5,2.5] x [2,2.2].
  kvo slabbedBox()
  {
    const double outer[6] = {0, 0, 0, 4, 4, 4}, slab[6] = {1, 1.5, 2, 1, 1, 0.2};
    kvo whole = nullptr, tool = nullptr, model = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, outer, &whole));
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, slab, &tool));
    EXPECT_EQ(KV_SUCCESS, KV_solidBoolean(whole, tool, KV_SUBTRACTION, &model));
    std::vector<kvo> bodies = kvtest::bodiesOf(model);
    EXPECT_EQ(1u, bodies.size());
    return bodies.empty() ? nullptr : bodies[0];
  }
};

// The face at x = 0, where the points inside crept towards the boundary, and every face
// of the body: points apart (by far more than rounding: a tenth of the length limit, as
// the edges' steps are), triangles sound, the surface closed and of the body's area.
TEST_P(KVTessClean, FacesKeepTheirPointsApartAndTheirTrianglesSound)
{
  const double size = 4, len = GetParam().length * size;
  kvo body = slabbedBox();
  ASSERT_NE(nullptr, body);
  const double params[3] = {len, 0.01 * size, 15};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));

  const std::vector<kvo> faces = bodyTopos(body, KV_FACE);
  int side = 0;
  for (std::size_t f = 0; f < faces.size(); f++)
  {
    double box[6];
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(faces[f], box));
    if (std::fabs(box[0]) < 1e-6 && std::fabs(box[3]) < 1e-6) side = static_cast<int>(f) + 1;
  }
  ASSERT_GT(side, 0);
  Cleanliness one;
  ASSERT_NO_FATAL_FAILURE(inspectFace(tess, side, size, one));
  EXPECT_GT(one.closest, 0.1 * len);
  EXPECT_EQ(0, one.degenerate);
  EXPECT_EQ(0, one.folded);

  Cleanliness all;
  for (int f = 1; f <= static_cast<int>(faces.size()); f++) ASSERT_NO_FATAL_FAILURE(inspectFace(tess, f, size, all));
  EXPECT_GT(all.closest, 0.1 * len);
  EXPECT_GT(closestGlobal(tess), 1e-9 * size);
  EXPECT_EQ(0, all.degenerate);
  EXPECT_EQ(0, all.folded);
  const kvtest::TessSurface s = kvtest::surfaceOf(body, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_EQ(0, s.sideMisfits);
  EXPECT_EQ(0, s.freeSides);
  EXPECT_NEAR(6 * 16 + 2 * (1 + 2 * 0.2), s.area, 1e-9);
  EXPECT_NEAR(64 - 0.2, s.volume, 1e-9);
  EXPECT_LE(s.longest, len * (1 + 1e-9));
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(tess));
}

// 0.1 and 0.2 of the size give steps of 0.4 and 0.8, which rounding makes a hair longer
// than the limit; 0.125 and 0.25 divide the edges exactly; 0.15 leaves shorter steps.
INSTANTIATE_TEST_SUITE_P(LengthLimits, KVTessClean,
                         ::testing::Values(LimitCase{0.1}, LimitCase{0.2}, LimitCase{0.125}, LimitCase{0.15},
                                           LimitCase{0.25}));

}  // namespace
