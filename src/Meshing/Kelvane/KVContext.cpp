// Opening, borrowing, cleaning and closing kernel contexts.
#include "Meshing/Kelvane/KVContext.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

KVContext::KVContext(kvo object) : context_(nullptr), borrowed_(true)
{
  const int status = KV_getContext(object, &context_);
  checkStatus(status);
}

KVContext::KVContext(const CreateContext&, int outLevel) : context_(nullptr), borrowed_(false)
{
  const int status = KV_open(&context_);
  checkStatus(status);
  KV_setOutLevel(context_, outLevel);
}

KVContext::~KVContext()
{
  if (borrowed_)
    return;
  const int status = KV_close(context_);
  if (status >= 0)
    return;
  // An exception may not leave a destructor: report the status and carry on.
  try
  {
    KelvaneException report(status);
    report.during("While trying to close the context");
    report.what();
  }
  catch (...)
  {
  }
}

void KVContext::cleanup()
{
  const int status = KV_deleteObject(context_);
  checkStatus(status);
}

} // namespace Kelvane
} // namespace VARN
