// BezierStack: the scratch B-spline of a stack, its growth and the layout of its pieces.
#include "rq/bspline/BezierStack.h"

#include <algorithm>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"

using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Error;

// Builds one scratch B-spline, a surface or a curve, and cuts its arrays into equal slots that
// serve as separate Bezier pieces. The constructor sizes the arrays, and Resize_Intervals then
// points each piece at its own control points and knot pair. Resize_ControlPoints later changes
// the shape in use and reallocates only when a stored maximum is exceeded, after which the pieces
// are laid out again. If the entity cannot be made, spline_ stays null and the piece count is 0.
BezierStack::BezierStack(BSpline::NumIndepVars kind, int pieces, int degreeU, int degreeV,
                         unsigned char coordinates, bool rational)
{
  bool const surface = kind == BSpline::TwoIndepVars;
  if (surface)
  {
    RQ::BSplineSurface* made = nullptr;
    RQ::BSplineSurface::Create(&made);
    entity_ = made;
    spline_ = made ? &made->bsplineData : nullptr;
  }
  else
  {
    RQ::BSplineCurve* made = nullptr;
    RQ::BSplineCurve::Create(false, &made);
    entity_ = made;
    spline_ = made ? &made->bsplineData : nullptr;
  }
  if (!spline_)
    return;
  maxDegreeU_ = std::max(degreeU, 0);
  maxDegreeV_ = surface ? std::max(degreeV, 0) : 0;
  maxCoordinates_ = coordinates;
  // One slot more than asked for is made, and the last becomes scratch_. With 3 pieces of degree 3
  // in u, n is 4, giving 16 control points and 8 knots in u.
  int const n = std::max(pieces, 0) + 1;
  if (!spline_->Resize((maxDegreeU_ + 1) * n, maxDegreeV_ + 1, 2 * n, 2 * n, maxDegreeU_, maxDegreeV_,
                       maxCoordinates_, rational, true))
    return;
  for (int d = 0; d < (surface ? 2 : 1); ++d)
    for (int i = 0; i < n; ++i)
    {
      spline_->knots[d][2 * i] = 0.0;
      spline_->knots[d][2 * i + 1] = 1.0;
    }
  Resize_Intervals(n);
}

BezierStack::~BezierStack()
{
  // spline_ points inside this entity, so it goes with it and is not released separately.
  if (entity_)
    entity_->Delete();
}

void BezierStack::Resize_Intervals(int n)
{
  if (!spline_)
    return;
  BSpline::IntervalData data;
  data.Resize(n, 1, spline_);
  double* const points = spline_->controlPoints.Data();
  double* const u = spline_->knots[0].Data();
  double* const v = spline_->numIndepVars == BSpline::TwoIndepVars ? spline_->knots[1].Data() : nullptr;
  for (int i = 0; i < n; ++i)
  {
    BSplineInterval& piece = data.intervals[i];
    piece.owner = spline_;
    // Spacing follows the maximum degree, not the current one: with maximum 3, piece 2 starts at
    // control point 8 even while degree 2 is in use.
    piece.controlPoints = points + (maxDegreeU_ + 1) * i * spline_->cpStride[0];
    piece.knotStart[0] = u + 2 * i;
    piece.knotStart[1] = v ? v + 2 * i : nullptr;
  }
  spline_->intervalData_.Reset();
  spline_->intervalData_.Assign_Value(data);
  scratch_ = n > 0 ? Inquire_Piece(n - 1) : nullptr;
}

Error BezierStack::Resize_ControlPoints(int degreeU, int degreeV, unsigned char coordinates, bool rational)
{
  if (!spline_)
    return Error::Insufficient_memory;
  bool const surface = spline_->numIndepVars == BSpline::TwoIndepVars;
  if (!surface)
    degreeV = 0;
  if (degreeU > maxDegreeU_ || degreeV > maxDegreeV_ || coordinates > maxCoordinates_)
  {
    int const n = Inquire_NumPieces();
    int const newU = std::max(maxDegreeU_, degreeU), newV = std::max(maxDegreeV_, degreeV);
    unsigned char const newCoordinates = std::max(maxCoordinates_, coordinates);
    if (!spline_->Resize((newU + 1) * n, newV + 1, 2 * n, 2 * n, newU, newV, newCoordinates, rational, true))
      return Error::Insufficient_memory;
    // The maxima must be stored before the layout below, which spaces the pieces by maxDegreeU_.
    maxDegreeU_ = newU;
    maxDegreeV_ = newV;
    maxCoordinates_ = newCoordinates;
    Resize_Intervals(n);
  }
  spline_->numCoordinates = coordinates;
  spline_->degree[0] = degreeU;
  spline_->degree[1] = degreeV;
  spline_->rational = rational;
  return Error::No_errors;
}

BSplineInterval* BezierStack::Inquire_Piece(int k)
{
  return spline_->Inquire_Interval(k);
}

int BezierStack::Inquire_NumPieces() const
{
  return spline_ ? spline_->Inquire_NumIntervals(0) : 0;
}
