// The number of grid steps of point hashing for a base.
#include "rq/base/PointHashData.h"

namespace RQ
{

double PointHashData::Steps(int base)
{
  long long const limit = 1LL << 30;
  if (base < 2 || base == 2)
    return static_cast<double>(limit);
  if (base == 3)
    return 1162261467.0; // 3^19
  long long power = base;
  while (power * base < limit)
    power *= base;
  return static_cast<double>(power);
}

} // namespace RQ
