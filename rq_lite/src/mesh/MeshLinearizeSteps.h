// MeshLinearizeSteps: the linearisation that a mesh sheet and a mesh string share. A
// container of degree 2 or more is lowered in its compressed form: compressed first when it
// is not, the compressed form linearised, the box reset and a change announced, and
// expanded again when it was expanded on entry, so that it ends in the compression state
// it had. Internal to rq_mesh.
#ifndef RQ_MESH_SRC_MESHLINEARIZESTEPS_H
#define RQ_MESH_SRC_MESHLINEARIZESTEPS_H

#include "rq/base/Error.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// `Container` is MeshSheet or MeshString, `Form` its compressed form, `form` the inquiry of
// the cached form and `lower` the table call that linearises it. Answers 0 at once for a
// container of degree 1 or less and after a compression that made no form (nothing of the
// container could be compressed); otherwise the first failure of compression, lowering or
// expansion, then that of the change event, then `stillNonLinear` (logged as an error) with
// Invalid_topology when the degree is still above 1.
template<class Container, class Form>
Error Linearize_ThroughCompressedForm(Container* container, Form* (Container::*form)() const,
                                      Error (*lower)(Form*, bool), bool subdivide, char const* stillNonLinear)
{
  if (container->Inquire_Degree() <= 1)
    return Error::No_errors;
  bool const wasCompressed = container->Inquire_Compressed();
  if (!wasCompressed)
  {
    Error const compressed = container->Compress();
    if (compressed != Error::No_errors)
      return compressed;
  }
  Form* const compressedForm = (container->*form)();
  if (!compressedForm)
    return Error::No_errors;
  Error const lowered = lower(compressedForm, subdivide);
  if (lowered != Error::No_errors)
    return lowered;
  container->Reset_ExtentBox();
  Error const announced = ChangeEvent(container).Broadcast();
  // The container goes back to the state it had before a failing announcement is answered.
  if (!wasCompressed)
  {
    Error const expanded = container->Expand();
    if (expanded != Error::No_errors)
      return expanded;
  }
  if (announced != Error::No_errors)
    return announced;
  if (container->Inquire_Degree() > 1)
  {
    ErrorLogger::LogError(stillNonLinear);
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

} // namespace RQ

#endif
