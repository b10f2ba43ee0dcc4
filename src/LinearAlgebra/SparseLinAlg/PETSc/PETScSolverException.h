// SLA::PETScSolverException: the one exception of a failed PETSc call, carrying PETSc's
// text of the error code; the check of every PETSc call's code; and the guard that keeps
// an exception raised inside a routine PETSc calls back from crossing PETSc's C frames.
//
// Contract:
// - VARN_PETSC_CHECK(call) runs one PETSc call. When a guarded callback failed during the
//   call, that callback's own exception is raised again here, unchanged; otherwise a
//   non-zero code raises PETScSolverException. Nothing is raised for code 0.
// - guardCallback(f) runs f for PETSc and never lets an exception out: it keeps the
//   exception for the calling thread and returns a PETSc error code (PETSC_ERR_LIB, with
//   the exception's message handed to PETSc's error handler), so that PETSc unwinds
//   through its own error path. The kept exception waits, per thread, for the next check.
// - PETSc calls back on the thread that called it; nothing here takes a lock.
#ifndef VARN_SLA_PETSCSOLVEREXCEPTION_H
#define VARN_SLA_PETSCSOLVEREXCEPTION_H

#include <petscsys.h>

#include "tools/VARNException.h"

namespace VARN
{
namespace SLA
{

class PETScSolverException : public VARNException
{
public:
  // "PETSc Error", a line break and PETSc's text of the code ("No PETSc error message
  // available" when PETSc has none).
  explicit PETScSolverException(int code);
  PETScSolverException(const PETScSolverException&) = default;
  ~PETScSolverException() noexcept override;
};

// Called in a catch block of a routine that PETSc calls back: keeps the exception being
// handled for this thread and returns the error code that reports it to PETSc.
PetscErrorCode keepCallbackFailure() noexcept;

// Raises, and forgets, the exception a callback kept on this thread; nothing if none.
void rethrowCallbackFailure();

// Runs f() for PETSc: 0 when it returns, the code of keepCallbackFailure when it raises.
template<class F>
PetscErrorCode guardCallback(F&& f) noexcept
{
  try
  {
    f();
    return 0;
  }
  catch (...)
  {
    return keepCallbackFailure();
  }
}

} // namespace SLA
} // namespace VARN

// A macro rather than a function so that the raise records the location of the call.
#define VARN_PETSC_CHECK(call)                                             \
  do {                                                                     \
    const PetscErrorCode varnPetscCode_ = (call);                          \
    ::VARN::SLA::rethrowCallbackFailure();                                 \
    if (varnPetscCode_ != 0)                                               \
      VARN_THROW(::VARN::SLA::PETScSolverException(varnPetscCode_));       \
  } while (0)

#endif // VARN_SLA_PETSCSOLVEREXCEPTION_H
