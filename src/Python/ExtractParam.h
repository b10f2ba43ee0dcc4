// Typed reading of one descriptor's value out of a raw dictionary: conversion, range,
// choice and file checks. Dictionary-valued options and choice lists are in PyDict_impl.h.
#ifndef VARN_PYTHON_EXTRACTPARAM_H
#define VARN_PYTHON_EXTRACTPARAM_H

#include <string>
#include <vector>

#include "Python/Parameter.h"
#include "Python/PyDict.h"

namespace VARN
{

// extract: the value under the descriptor's name (the key must be present).
// checkInputs: validates the descriptor's value in a dictionary; throws on any fault.
// Defined in ExtractParam.cpp for the flags, texts, file names, int and double numbers
// and number lists, and dictionaries; PyDict_impl.h adds the choice lists.
template <class ExtractType, class Param>
struct ExtractParam
{
  static ExtractType extract(const Param& param, const boost::python::dict& d, const std::string& parent);
  static void checkInputs(const Param& param, PyDict& d);
};

} // namespace VARN

#endif // VARN_PYTHON_EXTRACTPARAM_H
