// CurvedModel::Replace_Geometry: the model's surfaces and curves replaced by B-spline
// copies, the surface curves that tie coedges to the old surfaces taken off, and the
// touched edges and faces repaired afterwards. The re-binding and the edge repair are tools
// of the operations layer, reached through CurvedOperationsServices.
#include "rq/curved/CurvedModel.h"

#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// A failing step overwrites the running result, so that it holds the last failure.
void Keep_Failure(Error& result, Error error)
{
  if (error != Error::No_errors)
    result = error;
}

// The copies made for one call, each held by a binding reference until the call returns:
// a copy that no topology has come to bind goes with its reference.
using HeldCopies = EntityReferenceListBase<BindingEntityReference<Entity>, Entity>;

// Curves and surface curves of these classes stay as they are.
bool Is_KeptCurve(Curve const* curve)
{
  return BSplineCurve::Downcast(curve) || PSpaceCurve::Downcast(curve) || IsoparameterCurve::Downcast(curve);
}
bool Is_KeptSurfaceCurve(SurfaceCurve const* curve)
{
  return PSpaceCurve::Downcast(curve) || IsoparameterCurve::Downcast(curve);
}

// Removes the entries that `kept` accepts, keeping the order of the rest.
template<class T, class Keep>
void Remove_Kept(EntityList<T>& list, Keep kept)
{
  EntityList<T> rest;
  for (int i = 0; i < list.Size(); i++)
    if (!kept(list[i]))
      rest.Append(list[i]);
  list = rest;
}

// The touched edges or faces, each once, in the order of first recording.
template<class T>
class TouchedList
{
public:
  void Record(T* entity)
  {
    if (entity && set_.Insert(entity))
      order_.Append(entity);
  }
  EntityList<T> const& Inquire_List() const { return order_; }

private:
  EntitySet<T> set_;
  EntityList<T> order_;
};

struct Touched
{
  TouchedList<CurvedEdge> edges;
  TouchedList<CurvedFace> faces;

  void Record_EdgesOf(Face const* face)
  {
    EntityList<Edge> list;
    face->Inquire_Edges(&list, nullptr);
    for (int i = list.Size() - 1; i >= 0; i--)
      edges.Record(CurvedEdge::Downcast(list[i]));
  }
  void Record_FacesOf(Edge const* edge)
  {
    EntityList<Face> list;
    edge->Inquire_Faces(&list, nullptr);
    for (int i = list.Size() - 1; i >= 0; i--)
      faces.Record(CurvedFace::Downcast(list[i]));
  }
};

// Step of the re-binding: the coedges of this model on each surface curve lose it.
Error Drop_SurfaceCurves(Model const* model, EntityList<SurfaceCurve> const& curves, Touched& touched)
{
  Error result = Error::No_errors;
  for (int i = 0; i < curves.Size(); i++)
  {
    EntityList<CurvedCoedge> coedges;
    CurvedCoedge::SurfaceCurve_Inquire_Coedges(curves[i], &coedges);
    EntityList<CurvedCoedge> own;
    for (int j = 0; j < coedges.Size(); j++)
    {
      CurvedFace const* const face = coedges[j]->Inquire_Face();
      if (face && face->Inquire_Model() == model)
        own.Append(coedges[j]);
    }
    for (int j = 0; j < own.Size(); j++)
      Keep_Failure(result, CurvedOperationsServices::Call_Coedge_Replace_SurfaceCurve(own[j], nullptr, nullptr));
    for (int j = 0; j < own.Size(); j++)
    {
      touched.edges.Record(CurvedEdge::Downcast(own[j]->Inquire_Edge()));
      touched.faces.Record(own[j]->Inquire_Face());
    }
  }
  return result;
}

// The interval of the copy that an edge over part of the old curve takes: between its
// vertex points in the curve's direction; empty when the edge spans the whole curve.
Error Edge_Interval_OnCopy(CurvedEdge const* edge, Curve const* curve, Curve const* copy, unsigned char sense,
                           Interval& interval)
{
  interval = Interval(1.0, 0.0);
  Interval used;
  Interval whole;
  edge->Inquire_CurveLimits(used);
  curve->Inquire_Limits(whole);
  if (used.Min() == whole.Min() && used.Max() == whole.Max())
    return Error::No_errors;
  Vertex const* const start = edge->Inquire_StartVertex();
  Vertex const* const end = edge->Inquire_EndVertex();
  if (!start || !end)
    return Error::Missing_geometry;
  Vertex const* const first = sense == 0 ? start : end;
  Vertex const* const second = sense == 0 ? end : start;
  return copy->Compute_CoordLimits(first->Inquire_Point(), second->Inquire_Point(), interval);
}

// Step of the re-binding: this model's edges on each curve take its copy.
Error Replace_Curves(Model const* model, EntityList<Curve> const& curves, std::vector<Curve*> const& copies,
                     Touched& touched)
{
  Error result = Error::No_errors;
  for (int i = 0; i < curves.Size(); i++)
  {
    EntityList<CurvedEdge> edges;
    CurvedEdge::Curve_Inquire_Edges(curves[i], &edges);
    EntityList<CurvedEdge> own;
    for (int j = 0; j < edges.Size(); j++)
      if (edges[j]->Inquire_Model() == model)
        own.Append(edges[j]);
    for (int j = 0; j < own.Size(); j++)
    {
      CurvedEdge* const edge = own[j];
      unsigned char sense = 0;
      if (!edge->Inquire_Curve(&sense))
      {
        result = Error::Missing_geometry;
        continue;
      }
      Interval interval;
      Keep_Failure(result, Edge_Interval_OnCopy(edge, curves[i], copies[i], sense, interval));
      bool const whole = interval.Min() > interval.Max();
      Error const detached = edge->Detach_Curve();
      Keep_Failure(result, detached);
      if (detached == Error::No_errors)
        Keep_Failure(result, edge->Attach_Curve(copies[i], sense, whole ? nullptr : &interval));
    }
    for (int j = own.Size() - 1; j >= 0; j--)
      touched.edges.Record(own[j]);
    for (int j = 0; j < own.Size(); j++)
      touched.Record_FacesOf(own[j]);
  }
  return result;
}

// Step of the re-binding: this model's faces on each surface take its copy and lose their
// surface curves.
Error Replace_Surfaces(Model const* model, EntityList<Surface> const& surfaces,
                       std::vector<Surface*> const& copies, Touched& touched)
{
  Error result = Error::No_errors;
  EntityList<SurfaceCurve> const none;
  for (int i = 0; i < surfaces.Size(); i++)
  {
    EntityList<CurvedFace> faces;
    CurvedFace::Surface_Inquire_Faces(surfaces[i], &faces);
    EntityList<CurvedFace> own;
    for (int j = 0; j < faces.Size(); j++)
      if (faces[j]->Inquire_Model() == model)
        own.Append(faces[j]);
    Keep_Failure(result, CurvedOperationsServices::Call_Faces_Replace_Surface(own, copies[i], none, none));
    for (int j = 0; j < own.Size(); j++)
      touched.Record_EdgesOf(own[j]);
    for (int j = own.Size() - 1; j >= 0; j--)
      touched.faces.Record(own[j]);
  }
  return result;
}

// The repairs of the touched edges, then the seam crossings of the touched faces; the
// first failure is answered. Entities that a repair deletes are skipped.
Error Repair_Touched(Touched const& touched)
{
  EntityReferenceList<CurvedEdge> edges;
  edges.Append_All(touched.edges.Inquire_List());
  EntityReferenceList<CurvedFace> faces;
  faces.Append_All(touched.faces.Inquire_List());
  for (int i = 0; i < edges.Size(); i++)
    if (CurvedEdge* const edge = edges[i])
    {
      Error const error = CurvedOperationsServices::Call_Edge_Repair(edge, 0);
      if (error != Error::No_errors)
        return error;
    }
  for (int i = 0; i < faces.Size(); i++)
    if (CurvedFace* const face = faces[i])
    {
      Error const error = PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(face);
      if (error != Error::No_errors)
        return error;
    }
  return Error::No_errors;
}

} // namespace

Error CurvedModel::Replace_Geometry(ClassID classID)
{
  if (classID != BSplineSurface::Static_ClassID())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CurvedModel::Replace_Geometry:  Unsupported ClassID (%s)!\n", classID.Inquire_Description()));
    return Error::Invalid_specification;
  }

  // Collecting and copying: nothing is re-bound unless every copy was made.
  Error copyError = Error::No_errors;
  HeldCopies held;
  EntityList<Surface> surfaces;
  Inquire_Surfaces(&surfaces);
  Remove_Kept(surfaces, [](Surface const* s) { return BSplineSurface::Downcast(s) != nullptr; });
  std::vector<Surface*> surfaceCopies;
  for (int i = 0; i < surfaces.Size(); i++)
  {
    BSplineSurface* copy = nullptr;
    bool approximate = false;
    double deviation = 0.0;
    Error const error = surfaces[i]->Create_BSplineCopy(nullptr, 0.0, &copy, &approximate, &deviation);
    held.Append(copy);
    Keep_Failure(copyError, error);
    surfaceCopies.push_back(error != Error::No_errors ? nullptr : copy);
  }
  EntityList<Curve> curves;
  Inquire_Curves(&curves);
  Remove_Kept(curves, &Is_KeptCurve);
  std::vector<Curve*> curveCopies;
  for (int i = 0; i < curves.Size(); i++)
  {
    BSplineCurve* copy = nullptr;
    bool reparameterized = false;
    double deviation = 0.0;
    Error const error = curves[i]->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation);
    held.Append(copy);
    Keep_Failure(copyError, error);
    curveCopies.push_back(error != Error::No_errors ? nullptr : copy);
  }
  EntityList<SurfaceCurve> surfaceCurves;
  Inquire_SurfaceCurves(&surfaceCurves);
  Remove_Kept(surfaceCurves, &Is_KeptSurfaceCurve);
  if (copyError != Error::No_errors)
    return copyError;

  // Re-binding: every step is tried; the last failure stands.
  Touched touched;
  Error rebind = Error::No_errors;
  Keep_Failure(rebind, Drop_SurfaceCurves(this, surfaceCurves, touched));
  Keep_Failure(rebind, Replace_Curves(this, curves, curveCopies, touched));
  Keep_Failure(rebind, Replace_Surfaces(this, surfaces, surfaceCopies, touched));
  if (rebind != Error::No_errors)
    return rebind;

  return Repair_Touched(touched);
}

} // namespace RQ
