// BezierPatch: operations on one patch of a Bezier-form B-spline surface, a BSplineInterval
// whose knot window in each direction d holds its two breakpoints [start, end] and whose
// control point (i, j) (i = 0..pu along u, j = 0..pv along v) starts at i cpStride[0] +
// j cpStride[1] of the owner's array; coordinates are homogeneous, weight last, when the
// owner is rational. A string of a patch is the row of control points with a fixed index k
// in one direction d: a Bezier segment of the degree of the other direction.
//
// The subdivision solvers evaluate patches, bound their derivatives, split and trim them
// and find their principal directions; the patches are pieces of a surface's B-spline or
// scratch pieces of a BezierStack.
//
// Contract: nothing is checked; degenerate breakpoint spans divide by zero. The derivative
// boxes handle at most 3 Euclidean coordinates. Writing a patch drops its cached box and,
// when it had one, its owner's whole box (BSpline::Reset_ExtentBox_IgnoreIntervals).
// Nothing is reported: Compute_ExplicitPartial tells its failure by its result.
// Threads: no locks; a patch and its destinations belong to one thread during a call.
// Evaluation uses the calling thread's basis scratch.
#ifndef RQ_BSPLINE_BEZIERPATCH_H
#define RQ_BSPLINE_BEZIERPATCH_H

namespace RQ
{
class BSplineInterval;
class IntervalVector2D;
class IntervalVector3D;
class Vector2D;
class Vector3D;
} // namespace RQ

class BezierPatch
{
public:
  BezierPatch() = delete;

  // The (du, dv)-th partial of the raw (homogeneous) value at uv into out[0 .. numCoordinates
  // - 1], in the Bernstein basis.
  static void Evaluate_Raw(RQ::BSplineInterval const* patch, int du, int dv, RQ::Vector2D const& uv,
                           double* out);
  // The point (weights divided out when above Tolerance::MinRationalWeight), and the point
  // with its first partials; no periodic wrap.
  static void Evaluate(RQ::BSplineInterval const* patch, RQ::Vector2D const& uv, RQ::Vector3D& point);
  static void Evaluate_Partials(RQ::BSplineInterval const* patch, RQ::Vector2D const& uv, RQ::Vector3D& point,
                                RQ::Vector3D& su, RQ::Vector3D& sv);

  // Boxes holding the first and the second partial in direction d, and the mixed partial,
  // over the whole patch (coordinates the patch lacks are [0, 0]).
  static void Compute_PartialsExtentBox(RQ::BSplineInterval const* patch, short d, RQ::IntervalVector3D& box);
  static void Compute_2ndPartialsExtentBox(RQ::BSplineInterval const* patch, short d, RQ::IntervalVector3D& box);
  static void Compute_MixedPartialsExtentBox(RQ::BSplineInterval const* patch, RQ::IntervalVector3D& box);

  // Breakpoints, control points and the cached box into a patch of the same degrees.
  static void Copy(RQ::BSplineInterval const* source, RQ::BSplineInterval* destination);
  // De Casteljau split at t in direction d: lower [start, t], upper [t, end]; lower may be
  // the patch (patches of other layouts than the source go through a copy).
  static void Split(RQ::BSplineInterval const* patch, double t, short d, RQ::BSplineInterval* lower,
                    RQ::BSplineInterval* upper);
  // The patch restricted to the box into result (which may be the patch), overwriting
  // scratch; exact comparisons decide which splits are needed.
  static void Relimit(RQ::BSplineInterval const* patch, RQ::IntervalVector2D const& box, RQ::BSplineInterval* result,
                      RQ::BSplineInterval* scratch);
  // Whether side `side` of the patch (0: v low, 1: v high, 2: u low, 3: u high) has all its
  // control points (weights divided out) within `radius` of its first one (with
  // Tolerance::SamePoint_: the side is one point, a cone's apex or a sphere's pole), and
  // that first point; false also for a weight that is not positive.
  static bool Side_IsPoint(RQ::BSplineInterval const* patch, int side, double radius, RQ::Vector3D& point);
  // Whether the control points of the patch and those of the curve piece (weights divided
  // out) lie more than `gap` apart along the unit normal of the patch's corners, the cross
  // product of its diagonals: each lies in the hull of its points, so every point of the
  // patch then lies more than `gap` from every point of the piece. False where a weight
  // is not positive, the diagonals are parallel, or either has fewer than 3 coordinates.
  static bool Separated_AlongNormal(RQ::BSplineInterval const* patch, RQ::BSplineInterval const* piece,
                                    double gap);
  // Unit vectors along u and v from the control net (inner points for degrees above 2),
  // or from the partials at the middle of the patch when the net gives no reliable answer.
  static void Find_Axis(RQ::BSplineInterval const* patch, RQ::Vector3D& a, RQ::Vector3D& b);
  // The patch in the plane frame (o, x, y): out(i, j) = (x.P - w x.o, y.P - w y.o) with P
  // the first three stored coordinates and w the weight (1 when not rational, coordinate
  // 3 otherwise, so a rational patch must have 4 coordinates). Only those two
  // coordinates of out are written.
  static void Project_2D(RQ::BSplineInterval const* patch, RQ::Vector3D const& o, RQ::Vector3D const& x,
                         RQ::Vector3D const& y, RQ::BSplineInterval* out);
  // String k of direction d as a segment (breakpoints of the other direction), and the
  // inverse copy into the patch (its breakpoints unchanged).
  static void Inquire_ControlPointString(RQ::BSplineInterval const* patch, int k, short d,
                                         RQ::BSplineInterval* segment);
  static void Assign_ControlPointString(RQ::BSplineInterval* patch, int k, short d,
                                        RQ::BSplineInterval const* segment);
  // The explicit Bezier form of the partial in direction d, string by string through
  // BezierSegment::Compute_ExplicitDerivative with the flag, into out (which must have the
  // result's degrees, coordinates and rational flag); false when a derivative fails.
  static bool Compute_ExplicitPartial(RQ::BSplineInterval const* patch, short d, bool numeratorOnly,
                                      RQ::BSplineInterval* out);
};

#endif
