// The blade plug-in with a build for the host's tests in place of the blade build: it
// freezes the parameters, runs the chord override as the blade input file reader would
// for "ncp" sections of chords 1, 2, ..., and returns a unit box. Two more entry points,
// named like the modeller's so that the plug-in exports them, let the test read the cache.
#include <vector>

#include "UserInterfaces/udp/udpCache.h"
#include "vanex/BladeArguments.h"
#include "vanex/BladeBuild.h"
#include "vanex/SectionOverrides.h"

int vanex::blade_execute(kvo context, kvo* body, int*, char**)
{
  using namespace VARN::udp;
  int status = cacheArguments();
  if (status != 0) return status;
  int sections = *static_cast<const int*>(record(numUdp()).arg[arg_ncp].val);
  std::vector<double> chords(sections > 0 ? sections : 1);
  for (int i = 0; i < sections; i++) chords[i] = i + 1;
  override_chord(&sections, chords.data());
  const double data[6] = {0, 0, 0, 1, 1, 1};
  return KV_makeSolidBody(context, KV_BOX, data, body);
}

extern "C" int udpTestNumUdp() { return VARN::udp::numUdp(); }

extern "C" const VARN::udp::udpRecord* udpTestRecord(int i)
{
  return i >= 0 && i <= VARN::udp::numUdp() ? &VARN::udp::record(i) : nullptr;
}
