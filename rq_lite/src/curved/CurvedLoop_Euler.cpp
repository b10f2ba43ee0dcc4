// CurvedLoop: the Euler operators that change loops, edges and faces and give the new edge
// its geometry: both coedges bound to one surface curve, the edge's curve made from them.
#include "rq/curved/CurvedLoop.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "CurvedOrientation.h"

namespace RQ
{

namespace
{

// The vertex an operator starts from: the coedge's start vertex, or the only vertex of a
// singular loop (3074 unless it has exactly one).
Error Operator_Vertex(CurvedLoop const* loop, CurvedCoedge const* coedge, CurvedVertex** vertex)
{
  *vertex = nullptr;
  // A coedge counts only if the loop is not singular. Without one, the loop must leave no choice:
  // a loop of four vertices and a null coedge ends in Invalid_topology.
  if (coedge && !loop->Inquire_Singular())
  {
    *vertex = coedge->Inquire_StartVertex();
    return Error::No_errors;
  }
  EntityList<CurvedVertex> vertices;
  loop->Inquire_Vertices(&vertices, nullptr);
  if (vertices.Size() != 1)
    return Error::Invalid_topology;
  *vertex = vertices[0];
  return Error::No_errors;
}

// Binds the new edge's two coedges to the curve (the one of sense 0 with `sense`, the
// other with the opposite sense, that one first) and makes the edge's curve from them.
Error Bind_NewEdge(CurvedEdge* edge, SurfaceCurve* curve, Interval const* interval, unsigned char sense)
{
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  CurvedCoedge* same = nullptr;
  CurvedCoedge* opposite = nullptr;
  // Sorts the coedges by orientation and not by their order around the edge. A second coedge of
  // the same orientation would fall into the other role, so each of the two still gets a curve.
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedCoedge* const coedge = static_cast<CurvedCoedge*>(coedges[i]);
    if (coedge->Inquire_Orientation() == Orientation_same && !same)
      same = coedge;
    else if (!opposite)
      opposite = coedge;
  }
  // Both coedges lie on one curve but run along it in opposite directions, so their senses must
  // differ. If sense is Orientation_same, the other coedge gets Orientation_opposite.
  unsigned char const other = sense == Orientation_same ? Orientation_opposite : Orientation_same;
  if (opposite)
  {
    Error const error = opposite->Attach_SurfaceCurve(curve, other, interval);
    if (error != Error::No_errors)
      return error;
  }
  if (same)
  {
    Error const error = same->Attach_SurfaceCurve(curve, sense, interval);
    if (error != Error::No_errors)
      return error;
  }
  // This has to come last, because the edge's curve is derived from the surface curves just
  // attached.
  return edge->CreateAndAttach_Curve();
}

// The orientation of a loop made by a face split; an open loop is logged and refused.
struct SplitOrientation
{
  bool counterClockwise = false;
  bool zeroArea = false;
  bool open = false;
};

Error Orient_SplitLoop(CurvedLoop const* loop, SplitOrientation* orientation)
{
  // The three flags are filled together, but open is judged first: orientation and area mean
  // nothing for a boundary that does not close.
  Error const error = loop->Compute_Orientation(&orientation->counterClockwise, &orientation->zeroArea,
                                                &orientation->open);
  if (error != Error::No_errors)
    return error;
  if (orientation->open)
  {
    ErrorLogger::LogError(
      CharString("INTERNAL ERROR - CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created open loop!\n"));
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

// The old face's other loops that now lie inside the new face, in the same period, move
// there, from last to first.
Error Move_EnclosedLoops(CurvedFace* oldFace, CurvedFace* newFace, Loop const* kept, Loop const* made)
{
  EntityList<Loop> loops;
  oldFace->Inquire_Loops(&loops, nullptr);
  // The list is a snapshot taken before the loop, so transferring a loop out of the old face does
  // not disturb the indices still to come.
  for (int i = loops.Size() - 1; i >= 0; i--)
  {
    CurvedLoop const* const loop = static_cast<CurvedLoop const*>(loops[i]);
    // The two loops that share the new edge bound the two faces and have already been placed, so
    // they are not candidates for a move.
    if (loops[i] == kept || loops[i] == made)
      continue;
    SetClassification classification = SetClassification_Out;
    Vector2D shift(0.0, 0.0);
    Error const error = newFace->Classify_Loop_Parametrically(loop, nullptr, &classification, &shift);
    // A loop that cannot be classified, such as a singular one, stays in the old face without
    // failing the split. So does one that is inside only after a shift: with a period of 1 in u, a
    // shift of (1, 0) keeps it where it is.
    if (error != Error::No_errors || classification != SetClassification_In || shift.U() != 0.0 ||
        shift.V() != 0.0)
      continue;
    Error const moved = newFace->Op_Transfer_Loop(loops[i], false);
    if (moved != Error::No_errors)
      return moved;
  }
  return Error::No_errors;
}

} // namespace

// Joins two loops by an edge between one vertex of each, leaving a single loop. Both vertices are
// looked up before the topology changes, because a singular loop can be asked for its only vertex
// just as long as it is singular.
Error CurvedLoop::Euler_Kill_AndMakeEdge(CurvedCoedge* coedge, CurvedLoop* otherLoop, CurvedCoedge* otherCoedge,
                                         SurfaceCurve* curve, Interval const* interval, unsigned char sense,
                                         CurvedEdge** edge)
{
  *edge = nullptr;
  CurvedVertex* first = nullptr;
  CurvedVertex* second = nullptr;
  Error error = Operator_Vertex(this, coedge, &first);
  if (error == Error::No_errors)
    error = Operator_Vertex(otherLoop, otherCoedge, &second);
  // The merge is announced before anything is altered, so an objection returns with both loops
  // still as they were.
  if (error == Error::No_errors)
    error = MergeEvent(this, otherLoop).Broadcast();
  if (error != Error::No_errors)
    return error;
  Edge* made = nullptr;
  error = Loop::Euler_Kill_AndMakeEdge(coedge, otherLoop, otherCoedge, &made);
  *edge = static_cast<CurvedEdge*>(made);
  // The output was set before this test, so from here on the caller may receive an edge together
  // with an error.
  if (error != Error::No_errors)
    return error;
  if ((error = Bind_NewEdge(*edge, curve, interval, sense)) != Error::No_errors)
    return error;
  if ((error = ChangeEvent(first).Broadcast()) != Error::No_errors)
    return error;
  return ChangeEvent(second).Broadcast();
}

Error CurvedLoop::Euler_Make_EdgeAndVertex(CurvedCoedge* coedge, SurfaceCurve* curve, Interval const* interval,
                                           unsigned char sense, Vector3D const& point, CurvedEdge** edge,
                                           CurvedVertex** vertex)
{
  *edge = nullptr;
  *vertex = nullptr;
  // The starting vertex has to be found first. Once the edge is made, a formerly singular loop has
  // a second vertex and the question no longer has one answer.
  CurvedVertex* from = nullptr;
  Error error = Operator_Vertex(this, coedge, &from);
  if (error != Error::No_errors)
    return error;
  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  error = Loop::Euler_Make_EdgeAndVertex(coedge, &madeEdge, &madeVertex);
  *edge = static_cast<CurvedEdge*>(madeEdge);
  *vertex = static_cast<CurvedVertex*>(madeVertex);
  if (error != Error::No_errors)
    return error;
  (*vertex)->point = point;
  // The new vertex has its position by now, so the edge gets its geometry between two placed ends.
  if ((error = Bind_NewEdge(*edge, curve, interval, sense)) != Error::No_errors)
    return error;
  return ChangeEvent(from).Broadcast();
}

// Splits the face by an edge between two vertices of this loop, then decides which face each loop
// belongs to. The steps build on each other: the orientation test needs the surface and the curves
// bound, and moving the enclosed loops needs the outer loop of the new face settled.
Error CurvedLoop::Euler_Make_EdgeAndFace(CurvedCoedge* coedge, CurvedCoedge* otherCoedge, SurfaceCurve* curve,
                                         Interval const* interval, unsigned char sense, CurvedEdge** edge,
                                         CurvedFace** face)
{
  *edge = nullptr;
  *face = nullptr;
  CurvedVertex* first = nullptr;
  CurvedVertex* second = nullptr;
  Error error = Operator_Vertex(this, coedge, &first);
  if (error == Error::No_errors)
    error = Operator_Vertex(this, otherCoedge, &second);
  if (error != Error::No_errors)
    return error;
  CurvedFace* const oldFace = Inquire_Face();
  unsigned char faceSense = Orientation_same;
  Surface* const surface = oldFace ? oldFace->Inquire_Surface(&faceSense) : nullptr;
  // Tested before the split, so a face without a surface is refused with its topology unchanged.
  if (!surface)
    return Error::Missing_geometry;

  Edge* madeEdge = nullptr;
  Face* madeFace = nullptr;
  error = Loop::Euler_Make_EdgeAndFace(coedge, otherCoedge, &madeEdge, &madeFace);
  *edge = static_cast<CurvedEdge*>(madeEdge);
  CurvedFace* const newFace = static_cast<CurvedFace*>(madeFace);
  *face = newFace;
  if (error != Error::No_errors)
    return error;
  // Both halves lie on the same surface with the same sense, so (u,v) orientations found for one
  // face can be compared with those of the other.
  if ((error = newFace->Attach_Surface(surface, faceSense)) != Error::No_errors)
    return error;
  if ((error = Bind_NewEdge(*edge, curve, interval, sense)) != Error::No_errors)
    return error;

  // The counter-clockwise loop becomes the new face's outer loop.
  CurvedLoop* const newLoop = static_cast<CurvedLoop*>(newFace->Inquire_FirstLoop());
  SplitOrientation made;
  if ((error = Orient_SplitLoop(newLoop, &made)) != Error::No_errors)
    return error;
  bool reassign = true;
  // A loop without area has no usable orientation, so the loops stay where the split put them. The
  // split itself still counts as done and its events are sent.
  if (made.zeroArea)
  {
    ErrorLogger::LogWarning(CharString("CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created zero area "
                                       "face!\n  ==> Bypassing additional processing of Loops!\n"));
    reassign = false;
  }
  else if (!made.counterClockwise)
  {
    SplitOrientation kept;
    if ((error = Orient_SplitLoop(this, &kept)) != Error::No_errors)
      return error;
    // The new loop is clockwise here, so this loop has to be the outer boundary and the two change
    // places. A zero area is accepted for it, as only a clearly clockwise loop contradicts the
    // exchange.
    if (kept.counterClockwise || kept.zeroArea)
    {
      // This loop goes over before the new loop comes back, so the new face has a loop at every
      // moment of the exchange.
      if ((error = newFace->Op_Transfer_Loop(this, true)) != Error::No_errors)
        return error;
      if ((error = oldFace->Op_Transfer_Loop(newLoop, false)) != Error::No_errors)
        return error;
    }
    else
    {
      ErrorLogger::LogWarning(CharString("CurvedLoop::Euler_Make_EdgeAndFace - Unexpectedly created two clockwise "
                                         "loops!\n  ==> Bypassing additional processing of Loops!\n"));
      reassign = false;
    }
  }
  // Runs after the possible exchange, since it classifies against the new face's final boundary.
  // Two clockwise loops or a zero area skip it, as inside and outside would not be well defined.
  if (reassign && (error = Move_EnclosedLoops(oldFace, newFace, this, newLoop)) != Error::No_errors)
    return error;

  // The split is announced only now, so listeners see both faces with their surface, curves and
  // loops in place.
  if ((error = SplitEvent(oldFace, newFace).Broadcast()) != Error::No_errors)
    return error;
  if ((error = ChangeEvent(first).Broadcast()) != Error::No_errors)
    return error;
  // An edge that starts and ends at the same vertex changes just one vertex, which is then
  // announced once.
  if (second != first)
    return ChangeEvent(second).Broadcast();
  return Error::No_errors;
}

} // namespace RQ
