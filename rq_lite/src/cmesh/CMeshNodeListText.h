// The text form shared by the local-table records of the element types (face edges, cell
// edges, cell faces): the type's description, " (", the used node numbers in signed decimal
// separated by ", ", then ")". The used count is the type's node count, so a type without
// nodes gives its description and "()" after the node-count query has logged its message.
#ifndef RQ_SRC_CMESH_CMESHNODELISTTEXT_H
#define RQ_SRC_CMESH_CMESHNODELISTTEXT_H

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

inline CharString CMeshNodeList_ToCharString(CMeshElement::Type type, int const* vertices)
{
  CharString text(CMeshElement::Type_Inquire_Description(type));
  text.Append(" (");
  int const count = CMeshElement::Type_Inquire_NumVertices(type);
  for (int k = 0; k < count; ++k)
  {
    if (k > 0)
      text.Append(", ");
    text.Append(CharString::FromInt32(vertices[k], 10));
  }
  text.Append(")");
  return text;
}

} // namespace RQ

#endif
