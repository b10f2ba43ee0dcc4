// The tessellated model's parameter set and the check of the kernel tessellator's keys.
#include "Meshing/KVTess/KVTessModelParams.h"

#include <vector>

#include "Python/PyDict_impl.h"

namespace VARN
{
namespace Kelvane
{

const KVTessModelParams KVTessModelParams::params;

void KVTessModelParams::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  ExtractParam<std::vector<double>, ParameterNumericList<double>>::checkInputs(params.Tess_Params, d);
  if (d.has_key(params.Tess_Params.name))
    d[params.Tess_Params.name].del();
  allParams.push_back(&params.Tess_Params);
  d.checkUnknownInputs(allParams);
}

} // namespace Kelvane
} // namespace VARN
