// The blade build (see BladeBuild.h): the working directory and its copies, the case
// name and section count of the blade input file, the generator run, and the solid from
// the section files.
#include "vanex/BladeBuild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "UserInterfaces/udp/udpCache.h"
#include "vanex/BladeArguments.h"
#include "vanex/BladeGeneratorRun.h"
#include "vanex/BladeSolid.h"
#include "vanex/BladeWorkDirectory.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

namespace
{

using VARN::udp::record;

// A missing value counts as an empty string. Record 0 is read before the parameter freeze;
// afterwards the caller passes the record number from numUdp().
std::string text_argument(int rec, BladeArgument a)
{
  const char* v = static_cast<const char*>(record(rec).arg[a].val);
  return v != nullptr ? std::string(v) : std::string();
}

// The format must hold exactly one %s, because the name is always passed; callers with nothing to
// name give an empty string. Returning the status lets a caller print and leave in one statement.
int fail(const char* format, const std::string& name, int status)
{
  std::printf(format, name.c_str());
  std::fflush(stdout);
  return status;
}

// The part of a name after its last directory separator.
std::string base_name(const std::string& name)
{
  const std::size_t at = name.find_last_of("/\\");
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Steps before the working directory is entered: the copies of both input files.
int copy_inputs(const BladeWorkDirectory& dir, const std::string& filename, const std::string& auxname)
{
  // The copy loses its directory part. build_in_directory applies base_name again to find it, so
  // both places must form the name in the same way.
  if (!dir.copy_in(filename, base_name(filename))) return -1;
  // The longer word is tried first because it contains the shorter one:
  // "in/spancontrolinputs.1.dat" would otherwise be copied as "controlinputs.1.dat".
  std::size_t at = auxname.find("spancontrolinputs");
  if (at == std::string::npos) at = auxname.find("controlinputs");
  if (at == std::string::npos || !plain_file_name(auxname.substr(at)))
    return fail(" udpExecute: \"%s\" is not a valid auxname\n", auxname, -1);
  return dir.copy_in(auxname, auxname.substr(at)) ? 0 : -1;
}

// The case name (first word of line 2) and the section count (first integer of line 10).
int read_case(const std::string& name, std::string& casename, int& sections)
{
  std::FILE* in = std::fopen(name.c_str(), "r");
  if (in == nullptr) return fail(" udpExecute: could not open \"%s\"\n", name, -1);
  char line[257];
  bool has_word = false, has_count = false;
  for (int k = 1; k <= 10 && std::fgets(line, sizeof(line), in) != nullptr; k++)
  {
    if (k == 2)
    {
      // A read hands over at most 256 characters, so the longest possible word and its terminator
      // fit here.
      char word[257];
      has_word = std::sscanf(line, "%256s", word) == 1;
      if (has_word) casename = word;
    }
    if (k == 10) has_count = std::sscanf(line, "%d", &sections) == 1;
  }
  // The file is closed before the checks below, so each of their early returns leaves nothing
  // open.
  std::fclose(in);
  if (!has_word) return fail(" udpExecute: no case name on line 2 of \"%s\"\n", name, -1);
  if (!plain_case_name(casename))
    return fail(" udpExecute: the case name \"%s\" is not a plain file name\n", casename, -1);
  if (!has_count) return fail(" udpExecute: no section count on line 10 of \"%s\"\n", name, -1);
  if (sections < 1)
  {
    std::printf(" udpExecute: the section count %d on line 10 of \"%s\" is below 1\n", sections, name.c_str());
    std::fflush(stdout);
    return -1;
  }
  return 0;
}

// The generator run; a stop or any other exception becomes -1 with its message.
int run_generator(const std::string& filename, const std::string& auxname)
{
  std::fflush(stdout);
  try
  {
    // Both mode words are empty, so no mode flag is set and the run goes on past the section loop
    // to the CAD section files.
    run_blade_generator(filename.c_str(), static_cast<int>(filename.size()), auxname.c_str(),
                        static_cast<int>(auxname.size()), "", 0, "", 0);
    std::fflush(stdout);
    return 0;
  }
  catch (const GeneratorStop& stop)
  {
    return fail(" udpExecute: the blade generator stopped: %s\n", stop.message(), -1);
  }
  catch (const std::exception& e)
  {
    return fail(" udpExecute: the blade generator failed: %s\n", e.what(), -1);
  }
  catch (...)
  {
    return fail(" udpExecute: the blade generator failed%s\n", "", -1);
  }
}

// Steps from the parameter freeze on, in the working directory.
int build_in_directory(kvo context, kvo* body)
{
  int status = VARN::udp::cacheArguments();
  if (status < 0) return status;
  const int rec = VARN::udp::numUdp();
  // The current directory is now the working directory, where the input lies under its base name
  // only. The auxiliary name may stay whole, since the generator does not use it.
  const std::string filename = base_name(text_argument(rec, arg_filename));
  const std::string auxname = text_argument(rec, arg_auxname);
  const int ncp = *static_cast<const int*>(record(rec).arg[arg_ncp].val);
  std::string casename;
  int sections = 0;
  status = read_case(filename, casename, sections);
  if (status != 0) return status;
  std::printf("filename=%s\nstrlen(filename)=%d\nauxname=%s\nstrlen(auxname)=%d\n", filename.c_str(),
              static_cast<int>(filename.size()), auxname.c_str(), static_cast<int>(auxname.size()));
  status = run_generator(filename, auxname);
  if (status != 0) return status;
  return build_blade_solid(context, casename, sections, ncp, body);
}

// Copying comes before enter(), while relative argument paths still refer to the caller's
// directory. From enter() on, every outcome has to reach leave().
int execute(kvo context, kvo* body)
{
  BladeWorkDirectory dir;
  if (!dir.open()) return -13;
  int status = copy_inputs(dir, text_argument(0, arg_filename), text_argument(0, arg_auxname));
  if (status != 0) return status;
  if (!dir.enter()) return -13;
  try
  {
    status = build_in_directory(context, body);
  }
  catch (const std::bad_alloc&)
  {
    // This handler must precede the std::exception one, which would also catch a failed allocation
    // and turn -4 into -1.
    status = -4;
  }
  catch (const std::exception& e)
  {
    status = fail(" udpExecute: the blade build failed: %s\n", e.what(), -1);
  }
  catch (...)
  {
    status = fail(" udpExecute: the blade build failed%s\n", "", -1);
  }
  dir.leave();
  return status;
}

} // namespace

int blade_execute(kvo context, kvo* body, int* nMesh, char** text)
{
  *body = nullptr;
  *nMesh = 0;
  *text = nullptr;
  int status = -1;
  try
  {
    status = execute(context, body);
  }
  catch (...)
  {
    // Catches what is thrown outside the inner handlers, such as a failed string allocation while
    // the inputs are copied, so that nothing leaves the plug-in call.
    status = -1;
  }
  // A body set before a later step failed is not handed back.
  if (status != 0) *body = nullptr;
  if (status != 0 && status != -13)
  {
    *text = static_cast<char*>(KV_alloc(25));
    // The longest documented status fits: 17 characters of text, 5 for -9999 and the terminator
    // make 23 of the 25 bytes.
    if (*text != nullptr) std::snprintf(*text, 25, "Kelvane status = %d", status);
  }
  return status;
}

} // namespace vanex
