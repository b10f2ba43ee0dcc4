// The caps that the Bezier surface/surface intersection cuts round the poles of each
// surface (PreprocessSurface: a band wide, for the solver's sake): on which cap's side a
// point's end on surface 2 lies, shared by the classification of points passing a cap and
// the hunt's split between a cap's two crossings, and whether an end lies inside a cap.
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTPOLECAP_H
#define RQ_SRC_BSPLINE_SURFSURFISECTPOLECAP_H

#include "rq/base/Interval.h"
#include "rq/bspline/SurfSurfIsectRecords.h"
#include "rq/curves/Surface.h"

// 1 where the end lies on the side cut at the low end of the poles' direction, 2 at the
// high end, 0 on none (no pole there, or the limits reach it) or on both; the poles'
// direction in *direction where given.
inline int PoleCapSideOf(SurfSurfIsectGeometry const* geometry, SurfSurfIsectPtOnCurveEnd const& end,
                         unsigned char* direction = nullptr)
{
  using Side = SurfSurfIsectSideClass;
  SurfSurfIsectSurfaceGeometry const& operand = geometry->second;
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (!geometry->twoSurfaces || !operand.surface || end.sideClass.sides == 0 ||
      !operand.surface->Inquire_Poles(&pole0, &pole1, &dir))
    return 0;
  RQ::Interval const& natural = operand.naturalLimits[dir];
  RQ::Interval const& limits = operand.limits[dir];
  unsigned char const lowSide = dir == 0 ? Side::SideUMin : Side::SideVMin;
  unsigned char const highSide = dir == 0 ? Side::SideUMax : Side::SideVMax;
  bool const low = pole0 && (end.sideClass.sides & lowSide) && limits.Min() > natural.Min();
  bool const high = pole1 && (end.sideClass.sides & highSide) && limits.Max() < natural.Max();
  if (direction)
    *direction = dir;
  return low == high ? 0 : low ? 1 : 2;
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
