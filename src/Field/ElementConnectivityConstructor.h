// ElementConnectivityConstructor<ElementBuilder>: the set-once builder of a grid trace
// group (ElementConnectivity.h): on top of the element DOF-map builder of its base
// (FieldAssociativityConstructor.h), the left and right cell group of the whole group
// and, per trace element, the cell element on either side and the canonical trace of
// the cell the element is, with its orientation. GroupRightType names the kind of group
// on the right; eCellGroup is the kind of every group this system builds.
//
// Contract:
// - resize(basis, nelem) refuses a negative count ("nelem >= 0", detail "nelem = %d")
//   before anything changes; otherwise it sizes the base, clears every value and flag
//   (groups -1, elements -1, canonical traces (-1, 0)) and keeps the right-group kind,
//   which decides whether right canonical traces can be stored at all.
// - A group number may be set once, or again with the same value ("GroupL_ ==
//   areaGroupL", "GroupR_ == areaGroupR"); every per-trace value may be set once, for
//   an element in range. A refused set changes nothing.
// - The reads refuse an element out of range or a value never set, each with its own
//   text; the left-element read adds the detail "elem=%d, nElem_=%d,
//   isSetElemL_[elem]=%s".
// - releaseTables hands the per-trace tables to a group made from the builder, after
//   reading them as the reads would: trace by trace, the left element and canonical trace
//   where the left group is set, the right element and (for a cell-group right side)
//   canonical trace where the right group is set. The first value never set fails with
//   its read's text and changes nothing; otherwise the set sides' tables move out (the
//   others come out empty) and the builder is left as resize(basis, 0) leaves it.
// - Failures are AssertionException. Single-threaded; copying is not offered.
#ifndef VARN_FIELD_ELEMENTCONNECTIVITYCONSTRUCTOR_H
#define VARN_FIELD_ELEMENTCONNECTIVITYCONSTRUCTOR_H

#include <utility>
#include <vector>

#include "Field/FieldAssociativityConstructor.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "tools/VARNException.h"

namespace VARN
{

enum GroupRightType
{
  eCellGroup = 0,
  eHubTraceGroup = 1
};

template<class ElementBuilder>
class ElementConnectivityConstructor : public FieldAssociativityConstructor<ElementBuilder>
{
  typedef FieldAssociativityConstructor<ElementBuilder> BaseType;

public:
  typedef typename BaseType::BasisType BasisType;

  ElementConnectivityConstructor() = default;
  ElementConnectivityConstructor(const BasisType* basis, int nelem) { resize(basis, nelem); }
  ~ElementConnectivityConstructor() override = default;

  void resize(const BasisType* basis, int nelem);

  void setGroupLeft(int areaGroupL)
  {
    if (isSetGroupL_)
      VARN_ASSERT(GroupL_ == areaGroupL);
    GroupL_ = areaGroupL;
    isSetGroupL_ = true;
  }
  void setGroupRight(int areaGroupR)
  {
    if (isSetGroupR_)
      VARN_ASSERT(GroupR_ == areaGroupR);
    GroupR_ = areaGroupR;
    isSetGroupR_ = true;
  }
  void setGroupRightType(GroupRightType type) { GroupRType_ = type; }

  void setElementLeft(int elemL, int elem)
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT_MSG((elem >= 0) && (elem < nElem_) && !isSetElemL_[elem], "elem = %d, nElem_ = %d", elem, nElem_);
    ElemL_[elem] = elemL;
    isSetElemL_[elem] = true;
  }
  void setCanonicalTraceLeft(const CanonicalTraceToCell& canonicalL, int elem)
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT((elem >= 0) && (elem < nElem_) && !isSetCanonicalL_[elem]);
    CanonicalL_[elem] = canonicalL;
    isSetCanonicalL_[elem] = true;
  }
  void setElementRight(int elemR, int elem)
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT((elem >= 0) && (elem < nElem_) && !isSetElemR_[elem]);
    ElemR_[elem] = elemR;
    isSetElemR_[elem] = true;
  }
  void setCanonicalTraceRight(const CanonicalTraceToCell& canonicalR, int elem)
  {
    const int nElem_ = hasCanonicalR() ? this->nElem() : 0;
    VARN_ASSERT((GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && !isSetCanonicalR_[elem]);
    CanonicalR_[elem] = canonicalR;
    isSetCanonicalR_[elem] = true;
  }

  int getElementLeft(int elem) const
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT_MSG((elem >= 0) && (elem < nElem_) && isSetElemL_[elem], "elem=%d, nElem_=%d, isSetElemL_[elem]=%s",
                    elem, nElem_, (elem >= 0 && elem < nElem_ && isSetElemL_[elem]) ? "true" : "false");
    return ElemL_[elem];
  }
  const CanonicalTraceToCell& getCanonicalTraceLeft(int elem) const
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT((elem >= 0) && (elem < nElem_) && isSetCanonicalL_[elem]);
    return CanonicalL_[elem];
  }
  int getElementRight(int elem) const
  {
    const int nElem_ = this->nElem();
    VARN_ASSERT((elem >= 0) && (elem < nElem_) && isSetElemR_[elem]);
    return ElemR_[elem];
  }
  const CanonicalTraceToCell& getCanonicalTraceRight(int elem) const
  {
    const int nElem_ = hasCanonicalR() ? this->nElem() : 0;
    VARN_ASSERT((GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && isSetCanonicalR_[elem]);
    return CanonicalR_[elem];
  }

  GroupRightType getGroupRightType() const { return GroupRType_; }
  int getGroupLeft() const { return GroupL_; }
  int getGroupRight() const { return GroupR_; }
  bool isSetGroupLeft() const { return isSetGroupL_; }
  bool isSetGroupRight() const { return isSetGroupR_; }

  void releaseTables(std::vector<int>& elemL, std::vector<CanonicalTraceToCell>& canonicalL,
                     std::vector<int>& elemR, std::vector<CanonicalTraceToCell>& canonicalR);

private:
  // The right canonical traces exist when the group was sized as a cell-group right side
  // (a kind changed to eCellGroup after sizing has none to store into).
  bool hasCanonicalR() const { return static_cast<int>(CanonicalR_.size()) == this->nElem(); }

  GroupRightType GroupRType_ = eCellGroup;
  int GroupL_ = -1;
  std::vector<int> ElemL_;
  std::vector<CanonicalTraceToCell> CanonicalL_;
  bool isSetGroupL_ = false;
  std::vector<bool> isSetElemL_;
  std::vector<bool> isSetCanonicalL_;
  int GroupR_ = -1;
  std::vector<int> ElemR_;
  std::vector<CanonicalTraceToCell> CanonicalR_;
  bool isSetGroupR_ = false;
  std::vector<bool> isSetElemR_;
  std::vector<bool> isSetCanonicalR_;
};

template<class ElementBuilder>
void
ElementConnectivityConstructor<ElementBuilder>::resize(const BasisType* basis, int nelem)
{
  VARN_ASSERT_MSG(nelem >= 0, "nelem = %d", nelem);
  BaseType::resize(basis, nelem);
  const bool right = GroupRType_ == eCellGroup;
  ElemL_.assign(nelem, -1);
  isSetElemL_.assign(nelem, false);
  CanonicalL_.assign(nelem, CanonicalTraceToCell());
  isSetCanonicalL_.assign(nelem, false);
  ElemR_.assign(nelem, -1);
  isSetElemR_.assign(nelem, false);
  CanonicalR_.assign(right ? nelem : 0, CanonicalTraceToCell());
  isSetCanonicalR_.assign(right ? nelem : 0, false);
  GroupL_ = -1;
  GroupR_ = -1;
  isSetGroupL_ = false;
  isSetGroupR_ = false;
}

template<class ElementBuilder>
void
ElementConnectivityConstructor<ElementBuilder>::releaseTables(std::vector<int>& elemL,
                                                              std::vector<CanonicalTraceToCell>& canonicalL,
                                                              std::vector<int>& elemR,
                                                              std::vector<CanonicalTraceToCell>& canonicalR)
{
  const int nElem = this->nElem();
  const bool right = isSetGroupR_, rightCanonical = isSetGroupR_ && GroupRType_ == eCellGroup;
  for (int elem = 0; elem < nElem; elem++)
  {
    // A value never set: its read raises its text.
    if (isSetGroupL_ && !isSetElemL_[elem])
      getElementLeft(elem);
    if (isSetGroupL_ && !isSetCanonicalL_[elem])
      getCanonicalTraceLeft(elem);
    if (right && !isSetElemR_[elem])
      getElementRight(elem);
    if (rightCanonical && !(hasCanonicalR() && isSetCanonicalR_[elem]))
      getCanonicalTraceRight(elem);
  }
  elemL = isSetGroupL_ ? std::move(ElemL_) : std::vector<int>();
  canonicalL = isSetGroupL_ ? std::move(CanonicalL_) : std::vector<CanonicalTraceToCell>();
  elemR = right ? std::move(ElemR_) : std::vector<int>();
  canonicalR = rightCanonical ? std::move(CanonicalR_) : std::vector<CanonicalTraceToCell>();
  resize(this->basis(), 0);
}

#define VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DECLARE(TopoDim, Topology) \
  extern template class ElementConnectivityConstructor<ElementAssociativityConstructor<TopoDim, Topology>>;
VARN_FIELD_TRACE_BUILDERS(VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DECLARE)
#undef VARN_ELEMENTCONNECTIVITYCONSTRUCTOR_DECLARE

} // namespace VARN

#endif // VARN_FIELD_ELEMENTCONNECTIVITYCONSTRUCTOR_H
