// FieldLiftAssociativity<FieldLiftGroupAreaTraits<Topology, T>>: one cell group of a
// lifting-operator field on an area grid: per cell element one element DOF map per trace
// of the cell (3 for Triangle, 4 for Quad), the map of trace t of element e at index
// e*NTrace + t, all on the group's basis, over the owning field's DOF array.
//
// Contract:
// - Built from a finished group builder of nElem*NTrace records (the element maps in that
//   order) for nElem cells: "assoc.nElem() == nElem*NTrace" is checked first; a record
//   never handed out fails with the builder's own text; no group is made then.
// - The group owns its maps; the basis (process-lifetime) and the DOF array (the field's)
//   are borrowed; clone() is a deep copy viewing the same array.
// - getElement(fldElem, elem) checks "(elem >= 0) && (elem < nElem_)", "(DOF_ != __null)"
//   and "basis_ == fldElem.basis()" (AssertionException, fldElem untouched), then gathers
//   trace by trace through the trace's map (its value count check included), so a failure
//   at trace t leaves traces 0 .. t-1 filled.
// - Read-only use from any number of threads.
#ifndef VARN_FIELD_FIELDLIFTASSOCIATIVITY_H
#define VARN_FIELD_FIELDLIFTASSOCIATIVITY_H

#include <memory>
#include <ostream>
#include <typeinfo>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/Element/ElementAssociativityArea.h"
#include "Field/Element/ElementLift.h"
#include "Field/FieldAssociativityBase.h"
#include "Field/FieldAssociativityConstructor.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class Topology, class T_>
struct FieldLiftGroupAreaTraits
{
  static_assert(Topology::TopoDim::D == 2, "an area topology");
  typedef Topology TopologyType;
  typedef TopoD2 TopoDim;
  typedef T_ T;
  typedef ElementAssociativity<TopoD2, Topology> ElementAssociativityType;
  typedef ElementAssociativityConstructor<TopoD2, Topology> ElementAssociativityConstructorType;
  typedef FieldAssociativityConstructor<ElementAssociativityConstructorType> FieldAssociativityConstructorType;
};

template<class Traits>
class FieldLiftAssociativity : public FieldAssociativityBase<typename Traits::T, NullBase>
{
  typedef FieldAssociativityBase<typename Traits::T, NullBase> RootType;

public:
  typedef typename Traits::TopologyType TopologyType;
  typedef typename Traits::T T;
  typedef typename Traits::ElementAssociativityType ElementAssociativityType;
  typedef typename Traits::FieldAssociativityConstructorType FieldAssociativityConstructorType;
  typedef typename FieldAssociativityConstructorType::BasisType BasisType;
  static const int NTrace = TopologyType::NTrace;

  FieldLiftAssociativity(const FieldAssociativityConstructorType& assoc, int nElem) : basis_(assoc.basis())
  {
    VARN_ASSERT(assoc.nElem() == nElem*NTrace);
    std::vector<ElementAssociativityType> maps(assoc.nElem());
    for (int k = 0; k < assoc.nElem(); k++)
      maps[k] = assoc.getAssociativity(k);
    assoc_.swap(maps);
    nElem_ = nElem;
  }
  FieldLiftAssociativity(const FieldLiftAssociativity&) = default;
  ~FieldLiftAssociativity() override = default;

  std::unique_ptr<RootType> clone() const override { return std::make_unique<FieldLiftAssociativity>(*this); }
  const std::type_info& topoTypeID() const override { return typeid(TopologyType); }
  int nTrace() const override { return NTrace; }
  int nBasis() const override { return basis_->nBasis(); }
  int order() const override { return basis_->order(); }
  BasisFunctionCategory basisCategory() const override { return basis_->category(); }
  void dump(int indentSize, std::ostream& out) const override
  {
    const std::string indent(indentSize > 0 ? indentSize : 0, ' ');
    out << indent << "FieldLiftAssociativity: nElem_ = " << nElem_ << " nDOF_ = " << nDOF_ << std::endl;
    for (const ElementAssociativityType& map : assoc_)
      map.dump(indentSize + 4, out);
  }

  const BasisType* basis() const { return basis_; }
  // The map of trace t of element elem: "(elem >= 0) && (elem < nElem_)".
  const ElementAssociativityType& associativity(int elem, int trace) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    return assoc_[elem*NTrace + trace];
  }

  template<class ElemT>
  void getElement(ElementLift<ElemT, TopoD2, TopologyType>& fldElem, int elem) const
  {
    VARN_ASSERT((elem >= 0) && (elem < nElem_));
    if (DOF_ == nullptr)
      VARN_THROW(AssertionException("(DOF_ != __null)"));
    VARN_ASSERT(basis_ == fldElem.basis());
    for (int trace = 0; trace < NTrace; trace++)
      assoc_[elem*NTrace + trace].getElement(fldElem.trace(trace), DOF_, nDOF_);
  }

protected:
  using RootType::nElem_;
  using RootType::nDOF_;
  using RootType::DOF_;

private:
  const BasisType* basis_;                      // not owned
  std::vector<ElementAssociativityType> assoc_; // NTrace maps per element
};

} // namespace VARN

#endif // VARN_FIELD_FIELDLIFTASSOCIATIVITY_H
