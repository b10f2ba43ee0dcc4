// Where the Bezier surface/surface intersection's hunt can split a box of surface 1's
// parameters, shared by the split decisions and the split itself.
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTSPLIT_H
#define RQ_SRC_BSPLINE_SURFSURFISECTSPLIT_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"

// A segment whose ends lie closer than this many same-point tolerances is a stub: tracing
// gives such a segment up as too short, so it holds no stretch of curve between its ends.
constexpr double StubSegmentLength = 10.0;

// Two points closer than this many same-point tolerances are a near pair: the hunt may join
// them however their tangents lie, since any curve between them that the tolerance tells
// apart from their chord shows in the bend of one that is longer.
constexpr double NearPairTolerances = 5.0;

// The most cosine between a pair's chord and either point's tangent at which the hunt
// leaves the pair to tracing (about 15 degrees): a curve that bends farther between them
// is refined by the hunt's splits first.
constexpr double TracingBendCosine3D = 0.96592583;

// Whether a split of the range can be made at the parameter: farther than the convergence
// tolerance from both ends (the hunt makes no split nearer a side).
inline bool Splittable_At(RQ::Interval const& range, double parameter)
{
  return parameter >= range.Min() + RQ::Tolerance::Convergence && parameter <= range.Max() - RQ::Tolerance::Convergence;
}

// A split of the box that can be made: the one chosen where it can, else through the middle
// of the wider of the box's directions; false where the box has no room either way (a box
// some convergence tolerances across beside a horn torus's centre, where a strip of boxes
// lies within the same-point distance of one point in space and the hunt's choices of split
// fell on a side, or a box's points across it lay on its sides).
inline bool Split_WithRoom(RQ::IntervalVector2D const& box, double* parameter, unsigned char* direction)
{
  if (Splittable_At(box[*direction], *parameter))
    return true;
  unsigned char const wider = box.U().Width() >= box.V().Width() ? 0 : 1;
  double const middle = box[wider].Midpoint();
  if (!Splittable_At(box[wider], middle))
    return false;
  *direction = wider;
  *parameter = middle;
  return true;
}

#endif
