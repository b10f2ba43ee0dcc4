// The three probe programs, linked with the mesh kit's stand-in, run against the versions
// it reports by default: each accepts its library quietly, whatever AFLR and AFLR4 say.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace
{

TEST(AflrProbePrograms, EachAcceptsTheKitsDefaultVersion)
{
  for (const std::string program : {PROGRAMS_AFLR2_PROBE, PROGRAMS_AFLR3_PROBE, PROGRAMS_AFLR4_PROBE})
  {
    const std::string command = "AFLR=/opt/kit AFLR4=/opt/kit4 '" + program + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string output;
    char chunk[1024];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;)
      output.append(chunk, n);
    const int wait = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(wait)) << program;
    EXPECT_EQ(0, WEXITSTATUS(wait)) << program;
    EXPECT_EQ("", output) << program;
  }
}

} // namespace
