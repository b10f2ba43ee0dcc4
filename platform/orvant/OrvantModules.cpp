// Module libraries of the framework stand-in: loading by name at run time, resolving
// the entry points, and unloading when the last problem that uses one closes.
#include "OrvantInternal.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>

namespace orvant
{
namespace
{

// The process-wide table of loaded modules by name. It holds them by unique_ptr, and problems and
// analyses keep plain pointers to them, which stay valid while other modules come and go.
std::map<std::string, std::unique_ptr<ModuleLibrary>>& loadedModules()
{
  static std::map<std::string, std::unique_ptr<ModuleLibrary>> modules;
  return modules;
}

#ifdef VARN_SANITIZED
// Sanitized builds keep unloaded modules mapped, so the leak checker still sees their
// globals and can name their code (cmake/VarnCompiler.cmake).
constexpr int keepMapped = RTLD_NODELETE;
#else
// Adds no flag to dlopen.
constexpr int keepMapped = 0;
#endif

// Module foo is file libfoo.so, tried first in ORVANT_MODULE_DIR, if set and not empty, then along
// the loader's own search path. RTLD_LOCAL keeps the entry points of different modules apart, as
// they all share the same names; RTLD_NOW makes a missing function fail at load, not in mid-call.
void* openLibrary(const std::string& name)
{
  const std::string file = "lib" + name + ".so";
  if (const char* dir = std::getenv("ORVANT_MODULE_DIR"))
  {
    if (*dir != '\0')
      if (void* handle = dlopen((std::string(dir) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL | keepMapped))
        return handle;
  }
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | keepMapped);
}

template <class Fn>
Fn entryPoint(void* handle, const char* symbol, bool required, const std::string& module)
{
  void* address = dlsym(handle, symbol);
  if (address == nullptr && required)
    throw OrvantError(ORVANT_NOLOAD, "module " + module + " has no entry point " + symbol);
  return reinterpret_cast<Fn>(address);
}

void resolve(ModuleLibrary& m)
{
  m.initialize = entryPoint<aimInitializeFn>(m.handle, "aimInitialize", true, m.name);
  m.inputs = entryPoint<aimInputsFn>(m.handle, "aimInputs", true, m.name);
  m.outputs = entryPoint<aimOutputsFn>(m.handle, "aimOutputs", true, m.name);
  m.preAnalysis = entryPoint<aimPreAnalysisFn>(m.handle, "aimPreAnalysis", true, m.name);
  m.calcOutput = entryPoint<aimCalcOutputFn>(m.handle, "aimCalcOutput", true, m.name);
  m.cleanup = entryPoint<aimCleanupFn>(m.handle, "aimCleanup", true, m.name);
  m.postAnalysis = entryPoint<aimPostAnalysisFn>(m.handle, "aimPostAnalysis", false, m.name);
}

} // namespace

ModuleLibrary& acquireModule(const std::string& name)
{
  auto& modules = loadedModules();
  auto found = modules.find(name);
  // No user is counted here; loadAnalysis does that, once per problem.
  if (found != modules.end())
    return *found->second;
  auto module = std::make_unique<ModuleLibrary>();
  module->name = name;
  module->handle = openLibrary(name);
  if (module->handle == nullptr)
    throw OrvantError(ORVANT_NOLOAD, "cannot load module " + name);
  try
  {
    resolve(*module);
  }
  catch (...)
  {
    // A library lacking a required entry point is closed again and never enters the table.
    dlclose(module->handle);
    throw;
  }
  return *modules.emplace(name, std::move(module)).first->second;
}

void releaseModule(ModuleLibrary& module)
{
  if (--module.users > 0)
    return;
  // Cleanup is code inside the library, so it must run before dlclose. The erase comes last
  // because it destroys the record that module refers to.
  module.cleanup();
  dlclose(module.handle);
  loadedModules().erase(module.name);
}

} // namespace orvant
