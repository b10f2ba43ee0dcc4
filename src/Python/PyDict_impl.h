// Typed reading and checking of descriptors in parameter dictionaries: PyDict::get,
// PyDict::checkInputs, and the extraction of choice lists and dictionary-valued options.
// Include it where get or checkInputs is instantiated for a module's own option list.
#ifndef VARN_PYTHON_PYDICT_IMPL_H
#define VARN_PYTHON_PYDICT_IMPL_H

#include <string>
#include <type_traits>

#include "Python/ExtractParam.h"
#include "Python/InputException.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"

namespace VARN
{

template <class Param>
typename Param::ExtractType PyDict::get(const ParameterType<Param>& descriptor) const
{
  typedef typename Param::ExtractType ExtractType;
  const Param& param = static_cast<const Param&>(descriptor);
  PyInterpreterLock lock;
  if (has_key(param.name))
  {
    if constexpr (std::is_same<ExtractType, DictKeyPair>::value)
      return ExtractParam<ExtractType, Param>::extract(param, *this);
    else
      return ExtractParam<ExtractType, Param>::extract(param, *dict_, parent_);
  }
  if (param.hasDefault)
  {
    if constexpr (std::is_same<ExtractType, DictKeyPair>::value)
      return DictKeyPair(PyDict(), param.defaultValue);
    else
      return ExtractType(param.defaultValue);
  }
  VARN_THROW(NoDefaultException(param.name, parent_, param.help));
}

template <class Param>
const ParameterBase* PyDict::checkInputs(const ParameterType<Param>& descriptor)
{
  const Param& param = static_cast<const Param&>(descriptor);
  ExtractParam<typename Param::ExtractType, Param>::checkInputs(param, *this);
  if (has_key(param.name))
    (*this)[param.name].del();
  return &param;
}

// A choice out of a list of names.
template <class OptionList>
struct ExtractParam<std::string, ParameterOption<OptionList>>
{
  static std::string extract(const ParameterOption<OptionList>& param, const boost::python::dict& d,
                             const std::string& parent)
  {
    const std::string value =
      ExtractParam<std::string, ParameterString>::extract(ParameterString(param.name, NoDefault, param.help), d,
                                                          parent);
    for (const std::string& option : param.options)
      if (option == value)
        return value;
    VARN_THROW(OptionException<std::string>(param.name, parent, value, param.options, param.help));
  }

  static void checkInputs(const ParameterOption<OptionList>& param, PyDict& d)
  {
    d.get(param);
  }
};

// A dictionary whose variant is chosen by the name under the list's keyParam.
template <class OptionList>
struct ExtractParam<DictKeyPair, ParameterOption<OptionList>>
{
  static DictKeyPair extract(const ParameterOption<OptionList>& param, const PyDict& d)
  {
    VARN_ASSERT(param.options.size() > 0);
    PyInterpreterLock lock;
    const ParameterDict dictParam(param.name, param.hasDefault, param.options[0].checkInputs, param.help);
    const PyDict sub = ExtractParam<PyDict, ParameterDict>::extract(dictParam, d, d.parent());
    const std::string variant = sub.get(param.keyParam);
    for (const DictOption& option : param.options)
      if (option == variant)
        return DictKeyPair(sub, variant);
    VARN_THROW(OptionException<DictOption>(param.name, d.parent(), DictOption(variant, nullptr), param.options,
                                           param.help));
  }

  static void checkInputs(const ParameterOption<OptionList>& param, PyDict& d)
  {
    DictKeyPair pair = d.get(param);
    const std::string variant = pair.get(param.keyParam);
    if (pair.has_key(param.keyParam.name))
      pair[param.keyParam.name].del();

    int checkCount = 0;
    for (const DictOption& option : param.options)
      if (option == variant)
      {
        option.checkInputs(pair);
        ++checkCount;
      }
    VARN_ASSERT_MSG(checkCount == 1, "Duplicate options detected");
  }
};

// PyDict::get and PyDict::checkInputs of the descriptor kinds of this folder are
// instantiated in PyDict_instances.cpp.

} // namespace VARN

#endif // VARN_PYTHON_PYDICT_IMPL_H
