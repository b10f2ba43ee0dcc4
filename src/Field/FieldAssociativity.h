// FieldAssociativity<Traits>: one element group of a grid or a solution field: the basis
// shared by its elements, one element DOF map (ElementAssociativity) per element, and
// the view of the owning field's DOF array (FieldAssociativityBase.h), with the gather
// of element values into an element object and their scatter back into the field.
// FieldAssociativityClone<Traits, Base> supplies clone() between the root and the group.
// Traits is a group traits class (FieldGroupTraits.h).
//
// Contract:
// - Built in one step from a finished builder (FieldAssociativityConstructor.h): the
//   builder's basis and element count, then element by element in ascending order the
//   map assigned from the builder's record. The first element never handed out fails
//   with the builder's "isSetassoc_[elem]", the first incomplete record with the
//   record's first missing item ("isSetRank_", "isSetNodeGlobalMapping_[n]", ...); no
//   group is made then and nothing leaks. The builder is only read.
// - Or built from finished maps taken over, each assigned from a complete record by its
//   maker, which then needs no builder of the whole group (see that constructor).
// - The group owns its element maps; the basis (a process-lifetime object) and the DOF
//   array (the field's) are borrowed. Copies (copy construction, assignment, clone())
//   are deep in the element maps and share the basis and the DOF view; assignment
//   builds the new maps before it replaces anything, and leaves the connectivity of a
//   grid trace group to the class that holds it.
// - clone() of a group of NullBase is a new FieldAssociativity of the same traits; of a
//   grid trace group it is null at this level (the connectivity class overrides it).
// - getElement(fldElem, elem) and setElement(fldElem, elem) check, in this order,
//   "(elem >= 0) && (elem < nElem_)", "(DOF_ != __null)" and "basis_ == fldElem.basis()"
//   (AssertionException, nothing touched), then hand over to the element's map, which
//   checks the element's DOF count against its own. A gather copies the values (each
//   assigned to the element's value type: a derivative number gets derivative 0), the
//   rank and the orientation signs into the element; a scatter writes the values alone
//   into the field's array, the value scattered last staying where elements share a
//   DOF. Signs never change a value. The global DOF numbers are not range-checked.
// - prefetchElement(elem) is a hint ahead of getElement(..., elem): it changes nothing and
//   is ignored where a gather would be refused.
// - projectTo(fldTo) re-expresses every element of this group in the basis of fldTo, a
//   group of the same class over the same elements ("nElem_ == fldTo.nElem_", checked
//   before anything is made): element by element in ascending order it gathers the
//   element, converts its coefficients with the basis projection of its topology (a node
//   copies its one value) and scatters the result into fldTo's DOF array, so a shared DOF
//   keeps the value of the highest element naming it. A pair of bases the conversion does
//   not handle raises its DeveloperException; the elements before keep their new values.
//   This group is only read.
// - dump writes the title, the whole DOF array the group views and every element map
//   (at indentSize + 4); a negative indentSize raises std::length_error before anything
//   is written. The stream's format is used as it is.
// - Single-threaded for writing; gathers of one group may run concurrently into
//   separate elements.
// - The classes of FieldAssociativity_Instances.h are compiled in the library; a group
//   of other traits includes FieldAssociativity_impl.h where it is made.
#ifndef VARN_FIELD_FIELDASSOCIATIVITY_H
#define VARN_FIELD_FIELDASSOCIATIVITY_H

#include <memory>
#include <ostream>
#include <typeinfo>
#include <vector>

#include "Field/Element/ElementAssociativityArea.h"
#include "Field/Element/ElementAssociativityLine.h"
#include "Field/Element/ElementAssociativityNode.h"
#include "Field/Element/ElementAssociativitySpacetime.h"
#include "Field/Element/ElementAssociativityVolume.h"
#include "Field/FieldAssociativityBase.h"
#include "Field/FieldAssociativityConstructor.h"
#include "Field/FieldAssociativity_Instances.h"
#include "Field/FieldGroupTraits.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class Traits> class FieldAssociativity;

// Groups whose Base carries more than the DOF map (a grid's trace groups): the class
// that adds the rest makes the copy, so there is none at this level.
template<class Traits, class Base>
class FieldAssociativityClone : public Base
{
public:
  std::unique_ptr<Base> clone() const override { return nullptr; }
};

template<class Traits>
class FieldAssociativityClone<Traits, NullBase> : public FieldAssociativityBase<typename Traits::T, NullBase>
{
  typedef FieldAssociativityBase<typename Traits::T, NullBase> RootType;

public:
  std::unique_ptr<RootType> clone() const override
  {
    return std::make_unique<FieldAssociativity<Traits>>(static_cast<const FieldAssociativity<Traits>&>(*this));
  }
};

template<class Traits>
class FieldAssociativity : public FieldAssociativityClone<Traits, typename Traits::BaseType>
{
  typedef FieldAssociativityBase<typename Traits::T, typename Traits::BaseType> RootType;

public:
  typedef typename Traits::TopologyType TopologyType;
  typedef typename Traits::TopoDim TopoDim;
  typedef typename Traits::T T;
  typedef typename Traits::ElementAssociativityType ElementAssociativityType;
  typedef typename Traits::FieldAssociativityConstructorType FieldAssociativityConstructorType;
  typedef typename FieldAssociativityConstructorType::BasisType BasisType;

  explicit FieldAssociativity(const FieldAssociativityConstructorType& assoc);
  // The group of finished maps, each assigned from a complete record of the basis, taken
  // over without a copy: a map whose DOF count is not the basis's (a node map has one) is
  // refused ("maps[elem].nDOF() == basis->nBasis()", detail "elem = %d") before anything
  // is taken, and so is a null basis ("basis != __null").
  FieldAssociativity(const BasisType* basis, std::vector<ElementAssociativityType>&& maps);
  FieldAssociativity(const FieldAssociativity&) = default;
  FieldAssociativity& operator=(const FieldAssociativity& other);
  ~FieldAssociativity() override = default;

  const std::type_info& topoTypeID() const override { return typeid(TopologyType); }
  int nTrace() const override { return TopologyType::NTrace; }
  int nBasis() const override { return basis_->nBasis(); }
  int order() const override { return basis_->order(); }
  BasisFunctionCategory basisCategory() const override { return basis_->category(); }
  void dump(int indentSize, std::ostream& out) const override;

  const BasisType* basis() const { return basis_; }
  // The DOF map of element elem: "(elem >= 0) && (elem < nElem_)".
  const ElementAssociativityType& associativity(int elem) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    return assoc_[elem];
  }

  template<class ElemT>
  void getElement(Element<ElemT, TopoDim, TopologyType>& fldElem, int elem) const
  {
    checkElement(fldElem, elem);
    assoc_[elem].getElement(fldElem, DOF_, nDOF_);
  }

  template<class ElemT>
  void setElement(const Element<ElemT, TopoDim, TopologyType>& fldElem, int elem)
  {
    checkElement(fldElem, elem);
    assoc_[elem].setElement(fldElem, DOF_, nDOF_);
  }

  // A hint that element elem is gathered soon: its values are fetched ahead. An element
  // out of range, or a group without its DOF array, is ignored; nothing changes.
  void prefetchElement(int elem) const
  {
    if (elem >= 0 && elem < nElem_ && DOF_ != nullptr)
      assoc_[elem].prefetchValues(DOF_);
  }

  void projectTo(FieldAssociativity& fldTo) const;

protected:
  using RootType::nElem_;
  using RootType::nDOF_;
  using RootType::DOF_;

private:
  template<class ElementType>
  void checkElement(const ElementType& fldElem, int elem) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    if (DOF_ == nullptr)
      VARN_THROW(AssertionException("(DOF_ != __null)"));
    VARN_ASSERT(basis_ == fldElem.basis());
  }

  const BasisType* basis_;                      // not owned
  std::vector<ElementAssociativityType> assoc_; // one map per element
};

#define VARN_FIELDASSOCIATIVITY_DECLARE(...) extern template class FieldAssociativity<__VA_ARGS__>;
VARN_FIELD_GROUPS(VARN_FIELDASSOCIATIVITY_DECLARE)
#undef VARN_FIELDASSOCIATIVITY_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELDASSOCIATIVITY_H
