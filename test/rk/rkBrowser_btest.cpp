// The viewer page in a real browser: rkServeTest serves its scene, headless chromium
// opens the page with ?selftest, and the page's report of the records it decoded must
// come back over the text protocol before the program ends by itself with status 0.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "src/tools/ScratchFolder.h"

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

std::string onPath(const std::string& program)
{
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size())
  {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::string();
}

// True when something accepts connections on 127.0.0.1:port.
bool listening(int port)
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// This process's environment with the variables of set (NAME=value) replaced or added.
std::vector<std::string> environment(const std::vector<std::string>& set)
{
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
  {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& s : set)
      replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
    if (!replaced)
      env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

// Starts a program in dir with its standard output on a pipe (out, or /dev/null when
// out is null) and standard error on /dev/null, in a process group of its own, with the
// environment variables of set (NAME=value) replaced or added.
pid_t start(const std::vector<std::string>& args, const char* dir, int* out,
            const std::vector<std::string>& set = {})
{
  int pipeFds[2] = {-1, -1};
  if (out && pipe(pipeFds) != 0)
    return -1;
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> env = environment(set);
  std::vector<char*> envp;
  for (const std::string& e : env)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0)
  {
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(out ? pipeFds[1] : null, 1);
    dup2(null, 2);
    dup2(null, 0);
    if (dir && chdir(dir) != 0)
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (out)
  {
    close(pipeFds[1]);
    *out = pid > 0 ? pipeFds[0] : -1;
    if (pid <= 0)
      close(pipeFds[0]);
  }
  return pid;
}

// Ends a process group that this test started: SIGTERM to its leader, SIGKILL to the
// group when it is still there after five seconds.
void end(pid_t pid)
{
  if (pid <= 0)
    return;
  kill(pid, SIGTERM);
  const auto until = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(-pid, SIGKILL);
  waitpid(pid, &status, WNOHANG);
}

} // namespace

TEST(RkBrowser, SelftestPageReportsTheSceneAndTheProgramEnds)
{
  const std::string chromium = onPath("chromium");
  if (chromium.empty())
    GTEST_SKIP() << "chromium is not on PATH; scripts/install-deps.sh installs it";
  ASSERT_FALSE(listening(7681)) << "port 7681 is in use; rkServeTest needs it";

  int out = -1;
  const pid_t server = start({RK_SERVE_TEST}, RK_SERVE_DIR, &out);
  ASSERT_GT(server, 0);
  const auto started = Clock::now();
  // The waits guard against a program that hangs, far above what a run takes and below
  // the time limit of the case, so that the case still ends the programs it started.
  while (!listening(7681) && Clock::now() - started < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // Everything the browser writes (its profile, caches, settings, crash reports and
  // temporary files) goes into a folder of the test's own.
  const varntest::ScratchFolder scratch("rkchromium");
  const std::string profile = scratch.path().string();
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--use-gl=angle",
                                   "--use-angle=swiftshader",
                                   "--enable-unsafe-swiftshader",
                                   std::string("--user-data-dir=") + profile};
  if (geteuid() == 0)
    args.push_back("--no-sandbox");
  args.push_back("http://127.0.0.1:7681/?selftest");
  const pid_t browser = start(args, nullptr, nullptr,
                              {"HOME=" + profile, "XDG_CONFIG_HOME=" + profile, "XDG_CACHE_HOME=" + profile,
                               "TMPDIR=" + profile});
  EXPECT_GT(browser, 0);

  // The program's output until it ends.
  std::string output;
  int status = -1;
  bool ended = false;
  const auto deadline = started + std::chrono::seconds(240);
  while (!ended && Clock::now() < deadline)
  {
    pollfd p = {out, POLLIN, 0};
    if (poll(&p, 1, 100) > 0)
    {
      char buffer[4096];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ended = waitpid(server, &status, WNOHANG) == server;
  }
  if (ended)
  {
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<std::size_t>(n));
  }
  end(browser);
  if (!ended)
    end(server);
  close(out);

  ASSERT_TRUE(ended) << "rkServeTest still running after 240 s; it printed:\n" << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_NE(output.find(" RX: selftest view; "
                        "Box#1 triangles 1 stripe 24 vertices 36 indices 24 point indices; "
                        "Box#2 triangles 1 stripe 24 vertices 36 indices 24 line indices; "
                        "Lines lines 1 stripe 24 vertices 48 indices; "
                        "Points points 1 stripe 24 vertices\n"),
            std::string::npos)
    << output;
}
