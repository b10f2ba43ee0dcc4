// The integrity check of a BSpline's data: counts, knot vectors, pieces, the bends of the
// control polygon and, on request, the C1 breaks.
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineConditioner.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Control point, knot and degree counts of one direction fit the form. A Bezier degree
// below 1 fails before anything is divided by it.
bool CountsFit(int numPoints, int numKnots, int degree, bool bezierForm)
{
  // The general form stores repeated knots: 7 control points of degree 3 need 11.
  if (!bezierForm)
    return degree < numPoints && numKnots == numPoints + degree + 1;
  // In Bezier form neighbouring pieces share a control point and each knot is stored once: 7
  // points of degree 3 make 2 pieces and need 3 knots. The degree test has to stay first, as it
  // guards the remainder and the division.
  return degree >= 1 && degree < numPoints && (numPoints - 1) % degree == 0 &&
         numKnots == (numPoints - 1) / degree + 1;
}

} // namespace

// The order matters: the counts are proved first because the knot check and the later indexing
// rely on them. The first error ends the check, while sharp bends are only logged as warnings and
// leave the result alone. The first argument is ignored.
Error BSpline::Check_Integrity(int, bool checkC1) const
{
  static char const* const countMessages[2] = {
    "BSpline::Check_Integrity:  %s has invalid number of control points in U (# cp = %d, # knots = %d, deg = %d)!\n",
    "BSpline::Check_Integrity:  %s has invalid number of control points in V (# cp = %d, # knots = %d, deg = %d)!\n"};
  static char const* const knotMessages[2] = {"BSpline::Check_Integrity:  %s has invalid knot %s in U!\n",
                                              "BSpline::Check_Integrity:  %s has invalid knot %s in V!\n"};
  char const* const description = Inquire_OwnerDescription();

  for (int d = 0; d < numIndepVars; ++d)
    if (!CountsFit(numControlPoints[d], numKnots[d], degree[d], bezierForm))
    {
      ErrorLogger::LogError(CharString::Sprintf(countMessages[d], description, numControlPoints[d],
                                                numKnots[d], degree[d]));
      return Error::Invalid_entity;
    }

  for (int d = 0; d < numIndepVars; ++d)
  {
    // In the general form an end knot may appear degree + 1 times and an inner one degree times,
    // so 4 and 3 for a cubic. A Bezier form allows no repeats.
    int const maxEnd = bezierForm ? 1 : degree[d] + 1;
    int const maxInterior = bezierForm ? 1 : degree[d];
    Error const result = KnotVector::Check_Integrity(knots[d].Data(), numKnots[d], maxEnd, maxInterior);
    if (result == Error::No_errors)
      continue;
    bool const multiplicity = result == Error::Invalid_knot_multiplicity && !bezierForm;
    ErrorLogger::LogError(
      CharString::Sprintf(knotMessages[d], description, multiplicity ? "multiplicity" : "vector"));
    // A repeated knot in Bezier form counts as a bad knot vector, in the returned code as well as
    // in the message.
    if (bezierForm && result == Error::Invalid_knot_multiplicity)
      return Error::Invalid_knots;
    return result;
  }

  // The product is 0 as soon as one direction has no pieces. A curve passes only because its
  // unused direction 1 doesn't count as 0.
  if (Inquire_NumIntervals(0) * Inquire_NumIntervals(1) == 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("BSpline::Check_Integrity:  %s has invalid intervals!\n", description));
    return Error::Invalid_knots;
  }

  static char const* const bendMessages[2] = {
    "BSpline::Check_Integrity:  %s (deg = %d) has severe control polygon bend angle in U, max = %5.3f degrees (index = %d/%d, interval limits = %s)\n",
    "BSpline::Check_Integrity:  %s (deg = %d) has severe control polygon bend angle in V, max = %5.3f degrees (index = %d/%d, interval limits = %s)\n"};
  for (short d = 0; d < numIndepVars; ++d)
  {
    double angle = 0.0;
    int index = -1;
    if (!BSplineConditioner::Inquire_ControlPolygonBendAbove175(*this, d, &angle, &index))
      continue;
    int k = ControlPointIndex_Compute_KnotIndex(d, index);
    // Keeps k + 1 a valid index for the span in the message: with 11 knots k is at most 9.
    if (k >= numKnots[d] - 1)
      k = numKnots[d] - 2;
    Interval const span(knots[d][k], knots[d][k + 1]);
    ErrorLogger::LogWarning(CharString::Sprintf(bendMessages[d], description, degree[d], angle, index,
                                                numControlPoints[d], span.ToCharString().ConstData()));
  }
  if (!checkC1)
    return Error::No_errors;

  static char const* const c1Messages[2] = {
    "BSpline::Check_Integrity:  %s (deg = %d) has %d C1 discontinuities in U!\n     - Max bend angle = %5.3f degrees\n",
    "BSpline::Check_Integrity:  %s (deg = %d) has %d C1 discontinuities in V!\n     - Max bend angle = %5.3f degrees\n"};
  for (short d = 0; d < numIndepVars; ++d)
  {
    int count = 0;
    double maxAngle = 0.0;
    Inquire_C1Discontinuities(d, 0.0, nullptr, &count, &maxAngle);
    // The first direction with breaks ends the check, so V isn't examined once U has failed.
    if (count <= 0)
      continue;
    ErrorLogger::LogError(CharString::Sprintf(c1Messages[d], description, degree[d], count, maxAngle));
    return numIndepVars == 1 ? Error::Curve_not_c1 : Error::Surface_not_c1;
  }
  return Error::No_errors;
}

} // namespace RQ
