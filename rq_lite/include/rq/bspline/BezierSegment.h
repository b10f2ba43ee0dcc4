// BezierSegment: operations on one piece of a Bezier-form B-spline curve, a
// BSplineInterval whose degree + 1 control points are the Bernstein coefficients of the
// piece over its parameter range [start, end].
//
// Contract: the piece must belong to a Bezier-form curve B-spline; nothing is checked.
// Parameters outside the range continue the polynomial. Threads: the basis scratch is
// private to the calling thread.
#ifndef RQ_BSPLINE_BEZIERSEGMENT_H
#define RQ_BSPLINE_BEZIERSEGMENT_H

namespace RQ
{
class BSplineInterval;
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
};

#endif
