// BezierSegment: operations on one piece of a Bezier-form B-spline curve, a
// BSplineInterval whose degree + 1 control points are the Bernstein coefficients of the
// piece over its parameter range [start, end].
//
// Contract: the piece must belong to a Bezier-form curve B-spline; nothing is checked.
// Parameters outside the range continue the polynomial. Threads: the basis scratch is
// private to the calling thread.
//
// The operations below Evaluate_Derivative copy, subdivide, cut, differentiate and project
// pieces and search a piece for extreme distances and tangencies; the subdivision solvers
// work with them. Coordinates are handled one at a time as Bezier functions at the owner
// B-spline's stride (cpStride[0]); a destination piece may have another stride, and must
// already have the degree and coordinate count of the result. Writing a destination drops
// its cached box and, when it had one, its owner's whole box. Degenerate ranges (start =
// end) are not guarded. The searches append to the caller's array and never clear it.
#ifndef RQ_BSPLINE_BEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERSEGMENT_H

#include "rq/base/Array.h"

namespace RQ
{
class BSplineInterval;
class Interval;
class IntervalVector3D;
class IsectProjPoint;
class Vector3D;
} // namespace RQ

class BezierSegment
{
public:
  BezierSegment() = delete;

  // The numCoordinates raw values of the k-th derivative at t, always in the Bernstein
  // basis (homogeneous for a rational piece).
  static void Evaluate_Raw(RQ::BSplineInterval const* piece, int k, double t, double* out);
  // The point, and the point with the first derivative, at t (as BSplineSegment::Evaluate).
  static void Evaluate(RQ::BSplineInterval const* piece, double t, RQ::Vector3D& point);
  static void Evaluate_Derivative(RQ::BSplineInterval const* piece, double t, RQ::Vector3D& point,
                                  RQ::Vector3D& first);

  // The cached box (or its absence), the parameter pair and the control points, into a
  // piece of the same degree with at least the source's coordinates.
  static void Copy(RQ::BSplineInterval const* source, RQ::BSplineInterval* destination);
  // Left covers [start, t], right [t, end]; left may be the source, and so may right.
  // Pieces of another stride than the source go through a copy.
  static void Split(RQ::BSplineInterval const* source, double t, RQ::BSplineInterval* left,
                    RQ::BSplineInterval* right);
  // The source over [a, b] into destination (which may be the source), using a scratch
  // piece of the same layout; exact comparisons decide which splits are needed.
  static void Relimit(RQ::BSplineInterval const* source, RQ::Interval const& range,
                      RQ::BSplineInterval* destination, RQ::BSplineInterval* scratch);
  // A direction along the piece: control points 1 and degree - 1 (degree above 2), else
  // the end points, made Euclidean; normalised unless shorter than DivideByZero_^2.
  static void Find_Axis(RQ::BSplineInterval const* piece, RQ::Vector3D& axis);
  // The piece's control points projected onto X and Y (two coordinates, and the weight as
  // the third for a rational source).
  static void Project_2D(RQ::BSplineInterval const* source, RQ::Vector3D const& X, RQ::Vector3D const& Y,
                         RQ::BSplineInterval* destination);
  // The derivative as a Bezier piece: degree p - 1 for a polynomial piece; for a rational
  // one the numerator N'w - Nw' of degree 2p - 1 (numeratorOnly), else the rational piece
  // (N'w - Nw') / w^2 of degree 2p. False when scratch storage cannot be had.
  static bool Compute_ExplicitDerivative(RQ::BSplineInterval const* source, bool numeratorOnly,
                                         RQ::BSplineInterval* destination);
  // Boxes holding the first and second derivative over the piece (missing axes [0, 0]).
  static void Compute_DerivativeExtentBox(RQ::BSplineInterval const* piece, RQ::IntervalVector3D& box);
  static void Compute_2ndDerivExtentBox(RQ::BSplineInterval const* piece, RQ::IntervalVector3D& box);
  // Appends the record of parameter t: end 1 the piece's point at t on the piece's owner,
  // end 2 the point P, and their distance.
  static void SaveProjection(RQ::BSplineInterval const* piece, RQ::Vector3D const& P, double t,
                             RQ::Array<RQ::IsectProjPoint>* results);
  // The parameters of the piece where the tangent line and the line through P along V are
  // coplanar (they meet or are parallel), each appended by SaveProjection. A piece of two
  // spatial coordinates takes its missing third coordinate as 0. Returns the root
  // finder's result, or false when a derivative or scratch storage failed.
  // The calling thread keeps the explicit derivatives of the last few pieces that these
  // two searches made, with the values they were made from, and reuses one when a piece
  // gives the same values bit for bit (the same piece searched from another point, mostly):
  // the same operations on the same values give the same derivative. Returns the previous
  // setting (on by default). For checks of that claim, with the count of reuses.
  static bool Set_DerivativeReuse(bool enabled);
  static long Inquire_DerivativeReuses();
  static bool Compute_CoordLocalTangencies(RQ::BSplineInterval const* piece, RQ::Vector3D const& P,
                                           RQ::Vector3D const& V, RQ::Array<RQ::IsectProjPoint>* results);
  // The parameters where the distance to P is locally extreme ((C - P).C' = 0), each
  // appended by SaveProjection; returns as Compute_CoordLocalTangencies. With endsWanted,
  // ends[k] is also the piece's point at its lower (k = 0) or upper (k = 1) parameter limit
  // where endsWanted[k], as Evaluate gives it (whatever the search's result); a piece in
  // Bezier form whose derivative is reused has them from the same entry once evaluated.
  static bool Compute_CoordLocalExtremeDistances(RQ::BSplineInterval const* piece, RQ::Vector3D const& P,
                                                 RQ::Array<RQ::IsectProjPoint>* results,
                                                 bool const* endsWanted = nullptr, RQ::Vector3D* ends = nullptr);
};

#endif
