// The decision of the AFLR version probes: the version number of a kit library against
// the probe's minimum, and the probe's report.
#include "aflrProbe.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace programs
{
namespace
{

// One row per library: name, program, minimum version, environment variable.
const AflrProbeKind kinds[] = {
  {"AFLR2", "aflr2Probe", {9, 13, 3}, "AFLR"},
  {"AFLR3", "aflr3Probe", {16, 0, 0}, "AFLR"},
  {"AFLR4", "aflr4Probe", {9, 10, 7}, "AFLR4"},
};

std::string versionNumber(const AflrVersionRoutine& version)
{
  char compileDate[kAflrVersionTextSize] = {0};
  char compileSystem[kAflrVersionTextSize] = {0};
  char versionDate[kAflrVersionTextSize] = {0};
  char number[kAflrVersionTextSize] = {0};
  version(compileDate, compileSystem, versionDate, number);
  number[kAflrVersionTextSize - 1] = '\0';
  return number;
}

// The parts between dots, empty ones skipped.
std::vector<std::string> splitAtDots(const std::string& text)
{
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (start <= text.size())
  {
    std::string::size_type dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    if (dot > start) parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  return parts;
}

// The value of a part's leading digits (0 when it has none), held at INT_MAX so that a
// long run of digits cannot overflow.
int leadingValue(const std::string& part)
{
  long long value = 0;
  for (char c : part)
  {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

int tooOld(const AflrProbeKind& kind, const AflrVersionRoutine& version, std::FILE* out)
{
  const std::string number = versionNumber(version);
  std::fprintf(out, "\n");
  if (const char* where = std::getenv(kind.environment))
    std::fprintf(out, "Using %s: %s\n", kind.environment, where);
  std::fprintf(out, "error: %s version number %s is less than %d.%d.%d\n", kind.library,
               number.c_str(), kind.minimum[0], kind.minimum[1], kind.minimum[2]);
  std::fprintf(out, "\n");
  return 1;
}

} // namespace

const AflrProbeKind& aflrProbeKind(AflrLibrary library)
{
  return kinds[static_cast<int>(library)];
}

int aflrProbe(const AflrProbeKind& kind, const AflrVersionRoutine& version, std::FILE* out)
{
  const std::vector<std::string> parts = splitAtDots(versionNumber(version));
  for (size_t i = 0; i < parts.size(); i++)
  {
    if (i == kind.minimum.size())
    {
      std::fprintf(out, "error: %s version number %s has more than 3 integers. Please fix %s\n",
                   kind.library, versionNumber(version).c_str(), kind.program);
      return 1;
    }
    const int value = leadingValue(parts[i]);
    if (value < kind.minimum[i]) return tooOld(kind, version, out);
    if (value > kind.minimum[i]) return 0;
  }
  return 0;
}

} // namespace programs
