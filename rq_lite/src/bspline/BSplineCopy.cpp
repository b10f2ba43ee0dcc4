// Copying a BSpline: the data, every cached value the source holds, and the source's
// Bezier pieces rebased onto the copy's own arrays.
#include <cstring>

#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/curves/Geometry.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Holds a copy of the source's value when it has one, else holds none.
template<class Lazy>
void CopyCachedValue(Lazy const& source, Lazy& target)
{
  if (auto const* value = source.Inquire_Value())
    target.Assign_Value(*value);
  else
    target.Reset();
}

// The same place in `to` as `p` has in `from`.
double* Rebase(double const* p, double const* from, double* to)
{
  return p ? to + (p - from) : nullptr;
}

} // namespace

BSpline::BSpline(BSpline const& source) : BSpline(static_cast<NumIndepVars>(source.numIndepVars), source.owner)
{
  *this = source;
}

BSpline& BSpline::operator=(BSpline const& source)
{
  if (this == &source)
    return *this;
  bool const classesDiffer = owner && source.owner && owner->Inquire_ClassID() != source.owner->Inquire_ClassID();
  if (classesDiffer || numIndepVars != source.numIndepVars)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  BSpline::operator=:  Cannot copy B-spline from different entity class (%s/%s)!\n",
      Inquire_OwnerDescription(), source.Inquire_OwnerDescription()));
    return *this;
  }

  Clear();
  if (!Resize(source.numControlPoints[0], source.numControlPoints[1], source.numKnots[0],
              source.numKnots[1], source.degree[0], source.degree[1], source.numCoordinates,
              source.rational, source.bezierForm))
    return *this;
  if (controlPoints.Size() > 0)
    std::memcpy(controlPoints.Data(), source.controlPoints.Data(), sizeof(double) * controlPoints.Size());
  for (int d = 0; d < numIndepVars; ++d)
    if (numKnots[d] > 0)
      std::memcpy(knots[d].Data(), source.knots[d].Data(), sizeof(double) * numKnots[d]);

  CopyCachedValue(source.extentBox_, extentBox_);
  CopyCachedValue(source.limitsData_, limitsData_);
  CopyCachedValue(source.parameterData_, parameterData_);
  CopyCachedValue(source.continuityData_, continuityData_);

  IntervalData const* pieces = source.intervalData_.Inquire_Value();
  if (!pieces)
  {
    intervalData_.Reset();
    return *this;
  }
  // A private piece array (boxes copied with the pieces), pointing into this B-spline.
  IntervalData copy;
  int const n = pieces->intervals.Size();
  copy.intervals.Resize(n);
  copy.numIntervals[0] = pieces->numIntervals[0];
  copy.numIntervals[1] = pieces->numIntervals[1];
  for (int k = 0; k < n; ++k)
  {
    BSplineInterval& piece = copy.intervals[k];
    piece = pieces->intervals[k];
    piece.owner = this;
    piece.controlPoints = Rebase(piece.controlPoints, source.controlPoints.Data(), controlPoints.Data());
    piece.knotStart[0] = Rebase(piece.knotStart[0], source.knots[0].Data(), knots[0].Data());
    if (numIndepVars == TwoIndepVars)
      piece.knotStart[1] = Rebase(piece.knotStart[1], source.knots[1].Data(), knots[1].Data());
  }
  intervalData_.Assign_Value(copy);
  return *this;
}

char const* BSpline::Inquire_OwnerDescription() const
{
  return owner ? owner->Inquire_Description() : "BSpline";
}

} // namespace RQ
