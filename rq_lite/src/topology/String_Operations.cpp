// String: the shells and regions of a string, its neighbours along a sheet boundary, the
// operations on its vertices (interior and boundary vertices, mergeability), its
// orientation and the merging of its edges into as few as possible.
#include "rq/topology/String.h"

#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"
#include "TopologyLists.h"

namespace RQ
{

namespace
{

// The distinct entities that `pick` gives for each side (front, then back) of each sheet.
template<class T, class Pick>
EntityList<T> Of_Sides(EntityList<Sheet> const& sheets, Pick pick)
{
  // The set spans all sheets and both sides, so an entity met again is dropped and the order is
  // that of first meeting. A sheet with the same region on both sides lists that region once. The
  // shell given to pick may be null, and so may its answer.
  EntitySet<T> seen;
  EntityList<T> found;
  for (int i = 0; i < sheets.Size(); i++)
    for (bool front : {true, false})
    {
      T* const entity = pick(sheets[i]->Inquire_Shell(front));
      if (entity && seen.Insert(entity))
        found.Append(entity);
    }
  return found;
}

// A missing vertex counts as not independent, so it does not stop the coedge walks below.
bool Independent(Vertex const* vertex)
{
  return vertex && vertex->Inquire_IndependentBoundary();
}

} // namespace

void String::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  TopologyLists::Hand_Out(Of_Sides<Shell>(sheets, [](Shell* shell) { return shell; }), shells, count);
}

// A side without a shell yields no region, and a shell without a region is dropped by Of_Sides.
void String::Inquire_Regions(EntityList<Region>* regions, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  TopologyLists::Hand_Out(
    Of_Sides<Region>(sheets, [](Shell* shell) { return shell ? shell->Inquire_Region() : nullptr; }), regions,
    count);
}

// The string ends at an independent boundary vertex, whatever lies beyond it. Elsewhere the next
// coedge on the sheet boundary counts only if it has the same orientation as this one; otherwise
// the result is null. The number in passed is required by the call and not used.
Coedge* String::Coedge_Inquire_NextInString(Coedge const* coedge)
{
  if (Independent(coedge->Inquire_EndVertex()))
    return nullptr;
  int passed = 0;
  Coedge* const next = ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(coedge, &passed);
  return next && next->Inquire_Orientation() == coedge->Inquire_Orientation() ? next : nullptr;
}

// Mirror of Coedge_Inquire_NextInString: it tests the start vertex and steps backwards.
Coedge* String::Coedge_Inquire_PrevInString(Coedge const* coedge)
{
  if (Independent(coedge->Inquire_StartVertex()))
    return nullptr;
  int passed = 0;
  Coedge* const prev = ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(coedge, &passed);
  return prev && prev->Inquire_Orientation() == coedge->Inquire_Orientation() ? prev : nullptr;
}

bool String::Inquire_LinearEdges_() const
{
  return true;
}

// A string has nothing to regularize, so this reports no change; changed may be null.
Error String::Op_Regularize(bool* changed)
{
  if (changed)
    *changed = false;
  return Error::No_errors;
}

// A failed notification does not stop the transfer: every listed vertex gets this string as owner.
// The string's own event comes last, once all owners are set, and its error takes precedence over
// the last vertex error.
Error String::Op_Transfer_Vertices(EntityList<Vertex>& vertices)
{
  Error vertexResult;
  for (int i = 0; i < vertices.Size(); i++)
  {
    vertices[i]->Low_Assign_OwningTopology(this);
    Error const changed = ChangeEvent(vertices[i]).Broadcast();
    if (changed != Error::No_errors)
      vertexResult = changed;
  }
  Error const changed = ChangeEvent(this).Broadcast();
  return changed != Error::No_errors ? changed : vertexResult;
}

// Leaves in the list the string-owned vertices whose freshly computed owner is no longer this
// string, and clears their independent boundary mark. Any previous content of the list is lost.
// The first failure ends the loop, with later vertices not yet handled.
Error String::Op_Assign_BoundaryVertices(EntityList<Vertex>& vertices) const
{
  vertices.Clear();
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, String::Static_ClassID(), &vertices);
  // Going from the end means that an entry moved into slot i by the removal has already been
  // tested.
  for (int i = vertices.Size() - 1; i >= 0; i--)
  {
    Topology* owner = nullptr;
    vertices[i]->Low_Compute_OwningTopology(&owner, true);
    if (owner == this)
      vertices.RemoveUnordered(i);
  }
  for (int i = 0; i < vertices.Size(); i++)
  {
    Error const assigned = vertices[i]->Assign_IndependentBoundary(false);
    if (assigned != Error::No_errors)
      return assigned;
  }
  return Error::No_errors;
}

// Keeps those connecting vertices where exactly two string edges meet with different senses, so
// that the two can run on as one chain. Two edges with senses 1 and 0 qualify; senses 1 and 1, or
// three edges, do not. One such vertex is enough for mergeable, which stays false on an error.
Error String::Op_Inquire_Mergeable(String const* other, bool* mergeable, EntityList<Vertex>* vertices) const
{
  *mergeable = false;
  vertices->Clear();
  Error const found = ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(this, other, vertices);
  if (found != Error::No_errors)
    return found;
  for (int i = vertices->Size() - 1; i >= 0; i--)
  {
    EntityList<Edge> edges;
    Array<unsigned char> senses;
    (*vertices)[i]->Inquire_OrientedStringEdges(&edges, &senses, nullptr);
    // The size test must come first, as it guards the reads of senses[0] and senses[1].
    if (edges.Size() != 2 || senses[0] == senses[1])
      vertices->RemoveUnordered(i);
  }
  *mergeable = vertices->Size() > 0;
  return Error::No_errors;
}

// The change event is sent even if an edge failed to reverse, and its error is preferred to the
// edge error.
Error String::Op_Reverse_Orientation()
{
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  Error const reversed = TopologyLists::Each_LastFailure(edges, &Edge::Op_Reverse_Orientation);
  Error const changed = ChangeEvent(this).Broadcast();
  return changed != Error::No_errors ? changed : reversed;
}

// Reverses only the edges found to run against the others. The count is set before the reversal,
// so it tells how many were found, not how many succeeded.
Error String::Op_OrientRelatively_Edges(int* count)
{
  *count = 0;
  EntityList<Edge> against;
  Error const found = ComplexTopologyInquirer::String_Inquire_InconsistentlyOrientedEdges(this, &against);
  if (found != Error::No_errors)
    return found;
  *count = against.Size();
  return TopologyLists::Each_LastFailure(against, &Edge::Op_Reverse_Orientation);
}

Error String::Maximize_Edges()
{
  if (!Inquire_LinearEdges_())
  {
    ErrorLogger::LogError(CharString::Sprintf("String::Maximize_Edges:  %s!\n",
                                              Error(Error::Nonlinear_mesh).ToCharString().ConstData()));
    return Error::Nonlinear_mesh;
  }
  EntityList<Vertex> vertices;
  // The vertices are gathered once, before any merge. Each is tested as a candidate only when its
  // turn comes, so the test sees the effect of earlier merges.
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, String::Static_ClassID(), &vertices);
  bool merged = false;
  for (int i = 0; i < vertices.Size(); i++)
  {
    if (!vertices[i]->Euler_Inquire_Merge_Edges_Candidate())
      continue;
    Error const status = vertices[i]->Euler_Merge_Edges(vertices[i]->Inquire_AnyEdge());
    if (status != Error::No_errors)
      return status;
    merged = true;
  }
  // Without a merge the string is unchanged, so no event is sent and the cached extent box stays
  // valid.
  if (!merged)
    return Error::No_errors;
  Error const changed = ChangeEvent(this).Broadcast();
  if (changed == Error::No_errors)
    Reset_ExtentBox();
  return changed;
}

} // namespace RQ
