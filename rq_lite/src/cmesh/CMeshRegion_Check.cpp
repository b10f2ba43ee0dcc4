// CMeshRegion integrity check: every node's vertex, its non-linear type, model and owning
// topology; every cell's degree against the region's. A region without a mesh region has
// its records checked and answers 2089 (a compressed form must belong to a mesh region).
#include "rq/cmesh/CMeshRegion.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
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

} // namespace

Error CMeshRegion::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  int const degree = Inquire_Degree();
  Model const* const model = meshRegion_ ? meshRegion_->Inquire_Model() : nullptr;
  Error result = Error::No_errors;
  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshCell const& cell = cells_[i];
    int const n = cell.type_ == CMeshElement::NoType ? 0 : cell.Inquire_NumVertices();
    CMeshElement::NonLinearType required[CMeshElement::maxNumVertices] = {};
    if (n > 0)
      CMeshElement::Type_Inquire_NonLinearVertices(cell.type_, required);
    for (int k = 0; k < n; k++)
    {
      MeshVertex const* const vertex = cell.vertices_[k];
      if (!vertex)
      {
        ErrorLogger::LogError("CMeshRegion::Check_Integrity:  MeshVertex is NULL!\n");
        result = Error::Invalid_specification;
        continue;
      }
      int const found = static_cast<int>(vertex->Inquire_NonLinearType());
      if (found != static_cast<int>(required[k]))
      {
        ErrorLogger::LogError(
          CharString::Sprintf("CMeshRegion::Check_Integrity:  Invalid MeshVertex non-linear type (%d) - should be %d\n",
                              found, static_cast<int>(required[k])));
        result = Error::Invalid_nonlineartype;
        continue;
      }
      if (meshRegion_ && vertex->Inquire_Model() != model)
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CMeshRegion::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that of CMeshRegion (%p)!\n",
          static_cast<void const*>(vertex->Inquire_Model()), static_cast<void const*>(model)));
        result = Error::Invalid_specification;
        continue;
      }
      Error const owner = Check_NodeOwner(vertex);
      if (owner != Error::No_errors)
        result = owner;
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
  // The comparison of neighbouring cells' faces with each other and with the bounding
  // sheets' faces, and the region statistics (whose face and edge counts are read from the
  // region's face and edge caches), join this check with those caches.
  return meshRegion_ ? result : Error::Invalid_specification;
}

} // namespace RQ
