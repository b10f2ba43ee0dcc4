// JacobianCell_CG_Potential_Pelk_impl<Surreal, IntegrandCell, SparseMatrix>: the
// cell-group functor of the potential equation's Jacobian block dR/dq on the wake grid.
// Each cell's element matrix is formed by forward derivatives, four DOFs seeded at a time
// (SurrealS<4>), or straight from the basis gradients where the integrand tells that its
// derivatives are their dot products (IntegrandCell_Galerkin.h: the same numbers), and
// added into the block or its transposed view element by element; or its positions are
// recorded into a non-zero pattern (without integration), a group's elements at once,
// row by row (ElementScatterBatch.h), or into a transposed pattern element by element;
// the rows of doubled wake DOFs are redirected as the residual's are (dupPointRow.h),
// columns never.
//
// Contract:
// - Refers to the integrand, the block and the list of doubled DOFs; owns nothing; lives
//   for one pass (IntegrateCellGroups.h). Surreal is SurrealS<1> (the callers' choice;
//   the columns are differentiated four at a time whatever it is). SparseMatrix is
//   SLA::SparseMatrix_CRS<double>, SLA::SparseNonZeroPattern<double> or their transposed
//   views SLA::SparseMatrix_CRS_Transpose<double>, SLA::SparseNonZeroPattern_Transpose
//   <double>; a view places element entry (i, j) at (column j, row i) of its block.
// - check: "mtxGlobalPDE_q_.m() == qfld.nDOF()", then "mtxGlobalPDE_q_.n() ==
//   qfld.nDOFpossessed() + qfld.nDOFghost()". The grid group's element count drives the
//   loop; a shorter solution group fails in its gather. A matrix entry outside the
//   pattern fails in its element's scatter (a pattern's refusal comes once the group's
//   positions are recorded). What was added stays on failure.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANCELL_CG_POTENTIAL_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANCELL_CG_POTENTIAL_PELK_H

#include <type_traits>
#include <vector>

#include "Discretization/GroupIntegral_Type.h"
#include "Discretization/Potential_Pelk/JacobianBlockScatter.h"
#include "Discretization/Potential_Pelk/dupPointRow.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Field/FieldAssociativity.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/SparseLinAlg/ElementScatterBatch.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace JacobianScatter
{
// The scatter of one group's element matrices: a pattern takes their positions in a batch
// recorded row by row once the group's elements are done (ElementScatterBatch.h); a
// matrix of numbers and the transposed views take each element as it comes
// (JacobianBlockScatter.h). On a grid numbered for locality (renumberForLocality.h) an
// element's rows are near the last element's, so adding it at once costs less than
// keeping every element matrix for a row-by-row pass.
template <class Target>
class GroupScatter
{
public:
  GroupScatter(Target& target, int /*n*/, int /*nElem*/) : target_(target) {}
  void add(const DLA::MatrixD<double>& M, const int* r, const int* g, int n)
  {
    scatterJacobianBlock(target_, M, r, n, g, n);
  }
  void finish() {}

private:
  Target& target_;
};

template <>
class GroupScatter<SLA::SparseNonZeroPattern<double>>
{
public:
  GroupScatter(SLA::SparseNonZeroPattern<double>& target, int n, int nElem) : target_(target), batch_(n, n)
  {
    batch_.reservePositions(nElem);
  }
  void add(const DLA::MatrixD<double>&, const int* r, const int* g, int /*n*/) { batch_.addPositions(r, g); }
  void finish() { batch_.scatterInto(target_); }

private:
  SLA::SparseNonZeroPattern<double>& target_;
  SLA::ElementScatterBatch batch_;
};
} // namespace JacobianScatter

template <class Surreal, class IntegrandCell, class SparseMatrix>
class JacobianCell_CG_Potential_Pelk_impl
  : public GroupIntegralCellType<JacobianCell_CG_Potential_Pelk_impl<Surreal, IntegrandCell, SparseMatrix>>
{
public:
  JacobianCell_CG_Potential_Pelk_impl(const IntegrandCell& fcn, SparseMatrix& mtxGlobalPDE_q, int dupPointOffset,
                                      const std::vector<int>& dupPointMap)
    : fcn_(fcn), mtxGlobalPDE_q_(mtxGlobalPDE_q), dupPointOffset(dupPointOffset), dupPointMap(dupPointMap) {}

  const std::vector<int>& cellGroups() const { return fcn_.cellGroups(); }

  template <class QField>
  void check(const QField& qfld)
  {
    VARN_ASSERT(mtxGlobalPDE_q_.m() == qfld.nDOF());
    VARN_ASSERT(mtxGlobalPDE_q_.n() == qfld.nDOFpossessed() + qfld.nDOFghost());
  }

  template <class Topology>
  void integrate(int cellGroupGlobal,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Topology>>& xfldCell,
                 const FieldAssociativity<FieldGroupVolumeTraits<Topology, double>>& qfldCell, int quadratureorder)
  {
    (void)cellGroupGlobal;
    // The element's columns are differentiated Width at a time, each integration giving
    // Width columns of the element matrix (Surreal is the callers' one-column choice).
    static const int Width = 4;
    typedef SurrealS<Width> SurrealColumns;
    typedef ElementXField<PhysD3, TopoD3, Topology> ElementXFieldClass;
    typedef Element<SurrealColumns, TopoD3, Topology> ElementQFieldClass;
    typedef typename IntegrandCell::template BasisWeighted<SurrealColumns, TopoD3, Topology, ElementXFieldClass>
      Evaluator;

    ElementXFieldClass xfldElem(xfldCell.basis());
    ElementQFieldClass qfldElem(qfldCell.basis());
    const int n = qfldElem.nDOF();
    std::vector<int> mapDOFGlobal(n);
    std::vector<int> mapRow(n);
    GalerkinWeightedIntegral<TopoD3, Topology, SurrealColumns> integral(quadratureorder, n);
    std::vector<SurrealColumns> rsdElem(n);
    DLA::MatrixD<double> mtxElem(n, n);
    JacobianScatter::GroupScatter<SparseMatrix> scatter(mtxGlobalPDE_q_, n, xfldCell.nElem());
    // The evaluator refers to the two elements, which each cell refills.
    const Evaluator evaluator(fcn_.pde(), xfldElem, qfldElem);

    for (int elem = 0; elem < xfldCell.nElem(); elem++)
    {
      // A pattern takes every position of the element's block, whatever its values.
      if constexpr (!recordsPositionsOnly<SparseMatrix>::value)
      {
        // The values of a cell a few ahead are fetched while this one is formed.
        xfldCell.prefetchElement(elem + prefetchAhead);
        qfldCell.prefetchElement(elem + prefetchAhead);
        for (int i = 0; i < n; i++)
          for (int j = 0; j < n; j++)
            mtxElem(i, j) = 0;

        xfldCell.getElement(xfldElem, elem);
        qfldCell.getElement(qfldElem, elem);

        // The same numbers straight from the basis gradients where the integrand says so.
        if (evaluator.stiffnessAlone())
          evaluator.stiffness(integral.quadrature(), mtxElem);
        else
          differentiate(evaluator, integral, xfldElem, qfldElem, rsdElem, mtxElem);
      }

      qfldCell.associativity(elem).getGlobalMapping(mapDOFGlobal.data(), n);
      for (int i = 0; i < n; i++)
        mapRow[i] = dupPointRow(mapDOFGlobal[i], dupPointOffset, dupPointMap);
      scatter.add(mtxElem, mapRow.data(), mapDOFGlobal.data(), n);
    }
    scatter.finish();
  }

protected:
  // The element matrix by forward derivatives of the integral, Width columns at a time.
  template <class Evaluator, class Integral, class ElementX, class ElementQ, class Residual>
  static void differentiate(const Evaluator& evaluator, Integral& integral, const ElementX& xfldElem,
                            ElementQ& qfldElem, std::vector<Residual>& rsdElem, DLA::MatrixD<double>& mtxElem)
  {
    const int n = qfldElem.nDOF();
    const int Width = Residual::N;
    for (int j0 = 0; j0 < n; j0 += Width)
    {
      for (int i = 0; i < n; i++)
        for (int c = 0; c < Width; c++)
          qfldElem.DOF(i).deriv(c) = (i == j0 + c) ? 1 : 0;
      for (int i = 0; i < n; i++)
        rsdElem[i] = 0;
      integral(evaluator, xfldElem, rsdElem.data(), n);
      for (int i = 0; i < n; i++)
        for (int c = 0; c < Width && j0 + c < n; c++)
          mtxElem(i, j0 + c) = rsdElem[i].deriv(c);
    }
  }

  // How many cells ahead their values are asked for.
  static const int prefetchAhead = 8;

  const IntegrandCell& fcn_;
  SparseMatrix& mtxGlobalPDE_q_;

public:
  const int dupPointOffset;
  const std::vector<int>& dupPointMap;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANCELL_CG_POTENTIAL_PELK_H
