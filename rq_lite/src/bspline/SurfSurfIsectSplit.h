// Where the Bezier surface/surface intersection's hunt can split a box of surface 1's
// parameters, shared by the split decisions and the split itself.
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTSPLIT_H
#define RQ_SRC_BSPLINE_SURFSURFISECTSPLIT_H

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"

// A segment whose ends lie closer than this many same-point tolerances is a stub: tracing
// gives such a segment up as too short, so it holds no stretch of curve between its ends.
constexpr double StubSegmentLength = 10.0;

// Whether a split of the range can be made at the parameter: farther than the convergence
// tolerance from both ends (the hunt makes no split nearer a side).
inline bool Splittable_At(RQ::Interval const& range, double parameter)
{
  return parameter >= range.Min() + RQ::Tolerance::Convergence && parameter <= range.Max() - RQ::Tolerance::Convergence;
}

#endif
