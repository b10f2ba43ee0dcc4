// CurvedFaceImprinter: face-on-face imprinting. Which face pairs are intersected, which
// pieces of their intersection curves are cut into which faces, how faces split on the way
// are fed back, and how faces on the same pair of surfaces share their curves.
#include "rq/operations/CurvedFaceImprinter.h"

#include <algorithm>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/surfaces/IntersectionCurve.h"

using RQ::Array;
using RQ::CharString;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Geometry;
using RQ::IntersectionCurve;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Surface;
using RQ::SurfaceCurve;

// One call's state: the tolerance of every surface intersection, the mutual flag, the
// edge mapper (many-valued unless mutual) and the curve cache (each surface related to the
// intersection curves already computed and imprinted with it).
struct CurvedFaceImprinter::State
{
  State(double tolerance_, bool mutual_)
    : tolerance(tolerance_), mutual(mutual_), edgeMapper(!mutual_, false), curveCache(true, false)
  {
  }
  double tolerance;
  bool mutual;
  EntityMapper edgeMapper;
  EntityMapper curveCache;
};

// What one step made: the new geometry, the new A faces and the new B faces. The lists
// only name the entities.
struct CurvedFaceImprinter::ImprintResults
{
  EntityList<Geometry> newGeometry;
  EntityList<CurvedFace> newFaces;
  EntityList<CurvedFace> newToolFaces;

  void Clear()
  {
    newGeometry.Clear();
    newFaces.Clear();
    newToolFaces.Clear();
  }
  void Append(ImprintResults const& other)
  {
    newGeometry += other.newGeometry;
    newFaces += other.newFaces;
    newToolFaces += other.newToolFaces;
  }
};

namespace
{

// Imprints the curve over the range on each face in turn; the new edges and faces of all
// of them are listed. The last nonzero code; a failing face does not stop the others.
Error Faces_Imprint_SurfaceCurve(EntityList<CurvedFace> const& faces, SurfaceCurve* curve, Interval const* range,
                                 EntityList<CurvedEdge>* newEdges, EntityList<CurvedFace>* newFaces)
{
  newEdges->Clear();
  newFaces->Clear();
  Error result = Error::No_errors;
  for (int i = 0; i < faces.Size(); i++)
  {
    EntityList<CurvedEdge> edges;
    EntityList<CurvedFace> made;
    Error const error = faces[i]->Imprint_SurfaceCurve(curve, range, &edges, &made);
    if (error != Error::No_errors)
      result = error;
    *newEdges += edges;
    *newFaces += made;
  }
  return result;
}

// The curves of the cache related to `surface` that also lie on `other` (the same Surface
// entity). Cached entities that are not intersection curves are logged and skipped.
EntityList<IntersectionCurve> Cached_Curves(EntityMapper const& cache, Surface const* surface, Surface const* other)
{
  Array<unsigned long> uids;
  cache.Map_UID(RQ::UIDMapper::Entity_UID(surface), &uids);
  EntityList<IntersectionCurve> curves;
  for (int i = 0; i < uids.Size(); i++)
  {
    IntersectionCurve* const curve = RQ::Mapped_As<IntersectionCurve>(uids[i]);
    if (!curve)
      continue;
    if (curve->Inquire_OnSurface(other))
      curves.Append(curve);
  }
  return curves;
}

} // namespace

double CurvedFaceImprinter::Imprint_Tolerance(double tolerance)
{
  return std::max(tolerance, BezierSurfaceIntersectBezierSurface::Minimum_Tolerance());
}

Error CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace> const& faces,
                                               EntityList<CurvedFace> const& toolFaces, double tolerance,
                                               bool mutual, EntityMapper** mapper, EntityList<Geometry>& newGeometry)
{
  if (mapper)
    *mapper = nullptr;
  newGeometry.Clear();
  State state(Imprint_Tolerance(tolerance), mutual);
  ImprintResults results;
  Error const result = Faces_ImprintRecursively_Faces(state, faces, toolFaces, &results);

  // Curves that no topology uses in the end go again.
  newGeometry = results.newGeometry;
  for (int i = newGeometry.Size() - 1; i >= 0; i--)
  {
    if (newGeometry[i]->Inquire_Bound())
      continue;
    newGeometry[i]->Delete();
    newGeometry.RemoveUnordered(i);
  }
  if (mapper)
    *mapper = new EntityMapper(state.edgeMapper);
  return result;
}

Error CurvedFaceImprinter::Faces_ImprintRecursively_Faces(State& state, EntityList<CurvedFace> const& faces,
                                                          EntityList<CurvedFace> const& toolFaces,
                                                          ImprintResults* results)
{
  results->Clear();
  EntityList<CurvedFace> working = toolFaces;
  Error result = Error::No_errors;
  for (int i = 0; i < faces.Size(); i++)
  {
    ImprintResults sub;
    Error const error = Face_Imprint_Faces(state, faces[i], working, &sub);
    if (error != Error::No_errors)
      result = error;
    working += sub.newToolFaces;
    results->Append(sub);
  }
  return result;
}

Error CurvedFaceImprinter::Face_Imprint_Faces(State& state, CurvedFace const* face,
                                              EntityList<CurvedFace> const& toolFaces, ImprintResults* results)
{
  results->Clear();
  Error result = Error::No_errors;
  for (int i = 0; i < toolFaces.Size(); i++)
  {
    ImprintResults sub;
    Error error = Error::No_errors;
    bool const split = results->newFaces.Size() > 0;
    if (split)
    {
      // The face has been split by an earlier B face: all its pieces take the rest.
      EntityList<CurvedFace> pieces(face);
      pieces += results->newFaces;
      EntityList<CurvedFace> rest;
      for (int k = i; k < toolFaces.Size(); k++)
        rest.Append(toolFaces[k]);
      error = Faces_ImprintRecursively_Faces(state, pieces, rest, &sub);
    }
    else
      error = Face_Imprint_Face(state, face, toolFaces[i], &sub);
    results->Append(sub);
    if (error != Error::No_errors)
      result = error;
    if (split)
      break;
  }
  return result;
}

Error CurvedFaceImprinter::Face_Imprint_Face(State& state, CurvedFace const* face, CurvedFace const* toolFace,
                                             ImprintResults* results)
{
  results->Clear();
  IntervalVector3D box;
  IntervalVector3D toolBox;
  Error error = face->Inquire_ExtentBox(box);
  if (error != Error::No_errors)
    return error;
  error = toolFace->Inquire_ExtentBox(toolBox);
  if (error != Error::No_errors)
    return error;
  box.Grow(100.0 * RQ::Tolerance::GetLargeSamePoint());
  if (!box.Overlap(toolBox))
    return Error::No_errors;

  Surface const* const surface = face->Inquire_Surface(nullptr);
  Surface const* const toolSurface = toolFace->Inquire_Surface(nullptr);
  if (!surface || !toolSurface)
    return Error::Missing_geometry;

  EntityList<IntersectionCurve> curves = Cached_Curves(state.curveCache, surface, toolSurface);
  bool const reused = curves.Size() > 0;
  if (!reused)
  {
    error = surface->Intersect_Surface(toolSurface, nullptr, nullptr, state.tolerance, &curves);
    if (error != Error::No_errors)
    {
      Entity::Delete_Multiple(&curves.Upcast_NonConst<Entity>());
      return error;
    }
    if (curves.Size() == 0)
      return Error::No_errors;
  }

  EntityList<CurvedFace> faces(face);
  EntityList<CurvedFace> tools(toolFace);
  bool imprinted = false;
  Error result = Error::No_errors;
  for (int i = 0; i < curves.Size() && result == Error::No_errors; i++)
  {
    bool made = false;
    EntityList<CurvedFace> newFaces;
    EntityList<CurvedFace> newToolFaces;
    result = Faces_MutualImprint_IntersectionCurve(state, faces, tools, curves[i], &made, &newFaces, &newToolFaces);
    faces += newFaces;
    tools += newToolFaces;
    results->newFaces += newFaces;
    results->newToolFaces += newToolFaces;
    imprinted = imprinted || made;
  }

  if (!reused)
  {
    if (!imprinted)
      Entity::Delete_Multiple(&curves.Upcast_NonConst<Entity>());
    else
      for (int i = 0; i < curves.Size(); i++)
      {
        state.curveCache.Add_Mapping(surface, curves[i], false);
        state.curveCache.Add_Mapping(toolSurface, curves[i], false);
        results->newGeometry.Append(curves[i]);
      }
  }
  return result;
}

Error CurvedFaceImprinter::Faces_MutualImprint_IntersectionCurve(State& state, EntityList<CurvedFace> const& faces,
                                                                 EntityList<CurvedFace> const& toolFaces,
                                                                 IntersectionCurve* curve, bool* imprinted,
                                                                 EntityList<CurvedFace>* newFaces,
                                                                 EntityList<CurvedFace>* newToolFaces)
{
  newFaces->Clear();
  newToolFaces->Clear();
  *imprinted = false;
  EntityList<CurvedFace> working = faces;
  Error result = Error::No_errors;
  for (int f = 0; f < toolFaces.Size(); f++)
  {
    CurvedFace* const toolFace = toolFaces[f];
    Array<CurvedFaceIsectPoint> points;
    Error error = toolFace->Intersect_SurfaceCurve(curve, nullptr, &points);
    if (error != Error::No_errors)
      result = error;
    EntityList<CurvedFace> workingTools(toolFace);
    for (int k = 1; error == Error::No_errors && k < points.Size(); k++)
    {
      if (points[k - 1].going.classification == RQ::SetClassification_Out)
        continue;
      Interval const range(points[k - 1].end2.s[0], points[k].end2.s[0]);
      EntityList<CurvedEdge> edges;
      EntityList<CurvedFace> made;
      Error const imprintError = Faces_Imprint_SurfaceCurve(working, curve, &range, &edges, &made);
      error = imprintError;
      if (edges.Size() > 0)
        *imprinted = true;
      *newFaces += made;
      working += made;

      if (!state.mutual)
      {
        for (int e = 0; e < edges.Size(); e++)
          state.edgeMapper.Add_Mapping(edges[e], toolFace, false);
      }
      else
      {
        // Each new A edge is cut into the B face over its own limits and paired with the
        // one B edge that makes.
        Error toolError = Error::No_errors;
        for (int e = 0; toolError == Error::No_errors && e < edges.Size(); e++)
        {
          Interval limits;
          toolError = edges[e]->Inquire_CurveLimits(limits);
          if (toolError != Error::No_errors)
            break;
          EntityList<CurvedEdge> toolEdges;
          EntityList<CurvedFace> toolMade;
          toolError = Faces_Imprint_SurfaceCurve(workingTools, curve, &limits, &toolEdges, &toolMade);
          *newToolFaces += toolMade;
          workingTools += toolMade;
          if (toolEdges.Size() == 1)
            state.edgeMapper.Add_Mapping(edges[e], toolEdges[0], false);
          else
          {
            RQ::ErrorLogger::LogError("INTERNAL ERROR:  CurvedFaceImprinter::Faces_MutualImprint_IntersectionCurve:  "
                                      "CurvedEdge not paired 1-to-1!\n");
            toolError = Error::Invalid_topology;
          }
        }
        if (toolError != Error::No_errors)
          error = toolError;
      }
      if (error != Error::No_errors)
        result = error;
    }
  }
  return result;
}
