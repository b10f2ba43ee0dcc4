// CurvedFaceSurfaceCurveImprinter: one inside piece of the curve made into an edge of the
// face (by the kinds of its two end hits), the loop split that makes a new face, the
// closing of a closed curve inside the face, and the grazing re-check at a vertex.
#include "rq/operations/CurvedFaceSurfaceCurveImprinter.h"

#include "CurvedFaceSurfaceCurveImprinterParts.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curves/Curve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurvedFaceSurfaceCurveLocator.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/topology/Sheet.h"

using RQ::Array;
using RQ::CharString;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::CurvedLoop;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The parameter of the hit on the curve being imprinted. Two consecutive points' values bound a
// piece, so the pair serves directly as the range of the new edge.
double CurveParameter(CurvedFaceIsectPoint const& p)
{
  return p.end2.s[0];
}

// The coedge of `edge` along which its surface curve runs (surface-curve sense 0).
CurvedCoedge* Coedge_AlongCurve(CurvedEdge* edge)
{
  // Starting from the opposite sense keeps a coedge whose call leaves the byte untouched from
  // matching. The cast relies on the coedges of a CurvedEdge being CurvedCoedges.
  EntityList<RQ::Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedCoedge* const coedge = static_cast<CurvedCoedge*>(coedges[i]);
    unsigned char sense = RQ::Orientation_opposite;
    if (coedge->Inquire_SurfaceCurve(&sense) && sense == RQ::Orientation_same)
      return coedge;
  }
  // Null when no coedge carries the curve in its own direction; the callers store the result in a
  // point's side without testing it.
  return nullptr;
}

// The piece's curve: the curve itself, or a copy moved by the whole periods recorded on
// the going side of its first point (the copy is then the new edge's surface curve).
Error Segment_Curve(CurvedFace* face, SurfaceCurve* curve, CurvedFaceIsectPoint const& a, SurfaceCurve** result)
{
  *result = curve;
  // One count per surface direction. With both zero the piece keeps the caller's curve and no copy
  // is made, so *result may or may not be the curve passed in.
  int const* const counts = a.going.periodicShift;
  if (counts[0] == 0 && counts[1] == 0)
    return Error::No_errors;
  unsigned char faceSense = RQ::Orientation_same;
  Surface* const surface = face->Inquire_Surface(&faceSense);
  if (!surface)
    return Error::Missing_geometry;
  // The shift computation takes an interval for both directions, so a direction that is not
  // periodic is filled with the surface limits and marked as such by its flag.
  Interval periods[2];
  bool periodic[2];
  RQ::IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  for (unsigned char dir = 0; dir < 2; dir++)
  {
    periodic[dir] = surface->Inquire_Periodic(dir, &periods[dir]);
    if (!periodic[dir])
      periods[dir] = limits[dir];
  }
  // Here at least one count is nonzero, which cannot be met on a surface without a period.
  if (!periodic[0] && !periodic[1])
    return Error::Invalid_entity;
  SurfaceCurve* const copy = curve->Copy(true);
  if (!copy)
    return Error::Invalid_entity;
  Vector2D const shift = RQ::PeriodicGeometry::Compute_SurfaceShiftFromNumPeriods(
      RQ::IntervalVector2D(periods[0], periods[1]), periodic[0], periodic[1], counts);
  *result = copy;
  return copy->Apply_PeriodicPSpaceShift(surface, shift);
}

// An isolated piece inside the face: a slit loop of one new edge between two new vertices.
Error Imprint_Isolated(CurvedFace* face, SurfaceCurve* curve, CurvedFaceIsectPoint* a, CurvedFaceIsectPoint* b,
                       CurvedEdge** newEdge)
{
  RQ::CurvedModel* const model = static_cast<RQ::CurvedModel*>(face->Inquire_Model());
  // Two separate vertices are made even when the piece is a whole closed curve whose ends meet;
  // Imprint_ClosedSurfaceCurveSeam joins them later.
  CurvedVertex* va = nullptr;
  CurvedVertex* vb = nullptr;
  Error error = CurvedVertex::Op_Create(model, a->end1.P, &va);
  if (error == Error::No_errors)
    error = CurvedVertex::Op_Create(model, b->end1.P, &vb);
  if (error != Error::No_errors)
    return error;
  RQ::Curve* space = nullptr;
  double accuracy = 0.0;
  if ((error = curve->Create_Curve(0.0, &space, &accuracy)) != Error::No_errors)
    return error;
  // One range serves the edge's space curve and both surface curve uses, which relies on the space
  // curve made above keeping the surface curve's parameters.
  Interval const range(CurveParameter(*a), CurveParameter(*b));
  if ((error = CurvedEdge::Op_Create(nullptr, va, vb, space, RQ::Orientation_same, &range, newEdge)) !=
      Error::No_errors)
    return error;
  // The edge is entered twice, first along and then against its direction, so the loop goes from
  // va to vb and straight back and encloses no area. Edges, orientations, curves and intervals are
  // parallel lists: entry 0 is the way out and entry 1 the way back.
  EntityList<CurvedEdge> edges;
  edges.Append(*newEdge);
  edges.Append(*newEdge);
  Array<unsigned char> orientations;
  orientations.Append(RQ::Orientation_same);
  orientations.Append(RQ::Orientation_opposite);
  EntityList<SurfaceCurve> curves;
  curves.Append(curve);
  curves.Append(curve);
  Array<Interval> intervals;
  intervals.Append(range);
  intervals.Append(range);
  CurvedLoop* loop = nullptr;
  EntityList<CurvedCoedge> made;
  if ((error = CurvedLoop::Op_Create(face, false, &edges, &orientations, nullptr, &curves, &intervals,
                                     &orientations, &loop, &made)) != Error::No_errors)
    return error;
  if (made.Size() == 2)
  {
    // made[0] leaves a and made[1] leaves b. For a closed curve lying wholly inside the face, a is
    // the seam's c and b its g, and these are exactly the two sides the seam closing reads.
    a->coming.coedge = made[0];
    b->going.coedge = made[1];
  }
  return Error::No_errors;
}

// Re-checks the piece from p1 to p2 where it leaves p1 (or reaches p2) at a vertex it
// grazes: it must lie between the coedge the side names and the one across the corner.
Error Reclassify_Internal_Grazing(SurfaceCurve const* curve, CurvedFaceIsectPoint* p1, CurvedFaceIsectPoint* p2,
                                  bool leaving)
{
  // An edge already imprinted at this vertex may have divided the corner that the side's coedge
  // named, so the piece now belongs to one of two corners. The locator decides which one, and the
  // side is updated before the piece itself is imprinted.
  Interval const range(CurveParameter(*p1), CurveParameter(*p2));
  CurvedCoedge* const c = leaving ? p1->going.coedge : p2->coming.coedge;
  if (!c || !c->Inquire_PrevInLoop())
    return Error::Invalid_topology;
  // The predecessor of c arrives at the vertex where c starts; stepping around that edge gives the
  // coedge on the other side of the corner, the second candidate.
  CurvedCoedge* const test = c->Inquire_PrevInLoop()->Inquire_NextAroundEdge();
  CurvedCoedge* located = nullptr;
  RQ::SetClassification classification = RQ::SetClassification_Out;
  Error const error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(
      test, curve, &range, leaving ? 0 : 1, &located, &classification);
  if (error != Error::No_errors)
    return error;
  // A piece not classified as inside is left with the coedge it had, and this counts as success.
  if (classification != RQ::SetClassification_In)
    return Error::No_errors;
  // Inside, but in a corner that neither candidate names: the piece cannot be attached here, and
  // the side stays unchanged.
  if (located != test && located != c)
  {
    ErrorLogger::LogError(
        CharString("Reclassify_Internal_Grazing:  Unable to reclassify grazing intersection at CurvedVertex!\n"));
    ErrorLogger::LogError(CharString::Sprintf("     :  CWCoedge = %p - TestCoedge = %p\n",
                                              static_cast<void*>(located), static_cast<void*>(test)));
    return Error::Overlapping_curves;
  }
  if (leaving)
    p1->going.coedge = located;
  else
    p2->coming.coedge = located;
  return Error::No_errors;
}

// The text is set directly before the exclamation mark, so a non-empty one must bring its own
// leading space. The returned code lets callers log and leave in one statement.
Error Unexpected_Topology(char const* what)
{
  ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment:  Unexpected topology%s!\n", what));
  return Error::Invalid_topology;
}

} // namespace

// Makes the edge for the piece between points u and u + 1, choosing the operation by what the ends
// hit. Two face hits give a separate slit loop; one face hit and one vertex give a spur on the
// vertex's loop; two vertices split a loop, and with it the face, or join two loops of one face.
// Edge hits must have been split into vertices beforehand, since an end still on an edge ends as
// unexpected topology. An error may come back after the topology was changed, with newEdge and
// newFace already set.
Error CurvedFaceSurfaceCurveImprinter::Face_Imprint_CurveSegment(CurvedFace* face, SurfaceCurve* curve,
                                                                 Array<CurvedFaceIsectPoint>* points, int u,
                                                                 CurvedEdge** newEdge, CurvedFace** newFace)
{
  *newEdge = nullptr;
  *newFace = nullptr;
  int const n = points->Size();
  // A piece needs a following point: with 5 points, u may run from 0 to 3.
  if (u < 0 || u + 1 >= n)
    return Error::Invalid_specification;
  CurvedFaceIsectPoint* const a = &(*points)[u];
  CurvedFaceIsectPoint* const b = &(*points)[u + 1];
  SurfaceCurve* segment = nullptr;
  Error error = Segment_Curve(face, curve, *a, &segment);
  if (error != Error::No_errors)
    return error;

  CurvedVertex* const va = ImprinterParts::Hit_Vertex(*a);
  CurvedVertex* const vb = ImprinterParts::Hit_Vertex(*b);
  bool const faceA = ImprinterParts::Hit_Face(*a) != nullptr;
  bool const faceB = ImprinterParts::Hit_Face(*b) != nullptr;
  // No existing corner is touched here, so the grazing checks below do not apply.
  if (faceA && faceB)
    return Imprint_Isolated(face, segment, a, b, newEdge);

  // Grazing cases, noted before the topology changes.
  CurvedFaceIsectPoint const& last = (*points)[n - 1];
  // The curve reaches b and goes on inside the face through the same corner. The edge made now
  // divides that corner, so the next piece, from u + 1 to u + 2, must be located again.
  bool const grazeLeaving = vb && u + 2 < n && b->going.classification == RQ::SetClassification_In &&
                            b->going.coedge == b->coming.coedge;
  // The same situation across the ends of the point list: the last piece arrives at the corner the
  // first one leaves. It is noted while imprinting piece 0, and n must be at least 3, because with
  // 2 points the last piece is this very piece.
  bool const grazeArriving = va && u == 0 && n >= 3 && last.coming.classification == RQ::SetClassification_In &&
                             last.coming.coedge == a->going.coedge;

  Interval const range(CurveParameter(*a), CurveParameter(*b));
  if (faceA && vb)
  {
    CurvedVertex* vertex = nullptr;
    CurvedCoedge* const at = b->coming.coedge;
    if (!at)
      return Unexpected_Topology("");
    // The new vertex lies at the start of the range here and at its end in the next branch, which
    // is why the two calls pass opposite orientations.
    error = at->Inquire_Loop()->Euler_Make_EdgeAndVertex(at, segment, &range, RQ::Orientation_same, a->end1.P,
                                                         newEdge, &vertex);
    if (error != Error::No_errors)
      return error;
    // When a is the first point of a closed curve, the seam closing later takes this coedge as its
    // coming side.
    a->coming.coedge = Coedge_AlongCurve(*newEdge);
  }
  else if (va && faceB)
  {
    CurvedVertex* vertex = nullptr;
    CurvedCoedge* const at = a->going.coedge;
    if (!at)
      return Unexpected_Topology("");
    error = at->Inquire_Loop()->Euler_Make_EdgeAndVertex(at, segment, &range, RQ::Orientation_opposite, b->end1.P,
                                                         newEdge, &vertex);
    if (error != Error::No_errors)
      return error;
    b->going.coedge = Coedge_AlongCurve(*newEdge);
  }
  else if (va && vb && a->going.coedge && b->coming.coedge)
  {
    // Within one loop the edge cuts off a new face. Between two loops of one face, such as an
    // outer boundary and a hole, it connects them into a single loop and no face appears. Loops of
    // different faces cannot be connected by a piece that lies inside one face.
    CurvedLoop* const loopA = a->going.coedge->Inquire_Loop();
    CurvedLoop* const loopB = b->coming.coedge->Inquire_Loop();
    if (loopA == loopB)
      error = Make_Edge_Face(segment, a, b, newEdge, newFace);
    else if (loopA->Inquire_Face() == loopB->Inquire_Face())
      error = loopA->Euler_Kill_AndMakeEdge(a->going.coedge, loopB, b->coming.coedge, segment, &range,
                                            RQ::Orientation_same, newEdge);
    else
      return Unexpected_Topology(" for Make_Edge_Kill_Loop");
    if (error != Error::No_errors)
      return error;
  }
  else
    return Unexpected_Topology("");

  // A failure of the leaving check is held back so that the arriving check still runs; if both
  // fail, the arriving code is returned.
  Error result = Error::No_errors;
  if (grazeLeaving)
    result = Reclassify_Internal_Grazing(segment, b, &(*points)[u + 2], true);
  if (grazeArriving)
  {
    Error const arriving = Reclassify_Internal_Grazing(segment, &(*points)[n - 2], &(*points)[n - 1], false);
    if (arriving != Error::No_errors)
      return arriving;
  }
  return result;
}

// Splits the loop that both corner coedges belong to, making a new edge and a new face. Different
// coedges settle the split by themselves; when both are the same, the sign of the area enclosed by
// the piece chooses the edge's orientation. A failed area computation does not stop the split: its
// code is returned at the end, with the edge and face made.
Error CurvedFaceSurfaceCurveImprinter::Make_Edge_Face(SurfaceCurve* curve, CurvedFaceIsectPoint const* a,
                                                      CurvedFaceIsectPoint const* b, CurvedEdge** newEdge,
                                                      CurvedFace** newFace)
{
  *newEdge = nullptr;
  *newFace = nullptr;
  Interval const range(CurveParameter(*a), CurveParameter(*b));
  CurvedCoedge* const c1 = a->going.coedge;
  CurvedCoedge* const c2 = b->coming.coedge;
  if (!c1 || !c2)
    return Error::Invalid_topology;
  bool side = false;
  Error areaError = Error::No_errors;
  if (c1 == c2)
  {
    // The piece leaves and comes back to one corner: its own (u,v) area tells the side.
    unsigned char faceSense = RQ::Orientation_same;
    Surface* const surface = c1->Inquire_Face() ? c1->Inquire_Face()->Inquire_Surface(&faceSense) : nullptr;
    if (!surface)
      return Error::Missing_geometry;
    // A face that runs against its surface measures the area with the normal turned over, so the
    // sign is relative to the face and not to the surface.
    Vector3D const normal(0.0, 0.0, faceSense == RQ::Orientation_opposite ? -1.0 : 1.0);
    RQ::BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(surface);
    double area = 0.0;
    if (pspace)
      areaError = pspace->Compute_EnclosedArea(nullptr, Vector3D(0.0, 0.0, 0.0), normal, 0.001, &area);
    else
      areaError = Error::Surfacecurve_not_onsurf;
    // An area of 2 gives Orientation_opposite below and an area of -2 gives Orientation_same. Zero
    // counts as positive, so a curve without a parameter-space form on this surface also takes the
    // opposite orientation.
    side = area >= 0.0;
  }
  // Read before the split, after which c1 may belong to the new face.
  CurvedFace* const oldFace = c1->Inquire_Face();
  Error error = c1->Inquire_Loop()->Euler_Make_EdgeAndFace(
      c1, c2, curve, &range, side ? RQ::Orientation_opposite : RQ::Orientation_same, newEdge, newFace);
  if (error != Error::No_errors)
    return error;
  // The list of sheets is not handed on to the caller. A failure here takes precedence over the
  // area's code.
  EntityList<RQ::Sheet> sheets;
  if (oldFace && oldFace->Inquire_Sheet() &&
      (error = oldFace->Inquire_Sheet()->Op_Separate(&sheets)) != Error::No_errors)
    return error;
  return areaError;
}

// Closes a closed curve that starts and ends inside the face. Its pieces have left an open chain
// of edges between the vertices at g and c, so a straight parameter-space edge is drawn between
// them, which completes the loop and makes the new face, and is then collapsed. The pieces must be
// imprinted first, since that sets the two coedges read here.
Error CurvedFaceSurfaceCurveImprinter::Imprint_ClosedSurfaceCurveSeam(CurvedFaceIsectPoint const* g,
                                                                      CurvedFaceIsectPoint const* c,
                                                                      CurvedFace** newFace)
{
  *newFace = nullptr;
  CurvedCoedge* const going = g->going.coedge;
  CurvedCoedge* const coming = c->coming.coedge;
  if (!going || !coming || !going->Inquire_PrevInLoop())
    return Error::Invalid_topology;
  unsigned char faceSense = RQ::Orientation_same;
  Surface* const surface = going->Inquire_Face() ? going->Inquire_Face()->Inquire_Surface(&faceSense) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  unsigned char sense = RQ::Orientation_same;
  // The curve is taken from the chain itself because the imprinted edge may carry a copy moved by
  // whole periods, and the ends must be evaluated where that edge lies.
  SurfaceCurve* const closed = going->Inquire_PrevInLoop()->Inquire_SurfaceCurve(&sense);
  if (!closed)
    return Error::Missing_geometry;
  Vector2D uvG;
  Vector2D uvC;
  // With two points at parameters 0 and 1, g is the second and c the first, so the line runs from
  // the position at 1 back to the position at 0.
  Error error = closed->Evaluate_SurfaceParameter(surface, CurveParameter(*g), uvG);
  if (error == Error::No_errors)
    error = closed->Evaluate_SurfaceParameter(surface, CurveParameter(*c), uvC);
  if (error != Error::No_errors)
    return error;
  RQ::PSpaceCurve* line = nullptr;
  if ((error = RQ::PSpaceCurve::Create_Linear(surface, uvG, uvC, &line)) != Error::No_errors)
    return error;
  // The line has its own parameters, unrelated to those of the closed curve, so the edge's range
  // comes from the line.
  Interval limits;
  if ((error = line->Inquire_Limits(limits)) != Error::No_errors)
    return error;
  // Kept so that, whichever way the closing edge runs, the merge can be given its other end.
  CurvedVertex* const survivor = going->Inquire_StartVertex();
  CurvedEdge* closing = nullptr;
  if ((error = going->Inquire_Loop()->Euler_Make_EdgeAndFace(going, coming, line, &limits, RQ::Orientation_same,
                                                              &closing, newFace)) != Error::No_errors)
    return error;
  // The closing edge collapses into the seam vertex: the closed curve's edge alone bounds
  // the new face.
  RQ::Vertex* const other =
      closing->Inquire_StartVertex() == survivor ? closing->Inquire_EndVertex() : closing->Inquire_StartVertex();
  return closing->Euler_Merge_Vertices(other);
}
