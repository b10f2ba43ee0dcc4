// The line-grid and space-time-grid group classes, compiled once.
#include "Field/FieldAssociativity_impl.h"

namespace VARN
{

VARN_FIELD_GROUPS_LINE_SPACETIME(VARN_FIELDASSOCIATIVITY_DEFINE)

} // namespace VARN
