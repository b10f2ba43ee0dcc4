// The AFLR4 options: read from the kit on first use, so a failing kit leaves the program
// running and a later use succeeds; the kit's defaults and ranges; the dictionary check.
#include <gtest/gtest.h>

#include <string>

#include <aflr/aflr.h>

#include "Meshing/KVTess/AFLR4Params.h"
#include "Python/PyDict_impl.h"
#include "Python/InputException.h"

using namespace VARN;

namespace
{

// First in the file: the set is built on first use, so this is that use.
TEST(AFLR4Params, AFailingKitRaisesOnFirstUseAndALaterUseReadsIt)
{
  // The armed failure hits one call only, so the second params() below succeeds without disarming
  // anything. Had an earlier test already built the set, params() would not call the kit and the
  // failure would stay armed for a later test.
  aflr_standin_fail("ug_initialize_aflr_param", 7);
  testing::internal::CaptureStdout();
  try
  {
    AFLR4Params::params();
    ADD_FAILURE() << "no exception";
  }
  catch (const AssertionException& e)
  {
    // The exception carries only the text of the failed condition; the routine and its status are
    // looked for on stdout instead.
    EXPECT_NE(e.message().find("\"false\""), std::string::npos) << e.message();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ug_initialize_aflr_param status = 7\n");
  // The throw left no half-built set behind, so this call runs the kit steps again from the start.
  EXPECT_EQ(AFLR4Params::params().min_ncell.name, "min_ncell");
}

TEST(AFLR4Params, EachFailingKitStepPrintsItsStatus)
{
  // AFLR4Defaults is constructed directly because params() keeps its set once built and would not
  // reach the kit again. The exact output also shows that the steps before the armed one print
  // nothing when they succeed.
  for (const char* routine : {"ug_malloc_param", "ug_initialize_param", "ug_initialize_aflr_param",
                              "aflr4_initialize_param"})
  {
    aflr_standin_fail(routine, 3);
    testing::internal::CaptureStdout();
    EXPECT_THROW(AFLR4Defaults(), AssertionException) << routine;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(routine) + " status = 3\n");
  }
}

// Looks a parameter up in the kit by its own name plus a suffix, for example "min_ncell@def",
// "min_ncell@min" and "min_ncell@max". A lookup returns 1 when it succeeds. A failed ASSERT leaves
// only this helper, and the calling test goes on to the next parameter.
template<class T>
void expectKit(const ParameterNumeric<T>& param, UG_Param_Struct* kit)
{
  T def = 0, min = 0, max = 0;
  const std::string key = param.name;
  // The getters take int* or double*, so the branch for the other type must be discarded at
  // compile time; a plain if would not compile.
  if constexpr (std::is_same<T, int>::value)
  {
    ASSERT_EQ(ug_get_int_param((key + "@def").c_str(), &def, kit), 1) << key;
    ASSERT_EQ(ug_get_int_param((key + "@min").c_str(), &min, kit), 1) << key;
    ASSERT_EQ(ug_get_int_param((key + "@max").c_str(), &max, kit), 1) << key;
  }
  else
  {
    ASSERT_EQ(ug_get_double_param((key + "@def").c_str(), &def, kit), 1) << key;
    ASSERT_EQ(ug_get_double_param((key + "@min").c_str(), &min, kit), 1) << key;
    ASSERT_EQ(ug_get_double_param((key + "@max").c_str(), &max, kit), 1) << key;
  }
  EXPECT_TRUE(param.hasDefault) << key;
  EXPECT_EQ(param.defaultValue, def) << key;
  EXPECT_TRUE(param.min.isSet && param.max.isSet) << key;
  EXPECT_EQ(param.min.value, min) << key;
  EXPECT_EQ(param.max.value, max) << key;
  // A strict inequality rules out a pair of bounds that are both still zero.
  EXPECT_LT(min, max) << key;
}

TEST(AFLR4Params, DefaultsAndRangesComeFromTheKit)
{
  // A separate kit structure, set up by the same four steps, gives reference values that do not
  // pass through AFLR4Params.
  UG_Param_Struct* kit = nullptr;
  ASSERT_EQ(ug_malloc_param(&kit), 0);
  ASSERT_EQ(ug_initialize_param(kit), 0);
  ASSERT_EQ(ug_initialize_aflr_param(4, kit), 0);
  ASSERT_EQ(aflr4_initialize_param(kit), 0);
  const AFLR4Params& p = AFLR4Params::params();
  for (const ParameterNumeric<int>* param : {&p.min_ncell, &p.msfe_all, &p.Number_of_Prox_Checks})
    expectKit(*param, kit);
  for (const ParameterNumeric<double>* param : {&p.abs_min_scale, &p.BL_thickness, &p.curv_factor, &p.length_ratio,
                                                &p.max_scale, &p.min_scale, &p.cdfr})
    expectKit(*param, kit);
  ug_free_param(kit);

  // These options are compared with literals rather than with the kit. A bound whose isSet is
  // false does not limit the value.
  EXPECT_EQ(p.ff_nseg.defaultValue, 5);
  EXPECT_EQ(p.ff_nseg.min.value, 1);
  EXPECT_FALSE(p.ff_nseg.max.isSet);
  EXPECT_FALSE(p.ref_len.hasDefault);
  EXPECT_EQ(p.ref_len.min.value, 0.0);
  EXPECT_FALSE(p.ref_len.max.isSet);
  EXPECT_EQ(p.mdf.defaultValue, 2);
  EXPECT_EQ(p.mdf.help, "Distribution function flag.\n"
                        "If mdf = 1 then interpolate the node distribution function for new nodes from the "
                        "containing element.\n"
                        "If mdf = 2 then use geometric growth from the boundaries to determine the distribution "
                        "function for new nodes.");
}

TEST(AFLR4Params, CheckInputsNeedsRefLenAndRefusesBadValuesAndUnknownKeys)
{
  PyDict onlyRefLen;
  onlyRefLen["ref_len"] = 2.0;
  EXPECT_NO_THROW(AFLR4Params::checkInputs(onlyRefLen));
  // An empty dictionary fails on "ref_len" because it has no default; the call above shows that
  // the other options may be left out.
  EXPECT_THROW(AFLR4Params::checkInputs(PyDict()), NoDefaultException);

  struct Case
  {
    const char* key;
    int value;
  };
  // Each value lies just outside its range: mdf accepts 1 or 2, and ff_nseg starts at 1. With
  // "ref_len" given, the missing default cannot be what throws.
  for (const Case& c : {Case{"mdf", 3}, Case{"ff_nseg", 0}})
  {
    PyDict d;
    d["ref_len"] = 2.0;
    d[c.key] = c.value;
    EXPECT_THROW(AFLR4Params::checkInputs(d), NumericOutOfRangeException) << c.key;
  }
  PyDict large;
  large["ref_len"] = 2.0;
  // ff_nseg has no upper bound, and this value still fits a 32-bit int.
  large["ff_nseg"] = 1000000000;
  EXPECT_NO_THROW(AFLR4Params::checkInputs(large));
  PyDict misspelt;
  misspelt["ref_len"] = 2.0;
  // One letter short of "min_ncell"; the value is harmless, so only the key can be refused.
  misspelt["min_ncel"] = 4;
  EXPECT_THROW(AFLR4Params::checkInputs(misspelt), UnknownInputsException);
}

} // namespace
