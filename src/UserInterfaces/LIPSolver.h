// LIPSolver: the potential-flow solver of one geometry, and the three parameter sets it
// reads its options from: the case dictionary a solver is built from
// (LIPSolver::LIPCaseParams), the "TetGen" volume-mesher choice
// (LIPSolver::TetGenQualityParams) and the flight condition of a solve
// (LIPSolver::FlightConditionParams).
//
// Contract:
//  - Each parameter set has one static instance `params`, built when the library is
//    loaded and read-only afterwards.
//  - The checkInputs functions work on their own (shallow) copy of the dictionary: they
//    check every key of the set in declaration order (type, range, option choice and the
//    choice's sub-dictionary), remove it, and then reject any key left over. They raise
//    the dictionary exceptions: NoDefaultException for a missing required key,
//    NumericOutOfRangeException for a value outside the inclusive bounds (the reference
//    values and the flight condition must be finite: a NaN or an infinite value is
//    outside; "Sref", "Cref" and "Bref" must be positive normal numbers),
//    RuntimeException for reference values whose products overflow or vanish
//    (LIPCoefficients::checkReference),
//    OptionException for a choice that is not listed, UnknownInputsException for an
//    extra key, and the boundary-condition checks' exceptions for a bad "BCDict" entry.
//  - readFlightCondition checks a copy of the flight-condition dictionary first and only
//    then reads the five values (with their defaults) from the caller's dictionary.
//  - Angles are in degrees; rates are non-dimensional. Single-threaded.
//
// The solver (LIPSolver.cpp):
//  - A constructor returns a complete solver: grid, potential and multiplier fields,
//    equation set and the PETSc solver with the Jacobian assembled and its exact LU
//    factorisation made (MUMPS where PETSc has it, else PETSc's own LU; both under the
//    METIS nested-dissection ordering, "Ordering" "METIS"). Every failure
//    (case check, group numbering, mesh, set-up, PETSc) is an exception that leaves the
//    constructor.
//  - The solver built from bodies borrows their kernel context and owns the model
//    wrapper, the tessellation and the fields; it shares the grid. The solver built from
//    a grid only shares it.
//  - The solver built with a far-field box meshes the box less the solids and the wake
//    sheets trimmed to it; its box faces are "Inflow" (the box's first face) and
//    "Outflow" (the others), which "BCDict" must name. "Wake" is added to the caller's
//    solid edges that a wake leaves. Each Trefftz edge is one far-field frame.
//  - solve() checks the flight condition before it changes anything (its rates against
//    the reference values too, LIPCoefficients::checkRotation), then makes one
//    linear solve from the zero state (one application of the factor) and returns a new
//    dictionary of the sixteen coefficients (LIPCoefficients.h). The right-hand side, the
//    residual at the zero state, is affine in the free stream and the rotation: the first
//    solve assembles it once with its six derivatives, every solve evaluates it from
//    those. The first solve also makes the force faces' quadrature of the surface
//    integrals (LIPSurfaceIntegrals.h), kept for the solver's life; the Trefftz-plane
//    integrals are one walk of the frames. A right-hand side or a solution that is not
//    finite is refused (RuntimeException " LIPSolver::solve: the residual of alpha = ...
//    is not finite!", "the solution of ..."), the coefficients left as they were. PETSc
//    must be running. Not thread-safe.
//  - stabilityDerivatives(result) follows a solve on the same solver and changes nothing
//    in it: at the last solve's flight condition and solution it writes the 46
//    derivative coefficients into result (LIPCoefficients.h; same-named entries
//    replaced, others kept), from one six-derivative evaluation of the surface integrals,
//    the solves' six-derivative residual at the zero state, and six transposed solves,
//    one application of the set-up's factor to all six, then a line per solve on
//    standard output ("Solving Fx adjoint : PETSc 1, " and its true residual, .. to Mz).
//    The derivatives are those of solve(): the system it solves has the set-up's matrix,
//    whose wake-cut and trailing-edge rows keep the set-up's free stream (1, 0, 0).
//    Failures of the integrals, solves and residual propagate; result is then untouched.
#ifndef VARN_USERINTERFACES_LIPSOLVER_H
#define VARN_USERINTERFACES_LIPSOLVER_H

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Meshing/KVTess/KVTessModelParams.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "Field/Field.h"
#include "Field/XField3D_Wake.h"
#include "Meshing/Kelvane/KVBody.h"

namespace VARN
{
namespace Kelvane
{
class KVTessModel;
}

// The flight condition of one solve: flow angles in degrees, non-dimensional rates.
struct LIPFlightCondition
{
  double alpha = 0;
  double beta = 0;
  double rollRate = 0;
  double pitchRate = 0;
  double yawRate = 0;
};

// The sizes of a solver's linear system (LIPSolver::systemFigures).
struct LIPSystemFigures
{
  int nDOF = 0;
  double nonZeros = 0;
  double factorNonZeros = 0;
  double factorBytes = 0;
  std::string solverType;
};

class LIPSolver
{
public:
  // The bounds of the numbers that must be finite, and of those that must also be positive.
  static constexpr double largest = std::numeric_limits<double>::max();
  static constexpr double smallestPositive = std::numeric_limits<double>::min();

  struct TetGenQualityParams
  {
    const ParameterNumeric<double> Quality_Rad_Edge{"Quality_Rad_Edge", 1.5, 1.0, NoLimit,
                                                    "Maximum radius-edge ratio"};
    const ParameterNumeric<double> Quality_Angle{"Quality_Angle", 0.0, 0.0, 45.0,
                                                 "Minimum dihedral angle (in degrees)"};

    // d: the "TetGen" sub-dictionary without its "Name".
    static void checkInputs(PyDict d);
    static const TetGenQualityParams params;
  };

  struct LIPCaseParams
  {
    struct VolumeMesherOptions
    {
      const ParameterString Name{"Name", "TetGen", "Volume Mesh Generator Name"};
      const ParameterString& keyParam = Name;
      const DictOption TetGen{"TetGen", TetGenQualityParams::checkInputs};
      // The AFLR3 mesher takes its options elsewhere: any entries are accepted here.
      const DictOption AFLR3{"AFLR3", LIPCaseParams::acceptAnyInputs};
      const std::vector<DictOption> options{TetGen, AFLR3};
    };

    const ParameterOption<Kelvane::KVTessModelParams::SurfaceMesherOptions> SurfaceMesher{
      "SurfaceMesher", "Kelvane", "Surface mesh generator"};
    // The coefficients divide by the reference values: they are positive normal numbers.
    const ParameterNumeric<double> Sref{"Sref", NoDefault, smallestPositive, largest, "Reference Area"};
    const ParameterNumeric<double> Cref{"Cref", NoDefault, smallestPositive, largest, "Reference Chord"};
    const ParameterNumeric<double> Bref{"Bref", NoDefault, smallestPositive, largest, "Reference Span"};
    const ParameterNumeric<double> Xref{"Xref", NoDefault, -largest, largest, "Moment Reference x-location"};
    const ParameterNumeric<double> Yref{"Yref", NoDefault, -largest, largest, "Moment Reference y-location"};
    const ParameterNumeric<double> Zref{"Zref", NoDefault, -largest, largest, "Moment Reference z-location"};
    const ParameterDict BCDict;
    const ParameterOption<VolumeMesherOptions> VolumeMesher{"VolumeMesher", "TetGen", "Volume mesh generator"};

    LIPCaseParams();

    static void checkInputs(PyDict d);
    static const LIPCaseParams params;

  private:
    static void acceptAnyInputs(PyDict) {}
  };

  struct FlightConditionParams
  {
    const ParameterNumeric<double> alpha{"alpha", NoDefault, -180.0, 180.0, "Angle of Attack"};
    const ParameterNumeric<double> beta{"beta", 0.0, -180.0, 180.0, "Sideslip Angle"};
    const ParameterNumeric<double> rollRate{"rollRate", 0.0, -largest, largest, "Roll rate"};
    const ParameterNumeric<double> pitchRate{"pitchRate", 0.0, -largest, largest, "Pitch rate"};
    const ParameterNumeric<double> yawRate{"yawRate", 0.0, -largest, largest, "Yaw rate"};

    static void checkInputs(PyDict d);
    static const FlightConditionParams params;
  };

  // The checked flight condition of a dictionary (see the contract above).
  static LIPFlightCondition readFlightCondition(const PyDict& d);

  LIPSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const PyDict& caseDict);
  // The flow domain is the box (corner x, y, z, then the extents) less the solids of
  // bodies, with their wake sheets trimmed to it (Kelvane::WakedFarFieldBox). A wake sheet
  // must end on the box's downstream face: one that leaves it through another face raises
  // RuntimeException naming that face (Kelvane::checkWakesEndDownstream).
  LIPSolver(const std::vector<Kelvane::KVBody<3>>& bodies, const std::vector<double>& box, const PyDict& caseDict);
  LIPSolver(const std::shared_ptr<XField3D_Wake>& xfld, const std::map<std::string, std::vector<int>>& BCBoundaryGroups,
            const std::vector<int>& wakeGroups, const std::vector<int>& TrefftzGroups, const PyDict& caseDict);
  LIPSolver(const LIPSolver&) = delete;
  LIPSolver& operator=(const LIPSolver&) = delete;
  ~LIPSolver();

  PyDict solve(const PyDict& flightCondition);
  // The 46 derivative coefficients of the last solve into result (see the contract).
  void stabilityDerivatives(PyDict& result);
  // The solution file of the last solve (output_Tecplot_LIP with the solve's free stream
  // and rotation), opened relative to the working directory.
  void outputTecplot(const std::string& file) const;

  // Read-only views for callers that inspect a solve.
  const XField3D_Wake& grid() const;
  const Field<PhysD3, TopoD3, double>& solution() const;
  const std::vector<int>& forceGroups() const;
  const std::vector<int>& TrefftzGroups() const;
  const LIPFlightCondition& flightCondition() const;
  int nDOF() const;
  // The linear system's sizes: DOFs, the matrix's and the factor's stored entries, the
  // factor's memory (bytes) and the factorisation's solver ("mumps", "petsc").
  LIPSystemFigures systemFigures() const;
  // The tessellated model of the solver's bodies; only a solver built from bodies has one
  // (an AssertionException otherwise).
  const Kelvane::KVTessModel& tessModel() const;

  struct State;

private:
  void initSolver(const PyDict& caseDict);
  std::unique_ptr<State> state_;
};

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPSOLVER_H
