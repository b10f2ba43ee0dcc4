// The solver's three parameter sets and their checks, and the read of a flight condition.
#include "UserInterfaces/LIPSolver.h"

#include "UserInterfaces/LIPCoefficients.h"

#include <cmath>
#include <limits>
#include <vector>

#include "Python/InputException.h"
#include "Python/PyDict_impl.h"
#include "pde/BCParameters.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "tools/Real.h"
#include "tools/stringify.h"

namespace VARN
{

namespace
{

typedef BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>> LIPBCParams;

// Checks one descriptor on d, removes its key and collects it.
template <class Param>
void checkAndCollect(PyDict& d, const ParameterType<Param>& param, std::vector<const ParameterBase*>& all)
{
  all.push_back(d.checkInputs(param));
}

// The same for a number that must be finite: a NaN passes every range check, so it is
// refused here with the range exception the check gives a number outside the range (the
// ranges of these descriptors are finite, so infinite values are outside them). Returns
// the value checked (NaN when the key is missing and the descriptor has a default).
double checkAndCollectFinite(PyDict& d, const ParameterNumeric<double>& param, std::vector<const ParameterBase*>& all)
{
  double value = std::numeric_limits<double>::quiet_NaN();
  if (d.has_key(param.name))
  {
    value = d.get(param);
    if (std::isnan(value))
      VARN_THROW(NumericOutOfRangeException(param.name, d.parent(), stringify(value), stringify(param.min.value),
                                            param.min.isSet, stringify(param.max.value), param.max.isSet, param.help));
  }
  checkAndCollect(d, param, all);
  return value;
}

} // namespace

const LIPSolver::TetGenQualityParams LIPSolver::TetGenQualityParams::params;
const LIPSolver::LIPCaseParams LIPSolver::LIPCaseParams::params;
const LIPSolver::FlightConditionParams LIPSolver::FlightConditionParams::params;

LIPSolver::LIPCaseParams::LIPCaseParams()
  : BCDict("BCDict", NoDefault, LIPBCParams::checkInputs, "Boundary Condition Definitions Dictionary")
{
}

void LIPSolver::TetGenQualityParams::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> all;
  checkAndCollect(d, params.Quality_Rad_Edge, all);
  checkAndCollect(d, params.Quality_Angle, all);
  d.checkUnknownInputs(all);
}

void LIPSolver::LIPCaseParams::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> all;
  LIPReference reference;
  reference.Sref = checkAndCollectFinite(d, params.Sref, all);
  reference.Cref = checkAndCollectFinite(d, params.Cref, all);
  reference.Bref = checkAndCollectFinite(d, params.Bref, all);
  checkAndCollectFinite(d, params.Xref, all);
  checkAndCollectFinite(d, params.Yref, all);
  checkAndCollectFinite(d, params.Zref, all);
  checkAndCollect(d, params.BCDict, all);
  checkAndCollect(d, params.SurfaceMesher, all);
  checkAndCollect(d, params.VolumeMesher, all);
  d.checkUnknownInputs(all);
  LIPCoefficients::checkReference(reference);
}

void LIPSolver::FlightConditionParams::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> all;
  checkAndCollectFinite(d, params.alpha, all);
  checkAndCollectFinite(d, params.beta, all);
  checkAndCollectFinite(d, params.rollRate, all);
  checkAndCollectFinite(d, params.pitchRate, all);
  checkAndCollectFinite(d, params.yawRate, all);
  d.checkUnknownInputs(all);
}

LIPFlightCondition LIPSolver::readFlightCondition(const PyDict& d)
{
  FlightConditionParams::checkInputs(d);
  const FlightConditionParams& p = FlightConditionParams::params;
  LIPFlightCondition fc;
  fc.alpha = d.get(p.alpha);
  fc.beta = d.get(p.beta);
  fc.rollRate = d.get(p.rollRate);
  fc.pitchRate = d.get(p.pitchRate);
  fc.yawRate = d.get(p.yawRate);
  return fc;
}

} // namespace VARN
