// Texts of Python objects for the dictionary code: str() of any object and the UTF-8
// bytes of a Python text. Callers hold the interpreter lock.
#ifndef VARN_PYTHON_PYOBJECTTEXT_H
#define VARN_PYTHON_PYOBJECTTEXT_H

#include <string>

#include <boost/python/object.hpp>

namespace VARN
{

// Python's str() of the object.
std::string pyStr(const boost::python::object& object);

// True when the object is a Python text (str or a subclass).
bool pyIsText(const boost::python::object& object);

// The UTF-8 bytes of a Python text.
std::string pyText(const boost::python::object& object);

} // namespace VARN

#endif // VARN_PYTHON_PYOBJECTTEXT_H
