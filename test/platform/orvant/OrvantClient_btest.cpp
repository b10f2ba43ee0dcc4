// The framework stand-in driven through its client calls: a problem from a kernel model
// file, analyses of a small test module, their values and analysis steps, and closing.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "orvant/orvant.h"

namespace
{

namespace fs = std::filesystem;

const std::string moduleDir = ORVANT_TEST_MODULE_DIR;

// A model file of two boxes whose model carries "cmean" (1.25), "span" (2, 3), an
// integer "nref" and a text "title"; the module directory is announced.
class OrvantClient : public ::testing::Test
{
protected:
  // Runs once for the suite. The tests share the saved file but nothing of this kernel context, so
  // the model has to be saved before the context is closed, and the module directory has to be set
  // before the first orvant_load.
  static void SetUpTestSuite()
  {
    setenv("ORVANT_MODULE_DIR", moduleDir.c_str(), 1);
    // The process number keeps test processes that run at the same time from writing or removing
    // each other's directory.
    dir_ = fs::temp_directory_path() / ("orvant_btest_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "twoBoxes.kvm").string();
    kvo context = nullptr;
    ASSERT_EQ(0, KV_open(&context));
    const double box1[6] = {0, 0, 0, 1, 1, 1}, box2[6] = {2, 0, 0, 1, 1, 1};
    kvo bodies[2] = {nullptr, nullptr};
    ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box1, &bodies[0]));
    ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box2, &bodies[1]));
    kvo model = nullptr;
    ASSERT_EQ(0, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
    const double cmean = 1.25, span[2] = {2.0, 3.0};
    const int nref = 3;
    // Two real attributes, one integer and one text: the problem is expected to offer the real
    // ones and leave out the others.
    ASSERT_EQ(0, KV_attributeAdd(model, "cmean", KV_ATTRREAL, 1, nullptr, &cmean, nullptr));
    ASSERT_EQ(0, KV_attributeAdd(model, "nref", KV_ATTRINT, 1, &nref, nullptr, nullptr));
    ASSERT_EQ(0, KV_attributeAdd(model, "span", KV_ATTRREAL, 2, nullptr, span, nullptr));
    ASSERT_EQ(0, KV_attributeAdd(model, "title", KV_ATTRSTRING, 0, nullptr, nullptr, "boxes"));
    ASSERT_EQ(0, KV_saveModel(model, file_.c_str()));
    KV_close(context);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override { ASSERT_EQ(0, orvant_open(file_.c_str(), "BOXES", &problem_)); }
  void TearDown() override
  {
    // Null when opening failed or when the test closed the problem itself; a second close would
    // give ORVANT_BADOBJECT and fail the check below.
    if (problem_ != nullptr)
    {
      EXPECT_EQ(0, orvant_close(problem_));
    }
  }

  // A failed load is recorded but does not stop the test, so the result can be null; a test that
  // depends on it has to check.
  orvantObject* load(const char* module = "orvantTestModule")
  {
    orvantObject* analysis = nullptr;
    EXPECT_EQ(0, orvant_load(problem_, module, dir_.c_str(), nullptr, nullptr, 0, nullptr, &analysis));
    return analysis;
  }
  // Many calls give the list as a number: 4 holds the problem's values from the model, 8 an
  // analysis's inputs and 9 its outputs. Names count from no index here; a missing one is reported
  // with its name.
  orvantObject* child(orvantObject* object, int subtype, const char* name)
  {
    orvantObject* value = nullptr;
    EXPECT_EQ(0, orvant_childByName(object, ORVANT_VALUE, subtype, name, &value)) << name;
    return value;
  }
  // The value's type, length and data, after orvant_getValue succeeded.
  struct Got
  {
    int status = 0, type = 0, length = 0;
    const void* data = nullptr;
  };
  // The status is returned unchecked, because some tests expect the read itself to fail. The data
  // pointer is passed on as received, and no test frees it.
  Got get(orvantObject* value)
  {
    Got g;
    const char* units = nullptr;
    int nErr = -1;
    orvantErrs* errs = nullptr;
    g.status = orvant_getValue(value, &g.type, &g.length, &g.data, &units, &nErr, &errs);
    return g;
  }
  // The module answers "Log" with a copy of its call log, and aimCalcOutput adds no entry of its
  // own, so reading the log does not change it. The log belongs to the module and not to one
  // instance: reading it through either analysis shows the calls of both.
  std::string log(orvantObject* analysis)
  {
    Got g = get(child(analysis, ORVANT_ANALYSISOUT, "Log"));
    EXPECT_EQ(0, g.status);
    return static_cast<const char*>(g.data);
  }

  // Static because SetUpTestSuite fills them before any fixture object exists; the problem below
  // is opened afresh for each test.
  static fs::path dir_;
  static std::string file_;
  orvantObject* problem_ = nullptr;
};

fs::path OrvantClient::dir_;
std::string OrvantClient::file_;

TEST_F(OrvantClient, ProblemListFourHoldsTheModelsRealAttributes)
{
  Got cmean = get(child(problem_, ORVANT_GEOMETRYOUT, "cmean"));
  ASSERT_EQ(0, cmean.status);
  EXPECT_EQ(ORVANT_REAL, cmean.type);
  EXPECT_EQ(1, cmean.length);
  EXPECT_EQ(1.25, *static_cast<const double*>(cmean.data));
  Got span = get(child(problem_, ORVANT_GEOMETRYOUT, "span"));
  ASSERT_EQ(2, span.length);
  EXPECT_EQ(3.0, static_cast<const double*>(span.data)[1]);

  orvantObject* value = nullptr;
  // Both attributes are in the file, but they are not real numbers, so they are absent from list
  // 4.
  EXPECT_EQ(ORVANT_NOTFOUND, orvant_childByName(problem_, ORVANT_VALUE, 4, "nref", &value));
  EXPECT_EQ(ORVANT_NOTFOUND, orvant_childByName(problem_, ORVANT_VALUE, 4, "title", &value));
  // List 3 is one a problem has, so the name is merely not found in it; list 8 belongs to an
  // analysis, and asking a problem for it is an error of its own.
  EXPECT_EQ(ORVANT_NOTFOUND, orvant_childByName(problem_, ORVANT_VALUE, 3, "cmean", &value));
  EXPECT_EQ(ORVANT_BADLIST, orvant_childByName(problem_, ORVANT_VALUE, 8, "cmean", &value));
  EXPECT_EQ(nullptr, value);
  // What the module kit reads of the problem record.
  const auto& record = *static_cast<const orvantProblemRecord*>(problem_->blind);
  // Two boxes and two real attributes. The records keep the order in which the attributes were
  // added, counted from 0, so "cmean" comes first.
  EXPECT_EQ(2, record.nBody);
  EXPECT_EQ(2, record.nGeomOut);
  EXPECT_STREQ("cmean", record.geomOut[0]->name);
  EXPECT_EQ(record.model, record.modeller);
  EXPECT_NE(nullptr, record.unitSystem);
  // Problem values are the framework's, not the client's to set.
  const double v = 2.0;
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_setValue(child(problem_, 4, "cmean"), 1, 1, &v));
}

TEST_F(OrvantClient, LoadQueriesThenInitialisesThenDescribesEveryRow)
{
  orvantObject* first = load();
  orvantObject* second = load();
  ASSERT_NE(nullptr, second);
  // A load calls aimInitialize twice, first as a query and then for real, and then describes 4
  // inputs and 3 outputs: nine entries. The module keeps one log, so the first analysis shows the
  // entries of both loads, 18 in all.
  EXPECT_EQ("query,init,in1,in2,in3,in4,out1,out2,out3,query,init,in1,in2,in3,in4,out1,out2,out3",
            log(first));
  // The k-th real aimInitialize is instance k - 1.
  EXPECT_EQ(0, *static_cast<const int*>(get(child(first, 9, "Instance")).data));
  EXPECT_EQ(1, *static_cast<const int*>(get(child(second, 9, "Instance")).data));

  char* name = nullptr;
  int oclass = 0, subtype = -1;
  orvantObject *link = nullptr, *parent = nullptr;
  orvantOwner owner{};
  ASSERT_EQ(0, orvant_info(second, &name, &oclass, &subtype, &link, &parent, &owner));
  EXPECT_STREQ("orvantTestModule", name);
  EXPECT_EQ(ORVANT_ANALYSIS, oclass);
  EXPECT_EQ(problem_, parent);
  EXPECT_STREQ("orvant", owner.pname);
  // The problem is the root: its parent is null, while the analysis above has the problem as its
  // parent.
  ASSERT_EQ(0, orvant_info(problem_, &name, &oclass, &subtype, &link, &parent, &owner));
  EXPECT_STREQ("BOXES", name);
  EXPECT_EQ(nullptr, parent);
}

TEST_F(OrvantClient, InputsOfEveryTypeAreSetAndReadBack)
{
  orvantObject* a = load();
  Got label = get(child(a, 8, "Label"));
  EXPECT_EQ(ORVANT_STRING, label.type);
  EXPECT_STREQ("none", static_cast<const char*>(label.data));
  EXPECT_EQ(nullptr, get(child(a, 8, "Pairs")).data); // the module's null default

  const int counts[2] = {4, 5};
  // One row of two columns turns the single default into a length of 2; setting one value
  // afterwards brings it back to a single integer.
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Count"), 1, 2, counts));
  Got count = get(child(a, 8, "Count"));
  ASSERT_EQ(2, count.length);
  EXPECT_EQ(5, static_cast<const int*>(count.data)[1]);
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Count"), 1, 1, &counts[0]));
  EXPECT_EQ(4, *static_cast<const int*>(get(child(a, 8, "Count")).data));

  const double scale = 0.25;
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Scale"), 1, 1, &scale));
  EXPECT_EQ(0.25, *static_cast<const double*>(get(child(a, 8, "Scale")).data));
  // A text is passed as the character pointer itself, not as a pointer to it, unlike the numbers
  // above.
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Label"), 1, 1, "wing"));
  EXPECT_STREQ("wing", static_cast<const char*>(get(child(a, 8, "Label")).data));

  // A tuple is a flat array of name and value in turn, so two rows take four strings. The length
  // read back counts pairs, which puts the second pair at got[2] and got[3].
  const char* pairs[4] = {"Wing1", "{\"bcType\": \"Inviscid\"}", "Farfield", "farfield"};
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Pairs"), 2, 1, pairs));
  Got tuple = get(child(a, 8, "Pairs"));
  EXPECT_EQ(ORVANT_TUPLE, tuple.type);
  ASSERT_EQ(2, tuple.length);
  const char* const* got = static_cast<const char* const*>(tuple.data);
  EXPECT_STREQ("Farfield", got[2]);
  EXPECT_STREQ("farfield", got[3]);
  EXPECT_NE(pairs[3], got[3]); // copied

  // Null data returns the tuple to the null state it had by default.
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Pairs"), 1, 1, nullptr));
  EXPECT_EQ(nullptr, get(child(a, 8, "Pairs")).data);
  // Zero rows and a text of two rows are refused for their shape; "Sum" is refused because it is
  // an output, whatever the value.
  EXPECT_EQ(ORVANT_BADINDEX, orvant_setValue(child(a, 8, "Count"), 0, 1, counts));
  EXPECT_EQ(ORVANT_BADINDEX, orvant_setValue(child(a, 8, "Label"), 2, 1, pairs));
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_setValue(child(a, 9, "Sum"), 1, 1, &scale));
}

TEST_F(OrvantClient, OutputsAreComputedByTheModuleAfterARun)
{
  orvantObject* a = load();
  // The module holds NaN for an instance that has not run and answers ORVANT_NOOUTPUT, which
  // reaches the client as the status of the read.
  EXPECT_EQ(ORVANT_NOOUTPUT, get(child(a, 9, "Sum")).status);
  int nErr = -1;
  orvantErrs* errs = nullptr;
  EXPECT_EQ(0, orvant_preAnalysis(problem_, &nErr, &errs)); // a problem's does nothing
  EXPECT_EQ(std::string::npos, log(a).find("pre"));
  ASSERT_EQ(0, orvant_preAnalysis(a, &nErr, &errs));
  EXPECT_EQ(0, nErr);
  Got sum = get(child(a, 9, "Sum"));
  ASSERT_EQ(0, sum.status);
  EXPECT_EQ(ORVANT_REAL, sum.type);
  // Count 2 x Scale 1.5 + 2 bodies = 5. The numbers are exact in binary, so plain equality holds.
  EXPECT_EQ(2 * 1.5 + 2, *static_cast<const double*>(sum.data));

  const int count = 10;
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Count"), 1, 1, &count));
  ASSERT_EQ(0, orvant_preAnalysis(a, &nErr, &errs));
  // The second run replaces the stored sum: 10 x 1.5 + 2 = 17. The changed count has to be set
  // before the run, since the module computes the sum there and only reads it back here.
  EXPECT_EQ(10 * 1.5 + 2, *static_cast<const double*>(get(child(a, 9, "Sum")).data));
}

TEST_F(OrvantClient, TessellationsHandedOverStayOnePerBody)
{
  orvantObject* a = load();
  // This label makes the module tessellate body 1 and hand the result over with aim_setTess.
  ASSERT_EQ(0, orvant_setValue(child(a, 8, "Label"), 1, 1, "tess"));
  int nErr = 0;
  orvantErrs* errs = nullptr;
  EXPECT_EQ(0, orvant_preAnalysis(a, &nErr, &errs));
  // The first tessellation is still held for body 1, so the second is turned down; the module
  // deletes its own new one and returns the status, which comes through unchanged.
  EXPECT_EQ(ORVANT_HASTESS, orvant_preAnalysis(a, &nErr, &errs));
}

TEST_F(OrvantClient, PostAnalysisCallsTheModulesEntryOnlyWhenItHasOne)
{
  orvantObject* with = load();
  // A separate library built without aimPostAnalysis, with a call log of its own, so the "post" of
  // the other module cannot show up in it.
  orvantObject* without = load("orvantTestModuleNoPost");
  orvantOwner owner{};
  // The client can pass null for the answers it does not want; only the owner is needed, as
  // orvant_postAnalysis requires one.
  ASSERT_EQ(0, orvant_info(problem_, nullptr, nullptr, nullptr, nullptr, nullptr, &owner));
  int nErr = -1;
  orvantErrs* errs = nullptr;
  EXPECT_EQ(0, orvant_postAnalysis(with, &owner, &nErr, &errs));
  EXPECT_EQ(0, orvant_postAnalysis(without, &owner, &nErr, &errs));
  // The part after the last comma is the latest call, so this checks that "post" came last and not
  // just that it occurred.
  EXPECT_EQ("post", log(with).substr(log(with).rfind(',') + 1));
  EXPECT_EQ(std::string::npos, log(without).find("post"));
  EXPECT_EQ(ORVANT_BADVALUE, orvant_postAnalysis(with, nullptr, &nErr, &errs));
}

TEST_F(OrvantClient, CloseCleansUpAndUnloadsTheModule)
{
  // Two instances, so that the cleanup line below has to report 2 and appear once for the module,
  // not once per analysis.
  load();
  load();
  const std::string path = moduleDir + "/liborvantTestModule.so";
  // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts
  // as a further reference and has to be given back, or the library would stay loaded after the
  // problem is closed.
  void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(nullptr, loaded);
  dlclose(loaded);
  // Capturing has to start before the close, because aimCleanup prints its line during it.
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, orvant_close(problem_));
  EXPECT_EQ("orvantTestModule: cleanup of 2 instances\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_close(problem_));
  // Keeps TearDown from closing the same problem again; in a normal build the reopened problem
  // below takes its place and is closed there.
  problem_ = nullptr;
#ifndef VARN_SANITIZED // sanitized builds keep unloaded modules mapped (cmake/VarnCompiler.cmake)
  EXPECT_EQ(nullptr, dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD));
  // Loaded again, the module numbers its instances from 0 again.
  ASSERT_EQ(0, orvant_open(file_.c_str(), "AGAIN", &problem_));
  EXPECT_EQ(0, *static_cast<const int*>(get(child(load(), 9, "Instance")).data));
#endif
}

TEST_F(OrvantClient, BadHandlesNamesAndModulesGiveStatuses)
{
  orvantObject* a = nullptr;
  EXPECT_EQ(ORVANT_NOLOAD, orvant_load(problem_, "noSuchModule", ".", nullptr, nullptr, 0, nullptr, &a));
  EXPECT_EQ(nullptr, a);
  a = load();
  orvantObject* value = nullptr;
  // Names are matched with their case: "count" does not find "Count".
  EXPECT_EQ(ORVANT_NOTFOUND, orvant_childByName(a, ORVANT_VALUE, 8, "count", &value));
  // List 4 is a problem's, so an analysis does not have it; the next call names a good list but
  // asks for something other than a value.
  EXPECT_EQ(ORVANT_BADLIST, orvant_childByName(a, ORVANT_VALUE, 4, "Count", &value));
  EXPECT_EQ(ORVANT_BADTYPE, orvant_childByName(a, ORVANT_ANALYSIS, 8, "Count", &value));
  // An analysis can be loaded under a problem only, so passing one in the problem's place is
  // refused.
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_load(a, "orvantTestModule", ".", nullptr, nullptr, 0, nullptr, &value));
  orvantObject* parents[1] = {child(a, 8, "Count")};
  // A parent has to be an analysis: the value object is refused, and the same call with the
  // analysis itself succeeds.
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_load(problem_, "orvantTestModule", ".", nullptr, nullptr, 1, parents, &value));
  parents[0] = a;
  EXPECT_EQ(0, orvant_load(problem_, "orvantTestModule", ".", nullptr, nullptr, 1, parents, &value));
  int nErr = 0;
  orvantErrs* errs = nullptr;
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_preAnalysis(nullptr, &nErr, &errs));
  // The object is checked before the owner: a problem gives ORVANT_BADOBJECT even with a null
  // owner, where an analysis with a null owner gives ORVANT_BADVALUE.
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_postAnalysis(problem_, nullptr, &nErr, &errs));
  orvantObject* other = nullptr;
  // The kernel's own status for a missing file is handed through rather than turned into a
  // framework one, and no problem object is left behind.
  EXPECT_EQ(KV_NOTFOUND, orvant_open((dir_ / "missing.kvm").c_str(), "X", &other));
  EXPECT_EQ(nullptr, other);
}

} // namespace
