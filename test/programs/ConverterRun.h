// Runs a build of the converter as a program through the shell, for the tests of the
// converter and of its fuzz campaign: the exit status and everything it printed.
#ifndef TEST_PROGRAMS_CONVERTERRUN_H
#define TEST_PROGRAMS_CONVERTERRUN_H

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace converter_run
{

struct Outcome
{
  int status = -1;  // the exit status, as the shell sees it (-1: it did not exit)
  std::string output;
};

// Runs `converter` with `args` in `folder` as working directory; the output is stdout and
// stderr. `shell` runs before the converter in the same shell (limits, traps).
inline Outcome Run(std::string const& converter, std::filesystem::path const& folder, std::string const& args,
                   std::string const& shell = "")
{
  std::string const command = "cd '" + folder.string() + "' && " + shell + "'" + converter + "' " + args + " 2>&1";
  Outcome r;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return r;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;)
    r.output.append(chunk, n);
  int const wait = pclose(pipe);
  r.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return r;
}

} // namespace converter_run

#endif
