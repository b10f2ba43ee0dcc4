// The potential-flow analysis module's instance state and its output table, shared by
// its entry points (varnLIPAIM.cpp).
//
// Contract:
//  - lipSolvers and lipResults are indexed by the 0-based instance number; every
//    aimInitialize that is not a query appends one null solver and one empty result
//    dictionary; aimCleanup empties both.  An instance number outside them has no slot.
//    A solver owns the kernel model of its bodies and their tessellated model (the
//    tessellations inside are the framework's once handed over); PETSc is finalised
//    after the solvers are gone (varnLIPAIM.cpp).
//  - lipOutputName: the name of output index (1 to 62), which is also the key of its
//    value in the instance's result dictionary; an index outside 1..62 raises
//    DeveloperException "Unknown output index : %d".
//  - The framework's thread only; no locks of the module's own.
#ifndef USERINTERFACES_ORVANTAIM_VARNLIPAIM_H
#define USERINTERFACES_ORVANTAIM_VARNLIPAIM_H

#include <memory>
#include <string>
#include <vector>

#include "Python/PyDict.h"

namespace VARN
{

class LIPSolver;

extern std::vector<std::shared_ptr<LIPSolver>> lipSolvers;
extern std::vector<PyDict> lipResults;

constexpr int lipInputCount = 11;
constexpr int lipOutputCount = 62;

std::string lipOutputName(int index);

// True when instance has a slot.
bool lipHasSlot(int instance);

} // namespace VARN

#endif
