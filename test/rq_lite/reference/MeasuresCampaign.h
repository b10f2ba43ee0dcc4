// Reference checks of the measures: polynomial roots with their multiplicities, the
// one-variable integrator and the lengths of curves, each compared on seeded random inputs
// with a closed form or the exact product of known roots. A campaign runs `count` cases
// from case `first` of a seed (CaseSeed gives each its own); every failure is written to
// the stream with the seed, the index and the input in a form a kept test can replay.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../SeededCampaign.h"
#include "rq/base/Error.h"
#include "rq/base/MassProperties.h"

namespace MeasuresCampaign
{

// The campaigns' seeded draws.
using Random = std::mt19937_64;

inline double Uniform(Random& random, double low, double high)
{
  return std::uniform_real_distribution<double>(low, high)(random);
}

// 10^u, u uniform in [low, high].
inline double LogUniform(Random& random, double low, double high)
{
  return std::pow(10.0, Uniform(random, low, high));
}

struct Outcome
{
  std::string family;
  std::size_t cases = 0;
  std::size_t failures = 0;
  double worst = 0.0; // the largest error over its allowance among the cases (1 = at it)
  std::size_t refused = 0;       // cases answered with a nonzero status (never failures)
  std::size_t refusedWithin = 0; // of those, the ones whose values met the allowance all the same
  std::vector<std::size_t> failed; // the indices of the failed cases
};

// The roots in [0, 1] of k times the product of (x - r) over the roots (repeated for a
// multiple root) and of (x - p)^2 + q^2 over the pairs, as the finder answers them against
// the known ones: empty when it answers every distinct root with its multiplicity within
// its allowance and nothing else, else what is wrong. ratio: the worst error over its
// allowance.
std::string Check_Roots(double k, std::vector<double> const& roots,
                        std::vector<std::pair<double, double>> const& pairs, double* ratio);

// The one-variable integrator on an integrand of the campaign with its closed form: kind 0
// scale x^p, 1 scale e^(w x), 2 scale (2 + sin(w x)), 3 scale |x - s|^p, 4 a step from
// scale to 3 scale at s; the integrator's code, its result and the closed form.
RQ::Error Integrate_Closed(int kind, double scale, double p, double s, double w, double a, double b,
                           double tolerance, bool relative, double* result, double* exact);

// The length of the ellipse of the radii over the eccentric angles [low, high] (degrees) by
// dense Gauss-Legendre quadrature (to the rounding).
double Ellipse_Length(double major, double minor, double low, double high);

Outcome PolynomialRoots(varn_test::CampaignOptions const& options, std::ostream& out);
Outcome Integration1D(varn_test::CampaignOptions const& options, std::ostream& out);
Outcome CurveLengths(varn_test::CampaignOptions const& options, std::ostream& out);

// The mass properties of solid spheres and tori (closed forms) and of sheets on patches of
// cylinders, cones, spheres and tori and on B-spline and Bezier surfaces (dense
// Gauss-Legendre quadrature of the exact parametrisation; OpenCASCADE evaluates the
// splines), each measured at one level (model, region, shell, sheet about a reference
// point, face) for one request kind (area, volume, the full set) at a relative or an
// absolute tolerance, under random rotations, tiny to huge sizes and positions far from the
// origin. A refusal (a nonzero status) is counted, not as a failure.
Outcome MassPropertiesFamily(varn_test::CampaignOptions const& options, std::ostream& out);

// The imported solids of the mass properties: boxes made in the geometry kernel under
// random rotations, sizes and positions far from the origin, walked into a database as the
// export brings a model in (every face the import's B-spline form of a plane), measured at
// model, region and shell for each request kind against the box's closed forms.
Outcome ImportedMassFamily(varn_test::CampaignOptions const& options, std::ostream& out);

// A random rotation (a uniform unit quaternion), row by row.
void Random_Rotation(Random& random, double r[3][3]);

// The allowances of a mass-property record's values in relative mode: t of the measure
// bound S of the body (its area, times its reach L / 3 for a volume), of S L for the first
// moment and of S L^2 for the second, with the rounding of coordinates `far` from the
// origin; the centroid and the central inertia grow with the centroid's `offset` from the
// point the moments are taken about where the mass is small against its bound.
struct MassAllowance
{
  double measure, centroid, inertia;
};
MassAllowance Mass_Allowed(double t, double density, double bound, double reach, double far, double mass,
                           double offset);

// The judgement of one mass-property case: each value is compared with its reference
// within its allowance, the first beyond it described and the largest ratio of error to
// allowance kept; then the case is counted as refused (a nonzero status), failed (a value
// beyond its allowance with status 0, written to the stream under `label` with the case's
// input) or passed.
class MassCaseJudge
{
public:
  MassCaseJudge();
  void Check(char const* name, double value, double exact, double allowed);
  // The mass, the centroid and the six products of inertia.
  void Check_Moments(RQ::MassProperties const& got, RQ::MassProperties const& want, MassAllowance const& a,
                     double density);
  void Count(RQ::Error code, char const* label, std::uint64_t seed, std::size_t index, std::string const& input,
             Outcome* outcome, std::ostream& out);

private:
  std::ostringstream fault_;
  double worst_ = 0.0;
};

// The lengths of B-spline and Bezier curves (degrees 1 to 5, polynomial and rational,
// knots of every multiplicity, coincident control points, over the whole curve or a
// range) at an absolute tolerance, against dense quadrature of OpenCASCADE's speed.
Outcome SplineLengths(varn_test::CampaignOptions const& options, std::ostream& out);
// The parameter at an arc length on such curves, judged by the arc length it reaches
// (GCPnts_AbscissaPoint's parameter is printed with a failure).
Outcome ParametersFromLength(varn_test::CampaignOptions const& options, std::ostream& out);
// The two-variable integrator on convex polygons and discs with constant, linear and
// quadratic integrands against their closed forms. A failure is status 0 beyond the
// tolerance (plus the rounding of the region's coordinates).
Outcome Integration2DFamily(varn_test::CampaignOptions const& options, std::ostream& out);

} // namespace MeasuresCampaign
