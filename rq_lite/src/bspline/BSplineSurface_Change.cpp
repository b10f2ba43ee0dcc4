// BSplineSurface: the whole-surface edits: coordinate count, rational flag, transposition,
// combination of two surfaces point by point, and a string of control points from a curve.
#include <algorithm>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Control point (i, j) of a B-spline as (x, y, z, w): when rational w is the last stored
// value and x, y, z the ones before it, otherwise w = 1 and x, y, z, w the first stored
// values; values not stored are 0 (w stays 1).
void Read_Homogeneous(BSpline const& spline, int i, int j, double H[4])
{
  // The point is found through both strides, so neither direction is assumed to be the contiguous
  // one in storage.
  double const* const P = spline.controlPoints.Data() + i * spline.cpStride[0] + j * spline.cpStride[1];
  int const n = spline.numCoordinates;
  H[0] = H[1] = H[2] = 0.0;
  H[3] = 1.0;
  if (spline.rational)
  {
    // A rational point stored as (x, y, w) has n = 3: the loop takes two values, z stays 0 and w
    // comes from P[2].
    for (int c = 0; c < n - 1 && c < 3; ++c)
      H[c] = P[c];
    if (n > 0)
      H[3] = P[n - 1];
  }
  else
  {
    for (int c = 0; c < n && c < 4; ++c)
      H[c] = P[c];
  }
}

} // namespace

// The new points are built from a copy of the whole surface, because the resize changes the layout
// by which the old ones are read. No change event is broadcast here; Change_Rational does that
// itself after calling this method.
Error BSplineSurface::Change_NumDepen(short numCoordinates)
{
  BSpline& s = bsplineData;
  if (numCoordinates == s.numCoordinates)
    return Error::No_errors;
  // A count the layout cannot hold (a rational point needs its weight and a coordinate)
  // would write outside the points.
  if (numCoordinates < (s.rational ? 2 : 1) || numCoordinates > 255)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "BSplineSurface::Change_NumDepen:  Invalid number of coordinates (%d)!\n", numCoordinates));
    return Error::Invalid_specification;
  }
  BSplineSurface* const old = static_cast<BSplineSurface*>(EntityCopier::Copy(this, false, false));
  if (!old)
    return Error::Insufficient_memory;
  if (!s.Resize(s.numControlPoints[0], s.numControlPoints[1], s.numKnots[0], s.numKnots[1],
                s.degree[0], s.degree[1], static_cast<std::uint8_t>(numCoordinates), s.rational,
                s.bezierForm))
  {
    // The copy belongs to this method, so the failure path has to delete it as the normal path
    // does.
    old->Delete();
    return Error::Insufficient_memory;
  }
  int const n = s.numCoordinates;
  std::vector<double> values(n);
  for (int j = 0; j < s.numControlPoints[1]; ++j)
    for (int i = 0; i < s.numControlPoints[0]; ++i)
    {
      double H[4];
      Read_Homogeneous(old->bsplineData, i, j, H);
      std::fill(values.begin(), values.end(), 0.0);
      if (s.rational)
      {
        for (int c = 0; c < n - 1 && c < 3; ++c)
          values[c] = H[c];
        // The weight follows the end of the point rather than a fixed slot: (x, y, z, w) cut to
        // three values becomes (x, y, w), losing z and keeping the weight.
        values[n - 1] = H[3];
      }
      else
      {
        for (int c = 0; c < n && c < 4; ++c)
          values[c] = H[c];
      }
      s.Assign_ControlPoint(i, j, values.data());
    }
  old->Delete();
  s.Reset_ExtentBox();
  return Error::No_errors;
}

// Adds or drops the weight through Change_NumDepen, which interprets the points by the rational
// flag as it stands at the call. Hence the flag is set after growing and cleared before shrinking;
// swapping either order would change which value counts as the weight.
Error BSplineSurface::Change_Rational(bool rational)
{
  BSpline& s = bsplineData;
  if (rational == s.rational)
    return Error::No_errors;
  if (rational)
  {
    Error const error = Change_NumDepen(static_cast<short>(s.numCoordinates + 1));
    if (error != Error::No_errors)
      return error;
    s.rational = true;
    int const n = s.numCoordinates;
    // Growing alone does not give a weight of 1 in every case: a plain (x, y) becomes (x, y, 0),
    // and this loop turns the last value into 1.
    for (int j = 0; j < s.numControlPoints[1]; ++j)
      for (int i = 0; i < s.numControlPoints[0]; ++i)
        s.controlPoints[i * s.cpStride[0] + j * s.cpStride[1] + n - 1] = 1.0;
  }
  else
  {
    // With the flag cleared, (x, y, z, w) is four plain values and shrinks to (x, y, z), with x, y
    // and z kept as stored. Were it still set, the result would be (x, y, w).
    s.rational = false;
    Error const error = Change_NumDepen(static_cast<short>(s.numCoordinates - 1));
    if (error != Error::No_errors)
      return error;
  }
  s.Reset_ExtentBox();
  return ChangeEvent(this).Broadcast();
}

// Builds the exchanged spline in a temporary surface and assigns it back at the end, so the source
// stays intact while it is read and a failed resize leaves this surface as it was. A 4 x 3 grid of
// points becomes 3 x 4, with point (i, j) going to (j, i).
Error BSplineSurface::Transpose()
{
  BSpline const& s = bsplineData;
  BSplineSurface* swapped = nullptr;
  Create(&swapped);
  BSpline& t = swapped->bsplineData;
  if (!t.Resize(s.numControlPoints[1], s.numControlPoints[0], s.numKnots[1], s.numKnots[0], s.degree[1],
                s.degree[0], s.numCoordinates, s.rational, s.bezierForm))
  {
    swapped->Delete();
    return Error::Insufficient_memory;
  }
  int const n = s.numCoordinates;
  for (int j = 0; j < s.numControlPoints[1]; ++j)
    for (int i = 0; i < s.numControlPoints[0]; ++i)
      std::copy_n(s.controlPoints.Data() + i * s.cpStride[0] + j * s.cpStride[1], n,
                  t.controlPoints.Data() + j * t.cpStride[0] + i * t.cpStride[1]);
  std::copy_n(s.knots[1].Data(), s.numKnots[1], t.knots[0].Data());
  std::copy_n(s.knots[0].Data(), s.numKnots[0], t.knots[1].Data());
  bsplineData = t;
  swapped->Delete();
  return ChangeEvent(this).Broadcast();
}

// Hands the function this surface's point first, as the one to update, and the other's point
// second. The loops run by this surface's counts, so the other must have at least as many points
// in both directions and as many coordinates.
Error BSplineSurface::Combine(BSplineSurface const* other, CombineFunction function)
{
  BSpline& s = bsplineData;
  BSpline const& o = other->bsplineData;
  for (int j = 0; j < s.numControlPoints[1]; ++j)
    for (int i = 0; i < s.numControlPoints[0]; ++i)
      function(s.controlPoints.Data() + i * s.cpStride[0] + j * s.cpStride[1],
               o.controlPoints.Data() + i * o.cpStride[0] + j * o.cpStride[1], s.numCoordinates);
  s.Reset_ExtentBox();
  return ChangeEvent(this).Broadcast();
}

// Here dir names the direction that index counts in, not the one the string runs along: dir 0 with
// index 2 writes points (2, 0), (2, 1) and so on. The curve must not have more points than the
// surface has along the string.
Error BSplineSurface::Assign_ControlPointString(BSplineCurve const* curve, int index, short dir)
{
  BSpline const& c = curve->bsplineData;
  for (int i = 0; i < c.numControlPoints[0]; ++i)
  {
    double const* const values = c.controlPoints.Data() + i * c.cpStride[0];
    if (dir != 0)
      bsplineData.Assign_ControlPoint(i, index, values);
    else
      bsplineData.Assign_ControlPoint(index, i, values);
  }
  return Error::No_errors;
}

} // namespace RQ
