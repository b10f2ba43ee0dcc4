// Face: gluing two faces bounded by the same edges, ungluing listed faces from the faces
// around them, and tidying a face of edges used twice by one loop and bare singular loops.
#include "rq/topology/Face.h"

#include "rq/base/CharString.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

Error Face::Op_Glue(Face* other_face, Coedge const* face_coedge, Coedge const* other_coedge)
{
  int mine = 0;
  int theirs = 0;
  Inquire_Loops(nullptr, &mine);
  other_face->Inquire_Loops(nullptr, &theirs);
  if (mine != 1 || theirs != 1)
  {
    ErrorLogger::LogError(CharString("Faces must have 1 loop each in Face::Op_Glue!!\n"));
    return Error::Invalid_topology;
  }
  // This face's cursor runs forwards, the other one backwards: at every step both start
  // at the same vertex and the other's predecessor runs along the same edge.
  Coedge const* a = face_coedge;
  Coedge const* b = other_coedge;
  bool match = a && b;
  while (match)
  {
    match = a->Inquire_StartVertex() == b->Inquire_StartVertex();
    b = b->lc_prev_p_;
    match = match && a->ce_p_ == b->ce_p_;
    a = a->lc_next_p_;
    if (a == face_coedge)
    {
      match = match && b == other_coedge;
      break;
    }
  }
  if (!match)
  {
    ErrorLogger::LogError(CharString("Loops do not match in Face::Op_Glue!!\n"));
    return Error::Invalid_topology;
  }
  Error const merged = MergeEvent(this, other_face).Broadcast();
  if (merged != Error::No_errors)
    return merged;
  return other_face->Op_Kill();
}

namespace
{

// Drops every entry of `list` (and of the parallel `bytes`, when given) that `keep`
// refuses, walking from the end and moving the last entry into each gap. True when
// something was dropped.
template<class T, class Keep>
bool Drop_Unkept(EntityList<T>& list, Array<unsigned char>* bytes, Keep keep)
{
  bool dropped = false;
  for (int i = list.Size() - 1; i >= 0; i--)
  {
    if (keep(list[i]))
      continue;
    dropped = true;
    if (bytes)
      bytes->RemoveUnordered(i);
    list.RemoveUnordered(i);
  }
  return dropped;
}

} // namespace

Error Face::Op_Unglue(EntityList<Face> const* faces, EntityList<Edge>* new_edges, EntityList<Vertex>* new_vertices,
                      EntityList<Sheet>* new_sheets)
{
  EntitySet<Face> listed(*faces);
  EntitySet<Edge> kept;
  new_edges->Clear();
  new_vertices->Clear();
  new_sheets->Clear();
  for (int f = 0; f < faces->Size(); f++)
  {
    EntityList<Edge> edges;
    (*faces)[f]->Inquire_Edges(&edges, nullptr);
    for (int i = 0; i < edges.Size(); i++)
    {
      EntityList<Coedge> coedges;
      edges[i]->Inquire_Coedges(&coedges, nullptr);
      bool const dropped = Drop_Unkept(coedges, nullptr,
                                       [&](Coedge* c) { return listed.Contains(c->Inquire_Face()); });
      if (!coedges.Size() || !dropped)
      {
        kept.Insert(edges[i]);
        continue;
      }
      // Shared with unlisted faces: the listed faces' uses move to an edge of their own.
      Edge* made = nullptr;
      Sheet* sheet = nullptr;
      Error const status = edges[i]->Op_Unglue(&coedges, &made, &sheet);
      if (status != Error::No_errors)
        return status;
      new_edges->Append(made);
      kept.Insert(made);
      if (sheet)
        new_sheets->Append(sheet);
    }
  }
  for (int f = 0; f < faces->Size(); f++)
  {
    EntityList<Vertex> vertices;
    (*faces)[f]->Inquire_Vertices(&vertices, nullptr);
    for (int i = 0; i < vertices.Size(); i++)
    {
      EntityList<Edge> edges;
      Array<unsigned char> senses;
      vertices[i]->Inquire_OrientedEdges(&edges, &senses, nullptr);
      EntityList<Loop> loops;
      vertices[i]->Inquire_SingularLoops(&loops, nullptr);
      bool const edgeDropped = Drop_Unkept(edges, &senses, [&](Edge* e) { return kept.Contains(e); });
      bool const loopDropped =
        Drop_Unkept(loops, nullptr, [&](Loop* l) { return listed.Contains(l->Inquire_Face()); });
      if ((edges.Size() && edgeDropped) || (loops.Size() && loopDropped))
      {
        Vertex* made = nullptr;
        Error const status = vertices[i]->Op_Unglue(&edges, &senses, &loops, &made);
        if (status != Error::No_errors)
          return status;
        new_vertices->Append(made);
      }
    }
  }
  return Error::No_errors;
}

Error Face::Op_Regularize(bool* changed)
{
  if (changed)
    *changed = false;
  bool touched = false;
  Error result;
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size() && result == Error::No_errors; i++)
  {
    if (!edges[i]->Euler_Inquire_Kill_AndMakeLoop_Candidate(true))
      continue;
    Loop* made = nullptr;
    result = edges[i]->Euler_Kill_AndMakeLoop(true, &made);
    touched = true;
  }
  if (result == Error::No_errors)
  {
    EntityList<Loop> loops;
    Inquire_Loops(&loops, nullptr);
    for (int i = 0; i < loops.Size() && result == Error::No_errors; i++)
    {
      if (!loops[i]->Inquire_Singular())
        continue;
      Vertex* const vertex = loops[i]->Inquire_FirstVertex();
      if (vertex && vertex->Euler_Inquire_Loop_Kill_Candidate())
      {
        result = loops[i]->Op_Kill();
        if (result == Error::No_errors)
          result = vertex->Op_Kill();
        touched = true;
      }
      else if (loops[i]->Is_CurvedTopology())
        result = loops[i]->Op_Kill();
    }
  }
  if (changed)
    *changed = touched;
  return result;
}

} // namespace RQ
