// MeshCompressedServices: the installed table of the compressed-mesh layer's entries, and
// the calls through it that answer the missing report while it is absent.
#include "rq/mesh/MeshCompressedServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

namespace
{

// The table when it has the entry, else null.
template<class Entry>
MeshCompressedServices const* With_Entry(Entry MeshCompressedServices::*entry)
{
  // The table is looked up afresh for the call being made, and no pointer to it is kept in
  // between, so a change in what Inquire answers takes effect with the next call.
  MeshCompressedServices const* const services = MeshCompressedServices::Inquire();
  // Parsed as (services && (services->*entry)) ? services : nullptr, so the entry is read only
  // once the table is known to exist. The test is made per entry: with MeshEdge_Evaluate filled in
  // and MeshEdge_Compute_Length left null, evaluation goes through while the length call gets the
  // missing report, just as if no table were there.
  return services && services->*entry ? services : nullptr;
}

// The entry through the table in use, or the missing report for the operation.
template<class Entry, class... Args>
Error Call(Entry MeshCompressedServices::*entry, char const* operation, Args... args)
{
  // Args are deduced and passed by value, which suits the pointers, flags and integers handed in
  // below. An argument meant as a reference would arrive as a copy, so an entry that had to write
  // through one could not be served from here.
  MeshCompressedServices const* const services = With_Entry(entry);
  // On this path nothing but the report is made: the output arguments keep what the caller put in
  // them. The Error is then the only sign that they hold no answer.
  if (!services)
    return MeshCompressedServices::Report_Missing(operation);
  // The parentheses are required, because a call binds tighter than ->*. The entry is a function
  // pointer held as a data member, so the table itself is not passed along; the arguments must fit
  // the entry's parameters or the instantiation does not compile.
  return (services->*entry)(args...);
}

} // namespace

// Takes a pointer to a const table, which the calls below only read. A table may be partly filled
// as long as its unused entries are null, since With_Entry tells a usable entry from an absent one
// by that test alone.
void MeshCompressedServices::Install(MeshCompressedServices const* services)
{
  InstalledTable<MeshCompressedServices>::Install(services);
}

// May answer null. Code that uses the result directly has to test both the table and the entry it
// wants, as With_Entry does; the Call_ functions have done so already.
MeshCompressedServices const* MeshCompressedServices::Inquire()
{
  return InstalledTable<MeshCompressedServices>::Inquire();
}

// `operation` is the name to report, while the second argument is the fixed label of this layer.
// Callers such as Map_CachedForm tell a call that was not carried out by an answer other than
// No_errors, so the result has to be passed on and not dropped.
Error MeshCompressedServices::Report_Missing(char const* operation)
{
  return InstalledTable<MeshCompressedServices>::Report_Missing(operation, "Mesh compressed");
}

// The calls that have an `element` flag spell out the steps of Call, because they must also settle
// that flag when the entry is absent. `element` must not be null: the absent path writes to it
// without a test. *point is left as it was on that path.
Error MeshCompressedServices::Call_MeshEdge_Evaluate(MeshEdge const* edge, double t, Vector3D* point, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Evaluate);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshEdge::Evaluate");
  }
  // Once the entry is reached, its Error and its own setting of *element go back unchanged;
  // nothing is added or corrected here.
  return services->MeshEdge_Evaluate(edge, t, point, element);
}

// With no entry the caller gets two signals, the Error and a false *element, but no zero tangent:
// *tangent still holds its earlier value and must not be used.
Error MeshCompressedServices::Call_MeshEdge_Evaluate_Tangent(MeshEdge const* edge, double t, Vector3D* tangent,
                                                             bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Evaluate_Tangent);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshEdge::Evaluate_Tangent");
  }
  return services->MeshEdge_Evaluate_Tangent(edge, t, tangent, element);
}

// The length is not preset to 0.0 when the entry is absent, so a caller that adds up lengths must
// look at the Error or the flag before adding *length.
Error MeshCompressedServices::Call_MeshEdge_Compute_Length(MeshEdge const* edge, double* length, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Compute_Length);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshEdge::Compute_Length");
  }
  return services->MeshEdge_Compute_Length(edge, length, element);
}

Error MeshCompressedServices::Call_MeshEdge_Compute_Centroid(MeshEdge const* edge, Vector3D* centroid, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Compute_Centroid);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshEdge::Compute_Centroid");
  }
  return services->MeshEdge_Compute_Centroid(edge, centroid, element);
}

Error MeshCompressedServices::Call_MeshEdge_Inquire_Degree(MeshEdge const* edge, int* degree, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Inquire_Degree);
  if (!services)
  {
    *element = false;
    // The reported name differs from the entry's: an absent MeshEdge_Inquire_Degree shows up under
    // MeshEdge_Inquire_ElemType. Search for the string, not the member name, when tracing a
    // message back to this call.
    return Report_Missing("CMeshEdge::MeshEdge_Inquire_ElemType");
  }
  return services->MeshEdge_Inquire_Degree(edge, degree, element);
}

// `quality` is a plain function pointer, so a lambda that captures cannot be passed; whatever the
// measure needs must come from the frame it is given. `normal` is handed on untested, null
// included.
Error MeshCompressedServices::Call_MeshFace_Evaluate_VertexJacobianRange(MeshFace const* face,
                                                                        double (*quality)(GeneralFrame const& frame),
                                                                        Vector3D const* normal, Interval* range,
                                                                        bool* element)
{
  MeshCompressedServices const* const services =
      With_Entry(&MeshCompressedServices::MeshFace_Evaluate_VertexJacobianRange);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Evaluate_VertexJacobianRange");
  }
  return services->MeshFace_Evaluate_VertexJacobianRange(face, quality, normal, range, element);
}

// One entry serves both orders. `sorted` is passed on to it and, besides that, only selects which
// of the two operation names a missing report carries.
Error MeshCompressedServices::Call_CMeshString_Inquire_Vertices(CMeshString const* string, bool sorted,
                                                                EntityList<Vertex>* vertices, int* count)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_Vertices,
              sorted ? "CMeshString::Inquire_SortedVertices" : "CMeshString::Inquire_Vertices", string, sorted,
              vertices, count);
}

// `ends` is a bare array with no length beside it, so the caller must provide room for all that
// the entry writes, and should preset it if it reads the array after a failure.
Error MeshCompressedServices::Call_CMeshString_Inquire_EndVertices(CMeshString const* string, Vertex** ends)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_EndVertices, "CMeshString::Inquire_EndVertices", string,
              ends);
}

Error MeshCompressedServices::Call_CMeshString_Inquire_Degree(CMeshString const* string, int* degree)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_Degree, "CMeshString::Inquire_Degree", string, degree);
}

Error MeshCompressedServices::Call_CMeshString_Compute_Length(CMeshString const* string, double* length)
{
  return Call(&MeshCompressedServices::CMeshString_Compute_Length, "CMeshString::Compute_Length", string, length);
}

Error MeshCompressedServices::Call_CMeshString_Compute_ExtentBox(CMeshString const* string, IntervalVector3D* box)
{
  return Call(&MeshCompressedServices::CMeshString_Compute_ExtentBox, "CMeshString::Compute_ExtentBox", string, box);
}

Error MeshCompressedServices::Call_CMeshString_Check_Integrity(CMeshString const* string, int level,
                                                               Array<EntityError>* errors)
{
  return Call(&MeshCompressedServices::CMeshString_Check_Integrity, "CMeshString::Check_Integrity", string, level,
              errors);
}

Error MeshCompressedServices::Call_CMeshString_Inquire_MeshString(CMeshString const* string, MeshString** meshString)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_MeshString, "CMeshString::Inquire_MeshString", string,
              meshString);
}

// Form_Entity discards the Error and relies on *entity staying as it was when the entry is absent:
// it presets null, so a form that cannot be named reads as no entity. Writing to *entity on the
// absent path would break that.
Error MeshCompressedServices::Call_CMeshString_Inquire_Entity(CMeshString const* string, Entity const** entity)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_Entity, "CMeshString::Inquire_Entity", string, entity);
}

// Takes the form, not the slot that holds it, so it cannot empty the slot. Delete_Form does that
// after the call returns, whatever the Error was.
Error MeshCompressedServices::Call_CMeshString_Delete(CMeshString* string)
{
  return Call(&MeshCompressedServices::CMeshString_Delete, "CMeshString::Delete", string);
}

// Takes the address of the slot because its value may still be a UID stored as a pointer by
// Read_CachedForm: UID 57 sits there as the pointer value 57. It must not be dereferenced before
// mapping. When the entry is absent the slot keeps that value, which Map_CachedForm then needs to
// report what it maps to.
Error MeshCompressedServices::Call_CMeshString_Map(UIDMapper const* mapper, CMeshString** slot)
{
  return Call(&MeshCompressedServices::CMeshString_Map, "CMeshString::Map_EntityReferences", mapper, slot);
}

Error MeshCompressedServices::Call_CMeshString_Expand(CMeshString const* string)
{
  return Call(&MeshCompressedServices::CMeshString_Expand, "CMeshString::Expand", string);
}

// `uv` travels by reference straight to the entry, where the shared Call would have copied it.
Error MeshCompressedServices::Call_MeshFace_Evaluate(MeshFace const* face, Vector2D const& uv, Vector3D* point, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Evaluate);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Evaluate");
  }
  return services->MeshFace_Evaluate(face, uv, point, element);
}

Error MeshCompressedServices::Call_MeshFace_Evaluate_Normal(MeshFace const* face, Vector2D const& uv, Vector3D* normal, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Evaluate_Normal);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Evaluate_Normal");
  }
  return services->MeshFace_Evaluate_Normal(face, uv, normal, element);
}

// `partials` points to the first of the vectors to fill and no count goes with it, so the caller's
// buffer must be as large as the entry expects.
Error MeshCompressedServices::Call_MeshFace_Evaluate_Partials(MeshFace const* face, Vector2D const& uv, Vector3D* partials, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Evaluate_Partials);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Evaluate_Partials");
  }
  return services->MeshFace_Evaluate_Partials(face, uv, partials, element);
}

Error MeshCompressedServices::Call_MeshFace_Interpolate_Normals(MeshFace const* face, Vector2D const& uv, Vector3D* normal, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Interpolate_Normals);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Interpolate_Normals");
  }
  return services->MeshFace_Interpolate_Normals(face, uv, normal, element);
}

Error MeshCompressedServices::Call_MeshFace_Interpolate_SurfaceParameters(MeshFace const* face, Vector2D const& uv, Vector2D* parameter, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Interpolate_SurfaceParameters);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshSheetFace::Interpolate_SurfaceParameters");
  }
  return services->MeshFace_Interpolate_SurfaceParameters(face, uv, parameter, element);
}

// When the entry is absent the array is not cleared: triangles from an earlier use stay in it, and
// only the Error and the false flag tell that they are not this face's.
Error MeshCompressedServices::Call_MeshFace_Inquire_SubTriangles(MeshFace const* face,
                                                                Array<MeshFaceTriangle>* triangles, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshFace_Inquire_SubTriangles);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles");
  }
  return services->MeshFace_Inquire_SubTriangles(face, triangles, element);
}

// Neither *string nor *incompressible is set when the entry is absent. Test the Error first:
// reading the flag alone would mix up "cannot be compressed" with "was not tried".
Error MeshCompressedServices::Call_CMeshString_Create_FromMeshString(MeshString const* meshString, CMeshString** string, bool* incompressible)
{
  return Call(&MeshCompressedServices::CMeshString_Create_FromMeshString, "CMeshString::Create_FromMeshString", meshString, string, incompressible);
}

// Works on the MeshString, not on the compressed form, unlike the neighbouring calls that take a
// CMeshString.
Error MeshCompressedServices::Call_CMeshString_Flush_PostCompression(MeshString* meshString)
{
  return Call(&MeshCompressedServices::CMeshString_Flush_PostCompression, "CMeshString::MeshString_Flush_PostCompression", meshString);
}

Error MeshCompressedServices::Call_CMeshString_Linearize(CMeshString* string, bool subdivide)
{
  return Call(&MeshCompressedServices::CMeshString_Linearize, "CMeshString::Linearize", string, subdivide);
}

Error MeshCompressedServices::Call_CMeshSheet_Create_FromMeshSheet(MeshSheet const* meshSheet, CMeshSheet** sheet, bool* incompressible)
{
  return Call(&MeshCompressedServices::CMeshSheet_Create_FromMeshSheet, "CMeshSheet::Create_FromMeshSheet", meshSheet, sheet, incompressible);
}

Error MeshCompressedServices::Call_CMeshSheet_Flush_PostCompression(MeshSheet* meshSheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Flush_PostCompression, "CMeshSheet::MeshSheet_Flush_PostCompression", meshSheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Expand(CMeshSheet const* sheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Expand, "CMeshSheet::Expand", sheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Linearize(CMeshSheet* sheet, bool subdivide)
{
  return Call(&MeshCompressedServices::CMeshSheet_Linearize, "CMeshSheet::Linearize", sheet, subdivide);
}

Error MeshCompressedServices::Call_CMeshSheet_Update_AdjacentMeshStrings(CMeshSheet* sheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Update_AdjacentMeshStrings, "CMeshSheet::Update_AdjacentMeshStrings", sheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Flush_AdjacentMeshStrings(CMeshSheet* sheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Flush_AdjacentMeshStrings, "CMeshSheet::Flush_AdjacentMeshStrings", sheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Append_AdjacentMeshString(CMeshSheet* sheet, MeshString* string)
{
  return Call(&MeshCompressedServices::CMeshSheet_Append_AdjacentMeshString, "CMeshSheet::Append_AdjacentMeshString", sheet, string);
}

// Form_MeshSheet ignores the Error and presets null, so here too an absent entry must leave
// *meshSheet alone for the answer to read as "no mesh sheet".
Error MeshCompressedServices::Call_CMeshSheet_Inquire_MeshSheet(CMeshSheet const* sheet, MeshSheet** meshSheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_MeshSheet, "CMeshSheet::Inquire_MeshSheet", sheet, meshSheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Inquire_Vertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices, int* count)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_Vertices, "CMeshSheet::Inquire_Vertices", sheet, vertices, count);
}

Error MeshCompressedServices::Call_CMeshSheet_Inquire_OwnedVertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_OwnedVertices, "CMeshSheet::Inquire_OwnedVertices", sheet, vertices);
}

Error MeshCompressedServices::Call_CMeshSheet_Inquire_SurfaceVertices(CMeshSheet const* sheet, EntityList<SurfaceVertex>* surfaceVertices)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_SurfaceVertices, "CMeshSheet::Inquire_SurfaceVertices", sheet, surfaceVertices);
}

Error MeshCompressedServices::Call_CMeshSheet_Inquire_Strings(CMeshSheet const* sheet, EntityList<String>* strings, int* count)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_Strings, "CMeshSheet::Inquire_Strings", sheet, strings, count);
}

Error MeshCompressedServices::Call_CMeshSheet_Inquire_Degree(CMeshSheet const* sheet, int* degree)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_Degree, "CMeshSheet::Inquire_Degree", sheet, degree);
}

Error MeshCompressedServices::Call_CMeshSheet_Compute_Area(CMeshSheet const* sheet, double* area)
{
  return Call(&MeshCompressedServices::CMeshSheet_Compute_Area, "CMeshSheet::Compute_Area", sheet, area);
}

Error MeshCompressedServices::Call_CMeshSheet_Compute_ExtentBox(CMeshSheet const* sheet, IntervalVector3D* box)
{
  return Call(&MeshCompressedServices::CMeshSheet_Compute_ExtentBox, "CMeshSheet::Compute_ExtentBox", sheet, box);
}

Error MeshCompressedServices::Call_CMeshSheet_Check_Integrity(CMeshSheet const* sheet, int level, Array<EntityError>* errors)
{
  return Call(&MeshCompressedServices::CMeshSheet_Check_Integrity, "CMeshSheet::Check_Integrity", sheet, level, errors);
}

// Write_CachedForm gets the form's UID through this call. With the entry absent the entity stays
// null, and the form is written as none even though the slot holds one.
Error MeshCompressedServices::Call_CMeshSheet_Inquire_Entity(CMeshSheet const* sheet, Entity const** entity)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_Entity, "CMeshSheet::Inquire_Entity", sheet, entity);
}

Error MeshCompressedServices::Call_CMeshSheet_Delete(CMeshSheet* sheet)
{
  return Call(&MeshCompressedServices::CMeshSheet_Delete, "CMeshSheet::Delete", sheet);
}

Error MeshCompressedServices::Call_CMeshSheet_Map(UIDMapper const* mapper, CMeshSheet** slot)
{
  return Call(&MeshCompressedServices::CMeshSheet_Map, "CMeshSheet::Map", mapper, slot);
}

// The array receives pointers to const faces, which can be passed one by one to
// Call_CMeshSheetFace_Inquire_FlatPieces.
Error MeshCompressedServices::Call_CMeshSheet_Inquire_CMeshSheetFaces(CMeshSheet const* sheet,
                                                                     Array<CMeshSheetFace const*>* faces)
{
  return Call(&MeshCompressedServices::CMeshSheet_Inquire_CMeshSheetFaces, "CMeshSheet::Inquire_CMeshSheetFaces",
              sheet, faces);
}

Error MeshCompressedServices::Call_CMeshSheetFace_Inquire_FlatPieces(CMeshSheetFace const* face,
                                                                    Array<Vector3D>* triangles, Array<Vector3D>* lines)
{
  return Call(&MeshCompressedServices::CMeshSheetFace_Inquire_FlatPieces, "CMeshSheetFace::Inquire_FlatPieces", face,
              triangles, lines);
}

// Unlike the other MeshFace calls this one has no `element` flag, so it can use the shared Call,
// and the Error alone tells whether *area was computed.
Error MeshCompressedServices::Call_MeshFace_Compute_ElementArea(MeshFace const* face, double* area)
{
  return Call(&MeshCompressedServices::MeshFace_Compute_ElementArea, "MeshFace::Compute_ElementArea", face, area);
}

// ---- The compressed region ----

Error MeshCompressedServices::Call_CMeshRegion_Inquire_Vertices(CMeshRegion const* region, EntityList<Vertex>* vertices,
                                                                int* count)
{
  return Call(&MeshCompressedServices::CMeshRegion_Inquire_Vertices, "CMeshRegion::Inquire_Vertices", region, vertices,
              count);
}

Error MeshCompressedServices::Call_CMeshRegion_Inquire_Degree(CMeshRegion const* region, int* degree)
{
  return Call(&MeshCompressedServices::CMeshRegion_Inquire_Degree, "CMeshRegion::Inquire_Degree", region, degree);
}

Error MeshCompressedServices::Call_CMeshRegion_Linearize(CMeshRegion* region, bool subdivide)
{
  return Call(&MeshCompressedServices::CMeshRegion_Linearize, "CMeshRegion::Linearize", region, subdivide);
}

Error MeshCompressedServices::Call_CMeshRegion_Check_Integrity(CMeshRegion const* region, int level,
                                                               Array<EntityError>* errors)
{
  return Call(&MeshCompressedServices::CMeshRegion_Check_Integrity, "CMeshRegion::Check_Integrity", region, level,
              errors);
}

Error MeshCompressedServices::Call_CMeshRegion_Inquire_MeshRegion(CMeshRegion const* region, MeshRegion** meshRegion)
{
  return Call(&MeshCompressedServices::CMeshRegion_Inquire_MeshRegion, "CMeshRegion::Inquire_MeshRegion", region,
              meshRegion);
}

Error MeshCompressedServices::Call_CMeshRegion_Inquire_Entity(CMeshRegion const* region, Entity const** entity)
{
  return Call(&MeshCompressedServices::CMeshRegion_Inquire_Entity, "CMeshRegion::Inquire_Entity", region, entity);
}

Error MeshCompressedServices::Call_CMeshRegion_Delete(CMeshRegion* region)
{
  return Call(&MeshCompressedServices::CMeshRegion_Delete, "CMeshRegion::Delete", region);
}

// The mapper comes first and the slot second, as in the string and sheet versions; the Map_Form
// overloads choose among the three by the slot's type, which lets Map_CachedForm stay one
// template.
Error MeshCompressedServices::Call_CMeshRegion_Map(UIDMapper const* mapper, CMeshRegion** slot)
{
  return Call(&MeshCompressedServices::CMeshRegion_Map, "CMeshRegion::Map", mapper, slot);
}

Error MeshCompressedServices::Call_CMeshRegion_Create_BoundingFaces(CMeshRegion const* region)
{
  return Call(&MeshCompressedServices::CMeshRegion_Create_BoundingFaces, "CMeshRegion::Create_BoundingFaces", region);
}

Error MeshCompressedServices::Call_CMeshRegion_Op_Separate(CMeshRegion* region)
{
  return Call(&MeshCompressedServices::CMeshRegion_Op_Separate, "CMeshRegion::Op_Separate", region);
}

// *cells is not set to 0 when the entry is absent, so a count is valid only together with
// No_errors.
Error MeshCompressedServices::Call_CMeshRegion_Inquire_NumCMeshCells(CMeshRegion const* region, int* cells)
{
  return Call(&MeshCompressedServices::CMeshRegion_Inquire_NumCMeshCells, "CMeshRegion::Inquire_NumCMeshCells",
              region, cells);
}

} // namespace RQ
