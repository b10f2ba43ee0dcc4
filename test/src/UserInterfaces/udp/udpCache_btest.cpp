// The plug-in glue on a test table with one argument of each type: value storage and
// rounding, frozen copies, the statuses and messages of bad requests, cleaning, reset,
// the mesh outputs, the error text, and builds that throw or cannot be cached. Bodies are
// stand-in handles: the cache only compares them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "UserInterfaces/udp/udpCache.h"
#include "tools/VARNException.h"

using namespace VARN;
using namespace VARN::udp;

// The kernel's allocator as seen by the glue of this test program, with failures on
// demand: the next growth, or the allocation that many calls from now.
namespace
{
// Once set, every growth fails until the flag is cleared, so a test has to switch it off itself or
// leave that to TearDown.
bool failGrowth = false;
// A negative value means that no failure is planned. With 3, the next three calls of KV_alloc
// succeed and count down to 0, the fourth returns null and leaves -1, so later calls succeed
// again.
int allocationsToFailure = -1;
} // namespace

extern "C" void* KV_reall(void* ptr, size_t nbytes)
{
  if (failGrowth)
    return nullptr;
  // realloc with size 0 may free the block and return null, which would look like a failed growth;
  // asking for one byte avoids that.
  return std::realloc(ptr, nbytes == 0 ? 1 : nbytes);
}

extern "C" void* KV_alloc(size_t nbytes)
{
  if (allocationsToFailure >= 0 && allocationsToFailure-- == 0)
    return nullptr;
  return std::malloc(nbytes == 0 ? 1 : nbytes);
}

namespace
{

// The enumerators index record(n).arg and the four tables below, so a new argument must take the
// same position in all of them. Extra is the one named "slot" there.
enum Arg { Count, Scale, Label, Angle, Nout, Rout, Extra };

const char* const argNames[] = {"count", "scale", "label", "angle", "nout", "rout", "slot"};
constexpr int argTypes[] = {IntInput, RealInput, StringInput, RealDotInput, IntOutput, RealOutput, Slot};
constexpr int argIdefs[] = {7, 0, 0, 0, 0, 0, 0};
constexpr double argDdefs[] = {0, 1.5, 0, 0.25, 0, 0, 0};
static_assert(knownArgTypes(argTypes), "every argument type is one of -2 to 4");

// What the next build does.
enum class Work { Build, ThrowStandard, ThrowOther, ThrowAssertion };
Work work = Work::Build;
// Bodies are told apart by address alone. execute takes stand[numUdp()] once the build is counted,
// so builds use stand[1] upward, while stand[0] and stand[7] serve as bodies that no build made.
kvObject stand[8];

// The arguments are cached first because that gives the build its record and raises numUdp(),
// which both the output value and the body handle use. If caching fails, its status is handed back
// before either is touched.
int execute(kvo, kvo* body, int*, char**)
{
  const int status = cacheArguments();
  if (status != 0)
    return status;
  // The current value of an output: the number of builds so far.
  *static_cast<int*>(record(0).arg[Nout].val) = numUdp();
  // The throws come after caching, so a build that fails here has already been counted;
  // NoExceptionLeavesExecute relies on that.
  switch (work)
  {
  case Work::ThrowStandard:
    throw std::runtime_error("no wake today");
  case Work::ThrowOther:
    throw 42;
  case Work::ThrowAssertion:
    VARN_ASSERT(numUdp() < 0);
  default:
    break;
  }
  *body = &stand[numUdp()];
  return 0;
}

} // namespace

const Plugin VARN::udp::plugin = {7, argNames, argTypes, argIdefs, argDdefs, 2, &execute};

namespace
{

// The cache is shared by the whole program, so it is reset before and after a test, which can then
// number its builds from 1.
class UdpCache : public ::testing::Test
{
protected:
  void SetUp() override
  {
    work = Work::Build;
    ASSERT_EQ(udpReset(1), 0);
    int n = 0;
    const char* const* names = nullptr;
    const int *types = nullptr, *idefs = nullptr;
    const double* ddefs = nullptr;
    ASSERT_EQ(udpInitialize(&n, &names, &types, &idefs, &ddefs), 0);
    ASSERT_EQ(n, 7);
    ASSERT_EQ(names, argNames);
  }
  // The allocator switches are put back before the reset, so a test that stopped early at an
  // ASSERT does not carry its failures into the reset or the next test.
  void TearDown() override
  {
    failGrowth = false;
    allocationsToFailure = -1;
    udpReset(1);
  }

  static kvo build()
  {
    kvo body = nullptr;
    int nMesh = -1;
    char* text = nullptr;
    EXPECT_EQ(udpExecute(nullptr, &body, &nMesh, &text), 0);
    EXPECT_EQ(nMesh, 0);
    EXPECT_EQ(text, nullptr);
    return body;
  }
  // Record 0 holds the current values that udpSet changes; record n holds the copies frozen for
  // build n.
  static const udpArg& arg(int rec, Arg a) { return record(rec).arg[a]; }
  static std::vector<int> ints(int rec, Arg a)
  {
    const int* v = static_cast<const int*>(arg(rec, a).val);
    return std::vector<int>(v, v + arg(rec, a).size);
  }
  static std::string text(int rec) { return static_cast<const char*>(arg(rec, Label).val); }
};

TEST_F(UdpCache, IntegersRoundHalfAwayFromZero)
{
  const std::vector<double> values = {-2.5, -0.4, 0.5, 2.49};
  // -2.5 goes to -3 and 0.5 to 1, while -0.4 and 2.49 go to the nearer 0 and 2. The capitals show
  // that the case of a name is ignored.
  EXPECT_EQ(udpSet("COUNT", values.data(), 4), 0);
  EXPECT_EQ(ints(0, Count), (std::vector<int>{-3, 0, 1, 2}));

  // Values that no int holds are refused and change nothing.
  for (double bad : {std::nan(""), 3.0e9, -2147483649.0})
  {
    // The valid 1 in front shows that the whole array is checked before anything is stored;
    // otherwise it would replace the -3. The value -2147483649 lies one below the smallest 32-bit
    // int.
    const double given[2] = {1, bad};
    EXPECT_EQ(udpSet("count", given, 2), -5) << bad;
    EXPECT_EQ(ints(0, Count), (std::vector<int>{-3, 0, 1, 2})) << bad;
  }
}

TEST_F(UdpCache, StringsKeepTheirNulAndEveryBuildItsOwnCopy)
{
  EXPECT_EQ(udpSet("label", "abc", 3), 0);
  EXPECT_EQ(arg(0, Label).size, 3);
  EXPECT_EQ(std::memcmp(arg(0, Label).val, "abc", 4), 0);
  build();
  EXPECT_EQ(udpSet("label", "xy", 2), 0);
  build();
  EXPECT_NE(arg(1, Label).val, arg(0, Label).val);
  EXPECT_EQ(text(1), "abc");
  EXPECT_EQ(text(2), "xy");
  EXPECT_EQ(arg(2, Label).size, 2);

  // A count beyond the text: only the text is read.
  const char shortText[3] = {'p', 'q', '\0'};
  EXPECT_EQ(udpSet("label", shortText, 9), 0);
  EXPECT_EQ(text(0), "pq");
  EXPECT_EQ(arg(0, Label).size, 2);
}

TEST_F(UdpCache, BadRequestsGiveTheirStatuses)
{
  const double one = 1;
  // A name may have up to 255 characters: the longer one is refused with -6 before any look-up,
  // while the one of 255 is looked up and gives -5 as unknown.
  const std::string longest(255, 'a'), tooLong(256, 'a');
  struct Case { const char* name; const void* values; int count; int status; };
  const Case cases[] = {
    {nullptr, &one, 1, -6}, {"", &one, 1, -6}, {tooLong.c_str(), &one, 1, -6},
    {"count", nullptr, 1, -2}, {"count", &one, -1, -5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(udpSet(c.name, c.values, c.count), c.status) << (c.name ? c.name : "null");
  EXPECT_EQ(ints(0, Count), std::vector<int>{7});

  const std::string inputs = " count scale label angle\n";
  for (const char* name : {"Nope", "nout", "slot", longest.c_str()})
  {
    testing::internal::CaptureStdout();
    EXPECT_EQ(udpSet(name, &one, 1), -5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(" udpSet: Parameter \"") + name + "\" not known.  should be one of:" + inputs);
  }

  // Nothing built yet: every look-up by body fails, before the name is looked at.
  int value = 0, imax = 0;
  double* mesh = nullptr;
  EXPECT_EQ(udpGet(&stand[0], "nope", &value), -18);
  EXPECT_EQ(udpVel(&stand[0], "angle", &one, 1), -18);
  EXPECT_EQ(udpClean(&stand[0]), -18);
  EXPECT_EQ(udpMesh(&stand[0], 0, &imax, &imax, &imax, &mesh), -18);
  EXPECT_EQ(udpSensitivity(&stand[0], 0, 0, 0, nullptr, nullptr), -18);

  const kvo body = build();
  const double dots[2] = {1, 2};
  testing::internal::CaptureStdout();
  EXPECT_EQ(udpVel(body, "angle", dots, 2), -16);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "size of value and dot do not agree\n");
  EXPECT_EQ(udpVel(body, "angle", dots, 1), 0);
  EXPECT_EQ(arg(1, Angle).dot[0], 1);

  // Parameters without derivatives take only negligible ones; unknown names, none.
  const double small[2] = {1e-6, -1e-6}, large[2] = {0, 2e-6};
  // The count is not compared with the size here: scale has one value, yet two derivatives pass.
  // Both signs of 1e-6 are accepted and 2e-6 is not.
  EXPECT_EQ(udpVel(body, "scale", small, 2), 0);
  EXPECT_EQ(udpVel(body, "scale", large, 2), -5);
  EXPECT_EQ(udpVel(body, "nope", small, 2), -5);
  EXPECT_EQ(udpSensitivity(body, 0, 0, 0, nullptr, nullptr), -17);

  testing::internal::CaptureStdout();
  EXPECT_EQ(udpGet(body, "count", &value), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " udpGet: Parameter \"count\" not known.  should be one of: nout rout\n");
}

TEST_F(UdpCache, OutputsAreReadFromTheCurrentValues)
{
  const kvo first = build();
  build();
  int n = 0;
  // The first build wrote 1 and the second 2. The body only has to be a known one; the value
  // itself comes from record 0.
  EXPECT_EQ(udpGet(first, "NOUT", &n), 0);
  EXPECT_EQ(n, 2);
}

TEST_F(UdpCache, CleaningTrimsReleasedRecordsFromTheEnd)
{
  const double three = 3;
  ASSERT_EQ(udpSet("count", &three, 1), 0);
  const kvo only = build();
  EXPECT_EQ(udpClean(only), 0);
  EXPECT_EQ(numUdp(), 0);
  EXPECT_EQ(ints(0, Count), std::vector<int>{3});
  EXPECT_EQ(udpClean(only), -18);

  // Records keep their index while a later one is in use, so releasing a and b leaves the count at
  // 3. Once c, the last, is released, trimming runs back over all three.
  const kvo a = build(), b = build(), c = build();
  EXPECT_EQ(udpClean(a), 0);
  EXPECT_EQ(numUdp(), 3);
  EXPECT_EQ(udpClean(b), 0);
  EXPECT_EQ(numUdp(), 3);
  EXPECT_EQ(udpClean(c), 0);
  EXPECT_EQ(numUdp(), 0);
}

TEST_F(UdpCache, FlagZeroResetAfterFiveValues)
{
  const double five[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(udpSet("scale", five, 5), 0);
  ASSERT_EQ(udpSet("angle", five, 5), 0);
  ASSERT_EQ(udpSet("label", "wing", 4), 0);
  const kvo body = build();
  ASSERT_EQ(udpVel(body, "angle", five, 5), 0);

  EXPECT_EQ(udpReset(0), 0);
  EXPECT_EQ(arg(0, Scale).size, 1);
  EXPECT_EQ(static_cast<const double*>(arg(0, Scale).val)[0], 1.5);
  EXPECT_EQ(arg(0, Angle).size, 1);
  EXPECT_EQ(static_cast<const double*>(arg(0, Angle).val)[0], 0.25);
  EXPECT_EQ(arg(0, Angle).dot[0], 0);
  EXPECT_EQ(arg(0, Label).size, 0);
  EXPECT_EQ(text(0), "");
  // The build keeps its values; only its derivatives are zeroed.
  EXPECT_EQ(arg(1, Angle).size, 5);
  for (int k = 0; k < 5; ++k)
  {
    EXPECT_EQ(static_cast<const double*>(arg(1, Angle).val)[k], k + 1);
    EXPECT_EQ(arg(1, Angle).dot[k], 0);
  }
  // The next build copies the reset string within its buffer.
  build();
  EXPECT_EQ(text(2), "");
}

TEST_F(UdpCache, MeshOutputsAndErrorText)
{
  const kvo body = build();
  for (kvo asked : {body, &stand[7]})
  {
    int imax = 5, jmax = 5, kmax = 5;
    double dummy = 0;
    double* mesh = &dummy;
    EXPECT_EQ(udpMesh(asked, 1, &imax, &jmax, &kmax, &mesh), asked == body ? 0 : -18);
    EXPECT_EQ(imax + jmax + kmax, 0);
    EXPECT_EQ(mesh, nullptr);
  }
  char* text = udpErrorStr(-21);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Kelvane status = -21");
  KV_free(text);
}

TEST_F(UdpCache, NoExceptionLeavesExecute)
{
  struct Case { Work work; const char* text; };
  const Case cases[] = {{Work::ThrowStandard, "no wake today"}, {Work::ThrowOther, ""},
                        {Work::ThrowAssertion, ""}};
  int n = 0;
  for (const Case& c : cases)
  {
    work = c.work;
    // The outputs start with values other than the expected ones, so the checks below show that
    // the failure path really writes them.
    kvo body = &stand[7];
    int nMesh = 3;
    char* text = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(udpExecute(nullptr, &body, &nMesh, &text), -1);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("numUdp() < 0") != std::string::npos, c.work == Work::ThrowAssertion);
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(nMesh, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
    KV_free(text);
    // The failed build keeps its record, with no body.
    EXPECT_EQ(numUdp(), ++n);
    EXPECT_EQ(record(n).ebody, nullptr);
  }
}

TEST_F(UdpCache, ACacheThatCannotGrowIsKept)
{
  const kvo first = build();
  failGrowth = true;
  kvo body = nullptr;
  int nMesh = 0;
  char* text = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(udpExecute(nullptr, &body, &nMesh, &text), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " udpExecute: problem caching arguments\n");
  EXPECT_EQ(numUdp(), 1);
  EXPECT_EQ(record(1).ebody, first);
  failGrowth = false;

  // A value copy that fails leaves a counted record without a body, trimmed later.
  allocationsToFailure = 3;
  testing::internal::CaptureStdout();
  // Growth works again, and the fourth allocation fails while the arguments are being copied,
  // after the new record has been counted.
  EXPECT_EQ(udpExecute(nullptr, &body, &nMesh, &text), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " udpExecute: problem caching arguments\n");
  allocationsToFailure = -1;
  EXPECT_EQ(numUdp(), 2);
  EXPECT_EQ(record(2).ebody, nullptr);
  // The first build is record 1 and record 2 has no body, so this release leaves nothing in use
  // and both records are trimmed.
  EXPECT_EQ(udpClean(first), 0);
  EXPECT_EQ(numUdp(), 0);
}

} // namespace
