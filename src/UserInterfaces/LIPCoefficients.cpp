// Force, moment, Trefftz-plane and derivative coefficients of the potential-flow solver.
#include "UserInterfaces/LIPCoefficients.h"

#include <cmath>
#include <string>

#include "tools/VARNException.h"

namespace VARN
{
namespace LIPCoefficients
{

namespace
{

// Turns surface integrals and Trefftz-plane values into named coefficients, and derives the flow
// vectors, rotation and rate seeds from a flight condition and reference values. Range tests sit
// apart in checkRotation and checkReference; the other functions divide by the reference values
// untested. forceCoefficients fills a new dictionary, while derivativeCoefficients adds to the
// caller's, scaling the raw derivatives for the body axes and applying the chain rule for the flow
// angles.
constexpr double pi = 3.141592653589793;
// Radians per degree, the factor of the per-degree flow-angle derivatives.
constexpr double perDegree = 0.017453292519943295;

enum { Fx, Fy, Fz, Mx, My, Mz };

double efficiency(double CL, double CY, double CD, const LIPReference& ref)
{
  // Bref / Cref acts as the aspect ratio: CL = 0.5, CY = 0, CD = 0.01, Bref = 8 and Cref = 1 give
  // 0.25 / 0.2513, about 0.995.
  if (CD == 0)
    return 0;
  return (CL * CL + CY * CY) / (CD * pi * ref.Bref / ref.Cref);
}

// The factor that turns integral k into its body-axis coefficient.
std::array<double, 6> bodyAxisScales(const LIPReference& ref)
{
  const double qS = 0.5 * ref.Sref;
  // The signs reverse the x and z axes and keep y. They must match those in forceCoefficients, or
  // CXu would no longer be the derivative of CXtot.
  return {-1 / qS, 1 / qS, -1 / qS, -1 / (qS * ref.Bref), 1 / (qS * ref.Cref), -1 / (qS * ref.Bref)};
}

} // namespace

double radians(double degrees) { return pi * degrees / 180; }

std::array<double, 3> freeStream(const LIPFlightCondition& fc)
{
  const double a = radians(fc.alpha);
  const double b = radians(fc.beta);
  return {std::cos(a) * std::cos(b), -std::sin(b), std::sin(a) * std::cos(b)};
}

std::array<double, 3> rotation(const LIPFlightCondition& fc, const LIPReference& ref)
{
  return {2 * fc.rollRate / ref.Bref, 2 * fc.pitchRate / ref.Cref, 2 * fc.yawRate / ref.Bref};
}

void checkRotation(const LIPFlightCondition& fc, const LIPReference& ref)
{
  const std::array<double, 3> omega = rotation(fc, ref);
  const struct { const char* rate; double value; const char* length; double reference; } rates[3] = {
      {"rollRate", fc.rollRate, "Bref", ref.Bref},
      {"pitchRate", fc.pitchRate, "Cref", ref.Cref},
      {"yawRate", fc.yawRate, "Bref", ref.Bref}};
  // The negated <= also refuses a NaN rotation, which a plain > test would let through.
  for (int i = 0; i < 3; i++)
    if (!(std::fabs(omega[i]) <= maxRotation))
      VARN_RUNTIME_EXCEPTION(" LIPSolver: %s = %g with %s = %g gives the rotation %g, beyond %g!\n", rates[i].rate,
                             rates[i].value, rates[i].length, rates[i].reference, omega[i], maxRotation);
}

void checkReference(const LIPReference& ref)
{
  const double qS = 0.5 * ref.Sref;
  const struct { const char* name; double value; } scales[] = {
      {"1 / (Sref / 2)", 1 / qS},   {"1 / (Sref Bref / 2)", 1 / (qS * ref.Bref)},
      {"1 / (Sref Cref / 2)", 1 / (qS * ref.Cref)}, {"Bref / Cref", ref.Bref / ref.Cref},
      {"2 / Bref", 2 / ref.Bref},   {"2 / Cref", 2 / ref.Cref}};
  // Zero, subnormal, infinite and NaN scales all fail isnormal, so Sref = 0 is refused here
  // through 1 / 0 = inf.
  for (const auto& scale : scales)
    if (!std::isnormal(scale.value))
      VARN_RUNTIME_EXCEPTION(" LIPSolver: Sref = %g, Cref = %g, Bref = %g give the scale %s = %g, which is not a "
                             "normal number!\n",
                             ref.Sref, ref.Cref, ref.Bref, scale.name, scale.value);
}

// The rotation is linear in the rates, so its derivatives depend on the reference lengths alone.
std::array<double, 3> rateSeeds(const LIPReference& ref) { return {2 / ref.Bref, 2 / ref.Cref, 2 / ref.Bref}; }

std::array<double, 3> liftDirection(const LIPFlightCondition& fc)
{
  const double a = radians(fc.alpha);
  return {-std::sin(a), 0, std::cos(a)};
}

PyDict forceCoefficients(const LIPFlightCondition& fc, const LIPReference& ref, const LIPIntegrals& X,
                         const std::array<double, 3>& farField)
{
  const double a = radians(fc.alpha);
  const double sa = std::sin(a), ca = std::cos(a);
  const double qS = 0.5 * ref.Sref;

  const double CY = X[Fy] / qS;
  // Lift and drag turn with alpha only, lift lying along liftDirection and drag along (cos a, 0,
  // sin a). At alpha = 0 they reduce to Fz / qS and Fx / qS.
  const double CL = (-sa * X[Fx] + ca * X[Fz]) / qS;
  const double CD = (ca * X[Fx] + sa * X[Fz]) / qS;
  const double CLff = farField[0] / qS;
  const double CYff = farField[1] / qS;
  const double CDff = farField[2] / qS;

  PyDict d;
  d["CXtot"] = -X[Fx] / qS;
  d["CYtot"] = CY;
  d["CZtot"] = -X[Fz] / qS;
  d["Cltot"] = -X[Mx] / (qS * ref.Bref);
  d["Cmtot"] = X[My] / (qS * ref.Cref);
  d["Cntot"] = -X[Mz] / (qS * ref.Bref);
  d["CLtot"] = CL;
  d["CDtot"] = CD;
  d["etot"] = efficiency(CL, CY, CD, ref);
  // The primed moments are the body-axis ones turned by alpha about the pitch axis: Cl' = ca Cl +
  // sa Cn and Cn' = ca Cn - sa Cl, with Cm unchanged.
  d["Cl'tot"] = (-ca * X[Mx] - sa * X[Mz]) / (qS * ref.Bref);
  d["Cm'tot"] = X[My] / (qS * ref.Cref);
  d["Cn'tot"] = (sa * X[Mx] - ca * X[Mz]) / (qS * ref.Bref);
  d["CLff"] = CLff;
  d["CYff"] = CYff;
  d["CDff"] = CDff;
  d["eff"] = efficiency(CLff, CYff, CDff, ref);
  return d;
}

void derivativeCoefficients(PyDict& result, const LIPFlightCondition& fc, const LIPReference& ref,
                            const LIPIntegrals& X, const LIPIntegralDerivatives& dX)
{
  static const char* const coefficient[6] = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
  static const char* const slot[6] = {"u", "v", "w", "p", "q", "r"};

  // k converts the angles to radians and is also the chain-rule factor that makes the angle
  // derivatives per degree.
  const double k = perDegree;
  const double sa = std::sin(fc.alpha * k), ca = std::cos(fc.alpha * k);
  const double sb = std::sin(fc.beta * k), cb = std::cos(fc.beta * k);
  const double qS = 0.5 * ref.Sref;
  const std::array<double, 6> scale = bodyAxisScales(ref);

  // Every entry is computed before the first one is written.
  std::array<double, 36> bodyAxis;
  // The input is indexed integral first, the buffer slot first: CZw, with s = 2 and c = 2, sits at
  // 14.
  for (int s = 0; s < 6; s++)
    for (int c = 0; c < 6; c++)
      bodyAxis[6 * s + c] = scale[c] * dX[c][s];

  // Derivatives of the freeStream components. At alpha = beta = 0, a degree of alpha adds k to w
  // alone and a degree of beta takes k from v alone.
  const std::array<double, 3> dUda = {-sa * cb * k, 0, ca * cb * k};
  const std::array<double, 3> dUdb = {-ca * sb * k, -cb * k, -sa * sb * k};
  std::array<double, 6> Xa, Xb;
  for (int c = 0; c < 6; c++)
  {
    // Only slots 0 to 2 enter, because the rates stay fixed while an angle changes.
    Xa[c] = dX[c][0] * dUda[0] + dX[c][1] * dUda[1] + dX[c][2] * dUda[2];
    Xb[c] = dX[c][0] * dUdb[0] + dX[c][1] * dUdb[1] + dX[c][2] * dUdb[2];
  }
  const double qSB = qS * ref.Bref, qSC = qS * ref.Cref;
  // The first five entries are for alpha, the last five for beta. Alpha also turns the lift and
  // moment axes, so the product rule adds terms in the integrals themselves; in CLa that term is
  // -k times CD. Beta leaves these axes in place and needs no such term.
  const std::array<double, 10> angles = {
    (-sa * Xa[Fx] + ca * Xa[Fz] - k * (ca * X[Fx] + sa * X[Fz])) / qS,
    Xa[Fy] / qS,
    (-ca * Xa[Mx] - sa * Xa[Mz] + k * (sa * X[Mx] - ca * X[Mz])) / qSB,
    Xa[My] / qSC,
    (sa * Xa[Mx] - ca * Xa[Mz] + k * (ca * X[Mx] + sa * X[Mz])) / qSB,
    (-sa * Xb[Fx] + ca * Xb[Fz]) / qS,
    Xb[Fy] / qS,
    (-ca * Xb[Mx] - sa * Xb[Mz]) / qSB,
    Xb[My] / qSC,
    (sa * Xb[Mx] - ca * Xb[Mz]) / qSB};

  for (int s = 0; s < 6; s++)
    for (int c = 0; c < 6; c++)
      result[std::string(coefficient[c]) + slot[s]] = bodyAxis[6 * s + c];

  static const char* const stability[5] = {"CL", "CY", "Cl'", "Cm'", "Cn'"};
  static const char* const angle[2] = {"a", "b"};
  // The index follows the layout of angles: g = 1, c = 2 reads entry 7, which is Cl'b.
  for (int g = 0; g < 2; g++)
    for (int c = 0; c < 5; c++)
      result[std::string(stability[c]) + angle[g]] = angles[5 * g + c];
}

} // namespace LIPCoefficients
} // namespace VARN
