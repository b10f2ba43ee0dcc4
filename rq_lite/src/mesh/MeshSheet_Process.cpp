// Processing of mesh sheets by edge bending angle: the interior string edges in an angle
// range, the merge of sheets along smooth common edges, the separation of a sheet along
// sharp interior edges and the repair of a sheet (orientation, connected pieces, sharp
// edges, normals). The linearisation of a sheet runs through its compressed form.
#include "rq/mesh/MeshSheet.h"

#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "MeshContainerParts.h"
#include "MeshLinearizeSteps.h"
#include "MeshPairwiseMerge.h"
#include "rq/object/EntityReference.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Face.h"

namespace RQ
{

namespace
{

// The bending angle of the edge at its first coedge (the upper end of the interval).
Error Edge_BendingAngle(Edge const* edge, double* angle)
{
  *angle = 0.0;
  MeshCoedge const* const coedge = MeshCoedge::Downcast(edge->Inquire_FirstCoedge());
  if (!coedge)
    return Error::Invalid_topology;
  Interval angles;
  Error const error = coedge->Compute_BendingAngles(angles);
  *angle = angles.Max();
  return error;
}

EntityList<MeshVertex> MeshVertices(EntityList<Vertex> const& vertices)
{
  EntityList<MeshVertex> meshVertices;
  for (int i = 0; i < vertices.Size(); i++)
    if (MeshVertex* const vertex = MeshVertex::Downcast(vertices[i]))
      meshVertices.Append(vertex);
  return meshVertices;
}

// An edge with two coedges of opposite sense whose faces all lie in `sheet`.
bool Interior_ToSheet(Edge const* edge, Sheet const* sheet)
{
  Edge::TopolType type = Edge::TopolType_Wire;
  if (edge->Inquire_TopologicalType(&type) != Error::No_errors || type != Edge::TopolType_Manifold)
    return false;
  EntityList<Sheet> sheets;
  edge->Inquire_Sheets(&sheets, nullptr);
  return sheets.Size() == 1 && sheets[0] == sheet;
}


// Dissolves the smooth interior strings of the sheet into it and merges the surface
// vertices along them; `modified` is set when there were any.
Error Dissolve_SmoothStrings(MeshSheet* sheet, double angle, bool* modified)
{
  EntityList<MeshEdge> edges;
  Error error = sheet->Inquire_InteriorStringEdgesByAngle(Interval(0.0, angle), edges);
  if (error != Error::No_errors || edges.Size() == 0)
    return error;
  EntityList<Vertex> vertices;
  Error result = ComplexTopologyInquirer::Edges_Inquire_Vertices(&edges.Upcast_Const<Edge>(), &vertices);
  error = sheet->Op_Transfer_Edges(edges.Upcast_NonConst<Edge>());
  if (error != Error::No_errors)
    result = error;
  EntityList<MeshVertex> const meshVertices = MeshVertices(vertices);
  error = sheet->Vertices_Merge_SurfaceVertices(&meshVertices, nullptr);
  if (error != Error::No_errors)
    result = error;
  *modified = true;
  return result;
}

// Cuts the listed edges out of the strings they share with other edges.
Error Separate_KeptEdges(EntityList<Edge> const& kept)
{
  EntityList<String> strings;
  Error error = ComplexTopologyInquirer::Edges_Inquire_Strings(&kept, &strings);
  for (int i = 0; i < strings.Size() && error == Error::No_errors; i++)
  {
    EntityList<Edge> own;
    for (int k = 0; k < kept.Size(); k++)
      if (kept[k]->Inquire_String() == strings[i])
        own.Append(kept[k]);
    EntityList<String> pieces;
    error = strings[i]->Op_Separate_ListedEdges(&own, &pieces);
  }
  return error;
}

// Where strings that ran through the listed vertices were cut there by strings killed
// again, the two pieces at each such vertex are joined back into one string.
Error Rejoin_CutStrings(EntityList<Vertex> const& vertices, EntityList<Vertex> const& through)
{
  for (int i = 0; i < vertices.Size(); i++)
  {
    Vertex* const vertex = vertices[i];
    if (through.IndexOf(vertex) < 0 || !vertex->Inquire_IndependentBoundary())
      continue;
    EntityList<Edge> edges;
    Array<unsigned char> senses;
    vertex->Inquire_OrientedStringEdges(&edges, &senses, nullptr);
    if (edges.Size() != 2 || senses[0] == senses[1])
      continue;
    String* const first = edges[0]->Inquire_String();
    String* const second = edges[1]->Inquire_String();
    if (first == second)
    {
      // A closed string cut once: the vertex is its interior again.
      Error const unassigned = vertex->Unassign_IndependentBoundary();
      if (unassigned != Error::No_errors)
        return unassigned;
      continue;
    }
    bool mergeable = false;
    EntityList<Vertex> common;
    Error error = first->Op_Inquire_Mergeable(second, &mergeable, &common);
    if (error != Error::No_errors)
      return error;
    if (!mergeable || common.IndexOf(vertex) < 0)
      continue;
    common.Remove(common.IndexOf(vertex));
    error = first->Op_Merge(second, &common);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Tries to merge `other` into `sheet`: mergeable, with at least one common edge bending
// by at most `angle` (the sharper ones kept in strings). `merged` tells whether it was.
Error Merge_Pair(MeshSheet* sheet, MeshSheet* other, double angle, bool* merged)
{
  *merged = false;
  bool mergeable = false;
  EntityList<Edge> common;
  Error error = sheet->Op_Inquire_Mergeable(other, &mergeable, &common);
  if (error != Error::No_errors || !mergeable)
    return error;
  EntityList<Edge> kept;
  bool smooth = false;
  error = Split_ByBending(common, Edge_BendingAngle, angle, kept, &smooth);
  if (error != Error::No_errors || !smooth)
    return error;
  // The merge kills every string holding a smooth common edge: a sharp edge sharing such
  // a string is first given a string of its own.
  error = Separate_KeptEdges(kept);
  if (error != Error::No_errors)
    return error;
  EntityList<Edge> joined;
  for (int k = 0; k < common.Size(); k++)
    if (kept.IndexOf(common[k]) < 0)
      joined.Append(common[k]);
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Edges_Inquire_Vertices(&joined, &vertices);
  error = sheet->Op_Merge(other, &kept);
  if (error != Error::No_errors)
    return error;
  *merged = true;
  // The faces now meet across the smooth edges: their fans share surface vertices.
  EntityList<MeshVertex> const meshVertices = MeshVertices(vertices);
  return sheet->Vertices_Merge_SurfaceVertices(&meshVertices, nullptr);
}

} // namespace

Error MeshSheet::Inquire_InteriorStringEdgesByAngle(Interval const& range, EntityList<MeshEdge>& edges) const
{
  edges.Clear();
  EntityList<Edge> found;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, String::Static_ClassID(), &found);
  for (int i = found.Size() - 1; i >= 0; i--)
  {
    bool keep = false;
    if (found[i]->Inquire_String() && Interior_ToSheet(found[i], this))
    {
      double bending = 0.0;
      Error const error = Edge_BendingAngle(found[i], &bending);
      if (error != Error::No_errors)
      {
        edges.Clear();
        return error;
      }
      keep = range.Min() <= bending && bending <= range.Max();
    }
    if (!keep)
      found.RemoveUnordered(i);
  }
  for (int i = 0; i < found.Size(); i++)
    if (MeshEdge* const edge = MeshEdge::Downcast(found[i]))
      edges.Append(edge);
  return Error::No_errors;
}

Error MeshSheet::Merge_AtCommonEdges(EntityList<MeshSheet>& sheets, double angle, bool dissolve, int* count,
                                     bool* modified)
{
  if (count)
    *count = 0;
  if (modified)
    *modified = false;
  bool changed = false;
  Error result;
  std::vector<EntityReference<MeshSheet>> held = Hold_Entities(sheets);
  if (dissolve)
    for (EntityReference<MeshSheet>& entry : held)
      if (MeshSheet* const sheet = entry.Get())
      {
        Error const error = Dissolve_SmoothStrings(sheet, angle, &changed);
        if (error != Error::No_errors)
          result = error;
      }
  Error const merging = Merge_Pairwise(
    held, sheets,
    [angle](MeshSheet* sheet, MeshSheet* other, bool* merged) { return Merge_Pair(sheet, other, angle, merged); },
    count, &changed);
  if (merging != Error::No_errors)
    result = merging;
  if (modified)
    *modified = changed;
  return result;
}

Error MeshSheet::Separate_AtSharpEdges(double angle, bool keep, EntityList<MeshSheet>* newSheets, bool* modified)
{
  if (newSheets)
    newSheets->Clear();
  if (modified)
    *modified = false;
  EntityList<Edge> edges;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &edges);
  for (int i = edges.Size() - 1; i >= 0; i--)
  {
    double bending = 0.0;
    Error const error = Edge_BendingAngle(edges[i], &bending);
    if (error != Error::No_errors)
      return error;
    if (!(angle <= bending && bending <= 180.0))
      edges.RemoveUnordered(i);
  }
  if (edges.Size() == 0)
    return Error::No_errors;
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Edges_Inquire_Vertices(&edges, &vertices);
  // The strings running through the chain's vertices, which the new strings cut there.
  EntityList<Vertex> through;
  for (int i = 0; i < vertices.Size(); i++)
    if (!vertices[i]->Inquire_IndependentBoundary() && vertices[i]->Inquire_SheetBoundary())
      through.Append(vertices[i]);
  EntityList<Sheet> made;
  Error result = Op_Separate_AtListedEdges(&edges, keep, &made);
  // The edges that still lie in strings now part the faces at their vertices: each side
  // gets a surface vertex of its own. Edges whose strings were killed again join their
  // faces' surface vertices once more.
  EntityList<String> strings;
  for (int i = 0; i < edges.Size(); i++)
    if (String* const string = edges[i]->Inquire_String())
      if (strings.IndexOf(string) < 0)
        strings.Append(string);
  for (int i = 0; i < strings.Size() && result == Error::No_errors; i++)
  {
    EntityList<SurfaceVertex> created;
    if (MeshString* const string = MeshString::Downcast(strings[i]))
      result = string->Split_SurfaceVerticesInSheet(nullptr, created);
  }
  if (!keep && result == Error::No_errors)
  {
    EntityList<MeshVertex> const rejoined = MeshVertices(vertices);
    result = Vertices_Merge_SurfaceVertices(&rejoined, nullptr);
    if (result == Error::No_errors)
      result = Rejoin_CutStrings(vertices, through);
  }
  if (newSheets)
    for (int i = 0; i < made.Size(); i++)
      if (MeshSheet* const sheet = MeshSheet::Downcast(made[i]))
        newSheets->Append(sheet);
  if (modified)
    *modified = keep || made.Size() > 0;
  return result;
}

Error MeshSheet::Repair(double angle, bool keep, bool forceNormals, EntityList<MeshSheet>* newSheets, bool* modified)
{
  EntityList<MeshSheet> pieces;
  EntityList<MeshSheet>& out = newSheets ? *newSheets : pieces;
  out.Clear();
  if (modified)
    *modified = false;
  int reversed = 0;
  Error const oriented = Op_OrientRelatively_Faces(&reversed);
  bool changed = reversed > 0;
  Error error = MeshContainerParts::Separate_Pieces<MeshSheet, Sheet>(
    this, out, angle != 0.0,
    [angle, keep](MeshSheet* target, EntityList<MeshSheet>* split, bool* separatedAny) {
      return target->Separate_AtSharpEdges(angle, keep, split, separatedAny);
    },
    &changed);
  if (error != Error::No_errors)
    return error;
  if (!changed && !forceNormals)
    return oriented;
  error = Compute_SurfaceVertexNormals();
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < out.Size(); i++)
  {
    error = out[i]->Compute_SurfaceVertexNormals();
    if (error != Error::No_errors)
      return error;
  }
  if (modified)
    *modified = true;
  return oriented;
}

Error MeshSheet::Linearize(bool subdivide)
{
  return Linearize_ThroughCompressedForm(this, &MeshSheet::Inquire_CachedCMeshSheet,
                                         &MeshCompressedServices::Call_CMeshSheet_Linearize, subdivide,
                                         "INTERNAL ERROR:  MeshSheet::Linearize:  MeshSheet still non-linear!\n");
}

} // namespace RQ
