// The potential-flow analysis module's instance state and its output table, shared by
// its entry points (varnLIPAIM.cpp).
//
// Contract:
//  - lipSolvers, lipMeshes and lipResults are indexed by the 0-based instance number;
//    every aimInitialize that is not a query appends one null solver, one null mesh and
//    one empty result dictionary; aimCleanup empties all three.  An instance number
//    outside them has no slot.
//  - lipMeshes: the kernel model of the meshed bodies and their tessellated model, kept
//    with the solver built on the grid made from them (the tessellations inside are the
//    framework's once handed over).  Destroyed after the solvers, PETSc finalised after
//    both (varnLIPAIM.cpp).
//  - lipOutputName: the name of output index (1 to 62), which is also the key of its
//    value in the instance's result dictionary; an index outside 1..62 raises
//    DeveloperException "Unknown output index : %d".
//  - The framework's thread only; no locks of the module's own.
#ifndef USERINTERFACES_ORVANTAIM_VARNLIPAIM_H
#define USERINTERFACES_ORVANTAIM_VARNLIPAIM_H

#include <memory>
#include <string>
#include <vector>

#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Python/PyDict.h"

namespace VARN
{

class LIPSolver;

// What an instance's solver was meshed from.
struct LIPInstanceMesh
{
  std::unique_ptr<Kelvane::KVModel<3>> model;
  std::unique_ptr<Kelvane::KVTessModel> tessModel;
};

extern std::vector<std::unique_ptr<LIPInstanceMesh>> lipMeshes;
extern std::vector<std::shared_ptr<LIPSolver>> lipSolvers;
extern std::vector<PyDict> lipResults;

constexpr int lipInputCount = 11;
constexpr int lipOutputCount = 62;

std::string lipOutputName(int index);

// True when instance has a slot.
bool lipHasSlot(int instance);

} // namespace VARN

#endif
