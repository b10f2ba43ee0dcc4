// BezierSegment: copying, subdivision, relimiting, axes, plane projection and explicit
// derivatives of curve pieces, their derivative boxes, and the searches of a piece for the
// parameters of extreme distance to a point and of tangency through a line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/BezierClosedProduct.h"
#include "rq/base/BezierScratch.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"

#include "BezierSegment_SumOfProducts.h"

using RQ::Bezier;
using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector3D;

namespace
{

int Degree(BSplineInterval const* piece)
{
  return piece->owner->degree[0];
}

int Stride(BSplineInterval const* piece)
{
  return piece->owner->cpStride[0];
}

// Spatial coordinates: the stored ones less the weight.
int SpatialCoordinates(BSplineInterval const* piece)
{
  BSpline const* s = piece->owner;
  return s->rational ? s->numCoordinates - 1 : s->numCoordinates;
}

// Drops the piece's cached box and, when there was one, its owner's whole box.
void DropBox(BSplineInterval* piece)
{
  if (piece->extentBox.Inquire_Value())
  {
    piece->extentBox.Reset();
    const_cast<BSpline*>(piece->owner)->Reset_ExtentBox_IgnoreIntervals();
  }
}

// Control point i made Euclidean: missing coordinates 0, divided by a usable weight.
Vector3D EuclideanPoint(BSplineInterval const* piece, int i)
{
  BSpline const* s = piece->owner;
  double values[256];
  piece->Inquire_ControlPoint(i, 0, values);
  int const c = SpatialCoordinates(piece);
  Vector3D p(0.0, 0.0, 0.0);
  for (int k = 0; k < c && k < 3; ++k)
    p[k] = values[k];
  if (s->rational)
  {
    double const w = values[s->numCoordinates - 1];
    if (w > RQ::Tolerance::MinRationalWeight)
      p /= w;
  }
  return p;
}

// The two Bezier functions R (w (C - P), degree p, one per spatial coordinate, contiguous
// at stride 1, p + 1 values each) and D (the derivative numerator, degree d, in a stack
// piece) that both searches combine. False when the derivative cannot be formed.
struct DistanceTerms
{
  int p = 0;
  int d = 0;
  int c = 0;
  std::vector<double>& R;
};

// The calling thread's storage for the searches of a piece (they run one at a time on a
// thread and call nothing that searches again): reused, so a steady state allocates
// nothing.
struct SearchScratch
{
  std::vector<double> R, D, derivative, F, term, X, roots;
};

SearchScratch& Scratch()
{
  thread_local SearchScratch scratch;
  return scratch;
}

// Scratch of the size given whose every value is written before it is read: kept values are
// not zeroed first (TakeBezierScratch's contract otherwise).
bool TakeUnfilledScratch(std::vector<double>& scratch, std::size_t size) noexcept
{
  try
  {
    scratch.resize(size);
    return true;
  }
  catch (std::exception const&)
  {
    scratch.clear();
    return false;
  }
}

bool Make_Offset(BSplineInterval const* piece, Vector3D const& P, DistanceTerms& terms)
{
  BSpline const* s = piece->owner;
  terms.p = Degree(piece);
  terms.c = SpatialCoordinates(piece);
  terms.d = s->rational ? 2 * terms.p - 1 : terms.p - 1;
  if (!TakeUnfilledScratch(terms.R, static_cast<std::size_t>(terms.c) * (terms.p + 1)))
    return false;
  int const stride = Stride(piece);
  double const* cp = piece->controlPoints;
  for (int i = 0; i < terms.c; ++i)
    for (int k = 0; k <= terms.p; ++k)
    {
      double const w = s->rational ? cp[k * stride + s->numCoordinates - 1] : 1.0;
      terms.R[i * (terms.p + 1) + k] = cp[k * stride + i] - (i < 3 ? P[i] : 0.0) * w;
    }
  return true;
}

// The product of degree NA + NB of a (stride 1) and b (stride sb) into o, by the closed form
// of Bezier::Multiply for these degrees.
template<int NA, int NB>
void Closed_Product(double const* a, double const* b, int sb, double* o)
{
  static_assert(NB == 0 || (NA == 2 && NB == 1) || (NA == 2 && NB == 3) || (NA == 3 && NB == 2),
                "a closed form of Bezier::Multiply");
  RQ::Bezier_ClosedProduct(NA, NB, [a, b, sb](int i, int j) { return a[i] * b[j * sb]; }, o, 1);
}

// Degrees (1, 1), the products of a rational line's offset and derivative, have no closed
// form in Bezier::Multiply: its general sum is written out here with the same operations on
// the same values (each term a[i] b[j], its binomial factors C(1, i) C(1, j) being 1, summed
// from 0.0 in the order of i and divided by C(2, k), of which only C(2, 1) = 2 is not 1), so
// that the sign of a zero and every rounding stay those of the general path.
template<>
void Closed_Product<1, 1>(double const* a, double const* b, int sb, double* o)
{
  o[0] = 0.0 + a[0] * b[0];
  o[1] = (0.0 + a[0] * b[sb] + a[1] * b[0]) / 2.0;
  o[2] = 0.0 + a[1] * b[sb];
}

// Make_SumOfProducts for degrees with a closed product: the products' sums from 0.0 in
// coordinate order and their scaling, in locals.
template<int NA, int NB>
bool SumOfClosedProducts(int c, double const* a, double const* const* b, int sb, double width, std::vector<double>& F)
{
  constexpr int n = NA + NB;
  if (!TakeUnfilledScratch(F, static_cast<std::size_t>(n) + 1))
    return false;
  double sum[n + 1];
  for (int k = 0; k <= n; ++k)
    sum[k] = 0.0;
  for (int i = 0; i < c; ++i)
  {
    double product[n + 1];
    Closed_Product<NA, NB>(a + i * (NA + 1), b[i], sb, product);
    for (int k = 0; k <= n; ++k)
      sum[k] += product[k];
  }
  double* out = F.data();
  for (int k = 0; k <= n; ++k)
    out[k] = sum[k] * width;
  return true;
}

} // namespace

bool BezierSegmentSearch::SumOfProducts(int c, double const* a, int na, double const* const* b, int nb, int sb,
                                        double width, std::vector<double>& F, std::vector<double>& term)
{
  if (na == 3 && nb == 2)
    return SumOfClosedProducts<3, 2>(c, a, b, sb, width, F);
  if (na == 2 && nb == 1)
    return SumOfClosedProducts<2, 1>(c, a, b, sb, width, F);
  if (na == 2 && nb == 3)
    return SumOfClosedProducts<2, 3>(c, a, b, sb, width, F);
  if (na == 1 && nb == 0)
    return SumOfClosedProducts<1, 0>(c, a, b, sb, width, F);
  if (na == 1 && nb == 1)
    return SumOfClosedProducts<1, 1>(c, a, b, sb, width, F);
  int const n = na + nb;
  if (!RQ::TakeBezierScratch(F, static_cast<std::size_t>(n) + 1) || !TakeUnfilledScratch(term, static_cast<std::size_t>(n) + 1))
    return false;
  int degree = 0;
  for (int i = 0; i < c; ++i)
  {
    Bezier::Multiply(a + i * (na + 1), na, 1, b[i], nb, sb, term.data(), &degree, 1);
    for (int k = 0; k <= n; ++k)
      F[k] += term[k];
  }
  Bezier::Scale(F.data(), n, 1, width);
  return true;
}

namespace
{

// F = sum over the coordinates of a[i] b[i] (degrees na and nb, a contiguous per
// coordinate, b at stride sb from b[i]), scaled by the piece's width, into F (room for
// na + nb + 1 values). False when scratch storage cannot be had.
bool Make_SumOfProducts(int c, double const* a, int na, double const* const* b, int nb, int sb, double width,
                        std::vector<double>& F)
{
  return BezierSegmentSearch::SumOfProducts(c, a, na, b, nb, sb, width, F, Scratch().term);
}

// Roots of F over the piece's range, each saved by SaveProjection; the root finder's
// result. The root buffer holds as many roots as F's degree allows.
bool SaveRoots(BSplineInterval const* piece, Vector3D const& P, std::vector<double> const& F, int degree,
               RQ::Array<RQ::IsectProjPoint>* results)
{
  std::vector<double>& roots = Scratch().roots;
  if (!TakeUnfilledScratch(roots, static_cast<std::size_t>(degree > 0 ? degree : 1)))
    return false;
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  int count = 0;
  bool const found = Bezier::FindRoots(F.data(), degree, limits[0], roots.data(), &count);
  if (found)
    for (int k = 0; k < count; ++k)
      BezierSegment::SaveProjection(piece, P, roots[k], results);
  return found;
}

} // namespace

void BezierSegment::Copy(BSplineInterval const* source, BSplineInterval* destination)
{
  if (source == destination)
    return;
  if (auto const* box = source->extentBox.Inquire_Value())
    destination->extentBox.Assign_Value(*box);
  else
    DropBox(destination);
  destination->knotStart[0][0] = source->knotStart[0][0];
  destination->knotStart[0][1] = source->knotStart[0][1];
  int const p = Degree(source), n = source->owner->numCoordinates;
  for (int c = 0; c < n; ++c)
    Bezier::Copy(source->controlPoints + c, p, Stride(source), destination->controlPoints + c,
                 Stride(destination));
}

void BezierSegment::Split(BSplineInterval const* source, double t, BSplineInterval* left, BSplineInterval* right)
{
  double const start = source->knotStart[0][0], end = source->knotStart[0][1];
  double const u = (t - start) / (end - start);
  int const p = Degree(source), n = source->owner->numCoordinates, stride = Stride(source);
  double const* cp = source->controlPoints;
  if (Stride(left) == stride && Stride(right) == stride)
    for (int c = 0; c < n; ++c)
      Bezier::Split(cp + c, p, stride, u, left->controlPoints + c, right->controlPoints + c);
  else
  {
    // Pieces of different layouts: split through contiguous copies.
    std::vector<double> lo(p + 1), hi(p + 1);
    for (int c = 0; c < n; ++c)
    {
      Bezier::Copy(cp + c, p, stride, hi.data(), 1);
      Bezier::Split(hi.data(), p, 1, u, lo.data(), hi.data());
      Bezier::Copy(lo.data(), p, 1, left->controlPoints + c, Stride(left));
      Bezier::Copy(hi.data(), p, 1, right->controlPoints + c, Stride(right));
    }
  }
  left->knotStart[0][0] = start;
  left->knotStart[0][1] = t;
  right->knotStart[0][0] = t;
  right->knotStart[0][1] = end;
  DropBox(left);
  DropBox(right);
}

void BezierSegment::Relimit(BSplineInterval const* source, Interval const& range, BSplineInterval* destination,
                            BSplineInterval* scratch)
{
  double const start = source->knotStart[0][0], end = source->knotStart[0][1];
  if (range.Min() != start)
  {
    Split(source, range.Min(), scratch, destination);
    if (range.Max() != destination->knotStart[0][1])
      Split(destination, range.Max(), destination, scratch);
    return;
  }
  if (range.Max() == end)
    Copy(source, destination);
  else
    Split(source, range.Max(), destination, scratch);
}

void BezierSegment::Find_Axis(BSplineInterval const* piece, Vector3D& axis)
{
  int const p = Degree(piece);
  int const first = p > 2 ? 1 : 0, second = p > 2 ? p - 1 : p;
  axis = EuclideanPoint(piece, second);
  axis -= EuclideanPoint(piece, first);
  axis.Normalize();
}

void BezierSegment::Project_2D(BSplineInterval const* source, Vector3D const& X, Vector3D const& Y,
                               BSplineInterval* destination)
{
  destination->knotStart[0][0] = source->knotStart[0][0];
  destination->knotStart[0][1] = source->knotStart[0][1];
  BSpline const* s = source->owner;
  int const c = SpatialCoordinates(source), p = Degree(source);
  int const stride = Stride(source), out = Stride(destination);
  for (int i = 0; i <= p; ++i)
  {
    double const* q = source->controlPoints + i * stride;
    double* r = destination->controlPoints + i * out;
    Vector3D point(0.0, 0.0, 0.0);
    for (int k = 0; k < c && k < 3; ++k)
      point[k] = q[k];
    if (c == 2)
    {
      r[0] = point.X() * X.X() + point.Y() * X.Y();
      r[1] = point.X() * Y.X() + point.Y() * Y.Y();
    }
    else
    {
      r[0] = point.DotProduct(X);
      r[1] = point.DotProduct(Y);
    }
    if (s->rational)
      r[2] = q[s->numCoordinates - 1];
  }
  DropBox(destination);
}

namespace
{

// The explicit derivative of the piece into dp (control points at stride out; the weight
// of a rational one, w squared, at coordinate weightAt unless numeratorOnly), with the
// scratch storage given (6 p + 2 values for a rational piece). The piece operations'
// common part.
void ExplicitDerivative_Into(BSplineInterval const* source, bool numeratorOnly, double* dp, int out, int weightAt,
                             std::vector<double>& scratch)
{
  double const interval[2] = {source->knotStart[0][0], source->knotStart[0][1]};
  BSpline const* s = source->owner;
  int const p = Degree(source), stride = Stride(source);
  double const* cp = source->controlPoints;
  int degree = 0;
  if (!s->rational)
  {
    for (int c = 0; c < s->numCoordinates; ++c)
      Bezier::ExplicitDerivative(cp + c, p, stride, interval, dp + c, &degree, out);
    return;
  }

  // Scratch: w' and N' (p values each), then N' w and N w' (2p values each).
  double* wPrime = scratch.data();
  double* nPrime = wPrime + p;
  double* first = nPrime + p;
  double* second = first + 2 * p + 1;
  double const* w = cp + s->numCoordinates - 1;
  int const c = s->numCoordinates - 1;
  if (!numeratorOnly)
    Bezier::Multiply(w, p, stride, w, p, stride, dp + weightAt, &degree, out);
  Bezier::ExplicitDerivative(w, p, stride, interval, wPrime, &degree, 1);
  for (int i = 0; i < c; ++i)
  {
    Bezier::ExplicitDerivative(cp + i, p, stride, interval, nPrime, &degree, 1);
    Bezier::Multiply(nPrime, p - 1, 1, w, p, stride, first, &degree, 1);
    Bezier::Multiply(cp + i, p, stride, wPrime, p - 1, 1, second, &degree, 1);
    Bezier::Subtract(first, 2 * p - 1, 1, second, 2 * p - 1, 1, dp + i, &degree, out);
    if (!numeratorOnly)
      Bezier::DegreeElevate(dp + i, 2 * p - 1, 2 * p, out);
  }
}

// The scratch size ExplicitDerivative_Into needs for the piece.
std::size_t DerivativeScratchSize(BSplineInterval const* source)
{
  return source->owner->rational ? static_cast<std::size_t>(6 * Degree(source) + 2) : 0;
}

} // namespace

bool BezierSegment::Compute_ExplicitDerivative(BSplineInterval const* source, bool numeratorOnly,
                                               BSplineInterval* destination)
{
  destination->knotStart[0][0] = source->knotStart[0][0];
  destination->knotStart[0][1] = source->knotStart[0][1];
  std::vector<double> scratch;
  if (source->owner->rational && !RQ::TakeBezierScratch(scratch, DerivativeScratchSize(source)))
    return false;
  ExplicitDerivative_Into(source, numeratorOnly, destination->controlPoints, Stride(destination),
                          destination->owner->numCoordinates - 1, scratch);
  DropBox(destination);
  return true;
}

namespace
{

template<void (*Bound)(double const*, double const*, int, int, double, Interval&)>
void DerivativeBox(BSplineInterval const* piece, IntervalVector3D& box)
{
  BSpline const* s = piece->owner;
  double const h = piece->knotStart[0][1] - piece->knotStart[0][0];
  int const c = SpatialCoordinates(piece);
  double const* cp = piece->controlPoints;
  double const* w = s->rational ? cp + s->numCoordinates - 1 : nullptr;
  for (int j = 0; j < 3; ++j)
    if (j < c)
      Bound(cp + j, w, Degree(piece), Stride(piece), h, box[j]);
    else
      box[j] = Interval(0.0, 0.0);
}

// The explicit derivatives (numerator only) of the last pieces searched on the thread,
// each with the values it was made from: degree, coordinates, rational flag, the piece's
// parameter range and its control points in order. ExplicitDerivative_Into reads nothing
// else, so a piece whose values match an entry bit for bit has that entry's derivative.
// An entry also keeps the piece's points at its two parameter limits once evaluated: for a
// piece in Bezier form the evaluation reads the same values (degree, coordinates, rational
// flag, the two knots and the control points), so a match has the same points too.
struct DerivativeEntry
{
  std::vector<double> key;
  std::vector<double> D;
  bool endKnown[2] = {false, false};
  Vector3D end[2];
};

struct DerivativeCache
{
  static constexpr int Size = 4;
  DerivativeEntry entries[Size];
  int used = 0;
  int next = 0;
  bool enabled = true;
  long reuses = 0;
  std::vector<double> key;
  // The entry of the piece the running search took its derivative from (-1: none).
  int current = -1;
};

DerivativeCache& Derivatives()
{
  thread_local DerivativeCache cache;
  return cache;
}

bool Same_Bits(double a, double b)
{
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Whether the key holds, bit for bit, the values Derivative_Of would list for the piece
// (read in place, in the same order).
bool Same_Key(std::vector<double> const& key, BSplineInterval const* piece)
{
  BSpline const* s = piece->owner;
  int const p = Degree(piece), n = s->numCoordinates, cpStride = Stride(piece);
  if (key.size() != static_cast<std::size_t>(5 + (p + 1) * n))
    return false;
  double const* k = key.data();
  if (!Same_Bits(k[0], p) || !Same_Bits(k[1], n) || !Same_Bits(k[2], s->rational ? 1.0 : 0.0) ||
      !Same_Bits(k[3], piece->knotStart[0][0]) || !Same_Bits(k[4], piece->knotStart[0][1]))
    return false;
  k += 5;
  for (int i = 0; i <= p; ++i)
  {
    double const* point = piece->controlPoints + i * cpStride;
    for (int c = 0; c < n; ++c, ++k)
      if (!Same_Bits(*k, point[c]))
        return false;
  }
  return true;
}

// The piece's explicit derivative into D (size values), from the cache when an entry
// matches (compared with the piece in place), else made and kept, with the piece's values
// listed as its key, when the cache can take it.
void Derivative_Of(BSplineInterval const* piece, int stride, std::vector<double>& D,
                   std::vector<double>& derivativeScratch)
{
  DerivativeCache& cache = Derivatives();
  cache.current = -1;
  if (!cache.enabled)
  {
    ExplicitDerivative_Into(piece, true, D.data(), stride, 0, derivativeScratch);
    return;
  }
  for (int i = 0; i < cache.used; ++i)
  {
    DerivativeEntry const& entry = cache.entries[i];
    if (entry.D.size() == D.size() && Same_Key(entry.key, piece))
    {
      std::copy(entry.D.begin(), entry.D.end(), D.begin());
      ++cache.reuses;
      cache.current = i;
      return;
    }
  }
  BSpline const* s = piece->owner;
  int const p = Degree(piece), n = s->numCoordinates, cpStride = Stride(piece);
  std::vector<double>& key = cache.key;
  try
  {
    key.clear();
    key.reserve(static_cast<std::size_t>(5 + (p + 1) * n));
    key.push_back(p);
    key.push_back(n);
    key.push_back(s->rational ? 1.0 : 0.0);
    key.push_back(piece->knotStart[0][0]);
    key.push_back(piece->knotStart[0][1]);
    for (int k = 0; k <= p; ++k)
      for (int c = 0; c < n; ++c)
        key.push_back(piece->controlPoints[k * cpStride + c]);
  }
  catch (std::exception const&)
  {
    ExplicitDerivative_Into(piece, true, D.data(), stride, 0, derivativeScratch);
    return;
  }
  ExplicitDerivative_Into(piece, true, D.data(), stride, 0, derivativeScratch);
  DerivativeEntry& slot = cache.entries[cache.next];
  slot.endKnown[0] = slot.endKnown[1] = false;
  try
  {
    slot.key = key;
    slot.D = D;
  }
  catch (std::exception const&)
  {
    slot.key.clear();
    slot.D.clear();
    return;
  }
  cache.current = cache.next;
  cache.next = (cache.next + 1) % DerivativeCache::Size;
  if (cache.used < DerivativeCache::Size)
    ++cache.used;
}

// The parameters of the piece where a polynomial F of its offset from P vanishes, saved as
// results: make(terms, D, stride, F) builds F from the offset terms and the piece's
// explicit derivative D (numerator only, terms.c coordinates per control point at the
// stride). False when the offset, the scratch, the derivative or F cannot be made.
template<class MakeF>
bool Solve_OnDerivative(BSplineInterval const* piece, Vector3D const& P, RQ::Array<RQ::IsectProjPoint>* results,
                        MakeF make)
{
  Derivatives().current = -1;
  SearchScratch& scratch = Scratch();
  DistanceTerms terms{0, 0, 0, scratch.R};
  if (!Make_Offset(piece, P, terms))
    return false;
  int const stride = terms.c > 0 ? terms.c : 1;
  // The derivative (or its kept copy) writes every value of D; its scratch is written
  // before it is read.
  if (!TakeUnfilledScratch(scratch.D, static_cast<std::size_t>(stride) * (terms.d + 1)) ||
      !TakeUnfilledScratch(scratch.derivative, DerivativeScratchSize(piece)))
    return false;
  Derivative_Of(piece, stride, scratch.D, scratch.derivative);
  if (!make(terms, scratch.D.data(), stride, scratch.F))
    return false;
  return SaveRoots(piece, P, scratch.F, terms.p + terms.d, results);
}

// The wanted points of the piece at the ends of its parameter limits, from the entry of the
// search just run when it has them (kept there once evaluated), else evaluated.
void Evaluate_Ends(BSplineInterval const* piece, bool const* wanted, Vector3D* ends)
{
  DerivativeCache& cache = Derivatives();
  DerivativeEntry* const entry =
    cache.enabled && cache.current >= 0 && piece->owner->bezierForm ? &cache.entries[cache.current] : nullptr;
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  for (int k = 0; k < 2; k++)
  {
    if (!wanted[k])
      continue;
    if (entry && entry->endKnown[k])
    {
      ends[k] = entry->end[k];
      continue;
    }
    BezierSegment::Evaluate(piece, k == 0 ? limits[0].Min() : limits[0].Max(), ends[k]);
    if (entry)
    {
      entry->end[k] = ends[k];
      entry->endKnown[k] = true;
    }
  }
}

} // namespace

bool BezierSegment::Set_DerivativeReuse(bool enabled)
{
  DerivativeCache& cache = Derivatives();
  bool const previous = cache.enabled;
  cache.enabled = enabled;
  return previous;
}

long BezierSegment::Inquire_DerivativeReuses()
{
  return Derivatives().reuses;
}

void BezierSegment::Compute_DerivativeExtentBox(BSplineInterval const* piece, IntervalVector3D& box)
{
  DerivativeBox<&Bezier::Derivative_Extents>(piece, box);
}

void BezierSegment::Compute_2ndDerivExtentBox(BSplineInterval const* piece, IntervalVector3D& box)
{
  DerivativeBox<&Bezier::SecondDerivative_Extents>(piece, box);
}

void BezierSegment::SaveProjection(BSplineInterval const* piece, Vector3D const& P, double t,
                                   RQ::Array<RQ::IsectProjPoint>* results)
{
  RQ::IsectProjPoint record;
  Evaluate(piece, t, record.end1.P);
  record.end1.s[0] = t;
  record.end1.entity = piece->owner->owner;
  record.end2.P = P;
  record.Compute_Distance();
  results->Append(record);
}

namespace
{

// Polishes the parameter of an extreme distance found by the root finder: the finder's
// function tolerance is relative to F = (C - P).C', which can leave the parameter of a
// point on or near a small piece a few 1e-7 of its range off. Steps t -= F / |C'|^2 are
// taken while they shrink |F| and keep t in the piece's range (at a nearest point near the
// curve they converge at once; at a farthest point they grow |F| and are refused); a root
// whose first step is below PolishFraction of the range is kept as found.
constexpr double PolishFraction = 1e-9;

void Polish_Extreme(RQ::BSplineInterval const* piece, Vector3D const& P, Interval const& range, RQ::IsectProjPoint& record)
{
  constexpr int Steps = 3;
  double t = record.end1.s[0];
  Vector3D C, D;
  BezierSegment::Evaluate_Derivative(piece, t, C, D);
  double f = Vector3D::Combine(C, 1.0, P, -1.0).DotProduct(D);
  bool moved = false;
  for (int step = 0; step < Steps && f != 0.0; ++step)
  {
    double const squared = D.SquaredMagnitude();
    if (!(squared > 0.0))
      break;
    if (step == 0 && !(std::fabs(f / squared) > PolishFraction * range.Width()))
      return;
    double const next = t - f / squared;
    if (!range.ContainsValue(next))
      break;
    Vector3D nextC, nextD;
    BezierSegment::Evaluate_Derivative(piece, next, nextC, nextD);
    double const nextF = Vector3D::Combine(nextC, 1.0, P, -1.0).DotProduct(nextD);
    if (!(std::fabs(nextF) < std::fabs(f)))
      break;
    t = next, C = nextC, D = nextD, f = nextF, moved = true;
  }
  if (!moved)
    return;
  record.end1.P = C;
  record.end1.s[0] = t;
  record.Compute_Distance();
}

} // namespace

bool BezierSegment::Compute_CoordLocalExtremeDistances(BSplineInterval const* piece, Vector3D const& P,
                                                       RQ::Array<RQ::IsectProjPoint>* results,
                                                       bool const* endsWanted, Vector3D* ends)
{
  int const before = results->Size();
  bool const found =
    Solve_OnDerivative(piece, P, results,
                       [piece](DistanceTerms const& terms, double const* D, int stride, std::vector<double>& F) {
                         double const* b[3] = {D, D + 1, D + 2};
                         double const width = piece->knotStart[0][1] - piece->knotStart[0][0];
                         return Make_SumOfProducts(terms.c < 3 ? terms.c : 3, terms.R.data(), terms.p, b, terms.d,
                                                   stride, width, F);
                       });
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  for (int k = before; k < results->Size(); ++k)
    Polish_Extreme(piece, P, limits[0], (*results)[k]);
  if (endsWanted)
    Evaluate_Ends(piece, endsWanted, ends);
  return found;
}

bool BezierSegment::Compute_CoordLocalTangencies(BSplineInterval const* piece, Vector3D const& P,
                                                 Vector3D const& V, RQ::Array<RQ::IsectProjPoint>* results)
{
  return Solve_OnDerivative(piece, P, results, [piece, &V](DistanceTerms const& terms, double const* D, int stride,
                                                           std::vector<double>& F) {
    // X = V x D, coordinate by coordinate; coordinates the piece lacks are 0.
    int const c = terms.c < 3 ? terms.c : 3, d = terms.d;
    std::vector<double>& X = Scratch().X;
    if (!RQ::TakeBezierScratch(X, static_cast<std::size_t>(3) * (d + 1)))
      return false;
    auto at = [&](int j, int k) { return j < terms.c ? D[k * stride + j] : 0.0; };
    for (int j = 0; j < c; ++j)
      for (int k = 0; k <= d; ++k)
        X[j * (d + 1) + k] = V[(j + 1) % 3] * at((j + 2) % 3, k) - V[(j + 2) % 3] * at((j + 1) % 3, k);
    // Sum of R_j X_j with X contiguous per coordinate.
    double const* b[3] = {X.data(), X.data() + (d + 1), X.data() + 2 * (d + 1)};
    double const width = piece->knotStart[0][1] - piece->knotStart[0][0];
    return Make_SumOfProducts(c, terms.R.data(), terms.p, b, d, 1, width, F);
  });
}
