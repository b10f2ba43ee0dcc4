// The PETSc solver on a small Laplacian equation set: primal and transposed solves against
// a dense reference for every preconditioner and ordering; the equation-set calls; the
// refactorisation; options and prefixes reaching PETSc; the monitor, the verbose lines of
// a direct solve, timing, matrix and singular-value output and the residual history file;
// size and history-file failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/METISOrdering.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "PETScSolverCases.h"
#include "PETScTestEnvironment.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::SLA;
using namespace slatest;

namespace
{

typedef PETScSolver<SystemMatrix> Solver;

// Tests write the parameters as raw JSON literals. Where a value is only known at run time, such
// as a scratch file path, it is put between two literals, and the joined text must still be one
// complete JSON object.
PyDict dictionary(const std::string& json)
{
  PyDict d;
  d.fromJSON(json);
  return d;
}

// std::getline drops the newline and yields nothing after a final one, so "a\nb\n" gives two
// entries and an empty capture gives none. A blank line in the middle does count, which matters to
// the tests that compare out.size() exactly.
std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    result.push_back(line);
  return result;
}

// A file that cannot be opened gives an empty text rather than an error, so a missing file shows
// up in the caller's comparison of lines or text.
std::string fileText(const std::string& name)
{
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Reads the count of the most recent solve from PETSc's own Krylov object, so it must be called
// before the solver runs another solve. If the call fails, the test is marked failed and -1 is
// returned, a count no solve can have.
PetscInt iterations(Solver& solver)
{
  PetscInt its = -1;
  EXPECT_EQ(KSPGetIterationNumber(solver.ksp(), &its), 0);
  return its;
}

// The Laplacian, its right-hand side and a zero guess; the output format of standard
// output reset, since the verbose lines leave theirs set.
class PETScSolverTest : public ::testing::Test
{
protected:
  // The grid of 5 by 4 points gives 20 unknowns. The right-hand side repeats 1, 1.5, 2, and the
  // zero in x is the starting guess of the first solve; tests that solve again reset x themselves.
  PETScSolverTest() : eq(5, 4, 0.5), sizes(eq), b(sizes.sizes), x(sizes.sizes)
  {
    std::cout.unsetf(std::ios::floatfield);
    std::cout.precision(6);
    fillSystemVector(b, [](int k) { return 1.0 + 0.5 * (k % 3); });
    x = 0.0;
  }

  // Copies block 0 only, which holds all the unknowns in this equation set. Since it is a copy, a
  // later x = 0.0 does not change a result already taken.
  std::vector<double> solution() const { return std::vector<double>(x[0].data(), x[0].data() + x[0].m()); }
  // The dense matrix is built at the moment of the call and follows eq.scale, so the reference has
  // to be taken while eq still has the scale of the solver's last factorize().
  std::vector<double> reference(bool transpose) const
  {
    return denseSolve(eq.dense(transpose), std::vector<double>(b[0].data(), b[0].data() + b[0].m()));
  }

  // The declaration order is needed: members are initialised in this order, sizes is built from
  // eq, and both vectors are built from sizes.
  LaplacianEquationSet eq;
  BlockSizes sizes;
  SystemVector b;
  SystemVector x;
};

} // namespace

// The Laplacian with its unknowns in two blocks, the first h and the rest, so that all
// four blocks of its matrix hold entries: PETSc then uses a scalar copy of the blocks,
// whose block-row order is the Laplacian's own numbering. (With one block holding every
// entry, as in the equation set above, PETSc uses that block's arrays.)
class SplitLaplacianEquationSet : public LaplacianEquationSet
{
public:
  // h is the number of unknowns in the first block. It has to lie strictly between 0 and the
  // number of unknowns, or one of the blocks is empty and the four-block case is not reached.
  SplitLaplacianEquationSet(int nx, int ny, double convection, int h) : LaplacianEquationSet(nx, ny, convection), h_(h)
  {
  }

  // Each value is added as a 1 by 1 matrix that merely views v, so the view is used up within the
  // callback. Because values are added, a refill gives the right matrix only if the solver has
  // cleared the previous values first.
  void jacobian(SystemMatrixView& mtx) override
  {
    ++matrixCalls;
    forEntries([&](int bi, int i, int bj, int j, double v) {
      const VARN::DLA::MatrixDView<double> M(&v, 1, 1);
      mtx(bi, bj).scatterAdd(M, &i, 1, &j, 1);
    });
  }
  // Walks the same entries as the Jacobian above, so every value written there has a place in the
  // pattern. A change to the traversal in forEntries reaches both.
  void jacobian(SystemNonZeroPatternView& nz) override
  {
    ++patternCalls;
    forEntries([&](int bi, int i, int bj, int j, double) { nz(bi, bj).scatterAdd(&i, 1, &j, 1); });
  }
  // Rows and columns of each block, by block row. With 20 unknowns and h = 7 the blocks are 7 by
  // 7, 7 by 13, 13 by 7 and 13 by 13; the index shift in forEntries must agree with this.
  VARN::DLA::MatrixD<VARN::SLA::SparseMatrixSize> systemMatrixSize() const override
  {
    ++sizeCalls;
    const int n = nDOF();
    return {{{h_, h_}, {h_, n - h_}}, {{n - h_, h_}, {n - h_, n - h_}}};
  }

private:
  // Goes through the Laplacian row by row and turns each row and column number into a block number
  // and an index within that block. With h = 7, an entry at row 9, column 4 goes to block (1, 0)
  // at row 2, column 4, and an entry at row 9, column 9 goes to block (1, 1) at row 2, column 2.
  template<class F>
  void forEntries(F f) const
  {
    std::vector<int> cols;
    std::vector<double> vals;
    for (int p = 0; p < nDOF(); p++)
    {
      row(p, cols, vals);
      for (std::size_t k = 0; k < cols.size(); k++)
        f(p < h_ ? 0 : 1, p < h_ ? p : p - h_, cols[k] < h_ ? 0 : 1, cols[k] < h_ ? cols[k] : cols[k] - h_, vals[k]);
    }
  }
  int h_;
};

// The solves of the split Laplacian, through the scalar copy, match the dense reference
// of the Laplacian, also after a refactorisation with new values.
TEST(PETScSolverSplit, SolvesThroughTheScalarCopyMatchTheDenseReference)
{
  // The split at 7 is a multiple of neither 5 nor 4, so it cuts through a line of the grid, and
  // neighbours along both grid directions are coupled across the two blocks.
  SplitLaplacianEquationSet eq(5, 4, 0.5, 7);
  const int n = eq.nDOF();
  // The vectors need the same split as the block rows of the matrix, here 7 and 13 entries.
  VARN::DLA::VectorD<VARN::SLA::SparseVectorSize> sizes(2);
  sizes[0] = 7;
  sizes[1] = n - 7;
  SystemVector b(sizes), x(sizes);
  std::vector<double> rhs(n);
  for (int k = 0; k < n; k++)
  {
    // The right-hand side is kept twice: flat for the dense reference, and split over the two
    // blocks for the solver.
    rhs[k] = 1.0 + 0.5 * (k % 3);
    (k < 7 ? b[0][k] : b[1][k - 7]) = rhs[k];
  }
  // Undoes the split, so that the solver's result can be compared entry by entry with the dense
  // solution in the Laplacian's numbering.
  const auto solution = [&]() {
    std::vector<double> v(n);
    for (int k = 0; k < n; k++)
      v[k] = k < 7 ? x[0][k] : x[1][k - 7];
    return v;
  };
  // The solver stops on a residual, while the check is on the solution's error. The tolerance of
  // 1e-13 leaves a margin of three digits to the accepted difference of 1e-10.
  for (const char* json : {R"({"RelativeTolerance": 1e-13, "Preconditioner": {"Name": "DirectLU"}})",
                           R"({"RelativeTolerance": 1e-13, "Preconditioner": {"Name": "ILU"}})"})
  {
    SCOPED_TRACE(json);
    for (const double scale : {1.0, 3.0})
    {
      // The previous pass may have left the scale at 3, so it is reset before the first
      // factorisation. In the scaled pass the second factorize() must replace the values: with the
      // old ones kept the solution would be 3 times too large, and with the new ones added to them
      // (1 + 3 = 4) it would be 3/4 of the right one.
      eq.scale = 1;
      Solver solver(dictionary(json), eq);
      solver.factorize();
      if (scale != 1)
      {
        eq.scale = scale;
        solver.factorize();
      }
      for (const bool transpose : {false, true})
      {
        // x is the initial guess as well as the result. Without the reset, the transposed solve
        // would start from the primal solution.
        x = 0.0;
        EXPECT_TRUE((transpose ? solver.solveTranspose(b, x) : solver.solve(b, x)).success);
        EXPECT_LE(relativeDifference(solution(), denseSolve(eq.dense(transpose), rhs)), 1e-10)
          << scale << " " << transpose;
      }
    }
  }
}

// ---------------------------------------------------------------------------
class PETScSolverCase : public ::testing::TestWithParam<SolveCase> {};

// checkSolves does the solving and comparing for one case and returns its findings as text, which
// gtest prints when the comparison fails, so the message shows what went wrong in that case.
TEST_P(PETScSolverCase, PrimalAndTransposedSolvesMatchTheDenseReference)
{
  EXPECT_EQ(checkSolves(GetParam()), "");
}

// The case's name becomes part of the test's name, so gtest requires the names from solveCases()
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Preconditioners, PETScSolverCase, ::testing::ValuesIn(solveCases()),
                         [](const ::testing::TestParamInfo<SolveCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
TEST_F(PETScSolverTest, EquationSetCallsAndRefactorisation)
{
  Solver solver(dictionary(R"({"RelativeTolerance": 1e-13, "Preconditioner": {"Name": "DirectLU"}})"), eq);
  // Construction fixes the layout: the map, the sizes and the pattern are each asked for once.
  // Values are left to factorize(), which is why no Jacobian call is counted yet.
  EXPECT_EQ(eq.mapCalls, 1);
  EXPECT_EQ(eq.sizeCalls, 1);
  EXPECT_EQ(eq.patternCalls, 1);
  EXPECT_EQ(eq.matrixCalls, 0);

  solver.factorize();
  EXPECT_EQ(eq.matrixCalls, 1);
  EXPECT_TRUE(solver.solve(b, x).success);
  EXPECT_LE(relativeDifference(solution(), reference(false)), 1e-10);
  x = 0.0;
  EXPECT_TRUE(solver.solveTranspose(b, x).success);
  EXPECT_LE(relativeDifference(solution(), reference(true)), 1e-10);
  // The transposed solve works with the matrix and factor of the primal one, so neither count has
  // moved since factorize().
  EXPECT_EQ(eq.matrixCalls, 1);
  EXPECT_EQ(eq.patternCalls, 1);

  // A new Jacobian replaces the old values (not adding to them) and a new exact
  // factorisation: one iteration.
  eq.scale = 3;
  solver.factorize();
  EXPECT_EQ(eq.matrixCalls, 2);
  x = 0.0;
  EXPECT_TRUE(solver.solve(b, x).success);
  EXPECT_EQ(iterations(solver), 1);
  EXPECT_LE(relativeDifference(solution(), reference(false)), 1e-10);
  // Refactorising asks only for values. The map and sizes read at construction serve for the
  // solver's whole life, so an equation set cannot change its layout under an existing solver.
  EXPECT_EQ(eq.mapCalls, 1);
  EXPECT_EQ(eq.sizeCalls, 1);
}

// With TransposeSolve given at construction, both calls are compared with the transposed
// reference: solveTranspose() does not turn the system back into the primal one.
TEST_F(PETScSolverTest, BuiltForTheTransposeBothSolvesTransposed)
{
  Solver solver(dictionary(R"({"RelativeTolerance": 1e-13, "Preconditioner": {"Name": "ILU"}})"), eq,
                TransposeSolve);
  solver.factorize();
  EXPECT_TRUE(solver.solve(b, x).success);
  EXPECT_LE(relativeDifference(solution(), reference(true)), 1e-10);
  x = 0.0;
  EXPECT_TRUE(solver.solveTranspose(b, x).success);
  EXPECT_LE(relativeDifference(solution(), reference(true)), 1e-10);
}

// PETSc keeps its list of orderings for the whole process, and both solvers need MDF, one inside
// block Jacobi and one directly. Both are built before either factorises, so the second
// construction must neither fail on the existing name nor disturb the first solver.
TEST_F(PETScSolverTest, TwoSolversRegisterTheMDFOrdering)
{
  const std::string json = R"({"RelativeTolerance": 1e-13,
    "Preconditioner": {"Name": "BlockJacobi", "SubPreconditioner": {"Name": "ILU", "Ordering": "MDF"}}})";
  Solver first(dictionary(json), eq);
  Solver second(dictionary(R"({"RelativeTolerance": 1e-13, "Preconditioner": {"Name": "ILU", "Ordering": "MDF"}})"),
                eq);
  first.factorize();
  second.factorize();
  for (Solver* solver : {&first, &second})
  {
    x = 0.0;
    EXPECT_TRUE(solver->solve(b, x).success);
    EXPECT_LE(relativeDifference(solution(), reference(false)), 1e-10);
  }
}

TEST_F(PETScSolverTest, TheGuessStartsTheSolveAndAStopIsNoError)
{
  // Without iterations the solve stops at the guess, short of convergence.
  Solver solver(dictionary(R"({"MaxIterations": 0, "Preconditioner": {"Name": "Jacobi"}})"), eq);
  solver.factorize();
  // The guess differs from entry to entry, so a solver that zeroed, reordered or updated x would
  // be caught by the exact comparison below.
  fillSystemVector(x, [](int k) { return 0.1 * k; });
  // Running out of iterations is reported through the success flag and throws nothing, so callers
  // have to look at the flag.
  EXPECT_FALSE(solver.solve(b, x).success);
  for (int k = 0; k < x[0].m(); k++)
    EXPECT_EQ(x[0][k], 0.1 * k);

  // The exact solution as the guess converges at once.
  Solver exact(dictionary(R"({"RelativeTolerance": 1e-8, "AbsoluteTolerance": 1e-10})"), eq);
  exact.factorize();
  const std::vector<double> ref = reference(false);
  fillSystemVector(x, [&](int k) { return ref[k]; });
  // The residual of the dense solution is at rounding level and meets the tolerances when PETSc
  // first tests convergence, before any step. A solver that discarded the guess would need at
  // least one iteration.
  EXPECT_TRUE(exact.solve(b, x).success);
  EXPECT_EQ(iterations(exact), 0);
}

TEST_F(PETScSolverTest, AFailedFactorisationIsReportedByTheSolve)
{
  // At scale 0 all matrix values vanish, so the LU factorisation meets a zero pivot.
  eq.scale = 0;
  Solver solver(dictionary(R"({"Preconditioner": {"Name": "DirectLU"}, "Verbose": true})"), eq);
  // The failure does not surface here: factorize() returns normally, and only the following solve
  // reports it, through its flag and its last verbose line.
  solver.factorize();
  ::testing::internal::CaptureStdout();
  const bool success = solver.solve(b, x).success;
  const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
  EXPECT_FALSE(success);
  // Has to stop the test when nothing was printed, since back() on an empty vector is undefined.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "PETSc result: Diverged - Preconditioner setup failed");
}

TEST_F(PETScSolverTest, OptionsAndPrefixesReachPETSc)
{
  const varntest::ScratchFolder folder("petsc_solver_btest");
  const std::string optionsFile = folder.file("petsc_solver_options.txt");
  // The stream is a temporary, destroyed at the end of this statement, so the text is written out
  // and the file closed before a solver reads it.
  std::ofstream(optionsFile) << "-file_ksp_type fgmres\n";
  // PETSc's options database is shared by the whole process. The prefixes keep the solvers apart:
  // each option set here acts only on the solver with the matching prefix, and the one without a
  // prefix below must stay at PETSc's default type.
  Solver fromString(dictionary(R"({"PETScOptions": "-string_ksp_type bcgs", "PETScKSPPrefix": "string_",
                                   "Preconditioner": {"Name": "DirectLU"}})"), eq);
  Solver fromFile(dictionary(R"({"PETScOptionsFile": ")" + optionsFile + R"(", "PETScKSPPrefix": "file_",
                                 "PETScMatPrefix": "file_mat_", "RelativeTolerance": 1e-13})"), eq);
  Solver plain(dictionary("{}"), eq);
  struct Case { Solver& solver; const char* type; };
  for (const Case& c : {Case{fromString, "bcgs"}, Case{fromFile, "fgmres"}, Case{plain, "gmres"}})
  {
    KSPType type = nullptr;
    // PETSc hands back a pointer to its own type name, so the comparison below is of the text and
    // not of the pointers.
    ASSERT_EQ(KSPGetType(c.solver.ksp(), &type), 0);
    EXPECT_STREQ(type, c.type);
  }
  const char* prefix = nullptr;
  // The matrix has a prefix of its own, separate from the Krylov one, so both can be given to the
  // same solver without mixing.
  ASSERT_EQ(MatGetOptionsPrefix(fromFile.mat(), &prefix), 0);
  EXPECT_STREQ(prefix, "file_mat_");

  fromString.factorize();
  EXPECT_TRUE(fromString.solve(b, x).success);
  EXPECT_LE(relativeDifference(solution(), reference(false)), 1e-10);

  // Written as a try block because the message is checked too. The option pops a prefix that was
  // never pushed, which PETSc rejects; reaching ADD_FAILURE means that its error code was lost on
  // the way.
  try
  {
    Solver rejected(dictionary(R"({"PETScOptions": "-prefix_pop"})"), eq);
    ADD_FAILURE() << "no exception";
  }
  catch (const PETScSolverException& e)
  {
    // rfind with position 0 can only match at the very start, so this tests the beginning of the
    // message and leaves PETSc's own wording after it open.
    EXPECT_EQ(e.message().rfind("PETSc Error\n", 0), 0u) << e.message();
  }
  EXPECT_THROW(Solver(dictionary(R"({"PETScOptionsFile": "no_such_options.txt"})"), eq), PETScSolverException);
}

// The pattern is assembled once per solver, the Jacobian once per factorisation: PETSc's
// log counts the solver's own events.
TEST_F(PETScSolverTest, PatternAndJacobianEventsInPETScsLog)
{
  // Logging has to be on before the solver is built, or the pattern event of its construction
  // would not be counted.
  ASSERT_EQ(PetscLogDefaultBegin(), 0);
  const auto count = [](const char* name) {
    PetscLogEvent event = -1;
    PetscEventPerfInfo info;
    EXPECT_EQ(PetscLogEventGetId(name, &event), 0);
    // An event that is not registered leaves the id at -1, which must not be passed on to the
    // query of its figures.
    if (event < 0)
      return 0;
    // Stage 0 is PETSc's main stage, where events are logged as long as no other stage has been
    // pushed.
    EXPECT_EQ(PetscLogEventGetPerfInfo(0, event, &info), 0);
    return info.count;
  };
  Solver solver(dictionary(R"({"Preconditioner": {"Name": "DirectLU"}})"), eq);
  // The counters belong to the process and not to this solver, so later counts are compared with
  // these starting values instead of with fixed numbers.
  const int pattern = count("SLAPattern"), jacobian = count("SLAJacobian");
  EXPECT_GE(pattern, 1);
  solver.factorize();
  solver.factorize();
  // Two factorisations must add nothing to the pattern event and exactly two to the Jacobian
  // event.
  EXPECT_EQ(count("SLAPattern"), pattern);
  EXPECT_EQ(count("SLAJacobian"), jacobian + 2);
}

// The Krylov prefix is the preconditioner's too: its type, its factorisation's solver type
// and a direct solve with no Krylov iterations come from prefixed options.
TEST_F(PETScSolverTest, TheKrylovPrefixReachesThePreconditioner)
{
  // A null solverType marks a preconditioner without a factorisation; the checks on the factor's
  // package and on the Krylov type are then skipped.
  struct Case
  {
    const char* json;
    const char* pcType;
    const char* solverType;
  };
  // The direct cases switch the nonzero initial guess off because PETSc refuses to run "preonly"
  // with one, and this solver otherwise starts from the x it is given.
  const Case cases[] = {
    {R"({"PETScKSPPrefix": "pcjacobi_", "PETScOptions": "-pcjacobi_pc_type jacobi", "RelativeTolerance": 1e-13})",
     PCJACOBI, nullptr},
    {R"({"PETScKSPPrefix": "direct_", "Preconditioner": {"Name": "DirectLU"}, "PETScOptions":
         "-direct_ksp_type preonly -direct_ksp_initial_guess_nonzero false -direct_pc_type lu"})",
     PCLU, MATSOLVERPETSC},
#ifdef PETSC_HAVE_MUMPS
    {R"({"PETScKSPPrefix": "mumps_", "Preconditioner": {"Name": "DirectLU"}, "PETScOptions":
         "-mumps_ksp_type preonly -mumps_ksp_initial_guess_nonzero false -mumps_pc_type lu -mumps_pc_factor_mat_solver_type mumps"})",
     PCLU, MATSOLVERMUMPS},
#endif
  };
  for (const Case& c : cases)
  {
    Solver solver(dictionary(c.json), eq);
    solver.factorize();
    PC pc = nullptr;
    PCType type = nullptr;
    ASSERT_EQ(KSPGetPC(solver.ksp(), &pc), 0);
    ASSERT_EQ(PCGetType(pc, &type), 0);
    EXPECT_STREQ(type, c.pcType) << c.json;
    if (c.solverType != nullptr)
    {
      MatSolverType solverType = nullptr;
      ASSERT_EQ(PCFactorGetMatSolverType(pc, &solverType), 0);
      EXPECT_STREQ(solverType, c.solverType) << c.json;
      KSPType kspType = nullptr;
      ASSERT_EQ(KSPGetType(solver.ksp(), &kspType), 0);
      EXPECT_STREQ(kspType, KSPPREONLY) << c.json;
    }
    // The solver's own figures have to agree with what PETSc was told: a package name and a
    // positive number of factor entries for the LU cases, and no factor entries for Jacobi.
    const FactorFigures figures = solver.factorFigures();
    EXPECT_EQ(figures.solverType, c.solverType != nullptr ? c.solverType : "") << c.json;
    EXPECT_EQ(figures.factorNonZeros > 0, c.solverType != nullptr) << c.json;
    for (const bool transpose : {false, true})
    {
      x = 0.0;
      EXPECT_TRUE((transpose ? solver.solveTranspose(b, x) : solver.solve(b, x)).success) << c.json;
      EXPECT_LE(relativeDifference(solution(), reference(transpose)), 1e-10) << c.json << transpose;
    }

    // Three transposed solves at once: one application of a direct factor, else one
    // Krylov solve each.
    std::vector<SystemVector> rhs, sol;
    std::vector<const Solver::SparseVectorView_type*> bs;
    std::vector<Solver::SparseVectorView_type*> xs;
    for (int k = 0; k < 3; k++)
    {
      rhs.emplace_back(sizes.sizes);
      sol.emplace_back(sizes.sizes);
      // Each right-hand side has its own phase and offset, so solutions that were swapped or
      // solved for the wrong column would miss their references.
      fillSystemVector(rhs[k], [k](int i) { return std::cos(i + 0.5 * k) + k; });
      sol[k] = 0.0;
    }
    // The pointers are taken in a second loop, after all vectors exist. Growing rhs or sol may
    // move its elements, and a pointer taken during the first loop would then dangle.
    for (int k = 0; k < 3; k++)
    {
      bs.push_back(&rhs[k]);
      xs.push_back(&sol[k]);
    }
    EXPECT_TRUE(solver.solveTranspose(bs, xs).success) << c.json;
    for (int k = 0; k < 3; k++)
    {
      const std::vector<double> ref = denseSolve(eq.dense(true), std::vector<double>(rhs[k][0].data(),
                                                                                      rhs[k][0].data() + eq.nDOF()));
      EXPECT_LE(relativeDifference(std::vector<double>(sol[k][0].data(), sol[k][0].data() + eq.nDOF()), ref), 1e-10)
        << c.json << " " << k;
    }
  }

  // A failed direct factorisation solves nothing and says so.
  eq.scale = 0;
  Solver failed(dictionary(R"({"PETScKSPPrefix": "direct_", "Preconditioner": {"Name": "DirectLU"}, "PETScOptions":
                                "-direct_ksp_type preonly -direct_ksp_initial_guess_nonzero false -direct_pc_type lu"})"),
                eq);
  failed.factorize();
  SystemVector y(sizes.sizes);
  // A recognisable value in place of a result: if the failed solve wrote to y, the first entry
  // would no longer be 7.
  y = 7.0;
  std::vector<const Solver::SparseVectorView_type*> one{&b};
  std::vector<Solver::SparseVectorView_type*> out{&y};
  EXPECT_FALSE(failed.solveTranspose(one, out).success);
  EXPECT_EQ(y[0][0], 7.0);
}

// The factor's non-zeros under the orderings of a direct LU: natural order gives exactly
// the fill of eliminating the rows in their own order; without an ordering PETSc's own
// (nested dissection) holds; quotient minimum degree and METIS's nested dissection fill
// less than natural order, METIS about as little as PETSc's nested dissection.
TEST(PETScSolverDirectLU, TheOrderingOrdersTheFactor)
{
  const int nx = 12, ny = 10, n = nx * ny;
  LaplacianEquationSet eq(nx, ny, 0.5);
  // Builds and factorises a solver for one preconditioner setting and returns the number of
  // entries PETSc holds in its factor. Each call also compares the solver's own figures with
  // PETSc's, so every ordering tried below checks both.
  const auto factorNonZeros = [&](const std::string& preconditioner) {
    Solver solver(dictionary(R"({"Preconditioner": )" + preconditioner + "}"), eq);
    solver.factorize();
    PC pc = nullptr;
    Mat factor = nullptr;
    MatInfo info;
    EXPECT_EQ(KSPGetPC(solver.ksp(), &pc), 0);
    EXPECT_EQ(PCFactorGetMatrix(pc, &factor), 0);
    EXPECT_EQ(MatGetInfo(factor, MAT_LOCAL, &info), 0);
    // The solver's own figures: the 5-point matrix's entries and the same factor.
    const FactorFigures figures = solver.factorFigures();
    // Five entries per point, less one for each neighbour missing at the border, which is nx on
    // two sides and ny on the other two. Here that is 600 - 24 - 20 = 556.
    EXPECT_EQ(figures.nonZeros, 5 * n - 2 * nx - 2 * ny);
    EXPECT_EQ(figures.factorNonZeros, info.nz_used);
    EXPECT_EQ(figures.factorBytes, 12 * info.nz_used);
    EXPECT_EQ(figures.solverType, MATSOLVERPETSC);
    // PETSc stores its matrix counts as floating-point numbers; the cast makes the comparisons
    // with band exact integer ones.
    return (long)info.nz_used;
  };
  // Eliminates on the pattern alone: if row i has an entry in pivot column k, it takes over the
  // pivot row's entries right of k. If row 0 holds columns 0, 1 and 12 and row 12 holds column 0,
  // row 12 gains column 1. New entries are set to 1, so no value can cancel to zero. The inner
  // loop never writes column k, so its test of that entry stays valid throughout.
  std::vector<double> dense = eq.dense(false);
  for (int k = 0; k < n; k++)
    for (int i = k + 1; i < n; i++)
      for (int j = k + 1; j < n && dense[i * n + k] != 0; j++)
        if (dense[k * n + j] != 0)
          dense[i * n + j] = 1;
  // Both factors share the one array: L below the diagonal, U on and above it. L's unit diagonal
  // is not counted, which is also how PETSc counts.
  const long band = (long)std::count_if(dense.begin(), dense.end(), [](double v) { return v != 0; });

  EXPECT_EQ(factorNonZeros(R"({"Name": "DirectLU", "Ordering": "Natural"})"), band);
  EXPECT_EQ(factorNonZeros(R"({"Name": "DirectLU"})"),
            factorNonZeros(R"({"Name": "DirectLU", "Ordering": "NestedDissection"})"));
  EXPECT_LT(factorNonZeros(R"({"Name": "DirectLU", "Ordering": "QDM"})"), band);
  const long metis = factorNonZeros(R"({"Name": "DirectLU", "Ordering": "METIS"})");
  EXPECT_LT(metis, band);
  // "About as little" means here less than 20 percent more entries than PETSc's nested dissection.
  EXPECT_LT(metis, 1.2 * factorNonZeros(R"({"Name": "DirectLU", "Ordering": "NestedDissection"})"));
}

#ifdef PETSC_HAVE_MUMPS
// MUMPS takes the METIS ordering, and PETSc's quotient minimum degree and nested
// dissection, as its given ordering: its factor of a grid has about the entries of its own
// PORD ordering's. PETSc hands MUMPS the row set unchanged, as
// the pivot position of each row; the elimination order in that place (the sense of
// PETSc's own factorisations) gives several times the entries.
TEST(PETScSolverDirectLU, MUMPSFactorsUnderTheMETISOrdering)
{
  const int nx = 40, ny = 30;
  LaplacianEquationSet eq(nx, ny, 0.5);
  const BlockSizes sizes(eq);
  SystemVector b(sizes.sizes), x(sizes.sizes);
  fillSystemVector(b, [](int k) { return std::sin(0.1 * k) + 1; });
  const std::vector<double> rhs(b[0].data(), b[0].data() + b[0].m());
  // Runs one complete factorisation and solve with MUMPS and returns the factor's entries. The
  // solution is checked each time because a poor ordering costs fill but must not change the
  // result.
  const auto factorNonZeros = [&](const std::string& prefix, const std::string& preconditioner,
                                  const std::string& options) {
    // The prefix is pasted into the option names: "pord_" gives "-pord_ksp_type preonly" and so
    // on. Each call needs a prefix of its own, since options stay in PETSc's database and would
    // otherwise act on the later solvers too.
    Solver solver(dictionary(R"({"PETScKSPPrefix": ")" + prefix + R"(", "Preconditioner": )" + preconditioner +
                             R"(, "PETScOptions": "-)" + prefix + "ksp_type preonly -" + prefix +
                             "ksp_initial_guess_nonzero false -" + prefix + "pc_type lu -" + prefix +
                             "pc_factor_mat_solver_type mumps " + options + R"("})"),
                  eq);
    solver.factorize();
    const FactorFigures figures = solver.factorFigures();
    EXPECT_EQ(figures.solverType, MATSOLVERMUMPS) << prefix;
    x = 0.0;
    EXPECT_TRUE(solver.solve(b, x).success) << prefix;
    const std::vector<double> sol(x[0].data(), x[0].data() + x[0].m());
    EXPECT_LE(relativeDifference(sol, denseSolve(eq.dense(false), rhs)), 1e-10) << prefix;
    return figures.factorNonZeros;
  };
  // Setting 4 of MUMPS's control 7 selects PORD, which makes MUMPS order the matrix itself. This
  // count is the yardstick for the orderings handed to it below.
  const double pord = factorNonZeros("pord_", R"({"Name": "DirectLU"})", "-pord_mat_mumps_icntl_7 4");
  const double metis = factorNonZeros("metis_", R"({"Name": "DirectLU", "Ordering": "METIS"})", "");
  // With a count of zero for both factors the next comparison would hold without saying anything.
  EXPECT_GT(pord, 0);
  EXPECT_NEAR(metis, pord, 0.1 * pord);
  // PETSc's own fill-reducing orderings reach MUMPS in the same sense.
  for (const char* ordering : {"QDM", "NestedDissection"})
    EXPECT_LT(factorNonZeros(std::string("mumps") + ordering + "_",
                             std::string(R"({"Name": "DirectLU", "Ordering": ")") + ordering + "\"}", ""),
              1.25 * pord)
      << ordering;

  // The other sense, through the options database (the dictionary names no ordering).
  ASSERT_EQ(MatOrderingRegister("metis", MatGetOrdering_METIS), 0);
  // The two senses are inverse permutations. If the rows are eliminated in the order 2, 0, 1, then
  // the pivot positions of rows 0, 1, 2 are 1, 2, 0. A list read in the wrong sense is still a
  // valid permutation, so the solve remains correct and only the fill gives the mix-up away.
  const double inverted = factorNonZeros("inverted_", R"({"Name": "DirectLU"})",
                                         "-inverted_pc_factor_mat_ordering_type metis");
  EXPECT_GT(inverted, 3 * metis);
}
#endif

// An ordering the parameters do not know (the names are case-sensitive) is refused by the
// solver itself, for a direct and an incomplete factorisation, whatever the factorisation's
// package.
TEST_F(PETScSolverTest, AnUnknownOrderingIsRefused)
{
  // The exception type is part of the check: OptionException comes from reading the parameters,
  // while an error from PETSc would arrive as PETScSolverException. The name "metis" must be
  // refused even if it has been registered with PETSc itself, as the MUMPS test above does.
  for (const char* preconditioner : {R"({"Name": "DirectLU", "Ordering": "Metis"})",
                                     R"({"Name": "DirectLU", "Ordering": "metis_positions"})",
                                     R"({"Name": "ILU", "Ordering": "metis"})"})
  {
    const std::string d = std::string(R"({"Preconditioner": )") + preconditioner + "}";
    EXPECT_THROW(Solver(dictionary(d), eq), OptionException<std::string>) << preconditioner;
  }
#ifdef PETSC_HAVE_MUMPS
  // The adjacent literals join into one JSON text, with the breaks in the middle of the options
  // value and of the preconditioner's object, so the trailing blank after "lu" is needed to
  // separate two options.
  EXPECT_THROW(Solver(dictionary(R"({"PETScKSPPrefix": "refused_", "PETScOptions": "-refused_pc_type lu )"
                                 R"(-refused_pc_factor_mat_solver_type mumps", "Preconditioner": {"Name": )"
                                 R"("DirectLU", "Ordering": "Metis"}})"),
                      eq),
               OptionException<std::string>);
#endif
}

TEST_F(PETScSolverTest, SizeChecksComeBeforePETSc)
{
  Solver solver(dictionary("{}"), eq);
  solver.factorize();

  // One block with all the unknowns has the right total length but the wrong number of blocks. The
  // checks count blocks, so they must fire although the number of values would fit.
  DLA::VectorD<SparseVectorSize> one(1);
  one[0] = eq.nDOF();
  SystemVector shortB(one), shortX(one);
  EXPECT_ASSERTION(solver.solve(shortB, x), "A_->m() == b.m()");
  EXPECT_ASSERTION(solver.solveTranspose(b, shortX), "A_->n() == x.m()");

  // Two block rows, as the system has, so the check on the rows passes and the one on the number
  // of columns is reached. The view does not own the array, which therefore has to outlive it.
  SparseVector<double> blocks[4] = {SparseVector<double>(eq.nDOF()), SparseVector<double>(0),
                                    SparseVector<double>(eq.nDOF()), SparseVector<double>(0)};
  DLA::MatrixDView<SparseVector<double>> twoColumns(blocks, 2, 2);
  EXPECT_ASSERTION(solver.solve(b, twoColumns), "x.n() == 1");
}

TEST_F(PETScSolverTest, OrderingOfThePreconditionerMatrix)
{
  // The dictionary's name for the ordering is "MDF", while getOrderingIndex takes PETSc's names,
  // so the same ordering is asked for as "mdf" below.
  Solver solver(dictionary(R"({"Preconditioner": {"Name": "ILU", "Ordering": "MDF"}})"), eq);
  solver.factorize();
  for (const char* type : {MATORDERINGNATURAL, MATORDERINGRCM, "mdf"})
  {
    IS rows = nullptr, cols = nullptr;
    solver.getOrderingIndex(type, &rows, &cols);
    const PetscInt* r = nullptr;
    PetscInt n = 0;
    ASSERT_EQ(ISGetLocalSize(rows, &n), 0);
    ASSERT_EQ(ISGetIndices(rows, &r), 0);
    // The indices are copied before they are given back, because r must not be used after
    // ISRestoreIndices. Both index sets belong to the caller, who destroys them.
    std::vector<int> perm(r, r + n);
    ISRestoreIndices(rows, &r);
    ISDestroy(&rows);
    ISDestroy(&cols);
    ASSERT_EQ(n, eq.nDOF()) << type;
    // Tested before the sort, which would make any permutation look like the natural order.
    if (std::string(type) == MATORDERINGNATURAL)
    {
      for (int k = 0; k < n; k++)
        EXPECT_EQ(perm[k], k);
    }
    // Once sorted, a permutation of n rows is exactly 0 to n - 1. A list such as 2, 0, 2 becomes
    // 0, 2, 2 and fails at position 1, so repeated and missing rows are both found.
    std::sort(perm.begin(), perm.end());
    for (int k = 0; k < n; k++)
      EXPECT_EQ(perm[k], k) << type;
  }
}

// ---------------------------------------------------------------------------
TEST(PETScSolverOutput, ConvergedReasonTexts)
{
  struct Case { int code; const char* text; };
  // Positive codes mean converged, negative ones diverged and 0 still running. A code without a
  // text of its own, such as 7 or -7, keeps its number in the message and gets neither prefix.
  const Case cases[] = {
    {0, "KSP Solve is still running!"},
    {1, "Converged - Relative tolerance normal"},
    {2, "Converged - Residual 2-norm decreased by a factor of rtol"},
    {3, "Converged - Residual 2-norm less than abstol"},
    {9, "Converged - Absolute tolerance normal"},
    {-2, "Diverged - Null"},
    {-3, "Diverged - Maximum iteration count reached"},
    {-4, "Diverged - Residual norm increased by a factor of divtol"},
    {-5, "Diverged - Generic breakdown in method"},
    {-9, "Diverged - Residual norm became Not-a-Number or Inf likely due to 0/0"},
    {-11, "Diverged - Preconditioner setup failed"},
    {7, "Code 7 - Unknown description"},
    {4, "Converged - Iteration count reached"},
    {-7, "Code -7 - Unknown description"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convergedReasonText(c.code), c.text) << c.code;
}

TEST_F(PETScSolverTest, VerboseMonitorAndSummary)
{
  const std::regex line(R"(PETSc (\d+), \d\.\d{5}e[+-]\d\d)");
  struct Case { int maxIterations; std::vector<int> printed; };
  // Every maxIterations/5 iterations, and every iteration below five.
  const Case cases[] = {{10, {0, 2, 4, 6, 8, 10}}, {3, {0, 1, 2, 3}}, {1, {0, 1}}, {0, {0}}};
  for (const Case& c : cases)
  {
    // The tolerance of 1e-15 without a preconditioner is out of reach in ten iterations, so all
    // runs stop at their limit and the printed iterations are known beforehand.
    Solver solver(dictionary(R"({"RelativeTolerance": 1e-15, "Verbose": true, "MaxIterations": )" +
                             std::to_string(c.maxIterations) + R"(, "Preconditioner": {"Name": "None"}})"),
                  eq);
    solver.factorize();
    x = 0.0;
    ::testing::internal::CaptureStdout();
    const bool success = solver.solve(b, x).success;
    const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
    EXPECT_FALSE(success);
    // Two lines follow the monitor's: the repeated last iteration and the reason. A limit of 10
    // prints at 0, 2, 4, 6, 8 and 10, hence 8 lines; a limit of 0 gives 3.
    ASSERT_EQ(out.size(), c.printed.size() + 2) << c.maxIterations;
    for (std::size_t k = 0; k < c.printed.size(); k++)
    {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(out[k], m, line)) << out[k];
      EXPECT_EQ(std::stoi(m[1]), c.printed[k]);
    }
    // The summary: the last iteration with its residual, then the reason.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out[out.size() - 2], m, line)) << out[out.size() - 2];
    EXPECT_EQ(std::stoi(m[1]), c.maxIterations);
    // Holds because the last iteration is itself one of the printed ones in all four cases, so the
    // summary repeats the monitor's last line character for character.
    EXPECT_EQ(out[out.size() - 2], out[out.size() - 3]);
    EXPECT_EQ(out.back(), "PETSc result: Diverged - Maximum iteration count reached");
  }
}

// A direct solve (the preconditioner applied once) prints the right-hand side's norm, then
// the true residual |b - A x| of the solution, which PETSc does not compute for it, and
// its reason. With an exact factor the residual is at rounding level; with an incomplete
// one it is the factor's error, checked against the dense matrix.
TEST_F(PETScSolverTest, VerboseLinesOfADirectSolve)
{
  // The second group holds the printed norm, which is read back and compared as a number.
  const std::regex line(R"(PETSc (\d+), (\d\.\d{5}e[+-]\d\d))");
  struct Case { const char* json; bool exact; };
  const Case cases[] = {
    {R"({"PETScKSPPrefix": "direct_", "Verbose": true, "Preconditioner": {"Name": "DirectLU"}, "PETScOptions":
         "-direct_ksp_type preonly -direct_ksp_initial_guess_nonzero false -direct_pc_type lu"})", true},
    {R"({"PETScKSPPrefix": "once_", "Verbose": true, "Preconditioner": {"Name": "ILU", "FillLevel": 0},
         "PETScOptions": "-once_ksp_type preonly -once_ksp_initial_guess_nonzero false"})", false},
  };
  const std::vector<double> rhs(b[0].data(), b[0].data() + b[0].m());
  double normB = 0;
  for (double v : rhs)
    normB += v * v;
  normB = std::sqrt(normB);
  for (const Case& c : cases)
  {
    Solver solver(dictionary(c.json), eq);
    solver.factorize();
    for (const bool transpose : {false, true})
    {
      x = 0.0;
      ::testing::internal::CaptureStdout();
      const bool success = (transpose ? solver.solveTranspose(b, x) : solver.solve(b, x)).success;
      const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
      EXPECT_TRUE(success) << c.json;
      ASSERT_EQ(out.size(), 3u) << c.json;
      std::smatch m;
      ASSERT_TRUE(std::regex_match(out[0], m, line)) << out[0];
      EXPECT_EQ(m[1], "0");
      // Five decimals after the leading digit round by at most 5e-6 of the value, so 1e-5 is the
      // closest bound the printed text can be held to.
      EXPECT_NEAR(std::stod(m[2]), normB, 1e-5 * normB);
      ASSERT_TRUE(std::regex_match(out[1], m, line)) << out[1];
      EXPECT_EQ(m[1], "1");
      const double printed = std::stod(m[2]);
      // For a solve that applies the preconditioner once, PETSc gives the reason "iteration count
      // reached" with a positive code. It therefore counts as success and says nothing about the
      // size of the residual, even with the incomplete factor.
      EXPECT_EQ(out[2], "PETSc result: Converged - Iteration count reached");

      const std::vector<double> A = eq.dense(transpose), sol = solution();
      const int n = eq.nDOF();
      double residual = 0;
      // Computes b - A x row by row from the dense matrix, using neither PETSc's product nor its
      // norm, so the printed value is checked independently.
      for (int i = 0; i < n; i++)
      {
        double r = rhs[i];
        for (int j = 0; j < n; j++)
          r -= A[(std::size_t)i * n + j] * sol[j];
        residual += r * r;
      }
      residual = std::sqrt(residual);
      if (c.exact)
        EXPECT_LE(printed, 1e-13 * normB) << transpose;
      else
      {
        // Makes sure that the incomplete factor leaves a clear error. If the residual were at
        // rounding level, the relative comparison below would only compare noise.
        EXPECT_GT(residual, 1e-3 * normB) << transpose;
        EXPECT_NEAR(printed, residual, 1e-5 * residual) << transpose;
      }
    }
  }
}

// Several transposed solves with labels: through one application of an exact factor, a
// line per solve, its label then "PETSc 1, " and its true residual; through Krylov solves,
// each solve's own lines after its label.
TEST_F(PETScSolverTest, VerboseLinesOfTransposedSolvesAtOnce)
{
  const std::regex line(R"(PETSc 1, (\d\.\d{5}e[+-]\d\d))");
  const std::vector<std::string> labels{"Solving first : ", "Solving second : "};
  std::vector<SystemVector> rhs, sol;
  std::vector<const Solver::SparseVectorView_type*> bs;
  std::vector<Solver::SparseVectorView_type*> xs;
  double normB[2] = {0, 0};
  for (int k = 0; k < 2; k++)
  {
    rhs.emplace_back(sizes.sizes);
    sol.emplace_back(sizes.sizes);
    // The shift in phase and the offset of 2 make the two systems different, so a label printed
    // with the other solve's residual could be told apart.
    fillSystemVector(rhs[k], [k](int i) { return std::sin(i + 1.0 + k) + 2 * k; });
    sol[k] = 0.0;
    for (int i = 0; i < rhs[k][0].m(); i++)
      normB[k] += rhs[k][0][i] * rhs[k][0][i];
    normB[k] = std::sqrt(normB[k]);
  }
  for (int k = 0; k < 2; k++)
  {
    bs.push_back(&rhs[k]);
    xs.push_back(&sol[k]);
  }

  Solver direct(dictionary(R"({"PETScKSPPrefix": "direct_", "Verbose": true, "Preconditioner": {"Name": "DirectLU"},
    "PETScOptions": "-direct_ksp_type preonly -direct_ksp_initial_guess_nonzero false -direct_pc_type lu"})"), eq);
  direct.factorize();
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(direct.solveTranspose(bs, xs, labels).success);
  std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(out.size(), 2u);
  for (int k = 0; k < 2; k++)
  {
    ASSERT_EQ(out[k].rfind(labels[k], 0), 0u) << out[k];
    std::smatch m;
    // The label is cut off because regex_match has to match the whole string. The remainder needs
    // a named variable, since m keeps iterators into it that are read afterwards.
    const std::string rest = out[k].substr(labels[k].size());
    ASSERT_TRUE(std::regex_match(rest, m, line)) << out[k];
    EXPECT_LE(std::stod(m[1]), 1e-13 * normB[k]) << out[k];
  }

  Solver krylov(dictionary(R"({"Verbose": true, "RelativeTolerance": 1e-12, "Preconditioner": {"Name": "ILU"}})"), eq);
  krylov.factorize();
  // The direct solves left their solutions in sol. Used as guesses they would let the Krylov
  // solves stop almost at once, so both start again from zero.
  for (int k = 0; k < 2; k++)
    sol[k] = 0.0;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(krylov.solveTranspose(bs, xs, labels).success);
  out = lines(::testing::internal::GetCapturedStdout());
  // The least that two solves can print here is a first monitor line and a reason each.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0].rfind(labels[0] + "PETSc 0, ", 0), 0u) << out[0];
  // The first reason line ends the first solve's output, so the line after it must be the second
  // label followed by iteration 0. This shows that the solves run one after the other and that
  // their lines are not interleaved.
  const auto firstEnd = std::find_if(out.begin(), out.end(),
                                     [](const std::string& l) { return l.rfind("PETSc result: ", 0) == 0; });
  ASSERT_NE(firstEnd, out.end());
  ASSERT_NE(firstEnd + 1, out.end());
  EXPECT_EQ((firstEnd + 1)->rfind(labels[1] + "PETSc 0, ", 0), 0u) << *(firstEnd + 1);
  EXPECT_EQ(out.back().rfind("PETSc result: Converged", 0), 0u) << out.back();
}

// The residuals that the transposed solves at once print are those of their solutions,
// computed here from the dense matrix. The factor of the matrix at scale 1 is kept
// ("ksp_reuse_preconditioner") while the matrix is refilled at scale 1.25, so that the
// solves through that factor leave residuals of a quarter of |b| instead of rounding.
TEST_F(PETScSolverTest, TransposedSolvesAtOncePrintTheResidualsOfTheirSolutions)
{
  const std::regex line(R"(PETSc 1, (\d\.\d{5}e[+-]\d\d))");
  const std::vector<std::string> labels{"Solving first : ", "Solving second : ", "Solving third : "};
  struct Case { const char* name; const char* json; };
  const Case cases[] = {
    {"PETSc's LU", R"({"PETScKSPPrefix": "kept_", "Verbose": true, "Preconditioner": {"Name": "DirectLU"},
      "PETScOptions": "-kept_ksp_type preonly -kept_ksp_initial_guess_nonzero false -kept_pc_type lu )"
     R"(-kept_ksp_reuse_preconditioner"})"},
#ifdef PETSC_HAVE_MUMPS
    {"MUMPS", R"({"PETScKSPPrefix": "keptmumps_", "Verbose": true, "Preconditioner": {"Name": "DirectLU"},
      "PETScOptions": "-keptmumps_ksp_type preonly -keptmumps_ksp_initial_guess_nonzero false -keptmumps_pc_type lu )"
     R"(-keptmumps_pc_factor_mat_solver_type mumps -keptmumps_ksp_reuse_preconditioner"})"},
#endif
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The previous case left the scale at 1.25, and the factor to be kept has to come from the
    // matrix at scale 1.
    eq.scale = 1;
    Solver solver(dictionary(c.json), eq);
    solver.factorize();
    eq.scale = 1.25;
    solver.factorize();

    std::vector<SystemVector> rhs, sol;
    std::vector<const Solver::SparseVectorView_type*> bs;
    std::vector<Solver::SparseVectorView_type*> xs;
    for (int k = 0; k < 3; k++)
    {
      rhs.emplace_back(sizes.sizes);
      sol.emplace_back(sizes.sizes);
      fillSystemVector(rhs[k], [k](int i) { return std::cos(0.7 * i + k) + k; });
      sol[k] = 0.0;
    }
    for (int k = 0; k < 3; k++)
    {
      bs.push_back(&rhs[k]);
      xs.push_back(&sol[k]);
    }
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(solver.solveTranspose(bs, xs, labels).success);
    const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
    ASSERT_EQ(out.size(), 3u);

    // Taken at scale 1.25, so this is the matrix the solver holds now and not the one its factor
    // was computed from. The printed residuals must refer to it.
    const std::vector<double> At = eq.dense(true);
    const int n = eq.nDOF();
    for (int k = 0; k < 3; k++)
    {
      double residual = 0, normB = 0;
      for (int i = 0; i < n; i++)
      {
        double r = rhs[k][0][i];
        for (int j = 0; j < n; j++)
          r -= At[(std::size_t)i * n + j] * sol[k][0][j];
        residual += r * r;
        normB += rhs[k][0][i] * rhs[k][0][i];
      }
      residual = std::sqrt(residual);
      normB = std::sqrt(normB);
      ASSERT_EQ(out[k].rfind(labels[k], 0), 0u) << out[k];
      std::smatch m;
      const std::string rest = out[k].substr(labels[k].size());
      ASSERT_TRUE(std::regex_match(rest, m, line)) << out[k];
      // the solve went through the kept factor: x = (A / 1.25)^-T b leaves -b / 4
      EXPECT_NEAR(residual, 0.25 * normB, 1e-10 * normB) << k;
      // The printed value is rounded to six digits, hence the looser bound than in the check of
      // the residual itself.
      EXPECT_NEAR(std::stod(m[1]), residual, 1e-5 * residual) << out[k];
    }
  }
  eq.scale = 1;
}

TEST_F(PETScSolverTest, TimingLines)
{
  // Times are printed in whatever form the stream chooses, so a whole number, a decimal fraction
  // and an exponent are all accepted.
  const std::regex seconds(R"(\d+(\.\d+)?(e[+-]\d+)? second\(s\))");
  Solver solver(dictionary(R"({"Timing": true, "Preconditioner": {"Name": "ILU"}})"), eq);
  ::testing::internal::CaptureStdout();
  solver.factorize();
  solver.solve(b, x);
  solver.solveTranspose(b, x);
  const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
  // factorize() prints two lines, for filling the matrix and for factorising it, and each solve
  // prints one. A transposed solve uses the same heading as a primal one.
  const char* heads[] = {"Jacobian time : ", "Factorization time : ", "PETSc solve time : ", "PETSc solve time : "};
  ASSERT_EQ(out.size(), 4u);
  for (int k = 0; k < 4; k++)
  {
    ASSERT_EQ(out[k].rfind(heads[k], 0), 0u) << out[k];
    EXPECT_TRUE(std::regex_match(out[k].substr(std::string(heads[k]).size()), seconds)) << out[k];
  }
}

TEST_F(PETScSolverTest, MatrixInfoAndSingularValues)
{
  Solver solver(dictionary(R"({"printMatrixInfo": true, "computeSingularValues": true, "RelativeTolerance": 1e-12,
                               "Preconditioner": {"Name": "None"}})"), eq);
  solver.factorize();
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(solver.solve(b, x).success);
  const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
  // One heading, four matrix figures and three singular-value lines; the last three therefore
  // start at index 5 below.
  ASSERT_EQ(out.size(), 8u);
  // 20 diagonals, 2 * (4 * 4 + 5 * 3) neighbours.
  EXPECT_EQ(out[0], "PETSc matrix info:");
  // PETSc counts nothing allocated in arrays it was handed.
  EXPECT_TRUE(std::regex_match(out[1], std::regex(R"(  Nonzeros allocated: -?\d+)"))) << out[1];
  // The sum from the count above: 20 + 2 * 31 = 82.
  EXPECT_EQ(out[2], "  Nonzeros used: 82");
  EXPECT_TRUE(std::regex_match(out[3], std::regex(R"(  Nonzeros unneeded: -?\d+)"))) << out[3];
  EXPECT_TRUE(std::regex_match(out[4], std::regex(R"(  Memory used: \S+ MB)"))) << out[4];

  const char* heads[] = {"PETSc sigmaMax: ", "PETSc sigmaMin: ", "PETSc sigmaMax/sigmaMin: "};
  double values[3];
  for (int k = 0; k < 3; k++)
  {
    const std::string& l = out[5 + k];
    ASSERT_EQ(l.rfind(heads[k], 0), 0u) << l;
    values[k] = std::stod(l.substr(std::string(heads[k]).size()));
  }
  EXPECT_GE(values[0], values[1]);
  EXPECT_GT(values[1], 0);
  // The ratio is recomputed from printed, already rounded values, so it can agree with the printed
  // ratio only to about the digits shown.
  EXPECT_NEAR(values[2], values[0] / values[1], 1e-5 * values[2]);
}

TEST_F(PETScSolverTest, ResidualHistoryFile)
{
  const varntest::ScratchFolder folder("petsc_history_btest");
  const std::string name = folder.file("petsc_residual_history.dat");
  const std::string json = R"({"RelativeTolerance": 1e-12, "ResidualHistoryFile": ")" + name +
                           R"(", "Preconditioner": {"Name": "Jacobi"}})";
  // Expected lines for each solve: its iterations plus one, because the residual of the starting
  // guess is written as iteration 0. The count is read after each solve, before the next one
  // overwrites it.
  std::vector<int> counts;
  {
    // The scope destroys this solver before the second one opens the same file, so the second
    // finds a file that already exists and has to append its own zone without repeating the
    // header.
    Solver first(dictionary(json), eq);
    first.factorize();
    first.solve(b, x);
    counts.push_back(iterations(first) + 1);
    // Both solves must start from zero here; the primal solution left in x would otherwise be the
    // guess of the transposed solve.
    x = 0.0;
    first.solveTranspose(b, x);
    counts.push_back(iterations(first) + 1);
  }
  {
    Solver second(dictionary(json), eq);
    second.factorize();
    x = 0.0;
    second.solve(b, x);
    counts.push_back(iterations(second) + 1);
  }
  const std::vector<std::string> text = lines(fileText(name));
  // A header the first time, a zone per solver, a line per iteration of every solve.
  ASSERT_EQ(text.size(), 3 + (std::size_t)(counts[0] + counts[1] + counts[2]));
  EXPECT_EQ(text[0], "VARIABLES=Iteration, Residual");
  const std::regex entry(R"((\d+), \d\.\d{16}e[+-]\d\d)");
  std::size_t k = 1;
  for (int solve = 0; solve < 3; solve++)
  {
    // The first two solves are the first solver's.
    if (solve != 1)
    {
      EXPECT_EQ(text[k], "ZONE");
      k++;
    }
    // The iteration numbers start again from 0 for each solve, also for the second solve within
    // the first solver's zone, where no line separates the two.
    for (int it = 0; it < counts[solve]; it++, k++)
    {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(text[k], m, entry)) << text[k];
      EXPECT_EQ(std::stoi(m[1]), it);
    }
  }

  // A file that exists already gets no header.
  const std::string existing = folder.file("petsc_residual_history_existing.dat");
  std::ofstream(existing) << "earlier\n";
  {
    // This solver neither factorises nor solves, yet its zone line is in the file afterwards: the
    // zone belongs to the solver and not to a solve. The scope ends it before the file is read.
    Solver third(dictionary(R"({"ResidualHistoryFile": ")" + existing + R"("})"), eq);
  }
  EXPECT_EQ(fileText(existing), "earlier\nZONE\n");
}

TEST_F(PETScSolverTest, AHistoryFileThatCannotBeOpenedIsAnError)
{
  try
  {
    Solver solver(dictionary(R"({"ResidualHistoryFile": "no/such/folder/history.dat"})"), eq);
    ADD_FAILURE() << "no exception";
  }
  catch (const RuntimeException& e)
  {
    EXPECT_EQ(e.message(), "Cannot open the residual history file \"no/such/folder/history.dat\"");
  }
  // The file is opened before the equation set is asked for its sizes, so a wrong path fails
  // before any work is done. The zero also relies on the fixture's own BlockSizes not counting as
  // a size call.
  EXPECT_EQ(eq.sizeCalls, 0);
}
