// BSplineCurveBasisChanger: B-spline basis to Bezier basis (worked out beside the curve
// and written over its data, or for odd layouts through one temporary Bezier curve), and
// back by expanding the breakpoints in place.
#include "rq/bspline/BSplineCurveBasisChanger.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "rq/base/LinearSystem.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::BSplineInterval;
using RQ::Error;

void BSplineCurveBasisChanger::BezSegCP(BSplineInterval const* piece, int k, double* out)
{
  BSpline const* spline = piece->owner;
  int const p = spline->degree[0];
  int const nc = spline->numCoordinates;
  double* weights = spline->Inquire_CPCoefficients(0);
  BSpline::Compute_BezierControlPointCoefficients(piece->knotStart[0], p, k, weights);
  for (int c = 0; c < nc; ++c)
    RQ::LinearSystem::VectorVector_Multiply(out + c, weights, piece->controlPoints + c, p + 1, 1, nc);
}

namespace
{

// The general conversion, through a temporary Bezier curve made by the factory (whose
// refusals and messages a degree below 1 or a coordinate count outside 1 to 4 meet) and
// moved into the curve with one B-spline assignment.
Error Use_BezierBasis_ThroughCurve(BSplineCurve* curve, int n)
{
  BSpline& spline = curve->bsplineData;
  int const p = spline.degree[0];
  BSplineCurve* bezier = nullptr;
  Error const made = BSplineCurve::Create_Bezier(&bezier, n + 1, p, spline.numCoordinates,
                                                 spline.rational, curve->parameterSpace);
  if (made != Error::No_errors)
    return made;
  BSpline& target = bezier->bsplineData;

  // Breakpoints: the start of piece 0, then the end of every piece (window entries p - 1
  // and p of a B-spline-basis piece).
  target.knots[0][0] = spline.Inquire_Interval(0)->knotStart[0][p - 1];
  for (int j = 0; j < n; ++j)
    target.knots[0][j + 1] = spline.Inquire_Interval(j)->knotStart[0][p];

  // The shared end point of two pieces is written by both; the later piece's value stays.
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j < n; ++j)
  {
    BSplineInterval const* piece = spline.Inquire_Interval(j);
    BSplineInterval* bezierPiece = target.Inquire_Interval(j);
    for (int k = 0; k <= p; ++k)
    {
      BSplineCurveBasisChanger::BezSegCP(piece, k, values);
      bezierPiece->Assign_ControlPoint(k, 0, values);
    }
  }

  spline = target;
  bezier->Delete();
  return Error::No_errors;
}

// The calling thread's room for a Bezier form under construction.
struct BezierScratch
{
  std::vector<double> knots;
  std::vector<double> points;
};

BezierScratch& Thread_BezierScratch()
{
  thread_local BezierScratch scratch;
  return scratch;
}

} // namespace

Error BSplineCurveBasisChanger::Use_BezierBasis(BSplineCurve* curve)
{
  BSpline& spline = curve->bsplineData;
  if (spline.bezierForm)
    return Error::No_errors;
  int const n = spline.numKnots[0] > 0 ? spline.Inquire_NumIntervals(0) : 0;
  if (n == 0)
    return Error::Invalid_knots;
  int const p = spline.degree[0];
  int const nc = spline.numCoordinates;
  if (p < 1 || nc < 1 || nc > 4)
    return Use_BezierBasis_ThroughCurve(curve, n);

  // The Bezier form is worked out beside the curve, from its pieces, and then written
  // over its data: the same breakpoints and control points the temporary curve of the
  // general way receives, and the same state after its assignment (every derived value
  // of the old form dropped; the pieces found again when asked).
  BezierScratch& scratch = Thread_BezierScratch();
  int const numPoints = n * p + 1;
  scratch.knots.resize(static_cast<std::size_t>(n) + 1);
  scratch.points.resize(static_cast<std::size_t>(numPoints) * static_cast<std::size_t>(nc));
  double* const knots = scratch.knots.data();
  double* const points = scratch.points.data();
  knots[0] = spline.Inquire_Interval(0)->knotStart[0][p - 1];
  for (int j = 0; j < n; ++j)
  {
    BSplineInterval const* piece = spline.Inquire_Interval(j);
    knots[j + 1] = piece->knotStart[0][p];
    // The end point of every piece but the last is the next piece's start, which the
    // general way writes over it: only the last piece's end is worked out.
    int const last = j + 1 < n ? p - 1 : p;
    for (int k = 0; k <= last; ++k)
      BezSegCP(piece, k, points + static_cast<std::size_t>(j * p + k) * nc);
  }

  if (!spline.Resize(numPoints, 1, n + 1, 0, p, 0, static_cast<std::uint8_t>(nc), spline.rational, true))
    return Error::Insufficient_memory;
  std::memcpy(spline.controlPoints.Data(), points, sizeof(double) * scratch.points.size());
  std::memcpy(spline.knots[0].Data(), knots, sizeof(double) * scratch.knots.size());
  spline.Reset_ParameterData();
  spline.Reset_ExtentBox_IgnoreIntervals();
  return Error::No_errors;
}

Error BSplineCurveBasisChanger::Use_BSplineBasis(BSplineCurve* curve)
{
  BSpline& spline = curve->bsplineData;
  if (!spline.bezierForm)
    return Error::No_errors;
  int const p = spline.degree[0];
  if (p < 1)
    return Error::Invalid_entity;
  int const m = spline.numKnots[0];

  spline.bezierForm = false;
  if (!spline.Resize(spline.numControlPoints[0], 1, p * m + 2, 0, p, 0, spline.numCoordinates,
                     spline.rational, false))
  {
    spline.bezierForm = true;
    return Error::Insufficient_memory;
  }
  // From the top, so every breakpoint is read before its place is written: b0 p + 1
  // times, every interior breakpoint p times, the last breakpoint p + 1 times.
  double* knots = spline.knots[0].Data();
  for (int i = p * m - 1; i >= 0; --i)
    knots[i + 1] = knots[i / p];
  knots[p * m + 1] = knots[p * m];
  return Error::No_errors;
}
