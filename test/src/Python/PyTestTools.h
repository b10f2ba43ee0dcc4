// Helpers of the dictionary tests: raw Python values, pending Python errors, identity.
#ifndef VARN_TEST_PYTHON_PYTESTTOOLS_H
#define VARN_TEST_PYTHON_PYTESTTOOLS_H

#include <string>

#include <boost/python.hpp>

#include "Python/PyDict.h"

namespace VARN
{
namespace test
{

// Stores under key the value of a Python expression (test set-up only).
inline void setPython(PyDict& dict, const std::string& key, const std::string& expression)
{
  PyInterpreterLock lock;
  namespace bp = boost::python;
  bp::object globals = bp::import("__main__").attr("__dict__");
  bp::object value = bp::eval(bp::str(expression), globals);
  bp::object target = static_cast<const bp::dict&>(dict);
  target[key] = value;
}

// True when a Python error of the given type is pending; clears it.
inline bool takePythonError(PyObject* type)
{
  PyInterpreterLock lock;
  const bool matches = PyErr_Occurred() != nullptr && PyErr_ExceptionMatches(type);
  PyErr_Clear();
  return matches;
}

// True when both keys hold the same Python object.
inline bool sameObject(PyDict& a, const std::string& keyA, PyDict& b, const std::string& keyB)
{
  PyInterpreterLock lock;
  return a[keyA].value().ptr() == b[keyB].value().ptr();
}

} // namespace test
} // namespace VARN

#endif // VARN_TEST_PYTHON_PYTESTTOOLS_H
