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
  MeshCompressedServices const* const services = MeshCompressedServices::Inquire();
  return services && services->*entry ? services : nullptr;
}

// The entry through the table in use, or the missing report for the operation.
template<class Entry, class... Args>
Error Call(Entry MeshCompressedServices::*entry, char const* operation, Args... args)
{
  MeshCompressedServices const* const services = With_Entry(entry);
  if (!services)
    return MeshCompressedServices::Report_Missing(operation);
  return (services->*entry)(args...);
}

} // namespace

void MeshCompressedServices::Install(MeshCompressedServices const* services)
{
  InstalledTable<MeshCompressedServices>::Install(services);
}

MeshCompressedServices const* MeshCompressedServices::Inquire()
{
  return InstalledTable<MeshCompressedServices>::Inquire();
}

Error MeshCompressedServices::Report_Missing(char const* operation)
{
  return InstalledTable<MeshCompressedServices>::Report_Missing(operation, "Mesh compressed");
}

Error MeshCompressedServices::Call_MeshEdge_Evaluate(MeshEdge const* edge, double t, Vector3D* point, bool* element)
{
  MeshCompressedServices const* const services = With_Entry(&MeshCompressedServices::MeshEdge_Evaluate);
  if (!services)
  {
    *element = false;
    return Report_Missing("CMeshEdge::Evaluate");
  }
  return services->MeshEdge_Evaluate(edge, t, point, element);
}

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
    return Report_Missing("CMeshEdge::MeshEdge_Inquire_ElemType");
  }
  return services->MeshEdge_Inquire_Degree(edge, degree, element);
}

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

Error MeshCompressedServices::Call_CMeshString_Inquire_Vertices(CMeshString const* string, bool sorted,
                                                                EntityList<Vertex>* vertices, int* count)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_Vertices,
              sorted ? "CMeshString::Inquire_SortedVertices" : "CMeshString::Inquire_Vertices", string, sorted,
              vertices, count);
}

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

Error MeshCompressedServices::Call_CMeshString_Inquire_Entity(CMeshString const* string, Entity const** entity)
{
  return Call(&MeshCompressedServices::CMeshString_Inquire_Entity, "CMeshString::Inquire_Entity", string, entity);
}

Error MeshCompressedServices::Call_CMeshString_Delete(CMeshString* string)
{
  return Call(&MeshCompressedServices::CMeshString_Delete, "CMeshString::Delete", string);
}

Error MeshCompressedServices::Call_CMeshString_Map(UIDMapper const* mapper, CMeshString** slot)
{
  return Call(&MeshCompressedServices::CMeshString_Map, "CMeshString::Map_EntityReferences", mapper, slot);
}

Error MeshCompressedServices::Call_CMeshString_Expand(CMeshString const* string)
{
  return Call(&MeshCompressedServices::CMeshString_Expand, "CMeshString::Expand", string);
}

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

} // namespace RQ
