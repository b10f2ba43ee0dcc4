// The tetrahedron and hexahedron group classes, compiled once.
#include "Field/FieldAssociativity_impl.h"

namespace VARN
{

VARN_FIELD_GROUPS_VOLUME(VARN_FIELDASSOCIATIVITY_DEFINE)

} // namespace VARN
