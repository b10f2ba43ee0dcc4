// SurfaceCurveRepair: the seam test of isoparameter curves.
#include "rq/operations/SurfaceCurveRepair.h"

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"

using RQ::Error;
using RQ::Interval;

Error SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(RQ::IsoparameterCurve const* curve, double tolerance,
                                                              RQ::SeamCurve** result, double* distance)
{
  *result = nullptr;
  *distance = 0.0;
  RQ::Surface const* const surface = curve ? curve->Inquire_Surface() : nullptr;
  if (!surface)
    return Error::Invalid_entity;

  RQ::IntervalVector2D box = RQ::IntervalVector2D::Invalid();
  Error const limiting = surface->Inquire_Limits(box);
  if (limiting != Error::No_errors)
    return limiting;
  unsigned char const dir = curve->Inquire_Direction();
  Interval const constant = box[dir];
  double const v = curve->Inquire_Isoparameter();
  double const near = 0.01 * constant.Width();
  unsigned char side = 0;
  if (std::fabs(v - constant.Min()) <= near)
    side = 0;
  else if (std::fabs(v - constant.Max()) <= near)
    side = 1;
  else
    return Error::No_errors;

  double const middle = box[curve->Inquire_RunningDirection()].Midpoint();
  double const end = side == 0 ? constant.Min() : constant.Max();
  RQ::Vector2D const atCurve = dir == 0 ? RQ::Vector2D(v, middle) : RQ::Vector2D(middle, v);
  RQ::Vector2D const atEnd = dir == 0 ? RQ::Vector2D(end, middle) : RQ::Vector2D(middle, end);
  RQ::Vector3D p, q;
  surface->Evaluate(atCurve, p);
  surface->Evaluate(atEnd, q);
  *distance = p.Distance(q);
  if (*distance > tolerance || !surface->Inquire_Closed(dir))
    return Error::No_errors;

  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return RQ::SeamCurve::Create(surface, dir, side, &limits, result);
}
