// The wake-cut trace integrand of the potential equation: the jump conditions across
// the wake sheets, over the boundary-trace groups that form the cut, which give the
// doubled wake DOFs their equations.
//
// Contract: refers to the PDE adapter, which must outlive the integrand; owns copies of
// its two lists. dupPointOffset is the grid's node count before the wake nodes were
// doubled, the number of the first doubled DOF; wakeEdgeDupPoints() lists the doubled
// DOFs made from nodes on solid edges carrying the "Wake" attribute. Galerkin
// discretisation; no field trace; never skipped.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H

#include <typeinfo>
#include <vector>

#include <boost/mpl/vector.hpp>

#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Integrand_Type.h"
#include "pde/BCCategory.h"

namespace VARN
{

// The condition tag of the wake cut: its only member of the integrand's type list.
class BC_WakeCut_Potential_Pelk {};

template <class PDE_>
class IntegrandBoundaryTrace<PDE_,
                             NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                              BCCategory::WakeCut_Potential_Pelk>,
                             Galerkin>
  : public IntegrandBoundaryTraceType<
      IntegrandBoundaryTrace<PDE_,
                             NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>,
                                              BCCategory::WakeCut_Potential_Pelk>,
                             Galerkin>>
{
public:
  typedef PDE_ PDE;
  typedef BCCategory::WakeCut_Potential_Pelk Category;
  typedef Galerkin DiscTag;

  IntegrandBoundaryTrace(const PDE& pde, const std::vector<int>& BoundaryGroups, int dupPointOffset,
                         const std::vector<int>& wakeEdgeDupPoints)
    : dupPointOffset(dupPointOffset), wakeEdgeDupPoints_(wakeEdgeDupPoints), pde_(pde),
      BoundaryGroups_(BoundaryGroups) {}

  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return false; }
  bool skipBoundaryTrace() const override { return false; }

  const std::vector<int>& wakeEdgeDupPoints() const { return wakeEdgeDupPoints_; }
  const PDE& pde() const { return pde_; }
  const std::vector<int>& boundaryGroups() const { return BoundaryGroups_; }

  const int dupPointOffset;

protected:
  const std::vector<int> wakeEdgeDupPoints_;
  const PDE& pde_;
  const std::vector<int> BoundaryGroups_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_INTEGRANDBOUNDARYTRACE_WAKECUT_CG_LIP_PELK_H
