// Kelvane::KVTessModelParams: the options of the tessellated model: the surface mesher
// choice "SurfaceMesher" (its "Name" and the chosen mesher's own keys) and the kernel
// tessellator's "Tess_Params".
//
// Contract: one static instance `params`, built when the program is loaded and read-only
// afterwards. checkInputs works on its own copy of the "Kelvane" sub-dictionary (without
// "Name"): it raises the dictionary exceptions of the typed read of "Tess_Params" and
// UnknownInputsException for any other key. The "AFLR4" sub-dictionary is checked by
// AFLR4Params::checkInputs.
#ifndef VARN_MESHING_KVTESS_KVTESSMODELPARAMS_H
#define VARN_MESHING_KVTESS_KVTESSMODELPARAMS_H

#include <vector>

#include "Meshing/KVTess/AFLR4Params.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"

namespace VARN
{
namespace Kelvane
{

struct KVTessModelParams
{
  struct SurfaceMesherOptions
  {
    const ParameterString Name{"Name", "Kelvane", "Surface Mesh Generator Name"};
    const ParameterString& keyParam = Name;
    const DictOption Kelvane{"Kelvane", KVTessModelParams::checkInputs};
    const DictOption AFLR4{"AFLR4", AFLR4Params::checkInputs};
    const std::vector<DictOption> options{Kelvane, AFLR4};
  };

  const ParameterOption<SurfaceMesherOptions> SurfaceMesher{"SurfaceMesher", "Kelvane", "Surface mesh generator"};
  // [L, S, A]: L and S fractions of the model size, A in degrees; 0 is no limit.
  const ParameterNumericList<double> Tess_Params{"Tess_Params", {0.025, 0.001, 15.0}, 0.0, NoLimit,
                                                 "[Maximum edge length, Max sag, Max angle]"};

  static void checkInputs(PyDict d);
  static const KVTessModelParams params;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KVTESS_KVTESSMODELPARAMS_H
