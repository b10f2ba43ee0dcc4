// The algebra between the potential-flow solver's integrals and its result dictionary:
// the undisturbed flow of a flight condition, the sixteen force, moment and Trefftz-plane
// coefficients of a solve, and the 46 derivative coefficients from the total derivatives
// of the six surface integrals.
//
// Contract:
//  - Non-dimensional flow: density 1, free-stream speed 1, dynamic pressure 0.5; every
//    force coefficient divides by qS = 0.5 * Sref, the rolling and yawing moments also by
//    Bref, the pitching moment by Cref. Angles in degrees, rates non-dimensional.
//  - Integrals are in the geometry axes, in the order Fx, Fy, Fz, Mx, My, Mz (moments
//    about the moment reference point). Derivative slots, in order: the free-stream
//    components u, v, w and the rates p, q, r (slot s of integral k is dIntegrals[k][s]).
//  - forceCoefficients returns a new dictionary with its 16 entries in the fixed key
//    order; derivativeCoefficients writes its 46 entries into the caller's dictionary in
//    the fixed key order (entries of the same name are replaced, others stay).
//  - A span efficiency is exactly 0 when its drag is exactly 0; any other drag, NaN
//    included, goes through the division. Nothing else is checked; no exception of its
//    own. Dictionary writes take the interpreter lock inside PyDict.
#ifndef VARN_USERINTERFACES_LIPCOEFFICIENTS_H
#define VARN_USERINTERFACES_LIPCOEFFICIENTS_H

#include <array>

#include "Python/PyDict.h"
#include "UserInterfaces/LIPSolver.h"

namespace VARN
{

struct LIPReference
{
  double Sref = 0;
  double Cref = 0;
  double Bref = 0;
};

typedef std::array<double, 6> LIPIntegrals;
typedef std::array<std::array<double, 6>, 6> LIPIntegralDerivatives;

namespace LIPCoefficients
{

// Degrees to radians as the solver converts them: pi * angle / 180.
double radians(double degrees);

// U = (cos a cos b, -sin b, sin a cos b).
std::array<double, 3> freeStream(const LIPFlightCondition& fc);

// Omega = (2 p / Bref, 2 q / Cref, 2 r / Bref).
std::array<double, 3> rotation(const LIPFlightCondition& fc, const LIPReference& ref);

// The largest rotation component a flight condition may ask for: its products with the
// coordinates of a mesh (up to 1e100) and their squares stay finite.
constexpr double maxRotation = 1e50;

// Refuses rates whose rotation is not finite or beyond maxRotation for the reference
// values: RuntimeException " LIPSolver: rollRate = 1e+308 with Bref = 4 gives the rotation
// inf, beyond 1e+50!" (pitchRate with Cref, yawRate with Bref).
void checkRotation(const LIPFlightCondition& fc, const LIPReference& ref);

// Refuses reference values whose products overflow: each scale the coefficients and
// their derivatives use (1 / (Sref / 2), 1 / (Sref Bref / 2), 1 / (Sref Cref / 2),
// Bref / Cref, 2 / Bref, 2 / Cref) must be a normal number, else RuntimeException
// " LIPSolver: Sref = 1e+308, Cref = 1, Bref = 1 give the scale 1 / (Sref / 2) = 2e-308,
// which is not a normal number!"
void checkReference(const LIPReference& ref);

// Seeds of the rate slots: d Omega / d(p, q, r) = (2 / Bref, 2 / Cref, 2 / Bref).
std::array<double, 3> rateSeeds(const LIPReference& ref);

// The lift direction of the Trefftz plane, (-sin a, 0, cos a).
std::array<double, 3> liftDirection(const LIPFlightCondition& fc);

// farField: the Trefftz-plane lift, side force and induced drag.
PyDict forceCoefficients(const LIPFlightCondition& fc, const LIPReference& ref, const LIPIntegrals& integrals,
                         const std::array<double, 3>& farField);

void derivativeCoefficients(PyDict& result, const LIPFlightCondition& fc, const LIPReference& ref,
                            const LIPIntegrals& integrals, const LIPIntegralDerivatives& dIntegrals);

} // namespace LIPCoefficients
} // namespace VARN

#endif // VARN_USERINTERFACES_LIPCOEFFICIENTS_H
