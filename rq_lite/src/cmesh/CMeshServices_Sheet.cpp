// The compressed sheet's entries of the mesh topology's table, and the compressing and
// lowering entries of the compressed string: each hands the call to the compressed form
// given and converts its lists to the abstract element types that the mesh side holds.
#include "CMeshServicesParts.h"

#include <vector>

#include "rq/cmesh/CMeshFaceLine.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/topology/Loop.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{
namespace
{

// Replaces `to` with the entries of `from`, seen as their base class.
template<class Base, class Derived>
void Assign_List(EntityList<Base>* to, EntityList<Derived> const& from)
{
  // The base-class list is rebuilt by appending, since the two list types do not convert to each
  // other; the order of `from` is kept.
  to->Clear();
  for (int k = 0; k < from.Size(); ++k)
    to->Append(from[k]);
}

Error String_Create_FromMeshString(MeshString const* meshString, CMeshString** string, bool* incompressible)
{
  return CMeshString::Create_FromMeshString(meshString, string, incompressible);
}

Error String_Flush_PostCompression(MeshString* meshString)
{
  return CMeshString::MeshString_Flush_PostCompression(meshString);
}

Error String_Linearize(CMeshString* string, bool subdivide)
{
  return string->Linearize(subdivide);
}

Error Sheet_Create_FromMeshSheet(MeshSheet const* meshSheet, CMeshSheet** sheet, bool* incompressible)
{
  return CMeshSheet::Create_FromMeshSheet(meshSheet, sheet, incompressible);
}

Error Sheet_Flush_PostCompression(MeshSheet* meshSheet)
{
  return CMeshSheet::MeshSheet_Flush_PostCompression(meshSheet);
}

Error Sheet_Expand(CMeshSheet const* sheet)
{
  return sheet->Expand();
}

Error Sheet_Linearize(CMeshSheet* sheet, bool subdivide)
{
  return sheet->Linearize(subdivide);
}

// The sheet's method returns nothing, so this entry reports No_errors even when the method refuses
// the call (mesh sheet already compressed, or strings already cached). Such a refusal shows up
// only in the error log.
Error Sheet_Update_AdjacentMeshStrings(CMeshSheet* sheet)
{
  sheet->Update_AdjacentMeshStrings();
  return Error::No_errors;
}

// Here too the result is No_errors in every case: a string that does not name the sheet is logged
// by the sheet, and its list is emptied all the same.
Error Sheet_Flush_AdjacentMeshStrings(CMeshSheet* sheet)
{
  sheet->Flush_AdjacentMeshStrings();
  return Error::No_errors;
}

// Links one way only: the string joins the sheet's list, but the string's own list of compressed
// sheets is not touched. A caller that wants both directions must enter the other one itself.
Error Sheet_Append_AdjacentMeshString(CMeshSheet* sheet, MeshString* string)
{
  sheet->Append_AdjacentMeshString(string);
  return Error::No_errors;
}

Error Sheet_Inquire_MeshSheet(CMeshSheet const* sheet, MeshSheet** meshSheet)
{
  *meshSheet = sheet->Inquire_MeshSheet();
  return Error::No_errors;
}

// Follows the same convention as the region's vertex entry: a non-null `count` asks for the number
// alone, and `vertices` may then be null.
Error Sheet_Inquire_Vertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices, int* count)
{
  if (count)
  {
    sheet->Inquire_Vertices(nullptr, count);
    return Error::No_errors;
  }
  EntityList<MeshVertex> nodes;
  sheet->Inquire_Vertices(&nodes, nullptr);
  Assign_List(vertices, nodes);
  return Error::No_errors;
}

Error Sheet_Inquire_OwnedVertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices)
{
  EntityList<MeshVertex> nodes;
  sheet->Inquire_OwnedVertices(&nodes);
  Assign_List(vertices, nodes);
  return Error::No_errors;
}

Error Sheet_Inquire_SurfaceVertices(CMeshSheet const* sheet, EntityList<SurfaceVertex>* surfaceVertices)
{
  sheet->Inquire_SurfaceVertices(surfaceVertices);
  return Error::No_errors;
}

// The count comes from the sheet's cached string list. Otherwise the MeshString entries are copied
// out as String pointers, replacing what `strings` held.
Error Sheet_Inquire_Strings(CMeshSheet const* sheet, EntityList<String>* strings, int* count)
{
  if (count)
  {
    sheet->Inquire_Strings(nullptr, count);
    return Error::No_errors;
  }
  EntityList<MeshString> adjacent;
  sheet->Inquire_Strings(&adjacent, nullptr);
  Assign_List(strings, adjacent);
  return Error::No_errors;
}

Error Sheet_Inquire_Degree(CMeshSheet const* sheet, int* degree)
{
  *degree = sheet->Inquire_Degree();
  return Error::No_errors;
}

Error Sheet_Compute_Area(CMeshSheet const* sheet, double* area)
{
  *area = sheet->Compute_Area();
  return Error::No_errors;
}

} // namespace

void Fill_CMeshSheetEntries(MeshCompressedServices& s)
{
  s.CMeshString_Create_FromMeshString = &String_Create_FromMeshString;
  s.CMeshString_Flush_PostCompression = &String_Flush_PostCompression;
  s.CMeshString_Linearize = &String_Linearize;
  s.CMeshSheet_Create_FromMeshSheet = &Sheet_Create_FromMeshSheet;
  s.CMeshSheet_Flush_PostCompression = &Sheet_Flush_PostCompression;
  s.CMeshSheet_Expand = &Sheet_Expand;
  s.CMeshSheet_Linearize = &Sheet_Linearize;
  s.CMeshSheet_Update_AdjacentMeshStrings = &Sheet_Update_AdjacentMeshStrings;
  s.CMeshSheet_Flush_AdjacentMeshStrings = &Sheet_Flush_AdjacentMeshStrings;
  s.CMeshSheet_Append_AdjacentMeshString = &Sheet_Append_AdjacentMeshString;
  s.CMeshSheet_Inquire_MeshSheet = &Sheet_Inquire_MeshSheet;
  s.CMeshSheet_Inquire_Vertices = &Sheet_Inquire_Vertices;
  s.CMeshSheet_Inquire_OwnedVertices = &Sheet_Inquire_OwnedVertices;
  s.CMeshSheet_Inquire_SurfaceVertices = &Sheet_Inquire_SurfaceVertices;
  s.CMeshSheet_Inquire_Strings = &Sheet_Inquire_Strings;
  s.CMeshSheet_Inquire_Degree = &Sheet_Inquire_Degree;
  s.CMeshSheet_Compute_Area = &Sheet_Compute_Area;
  s.CMeshSheet_Compute_ExtentBox = &Form_Compute_ExtentBox<CMeshSheet>;
  s.CMeshSheet_Check_Integrity = &Form_Check_Integrity<CMeshSheet>;
  s.CMeshSheet_Inquire_Entity = &Form_Inquire_Entity<CMeshSheet>;
  s.CMeshSheet_Delete = &Form_Delete<CMeshSheet>;
  s.CMeshSheet_Map = &Form_Map<CMeshSheet>;
}


// ---- Mass properties of a compressed sheet: its elements and their flat pieces ----
namespace
{

// The pointers lead into the sheet's own face array, so they hold only until a face is appended or
// the faces are cleared. They are in index order: entry f is Face(f).
Error Sheet_Inquire_CMeshSheetFaces(CMeshSheet const* sheet, Array<CMeshSheetFace const*>* faces)
{
  faces->Clear();
  for (int f = 0; f < sheet->Inquire_NumCMeshSheetFaces(); ++f)
    faces->Append(&sheet->Face(f));
  return Error::No_errors;
}

// Whether the type is one of the face types, which have triangle and line tables.
bool Is_FaceType(CMeshElement::Type type)
{
  // Relies on the order of the enumerators: Tri3 to Tri13 and Quad4 to Quad16 are each taken as
  // one run. A type added inside a run counts as a face type at once and then needs its tables.
  return (type >= CMeshElement::Tri3 && type <= CMeshElement::Tri13) ||
         (type >= CMeshElement::Quad4 && type <= CMeshElement::Quad16);
}

// The element's node points by its tables; a record of no face type (NoType) gives
// nothing, and the table lookups are asked only for face types, so they stay silent.
Error SheetFace_Inquire_FlatPieces(CMeshSheetFace const* face, Array<Vector3D>* triangles, Array<Vector3D>* lines)
{
  // Both lists are emptied before the type is looked at, so a record of no face type gives two
  // empty lists with No_errors, not leftovers.
  triangles->Clear();
  lines->Clear();
  CMeshElement::Type const type = face->Inquire_Type();
  if (!Is_FaceType(type))
    return Error::No_errors;
  CMeshFaceTriangle const* rows = nullptr;
  int rowCount = 0;
  // The lookup's result is not tested. Rows start as null with a count of 0, so a lookup that sets
  // nothing leaves the loop idle. Points come out flat, three per row: 4 rows give 12 points, and
  // triangle r starts at 3 * r.
  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(type, &rows, &rowCount);
  for (int r = 0; r < rowCount; ++r)
    for (int k = 0; k < 3; ++k)
      triangles->Append(face->Inquire_Point(rows[r].vertices_[k]));
  CMeshFaceLine const* segments = nullptr;
  int segmentCount = 0;
  CMeshFaceLine::CMeshSheetFace_Inquire_Lines(type, &segments, &segmentCount);
  for (int l = 0; l < segmentCount; ++l)
  {
    // Two points per segment, so segment l starts at entry 2 * l of `lines`.
    lines->Append(face->Inquire_Point(segments[l].vertex0_));
    lines->Append(face->Inquire_Point(segments[l].vertex1_));
  }
  return Error::No_errors;
}

// Whether the face can form an element without interior nodes, by the test recognition
// makes but without its messages: one loop, whose ring has 3 or 4 linear vertices (the
// corners) evenly spaced, 0 to 2 mid-edge vertices between each two, and every node with
// its surface vertex.
bool Element_Candidate(MeshFace const* face)
{
  EntityList<Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  // A singular loop stands for an interior node, so a face with one has more than one loop or no
  // ring at all, and is refused here.
  if (loops.Size() != 1 || loops[0]->Inquire_Singular())
    return false;
  EntityList<Coedge> ring;
  loops[0]->Inquire_Coedges(&ring, nullptr);
  int const n = ring.Size();
  std::vector<int> corners;
  for (int k = 0; k < n; k++)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(ring[k]);
    MeshVertex const* const vertex = coedge ? MeshVertex::Downcast(coedge->Inquire_StartVertex()) : nullptr;
    // The start surface vertex is required as well as the vertex, because the element record is
    // built from surface vertices.
    if (!vertex || !coedge->Inquire_StartSurfaceVertex())
      return false;
    if (vertex->Inquire_NonLinearType() == MeshVertex::NonLinear_None)
      corners.push_back(k);
    else if (vertex->Inquire_NonLinearType() != MeshVertex::NonLinear_Edge)
      return false;
  }
  int const sides = static_cast<int>(corners.size());
  // The test for 3 or 4 corners must come first, as it keeps `sides` from being 0 in the division.
  // A ring of 8 with 4 corners has 2 steps a side, one mid-edge vertex each; 7 with 3 corners does
  // not divide, and 12 with 3 gives 4 steps, one too many.
  if ((sides != 3 && sides != 4) || n % sides != 0 || n / sides > 3)
    return false;
  // The corners may start anywhere in the ring. Of 8 positions, 1, 3, 5, 7 pass, while 0, 2, 5, 6
  // fail at 5 - 2 = 3. The gap from the last corner round to the first needs no test: when the
  // others are equal, it is what remains of n.
  for (int i = 1; i < sides; i++)
    if (corners[i] - corners[i - 1] != n / sides)
      return false;
  return true;
}

Error Face_Compute_ElementArea(MeshFace const* face, double* area)
{
  // The quiet test runs before recognition, so a face that fails it is refused without a logged
  // message. On each refusal `area` is left unwritten.
  if (!face || !Element_Candidate(face))
    return Error::Invalid_entity;
  EntityList<SurfaceVertex> nodes;
  EntityList<MeshVertex> interior;
  CMeshElement::Type type = CMeshElement::NoType;
  if (!CMeshSheetFace::MeshFace_Inquire_ElemType(face, nodes, &interior, &type) || interior.Size() > 0)
    return Error::Invalid_entity;
  // The record is read by the type's vertex count, so the node list must hold at least that many
  // entries; further ones are ignored.
  int const count = CMeshElement::Type_Inquire_NumVertices(type);
  if (count <= 0 || nodes.Size() < count)
    return Error::Invalid_entity;
  // The face constructor takes a plain array of pointers, which this vector supplies. The element
  // is a temporary that belongs to no sheet, so asking for the area compresses nothing.
  std::vector<SurfaceVertex*> record;
  for (int k = 0; k < count; k++)
  {
    if (!nodes[k] || !nodes[k]->Inquire_MeshVertex())
      return Error::Invalid_entity;
    record.push_back(nodes[k]);
  }
  *area = CMeshSheetFace(type, record.data()).Compute_Area();
  return Error::No_errors;
}

} // namespace

// Sets three entries that Fill_CMeshSheetEntries leaves unset, so a table for sheets needs both
// calls, in either order.
void Fill_CMeshSheetElementEntries(MeshCompressedServices& s)
{
  s.MeshFace_Compute_ElementArea = &Face_Compute_ElementArea;
  s.CMeshSheet_Inquire_CMeshSheetFaces = &Sheet_Inquire_CMeshSheetFaces;
  s.CMeshSheetFace_Inquire_FlatPieces = &SheetFace_Inquire_FlatPieces;
}

} // namespace RQ
