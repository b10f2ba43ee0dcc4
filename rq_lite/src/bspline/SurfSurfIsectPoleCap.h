// The caps that the Bezier surface/surface intersection cuts round the poles of each
// surface (PreprocessSurface: a band wide, for the solver's sake): on which cap's side a
// point's end lies, shared by the classification of points passing a cap and the hunt's
// split between a cap's two crossings, whether the curve at a point passes a cap within
// the tolerance of its side, a box reaching the pole past a cap, and whether an end lies
// inside a cap.
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTPOLECAP_H
#define RQ_SRC_BSPLINE_SURFSURFISECTPOLECAP_H

#include <algorithm>
#include <cmath>

#include "rq/base/Interval.h"
#include "rq/bspline/SurfSurfIsectRecords.h"
#include "rq/curves/Surface.h"

// The longest chord, in same-point tolerances, that a curve dipping into a pole cap cuts
// off the cap's side and still passes the cap (PassesPoleCap): the hunt's segment across
// the cap is then a stub, shorter than tracing gives up on.
constexpr double PassingCapChord = 10.0;

// 1 where the sides (of the operand's limits) hold the side cut at the low end of the
// poles' direction, 2 at the high end, 0 on none (no pole there, or the limits reach it)
// or on both; the poles' direction in *direction where given.
inline int OperandPoleCapSide(SurfSurfIsectSurfaceGeometry const& operand, unsigned char sides,
                              unsigned char* direction = nullptr)
{
  using Side = SurfSurfIsectSideClass;
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (!operand.surface || sides == 0 || !operand.surface->Inquire_Poles(&pole0, &pole1, &dir))
    return 0;
  RQ::Interval const& natural = operand.naturalLimits[dir];
  RQ::Interval const& limits = operand.limits[dir];
  unsigned char const lowSide = dir == 0 ? Side::SideUMin : Side::SideVMin;
  unsigned char const highSide = dir == 0 ? Side::SideUMax : Side::SideVMax;
  bool const low = pole0 && (sides & lowSide) && limits.Min() > natural.Min();
  bool const high = pole1 && (sides & highSide) && limits.Max() < natural.Max();
  if (direction)
    *direction = dir;
  return low == high ? 0 : low ? 1 : 2;
}

// OperandPoleCapSide of the end on surface 2, as classified against its limits.
inline int PoleCapSideOf(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurveEnd const& end,
                         unsigned char* direction = nullptr)
{
  return geometry->twoSurfaces ? OperandPoleCapSide(geometry->second, end.sideClass.sides, direction) : 0;
}

// Whether the curve at the point, whose end on the operand lies on the cap side `capSide`
// (1 low, 2 high, in the poles' direction `dir`) within the tolerance, inside the limits
// or inside the cap in parameters, passes the pole farther off than the side does, or
// nearer by less than the tolerance with its entry into the cap and its exit less than
// PassingCapChord tolerances apart: the curve runs past the cap without entering it, or
// dips into it no deeper than the tolerance, all of it within the tolerance of the side.
// A circle dipping into a ball's cap 5e-8 deep crossed the ball's seam inside the cap, and
// both copies of the seam met it there 2.5e-8 beyond the side: taken for a curve that
// enters the cap, the copy where the circle comes back into the limits was left out, and
// its box held the other copy between the circle's stretches on either side, which no
// split could part (2080, up to 0.007 of the circle lost).
inline bool PassesPoleCap(SurfSurfIsectSurfaceGeometry const& operand, SurfSurfIsectPtOnCurveEnd const& end,
                          SurfSurfIsectPtOnCurve const& point, int capSide, unsigned char dir, double tolerance)
{
  RQ::Interval const& natural = operand.naturalLimits[dir];
  RQ::Interval const& limits = operand.limits[dir];
  bool const atLow = capSide == 1;
  if (capSide == 0)
    return false;
  double at[2] = {end.end.s[0], end.end.s[1]};
  at[dir] = atLow ? natural.Min() : natural.Max();
  RQ::Vector3D pole, rim;
  if (operand.surface->Evaluate(RQ::Vector2D(at[0], at[1]), pole) != RQ::Error::No_errors)
    return false;
  at[dir] = atLow ? limits.Min() : limits.Max();
  if (operand.surface->Evaluate(RQ::Vector2D(at[0], at[1]), rim) != RQ::Error::No_errors)
    return false;
  double const length = point.tangent.Magnitude();
  if (!(length > 0.0))
    return false;
  RQ::Vector3D const toPole = RQ::Vector3D::Combine(pole, 1.0, point.point, -1.0);
  double const along = toPole.DotProduct(point.tangent) / length;
  double const passing = std::sqrt(std::max(0.0, toPole.DotProduct(toPole) - along * along));
  // Inside the side's circle the tangent comes no nearer the pole than `passing`: the curve
  // dips into the cap cap - passing deep at most, and the chord it cuts off the circle is
  // 2 sqrt(cap^2 - passing^2) long.
  double const cap = pole.Distance(rim);
  double const chord = PassingCapChord * tolerance;
  return passing > cap - tolerance && 4.0 * (cap * cap - passing * passing) < chord * chord;
}

// The box reaching the operand's pole past the cap side `capSide` (1 low, 2 high, in the
// poles' direction `dir`): its range in that direction runs on to the natural limit there.
inline RQ::IntervalVector2D BoxReachingPole(RQ::IntervalVector2D box, SurfSurfIsectSurfaceGeometry const& operand,
                                            int capSide, unsigned char dir)
{
  RQ::Interval const& natural = operand.naturalLimits[dir];
  box[dir] = capSide == 1 ? RQ::Interval(natural.Min(), box[dir].Max()) : RQ::Interval(box[dir].Min(), natural.Max());
  return box;
}

// Whether the end lies inside a cap cut round a pole of the operand: beyond the side of
// its limits in the poles' direction, in parameters (a point kept by the tolerance only).
inline bool LiesInPoleCap(SurfSurfIsectSurfaceGeometry const& operand, RQ::IsectProjPointEnd const& end)
{
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (!operand.surface || !operand.surface->Inquire_Poles(&pole0, &pole1, &dir))
    return false;
  RQ::Interval const& natural = operand.naturalLimits[dir];
  RQ::Interval const& limits = operand.limits[dir];
  double const s = end.s[dir];
  return (pole0 && limits.Min() > natural.Min() && s < limits.Min()) ||
         (pole1 && limits.Max() < natural.Max() && s > limits.Max());
}

#endif
