// ForeignEntityPostprocessor: the free-geometry pass. Curves and non-planar surfaces
// that no other geometry or topology uses are repaired; their copies take their place for
// their foreign UIDs, and copies that no foreign UID would take over are deleted.
#include "rq/operations/ForeignEntityPostprocessor.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/Database.h"
#include "rq/object/Entity.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/operations/CurveRepair.h"
#include "rq/operations/SurfaceRepair.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Topology.h"

namespace RQ
{

namespace
{

using Binding = BindingEntityReference<Entity>;
using Bindings = std::vector<std::unique_ptr<Binding>>;

// Keeps `result` unless `code` is a failure.
void Accumulate(Error& result, Error code)
{
  if (code != Error::No_errors)
    result = code;
}

unsigned long Entity_Inquire_ForeignUID(ForeignEntityMapper const* mapper, Entity const* entity)
{
  return mapper->NativeEnt_Inquire_ForeignEnt(entity);
}

// True when some entity that uses `geometry` (through a child reference) keeps it from
// being free.
bool Geometry_Inquire_Free(Geometry const* geometry)
{
  if (SurfaceCurve::Downcast(geometry))
    return false;
  bool const isSurface = Surface::Downcast(geometry) != nullptr;
  bool const isCurve = Curve::Downcast(geometry) != nullptr;
  EntityList<Entity> users;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(geometry, EntitySupportScanner::Relation_Child,
                                                           Entity::Static_ClassID(), users);
  for (Entity* user : users)
  {
    if (Topology::Downcast(user))
      return false;
    if (isSurface && Surface::Downcast(user))
      return false;
    if (isCurve && (Curve::Downcast(user) || Surface::Downcast(user)))
      return false;
    if (!isSurface && !isCurve && Geometry::Downcast(user))
      return false;
  }
  return true;
}

// Appends a binding reference to every listed entity.
template<class T>
void Bind_All(EntityList<T> const& list, Bindings& bindings)
{
  for (T* entity : list)
    bindings.emplace_back(new Binding(entity));
}

// Entity::Delete_Multiple on a copy of the list; its result is not needed.
template<class T>
void Delete_All(EntityList<T>& list)
{
  EntityList<Entity> doomed;
  for (T* entity : list)
    doomed.Append(entity);
  Entity::Delete_Multiple(&doomed);
  list.Clear();
}

// Logs the replacement of `replaced` by `count` copies, the first being `first`.
void Log_Replaced(Entity const* replaced, int count, Entity const* first, unsigned long uid)
{
  ErrorLogger::LogInfo(CharString::Sprintf("------- Replaced %s with %d new %s(s) - Foreign ID #%llu -------\n",
                                           replaced->Inquire_Description(), count, first->Inquire_Description(),
                                           static_cast<unsigned long long>(uid)));
}

// Repairs one free curve. A failure of a curve with a foreign UID becomes its error mark.
Error Postprocess_FreeCurve(ForeignEntityMapper* mapper, Database* database, Curve* curve, int flags)
{
  (void)database;
  unsigned long const uid = Entity_Inquire_ForeignUID(mapper, curve);
  int const options = (flags & ForeignEntityPostprocessor::Flag_FreeCurveOption2) ? 2 : 6;
  EntityList<Curve> newCurves;
  Error const err = CurveRepair::Repair(curve, options, &newCurves);
  if (err != Error::No_errors)
  {
    {
      Bindings bindings;
      Bind_All(newCurves, bindings);
      if (uid)
        mapper->ForeignEnt_Assign_Error(uid, true);
    }
    return uid ? Error(Error::No_errors) : err;
  }
  if (newCurves.IsEmpty())
    return Error::No_errors;
  Log_Replaced(curve, newCurves.Size(), newCurves[0], uid);
  if (!uid)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  Postprocess_FreeCurve:  Deleting %s copies that would be stranded!\n",
        curve->Inquire_Description()));
    Delete_All(newCurves);
  }
  return Error::No_errors;
}

// Repairs one free non-planar surface and, through it, the surface curves lying on it.
Error Postprocess_FreeSurface(ForeignEntityMapper* mapper, Database* database, Surface* surface, int flags)
{
  unsigned long const uid = Entity_Inquire_ForeignUID(mapper, surface);
  EntityList<SurfaceCurve> existing;
  surface->Inquire_SurfaceCurves(&existing);
  int options = 10;
  if (existing.IsEmpty())
    options = (flags & ForeignEntityPostprocessor::Flag_FreeCurveOption2) ? 2 : 6;

  EntityList<Surface> newSurfaces;
  EntityList<SurfaceCurve> newCurves;
  Error const e = SurfaceRepair::Repair(surface, nullptr, &existing, options, &newSurfaces, &newCurves);
  Error c = Error::No_errors;
  bool newCurvesLeft = false;
  if (e != Error::No_errors)
  {
    newCurvesLeft = !newCurves.IsEmpty();
    c = uid ? Error(Error::No_errors) : e;
    Bindings made;
    Bind_All(newSurfaces, made);
    Bind_All(newCurves, made);
    newCurves.Clear();
    {
      Binding const holdSurface(surface);
      ErrorLogger::LogWarning("Deleting SurfaceCurves on free Surface that failed modification!\n");
      EntityList<Entity> doomed;
      for (SurfaceCurve* curve : existing)
        doomed.Append(curve);
      Entity::Delete_Multiple(&doomed);
      existing.Clear();
      for (Entity* left : doomed)
        if (SurfaceCurve* const curve = SurfaceCurve::Downcast(left))
          existing.Append(curve);
      if (uid)
        mapper->ForeignEnt_Assign_Error(uid, true);
    }
    // The bindings of the new entities go last, deleting those that nothing else binds.
  }
  else if (!newSurfaces.IsEmpty())
  {
    Log_Replaced(surface, newSurfaces.Size(), newSurfaces[0], uid);
    if (!uid)
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  Postprocess_FreeSurface:  Deleting %s copies that would be stranded!\n",
          surface->Inquire_Description()));
      Delete_All(newCurves);
      Delete_All(newSurfaces);
    }
    if (!newCurves.IsEmpty())
    {
      if (newSurfaces.Size() > 1)
      {
        ErrorLogger::LogWarning("Deleting SurfaceCurves on free Surface that was split!\n");
        Delete_All(newCurves);
      }
      else
        for (SurfaceCurve* curve : newCurves)
          Accumulate(c, Postprocess_FreeCurve(mapper, database, curve, flags));
    }
    newCurvesLeft = !newCurves.IsEmpty();
  }
  if (!existing.IsEmpty() && !newCurvesLeft)
    for (SurfaceCurve* curve : existing)
      Accumulate(c, Postprocess_FreeCurve(mapper, database, curve, flags));
  return c;
}

} // namespace

Error ForeignEntityPostprocessor::Postprocess_AllFreeGeometry(ForeignEntityMapper* mapper, Database* database,
                                                             int flags)
{
  EntityList<Geometry> geometry;
  Error result = database->Inquire_Entities(geometry, true);
  EntityList<Geometry> free;
  for (Geometry* g : geometry)
    if (Geometry_Inquire_Free(g))
      free.Append(g);
  if (free.IsEmpty())
    return Error::No_errors;
  ErrorLogger::LogInfo(
      CharString::Sprintf("++++++++++++ About to postprocess %d free geometries ++++++++++++\n", free.Size()));

  for (Geometry* g : free)
  {
    Error c = Error::No_errors;
    if (Plane::Downcast(g))
      continue;
    if (Surface* const surface = Surface::Downcast(g))
      c = Postprocess_FreeSurface(mapper, database, surface, flags);
    else if (Curve* const curve = Curve::Downcast(g))
      c = Postprocess_FreeCurve(mapper, database, curve, flags);
    Accumulate(result, c);
  }
  Accumulate(result, Replace_CopiedNativeEntities(mapper));
  std::fflush(nullptr);
  return result;
}

} // namespace RQ
