// BezierSegment: evaluation of a Bezier piece in the Bernstein basis.
#include "rq/bspline/BezierSegment.h"

#include "rq/base/Bezier.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSegment.h"

void BezierSegment::Evaluate_Raw(RQ::BSplineInterval const* piece, int k, double t, double* out)
{
  RQ::BSpline const* const spline = piece->owner;
  int const p = spline->degree[0];
  int const n = spline->numCoordinates;
  double* const coefficients = spline->Inquire_CPCoefficients(0);
  RQ::Bezier::Compute_Coefficients(piece->knotStart[0], p, k, t, coefficients);
  for (int c = 0; c < n; ++c)
    RQ::LinearSystem::VectorVector_Multiply(out + c, coefficients, piece->controlPoints + c, p + 1, 1, spline->cpStride[0]);
}

// A piece of a Bezier-form B-spline is evaluated in the Bernstein basis by the general
// piece evaluator, which chooses the basis by the B-spline's form.
void BezierSegment::Evaluate(RQ::BSplineInterval const* piece, double t, RQ::Vector3D& point)
{
  BSplineSegment::Evaluate(piece, t, &point, nullptr, nullptr);
}

void BezierSegment::Evaluate_Derivative(RQ::BSplineInterval const* piece, double t,
                                        RQ::Vector3D& point, RQ::Vector3D& first)
{
  BSplineSegment::Evaluate(piece, t, &point, &first, nullptr);
}
