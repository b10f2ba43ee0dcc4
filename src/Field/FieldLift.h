// FieldLift<PhysD2, TopoD2, T>: a lifting-operator field of an area grid: for every cell
// of every cell group of the grid, one lifting operator per trace of the cell, each a
// polynomial on the cell of values T (a pair of x and y parts, DLA::VectorS<2, Tq>).
// Its cell group g is a FieldLiftAssociativity over the grid's cell group g.
//
// Contract:
// - The constructor gives every (cell, trace) pair its own block of nBasis DOFs of the
//   basis of that order and category for the cell's topology: group blocks in group
//   order, inside a group element e, trace t, function k at block start +
//   (e*NTrace + t)*nBasis + k; every map takes its grid element's rank. All values start
//   at zero. A grid cell group neither Triangle nor Quad raises DeveloperException
//   "FieldLift<PhysD2, TopoD2, T> - Unknown cell topology."; the basis factory's refusal
//   passes through. No object is left then.
// - The grid must outlive the field. It has no trace groups; the per-group DOF counts of
//   traces raise DeveloperException "FieldLift - no trace groups".
// - Read-only use from any number of threads.
#ifndef VARN_FIELD_FIELDLIFT_H
#define VARN_FIELD_FIELDLIFT_H

#include <memory>
#include <typeinfo>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/FieldAssociativity.h"
#include "Field/FieldBase_impl.h"
#include "Field/FieldLiftAssociativity.h"
#include "Field/XField.h"

namespace VARN
{

template<class TopoDim_, class T_>
struct FieldLiftTraits
{
  typedef TopoDim_ TopoDim;
  typedef T_ T;
  typedef FieldAssociativityBase<T, NullBase> FieldCellGroupBase;
  typedef FieldAssociativityBase<T, NullBase> FieldTraceGroupBase;
  template<class Topology> using FieldCellGroupType = FieldLiftAssociativity<FieldLiftGroupAreaTraits<Topology, T>>;
  // A lifting-operator field holds no trace groups; the name only completes the traits.
  template<class Topology> using FieldTraceGroupType = FieldAssociativity<FieldGroupLineTraits<T>>;
};

template<class PhysDim, class TopoDim, class T> class FieldLift;

template<class T>
class FieldLift<PhysD2, TopoD2, T> : public FieldBase<FieldLiftTraits<TopoD2, T>>
{
  typedef FieldBase<FieldLiftTraits<TopoD2, T>> BaseType;

public:
  typedef XField<PhysD2, TopoD2> XFieldType;

  FieldLift(const XFieldType& xfld, int order, const BasisFunctionCategory& category) : xfld_(xfld)
  {
    this->resizeCellGroups(xfld.nCellGroups());
    int nDOF = 0;
    for (int g = 0; g < xfld.nCellGroups(); g++)
    {
      const std::type_info& topology = xfld.getCellGroupBase(g).topoTypeID();
      if (topology == typeid(Triangle))
        addCellGroup<Triangle>(g, order, category, nDOF);
      else if (topology == typeid(Quad))
        addCellGroup<Quad>(g, order, category, nDOF);
      else
        VARN_THROW(DeveloperException(std::string("FieldLift<PhysD2, TopoD2, T> - Unknown cell topology.")));
    }
    this->resizeDOF(nDOF);
    for (int k = 0; k < nDOF; k++)
      this->DOF_[k] = 0;
  }
  FieldLift(const FieldLift&) = delete;
  FieldLift& operator=(const FieldLift&) = delete;
  ~FieldLift() override = default;

  const XFieldType& getXField() const { return xfld_; }

  int nDOFCellGroup(int group) const override
  {
    const auto& cell = this->getCellGroupBase(group);
    return cell.nElem()*cell.nTrace()*cell.nBasis();
  }
  int nDOFInteriorTraceGroup(int) const override
  {
    VARN_THROW(DeveloperException(std::string("FieldLift - no trace groups")));
  }
  int nDOFBoundaryTraceGroup(int) const override
  {
    VARN_THROW(DeveloperException(std::string("FieldLift - no trace groups")));
  }

private:
  template<class Topology>
  void addCellGroup(int g, int order, const BasisFunctionCategory& category, int& nDOF)
  {
    typedef FieldLiftAssociativity<FieldLiftGroupAreaTraits<Topology, T>> GroupType;
    const auto& xgroup = xfld_.template getCellGroup<Topology>(g);
    const auto* basis = BasisFunctionAreaBase<Topology>::getBasisFunction(order, category);
    const int nElem = xgroup.nElem();
    const int nBasis = basis->nBasis();
    typename GroupType::FieldAssociativityConstructorType builder(basis, nElem*Topology::NTrace);
    std::vector<int> globals(nBasis);
    for (int e = 0; e < nElem; e++)
      for (int t = 0; t < Topology::NTrace; t++)
      {
        auto& record = builder.setAssociativity(e*Topology::NTrace + t);
        record.setRank(xgroup.associativity(e).rank());
        for (int k = 0; k < nBasis; k++)
          globals[k] = nDOF + (e*Topology::NTrace + t)*nBasis + k;
        record.setGlobalMapping(globals);
      }
    std::unique_ptr<GroupType> group = std::make_unique<GroupType>(builder, nElem);
    this->cellGroups_[g] = group.release();
    nDOF += nElem*Topology::NTrace*nBasis;
  }

  const XFieldType& xfld_;
};

} // namespace VARN

#endif // VARN_FIELD_FIELDLIFT_H
