// The triangle and quadrilateral group classes, compiled once.
#include "Field/FieldAssociativity_impl.h"

namespace VARN
{

VARN_FIELD_GROUPS_AREA(VARN_FIELDASSOCIATIVITY_DEFINE)

} // namespace VARN
