// The members of FieldAssociativity<Traits> that the instantiation units compile once per
// group class: construction from a builder, copy assignment, the projection onto another
// basis and the dump; and the one
// macro that defines a listed class.
#ifndef VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H
#define VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H

#include <string>
#include <type_traits>

#include "BasisFunction/BasisFunctionArea_Projection.h"
#include "BasisFunction/BasisFunctionLine_Projection.h"
#include "BasisFunction/BasisFunctionSpacetime_Projection.h"
#include "BasisFunction/BasisFunctionVolume_Projection.h"
#include "Field/FieldAssociativity.h"

namespace VARN
{

template<class Traits>
FieldAssociativity<Traits>::FieldAssociativity(const FieldAssociativityConstructorType& assoc)
  : basis_(assoc.basis())
{
  // Each map made and filled from its record in turn, so that the new storage is gone
  // over once, not once to be made and again to be filled.
  assoc_.reserve(assoc.nElem());
  for (int elem = 0; elem < assoc.nElem(); elem++)
  {
    const auto& record = assoc.getAssociativity(elem);
    assoc_.emplace_back();
    assoc_.back() = record;
  }
  nElem_ = assoc.nElem();
}

namespace detail
{
// Whether a finished map has the basis's DOF count; a node map, which has no count, holds
// the one DOF of a node basis.
template<class Map, class Basis>
auto mapFitsBasis(const Map& map, const Basis& basis, int) -> decltype(map.nDOF() == basis.nBasis())
{
  return map.nDOF() == basis.nBasis();
}
template<class Map, class Basis>
bool mapFitsBasis(const Map&, const Basis&, long)
{
  return true;
}
} // namespace detail

template<class Traits>
FieldAssociativity<Traits>::FieldAssociativity(const BasisType* basis, std::vector<ElementAssociativityType>&& maps)
  : basis_(basis)
{
  if (basis == nullptr)
    VARN_THROW(AssertionException("basis != __null"));
  for (std::size_t elem = 0; elem < maps.size(); elem++)
    if (!detail::mapFitsBasis(maps[elem], *basis, 0))
      VARN_THROW(AssertionException("maps[elem].nDOF() == basis->nBasis()", "elem = %d", (int)elem));
  assoc_.swap(maps);
  nElem_ = (int)assoc_.size();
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

namespace detail
{
// The coefficients of element from in the basis of element to, by the conversion of the
// bases' family.
template<class T>
void basisProjectTo(const BasisFunctionLineBase* bFrom, const T* from, int nFrom, const BasisFunctionLineBase* bTo,
                    T* to, int nTo)
{
  BasisFunctionLine_projectTo(bFrom, from, nFrom, bTo, to, nTo);
}
template<class T, class Topology>
void basisProjectTo(const BasisFunctionAreaBase<Topology>* bFrom, const T* from, int nFrom,
                    const BasisFunctionAreaBase<Topology>* bTo, T* to, int nTo)
{
  BasisFunctionArea_projectTo(bFrom, from, nFrom, bTo, to, nTo);
}
template<class T, class Topology>
void basisProjectTo(const BasisFunctionVolumeBase<Topology>* bFrom, const T* from, int nFrom,
                    const BasisFunctionVolumeBase<Topology>* bTo, T* to, int nTo)
{
  BasisFunctionVolume_projectTo(bFrom, from, nFrom, bTo, to, nTo);
}
template<class T>
void basisProjectTo(const BasisFunctionSpacetimeBase<Pentatope>* bFrom, const T* from, int nFrom,
                    const BasisFunctionSpacetimeBase<Pentatope>* bTo, T* to, int nTo)
{
  BasisFunctionSpacetime_projectTo(bFrom, from, nFrom, bTo, to, nTo);
}

template<class Topology, class ElementType>
void projectElement(const ElementType& from, ElementType& to)
{
  if constexpr (std::is_same<Topology, Node>::value)
    to.DOF(0) = from.DOF(0); // a node basis has one function
  else
    basisProjectTo(from.basis(), &from.DOF(0), from.nDOF(), to.basis(), &to.DOF(0), to.nDOF());
}
} // namespace detail

template<class Traits>
void
FieldAssociativity<Traits>::projectTo(FieldAssociativity& fldTo) const
{
  VARN_ASSERT(nElem_ == fldTo.nElem_);
  typedef Element<T, TopoDim, TopologyType> ElementType;
  ElementType elemFrom(basis_);
  ElementType elemTo(fldTo.basis_);
  for (int elem = 0; elem < nElem_; elem++)
  {
    getElement(elemFrom, elem);
    detail::projectElement<TopologyType>(elemFrom, elemTo);
    fldTo.setElement(elemTo, elem);
  }
}

} // namespace VARN

// Defines one listed group class (FieldAssociativity_Instances.h).
#define VARN_FIELDASSOCIATIVITY_DEFINE(...) template class FieldAssociativity<__VA_ARGS__>;

#endif // VARN_FIELD_FIELDASSOCIATIVITY_IMPL_H
