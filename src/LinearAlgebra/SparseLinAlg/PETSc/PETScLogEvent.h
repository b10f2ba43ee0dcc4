// SLA::PETScLogEvent: a PETSc log event of our own, begun for the guard's life, so that a
// phase shows in PETSc's log (-log_view, PetscLogEventGetPerfInfo) beside PETSc's own
// ordering, factorisation and solve events.
//
// Contract: PETSc must be running. The name is registered at the first guard of that
// name (registering it again returns the same event). A failing registration or begin
// raises PETScSolverException; the end, in the destructor, never raises. Without a
// running log (no -log_view, no PetscLogDefaultBegin) begin and end do nothing. One thread.
#ifndef VARN_SLA_PETSCLOGEVENT_H
#define VARN_SLA_PETSCLOGEVENT_H

#include <petsclog.h>
#include <petscmat.h>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{
namespace SLA
{

class PETScLogEvent
{
public:
  explicit PETScLogEvent(const char* name)
  {
    VARN_PETSC_CHECK(PetscLogEventRegister(name, MAT_CLASSID, &event_));
    VARN_PETSC_CHECK(PetscLogEventBegin(event_, 0, 0, 0, 0));
  }
  PETScLogEvent(const PETScLogEvent&) = delete;
  PETScLogEvent& operator=(const PETScLogEvent&) = delete;
  ~PETScLogEvent() { PetscLogEventEnd(event_, 0, 0, 0, 0); }

private:
  PetscLogEvent event_ = 0;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_PETSCLOGEVENT_H
