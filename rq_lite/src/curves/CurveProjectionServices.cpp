// CurveProjectionServices: the installed table of the surface layer's curve-to-curve
// distance operations.
#include "rq/curves/CurveProjectionServices.h"

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

std::atomic<CurveProjectionServices const*> installed{nullptr};

} // namespace

void CurveProjectionServices::Install(CurveProjectionServices const* services)
{
  installed.store(services, std::memory_order_release);
}

CurveProjectionServices const* CurveProjectionServices::Inquire()
{
  return installed.load(std::memory_order_acquire);
}

Error CurveProjectionServices::Report_Missing(char const* operation)
{
  ErrorLogger::LogError(
      CharString::Sprintf("%s:  Curve projection services are not installed!\n", operation));
  return Error::Missing_callback;
}

} // namespace RQ
