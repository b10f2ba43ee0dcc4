// The compressed string: its life beside the mesh string, its records, compression from the
// mesh string's edges, expansion back into mesh edges, lowering to linear records, and the
// vertex, degree, length and extent inquiries. The integrity check, the transform, the
// support scan and the file record are in CMeshString_Record.cpp.
#include "rq/cmesh/CMeshString.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CMeshString, Topology)

namespace
{

bool Linear(Vertex const* vertex)
{
  MeshVertex const* const mesh = MeshVertex::Downcast(vertex);
  return mesh == nullptr || mesh->Inquire_NonLinearType() == MeshVertex::NonLinear_None;
}

// The used node slots of a record (0 for a code without nodes, at most the slot count).
int NodeCount(CMeshEdge const& edge)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
  return n < 0 ? 0 : (n > CMeshEdge::maxVertices ? CMeshEdge::maxVertices : n);
}

bool IsEdgeType(CMeshElement::Type type)
{
  return type == CMeshElement::Edge2 || type == CMeshElement::Edge3 || type == CMeshElement::Edge4;
}

} // namespace

CMeshString::CMeshString(MeshString const* meshString) : meshString_(const_cast<MeshString*>(meshString))
{
  if (meshString_ != nullptr && meshString_->cachedCMeshString_ == nullptr)
  {
    meshString_->cachedCMeshString_ = this;
    meshString_->compressed_ = true;
  }
}

CMeshString::CMeshString(CMeshString const& other)
  : Topology(other), meshString_(other.meshString_), edges_(other.edges_), edgeIdentifiers_(other.edgeIdentifiers_)
{
}

CMeshString& CMeshString::operator=(CMeshString const& other)
{
  if (this == &other)
    return *this;
  Topology::operator=(other);
  Empty();
  for (int k = 0; k < other.edges_.Size(); ++k)
    edges_.Append(other.edges_[k]);
  edgeIdentifiers_ = other.edgeIdentifiers_;
  return *this;
}

CMeshString::~CMeshString()
{
  if (meshString_ != nullptr && meshString_->cachedCMeshString_ == this)
  {
    meshString_->cachedCMeshString_ = nullptr;
    meshString_->compressed_ = false;
  }
}

CMeshString* CMeshString::Create(MeshString const* meshString)
{
  return new CMeshString(meshString);
}

char const* CMeshString::Inquire_Description() const
{
  return "Compressed MeshString";
}

TopologyFactory const* CMeshString::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* CMeshString::Copy(bool share) const
{
  return Entity::Copy(share);
}

Entity* CMeshString::Internal_Copy() const
{
  return new CMeshString(*this);
}

void CMeshString::Empty()
{
  edges_.Clear();
  Flush_CMeshEdgeIdentifiers();
}

void CMeshString::Flush_CMeshEdgeIdentifiers()
{
  if (!edgeIdentifiers_.IsEmpty())
    edgeIdentifiers_.Clear();
}

int CMeshString::Append_CMeshEdge(CMeshEdge const& edge, bool adjust)
{
  if (adjust && meshString_ == nullptr)
  {
    // The nodes' owning string would be none.
    ErrorLogger::LogError("CMeshString::Append_CMeshEdge:  Cannot adjust MeshVertex types without a MeshString!\n");
    return -1;
  }
  if (adjust)
  {
    CMeshEdge adjusted = edge;
    if (adjusted.Adjust_VertexTypes(meshString_) != Error::No_errors)
      return -1;
  }
  int const index = edges_.Size();
  edges_.Append(edge);
  return index;
}

int CMeshString::Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const
{
  int const count = edges_.Size();
  if (edges != nullptr)
  {
    edges->Resize(count);
    CMeshEdge const* const records = edges_.ConstData();
    for (int k = 0; k < count; ++k)
      (*edges)[k] = records + k;
  }
  return count;
}

CMeshEdge& CMeshString::operator[](int index)
{
  return edges_.Data()[index];
}

Error CMeshString::Create_CMeshEdge(EntityList<MeshVertex> const& vertices, CMeshElement::Type type,
                                    CMeshEdge** edge)
{
  if (type == CMeshElement::NoType)
    return Error::Invalid_entity;
  if (!IsEdgeType(type))
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshString::Create_CMeshEdge:  Unsupported CMeshEdge type (%s)\n",
                                              CMeshElement::Type_Inquire_Description(type)));
    return Error::Invalid_entity;
  }
  int const n = CMeshElement::Type_Inquire_NumVertices(type);
  if (vertices.Size() < n)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshString::Create_CMeshEdge:  Too few Vertices (%d) for %s\n",
                                              vertices.Size(), CMeshElement::Type_Inquire_Description(type)));
    return Error::Invalid_entity;
  }
  CMeshEdge record;
  record.type_ = type;
  record.dimension_ = 1;
  for (int k = 0; k < n; ++k)
    record.vertices_[k] = vertices[k];
  int const index = Append_CMeshEdge(record, true);
  if (index < 0)
    return Error::Invalid_topology;
  *edge = &(*this)[index];
  return Error::No_errors;
}

Error CMeshString::Create_CMeshEdge(MeshEdge const* first, CMeshEdge** edge)
{
  EntityList<MeshVertex> nodes;
  nodes.Append(MeshVertex::Downcast(first->Inquire_StartVertex()));
  nodes.Append(MeshVertex::Downcast(first->Inquire_EndVertex()));
  Edge const* current = first;
  while (!Linear(current->Inquire_EndVertex()))
  {
    current = current->Inquire_NextSortedInString();
    if (current == nullptr)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  CMeshString::Create_CMeshEdge:  Invalid non-linear MeshVertices\n");
      return Error::Invalid_topology;
    }
    nodes.Append(MeshVertex::Downcast(current->Inquire_StartVertex()));
    // A closed ring of mid-edge vertices would never end: it is too long long before.
    if (nodes.Size() > CMeshEdge::maxVertices + 1)
      break;
  }
  nodes[1] = MeshVertex::Downcast(current->Inquire_EndVertex());
  CMeshElement::Type type = CMeshElement::NoType;
  switch (nodes.Size())
  {
  case 2: type = CMeshElement::Edge2; break;
  case 3: type = CMeshElement::Edge3; break;
  case 4: type = CMeshElement::Edge4; break;
  default:
    ErrorLogger::LogError(
      CharString::Sprintf("CMeshString::Create_CMeshEdge:  Unsupported number of Vertices (%d)\n", nodes.Size()));
    return Error::Incompressible_meshedge;
  }
  CMeshEdge record;
  record.type_ = type;
  record.dimension_ = 1;
  for (int k = 0; k < nodes.Size(); ++k)
    record.vertices_[k] = nodes[k];
  int const index = Append_CMeshEdge(record, true);
  if (index < 0)
    return Error::Invalid_topology;
  *edge = &(*this)[index];
  return Error::No_errors;
}

Error CMeshString::Create_MeshEdges(CMeshEdge const* edge) const
{
  EntityList<MeshVertex> chain;
  edge->Inquire_MeshEdgeVertices(chain);
  for (int k = 1; k < chain.Size(); ++k)
  {
    MeshEdge* made = nullptr;
    Error const error = MeshEdge::Op_Create(meshString_, chain[k - 1], chain[k], &made);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error CMeshString::Create_FromMeshString(MeshString const* meshString, CMeshString** string, bool* incompressible)
{
  *string = nullptr;
  *incompressible = false;
  EntityList<Edge> sorted;
  meshString->Inquire_SortedEdges(&sorted, nullptr);
  int all = 0;
  meshString->Inquire_Edges(nullptr, &all);
  if (sorted.Size() != all)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "CMeshString::Create_FromMeshString:  Cannot compress - # sorted Edges (%d) != # unsorted Edges (%d)!\n",
      sorted.Size(), all));
    return Error::Invalid_topology;
  }
  EntityList<MeshEdge> edges;
  for (int k = 0; k < sorted.Size(); ++k)
    edges.Append(MeshEdge::Downcast(sorted[k]));
  return CMeshString_Create_FromMeshString(meshString, edges, string, incompressible);
}

Error CMeshString::CMeshString_Create_FromMeshString(MeshString const* meshString, EntityList<MeshEdge> const& sorted,
                                                     CMeshString** string, bool* incompressible)
{
  CMeshString* const made = Create(meshString);
  *string = made;
  Error error;
  for (int k = 0; k < sorted.Size() && error == Error::No_errors; ++k)
  {
    MeshEdge const* const edge = sorted[k];
    if (edge == nullptr || !Linear(edge->Inquire_StartVertex()))
      continue;
    if (edge->Inquire_FirstCoedge() != nullptr)
    {
      ErrorLogger::LogWarning(
        "CMeshString::Create_FromMeshString:  Cannot compress MeshEdge adjacent to uncompressed MeshSheet!\n");
      error = Error::Invalid_topology;
      break;
    }
    CMeshEdge* record = nullptr;
    error = made->Create_CMeshEdge(edge, &record);
    if (error != Error::No_errors)
      ErrorLogger::LogInfo(
        "CMeshString::Create_FromMeshString:  Aborting compression due to unsupported MeshEdge configuration!\n");
  }
  if (error != Error::No_errors)
  {
    MeshString* const owner = made->meshString_;
    if (owner != nullptr)
      owner->compressed_ = false;
    made->Delete();
    *string = nullptr;
    *incompressible = true;
  }
  return error;
}

Error CMeshString::MeshString_Flush_PostCompression(MeshString* meshString)
{
  meshString->compressed_ = true;
  EntityList<MeshVertex> vertices;
  if (CMeshString const* const cached = meshString->cachedCMeshString_)
    cached->Inquire_Vertices(&vertices, nullptr);
  Array<ClassID> owners;
  for (int k = 0; k < vertices.Size(); ++k)
    owners.Append(vertices[k]->Low_Inquire_OwningTopologyClassID());
  EntityList<Edge> edges;
  meshString->Inquire_Edges(&edges, nullptr);
  for (int k = 0; k < edges.Size(); ++k)
    edges[k]->Op_Kill(true);
  for (int k = 0; k < vertices.Size(); ++k)
    vertices[k]->Low_Assign_OwningTopologyClassID(owners[k]);
  return Error::No_errors;
}

Error CMeshString::Expand() const
{
  if (meshString_ == nullptr)
    return Error::Invalid_entity;
  if (meshString_->Inquire_FirstEdge() != nullptr)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshString::Expand:  MeshString already contains MeshEdges!\n");
    return Error::Invalid_entity;
  }
  for (int k = 0; k < edges_.Size(); ++k)
  {
    Error const error = Create_MeshEdges(&edges_[k]);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error CMeshString::Linearize(bool subdivide)
{
  if (Inquire_Degree() < 2)
    return Error::No_errors;
  if (subdivide)
  {
    EntityList<MeshVertex> owned;
    Inquire_OwnedVertices(&owned);
    Array<CMeshEdge> const old = edges_;
    Empty();
    for (int k = 0; k < old.Size(); ++k)
    {
      EntityList<MeshVertex> chain;
      old[k].Inquire_MeshEdgeVertices(chain);
      for (int j = 1; j < chain.Size(); ++j)
      {
        CMeshEdge piece;
        piece.type_ = CMeshElement::Edge2;
        piece.dimension_ = 1;
        piece.vertices_[0] = chain[j - 1];
        piece.vertices_[1] = chain[j];
        if (Append_CMeshEdge(piece, false) < 0)
          return Error::Invalid_topology;
      }
    }
    for (int k = 0; k < owned.Size(); ++k)
      owned[k]->Reset_NonLinearType();
  }
  else
  {
    EntityList<MeshVertex> interior;
    {
      EntitySet<MeshVertex> set;
      for (int k = 0; k < edges_.Size(); ++k)
      {
        CMeshEdge& record = (*this)[k];
        for (int j = 0; j < NodeCount(record); ++j)
          set.Insert(record.vertices_[j]);
        if (record.type_ == CMeshElement::Edge3 || record.type_ == CMeshElement::Edge4)
        {
          record.type_ = CMeshElement::Edge2;
          record.vertices_[2] = nullptr;
          record.vertices_[3] = nullptr;
        }
        else if (record.type_ != CMeshElement::Edge2)
          ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshEdge::Assign_Linear:  %s not supported!\n",
                                                    CMeshElement::Type_Inquire_Description(record.type_)));
        for (int j = 0; j < NodeCount(record); ++j)
          set.Remove(record.vertices_[j]);
      }
      set.Clear(&interior);
    }
    for (int k = 0; k < interior.Size(); ++k)
      interior[k]->Op_Kill();
  }
  if (Inquire_Degree() >= 2)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshString::Linearize:  CMeshString still non-linear!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

int CMeshString::Inquire_Degree() const
{
  for (int k = 0; k < edges_.Size(); ++k)
  {
    if (edges_[k].type_ == CMeshElement::NoType)
      continue;
    if (int const degree = CMeshElement::Type_Inquire_Degree(edges_[k].type_))
      return degree;
  }
  return 0;
}

double CMeshString::Compute_Length() const
{
  double length = 0.0;
  for (int k = 0; k < edges_.Size(); ++k)
    length += edges_[k].Compute_Length();
  return length;
}

void CMeshString::Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const
{
  EntitySet<MeshVertex> set;
  for (int k = 0; k < edges_.Size(); ++k)
    for (int j = 0; j < NodeCount(edges_[k]); ++j)
      set.Insert(edges_[k].vertices_[j]);
  if (count != nullptr)
  {
    *count = set.Size();
    return;
  }
  set.Clear(vertices);
}

void CMeshString::Inquire_SortedVertices(EntityList<MeshVertex>* vertices, int* count) const
{
  EntitySet<MeshVertex> set;
  EntityList<MeshVertex> chain;
  for (int k = 0; k < edges_.Size(); ++k)
  {
    edges_[k].Inquire_MeshEdgeVertices(chain);
    for (int j = 0; j < chain.Size(); ++j)
      set.Insert(chain[j]);
  }
  if (count != nullptr)
  {
    *count = set.Size();
    return;
  }
  set.Clear(vertices);
}

void CMeshString::Inquire_EndVertices(MeshVertex* ends[2]) const
{
  ends[0] = nullptr;
  ends[1] = nullptr;
  if (edges_.IsEmpty())
    return;
  ends[0] = edges_[0].vertices_[0];
  ends[1] = edges_[edges_.Size() - 1].vertices_[1];
}

namespace
{

// Keeps the vertices that `keep` accepts, removing from the last entry to the first by
// moving the last entry into each hole.
template<class Keep>
void KeepOnly(EntityList<MeshVertex>* vertices, Keep keep)
{
  for (int k = vertices->Size() - 1; k >= 0; --k)
    if (!keep((*vertices)[k]))
      vertices->RemoveUnordered(k);
}

} // namespace

void CMeshString::Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const
{
  Inquire_Vertices(vertices, nullptr);
  KeepOnly(vertices, [](MeshVertex const* vertex) {
    return vertex->Low_Inquire_OwningTopologyClassID() == String::Static_ClassID() && vertex->Inquire_Wire_();
  });
}

void CMeshString::Inquire_BoundaryVertices(EntityList<MeshVertex>* vertices) const
{
  Inquire_Vertices(vertices, nullptr);
  KeepOnly(vertices, [](MeshVertex const* vertex) {
    return vertex->Low_Inquire_OwningTopologyClassID() == Vertex::Static_ClassID();
  });
}

Error CMeshString::Compute_ExtentBox(IntervalVector3D& box) const
{
  EntityList<MeshVertex> vertices;
  Inquire_Vertices(&vertices, nullptr);
  box.Invalidate();
  if (vertices.IsEmpty())
    return Error::No_extents;
  box = IntervalVector3D(vertices[0]->Inquire_Point());
  for (int k = 1; k < vertices.Size(); ++k)
    box.Unite(vertices[k]->Inquire_Point());
  return Error::No_errors;
}

Error CMeshString::Inquire_ExtentBox(IntervalVector3D& box) const
{
  if (meshString_ != nullptr)
    return meshString_->Inquire_ExtentBox(box);
  return Compute_ExtentBox(box);
}

} // namespace RQ
