// The one way the potential-flow module's C entry points turn an exception into a
// status: nothing thrown inside an entry point crosses the framework's C frame.
//
// Contract:
//  - lipCatchAll(entry, body) returns body()'s status; when body throws, the exception is
//    reported on standard output and ORVANT_EXCEPTION (-335) is returned:
//    a Python error is printed by the interpreter (and cleared), an exception of the
//    standard family writes its what() text without a line end (a framework exception
//    writes its framed report to standard error and has an empty what()), anything else
//    (an integer thrown by a mesher, for example) writes
//    " varnLIPAIM/<entry>: unknown exception caught!" and a line end.
//  - Standard output is flushed before the status is returned.
#ifndef USERINTERFACES_ORVANTAIM_LIPENTRYGUARD_H
#define USERINTERFACES_ORVANTAIM_LIPENTRYGUARD_H

#include <Python.h>

#include <boost/python/errors.hpp>

#include <cstdio>
#include <exception>

#include "Python/PyDict.h"
#include "orvant/orvantRecords.h"

namespace VARN
{

template <class Body>
int lipCatchAll(const char* entry, Body body)
{
  try
  {
    return body();
  }
  catch (const boost::python::error_already_set&)
  {
    PyInterpreterLock lock;
    PyErr_Print();
  }
  catch (const std::exception& e)
  {
    std::printf("%s", e.what());
  }
  catch (...)
  {
    std::printf(" varnLIPAIM/%s: unknown exception caught!\n", entry);
  }
  std::fflush(stdout);
  return ORVANT_EXCEPTION;
}

} // namespace VARN

#endif
