// The members of ElementConnectivity<Traits> compiled once per grid trace-group class:
// construction from a builder, assignment and the dump.
#ifndef VARN_FIELD_ELEMENTCONNECTIVITY_IMPL_H
#define VARN_FIELD_ELEMENTCONNECTIVITY_IMPL_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Field/ElementConnectivity.h"
#include "Field/FieldAssociativity_impl.h"

namespace VARN
{

// Builds a trace group in one of three ways: by copying from a builder, by taking a builder's
// tables, or by taking finished maps and tables. In each, the base class sets up the DOF maps
// first, and nElem_ then sizes or fills the per-trace tables. All three end with left and right
// tables of one entry per trace, which assignment replaces together and dump prints after the
// base's own output.
template<class Traits>
ElementConnectivity<Traits>::ElementConnectivity(const FieldAssociativityConstructorType& assoc) : GroupType(assoc)
{
  VARN_ASSERT(nElem_ >=0);
  GroupRType_ = assoc.getGroupRightType();
  if (assoc.isSetGroupLeft())
    GroupL_ = assoc.getGroupLeft();
  if (assoc.isSetGroupRight())
    GroupR_ = assoc.getGroupRight();
  // Both sides start at full length with the unset values, so the accessors can index a side whose
  // group was never set.
  ElemL_.assign(nElem_, -1);
  ElemR_.assign(nElem_, -1);
  CanonicalL_.assign(nElem_, CanonicalTraceToCell());
  CanonicalR_.assign(nElem_, CanonicalTraceToCell());
  for (int elem = 0; elem < nElem_; elem++)
  {
    if (assoc.isSetGroupLeft())
    {
      // The builder's getters assert that the value was set, so the first gap on a set side throws
      // out of the constructor.
      ElemL_[elem] = assoc.getElementLeft(elem);
      CanonicalL_[elem] = assoc.getCanonicalTraceLeft(elem);
    }
    if (assoc.isSetGroupRight())
    {
      ElemR_[elem] = assoc.getElementRight(elem);
      // Only a cell group on the right has canonical traces to read; for another kind the getter
      // would assert, and the entries stay (-1, 0).
      if (GroupRType_ == eCellGroup)
        CanonicalR_[elem] = assoc.getCanonicalTraceRight(elem);
    }
  }
}

// Inside the constructor assoc is a named variable and so an lvalue: the base is handed the
// builder without a move, and only releaseTables empties it.
template<class Traits>
ElementConnectivity<Traits>::ElementConnectivity(FieldAssociativityConstructorType&& assoc) : GroupType(assoc)
{
  VARN_ASSERT(nElem_ >=0);
  // The kind and the groups are read before releaseTables, which ends in a resize to zero elements
  // that resets both groups to -1 and unset.
  GroupRType_ = assoc.getGroupRightType();
  if (assoc.isSetGroupLeft())
    GroupL_ = assoc.getGroupLeft();
  if (assoc.isSetGroupRight())
    GroupR_ = assoc.getGroupRight();
  // Every needed value is checked before the first table moves, so a missing one leaves the
  // builder's tables in place.
  assoc.releaseTables(ElemL_, CanonicalL_, ElemR_, CanonicalR_);
  // A side not set reads -1 and (-1, 0) on every trace.
  if (ElemL_.empty())
    ElemL_.assign(nElem_, -1);
  if (CanonicalL_.empty())
    CanonicalL_.assign(nElem_, CanonicalTraceToCell());
  if (ElemR_.empty())
    ElemR_.assign(nElem_, -1);
  // This table also comes out empty when the right group is set but is not a cell group.
  if (CanonicalR_.empty())
    CanonicalR_.assign(nElem_, CanonicalTraceToCell());
}

namespace detail
{
// The maps, once every per-trace table has been found to hold one entry per map.
template<class Map>
std::vector<Map>&& connectivitySized(std::vector<Map>& maps, std::size_t elemL, std::size_t canonicalL,
                                     std::size_t elemR, std::size_t canonicalR)
{
  // These checks run while the base constructor's argument is being evaluated, so a wrong size
  // throws before the base has received the maps.
  if (elemL != maps.size())
    VARN_THROW(AssertionException("elemL.size() == maps.size()"));
  if (canonicalL != maps.size())
    VARN_THROW(AssertionException("canonicalL.size() == maps.size()"));
  if (elemR != maps.size())
    VARN_THROW(AssertionException("elemR.size() == maps.size()"));
  if (canonicalR != maps.size())
    VARN_THROW(AssertionException("canonicalR.size() == maps.size()"));
  // The cast moves nothing by itself; maps keeps its content until the base constructor takes it.
  return std::move(maps);
}
} // namespace detail

template<class Traits>
ElementConnectivity<Traits>::ElementConnectivity(const typename GroupType::BasisType* basis,
                                                 std::vector<typename Traits::ElementAssociativityType>&& maps,
                                                 int groupL, std::vector<int>&& elemL,
                                                 std::vector<CanonicalTraceToCell>&& canonicalL, int groupR,
                                                 std::vector<int>&& elemR,
                                                 std::vector<CanonicalTraceToCell>&& canonicalR)
  : GroupType(basis, detail::connectivitySized(maps, elemL.size(), canonicalL.size(), elemR.size(), canonicalR.size()))
{
  GroupRType_ = eCellGroup;
  GroupL_ = groupL;
  GroupR_ = groupR;
  // Swapping trades storage with the arguments, so no per-trace entry is copied.
  ElemL_.swap(elemL);
  CanonicalL_.swap(canonicalL);
  ElemR_.swap(elemR);
  CanonicalR_.swap(canonicalR);
}

template<class Traits>
ElementConnectivity<Traits>&
ElementConnectivity<Traits>::operator=(const ElementConnectivity& other)
{
  if (this == &other)
    return *this;
  // The copies are made before anything is replaced.
  std::vector<int> elemL(other.ElemL_), elemR(other.ElemR_);
  std::vector<CanonicalTraceToCell> canonicalL(other.CanonicalL_), canonicalR(other.CanonicalR_);
  // If a copy above throws, this group is unchanged. After the base assignment only plain
  // assignments and vector swaps remain, and these do not throw.
  GroupType::operator=(other);
  GroupRType_ = other.GroupRType_;
  GroupL_ = other.GroupL_;
  GroupR_ = other.GroupR_;
  ElemL_.swap(elemL);
  ElemR_.swap(elemR);
  CanonicalL_.swap(canonicalL);
  CanonicalR_.swap(canonicalR);
  return *this;
}

namespace detail
{
// One side's line of the connectivity dump.
inline void dumpConnectivitySide(std::ostream& out, const std::string& pad, const char* side, int group,
                                 const std::vector<int>& elem, const std::vector<CanonicalTraceToCell>& canonical)
{
  // The side letter is spliced into the labels: side "L" with group 0 and elements 4 and 7 prints
  // "L: areaGroupL_ = 0  areaElemL_[] = 4 7".
  out << pad << "  " << side << ": areaGroup" << side << "_ = " << group << "  areaElem" << side << "_[] =";
  for (int e : elem)
    out << " " << e;
  out << "  areaCanonical" << side << "_[] =";
  // Each trace prints two numbers, so an unset side shows "-1 0" once per trace.
  for (const CanonicalTraceToCell& c : canonical)
    out << " " << c.trace << " " << c.orientation;
  out << std::endl;
}
} // namespace detail

template<class Traits>
void
ElementConnectivity<Traits>::dump(int indentSize, std::ostream& out) const
{
  GroupType::dump(indentSize, out);
  const std::string pad(indentSize, ' ');
  out << pad << "ElementConnectivity:" << std::endl;
  out << pad << "GroupRType_ = " << static_cast<int>(GroupRType_) << std::endl;
  detail::dumpConnectivitySide(out, pad, "L", GroupL_, ElemL_, CanonicalL_);
  detail::dumpConnectivitySide(out, pad, "R", GroupR_, ElemR_, CanonicalR_);
}

} // namespace VARN

// Defines one listed grid trace-group class with the group class it derives from.
#define VARN_ELEMENTCONNECTIVITY_DEFINE(...)        \
  template class FieldAssociativity<__VA_ARGS__>;  \
  template class ElementConnectivity<__VA_ARGS__>;

#endif // VARN_FIELD_ELEMENTCONNECTIVITY_IMPL_H
