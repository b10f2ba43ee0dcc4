// The potential-flow solver of one geometry: construction from bodies or from a grid,
// the set-up of fields, equation set and PETSc solver, the flight-condition solve with
// its surface and Trefftz-plane integrals, and the stability derivatives by adjoint
// solves.
#include "UserInterfaces/LIPSolver.h"

#include <cmath>
#include <iostream>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Discretization/Galerkin/JacobianFunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/SensitivityEquationSet_CG_Potential_Pelk.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "Meshing/KVTess/WakedFarFieldBox.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Python/PyDict_impl.h"
#include "UserInterfaces/LIPCoefficients.h"
#include "UserInterfaces/LIPMesh.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"
#include "pde/FullPotential/LinearizedIncompressiblePotential3D_Trefftz.h"
#include "pde/FullPotential/OutputLIP3D.h"

namespace VARN
{

typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<double>> LIPPDE;
typedef AlgebraicEquationSet_CG_Potential_Pelk<LIPPDE, BCNDConvertSpace, BCLinearizedIncompressiblePotential3DVector<Real>,
                                               AlgEqSetTraits_Sparse, XField3D_Wake>
  LIPEquationSet;
typedef SLA::PETScSolver<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> LIPLinearSolver;
typedef DLA::VectorD<SLA::SparseVector<double>> LIPSystemVector;
typedef IntegrandBoundaryTrace<LIPPDE, NDVectorCategory<NDOutputLIP3DVector<LIPPDE>, OutputCategory::Functional>,
                               Galerkin>
  LIPOutputIntegrand;

typedef SurrealS<6> LIPS6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<LIPS6>> LIPPDE6;
typedef SensitivityEquationSet_CG_Potential_Pelk<LIPPDE6, BCNDConvertSpace, BCLinearizedIncompressiblePotential3DVector<LIPS6>,
                                                 XField3D_Wake>
  LIPSensitivitySet;
typedef IntegrandBoundaryTrace<LIPPDE6, NDVectorCategory<NDOutputLIP3DVector<LIPPDE6>, OutputCategory::Functional>,
                               Galerkin>
  LIPOutputIntegrand6;

// Members in the order of their construction; the destructor releases the solver, the
// equation set and the fields before the grid and the model.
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

  ~State()
  {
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
  std::vector<int> tagged;
  const std::vector<Kelvane::KVBody<3>> domain = Kelvane::WakedFarFieldBox(state_->model->getBodies(), box, tagged);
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

  PyDict solverDict;
  solverDict.fromJSON(R"({"RelativeTolerance": 1e-11, "AbsoluteTolerance": 1e-11, "MaxIterations": 900,
    "GMRES_Restart": 300, "Preconditioner": {"Name": "ILU", "Ordering": "QDM", "FillLevel": 4}, "Verbose": true,
    "computeSingularValues": false, "Timing": true, "ResidualHistoryFile": ""})");
  SLA::PETScSolverParam::checkInputs(solverDict);
  s.solver = std::make_unique<LIPLinearSolver>(solverDict, *s.equationSet);

  std::cout << "Factorizing matrix..." << std::endl;
  s.solver->factorize();
  std::cout << "Done" << std::endl;
}

namespace
{

// Applies work to each of the six outputs Fx, Fy, Fz, Mx, My, Mz of the PDE (forces
// along the axes, moments about X0 along the axes), integrand k over the force groups.
template <class PDE, class Integrand, class Work>
void forEachOutput(const PDE& pde, const std::vector<int>& forceGroups, const Work& work)
{
  for (int k = 0; k < 6; k++)
  {
    const double d[3] = {k % 3 == 0 ? 1.0 : 0.0, k % 3 == 1 ? 1.0 : 0.0, k % 3 == 2 ? 1.0 : 0.0};
    if (k < 3)
      work(k, Integrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDE>>(pde, d[0], d[1], d[2]), forceGroups));
    else
      work(k, Integrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDE>>(pde, d[0], d[1], d[2]), forceGroups));
  }
}

// The six surface integrals over the force groups, in numbers of type T.
template <class T, class PDE, class Integrand>
std::array<T, 6> surfaceIntegrals(const LIPSolver::State& s, const PDE& pde)
{
  const XField3D_Wake& xfld = *s.xfld;
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  std::array<T, 6> integrals;
  forEachOutput<PDE, Integrand>(pde, s.forceGroups, [&](int k, const Integrand& fcn) {
    integrals[k] = 0;
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<Integrand, T>(fcn, integrals[k]),
                                                    xfld, *s.qfld, orders.data(), xfld.nBoundaryTraceGroups());
  });
  return integrals;
}

// The Trefftz-plane lift, side force and induced drag.
std::array<double, 3> trefftzIntegrals(const LIPSolver::State& s)
{
  const XField3D_Wake& xfld = *s.xfld;
  const std::vector<int> orders(xfld.nBoundaryFrameGroups(), 4);
  std::array<double, 3> farField{};
  const IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real> drag(s.TrefftzGroups, s.pde);
  FunctionalTrefftz::integrate(drag, xfld, *s.qfld, orders.data(), (int)orders.size(), farField[2]);
  const std::array<double, 3> lift = LIPCoefficients::liftDirection(s.fc);
  const DLA::VectorS<3, Real> directions[2] = {{lift[0], lift[1], lift[2]}, {0, 1, 0}};
  for (int k = 0; k < 2; k++)
  {
    const IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> force(s.pde, directions[k], s.TrefftzGroups);
    FunctionalTrefftz::integrate(force, xfld, *s.qfld, orders.data(), (int)orders.size(), farField[k]);
  }
  return farField;
}

} // namespace

PyDict LIPSolver::solve(const PyDict& flightCondition)
{
  State& s = *state_;
  s.fc = readFlightCondition(flightCondition);
  const std::array<double, 3> U = LIPCoefficients::freeStream(s.fc), Omega = LIPCoefficients::rotation(s.fc, s.ref);
  s.pde.U_ = {U[0], U[1], U[2]};
  s.pde.Omega_ = {Omega[0], Omega[1], Omega[2]};

  LIPSystemVector q(s.equationSet->stateVectorSize()), rsd(s.equationSet->equationVectorSize()),
    dq(s.equationSet->stateVectorSize());
  q = 0.0;
  rsd = 0.0;
  dq = 0.0;
  s.equationSet->setSolutionField(q);
  s.equationSet->residual(rsd);
  std::cout << "Solving primal system : " << std::flush;
  s.solver->solve(rsd, dq);
  for (int b = 0; b < q.m(); b++)
    for (int k = 0; k < q[b].m(); k++)
      q[b][k] -= dq[b][k];
  s.equationSet->setSolutionField(q);

  return LIPCoefficients::forceCoefficients(s.fc, s.ref, surfaceIntegrals<double, LIPPDE, LIPOutputIntegrand>(s, s.pde),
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
  const XField3D_Wake& xfld = *s.xfld;
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  std::vector<LIPSystemVector> rhs, psi;
  for (int k = 0; k < 6; k++)
  {
    rhs.emplace_back(s.equationSet->stateVectorSize());
    psi.emplace_back(s.equationSet->stateVectorSize());
    rhs[k] = 0.0;
    psi[k] = 0.0;
  }
  forEachOutput<LIPPDE, LIPOutputIntegrand>(s.pde, s.forceGroups, [&](int k, const LIPOutputIntegrand& fcn) {
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(
      JacobianFunctionalBoundaryTrace_Galerkin_impl<SurrealS<1>, LIPOutputIntegrand, SLA::SparseVector>(fcn, rhs[k][0]),
      xfld, *s.qfld, orders.data(), xfld.nBoundaryTraceGroups());
  });
  static const char* const names[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
  for (int k = 0; k < 6; k++)
  {
    std::cout << "Solving " << names[k] << " adjoint : " << std::flush;
    s.solver->solveTranspose(rhs[k], psi[k]);
  }
  return psi;
}

} // namespace

void LIPSolver::stabilityDerivatives(PyDict& result)
{
  State& s = *state_;
  const XField3D_Wake& xfld = *s.xfld;
  const LIPPDE6 pde6 = sensitivityPDE(s);

  // Explicit dependence of the integrals at the fixed solution.
  const std::array<LIPS6, 6> integrals = surfaceIntegrals<LIPS6, LIPPDE6, LIPOutputIntegrand6>(s, pde6);
  const std::vector<LIPSystemVector> psi = adjoints(s);

  // Dependence of the residual on the six parameters at a fixed state. The solve's system
  // is J q + R(0) = 0 with the matrix J assembled once at set-up: the wake-cut and
  // trailing-edge rows of J keep the set-up's free stream, while R(0) (the boundary
  // conditions at the zero state) follows the flight condition. Its parameter derivative
  // is therefore that of R(0), taken at the zero state; at the solution the residual's
  // derivative would add the change of the wake rows, which the solve does not make.
  Field_CG_Cell<PhysD3, TopoD3, double> zero(xfld, 1, BasisFunctionCategory_Hierarchical);
  zero = 0;
  PyDict bcDict = s.BCDict;
  LIPSensitivitySet sensitivity(xfld, zero, *s.lgfld, pde6, 2, {0}, s.wakeGroups, bcDict, s.BCBoundaryGroups);
  DLA::VectorD<SLA::SparseVector<LIPS6>> rsd6(s.equationSet->equationVectorSize());
  rsd6 = 0.0;
  sensitivity.residual(rsd6);

  // Total derivatives: dX/ds = partial X / partial s - psi^T dR/ds.
  LIPIntegrals values;
  LIPIntegralDerivatives totals;
  for (int k = 0; k < 6; k++)
  {
    values[k] = integrals[k].value();
    for (int p = 0; p < 6; p++)
    {
      double adjoint = 0;
      for (int b = 0; b < rsd6.m(); b++)
        for (int e = 0; e < rsd6[b].m(); e++)
          adjoint += psi[k][b][e] * rsd6[b][e].deriv(p);
      totals[k][p] = integrals[k].deriv(p) - adjoint;
    }
  }
  LIPCoefficients::derivativeCoefficients(result, s.fc, s.ref, values, totals);
}

const XField3D_Wake& LIPSolver::grid() const { return *state_->xfld; }
const Field<PhysD3, TopoD3, double>& LIPSolver::solution() const { return *state_->qfld; }
const std::vector<int>& LIPSolver::forceGroups() const { return state_->forceGroups; }
const std::vector<int>& LIPSolver::TrefftzGroups() const { return state_->TrefftzGroups; }
const LIPFlightCondition& LIPSolver::flightCondition() const { return state_->fc; }
int LIPSolver::nDOF() const { return state_->qfld->nDOF(); }

} // namespace VARN
