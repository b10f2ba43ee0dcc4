// BSplineSurface knot editing: shifting control-point strings and knots, knot insertion
// (Boehm's, by Greville abscissae, string by string), merging and removal, degree
// elevation through the Bezier form, and the common forms and knot vectors of several
// surfaces.
#include <algorithm>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

char const* DirectionName(short dir)
{
  return dir == 0 ? "U" : "V";
}

// A parameter snapped onto a knot of dir within the equivalent-knot tolerance, its
// multiplicity (0 when it is no knot) and the index of the first knot not below it.
struct SnappedKnot
{
  double value;
  int multiplicity;
  int index;
};

// The initial values are t itself with multiplicity 0; the knot search then overwrites them
// through the pointers.
SnappedKnot Snap(BSpline const& spline, short dir, double t)
{
  SnappedKnot snapped{t, 0, 0};
  snapped.multiplicity =
    KnotVector::AliasedKnotMultiplicity(spline.knots[dir].Data(), spline.numKnots[dir], t,
                                        spline.Inquire_EquivalentKnotTolerance(), &snapped.value,
                                        &snapped.index);
  return snapped;
}

} // namespace

// --- Shifting -------------------------------------------------------------------------

Error BSplineSurface::Shift_ControlPoints(int first, int count, short dir)
{
  // Moves the strings from first onwards by count places. With 6 strings, first = 3 and count = 1,
  // strings 3 to 5 go to 4 to 6; with count = -1 they go to 2 to 4, so string 2 is lost.
  BSpline& spline = bsplineData;
  short const other = static_cast<short>(1 - dir);
  int const n = spline.numControlPoints[dir];
  int from[2] = {0, 0}, to[2] = {0, 0}, block[2] = {0, 0}, size[2] = {0, 0};
  from[dir] = first;
  to[dir] = first + count;
  block[dir] = n - first;
  block[other] = spline.numControlPoints[other];
  size[dir] = n + count;
  size[other] = spline.numControlPoints[other];
  // The moves are overlapping block moves, which copy as if through a buffer: no value is
  // overwritten before it has moved.
  if (count >= 0)
  {
    // Growing has to come before the move, since the last strings land beyond the old end.
    if (!spline.Resize_ControlPoints(size))
      return Error::Insufficient_memory;
    BSpline::Move_ControlPoints(&spline, &spline, from, to, block);
    return Error::No_errors;
  }
  // When shrinking, the move comes first; cutting the array beforehand would lose the last strings
  // before they had moved down.
  BSpline::Move_ControlPoints(&spline, &spline, from, to, block);
  if (!spline.Resize_ControlPoints(size))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

Error BSplineSurface::Shift_Knots(int first, int count, short dir)
{
  // Follows the same order as Shift_ControlPoints: grow and then move, or move and then shrink.
  // The two are called in pairs so that knots and strings change by the same number.
  BSpline& spline = bsplineData;
  int const n = spline.numKnots[dir];
  if (count >= 0)
  {
    if (!spline.Resize_Knots(n + count, dir))
      return Error::Insufficient_memory;
    BSpline::Move_Knots(&spline, &spline, dir, first, first + count, n - first);
    return Error::No_errors;
  }
  BSpline::Move_Knots(&spline, &spline, dir, first, first + count, n - first);
  if (!spline.Resize_Knots(n + count, dir))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

// --- Knots ----------------------------------------------------------------------------

Error BSplineSurface::Add_Knot(double value, short dir)
{
  BSpline& spline = bsplineData;
  if (spline.bezierForm)
    return BezierSurface::Add_Knot(this, value, dir);
  IntervalVector2D limits;
  Inquire_Limits(limits);
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
  // well.
  if (!(limits[dir].Min() < value && value < limits[dir].Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurface::Add_Knot:  Parameter value not in interior of primary interval in %s!!\n"
      "\tInterval = %s\n\tValue = %lf\n",
      DirectionName(dir), limits[dir].ToCharString(CharString::Format_Default, 0).ConstData(), value));
    return Error::Parameter_outofrange;
  }
  int const p = spline.degree[dir];
  SnappedKnot const knot = Snap(spline, dir, value);
  // A cubic can hold a knot three times at most; a further insertion is refused before anything
  // has been shifted.
  if (knot.multiplicity >= p)
    return Error::Maximum_knot_multiplicity;
  // A value strictly inside the limits can still snap onto a limit knot. At the lower one,
  // knots[p], the index would be p at most, and the window below would start at the negative
  // string k - 1 - p.
  if (knot.multiplicity > 0 && (knot.value == spline.knots[dir][p] ||
                                knot.value == spline.knots[dir][spline.numKnots[dir] - p - 1]))
  {
    ErrorLogger::LogError("BSplineSurface::Add_Knot:  Cannot eliminate phantom knots!!\n");
    return Error::Parameter_outofrange;
  }

  int const k = knot.index;
  // The knots shift from p + k rather than from k, so the 2p old knots from k - p to k + p - 1
  // stay together for Insert_Knot, with a free slot right after them.
  Error error = Shift_ControlPoints(k, 1, dir);
  if (error == Error::No_errors)
    error = Shift_Knots(p + k, 1, dir);
  if (error != Error::No_errors)
    return error;

  // The knot goes into span [knots[k - 1], knots[k]]; the strings k - 1 - p .. k - 1 of dir
  // become k - 1 - p .. k (the shift has left the old string k at k + 1).
  std::vector<double> abscissae(2 * static_cast<std::size_t>(p) + 1);
  // There are p + 1 abscissae for the old strings and p for the new ones. For a cubic with k = 5,
  // strings 1 to 4 become 1 to 5: the outer two keep their positions and 2, 3 and 4 are new.
  double* const oldAbscissae = abscissae.data();
  double* const newAbscissae = oldAbscissae + p + 1;
  BSpline::Insert_Knot(spline.knots[dir].Data() + (k - p), knot.value, p, oldAbscissae, newAbscissae);
  short const other = static_cast<short>(1 - dir);
  int const nc = spline.numCoordinates;
  int const stride = spline.cpStride[dir], across = spline.cpStride[other];
  double* const window = spline.controlPoints.Data() + (k - 1 - p) * stride;
  // Each coordinate of each string across is treated as a separate scalar row with the same
  // abscissae; a weight is carried along like any other coordinate.
  for (int j = 0; j < spline.numControlPoints[other]; ++j)
    for (int c = 0; c < nc; ++c)
      BSpline::Greville_Evaluate(window + j * across + c, p, stride, oldAbscissae, newAbscissae);

  spline.Reset_ExtentBox();
  return ChangeEvent(this).Broadcast();
}

// For each distinct value in the sorted list, inserts as many knots as this surface lacks. If the
// list holds 0.5 twice and the surface once, Add_Knot runs once. Values the surface already holds
// often enough, normally the end knots, never reach Add_Knot, which would refuse them.
Error BSplineSurface::Merge_Knots(double const* list, int count, short dir)
{
  if (count <= 0)
    return Error::No_errors;
  // The list may be this surface's own knot array, which an insertion reallocates.
  std::vector<double> const knots(list, list + count);
  BSpline const& spline = bsplineData;
  double const tolerance = spline.Inquire_EquivalentKnotTolerance();
  int i = 0;
  while (i < count)
  {
    double const q = knots[i];
    double aliased = q;
    int index = 0;
    // Counted anew for each value, because earlier insertions have changed the knot array and its
    // length.
    int const present = KnotVector::AliasedKnotMultiplicity(spline.knots[dir].Data(), spline.numKnots[dir], q,
                                                            tolerance, &aliased, &index);
    // The knot search reads two values at least; a list of one value holds it once.
    double listed = q;
    int wanted =
      count < 2 ? 1 : KnotVector::AliasedKnotMultiplicity(knots.data(), count, q, tolerance, &listed, &index);
    // At least one list entry must be consumed per pass, or the loop would not advance.
    if (wanted < 1)
      wanted = 1;
    for (int k = present; k < wanted; ++k)
    {
      Error const error = Add_Knot(q, dir);
      if (error != Error::No_errors)
        return error;
    }
    i += wanted;
  }
  return Error::No_errors;
}

// Drops one knot and one string without recomputing the others. For a cubic and index 5, strings
// from 4 on move down over string 3, whose knots 4, 5 and 6 are centred on the removed one, and
// knots from 6 on move down over knot 5.
Error BSplineSurface::Remove_Knot(int index, short dir)
{
  int const p = bsplineData.degree[dir];
  Error error = Shift_ControlPoints(index - (p + 1) / 2 + 1, -1, dir);
  if (error == Error::No_errors)
    error = Shift_Knots(index + 1, -1, dir);
  if (error != Error::No_errors)
    return error;
  bsplineData.Reset_ExtentBox();
  bsplineData.Reset_ParameterData();
  return ChangeEvent(this).Broadcast();
}

// --- Degree ---------------------------------------------------------------------------

Error BSplineSurface::Elevate_Degree(int degree, short dir)
{
  if (degree == bsplineData.degree[dir])
    return Error::No_errors;
  // A lower degree is refused by the Bezier-form edit before anything is converted.
  if (bsplineData.bezierForm || degree < bsplineData.degree[dir])
    return BezierSurface::Elevate_Degree(this, degree, dir);
  // Elevation works on separate Bezier pieces, so a spline in B-spline form is converted, elevated
  // and converted back.
  Error error = Use_BezierBasis();
  if (error == Error::No_errors)
    error = BezierSurface::Elevate_Degree(this, degree, dir);
  if (error == Error::No_errors)
    error = Use_BSplineBasis();
  return error;
}

// --- Several surfaces -----------------------------------------------------------------

Error BSplineSurface::Make_Compatible(EntityList<BSplineSurface>* surfaces)
{
  int const n = surfaces->Size();
  if (n == 0)
    return Error::No_errors;
  // The common form takes the largest degrees and coordinate count, and is rational as soon as one
  // surface is. No surface therefore has its degree lowered or its weights removed.
  int degreeU = 0, degreeV = 0, coordinates = 0;
  bool rational = false, bsplineBasis = false;
  for (int k = 0; k < n; ++k)
  {
    BSpline const& spline = (*surfaces)[k]->bsplineData;
    coordinates = std::max(coordinates, static_cast<int>(spline.numCoordinates));
    degreeU = std::max(degreeU, spline.degree[0]);
    degreeV = std::max(degreeV, spline.degree[1]);
    rational = rational || spline.rational;
    // One surface in B-spline form is enough to bring the whole list to that form; a list entirely
    // in Bezier form stays in it.
    bsplineBasis = bsplineBasis || !spline.bezierForm;
  }
  for (int k = 0; k < n; ++k)
  {
    BSplineSurface* surface = (*surfaces)[k];
    Error error = surface->Elevate_Degree(degreeU, 0);
    if (error == Error::No_errors)
      error = surface->Elevate_Degree(degreeV, 1);
    // The weight is added before the counts are matched. Beside a rational surface with 4 values,
    // a plain one with 3 grows to 4 and is done; matching first would give 4 and then 5.
    if (error == Error::No_errors)
      error = surface->Change_Rational(rational);
    if (error == Error::No_errors)
      error = surface->Change_NumDepen(static_cast<short>(coordinates));
    if (error == Error::No_errors && bsplineBasis)
      error = surface->Use_BSplineBasis();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Brings the surfaces to a common form, then to the limits of the first, and then merges knots
// between every pair. An error part of the way leaves the changes already made in place.
Error BSplineSurface::Make_KnotVectorsCompatible(EntityList<BSplineSurface>* surfaces)
{
  Error error = Make_Compatible(surfaces);
  if (error != Error::No_errors)
    return error;
  int const n = surfaces->Size();
  if (n == 0)
    return Error::No_errors;
  IntervalVector2D limits;
  (*surfaces)[0]->Inquire_Limits(limits);
  // Knots can be compared only over one range, so the others are remapped to the first surface's
  // limits before any merging.
  for (int k = 1; k < n; ++k)
    for (short d = 0; d < 2; ++d)
    {
      error = (*surfaces)[k]->bsplineData.Remap_Knots(d, limits[d]);
      if (error != Error::No_errors)
        return error;
    }
  // Every surface takes in the knots of every other: with an inner knot at 0.3 in one and 0.7 in
  // another, both end up with the two. Later passes find knots from earlier ones present and add
  // nothing for them.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
    {
      if (i == j)
        continue;
      BSpline const& source = (*surfaces)[j]->bsplineData;
      for (short d = 0; d < 2; ++d)
      {
        error = (*surfaces)[i]->Merge_Knots(source.knots[d].Data(), source.numKnots[d], d);
        if (error != Error::No_errors)
          return error;
      }
    }
  BSpline const& first = (*surfaces)[0]->bsplineData;
  for (int k = 1; k < n; ++k)
  {
    BSpline const& spline = (*surfaces)[k]->bsplineData;
    // Only the lengths are compared, not the values; a difference means that merging within the
    // tolerance did not reach the same set of knots.
    if (spline.numKnots[0] != first.numKnots[0] || spline.numKnots[1] != first.numKnots[1])
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  BSplineSurface::Make_KnotVectorsCompatible:  Knot vectors do not have same length!\n");
      return Error::Invalid_knots;
    }
  }
  return Error::No_errors;
}

} // namespace RQ
