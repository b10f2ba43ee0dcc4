// MeshEdge: the Euler operators of a mesh edge (collapse into one vertex, kill with a
// face, kill into a new loop, split at a new vertex) with the mesh refinement of the
// kill-with-face candidate test, and the radial location of a face around the edge. Each
// operator wraps the abstract edge's one and keeps the start surface vertices, the face
// planes and the events of the mesh consistent: delete and merge events go out before the
// base operator runs, split and change events after it.
#include "rq/mesh/MeshEdge.h"

#include "MeshEulerTools.h"
#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

using MeshEuler::FaceNormal;
using MeshEuler::Keep_Failure;
using MeshEuler::Mesh;
using MeshEuler::Reset_SheetsAt;
using MeshGeometry::FaceOf;
using MeshGeometry::Mark_PlaneStale;
using MeshGeometry::operator+;
using MeshGeometry::operator*;

namespace
{

bool Same_Point(Vector3D const& a, Vector3D const& b)
{
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The surface vertex that the coedge's face has at `vertex`, one of the coedge's ends.
SurfaceVertex* SurfaceVertex_At(MeshCoedge const* coedge, Vertex const* vertex)
{
  if (coedge->Inquire_StartVertex() == vertex)
    return coedge->Inquire_StartSurfaceVertex();
  MeshCoedge const* const next = MeshCoedge::Downcast(coedge->Inquire_NextInLoop());
  return next != nullptr ? next->Inquire_StartSurfaceVertex() : nullptr;
}

// The diagnostic text of a face: "\t%s (%p) w/ %d coedges in %d loops\n".
CharString MeshFace_ToCharString(MeshFace const* face)
{
  if (face == nullptr)
    return CharString("\t(none)\n");
  int coedges = 0;
  int loops = 0;
  face->Inquire_Coedges(nullptr, &coedges);
  face->Inquire_Loops(nullptr, &loops);
  return CharString::Sprintf("\t%s (%p) w/ %d coedges in %d loops\n", face->Inquire_Description(),
                             static_cast<void const*>(face), coedges, loops);
}

// A face (of `coedge`) tangent to the face of `next` along the edge, at `point`: one
// warning naming both faces, and the error filled for the caller; Overlapping_faces.
Error Report_TangentFace(MeshEdge const* edge, Coedge const* coedge, Coedge const* next, Vector3D const& point,
                         EntityError& error)
{
  Vector3D end = edge->Inquire_EndVertex()->Inquire_Point();
  end -= edge->Inquire_StartVertex()->Inquire_Point();
  CharString text("MeshEdge::Locate_Face:  Face tangent to existing Face!\n");
  text += CharString::Sprintf("      - Edge point    = %s\n", point.ToCharString().ConstData());
  text += CharString::Sprintf("      - Edge length   = %lf\n", end.Magnitude());
  text += "      - Locating:\n";
  text += MeshFace_ToCharString(FaceOf(coedge));
  text += "      - Tangent to:\n";
  text += MeshFace_ToCharString(FaceOf(next));
  ErrorLogger::LogWarning(text);
  error.error = Error::Overlapping_faces;
  error.entity = const_cast<MeshEdge*>(edge);
  error.relatedEntities.Clear();
  error.relatedEntities.Append(coedge->Inquire_Face());
  error.relatedEntities.Append(next->Inquire_Face());
  error.coord = point;
  return Error::Overlapping_faces;
}

// A new surface vertex for `t`, the coedge of a split pair that starts at the new vertex,
// interpolated between the surface vertices of its previous and next coedges at the new
// vertex's place along the pair.
Error Interpolate_SurfaceVertex(MeshCoedge const* t, SurfaceVertex** made)
{
  *made = nullptr;
  MeshCoedge const* const previous = MeshCoedge::Downcast(t->Inquire_PrevInLoop());
  MeshCoedge const* const next = MeshCoedge::Downcast(t->Inquire_NextInLoop());
  SurfaceVertex const* const p = previous != nullptr ? previous->Inquire_StartSurfaceVertex() : nullptr;
  SurfaceVertex const* const n = next != nullptr ? next->Inquire_StartSurfaceVertex() : nullptr;
  if (p == nullptr || n == nullptr)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  SurfaceVertex_Interpolate_Geometry:  Invalid SurfaceVertex configuration!\n");
    return Error::Invalid_topology;
  }
  SurfaceVertex* const sv = SurfaceVertex::Op_Create();
  if (sv == nullptr)
    return Error::Insufficient_memory;
  double const g = Vector3D::ComputePointAffineCoords(MeshGeometry::StartPoint(previous),
                                                      t->Inquire_EndVertex()->Inquire_Point(),
                                                      t->Inquire_StartVertex()->Inquire_Point(), nullptr);
  sv->Assign_Normal(MeshGeometry::Normalised((1.0 - g) * p->Inquire_Normal() + g * n->Inquire_Normal()));
  if (p->Inquire_MeshParent() == n->Inquire_MeshParent())
  {
    sv->Assign_MeshParent(p->Inquire_MeshParent());
    sv->Assign_Parameter((1.0 - g) * p->Inquire_Parameter() + g * n->Inquire_Parameter());
  }
  else
  {
    ErrorLogger::LogWarning("SurfaceVertex_Interpolate_Geometry:  SurfaceVertex neighbors have different mesh parents!\n");
  }
  *made = sv;
  return Error::No_errors;
}

} // namespace

bool MeshEdge::Euler_Inquire_Kill_WithFace_Candidate(bool flag) const
{
  if (!Edge::Euler_Inquire_Kill_WithFace_Candidate(flag))
    return false;
  Coedge const* const first = Inquire_FirstCoedge();
  MeshFace const* const face = FaceOf(first);
  MeshFace const* const other = FaceOf(first->Inquire_NextAroundEdge());
  if (face == nullptr || other == nullptr)
    return false;
  // A face without a plane is one whose geometry an operator has already released (the
  // absorbed face of Euler_Kill_WithFace, whose base operator asks again): the test is
  // then the base one.
  if (face->Inquire_Plane() == nullptr || other->Inquire_Plane() == nullptr)
    return true;
  return face->Inquire_Coplanar(other);
}

Error MeshEdge::Euler_Merge_Vertices(Vertex* vertex)
{
  MeshVertex* const kept = MeshVertex::Downcast(vertex == ev_start_p_ ? ev_end_p_ : ev_start_p_);
  MeshVertex* const absorbed = MeshVertex::Downcast(vertex);
  if (kept == nullptr || absorbed == nullptr)
    return Edge::Euler_Merge_Vertices(vertex);
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(absorbed);
  Error status = MergeEvent(kept, absorbed).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;

  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge* const c = Mesh(coedges[i]);
    SurfaceVertex* const p = SurfaceVertex_At(c, kept);
    SurfaceVertex* const q = SurfaceVertex_At(c, absorbed);
    if (p != nullptr && q != nullptr && p != q)
    {
      status = p->Op_Merge(q);
      if (status != Error::No_errors)
        return status;
    }
    status = DeleteEvent(c).Broadcast();
    if (status == Error::No_errors)
      status = c->Op_Detach_Geometry(true);
    if (status != Error::No_errors)
      return status;
  }
  status = Op_Detach_Geometry();
  if (status != Error::No_errors)
    return status;

  EntityList<MeshFace> faces;
  EntityList<MeshEdge> edges;
  EntityList<MeshVertex> vertices;
  if (Same_Point(absorbed->Inquire_Point(), kept->Inquire_Point()))
  {
    EntityList<Edge> all;
    absorbed->Inquire_OrientedEdges(&all, nullptr, nullptr);
    for (int i = 0; i < all.Size(); i++)
      if (MeshEdge* const edge = MeshEdge::Downcast(all[i]))
        edges.Append(edge);
  }
  else
  {
    absorbed->Low_Inquire_NeighborsAffectedByChange(faces, edges, vertices);
  }
  int const self = edges.IndexOf(this);
  if (self >= 0)
    edges.RemoveUnordered(self);
  // The absorbed vertex goes with the edge; the kept one is the notifier.
  for (int i = vertices.Size() - 1; i >= 0; i--)
    if (vertices[i] == absorbed)
      vertices.RemoveUnordered(i);

  status = Edge::Euler_Merge_Vertices(vertex);
  if (status != Error::No_errors)
    return status;
  return kept->Low_Notify_NeighborsAffectedByChange(faces, edges, vertices);
}

Error MeshEdge::Euler_Kill_WithFace(Face* face)
{
  // What the base operator refuses is refused before anything changes.
  MeshCoedge* const a = Mesh(Inquire_FirstCoedge());
  MeshCoedge* const mate = a != nullptr ? Mesh(a->Inquire_NextAroundEdge()) : nullptr;
  if (!Edge::Euler_Inquire_Kill_WithFace_Candidate(true) || a == nullptr || mate == nullptr ||
      (a->Inquire_Face() != face && mate->Inquire_Face() != face))
    return Edge::Euler_Kill_WithFace(face);
  MeshCoedge* const k = a->Inquire_Face() == face ? a : mate;
  MeshCoedge* const s = k == a ? mate : a;
  MeshFace* const survivor = FaceOf(s);
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(this);
  Error status = MergeEvent(survivor, face).Broadcast();
  if (status == Error::No_errors)
    status = MergeEvent(s->Inquire_Loop(), k->Inquire_Loop()).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;
  Mark_PlaneStale(survivor);
  status = s->Op_Detach_Geometry(true);
  if (status == Error::No_errors)
    status = k->Op_Detach_Geometry(true);
  if (status == Error::No_errors)
    status = Op_Detach_Geometry();
  if (status == Error::No_errors)
    status = face->Op_Detach_Geometry();
  if (status != Error::No_errors)
    return status;
  return Edge::Euler_Kill_WithFace(face);
}

Error MeshEdge::Euler_Kill_AndMakeLoop(bool sense, Loop** loop)
{
  *loop = nullptr;
  // What the base operator refuses is refused before anything changes.
  MeshCoedge* const a = Mesh(Inquire_FirstCoedge());
  MeshCoedge* const mate = a != nullptr ? Mesh(a->Inquire_NextAroundEdge()) : nullptr;
  if (!Euler_Inquire_Kill_AndMakeLoop_Candidate(true) || a == nullptr || mate == nullptr)
    return Edge::Euler_Kill_AndMakeLoop(sense, loop);
  unsigned char const reversed = sense ? 1 : 0;
  MeshCoedge* const u = a->Inquire_Orientation() == reversed ? a : mate;
  MeshCoedge* const v = u == a ? mate : a;
  Loop* const split = u->Inquire_Loop();
  MeshFace* const face = FaceOf(u);
  Vector3D const before = FaceNormal(face);
  Loop::TopolType type = Loop::TopolType_Inner;
  split->Inquire_TopologicalType(&type);
  bool const outer = type == Loop::TopolType_Outer;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(this);

  Error status = DeleteEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;
  if (before.Magnitude() < 0.5)
    Mark_PlaneStale(face);
  status = u->Op_Detach_Geometry(true);
  if (status == Error::No_errors && v != u)
    status = v->Op_Detach_Geometry(true);
  if (status == Error::No_errors)
    status = Op_Detach_Geometry();
  if (status != Error::No_errors)
    return status;
  Loop* made = nullptr;
  status = Edge::Euler_Kill_AndMakeLoop(sense, &made);
  *loop = made;
  if (status != Error::No_errors)
    return status;

  MeshLoop const* const inner = MeshLoop::Downcast(made);
  if (outer && inner != nullptr && face != nullptr)
  {
    bool ccw = false, degenerate = false, empty = false;
    status = inner->Compute_Orientation(&ccw, &degenerate, &empty);
    if (status != Error::No_errors)
      return status;
    if (!degenerate && ccw == (before.DotProduct(FaceNormal(face)) > 0.0))
    {
      status = face->Op_Transfer_Loop(made, true);
      if (status != Error::No_errors)
        return status;
    }
  }
  return SplitEvent(split, made).Broadcast();
}

Error MeshEdge::Euler_Split(bool atStart, Vector3D const& point, EntityList<SurfaceVertex>* surfaceVertices,
                            MeshEdge** edge, MeshVertex** vertex)
{
  *edge = nullptr;
  *vertex = nullptr;
  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(this);
  Error status = Edge::Euler_Split(atStart, &madeEdge, &madeVertex);
  *edge = MeshEdge::Downcast(madeEdge);
  *vertex = MeshVertex::Downcast(madeVertex);
  if (status != Error::No_errors)
    return status;
  if (*edge == nullptr || *vertex == nullptr)
    return Error::Invalid_topology;
  (*vertex)->point_ = point;
  // A cached compressed form of the string no longer matches its edges.
  if (MeshString* const string = MeshString::Downcast(Inquire_String()))
    string->Flush_CachedCMeshString();

  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  unsigned char const movedSense = atStart ? 0 : 1;
  // The coedges that now start at the new vertex hand their surface vertex to their new
  // sibling, which starts where they did.
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge* const c = Mesh(coedges[i]);
    if (c->Inquire_Orientation() != movedSense)
      continue;
    SurfaceVertex* const s = c->Inquire_StartSurfaceVertex();
    SurfaceVertex* released = nullptr;
    c->Detach_StartSurfaceVertex(&released);
    Mesh(c->Inquire_PrevInLoop())->Attach_StartSurfaceVertex(s);
  }

  int const given = surfaceVertices != nullptr ? surfaceVertices->Size() : 0;
  int used = 0;
  bool const inString = (*edge)->Inquire_String() != nullptr;
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge* const c = Mesh(coedges[i]);
    MeshCoedge* const t = c->Inquire_Orientation() == movedSense ? c : Mesh(c->Inquire_NextInLoop());
    SurfaceVertex* sv = nullptr;
    if (surfaceVertices != nullptr)
    {
      if (used == given)
      {
        ErrorLogger::LogError(CharString::Sprintf("MeshEdge::Euler_Split:  %d SurfaceVertices provided but %d needed!\n",
                                                  given, used + 1));
        return Error::Invalid_specification;
      }
      sv = (*surfaceVertices)[used++];
    }
    else if (!inString)
    {
      MeshFace const* const face = FaceOf(t);
      sv = (*vertex)->Inquire_AnySurfaceVertexInSheet(face != nullptr ? MeshSheet::Downcast(face->Inquire_Sheet())
                                                                       : nullptr);
    }
    if (sv == nullptr)
    {
      status = Interpolate_SurfaceVertex(t, &sv);
      if (status != Error::No_errors)
        return status;
    }
    t->Attach_StartSurfaceVertex(sv);
    Mark_PlaneStale(FaceOf(c));
  }
  if (surfaceVertices != nullptr && used < given)
    ErrorLogger::LogWarning(CharString::Sprintf(
      "MeshEdge::Euler_Split:  %d SurfaceVertices provided but only %d used!\n", given, used));

  Error changed;
  for (int i = 0; i < coedges.Size(); i++)
    Keep_Failure(&changed, ChangeEvent(FaceOf(coedges[i])).Broadcast());
  Error const split = SplitEvent(this, *edge).Broadcast();
  return split != Error::No_errors ? split : changed;
}

Error MeshEdge::Locate_Face(Coedge const* coedge, unsigned char, Coedge** after, EntityError& error) const
{
  *after = nullptr;
  error = EntityError();
  EntityList<Coedge> others;
  Inquire_Coedges(&others, nullptr);
  int const self = others.IndexOf(const_cast<Coedge*>(coedge));
  if (self >= 0)
    others.Remove(self);
  if (others.Size() == 0)
  {
    *after = Inquire_FirstCoedge();
    return Error::No_errors;
  }
  MeshCoedge const* const located = MeshCoedge::Downcast(coedge);
  MeshCoedge const* const first = MeshCoedge::Downcast(others[0]);
  if (located == nullptr || first == nullptr)
    return Error::Invalid_topology;
  Frame a, b;
  Error status = located->Compute_Frame(0.5, &a);
  if (status == Error::No_errors)
    status = first->Compute_Frame(0.5, &b);
  if (status != Error::No_errors)
    return status;

  auto tangent = [&](Coedge* next) {
    *after = next;
    return Report_TangentFace(this, coedge, next, a.Origin(), error);
  };

  if (others.Size() == 1)
  {
    *after = others[0];
    Vector3D const ay = a.YAxis();
    if (ay.CrossProduct(b.YAxis()).Magnitude() <= Tolerance::AbsSameAngle_Radians && ay.DotProduct(b.YAxis()) > 0.0)
      return tangent(others[0]);
    return Error::No_errors;
  }

  Vector3D axis = b.XAxis();
  if (first->Inquire_Orientation() != 0)
    axis *= -1.0;
  Coedge* cur = others[0];
  int const n = others.Size();
  for (int i = 1; i <= n; i++)
  {
    Coedge* const item = others[i % n];
    Frame c;
    status = MeshCoedge::Downcast(item) != nullptr ? MeshCoedge::Downcast(item)->Compute_Frame(0.5, &c)
                                                   : Error(Error::Invalid_topology);
    if (status != Error::No_errors)
      return status;
    bool coincident = false;
    bool const between = Vector3D::Between(axis, c.YAxis(), a.YAxis(), b.YAxis(), &coincident);
    if (coincident)
      return tangent(c.YAxis().DotProduct(a.YAxis()) > a.YAxis().DotProduct(b.YAxis()) ? item : cur);
    if (between)
    {
      *after = cur;
      return Error::No_errors;
    }
    cur = item;
    b = c;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshEdge::Locate_Face:  Could not locate Face!\n      - Edge point    = %s\n",
    a.Origin().ToCharString().ConstData()));
  error.error = Error::Invalid_topology;
  error.entity = const_cast<MeshEdge*>(this);
  error.coord = a.Origin();
  return Error::Invalid_topology;
}

} // namespace RQ
