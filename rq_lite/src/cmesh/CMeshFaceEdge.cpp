// The text form and the lookup of the bounding edges of a face type.
#include "rq/cmesh/CMeshFaceEdge.h"

#include "CMeshNodeListText.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"

namespace RQ
{

CharString CMeshFaceEdge::ToCharString() const
{
  return CMeshNodeList_ToCharString(type_, vertices_);
}

bool CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(CMeshElement::Type type, CMeshFaceEdge const** edges, int* count)
{
  CMeshElementBasis const* basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type);
  if (!basis)
  {
    *edges = nullptr;
    *count = 0;
    return false;
  }
  return basis->Inquire_CMeshFaceEdges(edges, count);
}

} // namespace RQ
