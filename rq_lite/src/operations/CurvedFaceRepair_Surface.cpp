// CurvedFaceRepair: repair of a support surface. An analytic surface whose limits are
// unbounded or far larger than its faces need is relimited to the extent of the curves of
// those faces; the surface is then handed to SurfaceRepair, and its replacement and the
// replacement surface curves are put on every face and coedge that used the old ones.
#include "rq/operations/CurvedFaceRepair.h"

#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/operations/SurfaceRepair.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"

using RQ::CharString;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Surface;
using RQ::SurfaceCurve;

namespace
{

bool Is_Empty(IntervalVector3D const& box)
{
  return !box[0].Valid() || !box[1].Valid() || !box[2].Valid();
}

// Unites `part` into `box`: an empty box becomes the part, else every bound widens.
void Unite_Box(IntervalVector3D& box, IntervalVector3D const& part)
{
  if (Is_Empty(box))
  {
    box = part;
    return;
  }
  for (int axis = 0; axis < 3; ++axis)
    box[axis].Unite(part[axis]);
}

// Unites the entity's box into `box`; a failure becomes `result` and its box is not used.
template<class T>
void Unite_EntityBox(T const* entity, IntervalVector3D& box, Error& result)
{
  IntervalVector3D part = IntervalVector3D::Invalid();
  Error const error = entity->Inquire_ExtentBox(part);
  if (error != Error::No_errors)
    result = error;
  else
    Unite_Box(box, part);
}

// The box of the curves of the edges of every face on the surface and of the surface
// curves of all their coedges (in any face); 3077 when none of them gives a box.
Error Surface_Inquire_ChildCurvesExtentBox(Surface const* surface, IntervalVector3D& box)
{
  box = IntervalVector3D::Invalid();
  Error result = Error::No_errors;
  EntityList<RQ::CurvedFace> faces;
  RQ::CurvedFace::Surface_Inquire_Faces(surface, &faces);
  for (int f = 0; f < faces.Size(); ++f)
  {
    EntityList<RQ::Edge> edges;
    faces[f]->Inquire_Edges(&edges, nullptr);
    for (int e = 0; e < edges.Size(); ++e)
    {
      RQ::CurvedEdge const* const edge = RQ::CurvedEdge::Downcast(edges[e]);
      if (!edge)
        continue;
      if (RQ::Curve const* const curve = edge->Inquire_Curve(nullptr))
        Unite_EntityBox(curve, box, result);
      EntityList<RQ::Coedge> coedges;
      edge->Inquire_Coedges(&coedges, nullptr);
      for (int c = 0; c < coedges.Size(); ++c)
      {
        RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(coedges[c]);
        if (SurfaceCurve const* const curve = coedge ? coedge->Inquire_SurfaceCurve(nullptr) : nullptr)
          Unite_EntityBox(curve, box, result);
      }
    }
  }
  if (Is_Empty(box))
    result = Error::Missing_geometry;
  return result;
}

// The limits of an elementary surface spanning the box of its faces' curves; other
// surfaces keep the empty limits, and so does a surface whose faces' curves give no box
// at all (an empty box spans nothing, though some kinds would make limits of its corners).
// The code of the limits, else the box's.
template<class Kind>
bool Compute_SpanningLimits(Surface const* surface, IntervalVector2D& limits, Error& result)
{
  if (!surface->Is_InClassID(Kind::Static_ClassID()))
    return false;
  IntervalVector3D box;
  Error const boxError = Surface_Inquire_ChildCurvesExtentBox(surface, box);
  result = boxError;
  if (Is_Empty(box))
    return true;
  Error const limitsError = static_cast<Kind const*>(surface)->Compute_LimitsSpanningExtentBox(box, limits);
  result = limitsError != Error::No_errors ? limitsError : boxError;
  return true;
}

// Relimits the surface when it is one of the relimitable kinds.
template<class Kind>
bool Relimit_As(Surface const* surface, IntervalVector2D const& limits, Error& result)
{
  if (!surface->Is_InClassID(Kind::Static_ClassID()))
    return false;
  Error const error = const_cast<Kind*>(static_cast<Kind const*>(surface))->Relimit(limits);
  if (error != Error::No_errors)
    result = error;
  return true;
}

// True when `inner` lies inside `outer` and is more than half as wide.
bool Fits(RQ::Interval const& inner, RQ::Interval const& outer)
{
  return outer.ContainsInterval(inner) && inner.Width() > 0.5 * outer.Width();
}

// Deletes the repair's new surface curves and surfaces that no face or coedge took: they
// are this repair's own, and nothing else would ever free them (a curve of a surface
// curve no coedge uses, a surface whose faces failed to take it). The curves go first;
// the surfaces are held meanwhile, since a curve binds the surface it lies on.
void Delete_Untaken(EntityList<Surface> const& surfaces, EntityList<SurfaceCurve> const& curves)
{
  // Each listed entity that nothing binds, once.
  auto const deleteUnbound = [](auto const& list) {
    EntityList<Entity> untaken;
    for (int i = 0; i < list.Size(); ++i)
      if (list[i] && !list[i]->Inquire_Bound() && untaken.IndexOf(list[i]) < 0)
        untaken.Append(list[i]);
    if (untaken.Size() > 0)
      Entity::Delete_Multiple(&untaken);
  };
  {
    std::vector<std::unique_ptr<RQ::KeepAlive>> holds;
    for (int i = 0; i < surfaces.Size(); ++i)
      holds.push_back(std::make_unique<RQ::KeepAlive>(surfaces[i]));
    deleteUnbound(curves);
  }
  deleteUnbound(surfaces);
}

} // namespace

Error CurvedFaceRepair::Surface_Repair(Surface const* surface, int flags)
{
  EntityList<SurfaceCurve> oldCurves;
  surface->Inquire_SurfaceCurves(&oldCurves);
  IntervalVector2D limits = IntervalVector2D::Invalid();
  EntityList<Surface> newSurfaces;
  EntityList<SurfaceCurve> newCurves;
  Error result = Error::No_errors;

  bool const plane = surface->Is_InClassID(RQ::Plane::Static_ClassID());
  if (!Compute_SpanningLimits<RQ::Plane>(surface, limits, result) &&
      !Compute_SpanningLimits<RQ::Cylinder>(surface, limits, result) &&
      !Compute_SpanningLimits<RQ::Cone>(surface, limits, result) &&
      !Compute_SpanningLimits<RQ::Sphere>(surface, limits, result))
    Compute_SpanningLimits<RQ::Torus>(surface, limits, result);

  bool const haveLimits = limits.Valid();
  if (haveLimits && !plane)
  {
    IntervalVector2D old = IntervalVector2D::Invalid();
    surface->Inquire_Limits(old);
    if (!(Fits(limits.U(), old.U()) && Fits(limits.V(), old.V())))
    {
      ErrorLogger::LogInfo(CharString::Sprintf(
        "Relimiting infinite %s!!\n\t- Orig Limits = %s x %s\n\t- New Limits = %s x %s\n",
        surface->Inquire_Description(), old.U().ToCharString().ConstData(), old.V().ToCharString().ConstData(),
        limits.U().ToCharString().ConstData(), limits.V().ToCharString().ConstData()));
      if (!Relimit_As<RQ::Cylinder>(surface, limits, result) && !Relimit_As<RQ::Cone>(surface, limits, result) &&
          !Relimit_As<RQ::Sphere>(surface, limits, result) && !Relimit_As<RQ::Torus>(surface, limits, result))
        ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR: CurvedFaceRepair: Unable to relimit %s!\n",
                                                  surface->Inquire_Description()));
    }
  }

  int const options = (flags & Flag_BSplineConversion) ? 11 : 10;
  Error const repaired =
    SurfaceRepair::Repair(surface, haveLimits ? &limits : nullptr, &oldCurves, options, &newSurfaces, &newCurves);
  if (repaired != Error::No_errors)
  {
    EntityList<Entity> made;
    for (int i = 0; i < newCurves.Size(); ++i)
      made.Append(newCurves[i]);
    for (int i = 0; i < newSurfaces.Size(); ++i)
      made.Append(newSurfaces[i]);
    Entity::Delete_Multiple(&made);
    return repaired;
  }
  if (newSurfaces.Size() > 0)
  {
    ErrorLogger::LogInfo(CharString::Sprintf(">>>>>>>>>> Finished repairing %s %p <<<<<<<<<<\n",
                                             surface->Inquire_Description(), static_cast<void const*>(surface)));
    EntityList<RQ::CurvedFace> faces;
    RQ::CurvedFace::Surface_Inquire_Faces(surface, &faces);
    Error const error = Faces_Replace_Surface(faces, newSurfaces[0], oldCurves, newCurves);
    if (error != Error::No_errors)
      result = error;
  }
  Delete_Untaken(newSurfaces, newCurves);
  return result;
}
