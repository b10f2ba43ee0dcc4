// MeshSheet and MeshString: the reversals of the mesh containers, which keep the surface
// vertex normals and the cached compressed forms consistent with the abstract reversal (a
// compressed sheet is reversed in expanded form and compressed again),
// and the slit and unslit of a whole string: a sliver face opened along the string (edge
// slits chained by vertex splits, the new edges made a parallel string and the sliver a
// sheet of its own) and closed again (vertex pairs merged, two-sided faces unslit).
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"

#include "MeshSheetExpandedEdit.h"

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

MeshCoedge* NextInString(Coedge const* coedge)
{
  return coedge ? MeshCoedge::Downcast(String::Coedge_Inquire_NextInString(coedge)) : nullptr;
}

// The coedge on the string's last edge in the direction of `coedge` (the first sorted edge
// when the coedge runs against its edge), reached along the string from `coedge`; null
// when the walk does not get there within the string's length.
MeshCoedge* String_Inquire_LastCoedge(EntityList<Edge> const& sorted, MeshCoedge* coedge)
{
  Edge const* const last = coedge->Inquire_Orientation() != 0 ? sorted[0] : sorted[sorted.Size() - 1];
  MeshCoedge* c = coedge;
  for (int step = 0; c && c->Inquire_Edge() != last; step++)
    c = step < sorted.Size() ? NextInString(c) : nullptr;
  return c;
}

void SurfaceVertex_Assign_Parent(Coedge const* coedge, Entity* parent)
{
  MeshCoedge const* const mesh = coedge ? MeshCoedge::Downcast(coedge) : nullptr;
  if (mesh && mesh->Inquire_StartSurfaceVertex())
    mesh->Inquire_StartSurfaceVertex()->Assign_MeshParent(parent);
}

Entity* SurfaceVertex_Inquire_Parent(Coedge const* coedge)
{
  MeshCoedge const* const mesh = coedge ? MeshCoedge::Downcast(coedge) : nullptr;
  return mesh && mesh->Inquire_StartSurfaceVertex() ? mesh->Inquire_StartSurfaceVertex()->Inquire_MeshParent() : nullptr;
}

Error Unslit_Refuse(char const* text)
{
  ErrorLogger::LogError(CharString("INTERNAL ERROR:  MeshString::Euler_Unslit:  ") + text);
  return Error::Invalid_topology;
}

// Slits the edges from `coedge` along the string up to `lastCoedge` and merges the
// pieces into one sliver face (`face`): after each further slit the vertex between the two
// slits opens up, and the joining edge goes with the new piece. The new edges in `made`.
Error String_Slit_Edges(MeshCoedge* coedge, MeshCoedge* lastCoedge, EntityList<MeshEdge>* made, MeshFace** face)
{
  MeshEdge* edge = nullptr;
  Error error = MeshEdge::Downcast(coedge->Inquire_Edge())->Euler_Slit(coedge, &edge, face);
  if (error != Error::No_errors)
    return error;
  made->Append(edge);
  for (MeshCoedge* current = coedge; current != lastCoedge;)
  {
    MeshCoedge* const c4 = NextInString(current);
    if (!c4)
      return Error::Invalid_topology;
    MeshFace* piece = nullptr;
    error = MeshEdge::Downcast(c4->Inquire_Edge())->Euler_Slit(c4, &edge, &piece);
    if (error != Error::No_errors)
      return error;
    made->Append(edge);
    MeshEdge* joint = nullptr;
    MeshVertex* opened = nullptr;
    error = MeshVertex::Downcast(c4->Inquire_StartVertex())
                ->Euler_Split(MeshCoedge::Downcast(current->Inquire_NextInLoop()), c4, &joint, &opened);
    if (error == Error::No_errors)
      error = joint->Euler_Kill_WithFace(piece);
    if (error != Error::No_errors)
      return error;
    current = c4;
  }
  return Error::No_errors;
}

// One step of the string unslit at the sliver coedge c: the start vertices Vp of its
// previous and Vn of its next coedge merge (a short edge from Vp to Vn cuts off the
// two-sided face of c and collapses onto Vn), then that face closes up. Vertices farther
// apart than the same-point tolerance are reported and merged all the same (`pending`
// becomes 2059).
Error Unslit_Pair(MeshCoedge* c, Error* pending)
{
  MeshCoedge* const n = MeshCoedge::Downcast(c->Inquire_NextInLoop());
  MeshCoedge* const p = MeshCoedge::Downcast(c->Inquire_PrevInLoop());
  if (n == p)
    return Unslit_Refuse("Coedges to merge must be distinct!\n");
  MeshVertex* const vp = MeshVertex::Downcast(p->Inquire_StartVertex());
  MeshVertex* const vn = MeshVertex::Downcast(n->Inquire_StartVertex());
  if (vp == vn)
    return Unslit_Refuse("Vertices to merge must be distinct!\n");
  Vector3D gap = vp->Inquire_Point();
  gap -= vn->Inquire_Point();
  double const distance = gap.Magnitude();
  if (distance > Tolerance::SamePoint_)
  {
    EntityError report(Error::Incompatible_geometry, vp,
                       CharString::Sprintf("MeshString::Euler_Unslit:  Vertices to merge must have equivalent "
                                           "geometry - dist = %f!\n",
                                           distance));
    report.relatedEntities.Append(vn);
    report.coord = vp->Inquire_Point();
    ErrorLogger::LogError(report);
    *pending = Error::Incompatible_geometry;
  }
  MeshEdge* joint = nullptr;
  MeshFace* closing = nullptr;
  Error error = MeshLoop::Downcast(c->Inquire_Loop())->Euler_Make_EdgeAndFace(p, n, &joint, &closing);
  if (error == Error::No_errors)
    error = MeshEdge::Downcast(c->Inquire_NextInLoop()->Inquire_Edge())->Euler_Merge_Vertices(vp);
  if (error == Error::No_errors)
    error = MeshFace::Downcast(c->Inquire_Face())->Euler_Unslit(MeshEdge::Downcast(c->Inquire_Edge()));
  return error;
}

} // namespace

Error MeshSheet::Op_Reverse_Orientation()
{
  // A compressed sheet is reversed in expanded form and compressed again: its elements turn
  // with the faces, which the compressed form's records would not do by themselves.
  MeshSheetExpandedEdit edit(this);
  Error const expanded = edit.Begin();
  if (expanded != Error::No_errors)
    return expanded;
  Flush_CachedCMeshSheet();
  // A normal not computed yet (x above 1, the (2, 2, 2) of a new surface vertex) keeps that
  // mark. The faces (through their own reversal) turn their loops and planes.
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    if (surfaceVertices[i]->Inquire_Normal()[0] <= 1.0)
      surfaceVertices[i]->Reverse_Orientation();
  return edit.End(Sheet::Op_Reverse_Orientation());
}

Error MeshString::Op_Reverse_Orientation()
{
  Flush_CachedCMeshString();
  return String::Op_Reverse_Orientation();
}

Error MeshString::Euler_Slit(MeshCoedge* coedge, MeshString** string, MeshFace** face)
{
  *string = nullptr;
  *face = nullptr;
  EntityList<Edge> sorted;
  Inquire_SortedEdges(&sorted, nullptr);
  if (sorted.Size() == 0 || !coedge || coedge->Inquire_Edge()->Inquire_String() != this)
    return Error::Invalid_topology;
  MeshCoedge* const lastCoedge = String_Inquire_LastCoedge(sorted, coedge);
  MeshSheet* const sheet = coedge->Inquire_Face() ? MeshSheet::Downcast(coedge->Inquire_Face()->Inquire_Sheet()) : nullptr;
  if (!lastCoedge || !sheet)
    return Error::Invalid_topology;

  EntityList<MeshEdge> made;
  Error error = String_Slit_Edges(coedge, lastCoedge, &made, face);
  if (error != Error::No_errors)
    return error;

  if (coedge->Inquire_Orientation() != 0)
  {
    EntityList<MeshEdge> ordered;
    for (int i = made.Size() - 1; i >= 0; i--)
      ordered.Append(made[i]);
    made = ordered;
  }
  MeshModel* const model = MeshModel::Downcast((*face)->Inquire_Model());
  if (!model)
    return Error::Invalid_topology;
  error = MeshString::Op_Create(model, made, string);
  if (error != Error::No_errors)
    return error;
  if (Entity* const parent = Inquire_MeshParent())
    (*string)->Attach_MeshParent(parent);
  error = SplitEvent(this, *string).Broadcast();
  if (error != Error::No_errors)
    return error;
  Entity* const sheetParent = sheet->Inquire_MeshParent();
  EntityList<Face> sliver;
  sliver.Append(*face);
  Sheet* split = nullptr;
  error = sheet->Op_Split(&sliver, &split);
  if (error != Error::No_errors)
    return error;
  if (sheetParent && MeshSheet::Downcast(split))
    MeshSheet::Downcast(split)->Attach_MeshParent(sheetParent);
  // The sliver's coedges still share the surface vertices of the side they were cut from;
  // each fan along the new string, now in two sheets, gets its own.
  EntityList<SurfaceVertex> separated;
  error = (*string)->Split_SurfaceVerticesInSheet(nullptr, separated);
  if (error != Error::No_errors)
    return error;
  return Euler_Slit_Adjust_SurfaceVertices(coedge);
}

Error MeshString::Euler_Slit_Adjust_SurfaceVertices(MeshCoedge const* coedge)
{
  Coedge const* c = coedge;
  Coedge const* partner = c->Inquire_PrevInLoop()->Inquire_NextAroundEdge();
  Entity* parent = SurfaceVertex_Inquire_Parent(partner);
  SurfaceVertex_Assign_Parent(c, parent);
  int count = 0;
  Inquire_SortedEdges(nullptr, &count);
  for (int i = 1; i < count && c && partner; i++)
  {
    c = NextInString(c);
    partner = NextInString(partner);
    if (!c || !partner)
      break;
    parent = SurfaceVertex_Inquire_Parent(partner);
    SurfaceVertex_Assign_Parent(c, parent);
    SurfaceVertex_Assign_Parent(partner->Inquire_NextAroundEdge()->Inquire_NextInLoop(), parent);
  }
  if (c)
    SurfaceVertex_Assign_Parent(c->Inquire_NextInLoop(), parent);
  return Error::No_errors;
}

Error MeshString::Euler_Unslit(MeshCoedge* coedge)
{
  EntityList<Edge> sorted;
  Inquire_SortedEdges(&sorted, nullptr);
  if (sorted.Size() == 0 || !coedge)
    return Error::Invalid_topology;
  MeshCoedge* const lastCoedge = String_Inquire_LastCoedge(sorted, coedge);
  MeshFace* const sliver = MeshFace::Downcast(coedge->Inquire_Face());
  Coedge* const across = coedge->Inquire_PrevInLoop()->Inquire_NextAroundEdge();
  String const* const partner = coedge->Inquire_PrevInLoop()->Inquire_Edge()->Inquire_String();
  if (!lastCoedge || !sliver || !across || !across->Inquire_Face())
    return Error::Invalid_topology;
  Sheet* const s1 = sliver->Inquire_Sheet();
  Sheet* const s2 = across->Inquire_Face()->Inquire_Sheet();

  int partnerCount = 0;
  if (partner)
    partner->Inquire_SortedEdges(nullptr, &partnerCount);
  if (partnerCount != sorted.Size())
    return Unslit_Refuse("Strings to merge must have the same number of Edges!!!\n");
  int loops = 0;
  sliver->Inquire_Loops(nullptr, &loops);
  if (loops != 1)
    return Unslit_Refuse("Face must contain 1 Loop!!!\n");
  int coedges = 0;
  sliver->Inquire_FirstLoop()->Inquire_Coedges(nullptr, &coedges);
  if (coedges % 2 != 0)
    return Unslit_Refuse("Loop must have even number of Coedges!!!\n");

  Error pending;
  if (s1 != s2)
    pending = s2->Op_Merge(s1, &sorted);

  for (MeshCoedge* c = coedge; c != lastCoedge;)
  {
    MeshCoedge* const n = MeshCoedge::Downcast(c->Inquire_NextInLoop());
    Error const error = Unslit_Pair(c, &pending);
    if (error != Error::No_errors)
      return error;
    c = n;
  }
  Error const closed =
      MeshFace::Downcast(lastCoedge->Inquire_Face())->Euler_Unslit(MeshEdge::Downcast(lastCoedge->Inquire_Edge()));
  return closed != Error::No_errors ? closed : pending;
}

} // namespace RQ
