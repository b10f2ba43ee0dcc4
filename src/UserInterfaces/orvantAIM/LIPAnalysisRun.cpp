// The analysis run of the potential-flow module, aimPreAnalysis: the instance's slot,
// into the analysis directory and back around the run, and the instance's solver, which
// the run needs; every failure becomes a status.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "orvant/orvantRecords.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"

namespace VARN
{
namespace
{

// Steps of the run inside the analysis directory: 0 or a status.
int runInDirectory(int inst)
{
  try
  {
    if (lipSolvers[static_cast<size_t>(inst)] == nullptr)
    {
      std::printf(" varnLIPAIM/aimPreAnalysis: No solver for instance %d!\n", inst);
      return ORVANT_EXCEPTION;
    }
    return 0;
  }
  catch (const std::exception& e)
  {
    std::printf("%s", e.what());
  }
  catch (...)
  {
    std::printf(" varnLIPAIM/aimPreAnalysis: unknown exception caught!\n");
  }
  return ORVANT_EXCEPTION;
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimPreAnalysis(int inst, void*, const char* path, orvantValue*,
                              orvantErrs** errs)
{
  try
  {
    if (errs != nullptr) *errs = nullptr;
    if (!lipHasSlot(inst)) return ORVANT_BADINDEX;
    char saved[260];
    if (getcwd(saved, sizeof saved) == nullptr)
    {
      std::printf(" varnLIPAIM/aimPreAnalysis: Failed to retrieve the current directory!\n");
      return ORVANT_DIRERROR;
    }
    if (path == nullptr || chdir(path) != 0)
    {
      std::printf(" varnLIPAIM/aimPreAnalysis: Cannot chdir to %s!\n", path != nullptr ? path : "(null)");
      return ORVANT_DIRERROR;
    }
    const int status = runInDirectory(inst);
    std::fflush(stdout);
    if (chdir(saved) != 0) return ORVANT_DIRERROR;
    return status;
  }
  catch (...)
  {
    return ORVANT_EXCEPTION;
  }
}
