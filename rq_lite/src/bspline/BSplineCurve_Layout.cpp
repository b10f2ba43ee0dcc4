// BSplineCurve: changes of the coordinate layout of the control points (their number of
// stored values, the weight slot, and the move from 3-D into a parameter plane).
#include "rq/bspline/BSplineCurve.h"

#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector4D.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Rewrites the control points when the number of values stored per point changes. Change_NumDepen
// does the work: it copies the curve, resizes this one and refills it point by point from the
// copy. The other two methods go through it and broadcast a change event once their own flag is
// set. Whether the last stored value is kept as a weight depends on the rational flag at the time
// of that call.
Error BSplineCurve::Change_NumDepen(short n)
{
  if (n == bsplineData.numCoordinates)
    return Error::No_errors;
  if (n < 1 || n > 4)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("BSplineCurve::Change_NumDepen:  Invalid number of coordinates (%d)!\n", n));
    return Error::Invalid_specification;
  }
  // The old control points are read from a copy of the curve.
  auto deleter = [](BSplineCurve* curve) { curve->Delete(); };
  std::unique_ptr<BSplineCurve, decltype(deleter)> source(
    static_cast<BSplineCurve*>(::EntityCopier::Copy(this, false, false)), deleter);
  if (!source)
    return Error::Insufficient_memory;
  BSpline const& old = source->bsplineData;
  if (!bsplineData.Resize(old.numControlPoints[0], 1, old.numKnots[0], 0, old.degree[0], 0,
                          static_cast<std::uint8_t>(n), old.rational, old.bezierForm))
    return Error::Insufficient_memory;

  for (int i = 0; i < old.numControlPoints[0]; ++i)
  {
    Vector4D buffer;
    old.Inquire_ControlPoint4D(i, 0, buffer);
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    if (old.rational)
    {
      // The weight goes to the last slot and the coordinates before it are cut or extended: from 4
      // values to 3, (x, y, z, w) becomes (x, y, w).
      for (int k = 0; k < n - 1; ++k)
        values[k] = buffer[k];
      values[n - 1] = buffer[3];
    }
    else
    {
      for (int k = 0; k < n; ++k)
        values[k] = buffer[k];
    }
    bsplineData.Assign_ControlPoint(i, 0, values);
  }
  // The reference old refers into this copy and must not be used from here on.
  source.reset();
  bsplineData.Reset_ExtentBox();
  return Error::No_errors;
}

Error BSplineCurve::Change_Rational(bool rational)
{
  if (rational == bsplineData.rational)
    return Error::No_errors;
  Error error = Error::No_errors;
  if (rational)
  {
    error = Change_NumDepen(static_cast<short>(bsplineData.numCoordinates + 1));
    if (error != Error::No_errors)
      return error;
    bsplineData.rational = true;
    int const n = bsplineData.numCoordinates;
    for (int i = 0; i < bsplineData.numControlPoints[0]; ++i)
      bsplineData.controlPoints[i * bsplineData.cpStride[0] + n - 1] = 1.0;
  }
  else
  {
    // Cleared before the layout change so that the copy counts as non-rational and (x, y, w)
    // becomes (x, y). With the flag still set it would become (x, w).
    bsplineData.rational = false;
    error = Change_NumDepen(static_cast<short>(bsplineData.numCoordinates - 1));
    if (error != Error::No_errors)
      return error;
  }
  bsplineData.Reset_ExtentBox();
  return ChangeEvent(this, false).Broadcast();
}

Error BSplineCurve::Make_ParameterSpaceBSpline()
{
  if (parameterSpace)
  {
    ErrorLogger::LogError("BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve already in parameter space\n");
    return Error::Invalid_entity;
  }
  IntervalVector3D box;
  Inquire_ExtentBox(box);
  // Only the spread in z counts, not the height: a curve lying flat at z = 5 passes, and its z is
  // dropped below.
  if ((box.Z().Max() - box.Z().Min()) * 0.5 > Tolerance::SamePoint_)
  {
    ErrorLogger::LogError("BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve not 2-D\n");
    return Error::Pspace_bspline_not_2d;
  }
  Error const error = Change_NumDepen(bsplineData.rational ? 3 : 2);
  if (error != Error::No_errors)
    return error;
  parameterSpace = true;
  return ChangeEvent(this, false).Broadcast();
}

} // namespace RQ
