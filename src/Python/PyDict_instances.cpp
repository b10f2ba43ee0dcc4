// PyDict::get and PyDict::checkInputs for the descriptor kinds of this folder.
#include "Python/PyDict_impl.h"

namespace VARN
{

#define VARN_PYDICT_INSTANTIATE(PARAM)                                              \
  template PARAM::ExtractType PyDict::get<PARAM>(const ParameterType<PARAM>&) const; \
  template const ParameterBase* PyDict::checkInputs<PARAM>(const ParameterType<PARAM>&)

VARN_PYDICT_INSTANTIATE(ParameterBool);
VARN_PYDICT_INSTANTIATE(ParameterDict);
VARN_PYDICT_INSTANTIATE(ParameterString);
VARN_PYDICT_INSTANTIATE(ParameterFileName);
VARN_PYDICT_INSTANTIATE(ParameterNumeric<double>);
VARN_PYDICT_INSTANTIATE(ParameterNumeric<int>);
VARN_PYDICT_INSTANTIATE(ParameterNumericList<double>);
VARN_PYDICT_INSTANTIATE(ParameterNumericList<int>);

#undef VARN_PYDICT_INSTANTIATE

} // namespace VARN
