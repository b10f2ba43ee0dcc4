// BSplineSurfaceServices: the installed table of the B-spline layer's surface operations.
#include "rq/curves/BSplineSurfaceServices.h"

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

std::atomic<BSplineSurfaceServices const*> installed{nullptr};

} // namespace

void BSplineSurfaceServices::Install(BSplineSurfaceServices const* services)
{
  installed.store(services, std::memory_order_release);
}

BSplineSurfaceServices const* BSplineSurfaceServices::Inquire()
{
  return installed.load(std::memory_order_acquire);
}

Error BSplineSurfaceServices::Report_Missing(char const* operation)
{
  ErrorLogger::LogError(
      CharString::Sprintf("%s:  B-spline services are not installed!\n", operation));
  return Error::Missing_callback;
}

} // namespace RQ
