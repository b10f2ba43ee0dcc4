// AlgebraicEquationSet_Debug_Linesearch_impl<PhysD3, T, LinesearchVector>: the cell pass
// of the line-search debug dump. For every listed cell group it reduces the step data
// of each element's solution DOFs to one number, the smallest last entry of their rows,
// and stores it as the element's value in an order-0 line-search field.
//
// Contract:
// - LinesearchVector: stepData[r] is the sparse vector of residual component r, one row
//   per solution DOF; a row has m() entries read with operator[]. The data and the index
//   are held by reference and read when an element is filled.
// - fill(fld, lsfld) visits the listed grid cell groups in list order; the two fields'
//   groups of one grid group must have one topology (AssertionException "IDL == IDR"),
//   Tet or Hex (DeveloperException "unknown cell topology\n"). An element gets -1 when
//   the row of its first DOF is empty; otherwise the minimum over its DOFs, in their
//   gather order, of the last entry of each DOF's own row (empty rows give nothing),
//   starting from the largest finite double; a NaN never enters the minimum. A row of
//   negative length raises AssertionException "m_ >= 0". Trace groups are not touched.
//   Nothing is caught; elements filled before a failure keep their values.
#ifndef VARN_FIELD_FIELDLINESEARCH_ALGEBRAICEQUATIONSET_DEBUG_LINESEARCH_IMPL_H
#define VARN_FIELD_FIELDLINESEARCH_ALGEBRAICEQUATIONSET_DEBUG_LINESEARCH_IMPL_H

#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "Field/Element/ElementVolume.h"
#include "Field/Field.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class PhysDim, class T, class LinesearchVector> class AlgebraicEquationSet_Debug_Linesearch_impl;

template<class LinesearchVector>
class AlgebraicEquationSet_Debug_Linesearch_impl<PhysD3, double, LinesearchVector>
{
public:
  typedef Field<PhysD3, TopoD3, double> FieldType;

  AlgebraicEquationSet_Debug_Linesearch_impl(const std::vector<int>& cellGroupList, const LinesearchVector& stepData,
                                             const int& indexRes)
    : cellGroupList_(cellGroupList), stepData_(stepData), indexRes_(indexRes) {}

  const std::vector<int>& cellGroupList() const { return cellGroupList_; }

  void fill(const FieldType& fld, FieldType& lsfld) const
  {
    for (int g : cellGroupList_)
    {
      const std::type_info& IDR = lsfld.getCellGroupBaseGlobal(g).topoTypeID();
      const std::type_info& IDL = fld.getCellGroupBaseGlobal(g).topoTypeID();
      VARN_ASSERT(IDL == IDR);
      if (IDL == typeid(Tet))
        apply<Tet>(fld.template getCellGroupGlobal<Tet>(g), lsfld.template getCellGroupGlobal<Tet>(g));
      else if (IDL == typeid(Hex))
        apply<Hex>(fld.template getCellGroupGlobal<Hex>(g), lsfld.template getCellGroupGlobal<Hex>(g));
      else
        VARN_THROW(DeveloperException(std::string("unknown cell topology\n")));
    }
  }

  // One grid cell group: the solution group and the line-search group on it.
  template<class Topology, class QGroup, class LGroup>
  void apply(const QGroup& qfldCell, LGroup& lfldCell) const
  {
    Element<double, TopoD3, Topology> lfldElem(lfldCell.basis());
    std::vector<int> dofs(qfldCell.basis()->nBasis());
    for (int elem = 0; elem < qfldCell.nElem(); elem++)
    {
      qfldCell.associativity(elem).getGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
      const auto& rows = stepData_[indexRes_];
      lfldElem.DOF(0) = -1;
      if (rowLength(rows[dofs[0]]) > 0)
      {
        double smallest = std::numeric_limits<double>::max();
        for (int dof : dofs)
        {
          const auto& row = rows[dof];
          const int n = rowLength(row);
          if (n > 0 && row[n - 1] < smallest)
            smallest = row[n - 1];
        }
        lfldElem.DOF(0) = smallest;
      }
      lfldCell.setElement(lfldElem, elem);
    }
  }

private:
  template<class Row>
  static int rowLength(const Row& row)
  {
    const int m_ = row.m();
    VARN_ASSERT(m_ >= 0);
    return m_;
  }

  std::vector<int> cellGroupList_;
  const LinesearchVector& stepData_;
  const int& indexRes_;
};

} // namespace VARN

#endif // VARN_FIELD_FIELDLINESEARCH_ALGEBRAICEQUATIONSET_DEBUG_LINESEARCH_IMPL_H
