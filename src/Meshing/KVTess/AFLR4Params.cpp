// The AFLR4 surface mesher's options: the kit structure that gives their defaults and
// ranges, the set built on first use, and the check of an option dictionary.
#include "Meshing/KVTess/AFLR4Params.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <aflr/aflr.h>

#include "Python/PyDict_impl.h"

namespace VARN
{

namespace
{
// Turns a nonzero kit status into one printed line and an exception. The flush gets the line out
// before the exception leaves, and the routine's name tells which step failed.
void kitStep(const char* routine, INT_ status)
{
  if (status == 0)
    return;
  std::printf("%s status = %d\n", routine, (int)status);
  std::fflush(stdout);
  VARN_ASSERT(false);
}
} // namespace

AFLR4Defaults::AFLR4Defaults()
{
  const INT_ status = ug_malloc_param(&AFLR4_Param_Struct_Ptr_);
  // Allocation is checked here and not by kitStep because a null structure is a failure too, even
  // with status 0.
  if (status != 0 || AFLR4_Param_Struct_Ptr_ == nullptr)
  {
    std::printf("ug_malloc_param status = %d\n", (int)status);
    std::fflush(stdout);
    VARN_ASSERT(false);
  }
  // The structure is released by the destructor only once construction succeeds.
  std::unique_ptr<UG_Param_Struct, void (*)(UG_Param_Struct*)> guard(AFLR4_Param_Struct_Ptr_, ug_free_param);
  // If one of these steps raises, the destructor does not run for the half-built object; the guard
  // frees the structure instead.
  kitStep("ug_initialize_param", ug_initialize_param(AFLR4_Param_Struct_Ptr_));
  kitStep("ug_initialize_aflr_param", ug_initialize_aflr_param(4, AFLR4_Param_Struct_Ptr_));
  kitStep("aflr4_initialize_param", aflr4_initialize_param(AFLR4_Param_Struct_Ptr_));
  // From here the destructor owns the structure, so the guard must let go or it would be freed
  // twice.
  guard.release();
}

AFLR4Defaults::~AFLR4Defaults() { ug_free_param(AFLR4_Param_Struct_Ptr_); }

// The unnamed int argument only selects this overload, and its value is ignored. For "min_ncell"
// the entries read are "min_ncell@def", "min_ncell@min" and "min_ncell@max".
ParameterNumeric<int> AFLR4Defaults::get_ug_defaults(const std::string& key, int, const std::string& help) const
{
  const std::string def = key + "@def", min = key + "@min", max = key + "@max";
  INT_ idef = 0, imin = 0, imax = 0;
  // These lookups report success with 1, while the set-up steps use 0, so kitStep cannot check
  // them.
  VARN_ASSERT(1 == ug_get_int_param ((char*)def.c_str(), &idef, AFLR4_Param_Struct_Ptr_));
  VARN_ASSERT(1 == ug_get_int_param ((char*)min.c_str(), &imin, AFLR4_Param_Struct_Ptr_));
  VARN_ASSERT(1 == ug_get_int_param ((char*)max.c_str(), &imax, AFLR4_Param_Struct_Ptr_));
  return ParameterNumeric<int>(key, idef, imin, imax, help);
}

// Chosen by passing double(). It works like the int overload but reads through the kit's double
// lookup, so the key must name a real-valued parameter.
ParameterNumeric<double> AFLR4Defaults::get_ug_defaults(const std::string& key, double,
                                                        const std::string& help) const
{
  const std::string def = key + "@def", min = key + "@min", max = key + "@max";
  double ddef = 0, dmin = 0, dmax = 0;
  VARN_ASSERT(1 == ug_get_double_param ((char*)def.c_str(), &ddef, AFLR4_Param_Struct_Ptr_));
  VARN_ASSERT(1 == ug_get_double_param ((char*)min.c_str(), &dmin, AFLR4_Param_Struct_Ptr_));
  VARN_ASSERT(1 == ug_get_double_param ((char*)max.c_str(), &dmax, AFLR4_Param_Struct_Ptr_));
  return ParameterNumeric<double>(key, ddef, dmin, dmax, help);
}

// Ten descriptors take their default and range from the kit; ff_nseg, ref_len and mdf have theirs
// written here. ref_len has no default, which makes it an option the user must supply.
AFLR4Params::AFLR4Params(const AFLR4Defaults& kit)
  : ff_nseg("ff_nseg", 5, 1, NoLimit, "Number of edges or segments on the longest farfield bounding box side."),
    min_ncell(kit.get_ug_defaults("min_ncell", int(), "Minimum number of cells between two components/bodies.")),
    msfe_all(kit.get_ug_defaults("msfe_all", int(), "Global edge mesh spacing scale factor flag.")),
    Number_of_Prox_Checks(
      kit.get_ug_defaults("Number_of_Prox_Checks", int(), "Number of proximity check iterations.")),
    abs_min_scale(kit.get_ug_defaults("abs_min_scale", double(),
                                      "Relative scale of absolute minimum spacing to reference length.")),
    BL_thickness(kit.get_ug_defaults("BL_thickness", double(), "Boundary layer thickness for proximity checking.")),
    curv_factor(kit.get_ug_defaults("curv_factor", double(), "Curvature factor.")),
    length_ratio(kit.get_ug_defaults("length_ratio", double(), "Curvature length ratio threshold.")),
    max_scale(kit.get_ug_defaults("max_scale", double(), "Relative scale of maximum spacing to reference length.")),
    min_scale(kit.get_ug_defaults("min_scale", double(), "Relative scale of minimum spacing to reference length.")),
    ref_len("ref_len", NoDefault, 0.0, NoLimit, "Reference length for components/bodies in grid units."),
    cdfr(kit.get_ug_defaults("cdfr", double(), "Maximum geometric growth rate.")),
    mdf("mdf", 2, 1, 2,
        "Distribution function flag.\n"
        "If mdf = 1 then interpolate the node distribution function for new nodes from the containing element.\n"
        "If mdf = 2 then use geometric growth from the boundaries to determine the distribution function for new "
        "nodes.")
{
}

const AFLR4Params& AFLR4Params::params()
{
  // The temporary AFLR4Defaults lives until the set is built and then frees its kit structure, so
  // the structure is not held for the life of the program. If building raises, the static stays
  // uninitialised and the next call starts again.
  static const AFLR4Params set{AFLR4Defaults()};
  return set;
}

void AFLR4Params::checkInputs(PyDict d)
{
  const AFLR4Params& p = params();
  // Collects what each check returns, so that the final step knows the accepted keys. A new option
  // has to join one of the groups below, or its key is rejected as unknown.
  std::vector<const ParameterBase*> allParams;
  for (const ParameterNumeric<int>* param : {&p.ff_nseg, &p.min_ncell, &p.msfe_all, &p.Number_of_Prox_Checks})
    allParams.push_back(d.checkInputs(*param));
  // The groups are split by type because a braced list needs one element type; pointers avoid
  // copying the descriptors.
  for (const ParameterNumeric<double>* param : {&p.abs_min_scale, &p.BL_thickness, &p.curv_factor, &p.length_ratio,
                                                &p.max_scale, &p.min_scale, &p.ref_len, &p.cdfr})
    allParams.push_back(d.checkInputs(*param));
  allParams.push_back(d.checkInputs(p.mdf));
  // Runs last, so a bad value of a known option is reported before an unknown key.
  d.checkUnknownInputs(allParams);
}

} // namespace VARN
