// The blade plug-in over the modeller glue: its 23 parameters, no input bodies, the blade
// build as its work, and the per-section overrides bound to the record that a build
// freezes.
#include "UserInterfaces/udp/udpCache.h"
#include "vanex/BladeArguments.h"
#include "vanex/BladeBuild.h"
#include "vanex/SectionOverrides.h"

namespace
{

using namespace VARN::udp;

static_assert(knownArgTypes(vanex::blade_arg_types), "every argument type is one of -2 to 4");

// The values of a real parameter in the record of the build in progress.
vanex::FrozenReals frozen_in_cache(int index)
{
  const udpArg& a = record(numUdp()).arg[index];
  return vanex::FrozenReals{a.size, static_cast<const double*>(a.val)};
}

// The callbacks read the cache from the time the plug-in is loaded.
[[maybe_unused]] const vanex::FrozenSource unbound = vanex::bind_frozen_source(&frozen_in_cache);

} // namespace

const Plugin VARN::udp::plugin = {vanex::blade_argument_count, vanex::blade_arg_names, vanex::blade_arg_types,
                                  vanex::blade_arg_idefs,       vanex::blade_arg_ddefs, 0,
                                  &vanex::blade_execute};
