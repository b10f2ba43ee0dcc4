// CurvedEdgeRepair: putting the repaired geometry on the topology (detaching the old
// geometry, splitting the edge into one edge per curve piece, attaching the pieces along
// the curve and along every loop, moving the vertices), and the conditioning of one
// coedge's surface curve against its edge's curve.
#include "rq/operations/CurvedEdgeRepair.h"

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Surface.h"
#include "rq/operations/SurfaceCurveRepair.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"

using RQ::BindingEntityReference;
using RQ::Curve;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;
using RQ::Vector3D;

namespace
{

// Moves a vertex to the mean of its edges' curve ends. A vertex whose computation fails
// with 3077 (an edge still without a curve) is left where it is and reports 0.
Error Refresh_Point(CurvedVertex* vertex)
{
  Vector3D point(0.0, 0.0, 0.0);
  Error const computed = vertex->Compute_Point(point);
  if (computed == Error::Missing_geometry)
    return Error::No_errors;
  if (computed != Error::No_errors)
    return computed;
  return vertex->Assign_Point(point);
}

// Refreshes both end vertices of an edge. Both are refreshed even after a failure; the
// first failure is the one reported.
Error Refresh_EndPoints(CurvedVertex* start, CurvedVertex* end)
{
  Error result = start ? Refresh_Point(start) : Error();
  Error const atEnd = end ? Refresh_Point(end) : Error();
  if (result == Error::No_errors)
    result = atEnd;
  return result;
}

// The interval to attach `curve` over: the old limits when it is the old curve coming back
// (so that an edge or coedge on part of a curve keeps its part), else none.
Interval const* Limits_When_Old(Curve const* curve, Curve const* old, Interval const& limits)
{
  return curve == old && limits.Valid() ? &limits : nullptr;
}

// Deletes a curve that no topology took up.
void Delete_Unbound(Curve* curve)
{
  if (curve && !curve->Inquire_Bound())
    curve->Delete();
}

} // namespace

// ---- replacement -----------------------------------------------------------------------

Error CurvedEdgeRepair::Edge_Replace_Geometry(EntityList<CurvedEdge>* newEdges, EntityList<CurvedVertex>* newVertices)
{
  newEdges->Clear();
  newVertices->Clear();
  Error code;

  // Detach the old geometry; what stays is put back by the attach steps below.
  if (Curve* const curve = oldCurve.Get())
  {
    code = edge->Detach_Curve();
    if (newCurves.Size() == 0)
      newCurves.Append(curve);
  }
  for (int i = 0; code == Error::No_errors && i < coedgeRecords.Size(); i++)
  {
    CoedgeRepairData& record = coedgeRecords[i];
    SurfaceCurve* const surfaceCurve = record.oldSurfaceCurve.Get();
    if (surfaceCurve && record.coedge)
      code = record.coedge->Detach_SurfaceCurve();
    // An incompatible record without pieces leaves its coedge bare: conditioning builds a
    // new surface curve for it later.
    if (surfaceCurve && record.newSurfaceCurves.Size() == 0 && record.compatible)
      record.newSurfaceCurves.Append(surfaceCurve);
  }

  CurvedVertex* const start = CurvedVertex::Downcast(edge->Inquire_StartVertex());
  CurvedVertex* const end = CurvedVertex::Downcast(edge->Inquire_EndVertex());
  int const n = newCurves.Size();

  // One edge per curve piece. The edge under repair keeps the part where the first piece
  // lies: with the curve against the edge that is the end part, so the new edges take the
  // start parts. A new curved vertex starts at the origin; its point is computed below.
  bool const newAtStart = curveSense != 0;
  for (int j = 1; code == Error::No_errors && j < n; j++)
  {
    RQ::Edge* madeEdge = nullptr;
    RQ::Vertex* madeVertex = nullptr;
    code = static_cast<RQ::Edge*>(edge)->Euler_Split(newAtStart, &madeEdge, &madeVertex);
    if (CurvedVertex* const vertex = CurvedVertex::Downcast(madeVertex))
      newVertices->Append(vertex);
    if (CurvedEdge* const split = CurvedEdge::Downcast(madeEdge))
      newEdges->Append(split);
    if (code == Error::No_errors && (newEdges->Size() != j || newVertices->Size() != j))
      code = Error::Invalid_topology;
  }

  // The curve pieces: the first on the edge under repair, piece j on the edge split off
  // j-th from the far side.
  if (code == Error::No_errors && n >= 1)
  {
    code = edge->Attach_Curve(newCurves[0], curveSense, Limits_When_Old(newCurves[0], oldCurve.Get(), oldCurveLimits));
    for (int j = 1; code == Error::No_errors && j < n; j++)
      code = (*newEdges)[n - 1 - j]->Attach_Curve(newCurves[j], curveSense, nullptr);
  }

  // The surface-curve pieces along each loop, from the record's coedge on: forward when
  // the coedge runs the way the curve does, backward otherwise.
  for (int i = 0; code == Error::No_errors && i < coedgeRecords.Size(); i++)
  {
    CoedgeRepairData const& record = coedgeRecords[i];
    int const m = record.newSurfaceCurves.Size();
    if (m != n || m == 0)
      continue;
    bool const curveWithEdge = curveSense == 0;
    bool const surfaceCurveAgainstCoedge = (record.surfaceCurveSense != 0) != (record.coedgeSense != 0);
    bool const inOrder = curveWithEdge != surfaceCurveAgainstCoedge;
    bool const forward = (record.coedgeSense != 0) == (curveSense != 0);
    CurvedCoedge* current = record.coedge;
    for (int k = 0; code == Error::No_errors && k < m; k++)
    {
      if (!current)
      {
        code = Error::Invalid_topology;
        break;
      }
      SurfaceCurve* const piece = record.newSurfaceCurves[inOrder ? k : m - 1 - k];
      code = current->Attach_SurfaceCurve(
        piece, record.surfaceCurveSense,
        Limits_When_Old(piece, record.oldSurfaceCurve.Get(), record.oldSurfaceCurveLimits));
      current = forward ? current->Inquire_NextInLoop() : current->Inquire_PrevInLoop();
    }
  }

  // After a failure the pieces that no topology took are this repair's own: nothing else
  // would ever free them. (Checked before the shared-curve adjustment, which may free
  // pieces it lets go of.)
  if (code != Error::No_errors)
    Delete_Untaken();

  Error const adjusted = edge->Adjust_SharedCurve(nullptr);
  if (adjusted != Error::No_errors)
    code = adjusted;
  for (int j = 0; j < newEdges->Size(); j++)
  {
    Error const error = (*newEdges)[j]->Adjust_SharedCurve(nullptr);
    if (error != Error::No_errors)
      code = error;
  }
  if (code != Error::No_errors)
    return code;

  for (int j = 0; j < newVertices->Size(); j++)
  {
    Error const error = Refresh_Point((*newVertices)[j]);
    if (error != Error::No_errors)
      return error;
  }
  return Refresh_EndPoints(start, end);
}

void CurvedEdgeRepair::Delete_Untaken()
{
  EntityList<RQ::Entity> untaken;
  auto const collect = [&](Curve* piece, Curve const* old) {
    if (piece && piece != old && !piece->Inquire_Bound() && untaken.IndexOf(piece) < 0)
      untaken.Append(piece);
  };
  for (int j = 0; j < newCurves.Size(); j++)
    collect(newCurves[j], oldCurve.Get());
  for (int i = 0; i < coedgeRecords.Size(); i++)
    for (int k = 0; k < coedgeRecords[i].newSurfaceCurves.Size(); k++)
      collect(coedgeRecords[i].newSurfaceCurves[k], coedgeRecords[i].oldSurfaceCurve.Get());
  if (untaken.Size() == 0)
    return;
  // The lists name only what is still alive afterwards.
  for (int j = newCurves.Size() - 1; j >= 0; j--)
    if (untaken.IndexOf(newCurves[j]) >= 0)
      newCurves.RemoveUnordered(j);
  for (int i = 0; i < coedgeRecords.Size(); i++)
  {
    EntityList<SurfaceCurve>& pieces = coedgeRecords[i].newSurfaceCurves;
    for (int k = pieces.Size() - 1; k >= 0; k--)
      if (untaken.IndexOf(pieces[k]) >= 0)
        pieces.RemoveUnordered(k);
  }
  RQ::Entity::Delete_Multiple(&untaken);
}

// ---- coedge conditioning ---------------------------------------------------------------

Error CurvedEdgeRepair::Coedge_Condition_Curve(CurvedCoedge* coedge, int flags, bool* changed)
{
  *changed = false;
  CurvedFace* const face = coedge->Inquire_Face();
  Surface* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  CurvedEdge* const edge = coedge->Inquire_Edge();
  unsigned char const coedgeSense = coedge->Inquire_Orientation();

  unsigned char surfaceCurveSense = 0;
  SurfaceCurve* const surfaceCurve = coedge->Inquire_SurfaceCurve(&surfaceCurveSense);
  Interval surfaceCurveLimits;
  if (surfaceCurve)
  {
    Error const error = coedge->Inquire_SurfaceCurveLimits(surfaceCurveLimits);
    if (error != Error::No_errors)
      return error;
    if (surfaceCurve->Is_InClassID(RQ::IntersectionCurve::Static_ClassID()))
      return Error::No_errors;
  }

  unsigned char curveSense = 0;
  Curve* const curve = edge->Inquire_Curve(&curveSense);
  Interval curveLimits;
  bool against = false;
  if (curve)
  {
    Error const error = edge->Inquire_CurveLimits(curveLimits);
    if (error != Error::No_errors)
      return error;
    against = (curveSense != 0) != (coedgeSense != 0);
  }

  RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
  edge->Inquire_TopologicalType(&type);

  SurfaceCurve* newSurfaceCurve = nullptr;
  Curve* newCurve = nullptr;
  unsigned char newSurfaceCurveSense = 0;
  unsigned char newCurveSense = 0;
  Error const repaired = SurfaceCurveRepair::Repair(
    surfaceCurve, curve, surfaceCurve ? &surfaceCurveLimits : nullptr, curve ? &curveLimits : nullptr,
    surfaceCurveSense, against ? 1 : 0, surface, (flags & Flag_SurfaceCurvesLead) == 0,
    10.0 * Tolerance::LargeSamePoint_, type == RQ::Edge::TopolType_Lamina, &newSurfaceCurve, &newCurve,
    &newSurfaceCurveSense, &newCurveSense);
  if (repaired != Error::No_errors)
  {
    Delete_Unbound(newSurfaceCurve);
    Delete_Unbound(newCurve);
    return repaired;
  }
  if (!newSurfaceCurve && !newCurve)
    return Error::No_errors;

  // Swap in the replacements. The old curves are held until the swap is done, so that one
  // that nothing else binds is freed only once it is off the topology.
  *changed = true;
  BindingEntityReference<Curve> const holdSurfaceCurve(surfaceCurve);
  BindingEntityReference<Curve> const holdCurve(curve);
  Error code;
  bool attachedSurfaceCurve = false;
  bool attachedCurve = false;
  if (newSurfaceCurve)
  {
    if (surfaceCurve)
      code = coedge->Detach_SurfaceCurve();
    if (code == Error::No_errors)
    {
      code = coedge->Attach_SurfaceCurve(newSurfaceCurve, newSurfaceCurveSense, nullptr);
      attachedSurfaceCurve = code == Error::No_errors;
    }
  }
  if (newCurve && code == Error::No_errors)
  {
    if (curve)
      code = edge->Detach_Curve();
    if (code == Error::No_errors)
    {
      unsigned char const sense = (newCurveSense != 0) != (coedgeSense != 0) ? 1 : 0;
      code = edge->Attach_Curve(newCurve, sense, nullptr);
      attachedCurve = code == Error::No_errors;
    }
  }
  if (!attachedSurfaceCurve)
    Delete_Unbound(newSurfaceCurve);
  if (!attachedCurve)
    Delete_Unbound(newCurve);

  Error const adjusted = edge->Adjust_SharedCurve(coedge);
  if (adjusted != Error::No_errors)
    return adjusted;
  if (code != Error::No_errors)
    return code;
  return Refresh_EndPoints(CurvedVertex::Downcast(edge->Inquire_StartVertex()),
                           CurvedVertex::Downcast(edge->Inquire_EndVertex()));
}
