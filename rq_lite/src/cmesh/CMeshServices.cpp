// CMeshServices: the compressed-mesh layer's entries of the mesh topology's table and its
// answers to the topology statistics, and their installation, by itself at start-up and
// on request.
#include "rq/cmesh/CMeshServices.h"
#include "CMeshServicesParts.h"

#include <atomic>
#include <unordered_map>

#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/curved/MeshProjectionServices.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/MeshStatisticsServices.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

// True when every loop is a singular loop at a mid-face mesh vertex.
bool All_AtMidFaceVertices(EntityList<Loop> const& loops)
{
  EntityList<Vertex> vertices;
  for (int i = 0; i < loops.Size(); ++i)
  {
    loops[i]->Inquire_Vertices(&vertices, nullptr);
    MeshVertex const* const vertex = vertices.Size() == 1 ? MeshVertex::Downcast(vertices[0]) : nullptr;
    if (!vertex || vertex->Inquire_NonLinearType() != MeshVertex::NonLinear_Face)
      return false;
  }
  return true;
}

// The edge element of the chain through `edge`; *element tells whether there is one.
CMeshEdge ChainElement(MeshEdge const* edge, bool* element)
{
  CMeshEdge const chain(edge);
  *element = chain.type_ != CMeshElement::NoType;
  return chain;
}

Error Edge_Evaluate(MeshEdge const* edge, double t, Vector3D* point, bool* element)
{
  CMeshEdge const chain = ChainElement(edge, element);
  if (*element)
    *point = chain.Evaluate(t);
  return Error::No_errors;
}

Error Edge_Evaluate_Tangent(MeshEdge const* edge, double t, Vector3D* tangent, bool* element)
{
  CMeshEdge const chain = ChainElement(edge, element);
  if (*element)
    *tangent = chain.Evaluate_Tangent(t);
  return Error::No_errors;
}

Error Edge_Compute_Length(MeshEdge const* edge, double* length, bool* element)
{
  CMeshEdge const chain = ChainElement(edge, element);
  if (*element)
    *length = chain.Compute_Length();
  return Error::No_errors;
}

Error Edge_Compute_Centroid(MeshEdge const* edge, Vector3D* centroid, bool* element)
{
  CMeshEdge const chain = ChainElement(edge, element);
  if (*element)
    *centroid = chain.Compute_Centroid();
  return Error::No_errors;
}

Error Edge_Inquire_Degree(MeshEdge const* edge, int* degree, bool* element)
{
  CMeshEdge const chain = ChainElement(edge, element);
  if (*element)
    *degree = CMeshElement::Type_Inquire_Degree(chain.type_);
  return Error::No_errors;
}

// The Jacobian range at the basis nodes of the face element built from the mesh face.
Error Face_Evaluate_VertexJacobianRange(MeshFace const* face, double (*quality)(GeneralFrame const& frame),
                                        Vector3D const* normal, Interval* range, bool* element)
{
  CMeshSheetFace const record(face);
  *element = record.type_ != CMeshElement::NoType;
  if (*element)
    *range = record.Evaluate_VertexJacobianRange(quality, false, normal);
  return Error::No_errors;
}
// The compressed string's entries (at the end of this unit).
void Fill_CMeshStringEntries(MeshCompressedServices& s);
// The statistics' view of a mesh string's compressed string (at the end of this unit).
bool String_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form);

// The statistics' view of a mesh sheet's compressed sheet: the faces' element types in
// storage order, the element edges that lie inside the sheet (edge-cache entries taken from
// a face, not from a string) and the vertices the compressed sheet owns. False for an owner
// that is no mesh sheet or has no compressed sheet.
bool Sheet_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form)
{
  MeshSheet const* const meshSheet = MeshSheet::Downcast(owner);
  CMeshSheet const* const sheet = meshSheet ? meshSheet->Inquire_CachedCMeshSheet() : nullptr;
  if (!sheet)
    return false;
  form->element_types.clear();
  for (int i = 0; i < sheet->Inquire_NumCMeshSheetFaces(); ++i)
    form->element_types.push_back(sheet->Face(i).type_);
  Array<CMeshEdge const*> edges;
  sheet->Inquire_CMeshEdges(&edges);
  form->num_owned_edges = 0;
  for (int i = 0; i < edges.Size(); ++i)
    if (edges[i]->dimension_ == 2)
      ++form->num_owned_edges;
  EntityList<MeshVertex> vertices;
  sheet->Inquire_OwnedVertices(&vertices);
  form->owned_vertices.Clear();
  for (int i = 0; i < vertices.Size(); ++i)
    form->owned_vertices.Append(vertices[i]);
  return true;
}

// The face element built from the mesh face, evaluated at the element-local uv.
template<class Result, class Answer>
Error Face_Element_Answer(MeshFace const* face, Result* result, bool* element, Answer answer)
{
  CMeshSheetFace const record(face);
  *element = record.type_ != CMeshElement::NoType;
  if (*element)
    answer(record, result);
  return Error::No_errors;
}

Error Face_Evaluate(MeshFace const* face, Vector2D const& uv, Vector3D* point, bool* element)
{
  return Face_Element_Answer(face, point, element,
                             [&uv](CMeshSheetFace const& r, Vector3D* out) { *out = r.Evaluate(uv); });
}

Error Face_Evaluate_Normal(MeshFace const* face, Vector2D const& uv, Vector3D* normal, bool* element)
{
  return Face_Element_Answer(face, normal, element,
                             [&uv](CMeshSheetFace const& r, Vector3D* out) { *out = r.Evaluate_Normal(uv); });
}

Error Face_Evaluate_Partials(MeshFace const* face, Vector2D const& uv, Vector3D* partials, bool* element)
{
  return Face_Element_Answer(face, partials, element,
                             [&uv](CMeshSheetFace const& r, Vector3D* out) { r.Evaluate_Partials(uv, out); });
}

Error Face_Interpolate_Normals(MeshFace const* face, Vector2D const& uv, Vector3D* normal, bool* element)
{
  return Face_Element_Answer(face, normal, element,
                             [&uv](CMeshSheetFace const& r, Vector3D* out) { *out = r.Interpolate_Normals(uv); });
}

Error Face_Interpolate_SurfaceParameters(MeshFace const* face, Vector2D const& uv, Vector2D* parameter, bool* element)
{
  return Face_Element_Answer(face, parameter, element, [&uv](CMeshSheetFace const& r, Vector2D* out) {
    *out = r.Interpolate_SurfaceParameters(uv);
  });
}

// Set by the first face whose interior vertices the triangulation leaves out.
std::atomic<bool> interiorWarned{false};

// The sub-triangles of the element (interior nodes included in its type) from its table:
// each corner the first-loop coedge starting at the corner's node. Interior nodes start no
// coedge, so a sub-triangle at one is refused and the whole face with it.
Error Face_Inquire_SubTriangles(MeshFace const* face, Array<MeshFaceTriangle>* triangles, bool* element)
{
  EntityList<SurfaceVertex> nodes;
  EntityList<MeshVertex> interior;
  CMeshElement::Type type = CMeshElement::NoType;
  *element = CMeshSheetFace::MeshFace_Inquire_ElemType(face, nodes, &interior, &type);
  if (!*element)
    return Error::No_errors;
  CMeshFaceTriangle const* table = nullptr;
  int count = 0;
  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(type, &table, &count);
  if (table == nullptr || count == 0)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("MeshFaceTriangulator::Inquire_Triangles:  Unable to get list of triangles for %s!\n",
                          CMeshElement::Type_Inquire_Description(type)));
    *element = false;
    return Error::No_errors;
  }
  if (!interiorWarned.exchange(true))
    ErrorLogger::LogWarning(
      CharString::Sprintf("MeshFaceTriangulator::Inquire_Triangles:  Ignoring interior Vertices for MeshFace %s!\n",
                          CMeshElement::Type_Inquire_Description(type)));
  MeshCoedge const* const first = face->Inquire_AnyCoedge();
  if (first == nullptr)
    return Error::Invalid_specification;
  std::unordered_map<SurfaceVertex const*, MeshCoedge const*> byNode;
  EntityList<Coedge> coedges;
  face->Inquire_FirstLoop()->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]))
      byNode.emplace(coedge->Inquire_StartSurfaceVertex(), coedge);
  Array<MeshFaceTriangle> found;
  for (int t = 0; t < count; t++)
  {
    MeshFaceTriangle triangle;
    for (int k = 0; k < 3; k++)
    {
      int const node = table[t].vertices_[k];
      auto const at = node < nodes.Size() ? byNode.find(nodes[node]) : byNode.end();
      if (at == byNode.end())
      {
        ErrorLogger::LogError(CharString::Sprintf("MeshFaceTriangulator::Inquire_Triangles:  %s!\n",
                                                  Error(Error::Nonlinear_mesh).ToCharString().ConstData()));
        return Error::Nonlinear_mesh;
      }
      triangle.coedges[k] = at->second;
    }
    found.Append(triangle);
  }
  for (int t = 0; t < found.Size(); t++)
    triangles->Append(found[t]);
  return Error::No_errors;
}

MeshCompressedServices Make_MeshCompressedServices()
{
  MeshCompressedServices s;
  s.MeshEdge_Evaluate = &Edge_Evaluate;
  s.MeshEdge_Evaluate_Tangent = &Edge_Evaluate_Tangent;
  s.MeshEdge_Compute_Length = &Edge_Compute_Length;
  s.MeshEdge_Compute_Centroid = &Edge_Compute_Centroid;
  s.MeshEdge_Inquire_Degree = &Edge_Inquire_Degree;
  s.MeshFace_Evaluate_VertexJacobianRange = &Face_Evaluate_VertexJacobianRange;
  Fill_CMeshStringEntries(s);
  Fill_CMeshSheetEntries(s);
  Fill_CMeshSheetElementEntries(s);
  Fill_CMeshRegionEntries(s);
  s.MeshFace_Evaluate = &Face_Evaluate;
  s.MeshFace_Evaluate_Normal = &Face_Evaluate_Normal;
  s.MeshFace_Evaluate_Partials = &Face_Evaluate_Partials;
  s.MeshFace_Interpolate_Normals = &Face_Interpolate_Normals;
  s.MeshFace_Interpolate_SurfaceParameters = &Face_Interpolate_SurfaceParameters;
  s.MeshFace_Inquire_SubTriangles = &Face_Inquire_SubTriangles;
  return s;
}

MeshCompressedServices const& MeshCompressedTable()
{
  static MeshCompressedServices const table = Make_MeshCompressedServices();
  return table;
}

// Element-type codes are one byte; a value outside it is no element type at all.
bool Byte(int type)
{
  return type >= 0 && type <= 255;
}

CMeshElement::Type Code(int type)
{
  return static_cast<CMeshElement::Type>(type);
}

// The statistics' view of the mesh family and the compressed meshes (sheets, strings and
// regions).
class CMeshStatisticsServices : public MeshStatisticsServices
{
public:
  int Type_Inquire_Degree(int type) const override
  {
    return Byte(type) ? CMeshElement::Type_Inquire_Degree(Code(type)) : 0;
  }
  int Type_Inquire_LinearEquivalent(int type) const override
  {
    return Byte(type) ? CMeshElement::Type_Inquire_LinearEquivalent(Code(type)) : 0;
  }
  int Type_Inquire_NumVertices(int type) const override
  {
    return Byte(type) ? CMeshElement::Type_Inquire_NumVertices(Code(type)) : 0;
  }
  void Type_Inquire_NonLinearVertices(int type, NonLinearType* kinds) const override
  {
    if (!Byte(type))
      return;
    int const n = CMeshElement::Type_Inquire_NumVertices(Code(type));
    if (n < 1)
      return;
    CMeshElement::NonLinearType codes[CMeshElement::maxNumVertices];
    CMeshElement::Type_Inquire_NonLinearVertices(Code(type), codes);
    for (int k = 0; k < n && k < maxElementVertices; ++k)
      kinds[k] = static_cast<NonLinearType>(codes[k]);
  }
  char const* Type_Inquire_Description(int type) const override
  {
    return Byte(type) ? CMeshElement::Type_Inquire_Description(Code(type)) : "UnknownCMeshElementType";
  }

  bool Inquire_Compressed(Topology const* owner) const override
  {
    if (MeshString const* const string = MeshString::Downcast(owner))
      return string->Inquire_Compressed();
    if (MeshSheet const* const sheet = MeshSheet::Downcast(owner))
      return sheet->Inquire_Compressed();
    if (MeshRegion const* const region = MeshRegion::Downcast(owner))
      return region->Inquire_Compressed(true);
    if (MeshModel const* const model = MeshModel::Downcast(owner))
      return model->Inquire_Compressed(true, true);
    return false;
  }
  Entity const* Inquire_MeshParent(Topology const* owner) const override
  {
    if (MeshString const* const string = MeshString::Downcast(owner))
      return string->Inquire_MeshParent();
    if (MeshSheet const* const sheet = MeshSheet::Downcast(owner))
      return sheet->Inquire_MeshParent();
    if (MeshRegion const* const region = MeshRegion::Downcast(owner))
      return region->Inquire_MeshParent();
    if (MeshModel const* const model = MeshModel::Downcast(owner))
      return model->Inquire_MeshParent();
    return nullptr;
  }
  int Inquire_Degree(Topology const* owner) const override
  {
    if (MeshString const* const string = MeshString::Downcast(owner))
      return string->Inquire_Degree();
    if (MeshSheet const* const sheet = MeshSheet::Downcast(owner))
      return sheet->Inquire_Degree();
    if (MeshRegion const* const region = MeshRegion::Downcast(owner))
      return region->Inquire_Degree();
    if (MeshModel const* const model = MeshModel::Downcast(owner))
      return model->Inquire_Degree();
    return 0;
  }

  // Tri3 for a triangle, else the type of the face element the face forms; 0 for a face
  // that forms none. A non-linear face whose singular loops all sit at mid-face vertices
  // forms the type with those centre nodes (Tri7, Quad9, Tri13, Quad16), as its
  // compressed record does; otherwise its singular loops are not nodes.
  int Face_Inquire_ElementType(Face const* face) const override
  {
    MeshFace const* const mesh = MeshFace::Downcast(face);
    if (mesh == nullptr)
      return 0;
    MeshFaceTriangle triangle;
    if (mesh->Inquire_Triangular(&triangle))
      return CMeshElement::Tri3;
    int sides = 0;
    int degree = 0;
    EntityList<Coedge> coedges;
    EntityList<Loop> singular;
    if (!CMeshSheetFace::MeshFace_Inquire_CMeshElementData(mesh, &sides, &degree, coedges, singular))
      return 0;
    EntityList<MeshVertex> centres;
    bool const centred = degree >= 2 && singular.Size() > 0 && All_AtMidFaceVertices(singular);
    EntityList<SurfaceVertex> nodes;
    CMeshElement::Type type = CMeshElement::NoType;
    if (!CMeshSheetFace::MeshCoedges_Inquire_ElemType(sides, degree, coedges, singular, nodes,
                                                      centred ? &centres : nullptr, &type))
      return 0;
    return type;
  }

  // The records' types and the owned and boundary vertices of a mesh string's cached
  // compressed string (the end of this unit), the faces, inner edges and owned vertices of
  // a mesh sheet's cached compressed sheet, or the cells and owned vertices of a mesh
  // region's compressed region; false for other owners.
  bool Inquire_CompressedForm(Topology const* owner, CompressedForm* form) const override
  {
    if (String_Inquire_CompressedForm(owner, form))
      return true;
    if (Sheet_Inquire_CompressedForm(owner, form))
      return true;
    if (Region_Inquire_CompressedForm(owner, form))
      return true;
    return MeshStatisticsServices::Inquire_CompressedForm(owner, form);
  }

  // CMeshEdge::MeshEdge_Inquire_ElemType of the chain through the first edge.
  bool Edge_Inquire_ElementType(Edge const* first, int* type) const override
  {
    EntityList<MeshVertex> nodes;
    CMeshElement::Type found = CMeshElement::NoType;
    bool const element = CMeshEdge::MeshEdge_Inquire_ElemType(MeshEdge::Downcast(first), nodes, &found);
    if (element)
      *type = found;
    return element;
  }
};

CMeshStatisticsServices const& StatisticsServices()
{
  static CMeshStatisticsServices const services;
  return services;
}

// Installs the tables while the program starts (the tables' pointers are
// constant-initialised to null before any dynamic initialisation, so the order of units
// does not matter).
struct StartupInstaller
{
  StartupInstaller() { CMeshServices::Install(); }
};
StartupInstaller const startupInstaller;

} // namespace

void CMeshServices::Install()
{
  MeshCompressedServices::Install(&MeshCompressedTable());
  MeshStatisticsServices::Assign(&StatisticsServices());
  MeshProjectionServices::Install(&MeshProjectionTable());
}

} // namespace RQ

extern "C" void RQ_CMeshServices_Keep()
{
}

// The compressed string's entries of the mesh topology's table.
namespace RQ
{
namespace
{

Error String_Inquire_Vertices(CMeshString const* string, bool sorted, EntityList<Vertex>* vertices, int* count)
{
  EntityList<MeshVertex> nodes;
  if (sorted)
    string->Inquire_SortedVertices(count ? nullptr : &nodes, count);
  else
    string->Inquire_Vertices(count ? nullptr : &nodes, count);
  if (!count)
  {
    vertices->Clear();
    for (int k = 0; k < nodes.Size(); ++k)
      vertices->Append(nodes[k]);
  }
  return Error::No_errors;
}

Error String_Inquire_EndVertices(CMeshString const* string, Vertex** ends)
{
  MeshVertex* nodes[2] = {nullptr, nullptr};
  string->Inquire_EndVertices(nodes);
  ends[0] = nodes[0];
  ends[1] = nodes[1];
  return Error::No_errors;
}

Error String_Inquire_Degree(CMeshString const* string, int* degree)
{
  *degree = string->Inquire_Degree();
  return Error::No_errors;
}

Error String_Compute_Length(CMeshString const* string, double* length)
{
  *length = string->Compute_Length();
  return Error::No_errors;
}

bool String_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form)
{
  MeshString const* const meshString = MeshString::Downcast(owner);
  CMeshString const* const string = meshString ? meshString->Inquire_CachedCMeshString() : nullptr;
  if (!string)
    return false;
  Array<CMeshEdge const*> records;
  string->Inquire_CMeshEdges(&records);
  form->element_types.clear();
  for (int k = 0; k < records.Size(); ++k)
    form->element_types.push_back(records[k]->type_);
  EntityList<MeshVertex> vertices;
  string->Inquire_OwnedVertices(&vertices);
  form->owned_vertices.Clear();
  for (int k = 0; k < vertices.Size(); ++k)
    form->owned_vertices.Append(vertices[k]);
  string->Inquire_BoundaryVertices(&vertices);
  form->boundary_vertices.Clear();
  for (int k = 0; k < vertices.Size(); ++k)
    form->boundary_vertices.Append(vertices[k]);
  return true;
}

Error String_Expand(CMeshString const* string)
{
  return string->Expand();
}

void Fill_CMeshStringEntries(MeshCompressedServices& s)
{
  s.CMeshString_Inquire_Vertices = &String_Inquire_Vertices;
  s.CMeshString_Inquire_EndVertices = &String_Inquire_EndVertices;
  s.CMeshString_Inquire_Degree = &String_Inquire_Degree;
  s.CMeshString_Compute_Length = &String_Compute_Length;
  s.CMeshString_Compute_ExtentBox = &Form_Compute_ExtentBox<CMeshString>;
  s.CMeshString_Check_Integrity = &Form_Check_Integrity<CMeshString>;
  s.CMeshString_Inquire_Entity = &Form_Inquire_Entity<CMeshString>;
  s.CMeshString_Inquire_MeshString = [](CMeshString const* string, MeshString** meshString) {
    *meshString = string->Inquire_MeshString();
    return Error(Error::No_errors);
  };
  s.CMeshString_Delete = &Form_Delete<CMeshString>;
  s.CMeshString_Map = &Form_Map<CMeshString>;
  s.CMeshString_Expand = &String_Expand;
}

} // namespace
} // namespace RQ
