// The potential-flow module's instance set-up and result entry points: called directly
// on the loaded library, and through the framework stand-in that loads it by name.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "orvant/orvant.h"
#include "orvant/orvantModule.h"

namespace
{

namespace fs = std::filesystem;

// Must stay above lipPath, which is built from it: within one source file such constants are
// initialised in order of definition.
const std::string lipDir = LIP_MODULE_DIR;
const std::string lipPath = lipDir + "/libvarnLIPAIM.so";

// The module's entry points, resolved from the library; every instance is released
// after each case.
class LIPEntryPoints : public ::testing::Test
{
protected:
  void SetUp() override
  {
    #ifdef VARN_SANITIZED
    handle_ = dlopen(lipPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); // see cmake/VarnCompiler.cmake
#else
    // RTLD_NOW resolves the library's functions at load, so a missing one fails here with a
    // message from dlerror and not midway through a case.
    handle_ = dlopen(lipPath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    ASSERT_NE(nullptr, handle_) << dlerror();
    // dlsym returns an untyped address, so the compiler can't check these casts: each function
    // type must match the signature the library was built with.
    initialize_ = reinterpret_cast<aimInitializeFn>(dlsym(handle_, "aimInitialize"));
    inputs_ = reinterpret_cast<aimInputsFn>(dlsym(handle_, "aimInputs"));
    outputs_ = reinterpret_cast<aimOutputsFn>(dlsym(handle_, "aimOutputs"));
    preAnalysis_ = reinterpret_cast<aimPreAnalysisFn>(dlsym(handle_, "aimPreAnalysis"));
    calcOutput_ = reinterpret_cast<aimCalcOutputFn>(dlsym(handle_, "aimCalcOutput"));
    cleanup_ = reinterpret_cast<aimCleanupFn>(dlsym(handle_, "aimCleanup"));
    // A failed assertion here skips the test body but not TearDown, which is why TearDown tests
    // both pointers for null.
    ASSERT_TRUE(initialize_ && inputs_ && outputs_ && preAnalysis_ && calcOutput_ && cleanup_);
  }
  void TearDown() override
  {
    // The clean-up function lives in the library, so it has to run before dlclose. It also resets
    // the instance numbering where the library stays mapped between cases.
    if (cleanup_ != nullptr) cleanup_();
    if (handle_ != nullptr) dlclose(handle_);
  }
  // A non-query aimInitialize; its field names and ranks are released.
  int makeInstance()
  {
    // A zero query flag asks for a real instance; a flag of 1 would return only the counts.
    int qFlag = 0, nIn = 0, nOut = 0, nFields = 0;
    char** names = nullptr;
    int* ranks = nullptr;
    const int status = initialize_(-1, nullptr, &qFlag, nullptr, &nIn, &nOut, &nFields, &names, &ranks);
    // Each name is its own allocation, so the names go before the array that holds them. The null
    // test covers a call that failed before making the array.
    for (int i = 0; i < nFields && names != nullptr; i++) KV_free(names[i]);
    KV_free(names);
    KV_free(ranks);
    return status;
  }
  int calc(int inst, int index, double& value)
  {
    orvantValue record{};
    // The caller's value goes in first and is read back after the call, so a test can see whether
    // a failed call left it unchanged.
    record.vals.real = value;
    orvantErrs* errs = nullptr;
    const int status = calcOutput_(inst, nullptr, nullptr, index, &record, &errs);
    value = record.vals.real;
    return status;
  }

  void* handle_ = nullptr;
  aimInitializeFn initialize_ = nullptr;
  aimInputsFn inputs_ = nullptr;
  aimOutputsFn outputs_ = nullptr;
  aimPreAnalysisFn preAnalysis_ = nullptr;
  aimCalcOutputFn calcOutput_ = nullptr;
  aimCleanupFn cleanup_ = nullptr;
};

TEST_F(LIPEntryPoints, AQueryReportsTheCountsAndMakesNoSlot)
{
  // The field count of -7 and the two pointers to qFlag are marks that are compared but never
  // followed. A query must leave all three as they are, while it fills the counts and sets the
  // flag to 0.
  int qFlag = 1, nIn = 0, nOut = 0, nFields = -7;
  char** names = reinterpret_cast<char**>(&qFlag);
  int* ranks = &qFlag;
  ASSERT_EQ(0, initialize_(-1, nullptr, &qFlag, nullptr, &nIn, &nOut, &nFields, &names, &ranks));
  EXPECT_EQ(0, qFlag);
  EXPECT_EQ(11, nIn);
  EXPECT_EQ(62, nOut);
  EXPECT_EQ(-7, nFields);
  EXPECT_EQ(reinterpret_cast<char**>(&qFlag), names);
  EXPECT_EQ(&qFlag, ranks);
  double value = 0;
  // Slot 0 would exist had the query made an instance.
  EXPECT_EQ(ORVANT_BADINDEX, calc(0, 1, value));
}

TEST_F(LIPEntryPoints, EachInitialisationMakesTheNextSlotWithItsTransferFields)
{
  int qFlag = 0, nIn = 0, nOut = 0, nFields = 0;
  char** names = nullptr;
  int* ranks = nullptr;
  ASSERT_EQ(0, initialize_(-1, nullptr, &qFlag, nullptr, &nIn, &nOut, &nFields, &names, &ranks));
  // Four transfer fields, each of rank 1, in a fixed order; the caller releases the names and both
  // arrays.
  ASSERT_EQ(4, nFields);
  const char* expected[4] = {"Pressure", "P", "Cp", "CoefficientofPressure"};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_STREQ(expected[i], names[i]);
    EXPECT_EQ(1, ranks[i]);
    KV_free(names[i]);
  }
  KV_free(names);
  KV_free(ranks);
  ASSERT_EQ(0, makeInstance());
  // Slots 0 and 1 exist with empty results; slot 2 does not.
  double value = 5.0;
  EXPECT_EQ(ORVANT_NOOUTPUT, calc(0, 1, value));
  // 62 is the last valid output index, so the status comes from the empty results and not from the
  // index.
  EXPECT_EQ(ORVANT_NOOUTPUT, calc(1, 62, value));
  EXPECT_EQ(5.0, value);
  EXPECT_EQ(ORVANT_BADINDEX, calc(2, 1, value));
  EXPECT_EQ(ORVANT_BADINDEX, calc(-1, 1, value));
  // Called in mid-test to drop both slots. TearDown calls it again, so it must bear being run more
  // than once in a load.
  cleanup_();
  EXPECT_EQ(ORVANT_BADINDEX, calc(0, 1, value));
  ASSERT_EQ(0, makeInstance()); // numbering starts again at 0
  EXPECT_EQ(ORVANT_NOOUTPUT, calc(0, 1, value));
  EXPECT_EQ(ORVANT_BADINDEX, calc(1, 1, value));
}

TEST_F(LIPEntryPoints, InputTableByIndex)
{
  const struct { const char* name; int type; double real; const char* text; bool nullUnit; } rows[11] = {
      {"Alpha", 2, 0.0, nullptr, false}, {"Beta", 2, 0.0, nullptr, false},
      {"RollRate", 2, 0.0, nullptr, false}, {"PitchRate", 2, 0.0, nullptr, false},
      {"YawRate", 2, 0.0, nullptr, false}, {"Boundary_Condition", 3, 0.0, nullptr, false},
      {"Tecplot", 3, 0.0, "", false}, {"Pressure_Scale_Factor", 2, 1.0, nullptr, true},
      {"Pressure_Scale_Offset", 2, 0.0, nullptr, true},
      {"Surface_Mesher", 3, 0.0, "{\"Name\":\"Kelvane\", \"Tess_Params\":[0.025,0.001,15.00]}", false},
      {"Volume_Mesher", 3, 0.0, "TetGen", false}};
  char unitMark[] = "mark";
  for (int i = 1; i <= 11; i++)
  {
    const auto& row = rows[i - 1];
    orvantValue value{};
    // The record is filled with marks before the call, so the checks can tell a field the module
    // wrote from one it left alone. Only the two pressure scale rows set the units to null; the
    // others keep the mark.
    value.nullVal = ORVANT_NOTNULL;
    value.vals.real = -99.0;
    value.units = unitMark;
    char* name = nullptr;
    ASSERT_EQ(0, inputs_(0, nullptr, i, &name, &value));
    EXPECT_STREQ(row.name, name) << i;
    EXPECT_EQ(row.type, value.type) << i;
    EXPECT_EQ(row.nullUnit ? nullptr : unitMark, value.units) << i;
    // The type decides which member of vals may be read. A string row without text must come back
    // flagged ORVANT_ISNULL with a null pointer.
    if (row.type == ORVANT_REAL)
      EXPECT_EQ(row.real, value.vals.real) << i;
    else if (row.text == nullptr)
    {
      EXPECT_EQ(ORVANT_ISNULL, value.nullVal);
      EXPECT_EQ(nullptr, value.vals.string);
    }
    else
      EXPECT_STREQ(row.text, value.vals.string) << i;
    // Only string rows hand over memory in the value, while the name is released for each row.
    if (row.type == ORVANT_STRING) KV_free(value.vals.string);
    KV_free(name);
  }
  // Indices just outside 1 to 11 aren't an error here: the call returns 0 and leaves name and type
  // untouched, unlike the output table, which reports an exception.
  for (int index : {12, 0})
  {
    orvantValue value{};
    char* name = unitMark;
    EXPECT_EQ(0, inputs_(0, nullptr, index, &name, &value));
    EXPECT_EQ(unitMark, name);
    EXPECT_EQ(0, value.type);
  }
}

TEST_F(LIPEntryPoints, OutputTableByIndex)
{
  // These rows pin the first and last names of blocks, so a shifted or missing entry shows up: 17
  // to 22 run from CXu to Cnu, six outputs. The names between them are checked only for being
  // distinct.
  const struct { int index; const char* name; } named[] = {
      {1, "CXtot"}, {9, "etot"}, {10, "Cl'tot"}, {16, "eff"}, {17, "CXu"}, {22, "Cnu"},
      {23, "CXv"}, {52, "Cnr"}, {53, "CLa"}, {57, "Cn'a"}, {58, "CLb"}, {62, "Cn'b"}};
  std::set<std::string> all;
  for (int i = 1; i <= 62; i++)
  {
    orvantValue form{};
    char* name = nullptr;
    ASSERT_EQ(0, outputs_(0, nullptr, i, &name, &form));
    EXPECT_EQ(ORVANT_REAL, form.type);
    // The set keeps its own copy of the text, so the name can be released at the end of the pass.
    all.insert(name);
    for (const auto& n : named)
      if (n.index == i)
      {
        EXPECT_STREQ(n.name, name);
      }
    KV_free(name);
  }
  // 62 distinct names from 62 indices, so no name occurs twice.
  EXPECT_EQ(62u, all.size());
  // Outside 1..62 a developer error, caught and turned into a status.
  for (int index : {63, 0, -4})
  {
    orvantValue form{};
    char* name = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ORVANT_EXCEPTION, outputs_(0, nullptr, index, &name, &form));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("Unknown output index : " + std::to_string(index))) << report;
    EXPECT_EQ(nullptr, name);
    // calc addresses slot 0, which must exist, or the status could be about the slot instead of
    // the output index. Later passes add further slots and still use slot 0.
    ASSERT_EQ(0, makeInstance());
    double value = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ORVANT_EXCEPTION, calc(0, index, value));
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(LIPEntryPoints, TheRunNeedsASlotADirectoryAndASolver)
{
  orvantErrs mark{};
  // Starts at a real record so that null afterwards shows the call clears it, even when it fails
  // for want of an instance.
  orvantErrs* errs = &mark;
  EXPECT_EQ(ORVANT_BADINDEX, preAnalysis_(0, nullptr, ".", nullptr, &errs));
  EXPECT_EQ(nullptr, errs);
  ASSERT_EQ(0, makeInstance());
  const fs::path before = fs::current_path();
  testing::internal::CaptureStdout();
  // The instance has no solver either, so this status shows that the directory is tried first.
  EXPECT_EQ(ORVANT_DIRERROR, preAnalysis_(0, nullptr, "/no/such/dir", nullptr, &errs));
  EXPECT_EQ(" varnLIPAIM/aimPreAnalysis: Cannot chdir to /no/such/dir!\n",
            testing::internal::GetCapturedStdout());
  const fs::path dir = fs::temp_directory_path();
  testing::internal::CaptureStdout();
  EXPECT_EQ(ORVANT_EXCEPTION, preAnalysis_(0, nullptr, dir.c_str(), nullptr, &errs));
  EXPECT_EQ(" varnLIPAIM/aimPreAnalysis: No solver for instance 0!\n",
            testing::internal::GetCapturedStdout());
  // The working directory belongs to the whole process, so the module must return to the old one
  // even when the run fails after entering dir.
  EXPECT_EQ(before, fs::current_path());
}

// A model file of one box, for the stand-in to open.
class LIPThroughTheFramework : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Set before orvant_load, which is given only the module's name and has to find the library's
    // directory.
    setenv("ORVANT_MODULE_DIR", lipDir.c_str(), 1);
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("lipaim_btest_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const std::string file = (dir_ / "box.kvm").string();
    kvo context = nullptr;
    ASSERT_EQ(0, KV_open(&context));
    const double box[6] = {0, 0, 0, 1, 1, 1};
    kvo body = nullptr, model = nullptr;
    ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box, &body));
    ASSERT_EQ(0, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &body, nullptr, &model));
    ASSERT_EQ(0, KV_saveModel(model, file.c_str()));
    // The kernel context is needed only to write the file; the framework then opens the model from
    // disk.
    KV_close(context);
    ASSERT_EQ(0, orvant_open(file.c_str(), "LIP", &problem_));
  }
  void TearDown() override
  {
    // The test may have closed the problem already and set the pointer to null. Closing comes
    // before the directory is removed, since the problem was opened from a file in it.
    if (problem_ != nullptr) orvant_close(problem_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  orvantObject* problem_ = nullptr;
};

TEST_F(LIPThroughTheFramework, LoadedByNameWithItsInputsAndOutputs)
{
  orvantObject* analysis = nullptr;
  ASSERT_EQ(0, orvant_load(problem_, "varnLIPAIM", dir_.c_str(), nullptr, nullptr, 0, nullptr, &analysis));
  const struct { const char* name; int type; const char* text; } texts[] = {
      {"Boundary_Condition", ORVANT_STRING, nullptr}, {"Tecplot", ORVANT_STRING, ""},
      {"Volume_Mesher", ORVANT_STRING, "TetGen"}};
  for (const auto& t : texts)
  {
    orvantObject* value = nullptr;
    // Looks the input up by name in list 8, so this loop doesn't depend on the order of the table.
    ASSERT_EQ(0, orvant_childByName(analysis, ORVANT_VALUE, 8, t.name, &value));
    int type = 0, length = 0, nErr = 0;
    const void* data = nullptr;
    const char* units = nullptr;
    orvantErrs* errs = nullptr;
    ASSERT_EQ(0, orvant_getValue(value, &type, &length, &data, &units, &nErr, &errs));
    EXPECT_EQ(t.type, type);
    if (t.text == nullptr)
      EXPECT_EQ(nullptr, data);
    else
      EXPECT_STREQ(t.text, static_cast<const char*>(data));
  }
  orvantObject* factor = nullptr;
  ASSERT_EQ(0, orvant_childByName(analysis, ORVANT_VALUE, 8, "Pressure_Scale_Factor", &factor));
  int type = 0, length = 0, nErr = 0;
  const void* data = nullptr;
  const char* units = nullptr;
  orvantErrs* errs = nullptr;
  ASSERT_EQ(0, orvant_getValue(factor, &type, &length, &data, &units, &nErr, &errs));
  EXPECT_EQ(1.0, *static_cast<const double*>(data));

  orvantObject* output = nullptr;
  ASSERT_EQ(0, orvant_childByName(analysis, ORVANT_VALUE, 9, "Cn'b", &output));
  // The output can be found by name before any run, but reading it gives the module's own status
  // for empty results.
  EXPECT_EQ(ORVANT_NOOUTPUT, orvant_getValue(output, &type, &length, &data, &units, &nErr, &errs));
  EXPECT_EQ(ORVANT_EXCEPTION, orvant_preAnalysis(analysis, &nErr, &errs)); // no boundary conditions

  // Closed here and not in TearDown, because the check below needs the module released; the null
  // pointer keeps TearDown from closing it twice.
  EXPECT_EQ(0, orvant_close(problem_));
  problem_ = nullptr;
#ifndef VARN_SANITIZED // sanitized builds keep unloaded modules mapped
  // With RTLD_NOLOAD, dlopen loads nothing and returns a handle only if the library is still
  // mapped. Null therefore shows that closing the problem unloaded it, and also needs each earlier
  // handle in this process to have been closed.
  EXPECT_EQ(nullptr, dlopen(lipPath.c_str(), RTLD_NOW | RTLD_NOLOAD));
#endif
}

} // namespace
