// The blade solid from the section files (see BladeSolid.h).
#include "vanex/BladeSolid.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "kelvane/kvOperations.h"
#include "vanex/SpanwiseFit.h"

namespace vanex
{

namespace
{

// The points of one section file into the store (3 doubles a point); -9999 on failure.
int read_section(const char* name, std::vector<double>& store, int& n)
{
  std::printf("reading: %s\n", name);
  std::FILE* in = std::fopen(name, "r");
  if (in == nullptr)
  {
    std::printf("could not open \"%s\"\n", name);
    std::fflush(stdout);
    return -9999;
  }
  n = 0;
  double x = 0, y = 0, z = 0;
  int status = 0;
  // Numbers are taken by white space, not by line, so a file of seven numbers gives two points and
  // the incomplete third triple ends the read without an error.
  while (std::fscanf(in, "%lf %lf %lf\n", &x, &y, &z) == 3)
  {
    // The test comes before the store, so exactly 1000 points are accepted and the 1001st fails;
    // leaving by break lets the file still be closed below.
    if (n == max_section_file_points)
    {
      std::printf("recompile with larger NPNT\n");
      status = -9999;
      break;
    }
    store[3 * static_cast<std::size_t>(n)] = x;
    store[3 * static_cast<std::size_t>(n) + 1] = y;
    store[3 * static_cast<std::size_t>(n) + 2] = z;
    n++;
  }
  std::fclose(in);
  std::fflush(stdout);
  return status;
}

// The end surface of revolution about the x axis of the section's meridional trace.
int end_surface(kvo context, const double* points, int n, kvo* surface)
{
  std::vector<double> trace(3 * static_cast<std::size_t>(n));
  for (int k = 0; k < n; k++)
  {
    const double* p = points + 3 * k;
    trace[3 * k] = p[0];
    // The distance from the x axis turns the point into (x, r, 0): (2, 3, 4) becomes (2, 5, 0).
    trace[3 * k + 1] = std::sqrt(p[1] * p[1] + p[2] * p[2]);
    trace[3 * k + 2] = 0;
  }
  // The points follow the closed outline of the section, so they are put in ascending x before the
  // ordered fit; each x moves together with its radius.
  for (int k = 0; k < n - 1; k++)
    for (int m = k + 1; m < n; m++)
      if (trace[3 * k] > trace[3 * m])
        for (int c = 0; c < 3; c++) std::swap(trace[3 * k + c], trace[3 * m + c]);
  if (n > 25)
  {
    // The first and last points move one place inward over their neighbours, and the freed end
    // places take extrapolated points, so n stays the same. The untouched copy is needed because
    // places 0 and 1 are overwritten while the old values are still being read. With x = 0 at
    // point 0 and x = 1 at point 10, the new first point has x = -1.
    const std::vector<double> old(trace);
    for (int c = 0; c < 3; c++)
    {
      trace[3 + c] = old[c];
      trace[c] = 2 * old[c] - old[30 + c];
      trace[3 * (n - 2) + c] = old[3 * (n - 1) + c];
      trace[3 * (n - 1) + c] = 2 * old[3 * (n - 1) + c] - old[3 * (n - 10) + c];
    }
  }
  kvo curve = nullptr;
  double residual = 0;
  // The trace is open, so it is fitted without the periodic flag that the section curve gets; 6
  // stands where that fit passes ncp.
  int status = fitBsplineCurve(context, n, fit_ordered, trace.data(), 6, &curve, &residual);
  if (status != 0) return status;
  const double axis[6] = {0, 0, 0, 1, 0, 0};
  return KV_makeGeometry(context, KV_SURFACE, KV_REVOLUTION, curve, nullptr, axis, surface);
}

// The end face on the surface, bounded by the section curve in two edges split at tm.
int end_face(kvo context, kvo surface, kvo curve, const double t[3], kvo* face)
{
  // Two nodes are enough for three parameters: the curve is periodic, so t[2] falls on the point
  // of t[0] and the second edge runs back to the first node.
  kvo nodes[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; k++)
  {
    double v[9];
    const double at = k == 0 ? t[0] : t[1];
    int status = KV_evaluate(curve, &at, v);
    if (status == 0) status = KV_makeTopology(context, nullptr, KV_NODE, 0, v, 0, nullptr, nullptr, &nodes[k]);
    if (status != 0) return status;
  }
  const kvo ab[2] = {nodes[0], nodes[1]}, ba[2] = {nodes[1], nodes[0]};
  // For a range of 0 to 1 the edges cover 0 to 0.5 and 0.5 to 1.
  const double first[2] = {t[0], t[1]}, second[2] = {t[1], t[2]};
  kvo children[4] = {nullptr, nullptr, nullptr, nullptr};
  int status = KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, first, 2, ab, nullptr, &children[0]);
  if (status == 0) status = KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, second, 2, ba, nullptr, &children[1]);
  kvo pcurve = nullptr;
  if (status == 0) status = KV_otherCurve(surface, curve, 0.0, &pcurve);
  if (status != 0) return status;
  // The loop's child list holds its two edges first and then one surface curve per edge; both
  // edges lie on the same section curve and so share one.
  children[2] = children[3] = pcurve;
  const int senses[2] = {1, 1};
  kvo loop = nullptr;
  status = KV_makeTopology(context, surface, KV_LOOP, KV_CLOSED, nullptr, 2, children, senses, &loop);
  if (status != 0) return status;
  return KV_makeTopology(context, surface, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, senses, face);
}

// Section i: its curve, its parameter split, and for the end sections the end face.
int section_curve(kvo context, const char* name, int i, int sections, int ncp, std::vector<double>& store,
                  kvo* curve, double t[3], kvo* faces)
{
  int n = 0;
  int status = read_section(name, store, n);
  if (status != 0) return status;
  std::printf("section %2d has %d points\n", i, n);
  std::fflush(stdout);
  kvo surface = nullptr;
  // Only the first and last sections close the blade; with a single section both end faces are
  // made on this one surface.
  if (i == 1 || i == sections)
  {
    status = end_surface(context, store.data(), n, &surface);
    if (status != 0) return status;
  }
  double residual = 0;
  status = fitBsplineCurve(context, n, fit_ordered | fit_periodic, store.data(), ncp, curve, &residual);
  if (status != 0) return status;
  double range[2] = {0, 0};
  int periodic = 0;
  status = KV_getRange(*curve, range, &periodic);
  if (status != 0) return status;
  // Each call overwrites t, so after the last section the caller holds that section's split.
  t[0] = range[0];
  t[2] = range[1];
  t[1] = (range[0] + range[1]) * 0.5;
  if (i == 1) status = end_face(context, surface, *curve, t, &faces[2]);
  if (status == 0 && i == sections) status = end_face(context, surface, *curve, t, &faces[3]);
  return status;
}

} // namespace

// Runs all sections in order before the skin, because the skin needs every curve and the last
// split. Any failed step returns at once and leaves body unset.
int build_blade_solid(kvo context, const std::string& casename, int sections, int ncp, kvo* body)
{
  std::vector<kvo> curves;
  try
  {
    curves.assign(static_cast<std::size_t>(sections), nullptr);
  }
  catch (const std::bad_alloc&)
  {
    std::printf(" udpExecute: MALLOC(ecurves) error\n");
    std::fflush(stdout);
    return -4;
  }
  // One buffer serves all sections; values of a longer earlier file remain beyond n, so only the
  // first n points may be used. This allocation is outside the try block, so its failure is thrown
  // and not returned as -4.
  std::vector<double> store(3 * static_cast<std::size_t>(max_section_file_points));
  kvo faces[4] = {nullptr, nullptr, nullptr, nullptr};
  double t[3] = {0, 0, 0};
  for (int i = 1; i <= sections; i++)
  {
    char name[256];
    std::snprintf(name, sizeof(name), "sec%d.%s.dat", i, casename.c_str());
    const int status = section_curve(context, name, i, sections, ncp, store, &curves[static_cast<std::size_t>(i - 1)],
                                     t, faces);
    if (status != 0) return status;
  }
  kvo skin = nullptr;
  int status = KV_skinning(context, sections, curves.data(), 3, &skin);
  // Each pair of limits is the u range followed by the v range: the two faces split the skin
  // around the section at the last section's t[1], and both span it fully from 0 to 1.
  const double first[4] = {t[0], t[1], 0, 1}, second[4] = {t[1], t[2], 0, 1};
  if (status == 0) status = KV_makeFace(skin, KV_SFORWARD, first, &faces[0]);
  if (status == 0) status = KV_makeFace(skin, KV_SFORWARD, second, &faces[1]);
  if (status != 0) return status;
  kvo model = nullptr;
  const int sewn = KV_sewFaces(4, faces, 0.0, 0, &model);
  std::printf("KV_sewFaces -> status=%d\n", sewn);
  std::fflush(stdout);
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0, *senses = nullptr;
  double limits[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  status = KV_getTopology(model, &geom, &oclass, &mtype, limits, &nchild, &children, &senses);
  if (status != 0) return status;
  // The body is taken from the model's child list, so an empty list has to be caught before its
  // first entry is read.
  if (nchild < 1 || children == nullptr) return -1;
  *body = children[0];
  return 0;
}

} // namespace vanex
