// SurfaceLayerDefaults: the answers of the surface interface's defaults that need this
// layer (its surface classes and projection trees), reached from rq/curves through the
// entries of CurveProjectionServices that SurfacesServices.cpp fills. Each operation has
// the contract of the Surface default it serves (rq/curves/Surface.h); the Surface default
// presets the outputs and these operations preset them again, so they may be called alone.
//
// Trees: each maximum-distance query builds one projection tree over the surface for the
// call, the minimum distance two (no entity tracking, three-dimensional,
// Build_BSPTree(0, 0)), deleted on every path. Threads: no state; the surfaces and curves are only read.
#ifndef RQ_SURFACES_SURFACELAYERDEFAULTS_H
#define RQ_SURFACES_SURFACELAYERDEFAULTS_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"

namespace RQ
{

class Curve;
class Geometry;
class IsectProjPoint;
class PSpaceCurve;
class Surface;
class Vector3D;
template<class T>
class EntityList;

struct SurfaceLayerDefaults
{
  SurfaceLayerDefaults() = delete;

  // A plane, a cylinder or a cone.
  static bool Takes_SamePointParameterTol(Surface const* surface);
  // Surface::Internal_Compute_MinimumDistance: a point is measured with the surface's own
  // closest-point query (end2 names the point when a point was found); any other geometry
  // by the global distance between two projection trees, one over the surface and one over
  // the other geometry (GeometryProjectionBSPTreeWrapper::Add_Entity, Build_BSPTree(0, 0)),
  // end1 on the surface and end2 on the other geometry. Every step runs; the first
  // non-zero code of the distance query, the building of the second tree and of the first,
  // the filling of the second tree and of the first is returned.
  static Error Compute_MinimumDistance(Surface const* surface, Geometry const* other, Interval const* range,
                                       bool* outside, IsectProjPoint* result);
  // Surface::Compute_CurveMaximumDistance.
  static Error Compute_CurveMaximumDistance(Surface const* surface, Curve const* curve, Interval const* range,
                                            double threshold, bool* exceeded, IsectProjPoint* result);
  // Surface::Compute_SurfaceMaximumDistance.
  static Error Compute_SurfaceMaximumDistance(Surface const* surface, Surface const* other,
                                              IntervalVector2D const* otherLimits, double threshold,
                                              bool sameParameters, IntervalVector2D& range, bool* exceeded,
                                              IsectProjPoint* result);
  // The plane fast path of Surface::NormalProject_Curve (no direction) and
  // VectorProject_Curve: taken (`taken` true) on a plane when there is no direction or
  // |normal . direction| exceeds 0.001745328 |direction| (about sin 0.1 degree), but not for
  // a normal projection of a curve whose cached form runs over other parameters than the
  // curve (a circle's or an ellipse's: the projection runs over the curve's). `result`
  // is then emptied and gets the parameter-space curves of the exact projection of the
  // curve's cached B-spline form (BSplineCurveCacher, tolerance 0, any basis) onto the
  // plane (Plane::NormalProject_BSplineCurve or VectorProject_BSplineCurve), converted by
  // SurfaceProjectCurve::Convert_NormalProjectionCurves with tolerance 0; the first error
  // of that chain is returned. The raw curves that no parameter-space curve kept are
  // deleted. Not taken: `taken` false, nothing done, 0.
  static Error Plane_Project_Curve(Surface const* surface, Curve const* curve, Vector3D const* direction,
                                   double tolerance, EntityList<PSpaceCurve>* result, bool* taken);
};

} // namespace RQ

#endif
