// ComplexTopologyInquirer: the conversions of one list of entities into another (sheets,
// strings, shells, regions, vertices and edges of lists; the bounding and connecting
// entities of a set of faces; the owning-class filters of a sheet).
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/object/EntitySet.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyParentInquirer.h"

namespace RQ
{

namespace
{

// Gathers, through one set, what `each` offers for every input entry; the set hands its
// members to `out` in order of first acceptance.
template<class T, class In, class Each>
void Gather(EntityList<In> const* in, EntityList<T>* out, Each each)
{
  // Repeats are dropped across the whole input, not just within one entry, because a single set
  // lives through the loop. Inputs [a, b] that offer {x, y} and {y, z} give x, y, z.
  EntitySet<T> set;
  for (int i = 0; i < in->Size(); i++)
    each((*in)[i], set);
  set.Clear(out);
}

// Visits the coedges of each face: the loops in ring order, singular loops skipped, each
// loop from its first coedge.
template<class Visit>
void Walk_Coedges(EntityList<Face> const* faces, Visit visit)
{
  // An edge shared by two listed faces is visited once for each of its coedges, so a visitor meets
  // it twice. The bounding and connecting queries below rely on that: they cancel or pair an edge
  // on its second visit.
  for (int f = 0; f < faces->Size(); f++)
  {
    EntityList<Coedge> coedges;
    (*faces)[f]->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      visit(coedges[i]);
  }
}

// Edges held by a String are treated apart in the queries below: the bounding ones keep them
// however often they are met, and the interior ones pass them over.
bool Is_StringEdge(Edge const* edge)
{
  return edge->Inquire_String() != nullptr;
}

// Drops, from the last entry to the first, every entry that `keep` refuses.
template<class T, class Keep>
void Filter(EntityList<T>* list, Keep keep)
{
  // Counting down matters because an unordered removal may move a tail entry into the freed slot.
  // Everything above i has been tested already, so nothing is skipped. The survivors do not keep
  // their order.
  for (int i = list->Size() - 1; i >= 0; i--)
    if (!keep((*list)[i]))
      list->RemoveUnordered(i);
}

} // namespace

Error ComplexTopologyInquirer::Faces_Inquire_Sheets(EntityList<Face> const* faces, EntityList<Sheet>* sheets)
{
  Gather(faces, sheets, [](Face* face, EntitySet<Sheet>& set) { set.Insert(face->Inquire_Sheet()); });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Edges_Inquire_Sheets(EntityList<Edge> const* edges, EntityList<Sheet>* sheets)
{
  Gather(edges, sheets, [](Edge* edge, EntitySet<Sheet>& set) {
    EntityList<Sheet> of;
    edge->Inquire_Sheets(&of, nullptr);
    set.Insert(of); // from its last entry to its first
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Edges_Inquire_Strings(EntityList<Edge> const* edges, EntityList<String>* strings)
{
  Gather(edges, strings, [](Edge* edge, EntitySet<String>& set) {
    // An edge outside any String yields null here and contributes nothing.
    if (String* const string = edge->Inquire_String())
      set.Insert(string);
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Sheets_Inquire_Strings(EntityList<Sheet> const* sheets, EntityList<String>* strings)
{
  Gather(sheets, strings, [](Sheet* sheet, EntitySet<String>& set) {
    EntityList<String> of;
    sheet->Inquire_Strings(&of, nullptr);
    set.Insert(of); // from its last entry to its first
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Sheets_Inquire_Shells(EntityList<Sheet> const* sheets, EntityList<Shell>* shells)
{
  Gather(sheets, shells, [](Sheet* sheet, EntitySet<Shell>& set) {
    // The front shell is offered before the back one, which fixes the output order. A side without
    // a shell is skipped, and a sheet with the same shell on both sides gives it once.
    for (bool front : {true, false})
      if (Shell* const shell = sheet->Inquire_Shell(front))
        set.Insert(shell);
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Sheets_Inquire_Regions(EntityList<Sheet> const* sheets, EntityList<Region>* regions)
{
  Gather(sheets, regions, [](Sheet* sheet, EntitySet<Region>& set) {
    // Reaches the regions through the two shells, and either link may be missing. A sheet with the
    // same region on both sides gives that region once.
    for (bool front : {true, false})
      if (Shell* const shell = sheet->Inquire_Shell(front))
        if (Region* const region = shell->Inquire_Region())
          set.Insert(region);
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Edges_Inquire_Vertices(EntityList<Edge> const* edges, EntityList<Vertex>* vertices)
{
  // A closed edge, whose start and end are the same vertex, gives that vertex once, since the set
  // refuses the second insertion.
  Gather(edges, vertices, [](Edge* edge, EntitySet<Vertex>& set) {
    set.Insert(edge->Inquire_StartVertex());
    set.Insert(edge->Inquire_EndVertex());
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_Vertices(EntityList<Face> const* faces, EntityList<Vertex>* vertices)
{
  Gather(faces, vertices, [](Face* face, EntitySet<Vertex>& set) {
    EntityList<Vertex> of;
    face->Inquire_Vertices(&of, nullptr);
    set.Insert(of); // from its last entry to its first
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Vertices_Inquire_Edges(EntityList<Vertex> const* vertices, EntityList<Edge>* edges)
{
  // An edge with both end vertices in the input is offered from each end but is listed once.
  Gather(vertices, edges, [](Vertex* vertex, EntitySet<Edge>& set) {
    EntityList<Edge> of;
    vertex->Inquire_OrientedEdges(&of, nullptr, nullptr);
    set.Insert(of); // from its last entry to its first
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_Edges(EntityList<Face> const* faces, EntityList<Edge>* edges)
{
  EntitySet<Edge> set;
  Walk_Coedges(faces, [&](Coedge* c) { set.Insert(c->Inquire_Edge()); });
  set.Clear(edges);
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_BoundingEdges(EntityList<Face> const* faces, EntityList<Edge>* edges)
{
  EntitySet<Edge> set;
  // Toggles each edge that is not in a String: an odd number of visits leaves it in the set, an
  // even number takes it out. Two faces sharing e insert it on the first visit and remove it on
  // the second, so only the outline of the patch remains. A String edge always takes the Insert
  // branch and so stays, listed once.
  Walk_Coedges(faces, [&](Coedge* c) {
    Edge* const edge = c->Inquire_Edge();
    if (!Is_StringEdge(edge) && set.Contains(edge))
      set.Remove(edge);
    else
      set.Insert(edge);
  });
  set.Clear(edges);
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_BoundingVertices(EntityList<Face> const* faces,
                                                              EntityList<Vertex>* vertices)
{
  // Works from the bounding edges, so a closed set of faces without String edges yields no edges
  // and therefore no vertices. The ends of String edges inside the patch count as bounding too.
  EntityList<Edge> edges;
  Faces_Inquire_BoundingEdges(faces, &edges);
  return Edges_Inquire_Vertices(&edges, vertices);
}

Error ComplexTopologyInquirer::Faces_Inquire_BoundingCoedges(EntityList<Face> const* faces,
                                                             EntityList<Coedge>* coedges)
{
  EntitySet<Coedge> set;
  Walk_Coedges(faces, [&](Coedge* c) {
    // Same cancelling as for bounding edges, but a coedge is matched through its neighbour around
    // the edge. With coedges a and b on one edge, a is inserted; at b the partner a is found and
    // removed, and b is not inserted. If the face of b is not listed, a stays and shows which side
    // bounds the patch.
    Coedge* const partner = c->Inquire_NextAroundEdge();
    if (!Is_StringEdge(c->Inquire_Edge()) && set.Contains(partner))
      set.Remove(partner);
    else
      set.Insert(c);
  });
  set.Clear(coedges);
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorEdges(EntityList<Face> const* faces,
                                                                          EntityList<Edge>* edges)
{
  // The list is emptied by hand because entries are appended to it during the walk rather than
  // handed over by the set at the end.
  edges->Clear();
  EntitySet<Edge> set;
  Walk_Coedges(faces, [&](Coedge* c) {
    Edge* const edge = c->Inquire_Edge();
    if (Is_StringEdge(edge))
      return;
    if (set.Contains(edge))
    {
      // The second visit reports the edge and forgets it. Edges still in the set after the walk
      // were met without a partner, so they lie on the outline and are dropped with the set.
      set.Remove(edge);
      edges->Append(edge);
    }
    else
      set.Insert(edge);
  });
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorVertices(EntityList<Face> const* faces,
                                                                             EntityList<Vertex>* vertices)
{
  // Starts from all vertices of the faces and subtracts twice: first those on a sheet boundary,
  // then those on the bounding edges. For a 2 by 2 grid of faces with 9 vertices, the 8 on the
  // outline go and the centre one remains, provided it is not on a sheet boundary. Both steps
  // remove unordered, so the order of the result means nothing.
  Faces_Inquire_Vertices(faces, vertices);
  Filter(vertices, [](Vertex* v) { return !v->Inquire_SheetBoundary(); });
  EntityList<Vertex> bounding;
  Faces_Inquire_BoundingVertices(faces, &bounding);
  EntityList_RemoveUnordered_Private(vertices->Upcast_NonConst<Entity>(), bounding.Upcast_Const<Entity>());
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Sheet_Inquire_EdgesConnectingSheet(Sheet const* sheet, Sheet const* other,
                                                                  EntityList<Edge>* edges)
{
  edges->Clear();
  EntityList<Edge> own;
  sheet->Inquire_Edges(&own, nullptr);
  for (int i = 0; i < own.Size(); i++)
  {
    // Edges outside any String are passed over before their sheets are asked for, so they are
    // never reported as connecting.
    if (!Is_StringEdge(own[i]))
      continue;
    EntityList<Sheet> sheets;
    own[i]->Inquire_Sheets(&sheets, nullptr);
    // The edge is appended for each entry that equals other; no set removes repeats here.
    for (int j = 0; j < sheets.Size(); j++)
      if (sheets[j] == other)
        edges->Append(own[i]);
  }
  return Error::No_errors;
}

void ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(Sheet const* sheet, ClassID const& id,
                                                                            EntityList<Vertex>* vertices)
{
  sheet->Inquire_Vertices(vertices, nullptr);
  // A vertex carries the class id of its owner itself, so the filter compares the field directly.
  // For edges, below, the class has to be looked up through the owning topology.
  Filter(vertices, [&](Vertex* v) { return v->v_owner_classid_ == id; });
}

void ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(Sheet const* sheet, ClassID const& id,
                                                                         EntityList<Edge>* edges)
{
  sheet->Inquire_Edges(edges, nullptr);
  Filter(edges, [&](Edge* e) {
    return TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(e->Inquire_OwningTopology()) == id;
  });
}

} // namespace RQ
