// The FieldBase classes of the volume solution fields, compiled once.
#include "Field/FieldAssociativity.h"
#include "Field/FieldBase_impl.h"

namespace VARN
{

VARN_FIELD_SOLUTION_TYPES(VARN_FIELDBASE_DEFINE, FieldTraits, TopoD3)
VARN_FIELDBASE_DEFINE(FieldTraits<TopoD3, DLA::VectorS<3, DLA::VectorS<4, double>>>)

} // namespace VARN
