// BSplineCurve basis change: the curve's own entries to BSplineCurveBasisChanger.
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveBasisChanger.h"

namespace RQ
{

Error BSplineCurve::Use_BezierBasis()
{
  return BSplineCurveBasisChanger::Use_BezierBasis(this);
}

Error BSplineCurve::Use_BSplineBasis()
{
  return BSplineCurveBasisChanger::Use_BSplineBasis(this);
}

} // namespace RQ
