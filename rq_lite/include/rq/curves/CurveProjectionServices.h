// CurveProjectionServices: the surface layer's curve-to-curve distance operations that the
// curve defaults call.
//
// The curve-to-curve distances (local extremes, equal-parameter and coarse-mapping maximum
// distances, the minimum distance of two Bezier-form curves) build projection trees, so
// they live in the surface layer (rq_surfaces), which sits above this folder and links it.
// The curve defaults reach them through this table of plain function pointers, which the
// surface layer fills. The later entries serve the curves on surfaces the same way: the
// B-spline layer recognises a parameter-space curve through PSpaceCurve_Downcast,
// Surface::Create_IsoparameterCurve forwards to IsoparameterCurve_Create and
// Surface::NormalProject_Curve to NormalProject_Curve; the B-spline layer's intersection
// of a surface with a plane, which sees neither the plane nor the parameter-space curve
// class, reaches the plane as a surface, its n.x = d and each projection as a surface
// curve through three entries of their own. The last entries carry the surface defaults
// that need the surface layer: the parameter-space same-point tolerance of its classes,
// the tree distances, the plane fast path and the directional curve projection, and the
// surface intersector.
//
// Installation: unlike the B-spline tables, which the B-spline layer installs from the
// first B-spline curve or surface made, no call is certain to pass through the surface
// layer before a curve default needs this table (two circles can be measured against each
// other without any surface or tree made by the caller). The surface layer therefore
// installs it from a namespace-scope object of a small unit of its own, and every program
// that links rq_surfaces is made to keep that unit (an interface link option of the
// library names one of its symbols), so the table is in place before main runs. The unit
// also offers an explicit install (RQ::SurfacesServices::Install) for programs that
// uninstall the table and want it back.
//
// Contract: until a table is installed, or for an entry left null, the defaults that need
// it log "<operation>:  Curve projection services are not installed!\n" as an error and
// return 3 (Missing_callback); nothing is computed. Install keeps the pointer, not a copy:
// the table must outlive every call (a static object of the surface layer). Threads:
// Install stores and Inquire loads the pointer atomically; the table is only read.
#ifndef RQ_CURVES_CURVEPROJECTIONSERVICES_H
#define RQ_CURVES_CURVEPROJECTIONSERVICES_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class Geometry;
class IntersectionCurve;
class IntervalVector2D;
class IsectProjPoint;
class IsoparameterCurve;
class Plane;
class PSpaceCurve;
class Surface;
class SurfaceCurve;
struct UnparameterizedPlane;
template<class T>
class EntityList;

struct CurveProjectionServices
{
  // CurveProjectCurve::Compute_CurveLocalExtremeDistances: every local extreme of the
  // distance between two curves (end1 on the first), with the projections of either
  // curve's discontinuities when asked.
  Error (*Compute_CurveLocalExtremeDistances)(Curve const* curve1, Curve const* curve2,
                                              bool withDiscontinuities,
                                              Array<IsectProjPoint>* output) = nullptr;
  // CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance: the largest distance
  // between points at equal relative parameter (null intervals mean the curves' limits).
  Error (*Compute_CurveEquiparameterMaximumDistance)(Curve const* curve1, Interval const* interval1,
                                                     Curve const* curve2, Interval const* interval2,
                                                     bool opposite, double threshold,
                                                     bool* exceeded, IsectProjPoint* result) = nullptr;
  // CurveProjectCurve::Compute_CurveMaximumDistance: the largest distance from the second
  // curve (over its interval) to the first, the first curve's covered range and whether
  // the two run in opposite directions.
  Error (*Compute_CurveMaximumDistance)(Curve const* curve1, Curve const* curve2,
                                        Interval const* interval2, double threshold,
                                        Interval& coverage, bool* reversed, bool* exceeded,
                                        IsectProjPoint* result) = nullptr;
  // CurveProjectCurve::BezCurve_Compute_BezCurveMinimumDistance: the nearest pair of
  // points of two Bezier-form curves (end1 on the first), window and stop flag as for
  // every nearest-point query.
  Error (*BezCurve_Compute_BezCurveMinimumDistance)(BSplineCurve const* curve1,
                                                    BSplineCurve const* curve2,
                                                    Interval const* window, bool* stop,
                                                    IsectProjPoint* result) = nullptr;
  // The curve as a PSpaceCurve, seen as a SurfaceCurve: null unless it is one (and for a
  // null curve). Without the table or the entry no curve is a PSpaceCurve.
  SurfaceCurve const* (*PSpaceCurve_Downcast)(Curve const* curve) = nullptr;
  // IsoparameterCurve::Create: a new isoparameter curve (owned by the caller) of the
  // surface with the parameter `dir` held at `value`, over `range` of the other parameter
  // (its limits when null). The new curve goes to `result` and, when `asSurfaceCurve` is
  // given, to it as well (the same object seen as a SurfaceCurve, for the layers that
  // cannot see the isoparameter class); both null on failure.
  Error (*IsoparameterCurve_Create)(Surface const* surface, unsigned char dir, double value,
                                    Interval const* range, IsoparameterCurve** result,
                                    SurfaceCurve** asSurfaceCurve) = nullptr;
  // The normal projection of a curve onto a surface: the parameter-space curves (new,
  // owned by the caller) onto which the curve projects along the surface normals, within
  // the tolerance, appended to `result` (which Surface::NormalProject_Curve empties first).
  Error (*NormalProject_Curve)(Surface const* surface, Curve const* curve, double tolerance,
                               EntityList<PSpaceCurve>* result) = nullptr;
  // The plane and the parameter-space curve as the classes they derive from, and the
  // plane's n.x = d (Plane::Inquire_UnparmPlane), for the B-spline layer's intersection of
  // a surface with a plane, which cannot see either class. Each answers null (or its
  // error) for a null argument.
  Surface const* (*Plane_AsSurface)(Plane const* plane) = nullptr;
  Error (*Plane_Inquire_UnparmPlane)(Plane const* plane, UnparameterizedPlane* result) = nullptr;
  SurfaceCurve* (*PSpaceCurve_AsSurfaceCurve)(PSpaceCurve* curve) = nullptr;
  // PSpaceCurve::Create: a new curve (owned by the caller) on the surface along the
  // parameter-space B-spline, handed out as a SurfaceCurve; null on failure.
  Error (*PSpaceCurve_Create)(BSplineCurve const* pspaceCurve, Surface const* surface,
                              SurfaceCurve** result) = nullptr;
  // PSpaceCurve::Compute_AccuratePSpaceExtentBox of a curve that PSpaceCurve_Downcast
  // accepted: the sampled parameter-space box and how far the curve leaves the surface's
  // parameter box.
  Error (*PSpaceCurve_Compute_AccuratePSpaceExtentBox)(SurfaceCurve const* curve, IntervalVector2D& box,
                                                       double* deviation) = nullptr;
  // The nearest points of a surface to a list of points through a projection tree built
  // for the call over the surface alone (no entity tracking, three-dimensional, default
  // limits), for the self-intersection test of the B-spline surface extender: `results`
  // (emptied first) gets one record per point, in order, end1 on the surface (point,
  // (u, v), the surface) and end2 the point, with their distance. The first error of the
  // filling, the build or a query is returned at once; the tree is gone on every path.
  Error (*Surface_Compute_TreeMinimumDistances)(Surface const* surface, Array<Vector3D> const& points,
                                                Array<IsectProjPoint>* results) = nullptr;

  // The surface defaults that need the surface layer (see Surface.h for each contract).
  // Whether the surface is a plane, a cylinder or a cone, whose parameter-space same-point
  // tolerance is Tolerance::SamePoint_ (Surface::Compute_ParameterSpaceSamePointTol).
  // Without the table or the entry no surface is one (the answer for every surface that
  // the layers below can make), and nothing is logged.
  bool (*Surface_Takes_SamePointParameterTol)(Surface const* surface) = nullptr;
  // Surface::Internal_Compute_MinimumDistance for another geometry that is not a Point:
  // the distance between projection trees of the surface and of the other geometry.
  Error (*Surface_Compute_MinimumDistance)(Surface const* surface, Geometry const* other,
                                           Interval const* window, bool* stop,
                                           IsectProjPoint* result) = nullptr;
  // Surface::Compute_CurveMaximumDistance and Surface::Compute_SurfaceMaximumDistance.
  Error (*Surface_Compute_CurveMaximumDistance)(Surface const* surface, Curve const* curve,
                                                Interval const* range, double threshold,
                                                bool* exceeded, IsectProjPoint* result) = nullptr;
  Error (*Surface_Compute_SurfaceMaximumDistance)(Surface const* surface, Surface const* other,
                                                  IntervalVector2D const* otherLimits, double threshold,
                                                  bool sameParameters, IntervalVector2D& range,
                                                  bool* exceeded, IsectProjPoint* result) = nullptr;
  // The plane fast path of Surface::NormalProject_Curve (direction null) and
  // Surface::VectorProject_Curve: when the surface is a plane (and, with a direction,
  // |normal . direction| > 0.001745328), `taken` is set and the curve's B-spline form is
  // projected exactly onto the plane into `result` (emptied first), with that chain's
  // first error; otherwise `taken` is false and nothing is done. Without the entry no
  // surface takes the fast path.
  Error (*Plane_Project_Curve)(Surface const* surface, Curve const* curve, Vector3D const* direction,
                               double tolerance, EntityList<PSpaceCurve>* result, bool* taken) = nullptr;
  // The projection of a curve onto a surface along a fixed direction: the parameter-space
  // curves (new, owned by the caller) appended to `result` (which
  // Surface::VectorProject_Curve empties first).
  Error (*VectorProject_Curve)(Surface const* surface, Curve const* curve, Vector3D const& direction,
                               double tolerance, EntityList<PSpaceCurve>* result) = nullptr;
  // SurfaceIntersector::Intersect_Surface and SurfaceIntersector::Intersect_Curve, behind
  // Surface::Intersect_Surface and Surface::Intersect_Curve.
  Error (*Intersect_Surface)(Surface const* surface1, Surface const* surface2, IntervalVector2D const* limits1,
                             IntervalVector2D const* limits2, double tolerance,
                             EntityList<IntersectionCurve>* curves) = nullptr;
  Error (*Intersect_Curve)(Surface const* surface, Curve const* curve, IntervalVector2D const* limits,
                           Interval const* range, Array<IsectProjPoint>* points) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(CurveProjectionServices const* services);
  // The table in use, or null.
  static CurveProjectionServices const* Inquire();
  // Logs the error "<operation>:  Curve projection services are not installed!\n" and
  // returns Missing_callback.
  static Error Report_Missing(char const* operation);
};

} // namespace RQ

#endif
