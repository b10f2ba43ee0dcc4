// BSplineSegment: evaluation of one piece of a B-spline curve (a BSplineInterval of a
// curve in either form), the kernel under every curve evaluation and the entry point of
// the solvers that work piece by piece.
//
// A piece covers one non-empty knot span: degree + 1 consecutive control points of its
// B-spline (numCoordinates doubles each) and the knot window of the span (the Bernstein
// basis on [start, end] for a Bezier-form B-spline, the B-spline basis of the window
// otherwise). The raw value of derivative order k is the combination of the stored
// values with the basis derivatives of order k: homogeneous for a rational curve.
//
// Contract: nothing is checked; the piece must belong to a curve B-spline of degree at
// most 25 for the allocation-free path (above it the B-spline's own scratch is used).
// Parameters outside the piece continue its polynomial. Threads: the basis scratch is
// private to the calling thread, so pieces may be evaluated in parallel.
#ifndef RQ_BSPLINE_BSPLINESEGMENT_H
#define RQ_BSPLINE_BSPLINESEGMENT_H

namespace RQ
{
class BSplineInterval;
class Vector3D;
} // namespace RQ

class BSplineSegment
{
public:
  BSplineSegment() = delete;

  // The numCoordinates raw values of the k-th derivative at t (k >= 0; all 0 when k
  // exceeds the degree).
  static void Evaluate_Raw(RQ::BSplineInterval const* piece, int k, double t, double* out);
  // The point, first and second derivative at t, each only when its pointer is given.
  // Coordinates not stored are 0; a rational point is divided by its weight only when the
  // weight exceeds Tolerance::MinRationalWeight, and its derivatives follow the quotient
  // rule (DifferentialGeometry::RatDeriv3D, Rat2ndDeriv3D).
  static void Evaluate(RQ::BSplineInterval const* piece, double t, RQ::Vector3D* point,
                       RQ::Vector3D* first, RQ::Vector3D* second);
};

#endif
