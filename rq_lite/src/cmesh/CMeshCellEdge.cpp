// The text form and the lookup of the edges of a cell type.
#include "rq/cmesh/CMeshCellEdge.h"

#include "CMeshNodeListText.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"

namespace RQ
{

CharString CMeshCellEdge::ToCharString() const
{
  return CMeshNodeList_ToCharString(type_, vertices_);
}

bool CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges(CMeshElement::Type type, CMeshCellEdge const** edges,
                                                     int* count)
{
  CMeshElementBasis const* basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type);
  if (!basis)
  {
    *edges = nullptr;
    *count = 0;
    return false;
  }
  return basis->Inquire_CMeshCellEdges(edges, count);
}

} // namespace RQ
