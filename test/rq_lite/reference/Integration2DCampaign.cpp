// The reference check of the two-variable integrator (see MeasuresCampaign.h): seeded
// convex polygons and discs, tiny to huge and near or far from the origin, with constant,
// linear and quadratic integrands, against the closed forms of their moments (Green's
// theorem on the polygon's sides; the disc's own).
#include "MeasuresCampaign.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Integration2D.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"

namespace MeasuresCampaign
{
namespace
{

// c0 + c1 x + c2 y + c3 x^2 + c4 x y + c5 y^2.
struct Quadratic
{
  double c[6] = {0, 0, 0, 0, 0, 0};
  double operator()(RQ::Vector2D const& p) const
  {
    double const x = p.U(), y = p.V();
    return c[0] + c[1] * x + c[2] * y + c[3] * x * x + c[4] * x * y + c[5] * y * y;
  }
};

class Field final : public RQ::Integration2D
{
public:
  Field(RQ::IntervalVector2D const& box, Quadratic const& f) : Integration2D(box, sizeof(RQ::Integration2DPoint)), f_(f)
  {
  }
  RQ::Error Evaluate(RQ::Vector2D const& uv, RQ::Integration2DPoint* point) override
  {
    point->value = f_(uv);
    return RQ::Error::No_errors;
  }
  RQ::Error AdditionalIntegration(RQ::Integration2DPoint*, RQ::Integration2DPoint*, RQ::Integration2DPoint*,
                                  RQ::Integration2DPoint*, RQ::Integration2DPoint*, RQ::Integration2DPoint*, bool,
                                  double) override
  {
    return RQ::Error::No_errors;
  }

private:
  Quadratic f_;
};

class Segment final : public RQ::Integration2DBoundary
{
public:
  Segment(RQ::Vector2D const& a, RQ::Vector2D const& b) : a_(a), b_(b) {}
  void Evaluate(double t, RQ::Vector2D& uv) const override { uv = RQ::Vector2D::AffineCombine(a_, b_, t); }

private:
  RQ::Vector2D a_, b_;
};

class Arc final : public RQ::Integration2DBoundary
{
public:
  Arc(RQ::Vector2D const& c, double r) : c_(c), r_(r) {}
  void Evaluate(double t, RQ::Vector2D& uv) const override
  {
    uv = RQ::Vector2D(c_.U() + r_ * std::cos(t), c_.V() + r_ * std::sin(t));
  }

private:
  RQ::Vector2D c_;
  double r_;
};

// The integrals of 1, x, y, x^2, x y, y^2 over the counter-clockwise polygon (Green), in
// coordinates about `anchor` (a polygon far from the origin would lose its small area to
// the cancellation of its corners' cross products).
void Polygon_Moments(std::vector<RQ::Vector2D> const& p, RQ::Vector2D const& anchor, double m[6])
{
  std::fill(m, m + 6, 0.0);
  for (std::size_t i = 0; i < p.size(); i++)
  {
    RQ::Vector2D const& a = p[i];
    RQ::Vector2D const& b = p[(i + 1) % p.size()];
    double const x0 = a.U() - anchor.U(), y0 = a.V() - anchor.V(), x1 = b.U() - anchor.U(), y1 = b.V() - anchor.V();
    double const w = x0 * y1 - x1 * y0;
    m[0] += w / 2.0;
    m[1] += w * (x0 + x1) / 6.0;
    m[2] += w * (y0 + y1) / 6.0;
    m[3] += w * (x0 * x0 + x0 * x1 + x1 * x1) / 12.0;
    m[4] += w * (x0 * y1 + 2.0 * x0 * y0 + 2.0 * x1 * y1 + x1 * y0) / 24.0;
    m[5] += w * (y0 * y0 + y0 * y1 + y1 * y1) / 12.0;
  }
}

// The same of a disc about its centre.
void Disc_Moments(double r, double m[6])
{
  double const a = M_PI * r * r;
  m[0] = a;
  m[1] = m[2] = m[4] = 0.0;
  m[3] = m[5] = a * r * r / 4.0;
}

// The coefficients of the quadratic f(anchor + (X, Y)) in X and Y.
Quadratic About(Quadratic const& f, RQ::Vector2D const& anchor)
{
  double const x = anchor.U(), y = anchor.V();
  Quadratic g;
  g.c[0] = f(anchor);
  g.c[1] = f.c[1] + 2.0 * f.c[3] * x + f.c[4] * y;
  g.c[2] = f.c[2] + f.c[4] * x + 2.0 * f.c[5] * y;
  g.c[3] = f.c[3];
  g.c[4] = f.c[4];
  g.c[5] = f.c[5];
  return g;
}

} // namespace

Outcome Integration2DFamily(varn_test::CampaignOptions const& options, std::ostream& out)
{
  Outcome outcome;
  outcome.family = "Integration2D";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    double const size = LogUniform(random, -2.0, 2.0);
    double const far = random() % 4 == 0 ? LogUniform(random, 0.0, 3.0) * size : 0.0;
    RQ::Vector2D const centre(Uniform(random, -1.0, 1.0) * far, Uniform(random, -1.0, 1.0) * far);
    bool const disc = random() % 3 == 0;
    std::vector<RQ::Vector2D> corners;
    std::ostringstream input;
    input << std::setprecision(17);
    double moments[6]; // about the anchor: the disc's centre, the polygon's first corner
    RQ::Vector2D anchor = centre;
    double radius = size;
    if (disc)
    {
      Disc_Moments(radius, moments);
      input << "disc centre (" << centre.U() << ", " << centre.V() << ") radius " << radius;
    }
    else
    {
      // A convex polygon: angles sorted about the centre on an ellipse.
      int const n = 3 + static_cast<int>(random() % 6);
      double const stretch = Uniform(random, 0.2, 1.0), turn = Uniform(random, 0.0, 2.0 * M_PI);
      std::vector<double> angles;
      for (int i = 0; i < n; i++)
        angles.push_back(Uniform(random, 0.0, 2.0 * M_PI));
      std::sort(angles.begin(), angles.end());
      input << "polygon {";
      for (double t : angles)
      {
        double const x = size * std::cos(t), y = size * stretch * std::sin(t);
        corners.emplace_back(centre.U() + x * std::cos(turn) - y * std::sin(turn),
                             centre.V() + x * std::sin(turn) + y * std::cos(turn));
        input << "(" << corners.back().U() << ", " << corners.back().V() << ") ";
      }
      input << "}";
      anchor = corners[0];
      Polygon_Moments(corners, anchor, moments);
      if (!(moments[0] > 1e-6 * size * size))
        continue; // a sliver: not an input of the family
    }
    // The integrand: constant, linear or quadratic, in coordinates about the region.
    Quadratic f;
    int const degree = static_cast<int>(random() % 3);
    f.c[0] = Uniform(random, 0.5, 2.0);
    if (degree >= 1)
    {
      f.c[1] = Uniform(random, -1.0, 1.0) / size;
      f.c[2] = Uniform(random, -1.0, 1.0) / size;
      f.c[0] += std::fabs(f.c[1] * centre.U()) + std::fabs(f.c[2] * centre.V()) + 2.0; // one sign over the region
    }
    if (degree == 2)
    {
      f.c[3] = Uniform(random, 0.0, 1.0) / (size * size);
      f.c[5] = Uniform(random, 0.0, 1.0) / (size * size);
      f.c[4] = Uniform(random, -0.5, 0.5) * std::sqrt(f.c[3] * f.c[5]);
    }
    double exact = 0.0;
    Quadratic const g = About(f, anchor);
    for (int k = 0; k < 6; k++)
      exact += g.c[k] * moments[k];
    bool const relative = random() % 2 == 0;
    double const t = LogUniform(random, -10.0, -3.0);
    double const tolerance = relative ? t : t * std::fabs(exact);
    input << " integrand {" << f.c[0] << " " << f.c[1] << " " << f.c[2] << " " << f.c[3] << " " << f.c[4] << " "
          << f.c[5] << "} tolerance " << tolerance << (relative ? " relative" : " absolute");
    double const reach = disc ? radius : size;
    RQ::IntervalVector2D const box(centre.U() - 1.5 * reach, centre.U() + 1.5 * reach, centre.V() - 1.5 * reach,
                                   centre.V() + 1.5 * reach);
    Field field(box, f);
    double sum = 0.0;
    RQ::Error code = RQ::Error::No_errors;
    if (disc)
    {
      Arc const arc(centre, radius);
      double const range[2] = {0.0, 2.0 * M_PI};
      code = field.Integrate(arc, range, tolerance, relative, &sum);
    }
    else
      for (std::size_t i = 0; i < corners.size() && code == RQ::Error::No_errors; i++)
      {
        Segment const side(corners[i], corners[(i + 1) % corners.size()]);
        double const range[2] = {0.0, 1.0};
        double part = 0.0;
        code = field.Integrate(side, range, tolerance / (relative ? 1.0 : corners.size()), relative, &part);
        sum += part;
      }
    outcome.cases++;
    double scale = 0.0; // the largest |f| at the region's corners of its box
    for (double x : {box.U().Min(), box.U().Max()})
      for (double y : {box.V().Min(), box.V().Max()})
        scale = std::max(scale, std::fabs(f(RQ::Vector2D(x, y))));
    double const error = std::fabs(sum - exact);
    double const allowed = (relative ? t * std::fabs(exact) : tolerance) + 1e-13 * scale * 9.0 * reach * reach;
    if (code != RQ::Error::No_errors)
    {
      outcome.refused++;
      if (error <= allowed)
        outcome.refusedWithin++;
      continue;
    }
    outcome.worst = std::max(outcome.worst, error / allowed);
    if (!(error <= allowed))
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << std::setprecision(17) << "Integration2D seed " << options.seed << " case " << index << ": "
          << input.str() << ": " << sum << " against " << exact << " with status 0\n";
    }
  }
  return outcome;
}

} // namespace MeasuresCampaign
