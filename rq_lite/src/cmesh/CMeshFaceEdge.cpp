// The text form of a face-type bounding edge.
#include "rq/cmesh/CMeshFaceEdge.h"

#include "CMeshNodeListText.h"

namespace RQ
{

CharString CMeshFaceEdge::ToCharString() const
{
  return CMeshNodeList_ToCharString(type_, vertices_);
}

} // namespace RQ
