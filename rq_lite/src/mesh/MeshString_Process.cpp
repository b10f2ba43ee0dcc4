// Processing of mesh strings by vertex bending angle: the interior independent vertices
// in an angle range, the merge of strings at smooth common vertices, the separation of a
// string at sharp interior vertices and the repair of a string (orientation, connected
// pieces, sharp vertices). The linearisation of a string runs through its compressed form.
#include "rq/mesh/MeshString.h"

#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshVertex.h"
#include "MeshContainerParts.h"
#include "MeshLinearizeSteps.h"
#include "MeshPairwiseMerge.h"
#include "rq/object/EntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// The bending angle of the string at the vertex, from its two string edges; `found` gets
// their number (the angle is computed only when there are two).
Error Vertex_BendingAngle(Vertex const* vertex, double* angle, int* found, unsigned char senses[2])
{
  *angle = 0.0;
  EntityList<Edge> edges;
  Array<unsigned char> flags;
  // The two lists run in parallel, so flags[i] is the sense in which the string uses edges[i].
  vertex->Inquire_OrientedStringEdges(&edges, &flags, nullptr);
  *found = edges.Size();
  // A string end gives one edge and a branching gives three or more, and neither has a single
  // bending angle. The angle then stays 0.0 and the senses stay untouched, while `found` still
  // tells the caller what was there.
  if (edges.Size() != 2)
    return Error::Invalid_topology;
  // The senses are handed out before the angle is computed, so a caller can judge the orientation
  // even when the computation fails.
  senses[0] = flags[0];
  senses[1] = flags[1];
  MeshEdge const* const first = MeshEdge::Downcast(edges[0]);
  if (!first)
    return Error::Invalid_topology;
  return first->Compute_VertexBendingAngle(flags[0], edges[1], flags[1], angle);
}

// A vertex that is not a mesh vertex counts as not linear, so the callers drop it along with the
// vertices that carry a non-linear type.
bool Is_Linear(Vertex const* vertex)
{
  MeshVertex const* const meshVertex = MeshVertex::Downcast(vertex);
  return meshVertex && meshVertex->Inquire_NonLinearType() == MeshVertex::NonLinear_None;
}

// The geometric test of a common vertex of two strings to merge: two string edges, one
// ending and one starting there, and the bending angle.
Error String_Inquire_GeometricallyMergeable(Vertex const* vertex, double* angle)
{
  int found = 0;
  unsigned char senses[2] = {0, 0};
  // The error is held back here. A wrong number of edges also comes back as an error, and the two
  // checks below must log what they found before anything is returned.
  Error const error = Vertex_BendingAngle(vertex, angle, &found, senses);
  if (found != 2)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  String_Inquire_GeometricallyMergeable:  Expected %d oriented String Edges - got %d!\n", 2,
      found));
    return Error::Invalid_topology;
  }
  // Equal senses mean that both edges end at the vertex or both start there, so the joined string
  // would have no continuous direction.
  if (senses[0] == senses[1])
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  String_Inquire_GeometricallyMergeable:  Expected %d oriented String Edges with opposing "
      "orientations!\n",
      2));
    return Error::Invalid_topology;
  }
  return error;
}

// Tries to merge `other` into `string`: mergeable, with at least one common vertex
// bending by at most `angle` (the sharper ones stay independent).
Error Merge_Pair(MeshString* string, MeshString* other, double angle, bool* merged)
{
  *merged = false;
  bool mergeable = false;
  EntityList<Vertex> common;
  Error error = string->Op_Inquire_Mergeable(other, &mergeable, &common);
  if (error != Error::No_errors || !mergeable)
    return error;
  EntityList<Vertex> kept;
  bool smooth = false;
  // When no common vertex is smooth enough the pair is left alone. That is not a failure, so the
  // caller sees No_errors with `merged` still false.
  error = Split_ByBending(common, String_Inquire_GeometricallyMergeable, angle, kept, &smooth);
  if (error != Error::No_errors || !smooth)
    return error;
  error = string->Op_Merge(other, &kept);
  *merged = error == Error::No_errors;
  return error;
}

} // namespace

// The candidates pass three filters: linear type, ownership by this very string and the angle
// range. The result list is cleared first and filled only at the end, so an error leaves it empty.
Error MeshString::Inquire_InteriorIndependentVerticesByAngle(Interval const& range,
                                                             EntityList<MeshVertex>& vertices) const
{
  vertices.Clear();
  EntityList<Vertex> found;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, Vertex::Static_ClassID(), &found);
  // The loop runs downwards because RemoveUnordered may fill slot i with a later element. Such an
  // element has already been tested, whereas an upward loop would skip it.
  for (int i = found.Size() - 1; i >= 0; i--)
    if (!Is_Linear(found[i]))
      found.RemoveUnordered(i);
  for (int i = found.Size() - 1; i >= 0; i--)
  {
    MeshVertex* const vertex = MeshVertex::Downcast(found[i]);
    Topology* owner = nullptr;
    vertex->Low_Compute_OwningTopology(&owner, true);
    bool keep = false;
    // Ownership is checked before the angle, so a vertex that belongs to another topology is
    // dropped without its edge count turning the whole query into an error.
    if (owner == this)
    {
      double bending = 0.0;
      int count = 0;
      unsigned char senses[2] = {0, 0};
      Error const error = Vertex_BendingAngle(vertex, &bending, &count, senses);
      if (error != Error::No_errors)
        return error;
      // Both ends of the range count as inside. With a range of 0 to 30 degrees, a bend of exactly
      // 30 is kept and one of 30.5 is dropped.
      keep = range.Min() <= bending && bending <= range.Max();
    }
    if (!keep)
      found.RemoveUnordered(i);
  }
  for (int i = 0; i < found.Size(); i++)
    vertices.Append(MeshVertex::Downcast(found[i]));
  return Error::No_errors;
}

// The work has two phases. Smooth independent vertices inside each string are first transferred to
// that string, then the strings are merged in pairs. A failure on one string does not stop the
// others, and an error from the merging phase replaces one from the first phase.
Error MeshString::Merge_AtCommonVertices(EntityList<MeshString>& strings, double angle, int* count, bool* modified)
{
  if (count)
    *count = 0;
  if (modified)
    *modified = false;
  bool changed = false;
  Error result;
  // The strings are held through references, and each one is asked for its entity and tested
  // before use.
  std::vector<EntityReference<MeshString>> held = Hold_Entities(strings);
  for (EntityReference<MeshString>& entry : held)
    if (MeshString* const string = entry.Get())
    {
      EntityList<MeshVertex> smooth;
      Error error = string->Inquire_InteriorIndependentVerticesByAngle(Interval(0.0, angle), smooth);
      if (error == Error::No_errors && smooth.Size() > 0)
      {
        error = string->Op_Transfer_Vertices(smooth.Upcast_NonConst<Vertex>());
        changed = true;
      }
      // The loop goes on after a failure, so `result` keeps the error of the last string that
      // failed.
      if (error != Error::No_errors)
        result = error;
    }
  Error const merging = Merge_Pairwise(
    held, strings,
    [angle](MeshString* string, MeshString* other, bool* merged) { return Merge_Pair(string, other, angle, merged); },
    count, &changed);
  if (merging != Error::No_errors)
    result = merging;
  if (modified)
    *modified = changed;
  return result;
}

// The sharp vertices are chosen completely before the string is touched, so an error while
// measuring an angle returns with the string unchanged.
Error MeshString::Separate_AtSharpVertices(double angle, EntityList<MeshString>* newStrings, bool* modified)
{
  if (newStrings)
    newStrings->Clear();
  if (modified)
    *modified = false;
  EntityList<Vertex> vertices;
  // The class ID is that of String here, which asks for the vertices owned by the string. The
  // independent vertices, which own themselves, are asked for with the class ID of Vertex.
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, String::Static_ClassID(), &vertices);
  for (int i = vertices.Size() - 1; i >= 0; i--)
    if (!Is_Linear(vertices[i]))
      vertices.RemoveUnordered(i);
  for (int i = vertices.Size() - 1; i >= 0; i--)
  {
    double bending = 0.0;
    int count = 0;
    unsigned char senses[2] = {0, 0};
    Error const error = Vertex_BendingAngle(vertices[i], &bending, &count, senses);
    if (error != Error::No_errors)
      return error;
    // An angle of 40 selects bends from 40 to 180 inclusive, so 39.9 is dropped. The negated form
    // also drops a bend that is not a number, since both comparisons are then false.
    if (!(angle <= bending && bending <= 180.0))
      vertices.RemoveUnordered(i);
  }
  if (vertices.Size() == 0)
    return Error::No_errors;
  EntityList<String> made;
  Error const result = Op_Separate_AtListedVertices(&vertices, true, &made);
  if (newStrings)
    for (int i = 0; i < made.Size(); i++)
      if (MeshString* const string = MeshString::Downcast(made[i]))
        newStrings->Append(string);
  if (modified)
    *modified = true;
  return result;
}

// The edges are oriented first, then the string is taken apart into its pieces and at its sharp
// vertices. An orientation error does not prevent the separation and is returned at the end,
// unless the separation itself fails and its error goes first.
Error MeshString::Repair(double angle, EntityList<MeshString>* newStrings, bool* modified)
{
  EntityList<MeshString> pieces;
  // The separation needs a list to work with, so a local one stands in when the caller does not
  // want the new strings.
  EntityList<MeshString>& out = newStrings ? *newStrings : pieces;
  out.Clear();
  if (modified)
    *modified = false;
  int reversed = 0;
  Error const oriented = Op_OrientRelatively_Edges(&reversed);
  bool changed = reversed > 0;
  // An angle of 0.0 switches the sharp vertex step off. Passed on to Separate_AtSharpVertices, it
  // would select each linear vertex owned by the string, because a bend of 0 already satisfies the
  // lower bound.
  Error const error = MeshContainerParts::Separate_Pieces<MeshString, String>(
    this, out, angle != 0.0,
    [angle](MeshString* target, EntityList<MeshString>* split, bool* separatedAny) {
      return target->Separate_AtSharpVertices(angle, split, separatedAny);
    },
    &changed);
  if (error != Error::No_errors)
    return error;
  if (modified)
    *modified = changed;
  return oriented;
}

Error MeshString::Linearize(bool subdivide)
{
  return Linearize_ThroughCompressedForm(this, &MeshString::Inquire_CachedCMeshString,
                                         &MeshCompressedServices::Call_CMeshString_Linearize, subdivide,
                                         "INTERNAL ERROR:  MeshString::Linearize:  MeshString still non-linear!\n");
}

} // namespace RQ
