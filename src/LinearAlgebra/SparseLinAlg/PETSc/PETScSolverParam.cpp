// The parameter sets of the PETSc solver, their static instances and their checks.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"

#include <petscsys.h>

#include "Python/PyDict_impl.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{

// The definition of get comes from PyDict_impl.h, and these explicit instantiations emit it for
// the four option types, so that other sources can link to it. They stand in VARN, outside SLA,
// because an explicit instantiation must be in a namespace that encloses its template.
template DictKeyPair PyDict::get<ParameterOption<SLA::PETScSolverParam::PreconditionerOptions>>(
  const ParameterType<ParameterOption<SLA::PETScSolverParam::PreconditionerOptions>>&) const;
template DictKeyPair PyDict::get<ParameterOption<SLA::SubPreconditionerParam::PreconditionerOptions>>(
  const ParameterType<ParameterOption<SLA::SubPreconditionerParam::PreconditionerOptions>>&) const;
template std::string PyDict::get<ParameterOption<SLA::PreconditionerCommonParam::PreconditionerSideOptions>>(
  const ParameterType<ParameterOption<SLA::PreconditionerCommonParam::PreconditionerSideOptions>>&) const;
template std::string PyDict::get<ParameterOption<SLA::PreconditionerCommonParam::OrderingOptions>>(
  const ParameterType<ParameterOption<SLA::PreconditionerCommonParam::OrderingOptions>>&) const;

namespace SLA
{

// Built in this order when the library is loaded, destroyed in the reverse order at exit.
const PreconditionerILUParam PreconditionerILUParam::params;
// Within one source file static objects are built in the order of their definitions, so a set's
// constructor may read only the instances above it; PETScSolverParam, the last, may read the seven
// before it.
const SubPreconditionerParam SubPreconditionerParam::params;
const PreconditionerASMParam PreconditionerASMParam::params;
const SubPreconditionerJacobiParam SubPreconditionerJacobiParam::params;
const PreconditionerHYPREParam PreconditionerHYPREParam::params;
const PreconditionerDirectLUParam PreconditionerDirectLUParam::params;
const PreconditionerNoneParam PreconditionerNoneParam::params;
const PETScSolverParam PETScSolverParam::params;

namespace
{

// The sets that take only the side and the ordering.
void checkSideAndOrdering(PyDict& d, const PreconditionerCommonParam& params)
{
  // Gathers what each check returns, as the record of the parameters this set knows.
  std::vector<const ParameterBase*> allParams;
  allParams.push_back(d.checkInputs(params.PreconditionerSide));
  allParams.push_back(d.checkInputs(params.Ordering));
  // Must follow the other checks: a parameter not yet on the list cannot be told from an unknown
  // key.
  d.checkUnknownInputs(allParams);
}

// "BlockJacobi" and, after its overlap, "ASM".
void checkSubPreconditioner(PyDict& d, const SubPreconditionerParam& params,
                            std::vector<const ParameterBase*>& allParams)
{
  // Appends to the caller's list instead of starting one: for "BlockJacobi" it ends with three
  // entries, for "ASM" with four, Overlap first.
  allParams.push_back(d.checkInputs(params.SubPreconditioner));
  allParams.push_back(d.checkInputs(params.PreconditionerSide));
  allParams.push_back(d.checkInputs(params.Ordering));
  d.checkUnknownInputs(allParams);
}

// Proves that PETSc parses the option string and reads the file, in an options database
// of its own that is destroyed afterwards.
void checkPETScOptions(const std::string& options, const std::string& file)
{
  PetscOptions database = nullptr;
  VARN_PETSC_CHECK(PetscOptionsCreate(&database));
  // The code is kept, not checked at once: a raise here would skip the destroy below and leak the
  // database.
  PetscErrorCode code = PetscOptionsInsertString(database, options.c_str());
  // The file is read only if the string was accepted, so the first failure is the one reported.
  // PETSC_TRUE makes a file that does not exist an error.
  if (code == 0 && !file.empty())
    code = PetscOptionsInsertFile(PETSC_COMM_SELF, database, file.c_str(), PETSC_TRUE);
  PetscOptionsDestroy(&database);
  VARN_PETSC_CHECK(code);
}

} // namespace

// In each of these four, params is the class's own static instance, passed as its
// PreconditionerCommonParam part.
void PreconditionerNoneParam::checkInputs(PyDict d) { checkSideAndOrdering(d, params); }
void PreconditionerHYPREParam::checkInputs(PyDict d) { checkSideAndOrdering(d, params); }
void PreconditionerDirectLUParam::checkInputs(PyDict d) { checkSideAndOrdering(d, params); }
void SubPreconditionerJacobiParam::checkInputs(PyDict d) { checkSideAndOrdering(d, params); }

void PreconditionerILUParam::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  allParams.push_back(d.checkInputs(params.FillLevel));
  allParams.push_back(d.checkInputs(params.NonzeroDiagonal));
  allParams.push_back(d.checkInputs(params.Ordering));
  allParams.push_back(d.checkInputs(params.PreconditionerSide));
  // Checked whatever Ordering holds, not only for an MDF ordering.
  allParams.push_back(d.checkInputs(params.MDFOuterBlockSize));
  d.checkUnknownInputs(allParams);
}

void SubPreconditionerParam::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  checkSubPreconditioner(d, params, allParams);
}

void PreconditionerASMParam::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  // Has to be on the list before the shared checks run, since they end with the search for unknown
  // keys, which would otherwise not know Overlap.
  allParams.push_back(d.checkInputs(params.Overlap));
  checkSubPreconditioner(d, params, allParams);
}

void PETScSolverParam::checkInputs(PyDict d)
{
  // The checks remove their keys from d; the copy keeps the option texts for PETSc.
  const PyDict copy(d);
  std::vector<const ParameterBase*> allParams;
  allParams.push_back(d.checkInputs(params.RelativeTolerance));
  allParams.push_back(d.checkInputs(params.AbsoluteTolerance));
  allParams.push_back(d.checkInputs(params.DivergenceTolerance));
  allParams.push_back(d.checkInputs(params.MaxIterations));
  allParams.push_back(d.checkInputs(params.GMRES_Restart));
  allParams.push_back(d.checkInputs(params.Preconditioner));
  allParams.push_back(d.checkInputs(params.Verbose));
  allParams.push_back(d.checkInputs(params.Timing));
  allParams.push_back(d.checkInputs(params.computeSingularValues));
  allParams.push_back(d.checkInputs(params.printMatrixInfo));
  allParams.push_back(d.checkInputs(params.ResidualHistoryFile));
  allParams.push_back(d.checkInputs(params.FilenameBase));
  allParams.push_back(d.checkInputs(params.PETScOptions));
  allParams.push_back(d.checkInputs(params.PETScOptionsFile));
  allParams.push_back(d.checkInputs(params.PETScMatPrefix));
  allParams.push_back(d.checkInputs(params.PETScKSPPrefix));
  d.checkUnknownInputs(allParams);

  // Reached only after the dictionary's own checks. This tests syntax and file access, not
  // meaning: PETSc stores option names it does not know without an error, so a misspelt name
  // passes here.
  checkPETScOptions(copy.get(params.PETScOptions), copy.get(params.PETScOptionsFile));
}

} // namespace SLA
} // namespace VARN
