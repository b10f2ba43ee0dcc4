// call_derived_isValidState<BCVector>: the state check of a boundary condition held as
// BCBase, after finding its concrete class among a closed list of conditions.
//
// Contract: the conditions of BCVector (a Boost.MPL sequence) are tried in list order;
// the first whose identity equals bc.derivedTypeID() is asked whether it admits the
// potential q at a point with unit normal N, and isValid is cleared when it does not
// (never set). A condition of no listed class raises DeveloperException
// "\nCould not find derived type:\n\n<class>\n\nin the sequence:\n\n<list>" and leaves
// the flag as it was.
#ifndef VARN_DISCRETIZATION_ISVALIDSTATE_CALL_DERIVED_ISVALIDSTATE_H
#define VARN_DISCRETIZATION_ISVALIDSTATE_CALL_DERIVED_ISVALIDSTATE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "pde/BCCategory.h"
#include "tools/Real.h"
#include "tools/call_with_derived.h"

namespace VARN
{

template <class BCVector, class Tq>
void call_derived_isValidState(const BCBase& bc, const DLA::VectorS<3, Real>& N, const Tq& q, bool& isValid)
{
  auto check = [&](const auto& derived) {
    if (!derived.isValidState(N[0], N[1], N[2], q))
      isValid = false;
  };
  call_with_derived<BCVector>(check, bc);
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_ISVALIDSTATE_CALL_DERIVED_ISVALIDSTATE_H
