// isValidStateCell_impl<PDE>: the cell-group functor of the state test. It asks the PDE
// whether it admits the solution at every quadrature point and every vertex of every
// cell of the listed groups, and clears the caller's flag at the first state it refuses.
//
// Contract:
// - Refers to the PDE and to the caller's flag; owns its copy of the group list; lives
//   for one pass (IntegrateCellGroups.h; it has no check). The solution values are
//   double.
// - The flag is only ever cleared. A pass entered with the flag false evaluates nothing;
//   once cleared no further point or cell is examined. Each group asserts
//   "xfldCell.nElem() == qfldCell.nElem()" before its cells, whatever the flag.
#ifndef VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATECELL_H
#define VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATECELL_H

#include <vector>

#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "Discretization/GroupIntegral_Type.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/FieldAssociativity.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace isValidStateDetail
{
// The reference coordinates of the vertices of a cell topology.
inline void vertices(const Tet*, std::vector<DLA::VectorS<3, Real>>& nodes) { getLagrangeNodes_Tet(1, nodes); }
inline void vertices(const Hex*, std::vector<DLA::VectorS<3, Real>>& nodes) { getLagrangeNodes_Hex(1, nodes); }
} // namespace isValidStateDetail

template <class PDE>
class isValidStateCell_impl : public GroupIntegralCellType<isValidStateCell_impl<PDE>>
{
public:
  isValidStateCell_impl(const PDE& pde, const std::vector<int>& cellGroups, bool& isValid)
    : pde_(pde), cellGroups_(cellGroups), isValid_(isValid) {}

  const std::vector<int>& cellGroups() const { return cellGroups_; }

  template <class Topology>
  void integrate(int cellGroupGlobal,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Topology>>& xfldCell,
                 const FieldAssociativity<FieldGroupVolumeTraits<Topology, double>>& qfldCell, int quadratureorder)
  {
    (void)cellGroupGlobal;
    ElementXField<PhysD3, TopoD3, Topology> xfldElem(xfldCell.basis());
    Element<double, TopoD3, Topology> qfldElem(qfldCell.basis());
    const QuadratureVolume<Topology> quadrature(quadratureorder);
    std::vector<DLA::VectorS<3, Real>> nodes;
    isValidStateDetail::vertices(static_cast<const Topology*>(nullptr), nodes);

    VARN_ASSERT(xfldCell.nElem() == qfldCell.nElem());
    for (int elem = 0; elem < xfldCell.nElem() && isValid_; elem++)
    {
      xfldCell.getElement(xfldElem, elem);
      qfldCell.getElement(qfldElem, elem);
      for (int iquad = 0; iquad < quadrature.nQuadrature() && isValid_; iquad++)
      {
        double q;
        qfldElem.eval(quadrature.quadraturePoint(iquad), q);
        test(q);
      }
      for (std::size_t v = 0; v < nodes.size() && isValid_; v++)
      {
        double q;
        qfldElem.eval(nodes[v][0], nodes[v][1], nodes[v][2], q);
        test(q);
      }
    }
  }

protected:
  void test(const double& q)
  {
    if (!pde_.isValidState(q))
      isValid_ = false;
  }

  const PDE& pde_;
  const std::vector<int> cellGroups_;
  bool& isValid_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_ISVALIDSTATE_ISVALIDSTATECELL_H
