// BSplineSurfaceExtender: lengthens a B-spline surface beyond the sides of its parameter
// box, to a given wider box or far enough that the linear continuation of its rows reaches
// a point or a 3-D box. BSplineSurface::Extend (both forms) forwards here.
//
// Sides: a side is a direction (0 u, 1 v) and an end (atStart true before the lower
// limit, false after the upper one). The sides are handled in the order u start, u end,
// v start, v end; each is extended by one extension piece, a Bezier surface of one piece
// in that direction and the surface's pieces across it (knots k0 < k1: the new and the
// old lower limit at the start, the old upper and the new limit at the end), checked with
// BSplineExtender, with a sampled self-intersection test against the surface and with the
// piece's parameterization test, and then joined to the surface. Linear mode builds the
// piece with degree 1 along the end tangents of the strips and raises it to the surface's
// degree; exact mode continues the end pieces' polynomials. A rational surface is always
// extended exactly. A side at a pole or in a closed direction is never extended. When a
// rejected extension is accepted partially (a `partial` flag given), the longest
// acceptable one is found by bisection on copies, in exactly 40 steps.
//
// The self-intersection test needs a projection tree over the surface, which lives in the
// surface layer: it is reached through CurveProjectionServices (entry
// Surface_Compute_TreeMinimumDistances). Until that table is installed, or without its
// entry, the test logs "BSplineSurfaceExtender::Check_ExtensionIntersection:  Curve
// projection services are not installed!\n" and every single extension fails with 3
// (Missing_callback).
//
// State: every single extension first turns the surface into Bezier form (it stays so even
// when the extension then fails); a start extension replaces the surface's data by the
// joined one (Entity::operator=, which keeps the surface's own attributes, mark word and
// mutex, then BSpline::operator=) and broadcasts a ChangeEvent; an end extension appends in
// place. Sides handled before a returned error keep their extension. Temporaries (the
// piece, trial copies) are held by binding references and released on every path.
//
// Codes: 0; 2051 (box not containing the limits, new limit on the wrong side); 2069
// (pole or closed side without `partial`, fold, beyond the model size, self-approach, bad
// parameterization of the piece); 2103 (a new weight below Tolerance::MinRationalWeight);
// other codes of the operations called are passed on. Messages go to ErrorLogger; %s of
// the surface is its description. When `partial` is given it is first set false and
// becomes true when a side was not extended, or not fully, while the operation still
// returns 0.
//
// Threads: no locks of its own; the surface must not be used elsewhere while it is
// extended. The projection tree is private to the call.
#ifndef RQ_BSPLINE_BSPLINESURFACEEXTENDER_H
#define RQ_BSPLINE_BSPLINESURFACEEXTENDER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineSurface;
class IntervalVector2D;
class IntervalVector3D;
class Vector3D;
} // namespace RQ

class BSplineSurfaceExtender
{
public:
  BSplineSurfaceExtender() = delete;

  // Extends the surface so that its parameter box becomes `box` (sides within
  // Tolerance::Convergence of the current limits are left alone). Exact mode when `exact`
  // or the surface is rational. A box not containing the limits logs
  // "BSplineSurfaceExtender::Extend:  Cannot relimit inside primary interval of
  // %s!!\n\tPrimary = %s\n\tNew = %s\n" and gives 2051. A needed side at a pole logs
  // "BSplineSurfaceExtender::Extend:\n\tRejecting %s extension due to pole at %s=%s!\n"
  // (direction letter "U" or "V", "min" or "max"), one in a closed direction
  // "BSplineSurfaceExtender::Extend:\n\tRejecting %s extension due to closure in %s!\n",
  // both 2069; with `partial` the side is skipped silently, *partial set, and the next
  // side handled. With `partial`, 2069 and 2103 of a side turn into the partial
  // (bisected) extension of that side.
  static RQ::Error Extend(RQ::BSplineSurface* surface, RQ::IntervalVector2D const& box, bool exact,
                          bool* partial);
  // Each side in order extended as far as BSplineExtender::BSpline_Predict_Extension says
  // the linear continuation of its strips needs to reach the point (or, without one, the
  // box), through the box form in its partial-accepting mode (the limits read again
  // before each side); a side the target lies behind stays. A prediction error (2089 with
  // neither point nor box) is returned.
  static RQ::Error Extend(RQ::BSplineSurface* surface, RQ::Vector3D const* point, RQ::IntervalVector3D const* box,
                          bool exact, bool* partial);

  // One side to newLimit: exact mode goes to Extrapolate_Single; linear mode builds the
  // degree-1 piece, checks it (BSplineExtender, then Check_ExtensionGeometry), elevates it
  // to the surface's degree in dir and joins it. A new limit on the wrong side logs
  // "BSplineSurfaceExtender::Extend_Single:  New limit of %s (%lf) not on correct side of
  // existing interval %s\n" and gives 2051.
  static RQ::Error Extend_Single(RQ::BSplineSurface* surface, unsigned char dir, bool atStart, double newLimit,
                                 bool exact);
  // One side as far towards newLimit as the checks allow: 40 bisection steps between the
  // current limit (good) and newLimit (bad), each trial an Extend_Single on a copy (2069
  // and 2103 mark a trial bad, other codes are returned at once), then Extend_Single of
  // the surface to the last good limit. 0 with the surface unchanged when no trial passed.
  static RQ::Error Extend_Single_Partially(RQ::BSplineSurface* surface, unsigned char dir, bool atStart,
                                           double newLimit, bool exact);
  // One side by exact continuation of the end pieces: as Extend_Single, with the message
  // "BSplineSurfaceExtender::Extrapolate_Single:  New limit of %s (%lf) not on correct
  // side of existing interval %s\n", the piece of the surface's degrees and no elevation.
  static RQ::Error Extrapolate_Single(RQ::BSplineSurface* surface, unsigned char dir, bool atStart,
                                      double newLimit);

  // Check_ExtensionIntersection, then the piece's parameterization test
  // (Surface::Check_Parameterization over its limits): a failure of the latter gives 2069.
  static RQ::Error Check_ExtensionGeometry(RQ::BSplineSurface const* surface, RQ::BSplineSurface const* piece,
                                           unsigned char dir, bool atStart);
  // The piece sampled on a 10 x 10 grid of its parameter box; each sample is projected
  // onto the surface through a projection tree, moved to the sample's parameter across dir
  // and clamped into the limits. 2069 when a sample away from the join (the surface point
  // farther than Tolerance::LargeSamePoint_ from the join side's boundary point) is nearer
  // to the surface than to both of the surface's boundaries of dir at that parameter: the
  // piece comes back to the surface. Errors of the tree, the projections and the
  // evaluations are returned; else 0.
  static RQ::Error Check_ExtensionIntersection(RQ::BSplineSurface const* surface, RQ::BSplineSurface const* piece,
                                               unsigned char dir, bool atStart);
};

#endif
