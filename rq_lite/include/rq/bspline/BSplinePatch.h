// BSplinePatch: the tensor-product evaluation of one Bezier piece of a B-spline surface,
// on which the surface's evaluations rest. A tool class of static operations without
// state, outside the library namespace like the other per-piece tool classes.
//
// A piece (RQ::BSplineInterval) points into its surface B-spline: basis values of u and v
// come from its knot window (the Bernstein polynomials over its breakpoints in Bezier
// form, the degree + 1 non-zero B-spline basis functions of its window in standard form)
// and are contracted with the piece's (pu + 1) x (pv + 1) control points. Evaluate_Raw puts
// the basis values into the calling thread's coefficient scratch
// (BSpline::Inquire_CPCoefficients), so evaluation allocates nothing for degrees up to 25
// and is safe on several threads; Evaluate computes each basis and each row sum once for
// all the partials asked for (on its stack, up to degree 15 and 4 coordinates), with the
// same values as Evaluate_Raw.
//
// Raw values are the numCoordinates stored doubles (homogeneous, weight last, when
// rational). Evaluate makes them Euclidean as the surface does: a raw value is read as
// (x, y, z, w) (missing coordinates 0, w = 1 when not rational), positions are divided by
// w only when w > Tolerance::MinRationalWeight, rational derivatives follow the quotient
// rule. No periodic wrap: parameters outside the piece continue its polynomial.
#ifndef RQ_BSPLINE_BSPLINEPATCH_H
#define RQ_BSPLINE_BSPLINEPATCH_H

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"

class BSplinePatch
{
public:
  // The (du, dv)-th partial derivative of the piece's raw value at uv into
  // out[0 .. numCoordinates - 1]; nothing is written for a B-spline of 0 coordinates.
  static void Evaluate_Raw(RQ::BSplineInterval const* piece, int du, int dv, RQ::Vector2D const& uv,
                           double* out);
  // The point and the partials of the piece at uv; every output may be null. Pu and Pv
  // are written together (when Pu is given, Pv must be), and Puu, Puv and Pvv together
  // (when Puu is given).
  static void Evaluate(RQ::BSplineInterval const* piece, RQ::Vector2D const& uv, RQ::Vector3D* P,
                       RQ::Vector3D* Pu, RQ::Vector3D* Pv, RQ::Vector3D* Puu, RQ::Vector3D* Puv,
                       RQ::Vector3D* Pvv);
};

#endif
