// CurvedEdgeRepair: the repair object and its coedge records, the geometry stage (curve
// repair of the edge's curve and of its coedges' surface curves, the rebuild of the
// curves from a surface curve and the piece-count check) and the static Repair that runs
// the stages in order.
#include "rq/operations/CurvedEdgeRepair.h"

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurveRepair.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/String.h"

using RQ::CharString;
using RQ::Coedge;
using RQ::Curve;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedString;
using RQ::CurvedVertex;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::SurfaceCurve;

namespace
{

// Curve-repair options: make C1 (without or with splitting), and the B-spline copy first.
constexpr int MakeC1Option = CurveRepair::Option_MakeC1;
constexpr int SplitOption = CurveRepair::Option_MakeC1 | CurveRepair::Option_Split;
constexpr int CopyAndSplitOption = SplitOption | CurveRepair::Option_BSplineCopy;

template<class T>
void Delete_All(EntityList<T>& list)
{
  if (list.Size() > 0)
    Entity::Delete_Multiple(&list.template Upcast_NonConst<Entity>());
  list.Clear();
}

// Curve repair of a surface curve into surface-curve pieces. Curve repair hands back
// surface curves for a surface curve; anything else would be a broken promise, so the
// pieces are dropped and the curve reported as unusable.
Error Repair_SurfaceCurve(SurfaceCurve const* curve, int options, EntityList<SurfaceCurve>* pieces)
{
  pieces->Clear();
  EntityList<Curve> repaired;
  Error const error = CurveRepair::Repair(curve, options, &repaired);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < repaired.Size(); i++)
  {
    SurfaceCurve* const piece = SurfaceCurve::Downcast(repaired[i]);
    if (!piece)
    {
      Delete_All(repaired);
      pieces->Clear();
      return Error::Invalid_entity;
    }
    pieces->Append(piece);
  }
  return Error::No_errors;
}

// Whether the limits leave out some of the curve's own range.
bool Uses_PartOf(Curve const* curve, RQ::Interval const& used)
{
  RQ::Interval whole;
  if (!used.Valid() || curve->Inquire_Limits(whole) != Error::No_errors)
    return false;
  double const slack = 1e-10 * (whole.Width() > 1.0 ? whole.Width() : 1.0);
  return used.Min() > whole.Min() + slack || used.Max() < whole.Max() - slack;
}

// The part of the curve between the limits its topology uses, as a curve of its own: the
// curve repair covers all of the curve it is given with its pieces, which the topology
// then takes whole. A B-spline or p-curve is copied and relimited; with `toBSpline` any
// other curve is copied into a B-spline over the part (as the repair's own B-spline copy
// would be over the whole). Null when the topology uses all of the curve, when the curve
// is of another kind (it is never cut into pieces), or when the cut fails (its error is
// logged where it happens; the curve is then left as it is).
Curve* Copy_UsedPart(Curve const* curve, RQ::Interval const& used, bool toBSpline, bool* cutFailed)
{
  *cutFailed = false;
  if (!Uses_PartOf(curve, used))
    return nullptr;
  Error cut = Error::No_errors;
  Curve* part = nullptr;
  if (RQ::BSplineCurve const* const bspline = RQ::BSplineCurve::Downcast(curve))
  {
    RQ::BSplineCurve* const copy = bspline->Copy(false);
    part = copy;
    cut = copy ? copy->Relimit(used) : Error::Insufficient_memory;
  }
  else if (RQ::PSpaceCurve const* const pcurve = RQ::PSpaceCurve::Downcast(curve))
  {
    RQ::PSpaceCurve* const copy = pcurve->Copy(true); // on the same surface
    part = copy;
    cut = copy ? copy->Relimit(used) : Error::Insufficient_memory;
  }
  else if (toBSpline && !SurfaceCurve::Downcast(curve))
  {
    RQ::BSplineCurve* copy = nullptr;
    bool reparameterized = false;
    double deviation = 0.0;
    cut = curve->Create_BSplineCopy(&used, 0.0, &copy, &reparameterized, &deviation);
    part = copy;
  }
  if (cut != Error::No_errors)
  {
    if (part)
      part->Delete();
    *cutFailed = true;
    return nullptr;
  }
  return part;
}

// Curve repair of the part of `curve` that its topology uses (see Copy_UsedPart), into
// `pieces`. A part that needs no repair is itself the replacement when it is a B-spline
// copy of a curve of another kind; otherwise it is dropped and the curve stays.
template<class Piece, class RepairCurve>
Error Repair_UsedPart(Curve const* curve, RQ::Interval const& used, bool toBSpline, EntityList<Piece>* pieces,
                      RepairCurve repair)
{
  pieces->Clear();
  bool cutFailed = false;
  Curve* const part = Copy_UsedPart(curve, used, toBSpline, &cutFailed);
  if (cutFailed)
    return Error::No_errors;
  if (!part)
    return repair(curve, pieces);
  Error const error = repair(static_cast<Curve const*>(part), pieces);
  bool const converted = !RQ::BSplineCurve::Downcast(curve) && !RQ::PSpaceCurve::Downcast(curve);
  if (error == Error::No_errors && pieces->Size() == 0 && converted)
    pieces->Append(static_cast<Piece*>(part));
  else
    part->Delete();
  return error;
}

} // namespace

// ---- the records -----------------------------------------------------------------------

CurvedEdgeRepair::CoedgeRepairData::CoedgeRepairData(CurvedCoedge* c) : coedge(c)
{
  if (!coedge)
    return;
  oldSurfaceCurve = coedge->Inquire_SurfaceCurve(&surfaceCurveSense);
  if (oldSurfaceCurve.Get() && coedge->Inquire_SurfaceCurveLimits(oldSurfaceCurveLimits) != Error::No_errors)
    oldSurfaceCurveLimits = RQ::Interval::Invalid();
  coedgeSense = coedge->Inquire_Orientation();
}

int CurvedEdgeRepair::CoedgeRepairData::Inquire_SurfaceCurveCount() const
{
  if (newSurfaceCurves.Size() > 0)
    return newSurfaceCurves.Size();
  return oldSurfaceCurve.Get() ? 1 : 0;
}

CurvedEdgeRepair::CurvedEdgeRepair(CurvedEdge* e) : edge(e)
{
  if (!edge)
    return;
  oldCurve = edge->Inquire_Curve(&curveSense);
  if (oldCurve.Get() && edge->Inquire_CurveLimits(oldCurveLimits) != Error::No_errors)
    oldCurveLimits = RQ::Interval::Invalid();
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  coedgeRecords.Resize(coedges.Size());
  for (int i = 0; i < coedges.Size(); i++)
    coedgeRecords[i] = CoedgeRepairData(CurvedCoedge::Downcast(coedges[i]));
}

int CurvedEdgeRepair::Inquire_CurveCount() const
{
  if (newCurves.Size() > 0)
    return newCurves.Size();
  return oldCurve.Get() ? 1 : 0;
}

// ---- the geometry stage ----------------------------------------------------------------

namespace
{

// The record with the largest surface-curve count (the earlier on a tie); -1 when every
// record has none.
int Pick_LeadingRecord(RQ::Array<CurvedEdgeRepair::CoedgeRepairData> const& records, int* count)
{
  int picked = -1;
  *count = 0;
  for (int i = 0; i < records.Size(); i++)
  {
    int const n = records[i].Inquire_SurfaceCurveCount();
    if (n > *count)
    {
      *count = n;
      picked = i;
    }
  }
  return picked;
}

// The part of the record's old surface curve that its coedge uses, as a curve of its own
// (see Copy_UsedPart), so that the edge's curve made from it ends where the coedge does. A
// kind that is not cut there (an isoparameter curve, say) gives a parameter-space copy of
// that part on the coedge's surface. Null when the coedge uses all of its surface curve or
// no copy can be made.
Curve* Copy_UsedSurfaceCurvePart(CurvedEdgeRepair::CoedgeRepairData const& record)
{
  SurfaceCurve const* const curve = record.oldSurfaceCurve.Get();
  bool cutFailed = false;
  Curve* const part = Copy_UsedPart(curve, record.oldSurfaceCurveLimits, false, &cutFailed);
  if (part || cutFailed || !Uses_PartOf(curve, record.oldSurfaceCurveLimits))
    return part;
  RQ::CurvedFace const* const face = record.coedge ? record.coedge->Inquire_Face() : nullptr;
  RQ::Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return nullptr;
  RQ::PSpaceCurve* copy = nullptr;
  bool flag = false;
  double accuracy = 0.0;
  Error const made = curve->Create_PSpaceCurve(surface, &record.oldSurfaceCurveLimits, 0.0, &copy, &flag, &accuracy);
  if (made != Error::No_errors)
  {
    if (copy)
      copy->Delete();
    return nullptr;
  }
  return copy;
}

} // namespace

Error CurvedEdgeRepair::Edge_Repair_Geometry(int flags, bool* changed)
{
  *changed = false;
  bool const lead = (flags & Flag_SurfaceCurvesLead) != 0 && coedgeRecords.Size() == 1 &&
                    coedgeRecords[0].oldSurfaceCurve.Get() != nullptr;

  // The edge's curve.
  Error result;
  if (Curve const* const curve = oldCurve.Get())
  {
    bool const toBSpline = (flags & Flag_BSplineCopy) != 0;
    int const option = toBSpline ? CopyAndSplitOption : SplitOption;
    result = Repair_UsedPart(curve, oldCurveLimits, toBSpline, &newCurves,
                             [option](Curve const* c, EntityList<Curve>* pieces) {
                               return CurveRepair::Repair(c, option, pieces);
                             });
    if (result == Error::No_errors && newCurves.Size() > 0)
      *changed = true;
  }

  // The coedges' surface curves: split only when the edge's curve splits too, or when the
  // surface curve leads.
  int const surfaceCurveOption = (!lead && Inquire_CurveCount() == 1) ? MakeC1Option : SplitOption;
  for (int i = 0; result == Error::No_errors && i < coedgeRecords.Size(); i++)
  {
    CoedgeRepairData& record = coedgeRecords[i];
    SurfaceCurve const* const surfaceCurve = record.oldSurfaceCurve.Get();
    if (!surfaceCurve)
      continue;
    result = Repair_UsedPart(surfaceCurve, record.oldSurfaceCurveLimits, false, &record.newSurfaceCurves,
                             [surfaceCurveOption](Curve const* c, EntityList<SurfaceCurve>* pieces) {
                               return Repair_SurfaceCurve(SurfaceCurve::Downcast(c), surfaceCurveOption, pieces);
                             });
    if (result == Error::No_errors && record.newSurfaceCurves.Size() > 0)
      *changed = true;
  }

  // Rebuild the curves from a surface curve when the edge has none left, or when the
  // leading surface curve disagrees with it in the number of pieces.
  bool const rebuild =
    result == Error::No_errors &&
    (!oldCurve.Get() || (lead && coedgeRecords[0].Inquire_SurfaceCurveCount() != Inquire_CurveCount()));
  if (rebuild)
  {
    *changed = true;
    int largest = 0;
    int const picked = Pick_LeadingRecord(coedgeRecords, &largest);
    if (newCurves.Size() > 0)
    {
      ErrorLogger::LogInfo(CharString::Sprintf("Deleting %d support Curves for a single CurvedEdge, due to "
                                               "incompatible quantity of %d support SurfaceCurves with associated "
                                               "CurvedCoedge\n",
                                               newCurves.Size(), largest));
      Delete_All(newCurves);
    }
    if (picked >= 0)
    {
      CoedgeRepairData const& record = coedgeRecords[picked];
      EntityList<SurfaceCurve> sources = record.newSurfaceCurves;
      // The old surface curve gives the curve of the part that its coedge uses.
      Curve* oldPart = nullptr;
      if (sources.Size() == 0)
      {
        oldPart = Copy_UsedSurfaceCurvePart(record);
        SurfaceCurve* const source = oldPart ? SurfaceCurve::Downcast(oldPart) : nullptr;
        sources.Append(source ? source : record.oldSurfaceCurve.Get());
      }
      for (int i = 0; i < sources.Size(); i++)
      {
        Curve* made = nullptr;
        double accuracy = 0.0;
        Error const error = sources[i]->Create_Curve(0.0, &made, &accuracy);
        if (error != Error::No_errors)
          result = error;
        if (made)
          newCurves.Append(made);
      }
      if (oldPart)
        oldPart->Delete();
      curveSense = (record.surfaceCurveSense != 0) != (record.coedgeSense != 0) ? 1 : 0;
      ErrorLogger::LogInfo(
        CharString::Sprintf("Generated %d support Curves from SurfaceCurves for a single CurvedEdge\n", sources.Size()));
    }
    if (newCurves.Size() == 0)
      result = Error::Missing_geometry;
  }

  // The count check.
  if (result != Error::No_errors)
  {
    Delete_All(newCurves);
    for (int i = 0; i < coedgeRecords.Size(); i++)
      Delete_All(coedgeRecords[i].newSurfaceCurves);
    return result;
  }
  int const curveCount = Inquire_CurveCount();
  for (int i = 0; i < coedgeRecords.Size(); i++)
  {
    CoedgeRepairData& record = coedgeRecords[i];
    int const count = record.Inquire_SurfaceCurveCount();
    if (count == curveCount)
      record.compatible = true;
    else if (count > 0)
    {
      ErrorLogger::LogInfo(CharString::Sprintf("Deleting %d support SurfaceCurves for a single CurvedCoedge, due to "
                                               "incompatible quantity of %d support Curves with associated "
                                               "CurvedEdge\n",
                                               count, curveCount));
      Delete_All(record.newSurfaceCurves);
    }
  }
  return Error::No_errors;
}

// ---- the whole repair ------------------------------------------------------------------

Error CurvedEdgeRepair::Repair(CurvedEdge* edge, int flags)
{
  CurvedString* const string = CurvedString::Downcast(edge->Inquire_String());
  int stringEdges = 0;
  if (string)
    string->Inquire_Edges(nullptr, &stringEdges);

  bool changed = false;
  EntityList<CurvedEdge> newEdges;
  Error result;
  {
    CurvedEdgeRepair repair(edge);
    result = repair.Edge_Repair_Geometry(flags, &changed);
    if (changed && result == Error::No_errors)
    {
      EntityList<CurvedVertex> newVertices;
      result = repair.Edge_Replace_Geometry(&newEdges, &newVertices);
    }
  }

  if (result == Error::No_errors)
  {
    EntityList<Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < newEdges.Size(); i++)
    {
      EntityList<Coedge> more;
      newEdges[i]->Inquire_Coedges(&more, nullptr);
      coedges += more;
    }
    for (int i = 0; i < coedges.Size(); i++)
    {
      CurvedCoedge* const coedge = CurvedCoedge::Downcast(coedges[i]);
      if (!coedge)
        continue;
      bool conditioned = false;
      Error const error = Coedge_Condition_Curve(coedge, flags, &conditioned);
      if (error != Error::No_errors)
        result = error;
      if (conditioned)
        changed = true;
    }
  }

  if (string && stringEdges == 1)
  {
    EntityList<CurvedString> strings;
    Error const error = string->Separate_AtSharpVertices(1.0, &strings, nullptr);
    if (error != Error::No_errors && error != Error::Degenerate_edge)
      result = error;
  }

  if (changed || result != Error::No_errors)
  {
    CharString const reason =
      result == Error::No_errors ? CharString("") : CharString::Sprintf(" (%s)", result.ToCharString().ConstData());
    ErrorLogger::LogInfo(CharString::Sprintf("-------- Finished repairing CurvedEdge %p%s --------\n",
                                             static_cast<void*>(edge), reason.ConstData()));
  }
  return result;
}
