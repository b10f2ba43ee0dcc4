// FieldAssociativityConstructor<ElementBuilder>: the builder of one group's DOF map, one
// element record (ElementBuilder = ElementAssociativityConstructor<TopoDim, Topology>)
// per element of the group, from which the group is made in one step. The creating code
// sizes the builder for the group's basis and element count, hands out each element's
// record with setAssociativity and fills it, then constructs the group from the builder.
// FieldAssociativityConstructorBase is the polymorphic root of every builder.
//
// Contract:
// - The builder owns its records and their set flags; the basis is a process-lifetime
//   object it only points to. Copying a builder is not offered.
// - resize(basis, nelem) refuses a negative count ("nelem >= 0") and changes nothing;
//   otherwise it replaces every record by a fresh one sized for the basis (rank and
//   every DOF number unset, signs reset; one record is sized, the others are its
//   copies) and clears every flag. The new records are built aside: on running out of
//   memory the builder keeps its old content.
// - setAssociativity(elem) refuses an element out of range ("elem >= 0 && elem <
//   nElem_", detail "with elem = %d, nElem_ = %d") and otherwise marks the element as
//   handed out and returns its record for writing; the reference lives until the next
//   resize or the builder's destruction. Handing out an element again is allowed.
// - getAssociativity(elem) refuses an element out of range ("elem >= 0 && elem <
//   nElem_") and one never handed out ("isSetassoc_[elem]"), both with the detail
//   "elem = %d, nElem_ = %d"; it does not look inside the record, whose completeness is
//   tested when a group's element map is assigned from it.
// - Failures raise AssertionException and leave the builder as it was. Single-threaded.
#ifndef VARN_FIELD_FIELDASSOCIATIVITYCONSTRUCTOR_H
#define VARN_FIELD_FIELDASSOCIATIVITYCONSTRUCTOR_H

#include <vector>

#include "Field/Element/ElementAssociativityAreaConstructor.h"
#include "Field/Element/ElementAssociativityLineConstructor.h"
#include "Field/Element/ElementAssociativityNodeConstructor.h"
#include "Field/Element/ElementAssociativitySpacetimeConstructor.h"
#include "Field/Element/ElementAssociativityVolumeConstructor.h"
#include "Field/FieldAssociativity_Instances.h"
#include "tools/VARNException.h"

namespace VARN
{

class FieldAssociativityConstructorBase
{
public:
  virtual ~FieldAssociativityConstructorBase();
  // The number of basis functions of the builder's basis: the DOFs of one element.
  virtual int nBasis() const = 0;
};

template<class ElementBuilder>
class FieldAssociativityConstructor : public FieldAssociativityConstructorBase
{
public:
  typedef ElementBuilder ElementAssociativityConstructorType;
  typedef typename ElementBuilder::BasisType BasisType;

  FieldAssociativityConstructor(const BasisType* basis, int nelem) { resize(basis, nelem); }
  FieldAssociativityConstructor(const FieldAssociativityConstructor&) = delete;
  FieldAssociativityConstructor& operator=(const FieldAssociativityConstructor&) = delete;
  ~FieldAssociativityConstructor() override = default;

  void resize(const BasisType* basis, int nelem)
  {
    VARN_ASSERT(nelem >= 0);
    // Every record a copy of one fresh record sized for the basis.
    ElementBuilder fresh;
    if (nelem > 0)
      fresh.resize(basis);
    std::vector<ElementBuilder> assoc(nelem, fresh);
    std::vector<bool> isSet(nelem, false);
    nElem_ = nelem;
    basis_ = basis;
    assoc_.swap(assoc);
    isSetassoc_.swap(isSet);
  }

  ElementBuilder& setAssociativity(int elem)
  {
    VARN_ASSERT_MSG(elem >= 0 && elem < nElem_, "with elem = %d, nElem_ = %d", elem, nElem_);
    isSetassoc_[elem] = true;
    return assoc_[elem];
  }

  const ElementBuilder& getAssociativity(int elem) const
  {
    VARN_ASSERT_MSG(elem >= 0 && elem < nElem_, "elem = %d, nElem_ = %d", elem, nElem_);
    VARN_ASSERT_MSG(isSetassoc_[elem], "elem = %d, nElem_ = %d", elem, nElem_);
    return assoc_[elem];
  }

  int nElem() const { return nElem_; }
  const BasisType* basis() const { return basis_; }
  int nBasis() const override { return basis_->nBasis(); }

protected:
  // The empty builder (no basis, no element) of a derived builder that sizes itself.
  FieldAssociativityConstructor() = default;

private:
  int nElem_ = 0;
  const BasisType* basis_ = nullptr; // not owned
  std::vector<ElementBuilder> assoc_;
  std::vector<bool> isSetassoc_;
};

#define VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DECLARE(TopoDim, Topology) \
  extern template class FieldAssociativityConstructor<ElementAssociativityConstructor<TopoDim, Topology>>;
VARN_FIELD_BUILDERS(VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DECLARE)
#undef VARN_FIELDASSOCIATIVITYCONSTRUCTOR_DECLARE

} // namespace VARN

#endif // VARN_FIELD_FIELDASSOCIATIVITYCONSTRUCTOR_H
