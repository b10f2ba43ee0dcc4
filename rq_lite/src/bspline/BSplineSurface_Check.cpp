// BSplineSurface: the integrity check and the discontinuity report.
#include "rq/base/CharString.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"

#include "BSplineExtentCheck.h"

namespace RQ
{

// Goes from the spline to what depends on it and stops at the first hard failure. A spline that is
// merely not C1 passes through the later checks, and Surface_not_c1 is then returned at the end.
Error BSplineSurface::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  if (bsplineData.owner != this)
  {
    ErrorLogger::LogError(CharString(
        "BSplineSurface::Check_Integrity:  Imbedded BSpline does not point to this BSplineSurface!\n"));
    return Error::Invalid_entity;
  }
  Error result = bsplineData.Check_Integrity(0, true);
  if (result != Error::No_errors && result != Error::Surface_not_c1)
    return result;

  // There is one box per polynomial piece, hence the product of the two interval counts; the
  // lambda gives the parameter pair in the middle of a piece.
  Error const boxes = BSplineExtentCheck::Check_CachedBoxes(
    *this, "BSplineSurface", bsplineData.Inquire_NumIntervals(0) * bsplineData.Inquire_NumIntervals(1),
    [](Interval const* limits) { return Vector2D(limits[0].Midpoint(), limits[1].Midpoint()); });
  if (boxes != Error::No_errors)
    return boxes;

  // A degenerate parameterization is only logged and leaves the result unchanged; its details go
  // into errors when the caller passes a list.
  if (Check_Parameterization(nullptr, errors) != Error::No_errors)
    ErrorLogger::LogWarning(CharString::Sprintf(
        "BSplineSurface::Check_Integrity:  %s (deg = %d x %d) has degenerate parameterization\n",
        Inquire_Description(), bsplineData.degree[0], bsplineData.degree[1]));
  return result;
}

void BSplineSurface::Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                                             Array<int>* orders) const
{
  parameters.Clear();
  if (orders)
    orders->Clear();
  Array<double> ends;
  Array<int> endCodes;
  Surface::Inquire_Discontinuities(dir, ends, orders ? &endCodes : nullptr);

  short const d = dir == 0 ? 0 : 1;
  Array<int> multiplicities;
  bsplineData.Inquire_UniqueKnotsAndMultiplicities(d, &parameters, &multiplicities);
  IntervalVector2D limits;
  Inquire_Limits(limits);
  // Running backwards keeps the indices still to be visited valid after a removal, and both arrays
  // lose the same entry so that they stay parallel.
  for (int i = parameters.Size() - 1; i >= 0; --i)
    if (!limits[d].ContainsValue(parameters[i]))
    {
      parameters.Remove(i);
      multiplicities.Remove(i);
    }
  if (!orders)
    return;

  int const p = bsplineData.degree[d];
  Array<double> breaks;
  if (p > 1)
    bsplineData.Inquire_C1Discontinuities(d, 0.0, &breaks, nullptr, nullptr);
  auto isBreak = [&breaks](double value) {
    for (int k = 0; k < breaks.Size(); ++k)
      if (breaks[k] == value) // the break list holds the knot values themselves
        return true;
    return false;
  };
  orders->Resize(parameters.Size());
  for (int i = 0; i < parameters.Size(); ++i)
  {
    // A cubic has order 2 at a single knot and 1 at a double one. A triple knot gives 0, raised to
    // 1 when the spline does not list it as a C1 break; Bezier form starts every knot at 0 and
    // relies on that same test.
    int order = bsplineData.bezierForm ? 0 : p - multiplicities[i];
    if (order == 0 && p >= 2 && !isBreak(parameters[i]))
      order = 1;
    (*orders)[i] = order;
  }
  // The base class decides the codes at the two ends, where the multiplicity formula would give -1
  // for a cubic with four equal end knots.
  if (orders->Size() > 0 && endCodes.Size() == 2)
  {
    (*orders)[0] = endCodes[0];
    (*orders)[orders->Size() - 1] = endCodes[1];
  }
}

} // namespace RQ
