// Sheet: the operations that move faces between sheets and group a sheet's edges into
// strings: strings made of edges, edge and face transfer, split, merge, mergeability,
// boundary strings, separation into connected parts, regularisation and maximal edges and
// faces.
#include "rq/topology/Sheet.h"

#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// Groups edges into strings and moves faces between sheets, keeping the strings in step with the
// borders. Edges_Create_Strings turns a list of edges into connected strings, and the separations
// use it to mark where a sheet is to come apart. Op_Separate then peels off one connected part at
// a time through Op_Split, which leans on Op_Transfer_Faces, as Op_Merge does in the other
// direction. The maximise operations remove needless edges and vertices within a sheet. Operations
// that delete a sheet leave the caller's pointer to it dead.
Error Edges_Create_Strings(EntityList<Edge>& edges, EntityList<String>& strings)
{
  strings.Clear();
  if (!edges.Size())
    return Error::No_errors;
  // One string of all the edges, then separated into its connected strings: the parts
  // split off are listed first, the string that kept the last part at the end.
  String* made = nullptr;
  Error status = edges[0]->Inquire_Factory()->Create_String(edges[0]->Inquire_Model(), edges, &made);
  if (status != Error::No_errors || !made)
    return status;
  EntityList<Vertex> vertices;
  made->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertices[i], true, false);
  status = made->Op_Separate(&strings);
  strings.Append(made);
  return status;
}

namespace
{

// Gives the edges that separate `faces` from the rest of `sheet` and have no string yet
// strings of their own; `separating` (may be null) counts the separating edges, with a
// string or not.
Error String_SeparatingEdges(Sheet const* sheet, EntityList<Face> const* faces, int* separating)
{
  EntityList<Edge> edges;
  EntityList<Vertex> vertices;
  Error const status =
    ComplexTopologyInquirer::Sheet_Inquire_FaceSeparatingEdgesAndVertices(sheet, faces, &edges, &vertices);
  if (status != Error::No_errors)
    return status;
  // Counted before the filter below, so a caller can tell a border whose edges already have
  // strings from no border at all.
  if (separating)
    *separating = edges.Size();
  // Walking down suits RemoveUnordered: an entry moved from the end into the gap has already been
  // tested.
  for (int i = edges.Size() - 1; i >= 0; i--)
    if (edges[i]->Inquire_String())
      edges.RemoveUnordered(i);
  EntityList<String> strings;
  return Edges_Create_Strings(edges, strings);
}

} // namespace

// Each listed edge must lie in a string; one without gives Invalid_entity, and groups handled
// before it stay separated.
Error Sheet::Op_Transfer_Edges(EntityList<Edge>& edges)
{
  EntityList<Edge> left = edges;
  // Each round takes the edges of one string, at least left[0], so the list shrinks to nothing.
  // With e1 and e2 in S and e3 in T, the first round separates e1 and e2 and the second e3.
  while (left.Size())
  {
    String* const string = left[0]->Inquire_String();
    if (!string)
      return Error::Invalid_entity;
    EntityList<Edge> group;
    for (int i = left.Size() - 1; i >= 0; i--)
      if (left[i]->Inquire_String() == string)
      {
        group.Append(left[i]);
        left.RemoveUnordered(i);
      }
    EntityList<String> parts;
    Error const separated = string->Op_Separate_ListedEdges(&group, &parts);
    if (separated != Error::No_errors)
      return separated;
  }
  // The listed edges now have strings of their own, which go; the edges stay in the sheet.
  EntityList<String> strings;
  Error status = ComplexTopologyInquirer::Edges_Inquire_Strings(&edges, &strings);
  if (status != Error::No_errors)
    return status;
  for (int i = 0; i < strings.Size(); i++)
  {
    status = strings[i]->Op_Kill(true);
    if (status != Error::No_errors)
      return status;
  }
  return ChangeEvent(this).Broadcast();
}

// The faces must all come from one sheet, as the source is read from the first of them. An empty
// list does nothing.
Error Sheet::Op_Transfer_Faces(EntityList<Face> const* faces, EntityList<Edge> const* kept_edges)
{
  if (!faces->Size())
    return Error::No_errors;
  Sheet* const source = (*faces)[0]->fst_p_;
  bool const hadFaces = stf_p_ != nullptr;
  int sourceCount = 0;
  source->Inquire_Faces(nullptr, &sourceCount);
  // When the whole source moves, no border is left behind and no strings are needed. Otherwise the
  // border gets its strings now, while both parts still lie in one sheet.
  if (sourceCount != faces->Size())
  {
    Error const status = String_SeparatingEdges(source, faces, nullptr);
    if (status != Error::No_errors)
      return status;
  }
  // A face has one set of ring links, so it leaves the old ring before it enters this one.
  for (int i = 0; i < faces->Size(); i++)
  {
    (*faces)[i]->Low_Remove_From_Sheet();
    Low_Add_Face((*faces)[i]);
  }
  // An empty receiver had no faces to join the new ones to, so there is no seam to clear. The flag
  // was read before the move because stf_p_ is set by now.
  if (!hadFaces)
    return Error::No_errors;
  EntityList<Edge> edges;
  EntityList<Vertex> vertices;
  // Now that the faces are here, this finds the seam between them and the older ones. Strings on
  // the seam go, which makes its edges interior to the sheet; edges in `kept_edges` keep theirs,
  // and null keeps none.
  Error status = ComplexTopologyInquirer::Sheet_Inquire_FaceSeparatingEdgesAndVertices(this, faces, &edges, &vertices);
  if (status != Error::No_errors)
    return status;
  if (kept_edges)
    for (int i = edges.Size() - 1; i >= 0; i--)
      if (kept_edges->IndexOf(edges[i]) >= 0)
        edges.RemoveUnordered(i);
  EntityList<String> strings;
  status = ComplexTopologyInquirer::Edges_Inquire_Strings(&edges, &strings);
  if (status != Error::No_errors)
    return status;
  for (int i = 0; i < strings.Size(); i++)
  {
    status = strings[i]->Op_Kill(true);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

// The new sheet takes the same two shells as this one, so both sides must be attached.
// `*new_sheet` is set before the faces move and is filled in even if a later step fails.
Error Sheet::Op_Split(EntityList<Face> const* faces, Sheet** new_sheet)
{
  Sheet* const made = Inquire_Factory()->Construct_Sheet();
  *new_sheet = made;
  sts_p_[0]->Low_Add_Sheet(made, true);
  sts_p_[1]->Low_Add_Sheet(made, false);
  Error status = made->Op_Transfer_Faces(faces, nullptr);
  if (status != Error::No_errors)
    return status;
  status = SplitEvent(this, made).Broadcast();
  if (status != Error::No_errors)
    return status;
  Reset_ExtentBox();
  // If the split took the last face, this sheet is deleted, and the caller must not touch it
  // again.
  if (stf_p_)
    return Error::No_errors;
  Error const deleted = DeleteEvent(this).Broadcast();
  Low_Remove_From_Shell(true);
  Low_Remove_From_Shell(false);
  Delete();
  return deleted;
}

// The event goes out first, while `other` still has its faces. On success `other` is deleted; on a
// failure of the event or the transfer it stays.
Error Sheet::Op_Merge(Sheet* other, EntityList<Edge> const* kept_edges)
{
  Error status = MergeEvent(this, other).Broadcast();
  if (status != Error::No_errors)
    return status;
  // The list is a copy, so moving the faces out of the ring of `other` does not disturb the loop
  // over them.
  EntityList<Face> faces;
  other->Inquire_Faces(&faces, nullptr);
  status = Op_Transfer_Faces(&faces, kept_edges);
  if (status != Error::No_errors)
    return status;
  other->Low_Remove_From_Shell(true);
  other->Low_Remove_From_Shell(false);
  other->Delete();
  Reset_ExtentBox();
  return Error::No_errors;
}

// Two sheets can merge if at least one manifold edge connects them. Of three connecting edges, one
// of them shared by three faces, two remain and the answer is true.
Error Sheet::Op_Inquire_Mergeable(Sheet const* other, bool* mergeable, EntityList<Edge>* connecting_edges) const
{
  *mergeable = false;
  connecting_edges->Clear();
  Error const status = ComplexTopologyInquirer::Sheet_Inquire_EdgesConnectingSheet(this, other, connecting_edges);
  if (status != Error::No_errors)
    return status;
  for (int i = connecting_edges->Size() - 1; i >= 0; i--)
  {
    // Starting from wire means that an edge whose type cannot be found is dropped with the
    // non-manifold ones.
    Edge::TopolType type = Edge::TopolType_Wire;
    if ((*connecting_edges)[i]->Inquire_TopologicalType(&type) != Error::No_errors || type != Edge::TopolType_Manifold)
      connecting_edges->RemoveUnordered(i);
  }
  *mergeable = connecting_edges->Size() > 0;
  return Error::No_errors;
}

// Finds edges recorded as owned by the sheet whose owner, worked out anew, is something else, and
// gives them strings. If 8 of 10 edges still belong to the sheet, the other 2 get strings.
Error Sheet::Op_Create_BoundaryStrings(EntityList<String>& strings) const
{
  strings.Clear();
  EntityList<Edge> edges;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &edges);
  for (int i = edges.Size() - 1; i >= 0; i--)
  {
    Topology* owner = nullptr;
    edges[i]->Low_Compute_OwningTopology(&owner, true);
    if (owner == this)
      edges.RemoveUnordered(i);
  }
  if (!edges.Size())
    return Error::No_errors;
  return Edges_Create_Strings(edges, strings);
}

// Boundary strings come first, because the connected parts are found between strings. The new
// sheets are listed in `new_sheets`, and the last part stays in this one.
Error Sheet::Op_Separate(EntityList<Sheet>* new_sheets)
{
  new_sheets->Clear();
  EntityList<String> made;
  Error status = Op_Create_BoundaryStrings(made);
  if (status != Error::No_errors)
    return status;
  int n = 0;
  Inquire_Faces(nullptr, &n);
  // n is the number of faces still here. For 7 faces in parts of 3, 2 and 2, the splits leave 4
  // and then 2; the next part has 2 faces, equal to n, and the loop ends with two new sheets.
  while (n > 1)
  {
    EntityList<Face> part;
    Array<unsigned char> senses;
    status = ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(stf_p_, true, true, &part, &senses);
    if (status != Error::No_errors)
      return status;
    // A part as large as the rest must not be split off, since Op_Split would empty and delete
    // this sheet. An empty part would leave n unchanged and the loop would not end.
    if (part.Size() >= n || part.Size() == 0)
      break;
    Sheet* split = nullptr;
    status = Op_Split(&part, &split);
    if (status != Error::No_errors)
      return status;
    new_sheets->Append(split);
    n -= part.Size();
  }
  return Error::No_errors;
}

// Edges that already have a string are left alone, so the clean-up below concerns just the strings
// made here.
Error Sheet::Op_Separate_AtListedEdges(EntityList<Edge> const* edges, bool keep_strings, EntityList<Sheet>* new_sheets)
{
  new_sheets->Clear();
  EntityList<Edge> free;
  for (int i = 0; i < edges->Size(); i++)
    if (!(*edges)[i]->Inquire_String())
      free.Append((*edges)[i]);
  EntityList<String> strings;
  Error status = Edges_Create_Strings(free, strings);
  if (status != Error::No_errors)
    return status;
  status = Op_Separate(new_sheets);
  if (status != Error::No_errors)
    return status;
  Error result;
  bool stayed = false;
  // A string that touches exactly one sheet has parted nothing, for example a cut that ends inside
  // a face region. It is killed with its edges kept, unless the caller wants it to stay.
  for (int i = 0; i < strings.Size(); i++)
  {
    int sheets = 0;
    strings[i]->Inquire_Sheets(nullptr, &sheets);
    if (sheets != 1)
      continue;
    if (keep_strings)
    {
      stayed = true;
      continue;
    }
    Error const killed = strings[i]->Op_Kill(true);
    if (killed != Error::No_errors)
      result = killed;
  }
  // Strings left inside the sheet change it although no face has moved, hence the event.
  if (stayed)
  {
    Error const changed = ChangeEvent(this).Broadcast();
    if (changed != Error::No_errors)
      result = changed;
  }
  return result;
}

// With no separating edges the listed faces are not joined to the rest, and nothing is done.
// Otherwise the whole sheet falls into its connected parts, which can be more than two.
Error Sheet::Op_Separate_ListedFaces(EntityList<Face> const* faces, EntityList<Sheet>* new_sheets)
{
  new_sheets->Clear();
  int separating = 0;
  Error const status = String_SeparatingEdges(this, faces, &separating);
  if (status != Error::No_errors || !separating)
    return status;
  return Op_Separate(new_sheets);
}

Error Sheet::Op_Regularize(bool* changed)
{
  if (changed)
    *changed = false;
  Error result;
  bool touched = false;
  // A copy of the ring, because a face left without loops is killed inside the loop.
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size() && result == Error::No_errors; i++)
  {
    bool faceChanged = false;
    result = faces[i]->Op_Regularize(&faceChanged);
    if (result != Error::No_errors)
    {
      touched = touched || faceChanged;
      break;
    }
    if (faces[i]->Inquire_FirstLoop())
      touched = touched || faceChanged;
    else
    {
      result = faces[i]->Op_Kill();
      touched = true;
    }
  }
  // On a failure `*changed` still reports the faces already altered, but the event and the box
  // reset are left for a full success.
  if (touched)
  {
    if (result == Error::No_errors)
    {
      Error const event = ChangeEvent(this).Broadcast();
      if (event != Error::No_errors)
        return event;
      Reset_ExtentBox();
    }
    if (changed)
      *changed = true;
  }
  return result;
}

Error Sheet::Maximize_Edges()
{
  if (!Inquire_LinearFaces_())
    return Refuse_NonLinear_("Sheet::Maximize_Edges:  %s!\n");
  // These are the vertices inside the sheet; those on strings are left to the strings' own
  // Maximize_Edges at the end.
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &vertices);
  bool merged = false;
  for (int i = 0; i < vertices.Size(); i++)
  {
    // Tested at its turn and not in advance, since an earlier merge may have changed the edges at
    // this vertex.
    if (!vertices[i]->Euler_Inquire_Merge_Edges_Candidate())
      continue;
    Error const status = vertices[i]->Euler_Merge_Edges(vertices[i]->Inquire_AnyEdge());
    if (status != Error::No_errors)
      return status;
    merged = true;
  }
  if (merged)
  {
    Error const event = ChangeEvent(this).Broadcast();
    if (event != Error::No_errors)
      return event;
    Reset_ExtentBox();
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    Error const status = strings[i]->Maximize_Edges();
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

Error Sheet::Maximize_Faces()
{
  if (!Inquire_LinearFaces_())
    return Refuse_NonLinear_("Sheet::Maximize_Faces:  %s!\n");
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  bool killed = false;
  for (int i = 0; i < edges.Size(); i++)
  {
    // An earlier kill may have joined the faces around this edge, so the test is made just before
    // use.
    if (!edges[i]->Euler_Inquire_Kill_WithFace_Candidate(true))
      continue;
    Error const status = edges[i]->Euler_Kill_WithFace(edges[i]->Inquire_FirstCoedge()->Inquire_Face());
    if (status != Error::No_errors)
      return status;
    killed = true;
  }
  if (!killed)
    return Error::No_errors;
  // Joining faces can leave faces to regularise and vertices that no longer separate anything, so
  // Op_Regularize and then Maximize_Edges follow. If no edge was killed, neither runs.
  Error status = ChangeEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;
  Reset_ExtentBox();
  status = Op_Regularize(nullptr);
  if (status != Error::No_errors)
    return status;
  return Maximize_Edges();
}

bool Sheet::Inquire_LinearFaces_() const
{
  return true;
}

// `format` must hold exactly one %s, which receives the error's text. The same error is returned,
// so callers can refuse in one statement.
Error Sheet::Refuse_NonLinear_(char const* format) const
{
  ErrorLogger::LogError(CharString::Sprintf(format, Error(Error::Nonlinear_mesh).ToCharString().ConstData()));
  return Error::Nonlinear_mesh;
}

} // namespace RQ
