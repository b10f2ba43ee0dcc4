// The reference checks of the lengths of B-spline and Bezier curves and of the parameter at
// a given arc length (see MeasuresCampaign.h): seeded curves of degree 1 to 5, polynomial
// and rational, with knots of every multiplicity and coincident control points, made alike
// in RQ and OpenCASCADE. The reference length is adaptive Gauss-Legendre quadrature of
// OpenCASCADE's speed over each knot span (to 1e-15 of the length, summed in extended
// precision); GCPnts_AbscissaPoint gives the parameters of the same arc lengths.
#include "MeasuresCampaign.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"

namespace MeasuresCampaign
{
namespace
{

// One random case in plain data, from which Make_Curve and Occt_Curve each build their own curve,
// so both libraries get the same doubles.
struct SplineCurve
{
  int degree = 3;
  bool bezier = false, rational = false;
  std::vector<double> knots;           // B-spline: the full vector; Bezier: the breakpoints
  // Plain coordinates, not multiplied by the weights; Make_Curve does that multiplication itself.
  std::vector<std::array<double, 3>> points;
  // One per point, and 1 throughout when the curve is not rational.
  std::vector<double> weights;
};

// Draws a curve over the parameter range [0, 1]: `size` scales the spread of the control points
// and `far` the distance of the whole curve from the origin. The draws come from one generator in
// a fixed order, so adding or moving one changes the curve that a given seed produces.
SplineCurve Random_Curve(Random& random, double size, double far)
{
  SplineCurve c;
  c.degree = 1 + static_cast<int>(random() % 5);
  c.bezier = random() % 3 == 0;
  c.rational = random() % 4 == 0;
  int count = 0;
  if (c.bezier)
  {
    // Neighbouring pieces share an end point, hence degree * pieces + 1 points: degree 3 with 2
    // pieces has breakpoints 0, 0.5, 1 and 7 points.
    int const pieces = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k <= pieces; k++)
      c.knots.push_back(static_cast<double>(k) / pieces);
    count = c.degree * pieces + 1;
  }
  else
  {
    // From a single span (degree + 1 points, no interior knot) up to five interior knots.
    count = c.degree + 1 + static_cast<int>(random() % 6);
    // The ends are clamped with degree + 1 equal knots, so the full vector holds count + degree +
    // 1 values: degree 3 with 6 points gives four zeros, two interior knots and four ones.
    c.knots.assign(c.degree + 1, 0.0);
    // Distinct interior knots, each simple or (now and then) repeated up to the degree,
    // a corner.
    int const interior = count - c.degree - 1;
    std::vector<double> values;
    for (int k = 0; k < interior; k++)
      values.push_back(Uniform(random, 0.05, 0.95));
    // Sorted before the repeats are made, so that copies of a knot stay adjacent and the vector
    // never decreases.
    std::sort(values.begin(), values.end());
    std::vector<double> inner;
    for (std::size_t k = 0; k < values.size() && static_cast<int>(inner.size()) < interior; k++)
    {
      // Repeats use up the places of later values, as the total must stay at `interior`. With 4
      // places and the first value taken three times, the second value fills the last place and
      // the other two are dropped.
      int const times = random() % 4 == 0 ? 1 + static_cast<int>(random() % c.degree) : 1;
      for (int m = 0; m < times && static_cast<int>(inner.size()) < interior; m++)
        inner.push_back(values[k]);
    }
    c.knots.insert(c.knots.end(), inner.begin(), inner.end());
    c.knots.insert(c.knots.end(), c.degree + 1, 1.0);
  }
  double const origin[3] = {Uniform(random, -1, 1) * far, Uniform(random, -1, 1) * far, Uniform(random, -1, 1) * far};
  bool const planar = random() % 3 == 0;
  for (int i = 0; i < count; i++)
  {
    // Besides its random offset, x advances by two sizes from the first point to the last, which
    // draws the curve out along x: of 5 points the middle one is shifted by 2 * 2 / 4 = 1 size.
    std::array<double, 3> p;
    for (int k = 0; k < 3; k++)
      p[k] = origin[k] + size * (Uniform(random, -1.0, 1.0) + (k == 0 ? 2.0 * i / std::max(1, count - 1) : 0.0));
    if (planar)
      p[2] = origin[2];
    c.points.push_back(p);
    c.weights.push_back(c.rational ? Uniform(random, 0.3, 3.0) : 1.0);
  }
  // Coincident control points (a point of zero speed) now and then.
  if (count > 2 && random() % 5 == 0)
  {
    // The index runs from 1 to count - 2, so there is a point before it to copy and the last point
    // keeps its place. With index 1 the first two points coincide and the speed is zero at the
    // very start. The weight is left as drawn.
    std::size_t const i = 1 + random() % (count - 2);
    c.points[i] = c.points[i - 1];
  }
  return c;
}

// Builds the RQ curve, or answers null if it could not be created. The caller owns the result and
// releases it with Delete.
RQ::BSplineCurve* Make_Curve(SplineCurve const& c)
{
  int const n = static_cast<int>(c.points.size());
  RQ::BSplineCurve* curve = nullptr;
  // The Bezier form is given the number of breakpoints, one more than its pieces, whereas the
  // B-spline form is given the number of control points.
  RQ::Error const made =
    c.bezier ? RQ::BSplineCurve::Create_Bezier(&curve, static_cast<int>(c.knots.size()), c.degree, 0, c.rational, false)
             : RQ::BSplineCurve::Create(&curve, n, c.degree, false, c.rational, false, 0);
  if (made != RQ::Error::No_errors || !curve)
    return nullptr;
  // Both forms take `knots` as stored: the bare breakpoints for a Bezier curve, the full vector
  // with its repeats for a B-spline.
  for (std::size_t k = 0; k < c.knots.size(); k++)
    curve->bsplineData.Assign_Knot(static_cast<int>(k), 0, c.knots[k]);
  for (int i = 0; i < n; i++)
  {
    // Control points go in homogeneous form: the point (1, 2, 3) of weight 2 is stored as (2, 4,
    // 6, 2). Occt_Curve passes the same point and weight separately.
    double const w = c.weights[i];
    double const values[4] = {w * c.points[i][0], w * c.points[i][1], w * c.points[i][2], w};
    curve->bsplineData.Assign_ControlPoint(i, 0, values);
  }
  return curve;
}

// Builds the same curve in OpenCASCADE, which wants distinct knots with multiplicities. The
// distinct knots are also handed back in `breaks`, which must come in empty; the campaigns use
// them as span limits and to pick knots.
Handle(Geom_BSplineCurve) Occt_Curve(SplineCurve const& c, std::vector<double>* breaks)
{
  std::vector<int> mults;
  for (std::size_t k = 0; k < c.knots.size(); k++)
  {
    if (c.bezier)
    {
      // A Bezier breakpoint inside the range gets multiplicity degree, the ends degree + 1. For
      // degree 3 and 2 pieces that is 4 + 3 + 4 = 11 = 7 points + degree + 1, the sum a clamped
      // B-spline needs. In the other form equal knots are exact copies, so comparing them with ==
      // counts them rightly.
      breaks->push_back(c.knots[k]);
      mults.push_back(k == 0 || k + 1 == c.knots.size() ? c.degree + 1 : c.degree);
    }
    else if (!breaks->empty() && c.knots[k] == breaks->back())
      mults.back()++;
    else
    {
      breaks->push_back(c.knots[k]);
      mults.push_back(1);
    }
  }
  int const n = static_cast<int>(c.points.size());
  // OpenCASCADE's arrays are made to start at 1 here, hence the i + 1 and k + 1 below.
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; i++)
  {
    poles.SetValue(i + 1, gp_Pnt(c.points[i][0], c.points[i][1], c.points[i][2]));
    weights.SetValue(i + 1, c.weights[i]);
  }
  int const m = static_cast<int>(breaks->size());
  TColStd_Array1OfReal knots(1, m);
  TColStd_Array1OfInteger multiplicities(1, m);
  for (int k = 0; k < m; k++)
  {
    knots.SetValue(k + 1, (*breaks)[k]);
    multiplicities.SetValue(k + 1, mults[k]);
  }
  if (c.rational)
    return new Geom_BSplineCurve(poles, weights, knots, multiplicities, c.degree);
  return new Geom_BSplineCurve(poles, knots, multiplicities, c.degree);
}

// 12-point Gauss-Legendre of the speed over [a, b].
long double Rule_Length(Handle(Geom_BSplineCurve) const& curve, double a, double b)
{
  // Only the positive nodes are listed; each serves for both signs. The six weights sum to 1, so
  // the twelve samples weigh 2 in all, and the factor r turns that into b - a for a constant speed
  // of 1.
  static double const x[6] = {0.1252334085114689, 0.3678314989981802, 0.5873179542866175,
                              0.7699026741943047, 0.9041172563704749, 0.9815606342467192};
  static double const w[6] = {0.2491470458134028, 0.2334925365383548, 0.2031674267230659,
                              0.1600783285433462, 0.1069393259953184, 0.0471753363865118};
  double const c = 0.5 * (a + b), r = 0.5 * (b - a);
  long double part = 0.0;
  for (int j = 0; j < 6; j++)
    for (double t : {c - r * x[j], c + r * x[j]})
    {
      gp_Pnt point;
      gp_Vec d;
      curve->D1(t, point, d);
      part += w[j] * d.Magnitude();
    }
  return part * r;
}

// The rule on [a, b] against the rule on its halves, bisected until they agree to `limit`
// (a point of zero speed, where the speed has a kink, is closed in on).
long double Adaptive_Length(Handle(Geom_BSplineCurve) const& curve, double a, double b, long double whole,
                            double limit, double noise, int depth)
{
  // The halves just measured are passed down as the next level's `whole`, so no piece is measured
  // twice.
  double const m = 0.5 * (a + b);
  long double const left = Rule_Length(curve, a, m), right = Rule_Length(curve, m, b);
  // The limit halves with the pieces, down to the rounding of a piece's own length.
  double const change = std::fabs(static_cast<double>(left + right - whole));
  // The depth bound ends the bisection where the two estimates never agree. Without the relative
  // floor the halving limit (an eighth of the first after three levels) would sink below rounding,
  // and every branch would run to that bound.
  if (depth >= 16 || change <= std::max(limit, noise * static_cast<double>(left + right)))
    return left + right;
  return Adaptive_Length(curve, a, m, left, 0.5 * limit, noise, depth + 1) +
         Adaptive_Length(curve, m, b, right, 0.5 * limit, noise, depth + 1);
}

// The length over [a, b], each knot span on its own, to 1e-15 of the length and of the
// curve's size, or to the rounding of the speed (`noise` relative: the coordinates' far
// from the origin).
double Dense_Length(Handle(Geom_BSplineCurve) const& curve, std::vector<double> const& breaks, double a, double b,
                    double size, double noise)
{
  // The speed may jump or bend at a knot, and the rule converges fast only where it is smooth, so
  // no piece may cross one. For [0.2, 0.9] and knots 0, 0.5, 1 the marks are 0.2, 0.5, 0.9; knots
  // equal to a or b are left out, as they would add empty pieces.
  std::vector<double> marks = {a};
  for (double k : breaks)
    if (k > a && k < b)
      marks.push_back(k);
  marks.push_back(b);
  // A first rough pass, needed because the limits below are set relative to the total length.
  long double estimate = 0.0;
  for (std::size_t s = 1; s < marks.size(); s++)
    estimate += Rule_Length(curve, marks[s - 1], marks[s]);
  long double sum = 0.0;
  for (std::size_t s = 1; s < marks.size(); s++)
  {
    // Each piece gets a part of the permitted error in proportion to its width, so the parts add
    // up to the whole. Adding `size` keeps the limit from vanishing when the length itself is
    // nearly zero.
    double const share = noise * (static_cast<double>(estimate) + size) * (marks[s] - marks[s - 1]) / (b - a);
    sum += Adaptive_Length(curve, marks[s - 1], marks[s], Rule_Length(curve, marks[s - 1], marks[s]), share, noise, 0);
  }
  return static_cast<double>(sum);
}

std::string Curve_Text(SplineCurve const& c)
{
  // Seventeen significant digits let the knots and coordinates be read back as the same doubles.
  std::ostringstream t;
  t << std::setprecision(17) << (c.bezier ? "bezier" : "bspline") << (c.rational ? " rational" : "") << " degree "
    << c.degree << " knots {";
  for (double k : c.knots)
    t << k << " ";
  t << "} points {";
  for (std::size_t i = 0; i < c.points.size(); i++)
    t << "(" << c.points[i][0] << ", " << c.points[i][1] << ", " << c.points[i][2] << ")"
      << (c.rational ? " w " + std::to_string(c.weights[i]) : std::string()) << " ";
  return t.str() + "}";
}

// Keeps the largest ratio of error to allowance. A NaN would be lost in std::max, so any ratio
// that is not finite becomes HUGE_VAL, which later finite ratios cannot lower.
void Note_Worst(Outcome& outcome, double ratio)
{
  outcome.worst = std::isfinite(ratio) ? std::max(outcome.worst, ratio) : HUGE_VAL;
}

} // namespace

// Measures each random curve with Compute_Length and compares the result with Dense_Length on the
// OpenCASCADE twin. A case ends as a failure, a refusal (an error code was returned) or a pass.
Outcome SplineLengths(varn_test::CampaignOptions const& options, std::ostream& out)
{
  RQ::BSplineServices::Install();
  Outcome outcome;
  outcome.family = "spline lengths";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    // The generator is seeded afresh from the seed and the index, so a reported case can be run
    // alone by setting `first` to its index and `count` to 1.
    Random random(varn_test::CaseSeed(options.seed, index));
    double const size = LogUniform(random, -3.0, 3.0);
    double const far = random() % 4 == 0 ? LogUniform(random, 1.0, 4.0) * size : size;
    SplineCurve const c = Random_Curve(random, size, far);
    // Coordinates far from the origin lose digits relative to the curve's size: with far equal to
    // size this is 2e-15, with far a thousand times size about 1e-12.
    double const noise = 1e-15 * (1.0 + far / size);
    RQ::BSplineCurve* const curve = Make_Curve(c);
    std::vector<double> breaks;
    Handle(Geom_BSplineCurve) const occt = Occt_Curve(c, &breaks);
    // The whole curve, or a range inside it.
    bool const whole = random() % 3 == 0;
    // These stay at the full range when `whole` is set, so the reference covers what RQ measures
    // when it is passed no interval.
    double a = 0.0, b = 1.0;
    if (!whole)
    {
      a = Uniform(random, 0.0, 1.0);
      b = Uniform(random, 0.0, 1.0);
      if (random() % 4 == 0)
        a = breaks[random() % breaks.size()]; // from a knot
      if (a > b)
        std::swap(a, b);
    }
    double const exact = Dense_Length(occt, breaks, a, b, size, noise);
    double const tolerance = LogUniform(random, -12.0, -4.0) * size;
    std::ostringstream input;
    input << std::setprecision(17) << Curve_Text(c) << " range [" << a << ", " << b << "] tolerance " << tolerance;
    outcome.cases++;
    // Checked only now so that the report can include the full description of the curve.
    if (!curve)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "spline lengths seed " << options.seed << " case " << index << ": " << input.str()
          << ": the curve could not be made\n";
      continue;
    }
    double length = 0.0;
    RQ::Interval const range(a, b);
    RQ::Error const code = curve->Compute_Length(whole ? nullptr : &range, tolerance, &length);
    // Released before the verdict, so none of the exits below has to do it.
    curve->Delete();
    // The rounding of the coordinates (the curve lies up to `far` from the origin).
    double const allowed = tolerance + 1e-13 * (exact + far);
    double const error = std::fabs(length - exact);
    // A refusal is not a failure. Those whose length was within the allowance all the same are
    // counted separately.
    if (code != RQ::Error::No_errors)
    {
      outcome.refused++;
      if (error <= allowed)
        outcome.refusedWithin++;
      continue;
    }
    Note_Worst(outcome, error / allowed);
    // Written as a negation so that a NaN error also fails.
    if (!(error <= allowed))
    {
      // A second opinion for the message only; it has no part in the verdict, and an exception in
      // OpenCASCADE merely shows as infinity.
      double reference = 0.0;
      try
      {
        GeomAdaptor_Curve const adaptor(occt);
        reference = GCPnts_AbscissaPoint::Length(adaptor, a, b, 1e-12);
      }
      catch (Standard_Failure const&)
      {
        reference = HUGE_VAL;
      }
      outcome.failures++;
      outcome.failed.push_back(index);
      out << std::setprecision(17) << "spline lengths seed " << options.seed << " case " << index << ": "
          << input.str() << ": " << length << " against " << exact << " (GCPnts_AbscissaPoint " << reference
          << ") with status 0\n";
    }
  }
  return outcome;
}

// The inverse check: Compute_ParameterFromLength is given an arc length from the start of the
// range, and the parameter it returns is turned back into a length by Dense_Length. Cases are
// drawn and counted as in SplineLengths.
Outcome ParametersFromLength(varn_test::CampaignOptions const& options, std::ostream& out)
{
  RQ::BSplineServices::Install();
  Outcome outcome;
  outcome.family = "parameters from length";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    double const size = LogUniform(random, -3.0, 3.0);
    double const far = random() % 4 == 0 ? LogUniform(random, 1.0, 4.0) * size : size;
    SplineCurve const c = Random_Curve(random, size, far);
    double const noise = 1e-15 * (1.0 + far / size);
    RQ::BSplineCurve* const curve = Make_Curve(c);
    std::vector<double> breaks;
    Handle(Geom_BSplineCurve) const occt = Occt_Curve(c, &breaks);
    bool const whole = random() % 3 == 0;
    double a = 0.0, b = 1.0;
    if (!whole)
    {
      // Unlike in SplineLengths, the range is at least 0.05 wide and already in order.
      a = Uniform(random, 0.0, 0.6);
      b = Uniform(random, a + 0.05, 1.0);
    }
    double const total = Dense_Length(occt, breaks, a, b, size, noise);
    // An arc length inside the range, at a knot's length now and then, or the whole.
    int const where = static_cast<int>(random() % 8);
    // Also the fallback when the knot picked below lies outside the open range (a, b).
    double target = Uniform(random, 0.0, 1.0) * total;
    if (where == 0)
      target = total;
    else if (where == 1)
    {
      double const knot = breaks[random() % breaks.size()];
      target = knot > a && knot < b ? Dense_Length(occt, breaks, a, knot, size, noise) : target;
    }
    double const tolerance = LogUniform(random, -12.0, -4.0) * size;
    std::ostringstream input;
    input << std::setprecision(17) << Curve_Text(c) << " range [" << a << ", " << b << "] length " << target
          << " tolerance " << tolerance;
    outcome.cases++;
    if (!curve)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "parameters from length seed " << options.seed << " case " << index << ": " << input.str()
          << ": the curve could not be made\n";
      continue;
    }
    double parameter = 0.0;
    RQ::Interval const range(a, b);
    RQ::Error const code = curve->Compute_ParameterFromLength(whole ? nullptr : &range, tolerance, target, &parameter);
    curve->Delete();
    // The answer is judged by the arc length it reaches.
    double const reached = parameter >= a && parameter <= b ? Dense_Length(occt, breaks, a, parameter, size, noise) : HUGE_VAL;
    double const allowed = tolerance + 1e-13 * (total + far);
    // Lengths are compared because near a point of zero speed parameters well apart reach almost
    // the same length. A parameter outside [a, b], or NaN, has reached HUGE_VAL, so its error is
    // infinite and cannot pass.
    double const error = std::fabs(reached - target);
    if (code != RQ::Error::No_errors)
    {
      outcome.refused++;
      if (error <= allowed)
        outcome.refusedWithin++;
      continue;
    }
    Note_Worst(outcome, error / allowed);
    if (!(error <= allowed))
    {
      // Stays infinite if OpenCASCADE throws or finds no solution; like the reference length
      // above, it only informs the message.
      double reference = HUGE_VAL;
      try
      {
        GeomAdaptor_Curve const adaptor(occt);
        GCPnts_AbscissaPoint const point(1e-12 * size, adaptor, target, a);
        if (point.IsDone())
          reference = point.Parameter();
      }
      catch (Standard_Failure const&)
      {
      }
      outcome.failures++;
      outcome.failed.push_back(index);
      out << std::setprecision(17) << "parameters from length seed " << options.seed << " case " << index << ": "
          << input.str() << ": " << parameter << " (reaching " << reached << ") against "
          << "GCPnts_AbscissaPoint's " << reference << " with status 0\n";
    }
  }
  return outcome;
}

} // namespace MeasuresCampaign
