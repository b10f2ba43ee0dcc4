// The continuous-Galerkin cell constructor of every grid and the trace constructor of
// every grid with trace fields, compiled once.
#include "Field/Field_CG_CellConstructor_impl.h"
#include "Field/Field_CG_TraceConstructor_impl.h"

namespace VARN
{

VARN_XFIELD_GRIDS(VARN_FIELD_CG_CELLCONSTRUCTOR_DEFINE)
VARN_FIELD_CG_TRACECONSTRUCTOR_GRIDS(VARN_FIELD_CG_TRACECONSTRUCTOR_DEFINE)

} // namespace VARN
