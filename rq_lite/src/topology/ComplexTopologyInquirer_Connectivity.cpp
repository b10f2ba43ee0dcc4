// ComplexTopologyInquirer: the connectivity and separation queries: the faces reached from
// a face without crossing given edges, where listed faces or edges border the rest of
// their sheet or string, the regions and shells across the sheets of a region or shell,
// and the sheets, strings, vertices and regions connected to a vertex.
#include "rq/topology/ComplexTopologyInquirer.h"

#include "rq/object/EntitySet.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"

namespace RQ
{

namespace
{

// True when some face of `faces` belongs to `sheet` and is not held by `listed`.
bool Touches_UnlistedFace(EntityList<Face> const& faces, Sheet const* sheet, EntitySet<Topology> const& listed)
{
  // Both conditions matter: at an edge or vertex shared by several sheets, a face of another sheet
  // must not count as the unlisted rest of this one.
  for (int i = 0; i < faces.Size(); i++)
    if (faces[i]->Inquire_Sheet() == sheet && !listed.Contains(faces[i]))
      return true;
  return false;
}

// The distinct entities across the oriented sheets: for a sheet used by its back side
// (sense 0) the one `across` gives for its back shell, else for its front shell.
template<class T, class Across>
void Gather_Across(EntityList<Sheet> const& sheets, Array<unsigned char> const& senses, T const* self,
                   Across across, EntityList<T>* out)
{
  // The set makes each result appear once even when several sheets lead to it. The starting entity
  // is left out because a sheet can have it on both sides.
  EntitySet<T> gathered;
  for (int i = 0; i < sheets.Size(); i++)
  {
    Shell const* const shell = sheets[i]->Inquire_Shell(senses[i] == 1);
    T const* const other = shell ? across(shell) : nullptr;
    if (other && other != self)
      gathered.Insert(other);
  }
  gathered.Clear(out);
}

// Inserts the new entries into a set made from `out` and hands the set back to `out`:
// the earlier entries first, then the new ones, each group in reverse order.
template<class T>
void Merge_Into(EntityList<T>& out, EntityList<T> const& more)
{
  EntitySet<T> merged(out);
  merged.Insert(more);
  merged.Clear(&out);
}

} // namespace

// Spreads from face to face over all edges not in bounding_edges; a null list bounds nothing. In a
// strip A, B, C with the edge between B and C bounding, starting at A gives A and B. A face behind
// a bounding edge is still found if another route leads to it.
Error ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces(Face const* face, EntityList<Edge> const* bounding_edges,
                                                             EntityList<Face>* faces)
{
  faces->Clear();
  EntitySet<Edge> bounding;
  EntitySet<Face> gathered;
  // A zero marker is treated as a set that cannot be used, so the search gives up with an empty
  // list.
  if (bounding.Inquire_Marker() == 0 || gathered.Inquire_Marker() == 0)
    return Error::General_unknown;
  if (bounding_edges)
    bounding.Insert(*bounding_edges);
  gathered.Insert(face);
  faces->Append(const_cast<Face*>(face));
  EntityList<Coedge> coedges;
  // The result list is also the work queue. It grows inside the loop, so its size must be read
  // again on each pass, and the set lets a face in only once, which makes the search end.
  for (int i = 0; i < faces->Size(); i++)
  {
    (*faces)[i]->Inquire_Coedges(&coedges, nullptr);
    for (int j = 0; j < coedges.Size(); j++)
    {
      Coedge const* const c = coedges[j];
      if (bounding.Contains(c->Inquire_Edge()))
        continue;
      // The whole ring is visited, so at a non-manifold edge every face around it is reached. On a
      // lamina edge the ring returns to c at once and nothing is added.
      for (Coedge const* o = c->Inquire_NextAroundEdge(); o && o != c; o = o->Inquire_NextAroundEdge())
      {
        Face* const g = o->Inquire_Face();
        if (g && gathered.Insert(g))
          faces->Append(g);
      }
    }
  }
  return Error::No_errors;
}

// Finds where the listed faces border other faces of the same sheet. In a strip F, G, H with only
// F listed, the edge between F and G is reported along with its ends, while F's outer border is
// not, since no unlisted face of the sheet lies there.
Error ComplexTopologyInquirer::Sheet_Inquire_FaceSeparatingEdgesAndVertices(Sheet const* sheet,
                                                                            EntityList<Face> const* faces,
                                                                            EntityList<Edge>* edges,
                                                                            EntityList<Vertex>* vertices)
{
  edges->Clear();
  vertices->Clear();
  // One set serves three purposes: the listed faces, the edges already judged and the vertices
  // already settled. All listed faces go in before the main loop, otherwise a listed face not yet
  // reached would look unlisted.
  EntitySet<Topology> held;
  for (int i = 0; i < faces->Size(); i++)
    held.Insert((*faces)[i]);
  EntityList<Coedge> coedges;
  EntityList<Face> around;
  for (int i = 0; i < faces->Size(); i++)
  {
    (*faces)[i]->Inquire_Coedges(&coedges, nullptr);
    for (int j = 0; j < coedges.Size(); j++)
    {
      Coedge const* const c = coedges[j];
      Edge* const e = c->Inquire_Edge();
      if (held.Insert(e))
      {
        bool separates = false;
        // An edge owned by a sheet has just one other coedge to look at, and its face is in the
        // same sheet, so no sheet test is needed. Other edges can carry faces of several sheets
        // and have all of them checked.
        if (e->Inquire_OwningTopologyDimension() == 2)
          separates = !held.Contains(c->Inquire_NextAroundEdge()->Inquire_Face());
        else
        {
          e->Inquire_Faces(&around, nullptr);
          separates = Touches_UnlistedFace(around, sheet, held);
        }
        if (separates)
        {
          edges->Append(e);
          for (Vertex* const end : {e->Inquire_StartVertex(), e->Inquire_EndVertex()})
            if (held.Insert(end))
              vertices->Append(end);
        }
      }
      // Start vertices are enough here, because going round a loop each vertex is the start of
      // some coedge.
      Vertex* const v = c->Inquire_StartVertex();
      // This catches places where listed and unlisted faces meet at a vertex without sharing an
      // edge. A vertex that is not an independent boundary is deliberately not marked as held, so
      // a separating edge met later can still add it as one of its ends.
      if (!held.Contains(v) && v->Inquire_IndependentBoundary())
      {
        held.Insert(v);
        v->Inquire_Faces(&around, nullptr);
        if (Touches_UnlistedFace(around, sheet, held))
          vertices->Append(v);
      }
    }
  }
  return Error::No_errors;
}

// Reports the vertices where a listed edge meets an unlisted edge of the same string. For a string
// e1, e2, e3 with e1 and e2 listed, that is the vertex between e2 and e3.
Error ComplexTopologyInquirer::String_Inquire_EdgeSeparatingVertices(String const* string,
                                                                     EntityList<Edge> const* edges,
                                                                     EntityList<Vertex>* vertices)
{
  vertices->Clear();
  EntitySet<Topology> held;
  // All listed edges are entered first, so that one coming later in the list is not mistaken for
  // an unlisted neighbour.
  for (int i = 0; i < edges->Size(); i++)
    held.Insert((*edges)[i]);
  EntityList<Edge> at;
  for (int i = 0; i < edges->Size(); i++)
    for (Vertex* const v : {(*edges)[i]->Inquire_StartVertex(), (*edges)[i]->Inquire_EndVertex()})
    {
      // A vertex shared by two listed edges, or by both ends of a closed edge, is examined only
      // once.
      if (!held.Insert(v))
        continue;
      v->Inquire_OrientedEdges(&at, nullptr, nullptr);
      for (int j = 0; j < at.Size(); j++)
        if (at[j]->Inquire_String() == string && !held.Contains(at[j]))
        {
          vertices->Append(v);
          break;
        }
    }
  return Error::No_errors;
}

// A region with a sheet that has it on both sides does not become its own neighbour, because
// Gather_Across skips the starting region.
Error ComplexTopologyInquirer::Region_Inquire_NeighborRegions(Region const* region, EntityList<Region>* regions)
{
  regions->Clear();
  EntityList<Sheet> sheets;
  Array<unsigned char> senses;
  region->Inquire_OrientedSheets(&sheets, &senses, nullptr);
  Gather_Across<Region>(sheets, senses, region, [](Shell const* s) { return s->Inquire_Region(); }, regions);
  return Error::No_errors;
}

// Extends the given list in place until no new neighbour turns up. Starting with A in a chain A,
// B, C, the first pass adds B, the second adds C and the third adds nothing. On an error the list
// keeps what was added so far.
Error ComplexTopologyInquirer::Regions_Inquire_NeighborRegions_Recursive(EntityList<Region>& regions)
{
  EntitySet<Region> held;
  if (held.Inquire_Marker() == 0)
    return Error::General_unknown;
  held.Insert(regions);
  EntityList<Region> neighbours;
  for (int i = 0; i < regions.Size(); i++)
  {
    Error const status = Region_Inquire_NeighborRegions(regions[i], &neighbours);
    if (status != Error::No_errors)
      return status;
    for (int j = 0; j < neighbours.Size(); j++)
      if (held.Insert(neighbours[j]))
        regions.Append(neighbours[j]);
  }
  return Error::No_errors;
}

Error ComplexTopologyInquirer::Shell_Inquire_NeighborShells(Shell const* shell, EntityList<Shell>* shells)
{
  shells->Clear();
  EntityList<Sheet> sheets;
  Array<unsigned char> senses;
  shell->Inquire_OrientedSheets(&sheets, &senses, nullptr);
  // The shell on the far side is itself the answer here, so across returns it unchanged.
  Gather_Across<Shell>(sheets, senses, shell, [](Shell const* s) { return s; }, shells);
  return Error::No_errors;
}

// Gathers the connected piece around a vertex: sheets and strings at a vertex contribute their
// vertices, which are searched in turn. The vertices come out in the order found, with the given
// one first.
Error ComplexTopologyInquirer::Vertex_Inquire_ConnectedTopology(Vertex const* vertex, EntityList<Sheet>& sheets,
                                                                EntityList<String>& strings,
                                                                EntityList<Vertex>& vertices)
{
  sheets.Clear();
  strings.Clear();
  vertices.Clear();
  EntitySet<Sheet> sheet_set;
  EntitySet<String> string_set;
  EntitySet<Vertex> vertex_set;
  if (sheet_set.Inquire_Marker() == 0 || string_set.Inquire_Marker() == 0 || vertex_set.Inquire_Marker() == 0)
    return Error::General_unknown;
  vertex_set.Insert(vertex);
  vertices.Append(const_cast<Vertex*>(vertex));
  EntityList<Sheet> at_sheets;
  EntityList<String> at_strings;
  EntityList<Vertex> more;
  auto take = [&](EntityList<Vertex> const& found) {
    for (int k = 0; k < found.Size(); k++)
      if (vertex_set.Insert(found[k]))
        vertices.Append(found[k]);
  };
  // The vertex list is the queue and grows through take. Each sheet or string is expanded only the
  // first time it is met, and each vertex is appended once, so the loop ends.
  for (int i = 0; i < vertices.Size(); i++)
  {
    Vertex const* const w = vertices[i];
    w->Inquire_Sheets(&at_sheets, nullptr);
    for (int j = 0; j < at_sheets.Size(); j++)
      if (sheet_set.Insert(at_sheets[j]))
      {
        at_sheets[j]->Inquire_Vertices(&more, nullptr);
        take(more);
      }
    w->Inquire_OrientedStrings(&at_strings, nullptr, nullptr);
    for (int j = 0; j < at_strings.Size(); j++)
      if (string_set.Insert(at_strings[j]))
      {
        at_strings[j]->Inquire_Vertices(&more, nullptr);
        take(more);
      }
  }
  sheet_set.Clear(&sheets);
  string_set.Clear(&strings);
  return Error::No_errors;
}

// Adds to the connected piece the pieces that merely share a region with it. A cavity floating
// inside a block has no vertex in common with the outer sheets, but its shell belongs to the same
// region and leads to it.
Error ComplexTopologyInquirer::Vertex_Inquire_RegionConnectedTopology(Vertex const* vertex,
                                                                      EntityList<Region>& regions,
                                                                      EntityList<Sheet>& sheets,
                                                                      EntityList<String>& strings,
                                                                      EntityList<Vertex>& vertices)
{
  regions.Clear();
  Error const first = Vertex_Inquire_ConnectedTopology(vertex, sheets, strings, vertices);
  if (first != Error::No_errors)
    return first;
  EntitySet<Vertex> vertex_set(vertices);
  Sheets_Inquire_Regions(&sheets, &regions);
  EntityList<Shell> shells;
  Sheets_Inquire_Shells(&sheets, &shells);
  EntitySet<Shell> shell_set(shells);
  // The regions are fully grown before their shells are visited, and the loop below does not add
  // to them.
  Error const grown = Regions_Inquire_NeighborRegions_Recursive(regions);
  if (grown != Error::No_errors)
    return grown;
  EntityList<Shell> region_shells;
  EntityList<Vertex> face_vertices;
  EntityList<Sheet> part_sheets;
  EntityList<String> part_strings;
  EntityList<Vertex> part_vertices;
  for (int i = 0; i < regions.Size(); i++)
  {
    regions[i]->Inquire_Shells(&region_shells, nullptr);
    for (int j = 0; j < region_shells.Size(); j++)
    {
      // Holds only the shells of the first piece. Pieces added later are recognised through
      // vertex_set, which is why their vertices are inserted below.
      if (shell_set.Contains(region_shells[j]))
        continue;
      unsigned char side = 0;
      Face const* const face = region_shells[j]->Inquire_AnyOrientedFace(&side);
      // A shell without an oriented face, or with a face that has no vertices, offers no vertex to
      // start from and adds nothing.
      if (!face)
        continue;
      face->Inquire_Vertices(&face_vertices, nullptr);
      if (face_vertices.Size() == 0 || vertex_set.Contains(face_vertices[0]))
        continue;
      Error const part = Vertex_Inquire_ConnectedTopology(face_vertices[0], part_sheets, part_strings, part_vertices);
      if (part != Error::No_errors)
        return part;
      Merge_Into(sheets, part_sheets);
      Merge_Into(strings, part_strings);
      for (int k = 0; k < part_vertices.Size(); k++)
        vertex_set.Insert(part_vertices[k]);
    }
  }
  // The list is refilled from the set, so the given vertex need not come first any more.
  vertex_set.Clear(&vertices);
  return Error::No_errors;
}

} // namespace RQ
