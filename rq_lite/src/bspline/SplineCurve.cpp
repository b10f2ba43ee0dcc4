// SplineCurve: chord-length knots, cubic interpolation through points (one tridiagonal
// solve per coordinate) and the cubic Hermite curve in Bezier form.
#include "rq/bspline/SplineCurve.h"

#include <new>
#include <vector>

#include "rq/base/LinearSystem.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/KnotVector.h"

namespace RQ
{

namespace
{

constexpr int cubic = 3;

// The coefficients of the control points c(first) .. c(first + 3) in the d-th derivative at
// x, for span s of the knot vector t: its window starts at t + (s - 2).
void SpanCoefficients(double const* t, int s, int d, double x, double values[cubic + 1])
{
  BSpline::Compute_BSplineCoefficients(t + (s - cubic + 1), cubic, d, x, values);
}

} // namespace

Error SplineCurve::Compute_Knots(Vector3D const* points, int count, int stride, double* knots)
{
  if (count >= 1)
  {
    knots[0] = 0.0;
    for (int i = 1; i < count; i++)
      knots[i] = knots[i - 1] + points[i * stride].Distance(points[(i - 1) * stride]);
  }
  return KnotVector::Check_Integrity(knots, count, 1, 1);
}

Error SplineCurve::Fit_Through_Points(double const* coords, short dim, int stride, double const* params,
                                      int count, double const* startTangent, double const* endTangent,
                                      bool rational, BSplineCurve** curve)
{
  Error error = KnotVector::Check_Integrity(params, count, 1, 1);
  if (error != Error::No_errors)
    return error;
  int const n = count + 2; // control points, rows of the system
  error = BSplineCurve::Create(curve, n, cubic, false, rational, false, static_cast<unsigned char>(dim));
  if (error != Error::No_errors)
    return error;

  std::vector<double> knots, sub, diag, super, rhs, solution, point;
  try
  {
    knots.resize(static_cast<std::size_t>(count + 6));
    sub.assign(static_cast<std::size_t>(n), 0.0);
    diag.assign(static_cast<std::size_t>(n), 0.0);
    super.assign(static_cast<std::size_t>(n), 0.0);
    rhs.resize(static_cast<std::size_t>(n));
    solution.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(dim));
    point.resize(static_cast<std::size_t>(dim));
  }
  catch (std::bad_alloc const&)
  {
    return Error::Insufficient_memory;
  }

  for (int k = 0; k < 4; k++)
  {
    knots[k] = params[0];
    knots[count + 2 + k] = params[count - 1];
  }
  for (int i = 1; i + 1 < count; i++)
    knots[3 + i] = params[i];

  double values[cubic + 1];
  diag[0] = 1.0;
  // Start condition: the first span is span 3 (control points 0 .. 3).
  SpanCoefficients(knots.data(), cubic, startTangent ? 1 : 2, params[0], values);
  sub[1] = values[0];
  diag[1] = values[1];
  super[1] = values[2];
  // Interpolation at s(r - 1): span r + 2 starts there; its first three control points
  // are c(r - 1), c(r), c(r + 1) and the fourth vanishes at its start.
  for (int r = 2; r <= count - 1; r++)
  {
    SpanCoefficients(knots.data(), r + 2, 0, params[r - 1], values);
    sub[r] = values[0];
    diag[r] = values[1];
    super[r] = values[2];
  }
  // End condition: the last span is span count + 1 (control points count - 2 .. count + 1).
  SpanCoefficients(knots.data(), count + 1, endTangent ? 1 : 2, params[count - 1], values);
  sub[count] = values[1];
  diag[count] = values[2];
  super[count] = values[3];
  diag[count + 1] = 1.0;

  for (int j = 0; j < dim; j++)
  {
    rhs[0] = coords[j];
    rhs[1] = startTangent ? startTangent[j] : 0.0;
    for (int r = 2; r <= count - 1; r++)
      rhs[r] = coords[static_cast<std::ptrdiff_t>(r - 1) * stride + j];
    rhs[count] = endTangent ? endTangent[j] : 0.0;
    rhs[count + 1] = coords[static_cast<std::ptrdiff_t>(count - 1) * stride + j];
    if (!LinearSystem::Solve_TriDiagonal(super.data(), diag.data(), sub.data(), rhs.data(), n,
                                         solution.data() + static_cast<std::ptrdiff_t>(j) * n))
      return Error::Invalid_knots;
  }

  BSpline& bspline = (*curve)->bsplineData;
  for (int k = 0; k < count + 6; k++)
    bspline.Assign_Knot(k, 0, knots[k]);
  for (int i = 0; i < n; i++)
  {
    for (int j = 0; j < dim; j++)
      point[j] = solution[static_cast<std::size_t>(j) * n + i];
    bspline.Assign_ControlPoint(i, 0, point.data());
  }
  return Error::No_errors;
}

Error SplineCurve::Create_BSpline(Vector3D const* points, Vector3D const* tangents, double const* params,
                                  int count, BSplineCurve** curve)
{
  // No points: an empty curve (a Bezier form sized for fewer than one breakpoint cannot
  // be made).
  if (count <= 0)
    return BSplineCurve::Create(false, curve);
  Error error = BSplineCurve::Create_Bezier(curve, count, cubic, 3, false, false);
  if (error != Error::No_errors)
    return error;
  BSpline& bspline = (*curve)->bsplineData;
  auto assign = [&bspline](int index, Vector3D const& p) {
    double const values[3] = {p.X(), p.Y(), p.Z()};
    bspline.Assign_ControlPoint(index, 0, values);
  };
  for (int i = 0; i < count; i++)
  {
    bspline.Assign_Knot(i, 0, params[i]);
    assign(cubic * i, points[i]);
  }
  for (int i = 0; i + 1 < count; i++)
  {
    double const third = (params[i + 1] - params[i]) / 3.0;
    assign(cubic * i + 1, Vector3D::Combine(points[i], 1.0, tangents[i], third));
    assign(cubic * i + 2, Vector3D::Combine(points[i + 1], 1.0, tangents[i + 1], -third));
  }
  return Error::No_errors;
}

} // namespace RQ
