// PyDict::get and PyDict::checkInputs for the descriptor kinds of this folder.
#include "Python/PyDict_impl.h"

namespace VARN
{

template bool PyDict::get(const ParameterType<ParameterBool>&) const;
template PyDict PyDict::get(const ParameterType<ParameterDict>&) const;
template std::string PyDict::get(const ParameterType<ParameterString>&) const;
template std::string PyDict::get(const ParameterType<ParameterFileName>&) const;
template double PyDict::get(const ParameterType<ParameterNumeric<double>>&) const;
template int PyDict::get(const ParameterType<ParameterNumeric<int>>&) const;
template std::vector<double> PyDict::get(const ParameterType<ParameterNumericList<double>>&) const;
template std::vector<int> PyDict::get(const ParameterType<ParameterNumericList<int>>&) const;

template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterBool>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterDict>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterString>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterFileName>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterNumeric<double>>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterNumeric<int>>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterNumericList<double>>&);
template const ParameterBase* PyDict::checkInputs(const ParameterType<ParameterNumericList<int>>&);

} // namespace VARN
