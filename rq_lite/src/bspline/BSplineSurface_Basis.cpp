// BSplineSurface basis change: the surface's own entries to BSplineSurfaceBasisChanger.
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BSplineSurfaceBasisChanger.h"

namespace RQ
{

Error BSplineSurface::Use_BezierBasis()
{
  return BSplineSurfaceBasisChanger::Use_BezierBasis(this);
}

Error BSplineSurface::Use_BSplineBasis()
{
  return BSplineSurfaceBasisChanger::Use_BSplineBasis(this);
}

} // namespace RQ
