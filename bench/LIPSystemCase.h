// What the potential-flow benches that factorise the solver's system themselves share: the
// fields and equation set of a wake grid as the solver builds them (LIPSolver.cpp), with
// the right-hand side of the first flight condition (alpha 2, from the zero state), and
// the figures of a factorisation as PETSc and MUMPS report them.
#ifndef VARN_BENCH_LIPSYSTEMCASE_H
#define VARN_BENCH_LIPSYSTEMCASE_H

#include <petscksp.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk_LIP.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "Python/PyDict.h"
#include "UserInterfaces/LIPCoefficients.h"
#include "UserInterfaces/LIPSolver.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"

namespace lipbench
{

using namespace VARN;

typedef SLA::PETScSolver<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> LIPLinearSolver;
typedef DLA::VectorD<SLA::SparseVector<double>> LIPSystemVector;

// The system of a grid: fields, equation set and the first condition's right-hand side.
// The grid must outlive it.
struct LIPSystem
{
  LIPSystem(const XField3D_Wake& grid, const std::map<std::string, std::vector<int>>& BCBoundaryGroups,
            const std::vector<int>& wakeGroups, const PyDict& caseDict)
    : BCDict(caseDict.get(LIPSolver::LIPCaseParams::params.BCDict)),
      qfld(grid, 1, BasisFunctionCategory_Hierarchical),
      lgfld(grid, 1, BasisFunctionCategory_Hierarchical, std::vector<int>()),
      eq(grid, qfld, lgfld, pde, 2, std::vector<Real>{1e-12, 1e-12}, std::vector<int>{0}, wakeGroups, BCDict,
         BCBoundaryGroups),
      rsd(eq.equationVectorSize())
  {
    const std::array<double, 3> U = LIPCoefficients::freeStream(LIPFlightCondition{2, 0, 0, 0, 0});
    pde.U_ = {U[0], U[1], U[2]};
    qfld = 0;
    lgfld = 0;
    LIPSystemVector q(eq.stateVectorSize());
    q = 0.0;
    rsd = 0.0;
    eq.setSolutionField(q);
    eq.residual(rsd);
  }

  PyDict BCDict;
  LIPPDE pde{DLA::VectorS<3, double>{1, 0, 0}, DLA::VectorS<3, double>{0, 0, 0}, DLA::VectorS<3, double>{0, 0, 0}};
  Field_CG_Cell<PhysD3, TopoD3, double> qfld;
  Field_CG_BoundaryTrace<PhysD3, TopoD3, double> lgfld;
  LIPEquationSet eq;
  LIPSystemVector rsd;
};

// A factorisation's figures: its entries (MatGetInfo of the factored matrix; MUMPS's
// INFOG(29)), its flops (MUMPS's RINFOG(3), the elimination's; 0 for other solvers), its
// memory in MiB (PETSc: 12 B per entry; MUMPS: what its factorisation used, INFOG(22)),
// and the ordering MUMPS used (INFOG(7): 0 AMD, 1 given, 2 AMF, 3 SCOTCH, 4 PORD, 5
// METIS, 6 QAMD; -1 for other solvers). All 0 (ordering -1) without a factor.
struct FactorReport
{
  double entries = 0, flops = 0, mib = 0, mumpsOrdering = -1;
};

inline FactorReport factorReport(LIPLinearSolver& solver)
{
  FactorReport r;
  PC pc = nullptr;
  Mat factor = nullptr;
  if (KSPGetPC(solver.ksp(), &pc) != 0 || PCFactorGetMatrix(pc, &factor) != 0 || factor == nullptr)
    return r;
  MatSolverType type = nullptr;
#ifdef PETSC_HAVE_MUMPS
  if (PCFactorGetMatSolverType(pc, &type) == 0 && type != nullptr && std::string(type) == MATSOLVERMUMPS)
  {
    // Entries negative: in millions; memory in millions of bytes.
    PetscInt used = -1, entries = 0, memory = 0;
    PetscReal flops = 0;
    if (MatMumpsGetInfog(factor, 7, &used) == 0 && MatMumpsGetInfog(factor, 29, &entries) == 0 &&
        MatMumpsGetInfog(factor, 22, &memory) == 0 && MatMumpsGetRinfog(factor, 3, &flops) == 0)
    {
      r.mumpsOrdering = used;
      r.entries = entries >= 0 ? entries : -1e6 * entries;
      r.mib = memory * 1e6 / 1048576.0;
      r.flops = flops;
    }
    return r;
  }
#endif
  (void)type;
  MatInfo info;
  if (MatGetInfo(factor, MAT_LOCAL, &info) != 0)
    return r;
  r.entries = info.nz_used;
  // PETSc's compressed rows: a value and a column index per entry.
  r.mib = r.entries * (sizeof(PetscScalar) + sizeof(PetscInt)) / 1048576.0;
  return r;
}

// The PETSc options text with each '@' replaced by prefix.
inline std::string withPrefix(const char* options, const std::string& prefix)
{
  std::string text;
  for (const char* c = options; *c != '\0'; c++)
    if (*c == '@')
      text += prefix;
    else
      text += *c;
  return text;
}

} // namespace lipbench

#endif // VARN_BENCH_LIPSYSTEMCASE_H
