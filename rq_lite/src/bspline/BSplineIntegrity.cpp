// The integrity check of a BSpline's data: counts, knot vectors and pieces.
#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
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
  if (!bezierForm)
    return degree < numPoints && numKnots == numPoints + degree + 1;
  return degree >= 1 && degree < numPoints && (numPoints - 1) % degree == 0 &&
         numKnots == (numPoints - 1) / degree + 1;
}

} // namespace

Error BSpline::Check_Integrity(int, bool) const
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
    int const maxEnd = bezierForm ? 1 : degree[d] + 1;
    int const maxInterior = bezierForm ? 1 : degree[d];
    Error const result = KnotVector::Check_Integrity(knots[d].Data(), numKnots[d], maxEnd, maxInterior);
    if (result == Error::No_errors)
      continue;
    bool const multiplicity = result == Error::Invalid_knot_multiplicity && !bezierForm;
    ErrorLogger::LogError(
      CharString::Sprintf(knotMessages[d], description, multiplicity ? "multiplicity" : "vector"));
    if (bezierForm && result == Error::Invalid_knot_multiplicity)
      return Error::Invalid_knots;
    return result;
  }

  if (Inquire_NumIntervals(0) * Inquire_NumIntervals(1) == 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("BSpline::Check_Integrity:  %s has invalid intervals!\n", description));
    return Error::Invalid_knots;
  }
  return Error::No_errors;
}

} // namespace RQ
