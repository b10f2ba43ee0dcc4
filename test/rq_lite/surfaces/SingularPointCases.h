// SingularPointCases: what the test and the bench of curves crossing a surface through or
// next to a point where its parameterisation collapses share: the implicit equations of the
// unit sphere and of a cone from its apex, the line and the piecewise cubic through a point
// with a given tangent there, and the crossings of a curve with an implicit equation found
// by sampling its sign along the curve and halving to rounding.
//
// Nothing here asserts: makers answer nullptr and the sampler false where the library
// refuses, and the callers report it. The curves are the caller's to delete.
#ifndef TEST_RQ_LITE_SURFACES_SINGULARPOINTCASES_H
#define TEST_RQ_LITE_SURFACES_SINGULARPOINTCASES_H

#include <functional>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"

namespace RQTest
{

// Rounding of the crossings on a limit of the surface (at the singular point itself).
constexpr double OnLimit = 1e-12;

// A surface's implicit equation: zero on the surface, its sign telling the sides apart, and
// whether a point lies within the surface's limits.
struct ImplicitEquation
{
  std::function<double(RQ::Vector3D const&)> implicit;
  std::function<bool(RQ::Vector3D const&)> inside;
};

// The unit sphere about the origin, unlimited.
ImplicitEquation UnitSphereEquation();

// The cone of radius 1 at z = 0 and semi-angle 30 degrees about z, limited from its apex
// (at z = ConeApexHeight()) to z = 3.
double ConeSlope();
double ConeApexHeight();
ImplicitEquation ConeFromApexEquation();

// p + s d.
RQ::Vector3D AlongBy(RQ::Vector3D const& p, RQ::Vector3D const& d, double s);

// A unit vector across the unit d.
RQ::Vector3D AcrossOf(RQ::Vector3D const& d);

// The line from q - 1.5 d to q + 3 d on [0, 1].
RQ::Curve* NewLineThrough(RQ::Vector3D const& q, RQ::Vector3D const& d);

// The cubic C(t) = q + 3 s d + 0.8 s^2 n + 1.5 s^3 w with s = t - centre, n = AcrossOf(d)
// and w = d x n, in Bezier form with one piece between each two successive breaks.
RQ::Curve* NewCubicThrough(RQ::Vector3D const& q, RQ::Vector3D const& d, double centre,
                           std::vector<double> const& breaks);

// How the steps about the nearest point grow, from 1e-12 to 1e-3 of the curve's range by
// factors of 1.25: as fractions each scaled by the range when taken, or scaled by it once
// at the start and grown from there. Both sample the same parameters to rounding.
enum class NearSteps
{
  FractionsOfRange,
  ScaledOnce
};

// The parameters where the curve crosses the equation: the sign changes of the implicit
// equation along 20,000 even steps and, about the curve's nearest parameter to the singular
// point (near), along steps growing from 1e-12 of its range (two crossings next to the
// point lie within one even step), halved to rounding, within the surface's limits. False
// (and no crossings) where the curve does not give its limits.
bool ImplicitCrossings(ImplicitEquation const& equation, RQ::Curve const* curve, double near, NearSteps steps,
                       std::vector<double>& crossings);

} // namespace RQTest

#endif
