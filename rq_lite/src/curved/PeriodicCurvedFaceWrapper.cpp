// PeriodicCurvedFaceWrapper: finding the whole-period jumps of a curved face's loops in
// (u,v) and removing them by rebinding coedges to shifted copies of their surface curves.
#include "rq/curved/PeriodicCurvedFaceWrapper.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/PeriodicSurfaceWrapper.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/SeamCurve.h"
#include "CurvedOrientation.h"

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Orientation_opposite;
using RQ::Orientation_same;

namespace
{

// The surface of the coedge's face with the face's sense, or null.
Surface* Coedge_Surface(CurvedCoedge const* coedge, unsigned char* sense)
{
  if (sense)
    *sense = 0;
  CurvedFace const* const face = coedge ? coedge->Inquire_Face() : nullptr;
  return face ? face->Inquire_Surface(sense) : nullptr;
}

// The surface of the loop's face, or null.
Surface* Loop_Surface(CurvedLoop const* loop)
{
  CurvedFace const* const face = loop ? loop->Inquire_Face() : nullptr;
  return face ? face->Inquire_Surface(nullptr) : nullptr;
}

// The two periods of the surface (u then v) and whether it is periodic in each.
void Surface_Periods(Surface const* surface, IntervalVector2D& periods, bool& uPeriodic, bool& vPeriodic)
{
  uPeriodic = surface->Inquire_Periodic(0, &periods[0]);
  vPeriodic = surface->Inquire_Periodic(1, &periods[1]);
}

// Whether the surface is periodic in either direction.
bool Is_Periodic(Surface const* surface)
{
  IntervalVector2D periods;
  bool uPeriodic = false;
  bool vPeriodic = false;
  Surface_Periods(surface, periods, uPeriodic, vPeriodic);
  return uPeriodic || vPeriodic;
}

// The SeamCurve a coedge is bound to, or null.
RQ::SeamCurve const* Coedge_SeamCurve(CurvedCoedge const* coedge, unsigned char* sense)
{
  return RQ::SeamCurve::Downcast(coedge->Inquire_SurfaceCurve(sense));
}

// The coedges of a loop in ring order from its first.
EntityList<CurvedCoedge> Loop_Coedges(CurvedLoop const* loop)
{
  EntityList<CurvedCoedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  return coedges;
}

// The loops of a face in ring order from its first, as curved loops.
EntityList<CurvedLoop> Face_Loops(CurvedFace const* face)
{
  EntityList<CurvedLoop> loops;
  for (CurvedLoop* loop = CurvedLoop::Downcast(face->Inquire_FirstLoop()); loop;)
  {
    loops.Append(loop);
    loop = loop->Inquire_NextInFace();
    if (loop == face->Inquire_FirstLoop())
      break;
  }
  return loops;
}

// The whole-period shift that brings the middle of `box` nearest the middle of the
// surface's limits; false (and (0, 0)) when the surface is periodic in neither direction
// or the shift is zero. `error` receives the limits' error.
bool Box_AliasShift(Surface const* surface, IntervalVector2D const& box, Vector2D& shift, Error& error)
{
  shift = Vector2D(0.0, 0.0);
  error = Error::No_errors;
  IntervalVector2D periods;
  bool uPeriodic = false;
  bool vPeriodic = false;
  Surface_Periods(surface, periods, uPeriodic, vPeriodic);
  if (!uPeriodic && !vPeriodic)
    return false;
  IntervalVector2D limits;
  error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return false;
  return RQ::PeriodicGeometry::Compute_PeriodicSurfaceParameterShift(periods, uPeriodic, vPeriodic,
                                                                     limits.Midpoint(), box.Midpoint(), shift);
}

// Shifts the (u,v) curves of a loop or face (`holder`, on `surface`) by the whole periods
// that bring the middle of its (u,v) box nearest the middle of the surface's limits
// (Missing_geometry without a surface; nothing to do on one periodic in neither direction).
template <class Holder>
Error Alias_SurfaceCurves(Surface const* surface, Holder* holder, Error (*shiftAll)(Holder*, Vector2D const&))
{
  if (!surface)
    return Error::Missing_geometry;
  if (!Is_Periodic(surface))
    return Error::No_errors;
  IntervalVector2D box;
  Error error = holder->Compute_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  Vector2D shift;
  if (!Box_AliasShift(surface, box, shift, error))
    return error;
  return shiftAll(holder, shift);
}

// The negated shift.
Vector2D Negated(Vector2D const& shift) { return Vector2D(-shift.U(), -shift.V()); }

// Makes one loop continuous from its anchor (see CurvedFace_Remove_SeamCrossings).
Error Loop_Remove_Discontinuities(CurvedLoop const* loop)
{
  EntityList<CurvedCoedge> const coedges = Loop_Coedges(loop);
  if (coedges.Size() == 0)
    return Error::No_errors;
  CurvedCoedge* anchor = coedges[0];
  for (int i = 0; i < coedges.Size(); i++)
    if (!Coedge_SeamCurve(coedges[i], nullptr))
    {
      anchor = coedges[i];
      break;
    }
  bool discontinuous = false;
  Vector2D previousEnd;
  Vector2D start;
  Vector2D shift;
  // Forward: each coedge's start onto its (already settled) predecessor's end.
  for (CurvedCoedge* c = anchor->Inquire_NextInLoop(); c && c != anchor; c = c->Inquire_NextInLoop())
  {
    Error error = PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(
      c, &discontinuous, previousEnd, start, shift);
    if (error == Error::No_errors && discontinuous)
      error = PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(c, shift);
    if (error != Error::No_errors)
      return error;
  }
  // Backward: each coedge's end onto its successor's start.
  for (CurvedCoedge* c = anchor->Inquire_PrevInLoop(); c && c != anchor; c = c->Inquire_PrevInLoop())
  {
    Error error = PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(
      c->Inquire_NextInLoop(), &discontinuous, previousEnd, start, shift);
    if (error == Error::No_errors && discontinuous)
      error = PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(c, Negated(shift));
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Logs what is left after the passes and answers 3078.
Error Report_Remaining(Surface const* surface, RQ::Array<Vector2D> const& starts, RQ::Array<Vector2D> const& ends)
{
  RQ::ErrorLogger::LogError("INTERNAL ERROR:  PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings:  "
                            "CurvedLoop crosses seam and is not oriented!\n");
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf("List of periodic discontinuities:\n => surface limits %s\n",
                                                   limits.ToCharString().ConstData()));
  for (int i = 0; i < starts.Size() && i < ends.Size(); i++)
    RQ::ErrorLogger::LogInfo(RQ::CharString::Sprintf("\t%d:\tEnd %s -> Start %s\n", i,
                                                     ends[i].ToCharString().ConstData(),
                                                     starts[i].ToCharString().ConstData()));
  return Error::Loop_crosses_seam;
}

// Whether a loop has a (u,v) path: not singular and with a first coedge.
bool Has_Path(CurvedLoop const* loop) { return !loop->Inquire_Singular() && loop->Inquire_FirstCoedge(); }

// Puts the face's loops into the period region of its first loop. Singular loops have no
// (u,v) path and are left alone: a classification or alias of one can only fail (3081),
// which would stop every periodic face with a pole vertex.
Error Face_Align_Loops(CurvedFace const* face)
{
  EntityList<CurvedLoop> loops = Face_Loops(face);
  for (int i = loops.Size() - 1; i >= 0; i--)
    if (!Has_Path(loops[i]))
      loops.Remove(i);
  if (loops.Size() == 0)
    return Error::No_errors;
  Error error = PeriodicCurvedFaceWrapper::CurvedLoop_Alias_SurfaceCurves(loops[0]);
  if (error != Error::No_errors)
    return error;
  EntityList<CurvedLoop> first;
  first.Append(loops[0]);
  for (int i = 1; i < loops.Size(); i++)
  {
    RQ::SetClassification result = RQ::SetClassification_Out;
    Vector2D offset(0.0, 0.0);
    Error const classified = face->Classify_Loop_Parametrically(loops[i], &first, &result, &offset);
    if (classified != Error::No_errors || result != RQ::SetClassification_In)
      error = PeriodicCurvedFaceWrapper::CurvedLoop_Alias_SurfaceCurves(loops[i]);
    else if (offset.U() != 0.0 || offset.V() != 0.0)
      error = PeriodicCurvedFaceWrapper::CurvedLoop_Shift_SurfaceCurves(loops[i], offset);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace

Error PeriodicCurvedFaceWrapper::CurvedCoedge_Compute_StartPeriodicDiscontinuity(CurvedCoedge const* coedge,
                                                                                 bool* discontinuous,
                                                                                 Vector2D& previousEnd,
                                                                                 Vector2D& start, Vector2D& shift)
{
  *discontinuous = false;
  shift = Vector2D(0.0, 0.0);
  Surface const* const surface = Coedge_Surface(coedge, nullptr);
  if (!surface)
    return Error::Missing_geometry;
  Error error = coedge->Compute_SurfaceParameterAtEnd(true, start);
  if (error != Error::No_errors)
    return error;
  CurvedCoedge const* const previous = coedge->Inquire_PrevInLoop();
  if (!previous)
    return Error::Invalid_topology;
  error = previous->Compute_SurfaceParameterAtEnd(false, previousEnd);
  if (error != Error::No_errors)
    return error;
  return RQ::PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(surface, previousEnd, start,
                                                                          discontinuous, shift);
}

Error PeriodicCurvedFaceWrapper::CurvedCoedge_Shift_SurfaceCurve(CurvedCoedge* coedge, Vector2D const& shift)
{
  Surface const* const surface = Coedge_Surface(coedge, nullptr);
  unsigned char sense = 0;
  SurfaceCurve const* const curve = surface ? coedge->Inquire_SurfaceCurve(&sense) : nullptr;
  if (!curve)
    return Error::Missing_geometry;
  SurfaceCurve* const copy = curve->Copy(true);
  if (!copy)
    return Error::Invalid_entity;
  Error error = copy->Apply_PeriodicPSpaceShift(surface, shift);
  Interval interval;
  if (error == Error::No_errors)
    error = coedge->Inquire_SurfaceCurveLimits(interval);
  if (error != Error::No_errors)
  {
    copy->Delete();
    return error;
  }
  // The old curve may go with its last binding here: nothing below reads it.
  error = coedge->Detach_SurfaceCurve();
  Interval after;
  if (error == Error::No_errors)
    error = copy->Inquire_Limits(after);
  if (error != Error::No_errors)
  {
    copy->Delete();
    return error;
  }
  // On a periodic copy the coedge's piece moves by whole periods to stay within the
  // copy's parameter range.
  Interval period;
  if (copy->Inquire_Periodic(&period))
  {
    double const move = RQ::PeriodicGeometry::Compute_PeriodicParameterShift(period, after.Midpoint(),
                                                                            interval.Midpoint());
    interval = Interval(interval.Min() + move, interval.Max() + move);
  }
  error = coedge->Attach_SurfaceCurve(copy, sense, &interval);
  if (error != Error::No_errors)
  {
    if (coedge->Inquire_SurfaceCurve(nullptr) != copy)
      copy->Delete();
    return error;
  }
  RQ::CurvedEdge* const edge = coedge->Inquire_Edge();
  return edge ? edge->Adjust_SharedCurve(coedge) : Error::No_errors;
}

Error PeriodicCurvedFaceWrapper::CurvedCoedge_Alias_SeamCurve(CurvedCoedge* coedge)
{
  unsigned char s = 0;
  RQ::SeamCurve const* const seam = coedge ? Coedge_SeamCurve(coedge, &s) : nullptr;
  if (!seam)
    return Error::Invalid_entity;
  unsigned char f = 0;
  Surface const* const surface = Coedge_Surface(coedge, &f);
  if (!surface)
    return Error::Missing_geometry;
  unsigned char const direction = seam->Inquire_Direction();
  // t: the coedge's direction in (u,v); n: from the coedge into its face; a: across the
  // seam into the surface's parameter box.
  Vector2D t = direction == 0 ? Vector2D(0.0, 1.0) : Vector2D(1.0, 0.0);
  if (s == Orientation_opposite)
    t = Negated(t);
  Vector2D const n = f == Orientation_same ? Vector2D(-t.V(), t.U()) : Vector2D(t.V(), -t.U());
  Vector2D a = direction == 0 ? Vector2D(1.0, 0.0) : Vector2D(0.0, 1.0);
  if (seam->Inquire_End() == 1)
    a = Negated(a);
  if (n.U() * a.U() + n.V() * a.V() >= 0.0)
    return Error::No_errors;
  IntervalVector2D limits;
  Error const error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  double const width = limits[direction == 0 ? 0 : 1].Width();
  return CurvedCoedge_Shift_SurfaceCurve(coedge, Vector2D(a.U() * width, a.V() * width));
}

Error PeriodicCurvedFaceWrapper::CurvedLoop_Shift_SurfaceCurves(CurvedLoop* loop, Vector2D const& shift)
{
  EntityList<CurvedCoedge> const coedges = Loop_Coedges(loop);
  for (int i = 0; i < coedges.Size(); i++)
  {
    Error const error = CurvedCoedge_Shift_SurfaceCurve(coedges[i], shift);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error PeriodicCurvedFaceWrapper::CurvedLoop_Alias_SurfaceCurves(CurvedLoop* loop)
{
  return Alias_SurfaceCurves(Loop_Surface(loop), loop, CurvedLoop_Shift_SurfaceCurves);
}

Error PeriodicCurvedFaceWrapper::CurvedFace_Shift_SurfaceCurves(CurvedFace* face, Vector2D const& shift)
{
  EntityList<CurvedLoop> const loops = Face_Loops(face);
  for (int i = 0; i < loops.Size(); i++)
  {
    Error const error = CurvedLoop_Shift_SurfaceCurves(loops[i], shift);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error PeriodicCurvedFaceWrapper::CurvedFace_Alias_SurfaceCurves(CurvedFace* face)
{
  return Alias_SurfaceCurves(face ? face->Inquire_Surface(nullptr) : nullptr, face, CurvedFace_Shift_SurfaceCurves);
}

Error PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(CurvedFace const* face,
                                                                            EntityList<CurvedCoedge>* coedges,
                                                                            RQ::Array<Vector2D>* starts,
                                                                            RQ::Array<Vector2D>* ends)
{
  if (!coedges)
    return Error::Invalid_specification;
  coedges->Clear();
  bool const both = starts && ends;
  if (both)
  {
    starts->Clear();
    ends->Clear();
  }
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  if (!Is_Periodic(surface))
    return Error::No_errors;
  Error last = Error::No_errors;
  EntityList<CurvedLoop> const loops = Face_Loops(face);
  for (int i = 0; i < loops.Size(); i++)
  {
    if (!Has_Path(loops[i]))
      continue;
    EntityList<CurvedCoedge> const ring = Loop_Coedges(loops[i]);
    for (int k = 0; k < ring.Size(); k++)
    {
      bool discontinuous = false;
      Vector2D previousEnd;
      Vector2D start;
      Vector2D shift;
      Error const error =
        CurvedCoedge_Compute_StartPeriodicDiscontinuity(ring[k], &discontinuous, previousEnd, start, shift);
      if (error != Error::No_errors)
        last = error;
      if (!discontinuous)
        continue;
      coedges->Append(ring[k]);
      if (both)
      {
        starts->Append(start);
        ends->Append(previousEnd);
      }
    }
  }
  return last;
}

Error PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings(CurvedFace* face)
{
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  EntityList<CurvedLoop> const loops = Face_Loops(face);
  if (loops.Size() == 0)
    return Error::No_errors;
  for (int i = 0; i < loops.Size(); i++)
  {
    EntityList<CurvedCoedge> const coedges = Loop_Coedges(loops[i]);
    for (int k = 0; k < coedges.Size(); k++)
    {
      if (!Coedge_SeamCurve(coedges[k], nullptr))
        continue;
      Error const error = CurvedCoedge_Alias_SeamCurve(coedges[k]);
      if (error != Error::No_errors)
        return error;
    }
  }
  if (!Is_Periodic(surface))
    return Error::No_errors;

  EntityList<CurvedCoedge> jumps;
  RQ::Array<Vector2D> starts;
  RQ::Array<Vector2D> ends;
  Error error = CurvedFace_Inquire_PeriodicDiscontinuities(face, &jumps, &starts, &ends);
  if (error != Error::No_errors)
    return error;
  if (jumps.Size() > 0)
  {
    EntityList<CurvedLoop> const ring = Face_Loops(face);
    for (int i = 0; i < ring.Size(); i++)
    {
      if (!Has_Path(ring[i]))
        continue;
      error = Loop_Remove_Discontinuities(ring[i]);
      if (error != Error::No_errors)
        return error;
    }
    error = CurvedFace_Inquire_PeriodicDiscontinuities(face, &jumps, &starts, &ends);
    if (error != Error::No_errors)
      return error;
    if (jumps.Size() > 0)
      return Report_Remaining(surface, starts, ends);
  }
  return Face_Align_Loops(face);
}
