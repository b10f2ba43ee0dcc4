// SurfaceVertexServices: the installed table of mesh-layer operations for surface
// vertices.
#include "rq/topology/SurfaceVertexServices.h"

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Publishes one table pointer for the whole process, null until Install is called. The release
// store paired with the acquire load lets a thread that sees the table also see its contents. The
// table is not copied, so it must outlive its use.
std::atomic<SurfaceVertexServices const*> installed{nullptr};

} // namespace

void SurfaceVertexServices::Install(SurfaceVertexServices const* services)
{
  installed.store(services, std::memory_order_release);
}

SurfaceVertexServices const* SurfaceVertexServices::Inquire()
{
  return installed.load(std::memory_order_acquire);
}

Error SurfaceVertexServices::Report_Missing(char const* operation)
{
  ErrorLogger::LogError(CharString::Sprintf("%s:  SurfaceVertex services are not installed!\n", operation));
  return Error::Missing_callback;
}

} // namespace RQ
