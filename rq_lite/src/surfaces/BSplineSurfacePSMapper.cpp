// BSplineSurfacePSMapper: moves the control points of a parameter-space curve from the
// pieces of one B-spline surface to the same pieces of another.
#include "rq/surfaces/BSplineSurfacePSMapper.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/PSpaceCurve.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::Interval;
using RQ::PSpaceCurve;

namespace
{

// Piece widths at or below this map every parameter onto the middle of the new piece.
constexpr double DegenerateWidth = 1e-20;

// The value at the same relative place in `to` as x in `from`.
double Map_Parameter(double x, Interval const& from, Interval const& to)
{
  double const width = from.Max() - from.Min();
  double const s = width <= DegenerateWidth ? 0.5 : (x - from.Min()) / width;
  return (1.0 - s) * to.Min() + s * to.Max();
}

// The curve's own 2-D B-spline (the one on the surface it lies on).
BSplineCurve const* PSpace_BSplineCurve(PSpaceCurve const* curve)
{
  RQ::EntityList<RQ::Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  RQ::Surface const* surface = surfaces.Size() > 0 ? surfaces[0] : nullptr;
  return curve->Inquire_PSpaceBSplineCurve(surface);
}

// Moves every control point of `copy` from its piece of `from` to the same piece of `to`.
void Map_ControlPoints(BSpline const& from, BSpline const& to, BSplineCurve* copy)
{
  BSpline& data = copy->bsplineData;
  int const count = data.numControlPoints[0];
  int const n = data.numCoordinates;
  for (int k = 0; k < count; ++k)
  {
    // Stored form: (u, v) or (w u, w v, w); any further value is kept as it is.
    double point[4] = {0.0, 0.0, 0.0, 0.0};
    data.Inquire_ControlPoint(k, 0, point);
    // As everywhere, a point is divided only by a weight above the rational minimum.
    double const w = data.rational ? point[n - 1] : 1.0;
    double const divisor = w > RQ::Tolerance::MinRationalWeight ? w : 1.0;
    double const u = point[0] / divisor;
    double const v = point[1] / divisor;
    int const i = from.Compute_KnotInterval(u, 0);
    int const j = from.Compute_KnotInterval(v, 1);
    Interval oldBox[2], newBox[2];
    from.Inquire_Interval(i, j)->BSplineInterval_Inquire_Limits(oldBox);
    to.Inquire_Interval(i, j)->BSplineInterval_Inquire_Limits(newBox);
    point[0] = divisor * Map_Parameter(u, oldBox[0], newBox[0]);
    point[1] = divisor * Map_Parameter(v, oldBox[1], newBox[1]);
    data.Assign_ControlPoint(k, 0, point);
  }
}

} // namespace

Error BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace(BSplineSurface const* oldSurface,
                                                              BSplineSurface const* newSurface,
                                                              PSpaceCurve const* curve,
                                                              PSpaceCurve** newCurve)
{
  *newCurve = nullptr;
  BSpline const& from = oldSurface->bsplineData;
  BSpline const& to = newSurface->bsplineData;
  // Surfaces without pieces (invalid ones) have no piece to map through either.
  int const piecesU = from.Inquire_NumIntervals(0);
  int const piecesV = from.Inquire_NumIntervals(1);
  if (piecesU != to.Inquire_NumIntervals(0) || piecesV != to.Inquire_NumIntervals(1) ||
      piecesU < 1 || piecesV < 1)
  {
    RQ::ErrorLogger::LogError(RQ::CharString(
      "BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace:  Cannot map parameter space curves "
      "between incompatible knot vectors!\n"));
    return Error::Invalid_entity;
  }

  BSplineCurve const* const pspace = PSpace_BSplineCurve(curve);
  BSplineCurve* const copy =
    pspace ? BSplineCurve::Downcast(EntityCopier::Copy(pspace, false, false)) : nullptr;
  if (!copy)
    return Error::Insufficient_memory;
  Map_ControlPoints(from, to, copy);

  PSpaceCurve* made = nullptr;
  Error const created = PSpaceCurve::Create(copy, newSurface, &made);
  if (created != Error::No_errors)
  {
    // Nothing refers to the mapped copy without a curve.
    copy->Delete();
    return created;
  }
  *newCurve = made;
  return RQ::CopyEvent(const_cast<PSpaceCurve*>(curve), made, true).Broadcast();
}
