// ElementConnectivityBase<T> and ElementConnectivity<Traits>: the trace groups of a grid.
// A trace group is a group DOF map (FieldAssociativity.h) over the grid's coordinates
// that also records, for every trace element, the cell on its left and on its right:
// one cell group per side for the whole group, and per trace the cell element inside
// that group and which canonical trace of the cell it is, with its orientation.
// ElementConnectivityBase is the abstract type a grid's trace tables hold; Traits is one
// of the seven grid trace traits (VARN_FIELD_GROUPS_TRACE).
//
// Contract:
// - Built in one step from a finished ElementConnectivityConstructor (only read): the
//   DOF-map part first, then the groups, then trace by trace the left element and
//   canonical trace, the right element and (for a cell-group right side) canonical
//   trace. A side whose group was never set reads group -1, elements -1, canonical
//   traces (-1, 0), whatever per-trace values the builder holds. The first missing
//   value fails with the builder's text; no group is made then and nothing leaks. Made
//   from a builder handed over (an rvalue), the group takes the builder's per-trace
//   tables instead of copying them, with the same checks and the same content. Made
//   from finished maps and two complete sides, it takes them all over.
// - The group owns its element maps and its connectivity; the basis and the DOF array
//   are borrowed. clone() and copies are deep and view the same DOF array; the owner
//   re-points a clone's view (setDOF).
// - The accessors check the element index ("(elem >= 0) && (elem < nElem_)"; on the
//   right side also that the side's arrays exist) and change nothing.
// - dump writes the DOF-map dump, then the connectivity, at the given indent.
// - Never changed after construction: any number of concurrent readers.
#ifndef VARN_FIELD_ELEMENTCONNECTIVITY_H
#define VARN_FIELD_ELEMENTCONNECTIVITY_H

#include <memory>
#include <ostream>
#include <vector>

#include "Field/ElementConnectivityConstructor.h"
#include "Field/FieldAssociativity.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class T>
class ElementConnectivityBase : public FieldAssociativityBase<T, ElementConnectivityBase<T>>
{
  typedef FieldAssociativityBase<T, ElementConnectivityBase<T>> RootType;

public:
  ~ElementConnectivityBase() override = default;

  int getElementLeft(int elem) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    return ElemL_[elem];
  }
  const CanonicalTraceToCell& getCanonicalTraceLeft(int elem) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    return CanonicalL_[elem];
  }
  int getElementRight(int elem) const
  {
    if (!(!ElemR_.empty() && (elem >= 0) && (elem < nElem_)))
      VARN_THROW(AssertionException("( ElemR_ != nullptr) && (elem >= 0) && (elem < nElem_)"));
    return ElemR_[elem];
  }
  const CanonicalTraceToCell& getCanonicalTraceRight(int elem) const
  {
    if (!(!CanonicalR_.empty() && (elem >= 0) && (elem < nElem_)))
      VARN_THROW(AssertionException("(CanonicalR_ != nullptr) && (elem >= 0) && (elem < nElem_)"));
    return CanonicalR_[elem];
  }
  int getGroupLeft() const { return GroupL_; }
  int getGroupRight() const { return GroupR_; }
  GroupRightType getGroupRightType() const { return GroupRType_; }

protected:
  ElementConnectivityBase() = default;
  ElementConnectivityBase(const ElementConnectivityBase&) = default;
  ElementConnectivityBase& operator=(const ElementConnectivityBase&) = default;

  using RootType::nElem_;

  GroupRightType GroupRType_ = eCellGroup;
  int GroupL_ = -1;
  std::vector<int> ElemL_;
  std::vector<CanonicalTraceToCell> CanonicalL_;
  int GroupR_ = -1;
  std::vector<int> ElemR_;
  std::vector<CanonicalTraceToCell> CanonicalR_;
};

template<class Traits>
class ElementConnectivity : public FieldAssociativity<Traits>
{
  typedef FieldAssociativity<Traits> GroupType;
  typedef ElementConnectivityBase<typename Traits::T> ConnectivityBaseType;

public:
  typedef ElementConnectivityConstructor<typename Traits::ElementAssociativityConstructorType>
    FieldAssociativityConstructorType;

  explicit ElementConnectivity(const FieldAssociativityConstructorType& assoc);
  // The same group, its per-trace tables moved out of the builder, which is left sized
  // for no element (ElementConnectivityConstructor::releaseTables); on a failure the
  // builder is as it was.
  explicit ElementConnectivity(FieldAssociativityConstructorType&& assoc);
  // The group of finished maps (FieldAssociativity's constructor of maps) with both sides
  // taken over: cell group groupL on the left and cell group groupR on the right, and per
  // trace the cell element and canonical trace on each side. Each table holds one entry
  // per map ("elemL.size() == maps.size()", and so canonicalL, elemR and canonicalR),
  // checked in that order before anything is taken.
  ElementConnectivity(const typename GroupType::BasisType* basis,
                      std::vector<typename Traits::ElementAssociativityType>&& maps, int groupL,
                      std::vector<int>&& elemL, std::vector<CanonicalTraceToCell>&& canonicalL, int groupR,
                      std::vector<int>&& elemR, std::vector<CanonicalTraceToCell>&& canonicalR);
  ElementConnectivity(const ElementConnectivity&) = default;
  ElementConnectivity& operator=(const ElementConnectivity& other);
  ~ElementConnectivity() override = default;

  std::unique_ptr<ConnectivityBaseType> clone() const override
  {
    return std::make_unique<ElementConnectivity>(*this);
  }
  void dump(int indentSize, std::ostream& out) const override;

private:
  using GroupType::nElem_;
  using ConnectivityBaseType::GroupRType_;
  using ConnectivityBaseType::GroupL_;
  using ConnectivityBaseType::ElemL_;
  using ConnectivityBaseType::CanonicalL_;
  using ConnectivityBaseType::GroupR_;
  using ConnectivityBaseType::ElemR_;
  using ConnectivityBaseType::CanonicalR_;
};

#define VARN_ELEMENTCONNECTIVITY_DECLARE(...)                 \
  extern template class FieldAssociativity<__VA_ARGS__>;     \
  extern template class ElementConnectivity<__VA_ARGS__>;
VARN_FIELD_GROUPS_TRACE(VARN_ELEMENTCONNECTIVITY_DECLARE)
#undef VARN_ELEMENTCONNECTIVITY_DECLARE

} // namespace VARN

#endif // VARN_FIELD_ELEMENTCONNECTIVITY_H
