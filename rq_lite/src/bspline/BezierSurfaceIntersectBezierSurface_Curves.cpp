// BezierSurfaceIntersectBezierSurface: the curve output. Each branch becomes one raw
// curve: a cubic Bezier-form 3-D curve and a Bezier-form curve in the parameter space of
// each surface operand, one piece per traced segment, on one knot vector on [0, 1] whose
// spans keep the speed in surface 1's parameter space continuous at the joints.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <initializer_list>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/Surface.h"

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

constexpr int Degree = 3;

// A new empty cubic Bezier-form curve of `pieces` pieces; null when it cannot be made.
BSplineCurve* Make_Curve(int pieces, unsigned char coordinates, bool parameterSpace)
{
  BSplineCurve* curve = nullptr;
  if (BSplineCurve::Create_Bezier(&curve, pieces + 1, Degree, coordinates, false, parameterSpace) !=
      Error::No_errors)
    return nullptr;
  return curve;
}

void Delete_Curves(std::initializer_list<BSplineCurve*> curves)
{
  for (BSplineCurve* c : curves)
    if (c)
      c->Delete();
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::CreateCurvesFromBranches(RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  curves->Clear();
  for (SurfSurfIsectBranch const& branch : branches_)
  {
    // The walk of the branch; a loop is walked from a dropped segment when it has one, so
    // that each run of kept segments is one piece of the walk.
    std::vector<int> walk;
    int s = branch.first;
    do
    {
      walk.push_back(s);
      s = segments_[s].next;
    } while (s >= 0 && s != branch.first && walk.size() <= static_cast<std::size_t>(segments_.Size()));
    auto const cut = std::find_if(walk.begin(), walk.end(), [this](int k) { return segments_[k].dropped; });
    if (cut == walk.end())
    {
      if (!CreateCurveFromBranch(branch.first, curves))
        return false;
      continue;
    }
    if (s == branch.first)
      std::rotate(walk.begin(), cut, walk.end());
    for (std::size_t k = 0; k < walk.size();)
    {
      if (segments_[walk[k]].dropped)
      {
        ++k;
        continue;
      }
      std::size_t run = k;
      while (run < walk.size() && !segments_[walk[run]].dropped)
        ++run;
      if (!CreateCurveFromSegments(walk[k], static_cast<int>(run - k), curves))
        return false;
      k = run;
    }
  }
  return true;
}

bool BezierSurfaceIntersectBezierSurface::CreateCurveFromBranch(int segment, RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  return CreateCurveFromSegments(segment, BranchLength(segment), curves);
}

bool BezierSurfaceIntersectBezierSurface::CreateCurveFromSegments(int segment, int pieces,
                                                                  RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  bool const twoSurfaces = geometry_->twoSurfaces;
  BSplineCurve* curve3D = Make_Curve(pieces, 3, false);
  BSplineCurve* curveA = Make_Curve(pieces, 2, true);
  BSplineCurve* curveB = twoSurfaces ? Make_Curve(pieces, 2, true) : nullptr;
  if (!curve3D || !curveA || (twoSurfaces && !curveB))
  {
    Delete_Curves({curve3D, curveA, curveB});
    return false;
  }

  // Piece k holds segment k of the walk; neighbouring pieces share their joint point.
  int s = segment;
  for (int k = 0; k < pieces; ++k)
  {
    double const (&cp)[4][7] = segments_[s].controlPoints;
    for (int j = 0; j < 4; ++j)
    {
      int const index = Degree * k + j;
      curve3D->bsplineData.Assign_ControlPoint(index, 0, &cp[j][0]);
      curveA->bsplineData.Assign_ControlPoint(index, 0, &cp[j][3]);
      if (curveB)
        curveB->bsplineData.Assign_ControlPoint(index, 0, &cp[j][5]);
    }
    s = segments_[s].next;
    if (s < 0 || s == segment)
      break;
  }

  if (ComputeKnotVector(curveA) != Error::No_errors)
  {
    Delete_Curves({curve3D, curveA, curveB});
    return false;
  }
  for (int i = 0; i <= pieces; ++i)
  {
    double const knot = curveA->bsplineData.Inquire_Knot(i, 0);
    curve3D->bsplineData.Assign_Knot(i, 0, knot);
    if (curveB)
      curveB->bsplineData.Assign_Knot(i, 0, knot);
  }

  RQ::RawIsectProjCurve record;
  record.geometryA = geometry_->first.surface;
  record.curveA = curveA;
  record.geometryB = Inquire_SecondOperandSurface(geometry_);
  record.curveB = curveB;
  record.curve3D = curve3D;
  curves->Append(record);
  return true;
}

Error BezierSurfaceIntersectBezierSurface::ComputeKnotVector(BSplineCurve* curve)
{
  RQ::BSpline& spline = curve->bsplineData;
  int const pieces = spline.numKnots[0] - 1;
  for (int i = 0; i <= pieces; ++i)
    spline.Assign_Knot(i, 0, static_cast<double>(i));

  double const eps = RQ::Tolerance::DivideByZero_;
  for (int i = 1; i < pieces; ++i)
  {
    // The joint between piece i - 1 (over its current span) and piece i (a unit span).
    RQ::BSplineInterval const* const before = spline.Inquire_Interval(i - 1);
    RQ::BSplineInterval const* const after = spline.Inquire_Interval(i);
    double const span = spline.Inquire_Knot(i, 0) - spline.Inquire_Knot(i - 1, 0);
    Vector4D last, secondToLast, first, second;
    Get4DIntCP(before, Degree, last);
    Get4DIntCP(before, Degree - 1, secondToLast);
    Get4DIntCP(after, 0, first);
    Get4DIntCP(after, 1, second);
    Vector3D endDerivative, startDerivative;
    RQ::DifferentialGeometry::Bez4DToDeriv3D(last, secondToLast, Degree, span, false, endDerivative);
    RQ::DifferentialGeometry::Bez4DToDeriv3D(first, second, Degree, 1.0, true, startDerivative);
    double const endSpeed = endDerivative.Magnitude();
    double const startSpeed = startDerivative.Magnitude();
    double const ratio = startSpeed / endSpeed;
    // A vanishing speed on either side would give an unbounded or an empty span: the knot
    // steps by 1 instead, as the breakpoints started.
    bool const usable = endSpeed >= eps && startSpeed >= eps && std::isfinite(ratio);
    spline.Assign_Knot(i + 1, 0, spline.Inquire_Knot(i, 0) + (usable ? ratio : 1.0));
  }
  return spline.Remap_Knots(0, RQ::Interval(0.0, 1.0));
}

void BezierSurfaceIntersectBezierSurface::Get4DIntCP(RQ::BSplineInterval const* piece, int index, Vector4D& point)
{
  RQ::BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  bool const rational = spline->rational;
  double const* const stored = piece->controlPoints + index * spline->cpStride[0];
  int const spatial = rational ? n - 1 : n;
  point = Vector4D(0.0, 0.0, 0.0, rational ? stored[n - 1] : 1.0);
  for (int c = 0; c < spatial && c < 3; ++c)
    point[c] = stored[c];
}
