// MeshLoop: the Euler operators of a mesh loop and its reversal.
#include "rq/mesh/MeshLoop.h"

namespace RQ
{

// For now the abstract reversal; the surface-vertex bookkeeping plugs in here.
Error MeshLoop::Op_Reverse_Orientation()
{
  return Loop::Op_Reverse_Orientation();
}

} // namespace RQ
