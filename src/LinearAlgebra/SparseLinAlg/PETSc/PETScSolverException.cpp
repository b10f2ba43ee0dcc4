// The PETSc error exception and the per-thread keeping of exceptions raised in callbacks.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

#include <exception>
#include <string>

namespace VARN
{
namespace SLA
{

PETScSolverException::PETScSolverException(int code)
{
  message_ += "PETSc Error\n";
  const char* text = nullptr;
  PetscErrorMessage(code, &text, nullptr);
  message_ += text != nullptr ? text : "No PETSc error message available";
}

PETScSolverException::~PETScSolverException() noexcept = default;

namespace
{
// A plain pointer, made only while a failure is kept: a thread-local with a destructor
// would keep a shared library that holds this code mapped after it is unloaded.
thread_local std::exception_ptr* keptFailure = nullptr;
}

PetscErrorCode keepCallbackFailure() noexcept
{
  try
  {
    if (keptFailure == nullptr)
      keptFailure = new std::exception_ptr(std::current_exception());
    else
      *keptFailure = std::current_exception();
  }
  catch (...)
  {
  }

  // The message goes to PETSc's error handler, which prints it with PETSc's trace.
  const char* text = "an exception of unknown type";
  std::string message;
  try
  {
    try
    {
      throw;
    }
    catch (const VARNException& e)
    {
      message = e.message();
      text = message.c_str();
    }
    catch (const std::exception& e)
    {
      text = e.what();
    }
    catch (...)
    {
    }
  }
  catch (...)
  {
  }
  SETERRQ(PETSC_COMM_SELF, PETSC_ERR_LIB, "%s", text);
}

void rethrowCallbackFailure()
{
  if (keptFailure == nullptr)
    return;
  const std::exception_ptr failure = *keptFailure;
  delete keptFailure;
  keptFailure = nullptr;
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace SLA
} // namespace VARN
