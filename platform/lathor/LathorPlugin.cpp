// The host side of a modeller plug-in: loading, entry-point resolution and the calls.
#include "lathor/LathorPlugin.h"

#include <algorithm>
#include <mutex>
#include <set>

#include <dlfcn.h>

namespace lathor
{

namespace
{

// One call at a time, across every plug-in of the process; and the libraries loaded.
std::mutex& hostLock()
{
  // A function-local static is built on first use and only once even with several threads, so a
  // Plugin constructed during static initialization finds the mutex ready.
  static std::mutex lock;
  return lock;
}

// Handles as dlopen gave them, read and changed only while hostLock() is held.
std::set<void*>& loaded()
{
  static std::set<void*> libraries;
  return libraries;
}

// The pointer type is deduced from the member, so the header's declaration is the signature used
// for the call and must match the function in the library; dlsym gives an address without a type.
template<class Function>
void bind(Function& function, void* address)
{
  function = reinterpret_cast<Function>(address);
}

} // namespace

// Name "box" with directory "/opt/udp" gives "/opt/udp/libbox.so"; without a directory it gives
// "libbox.so", and having no slash is what makes dlopen search the library path.
Plugin::Plugin(const std::string& name, const std::string& directory)
  : path_((directory.empty() ? std::string() : directory + "/") + "lib" + name + ".so")
{
  std::lock_guard<std::mutex> lock(hostLock());
  // RTLD_NOW makes an unresolved function fail here instead of in a later call; RTLD_LOCAL keeps
  // the udp names, the same in each plug-in, from serving libraries loaded afterwards.
  library_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr)
  {
    const char* why = dlerror();
    throw HostError("cannot load plug-in " + path_ + ": " + (why != nullptr ? why : "unknown reason"));
  }
  // dlopen returns the same handle for a library that is already open and counts one more
  // reference. The dlclose below gives back just that reference, so the first Plugin keeps its
  // library.
  if (!loaded().insert(library_).second)
  {
    dlclose(library_);
    throw HostError("plug-in " + path_ + " is loaded already");
  }
  // The destructor does not run when a constructor throws, so the handler has to undo the
  // registration and the load itself.
  try
  {
    bind(initialize_, resolve("udpInitialize"));
    bind(numBodys_, resolve("udpNumBodys"));
    bind(reset_, resolve("udpReset"));
    bind(set_, resolve("udpSet"));
    bind(get_, resolve("udpGet"));
    bind(vel_, resolve("udpVel"));
    bind(clean_, resolve("udpClean"));
    bind(execute_, resolve("udpExecute"));
    bind(mesh_, resolve("udpMesh"));
    bind(sensitivity_, resolve("udpSensitivity"));
    bind(errorStr_, symbol("udpErrorStr"));

    int n = 0;
    const char* const* names = nullptr;
    const int* types = nullptr;
    const int* idefs = nullptr;
    const double* ddefs = nullptr;
    const int status = initialize_(&n, &names, &types, &idefs, &ddefs);
    if (status != 0)
      throw HostError("udpInitialize of " + path_ + " failed: " + std::to_string(status));
    // The names are copied into strings, so the table does not point into the library's memory.
    for (int i = 0; i < n; ++i)
      arguments_.push_back(Argument{names[i], types[i], idefs[i], ddefs[i]});
  }
  catch (...)
  {
    loaded().erase(library_);
    dlclose(library_);
    throw;
  }
}

Plugin::~Plugin()
{
  // The order matters: reset_ is code inside the library and must run before dlclose.
  std::lock_guard<std::mutex> lock(hostLock());
  reset_(1);
  for (kvo body : bodies_)
    KV_deleteObject(body);
  loaded().erase(library_);
  dlclose(library_);
}

void* Plugin::symbol(const char* name) const
{
  // Takes no lock, because the constructor gets here through resolve() with the non-recursive
  // mutex already held.
  return dlsym(library_, name);
}

void* Plugin::resolve(const char* name) const
{
  void* address = symbol(name);
  if (address == nullptr)
    throw HostError(std::string("plug-in ") + path_ + " has no entry point " + name);
  return address;
}

int Plugin::numBodys() const
{
  std::lock_guard<std::mutex> lock(hostLock());
  return numBodys_();
}

int Plugin::initialize()
{
  std::lock_guard<std::mutex> lock(hostLock());
  int n = 0;
  const char* const* names = nullptr;
  const int* types = nullptr;
  const int* idefs = nullptr;
  const double* ddefs = nullptr;
  // The table is dropped here; arguments() keeps what construction read.
  return initialize_(&n, &names, &types, &idefs, &ddefs);
}

int Plugin::reset(int flag)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return reset_(flag);
}

int Plugin::set(const char* name, const void* values, int count)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return set_(name, values, count);
}

int Plugin::set(const std::string& name, const std::vector<double>& values)
{
  // No lock here: the overload called takes it, and locking twice would deadlock.
  return set(name.c_str(), values.data(), static_cast<int>(values.size()));
}

int Plugin::set(const std::string& name, const std::string& text)
{
  return set(name.c_str(), text.c_str(), static_cast<int>(text.size()));
}

int Plugin::get(kvo body, const char* name, void* value)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return get_(body, name, value);
}

int Plugin::vel(kvo body, const char* name, const double* dots, int count)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return vel_(body, name, dots, count);
}

int Plugin::clean(kvo body)
{
  std::lock_guard<std::mutex> lock(hostLock());
  // The plug-in sees the body while it still exists. On a nonzero status the body stays in
  // bodies_, for another clean() or the destructor; a body not listed there is never deleted here.
  const int status = clean_(body);
  const auto owned = std::find(bodies_.begin(), bodies_.end(), body);
  if (status == 0 && owned != bodies_.end())
  {
    bodies_.erase(owned);
    KV_deleteObject(body);
  }
  return status;
}

int Plugin::mesh(kvo body, int iMesh, int* imax, int* jmax, int* kmax, double** mesh)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return mesh_(body, iMesh, imax, jmax, kmax, mesh);
}

int Plugin::sensitivity(kvo body)
{
  std::lock_guard<std::mutex> lock(hostLock());
  return sensitivity_(body, 0, 0, 0, nullptr, nullptr);
}

Build Plugin::execute(kvo context, const std::vector<kvo>& inputs)
{
  std::lock_guard<std::mutex> lock(hostLock());
  kvo input = context;
  kvo model = nullptr;
  // Calls the pointer directly, since numBodys() would lock again.
  if (numBodys_() > 0)
  {
    if (inputs.empty())
      throw HostError("the function " + path_ + " needs its input bodies");
    const int status = KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, static_cast<int>(inputs.size()),
                                       inputs.data(), nullptr, &model);
    if (status < 0)
      throw HostError("the model of the input bodies cannot be made: kernel status " + std::to_string(status));
    input = model;
  }
  else if (!inputs.empty())
    throw HostError("the primitive " + path_ + " takes no input bodies");

  Build build;
  char* text = nullptr;
  build.status = execute_(input, &build.body, &build.nMesh, &text);
  if (text != nullptr)
  {
    build.hasText = true;
    build.text = text;
    KV_free(text);
  }
  // The model is the input of execute_, so it goes only after that call, whether the build
  // succeeded or not.
  if (model != nullptr)
    KV_deleteObject(model);
  if (build.status == 0 && build.body != nullptr)
    bodies_.push_back(build.body);
  return build;
}

std::string Plugin::errorStr(int status)
{
  std::lock_guard<std::mutex> lock(hostLock());
  if (errorStr_ == nullptr)
    throw HostError("plug-in " + path_ + " has no udpErrorStr");
  char* text = errorStr_(status);
  // A null text and an empty one look the same to the caller.
  if (text == nullptr)
    return std::string();
  std::string copy(text);
  KV_free(text);
  return copy;
}

} // namespace lathor
