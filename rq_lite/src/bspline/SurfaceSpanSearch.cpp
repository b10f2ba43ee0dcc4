// SurfaceSpanSearch: branch and bound over one span's parameter box, the parts bounded
// through their control nets and searched by the local closest-point iteration.
#include "rq/bspline/SurfaceSpanSearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

// One part of the span: its parameter box, the offset of its net in the search's pool,
// its lower bound and its halvings.
struct Part
{
  double lower;
  double u0, u1, v0, v1;
  std::size_t net;
  int depth;
};

// The queue keeps the part with the smallest bound on top.
bool Above(Part const& a, Part const& b)
{
  return a.lower > b.lower;
}

// The arrays of a search, kept by the thread between searches so that they grow once.
struct Scratch
{
  std::vector<double> pool;
  // Offsets of nets in the pool that no part holds any more.
  std::vector<std::size_t> free;
  std::vector<double> points;
  std::vector<double> row;
  std::vector<double> coefficients[2];
  std::vector<Part> queue;
  bool inUse = false;
};

// The degree up to which a part is also bounded through its squared distance's Bezier form
// (its net has four times the control net's size, and the span's costs the square of that).
constexpr int MaxSquaredDistanceDegree = 5;

// The binomial coefficient n over k, for n up to twice MaxSquaredDistanceDegree.
double Binomial(int n, int k)
{
  double value = 1.0;
  for (int i = 1; i <= k; ++i)
    value = value * (n - k + i) / i;
  return value;
}

class SpanBound
{
public:
  SpanBound(Surface const* surface, BSplineInterval const* span, Vector3D const& point, bool insideOnly,
            IsectProjPoint* best, Scratch& scratch)
    : surface_(surface), span_(span), point_(point), insideOnly_(insideOnly), best_(best), pool_(scratch.pool),
      free_(scratch.free), points_(scratch.points), row_(scratch.row), cu_(scratch.coefficients[0]),
      cv_(scratch.coefficients[1]), queue_(scratch.queue)
  {
    pool_.clear();
    free_.clear();
    queue_.clear();
    BSpline const* const spline = span->owner;
    pu_ = spline->degree[0];
    pv_ = spline->degree[1];
    Interval limits[2];
    span->BSplineInterval_Inquire_Limits(limits);
    box_ = IntervalVector2D(limits[0], limits[1]);
  }

  void Run()
  {
    std::size_t const root = Read_Net();
    if (root == NoNet)
      return;
    bound_ = best_->distance;
    rounding_ = best_->end1.entity ? Rounding(best_->distance) : 0.0;
    if (best_->end1.entity)
      Aim_At(best_->end1.P);
    Part const whole{Lower_Bound(root), box_.U().Min(), box_.U().Max(), box_.V().Min(), box_.V().Max(), root, 0};
    if (!(whole.lower < Target()))
      return;
    queue_.push_back(whole);
    for (int taken = 0; taken < SurfaceSpanSearch::MaxParts && !queue_.empty(); ++taken)
    {
      std::pop_heap(queue_.begin(), queue_.end(), Above);
      Part const part = queue_.back();
      queue_.pop_back();
      if (!(part.lower < Target()))
        break;
      // Bounded through the squared distance only when taken: most parts queued are never
      // taken.
      if (!(Squared_Distance_Bound(part.net) < Target()))
      {
        Free_Net(part.net);
        continue;
      }
      Test_Corners(part);
      if (part.depth < SurfaceSpanSearch::MaxDepth)
        Split(part);
      Free_Net(part.net);
    }
    if (haveCorner_)
      Take_Corner();
  }

  // Lower bounds of the distance to the span's four quarters (see
  // SurfaceSpanSearch::Bound_Quarters); false when the span cannot be bounded.
  bool Quarter_Bounds(double* bounds)
  {
    std::size_t const root = Read_Net();
    if (root == NoNet)
      return false;
    if (best_->end1.entity)
      Aim_At(best_->end1.P);
    std::size_t left = NoNet, right = NoNet;
    Halve(root, 0, left, right);
    std::size_t nets[4];
    Halve(left, 1, nets[0], nets[1]);
    Halve(right, 1, nets[2], nets[3]);
    for (int k = 0; k < 4; ++k)
      bounds[k] = std::max(Lower_Bound(nets[k]), Squared_Distance_Bound(nets[k]));
    return true;
  }

private:
  static constexpr std::size_t NoNet = static_cast<std::size_t>(-1);
  static constexpr int Stride = 4;

  std::size_t Points() const { return static_cast<std::size_t>((pu_ + 1) * (pv_ + 1)); }
  double* At(std::size_t net, int a, int b)
  {
    return &pool_[net + static_cast<std::size_t>((a + b * (pu_ + 1)) * Stride)];
  }

  // The rounding of a distance to the point: a point found must be nearer than the best
  // by more than this to replace it.
  double Rounding(double distance) const { return 1e-8 * (point_.Magnitude() + distance); }
  // The distance below which a part or a corner can still beat the best one: the least
  // distance known (the best one's or a corner's) less the best one's rounding.
  double Target() const { return bound_ - rounding_; }

  std::size_t New_Net()
  {
    if (!free_.empty())
    {
      std::size_t const net = free_.back();
      free_.pop_back();
      return net;
    }
    std::size_t const net = pool_.size();
    pool_.resize(net + Points() * Stride + Squared_Size() * 2);
    return net;
  }
  void Free_Net(std::size_t net) { free_.push_back(net); }

  // The span's control net in the Bezier basis, homogeneous (x w, y w, z w, w); NoNet when
  // the span is not one this search can bound.
  std::size_t Read_Net()
  {
    BSpline const* const spline = span_->owner;
    int const coordinates = spline->numCoordinates;
    bool const rational = spline->rational;
    int const spatial = rational ? coordinates - 1 : coordinates;
    if (spatial < 1 || spatial > 3 || pu_ < 1 || pv_ < 1 || pu_ > BSpline::MaxCPCoefficientsDegree ||
        pv_ > BSpline::MaxCPCoefficientsDegree)
      return NoNet;
    std::size_t const net = New_Net();
    std::vector<double>& cu = cu_;
    std::vector<double>& cv = cv_;
    if (!spline->bezierForm)
    {
      cu.resize(static_cast<std::size_t>((pu_ + 1) * (pu_ + 1)));
      cv.resize(static_cast<std::size_t>((pv_ + 1) * (pv_ + 1)));
      for (int i = 0; i <= pu_; ++i)
        BSpline::Compute_BezierControlPointCoefficients(span_->knotStart[0], pu_, i,
                                                        &cu[static_cast<std::size_t>(i * (pu_ + 1))]);
      for (int j = 0; j <= pv_; ++j)
        BSpline::Compute_BezierControlPointCoefficients(span_->knotStart[1], pv_, j,
                                                        &cv[static_cast<std::size_t>(j * (pv_ + 1))]);
    }
    int const su = spline->cpStride[0], sv = spline->cpStride[1];
    double const* const P = span_->controlPoints;
    for (int j = 0; j <= pv_; ++j)
      for (int i = 0; i <= pu_; ++i)
      {
        double values[4] = {0.0, 0.0, 0.0, 1.0};
        for (int c = 0; c < coordinates; ++c)
        {
          double sum = 0.0;
          if (spline->bezierForm)
            sum = P[c + i * su + j * sv];
          else
            for (int b = 0; b <= pv_; ++b)
            {
              double row = 0.0;
              for (int a = 0; a <= pu_; ++a)
                row += cu[static_cast<std::size_t>(i * (pu_ + 1) + a)] * P[c + a * su + b * sv];
              sum += cv[static_cast<std::size_t>(j * (pv_ + 1) + b)] * row;
            }
          values[c < spatial ? c : 3] = sum;
        }
        if (!(values[3] > 0.0) || !std::isfinite(values[3]))
          return NoNet;
        double* const out = At(net, i, j);
        for (int c = 0; c < 3; ++c)
        {
          // Non-rational values are Euclidean: weight them by 1.
          out[c] = values[c];
          if (!std::isfinite(out[c]))
            return NoNet;
        }
        out[3] = values[3];
      }
    Read_SquaredNet(net);
    return net;
  }

  // The lower bound of the distance from the point to the part whose net starts at `net`.
  double Lower_Bound(std::size_t net)
  {
    std::size_t const n = Points();
    double lo[3] = {Tolerance::Infinity, Tolerance::Infinity, Tolerance::Infinity};
    double hi[3] = {-Tolerance::Infinity, -Tolerance::Infinity, -Tolerance::Infinity};
    double mean[3] = {0.0, 0.0, 0.0};
    points_.resize(n * 3);
    for (std::size_t k = 0; k < n; ++k)
    {
      double const* const h = &pool_[net + k * Stride];
      for (int c = 0; c < 3; ++c)
      {
        double const x = h[c] / h[3];
        points_[k * 3 + static_cast<std::size_t>(c)] = x;
        lo[c] = std::min(lo[c], x);
        hi[c] = std::max(hi[c], x);
        mean[c] += x;
      }
    }
    double squared = 0.0;
    double direction[3];
    double length = 0.0;
    for (int c = 0; c < 3; ++c)
    {
      double const q = point_[c];
      double const gap = q < lo[c] ? lo[c] - q : (q > hi[c] ? q - hi[c] : 0.0);
      squared += gap * gap;
      direction[c] = mean[c] / static_cast<double>(n) - q;
      length += direction[c] * direction[c];
    }
    double bound = std::sqrt(squared);
    length = std::sqrt(length);
    if (length > 0.0)
    {
      double along = Tolerance::Infinity;
      for (std::size_t k = 0; k < n; ++k)
      {
        double offset = 0.0;
        for (int c = 0; c < 3; ++c)
          offset += (points_[k * 3 + static_cast<std::size_t>(c)] - point_[c]) * direction[c];
        along = std::min(along, offset / length);
      }
      bound = std::max(bound, along);
    }
    if (haveToward_)
    {
      double along = Tolerance::Infinity;
      for (std::size_t k = 0; k < n; ++k)
      {
        double offset = 0.0;
        for (int c = 0; c < 3; ++c)
          offset += (points_[k * 3 + static_cast<std::size_t>(c)] - point_[c]) * toward_[c];
        along = std::min(along, offset);
      }
      bound = std::max(bound, along);
    }
    return bound;
  }

  // The squared distance's net of a part: its Bezier coefficients of degree twice the net's
  // in u and v, two numbers each (those of (Y . Y) and of w^2, with Y the homogeneous offset
  // of the net from the point, x w - q w, and w its weights), after the part's control net
  // in its block of the pool; none above MaxSquaredDistanceDegree.
  std::size_t Squared_Size() const
  {
    if (pu_ > MaxSquaredDistanceDegree || pv_ > MaxSquaredDistanceDegree)
      return 0;
    return static_cast<std::size_t>((2 * pu_ + 1) * (2 * pv_ + 1));
  }
  double* Squared_At(std::size_t net, int a, int b)
  {
    return &pool_[net + Points() * Stride + static_cast<std::size_t>((a + b * (2 * pu_ + 1)) * 2)];
  }

  // The squared distance's net of the whole span from its control net (the products of
  // every pair of control points), and the largest offset of its control points from the
  // point (weights divided out), which bounds the rounding of every part's coefficients.
  void Read_SquaredNet(std::size_t net)
  {
    std::size_t const size = Squared_Size();
    if (size == 0)
      return;
    int const nu = 2 * pu_ + 1, nv = 2 * pv_ + 1;
    double* const squared = Squared_At(net, 0, 0);
    std::fill(squared, squared + size * 2, 0.0);
    std::size_t const n = Points();
    points_.resize(n * 6);
    reach_ = 0.0;
    for (int j = 0; j <= pv_; ++j)
      for (int i = 0; i <= pu_; ++i)
      {
        double const* const h = At(net, i, j);
        double* const y = &points_[static_cast<std::size_t>(i + j * (pu_ + 1)) * 6];
        for (int c = 0; c < 3; ++c)
          y[c] = h[c] - point_[c] * h[3];
        y[3] = h[3];
        y[4] = Binomial(pu_, i) * Binomial(pv_, j);
        y[5] = static_cast<double>(i + j * nu);
        reach_ = std::max(reach_, std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]) / h[3]);
      }
    // The products of every pair once, twice over for two different points.
    for (std::size_t a = 0; a < n; ++a)
    {
      double const* const ya = &points_[a * 6];
      for (std::size_t b = a; b < n; ++b)
      {
        double const* const yb = &points_[b * 6];
        double const weight = (a == b ? 1.0 : 2.0) * ya[4] * yb[4];
        double* const to = squared + static_cast<std::size_t>(ya[5] + yb[5]) * 2;
        to[0] += weight * (ya[0] * yb[0] + ya[1] * yb[1] + ya[2] * yb[2]);
        to[1] += weight * ya[3] * yb[3];
      }
    }
    // In the basis of the doubled degrees.
    for (int l = 0; l < nv; ++l)
      for (int k = 0; k < nu; ++k)
      {
        double* const to = squared + static_cast<std::size_t>(k + l * nu) * 2;
        double const divisor = Binomial(2 * pu_, k) * Binomial(2 * pv_, l);
        to[0] /= divisor;
        to[1] /= divisor;
      }
  }

  // A lower bound of the distance from the point to the part whose net starts at `net`,
  // through its squared distance's net: |S - q|^2 = (Y . Y) / w^2 lies between the least
  // and the largest quotient of their coefficients (the weights' coefficients are all
  // positive). Where the point is about as far from a whole region of the part (a centre
  // of its curvature), the control points' hull bounds only to the square of the part's
  // size times its curvature, while this bound follows the distance itself and clears the
  // best one's rounding after a few halvings. Lowered by the rounding of the products and
  // of the halvings (each quotient is a mean of products of offsets no longer than the
  // span's) and by 1e-11 (|point| + bound), a thousandth of the rounding a part must beat;
  // 0 (no bound) above MaxSquaredDistanceDegree.
  double Squared_Distance_Bound(std::size_t net)
  {
    std::size_t const size = Squared_Size();
    if (size == 0)
      return 0.0;
    double const* const squared = Squared_At(net, 0, 0);
    double least = Tolerance::Infinity;
    for (std::size_t k = 0; k < size; ++k)
    {
      if (!(squared[2 * k + 1] > 0.0))
        return 0.0;
      least = std::min(least, squared[2 * k] / squared[2 * k + 1]);
    }
    least -= 1e-12 * reach_ * reach_;
    double const bound = std::sqrt(std::max(0.0, least));
    return std::max(0.0, bound - 1e-11 * (point_.Magnitude() + bound));
  }

  // The squared distance's net of `net` halved at the middle along u (direction 0) or v
  // into those of `lower` and `upper` (de Casteljau's steps, as the control net).
  void Halve_SquaredNet(std::size_t net, int direction, std::size_t lower, std::size_t upper)
  {
    if (Squared_Size() == 0)
      return;
    int const degree = direction == 0 ? 2 * pu_ : 2 * pv_;
    int const rows = direction == 0 ? 2 * pv_ : 2 * pu_;
    row_.resize(static_cast<std::size_t>((degree + 1) * 2));
    for (int r = 0; r <= rows; ++r)
    {
      for (int k = 0; k <= degree; ++k)
      {
        double const* const from = direction == 0 ? Squared_At(net, k, r) : Squared_At(net, r, k);
        row_[static_cast<std::size_t>(k * 2)] = from[0];
        row_[static_cast<std::size_t>(k * 2 + 1)] = from[1];
      }
      for (int level = 0; level <= degree; ++level)
      {
        double const* const first = &row_[0];
        double const* const last = &row_[static_cast<std::size_t>((degree - level) * 2)];
        double* const low = direction == 0 ? Squared_At(lower, level, r) : Squared_At(lower, r, level);
        double* const high =
          direction == 0 ? Squared_At(upper, degree - level, r) : Squared_At(upper, r, degree - level);
        low[0] = first[0], low[1] = first[1];
        high[0] = last[0], high[1] = last[1];
        for (std::size_t k = 0; k < static_cast<std::size_t>((degree - level) * 2); ++k)
          row_[k] = 0.5 * (row_[k] + row_[k + 2]);
      }
    }
  }

  // The net halved at the middle along u (direction 0) or v into two new nets.
  void Halve(std::size_t net, int direction, std::size_t& lower, std::size_t& upper)
  {
    lower = New_Net();
    upper = New_Net();
    int const degree = direction == 0 ? pu_ : pv_;
    int const rows = direction == 0 ? pv_ : pu_;
    row_.resize(static_cast<std::size_t>((degree + 1) * Stride));
    for (int r = 0; r <= rows; ++r)
    {
      for (int k = 0; k <= degree; ++k)
      {
        double const* const from = direction == 0 ? At(net, k, r) : At(net, r, k);
        for (int c = 0; c < Stride; ++c)
          row_[static_cast<std::size_t>(k * Stride + c)] = from[c];
      }
      for (int level = 0; level <= degree; ++level)
      {
        double const* const first = &row_[0];
        double const* const last = &row_[static_cast<std::size_t>((degree - level) * Stride)];
        double* const low = direction == 0 ? At(lower, level, r) : At(lower, r, level);
        double* const high = direction == 0 ? At(upper, degree - level, r) : At(upper, r, degree - level);
        for (int c = 0; c < Stride; ++c)
        {
          low[c] = first[c];
          high[c] = last[c];
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>((degree - level) * Stride); ++k)
          row_[k] = 0.5 * (row_[k] + row_[k + Stride]);
      }
    }
    Halve_SquaredNet(net, direction, lower, upper);
  }

  void Split(Part const& part)
  {
    double const um = 0.5 * (part.u0 + part.u1), vm = 0.5 * (part.v0 + part.v1);
    std::size_t left = NoNet, right = NoNet;
    Halve(part.net, 0, left, right);
    std::size_t nets[4];
    Halve(left, 1, nets[0], nets[1]);
    Halve(right, 1, nets[2], nets[3]);
    Free_Net(left);
    Free_Net(right);
    double const us[4][2] = {{part.u0, um}, {part.u0, um}, {um, part.u1}, {um, part.u1}};
    double const vs[4][2] = {{part.v0, vm}, {vm, part.v1}, {part.v0, vm}, {vm, part.v1}};
    for (int k = 0; k < 4; ++k)
    {
      Part const child{Lower_Bound(nets[k]), us[k][0], us[k][1], vs[k][0], vs[k][1], nets[k], part.depth + 1};
      if (!(child.lower < Target()))
      {
        Free_Net(nets[k]);
        continue;
      }
      queue_.push_back(child);
      std::push_heap(queue_.begin(), queue_.end(), Above);
    }
  }

  // The corners of a part are points of the surface: the nearest one below the target is
  // kept (it bounds the parts still to search) and starts the iteration at the end.
  void Test_Corners(Part const& part)
  {
    int const as[2] = {0, pu_}, bs[2] = {0, pv_};
    double const us[2] = {part.u0, part.u1}, vs[2] = {part.v0, part.v1};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
      {
        double const* const h = At(part.net, as[i], bs[j]);
        Vector3D const P(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        double const distance = P.Distance(point_);
        if (!(distance < Target()))
          continue;
        haveCorner_ = true;
        corner_ = Vector2D(us[i], vs[j]);
        Aim_At(P);
        bound_ = distance;
        if (rounding_ == 0.0)
          rounding_ = Rounding(distance);
      }
  }

  // The unit direction from the point to a point of the surface, along which the parts
  // are bounded too (the direction to the nearest point known bounds the parts that lie
  // beyond its tangent plane tightly).
  void Aim_At(Vector3D const& P)
  {
    double const length = P.Distance(point_);
    haveToward_ = length > 0.0;
    if (!haveToward_)
      return;
    for (int c = 0; c < 3; ++c)
      toward_[c] = (P[c] - point_[c]) / length;
  }

  // The iteration over the span from the nearest corner, and the corner itself: the
  // nearer of the two replaces the best when nearer beyond its rounding (the iteration's
  // point only when it converged; with insideOnly, only that point, strictly inside the
  // span's box).
  void Take_Corner()
  {
    double const target = best_->end1.entity ? best_->distance - Rounding(best_->distance) : best_->distance;
    IsectProjPoint candidate;
    Vector3D S;
    if (!insideOnly_ && surface_->Evaluate(corner_, S) == Error::No_errors)
    {
      candidate.end1.P = S;
      candidate.end1.s[0] = corner_.U();
      candidate.end1.s[1] = corner_.V();
      candidate.end1.entity = surface_;
      candidate.end2.P = point_;
      candidate.distance = S.Distance(point_);
    }
    IsectProjPoint local;
    if (SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(surface_, box_, point_, Tolerance::SamePoint_,
                                                                Tolerance::Convergence, corner_, &local, true) &&
        (!insideOnly_ || Strictly_Inside(local)) && (!candidate.end1.entity || local.distance <= candidate.distance))
      candidate = local;
    if (candidate.end1.entity && candidate.distance < target)
      *best_ = candidate;
  }

  bool Strictly_Inside(IsectProjPoint const& local) const
  {
    double const u = local.end1.s[0], v = local.end1.s[1];
    return box_.U().Min() < u && u < box_.U().Max() && box_.V().Min() < v && v < box_.V().Max();
  }

  Surface const* surface_;
  BSplineInterval const* span_;
  Vector3D const point_;
  bool const insideOnly_;
  IsectProjPoint* best_;
  int pu_ = 0, pv_ = 0;
  IntervalVector2D box_;
  // The least distance known (the best one's, then the nearest corner's), the rounding
  // that a point must beat the best one by, and the nearest corner.
  double bound_ = 0.0;
  double rounding_ = 0.0;
  bool haveCorner_ = false;
  Vector2D corner_;
  bool haveToward_ = false;
  double toward_[3] = {0.0, 0.0, 0.0};
  std::vector<double>& pool_;
  std::vector<std::size_t>& free_;
  std::vector<double>& points_;
  std::vector<double>& row_;
  std::vector<double>& cu_;
  std::vector<double>& cv_;
  std::vector<Part>& queue_;
  // The largest offset of the span's control points from the point.
  double reach_ = 0.0;
};

} // namespace

bool SurfaceSpanSearch::Bound_Quarters(Surface const* surface, BSplineInterval const* span, Vector3D const& point,
                                       IsectProjPoint const* nearest, double bounds[4])
{
  thread_local Scratch kept;
  Scratch own;
  Scratch& scratch = kept.inUse ? own : kept;
  scratch.inUse = true;
  // The bounds aim at the nearest point given, if any; nothing is written to it.
  IsectProjPoint aim;
  if (nearest && nearest->end1.entity)
    aim = *nearest;
  else
    aim.distance = Tolerance::Infinity;
  SpanBound bound(surface, span, point, false, &aim, scratch);
  bool const bounded = bound.Quarter_Bounds(bounds);
  scratch.inUse = false;
  return bounded;
}

void SurfaceSpanSearch::Search(Surface const* surface, BSplineInterval const* span, Vector3D const& point,
                                bool insideOnly, IsectProjPoint* best)
{
  thread_local Scratch kept;
  // The thread's arrays, unless a search of this thread is already using them.
  Scratch own;
  Scratch& scratch = kept.inUse ? own : kept;
  scratch.inUse = true;
  SpanBound search(surface, span, point, insideOnly, best, scratch);
  search.Run();
  scratch.inUse = false;
}

} // namespace RQ
