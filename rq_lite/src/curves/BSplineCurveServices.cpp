// BSplineCurveServices: the installed table of B-spline layer operations.
#include "rq/curves/BSplineCurveServices.h"

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

std::atomic<BSplineCurveServices const*> installed{nullptr};

} // namespace

void BSplineCurveServices::Install(BSplineCurveServices const* services)
{
  installed.store(services, std::memory_order_release);
}

BSplineCurveServices const* BSplineCurveServices::Inquire()
{
  return installed.load(std::memory_order_acquire);
}

Error BSplineCurveServices::Report_Missing(char const* operation)
{
  ErrorLogger::LogError(
      CharString::Sprintf("%s:  B-spline services are not installed!\n", operation));
  return Error::Missing_callback;
}

} // namespace RQ
