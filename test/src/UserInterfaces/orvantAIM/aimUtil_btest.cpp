// The utility kit on framework records made by hand: the common checks, the value
// lookups, the geometry test, the hand-over of tessellations and the sensitivities of a
// model without design parameters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "lathor/lathorSensitivity.h"

#include <udunits2.h>

namespace
{

// Two boxes in a model; inputs "Alpha", (no name), "Beta"; no outputs; problem list 4
// holds "cmean".
class AimUtil : public ::testing::Test
{
protected:
  // info_ points at the fixture's own problem_ and instance_, so a test changes what the next call
  // sees by writing to those members, with no need to rebuild the record.
  void SetUp() override
  {
    ASSERT_EQ(0, KV_open(&context_));
    const double box1[6] = {0, 0, 0, 1, 1, 1}, box2[6] = {3, 0, 0, 1, 1, 1};
    ASSERT_EQ(0, KV_makeSolidBody(context_, KV_BOX, box1, &bodies_[0]));
    ASSERT_EQ(0, KV_makeSolidBody(context_, KV_BOX, box2, &bodies_[1]));
    ASSERT_EQ(0, KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, 2, bodies_, nullptr, &model_));
    problem_ = std::make_unique<orvantProblemRecord>();
    problem_->modeller = model_;
    problem_->geomSerial = 5;
    const char* names[4] = {"Alpha", nullptr, "Beta", "cmean"};
    // Entry i carries the value 10.0 * i, so "cmean" at i = 3 reads 30.0. The nameless entry at i
    // = 1 is object 2 in the one-based numbering the calls use.
    for (int i = 0; i < 4; i++)
    {
      objects_[i].name = const_cast<char*>(names[i]);
      objects_[i].blind = &values_[i];
      values_[i].vals.real = 10.0 * i;
      entries_[i] = &objects_[i];
    }
    // The inputs take entries_[0] to entries_[2] and the problem's list starts at entries_[3], so
    // index 3 of list 8 is "Beta" and index 1 of list 4 is "cmean".
    instance_.nAnalysisIn = 3;
    instance_.analysisIn = entries_;
    problem_->nGeomOut = 1;
    problem_->geomOut = &entries_[3];
    // The count is 2 although the array has four places: the tessellation of body k (from 0) sits
    // at nBody + k, so body 1 has its own in bodies_[3].
    instance_.nBody = 2;
    instance_.bodies = bodies_;
    instance_.serial = 5;
    instance_.intents = &intentsMark_;
    info_.magicnumber = ORVANT_MAGIC;
    info_.problem = problem_.get();
    info_.analysis = &instance_;
  }
  void TearDown() override
  {
    // Whatever a test leaves in the two tessellation places is deleted here, before the context
    // closes. A place whose tessellation is already deleted must therefore hold null.
    for (int k = 2; k < 4; k++)
      if (bodies_[k] != nullptr) KV_deleteObject(bodies_[k]);
    KV_close(context_);
  }
  // Takes the zero-based body index and stores nothing: the caller hands the result to aim_setTess
  // or puts it in bodies_ itself.
  kvo tessellate(int k)
  {
    const double params[3] = {0.5, 0.1, 30.0};
    kvo tess = nullptr;
    EXPECT_EQ(0, KV_makeTessBody(bodies_[k], params, &tess));
    return tess;
  }

  kvo context_ = nullptr, model_ = nullptr;
  kvo bodies_[4] = {nullptr, nullptr, nullptr, nullptr}; // two bodies, two tessellations
  std::unique_ptr<orvantProblemRecord> problem_;
  orvantInstanceRecord instance_{};
  orvantModuleInfo info_{};
  orvantValue values_[4]{};
  orvantObject objects_[4]{};
  orvantObject* entries_[4] = {};
  int intentsMark_ = 0;
};

TEST_F(AimUtil, EveryOperationChecksTheRecordFirst)
{
  orvantModuleInfo bad = info_;
  // The rest of the copy stays valid, so the magic number alone decides the status.
  bad.magicnumber = ORVANT_MAGIC + 1;
  orvantValue* value = nullptr;
  const char* name = nullptr;
  void* store = nullptr;
  int npts = 0;
  double* dxyz = nullptr;
  for (auto [record, status] : {std::pair<void*, int>{nullptr, ORVANT_NULLINFO}, {&bad, ORVANT_BADMAGIC}})
  {
    EXPECT_EQ(status, aim_geometryChanged(record));
    EXPECT_EQ(status, aim_valueIndex(record, "Alpha", 8));
    EXPECT_EQ(status, aim_valueAt(record, 1, 8, &value));
    EXPECT_EQ(status, aim_valueName(record, 1, 8, &name));
    EXPECT_EQ(status, aim_instancePointer(record, &store));
    EXPECT_EQ(status, aim_setTess(record, bodies_[0]));
    EXPECT_EQ(status, aim_setSensitivity(record, "x", 1, 1));
    EXPECT_EQ(status, aim_getSensitivity(record, 1, KV_FACE, 1, &npts, &dxyz));
    // Starting from 7 and a real array shows that aim_getBodies clears both results even when it
    // refuses the record.
    int nBody = 7;
    kvo* bodies = bodies_;
    EXPECT_EQ(status, aim_getBodies(record, nullptr, &nBody, &bodies));
    EXPECT_EQ(0, nBody);
    EXPECT_EQ(nullptr, bodies);
  }
  EXPECT_EQ(nullptr, value);
  // The list code is checked before the record.
  EXPECT_EQ(ORVANT_BADLIST, aim_valueIndex(nullptr, "Alpha", 5));
  EXPECT_EQ(ORVANT_BADLIST, aim_valueAt(nullptr, 1, 7, &value));
}

TEST_F(AimUtil, BodiesAreTheInstancesOwnArray)
{
  const char* intents = nullptr;
  int nBody = 0;
  kvo* bodies = nullptr;
  ASSERT_EQ(0, aim_getBodies(&info_, &intents, &nBody, &bodies));
  EXPECT_EQ(2, nBody);
  EXPECT_EQ(bodies_, bodies);
  // The intents are compared by address only. They point at an int, so they must not be read as
  // text.
  EXPECT_EQ(static_cast<const void*>(&intentsMark_), intents);
}

TEST_F(AimUtil, ValueIndexMatchesNamesExactlyAndSkipsNamelessEntries)
{
  // A null name asks for the length of the list: 3 inputs, and 0 for the outputs the fixture never
  // fills.
  EXPECT_EQ(3, aim_valueIndex(&info_, nullptr, 8));
  EXPECT_EQ(0, aim_valueIndex(&info_, nullptr, 9));
  EXPECT_EQ(ORVANT_NOTFOUND, aim_valueIndex(&info_, "Alpha", 9));
  EXPECT_EQ(ORVANT_NOTFOUND, aim_valueIndex(&info_, "Alpha", 3));
  EXPECT_EQ(1, aim_valueIndex(&info_, "cmean", 4));
  // Each of the two searches passes the nameless entry once, "Beta" on its way to index 3 and
  // "alpha" on its way to the end, hence two equal lines.
  testing::internal::CaptureStdout();
  EXPECT_EQ(3, aim_valueIndex(&info_, "Beta", 8));
  EXPECT_EQ(ORVANT_NOTFOUND, aim_valueIndex(&info_, "alpha", 8));
  EXPECT_EQ(" aimUtil Info: object 2 with NULL name!\n aimUtil Info: object 2 with NULL name!\n",
            testing::internal::GetCapturedStdout());
  testing::internal::CaptureStdout();
  EXPECT_EQ(1, aim_valueIndex(&info_, "Alpha", 8)); // found before the nameless entry
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST_F(AimUtil, ValueAtHandsOutTheEntrysRecordWithinTheList)
{
  // The pointer starts at a known record, so a refused index can be seen to leave it alone.
  // Indices count from 1: with three inputs, 0 and 4 lie just outside.
  orvantValue* value = &values_[0];
  for (int index : {0, 4, -1})
  {
    EXPECT_EQ(ORVANT_BADINDEX, aim_valueAt(&info_, index, 8, &value)) << index;
    EXPECT_EQ(&values_[0], value);
  }
  ASSERT_EQ(0, aim_valueAt(&info_, 3, 8, &value));
  EXPECT_EQ(&values_[2], value);
  ASSERT_EQ(0, aim_valueAt(&info_, 1, 4, &value));
  EXPECT_EQ(30.0, value->vals.real);
  const char* name = nullptr;
  ASSERT_EQ(0, aim_valueName(&info_, 3, 8, &name));
  EXPECT_STREQ("Beta", name);
  EXPECT_EQ(ORVANT_BADINDEX, aim_valueAt(&info_, 1, 9, &value));
}

TEST_F(AimUtil, GeometryIsNewWhenItsSerialIsAtLeastTheInstances)
{
  // Equal serials count as new. The rows with the top bit set need an unsigned comparison: read as
  // signed, 0x8000000000000000 would be negative and rank below 5, and both results would swap.
  const struct { uint64_t problem, instance; int status; } cases[] = {
      {5, 5, 0}, {6, 5, 0}, {4, 5, ORVANT_OLDGEOM},
      {UINT64_C(0x8000000000000000), 5, 0}, {5, UINT64_C(0x8000000000000000), ORVANT_OLDGEOM}};
  for (const auto& c : cases)
  {
    problem_->geomSerial = c.problem;
    instance_.serial = c.instance;
    EXPECT_EQ(c.status, aim_geometryChanged(&info_)) << c.problem << " " << c.instance;
  }
}

TEST_F(AimUtil, OneTessellationPerBodyUntilTheBodyHandleClearsIt)
{
  kvo first = tessellate(1);
  ASSERT_EQ(0, aim_setTess(&info_, first));
  EXPECT_EQ(first, bodies_[3]);
  // The refused tessellation still belongs to the test, which hands it over again once the place
  // is free.
  kvo second = tessellate(1);
  EXPECT_EQ(ORVANT_HASTESS, aim_setTess(&info_, second));
  EXPECT_EQ(first, bodies_[3]);
  // Passing the body instead of a tessellation empties its place and deletes what was there. The
  // check on first then relies on the kernel leaving the object's header readable, marked
  // KV_EMPTY.
  ASSERT_EQ(0, aim_setTess(&info_, bodies_[1]));
  EXPECT_EQ(nullptr, bodies_[3]);
  EXPECT_EQ(KV_EMPTY, first->oclass); // deleted
  ASSERT_EQ(0, aim_setTess(&info_, second));
  EXPECT_EQ(second, bodies_[3]);
  EXPECT_EQ(0, aim_setTess(&info_, bodies_[0])); // nothing stored: nothing to delete
}

TEST_F(AimUtil, TessellationHandOverFailures)
{
  EXPECT_EQ(ORVANT_NULLHANDLE, aim_setTess(&info_, nullptr));
  // The class is that of a body and only the magic number is off by one, so the refusal comes from
  // the magic number.
  kvObject notKernel{};
  notKernel.magicnumber = KV_MAGIC + 1;
  notKernel.oclass = KV_BODY;
  EXPECT_EQ(ORVANT_NOTKERNEL, aim_setTess(&info_, &notKernel));
  // This tessellation is begun but has no faces or edges filled in. It is refused and not stored,
  // so the test deletes it.
  kvo open = nullptr;
  ASSERT_EQ(0, KV_initTessBody(bodies_[0], &open));
  EXPECT_EQ(ORVANT_NOTESS, aim_setTess(&info_, open));
  EXPECT_EQ(nullptr, bodies_[2]);
  KV_deleteObject(open);

  const double box[6] = {9, 9, 9, 1, 1, 1};
  // A valid body of the same context that the instance doesn't list, so neither its tessellation
  // nor the body itself finds a match.
  kvo stranger = nullptr;
  ASSERT_EQ(0, KV_makeSolidBody(context_, KV_BOX, box, &stranger));
  const double params[3] = {0.5, 0.1, 30.0};
  kvo strangerTess = nullptr;
  ASSERT_EQ(0, KV_makeTessBody(stranger, params, &strangerTess));
  testing::internal::CaptureStdout();
  EXPECT_EQ(ORVANT_NOTFOUND, aim_setTess(&info_, strangerTess));
  EXPECT_EQ(ORVANT_NOTFOUND, aim_setTess(&info_, stranger));
  // With a count of 0 even bodies_[0] isn't found, though it is still in the array: the search is
  // bounded by nBody.
  instance_.nBody = 0;
  EXPECT_EQ(ORVANT_NOTFOUND, aim_setTess(&info_, bodies_[0]));
  EXPECT_EQ(" Orvant Info: Tessellation Body not in list! (aim_setTess)\n"
            " Orvant Info: Matching Body not in list! (aim_setTess)\n"
            " Orvant Info: Matching Body not in list! (aim_setTess)\n",
            testing::internal::GetCapturedStdout());
  instance_.nBody = 2;
  EXPECT_EQ(nullptr, bodies_[2]);
  EXPECT_EQ(nullptr, bodies_[3]);
}

TEST_F(AimUtil, SensitivitiesOfAModelWithoutDesignParameters)
{
  int npts = -1;
  double* dxyz = nullptr;
  // The hand-made model has no parameter called "span", and the failed call must leave the
  // selected parameter at 0.
  EXPECT_EQ(ORVANT_NOTFOUND, aim_setSensitivity(&info_, "span", 1, 1));
  EXPECT_EQ(0, info_.sensPmtr);
  EXPECT_EQ(ORVANT_NOTFOUND, aim_bodySensitivity(&info_, "span", 1, 1, 1, &npts, &dxyz));
  EXPECT_EQ(ORVANT_NOTFOUND, aim_getSensitivity(&info_, 1, KV_FACE, 1, &npts, &dxyz)); // no tessellation
  EXPECT_EQ(ORVANT_BADINDEX, aim_getSensitivity(&info_, 3, KV_FACE, 1, &npts, &dxyz));

  // Stored directly at nBody + 0, without aim_setTess; TearDown deletes it from there.
  bodies_[2] = tessellate(0);
  int nFacePts = 0, ntri = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
  // The kernel's own point count for face 2 is the reference for the number of points the
  // sensitivity call returns.
  ASSERT_EQ(0, KV_getTessFace(bodies_[2], 2, &nFacePts, &xyz, &uv, &ptype, &pindex, &ntri, &tris, &tric));
  ASSERT_EQ(0, aim_getSensitivity(&info_, 1, KV_FACE, 2, &npts, &dxyz));
  EXPECT_EQ(nFacePts, npts);
  // Three components per point, all zero since no parameter is selected. The caller owns the array
  // and releases it with KV_free.
  for (int i = 0; i < 3 * npts; i++) EXPECT_EQ(0.0, dxyz[i]);
  KV_free(dxyz);
  // A box has eight nodes, so 8 is the last valid index and 9 the first bad one; a node gives a
  // single point.
  ASSERT_EQ(0, aim_getSensitivity(&info_, 1, KV_NODE, 8, &npts, &dxyz));
  EXPECT_EQ(1, npts);
  KV_free(dxyz);
  EXPECT_EQ(LATHOR_BADINDEX, aim_getSensitivity(&info_, 1, KV_NODE, 9, &npts, &dxyz));
  // dxyz still held the address freed above, so null here shows that the failing call resets it.
  EXPECT_EQ(nullptr, dxyz);
  problem_->modeller = nullptr;
  EXPECT_EQ(LATHOR_NULLMODEL, aim_setSensitivity(&info_, "span", 1, 1));
}

TEST_F(AimUtil, UnitsConvertInTheProblemsUnitSystem)
{
  double out = -1.0;
  EXPECT_EQ(ORVANT_NOUNITS, aim_convert(&info_, "m", 1.0, "ft", &out)); // no unit system
  // Without this, udunits would print its own messages for the units below that can't be parsed or
  // converted.
  ut_set_error_message_handler(ut_ignore);
  ut_system* system = ut_read_xml(nullptr);
  ASSERT_NE(nullptr, system);
  problem_->unitSystem = system;
  ASSERT_EQ(0, aim_convert(&info_, "m", 0.3048, "ft", &out));
  EXPECT_NEAR(1.0, out, 1e-12);
  // This conversion has an offset as well as a scale, 100 + 273.15 = 373.15; a plain factor would
  // return 100.
  ASSERT_EQ(0, aim_convert(&info_, "degC", 100.0, "K", &out));
  EXPECT_NEAR(373.15, out, 1e-9);
  // Reset so that the check after the loop shows that no failing conversion wrote a result.
  out = -1.0;
  // Units of different dimensions and unknown names give ORVANT_BADUNITS, while a missing name
  // gives the same status as a missing unit system.
  const struct { const char *in, *out; int status; } bad[] = {
      {"m", "kg", ORVANT_BADUNITS}, {"furlongz", "m", ORVANT_BADUNITS},
      {nullptr, "m", ORVANT_NOUNITS}, {"m", nullptr, ORVANT_NOUNITS}};
  for (const auto& b : bad)
    EXPECT_EQ(b.status, aim_convert(&info_, b.in, 1.0, b.out, &out));
  EXPECT_EQ(-1.0, out);
  orvantModuleInfo badInfo = info_;
  badInfo.magicnumber = 0;
  EXPECT_EQ(ORVANT_BADMAGIC, aim_convert(&badInfo, "m", 1.0, "ft", &out));
  EXPECT_EQ(ORVANT_NULLINFO, aim_convert(nullptr, "m", 1.0, "ft", &out));
  ut_free_system(system);
}

} // namespace
