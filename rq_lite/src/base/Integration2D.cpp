// Adaptive integration over curved triangles between a boundary piece and the box centre,
// with the point cache, the seven-point rule on a triangle's quadratic map, the six-point
// rule and the statistics texts.
#include "rq/base/Integration2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "GeometryTools.h"
#include "IntegrationTools.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

constexpr long maxPasses = 1000000;

// The triangles of the first two splits are never accepted before they are split again:
// the first triangle of a closed piece has its two corners at one point, and a coarse
// estimate can agree with its parts by chance.
constexpr int minimumLevel = 2;

// The rounding that no refinement removes, in units of the integral of |f| (see
// Integration1D).
constexpr double roundingFactor = 50.0 * DBL_EPSILON;

// The seven-point rule of degree 5 on a triangle: barycentric points (the centroid, then
// two orbits of three) and weights summing to 1.
struct SevenPointRule
{
  double l[7][3];
  double w[7];
  SevenPointRule()
  {
    double const r = std::sqrt(15.0);
    double const a1 = (9.0 - 2.0 * r) / 21.0, b1 = (6.0 + r) / 21.0;
    double const a2 = (9.0 + 2.0 * r) / 21.0, b2 = (6.0 - r) / 21.0;
    double const w1 = (155.0 + r) / 1200.0, w2 = (155.0 - r) / 1200.0;
    l[0][0] = l[0][1] = l[0][2] = 1.0 / 3.0;
    w[0] = 9.0 / 40.0;
    for (int k = 0; k < 3; k++)
    {
      for (int i = 0; i < 3; i++)
      {
        l[1 + k][i] = i == k ? a1 : b1;
        l[4 + k][i] = i == k ? a2 : b2;
      }
      w[1 + k] = w1;
      w[4 + k] = w2;
    }
  }
};

SevenPointRule const& Rule()
{
  static SevenPointRule const rule;
  return rule;
}

// Half the 2-D cross product of b - a and c - a.
double SignedArea(Integration2DPoint const* a, Integration2DPoint const* b, Integration2DPoint const* c)
{
  return 0.5 * GeometryTools::Sub(b->parameters, a->parameters)
                   .CrossProduct(GeometryTools::Sub(c->parameters, a->parameters));
}

} // namespace

Integration2DBoundary::~Integration2DBoundary() = default;

Integration2D::Statistics Integration2D::globalStats_;

Integration2D::Integration2D(IntervalVector2D const& box, int pointRecordSize)
    : box_(&box), centre_(box.Midpoint()), stack_(stackSize_),
      pool_(static_cast<unsigned long>(std::max<int>(pointRecordSize, sizeof(Integration2DPoint)))),
      cache_(&PointHashKey::Key_Hash)
{
  keyData_.dimension = 2;
  PointHashData::Range_Compute_OriginAndGranularity(2, box.Data(), 2, keyData_.origin, keyData_.cellSize);
}

Integration2D::~Integration2D() = default;

double Integration2D::Triangle_Integrate_6PointRule(Integration2DPoint const* p0, Integration2DPoint const* p1,
                                                    Integration2DPoint const* p2, Integration2DPoint const* p3,
                                                    Integration2DPoint const* p4, Integration2DPoint const* p5,
                                                    bool curved)
{
  double const area = curved ? SignedArea(p0, p3, p5) + SignedArea(p1, p4, p3) + SignedArea(p2, p5, p4) +
                                   SignedArea(p3, p4, p5)
                             : SignedArea(p0, p1, p2);
  return area * (p0->value + p1->value + p2->value + 4.0 * (p3->value + p4->value + p5->value)) / 15.0;
}

Error Integration2D::Triangle_Integrate(Integration2DPoint const* const nodes[6], double* estimate,
                                        double* magnitude)
{
  // The quadratic map of the corners and the edge midpoints p3 (0-1), p4 (1-2), p5 (2-0),
  // with barycentric coordinates l0, l1, l2 and reference coordinates (l1, l2).
  SevenPointRule const& rule = Rule();
  *estimate = 0.0;
  *magnitude = 0.0;
  for (int q = 0; q < 7; q++)
  {
    double const* l = rule.l[q];
    double const N[6] = {l[0] * (2.0 * l[0] - 1.0), l[1] * (2.0 * l[1] - 1.0), l[2] * (2.0 * l[2] - 1.0),
                         4.0 * l[0] * l[1],         4.0 * l[1] * l[2],         4.0 * l[2] * l[0]};
    // Derivatives along l1 and along l2 (l0 = 1 - l1 - l2).
    double const Nx[6] = {1.0 - 4.0 * l[0], 4.0 * l[1] - 1.0, 0.0, 4.0 * (l[0] - l[1]), 4.0 * l[2], -4.0 * l[2]};
    double const Ny[6] = {1.0 - 4.0 * l[0], 0.0, 4.0 * l[2] - 1.0, -4.0 * l[1], 4.0 * l[1], 4.0 * (l[0] - l[2])};
    double uv[2] = {0.0, 0.0}, du[2] = {0.0, 0.0}, dv[2] = {0.0, 0.0};
    for (int i = 0; i < 6; i++)
      for (int c = 0; c < 2; c++)
      {
        double const x = nodes[i]->parameters[c];
        uv[c] += N[i] * x;
        du[c] += Nx[i] * x;
        dv[c] += Ny[i] * x;
      }
    double const jacobian = 0.5 * (du[0] * dv[1] - du[1] * dv[0]);
    Integration2DPoint* point = nullptr;
    Error const code = Parameter_Inquire_Point(Vector2D(uv[0], uv[1]), &point);
    if (code != Error::No_errors)
      return code;
    *estimate += rule.w[q] * jacobian * point->value;
    *magnitude += rule.w[q] * std::fabs(jacobian * point->value);
  }
  return Error::No_errors;
}

Error Integration2D::Parameter_Inquire_Point(Vector2D const& uv, Integration2DPoint** point)
{
  PointHashKey const key(uv.Data(), keyData_);
  if (Integration2DPoint* cached = cache_.Value(key))
  {
    *point = cached;
    return Error::No_errors;
  }
  void* slot = pool_.ObjectCreateZero();
  if (!slot)
    throw std::bad_alloc();
  Integration2DPoint* record = new (slot) Integration2DPoint;
  record->parameters = uv;
  Error const code = Evaluate(uv, record);
  cache_.Insert(key, record);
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
  Integration2DPoint const* const nodes[6] = {r.corners[0],   r.corners[1],   r.corners[2],
                                              r.midpoints[0], r.midpoints[1], r.midpoints[2]};
  double magnitude = 0.0;
  return Triangle_Integrate(nodes, &r.estimate, &magnitude);
}

Error Integration2D::SplitTopInterval()
{
  Integration2DInterval const parent = stack_[head_];
  int const level = parent.level + 1;
  // The parent's share of the tolerance: a curved triangle's error is mostly that of its
  // boundary, which its two curved parts carry.
  double const curvedShare = parent.curved ? 0.375 : 0.25, straightShare = parent.curved ? 0.125 : 0.25;
  Integration2DPoint *const p0 = parent.corners[0], *const p1 = parent.corners[1], *const p2 = parent.corners[2];
  Integration2DPoint *const p3 = parent.midpoints[0], *const p4 = parent.midpoints[1], *const p5 = parent.midpoints[2];
  auto set = [&](int index, Integration2DPoint* a, Integration2DPoint* b, Integration2DPoint* c,
                 Integration2DPoint* m0, Integration2DPoint* m1, Integration2DPoint* m2, bool curved,
                 double estimate) -> Integration2DInterval& {
    double const tolerance = parent.tolerance * (curved ? curvedShare : straightShare);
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
  Error const init = InitTopInterval();
  if (init != Error::No_errors)
    return init;

  IntegrationTools::RefinementLimits limits("Integration2D");
  double budget = relative_ ? 0.0 : tolerance_;
  double error = 0.0;
  double rounding = 0.0;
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
    // The four parts, as SplitTopInterval makes them.
    Integration2DPoint const* const parts[4][6] = {{p0, p3, p5, q_[1], q_[3], q_[4]},
                                                   {p3, p1, p4, q_[2], q_[5], q_[6]},
                                                   {p5, p4, p2, q_[7], q_[8], q_[9]},
                                                   {p4, p5, p3, q_[7], q_[3], q_[6]}};
    double magnitude = 0.0;
    for (int k = 0; k < 4 && fetch == Error::No_errors; k++)
    {
      double part = 0.0;
      fetch = Triangle_Integrate(parts[k], &subEstimates_[k], &part);
      magnitude += part;
    }
    if (fetch != Error::No_errors)
      return fetch;

    double const S2 = subEstimates_[0] + subEstimates_[1] + subEstimates_[2] + subEstimates_[3];
    if (r.level == 0 && relative_)
    {
      // The whole budget of a relative tolerance, from the first estimate of the piece
      // (halved, as that estimate may be up to twice the integral).
      budget = 0.5 * tolerance_ * std::fabs(S2);
      stack_[head_].tolerance = budget;
    }
    double const floor = roundingFactor * magnitude;
    double const target = std::max(stack_[head_].tolerance, floor);
    double const change = std::fabs(S2 - r.estimate);
    stats_.passes++;
    stats_.maxStackDepth = std::max(stats_.maxStackDepth, static_cast<unsigned>(head_ + 1));

    bool const accept = (r.level >= minimumLevel && change <= target) || static_cast<unsigned>(r.level) >= maxLevel_ ||
                        limits.Accept(static_cast<long>(stats_.passes) + head_, maxPasses, head_ > stackSize_ - 4,
                                      stackSize_);
    if (!accept)
    {
      SplitTopInterval();
      continue;
    }
    sum_ += S2;
    error += change;
    rounding += floor;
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
  // Triangles accepted at the deepest level have not met their own shares; the call still
  // succeeds when the changes of all accepted triangles together meet the whole budget.
  return error <= budget + rounding ? Error::No_errors : Error::Not_converging;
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
