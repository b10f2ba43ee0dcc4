// CMeshRegion bounding faces: every face of the cells that neither a second cell nor a
// sheet face covers gets a face of one new compressed sheet, made in the cell face's
// outward orientation over one surface vertex per mesh vertex.
#include "rq/cmesh/CMeshRegion.h"

#include "CMeshRegionParts.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/SurfaceVertex.h"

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

Error CMeshRegion::Create_BoundingFaces() const
{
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
