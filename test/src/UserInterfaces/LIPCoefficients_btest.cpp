// The solver's coefficient algebra: the undisturbed flow of a flight condition, the
// sixteen coefficients and their identities, and the 46 derivative coefficients checked
// against central differences of the coefficients of a model whose integrals depend on
// the free stream and the rotation in a known way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UserInterfaces/LIPCoefficients.h"
#include "tools/VARNException.h"

using namespace VARN;
using namespace VARN::LIPCoefficients;

namespace
{

const LIPReference ref{3.0, 0.7, 5.0};

double value(const PyDict& d, const std::string& key) { return d[key].as<double>(); }

// A model of the six integrals, quadratic in U and linear in Omega like a potential
// solution: X_k = U.A_k.U + b_k.Omega + (c_k.U)(d_k.Omega).
struct Model
{
  double A(int k, int i, int j) const { return std::sin(1.0 + k + 3 * i + 7 * j); }
  double b(int k, int i) const { return std::cos(2.0 + 5 * k + i); }
  double c(int k, int i) const { return 0.5 * std::sin(4.0 + 2 * k - i); }
  double d(int k, int i) const { return 0.3 * std::cos(1.0 + k * i); }

  LIPIntegrals integrals(const LIPFlightCondition& fc) const
  {
    const std::array<double, 3> U = freeStream(fc), W = rotation(fc, ref);
    LIPIntegrals X{};
    for (int k = 0; k < 6; k++)
    {
      double cu = 0, dw = 0;
      for (int i = 0; i < 3; i++)
      {
        for (int j = 0; j < 3; j++)
          X[k] += U[i] * A(k, i, j) * U[j];
        X[k] += b(k, i) * W[i];
        cu += c(k, i) * U[i];
        dw += d(k, i) * W[i];
      }
      X[k] += cu * dw;
    }
    return X;
  }

  // Slots u, v, w (free-stream components) and p, q, r (rates, through the seeds).
  LIPIntegralDerivatives derivatives(const LIPFlightCondition& fc) const
  {
    const std::array<double, 3> U = freeStream(fc), W = rotation(fc, ref), seed = rateSeeds(ref);
    LIPIntegralDerivatives dX{};
    for (int k = 0; k < 6; k++)
    {
      double cu = 0, dw = 0;
      for (int i = 0; i < 3; i++)
      {
        cu += c(k, i) * U[i];
        dw += d(k, i) * W[i];
      }
      for (int i = 0; i < 3; i++)
      {
        for (int j = 0; j < 3; j++)
          dX[k][i] += (A(k, i, j) + A(k, j, i)) * U[j];
        dX[k][i] += c(k, i) * dw;
        dX[k][3 + i] = (b(k, i) + cu * d(k, i)) * seed[i];
      }
    }
    return dX;
  }

  PyDict coefficients(const LIPFlightCondition& fc) const
  {
    return forceCoefficients(fc, ref, integrals(fc), {0, 0, 0});
  }
};

LIPFlightCondition condition(double alpha, double beta, double p = 0, double q = 0, double r = 0)
{
  LIPFlightCondition fc;
  fc.alpha = alpha;
  fc.beta = beta;
  fc.rollRate = p;
  fc.pitchRate = q;
  fc.yawRate = r;
  return fc;
}

} // namespace

TEST(LIPCoefficients, FreeStreamAndRotation)
{
  const std::array<double, 3> U0 = freeStream(condition(0, 0));
  EXPECT_EQ(U0, (std::array<double, 3>{1, 0, 0}));
  const std::array<double, 3> U = freeStream(condition(30, 90));
  EXPECT_NEAR(U[0], 0, 1e-16);
  EXPECT_EQ(U[1], -1.0);
  EXPECT_NEAR(U[2], 0, 1e-16);
  EXPECT_DOUBLE_EQ(freeStream(condition(60, 0))[2], std::sqrt(3.0) / 2);

  // A rate of 1 with Bref = 2 is a rotation component of exactly 1.
  const std::array<double, 3> W = rotation(condition(0, 0, 1, 1, 1), LIPReference{1, 4, 2});
  EXPECT_EQ(W, (std::array<double, 3>{1, 0.5, 1}));
  EXPECT_EQ(rateSeeds(LIPReference{1, 4, 2}), (std::array<double, 3>{1, 0.5, 1}));
  EXPECT_EQ(liftDirection(condition(0, 45)), (std::array<double, 3>{-0.0, 0, 1}));
}

TEST(LIPCoefficients, SixteenCoefficientsAndTheirIdentities)
{
  const LIPIntegrals X = {0.3, -0.2, 1.7, 0.05, -0.4, 0.11};
  const double qS = 0.5 * ref.Sref;

  // Zero angles: stability and body axes differ only in sign.
  const PyDict zero = forceCoefficients(condition(0, 0), ref, X, {1.2, 0.1, 0.04});
  EXPECT_EQ(value(zero, "CLtot"), -value(zero, "CZtot"));
  EXPECT_EQ(value(zero, "CDtot"), -value(zero, "CXtot"));
  EXPECT_EQ(value(zero, "Cl'tot"), value(zero, "Cltot"));
  EXPECT_EQ(value(zero, "Cn'tot"), value(zero, "Cntot"));
  EXPECT_EQ(value(zero, "Cm'tot"), value(zero, "Cmtot"));
  EXPECT_DOUBLE_EQ(value(zero, "Cmtot"), X[4] / (qS * ref.Cref));
  EXPECT_DOUBLE_EQ(value(zero, "CLff"), 1.2 / qS);
  EXPECT_DOUBLE_EQ(value(zero, "CYff"), 0.1 / qS);
  EXPECT_DOUBLE_EQ(value(zero, "CDff"), 0.04 / qS);
  const double pi = 3.141592653589793;
  EXPECT_DOUBLE_EQ(value(zero, "eff"), (1.2 * 1.2 + 0.1 * 0.1) / qS / (0.04 * pi * ref.Bref / ref.Cref));
  const double CL = value(zero, "CLtot"), CY = value(zero, "CYtot"), CD = value(zero, "CDtot");
  EXPECT_DOUBLE_EQ(value(zero, "etot"), (CL * CL + CY * CY) / (CD * pi * ref.Bref / ref.Cref));

  // Sideslip does not turn the stability axes.
  const PyDict beta = forceCoefficients(condition(0, 10), ref, X, {0, 0, 0});
  EXPECT_EQ(value(beta, "CLtot"), X[2] / qS);

  // At alpha 90 lift is -Fx and drag Fz.
  const PyDict ninety = forceCoefficients(condition(90, 0), ref, X, {0, 0, 0});
  EXPECT_DOUBLE_EQ(value(ninety, "CLtot"), -X[0] / qS);
  EXPECT_NEAR(value(ninety, "CDtot"), X[2] / qS, 1e-15);

  // No far-field contribution (an empty Trefftz list) and no surface force: every
  // efficiency is exactly 0, not 0 / 0.
  const PyDict none = forceCoefficients(condition(3, 2), ref, LIPIntegrals{}, {0, 0, 0});
  for (const std::string& key : none.stringKeys())
    EXPECT_EQ(value(none, key), 0.0) << key;

  // A NaN drag goes through the division.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(value(forceCoefficients(condition(0, 0), ref, X, {1, 0, nan}), "eff")));

  EXPECT_EQ(zero.stringKeys(), (std::vector<std::string>{"CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot",
                                                         "CLtot", "CDtot", "etot", "Cl'tot", "Cm'tot", "Cn'tot",
                                                         "CLff", "CYff", "CDff", "eff"}));
}

TEST(LIPCoefficients, DerivativesMatchCentralDifferences)
{
  const Model model;
  const LIPFlightCondition conditions[] = {condition(0, 0), condition(4, 0), condition(7, -5, 0.1, -0.05, 0.2),
                                           condition(-12, 20, -0.3, 0.2, 0.05)};
  const char* const body[] = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
  const char* const stability[] = {"CLtot", "CYtot", "Cl'tot", "Cm'tot", "Cn'tot"};
  const char* const stabilityKey[] = {"CL", "CY", "Cl'", "Cm'", "Cn'"};
  const double h = 1e-4;
  for (const LIPFlightCondition& fc : conditions)
  {
    PyDict d = model.coefficients(fc);
    derivativeCoefficients(d, fc, ref, model.integrals(fc), model.derivatives(fc));

    // Flow angles (per degree) and the three rates, against central differences.
    struct Step { const char* suffix; double LIPFlightCondition::*member; };
    const Step angleSteps[] = {{"a", &LIPFlightCondition::alpha}, {"b", &LIPFlightCondition::beta}};
    for (const Step& s : angleSteps)
    {
      LIPFlightCondition up = fc, down = fc;
      up.*s.member += h;
      down.*s.member -= h;
      const PyDict dUp = model.coefficients(up), dDown = model.coefficients(down);
      for (int c = 0; c < 5; c++)
      {
        const double fd = (value(dUp, stability[c]) - value(dDown, stability[c])) / (2 * h);
        EXPECT_NEAR(value(d, std::string(stabilityKey[c]) + s.suffix), fd, 1e-8 * (1 + std::abs(fd)))
          << stabilityKey[c] << s.suffix << " at alpha " << fc.alpha << ", beta " << fc.beta;
      }
    }
    const Step rateSteps[] = {{"p", &LIPFlightCondition::rollRate}, {"q", &LIPFlightCondition::pitchRate},
                              {"r", &LIPFlightCondition::yawRate}};
    for (const Step& s : rateSteps)
    {
      LIPFlightCondition up = fc, down = fc;
      up.*s.member += h;
      down.*s.member -= h;
      const PyDict dUp = model.coefficients(up), dDown = model.coefficients(down);
      for (int c = 0; c < 6; c++)
      {
        const std::string tot = std::string(body[c]) + "tot";
        const double fd = (value(dUp, tot) - value(dDown, tot)) / (2 * h);
        EXPECT_NEAR(value(d, std::string(body[c]) + s.suffix), fd, 1e-8 * (1 + std::abs(fd)))
          << body[c] << s.suffix << " at alpha " << fc.alpha;
      }
    }
  }
}

TEST(LIPCoefficients, DerivativesAtZeroAnglesAndKeyOrder)
{
  const Model model;
  const LIPFlightCondition fc = condition(0, 0);
  const LIPIntegrals X = model.integrals(fc);
  const LIPIntegralDerivatives dX = model.derivatives(fc);
  const double k = 0.017453292519943295, qS = 0.5 * ref.Sref;

  PyDict d;
  d["CLtot"] = 42.0;
  d["CXu"] = 7.0;
  derivativeCoefficients(d, fc, ref, X, dX);
  EXPECT_EQ(value(d, "CLtot"), 42.0);  // other entries stay
  EXPECT_DOUBLE_EQ(value(d, "CYb"), -k * dX[1][1] / qS);
  EXPECT_DOUBLE_EQ(value(d, "CLa"), (dX[2][2] * k - k * X[0]) / qS);
  EXPECT_DOUBLE_EQ(value(d, "CXu"), -dX[0][0] / qS);
  EXPECT_DOUBLE_EQ(value(d, "Cnr"), -dX[5][5] / (qS * ref.Bref));
  EXPECT_DOUBLE_EQ(value(d, "Cmq"), dX[4][4] / (qS * ref.Cref));
  // At zero angles alpha moves U along z and beta along -y only.
  EXPECT_DOUBLE_EQ(value(d, "CYa"), k * dX[1][2] / qS);
  EXPECT_DOUBLE_EQ(value(d, "Cm'b"), -k * dX[4][1] / (qS * ref.Cref));
  EXPECT_DOUBLE_EQ(value(d, "Cl'b"), -k * -dX[3][1] / (qS * ref.Bref));

  std::vector<std::string> expected = {"CLtot"};
  const char* const body[] = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
  for (const char* s : {"u", "v", "w", "p", "q", "r"})
    for (const char* c : body)
      expected.push_back(std::string(c) + s);
  for (const char* s : {"a", "b"})
    for (const char* c : {"CL", "CY", "Cl'", "Cm'", "Cn'"})
      expected.push_back(std::string(c) + s);
  // "CXu" existed before and keeps its place.
  std::vector<std::string> keys = d.stringKeys();
  EXPECT_EQ(keys.size(), 47u);
  EXPECT_EQ(keys, expected);

  // Twice gives the same values.
  PyDict again = d;
  derivativeCoefficients(again, fc, ref, X, dX);
  for (const std::string& key : keys)
    EXPECT_EQ(value(again, key), value(d, key)) << key;
}

// Rates whose rotation (2 p / Bref, 2 q / Cref, 2 r / Bref) is not finite or beyond the
// bound are refused, naming the rate and the reference value; before, rollRate = 1e308
// ran through the whole mesh and solve to a NaN reported as converged.
TEST(LIPCoefficients, RatesWhoseRotationIsNotFiniteAreRefused)
{
  struct Case
  {
    LIPFlightCondition fc;
    LIPReference ref;
    const char* message;  // empty: accepted
  };
  const auto flight = [](double p, double q, double r) {
    LIPFlightCondition fc;
    fc.rollRate = p;
    fc.pitchRate = q;
    fc.yawRate = r;
    return fc;
  };
  const Case cases[] = {
      {flight(1e308, 0, 0), {1, 1, 4}, " LIPSolver: rollRate = 1e+308 with Bref = 4 gives the rotation inf, beyond 1e+50!\n"},
      {flight(0, 1e40, 0), {1, 1e-20, 1}, " LIPSolver: pitchRate = 1e+40 with Cref = 1e-20 gives the rotation 2e+60, beyond 1e+50!\n"},
      {flight(0, 0, -1e308), {1, 1, 1e-300}, " LIPSolver: yawRate = -1e+308 with Bref = 1e-300 gives the rotation -inf, beyond 1e+50!\n"},
      {flight(1e6, -1e6, 3), {2, 1, 4}, ""},
      {flight(0.1, -0.05, 0.02), {1, 1e-40, 1e-40}, ""},
  };
  for (const Case& c : cases)
  {
    std::string message;
    try
    {
      checkRotation(c.fc, c.ref);
    }
    catch (const VARNException& e)
    {
      message = e.message();
    }
    EXPECT_EQ(c.message, message);
  }
}
