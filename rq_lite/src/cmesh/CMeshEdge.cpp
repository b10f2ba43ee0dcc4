// The edge element record: the chain walk that finds the element of a mesh edge, the key
// forms and their checks, evaluation through the element basis, the measures, the vertex
// types of a string's nodes and the file record.
#include "rq/cmesh/CMeshEdge.h"

#include <cstdint>
#include <limits>

#include "rq/base/CharString.h"
#include "rq/base/HashKey.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

namespace
{

char const* const walkPrefix = "INTERNAL ERROR:  CMeshEdge::MeshEdge_Inquire_ElemType:  ";
// The longest chain the walk follows: one vertex more than an Edge4 has, enough to tell
// that a chain is too long.
constexpr int walkLimit = 5;

std::uintptr_t Address(MeshVertex const* vertex)
{
  return reinterpret_cast<std::uintptr_t>(vertex);
}

bool MidEdge(MeshVertex const* vertex)
{
  return vertex != nullptr && vertex->Inquire_NonLinearType() == MeshVertex::NonLinear_Edge;
}

bool IsEdgeType(CMeshElement::Type type)
{
  return type == CMeshElement::Edge2 || type == CMeshElement::Edge3 || type == CMeshElement::Edge4;
}

void LogNotSupported(char const* operation, CMeshElement::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshEdge::%s:  %s not supported!\n", operation,
                                            CMeshElement::Type_Inquire_Description(type)));
}

Vector3D PointOf(MeshVertex const* vertex)
{
  return vertex != nullptr ? vertex->Inquire_Point() : Vector3D(0.0, 0.0, 0.0);
}

// sum += weight * point of the vertex.
void AddScaled(Vector3D& sum, double weight, MeshVertex const* vertex)
{
  Vector3D term = PointOf(vertex);
  term *= weight;
  sum += term;
}

// One step of the chain walk at the list's end vertex `at` (mid-edge), coming from
// `current`: the other edge at the vertex, checked to continue the chain (backwards, its
// end must be `at`; forwards, its start). Null after the logged failure.
MeshEdge const* Step(MeshVertex const* at, MeshEdge const* current, bool backwards)
{
  EntityList<Edge> edges;
  at->Inquire_OrientedEdges(&edges, nullptr, nullptr);
  if (edges.Size() != 2)
  {
    ErrorLogger::LogError(CharString(walkPrefix) +
                          "Unexpected number of non-linear MeshEdges adjacent to non-linear MeshVertex!!\n");
    return nullptr;
  }
  Edge const* const mine = current;
  bool const first = edges[0] == mine, second = edges[1] == mine;
  MeshEdge const* const other = MeshEdge::Downcast(first ? edges[1] : edges[0]);
  if (first == second || other == nullptr)
  {
    ErrorLogger::LogError(CharString(walkPrefix) + "Unexpected non-linear MeshEdge topology!!\n");
    return nullptr;
  }
  Vertex const* const shared = backwards ? other->Inquire_EndVertex() : other->Inquire_StartVertex();
  if (shared != at)
  {
    ErrorLogger::LogError(CharString(walkPrefix) +
                          "Consecutive non-linear MeshEdges do not share a common MeshVertex!!\n");
    return nullptr;
  }
  return other;
}

bool Holds(EntityList<MeshVertex> const& list, MeshVertex const* vertex)
{
  for (int i = 0; i < list.Size(); ++i)
    if (list[i] == vertex)
      return true;
  return false;
}

// Walks from the given edge in one direction, growing the list at that end; false after
// a logged failure. *closed is set when the walk comes back to a vertex of the list.
bool Walk(MeshEdge const* edge, bool backwards, EntityList<MeshVertex>& list, bool* closed)
{
  MeshEdge const* current = edge;
  while (list.Size() < walkLimit)
  {
    MeshVertex* const end = backwards ? list[0] : list[list.Size() - 1];
    if (!MidEdge(end))
      return true;
    current = Step(end, current, backwards);
    if (current == nullptr)
      return false;
    MeshVertex* const next =
      MeshVertex::Downcast(backwards ? current->Inquire_StartVertex() : current->Inquire_EndVertex());
    bool const again = Holds(list, next);
    if (backwards)
      list.Insert(0, 1, next);
    else
      list.Append(next);
    if (again)
    {
      *closed = true;
      return true;
    }
  }
  return true;
}

} // namespace

CMeshEdge::CMeshEdge(MeshEdge const* edge)
{
  EntityList<MeshVertex> nodes;
  CMeshElement::Type type = CMeshElement::NoType;
  if (!MeshEdge_Inquire_ElemType(edge, nodes, &type))
    return;
  for (int k = 0; k < nodes.Size() && k < maxVertices; ++k)
    vertices_[k] = nodes[k];
  type_ = type;
}

bool CMeshEdge::MeshEdge_Inquire_ElemType(MeshEdge const* edge, EntityList<MeshVertex>& nodes,
                                          CMeshElement::Type* type)
{
  *type = CMeshElement::NoType;
  nodes.Clear();
  if (edge == nullptr)
    return false;
  nodes.Append(MeshVertex::Downcast(edge->Inquire_StartVertex()));
  nodes.Append(MeshVertex::Downcast(edge->Inquire_EndVertex()));
  bool closed = false;
  if (!Walk(edge, true, nodes, &closed))
    return false;
  if (!closed && !Walk(edge, false, nodes, &closed))
    return false;
  int const n = nodes.Size();
  CMeshElement::Type found = CMeshElement::NoType;
  if (!closed && n == 2)
    found = CMeshElement::Edge2;
  else if (!closed && n == 3)
  {
    MeshVertex* const middle = nodes[1];
    nodes[1] = nodes[2];
    nodes[2] = middle;
    found = CMeshElement::Edge3;
  }
  else if (!closed && n == 4)
  {
    MeshVertex* const m1 = nodes[1];
    MeshVertex* const m2 = nodes[2];
    nodes[1] = nodes[3];
    nodes[2] = m1;
    nodes[3] = m2;
    found = CMeshElement::Edge4;
  }
  else
  {
    ErrorLogger::LogWarning(CharString::Sprintf(
      "CMeshEdge::MeshEdge_Inquire_ElemType:  Non-linear MeshEdge contains too many vertices (%d)!\n", n));
    return false;
  }
  *type = found;
  return true;
}

CMeshEdge CMeshEdge::Create_KeyCMeshEdge(bool* reversed, bool linear) const
{
  *reversed = false;
  CMeshEdge key = *this;
  if (linear)
  {
    if (key.type_ == CMeshElement::Edge3 || key.type_ == CMeshElement::Edge4)
      key.type_ = CMeshElement::Edge2;
    else if (key.type_ != CMeshElement::Edge2)
      LogNotSupported("Assign_Linear", key.type_);
  }
  if (!IsEdgeType(key.type_))
  {
    LogNotSupported("Create_KeyCMeshEdge", key.type_);
    return CMeshEdge();
  }
  if (Address(key.vertices_[1]) < Address(key.vertices_[0]))
  {
    std::swap(key.vertices_[0], key.vertices_[1]);
    if (key.type_ == CMeshElement::Edge4)
      std::swap(key.vertices_[2], key.vertices_[3]);
    *reversed = true;
  }
  return key;
}

bool CMeshEdge::Equivalent(CMeshEdge const& other) const
{
  bool reversed = false;
  CMeshEdge const mine = Create_KeyCMeshEdge(&reversed, false);
  CMeshEdge const theirs = other.Create_KeyCMeshEdge(&reversed, false);
  if (mine.type_ != theirs.type_)
    return false;
  int const n = CMeshElement::Type_Inquire_NumVertices(mine.type_);
  for (int k = 0; k < n && k < maxVertices; ++k)
    if (mine.vertices_[k] != theirs.vertices_[k])
      return false;
  return true;
}

bool CMeshEdge::Inquire_ValidKeyCMeshEdge(bool linear) const
{
  if (!IsEdgeType(type_))
  {
    LogNotSupported("Inquire_ValidKeyCMeshEdge", type_);
    return false;
  }
  if (linear && type_ != CMeshElement::Edge2)
    return false;
  return !(Address(vertices_[1]) < Address(vertices_[0]));
}

unsigned long CMeshEdge::Key_Hash(CMeshEdge const& edge)
{
  int n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
  if (n > maxVertices)
    n = maxVertices;
  void const* values[maxVertices];
  for (int k = 0; k < n; ++k)
    values[k] = edge.vertices_[k];
  return HashKey::PointerVector_Hash(values, n);
}

bool operator==(CMeshEdge const& a, CMeshEdge const& b)
{
  if (a.type_ != b.type_)
    return false;
  int n = CMeshElement::Type_Inquire_NumVertices(a.type_);
  if (n > CMeshEdge::maxVertices)
    n = CMeshEdge::maxVertices;
  for (int k = 0; k < n; ++k)
    if (a.vertices_[k] != b.vertices_[k])
      return false;
  return true;
}

Vector3D CMeshEdge::Evaluate(double t) const
{
  CMeshElementBasis const* const basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type_);
  double values[CMeshElementBasis::maxShapeFunctions];
  basis->Evaluate(&t, values);
  Array<int> const& nodes = basis->Inquire_LagVertices();
  Vector3D point(0.0, 0.0, 0.0);
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (nodes[k] >= 0 && nodes[k] < maxVertices)
      AddScaled(point, values[k], vertices_[nodes[k]]);
  return point;
}

Vector3D CMeshEdge::Evaluate_Tangent(double t) const
{
  CMeshElementBasis const* const basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type_);
  double partials[CMeshElementBasis::maxShapeFunctions][3];
  basis->Evaluate_Partials(&t, partials);
  Array<int> const& nodes = basis->Inquire_LagVertices();
  Vector3D tangent(0.0, 0.0, 0.0);
  for (int k = 0; k < basis->Inquire_NumShapeFunctions(); ++k)
    if (nodes[k] >= 0 && nodes[k] < maxVertices)
      AddScaled(tangent, partials[k][0], vertices_[nodes[k]]);
  return tangent;
}

Error CMeshEdge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  int const n = CMeshElement::Type_Inquire_NumVertices(type_);
  if (n < 1 || n > maxVertices)
    return Error::No_errors;
  box = IntervalVector3D(PointOf(vertices_[0]));
  for (int k = 1; k < n; ++k)
    box.Unite(PointOf(vertices_[k]));
  return Error::No_errors;
}

Vector3D CMeshEdge::Compute_Centroid() const
{
  int const n = CMeshElement::Type_Inquire_NumVertices(type_);
  if (n < 1 || n > maxVertices)
  {
    // Zero divided by a count of zero.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    return Vector3D(nan, nan, nan);
  }
  Vector3D sum(0.0, 0.0, 0.0);
  for (int k = 0; k < n; ++k)
    sum += PointOf(vertices_[k]);
  sum /= double(n);
  return sum;
}

Error CMeshEdge::Inquire_MeshEdgeVertices(EntityList<MeshVertex>& vertices) const
{
  int n = CMeshElement::Type_Inquire_NumVertices(type_);
  if (n > maxVertices)
    n = maxVertices;
  vertices.Resize(n);
  if (n < 2)
  {
    for (int k = 0; k < n; ++k)
      vertices[k] = vertices_[k];
    return Error::No_errors;
  }
  vertices[0] = vertices_[0];
  for (int k = 2; k < n; ++k)
    vertices[k - 1] = vertices_[k];
  vertices[n - 1] = vertices_[1];
  return Error::No_errors;
}

double CMeshEdge::Compute_Length() const
{
  EntityList<MeshVertex> chain;
  Inquire_MeshEdgeVertices(chain);
  double length = 0.0;
  for (int k = 1; k < chain.Size(); ++k)
    length += PointOf(chain[k - 1]).Distance(PointOf(chain[k]));
  return length;
}

Error CMeshEdge::Adjust_VertexTypes(MeshString* string)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(type_);
  if (n < 1)
    return Error::No_errors;
  if (n > maxVertices)
  {
    LogNotSupported("Adjust_VertexTypes", type_);
    return Error::Invalid_topology;
  }
  CMeshElement::NonLinearType codes[CMeshElement::maxNumVertices];
  CMeshElement::Type_Inquire_NonLinearVertices(type_, codes);
  for (int k = 0; k < n; ++k)
  {
    MeshVertex* const vertex = vertices_[k];
    if (vertex == nullptr)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  CMeshEdge::Adjust_VertexTypes:  MeshVertex is NULL!\n");
      return Error::Invalid_topology;
    }
    Error const assigned = vertex->Assign_NonLinearType(static_cast<MeshVertex::NonLinearType>(codes[k]));
    if (assigned != Error::No_errors)
      return assigned;
    Error const owned = vertex->Low_ConditionallyAssign_OwningTopology(string);
    if (owned != Error::No_errors)
      return owned;
  }
  return Error::No_errors;
}

Error CMeshEdge::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteUInt8(type_);
  if (error != Error::No_errors)
    return error;
  int const n = CMeshElement::Type_Inquire_NumVertices(type_);
  if (n > maxVertices)
  {
    LogNotSupported("Write_Native", type_);
    return Error::Invalid_topology;
  }
  for (int k = 0; k < n && error == Error::No_errors; ++k)
    error = writer->WriteEntityUID(vertices_[k]);
  return error;
}

Error CMeshEdge::Read_Native(NativeFileReader const* reader, CMeshEdge* edge)
{
  unsigned char code = 0;
  Error error = reader->ReadUInt8(&code);
  if (error != Error::No_errors)
    return error;
  CMeshEdge read;
  read.type_ = static_cast<CMeshElement::Type>(code);
  read.dimension_ = 1;
  int const n = CMeshElement::Type_Inquire_NumVertices(read.type_);
  // A record has four node slots: a face or cell type cannot be an edge record.
  if (n > maxVertices)
    return Error::Parsing_error;
  for (int k = 0; k < n; ++k)
  {
    unsigned long uid = 0;
    error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
    // Until the string maps its references the slot holds the UID read.
    read.vertices_[k] = reinterpret_cast<MeshVertex*>(static_cast<std::uintptr_t>(uid));
  }
  *edge = read;
  return Error::No_errors;
}

} // namespace RQ
