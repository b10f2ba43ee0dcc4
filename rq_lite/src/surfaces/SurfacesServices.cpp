// SurfacesServices: the surface layer's entries of the curve projection table, and their
// installation, by itself at start-up and on request.
#include "rq/surfaces/SurfacesServices.h"

#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/CurveProjectCurve.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/SurfaceProjectCurve.h"
#include "rq/surfaces/SurfaceIntersector.h"
#include "SurfaceLayerDefaults.h"

namespace RQ
{

namespace
{

// A parameter-space curve seen as a surface curve; null for any other curve.
SurfaceCurve const* PSpaceCurve_AsSurfaceCurve(Curve const* curve)
{
  return PSpaceCurve::Downcast(curve);
}

// IsoparameterCurve::Create, the new curve also handed out as a surface curve when asked.
Error Create_IsoparameterCurve(Surface const* surface, unsigned char dir, double value, Interval const* range,
                               IsoparameterCurve** result, SurfaceCurve** asSurfaceCurve)
{
  Error const error = IsoparameterCurve::Create(surface, dir, value, range, result);
  if (asSurfaceCurve)
    *asSurfaceCurve = *result;
  return error;
}

// An object seen through its base class, for the layers that cannot see its own class
// (null for null).
template<class Base, class Derived>
Base* Upcast(Derived* object)
{
  return object;
}

// The plane's unparameterized form, for the surface/plane intersection of the B-spline
// layer.
Error Plane_Inquire_UnparmPlane(Plane const* plane, UnparameterizedPlane* result)
{
  if (!plane)
    return Error::Invalid_specification;
  return plane->Inquire_UnparmPlane(result);
}

// PSpaceCurve::Create, the new curve handed out as a surface curve.
Error Create_PSpaceCurve(BSplineCurve const* pspaceCurve, Surface const* surface, SurfaceCurve** result)
{
  PSpaceCurve* made = nullptr;
  Error const error = PSpaceCurve::Create(pspaceCurve, surface, &made);
  *result = made;
  return error;
}

// PSpaceCurve::Compute_AccuratePSpaceExtentBox of a surface curve that is a PSpaceCurve.
Error PSpaceCurve_AccuratePSpaceExtentBox(SurfaceCurve const* curve, IntervalVector2D& box, double* deviation)
{
  PSpaceCurve const* const pspace = PSpaceCurve::Downcast(curve);
  if (!pspace)
    return Error::Invalid_entity;
  return pspace->Compute_AccuratePSpaceExtentBox(box, deviation);
}

// The nearest points of the surface to the points, through a tree of its own made for
// the call (the B-spline surface extender's self-intersection test).
Error Surface_Compute_TreeMinimumDistances(Surface const* surface, Array<Vector3D> const& points,
                                           Array<IsectProjPoint>* results)
{
  results->Clear();
  ProjectionBSPTree tree(false, false);
  Error error = GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, surface);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < points.Size(); ++i)
  {
    IsectProjPoint nearest;
    error = tree.Compute_CoordMinimumDistance(points[i], nullptr, nullptr, &nearest);
    if (error != Error::No_errors)
      return error;
    nearest.end2.P = points[i];
    results->Append(nearest);
  }
  return Error::No_errors;
}

CurveProjectionServices Make_CurveProjectionServices()
{
  CurveProjectionServices s;
  s.Compute_CurveMaximumDistance = &CurveProjectCurve::Compute_CurveMaximumDistance;

  // The distances of CurveProjectCurve proper.
  s.Compute_CurveLocalExtremeDistances = &CurveProjectCurve::Compute_CurveLocalExtremeDistances;
  s.Compute_CurveEquiparameterMaximumDistance =
      &CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance;
  s.BezCurve_Compute_BezCurveMinimumDistance = &CurveProjectCurve::BezCurve_Compute_BezCurveMinimumDistance;

  // The curves on surfaces.
  s.PSpaceCurve_Downcast = &PSpaceCurve_AsSurfaceCurve;
  s.IsoparameterCurve_Create = &Create_IsoparameterCurve;

  // The plane operand of the surface/plane intersection.
  s.Plane_AsSurface = &Upcast<Surface const, Plane const>;
  s.Plane_Inquire_UnparmPlane = &Plane_Inquire_UnparmPlane;
  s.PSpaceCurve_AsSurfaceCurve = &Upcast<SurfaceCurve, PSpaceCurve>;

  // The extension of parameter-space curves.
  s.PSpaceCurve_Create = &Create_PSpaceCurve;
  s.PSpaceCurve_Compute_AccuratePSpaceExtentBox = &PSpaceCurve_AccuratePSpaceExtentBox;

  // The projection tree of the B-spline surface extender.
  s.Surface_Compute_TreeMinimumDistances = &Surface_Compute_TreeMinimumDistances;

  // The curve projector, behind Surface::NormalProject_Curve and Surface::VectorProject_Curve.
  s.NormalProject_Curve = &SurfaceProjectCurve::NormalProject_Curve;
  s.VectorProject_Curve = &SurfaceProjectCurve::VectorProject_Curve;

  // The surface intersector behind Surface::Intersect_Surface and Intersect_Curve.
  s.Intersect_Surface = &SurfaceIntersector::Intersect_Surface;
  s.Intersect_Curve = &SurfaceIntersector::Intersect_Curve;

  // The surface defaults that need the surface classes and projection trees; the minimum
  // distance of a surface to a curve or another surface measures between two trees.
  s.Surface_Takes_SamePointParameterTol = &SurfaceLayerDefaults::Takes_SamePointParameterTol;
  s.Surface_Compute_MinimumDistance = &SurfaceLayerDefaults::Compute_MinimumDistance;
  s.Surface_Compute_CurveMaximumDistance = &SurfaceLayerDefaults::Compute_CurveMaximumDistance;
  s.Surface_Compute_SurfaceMaximumDistance = &SurfaceLayerDefaults::Compute_SurfaceMaximumDistance;
  s.Plane_Project_Curve = &SurfaceLayerDefaults::Plane_Project_Curve;
  return s;
}

CurveProjectionServices const& CurveProjectionTable()
{
  static CurveProjectionServices const table = Make_CurveProjectionServices();
  return table;
}

// Installs the table while the program starts (the table's pointer is constant-initialised
// to null before any dynamic initialisation, so the order of units does not matter).
struct StartupInstaller
{
  StartupInstaller() { SurfacesServices::Install(); }
};
StartupInstaller const startupInstaller;

} // namespace

void SurfacesServices::Install()
{
  CurveProjectionServices::Install(&CurveProjectionTable());
}

} // namespace RQ

extern "C" void RQ_SurfacesServices_Keep()
{
}
