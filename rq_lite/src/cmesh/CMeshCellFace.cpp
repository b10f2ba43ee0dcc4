// The text form and the lookup of the bounding faces of a cell type.
#include "rq/cmesh/CMeshCellFace.h"

#include "CMeshNodeListText.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"

namespace RQ
{

CharString CMeshCellFace::ToCharString() const
{
  return CMeshNodeList_ToCharString(type_, vertices_);
}

bool CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(CMeshElement::Type type, CMeshCellFace const** faces,
                                                     int* count)
{
  CMeshElementBasis const* basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(type);
  if (!basis)
  {
    *faces = nullptr;
    *count = 0;
    return false;
  }
  return basis->Inquire_CMeshCellFaces(faces, count);
}

} // namespace RQ
