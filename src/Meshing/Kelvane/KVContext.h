// Kelvane::KVContext: the wrapper of a kernel context handle, owning or borrowed.
//
// Contract: a wrapper built from a handle, and every copy, borrows the context and never
// closes it; only the CreateContext constructor opens a context, and that wrapper closes
// it when destroyed. A failed close cannot leave a destructor: its status is reported on
// standard error in the framed error report and the program carries on. Kernel failures
// elsewhere raise KelvaneException. Not thread safe; used on the host's thread.
#ifndef VARN_MESHING_KELVANE_KVCONTEXT_H
#define VARN_MESHING_KELVANE_KVCONTEXT_H

#include <vector>

#include "kelvane/kelvane.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVBody;

// Tag that selects the context-opening constructor.
struct CreateContext
{
};

class KVContext
{
public:
  // The context of any kernel object, borrowed.
  explicit KVContext(kvo object);
  // Opens a new context, owned by this wrapper, with the given kernel output level.
  KVContext(const CreateContext&, int outLevel);
  // A borrowed wrapper of the same context, whatever the source's ownership.
  KVContext(const KVContext& other) : context_(other.context_), borrowed_(true) {}
  KVContext& operator=(const KVContext&) = delete;
  ~KVContext();

  // Hands the context handle to the kernel's delete call: the kernel lets go of the
  // context's loose geometry and topology. The wrapper is unchanged.
  void cleanup();

  // A primitive solid of the kernel's solid type (box, sphere, cone, cylinder, torus) from
  // its data values (6, 4, 7, 7, 8 of them), left in the context. A wrong count fails
  // "data.size() == N"; another type raises "Unknown Solid body type: %d".
  KVBody<3> makeSolidBody(int type, const std::vector<double>& data) const;

  kvo context() const { return context_; }
  bool borrowed() const { return borrowed_; }

protected:
  kvo context_;
  bool borrowed_;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVCONTEXT_H
