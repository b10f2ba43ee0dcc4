// What the tests of malformed model files share: the committed seed files they are made
// from (and the model the seeds were written from), whole-file reads and writes, the
// statuses a load may give, the count of reader children a load forks, the reader time and
// memory limits set for the length of a test, and whether the build is under the address
// sanitizer.
#ifndef TEST_KELVANE_KVFILESEEDS_H
#define TEST_KELVANE_KVFILESEEDS_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <pthread.h>
#include <unistd.h>

#include "kelvane/kelvane.h"
#include "src/tools/ScratchFolder.h"

namespace kvtest
{

// True in a build under the address sanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

inline std::string seedPath(const std::string& name)
{
  return std::string(KV_SEED_DIR) + "/" + name;
}

inline std::string readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes bytes to a fresh file of the program's temporary folder (removed when the program
// ends) and returns its path.
inline std::string writeTemp(const std::string& name, const std::string& bytes)
{
  static const varntest::ScratchFolder folder("kelvane_seeds_btest");
  std::string path = folder.file(name);
  std::remove(path.c_str());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The number of child processes this process has forked since the first call. The layer
// reads STEP, IGES and BREP files in children, one per try: the count tells how many reads
// a load made, and whether one was stopped at the time limit and tried again.
inline int forksSoFar()
{
  static std::atomic<int> forks{0};
  static const int watching = pthread_atfork(nullptr, [] { forks.fetch_add(1); }, nullptr);
  (void)watching;
  return forks.load();
}

// The statuses KV_loadModel gives for a malformed file.
inline bool loadRefusal(int status)
{
  return status == KV_NOLOAD || status == KV_OCSEGFLT;
}

// A unit box and a cylinder with an attribute of every kind the format stores, on the model,
// a body, a face, an edge and a node: the model the seed files were written from.
inline kvo seedModel(kvo context)
{
  const double boxData[6] = {0, 0, 0, 1, 1, 1}, cylinderData[7] = {2, 0, 0, 2, 0, 1, 0.5};
  kvo box = nullptr, cylinder = nullptr, model = nullptr;
  KV_makeSolidBody(context, KV_BOX, boxData, &box);
  KV_makeSolidBody(context, KV_CYLINDER, cylinderData, &cylinder);
  kvo bodies[2] = {box, cylinder};
  KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model);
  const int ints[3] = {1, -2, 3};
  const double reals[2] = {0.5, -1e-3}, frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  KV_attributeAdd(model, "units", KV_ATTRSTRING, 0, nullptr, nullptr, "mm");
  KV_attributeAdd(box, "group", KV_ATTRSTRING, 0, nullptr, nullptr, "Wing");
  KV_attributeAdd(box, "frame", KV_ATTRCSYS, 9, nullptr, frame, nullptr);
  int n = 0;
  kvo* list = nullptr;
  KV_getBodyTopos(box, nullptr, KV_FACE, &n, &list);
  KV_attributeAdd(list[0], "BCName", KV_ATTRSTRING, 0, nullptr, nullptr, "Farfield");
  KV_free(list);
  KV_getBodyTopos(cylinder, nullptr, KV_EDGE, &n, &list);
  KV_attributeAdd(list[0], "ids", KV_ATTRINT, 3, ints, nullptr, nullptr);
  KV_free(list);
  KV_getBodyTopos(cylinder, nullptr, KV_NODE, &n, &list);
  KV_attributeAdd(list[0], "t", KV_ATTRREAL, 2, nullptr, reals, nullptr);
  KV_free(list);
  return model;
}

// Sets an environment variable while it lives, and puts back what it was.
class EnvironmentSetting
{
public:
  EnvironmentSetting(const char* name, const char* value) : name_(name)
  {
    if (const char* was = std::getenv(name))
    {
      saved_ = was;
      had_ = true;
    }
    setenv(name, value, 1);
  }
  ~EnvironmentSetting()
  {
    if (had_)
      setenv(name_.c_str(), saved_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
  std::string name_, saved_;
  bool had_ = false;
};

// Sets the reader time limit (KV_READTIME, seconds) while it lives.
class ReadTimeLimit : public EnvironmentSetting
{
public:
  explicit ReadTimeLimit(const char* seconds) : EnvironmentSetting("KV_READTIME", seconds) {}
};

// Sets the reader memory limit (KV_READMEMORY, MiB) while it lives.
class ReadMemoryLimit : public EnvironmentSetting
{
public:
  explicit ReadMemoryLimit(const char* mebibytes) : EnvironmentSetting("KV_READMEMORY", mebibytes) {}
};

}  // namespace kvtest

#endif
