// The solver's case, TetGen-quality and flight-condition parameter sets: defaults,
// ranges, option choices, unknown keys and the order of the checks.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Python/InputException.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "UserInterfaces/LIPSolver.h"

using namespace VARN;

namespace
{

// Pins down what the solver accepts as a case dictionary and as a flight condition, and which
// exception refuses each bad input. Inputs start as JSON text, get a NaN or infinity put in
// afterwards where one is needed, and go to the check inside a lambda. The table tests reduce the
// result to an outcome category, while the message tests compare the whole text of the exception.
// The remaining checks read parameters back, to fix the defaults and to show that checking leaves
// the caller's dictionary intact.
PyDict json(const std::string& text)
{
  PyDict d;
  d.fromJSON(text);
  return d;
}

// The dictionary of the JSON text with key set to the number (JSON has no NaN or infinity).
PyDict with(const std::string& text, const std::string& key, double value)
{
  PyDict d = json(text);
  // The assignment replaces the key if the text already had it: with caseText() and "Sref", the
  // 2.0 gives way to the value and every other entry stays acceptable, so only that number can
  // cause a refusal.
  d[key] = value;
  return d;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A case dictionary that passes: every required key, one Wall condition.
std::string caseText(const std::string& extra = "")
{
  // The extra text is pasted just before the closing brace, so it must be empty or begin with a
  // comma, as in , "Mach": 0.3.
  return R"({"Sref": 2.0, "Cref": 1.0, "Bref": 4.0, "Xref": 0.25, "Yref": 0, "Zref": 0,
             "BCDict": {"Wing": {"BCType": "Wall"}, "Far": {"BCType": "Dirichlet", "q": 0.0}})" +
         extra + "}";
}

// Other stands for every exception without a category of its own, so a row that expects it does
// not say which one was raised. The underscore keeps NoDefault_ apart from the library's
// NoDefault.
enum Outcome { Passes, NoDefault_, OutOfRange, Unknown, Option, Other };

Outcome outcome(const std::function<void()>& check)
{
  try { check(); }
  catch (const NoDefaultException&) { return NoDefault_; }
  catch (const NumericOutOfRangeException&) { return OutOfRange; }
  catch (const UnknownInputsException&) { return Unknown; }
  catch (const OptionException<DictOption>&) { return Option; }
  catch (...) { return Other; }
  // Reached only if the call returned normally, since each handler returns its own category.
  return Passes;
}

// The message of the exception the call raises, or a text saying that it raised another.
template <class Exception, class Call>
std::string messageOf(Call call)
{
  // Exception has to be named by the caller, while Call is deduced. The two fallback texts make a
  // failed comparison show whether the wrong exception came or none at all.
  try
  {
    call();
  }
  catch (const Exception& e)
  {
    return e.message();
  }
  catch (...)
  {
    return "<other exception>";
  }
  return "<no exception>";
}

} // namespace

TEST(LIPCaseParams, ChecksOfTheCaseDictionary)
{
  struct Case { const char* what; std::string text; Outcome expected; };
  // Where a row holds two possible faults, the expected outcome also fixes which is reported:
  // "Sref 0" has an empty BCDict, yet the range error is wanted. Cref 1e-308 is positive but below
  // the smallest normal double, about 2.2e-308, so it is out of range. The rows expecting Other
  // have references that pass one by one and fail in combination: 1e-300 * 1e-300 underflows to
  // zero, and 1e200 / 1e-200 overflows.
  const Case cases[] = {
    {"complete, default meshers", caseText(), Passes},
    {"no Sref", R"({"Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})", NoDefault_},
    {"no Zref", R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "BCDict": {}})", NoDefault_},
    {"no BCDict", R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0})", NoDefault_},
    {"small positive references", R"({"Sref": 1e-100, "Cref": 1e-100, "Bref": 1e100, "Xref": -5, "Yref": 0,
                                      "Zref": 0, "BCDict": {"Wing": {"BCType": "Wall"}}})",
     Passes},
    // and their products must neither overflow nor vanish (the coefficients were all zero)
    {"products that vanish", R"({"Sref": 1e-300, "Cref": 1e-300, "Bref": 1e300, "Xref": -5, "Yref": 0,
                                 "Zref": 0, "BCDict": {"Wing": {"BCType": "Wall"}}})",
     Other},
    {"Sref 1e308", R"({"Sref": 1e308, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0,
                       "BCDict": {"Wing": {"BCType": "Wall"}}})",
     Other},
    {"Bref over Cref", R"({"Sref": 1, "Cref": 1e-200, "Bref": 1e200, "Xref": 0, "Yref": 0, "Zref": 0,
                           "BCDict": {"Wing": {"BCType": "Wall"}}})",
     Other},
    // the coefficients divide by the reference values: finite, positive and normal only
    {"Sref 0", R"({"Sref": 0, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})", OutOfRange},
    {"Sref -1", R"({"Sref": -1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})", OutOfRange},
    {"Cref 1e-308", R"({"Sref": 1, "Cref": 1e-308, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})",
     OutOfRange},
    {"Bref -1", R"({"Sref": 1, "Cref": 1, "Bref": -1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})", OutOfRange},

    {"Mach is unknown", caseText(R"(, "Mach": 0.3)"), Unknown},
    {"TetGen angle 45", caseText(R"(, "VolumeMesher": {"Name": "TetGen", "Quality_Angle": 45})"), Passes},
    {"TetGen angle 50", caseText(R"(, "VolumeMesher": {"Name": "TetGen", "Quality_Angle": 50})"), OutOfRange},
    {"TetGen ratio 0.5", caseText(R"(, "VolumeMesher": {"Name": "TetGen", "Quality_Rad_Edge": 0.5})"), OutOfRange},
    {"TetGen extra key", caseText(R"(, "VolumeMesher": {"Name": "TetGen", "Order": 2})"), Unknown},
    {"AFLR3 takes anything", caseText(R"(, "VolumeMesher": {"Name": "AFLR3", "anything": 1})"), Passes},
    {"Delaunay", caseText(R"(, "VolumeMesher": {"Name": "Delaunay"})"), Option},
    {"surface mesher Kelvane",
     caseText(R"(, "SurfaceMesher": {"Name": "Kelvane", "Tess_Params": [0.1, 0.01, 20]})"), Passes},
    {"bad BC type", R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0,
                        "BCDict": {"Wing": {"BCType": "Slip"}}})", Option},
    {"Dirichlet without q", R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0,
                                "BCDict": {"Far": {"BCType": "Dirichlet"}}})", NoDefault_},
  };
  for (const Case& c : cases)
  {
    const PyDict d = json(c.text);
    // The row's name is streamed because the outcomes print as bare numbers, which would not
    // identify the failing case.
    EXPECT_EQ(outcome([&] { LIPSolver::LIPCaseParams::checkInputs(d); }), c.expected) << c.what;
    // The check consumes its own copy only.
    EXPECT_EQ(PyDict(d).size(), json(c.text).size()) << c.what;
  }
  // NaN and infinite values: every reference value must be a finite number
  const struct { const char* key; double value; } numbers[] = {
      {"Sref", nan}, {"Cref", inf}, {"Bref", -inf}, {"Xref", nan}, {"Yref", inf}, {"Zref", -inf}};
  // Xref, Yref and Zref may be zero or negative, unlike the three reference sizes, but they too
  // must be finite.
  for (const auto& n : numbers)
    EXPECT_EQ(outcome([&] { LIPSolver::LIPCaseParams::checkInputs(with(caseText(), n.key, n.value)); }), OutOfRange)
        << n.key << " " << n.value;
}

// A reference value or a flight value that is not a positive or a finite number is
// refused with the range exception, which names the key.
TEST(LIPCaseParams, NumbersOutsideTheirRangesAreNamed)
{
  // A NaN compares false with both bounds, so a check that only asked whether the value lies
  // beyond one of them would let it through.
  const std::string refused =
      messageOf<NumericOutOfRangeException>([] { LIPSolver::LIPCaseParams::checkInputs(with(caseText(), "Sref", nan)); });
  EXPECT_EQ(refused, "The parameter value\n\nSref = nan\n\nis outside the valid range: ( 2.22507e-308 <= Sref <= "
                     "1.79769e+308 )\n\nParameter help: Reference Area");
  // Zero is refused by the same lower bound as a negative number, because that bound is the
  // smallest normal double and not zero.
  const std::string zero = messageOf<NumericOutOfRangeException>([] {
    LIPSolver::LIPCaseParams::checkInputs(
        json(R"({"Sref": 1, "Cref": 1, "Bref": 0, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": {}})"));
  });
  EXPECT_EQ(zero, "The parameter value\n\nBref = 0\n\nis outside the valid range: ( 2.22507e-308 <= Bref <= "
                  "1.79769e+308 )\n\nParameter help: Reference Span");
  // The bounds here are the largest finite doubles of either sign, so every finite rate passes.
  // The alpha is supplied because it is required, and its absence would raise a different
  // exception.
  const std::string rate = messageOf<NumericOutOfRangeException>(
      [] { LIPSolver::readFlightCondition(with(R"({"alpha": 0})", "pitchRate", inf)); });
  EXPECT_EQ(rate, "The parameter value\n\npitchRate = inf\n\nis outside the valid range: ( -1.79769e+308 <= "
                  "pitchRate <= 1.79769e+308 )\n\nParameter help: Pitch rate");
}

// The reference values' check names them and the scale at fault.
TEST(LIPCaseParams, ReferenceValuesWhoseProductsOverflowAreNamed)
{
  // Sref = 1e308 lies within its own range, so the refusal comes from the derived scale: 1e308 / 2
  // = 5e307, whose reciprocal 2e-308 is below the smallest normal double, 2.225e-308.
  const std::string message = messageOf<VARNException>([] {
    LIPSolver::LIPCaseParams::checkInputs(json(
        R"({"Sref": 1e308, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0,
            "BCDict": {"Wing": {"BCType": "Wall"}}})"));
  });
  // The leading space and the final newline belong to the expected message.
  EXPECT_EQ(message, " LIPSolver: Sref = 1e+308, Cref = 1, Bref = 1 give the scale 1 / (Sref / 2) = 2e-308, which "
                     "is not a normal number!\n");
}

TEST(LIPCaseParams, DescriptorsAndTheTetGenChoice)
{
  const LIPSolver::LIPCaseParams& p = LIPSolver::LIPCaseParams::params;
  EXPECT_EQ(p.VolumeMesher.defaultValue, "TetGen");
  EXPECT_EQ(p.VolumeMesher.options.size(), 2u);
  EXPECT_EQ(p.SurfaceMesher.defaultValue, "Kelvane");
  // No default means that leaving the key out is an error, which the table above sees as
  // NoDefault_.
  EXPECT_FALSE(p.Sref.hasDefault);
  EXPECT_FALSE(p.BCDict.hasDefault);

  // The chosen mesher and its sub-dictionary, with the quality defaults where missing.
  const PyDict d = json(caseText(R"(, "VolumeMesher": {"Name": "TetGen", "Quality_Rad_Edge": 2})"));
  const DictKeyPair mesher = d.get(p.VolumeMesher);
  EXPECT_EQ(mesher.key, "TetGen");
  const LIPSolver::TetGenQualityParams& q = LIPSolver::TetGenQualityParams::params;
  // The given ratio 2 wins over the default 1.5, while the angle, not given, falls back to 0. The
  // empty dictionary below shows the ratio's own default.
  EXPECT_EQ(mesher.get(q.Quality_Rad_Edge), 2.0);
  EXPECT_EQ(mesher.get(q.Quality_Angle), 0.0);
  EXPECT_EQ(PyDict().get(q.Quality_Rad_Edge), 1.5);

  // With no VolumeMesher entry at all, the lookup still yields a usable pair under the default
  // name.
  const DictKeyPair byDefault = json(caseText()).get(p.VolumeMesher);
  EXPECT_EQ(byDefault.key, "TetGen");

  // The check leaves the caller's choice readable afterwards, nested entries included.
  const PyDict aflr = json(caseText(R"(, "VolumeMesher": {"Name": "AFLR3", "anything": 1})"));
  LIPSolver::LIPCaseParams::checkInputs(aflr);
  EXPECT_EQ(aflr.get(p.VolumeMesher).key, "AFLR3");
  LIPSolver::LIPCaseParams::checkInputs(d);
  // The size comparison in the table test counts top-level keys only. Had the check removed the
  // nested entry, this second reading would return the default 1.5 instead of 2.
  EXPECT_EQ(d.get(p.VolumeMesher).get(q.Quality_Rad_Edge), 2.0);
}

TEST(FlightConditionParams, ChecksAndDefaults)
{
  struct Case { const char* what; std::string text; Outcome expected; };
  // Both angle limits are inclusive: 180 and -180 pass, 180.5 and -181 do not. Keys are
  // case-sensitive, so "Alpha" beside a valid "alpha" is an unknown key.
  const Case cases[] = {
    {"alpha only", R"({"alpha": 2})", Passes},
    {"alpha 180", R"({"alpha": 180, "beta": -180})", Passes},
    {"alpha 180.5", R"({"alpha": 180.5})", OutOfRange},
    {"beta -181", R"({"alpha": 0, "beta": -181})", OutOfRange},
    {"no alpha", R"({"beta": 1})", NoDefault_},
    {"Alpha is not alpha", R"({"alpha": 1, "Alpha": 1})", Unknown},
    {"large rates", R"({"alpha": 0, "rollRate": 1e6, "pitchRate": -1e6, "yawRate": 3})", Passes},
  };
  // Reading a flight condition also checks it, so the returned value is dropped here and only the
  // exception matters.
  for (const Case& c : cases)
    EXPECT_EQ(outcome([&] { LIPSolver::readFlightCondition(json(c.text)); }), c.expected) << c.what;
  // NaN and infinite values: every flight value must be a finite number
  const struct { const char* key; double value; } numbers[] = {
      {"alpha", nan}, {"beta", inf}, {"rollRate", nan}, {"pitchRate", inf}, {"yawRate", -inf}};
  for (const auto& n : numbers)
    EXPECT_EQ(outcome([&] { LIPSolver::readFlightCondition(with(R"({"alpha": 1})", n.key, n.value)); }), OutOfRange)
        << n.key << " " << n.value;

  // Only alpha is required; the side angle and the three rates become zero when left out.
  const LIPFlightCondition only = LIPSolver::readFlightCondition(json(R"({"alpha": 2.5})"));
  EXPECT_EQ(only.alpha, 2.5);
  EXPECT_EQ(only.beta, 0.0);
  EXPECT_EQ(only.rollRate, 0.0);
  EXPECT_EQ(only.pitchRate, 0.0);
  EXPECT_EQ(only.yawRate, 0.0);

  // Five different values, so that two fields swapped in the reading would show. The comparisons
  // are exact because the numbers should arrive unchanged, with no conversion of the angles.
  const PyDict all = json(R"({"alpha": -3, "beta": 4, "rollRate": 0.1, "pitchRate": 0.2, "yawRate": 0.3})");
  const LIPFlightCondition fc = LIPSolver::readFlightCondition(all);
  EXPECT_EQ(fc.alpha, -3.0);
  EXPECT_EQ(fc.beta, 4.0);
  EXPECT_EQ(fc.rollRate, 0.1);
  EXPECT_EQ(fc.pitchRate, 0.2);
  EXPECT_EQ(fc.yawRate, 0.3);
  EXPECT_EQ(all.size(), 5);  // the caller's dictionary keeps its keys
}
