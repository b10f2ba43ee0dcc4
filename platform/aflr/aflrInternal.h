// What the stand-in's units share: the versions it reports, the failure control that
// every routine with a status consults first, and the metric point placement of the
// volume generator.
#ifndef AFLR_AFLRINTERNAL_H
#define AFLR_AFLRINTERNAL_H

#include <vector>

#include "aflr/aflr.h"

#define AFLR_STANDIN_VERSION_DATE "12/01/26"
#define AFLR_STANDIN_AFLR2_VERSION "9.15.1"
#define AFLR_STANDIN_AFLR3_VERSION "16.32.4"
#define AFLR_STANDIN_AFLR4_VERSION "10.4.2"

namespace aflr_standin
{
// The status to return when a failure of routine was requested (and forgets it), else 0.
INT_ failing(const char* routine);

// A background grid with its metric: 1-based nodes (coordinates, six metric entries xx,
// xy, xz, yy, yz, zz each) and 1-based tets.
struct Background
{
  INT_ nodes, nTets;
  const DOUBLE_* x;
  const DOUBLE_* metric;
  const INT_* tets;
};

// The isotropic size det(M)^(-1/6) of every background node (entry n for node n): 0, or
// 300 for missing arrays or a corner out of range, 302 for a metric that is not
// positive definite (aflrMetric.cpp).
INT_ metricSizes(const Background& bg, std::vector<double>& sizes);

// Whether the point p lies in one of the background tets (within a relative tolerance).
bool insideBackground(const Background& bg, const double p[3]);

// The volume nodes (three coordinates each) that the metric asks for inside the
// background tets, kept cdfn times their size from the V surface nodes x (1-based) and
// from each other and half that from the T surface triangles (aflrMetric.cpp).
std::vector<double> metricNodes(const Background& bg, const std::vector<double>& sizes, INT_ V, const DOUBLE_* x,
                                INT_ T, const INT_* triangles, double cdfn);
} // namespace aflr_standin

#endif // AFLR_AFLRINTERNAL_H
