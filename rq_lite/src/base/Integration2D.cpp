// Adaptive integration over curved triangles between a boundary piece and the box centre,
// with the point cache, the six-point rule and the statistics texts.
#include "rq/base/Integration2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "GeometryTools.h"
#include "IntegrationTools.h"
#include "rq/base/ErrorLoggerBase.h"

namespace RQ
{

namespace
{

constexpr long maxPasses = 1000000;

// The rounding of a triangle's estimate, in units of the last place of its integral of |f|.
constexpr double roundingUlps = 50.0;

// The change, relative to the whole piece's integral of |f|, below which a triangle is not
// split further whatever the tolerance (see the header: the limit of the rule's work).
constexpr double workLimit = 1e-12;

// The records of the first block, and the slots of the cache when it is first used: room
// for the points of a face of a few coedges (a cylindrical face of a plate takes 300 to
// 1300) without growing the table.
constexpr std::size_t firstRecords = 64;
constexpr std::size_t firstSlots = 4096;

// The record blocks an integrator leaves to the next one on its thread: the first ones,
// up to 64 << keptBlocks records.
constexpr std::size_t keptBlocks = 6;

// The home slot of the cells (u, v) in a table of mask + 1 slots.
std::size_t Cache_Home(std::int64_t u, std::int64_t v, std::size_t mask)
{
  std::uint64_t h = static_cast<std::uint64_t>(u) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(v) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::size_t>(h) & mask;
}

// Half the 2-D cross product of b - a and c - a.
double SignedArea(Integration2DPoint const* a, Integration2DPoint const* b, Integration2DPoint const* c)
{
  return 0.5 * GeometryTools::Sub(b->parameters, a->parameters)
                   .CrossProduct(GeometryTools::Sub(c->parameters, a->parameters));
}

// The rule's estimate of the integral of |f| over a triangle (see Triangle_Integrate_6PointRule).
double Absolute_Integral(Integration2DPoint const* p0, Integration2DPoint const* p1, Integration2DPoint const* p2,
                         Integration2DPoint const* p3, Integration2DPoint const* p4, Integration2DPoint const* p5,
                         bool curved)
{
  return std::fabs(Integration2D::Triangle_Area(p0, p1, p2, p3, p4, p5, curved)) *
         (std::fabs(p3->value) + std::fabs(p4->value) + std::fabs(p5->value)) / 3.0;
}

// How far the boundary's points at a quarter and three quarters of a curved side's
// parameter range lie from the quadratic through its ends and middle (the side the rule
// follows), times the side's chord and the largest |f| along it: what the rule's
// triangle misses of the region and its integral. A side that bends both ways (an S about
// its middle) has parts whose estimates agree with the whole's by chance, the bulges
// cancelling in the measure but not in the integrals of other functions over it; this
// tells it from one that the rule follows.
double Side_Bend(Integration2DPoint const* start, Integration2DPoint const* middle, Integration2DPoint const* end,
                 Integration2DPoint const* quarter, Integration2DPoint const* threeQuarters)
{
  double worst = 0.0;
  for (int k = 0; k < 2; k++)
  {
    // The quadratic at s = 1/4 and 3/4: weights 3/8, 3/4, -1/8 and their mirror.
    double const wStart = k == 0 ? 0.375 : -0.125, wEnd = k == 0 ? -0.125 : 0.375;
    Integration2DPoint const* const at = k == 0 ? quarter : threeQuarters;
    double const du = at->parameters[0] - (wStart * start->parameters[0] + 0.75 * middle->parameters[0] +
                                           wEnd * end->parameters[0]);
    double const dv = at->parameters[1] - (wStart * start->parameters[1] + 0.75 * middle->parameters[1] +
                                           wEnd * end->parameters[1]);
    worst = std::max(worst, std::sqrt(du * du + dv * dv));
  }
  double const chord = std::hypot(end->parameters[0] - start->parameters[0], end->parameters[1] - start->parameters[1]);
  double const f = std::max({std::fabs(start->value), std::fabs(middle->value), std::fabs(end->value),
                             std::fabs(quarter->value), std::fabs(threeQuarters->value)});
  return worst * chord * f;
}

} // namespace

Integration2DBoundary::~Integration2DBoundary() = default;

// What one integrator leaves to the next on its thread, so that integrating one face after
// another neither allocates nor zero-fills fresh memory per face: the cache table when it
// has the first size, every slot empty, and the first record blocks, zero-filled.
struct Integration2D::KeptStorage
{
  bool held = false;
  std::vector<CacheSlot> cache;
  std::vector<std::uint32_t> filled;
  std::vector<std::unique_ptr<double[]>> blocks;
  std::vector<std::size_t> sizes;
};

Integration2D::KeptStorage& Integration2D::Kept_Storage()
{
  thread_local KeptStorage kept;
  return kept;
}

void Integration2D::Leave_Storage()
{
  KeptStorage& kept = Kept_Storage();
  kept.held = false;
  if (cache_.size() == firstSlots)
  {
    for (std::uint32_t const i : filled_)
      cache_[i] = CacheSlot{0, 0, nullptr};
    kept.cache.swap(cache_);
  }
  filled_.clear();
  kept.filled.swap(filled_);
  // Of the blocks kept, those before the last used are full of records; the last is used
  // up to next.
  std::size_t const keep = std::min(records_.blocks.size(), keptBlocks);
  for (std::size_t b = 0; b < std::min(records_.used, keep); b++)
  {
    double* const start = records_.blocks[b].get();
    std::size_t const words =
      b + 1 < records_.used ? records_.sizes[b] : static_cast<std::size_t>(records_.next - start);
    std::fill(start, start + words, 0.0);
  }
  records_.blocks.resize(keep);
  records_.sizes.resize(keep);
  kept.blocks.swap(records_.blocks);
  kept.sizes.swap(records_.sizes);
}

Integration2D::Statistics Integration2D::globalStats_;

Integration2D::Integration2D(IntervalVector2D const& box, int pointRecordSize)
    : box_(&box), centre_(box.Midpoint()), stack_(stackSize_),
      recordWords_((static_cast<std::size_t>(std::max<int>(pointRecordSize, sizeof(Integration2DPoint))) +
                    sizeof(double) - 1) /
                   sizeof(double))
{
  keyData_.dimension = 2;
  PointHashData::Range_Compute_OriginAndGranularity(2, box.Data(), 2, keyData_.origin, keyData_.cellSize);
  KeptStorage& kept = Kept_Storage();
  if (!kept.held)
  {
    kept.held = true;
    holdsKept_ = true;
    cache_.swap(kept.cache);
    filled_.swap(kept.filled);
    records_.blocks.swap(kept.blocks);
    records_.sizes.swap(kept.sizes);
  }
}

Integration2D::~Integration2D()
{
  if (holdsKept_)
    Leave_Storage();
}

double Integration2D::Triangle_Integrate_6PointRule(Integration2DPoint const* p0, Integration2DPoint const* p1,
                                                    Integration2DPoint const* p2, Integration2DPoint const* p3,
                                                    Integration2DPoint const* p4, Integration2DPoint const* p5,
                                                    bool curved)
{
  return Triangle_Area(p0, p1, p2, p3, p4, p5, curved) * (p3->value + p4->value + p5->value) / 3.0;
}

double Integration2D::Triangle_Area(Integration2DPoint const* p0, Integration2DPoint const* p1,
                                    Integration2DPoint const* p2, Integration2DPoint const* p3,
                                    Integration2DPoint const* p4, Integration2DPoint const* p5, bool curved)
{
  return curved ? SignedArea(p0, p3, p5) + SignedArea(p1, p4, p3) + SignedArea(p2, p5, p4) + SignedArea(p3, p4, p5)
                : SignedArea(p0, p1, p2);
}

Integration2DPoint* Integration2D::New_Record()
{
  while (records_.left == 0)
  {
    if (records_.used == records_.blocks.size())
    {
      std::size_t const count = firstRecords << std::min<std::size_t>(records_.blocks.size(), 16);
      records_.blocks.emplace_back(new double[count * recordWords_]()); // zero-filled
      records_.sizes.push_back(count * recordWords_);
    }
    // A kept block holds as many records of this size as fit (it was made for records of
    // another integrator's size).
    records_.next = records_.blocks[records_.used].get();
    records_.left = records_.sizes[records_.used] / recordWords_;
    records_.used++;
  }
  void* const slot = records_.next;
  records_.next += recordWords_;
  records_.left--;
  return new (slot) Integration2DPoint;
}

inline std::size_t Integration2D::Cache_Slot(std::int64_t u, std::int64_t v) const
{
  std::size_t const mask = cache_.size() - 1;
  std::size_t i = Cache_Home(u, v, mask);
  while (cache_[i].record && (cache_[i].u != u || cache_[i].v != v))
    i = (i + 1) & mask;
  return i;
}

void Integration2D::Cache_Grow()
{
  std::vector<CacheSlot> old(std::max(firstSlots, 2 * cache_.size()), CacheSlot{0, 0, nullptr});
  old.swap(cache_);
  for (CacheSlot const& each : old)
    if (each.record)
      cache_[Cache_Slot(each.u, each.v)] = each;
  // The slots of the table of the first size are filled from nothing (it was empty).
  filled_.clear();
}

Error Integration2D::Parameter_Inquire_Point(Vector2D const& uv, Integration2DPoint** point)
{
  // The cells of PointHashKey(uv, keyData_), in the same order.
  std::int64_t const u = PointHashKey::Cell_Of(uv[0], keyData_.origin[0], keyData_.cellSize[0]);
  std::int64_t const v = PointHashKey::Cell_Of(uv[1], keyData_.origin[1], keyData_.cellSize[1]);
  Cache_Reserve();
  std::size_t const size = cache_.size();
  int const count = cacheCount_;
  std::size_t index = Cache_Slot(u, v);
  if (Integration2DPoint* const found = cache_[index].record)
  {
    *point = found;
    return Error::No_errors;
  }
  Integration2DPoint* const record = New_Record();
  record->parameters = uv;
  Error const code = Evaluate(uv, record);
  if (cache_.size() != size || cacheCount_ != count) // Evaluate asked for points itself
  {
    Cache_Reserve();
    index = Cache_Slot(u, v);
  }
  CacheSlot& slot = cache_[index];
  if (!slot.record)
  {
    cacheCount_++;
    if (cache_.size() == firstSlots)
      filled_.push_back(static_cast<std::uint32_t>(index));
  }
  slot = CacheSlot{u, v, record};
  *point = record;
  return code;
}

Error Integration2D::BoundaryPoint(double t, Integration2DPoint** point)
{
  Vector2D uv;
  boundary_->Evaluate(t, uv);
  return Parameter_Inquire_Point(uv, point);
}

Error Integration2D::MidPoint(Integration2DPoint const* a, Integration2DPoint const* b, Integration2DPoint** point)
{
  return Parameter_Inquire_Point(GeometryTools::Mid(a->parameters, b->parameters), point);
}

Error Integration2D::InitTopInterval()
{
  maxLevel_ = relative_ ? IntegrationTools::LevelLimit(tolerance_, 20) : 20;
  sum_ = 0.0;
  head_ = 0;
  stats_ = Statistics();
  Integration2DInterval& r = stack_[0];
  r.curveParameters[0] = range_[0];
  r.curveParameters[2] = range_[1];
  r.curveParameters[1] = (range_[0] + range_[1]) / 2.0;
  r.curved = true;
  r.level = 0;
  r.tolerance = relative_ ? 0.0 : tolerance_;
  Error code = BoundaryPoint(r.curveParameters[0], &r.corners[0]);
  if (code == Error::No_errors)
    code = BoundaryPoint(r.curveParameters[2], &r.corners[1]);
  if (code == Error::No_errors)
    code = Parameter_Inquire_Point(centre_, &r.corners[2]);
  if (code == Error::No_errors)
    code = BoundaryPoint(r.curveParameters[1], &r.midpoints[0]);
  if (code == Error::No_errors)
    code = MidPoint(r.corners[1], r.corners[2], &r.midpoints[1]);
  if (code == Error::No_errors)
    code = MidPoint(r.corners[0], r.corners[2], &r.midpoints[2]);
  if (code != Error::No_errors)
    return code;
  r.estimate = Triangle_Integrate_6PointRule(r.corners[0], r.corners[1], r.corners[2], r.midpoints[0],
                                             r.midpoints[1], r.midpoints[2], true);
  return Error::No_errors;
}

Error Integration2D::SplitTopInterval()
{
  Integration2DInterval const parent = stack_[head_];
  int const level = parent.level + 1;
  double const tolerance = relative_ ? parent.tolerance : parent.tolerance / 4.0;
  Integration2DPoint *const p0 = parent.corners[0], *const p1 = parent.corners[1], *const p2 = parent.corners[2];
  Integration2DPoint *const p3 = parent.midpoints[0], *const p4 = parent.midpoints[1], *const p5 = parent.midpoints[2];
  auto set = [&](int index, Integration2DPoint* a, Integration2DPoint* b, Integration2DPoint* c,
                 Integration2DPoint* m0, Integration2DPoint* m1, Integration2DPoint* m2, bool curved,
                 double estimate) -> Integration2DInterval& {
    Integration2DInterval& r = stack_[index];
    r.corners[0] = a, r.corners[1] = b, r.corners[2] = c;
    r.midpoints[0] = m0, r.midpoints[1] = m1, r.midpoints[2] = m2;
    r.curved = curved;
    r.estimate = estimate;
    r.level = level;
    r.tolerance = tolerance;
    return r;
  };
  double const t0 = parent.curveParameters[0], tmid = parent.curveParameters[1], t1 = parent.curveParameters[2];
  Integration2DInterval& A = set(head_ + 3, p0, p3, p5, q_[1], q_[3], q_[4], parent.curved, subEstimates_[0]);
  A.curveParameters[0] = t0, A.curveParameters[1] = newParameters_[0], A.curveParameters[2] = tmid;
  Integration2DInterval& B = set(head_ + 2, p3, p1, p4, q_[2], q_[5], q_[6], parent.curved, subEstimates_[1]);
  B.curveParameters[0] = tmid, B.curveParameters[1] = newParameters_[1], B.curveParameters[2] = t1;
  set(head_ + 1, p5, p4, p2, q_[7], q_[8], q_[9], false, subEstimates_[2]);
  set(head_, p4, p5, p3, q_[7], q_[3], q_[6], false, subEstimates_[3]);
  head_ += 3;
  return Error::No_errors;
}

Error Integration2D::Integrate(Integration2DBoundary const& boundary, double const* range, double tolerance,
                               bool relative, double* result)
{
  *result = 0.0;
  boundary_ = &boundary;
  range_ = range;
  tolerance_ = tolerance;
  relative_ = relative;
  // The changes of the triangles taken beyond their targets, the sum of |estimate| of all,
  // and the change below which a triangle is no longer split (see workLimit).
  double missed = 0.0, magnitude = 0.0, limit = 0.0;
  Error const init = InitTopInterval();
  if (init != Error::No_errors)
    return init;

  IntegrationTools::RefinementLimits limits("Integration2D");
  while (head_ >= 0)
  {
    Integration2DInterval const r = stack_[head_];
    Integration2DPoint *const p0 = r.corners[0], *const p1 = r.corners[1], *const p2 = r.corners[2];
    Integration2DPoint *const p3 = r.midpoints[0], *const p4 = r.midpoints[1], *const p5 = r.midpoints[2];
    newParameters_[0] = (r.curveParameters[0] + r.curveParameters[1]) / 2.0;
    newParameters_[1] = (r.curveParameters[1] + r.curveParameters[2]) / 2.0;
    Error fetch = r.curved ? BoundaryPoint(newParameters_[0], &q_[1]) : MidPoint(p0, p3, &q_[1]);
    if (fetch == Error::No_errors)
      fetch = r.curved ? BoundaryPoint(newParameters_[1], &q_[2]) : MidPoint(p1, p3, &q_[2]);
    Integration2DPoint const* const pairs[7][2] = {{p3, p5}, {p0, p5}, {p4, p1}, {p3, p4},
                                                  {p4, p5}, {p4, p2}, {p2, p5}};
    for (int k = 0; k < 7 && fetch == Error::No_errors; k++)
      fetch = MidPoint(pairs[k][0], pairs[k][1], &q_[3 + k]);
    if (fetch != Error::No_errors)
      return fetch;

    subEstimates_[0] = Triangle_Integrate_6PointRule(p0, p3, p5, q_[1], q_[3], q_[4], r.curved);
    subEstimates_[1] = Triangle_Integrate_6PointRule(p3, p1, p4, q_[2], q_[5], q_[6], r.curved);
    subEstimates_[2] = Triangle_Integrate_6PointRule(p5, p4, p2, q_[7], q_[8], q_[9], false);
    subEstimates_[3] = Triangle_Integrate_6PointRule(p4, p5, p3, q_[7], q_[3], q_[6], false);
    double const S2 = subEstimates_[0] + subEstimates_[1] + subEstimates_[2] + subEstimates_[3];
    // The integral of |f| over the triangle (the rule's weights are positive) scales its
    // rounding and the work limit.
    double const absolute = Absolute_Integral(p0, p3, p5, q_[1], q_[3], q_[4], r.curved) +
                            Absolute_Integral(p3, p1, p4, q_[2], q_[5], q_[6], r.curved) +
                            Absolute_Integral(p5, p4, p2, q_[7], q_[8], q_[9], false) +
                            Absolute_Integral(p4, p5, p3, q_[7], q_[3], q_[6], false);
    double const target = std::max({relative_ ? std::fabs(S2) * tolerance_ : r.tolerance, floor_,
                                    roundingUlps * std::numeric_limits<double>::epsilon() * absolute});
    double const change = std::fabs(S2 - r.estimate);
    // In relative mode a curved side is split while it bends away from the rule's
    // quadratic as well (see Side_Bend); a bend that does not settle (a kink of the
    // boundary inside the piece) is split to the deepest level but is no change missed.
    double const bend = r.curved && relative_ ? Side_Bend(p0, p3, p1, q_[1], q_[2]) : 0.0;
    stats_.passes++;
    stats_.maxStackDepth = std::max(stats_.maxStackDepth, static_cast<unsigned>(head_ + 1));

    if (stats_.passes == 1 && floor_ <= 0.0)
      limit = workLimit * absolute; // the whole piece's (its first four parts')
    bool const converged = change <= target;
    bool const accept = (converged && bend <= target) || std::max(change, bend) <= limit || static_cast<unsigned>(r.level) >= maxLevel_ ||
                        limits.Accept(static_cast<long>(stats_.passes) + head_, maxPasses, head_ > stackSize_ - 4,
                                      stackSize_);
    if (!accept)
    {
      SplitTopInterval();
      continue;
    }
    if (!converged)
      missed += change;
    magnitude += std::fabs(S2);
    sum_ += S2;
    AdditionalIntegration(p0, p3, p5, q_[1], q_[3], q_[4], r.curved, subEstimates_[0]);
    AdditionalIntegration(p3, p1, p4, q_[2], q_[5], q_[6], r.curved, subEstimates_[1]);
    AdditionalIntegration(p5, p4, p2, q_[7], q_[8], q_[9], false, subEstimates_[2]);
    AdditionalIntegration(p4, p5, p3, q_[7], q_[3], q_[6], false, subEstimates_[3]);
    stats_.intervals++;
    stats_.maxLevel = std::max(stats_.maxLevel, static_cast<unsigned>(r.level));
    head_--;
  }
  *result = sum_;
  if (limits.Code() != Error::No_errors)
    return limits.Code();
  // The triangles taken beyond their targets (at the work limit or the deepest level) have
  // not converged when their changes together miss the tolerance of the whole.
  return missed <= (relative_ ? tolerance_ * magnitude : tolerance_) ? Error::No_errors : Error::Not_converging;
}

CharString Integration2D::Statistics_ToCharString() const
{
  CharString text("====> Integration2D Statistics <====\n");
  text += CharString::Sprintf("  Limits -\n%s\n", box_->ToCharString().ConstData());
  text += CharString::Sprintf("  Max level (specified)\t= %u\n", maxLevel_);
  text += CharString::Sprintf("  Volume tol (%s)\t= %f\n", relative_ ? "rel" : "abs", tolerance_);
  text += CharString::Sprintf("  Volume\t\t= %g\n", sum_);
  text += stats_.ToCharString(false);
  text += IntegrationTools::Rule(36);
  return text;
}

void Integration2D::Print_Stats_Global()
{
  IntegrationTools::PrintGlobalReport("Integration2D", globalStats_.ToCharString(true));
}

} // namespace RQ
