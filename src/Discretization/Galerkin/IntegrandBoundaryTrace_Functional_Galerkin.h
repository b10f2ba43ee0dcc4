// The output-functional trace integrand: one output (held as OutputBase) integrated over
// a list of boundary-trace groups into one number.
//
// Contract: refers to the output, which its caller owns and which must outlive the
// integrand; owns only its copy of the group list. NDOutputVector lists the output
// classes the output may be, in dispatch order; the point density is reached through
// call_derived_functional over that list. Galerkin discretisation; no field trace; never
// skipped.
#ifndef VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_FUNCTIONAL_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_FUNCTIONAL_GALERKIN_H

#include <typeinfo>
#include <vector>

#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Integrand_Type.h"
#include "pde/OutputCategory.h"

namespace VARN
{

template <class PDE_, class NDOutputVector>
class IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDOutputVector, OutputCategory::Functional>, Galerkin>
  : public IntegrandBoundaryTraceType<
      IntegrandBoundaryTrace<PDE_, NDVectorCategory<NDOutputVector, OutputCategory::Functional>, Galerkin>>
{
public:
  typedef PDE_ PDE;
  typedef NDOutputVector OutputVector;
  typedef OutputCategory::Functional Category;
  typedef Galerkin DiscTag;

  IntegrandBoundaryTrace(const OutputBase& output, const std::vector<int>& BoundaryGroups)
    : output_(output), BoundaryGroups_(BoundaryGroups) {}

  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return false; }
  bool skipBoundaryTrace() const override { return false; }

  const OutputBase& output() const { return output_; }
  const std::vector<int>& boundaryGroups() const { return BoundaryGroups_; }

protected:
  const OutputBase& output_;
  const std::vector<int> BoundaryGroups_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_INTEGRANDBOUNDARYTRACE_FUNCTIONAL_GALERKIN_H
