// The making of the force faces' quadrature (LIPSurfaceQuadrature): one walk of the force
// groups' faces that evaluates, face after face and point after point, what the six
// surface integrals read of the grid and of the solution's basis.
#include "UserInterfaces/LIPSurfaceIntegrals.h"

#include <algorithm>

namespace VARN
{

// The boundary-trace-group functor that fills the quadrature, in the order of the groups
// and of their faces.
class LIPSurfaceQuadrature::Builder : public GroupIntegralBoundaryTraceType<LIPSurfaceQuadrature::Builder>
{
public:
  Builder(LIPSurfaceQuadrature& quadrature, const std::vector<int>& groups)
    : q_(quadrature), groups_(groups), comm_rank_(0) {}

  const std::vector<int>& boundaryGroups() const { return groups_; }

  // Keeps the rank of the grid's communicator, which integrate() compares with each cell's rank;
  // until this has run the comparison is with 0.
  template <class QField>
  void check(const QField& qfld)
  {
    comm_rank_ = qfld.getXField().comm()->rank();
  }

  template <class TopologyTrace, class TopologyL>
  void integrate(int cellGroupGlobalL,
                 const FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, TopologyL>>& xfldCellL,
                 const FieldAssociativity<FieldGroupVolumeTraits<TopologyL, double>>& qfldCellL, int traceGroupGlobal,
                 const ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, TopologyTrace>>& xfldTrace,
                 int quadratureorder)
  {
    (void)cellGroupGlobalL;
    (void)traceGroupGlobal;
    ElementXField<PhysD3, TopoD3, TopologyL> xfldElemL(xfldCellL.basis());
    Element<double, TopoD3, TopologyL> qfldElemL(qfldCellL.basis());
    ElementXField<PhysD3, TopoD2, TopologyTrace> xfldElemTrace(xfldTrace.basis());
    const QuadratureArea<TopologyTrace> quadrature(quadratureorder);
    const int n = qfldElemL.nDOF();
    const int nquad = quadrature.nQuadrature();
    // All three orders must be 1: constant basis gradients need a linear cell and a linear
    // solution, a constant normal and area factor a linear face. If one is higher, everything is
    // stored per point.
    const bool linear = xfldElemL.order() == 1 && qfldElemL.order() == 1 && xfldElemTrace.order() == 1;
    std::vector<DLA::VectorS<3, Real>> gradphi(n);
    std::vector<Real> phi(n);
    std::vector<int> map(n);
    // integrals() sizes its one buffer of DOF values by this, so it must cover the largest cell of
    // any group walked.
    q_.maxDOF_ = std::max(q_.maxDOF_, n);

    for (int elem = 0; elem < xfldTrace.nElem(); elem++)
    {
      const int elemL = xfldTrace.getElementLeft(elem);
      const CanonicalTraceToCell canonicalTraceL = xfldTrace.getCanonicalTraceLeft(elem);
      // The solution element is read ahead of the rank test because the test asks it for its rank;
      // the rest is gathered only for a face that is kept.
      qfldCellL.getElement(qfldElemL, elemL);
      if (qfldElemL.rank() != comm_rank_)
        continue;
      xfldCellL.getElement(xfldElemL, elemL);
      xfldTrace.getElement(xfldElemTrace, elem);
      qfldCellL.associativity(elemL).getGlobalMapping(map.data(), n);
      // The offsets are the array sizes before this face adds anything, so the record must come
      // before the appends. With n = 4, a linear face takes 3 + 3*4 = 15 values once and 1 + 3 + 4
      // = 8 per point; any other face takes 1 + 3 + 3 + 4 + 12 = 23 per point.
      q_.faces_.push_back({(int)q_.dofs_.size(), n, (int)q_.values_.size(), nquad, linear});
      q_.dofs_.insert(q_.dofs_.end(), map.begin(), map.end());

      QuadratureCellTracePoint<TopoD3> Pc;
      DLA::VectorS<3, Real> N, X;
      Real det = 0;
      if (linear)
      {
        // Point 0 stands for all points here, as what is evaluated at it does not vary over the
        // face.
        const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(0);
        TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, P, Pc);
        xfldElemTrace.unitNormal(P, N);
        det = xfldElemTrace.jacobianDeterminant(P);
        xfldElemL.evalBasisGradient(Pc, qfldElemL, gradphi.data(), n);
        append(N);
        for (int k = 0; k < n; k++)
          append(gradphi[k]);
      }
      for (int iquad = 0; iquad < nquad; iquad++)
      {
        Real w;
        quadrature.weight(iquad, w);
        const QuadraturePoint<TopoD2> P = quadrature.quadraturePoint(iquad);
        TraceToCellRefCoord<TopologyTrace, TopoD3, TopologyL>::eval(canonicalTraceL, P, Pc);
        xfldElemL.coordinates(Pc, X);
        // From here on the order of the appends is the order in which integrals() steps through
        // the values; a change to one needs the same change in the other.
        q_.values_.push_back(w*(linear ? det : xfldElemTrace.jacobianDeterminant(P)));
        append(X);
        if (!linear)
        {
          xfldElemTrace.unitNormal(P, N);
          append(N);
        }
        // Basis values vary from point to point even on a linear face, so they are stored for
        // every point.
        qfldElemL.evalBasis(Pc, phi.data(), n);
        q_.values_.insert(q_.values_.end(), phi.begin(), phi.end());
        if (!linear)
        {
          xfldElemL.evalBasisGradient(Pc, qfldElemL, gradphi.data(), n);
          for (int k = 0; k < n; k++)
            append(gradphi[k]);
        }
      }
    }
  }

private:
  // Flattens a vector component by component, which puts component d of gradient k at 3*k + d,
  // where gradient() looks for it.
  void append(const DLA::VectorS<3, Real>& v)
  {
    for (int d = 0; d < 3; d++)
      q_.values_.push_back(v[d]);
  }

  LIPSurfaceQuadrature& q_;
  const std::vector<int>& groups_;
  int comm_rank_;
};

// The grid is read only during construction: new solution values are picked up by integrals(), but
// moved grid nodes need a new quadrature.
LIPSurfaceQuadrature::LIPSurfaceQuadrature(const XField3D_Wake& xfld, const Field<PhysD3, TopoD3, double>& qfld,
                                           const std::vector<int>& forceGroups)
  : qfld_(qfld)
{
  // One order per boundary group of the grid, not per force group.
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(Builder(*this, forceGroups), xfld, qfld, orders.data(),
                                                  xfld.nBoundaryTraceGroups());
  faces_.shrink_to_fit();
  dofs_.shrink_to_fit();
  values_.shrink_to_fit();
}

// Counts capacity rather than size, so spare room left in the arrays is included; the object
// itself is not.
std::size_t LIPSurfaceQuadrature::bytes() const
{
  return faces_.capacity()*sizeof(Face) + dofs_.capacity()*sizeof(int) + values_.capacity()*sizeof(Real);
}

} // namespace VARN
