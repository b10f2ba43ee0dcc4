// Intersection of two parametric splines in single precision: Newton steps on the two
// parameters with a golden-section search of the step length (see SplineToolkit.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

namespace
{

using fortran_rt::print_list;

// Finds the parameter pair at which two parametric curves meet. SPL_INTERSECT pulls both guesses
// into their knot ranges, then in each pass has StepEvaluator try lengths along the pending step,
// settles on one and solves a 2x2 linear system for the next step. The evaluator keeps the
// parameters, residual and clip flags of its latest call, and the solver and report_failure read
// them there, so the call at the chosen length has to come last.
struct Curve
{
  ConstReals x, xs, y, ys, s;
  int n;
};

// Clamps a first guess into the smallest and largest knot, with the warnings of curve k.
void clamp_guess(float& t, const Curve& c, int k)
{
  float smin = c.s(1), smax = c.s(1);
  for (int i = 2; i <= c.n; i++)
  {
    smin = std::min(smin, c.s(i));
    smax = std::max(smax, c.s(i));
  }
  std::string head = "SPL_INTERSECT WARNING: Bad initial guess provided for spline " + std::to_string(k) + ".";
  // The negated comparison also sends a NaN guess to the smallest knot.
  if (!(t >= smin))
  {
    print_list({head + " Using minimum value."});
    t = smin;
  }
  else if (t > smax)
  {
    print_list({head + " Using maximum value."});
    t = smax;
  }
}

// One evaluation along the present step: the clipped parameters, the residual and which
// ends the clipping hit (curve 1 first knot, curve 1 end knot, curve 2 first, curve 2 end).
class StepEvaluator
{
public:
  StepEvaluator(const Curve& c1, const Curve& c2) : c1_(c1), c2_(c2) {}

  void set_step(float b1, float b2, float d1, float d2)
  {
    b1_ = b1;
    b2_ = b2;
    d1_ = d1;
    d2_ = d2;
  }

  float operator()(float alpha)
  {
    clipped_.fill(false);
    t1 = clip(b1_ + alpha * d1_, c1_, 0);
    t2 = clip(b2_ + alpha * d2_, c2_, 2);
    dx = SPL_EVAL(t2, c2_.x, c2_.xs, c2_.s, c2_.n) - SPL_EVAL(t1, c1_.x, c1_.xs, c1_.s, c1_.n);
    dy = SPL_EVAL(t2, c2_.y, c2_.ys, c2_.s, c2_.n) - SPL_EVAL(t1, c1_.y, c1_.ys, c1_.s, c1_.n);
    return dx * dx + dy * dy;
  }

  bool clipped(int k) const { return clipped_[static_cast<std::size_t>(k)]; }

  float t1 = 0, t2 = 0, dx = 0, dy = 0;

private:
  // flag is the first of a pair: flag marks the first knot, flag + 1 the end knot. Curve 2 passes
  // 2, so its end knot sets entry 3.
  float clip(float t, const Curve& c, int flag)
  {
    if (t < c.s(1))
    {
      clipped_[static_cast<std::size_t>(flag)] = true;
      return c.s(1);
    }
    if (t > c.s(c.n))
    {
      clipped_[static_cast<std::size_t>(flag + 1)] = true;
      return c.s(c.n);
    }
    return t;
  }

  const Curve& c1_;
  const Curve& c2_;
  float b1_ = 0, b2_ = 0, d1_ = 0, d2_ = 0;
  std::array<bool, 4> clipped_{};
};

// Golden-section search of the step length on [0, 1.1].
float search_step(StepEvaluator& f)
{
  float a = 0.0f, b = 1.1f;
  float p = 0.618034f, q = 1.0f;
  float fp = f(p), fq = f(q);
  for (int k = 0; k < 50; k++)
  {
    if (fq <= fp)
    {
      a = p;
      p = q;
      fp = fq;
      q = q + 0.381966f * (b - q);
      fq = f(q);
    }
    else
    {
      // A better p cuts the bracket at q, and the old p serves as the new q, so a pass costs one
      // evaluation. From the start values this gives [0, 1], q = 0.618034 and p = 0.618034 -
      // 0.381966 * 0.618034 = 0.381966.
      b = q;
      q = p;
      fq = fp;
      p = p - 0.381966f * (p - a);
      fp = f(p);
    }
    if (std::fabs(b - a) <= 1.0e-5f)
      break;
  }
  return fq <= fp ? q : p;
}

void report_failure(const StepEvaluator& f, const Curve& c1, const Curve& c2)
{
  float scale = std::min(c1.s(c1.n), c2.s(c2.n));
  print_list({"SPL_INTERSECT FAILED: Convergence failed. Residuals normalized to arclength:", f.dx / scale,
              f.dy / scale});
  static const char* const ends[4] = {
    "Knot 1 of spline 1 is closest possible to spline 2.",
    "End knot of spline 1 is closest possible to spline 2.",
    "Knot 1 of spline 2 is closest possible to spline 1.",
    "End knot of spline 2 is closest possible to spline 1.",
  };
  for (int k = 0; k < 4; k++)
    if (f.clipped(k))
      print_list({std::string("SPL_INTERSECT WARNING: Splines may not intersect. ") + "\t" + ends[k]});
}

} // namespace

void SPL_INTERSECT(float& t1, float& t2, ConstReals x1, ConstReals xs1, ConstReals y1, ConstReals ys1, ConstReals s1,
                   int na, ConstReals x2, ConstReals xs2, ConstReals y2, ConstReals ys2, ConstReals s2, int nb)
{
  const Curve c1{x1, xs1, y1, ys1, s1, na};
  const Curve c2{x2, xs2, y2, ys2, s2, nb};
  clamp_guess(t1, c1, 1);
  clamp_guess(t2, c2, 2);
  StepEvaluator f(c1, c2);
  f.set_step(t1, t2, 0.0f, 0.0f);
  for (int iteration = 1; iteration <= 100; iteration++)
  {
    float r0 = f(0.0f);
    float r11 = f(1.1f);
    float r1 = f(1.0f);
    // The search runs only when the full step beats both no step and 1.1 of it, which brackets a
    // minimum; otherwise the full step is taken, even where it raises the residual.
    float alpha = (r1 < r0 && r1 < r11) ? search_step(f) : 1.0f;
    f(alpha);
    float A = -DSPL_EVAL(f.t1, x1, xs1, s1, na);
    float B = DSPL_EVAL(f.t2, x2, xs2, s2, nb);
    float C = -DSPL_EVAL(f.t1, y1, ys1, s1, na);
    float D = DSPL_EVAL(f.t2, y2, ys2, s2, nb);
    // The matrix holds the derivatives of dx and dy by t1 and t2. With tangents (1, 0) and (0, 1),
    // dx = 3 and dy = -2, det is -1 and the step is d1 = 3, d2 = 2, which cancels both residuals
    // on straight lines.
    float det = A * D - B * C;
    float d1 = -(D * f.dx - B * f.dy) / det;
    float d2 = -(A * f.dy - C * f.dx) / det;
    // Tested before the step is applied, so the returned parameters are those at which the
    // residual was measured.
    if (std::fabs(d1) < 1.0e-12f * (s1(na) - s1(1)) && std::fabs(d2) < 1.0e-12f * (s2(nb) - s2(1)))
    {
      t1 = f.t1;
      t2 = f.t2;
      return;
    }
    f.set_step(f.t1, f.t2, d1, d2);
  }
  t1 = f.t1;
  t2 = f.t2;
  report_failure(f, c1, c2);
}

} // namespace vanex
