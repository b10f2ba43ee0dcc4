/*
 * The decision of the AFLR version probes (aflr2Probe, aflr3Probe, aflr4Probe): is the
 * library of the mesh kit that a probe is linked with at least the version it needs?
 *
 * Contract:
 *  - aflrProbe asks `version` for the library's version texts (four buffers of at least
 *    41 characters: compile date, compile system, version date, version number) and
 *    compares the version number, split at "." with empty parts skipped and each part
 *    read by its leading digits (0 without any), with the kind's minimum, part by part.
 *  - It returns the exit status of the probe: 0 when the version is at least the
 *    minimum, 1 when it is older or has more than three parts with the first three equal
 *    to the minimum.  Its report goes to `out`; the environment variable of the kind
 *    (read with getenv) is named in the report of a version that is too old.
 *  - No state; the routine is called once, and once more for the text of a report.
 */
#ifndef PROGRAMS_AFLRPROBE_H
#define PROGRAMS_AFLRPROBE_H

#include <array>
#include <cstdio>
#include <functional>

namespace programs
{

// The three libraries of the kit that have a probe.
enum class AflrLibrary
{
  Aflr2,
  Aflr3,
  Aflr4
};

// What a probe needs to know of its library.
struct AflrProbeKind
{
  const char* library;       // "AFLR3": the name in the messages
  const char* program;       // "aflr3Probe": the program the first message names
  std::array<int, 3> minimum; // the oldest version accepted
  const char* environment;   // "AFLR": the variable whose value the "Using" line shows
};

const AflrProbeKind& aflrProbeKind(AflrLibrary library);

// The kit's version routine of one library: fills the four texts it is given.
using AflrVersionRoutine = std::function<void(char* compileDate, char* compileSystem,
                                              char* versionDate, char* versionNumber)>;

// The size of each text buffer handed to the version routine.
constexpr int kAflrVersionTextSize = 128;

int aflrProbe(const AflrProbeKind& kind, const AflrVersionRoutine& version, std::FILE* out);

} // namespace programs

#endif
