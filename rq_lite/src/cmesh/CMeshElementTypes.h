// Membership of the element types, from the same table as CMeshElement's queries but
// without their messages: true for the 29 element types (10-12, 20-24, 30-34, 40-43,
// 50-53, 60-63, 80-83), false for NoType, the super-types and every other value.
#ifndef RQ_SRC_CMESH_CMESHELEMENTTYPES_H
#define RQ_SRC_CMESH_CMESHELEMENTTYPES_H

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

bool CMeshElementType_IsElement(CMeshElement::Type type);

} // namespace RQ

#endif
