// Tests of malformed model files, each made from a committed seed: foreign files on which
// OpenCASCADE's readers fault, loop or take memory without end (read in a child process that
// is stopped at the time or the memory limit), foreign files read only in part (refused),
// STEP and IGES files with numbers far beyond any model's scale (refused before the read),
// layer files whose sizes claim gigabytes (refused without taking the memory), and
// layer files with records or codes the layer refuses or non-finite reals in their geometry.  Also: the loads leave the process's
// signal handlers as they were, and loads in several threads at once keep to all of this.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KVFileSeeds.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"

namespace
{

using kvtest::addressSanitizer;

// The seed with the first occurrence of from replaced by to (empty when from is missing).
std::string edited(const std::string& seed, const std::string& from, const std::string& to)
{
  size_t at = seed.find(from);
  if (at == std::string::npos) return std::string();
  return seed.substr(0, at) + to + seed.substr(at + from.size());
}

// The seed with the number after the first occurrence of prefix replaced by value.
std::string withNumber(const std::string& seed, const std::string& prefix, const std::string& value)
{
  size_t at = seed.find(prefix);
  if (at == std::string::npos) return std::string();
  at += prefix.size();
  size_t end = seed.find_first_not_of("-0123456789", at);
  return seed.substr(0, at) + value + seed.substr(end);
}

class KVFilesMalformed : public kvtest::ContextTest
{
protected:
  // Loads bytes written to a file of the extension; a success must give a model, a failure
  // none.
  int loadBytes(const std::string& ext, const std::string& bytes, const std::string& what)
  {
    std::string path = kvtest::writeTemp("malformed" + ext, bytes);
    kvo m = nullptr;
    int status = KV_loadModel(context, 0, path.c_str(), &m);
    std::remove(path.c_str());
    if (status == KV_SUCCESS)
    {
      EXPECT_NE(nullptr, m) << what;
      KV_deleteObject(m);
    }
    else
      EXPECT_EQ(nullptr, m) << what;
    return status;
  }
};

// ---- foreign files on which the readers fault or loop -------------------------------------

// Before the child process, each of these ended the test process with a segmentation fault
// (the last one in the making of the bodies, after OpenCASCADE had read the file).
TEST_F(KVFilesMalformed, ForeignFilesThatCrashedTheReaderGiveAStatus)
{
  std::string step = kvtest::readBytes(kvtest::seedPath("seed.step"));
  std::string iges = kvtest::readBytes(kvtest::seedPath("seed.igs"));
  size_t line = step.find("= LINE('',#");
  ASSERT_NE(std::string::npos, line);
  size_t point = line + std::strlen("= LINE('',");
  std::string missingPoint = step.substr(0, point) + "$" + step.substr(step.find(',', point));
  // The first circular arc (entity 100, parameters: depth, centre, start, end) with its
  // centre moved 1e308 along y.
  std::string farArc = edited(iges, "\n100,0.,0.,0.,", "\n100,0.,0.,1e308,");
  struct Case
  {
    const char* what;
    const char* ext;
    std::string bytes;
    bool refused;  // else it may also load what the reader could make of it
  };
  const Case cases[] = {{"a STEP LINE with a missing point", ".step", missingPoint, false},
                        {"an IGES file cut short", ".igs", iges.substr(0, iges.size() * 3 / 4), false},
                        {"an IGES arc 1e308 away", ".igs", farArc, true}};
  for (const Case& c : cases)
  {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    int status = loadBytes(c.ext, c.bytes, c.what);
    EXPECT_TRUE(kvtest::loadRefusal(status) || (!c.refused && status == KV_SUCCESS)) << c.what << ": " << status;
  }
}

// A file of which the reader could read only part: an IGES file cut to 90 % and a STEP
// file with one point taken out each gave one of their two bodies with success.  Now the
// load is refused, and the layer says what the reader did not transfer.
TEST_F(KVFilesMalformed, PartialTransfersAreRefused)
{
  std::string step = kvtest::readBytes(kvtest::seedPath("seed.step"));
  std::string iges = kvtest::readBytes(kvtest::seedPath("seed.igs"));
  const size_t point = step.find("= CARTESIAN_POINT('',(1.,1.,1.));\n");
  ASSERT_NE(std::string::npos, point);
  const size_t start = step.rfind('#', point), end = step.find('\n', point) + 1;
  struct Case
  {
    const char* what;
    const char* ext;
    std::string bytes;
    std::string report;  // what the layer says, before the file's name
  };
  const Case cases[] = {
      {"an IGES file cut to 90 %", ".igs", iges.substr(0, iges.size() * 9 / 10),
       " Kelvane: the IGES reader transferred 1 of the "},
      {"a STEP file without the point (1, 1, 1)", ".step", step.substr(0, start) + step.substr(end),
       " Kelvane: the STEP reader transferred 1 of the 2 roots of "},
  };
  KV_setOutLevel(context, 1);
  for (const Case& c : cases)
  {
    std::string path = kvtest::writeTemp("partial" + std::string(c.ext), c.bytes);
    kvo m = nullptr;
    testing::internal::CaptureStdout();
    const int status = KV_loadModel(context, 0, path.c_str(), &m);
    const std::string out = testing::internal::GetCapturedStdout();
    std::remove(path.c_str());
    EXPECT_EQ(KV_NOLOAD, status) << c.what;
    EXPECT_EQ(nullptr, m) << c.what;
    EXPECT_NE(std::string::npos, out.find(c.report)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(" roots of " + path + ", with failures\n")) << c.what << ": " << out;
  }
}

// STEP and IGES files whose geometry lies far beyond any model's scale are refused before
// their readers see them, saying so: the readers' healing of a sphere centred at 1e300 ran
// for minutes. Numbers inside texts (a STEP name, an IGES string) are not the geometry's.
TEST_F(KVFilesMalformed, ExchangeFilesWithRealsFarBeyondAnyModelAreRefused)
{
  std::string step = kvtest::readBytes(kvtest::seedPath("seed.step"));
  std::string iges = kvtest::readBytes(kvtest::seedPath("seed.igs"));
  const std::string far =
      " Kelvane: the model's geometry holds a real that is not finite or lies far beyond any model's scale\n";
  struct Case
  {
    const char* what;
    const char* ext;
    std::string bytes;
    bool refused;
  };
  const Case cases[] = {
      {"a STEP point at 1e300", ".step",
       edited(step, "#23 = CARTESIAN_POINT('',(0.,0.,0.));", "#23 = CARTESIAN_POINT('',(1e300,0.,0.));"), true},
      {"a STEP point at -1.E+150", ".step",
       edited(step, "#25 = CARTESIAN_POINT('',(0.,0.,1.));", "#25 = CARTESIAN_POINT('',(0.,0.,-1.E+150));"), true},
      {"an IGES arc centred at 1.0D300", ".igs", edited(iges, "\n100,0.,0.,0.,0.5,", "\n100,0.,1.0D300,0.,0.5,"), true},
      {"a STEP product named 1e300", ".step",
       edited(step, "PRODUCT('Open CASCADE STEP translator 7.6 1',", "PRODUCT('1e300 1E+999',"), false},
      {"the STEP seed", ".step", step, false},
      {"the IGES seed", ".igs", iges, false},
  };
  KV_setOutLevel(context, 1);
  for (const Case& c : cases)
  {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    std::string path = kvtest::writeTemp(std::string("far") + c.ext, c.bytes);
    kvo m = nullptr;
    testing::internal::CaptureStdout();
    const int status = KV_loadModel(context, 0, path.c_str(), &m);
    const std::string out = testing::internal::GetCapturedStdout();
    std::remove(path.c_str());
    if (c.refused)
    {
      EXPECT_EQ(KV_NOLOAD, status) << c.what;
      EXPECT_EQ(0u, out.find(far)) << c.what << ": " << out;
    }
    else
    {
      EXPECT_EQ(KV_SUCCESS, status) << c.what << ": " << out;
      EXPECT_EQ(std::string::npos, out.find(far)) << c.what;
    }
    if (m) KV_deleteObject(m);
  }
}

// A BREP file cut short after an edge's tag is refused at the first value the reader
// cannot read, long before the time limit of the call (the reader used to loop on the
// stream that had failed until the limit stopped it).
TEST_F(KVFilesMalformed, ABrepFileCutShortIsRefusedAtOnceNotAtTheTimeLimit)
{
  std::string brep = kvtest::readBytes(kvtest::seedPath("seed.brep"));
  std::string path = kvtest::writeTemp("looping.brep", brep.substr(0, brep.find("\nEd\n") + 4));
  kvtest::ReadTimeLimit limit("30");
  KV_setOutLevel(context, 1);
  kvo m = nullptr;
  testing::internal::CaptureStdout();
  const int status = KV_loadModel(context, 0, path.c_str(), &m);
  const std::string out = testing::internal::GetCapturedStdout();
  std::remove(path.c_str());
  EXPECT_EQ(KV_NOLOAD, status);
  EXPECT_EQ(nullptr, m);
  // Not " Kelvane: the BREP reader was stopped at its time limit of 30 s on ...".
  EXPECT_EQ(" Kelvane: cannot read BREP file " + path + "\n", out);
}

// A reader that takes memory without end (a B-spline of 30 million poles, 720 MB) is
// stopped at the memory limit, with the memory status.
TEST_F(KVFilesMalformed, AReaderPastItsMemoryLimitIsStoppedWithTheMemoryStatus)
{
#ifndef __linux__
  GTEST_SKIP() << "the child's memory is watched where the system reports it (Linux)";
#endif
  std::string brep = kvtest::readBytes(kvtest::seedPath("seed.brep"));
  const size_t curves = brep.find("Curves 15\n");
  ASSERT_NE(std::string::npos, curves);
  std::string path = kvtest::writeTemp("greedy.brep", brep.substr(0, curves) + "Curves 1\n7 0 0  1 30000000 2\n");
  kvtest::ReadMemoryLimit memory("64");
  KV_setOutLevel(context, 1);
  kvo m = nullptr;
  testing::internal::CaptureStdout();
  const int status = KV_loadModel(context, 0, path.c_str(), &m);
  const std::string out = testing::internal::GetCapturedStdout();
  std::remove(path.c_str());
  EXPECT_EQ(KV_MALLOC, status);
  EXPECT_EQ(nullptr, m);
  EXPECT_EQ(" Kelvane: the BREP reader was stopped at its memory limit of 64 MiB on " + path + "\n", out);
}

// Before the time limit, the last two of these never returned.
TEST_F(KVFilesMalformed, ForeignReaderThatLoopsIsStopped)
{
  std::string brep = kvtest::readBytes(kvtest::seedPath("seed.brep"));
  size_t edge = brep.find("\nEd\n");
  ASSERT_NE(std::string::npos, edge);
  size_t curve = brep.find("\n2  ", edge) + 4;  // an edge's curve on a surface: surface index
  std::string notANumber = brep.substr(0, curve) + "nan" + brep.substr(brep.find(' ', curve));
  struct Case
  {
    const char* what;
    std::string bytes;
    bool stopped;  // the reader runs to the limit
  };
  const Case cases[] = {{"the shape tag Ed changed to Ef", edited(brep, "\nEd\n", "\nEf\n"), false},
                        {"a file cut short after an edge's tag", brep.substr(0, edge + 4), true},
                        {"nan for the surface of an edge's curve", notANumber, true}};
  kvtest::ReadTimeLimit limit("1");
  for (const Case& c : cases)
  {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    const int forks = kvtest::forksSoFar();
    int status = loadBytes(".brep", c.bytes, c.what);
    const int reads = kvtest::forksSoFar() - forks;
    // A reader stopped at the limit is not tried again (the limit holds for the whole
    // read): the file is refused after one child.
    if (c.stopped)
    {
      EXPECT_EQ(KV_NOLOAD, status) << c.what;
      EXPECT_EQ(1, reads) << c.what;
    }
    else
      EXPECT_TRUE(status == KV_SUCCESS || kvtest::loadRefusal(status)) << c.what << ": " << status;
    EXPECT_LE(reads, 2) << c.what;
  }
}

// ---- the layer's own format: sizes beyond the file -----------------------------------------

struct BoundedLoad
{
  int status = 1000;    // a value no load gives, kept when the child reports nothing
  long grewKB = -1;     // growth of the child's peak resident memory
};

long peakResidentKB()
{
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// Holds this process's address space to what it uses now plus extra bytes.  Not under the
// address sanitizer, which reserves terabytes of address space up front.
void limitAddressSpace(unsigned long long extra)
{
  if (addressSanitizer) return;
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  if (!(statm >> pages)) return;
  rlimit lim{};
  getrlimit(RLIMIT_AS, &lim);
  rlim_t cap = static_cast<rlim_t>(pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + extra);
  if (lim.rlim_cur == RLIM_INFINITY || cap < lim.rlim_cur)
  {
    lim.rlim_cur = cap;
    setrlimit(RLIMIT_AS, &lim);
  }
}

// Loads a file in a child process held to 1 GB more address space than it starts with.
BoundedLoad loadInBoundedChild(kvo context, const std::string& path)
{
  BoundedLoad result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    limitAddressSpace(1ull << 30);
    long before = peakResidentKB();
    kvo m = nullptr;
    long out[2] = {KV_loadModel(context, 0, path.c_str(), &m), 0};
    out[1] = peakResidentKB() - before;
    ssize_t sent = write(fds[1], out, sizeof(out));
    _exit(sent == static_cast<ssize_t>(sizeof(out)) ? 0 : 1);
  }
  close(fds[1]);
  long in[2];
  size_t got = 0;
  while (pid > 0 && got < sizeof(in))
  {
    ssize_t n = read(fds[0], reinterpret_cast<char*>(in) + got, sizeof(in) - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  if (got == sizeof(in))
  {
    result.status = static_cast<int>(in[0]);
    result.grewKB = in[1];
  }
  return result;
}

// Before the bounds, each of these took gigabytes (KV_MALLOC under the address limit).
TEST_F(KVFilesMalformed, NativeSizesBeyondTheFileAreRefusedWithoutTheMemory)
{
  std::string seed = kvtest::readBytes(kvtest::seedPath("seed.kvm"));
  ASSERT_LT(seed.size(), 8000u);
  struct Case
  {
    const char* what;
    const char* prefix;  // the number after it is replaced
    const char* value;
  };
  const Case cases[] = {
      {"body count", "bodies ", "2000000000"},
      {"attribute count", "attributes ", "1000000000"},
      {"name length", "0 26 0 3 2 ", "8000000000"},
      {"negative name length", "0 26 0 3 2 ", "-5"},
      {"string length", "0 26 0 3 ", "2000000000"},
      {"integer count", "2 21 1 1 ", "2000000000"},
      {"real count", "2 20 1 2 ", "1000000000"},
      {"B-rep size", "\nbrep ", "16000000000"},
  };
  for (const Case& c : cases)
  {
    std::string bytes = withNumber(seed, c.prefix, c.value);
    ASSERT_FALSE(bytes.empty()) << c.what;
    std::string path = kvtest::writeTemp("sizes.kvm", bytes);
    BoundedLoad load = loadInBoundedChild(context, path);
    std::remove(path.c_str());
    EXPECT_EQ(KV_NOLOAD, load.status) << c.what;
    EXPECT_GE(load.grewKB, 0) << c.what;
    EXPECT_LT(load.grewKB, 64 * 1024) << c.what;
  }
}

// ---- the layer's own format: records and codes the layer refuses ---------------------------

// The last bytes of the seed's B-rep: the compound of the bodies ends with its second body
// (orientation byte, shape index, location index: 9 bytes) and '*', then comes the root
// (9 bytes).
constexpr size_t rootOrientationFromEnd = 9;
constexpr size_t lastBodyOrientationFromEnd = 19;

std::string withByte(std::string bytes, size_t fromEnd, char value)
{
  bytes[bytes.size() - fromEnd] = value;
  return bytes;
}

// Position of the orientation byte of the first edge of the first loop in the B-rep's shape
// table: a shape record ends with '*'; a loop's record is its type (5), seven flag bytes
// (0 or 1), then its edges (orientation 0 to 3, shape index, location index).
size_t firstLoopEdgeOrientation(const std::string& bytes)
{
  for (size_t i = bytes.find("TShapes"); i != std::string::npos && i + 10 < bytes.size(); i++)
  {
    if (bytes[i] != '*' || bytes[i + 1] != 5) continue;
    bool flags = true;
    for (size_t k = i + 2; k < i + 9; k++) flags = flags && (bytes[k] == 0 || bytes[k] == 1);
    if (flags && bytes[i + 9] >= 0 && bytes[i + 9] <= 3) return i + 9;
  }
  return std::string::npos;
}

// Before the checks, most of these loaded (the orientation ones reading outside
// OpenCASCADE's tables; the loop's edge one ended the process).
TEST_F(KVFilesMalformed, NativeRecordsAndCodesOutOfRangeAreRefused)
{
  std::string seed = kvtest::readBytes(kvtest::seedPath("seed.kvm"));
  ASSERT_EQ('*', seed[seed.size() - 10]);
  ASSERT_EQ('\0', seed[seed.size() - lastBodyOrientationFromEnd]);
  size_t loopEdge = firstLoopEdgeOrientation(seed);
  ASSERT_NE(std::string::npos, loopEdge);
  struct Case
  {
    const char* what;
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"the seed as it is", seed, KV_SUCCESS},
      {"a coordinate system of 3 reals", edited(seed, "12 9 5 frame\n0 0 0 1 0 0 0 1 0\n", "12 3 5 frame\n0 0 0\n"),
       KV_NOLOAD},
      {"an empty name", edited(seed, "0 26 0 3 2 5 units\n", "0 26 0 3 2 0 \n"), KV_NOLOAD},
      {"a name with a NUL", edited(seed, "5 group", std::string("5 gr\0up", 7)), KV_NOLOAD},
      {"a string with a NUL", edited(seed, "\nWing\n", std::string("\nWi\0g\n", 6)), KV_NOLOAD},
      {"no integers", edited(seed, "2 21 1 1 3 3 ids\n1 -2 3\n", "2 21 1 1 0 3 ids\n\n"), KV_NOLOAD},
      {"no reals", edited(seed, "2 20 1 2 2 1 t\n0.5 -0.001\n", "2 20 1 2 0 1 t\n\n"), KV_NOLOAD},
      {"a pointer attribute", edited(seed, "1 25 0 3 4 5 group", "1 25 0 13 4 5 group"), KV_NOLOAD},
      {"an attribute type out of range", edited(seed, "1 25 0 3 4 5 group", "1 25 0 4 4 5 group"), KV_NOLOAD},
      {"a class out of range", edited(seed, "1 23 1 3 8 6 BCName", "1 19 1 3 8 6 BCName"), KV_NOLOAD},
      {"a face index out of range", edited(seed, "1 23 1 3 8 6 BCName", "1 23 7 3 8 6 BCName"), KV_NOLOAD},
      {"a body index out of range", edited(seed, "1 23 1 3 8 6 BCName", "3 23 1 3 8 6 BCName"), KV_NOLOAD},
      {"a body type out of range", edited(seed, "bodies 2\n9\n", "bodies 2\n10\n"), KV_NOLOAD},
      {"a face body over a solid", edited(seed, "bodies 2\n9\n", "bodies 2\n7\n"), KV_NOLOAD},
      {"the root's orientation out of range", withByte(seed, rootOrientationFromEnd, 7), KV_NOLOAD},
      {"a body's orientation out of range", withByte(seed, lastBodyOrientationFromEnd, 9), KV_NOLOAD},
      {"a loop's edge orientation out of range", withByte(seed, seed.size() - loopEdge, 7), KV_NOLOAD},
  };
  for (const Case& c : cases)
  {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    EXPECT_EQ(c.status, loadBytes(".kvm", c.bytes, c.what)) << c.what;
  }
}

// A box and a cylinder whose coordinates, extents and radius are numbers found nowhere
// else in their B-rep; each place one of them is stored (vertex points, curve and surface
// placements, edge ranges, curves on faces, the radius) set to NaN or an infinity refuses
// the file.  Before the check, every such file loaded, and the export of a model with a NaN
// in its geometry recursed without end.
TEST_F(KVFilesMalformed, NonFiniteRealsInTheGeometryAreRefused)
{
  const double box[6] = {0.3125, 0.4375, 0.5625, 1.0625, 1.1875, 1.3125};
  const double cylinder[7] = {3.15625, 0.0, 0.0, 3.15625, 0.0, 2.5, 0.2734375};
  kvo bodies[2] = {nullptr, nullptr};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, box, &bodies[0]));
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, cylinder, &bodies[1]));
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
  std::string path = kvtest::writeTemp("finite.kvm", "");
  std::remove(path.c_str());
  ASSERT_EQ(KV_SUCCESS, KV_saveModel(model, path.c_str()));
  std::string seed = kvtest::readBytes(path);
  std::remove(path.c_str());
  size_t brep = seed.find("\nbrep ");
  ASSERT_NE(std::string::npos, brep);
  brep = seed.find('\n', brep + 1) + 1;
  ASSERT_EQ(KV_SUCCESS, loadBytes(".kvm", seed, "the model as saved"));

  const double distinct[] = {0.3125, 0.4375, 0.5625, 1.0625 + 0.3125, 1.1875 + 0.4375, 1.3125 + 0.5625,
                             3.15625, 2.5, 0.2734375};
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  int places = 0;
  for (double value : distinct)
  {
    char bytes[sizeof(double)];
    std::memcpy(bytes, &value, sizeof(double));
    int found = 0;
    for (size_t at = seed.find(std::string(bytes, sizeof(bytes)), brep); at != std::string::npos;
         at = seed.find(std::string(bytes, sizeof(bytes)), at + 1))
    {
      found++;
      for (double b : bad)
      {
        std::string mutant = seed;
        std::memcpy(&mutant[at], &b, sizeof(double));
        std::string what = std::to_string(value) + " at byte " + std::to_string(at) + " set to " + std::to_string(b);
        EXPECT_EQ(KV_NOLOAD, loadBytes(".kvm", mutant, what)) << what;
      }
    }
    EXPECT_GT(found, 0) << value;
    places += found;
  }
  EXPECT_GT(places, 20);
}

// Radii far below any model's resolution are refused like reals far beyond its size: a
// torus whose minor radius became 1.4e-275 (one byte of its file changed) loaded, and its
// export ran its projections into singular points for 60 s under the sanitizers. The
// bytes of a cylinder's, a sphere's and a torus's radius are set tiny or 0 wherever they
// stand in the file: the places that are the radius of a surface or of an edge's circle
// (at least one for each) are refused. The model as saved loads (its spheres' degenerated
// edges hold no curve, whose range is not data: a model of a cylinder and a sphere was
// refused after its save).
TEST_F(KVFilesMalformed, RadiiFarBelowAnyModelsResolutionAreRefused)
{
  const double cylinder[7] = {3.15625, 0.0, 0.0, 3.15625, 0.0, 2.5, 0.2734375};
  const double sphere[4] = {-3.0, 0.0, 0.0, 0.796875};
  const double torus[8] = {0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 2.1875, 0.34375};
  kvo bodies[3] = {nullptr, nullptr, nullptr};
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_CYLINDER, cylinder, &bodies[0]));
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, sphere, &bodies[1]));
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_TORUS, torus, &bodies[2]));
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 3, bodies, nullptr, &model));
  std::string path = kvtest::writeTemp("radii.kvm", "");
  std::remove(path.c_str());
  ASSERT_EQ(KV_SUCCESS, KV_saveModel(model, path.c_str()));
  const std::string seed = kvtest::readBytes(path);
  std::remove(path.c_str());
  size_t brep = seed.find("\nbrep ");
  ASSERT_NE(std::string::npos, brep);
  brep = seed.find('\n', brep + 1) + 1;
  ASSERT_EQ(KV_SUCCESS, loadBytes(".kvm", seed, "the model as saved"));

  for (double radius : {0.2734375, 0.796875, 0.34375})
  {
    char bytes[sizeof(double)];
    std::memcpy(bytes, &radius, sizeof(double));
    const std::string pattern(bytes, sizeof(bytes));
    for (double value : {1.4441555006918637e-275, 1e-101, 0.0})
    {
      int refused = 0;
      for (size_t at = seed.find(pattern, brep); at != std::string::npos; at = seed.find(pattern, at + 1))
      {
        std::string mutant = seed;
        std::memcpy(&mutant[at], &value, sizeof(double));
        refused += loadBytes(".kvm", mutant, "a radius changed") == KV_NOLOAD;
      }
      EXPECT_GE(refused, 1) << radius << " set to " << value;
    }
  }
}

// ---- the process around the loads ------------------------------------------------------------

bool sameHandler(const struct sigaction& a, const struct sigaction& b)
{
  if ((a.sa_flags & SA_SIGINFO) != (b.sa_flags & SA_SIGINFO)) return false;
  return (a.sa_flags & SA_SIGINFO) ? a.sa_sigaction == b.sa_sigaction : a.sa_handler == b.sa_handler;
}

const int watchedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGSYS, SIGINT, SIGHUP, SIGQUIT};

std::vector<struct sigaction> currentHandlers()
{
  std::vector<struct sigaction> out;
  for (int s : watchedSignals)
  {
    struct sigaction a{};
    sigaction(s, nullptr, &a);
    out.push_back(a);
  }
  return out;
}

TEST_F(KVFilesMalformed, LoadsLeaveTheSignalHandlersAsTheyWere)
{
  std::vector<struct sigaction> before = currentHandlers();
  for (const char* name : {"seed.kvm", "seed.step", "seed.brep"})
  {
    kvo m = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, kvtest::seedPath(name).c_str(), &m)) << name;
    std::vector<struct sigaction> after = currentHandlers();
    for (size_t i = 0; i < before.size(); i++)
      EXPECT_TRUE(sameHandler(before[i], after[i])) << name << ": signal " << watchedSignals[i];
  }
}

// Threads with a context each load at once: layer files (guarded in this process, the
// guards overlapping) and foreign files (children forked from a process with several
// threads, one of them stopped at the time limit).
TEST_F(KVFilesMalformed, LoadsInSeveralThreadsAtOnce)
{
  std::string brep = kvtest::readBytes(kvtest::seedPath("seed.brep"));
  std::string looping = kvtest::writeTemp("looping.brep", brep.substr(0, brep.find("\nEd\n") + 4));
  struct Job
  {
    std::string path;
    int times;
    int status;
    bool forked;
  };
  const std::vector<Job> jobs = {{kvtest::seedPath("seed.kvm"), 40, KV_SUCCESS, false},
                                 {kvtest::seedPath("seed.kvm"), 40, KV_SUCCESS, false},
                                 {kvtest::seedPath("seed.step"), 8, KV_SUCCESS, true},
                                 {looping, 2, KV_NOLOAD, true}};
  std::vector<struct sigaction> before = currentHandlers();
  kvtest::ReadTimeLimit limit("5");
  std::vector<std::vector<int>> statuses(jobs.size());
  std::vector<std::thread> threads;
  for (size_t j = 0; j < jobs.size(); j++)
    threads.emplace_back([&jobs, &statuses, j] {
      kvo ctx = nullptr;
      if (KV_open(&ctx) != KV_SUCCESS) return;
      KV_setOutLevel(ctx, 0);
      for (int i = 0; i < jobs[j].times; i++)
      {
        kvo m = nullptr;
        statuses[j].push_back(KV_loadModel(ctx, 0, jobs[j].path.c_str(), &m));
        if (m != nullptr) KV_deleteObject(m);
      }
      KV_close(ctx);
    });
  for (std::thread& t : threads) t.join();
  for (size_t j = 0; j < jobs.size(); j++)
  {
    ASSERT_EQ(static_cast<size_t>(jobs[j].times), statuses[j].size()) << jobs[j].path;
    for (int s : statuses[j])
    {
      // The address sanitizer's allocator is not ready for a fork while other threads
      // allocate: such a child can wait for ever on its lock, and is stopped at the limit.
      if (addressSanitizer && jobs[j].forked && s == KV_NOLOAD) continue;
      EXPECT_EQ(jobs[j].status, s) << jobs[j].path;
    }
  }
  std::vector<struct sigaction> after = currentHandlers();
  for (size_t i = 0; i < before.size(); i++) EXPECT_TRUE(sameHandler(before[i], after[i])) << watchedSignals[i];
  std::remove(looping.c_str());
}

}  // namespace
