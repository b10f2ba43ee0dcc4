// The members of FieldAssociativity<Traits> that the instantiation units compile once per
// group class: construction from a builder, copy assignment and the dump; and the one
// macro that defines a listed class.
#ifndef VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H
#define VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H

#include <string>

#include "Field/FieldAssociativity.h"

namespace VARN
{

template<class Traits>
FieldAssociativity<Traits>::FieldAssociativity(const FieldAssociativityConstructorType& assoc)
  : basis_(assoc.basis()), assoc_(assoc.nElem())
{
  for (int elem = 0; elem < assoc.nElem(); elem++)
    assoc_[elem] = assoc.getAssociativity(elem);
  nElem_ = assoc.nElem();
}

template<class Traits>
FieldAssociativity<Traits>&
FieldAssociativity<Traits>::operator=(const FieldAssociativity& other)
{
  if (this == &other)
    return *this;
  std::vector<ElementAssociativityType> assoc(other.assoc_);
  nElem_ = other.nElem_;
  nDOF_ = other.nDOF_;
  DOF_ = other.DOF_;
  basis_ = other.basis_;
  assoc_.swap(assoc);
  return *this;
}

template<class Traits>
void
FieldAssociativity<Traits>::dump(int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "FieldAssociativity:" << "  nElem_ = " << nElem_ << "  nDOF_ = " << nDOF_ << std::endl;
  out << indent << "  DOF_[] =";
  for (int k = 0; k < nDOF_; k++)
    out << "(" << DOF_[k] << ") ";
  out << std::endl;
  for (int elem = 0; elem < nElem_; elem++)
  {
    out << indent << "  assoc_[" << elem << "]:" << std::endl;
    assoc_[elem].dump(indentSize + 4, out);
  }
}

} // namespace VARN

// Defines one listed group class (FieldAssociativity_Instances.h).
#define VARN_FIELDASSOCIATIVITY_DEFINE(...) template class FieldAssociativity<__VA_ARGS__>;

#endif // VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H
