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
template <class ExtractType, class Param>
struct ExtractParam;

#define VARN_EXTRACTPARAM_DECLARE(EXTRACTTYPE, PARAM)                                                   \
  template <>                                                                                          \
  struct ExtractParam<EXTRACTTYPE, PARAM>                                                              \
  {                                                                                                    \
    static EXTRACTTYPE extract(const PARAM& param, const boost::python::dict& d, const std::string& parent); \
    static void checkInputs(const PARAM& param, PyDict& d);                                            \
  }

VARN_EXTRACTPARAM_DECLARE(bool, ParameterBool);
VARN_EXTRACTPARAM_DECLARE(std::string, ParameterString);
VARN_EXTRACTPARAM_DECLARE(std::string, ParameterFileName);
VARN_EXTRACTPARAM_DECLARE(double, ParameterNumeric<double>);
VARN_EXTRACTPARAM_DECLARE(int, ParameterNumeric<int>);
VARN_EXTRACTPARAM_DECLARE(std::vector<double>, ParameterNumericList<double>);
VARN_EXTRACTPARAM_DECLARE(std::vector<int>, ParameterNumericList<int>);
VARN_EXTRACTPARAM_DECLARE(PyDict, ParameterDict);

#undef VARN_EXTRACTPARAM_DECLARE

} // namespace VARN

#endif // VARN_PYTHON_EXTRACTPARAM_H
