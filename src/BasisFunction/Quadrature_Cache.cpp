// The slots of the face orientation maps.
#include "BasisFunction/Quadrature_Cache.h"

#include "tools/VARNException.h"

namespace VARN
{

int QuadCacheVolumeTraceOrientIdx(const int orientation)
{
  // Slot s holds orientation -s - 1, so -1 gives 0 and -4 gives 3; zero and positive values raise.
  if (orientation <= -1 && orientation >= -4)
    return -orientation - 1;
  VARN_DEVELOPER_EXCEPTION("invalid orientation = %d", orientation);
}

int QuadCacheSpacetimeTraceOrientIdx(const int orientation)
{
  // Here -12 gives the last slot, 11.
  if (orientation <= -1 && orientation >= -12)
    return -orientation - 1;
  VARN_DEVELOPER_EXCEPTION("invalid orientation = %d", orientation);
}

} // namespace VARN
