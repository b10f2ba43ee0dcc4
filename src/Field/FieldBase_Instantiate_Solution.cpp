// The FieldBase classes of the volume solution fields, compiled once.
#include "Field/FieldAssociativity.h"
#include "Field/FieldBase_impl.h"
#include "Field/Field.h"

namespace VARN
{

#define VARN_FIELDBASE_DEFINE_SOLUTION(...) VARN_FIELDBASE_DEFINE(FieldTraits<TopoD3, __VA_ARGS__>)
VARN_FIELD_VALUE_TYPES(VARN_FIELDBASE_DEFINE_SOLUTION)
#undef VARN_FIELDBASE_DEFINE_SOLUTION

} // namespace VARN
