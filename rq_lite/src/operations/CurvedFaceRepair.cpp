// CurvedFaceRepair: the order of a face's loops, the exchange of a surface and surface
// curves on faces and coedges, and the conversion of a face that cannot be repaired into
// a group of its geometry. The support-surface repair lives in CurvedFaceRepair_Surface.cpp.
#include "rq/operations/CurvedFaceRepair.h"

#include <cmath>
#include <unordered_map>

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/Database.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Group.h"
#include "rq/operations/CurvedLoopIntegration2D.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"

using RQ::CharString;
using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Loop;
using RQ::SurfaceCurve;

namespace
{

// The signed (u,v) area of a loop of a curved face.
Error Loop_Compute_Area(Loop const* loop, double* area)
{
  *area = 0.0;
  CurvedLoop const* const curved = CurvedLoop::Downcast(loop);
  if (!curved)
    return Error::Invalid_entity;
  bool zeroArea = false, noArea = false;
  return CurvedLoopIntegration2D::Compute_Area2D(curved, &zeroArea, &noArea, area);
}

// Orders the loops (steps after the seam crossings are gone); the first failure ends it.
Error Face_Order_Loops(CurvedFace* face)
{
  EntityList<Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  if (loops.Size() == 0)
    return Error::Invalid_entity;

  Loop::TopolType type = Loop::TopolType_Inner;
  Error error = loops[0]->Inquire_TopologicalType(&type);
  if (error != Error::No_errors)
    return error;
  double outerArea = 0.0;
  error = Loop_Compute_Area(loops[0], &outerArea);
  if (error != Error::No_errors)
    return error;
  bool outerKnown = type == Loop::TopolType_Outer;

  if (loops.Size() > 1)
  {
    std::unordered_map<Loop const*, double> areas;
    areas[loops[0]] = outerArea;
    Loop* largest = loops[0];
    double largestArea = outerArea;
    for (int i = 1; i < loops.Size(); ++i)
    {
      double area = 0.0;
      error = Loop_Compute_Area(loops[i], &area);
      if (error != Error::No_errors)
        return error;
      areas[loops[i]] = area;
      if (std::abs(area) > std::abs(largestArea))
      {
        largest = loops[i];
        largestArea = area;
      }
    }
    if (largest != loops[0])
    {
      if (outerKnown)
        ErrorLogger::LogWarning(CharString("Identified new outer CurvedLoop when outer loop already specified!\n"));
      else
        ErrorLogger::LogInfo(CharString("Identified new outer CurvedLoop!\n"));
      error = face->Op_Transfer_Loop(largest, true);
      if (error != Error::No_errors)
        return error;
      face->Inquire_Loops(&loops, nullptr);
      outerArea = areas[loops[0]];
      outerKnown = true;
    }
    // An inner loop that runs the same way as the outer loop is turned round.
    for (int i = 1; i < loops.Size(); ++i)
    {
      if (!(areas[loops[i]] * outerArea > 0.0))
        continue;
      int count = 0;
      loops[i]->Inquire_Coedges(nullptr, &count);
      ErrorLogger::LogWarning(CharString::Sprintf(
        "Reversing inner CurvedLoop with same orientation as outer CurvedLoop (# Coedges = %d)!\n", count));
      error = loops[i]->Op_Reverse_Orientation();
      if (error != Error::No_errors)
        return error;
    }
  }

  if (!outerKnown)
  {
    error = face->Op_Transfer_Loop(loops[0], true);
    if (error != Error::No_errors)
      return error;
  }

  if (outerArea < 0.0)
  {
    ErrorLogger::LogInfo(CharString("Reversing entire CurvedFace with clockwise outer CurvedLoop\n"));
    face->Inquire_Loops(&loops, nullptr);
    for (int i = 0; i < loops.Size(); ++i)
    {
      error = loops[i]->Op_Reverse_Orientation();
      if (error != Error::No_errors)
        return error;
    }
    return face->Op_Reverse_Orientation();
  }
  return Error::No_errors;
}

} // namespace

Error CurvedFaceRepair::Repair(CurvedFace* face, int /*flags*/)
{
  Error const seams = PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(face);
  Error const result = Face_Order_Loops(face);
  return result != Error::No_errors ? result : seams;
}

Error CurvedFaceRepair::Repair_SupportSurface(CurvedFace* face, int flags)
{
  RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
  if (!surface)
    return Error::Missing_geometry;
  return Surface_Repair(surface, flags);
}

Error CurvedFaceRepair::Faces_Replace_Surface(EntityList<CurvedFace>& faces, RQ::Surface* surface,
                                              EntityList<SurfaceCurve> const& oldCurves,
                                              EntityList<SurfaceCurve> const& newCurves)
{
  // Old curve -> its replacement; a position past the end of the new list keeps its curve
  // (marked by the old curve itself).
  std::unordered_map<SurfaceCurve const*, SurfaceCurve*> replacement;
  for (int i = 0; i < oldCurves.Size(); ++i)
    replacement[oldCurves[i]] = i < newCurves.Size() ? newCurves[i] : oldCurves[i];

  Error result = Error::No_errors;
  for (int f = 0; f < faces.Size() && result == Error::No_errors; ++f)
  {
    CurvedFace* const face = faces[f];
    unsigned char sense = 0;
    if (face->Inquire_Surface(&sense))
    {
      result = face->Detach_Surface();
      if (result == Error::No_errors)
        result = face->Attach_Surface(surface, sense);
    }
    else
      result = Error::Missing_geometry;

    EntityList<RQ::Coedge> coedges;
    face->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); ++i)
    {
      CurvedCoedge* const coedge = CurvedCoedge::Downcast(coedges[i]);
      SurfaceCurve const* const old = coedge ? coedge->Inquire_SurfaceCurve(nullptr) : nullptr;
      if (!old)
        continue;
      auto const found = replacement.find(old);
      SurfaceCurve* const curve = found == replacement.end() ? nullptr : found->second;
      if (curve == old)
        continue;
      Error const error = Coedge_Replace_SurfaceCurve(coedge, curve, nullptr);
      if (error != Error::No_errors)
        result = error;
    }
  }
  return result;
}

Error CurvedFaceRepair::Coedge_Replace_SurfaceCurve(CurvedCoedge* coedge, SurfaceCurve* curve,
                                                    RQ::Interval const* interval)
{
  Error code = Error::No_errors;
  unsigned char sense = 0;
  SurfaceCurve const* const old = coedge->Inquire_SurfaceCurve(&sense);
  if (!old)
    code = Error::Missing_geometry;
  else
  {
    // Detaching may drop the old curve's last binding; it must outlive the call when it
    // comes back as its own replacement (and goes with this hold when a failure leaves it
    // off, unless something else binds it).
    RQ::BindingEntityReference<SurfaceCurve> const hold(old == curve ? curve : nullptr);
    code = coedge->Detach_SurfaceCurve();
    if (code == Error::No_errors && curve)
      code = coedge->Attach_SurfaceCurve(curve, sense, interval);
  }
  if (RQ::CurvedEdge* const edge = coedge->Inquire_Edge())
  {
    Error const adjusted = edge->Adjust_SharedCurve(coedge);
    if (adjusted != Error::No_errors)
      code = adjusted;
  }
  return code;
}

Error CurvedFaceRepair::ConvertTo_Group(CurvedFace* face, EntityList<Entity>* created)
{
  RQ::Surface* const surface = face->Inquire_Surface(nullptr);
  ErrorLogger::LogError(CharString::Sprintf("Unable to repair %s on %s\n", face->Inquire_Description(),
                                            surface ? surface->Inquire_Description() : "no support Surface"));
  RQ::Group* group = nullptr;
  bool handedOut = false;
  Error result = RQ::Group::Create(&group);
  if (result == Error::No_errors && group)
  {
    // The face's geometry, each entity once: the surface, then the edge curves and the
    // surface curves, each list from its last entry to its first.
    EntityList<Entity> members;
    {
      RQ::EntitySet<RQ::Geometry> seen;
      auto const take = [&](RQ::Geometry* geometry) {
        if (seen.Insert(geometry))
          members.Append(geometry);
      };
      take(surface);
      EntityList<RQ::Curve> curves;
      face->Inquire_Curves(&curves);
      for (int i = curves.Size() - 1; i >= 0; --i)
        take(curves[i]);
      EntityList<SurfaceCurve> surfaceCurves;
      face->Inquire_SurfaceCurves(&surfaceCurves);
      for (int i = surfaceCurves.Size() - 1; i >= 0; --i)
        take(surfaceCurves[i]);
    }
    for (int i = 0; i < members.Size(); ++i)
    {
      Error const error = group->Attach_Entity(members[i]);
      if (error != Error::No_errors)
        result = error;
    }
    Error error = RQ::CopyEvent(face, group, true).Broadcast();
    if (error != Error::No_errors)
      result = error;
    RQ::Model const* const model = face->Inquire_Model();
    if (RQ::Database* const database = model ? model->Inquire_Database() : nullptr)
    {
      error = database->Attach_Entity(group);
      if (error != Error::No_errors)
        result = error;
    }
    if (result == Error::No_errors && created)
    {
      created->Append(group);
      handedOut = true;
    }
  }
  else if (result == Error::No_errors)
    result = Error::Insufficient_memory;
  Error const killed = face->Op_Kill();
  if (killed != Error::No_errors)
    result = killed;
  // A group neither handed out nor in a database would be nobody's: it goes, and the
  // face's geometry with it.
  if (group && !handedOut && !group->Inquire_Database())
    group->Delete();
  return result;
}
