// CMeshRegion: construction and lifecycle, the cell array and its inquiries, the vertex
// and degree inquiries and the lowering to linear cells of the compressed region. Its
// entity protocol (transform, support scan, reference mapping, file record) is in
// CMeshRegion_Record.cpp, its integrity check in CMeshRegion_Check.cpp.
#include "rq/cmesh/CMeshRegion.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CMeshRegion, Topology)

namespace
{

// A vertex of the region's own: owned by a Region (owning dimension 3) and held by the wire
// placeholder (a vertex inside the region without an edge).
bool Owned_ByRegion(MeshVertex const* vertex)
{
  return vertex && vertex->Inquire_OwningTopologyDimension() == 3 && !vertex->Inquire_AnyEdge();
}

// The first non-zero degree of the listed mesh containers.
template<class Mesh, class Base>
int First_Degree(EntityList<Base> const& list)
{
  for (int i = 0; i < list.Size(); i++)
    if (Mesh const* const mesh = Mesh::Downcast(list[i]))
      if (int const degree = mesh->Inquire_Degree())
        return degree;
  return 0;
}

} // namespace

CMeshRegion* CMeshRegion::Create(MeshRegion const* meshRegion)
{
  // A second form would keep the region without being known to it, and outlive it.
  if (meshRegion && meshRegion->cachedCMeshRegion_)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshRegion::Create:  %s %p already has a compressed form!\n",
                                              meshRegion->Inquire_Description(), static_cast<void const*>(meshRegion)));
    return nullptr;
  }
  return new CMeshRegion(meshRegion);
}

CMeshRegion::CMeshRegion(MeshRegion const* meshRegion) : meshRegion_(const_cast<MeshRegion*>(meshRegion))
{
  if (meshRegion_ && !meshRegion_->cachedCMeshRegion_)
  {
    meshRegion_->cachedCMeshRegion_ = this;
    meshRegion_->compressed_ = true;
  }
}

CMeshRegion::CMeshRegion(CMeshRegion const& other) : Topology(other), meshRegion_(other.meshRegion_)
{
  *this = other;
}

CMeshRegion& CMeshRegion::operator=(CMeshRegion const& other)
{
  if (this == &other)
    return *this;
  Empty();
  for (int i = 0; i < other.cells_.Size(); i++)
    cells_.Append(other.cells_[i]);
  cellIdentifiers_ = other.cellIdentifiers_;
  return *this;
}

CMeshRegion::~CMeshRegion()
{
  if (uidsHeld_)
  {
    // Read but never mapped: the slots hold UIDs, which must not be followed.
    cells_.Clear();
    return;
  }
  // Only the form its mesh region points to owns the region's vertices; a copy, a second
  // form or a region without mesh region shares them and kills none.
  bool const registered = meshRegion_ && meshRegion_->cachedCMeshRegion_ == this;
  if (registered)
  {
    EntityList<MeshVertex> owned;
    Inquire_OwnedVertices(&owned);
    for (int i = 0; i < owned.Size(); i++)
      owned[i]->Op_Kill();
  }
  Empty();
  if (registered)
  {
    meshRegion_->cachedCMeshRegion_ = nullptr;
    meshRegion_->compressed_ = false;
  }
}

void CMeshRegion::Empty()
{
  cells_.Clear();
  cellIdentifiers_.Clear();
  Flush_CMeshFaceCache();
  Flush_CMeshEdgeCache();
}

char const* CMeshRegion::Inquire_Description() const
{
  return "Compressed MeshRegion";
}

TopologyFactory const* CMeshRegion::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Error CMeshRegion::Inquire_ExtentBox(IntervalVector3D& box) const
{
  if (meshRegion_)
    return meshRegion_->Inquire_ExtentBox(box);
  for (int axis = 0; axis < 3; axis++)
    box[axis] = Interval(1.0, 0.0);
  ErrorLogger::LogError(
    CharString::Sprintf("CMeshRegion::Inquire_ExtentBox:  %s not attached to a Vertex\n", Inquire_Description()));
  return Error::No_extents;
}

Entity* CMeshRegion::Copy(bool share) const
{
  return Entity::Copy(share);
}

Entity* CMeshRegion::Internal_Copy() const
{
  return new CMeshRegion(*this);
}

// ---- Cells ----

int CMeshRegion::Append_CMeshCell(CMeshCell const& cell, bool adjustVertexTypes)
{
  if (adjustVertexTypes && cell.Adjust_VertexTypes(meshRegion_) != Error::No_errors)
    return -1;
  // The caches point into the cell array, which the append may move.
  Flush_CMeshFaceCache();
  Flush_CMeshEdgeCache();
  int const index = cells_.Size();
  cells_.Append(cell);
  return index;
}

Error CMeshRegion::Create_CMeshCell(EntityList<MeshVertex> const* vertices, CMeshElement::Type type,
                                    CMeshCell** cell)
{
  *cell = nullptr;
  int const count = CMeshElement::Type_Inquire_NumVertices(type);
  if (!vertices || vertices->Size() < count)
    return Error::Invalid_topology;
  CMeshCell const record(type, vertices->ConstData());
  int const index = Append_CMeshCell(record, true);
  if (index < 0)
    return Error::Invalid_topology;
  *cell = &(*this)[index];
  return Error::No_errors;
}

CMeshCell& CMeshRegion::operator[](int index)
{
  return cells_.Data()[index];
}

int CMeshRegion::Inquire_CMeshCells(CMeshElement::Type type, Array<CMeshCell*>* cells) const
{
  // The addresses handed out are those of this region's own block, unshared first.
  Array<CMeshCell>& own = const_cast<Array<CMeshCell>&>(cells_);
  if (type == CMeshElement::AnyCell || type == CMeshElement::AnyElement)
  {
    if (cells)
    {
      CMeshCell* const data = own.Data();
      cells->Resize(own.Size());
      for (int i = 0; i < own.Size(); i++)
        (*cells)[i] = data + i;
    }
    return cells_.Size();
  }
  if (cells)
    cells->Clear();
  int count = 0;
  for (int i = 0; i < cells_.Size(); i++)
  {
    int const t = cells_[i].type_;
    bool const selected = type == CMeshElement::AnyTet     ? t >= 40 && t <= 43
                          : type == CMeshElement::AnyPyra  ? t >= 50 && t <= 53
                          : type == CMeshElement::AnyPrism ? t >= 60 && t <= 63
                          : type == CMeshElement::AnyHex   ? t >= 80 && t <= 83
                                                           : t == type;
    if (!selected)
      continue;
    ++count;
    if (cells)
      cells->Append(own.Data() + i);
  }
  return count;
}

void CMeshRegion::Compute_CMeshCellsIntersectingPlane(UnparameterizedPlane const& plane, Array<int>* cells) const
{
  cells->Clear();
  for (int i = 0; i < cells_.Size(); i++)
    if (cells_[i].Inquire_IntersectsPlane(plane))
      cells->Append(i);
}

void CMeshRegion::Flush_CMeshCellIdentifiers()
{
  cellIdentifiers_.Clear();
}

// ---- Inquiries ----

int CMeshRegion::Inquire_Degree() const
{
  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshElement::Type const type = cells_[i].type_;
    if (type == CMeshElement::NoType || CMeshElement::Type_Inquire_NumVertices(type) == 0)
      continue;
    return CMeshElement::Type_Inquire_Degree(type);
  }
  if (!meshRegion_)
    return 0;
  EntityList<Sheet> sheets;
  meshRegion_->Inquire_Sheets(&sheets, nullptr);
  if (int const degree = First_Degree<MeshSheet>(sheets))
    return degree;
  EntityList<String> strings;
  meshRegion_->Inquire_Strings(&strings, nullptr);
  return First_Degree<MeshString>(strings);
}

void CMeshRegion::Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const
{
  EntitySet<MeshVertex> seen;
  EntityList<MeshVertex> found;
  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshCell const& cell = cells_[i];
    int const n = cell.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
    {
      MeshVertex* const vertex = cell.vertices_[k];
      if (vertex && seen.Insert(vertex))
        found.Append(vertex);
    }
  }
  if (count)
  {
    *count = found.Size();
    return;
  }
  *vertices = found;
}

void CMeshRegion::Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const
{
  Inquire_Vertices(vertices, nullptr);
  for (int i = vertices->Size() - 1; i >= 0; i--)
    if (!Owned_ByRegion((*vertices)[i]))
      vertices->RemoveUnordered(i);
}

// ---- Linearisation ----

Error CMeshRegion::Linearize(bool subdivide)
{
  if (Inquire_Degree() <= 1)
    return Error::No_errors;
  if (subdivide)
  {
    ErrorLogger::LogError("CMeshRegion::Linearize:  Subdivision of CMeshCells not supported!\n");
    return Error::Not_implemented;
  }
  EntityList<MeshVertex> doomed;
  {
    EntitySet<MeshVertex> dropped;
    for (int i = 0; i < cells_.Size(); i++)
    {
      CMeshCell& cell = (*this)[i];
      int const n = cell.Inquire_NumVertices();
      for (int k = 0; k < n; k++)
        if (Owned_ByRegion(cell.vertices_[k]))
          dropped.Insert(cell.vertices_[k]);
      CMeshCell const held = cell;
      cell.Assign_Linear(held);
      int const corners = cell.Inquire_NumVertices();
      for (int k = 0; k < corners; k++)
        dropped.Remove(cell.vertices_[k]);
    }
    // The set lets go of its members before they are killed.
    dropped.Clear(&doomed);
  }
  for (int i = 0; i < doomed.Size(); i++)
    doomed[i]->Op_Kill();
  Flush_CMeshFaceCache();
  Flush_CMeshEdgeCache();
  if (Inquire_Degree() > 1)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshRegion::Linearize:  CMeshRegion still non-linear!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

} // namespace RQ
