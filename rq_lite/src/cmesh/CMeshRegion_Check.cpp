// CMeshRegion integrity check: every entry of the face cache against its neighbouring
// cells and its covering sheet face; every node's vertex, its non-linear type, model and
// owning topology; every cell's degree against the region's; the region statistics of the
// mesh region. A region without a mesh region has its records checked (no sheets, no
// statistics) and answers 2089 (a compressed form must belong to a mesh region).
#include "rq/cmesh/CMeshRegion.h"

#include "CMeshRegionParts.h"
#include "rq/base/CharString.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
#include "rq/topology/RegionStatistics.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TopologyParentInquirer.h"

namespace RQ
{

namespace
{

// The owner test of one node: Region, Sheet, String and Vertex owners pass; a Model owner
// is refused with 3103 (an unlisted class is reported by the dimension query and passes).
Error Check_NodeOwner(MeshVertex const* vertex)
{
  int const dimension = vertex->Inquire_OwningTopologyDimension();
  if (dimension != 4)
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
    "CMeshRegion::Check_Integrity:  Invalid MeshVertex owning Topology ClassID (%s)\n      - Vertex Point   = %s\n",
    TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(dimension).Inquire_Description(),
    vertex->Inquire_Point().ToCharString().ConstData()));
  return Error::Invalid_owningtopology;
}

// One node slot: a vertex, of the slot's non-linear type, of the region's model (when the
// region has a mesh region) and with an owner that may hold a cell's node.
Error Check_Node(MeshVertex const* vertex, CMeshElement::NonLinearType required, bool sameModel, Model const* model)
{
  if (!vertex)
  {
    ErrorLogger::LogError("CMeshRegion::Check_Integrity:  MeshVertex is NULL!\n");
    return Error::Invalid_specification;
  }
  int const found = static_cast<int>(vertex->Inquire_NonLinearType());
  if (found != static_cast<int>(required))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (%d) - should be %d\n", found,
      static_cast<int>(required)));
    return Error::Invalid_nonlineartype;
  }
  if (sameModel && vertex->Inquire_Model() != model)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "CMeshRegion::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that of CMeshRegion (%p)!\n",
      static_cast<void const*>(vertex->Inquire_Model()), static_cast<void const*>(model)));
    return Error::Invalid_specification;
  }
  return Check_NodeOwner(vertex);
}

// True when some sheet of the mesh region is not held compressed.
bool Any_SheetUncompressed(MeshRegion const* meshRegion)
{
  if (!meshRegion)
    return false;
  EntityList<Sheet> sheets;
  meshRegion->Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    MeshSheet const* const sheet = MeshSheet::Downcast(sheets[i]);
    if (!sheet || !sheet->Inquire_Compressed())
      return true;
  }
  return false;
}

// What the face check needs to know besides the entry.
struct FaceCheck
{
  Error* result;
  // Some bounding sheet is not held compressed: its faces are not in the cache, so an
  // uncovered cell face is no finding.
  bool uncompressedSheet;
  // Without a mesh region no sheet can cover a face.
  bool sheetsKnown;
};

void Report_Face(Error* result, char const* text)
{
  ErrorLogger::LogError(text);
  *result = Error::Invalid_topology;
}

void Check_FaceEntry(CMeshFace const&, CMeshFace::Neighbors const& value, void* context)
{
  FaceCheck const& check = *static_cast<FaceCheck const*>(context);
  CMeshFace const front = value.frontCell ? CMeshCell_FaceRecord(*value.frontCell, value.frontFaceIndex) : CMeshFace();
  CMeshFace const back = value.backCell ? CMeshCell_FaceRecord(*value.backCell, value.backFaceIndex) : CMeshFace();
  if (value.frontCell && value.backCell && !front.Equivalent(back))
    Report_Face(check.result, "CMeshRegion::Check_Integrity:  Adjacent CMeshCells do not have equivalent CMeshFaces!\n");
  if (value.sheetFace)
  {
    CMeshFace const sheet = CMeshSheetFace_FaceRecord(*value.sheetFace);
    if (value.frontCell)
    {
      if (!front.Equivalent(sheet))
        Report_Face(check.result, "CMeshRegion::Check_Integrity:  Front CMeshCell does not have equivalent CMeshFace "
                                  "with CMeshSheetFace!\n");
    }
    else if (value.backCell && !back.Equivalent(sheet))
      Report_Face(check.result,
                  "CMeshRegion::Check_Integrity:  Back CMeshCell does not have equivalent CMeshFace with CMeshSheetFace!\n");
  }
  else if ((!value.frontCell || !value.backCell) && !check.uncompressedSheet && check.sheetsKnown)
    Report_Face(check.result,
                "CMeshRegion::Check_Integrity:  Boundary CMeshCell does not have corresponding CMeshSheetFace!\n");
}

} // namespace

Error CMeshRegion::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  int const degree = Inquire_Degree();
  Model const* const model = meshRegion_ ? meshRegion_->Inquire_Model() : nullptr;
  CMeshFaceData const& faces = Inquire_CMeshFaceCache();
  Error result = faces.error_;
  if (result == Error::No_errors)
  {
    FaceCheck check{&result, Any_SheetUncompressed(meshRegion_), meshRegion_ != nullptr};
    faces.hash_.Scan(&Check_FaceEntry, &check);
  }

  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshCell const& cell = cells_[i];
    int const n = cell.type_ == CMeshElement::NoType ? 0 : cell.Inquire_NumVertices();
    CMeshElement::NonLinearType required[CMeshElement::maxNumVertices] = {};
    if (n > 0)
      CMeshElement::Type_Inquire_NonLinearVertices(cell.type_, required);
    for (int k = 0; k < n; k++)
    {
      Error const node = Check_Node(cell.vertices_[k], required[k], meshRegion_ != nullptr, model);
      if (node != Error::No_errors)
        result = node;
    }
    int const cellDegree = n > 0 ? CMeshElement::Type_Inquire_Degree(cell.type_) : 0;
    if (cellDegree != degree)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "CMeshRegion::Check_Integrity:  CMeshCell #%d has different degree (%d) than that of CMeshRegion %p (%d)!\n", i,
        cellDegree, static_cast<void const*>(this), degree));
      result = Error::Invalid_nonlineardegree;
    }
  }
  if (meshRegion_)
  {
    RegionStatistics statistics(meshRegion_);
    Error code = statistics.Compute_TopologyStatistics(4);
    if (code == Error::No_errors)
      code = statistics.Check_Integrity();
    if (code != Error::No_errors)
    {
      ErrorLogger::LogError("CMeshRegion::Check_Integrity:  Inconsistent Region statistics\n");
      result = code;
    }
  }
  CMeshRegion* const self = const_cast<CMeshRegion*>(this);
  self->Flush_CMeshFaceCache();
  self->Flush_CMeshEdgeCache();
  return meshRegion_ ? result : Error::Invalid_specification;
}

} // namespace RQ
