// Locating, interpolating and integrating on the linear triangles of the potential-flow
// module's discretisation, with the reverse (sensitivity) forms of interpolation and
// integration.  A data set named "paramd" (any letter case) is point data, one item per
// discretisation point; every other set is element data, one item per data position.
#include <strings.h>

#include <cmath>
#include <cstdio>

#include "kelvane/kvOperations.h"
#include "UserInterfaces/orvantAIM/LIPDiscrStore.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"

namespace VARN
{
namespace
{

// Finds the triangle that holds a parameter position, and evaluates or integrates data over a
// single triangle. The entry points run under lipGuarded, check the record and the element number,
// and read the element's point and data numbers through Corners, which relies on the references
// aimDiscr filled in. The name test here picks between weighting three corner values and taking
// the element's one value. The two Bar functions apply the same weights transposed, adding into
// the caller's array.
bool pointData(const char* name)
{
  return name != nullptr && strcasecmp(name, "paramd") == 0;
}

// The corner points P0, P1, P2 (1-based) and the data position of element e.
struct Corners
{
  int p[3];
  int d;
  Corners(const orvantDiscr* discr, int e)
  {
    const DiscrElemRecord& el = discr->elemTable[e - 1];
    for (int c = 0; c < 3; c++) p[c] = el.nodeRefs[2 * c];
    d = el.dataRefs[0];
  }
};

// Element numbers start at 1, so an empty record rejects every index.
bool indexOutside(const orvantDiscr* discr, int eIndex, const char* what)
{
  if (eIndex >= 1 && eIndex <= discr->elemCount) return false;
  std::printf(" varnLIPAIM/%s: eIndex = %d [1-%d]!\n", what, eIndex, discr->elemCount);
  return true;
}

// A third of the area of element e from its corners' coordinates in the body
// tessellations, or a status (printed).
int thirdOfArea(const orvantDiscr* discr, int e, const char* what, double& w)
{
  int nBody = 0;
  kvo* bodies = nullptr;
  int status = aim_getBodies(discr->moduleInfo, nullptr, &nBody, &bodies);
  if (status != 0)
  {
    std::printf(" varnLIPAIM/%s: %d aim_getBodies = %d!\n", what, discr->instanceIndex, status);
    return status;
  }
  // The record stores no vertex coordinates: each corner goes from its point number through
  // pointMap to a body and global vertex, whose position is read from that body's tessellation.
  const Corners c(discr, e);
  double x[3][3];
  for (int j = 0; j < 3; j++)
  {
    const int b = discr->pointMap[2 * (c.p[j] - 1)];
    const int g = discr->pointMap[2 * (c.p[j] - 1) + 1];
    int ptype = 0, pindex = 0;
    status = KV_getGlobal(bodies[nBody + b - 1], g, &ptype, &pindex, x[j]);
    if (status != 0)
    {
      std::printf(" varnLIPAIM/%s: %d KV_getGlobal %d = %d!\n", what, discr->instanceIndex, c.p[j] - 1, status);
      return status;
    }
  }
  double a[3], b[3];
  for (int i = 0; i < 3; i++)
  {
    a[i] = x[1][i] - x[0][i];
    b[i] = x[2][i] - x[0][i];
  }
  const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  // The cross product's length is twice the area, so dividing by 6 gives a third of it. A right
  // triangle with legs of 1 has length 1, w = 1/6 and area 3w = 1/2.
  w = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 6.0;
  return 0;
}

// The first element that contains the target wins. When none does, the result is the element whose
// smallest weight is greatest, so a target just outside the bound still gets an element.
int locate(const orvantDiscr* discr, const double* param, const double* target, int* eIndex, double* bary)
{
  if (discr == nullptr) return ORVANT_NULLINFO;
  if (discr->elemCount <= 0) return ORVANT_NOTFOUND;
  auto weights = [&](int e, double* w) {
    const Corners c(discr, e);
    // param holds two values per discretisation point, so elements that share a point share its
    // parameters.
    return KV_inTriExact(&param[2 * (c.p[0] - 1)], &param[2 * (c.p[1] - 1)], &param[2 * (c.p[2] - 1)], target, w);
  };
  int best = 0;
  double bestValue = -1e300;
  for (int e = 1; e <= discr->elemCount; e++)
  {
    double w[3];
    if (weights(e, w) == 0)
    {
      *eIndex = e;
      // Only the weights of the second and third corners are returned; aimInterpolation recovers
      // the first as 1 - u - v.
      bary[0] = w[1];
      bary[1] = w[2];
      return 0;
    }
    // A negative weight means the target lies beyond the opposite edge. An element with smallest
    // weight -0.1 is preferred to one with -0.4.
    const double m = std::fmin(w[0], std::fmin(w[1], w[2]));
    if (m > bestValue)
    {
      best = e;
      bestValue = m;
    }
  }
  if (best == 0) return ORVANT_NOTFOUND;
  double w[3];
  // The loop's weights are gone by now, so they are worked out again for the chosen element. One
  // of them may be negative, which makes a later interpolation extrapolate.
  weights(best, w);
  *eIndex = best;
  bary[0] = w[1];
  bary[1] = w[2];
  return 0;
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimLocateElement(orvantDiscr* discr, double* params, double* param, int* eIndex,
                                double* bary)
{
  return lipGuarded("aimLocateElement", [&] { return locate(discr, params, param, eIndex, bary); });
}

extern "C" int aimInterpolation(orvantDiscr* discr, const char* name, int eIndex, double* bary,
                                int rank, double* data, double* result)
{
  return lipGuarded("aimInterpolation", [&] {
    if (discr == nullptr) return ORVANT_NULLINFO;
    if (indexOutside(discr, eIndex, "Interpolation")) return ORVANT_BADINDEX;
    const Corners c(discr, eIndex);
    // With u = 0.2 and v = 0.3 the corners weigh 0.5, 0.2 and 0.3. Element data ignores the
    // position, being constant over the triangle.
    const double u = bary[0], v = bary[1];
    for (int i = 0; i < rank; i++)
    {
      if (pointData(name))
        result[i] = (1 - u - v) * data[rank * (c.p[0] - 1) + i] + u * data[rank * (c.p[1] - 1) + i] +
                    v * data[rank * (c.p[2] - 1) + i];
      else
        result[i] = data[rank * (c.d - 1) + i];
    }
    return 0;
  });
}

extern "C" int aimInterpolateBar(orvantDiscr* discr, const char* name, int eIndex, double* bary,
                                 int rank, double* r_bar, double* d_bar)
{
  return lipGuarded("aimInterpolateBar", [&] {
    if (discr == nullptr) return ORVANT_NULLINFO;
    if (indexOutside(discr, eIndex, "InterpolateBar")) return ORVANT_BADINDEX;
    const Corners c(discr, eIndex);
    const double u = bary[0], v = bary[1];
    // The transpose of aimInterpolation: each input that fed result[i] receives r_bar[i] times its
    // weight. Values are added and d_bar is never cleared, so contributions from several elements
    // build up and the caller sets the starting values.
    for (int i = 0; i < rank; i++)
    {
      if (pointData(name))
      {
        d_bar[rank * (c.p[0] - 1) + i] += (1 - u - v) * r_bar[i];
        d_bar[rank * (c.p[1] - 1) + i] += u * r_bar[i];
        d_bar[rank * (c.p[2] - 1) + i] += v * r_bar[i];
      }
      else
        d_bar[rank * (c.d - 1) + i] += r_bar[i];
    }
    return 0;
  });
}

extern "C" int aimIntegration(orvantDiscr* discr, const char* name, int eIndex, int rank,
                              double* data, double* result)
{
  return lipGuarded("aimIntegration", [&] {
    if (discr == nullptr) return ORVANT_NULLINFO;
    if (indexOutside(discr, eIndex, "aimIntegration")) return ORVANT_BADINDEX;
    double w = 0;
    const int status = thirdOfArea(discr, eIndex, "aimIntegration", w);
    if (status != 0) return status;
    // Without data the call returns the element's area in result[0], whatever the rank.
    if (data == nullptr)
    {
      result[0] = 3 * w;
      return 0;
    }
    const Corners c(discr, eIndex);
    for (int i = 0; i < rank; i++)
    {
      // The integral of a linear function over a triangle is the area times the mean of its corner
      // values, hence w times their sum. Corner values 1, 2 and 3 with area 0.5 give 1/6 * 6 = 1,
      // and a constant element value counts with the whole area, 3w.
      if (pointData(name))
        result[i] = w * (data[rank * (c.p[0] - 1) + i] + data[rank * (c.p[1] - 1) + i] +
                         data[rank * (c.p[2] - 1) + i]);
      else
        result[i] = 3 * w * data[rank * (c.d - 1) + i];
    }
    return 0;
  });
}

extern "C" int aimIntegrateBar(orvantDiscr* discr, const char* name, int eIndex, int rank,
                               double* r_bar, double* d_bar)
{
  return lipGuarded("aimIntegrateBar", [&] {
    if (discr == nullptr) return ORVANT_NULLINFO;
    if (indexOutside(discr, eIndex, "aimIntegrateBar")) return ORVANT_BADINDEX;
    double w = 0;
    const int status = thirdOfArea(discr, eIndex, "aimIntegrateBar", w);
    if (status != 0) return status;
    const Corners c(discr, eIndex);
    // Reverse of aimIntegration with the same factors, w per corner or 3w for the element value,
    // again added to what d_bar holds. The area is treated as a constant, so no sensitivity to the
    // vertex positions is produced.
    for (int i = 0; i < rank; i++)
    {
      if (pointData(name))
        for (int j = 0; j < 3; j++) d_bar[rank * (c.p[j] - 1) + i] += w * r_bar[i];
      else
        d_bar[rank * (c.d - 1) + i] += 3 * w * r_bar[i];
    }
    return 0;
  });
}
