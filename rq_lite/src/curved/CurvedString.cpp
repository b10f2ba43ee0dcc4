// CurvedString: creation from edges, the curves and length of the chain, separation at
// sharp vertices, merging at smooth common vertices, integrity check, record and copy.
#include "rq/curved/CurvedString.h"

#include <vector>

#include "SmoothMerging.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/TemporaryString.h"

namespace RQ
{

// Builds strings from curved edges and reshapes them by the bending angle at their vertices. A
// vertex inside a string is owned by the string, while a corner is an independent boundary that
// owns itself; creation, separation and merging all work by moving vertices between these two
// states. The angle comes from one shared helper that reports 180 degrees on failure, so a
// doubtful vertex is treated as sharp. Operations that may destroy strings clean the caller's
// lists before they return.
RQ_DEFINE_CLASSID(CurvedString, String)

namespace
{

// The bending angle at a vertex with exactly two string-edge ends (3074 otherwise); 180
// whenever it cannot be computed, so that such a vertex counts as sharp.
Error Vertex_BendingAngle(Vertex const* vertex, double* angle)
{
  *angle = 180.0;
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  vertex->Inquire_OrientedStringEdges(&edges, &senses, nullptr);
  // An open end has one edge end and a branching vertex three or more; in both cases there is no
  // single pair to measure, and the angle stays 180.
  if (edges.Size() != 2)
    return Error::Invalid_topology;
  Error const error = edges[0]->Compute_VertexBendingAngle(senses[0], edges[1], senses[1], angle);
  // The computation may have written to the angle before it failed, so the 180 is set again.
  if (error != Error::No_errors)
    *angle = 180.0;
  return error;
}

// The vertex where an edge ends (a closed edge ends where it starts).
Vertex* End_Vertex(Edge const* edge)
{
  return edge->Inquire_EndVertex() ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
}

// Drops the entries that name no string of the model any more, keeping the order of the
// others.
void Drop_DeadStrings(Model const* model, EntityList<CurvedString>& strings)
{
  // Without a model this list stays empty, and then every entry is dropped.
  EntityList<String> living;
  if (model)
    model->Inquire_Strings(&living, nullptr);
  EntitySet<String> alive;
  alive.Insert(living);
  // Going backwards keeps the indices still to be visited valid, because Remove shifts the later
  // entries.
  for (int i = strings.Size() - 1; i >= 0; i--)
    if (!alive.Contains(strings[i]))
      strings.Remove(i);
}

// The verdict on the common vertices of two mergeable strings: the sharp ones (bending
// above `angle`), whether any is smooth, and whether the pair must not be merged at all.
struct CommonVertices
{
  EntityList<Vertex> sharp;
  bool smooth = false;
  // Once set, the classification stops, so `sharp` and `smooth` then cover only the vertices seen
  // before the refusal.
  bool refused = false;
};

CommonVertices Classify_CommonVertices(EntityList<Vertex> const& common, double angle, Error* result)
{
  CommonVertices verdict;
  for (int i = 0; i < common.Size() && !verdict.refused; i++)
  {
    EntityList<Edge> edges;
    Array<unsigned char> senses;
    common[i]->Inquire_OrientedStringEdges(&edges, &senses, nullptr);
    // The two strings must meet here with one edge end each. Another count means the vertex is not
    // a plain joint, and the pair is refused.
    if (edges.Size() != 2)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  String_Inquire_GeometricallyMergeable:  Expected %d oriented String Edges - got %d!\n", 2,
        edges.Size()));
      *result = Error::Invalid_topology;
      verdict.refused = true;
      continue;
    }
    // Equal senses mean that the two edges do not run through the vertex in opposing roles, as a
    // joint requires.
    if (senses[0] == senses[1])
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  String_Inquire_GeometricallyMergeable:  Expected %d "
                                                "oriented String Edges with opposing orientations!\n",
                                                2));
      *result = Error::Invalid_topology;
      verdict.refused = true;
      continue;
    }
    double bending = 180.0;
    Error const computed = Vertex_BendingAngle(common[i], &bending);
    if (computed != Error::No_errors)
    {
      *result = computed;
      verdict.refused = true;
      continue;
    }
    // The limit itself is smooth: with an angle of 10, a bend of 10 sets `smooth` and a bend of
    // 10.5 goes to `sharp`.
    if (bending > angle)
      verdict.sharp.Append(common[i]);
    else
      verdict.smooth = true;
  }
  return verdict;
}

// The steps of Merge_AtCommonVertices over the held strings; a failure goes to *result and
// the step goes on with the next string or pair.

// Smooth corners inside a string become interior vertices again. A failed inquiry
// transfers nothing: its list may name vertices it did not examine. True when a string
// had smooth corners.
bool Make_SmoothCornersInterior(std::vector<EntityReference<CurvedString>>& held, double angle, Error* result)
{
  bool changed = false;
  for (EntityReference<CurvedString>& entry : held)
  {
    CurvedString* const string = entry.Get();
    // The reference gives null once its string is gone, and such an entry is passed over.
    if (!string)
      continue;
    EntityList<CurvedVertex> smooth;
    // The interval is closed, so a corner that bends by exactly `angle` is smooth here, as it is
    // in Classify_CommonVertices.
    Error const found = string->Inquire_InteriorIndependentVerticesByAngle(Interval(0.0, angle), smooth);
    if (found != Error::No_errors)
    {
      *result = found;
      continue;
    }
    if (smooth.Size() == 0)
      continue;
    Error const transferred = string->Op_Transfer_Vertices(smooth.Upcast_NonConst<Vertex>());
    if (transferred != Error::No_errors)
      *result = transferred;
    changed = true;
  }
  return changed;
}

} // namespace

Error CurvedString::Op_Create(CurvedModel* model, CurvedString** out)
{
  CurvedString* const made = new CurvedString();
  *out = made;
  return made->String::Op_Create(model);
}

// The order of steps matters: strings that pass through the vertices are cut first, then the edges
// move into the new string, then the string enters the model, and last the vertices get their
// owners, which depend on the edges being in place.
Error CurvedString::Op_Create(CurvedModel* model, EntityList<CurvedEdge>& edges, CurvedString** out)
{
  EntityList<Vertex> vertices;
  Error error = ComplexTopologyInquirer::Edges_Inquire_Vertices(&edges.Upcast_Const<Edge>(), &vertices);
  if (error != Error::No_errors)
    return error;
  // A vertex inside another string becomes a corner first, cutting that string there.
  for (int i = 0; i < vertices.Size(); i++)
  {
    CurvedVertex* const vertex = CurvedVertex::Downcast(vertices[i]);
    // Only a vertex that is interior to a string needs the cut; corners and vertices with other
    // owners are left alone.
    if (!vertex || !(vertex->Low_Inquire_OwningTopologyClassID() == String::Static_ClassID()))
      continue;
    error = vertex->Assign_IndependentBoundary(true);
    if (error != Error::No_errors)
      return error;
  }
  CurvedString* const made = new CurvedString();
  *out = made;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge* const edge = edges[i];
    // The edge has to leave its present string before it joins the new one. The flush follows each
    // removal, while the edge belongs to no string.
    if (edge->Inquire_String())
    {
      edge->Low_Remove_From_String();
      TemporaryString::Model_Flush_TemporaryString(model);
    }
    made->Low_Add_Edge(edge);
  }
  error = made->String::Op_Create(model);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < vertices.Size(); i++)
  {
    CurvedVertex* const vertex = CurvedVertex::Downcast(vertices[i]);
    // A vertex that already owns itself is a corner and stays one, including those turned into
    // corners by the first loop.
    if (!vertex || vertex->Low_Inquire_OwningTopologyClassID() == Vertex::Static_ClassID())
      continue;
    Topology* owner = nullptr;
    vertex->Low_Compute_OwningTopology(&owner, false);
    // The owner is computed from the topology as it is now. If it is the new string, the vertex
    // becomes interior to it; otherwise the vertex is made a corner.
    if (owner == made)
    {
      vertex->Low_Assign_OwningTopology(made);
      continue;
    }
    error = vertex->Assign_IndependentBoundary(true);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// One string is made from all the edges and then separated, so the edges need not form a single
// chain. The results go to `strings`.
Error CurvedString::Op_Create(CurvedModel* model, EntityList<CurvedEdge>& edges, EntityList<CurvedString>& strings)
{
  CurvedString* made = nullptr;
  Error error = Op_Create(model, edges, &made);
  if (error != Error::No_errors)
    return error;
  error = made->Op_Separate(&strings.Upcast_NonConst<String>());
  if (error != Error::No_errors)
  {
    // A failed separation may still have filled the list, so it is cleaned on this path as well.
    Drop_DeadStrings(model, strings);
    return error;
  }
  // The first string is added along with the pieces; the clean-up that follows keeps it only if
  // the model still lists it.
  strings.Append(made);
  Drop_DeadStrings(model, strings);
  return Error::No_errors;
}

Error CurvedString::Read_Native(NativeFileReader const* reader, Entity** string)
{
  *string = nullptr;
  CurvedString* const made = new CurvedString();
  Error const error = String::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *string = made;
  return error;
}

char const* CurvedString::Inquire_Description() const
{
  return "Curved String";
}

bool CurvedString::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedString::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedString::Copy(bool share) const
{
  return Entity::Copy(share);
}

void CurvedString::Inquire_SortedEdges(EntityList<CurvedEdge>* edges, int* count) const
{
  String::Inquire_SortedEdges(edges ? &edges->Upcast_NonConst<Edge>() : nullptr, count);
}

void CurvedString::Inquire_SortedVertices(EntityList<CurvedVertex>* vertices, int* count) const
{
  String::Inquire_SortedVertices(vertices ? &vertices->Upcast_NonConst<Vertex>() : nullptr, count);
}

void CurvedString::Inquire_EndEdges(CurvedEdge** ends) const
{
  // The base inquiry writes base pointers, and an array of CurvedEdge pointers cannot be passed in
  // its place, so the results go through a local array and are downcast one by one.
  Edge* found[2] = {nullptr, nullptr};
  String::Inquire_EndEdges(found);
  ends[0] = CurvedEdge::Downcast(found[0]);
  ends[1] = CurvedEdge::Downcast(found[1]);
}

void CurvedString::Inquire_EndVertices(CurvedVertex** ends) const
{
  Vertex* found[2] = {nullptr, nullptr};
  String::Inquire_EndVertices(found);
  ends[0] = CurvedVertex::Downcast(found[0]);
  ends[1] = CurvedVertex::Downcast(found[1]);
}

Error CurvedString::Inquire_Curves(EntityList<Curve>* curves) const
{
  curves->Clear();
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  // Edges may share a curve; the set lets each curve into the list once, at its first appearance.
  // Edges without a curve add nothing.
  EntitySet<Curve> seen;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    Curve* const curve = edge ? edge->Inquire_Curve(nullptr) : nullptr;
    if (curve && seen.Insert(curve))
      curves->Append(curve);
  }
  return Error::No_errors;
}

Error CurvedString::Compute_Length(double tolerance, double* length) const
{
  *length = 0.0;
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  if (edges.Size() == 0)
    return Error::No_errors;
  // The tolerance is a budget for the whole chain: 0.01 over four edges gives each 0.0025. The
  // empty case has returned above, so the division has a nonzero count.
  double const share = tolerance / edges.Size();
  Error result;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    double part = 0.0;
    // A failing edge does not end the sum. Whatever length it reported is still added, so with an
    // error the total may be partial.
    Error const measured = edge ? edge->Compute_Length(share, &part) : Error::Invalid_entity;
    if (measured != Error::No_errors)
      result = measured;
    *length += part;
  }
  return result;
}

// Finds the corners that could be interior vertices of this string and whose bend lies in the
// closed interval `angles`. Make_SmoothCornersInterior uses it to pick the corners to dissolve.
Error CurvedString::Inquire_InteriorIndependentVerticesByAngle(Interval const& angles,
                                                               EntityList<CurvedVertex>& vertices) const
{
  vertices.Clear();
  EntityList<Vertex> independent;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, Vertex::Static_ClassID(),
                                                                           &independent);
  for (int i = 0; i < independent.Size(); i++)
    if (CurvedVertex* const vertex = CurvedVertex::Downcast(independent[i]))
      vertices.Append(vertex);
  Error result;
  // The backward walk lets RemoveUnordered fill the freed slot without an unexamined entry being
  // skipped.
  for (int i = vertices.Size() - 1; i >= 0; i--)
  {
    CurvedVertex const* const vertex = vertices[i];
    Topology* owner = nullptr;
    // With true, the owner is computed as if the vertex were not independent. Corners that would
    // not fall to this string, such as those shared with another string, are removed.
    vertex->Low_Compute_OwningTopology(&owner, true);
    if (owner != this)
    {
      vertices.RemoveUnordered(i);
      continue;
    }
    int count = 0;
    vertex->Inquire_OrientedStringEdges(nullptr, nullptr, &count);
    if (count != 2)
      return Error::Invalid_topology;
    double bending = 180.0;
    Error const computed = Vertex_BendingAngle(vertex, &bending);
    if (computed != Error::No_errors)
      result = computed;
    // An angle that failed reads as 180, so its vertex stays only if the interval reaches 180. The
    // negated form also removes a vertex whose angle is not a number.
    if (!(angles.Min() <= bending && bending <= angles.Max()))
      vertices.RemoveUnordered(i);
  }
  return result;
}

// Turns the sharp interior vertices of this string into split points and cuts the string there.
// `newStrings` may be null, in which case a local list takes the pieces; a given list is cleared
// even when nothing is cut.
Error CurvedString::Separate_AtSharpVertices(double angle, EntityList<CurvedString>* newStrings, bool* separated)
{
  EntityList<CurvedString> local;
  EntityList<CurvedString>& made = newStrings ? *newStrings : local;
  made.Clear();
  if (separated)
    *separated = false;
  EntityList<Vertex> vertices;
  // Asking for the class String selects interior vertices; vertices that are already corners own
  // themselves and do not appear.
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, String::Static_ClassID(), &vertices);
  Error remembered;
  for (int i = vertices.Size() - 1; i >= 0; i--)
  {
    int count = 0;
    vertices[i]->Inquire_OrientedStringEdges(nullptr, nullptr, &count);
    // An end of an open string that is not yet an independent boundary is no split point.
    if (count < 2)
    {
      vertices.RemoveUnordered(i);
      continue;
    }
    if (count != 2)
    {
      remembered = Error::Invalid_topology;
      break;
    }
    double bending = 180.0;
    Error const computed = Vertex_BendingAngle(vertices[i], &bending);
    if (computed != Error::No_errors)
      remembered = computed;
    // The limit itself is sharp here: with an angle of 30, a bend of 30 is cut and one of 29.9 is
    // not. A failed angle counts as 180, so that vertex stays in the list.
    if (!(angle <= bending && bending <= 180.0))
      vertices.RemoveUnordered(i);
  }
  if (remembered == Error::No_errors && vertices.Size() == 0)
    return Error::No_errors;
  Error const cut = Op_Separate_AtListedVertices(&vertices, true, &made.Upcast_NonConst<String>());
  Drop_DeadStrings(Inquire_Model(), made);
  if (separated)
    *separated = true;
  // An error from the cut takes precedence over one remembered from the angles.
  return cut != Error::No_errors ? cut : remembered;
}

Error CurvedString::Merge_AtCommonVertices(EntityList<CurvedString>& strings, double angle, int* mergeCount,
                                           bool* changed)
{
  *mergeCount = 0;
  if (changed)
    *changed = false;
  Error result;
  // Merging can destroy strings of the list, so the work runs on references instead of the
  // caller's plain pointers, and the list is rewritten from them at the end.
  std::vector<EntityReference<CurvedString>> held = SmoothMerging::Hold(strings);

  // Corners within a single string are dissolved before pairs are merged. A failure goes to
  // `result` and does not keep the merge from running.
  bool const corners = Make_SmoothCornersInterior(held, angle, &result);
  *mergeCount = SmoothMerging::Merge_Smoothly(held, angle, &result, Classify_CommonVertices);
  if (changed)
    *changed = corners || *mergeCount > 0;

  SmoothMerging::Keep_Survivors(held, strings);
  return result;
}

Error CurvedString::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // A string without edges earns a warning but passes the check.
  if (!stre_p_)
  {
    ErrorLogger::LogWarning(CharString::Sprintf("%s %p contains no Edges!\n", Inquire_Description(),
                                                static_cast<void const*>(this)));
    return Error::No_errors;
  }
  Error result;
  EntityList<Edge> ring;
  // The unsorted inquiry serves as the reference: it supplies the edges to check and the number
  // that the sorted chain must reach.
  Inquire_Edges(&ring, nullptr);
  for (int i = 0; i < ring.Size(); i++)
  {
    Error const checked = ring[i]->Check_Integrity(0, nullptr);
    if (checked != Error::No_errors)
      result = checked;
  }
  EntityList<Edge> sorted;
  String::Inquire_SortedEdges(&sorted, nullptr);
  // The sorted inquiry gives nothing for a chain that breaks (edges that meet end to end,
  // or a corner inside): that break is a pair of edges without a common vertex too.
  if (sorted.Size() != ring.Size())
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedString::Check_Integrity:  Sequential Edges must have common Vertices!\n");
    result = Error::Invalid_topology;
  }
  // Neighbours are compared in pairs, so n sorted edges give n - 1 joints, and an empty or
  // single-edge list gives none. The joint between the last and first edge of a closed string is
  // not visited, so a corner there is accepted.
  for (int i = 0; i + 1 < sorted.Size(); i++)
  {
    // End_Vertex falls back to the start vertex, so an edge without an end vertex of its own still
    // yields a joint to compare.
    Vertex const* const joint = End_Vertex(sorted[i]);
    if (joint != sorted[i + 1]->Inquire_StartVertex())
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  CurvedString::Check_Integrity:  Sequential Edges must have common Vertices!\n");
      result = Error::Invalid_topology;
    }
    else if (joint->Inquire_IndependentBoundary())
    {
      ErrorLogger::LogError("INTERNAL ERROR:  CurvedString::Check_Integrity:  Cannot have corner Vertex in interior!\n");
      result = Error::Invalid_topology;
    }
  }
  return result;
}

Error CurvedString::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedString");
  return error == Error::No_errors ? String::Write_Native(writer) : error;
}

Entity* CurvedString::Internal_Copy() const
{
  CurvedString* const copy = new CurvedString();
  // The extent box is copied only when one is held.
  if (EntityExtentBox const* box = str_extent_box_.Inquire_Value())
    copy->str_extent_box_.Assign_Value(*box);
  // The links are copied unchanged, so the copy refers to the same neighbours and first edge as
  // this string, while those keep their own links as they were.
  copy->strm_p_ = strm_p_;
  copy->str_prev_p_ = str_prev_p_;
  copy->str_next_p_ = str_next_p_;
  copy->stre_p_ = stre_p_;
  return copy;
}

} // namespace RQ
