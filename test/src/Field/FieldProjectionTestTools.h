// What the constant-assignment and projection tests share: a grid that only supplies
// group counts, a field whose builder steps the tests drive, and groups with chosen DOF
// numbers.
#ifndef VARN_TEST_FIELD_FIELDPROJECTIONTESTTOOLS_H
#define VARN_TEST_FIELD_FIELDPROJECTIONTESTTOOLS_H

#include <memory>
#include <vector>

#include "Field/Field.h"
#include "FieldContainerTestTools.h"

namespace VARNTest
{

typedef VARN::XField<PhysD3, TopoD3> Grid3;

// A grid with n groups of each kind (empty slots: fields read only the counts).
struct CountGrid : Grid3
{
  explicit CountGrid(int n)
  {
    resizeCellGroups(n);
    resizeHubTraceGroups(n);
    resizeInteriorTraceGroups(n);
    resizeBoundaryTraceGroups(n);
  }
};

template<class T = double>
struct BuiltField : VARN::Field<PhysD3, TopoD3, T>
{
  typedef VARN::Field<PhysD3, TopoD3, T> Base;
  typedef VARN::FieldAssociativityBase<T, VARN::NullBase> GroupBase;
  using Base::operator=;
  using Base::resizeHubTraceGroups;
  using Base::resizeInteriorTraceGroups;
  using Base::resizeBoundaryTraceGroups;
  using Base::resizeCellGroups;

  // nDOF values of 7, no groups.
  BuiltField(const Grid3& grid, int nDOF) : Base(grid)
  {
    this->resizeDOF(nDOF);
    for (int k = 0; k < nDOF; k++)
      this->DOF(k) = 7;
  }

  // Each store appends grid group g to the kind's list and puts group in the new slot.
  void storeHub(int g, std::unique_ptr<GroupBase> group)
  {
    resizeHubTraceGroups(appended(this->getGlobalHubTraceGroups(), g));
    store(this->hubTraceGroups_, std::move(group));
  }
  void storeInterior(int g, std::unique_ptr<GroupBase> group)
  {
    resizeInteriorTraceGroups(appended(this->getGlobalInteriorTraceGroups(), g));
    store(this->interiorTraceGroups_, std::move(group));
  }
  void storeBoundary(int g, std::unique_ptr<GroupBase> group)
  {
    resizeBoundaryTraceGroups(appended(this->getGlobalBoundaryTraceGroups(), g));
    store(this->boundaryTraceGroups_, std::move(group));
  }
  void storeCell(int g, std::unique_ptr<GroupBase> group)
  {
    resizeCellGroups(appended(this->getGlobalCellGroups(), g));
    store(this->cellGroups_, std::move(group));
  }

private:
  static std::vector<int> appended(std::vector<int> list, int g)
  {
    list.push_back(g);
    return list;
  }
  void store(VARN::PointerArray<GroupBase>& table, std::unique_ptr<GroupBase> group)
  {
    group->setDOF(this->DOF_.get(), this->nDOF_);
    table[table.size() - 1] = group.release();
  }
};

// A group of Traits on basis whose element e has the DOF numbers globals[e].
template<class Traits>
std::unique_ptr<VARN::FieldAssociativity<Traits>>
groupWith(const typename VARN::FieldAssociativity<Traits>::BasisType* basis,
          const std::vector<std::vector<int>>& globals)
{
  BuilderOf<typename Traits::TopologyType> builder(basis, static_cast<int>(globals.size()));
  fillMaps(builder, globals);
  return std::make_unique<VARN::FieldAssociativity<Traits>>(builder);
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_FIELDPROJECTIONTESTTOOLS_H
