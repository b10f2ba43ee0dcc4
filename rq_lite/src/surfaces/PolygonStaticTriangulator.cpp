// PolygonStaticTriangulator: triangles as vertex indices.
#include "rq/surfaces/PolygonStaticTriangulator.h"

#include <cstdint>

namespace RQ
{

namespace
{

unsigned int IndexOf(void const* datum)
{
  return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(datum));
}

} // namespace

PolygonStaticTriangulator::~PolygonStaticTriangulator() = default;

bool PolygonStaticTriangulator::Save_Triangle(void const** previous, void const* tip, void const* next)
{
  output_->Append(IndexOf(*previous));
  output_->Append(IndexOf(tip));
  output_->Append(IndexOf(next));
  return true;
}

} // namespace RQ
