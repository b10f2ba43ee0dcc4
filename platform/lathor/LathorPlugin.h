// lathor::Plugin: our stand-in of the solid modeller's host side of a plug-in. It loads a
// plug-in library by name, resolves its entry points (udpEntryPoints.h), publishes its
// argument table and drives it as the modeller does: set, build, query, clean.
//
// Contract:
//  - Construction loads "lib<name>.so" (from the directory given, else through the
//    library search path) and calls udpInitialize before anything else; a library that
//    cannot be loaded, a missing entry point, a failed udpInitialize or a library this
//    process has loaded already raise HostError naming it. udpErrorStr is optional.
//  - execute hands a function (udpNumBodys > 0) a new kernel model holding the input
//    bodies, deleted after the call (the bodies stay the caller's), and a primitive the
//    context itself. A body returned with status 0 is the host's: clean() calls udpClean
//    and then deletes it; the rest are deleted with the Plugin. An error text is copied
//    and freed with KV_free.
//  - Destruction resets the plug-in (udpReset 1), deletes the bodies the host owns and
//    unloads the library; it must happen before their kernel context is closed.
//  - One call at a time: every entry-point call of every Plugin takes one process-wide
//    lock. Not copyable.
#ifndef LATHOR_LATHORPLUGIN_H
#define LATHOR_LATHORPLUGIN_H

#include <stdexcept>
#include <string>
#include <vector>

#include "kelvane/kelvane.h"

namespace lathor
{

// A failure of the host: a library or an entry point not found, a call it cannot make.
class HostError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// One row of a plug-in's argument table.
struct Argument
{
  std::string name;
  int type;
  int idef;
  double ddef;
};

// What one udpExecute gave.
struct Build
{
  int status = 0;
  kvo body = nullptr;     // the host's when status is 0
  int nMesh = 0;
  bool hasText = false;   // a text came back (possibly empty)
  std::string text;
};

class Plugin
{
public:
  explicit Plugin(const std::string& name, const std::string& directory = std::string());
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  ~Plugin();

  const std::string& path() const { return path_; }
  const std::vector<Argument>& arguments() const { return arguments_; }
  int numBodys() const;
  bool hasErrorStr() const { return errorStr_ != nullptr; }

  // The entry points, as the modeller calls them.
  int initialize();
  int reset(int flag);
  int set(const char* name, const void* values, int count);
  int set(const std::string& name, const std::vector<double>& values);
  // A text, handed over with its NUL and its length as the count.
  int set(const std::string& name, const std::string& text);
  int get(kvo body, const char* name, void* value);
  int vel(kvo body, const char* name, const double* dots, int count);
  // udpClean; on success the body, when the host owns it, is deleted.
  int clean(kvo body);
  int mesh(kvo body, int iMesh, int* imax, int* jmax, int* kmax, double** mesh);
  int sensitivity(kvo body);
  Build execute(kvo context, const std::vector<kvo>& inputs = std::vector<kvo>());
  // The plug-in's text for a status (HostError when it has no udpErrorStr).
  std::string errorStr(int status);

  // Any other symbol of the library, or null.
  void* symbol(const char* name) const;
  // Bodies built and not cleaned, in build order.
  const std::vector<kvo>& bodies() const { return bodies_; }

private:
  void* resolve(const char* name) const;

  std::string path_;
  void* library_ = nullptr;
  std::vector<Argument> arguments_;
  std::vector<kvo> bodies_;

  char* (*errorStr_)(int) = nullptr;
  int (*initialize_)(int*, const char* const**, const int**, const int**, const double**) = nullptr;
  int (*numBodys_)() = nullptr;
  int (*reset_)(int) = nullptr;
  int (*set_)(const char*, const void*, int) = nullptr;
  int (*get_)(kvo, const char*, void*) = nullptr;
  int (*vel_)(kvo, const char*, const double*, int) = nullptr;
  int (*clean_)(kvo) = nullptr;
  int (*execute_)(kvo, kvo*, int*, char**) = nullptr;
  int (*mesh_)(kvo, int, int*, int*, int*, double**) = nullptr;
  int (*sensitivity_)(kvo, int, int, int, const double*, double*) = nullptr;
};

} // namespace lathor

#endif // LATHOR_LATHORPLUGIN_H
