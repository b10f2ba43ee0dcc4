// SurfSurfIsectSheetSide: the signed distance from a general sheet, by the foot of the point
// on it, with its derivatives over surface 1 for the hunt's search of closed loops.
#include "SurfSurfIsectSheetSide.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/Surface.h"

using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

constexpr int LeastSamples = 16;
constexpr int SamplesPerInterval = 4;
constexpr int MostSamples = 48;
constexpr int FootIterations = 30;
// A trial step that leads no nearer, and moves the point by less than RoundingStep of the
// samples' spacing or by a square less than RoundingGap of the squared distance (which
// changes by the square of a move along the sheet at its foot), is lost in the rounding of
// the squared distance: the foot has settled (halving it and trying the other steps only
// spent evaluations), after that step where it was the first one tried.
constexpr double RoundingStep = 1e-9;
constexpr double RoundingGap = 1e-14;
// The rounding of a squared distance, relative to it.
constexpr double SquaredRounding = 1e-16;
constexpr int BlockSide = 4;
// The feet are sought from the dips of the samples' distance within this many spacings of
// the nearest sample's, at most MostStarts of them.
constexpr double StartReach = 2.0;
constexpr std::size_t MostStarts = 4;
// Focus gathers the samples for a ball at most this many spacings in radius (a larger one
// holds about as many as a search).
constexpr double FocusRadius = 0.25;
int SamplesAlong(RQ::Surface const* sheet, Interval const& range, short dir)
{
  int const intervals = BezierSurfaceIntersectBezierSurface::NumIntervalsSpanned(sheet, range, dir);
  return std::max(LeastSamples, std::min(MostSamples, SamplesPerInterval * intervals));
}

double Clamp(Interval const& range, double t)
{
  return std::max(range.Min(), std::min(range.Max(), t));
}

} // namespace

SurfSurfIsectSheetSide::SurfSurfIsectSheetSide(RQ::Surface const* sheet, IntervalVector2D const& limits)
  : sheet_(sheet), limits_(limits)
{
  if (!sheet || !(limits.U().Width() > 0.0) || !(limits.V().Width() > 0.0))
    return;
  nu_ = SamplesAlong(sheet, limits.U(), 0);
  nv_ = SamplesAlong(sheet, limits.V(), 1);
  for (int j = 0; j <= nv_; ++j)
    for (int i = 0; i <= nu_; ++i)
    {
      Vector2D const st(limits.U().Interpolate(static_cast<double>(i) / nu_),
                        limits.V().Interpolate(static_cast<double>(j) / nv_));
      Vector3D T;
      if (sheet->Evaluate(st, T) != RQ::Error::No_errors)
        return;
      parameters_.push_back(st);
      points_.push_back(T);
      std::size_t const k = points_.size() - 1;
      if (i > 0)
        spacing_ = std::max(spacing_, T.Distance(points_[k - 1]));
      if (j > 0)
        spacing_ = std::max(spacing_, T.Distance(points_[k - static_cast<std::size_t>(nu_ + 1)]));
    }
  valid_ = spacing_ > 0.0 && std::isfinite(spacing_);
  for (unsigned char d = 0; d < 2; ++d)
  {
    RQ::Array<double> breaks;
    RQ::Array<int> kinds;
    sheet->Inquire_Discontinuities(d, breaks, &kinds);
    Interval const& range = d == 0 ? limits.U() : limits.V();
    // Only the knot lines where the partials jump (order 0) are creases.
    for (int k = 0; k < breaks.Size(); ++k)
      if (breaks[k] > range.Min() && breaks[k] < range.Max() && k < kinds.Size() && kinds[k] <= 0)
        creases_[d].push_back(breaks[k]);
  }
  // Blocks of BlockSide x BlockSide samples, each with the sphere about its samples.
  for (int j0 = 0; j0 <= nv_; j0 += BlockSide)
    for (int i0 = 0; i0 <= nu_; i0 += BlockSide)
    {
      Block block;
      block.i0 = i0, block.j0 = j0;
      block.i1 = std::min(nu_, i0 + BlockSide - 1), block.j1 = std::min(nv_, j0 + BlockSide - 1);
      Vector3D sum(0.0, 0.0, 0.0);
      int count = 0;
      for (int j = block.j0; j <= block.j1; ++j)
        for (int i = block.i0; i <= block.i1; ++i, ++count)
          sum += points_[Index(i, j)];
      sum *= 1.0 / count;
      block.centre = sum;
      for (int j = block.j0; j <= block.j1; ++j)
        for (int i = block.i0; i <= block.i1; ++i)
          block.radius = std::max(block.radius, sum.Distance(points_[Index(i, j)]));
      blocks_.push_back(block);
    }
}

bool SurfSurfIsectSheetSide::Evaluate(Vector2D const& st, SheetPoint* point) const
{
  point->st = st;
  return sheet_->Evaluate_2ndPartials(st, point->T, point->Ts, point->Tt, point->Tss, point->Tst, point->Ttt) ==
         RQ::Error::No_errors;
}

bool SurfSurfIsectSheetSide::Descend(Vector3D const& P, SheetPoint* foot, double* squared, int fixed) const
{
  SheetPoint& at = *foot;
  double gap = at.T.SquaredDistance(P);
  double const settled = 1e-12 * spacing_;
  double const rounding = RoundingStep * spacing_;
  for (int iteration = 0; iteration < FootIterations; ++iteration)
  {
    Vector3D const& Ts = at.Ts;
    Vector3D const& Tt = at.Tt;
    Vector3D const r = Vector3D::Combine(at.T, 1.0, P, -1.0);  // the sheet's point less P
    double const gs = r.DotProduct(Ts), gt = r.DotProduct(Tt);
    double const ess = Ts.DotProduct(Ts), est = Ts.DotProduct(Tt), ett = Tt.DotProduct(Tt);
    double const hss = ess + r.DotProduct(at.Tss), hst = est + r.DotProduct(at.Tst), htt = ett + r.DotProduct(at.Ttt);
    double const det = hss * htt - hst * hst, detGN = ess * ett - est * est;
    if (!(detGN > 0.0) || !(ess > 0.0) || !(ett > 0.0))
      return false;
    // The steps tried in turn: Newton's (where its Hessian is positive), Gauss-Newton's, and
    // along each parameter alone (at a crease of the sheet, where the pieces on its two
    // sides disagree in their partials, the foot may lie along the crease).
    double steps[4][2] = {{0.0, 0.0},
                          {-(ett * gs - est * gt) / detGN, -(ess * gt - est * gs) / detGN},
                          {-gs / ess, 0.0},
                          {0.0, -gt / ett}};
    bool const newton = det > 0.0 && hss > 0.0;
    if (newton)
      steps[0][0] = -(htt * gs - hst * gt) / det, steps[0][1] = -(hss * gt - hst * gs) / det;
    // On a side of the limits that the step leads out of, or on the line of the parameter
    // held fixed, the foot moves along that line only (the one-parameter step along it); in
    // a corner that both lead out of, it stays.
    {
      double const* full = steps[newton ? 0 : 1];
      bool const lockU = fixed == 0 || (at.st[0] <= limits_.U().Min() && full[0] < 0.0) ||
                         (at.st[0] >= limits_.U().Max() && full[0] > 0.0);
      bool const lockV = fixed == 1 || (at.st[1] <= limits_.V().Min() && full[1] < 0.0) ||
                         (at.st[1] >= limits_.V().Max() && full[1] > 0.0);
      if (lockU && lockV)
        break;
      if (lockU || lockV)
      {
        double const along = lockU ? -gt / (htt > 0.0 ? htt : ett) : -gs / (hss > 0.0 ? hss : ess);
        for (double(&step)[2] : steps)
          step[0] = lockU ? 0.0 : along, step[1] = lockU ? along : 0.0;
      }
    }
    // Settled where the first step tried moves the point by less than that. One too short
    // to change the squared distance's value (which changes by the square of the move
    // along the sheet at its foot) cannot be judged by it: it is taken as it stands (it
    // leads to where the distance's gradient along the sheet vanishes, which the rounding
    // does not blur), and the foot has settled.
    double const* first = steps[newton ? 0 : 1];
    double const move = Vector3D::Combine(Ts, first[0], Tt, first[1]).SquaredMagnitude();
    if (move <= settled * settled)
      break;
    if (move <= SquaredRounding * gap)
    {
      Vector2D const next(Clamp(limits_.U(), at.st[0] + first[0]), Clamp(limits_.V(), at.st[1] + first[1]));
      SheetPoint last;
      if (Evaluate(next, &last))
        at = last, gap = last.T.SquaredDistance(P);
      break;
    }
    // Each halved while it, kept inside the limits, leads farther from P.
    bool moved = false, lost = false;
    for (int k = newton ? 0 : 1; k < 4 && !moved && !lost; ++k)
    {
      double ds = steps[k][0], dt = steps[k][1];
      for (int halving = 0; halving < 8 && !moved && !lost; ++halving, ds *= 0.5, dt *= 0.5)
      {
        Vector2D const next(Clamp(limits_.U(), at.st[0] + ds), Clamp(limits_.V(), at.st[1] + dt));
        if (next[0] == at.st[0] && next[1] == at.st[1])
          break;
        Vector3D N;
        if (sheet_->Evaluate(next, N) != RQ::Error::No_errors)
          return false;
        double const nextGap = N.SquaredDistance(P);
        double const move = N.Distance(at.T);
        if (!(nextGap < gap))
        {
          // Lost in the rounding: the first step is taken as it stands (see above).
          lost = move <= rounding || move * move <= RoundingGap * gap;
          if (lost && k == (newton ? 0 : 1) && halving == 0)
          {
            SheetPoint last;
            if (Evaluate(next, &last))
              at = last, gap = nextGap;
          }
          continue;
        }
        if (!Evaluate(next, &at))
          return false;
        gap = nextGap;
        moved = true;
        if (move <= settled)
          iteration = FootIterations;
      }
    }
    if (!moved)
      break;
  }
  *squared = gap;
  return true;
}

bool SurfSurfIsectSheetSide::Nearest(Vector3D const& P, SheetPoint* nearest) const
{
  if (!valid_)
    return false;
  bool found = false;
  double least = RQ::Tolerance::Infinity;
  auto const descend = [&](SheetPoint* at, int fixed = -1) {
    double squared = 0.0;
    if (!Descend(P, at, &squared, fixed))
      return false;
    if (squared < least)
      least = squared, *nearest = *at, found = true;
    return true;
  };
  std::vector<std::size_t>& starts = starts_;
  StartingSamples(P, &starts);
  for (std::size_t k : starts)
  {
    SheetPoint at;
    if (Evaluate(parameters_[k], &at))
      descend(&at);
  }
  // A foot within a sample step of a crease of the sheet may have a nearer one across it
  // (the pieces on the two sides bend apart there, and each holds a dip of its own), or on
  // the crease itself: where the crease points towards P the distance over the sheet has a
  // kink there, its least value on the crease line, which no step of either piece settles
  // on (the steps stall beside it, 7 % of the distance off).
  if (found)
  {
    Vector2D const settledAt = nearest->st;
    // The crease nearest the foot each way, within a step of it.
    bool corner[2] = {false, false};
    Vector2D cornerAt;
    for (int d = 0; d < 2; ++d)
    {
      double const step = (d == 0 ? limits_.U().Width() / nu_ : limits_.V().Width() / nv_);
      for (double const crease : creases_[d])
      {
        double const off = settledAt[d] - crease;
        if (std::fabs(off) <= step && (!corner[d] || std::fabs(off) < std::fabs(settledAt[d] - cornerAt[d])))
          corner[d] = true, cornerAt[d] = crease;
        if (!(std::fabs(off) <= step) || off == 0.0)
          continue;
        Vector2D across = settledAt;
        across[d] = crease - off;
        SheetPoint at;
        if (Evaluate(across, &at))
          descend(&at);
        Vector2D on = settledAt;
        on[d] = crease;
        if (Evaluate(on, &at))
          descend(&at, d);
      }
    }
    // Where two creases cross next to the foot, the point where they cross (the kinks of
    // both meet there, and no step along either crease line settles on it).
    SheetPoint at;
    if (corner[0] && corner[1] && Evaluate(cornerAt, &at) && at.T.SquaredDistance(P) < least)
      least = at.T.SquaredDistance(P), *nearest = at;
  }
  return found;
}

bool SurfSurfIsectSheetSide::Normal(SheetPoint const& foot, Vector3D* normal) const
{
  // The unit normal of the partials, as Evaluate_Normal forms it; where a partial or their
  // product vanishes, Evaluate_Normal's own (at a singular point of the sheet).
  double const t = RQ::Tolerance::DivideByZero_ * RQ::Tolerance::DivideByZero_;
  *normal = foot.Ts.CrossProduct(foot.Tt);
  if (foot.Ts.SquaredMagnitude() > t && foot.Tt.SquaredMagnitude() > t && normal->Magnitude() > t)
  {
    normal->Normalize();
    return true;
  }
  Vector3D T, Ts, Tt;
  return sheet_->Evaluate_Normal(foot.st, T, Ts, Tt, *normal) == RQ::Error::No_errors && normal->Magnitude() > 0.0;
}

bool SurfSurfIsectSheetSide::Foot(Vector3D const& P, Vector2D* st, double* distance, Vector3D* normal) const
{
  SheetPoint foot;
  if (!Nearest(P, &foot) || !Normal(foot, normal))
    return false;
  *st = foot.st;
  *distance = normal->DotProduct(Vector3D::Combine(P, 1.0, foot.T, -1.0));
  return std::isfinite(*distance);
}

double SurfSurfIsectSheetSide::NearestSample(Vector3D const& P, std::size_t* nearest) const
{
  // The least distance each block's sphere allows.
  std::vector<double>& bound = bounds_;
  bound.resize(blocks_.size());
  std::size_t first = 0;
  for (std::size_t b = 0; b < blocks_.size(); ++b)
  {
    bound[b] = std::max(0.0, P.Distance(blocks_[b].centre) - blocks_[b].radius);
    if (bound[b] < bound[first])
      first = b;
  }
  // The block that may lie nearest first, then each block that can still hold a nearer one.
  double least = RQ::Tolerance::Infinity;
  *nearest = 0;
  auto const search = [&](Block const& block) {
    for (int j = block.j0; j <= block.j1; ++j)
      for (int i = block.i0; i <= block.i1; ++i)
      {
        double const d = points_[Index(i, j)].SquaredDistance(P);
        if (d < least)
          least = d, *nearest = Index(i, j);
      }
  };
  search(blocks_[first]);
  for (std::size_t b = 0; b < blocks_.size(); ++b)
    if (b != first && !(bound[b] * bound[b] > least))
      search(blocks_[b]);
  return std::sqrt(least);
}

bool SurfSurfIsectSheetSide::Dip(Vector3D const& P, int i, int j, double squared, double slack) const
{
  auto const holds = [&](int a, int b) {
    return slack == 0.0 ? points_[Index(a, b)].SquaredDistance(P) >= squared
                        : points_[Index(a, b)].Distance(P) + slack >= std::sqrt(squared);
  };
  return (i == 0 || holds(i - 1, j)) && (i == nu_ || holds(i + 1, j)) && (j == 0 || holds(i, j - 1)) &&
         (j == nv_ || holds(i, j + 1));
}

void SurfSurfIsectSheetSide::Focus(Vector3D const& centre, double radius) const
{
  Focused& focus = focus_;
  focus.known = false;
  focus.nearest.clear();
  focus.dips.clear();
  if (!valid_ || !(radius >= 0.0) || !(radius <= FocusRadius * spacing_))
    return;
  // A sample's distance from a point of the ball differs from its distance from the centre
  // by at most the radius: the nearest sample of a point lies within twice the radius of
  // the centre's nearest, its dips within twice the radius and the reach of it, and a dip
  // of a point is no farther from the centre than its neighbours and twice the radius.
  std::size_t k = 0;
  double const least = NearestSample(centre, &k);
  double const nearest = least + 2.0 * radius;
  double const reach = nearest + StartReach * spacing_;
  ForSamplesWithin(reach, [&](int i, int j) {
    double const d = points_[Index(i, j)].SquaredDistance(centre);
    if (d > reach * reach)
      return;
    if (d <= nearest * nearest)
      focus.nearest.push_back(Index(i, j));
    if (Dip(centre, i, j, d, 2.0 * radius))
      focus.dips.push_back(Index(i, j));
  });
  focus.centre = centre;
  focus.radius = radius;
  focus.known = true;
}

void SurfSurfIsectSheetSide::StartingSamples(Vector3D const& P, std::vector<std::size_t>* starts) const
{
  // The nearest sample, among those of the ball of Focus that holds P.
  bool const focused = focus_.known && P.Distance(focus_.centre) <= focus_.radius;
  std::size_t nearest = 0;
  double least = RQ::Tolerance::Infinity;
  if (focused)
  {
    for (std::size_t k : focus_.nearest)
    {
      double const d = points_[k].SquaredDistance(P);
      if (d < least)
        least = d, nearest = k;
    }
    least = std::sqrt(least);
  }
  else
    least = NearestSample(P, &nearest);
  // The samples within two spacings farther than it that are no farther than their four
  // neighbours: one in each dip of the distance that may hold the foot.
  double const reach = least + StartReach * spacing_;
  std::vector<std::pair<double, std::size_t>>& found = dips_;
  found.clear();
  auto const consider = [&](int i, int j) {
    double const d = points_[Index(i, j)].SquaredDistance(P);
    if (d <= reach * reach && Dip(P, i, j, d, 0.0))
      found.emplace_back(d, Index(i, j));
  };
  if (focused)
  {
    for (std::size_t k : focus_.dips)
    {
      std::size_t const row = static_cast<std::size_t>(nu_ + 1);
      consider(static_cast<int>(k % row), static_cast<int>(k / row));
    }
  }
  else
    ForSamplesWithin(reach, consider);
  std::sort(found.begin(), found.end());
  starts->clear();
  starts->push_back(nearest);
  for (std::pair<double, std::size_t> const& entry : found)
    if (entry.second != nearest && starts->size() < MostStarts)
      starts->push_back(entry.second);
}

bool SurfSurfIsectSheetSide::FootOnCrease(Vector3D const& P) const
{
  SheetPoint foot;
  if (!Nearest(P, &foot))
    return false;
  for (int d = 0; d < 2; ++d)
    for (double const crease : creases_[d])
      if (foot.st[d] == crease)
        return true;
  return false;
}

double SurfSurfIsectSheetSide::Distance(Vector3D const& P) const
{
  Vector2D st;
  double distance = 0.0;
  Vector3D normal;
  return Foot(P, &st, &distance, &normal) ? distance : 0.0;
}

bool SurfSurfIsectSheetSide::Derivatives(Vector3D const& S, Vector3D const& Su, Vector3D const& Sv,
                                         Vector3D const& Suu, Vector3D const& Suv, Vector3D const& Svv, double* fu,
                                         double* fv, double* huu, double* huv, double* hvv) const
{
  SheetPoint foot;
  Vector3D n;
  if (!Nearest(S, &foot) || !Normal(foot, &n))
    return false;
  double const d = n.DotProduct(Vector3D::Combine(S, 1.0, foot.T, -1.0));
  Vector3D const& Ts = foot.Ts;
  Vector3D const& Tt = foot.Tt;
  Vector3D const& Tss = foot.Tss;
  Vector3D const& Tst = foot.Tst;
  Vector3D const& Ttt = foot.Ttt;
  // First (E, F, G) and second (L, M, N) fundamental forms at the foot.
  double const E = Ts.DotProduct(Ts), F = Ts.DotProduct(Tt), G = Tt.DotProduct(Tt);
  double const L = n.DotProduct(Tss), M = n.DotProduct(Tst), N = n.DotProduct(Ttt);
  double const detI = E * G - F * F;
  // A = I - d II: the foot moves by A^-1 (Ts.dP, Tt.dP) as P moves by dP.
  double const a11 = E - d * L, a12 = F - d * M, a22 = G - d * N;
  double const detA = a11 * a22 - a12 * a12;
  if (!(detI > 0.0) || !(std::fabs(detA) > 1e-12 * detI) || !std::isfinite(detA))
    return false;
  // The distance's Hessian in space, on vectors x and y: -gx^T A^-1 II I^-1 gy, g = (Ts.x, Tt.x).
  auto const hessian = [&](Vector3D const& x, Vector3D const& y) {
    double const gx0 = Ts.DotProduct(x), gx1 = Tt.DotProduct(x);
    double const gy0 = Ts.DotProduct(y), gy1 = Tt.DotProduct(y);
    // I^-1 gy
    double const iy0 = (G * gy0 - F * gy1) / detI, iy1 = (E * gy1 - F * gy0) / detI;
    // II I^-1 gy
    double const ky0 = L * iy0 + M * iy1, ky1 = M * iy0 + N * iy1;
    // A^-1 gx (A symmetric)
    double const ax0 = (a22 * gx0 - a12 * gx1) / detA, ax1 = (a11 * gx1 - a12 * gx0) / detA;
    return -(ax0 * ky0 + ax1 * ky1);
  };
  *fu = n.DotProduct(Su);
  *fv = n.DotProduct(Sv);
  *huu = n.DotProduct(Suu) + hessian(Su, Su);
  *huv = n.DotProduct(Suv) + 0.5 * (hessian(Su, Sv) + hessian(Sv, Su));
  *hvv = n.DotProduct(Svv) + hessian(Sv, Sv);
  return std::isfinite(*huu) && std::isfinite(*huv) && std::isfinite(*hvv);
}
