// Knot vector operations: the proportional span search and what is built on it, the
// distinct-knot lists and the validity check of a knot vector.
#include "rq/bspline/KnotVector.h"

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"

#include <cmath>

namespace RQ
{

int KnotVector::KnotInterval(double const* t, int n, int p, double x)
{
  // The active knots are v[0] to v[m - 1], and at least two are needed. A span is open at its left
  // knot and closed at its right one, so the result s has t[s] < x <= t[s + 1] inside the range;
  // parameters outside it get the first or last active span.
  double const* v = t + p;
  int const m = n - 2 * p;
  if (!(x > v[1])) // also a parameter that is not a number
    return p;
  if (x > v[m - 2])
    return n - p - 2;

  // Guess the span from the parameter's share of the range, then walk to it; the guess is
  // kept inside the active knots.
  double const share = (m - 1) * (x - v[0]) / (v[m - 1] - v[0]);
  // For t = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, p = 3 and x = 2 the share is 2; the walk steps down to
  // 1 because v[2] is not below x, and the result is 4. Both walks end inside the active knots,
  // since the early returns leave v[1] < x <= v[m - 2].
  int k = share >= 0.0 && share <= m - 1 ? static_cast<int>(share) : 1;
  if (x > v[k])
  {
    while (x > v[k + 1])
      ++k;
  }
  else
  {
    while (!(v[k] < x))
      --k;
  }
  return k + p;
}

int KnotVector::KnotMultiplicity(double const* t, int n, double x, int* index)
{
  int const s = KnotInterval(t, n, 0, x);
  // A parameter at the first knot also yields span 0, and the loop starts at t[1], so t[0] is
  // counted here. For {0, 0, 1, 1, 2}, x = 0 gives 1 + 1 = 2, and x = 1 gives span 1 and a count
  // of 2 from index 2.
  int count = (s == 0 && x == t[0]) ? 1 : 0;
  for (int k = s + 1; k < n && t[k] == x; ++k)
    ++count;
  if (index)
    *index = s + 1;
  return count;
}

int KnotVector::AliasedKnotInterval(double const* t, int n, int p, double x, double tolerance,
                                    double* aliased)
{
  int const s = KnotInterval(t, n, p, x);
  // Snapping down needs a second search, because a knot belongs to the span on its left. With
  // knots {0, 1, 2, 3}, p = 0 and tolerance 0.01, x = 1.005 becomes 1 and its span changes from 1
  // to 0, whereas 1.995 becomes 2 and stays in span 1. The lower knot is tried first, so it wins
  // in a very short span.
  if (x < t[s] + tolerance)
  {
    *aliased = t[s];
    return KnotInterval(t, n, p, t[s]);
  }
  *aliased = x > t[s + 1] - tolerance ? t[s + 1] : x;
  return s;
}

int KnotVector::AliasedKnotMultiplicity(double const* t, int n, double x, double tolerance,
                                        double* aliased, int* index)
{
  AliasedKnotInterval(t, n, 0, x, tolerance, aliased);
  // The exact comparisons in KnotMultiplicity work here because a snapped value is a copy of the
  // knot itself.
  return KnotMultiplicity(t, n, *aliased, index);
}

int KnotVector::Compute_NumUniqueKnots(double const* t, int n, int p)
{
  if (p >= n - p - 1)
    return 1;
  int count = 1;
  // Only the active knots t[p] to t[n - 1 - p] count. With p = 3, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}
  // gives 3.
  for (int k = p + 1; k <= n - 1 - p; ++k)
    if (t[k] > t[k - 1])
      ++count;
  return count;
}

void KnotVector::Average_KnotVectors(double const** vectors, int n, int count, double* out)
{
  if (n < 1 || count < 1)
    return;
  double sum = 0.0;
  for (int v = 0; v < count; ++v)
    sum += vectors[v][0];
  out[0] = sum / count;
  for (int k = 1; k < n; ++k)
  {
    // The mean step is added to the previous output, so where all the vectors repeat a knot the
    // output repeats it exactly. {0, 1, 4} and {2, 3, 4} give {1, 2, 4}.
    double step = 0.0;
    for (int v = 0; v < count; ++v)
      step += vectors[v][k] - vectors[v][k - 1];
    out[k] = out[k - 1] + step / count;
  }
}

Error KnotVector::Check_Integrity(double const* t, int n, int maxEndMultiplicity,
                                  int maxInteriorMultiplicity)
{
  if (n < 1)
  {
    ErrorLoggerBase::LogError("KnotVector::Check_Integrity:  Knot vector is empty!\n");
    return Error::Invalid_knots;
  }
  // NaN fails every comparison: finiteness is tested first.
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(t[k]))
    {
      ErrorLoggerBase::LogError("KnotVector::Check_Integrity:  Knot vector holds a value that is not finite!\n");
      return Error::Invalid_knots;
    }
  for (int k = 1; k < n; ++k)
    if (t[k] < t[k - 1])
    {
      ErrorLoggerBase::LogError(
        "KnotVector::Check_Integrity:  Knot vector is not monotonically non-decreasing!\n");
      return Error::Invalid_knots;
    }

  // The runs of equal knots at the start and at the end.
  int first = 1;
  while (first < n && t[first] == t[0])
    ++first;
  if (first == n)
  {
    ErrorLoggerBase::LogError(
      "KnotVector::Check_Integrity:  Knot vector does not contain at least 2 unique knots!\n");
    return Error::Invalid_knots;
  }
  // At least two distinct knots are known to exist by now, so the start and end runs cannot
  // overlap.
  int last = 1;
  while (last < n && t[n - 1 - last] == t[n - 1])
    ++last;

  int const endMultiplicity = first > last ? first : last;
  if (endMultiplicity > maxEndMultiplicity)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "KnotVector::Check_Integrity:  End knot has invalid multiplicity (%d > %d)!\n",
      endMultiplicity, maxEndMultiplicity));
    return Error::Invalid_knot_multiplicity;
  }

  int interiorMultiplicity = 1;
  // Only knots between the two end runs are measured: {0, 0, 0, 1, 1, 2, 2} has end multiplicity 3
  // and interior multiplicity 2.
  for (int k = first, run = 0; k < n - last; ++k)
  {
    run = (k > first && t[k] == t[k - 1]) ? run + 1 : 1;
    if (run > interiorMultiplicity)
      interiorMultiplicity = run;
  }
  if (interiorMultiplicity > maxInteriorMultiplicity)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "KnotVector::Check_Integrity:  Interior knot has invalid multiplicity (%d > %d)!\n",
      interiorMultiplicity, maxInteriorMultiplicity));
    return Error::Invalid_knot_multiplicity;
  }
  return Error::No_errors;
}

bool KnotVector::Compute_UniqueKnotsAndMults(double const* t, int n, Array<double>* unique,
                                             Array<int>* multiplicities)
{
  unique->Clear();
  multiplicities->Clear();
  if (n < 1)
    return true;
  // Both lists get room for the worst case of n distinct knots and are cut to size at the end.
  unique->Resize(n);
  multiplicities->Resize(n);
  double* values = unique->Data();
  int* counts = multiplicities->Data();
  int distinct = 1;
  values[0] = t[0];
  counts[0] = 1;
  for (int k = 1; k < n; ++k)
  {
    // Only neighbours are merged, so equal knots must stand together: {0, 0, 1, 2, 2} gives {0, 1,
    // 2} with counts {2, 1, 2}.
    if (t[k] != values[distinct - 1])
    {
      values[distinct] = t[k];
      counts[distinct] = 1;
      ++distinct;
    }
    else
      ++counts[distinct - 1];
  }
  unique->Resize(distinct);
  multiplicities->Resize(distinct);
  return true;
}

bool KnotVector::Create_From_UniqueKnotsAndMults(double const* unique, int const* multiplicities,
                                                 int count, Array<double>* knots)
{
  knots->Clear();
  if (count <= 0)
    return true;
  int total = 0;
  for (int k = 0; k < count; ++k)
    if (multiplicities[k] > 0)
      total += multiplicities[k];
  knots->Resize(total);
  double* out = knots->Data();
  for (int k = 0, at = 0; k < count; ++k)
    for (int r = 0; r < multiplicities[k]; ++r)
      out[at++] = unique[k];
  return true;
}

} // namespace RQ
