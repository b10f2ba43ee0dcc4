// MeshFace: the Euler operators of a mesh face and its reversal.
#include "rq/mesh/MeshFace.h"

namespace RQ
{

// For now the abstract reversal; the plane bookkeeping plugs in here.
Error MeshFace::Op_Reverse_Orientation()
{
  return Face::Op_Reverse_Orientation();
}

} // namespace RQ
