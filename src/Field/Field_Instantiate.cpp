// The volume solution fields of every value type, compiled once.
#include "Field/Field_impl.h"

namespace VARN
{

VARN_FIELD_VALUE_TYPES(VARN_FIELD_DEFINE)

} // namespace VARN
