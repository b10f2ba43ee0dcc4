// Conversion of dictionary values to flags, numbers, number lists, texts, nested
// dictionaries and file names, with their type, range and file checks.
#include "Python/ExtractParam.h"

#include <climits>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/python/dict.hpp>
#include <boost/python/extract.hpp>
#include <boost/python/str.hpp>

#include "Python/InputException.h"
#include "Python/PyObjectText.h"
#include "tools/stringify.h"

namespace bp = boost::python;

namespace VARN
{

namespace
{
// Reads the raw value under a descriptor's name as a C++ value, or throws an exception that says
// where in the input it stands. ExtractParam passes each call to the extractValue or checkValue
// overload picked by the descriptor's type. The extractValue overloads fetch the object with
// valueOf and convert it; a converter that returns false leads to refuse, while a failure inside
// Python's own conversion is passed on as the pending Python error. valueOf, refuse and the
// converters touch Python objects without locking, so their callers create the PyInterpreterLock
// first.
bp::object valueOf(const bp::dict& d, const std::string& name)
{
  // PyObject_GetItem gives a new reference, or null with a Python error such as KeyError already
  // set.
  PyObject* value = PyObject_GetItem(d.ptr(), bp::str(name).ptr());
  if (value == nullptr)
    bp::throw_error_already_set();
  // The handle takes over the new reference without adding one; wrapping it as borrowed would leak
  // a reference at each read.
  return bp::object(bp::handle<>(value));
}

// Callers rely on this not returning: after a failed conversion their number is still unset, and
// the next statement would read it.
[[noreturn]] void refuse(const std::string& name, const std::string& parent, const bp::object& value,
                         const std::string& type, const std::string& help)
{
  VARN_THROW(DictValueTypeException(name, parent, pyStr(value), type, help));
}

// Flags: None is false, an integer is its truth value. An integer beyond the range of
// a C long is not a flag.
bool toFlag(const bp::object& value, bool& flag)
{
  if (value.is_none())
  {
    flag = false;
    return true;
  }
  // Python's bool is a subclass of int, so True and False pass this test; a real such as 1.0 or a
  // text does not.
  if (!PyLong_Check(value.ptr()))
    return false;
  int overflow = 0;
  const long integer = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
  // -1 is both a legal value and the error signal, so it counts as a failure only with an error
  // pending. Overflow also returns -1 but sets no error, hence the separate test below.
  if (integer == -1 && PyErr_Occurred())
    bp::throw_error_already_set();
  if (overflow != 0)
    return false;
  flag = integer != 0;
  return true;
}

// Integers (flags included); one that does not fit a 32-bit int is a Python overflow error.
bool toNumber(const bp::object& value, int& number)
{
  if (!PyLong_Check(value.ptr()))
    return false;
  int overflow = 0;
  const long integer = PyLong_AsLongAndOverflow(value.ptr(), &overflow);
  if (integer == -1 && PyErr_Occurred())
    bp::throw_error_already_set();
  // Where long has 64 bits, 2147483648 converts with overflow still 0, and the INT_MAX comparison
  // stops it from being narrowed to a wrong int. Where long has 32 bits, the overflow flag catches
  // it.
  if (overflow != 0 || integer < INT_MIN || integer > INT_MAX)
  {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C int");
    bp::throw_error_already_set();
  }
  number = static_cast<int>(integer);
  return true;
}

// Reals: integers, flags and reals; an integer too large for a double is a Python
// overflow error.
bool toNumber(const bp::object& value, double& number)
{
  if (PyLong_Check(value.ptr()))
    number = PyLong_AsDouble(value.ptr());
  else if (PyFloat_Check(value.ptr()))
    number = PyFloat_AsDouble(value.ptr());
  else
    return false;
  // One test serves both conversions above, since each returns -1.0 with an error pending on
  // failure; a genuine -1.0 passes.
  if (number == -1.0 && PyErr_Occurred())
    bp::throw_error_already_set();
  return true;
}

// Has no general body, so a new number type needs its own specialisation to build.
template <class T>
const char* typeText();
template <>
const char* typeText<double>() { return "double"; }
template <>
const char* typeText<int>() { return "int"; }

// A value not a number lies outside every bound (it compares false with both).
template <class T>
bool outside(const T& value, const ParameterBound<T>& min, const ParameterBound<T>& max)
{
  if ((min.isSet || max.isSet) && value != value)
    return true;
  // Both bounds are inclusive: with a minimum of 0, the value 0 is accepted.
  return (min.isSet && value < min.value) || (max.isSet && value > max.value);
}

template <class T>
T extractNumber(const ParameterNumeric<T>& param, const bp::dict& d, const std::string& parent)
{
  // Declared before value and so destroyed after it: the object's reference is dropped while the
  // lock is still held, also when an exception leaves the function.
  PyInterpreterLock lock;
  const bp::object value = valueOf(d, param.name);
  T number;
  if (!toNumber(value, number))
    refuse(param.name, parent, value, typeText<T>(), param.help);
  // Both bounds are passed as text whether set or not; the isSet flags tell the message which of
  // them to print.
  if (outside(number, param.min, param.max))
    VARN_THROW(NumericOutOfRangeException(param.name, parent, stringify(number), stringify(param.min.value),
                                          param.min.isSet, stringify(param.max.value), param.max.isSet,
                                          param.help));
  return number;
}

template <class T>
std::vector<T> extractList(const ParameterNumericList<T>& param, const bp::dict& d, const std::string& parent)
{
  PyInterpreterLock lock;
  const bp::object value = valueOf(d, param.name);
  // A tuple or another sequence is refused, as is a single number; an empty list passes and gives
  // an empty vector.
  if (!PyList_Check(value.ptr()))
    refuse(param.name, parent, value, "list", param.help);

  std::vector<T> numbers(static_cast<std::size_t>(PyList_GET_SIZE(value.ptr())), T(0));
  // The size is read afresh at each turn, because PyList_GET_ITEM does no bounds check of its own.
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(value.ptr()); ++i)
  {
    // PyList_GET_ITEM lends the list's own reference. borrowed adds one for the handle to release;
    // without it the list's reference would be given away.
    const bp::object element(bp::handle<>(bp::borrowed(PyList_GET_ITEM(value.ptr(), i))));
    const int index = static_cast<int>(i);
    T number;
    // The index becomes part of the name, so a bad third element of X under parent A is reported
    // as A.X[2].
    if (!toNumber(element, number))
      refuse(VariablePath(param.name, index), parent, element, typeText<T>(), param.help);
    if (outside(number, param.min, param.max))
      VARN_THROW(NumericOutOfRangeException(index, param.name, parent, stringify(number),
                                            stringify(param.min.value), param.min.isSet,
                                            stringify(param.max.value), param.max.isSet, param.help));
    // True only if the list has grown since the vector was sized; the write below would otherwise
    // run past its end.
    if (static_cast<std::size_t>(i) >= numbers.size())
      numbers.resize(static_cast<std::size_t>(i) + 1, T(0));
    numbers[static_cast<std::size_t>(i)] = number;
  }
  return numbers;
}

std::string extractText(const std::string& name, const std::string& help, const bp::dict& d,
                        const std::string& parent)
{
  PyInterpreterLock lock;
  const bp::object value = valueOf(d, name);
  if (!pyIsText(value))
    refuse(name, parent, value, "string", help);
  return pyText(value);
}

// ---------------------------------------------------------------------------
// The value of each descriptor kind, and its check: every kind but the dictionaries and the
// file names is checked by reading it.
template <class Param>
void checkValue(const Param& param, PyDict& d)
{
  d.get(param);
}

bool extractValue(const ParameterBool& param, const bp::dict& d, const std::string& parent)
{
  PyInterpreterLock lock;
  const bp::object value = valueOf(d, param.name);
  bool flag = false;
  if (!toFlag(value, flag))
    refuse(param.name, parent, value, "bool", param.help);
  return flag;
}

std::string extractValue(const ParameterString& param, const bp::dict& d, const std::string& parent)
{
  return extractText(param.name, param.help, d, parent);
}

template <class T>
T extractValue(const ParameterNumeric<T>& param, const bp::dict& d, const std::string& parent)
{
  return extractNumber(param, d, parent);
}

template <class T>
std::vector<T> extractValue(const ParameterNumericList<T>& param, const bp::dict& d, const std::string& parent)
{
  return extractList(param, d, parent);
}

// ---------------------------------------------------------------------------
PyDict extractValue(const ParameterDict& param, const bp::dict& d, const std::string& parent)
{
  PyInterpreterLock lock;
  const bp::object value = valueOf(d, param.name);
  if (!PyDict_Check(value.ptr()))
    refuse(param.name, parent, value, "dict", param.help);
  // The nested dictionary is given its parent's path and its own name, the two parts from which
  // messages build a key path.
  return PyDict(bp::extract<bp::dict>(value)(), parent, param.name);
}

// As a non-template with the same signature, this overload is preferred to the generic checkValue.
// Reading settles that the value is a dictionary; the descriptor then checks what it holds.
void checkValue(const ParameterDict& param, PyDict& d)
{
  const PyDict sub = d.get(param);
  param.checkInputs(sub);
}

// ---------------------------------------------------------------------------
std::string extractValue(const ParameterFileName& param, const bp::dict& d, const std::string& parent)
{
  return extractText(param.name, param.help, d, parent);
}

void checkValue(const ParameterFileName& param, PyDict& d)
{
  const std::string filename = d.get(param);
  // An empty name is accepted in every mode, with no look at the file system.
  if (filename.empty())
    return;

  namespace fs = boost::filesystem;
  const fs::path path(filename);
  bool usable = false;
  // The mode is compared whole, not bit by bit, so a combination such as in | out matches no
  // branch and ends in the developer exception.
  if (param.mode == std::ios_base::in)
    usable = fs::exists(path);
  else if (param.mode == std::ios_base::out || param.mode == std::ios_base::app)
  {
    // A bare name lives in the current directory.
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The file itself need not exist, but its directory must: results/run.dat needs results to be
    // there already. An existing directory of that name is refused.
    usable = !fs::is_directory(path) && fs::is_directory(directory);
  }
  else
    VARN_DEVELOPER_EXCEPTION("Unknown file mode = %d", static_cast<int>(param.mode));

  if (!usable)
    VARN_THROW(FileNameException(param.name, d.parent(), filename, static_cast<int>(param.mode), param.help));
}

} // namespace

// ---------------------------------------------------------------------------
template <class ExtractType, class Param>
ExtractType ExtractParam<ExtractType, Param>::extract(const Param& param, const bp::dict& d,
                                                      const std::string& parent)
{
  // Overload resolution on Param does the dispatch, and the result must convert to ExtractType. A
  // new descriptor kind therefore needs an extractValue overload, and a checkValue one if reading
  // alone does not check it.
  return extractValue(param, d, parent);
}

template <class ExtractType, class Param>
void ExtractParam<ExtractType, Param>::checkInputs(const Param& param, PyDict& d)
{
  checkValue(param, d);
}

// The members are defined in this source file, so other sources can link only against the pairs
// instantiated here.
template struct ExtractParam<bool, ParameterBool>;
template struct ExtractParam<std::string, ParameterString>;
template struct ExtractParam<std::string, ParameterFileName>;
template struct ExtractParam<double, ParameterNumeric<double>>;
template struct ExtractParam<int, ParameterNumeric<int>>;
template struct ExtractParam<std::vector<double>, ParameterNumericList<double>>;
template struct ExtractParam<std::vector<int>, ParameterNumericList<int>>;
template struct ExtractParam<PyDict, ParameterDict>;

} // namespace VARN
