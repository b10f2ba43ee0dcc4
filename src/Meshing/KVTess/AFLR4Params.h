// AFLR4Params: the options of the AFLR4 surface mesher, thirteen numeric descriptors whose
// defaults and ranges mostly come from the AFLR kit itself, and AFLR4Defaults, the
// short-lived owner of a kit parameter structure that reads the kit's "@def", "@min" and
// "@max" entries of a parameter.
//
// Contract:
// - AFLR4Params::params() builds the set on its first call, reading the kit then (not
//   when the program or module is loaded, so a failing kit never stops a load); later
//   calls return the same set, read-only from then on. When the kit fails, the call
//   raises and the next call tries again. Not safe to call for the first time from two
//   threads at once (the kit keeps process state).
// - AFLR4Defaults' constructor makes and initialises a kit structure; a failing step
//   prints "<routine> status = <status>" to standard output and raises AssertionException
//   "false". get_ug_defaults reads the three entries of a key; a missing entry raises
//   AssertionException naming the lookup.
// - checkInputs validates a copy of the AFLR4 option dictionary: each descriptor's value
//   (type and range), "ref_len" required, and no other key (the dictionary exceptions).
#ifndef VARN_MESHING_KVTESS_AFLR4PARAMS_H
#define VARN_MESHING_KVTESS_AFLR4PARAMS_H

#include <string>

#include "Python/Parameter.h"
#include "Python/PyDict.h"

struct UG_Param_Struct;

namespace VARN
{

class AFLR4Defaults
{
public:
  AFLR4Defaults();
  AFLR4Defaults(const AFLR4Defaults&) = delete;
  AFLR4Defaults& operator=(const AFLR4Defaults&) = delete;
  ~AFLR4Defaults();

  // The kit's default, minimum and maximum of key, as a descriptor with that help text.
  ParameterNumeric<int> get_ug_defaults(const std::string& key, int, const std::string& help) const;
  ParameterNumeric<double> get_ug_defaults(const std::string& key, double, const std::string& help) const;

private:
  UG_Param_Struct* AFLR4_Param_Struct_Ptr_ = nullptr;
};

struct AFLR4Params
{
  explicit AFLR4Params(const AFLR4Defaults& kit);

  const ParameterNumeric<int> ff_nseg;
  const ParameterNumeric<int> min_ncell;
  const ParameterNumeric<int> msfe_all;
  const ParameterNumeric<int> Number_of_Prox_Checks;
  const ParameterNumeric<double> abs_min_scale;
  const ParameterNumeric<double> BL_thickness;
  const ParameterNumeric<double> curv_factor;
  const ParameterNumeric<double> length_ratio;
  const ParameterNumeric<double> max_scale;
  const ParameterNumeric<double> min_scale;
  const ParameterNumeric<double> ref_len;
  const ParameterNumeric<double> cdfr;
  const ParameterNumeric<int> mdf;

  static const AFLR4Params& params();
  static void checkInputs(PyDict d);
};

} // namespace VARN

#endif // VARN_MESHING_KVTESS_AFLR4PARAMS_H
