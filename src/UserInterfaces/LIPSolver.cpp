// The potential-flow solver of one geometry: construction from bodies or from a grid,
// the set-up of fields, equation set and PETSc solver, and the flight-condition solve
// with its surface and Trefftz-plane integrals.
#include "UserInterfaces/LIPSolver.h"

#include <cmath>
#include <iostream>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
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
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<LIPPDE>> LIPForce;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<LIPPDE>> LIPMoment;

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

LIPSolver::LIPSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const PyDict& caseDict)
  : state_(std::make_unique<State>())
{
  state_->model = std::make_unique<Kelvane::KVModel<3>>(bodies);
  LIPCaseParams::checkInputs(caseDict);
  LIPMesh mesh = makeLIPMesh(*state_->model, caseDict, std::cout);
  state_->BCBoundaryGroups = mesh.groups.BCBoundaryGroups;
  state_->wakeGroups = mesh.groups.wakeGroups;
  state_->TrefftzGroups = mesh.groups.TrefftzGroups;
  state_->tessModel = std::move(mesh.tessModel);
  state_->xfld = mesh.xfld;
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

// The six surface integrals Fx, Fy, Fz, Mx, My, Mz over the force groups.
LIPIntegrals surfaceIntegrals(const LIPSolver::State& s)
{
  const XField3D_Wake& xfld = *s.xfld;
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  LIPIntegrals integrals{};
  for (int k = 0; k < 6; k++)
  {
    const double d[3] = {k % 3 == 0 ? 1.0 : 0.0, k % 3 == 1 ? 1.0 : 0.0, k % 3 == 2 ? 1.0 : 0.0};
    const auto integrate = [&](const auto& output) {
      const LIPOutputIntegrand fcn(output, s.forceGroups);
      IntegrateBoundaryTraceGroups<TopoD3>::integrate(
        FunctionalBoundaryTrace_Galerkin_impl<LIPOutputIntegrand, double>(fcn, integrals[k]), xfld, *s.qfld,
        orders.data(), xfld.nBoundaryTraceGroups());
    };
    if (k < 3)
      integrate(LIPForce(s.pde, d[0], d[1], d[2]));
    else
      integrate(LIPMoment(s.pde, d[0], d[1], d[2]));
  }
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

  return LIPCoefficients::forceCoefficients(s.fc, s.ref, surfaceIntegrals(s), trefftzIntegrals(s));
}

const XField3D_Wake& LIPSolver::grid() const { return *state_->xfld; }
const Field<PhysD3, TopoD3, double>& LIPSolver::solution() const { return *state_->qfld; }
const std::vector<int>& LIPSolver::forceGroups() const { return state_->forceGroups; }
const LIPFlightCondition& LIPSolver::flightCondition() const { return state_->fc; }
int LIPSolver::nDOF() const { return state_->qfld->nDOF(); }

} // namespace VARN
