// The boundary-condition trace integrand of the linear scalar conditions
// A*q + B*dq/dn = g, imposed weakly through the potential equation without a Lagrange
// multiplier: one integrand per boundary condition, over the boundary-trace groups the
// condition covers.
//
// Contract: refers to the PDE adapter and to the condition (held as BCBase), which the
// equation set owns and which must outlive the integrand; owns only its copy of the
// group list. NDBCVector lists the condition classes the condition may be, in dispatch
// order. Galerkin discretisation; no field trace; never skipped.
#ifndef VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H

#include <typeinfo>
#include <vector>

#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Integrand_Type.h"
#include "pde/BCCategory.h"

namespace VARN
{

template <class PDE_, class NDBCVector>
class IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>
  : public IntegrandBoundaryTraceType<
      IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>>
{
public:
  typedef PDE_ PDE;
  typedef NDBCVector BCVector;
  typedef BCCategory::LinearScalar_varnLG Category;
  typedef Galerkin DiscTag;

  IntegrandBoundaryTrace(const PDE& pde, const BCBase& bc, const std::vector<int>& BoundaryGroups)
    : pde_(pde), bc_(bc), BoundaryGroups_(BoundaryGroups) {}

  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return false; }
  bool skipBoundaryTrace() const override { return false; }

  const PDE& pde() const { return pde_; }
  const BCBase& bc() const { return bc_; }
  const std::vector<int>& boundaryGroups() const { return BoundaryGroups_; }

protected:
  const PDE& pde_;
  const BCBase& bc_;
  const std::vector<int> BoundaryGroups_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_LINEARSCALAR_VARNLG_GALERKIN_H
