// The probes' decision on a table of kit versions: exit status and the exact report,
// with and without the environment variable that names the kit.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "aflrProbe.h"

namespace
{

using programs::AflrLibrary;

struct ProbeCase
{
  AflrLibrary library;
  const char* version;
  const char* variable; // set to "/opt/kit" for the case (null: AFLR and AFLR4 unset)
  int status;
  const char* report;
};

const ProbeCase probeCases[] = {
  {AflrLibrary::Aflr3, "16.27.5", nullptr, 0, ""},
  {AflrLibrary::Aflr3, "16.0.0", nullptr, 0, ""},
  {AflrLibrary::Aflr3, "16", nullptr, 0, ""},
  {AflrLibrary::Aflr3, "15.99.99", nullptr, 1,
   "\nerror: AFLR3 version number 15.99.99 is less than 16.0.0\n\n"},
  {AflrLibrary::Aflr3, "15.99.99", "AFLR", 1,
   "\nUsing AFLR: /opt/kit\nerror: AFLR3 version number 15.99.99 is less than 16.0.0\n\n"},
  // Leading digits only; a part without any counts 0; no overflow on a long part.
  {AflrLibrary::Aflr3, "v16.1", nullptr, 1,
   "\nerror: AFLR3 version number v16.1 is less than 16.0.0\n\n"},
  {AflrLibrary::Aflr3, "99999999999999999999.0", nullptr, 0, ""},
  {AflrLibrary::Aflr2, "9.13.2", "AFLR", 1,
   "\nUsing AFLR: /opt/kit\nerror: AFLR2 version number 9.13.2 is less than 9.13.3\n\n"},
  {AflrLibrary::Aflr2, "9.14", nullptr, 0, ""},
  {AflrLibrary::Aflr2, "9.13.3", nullptr, 0, ""},
  // Empty parts between dots are skipped: 9..13.2 is 9.13.2.
  {AflrLibrary::Aflr2, "9..13.2", nullptr, 1,
   "\nerror: AFLR2 version number 9..13.2 is less than 9.13.3\n\n"},
  {AflrLibrary::Aflr4, "9.10.7.1", nullptr, 1,
   "error: AFLR4 version number 9.10.7.1 has more than 3 integers. Please fix aflr4Probe\n"},
  {AflrLibrary::Aflr4, "9.11.0.1", nullptr, 0, ""},
  {AflrLibrary::Aflr4, "9.10.6", "AFLR4", 1,
   "\nUsing AFLR4: /opt/kit\nerror: AFLR4 version number 9.10.6 is less than 9.10.7\n\n"},
  // AFLR4's report names its own variable only.
  {AflrLibrary::Aflr4, "9.10.6", "AFLR", 1,
   "\nerror: AFLR4 version number 9.10.6 is less than 9.10.7\n\n"},
};

// The report of one probe run, read back from a temporary file.
std::string probe(const ProbeCase& c, int& status)
{
  std::FILE* out = std::tmpfile();
  EXPECT_NE(nullptr, out);
  const std::string version = c.version;
  status = programs::aflrProbe(programs::aflrProbeKind(c.library),
                               [&](char* date, char* system, char* versionDate, char* number) {
                                 std::snprintf(date, 41, "Dec 26 2026");
                                 std::snprintf(system, 41, "Linux");
                                 std::snprintf(versionDate, 41, "12/26/26");
                                 std::snprintf(number, 41, "%s", version.c_str());
                               },
                               out);
  std::string report;
  std::rewind(out);
  for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out))
    report += static_cast<char>(ch);
  std::fclose(out);
  return report;
}

TEST(AflrProbe, StatusAndReportPerLibraryAndVersion)
{
  for (const ProbeCase& c : probeCases)
  {
    unsetenv("AFLR");
    unsetenv("AFLR4");
    if (c.variable != nullptr) setenv(c.variable, "/opt/kit", 1);
    int status = -1;
    const std::string report = probe(c, status);
    const std::string which =
      std::string(programs::aflrProbeKind(c.library).library) + " " + c.version;
    EXPECT_EQ(c.status, status) << which;
    EXPECT_EQ(c.report, report) << which;
  }
  unsetenv("AFLR");
  unsetenv("AFLR4");
}

} // namespace
