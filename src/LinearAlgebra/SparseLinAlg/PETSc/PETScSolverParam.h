// The options of the PETSc solver: one parameter set per dictionary level (the solver's
// own keys and one set per preconditioner), the option records that list the
// preconditioners, sides and orderings, and the checks of a dictionary against them.
//
// Contract:
// - Every set has exactly one instance, its static member `params`, built when the
//   program or module is loaded and read-only afterwards; the solver reads its values
//   through these descriptors. Every key is optional.
// - checkInputs takes the dictionary by value and leaves the caller's unchanged. It raises
//   the dictionary input exceptions (wrong type, out of bounds, not a choice, unknown key)
//   with the key path, and PETScSolverException when PETSc cannot parse "PETScOptions" or
//   read "PETScOptionsFile" (PETSc must be initialised for that part). The preconditioner
//   sets' checks are reached through the "Name" of their sub-dictionary.
// - Not locked: dictionaries are checked on one thread at a time.
#ifndef VARN_SLA_PETSCSOLVERPARAM_H
#define VARN_SLA_PETSCSOLVERPARAM_H

#include <string>
#include <vector>

#include "Python/Parameter.h"
#include "Python/PyDict.h"

namespace VARN
{
namespace SLA
{

// Keys every preconditioner set has.
struct PreconditionerCommonParam
{
  struct PreconditionerSideOptions
  {
    const std::string Left = "Left";
    const std::string Right = "Right";
    const std::vector<std::string> options{Left, Right};
  };
  struct OrderingOptions
  {
    const std::string Natural = "Natural";
    const std::string NestedDissection = "NestedDissection";
    const std::string ReverseCuthillMcKee = "ReverseCuthillMcKee";
    const std::string QDM = "QDM";
    const std::string MDF = "MDF";
    const std::string METIS = "METIS";
    const std::vector<std::string> options{Natural, NestedDissection, ReverseCuthillMcKee, QDM, MDF, METIS};
  };

  const ParameterOption<PreconditionerSideOptions> PreconditionerSide{"PreconditionerSide", "Right",
                                                                      "Preconditioning side"};
  const ParameterOption<OrderingOptions> Ordering{"Ordering", "Natural", "Matrix ordering type"};
  const ParameterNumeric<int> MDFOuterBlockSize{"MDFOuterBlockSize", 1, 1, NoLimit,
                                                "Size of outer block (MatrixD) for MDF ordering"};
};

// "PETScDefault" and "None" at both levels.
struct PreconditionerNoneParam : PreconditionerCommonParam
{
  static void checkInputs(PyDict d);
  static const PreconditionerNoneParam params;
};

struct PreconditionerHYPREParam : PreconditionerCommonParam
{
  static void checkInputs(PyDict d);
  static const PreconditionerHYPREParam params;
};

// "DirectLU" at both levels.
struct PreconditionerDirectLUParam : PreconditionerCommonParam
{
  static void checkInputs(PyDict d);
  static const PreconditionerDirectLUParam params;
};

// "Jacobi" as a sub-preconditioner.
struct SubPreconditionerJacobiParam : PreconditionerCommonParam
{
  static void checkInputs(PyDict d);
  static const SubPreconditionerJacobiParam params;
};

// "ILU" at both levels and "Jacobi" at the top level.
struct PreconditionerILUParam : PreconditionerCommonParam
{
  const ParameterNumeric<int> FillLevel{"FillLevel", 0, 0, 10, "Fill-level - ILU(0), ILU(1) etc"};
  const ParameterBool NonzeroDiagonal{"NonzeroDiagonal", false, "Re-order for non-zero diagonals?"};

  static void checkInputs(PyDict d);
  static const PreconditionerILUParam params;
};

// "BlockJacobi": the preconditioner of the local blocks and its own side key.
struct SubPreconditionerParam : PreconditionerCommonParam
{
  struct PreconditionerOptions
  {
    const ParameterString Name{"Name", "PETScDefault", "Sub-Preconditioner name"};
    const ParameterString& keyParam = Name;
    const DictOption PETScDefault{"PETScDefault", PreconditionerNoneParam::checkInputs};
    const DictOption Jacobi{"Jacobi", SubPreconditionerJacobiParam::checkInputs};
    const DictOption ILU{"ILU", PreconditionerILUParam::checkInputs};
    const DictOption DirectLU{"DirectLU", PreconditionerDirectLUParam::checkInputs};
    const DictOption None{"None", PreconditionerNoneParam::checkInputs};
    const std::vector<DictOption> options{PETScDefault, Jacobi, ILU, DirectLU, None};
  };
  struct PreconditionerSideOptions
  {
    const std::string Left = "Left";
    const std::string Right = "Right";
    const std::vector<std::string> options{Left, Right};
  };

  const ParameterOption<PreconditionerOptions> SubPreconditioner{"SubPreconditioner", "", "Sub Preconditioner"};
  // Checks the side of a block-Jacobi or additive-Schwarz dictionary; the solver applies
  // every side with the descriptor of PreconditionerNoneParam.
  const ParameterOption<PreconditionerSideOptions> PreconditionerSide{"PreconditionerSide", "Left",
                                                                      "Preconditioning side"};

  static void checkInputs(PyDict d);
  static const SubPreconditionerParam params;
};

// "ASM".
struct PreconditionerASMParam : SubPreconditionerParam
{
  const ParameterNumeric<int> Overlap{"Overlap", 1, 0, NoLimit, "ASM Overlap on subdomains"};

  static void checkInputs(PyDict d);
  static const PreconditionerASMParam params;
};

// The solver's own keys.
struct PETScSolverParam
{
  struct PreconditionerOptions
  {
    const ParameterString Name{"Name", "PETScDefault", "Preconditioner name"};
    const ParameterString& keyParam = Name;
    const DictOption PETScDefault{"PETScDefault", PreconditionerNoneParam::checkInputs};
    const DictOption BlockJacobi{"BlockJacobi", SubPreconditionerParam::checkInputs};
    const DictOption Jacobi{"Jacobi", PreconditionerILUParam::checkInputs};
    const DictOption ILU{"ILU", PreconditionerILUParam::checkInputs};
    const DictOption ASM{"ASM", PreconditionerASMParam::checkInputs};
    const DictOption HYPRE{"HYPRE", PreconditionerHYPREParam::checkInputs};
    const DictOption DirectLU{"DirectLU", PreconditionerDirectLUParam::checkInputs};
    const DictOption None{"None", PreconditionerNoneParam::checkInputs};
    const std::vector<DictOption> options{PETScDefault, BlockJacobi, Jacobi, ILU, ASM, HYPRE, DirectLU, None};
  };

  const ParameterNumeric<double> RelativeTolerance{"RelativeTolerance", 1e-5, 0.0, NoLimit,
                                                   "Relative Convergence Tolerance "};
  const ParameterNumeric<double> AbsoluteTolerance{"AbsoluteTolerance", 1e-50, 0.0, NoLimit,
                                                   "Absolute Convergence Tolerance"};
  const ParameterNumeric<double> DivergenceTolerance{"DivergenceTolerance", 10000.0, 1.0, NoLimit,
                                                     "Divergence Tolerance"};
  const ParameterNumeric<int> MaxIterations{"MaxIterations", 10000, 0, NoLimit,
                                            "Maximum Number of Linear Solver Iterations"};
  const ParameterNumeric<int> GMRES_Restart{"GMRES_Restart", 30, 1, NoLimit,
                                            "Number of iterations after which GMRES restarts"};
  const ParameterOption<PreconditionerOptions> Preconditioner{"Preconditioner", "", "Preconditioner"};
  const ParameterBool Verbose{"Verbose", false, "Verbose output?"};
  const ParameterBool Timing{"Timing", false, "Time Components of PETSc Solve"};
  const ParameterBool computeSingularValues{"computeSingularValues", false, "Compute extreme singular values?"};
  const ParameterBool printMatrixInfo{"printMatrixInfo", false, "Print matrix info (nnz)?"};
  const ParameterFileName ResidualHistoryFile{"ResidualHistoryFile", "", std::ios_base::out,
                                              "Dumps residual history to give file name"};
  const ParameterString FilenameBase{"FilenameBase", "tmp/", "Default filepath prefix for debug files"};
  const ParameterString PETScOptions{"PETScOptions", "", "String of PETSc command line options"};
  const ParameterString PETScOptionsFile{"PETScOptionsFile", "", "File name of PETSc command line options"};
  const ParameterString PETScMatPrefix{"PETScMatPrefix", "", "Prefix for PETSc Mat command line options"};
  const ParameterString PETScKSPPrefix{"PETScKSPPrefix", "", "Prefix for PETSc KSP command line options"};

  static void checkInputs(PyDict d);
  static const PETScSolverParam params;
};

} // namespace SLA

// The dictionary reads of the option records above, compiled once in PETScSolverParam.cpp.
extern template DictKeyPair PyDict::get<ParameterOption<SLA::PETScSolverParam::PreconditionerOptions>>(
  const ParameterType<ParameterOption<SLA::PETScSolverParam::PreconditionerOptions>>&) const;
extern template DictKeyPair PyDict::get<ParameterOption<SLA::SubPreconditionerParam::PreconditionerOptions>>(
  const ParameterType<ParameterOption<SLA::SubPreconditionerParam::PreconditionerOptions>>&) const;
extern template std::string PyDict::get<ParameterOption<SLA::PreconditionerCommonParam::PreconditionerSideOptions>>(
  const ParameterType<ParameterOption<SLA::PreconditionerCommonParam::PreconditionerSideOptions>>&) const;
extern template std::string PyDict::get<ParameterOption<SLA::PreconditionerCommonParam::OrderingOptions>>(
  const ParameterType<ParameterOption<SLA::PreconditionerCommonParam::OrderingOptions>>&) const;

} // namespace VARN

#endif // VARN_SLA_PETSCSOLVERPARAM_H
