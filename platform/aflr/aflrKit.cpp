// The stand-in's utilities: the parameter structure and its tables, the argument vector,
// the 1-based array memory, the program code and routine registration, the version
// routines and the stand-in's failure control.
#include "aflr/aflr.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aflrInternal.h"

// Keeps program parameters by name in one integer table and one real table, which the initialize
// routines fill with defaults and ranges and the get and set routines then read and write.
// Argument vectors grow one string at a time, are checked against a fixed list of names and are
// freed as a whole. The state that outlives a call sits in function-local statics: the requested
// failures, and the registered routines with the program code. A failure stored by
// aflr_standin_fail waits until the named routine next consults failing, which hands out the
// status once and drops it.
struct UG_Param_Struct
{
  // Besides the plain name, a key may end in @def, @min or @max, so a default or a limit is read
  // through the same getters as the value.
  std::map<std::string, INT_> ints;
  std::map<std::string, DOUBLE_> reals;
};

namespace aflr_standin
{

namespace
{
// Holds at most one waiting status for each routine name; a second request for the same name
// replaces the first.
std::map<std::string, INT_>& pendingFailures()
{
  static std::map<std::string, INT_> pending;
  return pending;
}

struct Registry
{
  INT_ progCode = 0;
  std::vector<UG_Prog_Param_Routine> progRoutines;
  std::vector<UG_Param_Routine> routines;
};

// The object is built on first use and shared by the whole process, so registrations and the
// program code last from one caller to the next.
Registry& registry()
{
  static Registry r;
  return r;
}

// Writes four entries for one parameter: "mrecm" with 3, 0, 4 gives mrecm = 3, mrecm@def = 3,
// mrecm@min = 0 and mrecm@max = 4. Running an initialize routine again therefore puts changed
// values back to their defaults.
template<class T>
void addParam(std::map<std::string, T>& table, const std::string& key, T def, T min, T max)
{
  table[key] = def;
  table[key + "@def"] = def;
  table[key + "@min"] = min;
  table[key + "@max"] = max;
}

// The parameter names that name=value arguments may set.
const std::set<std::string>& argumentNames()
{
  static const std::set<std::string> names = {"cdfn", "cdfr", "mmet", "mpp", "mqual", "mbl", "angqbf"};
  return names;
}

// The target must hold 41 characters: strncpy pads a shorter text with zeros up to 40, and the
// terminator goes into entry 40 even when the text was cut.
void copyText(char* to, const char* from)
{
  std::strncpy(to, from, 40);
  to[40] = '\0';
}
} // namespace

INT_ failing(const char* routine)
{
  std::map<std::string, INT_>& pending = pendingFailures();
  const auto found = pending.find(routine);
  if (found == pending.end())
    return 0;
  const INT_ status = found->second;
  // Erasing before the return makes the failure happen once, so a retry of the same routine goes
  // through.
  pending.erase(found);
  return status;
}

} // namespace aflr_standin

using aflr_standin::addParam;
using aflr_standin::failing;

extern "C" {

void aflr_standin_fail(const char* routine, INT_ status)
{
  aflr_standin::pendingFailures()[routine] = status;
}

INT_ ug_malloc_param(UG_Param_Struct** param)
{
  if (const INT_ status = failing("ug_malloc_param"))
  {
    *param = nullptr;
    return status;
  }
  *param = new (std::nothrow) UG_Param_Struct;
  // Returns 1 when the allocation itself fails; the caller owns the structure and gives it back
  // through ug_free_param.
  return *param == nullptr ? 1 : 0;
}

void ug_free_param(UG_Param_Struct* param) { delete param; }

INT_ ug_initialize_param(UG_Param_Struct* param)
{
  // The check comes before the tables are touched, so a requested failure leaves the parameters as
  // they were.
  if (const INT_ status = failing("ug_initialize_param"))
    return status;
  addParam<INT_>(param->ints, "mmsg", 1, 0, 2);
  addParam<INT_>(param->ints, "mrecm", 3, 0, 4);
  return 0;
}

INT_ ug_initialize_aflr_param(INT_ prog, UG_Param_Struct* param)
{
  if (const INT_ status = failing("ug_initialize_aflr_param"))
    return status;
  // Programs 2, 3 and 4 get the same shared parameters; another number returns 1 and adds nothing.
  if (prog < 2 || prog > 4)
    return 1;
  addParam<INT_>(param->ints, "mmet", 0, 0, 1);
  addParam<INT_>(param->ints, "mpp", 1, 1, 3);
  addParam<DOUBLE_>(param->reals, "cdfn", 0.7, 0.0, 1.0);
  return 0;
}

INT_ aflr2_initialize_param(UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr2_initialize_param"))
    return status;
  addParam<INT_>(param->ints, "mqual", 1, 0, 1);
  addParam<DOUBLE_>(param->reals, "angqbf", 20.0, 0.0, 60.0);
  return 0;
}

INT_ aflr3_initialize_param(UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr3_initialize_param"))
    return status;
  addParam<INT_>(param->ints, "mbl", 0, 0, 3);
  addParam<DOUBLE_>(param->reals, "cdfr3", 1.1, 1.0, 3.0);
  return 0;
}

INT_ aflr4_initialize_param(UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr4_initialize_param"))
    return status;
  addParam<INT_>(param->ints, "geom_type", 1, 0, 2);
  addParam<INT_>(param->ints, "ff_nseg", 5, 1, 100000);
  addParam<INT_>(param->ints, "min_ncell", 10, 1, 1000);
  addParam<INT_>(param->ints, "msfe_all", 1, 0, 1);
  addParam<INT_>(param->ints, "Number_of_Prox_Checks", 1, 0, 10);
  addParam<INT_>(param->ints, "mdf", 2, 1, 2);
  addParam<DOUBLE_>(param->reals, "abs_min_scale", 0.01, 0.0, 1.0);
  addParam<DOUBLE_>(param->reals, "BL_thickness", 0.0, 0.0, 1.0e10);
  addParam<DOUBLE_>(param->reals, "curv_factor", 0.4, 0.001, 4.0);
  addParam<DOUBLE_>(param->reals, "length_ratio", 0.25, 0.0, 1.0);
  addParam<DOUBLE_>(param->reals, "max_scale", 0.2, 0.001, 10.0);
  addParam<DOUBLE_>(param->reals, "min_scale", 0.01, 0.0001, 10.0);
  addParam<DOUBLE_>(param->reals, "ref_len", 0.0, 0.0, 1.0e10);
  addParam<DOUBLE_>(param->reals, "cdfr", 1.2, 1.0, 3.0);
  addParam<DOUBLE_>(param->reals, "ff_spacing", 0.0, 0.0, 1.0e10);
  return 0;
}

// Returns 1 when the name is found and 0 when it is not, the reverse of the status routines, and
// leaves value untouched on 0. Integers and reals are separate tables, so a real parameter is not
// found here.
INT_ ug_get_int_param(const char* name, INT_* value, const UG_Param_Struct* param)
{
  const auto found = param->ints.find(name);
  if (found == param->ints.end())
    return 0;
  *value = found->second;
  return 1;
}

INT_ ug_get_double_param(const char* name, DOUBLE_* value, const UG_Param_Struct* param)
{
  const auto found = param->reals.find(name);
  if (found == param->reals.end())
    return 0;
  *value = found->second;
  return 1;
}

// Stores the value as given, adding the name if it is new; the @min and @max entries are neither
// consulted nor changed.
INT_ ug_set_int_param(const char* name, INT_ value, UG_Param_Struct* param)
{
  param->ints[name] = value;
  return 0;
}

INT_ ug_set_double_param(const char* name, DOUBLE_ value, UG_Param_Struct* param)
{
  param->reals[name] = value;
  return 0;
}

INT_ ug_add_new_arg(char*** argv, const char* arg)
{
  if (const INT_ status = failing("ug_add_new_arg"))
    return status;
  // The only word accepted is the request to start a new vector; options are appended by
  // ug_add_flag_arg.
  if (std::strcmp(arg, "allocate_and_initialize_argv") != 0)
    return 1;
  // Two zeroed pointers: the program name and the null that ends the vector, which ug_free_argv
  // relies on to stop.
  char** vector = static_cast<char**>(std::calloc(2, sizeof(char*)));
  if (vector == nullptr)
    return 1;
  vector[0] = strdup("aflr");
  *argv = vector;
  return vector[0] == nullptr ? 1 : 0;
}

// Appends a copy of arg, so the caller keeps its own string. With argc = 1 the vector grows to
// three pointers: the name, the new argument and the closing null.
INT_ ug_add_flag_arg(const char* arg, INT_* argc, char*** argv)
{
  char** grown = static_cast<char**>(std::realloc(*argv, (*argc + 2) * sizeof(char*)));
  if (grown == nullptr)
    return 1;
  *argv = grown;
  grown[*argc] = strdup(arg);
  // The null is written before the copy is tested, so a failed copy still leaves a terminated
  // vector, and argc is raised only on success.
  grown[*argc + 1] = nullptr;
  if (grown[*argc] == nullptr)
    return 1;
  ++*argc;
  return 0;
}

// Starts at 1 to skip the program name. "cdfn=0.7" passes because the text before the equals sign
// is a known name; the value is not parsed here. An unknown name, or a word without an equals sign
// other than the two flags, returns 1.
INT_ ug_check_prog_param(char** argv, INT_ argc, INT_ /*message_flag*/)
{
  if (const INT_ status = failing("ug_check_prog_param"))
    return status;
  for (INT_ i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (arg == "-h" || arg == "-met3")
      continue;
    if (equals == std::string::npos || aflr_standin::argumentNames().count(arg.substr(0, equals)) == 0)
      return 1;
  }
  return 0;
}

void ug_free_argv(char** argv)
{
  if (argv == nullptr)
    return;
  for (char** arg = argv; *arg != nullptr; ++arg)
    std::free(*arg);
  std::free(argv);
}

// A request for zero bytes becomes one byte, so a null result means failure and nothing else. The
// error count is added to, not set, so the caller must start it at 0 and can test it once after
// several calls.
void* ug_malloc(INT_* err, size_t bytes)
{
  void* block = failing("ug_malloc") ? nullptr : std::malloc(bytes > 0 ? bytes : 1);
  if (block == nullptr)
    ++*err;
  return block;
}

// When this returns null for an existing block, that block is still allocated and still belongs to
// the caller.
void* ug_realloc(INT_* err, void* block, size_t bytes)
{
  void* grown = failing("ug_realloc") ? nullptr : std::realloc(block, bytes > 0 ? bytes : 1);
  if (grown == nullptr)
    ++*err;
  return grown;
}

void ug_free(void* block) { std::free(block); }

void ug_set_prog_code(INT_ code) { aflr_standin::registry().progCode = code; }

INT_ ug_get_prog_code(void) { return aflr_standin::registry().progCode; }

// A routine that is already listed is not added again, so registering twice leaves the count
// unchanged.
void ug_register_prog_param_routine(UG_Prog_Param_Routine routine)
{
  std::vector<UG_Prog_Param_Routine>& list = aflr_standin::registry().progRoutines;
  for (UG_Prog_Param_Routine known : list)
    if (known == routine)
      return;
  list.push_back(routine);
}

void ug_register_param_routine(UG_Param_Routine routine)
{
  std::vector<UG_Param_Routine>& list = aflr_standin::registry().routines;
  for (UG_Param_Routine known : list)
    if (known == routine)
      return;
  list.push_back(routine);
}

INT_ ug_registered_routine_count(void)
{
  const aflr_standin::Registry& r = aflr_standin::registry();
  return (INT_)(r.progRoutines.size() + r.routines.size());
}

// Adds one routine to the first list and two to the second, so a fresh registry then counts 3,
// also after a repeated call.
INT_ aflr3_register_standard_routines(void)
{
  ug_register_prog_param_routine(ug_initialize_aflr_param);
  ug_register_param_routine(aflr2_initialize_param);
  ug_register_param_routine(aflr3_initialize_param);
  return 0;
}

void aflr2_version(char* compile_date, char* compile_os, char* version_date, char* version_number)
{
  aflr_standin::copyText(compile_date, __DATE__);
  aflr_standin::copyText(compile_os, "Linux");
  aflr_standin::copyText(version_date, AFLR_STANDIN_VERSION_DATE);
  aflr_standin::copyText(version_number, AFLR_STANDIN_AFLR2_VERSION);
}

void aflr3_version(char* compile_date, char* compile_os, char* version_date, char* version_number)
{
  aflr_standin::copyText(compile_date, __DATE__);
  aflr_standin::copyText(compile_os, "Linux");
  aflr_standin::copyText(version_date, AFLR_STANDIN_VERSION_DATE);
  aflr_standin::copyText(version_number, AFLR_STANDIN_AFLR3_VERSION);
}

void aflr4_version(char* compile_date, char* compile_os, char* version_date, char* version_number)
{
  aflr_standin::copyText(compile_date, __DATE__);
  aflr_standin::copyText(compile_os, "Linux");
  aflr_standin::copyText(version_date, AFLR_STANDIN_VERSION_DATE);
  aflr_standin::copyText(version_number, AFLR_STANDIN_AFLR4_VERSION);
}

} // extern "C"
