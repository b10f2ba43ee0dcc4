// MeshSheet and MeshString: the Euler operators of the mesh containers and their
// reversals.
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"

namespace RQ
{

// For now the abstract reversal; the surface-vertex and compressed-form bookkeeping
// plugs in here.
Error MeshSheet::Op_Reverse_Orientation()
{
  return Sheet::Op_Reverse_Orientation();
}

} // namespace RQ
