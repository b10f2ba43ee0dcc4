// Test helper: the solves every preconditioner and ordering of the solver's dictionary
// must get right, shared by the solver test and the module that runs the same cases in a
// shared library loaded at run time. Each case is a "Preconditioner" dictionary in JSON.
#ifndef TEST_SLA_PETSCSOLVERCASES_H
#define TEST_SLA_PETSCSOLVERCASES_H

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "LaplacianEquationSet.h"

namespace slatest
{

struct SolveCase
{
  const char* name;
  const char* preconditioner;
  // PETSc's hypre preconditioner has no transposed application (it yields zero): the
  // transposed Krylov solve breaks down, and must say so.
  bool transposeBreaksDown = false;
};

inline void PrintTo(const SolveCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<SolveCase>& solveCases()
{
  static const std::vector<SolveCase> cases = {
    {"Absent", ""},
    {"PETScDefault", R"({"Name": "PETScDefault"})"},
    {"WithoutName", R"({"PreconditionerSide": "Left"})"},
    {"None", R"({"Name": "None"})"},
    {"NoneLeft", R"({"Name": "None", "PreconditionerSide": "Left", "Ordering": "MDF"})"},
    {"Jacobi", R"({"Name": "Jacobi"})"},
    {"JacobiLeft", R"({"Name": "Jacobi", "PreconditionerSide": "Left", "FillLevel": 2})"},
    {"ILU", R"({"Name": "ILU"})"},
    {"ILUNestedDissection", R"({"Name": "ILU", "Ordering": "NestedDissection", "FillLevel": 1})"},
    {"ILUReverseCuthillMcKee", R"({"Name": "ILU", "Ordering": "ReverseCuthillMcKee"})"},
    {"ILUQDM", R"({"Name": "ILU", "Ordering": "QDM", "FillLevel": 4})"},
    {"ILUMDF", R"({"Name": "ILU", "Ordering": "MDF", "MDFOuterBlockSize": 2})"},
    {"ILUMDFFill", R"({"Name": "ILU", "Ordering": "MDF", "FillLevel": 2, "PreconditionerSide": "Left"})"},
    {"ILUMETIS", R"({"Name": "ILU", "Ordering": "METIS", "FillLevel": 1})"},
    {"ILUNonzeroDiagonal", R"({"Name": "ILU", "NonzeroDiagonal": true, "Ordering": "Natural"})"},
    {"DirectLU", R"({"Name": "DirectLU", "Ordering": "QDM"})"},
    {"DirectLUMETIS", R"({"Name": "DirectLU", "Ordering": "METIS"})"},
    {"HYPRE", R"({"Name": "HYPRE"})", true},
    {"BlockJacobi", R"({"Name": "BlockJacobi"})"},
    {"BlockJacobiDefault", R"({"Name": "BlockJacobi", "SubPreconditioner": {"Name": "PETScDefault"}})"},
    {"BlockJacobiJacobi", R"({"Name": "BlockJacobi", "SubPreconditioner": {"Name": "Jacobi"}})"},
    {"BlockJacobiILU", R"({"Name": "BlockJacobi", "PreconditionerSide": "Left",
                           "SubPreconditioner": {"Name": "ILU", "FillLevel": 2, "Ordering": "MDF"}})"},
    {"BlockJacobiDirectLU", R"({"Name": "BlockJacobi", "SubPreconditioner": {"Name": "DirectLU"}})"},
    {"BlockJacobiNone", R"({"Name": "BlockJacobi", "SubPreconditioner": {"Name": "None"}})"},
    {"ASM", R"({"Name": "ASM"})"},
    {"ASMOverlap0ILU", R"({"Name": "ASM", "Overlap": 0, "SubPreconditioner": {"Name": "ILU", "Ordering": "ReverseCuthillMcKee"}})"},
    {"ASMOverlap2DirectLU", R"({"Name": "ASM", "Overlap": 2, "PreconditionerSide": "Right",
                               "SubPreconditioner": {"Name": "DirectLU"}})"},
    {"ASMJacobi", R"({"Name": "ASM", "SubPreconditioner": {"Name": "Jacobi", "PreconditionerSide": "Left"}})"},
    {"ASMNone", R"({"Name": "ASM", "SubPreconditioner": {"Name": "None"}})"},
  };
  return cases;
}

// The largest difference of two vectors relative to the larger magnitude of the second.
inline double relativeDifference(const std::vector<double>& x, const std::vector<double>& ref)
{
  double diff = 0, scale = 0;
  for (std::size_t k = 0; k < ref.size(); k++)
  {
    diff = std::max(diff, std::fabs(x[k] - ref[k]));
    scale = std::max(scale, std::fabs(ref[k]));
  }
  return diff / scale;
}

// Checks the dictionary, builds the solver on the Laplacian, factorises once and solves
// the system and its transpose; returns what went wrong, empty when nothing did.
inline std::string checkSolves(const SolveCase& c)
{
  std::string json = R"({"RelativeTolerance": 1e-13, "AbsoluteTolerance": 1e-50, "MaxIterations": 200)";
  if (*c.preconditioner != '\0')
    json += std::string(R"(, "Preconditioner": )") + c.preconditioner;
  json += "}";

  VARN::PyDict d;
  d.fromJSON(json);
  VARN::SLA::PETScSolverParam::checkInputs(d);

  LaplacianEquationSet eq(5, 4, 0.5);
  VARN::SLA::PETScSolver<SystemMatrix> solver(d, eq);
  solver.factorize();

  const BlockSizes sizes(eq);
  SystemVector b(sizes.sizes), x(sizes.sizes);
  fillSystemVector(b, [](int k) { return std::sin(k + 1.0) + 0.25 * k; });
  std::vector<double> rhs(b[0].data(), b[0].data() + b[0].m());

  std::ostringstream failures;
  for (const bool transpose : {false, true})
  {
    x = 0.0;
    const VARN::SLA::LinearSolveStatus status = transpose ? solver.solveTranspose(b, x) : solver.solve(b, x);
    const std::vector<double> ref = denseSolve(eq.dense(transpose), rhs);
    const std::vector<double> sol(x[0].data(), x[0].data() + x[0].m());
    const double diff = relativeDifference(sol, ref);
    const char* which = transpose ? "transposed" : "primal";
    if (transpose && c.transposeBreaksDown)
    {
      if (status.success)
        failures << c.name << ": the transposed solve reports success; ";
      continue;
    }
    if (!status.success)
      failures << c.name << ": the " << which << " solve did not converge; ";
    if (!(diff <= 1e-10))
      failures << c.name << ": the " << which << " solve is off by " << diff << "; ";
  }
  return failures.str();
}

} // namespace slatest

#endif // TEST_SLA_PETSCSOLVERCASES_H
