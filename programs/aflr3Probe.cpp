// aflr3Probe: tells by its exit status whether the AFLR3 library of the mesh kit it is
// linked with is at least the version it needs (0) or is older or malformed (1).
#include <cstdio>

#include "aflr/aflr.h"
#include "aflrProbe.h"

int main()
{
  return programs::aflrProbe(programs::aflrProbeKind(programs::AflrLibrary::Aflr3),
                             aflr3_version, stdout);
}
