// SurfaceSpanSearch: the nearest point of one span of a B-spline surface to a given point,
// by branch and bound over the span's parameter box, for the searches that have already
// run their local iteration on the span and want no other part of it to hide a nearer
// point.
//
// The span's control net in the Bezier basis (read directly in Bezier form, through the
// blossoms of its span in standard form; homogeneous coordinates, weight last) is halved
// at the middle of its box in u and v by de Casteljau's steps, and each part gets a lower
// bound of its distance to the point: the largest of the distance to the box of its
// control points and the least offsets of those points along the unit directions from the
// point to their mean and to the nearest point known (the part lies in the hull of its
// control points, weights divided out, all of them positive). Parts are taken best first
// by that bound; a part whose bound cannot beat the nearest distance known by more than the
// best one's rounding, 1e-8 (|point| + best), is dropped. A part taken (of degrees up to 5)
// is bounded through the Bezier form of its squared distance to the point too (the least
// quotient of its coefficients by those of the squared weights; the span's form is halved
// with its net), which follows the distance itself where the point lies about as far from
// a whole region of the part (a centre of its curvature, where the hull's bound stays below
// by the square of the part's size times its curvature), and dropped alike when that bound
// cannot beat the best: none of its points could. The corners of a part are points of the
// surface: the nearest one that beats the best bounds the parts from then on, and at the
// end the local iteration over the whole span starts from it (the corner itself is the
// answer when the iteration does not converge nearer, unless only points inside are asked
// for). A part halved MaxDepth times (a 1024th of the span each way) is not halved
// again, and at most MaxParts parts are taken (a point about as far from a whole region of
// the span, like a sphere's centre or a revolution's axis, leaves a region of parts whose
// hull bounds stay just below the best; at a 64th of the span and 256 parts two near misses
// of 1e-5 of the distance remained in the reference check, on a Bezier sheet and on a
// revolution).
//
// Results: *best is replaced only by a point strictly nearer beyond its rounding (with
// insideOnly, for a caller that answers the span's sides itself, only by a stationary
// point of the distance strictly inside the span's parameter box), so that an answer that
// was the nearest already stays as it was, bit for bit: end1 on the surface (the point,
// (u, v), the surface as entity), end2 the point, and the distance. A best that holds no
// entity yet is beaten by any point below its distance. Nothing is done for a span with
// a weight that is not positive and finite, or of more than 3 coordinates or degree above
// BSpline::MaxCPCoefficientsDegree.
//
// Threads: the surface and its B-spline are only read; each thread keeps its own scratch
// arrays (a search that another search of the same thread runs meanwhile uses arrays of
// its own).
#ifndef RQ_BSPLINE_SURFACESPANSEARCH_H
#define RQ_BSPLINE_SURFACESPANSEARCH_H

namespace RQ
{

class BSplineInterval;
class IsectProjPoint;
class Surface;
class Vector3D;

class SurfaceSpanSearch
{
public:
  SurfaceSpanSearch() = delete;

  // Halvings of a part at most.
  static constexpr int MaxDepth = 10;
  // Parts taken from the queue at most, per span.
  static constexpr int MaxParts = 600;

  // Searches `span` of `surface` (a B-spline surface, the owner of the span's B-spline)
  // for a point nearer to `point` than *best (see the file comment).
  static void Search(Surface const* surface, BSplineInterval const* span, Vector3D const& point, bool insideOnly,
                     IsectProjPoint* best);

  // Lower bounds of the distance from `point` to the four quarters of `span` (its box halved
  // in u and v), in the order (low u, low v), (low u, high v), (high u, low v), (high u,
  // high v), from the quarters' control nets as Search bounds its parts (with `nearest`, a
  // point of the surface, also along the direction to it). False, with no bounds, for a
  // span that Search leaves alone.
  static bool Bound_Quarters(Surface const* surface, BSplineInterval const* span, Vector3D const& point,
                             IsectProjPoint const* nearest, double bounds[4]);
};

} // namespace RQ

#endif
