// The builders of every element topology, compiled once, and the anchor of their root.
#include "Field/FieldAssociativityConstructor.h"

namespace VARN
{

FieldAssociativityConstructorBase::~FieldAssociativityConstructorBase() {}

#define VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DEFINE(TopoDim, Topology) \
  template class FieldAssociativityConstructor<ElementAssociativityConstructor<TopoDim, Topology>>;
VARN_FIELD_BUILDERS(VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DEFINE)
#undef VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DEFINE

} // namespace VARN
