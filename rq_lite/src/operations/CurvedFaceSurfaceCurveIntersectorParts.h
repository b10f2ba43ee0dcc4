// Pieces shared by the units of the surface-curve and face intersector: the tests on side
// classifications and hits, the coedge that shares a coedge's surface curve within its
// loop, and the closeness of two points.
#ifndef RQ_SRC_OPERATIONS_CURVEDFACESURFACECURVEINTERSECTORPARTS_H
#define RQ_SRC_OPERATIONS_CURVEDFACESURFACECURVEINTERSECTORPARTS_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

namespace RQ
{
class CurvedCoedge;
}

namespace CurvedFaceSurfaceCurveIntersectorParts
{

// The kinds of hit, ranked as the duplicate merge ranks them (a lower rank is kept).
enum HitKind
{
  Hit_Vertex = 0,
  Hit_Edge = 1,
  Hit_Face = 2,
  Hit_Other = 3
};

HitKind Point_Inquire_HitKind(InternalCurvedFaceIsectPoint const& point);

// The side is END or SEAM: the curve ends there.
inline bool Is_CurveEnd(int classification)
{
  return classification == RQ::SetClassification_End || classification == RQ::SetClassification_Seam;
}

// The side is IN or ON: the piece beyond it belongs to the face.
inline bool Is_InOrOn(int classification)
{
  return classification == RQ::SetClassification_In || classification == RQ::SetClassification_On;
}

// The other coedge of `coedge`'s loop on the same edge that uses the same surface curve in
// the opposite sense, or null. 3077 when a coedge of the ring, or `coedge` itself, lacks a
// surface curve (the walk still finishes and a partner found is still handed out).
RQ::Error LOCAL_Coedge_Inquire_CoedgeSharingSurfaceCurve(RQ::CurvedCoedge const* coedge,
                                                         RQ::CurvedCoedge** partner);

// The two points' curve points are no farther apart than the sum of their tolerances.
bool GeometricCollisionCandididates(InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b);

// The point lies in the box grown by `grow` on all six sides.
bool Box_Contains_Point(RQ::IntervalVector3D const& box, RQ::Vector3D const& point, double grow);

// The curve parameter of a point (end two's first parameter).
inline double Point_Parameter(InternalCurvedFaceIsectPoint const& point)
{
  return point.end2.s[0];
}

} // namespace CurvedFaceSurfaceCurveIntersectorParts

#endif
