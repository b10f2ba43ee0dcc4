// The failures of the formatted input-output run time: one class per condition that a
// caller may want to tell apart.
//
//  - EndOfFile: a read found no further line (the end condition). Readers that expect
//    the end of their data catch it; elsewhere it ends the run like any other error.
//  - InputError: a value of a list-directed read is not of the form its target needs.
//  - FileError: a file could not be opened, or a unit was used against its mode.
//  - FormatError: a format text cannot be parsed, or an item does not suit its edit
//    descriptor.
// Every message names the file (or text) and, for reads, the line.
#ifndef FORTRAN_RT_RUNTIMEERRORS_H
#define FORTRAN_RT_RUNTIMEERRORS_H

#include <stdexcept>
#include <string>

namespace fortran_rt
{

class RuntimeError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class EndOfFile : public RuntimeError
{
public:
  using RuntimeError::RuntimeError;
};

class InputError : public RuntimeError
{
public:
  using RuntimeError::RuntimeError;
};

class FileError : public RuntimeError
{
public:
  using RuntimeError::RuntimeError;
};

class FormatError : public RuntimeError
{
public:
  using RuntimeError::RuntimeError;
};

} // namespace fortran_rt

#endif
