// The PETSc solver's options: every descriptor of every parameter set (key, type text,
// default, bounds or choices, help) and the check function behind every preconditioner
// choice, as one table; dictionaries that pass or fail the check, as one table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "Python/InputException.h"
#include "PETScTestEnvironment.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::SLA;

namespace
{

// The bounds of a number ("[low, high]", "-" for an unset side) or the choices of an
// option ("a|b|c"); empty for other descriptors.
template<class T>
std::string bound(const ParameterBound<T>& b)
{
  // An unset side prints as "-", which keeps it apart from a real bound of zero: a minimum of 0
  // with no maximum reads "[0, -]", while a minimum of 0 and a maximum of 10 reads "[0, 10]".
  return b.isSet ? stringify(b.value) : "-";
}

// Two overloads let choices() walk lists of plain strings and lists of DictOption with the same
// code. Both must stand before that template: argument-dependent lookup at instantiation searches
// the namespaces of the argument types, not this unnamed one.
std::string optionText(const std::string& s) { return s; }
std::string optionText(const DictOption& o) { return o.name; }

// Joins the options in the order in which the list yields them, so the expected texts below fix
// the order of the choices as well as their names. An empty list gives an empty text.
template<class List>
std::string choices(const List& options)
{
  std::string text;
  for (const auto& option : options)
    text += (text.empty() ? "" : "|") + optionText(option);
  return text;
}

// Finds the concrete kind of a descriptor by trying one pointer cast after another; a cast to the
// wrong kind gives null and control moves on. Each options type is a separate ParameterOption
// instantiation and needs a branch of its own. A descriptor of a new options type would otherwise
// reach the last return, and its choices would go uncompared as an empty text.
std::string limits(const ParameterBase& p)
{
  if (const auto* n = dynamic_cast<const ParameterNumeric<int>*>(&p))
    return "[" + bound(n->min) + ", " + bound(n->max) + "]";
  if (const auto* n = dynamic_cast<const ParameterNumeric<double>*>(&p))
    return "[" + bound(n->min) + ", " + bound(n->max) + "]";
  if (const auto* o = dynamic_cast<const ParameterOption<PETScSolverParam::PreconditionerOptions>*>(&p))
    return choices(o->options);
  if (const auto* o = dynamic_cast<const ParameterOption<SubPreconditionerParam::PreconditionerOptions>*>(&p))
    return choices(o->options);
  if (const auto* o = dynamic_cast<const ParameterOption<PreconditionerCommonParam::PreconditionerSideOptions>*>(&p))
    return choices(o->options);
  if (const auto* o = dynamic_cast<const ParameterOption<SubPreconditionerParam::PreconditionerSideOptions>*>(&p))
    return choices(o->options);
  if (const auto* o = dynamic_cast<const ParameterOption<PreconditionerCommonParam::OrderingOptions>*>(&p))
    return choices(o->options);
  // A file name has no range, so its open mode is reported instead. Only ResidualHistoryFile
  // expects "output"; "other mode" matches no row, so a changed mode fails the table.
  // PETScOptionsFile expects an empty text and so must not be a ParameterFileName.
  if (const auto* f = dynamic_cast<const ParameterFileName*>(&p))
    return f->mode == std::ios_base::out ? "output" : "other mode";
  // Reached by flags, plain strings and the preconditioner names, whose rows expect an empty text.
  return "";
}

// One expected descriptor. The parameter is held by reference to its base because a copy into
// ParameterBase would cut off the derived part that limits() casts to.
struct DescriptorRow
{
  const ParameterBase& param;
  const char* name;
  const char* type;
  // The default as defaultString() prints it, not as it would be written in code: a tolerance of
  // 1e-5 is "1e-05", the double 10000 has no decimal point, and a dictionary gives an empty text.
  const char* defaultText;
  const char* limits;
  const char* help;
};

const char* const precondChoices = "PETScDefault|BlockJacobi|Jacobi|ILU|ASM|HYPRE|DirectLU|None";
// Neither BlockJacobi nor ASM nor HYPRE is a choice here, so domain preconditioners cannot be
// nested; CheckTable tries all three as a SubPreconditioner and expects "choice".
const char* const subChoices = "PETScDefault|Jacobi|ILU|DirectLU|None";
// Names are matched in full and with their case: CheckTable has "RCM" and "Metis" refused.
const char* const orderings = "Natural|NestedDissection|ReverseCuthillMcKee|QDM|MDF|METIS";

} // namespace

// Compares every row with the live descriptor, then the lists of preconditioner choices with the
// check functions they carry. A change to a key, default, bound, choice or help text has to be
// repeated here.
TEST(PETScSolverParam, DescriptorTable)
{
  const PETScSolverParam& s = PETScSolverParam::params;
  const PreconditionerILUParam& ilu = PreconditionerILUParam::params;
  const SubPreconditionerParam& bj = SubPreconditionerParam::params;
  const PreconditionerASMParam& asmp = PreconditionerASMParam::params;
  // The side, ordering and block size common to the preconditioners are read through this set;
  // limits() recognises the first two by the option types of PreconditionerCommonParam.
  const PreconditionerNoneParam& none = PreconditionerNoneParam::params;
  const DescriptorRow rows[] = {
    {s.RelativeTolerance, "RelativeTolerance", "double", "1e-05", "[0, -]", "Relative Convergence Tolerance "},
    {s.AbsoluteTolerance, "AbsoluteTolerance", "double", "1e-50", "[0, -]", "Absolute Convergence Tolerance"},
    {s.DivergenceTolerance, "DivergenceTolerance", "double", "10000", "[1, -]", "Divergence Tolerance"},
    {s.MaxIterations, "MaxIterations", "int", "10000", "[0, -]", "Maximum Number of Linear Solver Iterations"},
    {s.GMRES_Restart, "GMRES_Restart", "int", "30", "[1, -]", "Number of iterations after which GMRES restarts"},
    {s.Preconditioner, "Preconditioner", "dict", "", precondChoices, "Preconditioner"},
    {s.Verbose, "Verbose", "bool", "false", "", "Verbose output?"},
    {s.Timing, "Timing", "bool", "false", "", "Time Components of PETSc Solve"},
    {s.computeSingularValues, "computeSingularValues", "bool", "false", "", "Compute extreme singular values?"},
    {s.printMatrixInfo, "printMatrixInfo", "bool", "false", "", "Print matrix info (nnz)?"},
    {s.ResidualHistoryFile, "ResidualHistoryFile", "string", "", "output", "Dumps residual history to give file name"},
    {s.FilenameBase, "FilenameBase", "string", "tmp/", "", "Default filepath prefix for debug files"},
    {s.PETScOptions, "PETScOptions", "string", "", "", "String of PETSc command line options"},
    {s.PETScOptionsFile, "PETScOptionsFile", "string", "", "", "File name of PETSc command line options"},
    {s.PETScMatPrefix, "PETScMatPrefix", "string", "", "", "Prefix for PETSc Mat command line options"},
    {s.PETScKSPPrefix, "PETScKSPPrefix", "string", "", "", "Prefix for PETSc KSP command line options"},
    {s.Preconditioner.Name, "Name", "string", "PETScDefault", "", "Preconditioner name"},
    {none.PreconditionerSide, "PreconditionerSide", "string", "Right", "Left|Right", "Preconditioning side"},
    {none.Ordering, "Ordering", "string", "Natural", orderings, "Matrix ordering type"},
    {none.MDFOuterBlockSize, "MDFOuterBlockSize", "int", "1", "[1, -]", "Size of outer block (MatrixD) for MDF ordering"},
    {ilu.FillLevel, "FillLevel", "int", "0", "[0, 10]", "Fill-level - ILU(0), ILU(1) etc"},
    {ilu.NonzeroDiagonal, "NonzeroDiagonal", "bool", "false", "", "Re-order for non-zero diagonals?"},
    {bj.SubPreconditioner, "SubPreconditioner", "dict", "", subChoices, "Sub Preconditioner"},
    {bj.SubPreconditioner.Name, "Name", "string", "PETScDefault", "", "Sub-Preconditioner name"},
    {bj.PreconditionerSide, "PreconditionerSide", "string", "Left", "Left|Right", "Preconditioning side"},
    {asmp.Overlap, "Overlap", "int", "1", "[0, -]", "ASM Overlap on subdomains"},
    {asmp.SubPreconditioner, "SubPreconditioner", "dict", "", subChoices, "Sub Preconditioner"},
  };
  for (const DescriptorRow& r : rows)
  {
    // The loop's expectations sit on the same source lines for all rows, so the trace adds the key
    // to a failure message. Keys such as Name and PreconditionerSide occur in two rows, so the key
    // alone may not single one out.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.param.name, r.name);
    // Every listed option may be left out, which is why the empty dictionary passes in CheckTable.
    EXPECT_TRUE(r.param.hasDefault);
    EXPECT_EQ(r.param.type, r.type);
    EXPECT_EQ(r.param.defaultString(), r.defaultText);
    EXPECT_EQ(limits(r.param), r.limits);
    EXPECT_EQ(r.param.help, r.help);
  }

  // The check behind every choice of both preconditioner lists.
  struct Choice { const DictOption& option; const char* name; CheckInputsFunction check; };
  const PETScSolverParam::PreconditionerOptions& top = s.Preconditioner;
  const SubPreconditionerParam::PreconditionerOptions& sub = bj.SubPreconditioner;
  // Several choices share a check, and the two lists differ for Jacobi. At the top level it uses
  // ILU's check and so accepts FillLevel, while as a sub-preconditioner it has its own, which does
  // not: CheckTable expects "pass" for the first and "unknown" for the second. PETScDefault and
  // None share one check in both lists.
  const Choice choiceRows[] = {
    {top.PETScDefault, "PETScDefault", PreconditionerNoneParam::checkInputs},
    {top.BlockJacobi, "BlockJacobi", SubPreconditionerParam::checkInputs},
    {top.Jacobi, "Jacobi", PreconditionerILUParam::checkInputs},
    {top.ILU, "ILU", PreconditionerILUParam::checkInputs},
    {top.ASM, "ASM", PreconditionerASMParam::checkInputs},
    {top.HYPRE, "HYPRE", PreconditionerHYPREParam::checkInputs},
    {top.DirectLU, "DirectLU", PreconditionerDirectLUParam::checkInputs},
    {top.None, "None", PreconditionerNoneParam::checkInputs},
    {sub.PETScDefault, "PETScDefault", PreconditionerNoneParam::checkInputs},
    {sub.Jacobi, "Jacobi", SubPreconditionerJacobiParam::checkInputs},
    {sub.ILU, "ILU", PreconditionerILUParam::checkInputs},
    {sub.DirectLU, "DirectLU", PreconditionerDirectLUParam::checkInputs},
    {sub.None, "None", PreconditionerNoneParam::checkInputs},
  };
  for (const Choice& c : choiceRows)
  {
    EXPECT_EQ(c.option.name, c.name);
    // Compares the function pointers and calls neither, so a different function with the same
    // behaviour would still fail.
    EXPECT_EQ(c.option.checkInputs, c.check) << c.name;
  }
}

namespace
{

// What a check raised: "pass", or the kind of exception.
std::string outcome(PyDict d)
{
  // Handlers are tried from top to bottom and the first match wins, so a handler for a base class
  // must come after those for its derived classes. The two OptionException instantiations are
  // unrelated types to the language and each needs a handler, though both count as "choice". No
  // case expects "other", so an unforeseen exception fails its own row and the remaining cases
  // still run.
  try
  {
    PETScSolverParam::checkInputs(d);
    return "pass";
  }
  catch (const UnknownInputsException&) { return "unknown"; }
  catch (const NumericOutOfRangeException&) { return "range"; }
  catch (const OptionException<std::string>&) { return "choice"; }
  catch (const OptionException<DictOption>&) { return "choice"; }
  catch (const DictValueTypeException&) { return "type"; }
  catch (const FileNameException&) { return "file"; }
  catch (const PETScSolverException& e)
  {
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test. The other text equals no expected outcome, so a message without the title fails.
    return e.message().rfind("PETSc Error\n", 0) == 0 ? "petsc" : "petsc without its title";
  }
  catch (...) { return "other"; }
}

struct CheckCase
{
  // A std::string rather than a literal, because one case splices the path of the options file
  // into its JSON.
  std::string json;
  const char* expected;
};

} // namespace

TEST(PETScSolverParam, CheckTable)
{
  const varntest::ScratchFolder folder("petsc_param_btest");
  // The path enters the JSON unescaped, so it must not contain a quote or a backslash.
  const std::string optionsFile = folder.file("petsc_options_valid.txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a check reads it. The comment line is there to be accepted along with the option.
  std::ofstream(optionsFile) << "-check_table_ksp_type gmres\n# a comment\n";
  // Bounds are tried at the limit and just beyond it: FillLevel 10 passes and 11 is "range", since
  // limits are inclusive. A Preconditioner without a Name takes the default PETScDefault, whose
  // check is the one for None; Ordering is then accepted and FillLevel is "unknown". Cases with a
  // bad value inside SubPreconditioner show that the check descends into the nested dictionary.
  const CheckCase cases[] = {
    {R"({})", "pass"},
    // The potential-flow solver's dictionary.
    {R"({"RelativeTolerance": 1e-11, "AbsoluteTolerance": 1e-11, "MaxIterations": 900, "GMRES_Restart": 300,
         "Preconditioner": {"Name": "ILU", "Ordering": "QDM", "FillLevel": 4}, "Verbose": true, "Timing": true,
         "computeSingularValues": false, "ResidualHistoryFile": ""})", "pass"},
    {R"({"Solver": 1})", "unknown"},
    {R"({"Verbose": "yes"})", "type"},
    {R"({"MaxIterations": 2.5})", "type"},
    // Bounds.
    {R"({"RelativeTolerance": 0.0, "AbsoluteTolerance": 0.0})", "pass"},
    {R"({"RelativeTolerance": -1e-3})", "range"},
    {R"({"AbsoluteTolerance": -1.0})", "range"},
    {R"({"DivergenceTolerance": 1.0})", "pass"},
    {R"({"DivergenceTolerance": 0.5})", "range"},
    {R"({"MaxIterations": 0})", "pass"},
    {R"({"MaxIterations": -1})", "range"},
    {R"({"GMRES_Restart": 1})", "pass"},
    {R"({"GMRES_Restart": 0})", "range"},
    {R"({"Preconditioner": {"Name": "ILU", "FillLevel": 10}})", "pass"},
    {R"({"Preconditioner": {"Name": "ILU", "FillLevel": 11}})", "range"},
    {R"({"Preconditioner": {"Name": "ILU", "FillLevel": -1}})", "range"},
    {R"({"Preconditioner": {"Name": "ILU", "Ordering": "MDF", "MDFOuterBlockSize": 0}})", "range"},
    {R"({"Preconditioner": {"Name": "ASM", "Overlap": 0}})", "pass"},
    {R"({"Preconditioner": {"Name": "ASM", "Overlap": -1}})", "range"},
    // Choices and the keys each preconditioner takes.
    {R"({"Preconditioner": {"Name": "Multigrid"}})", "choice"},
    {R"({"Preconditioner": {"PreconditionerSide": "Left", "Ordering": "MDF"}})", "pass"},
    {R"({"Preconditioner": {"FillLevel": 1, "Ordering": "QDM"}})", "unknown"},
    {R"({"Preconditioner": {"Name": "ILU", "Ordering": "RCM"}})", "choice"},
    {R"({"Preconditioner": {"Name": "None", "PreconditionerSide": "Up"}})", "choice"},
    {R"({"Preconditioner": {"Name": "Jacobi", "FillLevel": 2}})", "pass"},
    {R"({"Preconditioner": {"Name": "ILU", "NonzeroDiagonal": true, "PreconditionerSide": "Left"}})", "pass"},
    {R"({"Preconditioner": {"Name": "ILU", "Ordering": "MDF", "MDFOuterBlockSize": 2}})", "pass"},
    {R"({"Preconditioner": {"Name": "DirectLU", "MDFOuterBlockSize": 2}})", "unknown"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "MDFOuterBlockSize": 2}})", "unknown"},
    {R"({"Preconditioner": {"Name": "HYPRE", "FillLevel": 1}})", "unknown"},
    {R"({"Preconditioner": {"Name": "DirectLU", "Ordering": "NestedDissection"}})", "pass"},
    {R"({"Preconditioner": {"Name": "DirectLU", "Ordering": "METIS"}})", "pass"},
    {R"({"Preconditioner": {"Name": "ILU", "Ordering": "Metis"}})", "choice"},
    {R"({"Preconditioner": {"Name": "None", "Ordering": "ReverseCuthillMcKee"}})", "pass"},
    {R"({"Preconditioner": {"Name": "HYPRE", "Ordering": "QDM", "PreconditionerSide": "Left"}})", "pass"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "Ordering": "QDM", "PreconditionerSide": "Right"}})", "pass"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "PreconditionerSide": "Up"}})", "choice"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "Jacobi", "FillLevel": 2}}})",
     "unknown"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "Jacobi", "Ordering": "MDF"}}})",
     "pass"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "ILU", "FillLevel": 2}}})", "pass"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "ILU", "FillLevel": 12}}})",
     "range"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "ASM"}}})", "choice"},
    {R"({"Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "BlockJacobi"}}})", "choice"},
    {R"({"Preconditioner": {"Name": "ASM", "SubPreconditioner": {"Name": "HYPRE"}}})", "choice"},
    {R"({"Preconditioner": {"Name": "ASM", "Overlap": 2, "SubPreconditioner": {"Name": "DirectLU"},
                            "PreconditionerSide": "Left", "Ordering": "Natural"}})", "pass"},
    {R"({"Preconditioner": {"Name": "ASM", "FillLevel": 1}})", "unknown"},
    // Files and PETSc's options.
    {R"({"ResidualHistoryFile": "history.dat", "FilenameBase": "out/"})", "pass"},
    {R"({"ResidualHistoryFile": "no/such/folder/history.dat"})", "file"},
    {R"({"PETScOptions": "-check_table_ksp_type gmres -check_table_pc_type ilu"})", "pass"},
    {R"({"PETScOptions": "-prefix_pop"})", "petsc"},
    {R"({"PETScOptionsFile": ")" + optionsFile + R"("})", "pass"},
    {R"({"PETScOptionsFile": "no_such_petsc_options.txt"})", "petsc"},
    {R"({"PETScOptions": "-options_file no_such_petsc_options.txt"})", "petsc"},
    {R"({"PETScMatPrefix": "a_", "PETScKSPPrefix": "b_"})", "pass"},
  };
  for (const CheckCase& c : cases)
  {
    PyDict d;
    // Parsed outside outcome(), so an exception from malformed JSON is not turned into an outcome
    // and ends the test at that case.
    d.fromJSON(c.json);
    // The text is taken before the check so that a key removed, or a default written in, by the
    // check would show in the second comparison.
    const std::string before = d.str();
    EXPECT_EQ(outcome(d), c.expected) << c.json;
    // The caller's dictionary is left as it was.
    EXPECT_EQ(d.str(), before) << c.json;
  }
}
