// The potential-flow solver of one geometry: construction from bodies or from a grid,
// the set-up of fields, equation set and PETSc solver, the flight-condition solve with
// its surface and Trefftz-plane integrals, and the stability derivatives by adjoint
// solves.
#include "UserInterfaces/LIPSolver.h"

#include <array>
#include <cmath>
#include <iostream>
#include <string>

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk_LIP.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "Field/output_Tecplot/output_Tecplot_LIP.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/AllocatorDefaults.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScLogEvent.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "Meshing/KVTess/WakedFarFieldBox.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Python/PyDict_impl.h"
#include "UserInterfaces/LIPCoefficients.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSurfaceIntegrals.h"
#include "UserInterfaces/LIPTrefftzIntegrals.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"
#include "pde/FullPotential/OutputLIP3D.h"

namespace VARN
{

typedef SLA::PETScSolver<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> LIPLinearSolver;
typedef DLA::VectorD<SLA::SparseVector<double>> LIPSystemVector;

typedef SurrealS<6> LIPS6;

// Members in the order of their construction; the destructor releases the surface
// quadrature, the solver, the equation set and the fields before the grid and the model.
struct LIPSolver::State
{
  std::unique_ptr<Kelvane::KVModel<3>> model;
  std::unique_ptr<Kelvane::KVTessModel> tessModel;
  std::shared_ptr<XField3D_Wake> xfld;
  std::map<std::string, std::vector<int>> BCBoundaryGroups;
  std::vector<int> wakeGroups, TrefftzGroups, forceGroups;
  LIPPDE pde{DLA::VectorS<3, double>{1, 0, 0}, DLA::VectorS<3, double>{0, 0, 0}, DLA::VectorS<3, double>{0, 0, 0}};
  PyDict BCDict;
  LIPReference ref;
  LIPFlightCondition fc;
  std::unique_ptr<Field_CG_Cell<PhysD3, TopoD3, double>> qfld;
  std::unique_ptr<Field_CG_BoundaryTrace<PhysD3, TopoD3, double>> lgfld;
  std::unique_ptr<LIPEquationSet> equationSet;
  std::unique_ptr<LIPLinearSolver> solver;
  // The force faces' quadrature on qfld, made at the first evaluation of the surface
  // integrals and kept for every later one.
  std::unique_ptr<LIPSurfaceQuadrature> surface;
  // The residual at the zero state, assembled once at the free stream and rotation
  // zeroResidualAt (U then Omega) with unit derivatives in both: it is affine in them, so
  // that it gives every flight condition's right-hand side and the residual's parameter
  // derivative of the stability derivatives.
  std::unique_ptr<DLA::VectorD<SLA::SparseVector<LIPS6>>> zeroResidual;
  std::array<double, 6> zeroResidualAt{};

  // The allocator gives freed memory back again before the grid is made: the mesher's
  // freed pools and the set-up's temporaries would otherwise stay resident through the
  // factorisation (SLA::restoreAllocatorDefaults).
  State() { SLA::restoreAllocatorDefaults(); }
  ~State()
  {
    surface.reset();
    solver.reset();
    equationSet.reset();
    lgfld.reset();
    qfld.reset();
  }
};

namespace
{

// The group numbering, tessellation and volume grid of the solver's model.
void meshModel(LIPSolver::State& s, const PyDict& caseDict)
{
  LIPMesh mesh = makeLIPMesh(*s.model, caseDict, std::cout);
  s.BCBoundaryGroups = mesh.groups.BCBoundaryGroups;
  s.wakeGroups = mesh.groups.wakeGroups;
  s.TrefftzGroups = mesh.groups.TrefftzGroups;
  s.tessModel = std::move(mesh.tessModel);
  s.xfld = mesh.xfld;
}

} // namespace

LIPSolver::LIPSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const PyDict& caseDict)
  : state_(std::make_unique<State>())
{
  state_->model = std::make_unique<Kelvane::KVModel<3>>(bodies);
  LIPCaseParams::checkInputs(caseDict);
  meshModel(*state_, caseDict);
  initSolver(caseDict);
}

LIPSolver::LIPSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const std::vector<double>& box,
                     const PyDict& caseDict)
  : state_(std::make_unique<State>())
{
  state_->model = std::make_unique<Kelvane::KVModel<3>>(bodies);
  LIPCaseParams::checkInputs(caseDict);
  // The box numbers the Trefftz edges it tags; the numbering of the returned bodies, as
  // the volume mesher numbers its frames, lists them again. The solver takes the latter
  // only, so that each Trefftz frame counts once in the far-field coefficients.
  // A wake that leaves the box through another face than the downstream one would float
  // its end in a face that is not triangulated around it and give Trefftz-plane
  // integrals off the Trefftz plane: refused first, by the face it leaves by.
  const std::vector<Kelvane::KVBody<3>> bodiesInBox = state_->model->getBodies();
  Kelvane::checkWakesEndDownstream(bodiesInBox, box);
  std::vector<int> tagged;
  const std::vector<Kelvane::KVBody<3>> domain = Kelvane::WakedFarFieldBox(bodiesInBox, box, tagged);
  state_->model = std::make_unique<Kelvane::KVModel<3>>(domain);
  meshModel(*state_, caseDict);
  initSolver(caseDict);
}

LIPSolver::LIPSolver(const std::shared_ptr<XField3D_Wake>& xfld,
                     const std::map<std::string, std::vector<int>>& BCBoundaryGroups, const std::vector<int>& wakeGroups,
                     const std::vector<int>& TrefftzGroups, const PyDict& caseDict)
  : state_(std::make_unique<State>())
{
  state_->BCBoundaryGroups = BCBoundaryGroups;
  state_->xfld = xfld;
  state_->wakeGroups = wakeGroups;
  state_->TrefftzGroups = TrefftzGroups;
  LIPCaseParams::checkInputs(caseDict);
  initSolver(caseDict);
}

LIPSolver::~LIPSolver() {}

void LIPSolver::initSolver(const PyDict& caseDict)
{
  State& s = *state_;
  const LIPCaseParams& params = LIPCaseParams::params;
  s.ref = {caseDict.get(params.Sref), caseDict.get(params.Cref), caseDict.get(params.Bref)};
  s.pde.X0_ = {caseDict.get(params.Xref), caseDict.get(params.Yref), caseDict.get(params.Zref)};
  s.BCDict = caseDict.get(params.BCDict);

  const XField3D_Wake& xfld = *s.xfld;
  s.qfld = std::make_unique<Field_CG_Cell<PhysD3, TopoD3, double>>(xfld, 1, BasisFunctionCategory_Hierarchical);
  *s.qfld = 0;
  s.lgfld = std::make_unique<Field_CG_BoundaryTrace<PhysD3, TopoD3, double>>(xfld, 1, BasisFunctionCategory_Hierarchical,
                                                                            std::vector<int>());
  *s.lgfld = 0;
  s.equationSet = std::make_unique<LIPEquationSet>(xfld, *s.qfld, *s.lgfld, s.pde, 2, std::vector<Real>{1e-12, 1e-12},
                                                   std::vector<int>{0}, s.wakeGroups, s.BCDict, s.BCBoundaryGroups);

  typedef BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>> BCParams;
  for (const std::string& key : s.BCDict.stringKeys())
  {
    const BCParams::EntryParam option(key, NoDefault, "Boundary Condition Dictionary");
    const DictKeyPair bc = s.BCDict.get(option);
    if (bc.key == "Wall" || bc.key == "ControlSurface")
    {
      const std::vector<int>& groups = s.BCBoundaryGroups.at(key);
      s.forceGroups.insert(s.forceGroups.end(), groups.begin(), groups.end());
    }
  }

  std::cout << "Total Degrees of Freedom : " << s.qfld->nDOF() << std::endl;

  // An exact LU factorisation, applied once per solve with no Krylov iterations: MUMPS
  // where this PETSc has it, else PETSc's own LU, both under METIS's nested dissection
  // (fewer factor entries and a faster factorisation than MUMPS's own orderings and
  // PETSc's nested dissection at every size compared in bench/LIPOrdering_bench.cpp).
  PyDict solverDict;
  solverDict.fromJSON(std::string(R"({"RelativeTolerance": 1e-11, "AbsoluteTolerance": 1e-11, "MaxIterations": 900,
    "GMRES_Restart": 300, "Verbose": true, "computeSingularValues": false, "Timing": true, "ResidualHistoryFile": "",
    "PETScKSPPrefix": "lip_", "PETScOptions": "-lip_ksp_type preonly -lip_ksp_initial_guess_nonzero false )") +
#ifdef PETSC_HAVE_MUMPS
                      R"(-lip_pc_type lu -lip_pc_factor_mat_solver_type mumps",)"
#else
                      R"(-lip_pc_type lu",)"
#endif
                      R"( "Preconditioner": {"Name": "DirectLU", "Ordering": "METIS"}})");
  SLA::PETScSolverParam::checkInputs(solverDict);
  s.solver = std::make_unique<LIPLinearSolver>(solverDict, *s.equationSet);

  std::cout << "Factorizing matrix..." << std::endl;
  s.solver->factorize();
  std::cout << "Done" << std::endl;
}

namespace
{

// The six surface integrals over the force groups at the present solution, in numbers of
// type T, through the solver's kept quadrature.
template <class T, class PDE>
std::array<T, 6> surfaceIntegrals(LIPSolver::State& s, const PDE& pde)
{
  if (!s.surface)
    s.surface = std::make_unique<LIPSurfaceQuadrature>(*s.xfld, *s.qfld, s.forceGroups);
  return s.surface->integrals<T>(pde);
}

// The Trefftz-plane lift, side force and induced drag, in one walk of the frames.
std::array<double, 3> trefftzIntegrals(const LIPSolver::State& s)
{
  const std::array<double, 3> lift = LIPCoefficients::liftDirection(s.fc);
  return lipTrefftzIntegrals(s.pde, {lift[0], lift[1], lift[2]}, *s.xfld, *s.qfld, s.TrefftzGroups);
}

// Assembles the zero-state residual (State::zeroResidual) at the flight parameters p (U
// then Omega) on qZero, a potential field that is zero.
void assembleZeroStateResidual(LIPSolver::State& s, const std::array<double, 6>& p,
                               Field<PhysD3, TopoD3, double>& qZero)
{
  DLA::VectorS<3, LIPS6> U6, Omega6, X06;
  for (int i = 0; i < 3; i++)
  {
    U6[i] = p[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = p[3 + i];
    Omega6[i].deriv(3 + i) = 1;
    X06[i] = s.pde.X0_[i];
  }
  const LIPPDE6 pde6(U6, Omega6, X06);
  PyDict bcDict = s.BCDict;
  LIPSensitivitySet sensitivity(*s.xfld, qZero, *s.lgfld, pde6, 2, {0}, s.wakeGroups, bcDict, s.BCBoundaryGroups);
  auto r = std::make_unique<DLA::VectorD<SLA::SparseVector<LIPS6>>>(s.equationSet->equationVectorSize());
  *r = 0.0;
  sensitivity.zeroStateResidual(*r);
  s.zeroResidual = std::move(r);
  s.zeroResidualAt = p;
}

// The residual at the zero state for the flight parameters p, from the assembled one.
void zeroStateResidual(const LIPSolver::State& s, const std::array<double, 6>& p, LIPSystemVector& rsd)
{
  const DLA::VectorD<SLA::SparseVector<LIPS6>>& r = *s.zeroResidual;
  VARN_ASSERT(r.m() == rsd.m());
  std::array<double, 6> dp;
  for (int k = 0; k < 6; k++)
    dp[k] = p[k] - s.zeroResidualAt[k];
  for (int b = 0; b < r.m(); b++)
  {
    VARN_ASSERT(r[b].m() == rsd[b].m());
    for (int e = 0; e < r[b].m(); e++)
    {
      double value = r[b][e].value();
      for (int k = 0; k < 6; k++)
        value += r[b][e].deriv(k) * dp[k];
      rsd[b][e] = value;
    }
  }
}

// Whether every entry of a system vector is a finite number.
bool allFinite(const LIPSystemVector& v)
{
  for (int b = 0; b < v.m(); b++)
    for (int e = 0; e < v[b].m(); e++)
      if (!std::isfinite(v[b][e]))
        return false;
  return true;
}

} // namespace

PyDict LIPSolver::solve(const PyDict& flightCondition)
{
  State& s = *state_;
  const LIPFlightCondition fc = readFlightCondition(flightCondition);
  LIPCoefficients::checkRotation(fc, s.ref);
  s.fc = fc;
  const std::array<double, 3> U = LIPCoefficients::freeStream(s.fc), Omega = LIPCoefficients::rotation(s.fc, s.ref);
  s.pde.U_ = {U[0], U[1], U[2]};
  s.pde.Omega_ = {Omega[0], Omega[1], Omega[2]};

  LIPSystemVector q(s.equationSet->stateVectorSize()), rsd(s.equationSet->equationVectorSize()),
    dq(s.equationSet->stateVectorSize());
  q = 0.0;
  dq = 0.0;
  {
    const SLA::PETScLogEvent event("LIPRightHandSide");
    const std::array<double, 6> p = {U[0], U[1], U[2], Omega[0], Omega[1], Omega[2]};
    if (!s.zeroResidual)
    {
      s.equationSet->setSolutionField(q);
      assembleZeroStateResidual(s, p, *s.qfld);
    }
    zeroStateResidual(s, p, rsd);
  }
  if (!allFinite(rsd))
    VARN_RUNTIME_EXCEPTION(" LIPSolver::solve: the residual of alpha = %g, beta = %g, rollRate = %g, pitchRate = %g, "
                           "yawRate = %g is not finite!\n",
                           fc.alpha, fc.beta, fc.rollRate, fc.pitchRate, fc.yawRate);
  std::cout << "Solving primal system : " << std::flush;
  s.solver->solve(rsd, dq);
  if (!allFinite(dq))
    VARN_RUNTIME_EXCEPTION(" LIPSolver::solve: the solution of alpha = %g, beta = %g, rollRate = %g, pitchRate = %g, "
                           "yawRate = %g is not finite!\n",
                           fc.alpha, fc.beta, fc.rollRate, fc.pitchRate, fc.yawRate);
  for (int b = 0; b < q.m(); b++)
    for (int k = 0; k < q[b].m(); k++)
      q[b][k] -= dq[b][k];
  const SLA::PETScLogEvent event("LIPOutputs");
  s.equationSet->setSolutionField(q);
  return LIPCoefficients::forceCoefficients(s.fc, s.ref, surfaceIntegrals<double>(s, s.pde),
                                             trefftzIntegrals(s));
}

namespace
{

// The sensitivity PDE: the solver's free stream and rotation of the last solve, seeded
// with d U / d(u, v, w) = identity and d Omega / d(p, q, r) = the rate seeds; the
// rotation centre carries no derivative.
LIPPDE6 sensitivityPDE(const LIPSolver::State& s)
{
  const std::array<double, 3> U = LIPCoefficients::freeStream(s.fc), Omega = LIPCoefficients::rotation(s.fc, s.ref),
                              seeds = LIPCoefficients::rateSeeds(s.ref);
  DLA::VectorS<3, LIPS6> U6, Omega6, X06;
  for (int i = 0; i < 3; i++)
  {
    U6[i] = U[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = Omega[i];
    Omega6[i].deriv(3 + i) = seeds[i];
    X06[i] = s.pde.X0_[i];
  }
  return LIPPDE6(U6, Omega6, X06);
}

// The adjoints of the six surface integrals: psi_k solves J^T psi_k = g_k, g_k the
// derivative of integral k with respect to the state, with the set-up's matrix and
// preconditioner.
std::vector<LIPSystemVector> adjoints(LIPSolver::State& s)
{
  std::vector<LIPSystemVector> rhs, psi;
  for (int k = 0; k < 6; k++)
  {
    rhs.emplace_back(s.equationSet->stateVectorSize());
    psi.emplace_back(s.equationSet->stateVectorSize());
    rhs[k] = 0.0;
    psi[k] = 0.0;
  }
  // The six right-hand sides in one pass over the force groups.
  lipSurfaceIntegralGradients(s.pde, *s.xfld, *s.qfld, s.forceGroups,
                              {&rhs[0][0], &rhs[1][0], &rhs[2][0], &rhs[3][0], &rhs[4][0], &rhs[5][0]});
  static const char* const names[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  std::vector<const LIPLinearSolver::SparseVectorView_type*> b;
  std::vector<LIPLinearSolver::SparseVectorView_type*> x;
  std::vector<std::string> labels;
  for (int k = 0; k < 6; k++)
  {
    labels.push_back(std::string("Solving ") + names[k] + " adjoint : ");
    b.push_back(&rhs[k]);
    x.push_back(&psi[k]);
  }
  // The six at once: one application of the set-up's factor to all six, then a line per
  // solve with its label and its residual.
  const SLA::PETScLogEvent event("LIPAdjoints");
  s.solver->solveTranspose(b, x, labels);
  return psi;
}

} // namespace

void LIPSolver::stabilityDerivatives(PyDict& result)
{
  State& s = *state_;
  const XField3D_Wake& xfld = *s.xfld;
  const LIPPDE6 pde6 = sensitivityPDE(s);

  // Explicit dependence of the integrals at the fixed solution.
  const std::array<LIPS6, 6> integrals = surfaceIntegrals<LIPS6>(s, pde6);
  const std::vector<LIPSystemVector> psi = adjoints(s);

  // Dependence of the residual on the six parameters at a fixed state. The solve's system
  // is J q + R(0) = 0 with the matrix J assembled once at set-up: the wake-cut and
  // trailing-edge rows of J keep the set-up's free stream, while R(0) (the boundary
  // conditions at the zero state) follows the flight condition. Its parameter derivative
  // is therefore that of R(0), taken at the zero state; at the solution the residual's
  // derivative would add the change of the wake rows, which the solve does not make.
  // R(0) is affine in the parameters: the solves' assembly (unit derivatives) serves,
  // the rates' derivatives scaled by their seeds.
  if (!s.zeroResidual)
  {
    Field_CG_Cell<PhysD3, TopoD3, double> zero(xfld, 1, BasisFunctionCategory_Hierarchical);
    zero = 0;
    const std::array<double, 3> U = LIPCoefficients::freeStream(s.fc), Omega = LIPCoefficients::rotation(s.fc, s.ref);
    assembleZeroStateResidual(s, {U[0], U[1], U[2], Omega[0], Omega[1], Omega[2]}, zero);
  }
  const DLA::VectorD<SLA::SparseVector<LIPS6>>& rsd6 = *s.zeroResidual;
  const std::array<double, 3> seeds = LIPCoefficients::rateSeeds(s.ref);

  // Total derivatives: dX/ds = partial X / partial s - psi^T dR/ds. The 36 products
  // psi_k^T dR/ds_p are summed in one pass over the entries, each in entry order.
  std::array<std::array<double, 6>, 6> adjoint{};
  for (int b = 0; b < rsd6.m(); b++)
    for (int e = 0; e < rsd6[b].m(); e++)
    {
      const LIPS6& r = rsd6[b][e];
      for (int k = 0; k < 6; k++)
      {
        const double psike = psi[k][b][e];
        for (int p = 0; p < 6; p++)
          adjoint[k][p] += psike * r.deriv(p);
      }
    }
  LIPIntegrals values;
  LIPIntegralDerivatives totals;
  for (int k = 0; k < 6; k++)
  {
    values[k] = integrals[k].value();
    for (int p = 0; p < 6; p++)
      totals[k][p] = integrals[k].deriv(p) - adjoint[k][p] * (p < 3 ? 1.0 : seeds[p - 3]);
  }
  LIPCoefficients::derivativeCoefficients(result, s.fc, s.ref, values, totals);
}

const XField3D_Wake& LIPSolver::grid() const { return *state_->xfld; }
const Field<PhysD3, TopoD3, double>& LIPSolver::solution() const { return *state_->qfld; }
const std::vector<int>& LIPSolver::forceGroups() const { return state_->forceGroups; }
const std::vector<int>& LIPSolver::TrefftzGroups() const { return state_->TrefftzGroups; }
const LIPFlightCondition& LIPSolver::flightCondition() const { return state_->fc; }
int LIPSolver::nDOF() const { return state_->qfld->nDOF(); }

LIPSystemFigures LIPSolver::systemFigures() const
{
  const SLA::FactorFigures f = state_->solver->factorFigures();
  return {nDOF(), f.nonZeros, f.factorNonZeros, f.factorBytes, f.solverType};
}

const Kelvane::KVTessModel& LIPSolver::tessModel() const
{
  VARN_ASSERT(state_->tessModel != nullptr);
  return *state_->tessModel;
}

void LIPSolver::outputTecplot(const std::string& file) const { output_Tecplot_LIP(state_->pde, *state_->qfld, file); }

} // namespace VARN
