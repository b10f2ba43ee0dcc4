// RawIsectProjCurve: one raw result of an intersection or a projection, before it is
// turned into curve entities: geometry A (a surface) with its parameter-space B-spline
// curve, geometry B (the other surface, or the curve that was projected) with its
// parameter-space curve (none for a projection), and the 3-D B-spline curve (optional
// for a projection).
//
// Ownership: the three curves belong to whoever holds the record until they are
// converted or deleted; the two geometries are only named.
#ifndef RQ_CURVES_RAWISECTPROJCURVE_H
#define RQ_CURVES_RAWISECTPROJCURVE_H

namespace RQ
{

class BSplineCurve;
class Entity;

struct RawIsectProjCurve
{
  Entity const* geometryA = nullptr;
  BSplineCurve* curveA = nullptr;
  Entity const* geometryB = nullptr;
  BSplineCurve* curveB = nullptr;
  BSplineCurve* curve3D = nullptr;
};

} // namespace RQ

#endif
