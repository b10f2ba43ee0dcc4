// CMeshRegion bounding faces: every face of the cells that neither a second cell nor a
// sheet face covers gets a face of one new compressed sheet, made in the cell face's
// outward orientation over one surface vertex per mesh vertex.
#include "rq/cmesh/CMeshRegion.h"

#include "CMeshRegionParts.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/SurfaceVertex.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace RQ
{

// The working record of one Create_BoundingFaces call: the region whose boundary is
// covered, the compressed sheet that receives the faces (made with the first face), the
// surface vertex made for each mesh vertex (so the faces share their nodes), and the code
// of the last step that set it.
class CMeshRegionCreateBoundingFaces
{
public:
  explicit CMeshRegionCreateBoundingFaces(CMeshRegion const* region) : region_(region) {}

  // The new sheet face over the cell's face at the local face number, or null (the code
  // then tells why, unless the face table lookup failed).
  CMeshSheetFace* Create_CMeshSheetFace(CMeshCell const& cell, int faceIndex);

  CMeshRegion const* region_;
  CMeshSheet* cMeshSheet_ = nullptr;
  Hash<MeshVertex*, SurfaceVertex*> surfaceVertices_;
  Error error_ = Error::No_errors;
  // The first failure of the walk: a later face that succeeds resets error_, and would
  // otherwise report a boundary with missing faces as covered.
  Error failure_ = Error::No_errors;

private:
  // The compressed form of a new mesh sheet in the region's model; null on failure (the
  // next face tries again).
  CMeshSheet* Receiving_Sheet();
  // The surface vertex of the mesh vertex, made and attached on first use; null on failure.
  SurfaceVertex* Surface_Vertex(MeshVertex* vertex);
};

CMeshSheet* CMeshRegionCreateBoundingFaces::Receiving_Sheet()
{
  if (cMeshSheet_)
    return cMeshSheet_;
  MeshRegion const* const meshRegion = region_->Inquire_MeshRegion();
  MeshModel* const model = meshRegion ? MeshModel::Downcast(meshRegion->Inquire_Model()) : nullptr;
  if (!model)
  {
    error_ = Error::Invalid_specification;
    return nullptr;
  }
  MeshSheet* sheet = nullptr;
  error_ = MeshSheet::Op_Create(model, &sheet, nullptr);
  if (error_ != Error::No_errors || !sheet)
    return nullptr;
  cMeshSheet_ = CMeshSheet::Create(sheet);
  return cMeshSheet_;
}

SurfaceVertex* CMeshRegionCreateBoundingFaces::Surface_Vertex(MeshVertex* vertex)
{
  if (SurfaceVertex* const known = surfaceVertices_.Value(vertex))
    return known;
  // A corner without vertex: no face can hold it, and a surface vertex made for it would
  // belong to nothing.
  if (!vertex)
  {
    error_ = Error::Invalid_specification;
    return nullptr;
  }
  SurfaceVertex* const made = SurfaceVertex::Op_Create();
  Error const attached = made->Attach_MeshVertex(vertex);
  if (attached != Error::No_errors)
  {
    error_ = attached;
    made->Delete();
    return nullptr;
  }
  surfaceVertices_.Insert(vertex, made);
  return made;
}

CMeshSheetFace* CMeshRegionCreateBoundingFaces::Create_CMeshSheetFace(CMeshCell const& cell, int faceIndex)
{
  CMeshSheet* const sheet = Receiving_Sheet();
  if (!sheet)
    return nullptr;
  CMeshCellFace const* rows = nullptr;
  int count = 0;
  if (!CMeshCell_Faces(cell, &rows, &count) || faceIndex < 0 || faceIndex >= count)
    return nullptr;
  CMeshCellFace const& row = rows[faceIndex];
  // The cell's own node order keeps the face pointing out of the cell.
  EntityList<SurfaceVertex> nodes;
  int const n = CMeshElement::Type_Inquire_NumVertices(row.type_);
  for (int k = 0; k < n; k++)
  {
    SurfaceVertex* const node = Surface_Vertex(cell.Inquire_Vertex(row.vertices_[k]));
    if (!node)
      return nullptr;
    nodes.Append(node);
  }
  CMeshSheetFace* face = nullptr;
  error_ = sheet->Create_CMeshSheetFace(&nodes, row.type_, &face);
  return error_ == Error::No_errors ? face : nullptr;
}

void KeyValuePair_CreateBoundingFace(CMeshFace const& /*key*/, CMeshFace::Neighbors const& value, void* context)
{
  if (value.sheetFace)
    return;
  CMeshRegionCreateBoundingFaces* const work = static_cast<CMeshRegionCreateBoundingFaces*>(context);
  // The entry is not updated with the new face: the cache is dropped after the walk, and
  // later appends to the sheet may move the face record anyway.
  if (value.frontCell && !value.backCell)
    work->Create_CMeshSheetFace(*value.frontCell, value.frontFaceIndex);
  else if (!value.frontCell && value.backCell)
    work->Create_CMeshSheetFace(*value.backCell, value.backFaceIndex);
  else
    return;
  if (work->failure_ == Error::No_errors)
    work->failure_ = work->error_;
}

namespace
{

// A node where the region's cells meet without a path of shared faces around it (cells
// that touch only along an edge or at a corner), or null. The surface over such cells
// would not be manifold there: its sheets would share the node's surface vertex.
MeshVertex* NonManifold_Node(CMeshRegion const* region)
{
  int const cells = region->Inquire_NumCMeshCells();
  // The cells around each node on a cell face, and each cell's faces as sorted node lists.
  std::map<MeshVertex*, std::vector<int>> around;
  std::vector<std::vector<std::vector<MeshVertex*>>> faces(static_cast<std::size_t>(cells));
  for (int c = 0; c < cells; c++)
  {
    CMeshCell const& cell = region->Inquire_CMeshCell(c);
    CMeshCellFace const* rows = nullptr;
    int count = 0;
    if (!CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(cell.Inquire_Type(), &rows, &count))
      continue;
    std::set<MeshVertex*> onFaces;
    for (int j = 0; j < count; j++)
    {
      std::vector<MeshVertex*> ring;
      for (int k = 0; k < CMeshElement::Type_Inquire_NumVertices(rows[j].type_); k++)
        ring.push_back(cell.Inquire_Vertex(rows[j].vertices_[k]));
      std::sort(ring.begin(), ring.end());
      onFaces.insert(ring.begin(), ring.end());
      faces[static_cast<std::size_t>(c)].push_back(ring);
    }
    for (MeshVertex* node : onFaces)
      if (node)
        around[node].push_back(c);
  }
  for (auto const& [node, users] : around)
  {
    if (users.size() < 2)
      continue;
    // Cells joined by a shared face through the node, as a union-find over `users`.
    std::vector<std::size_t> parent(users.size());
    for (std::size_t i = 0; i < parent.size(); i++)
      parent[i] = i;
    auto root = [&parent](std::size_t i) {
      while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
      return i;
    };
    std::map<std::vector<MeshVertex*>, std::size_t> seen;
    for (std::size_t i = 0; i < users.size(); i++)
      for (std::vector<MeshVertex*> const& face : faces[static_cast<std::size_t>(users[i])])
      {
        if (!std::binary_search(face.begin(), face.end(), node))
          continue;
        auto const [at, fresh] = seen.emplace(face, i);
        if (!fresh)
          parent[root(i)] = root(at->second);
      }
    for (std::size_t i = 1; i < users.size(); i++)
      if (root(i) != root(0))
        return node;
  }
  return nullptr;
}

} // namespace

Error CMeshRegion::Create_BoundingFaces() const
{
  if (MeshVertex const* const node = NonManifold_Node(this))
  {
    Vector3D const p = node->Inquire_Point();
    ErrorLogger::LogError(CharString::Sprintf(
      "CMeshRegion::Create_BoundingFaces:  Cells of the compressed region touch only along an edge or at a corner, "
      "at MeshVertex %p (%g, %g, %g): a boundary that is not manifold there is not supported!\n",
      static_cast<void const*>(node), p[0], p[1], p[2]));
    return Error::Invalid_topology;
  }
  Error const cached = Inquire_CMeshFaceCache().error_;
  if (cached != Error::No_errors)
    return cached;
  CMeshRegionCreateBoundingFaces work(this);
  Inquire_CMeshFaceCache().hash_.Scan(&KeyValuePair_CreateBoundingFace, &work);
  // The entries describe the faces as they were found.
  CMeshRegion* const self = const_cast<CMeshRegion*>(this);
  self->Flush_CMeshFaceCache();
  self->Flush_CMeshEdgeCache();
  return work.failure_ != Error::No_errors ? work.failure_ : work.error_;
}

} // namespace RQ
