// The main job's dense-algebra threads: the host analysisHost run on a model and its case
// file as a child process with OPENBLAS_NUM_THREADS=1 (the host's own default) and with a
// thread per core (OpenBLAS's default when nothing is set), the two settings alternating,
// `runs` times each. One line per run: the setting, wall, user and system seconds and
// the peak resident size; then per setting the median of each time; then whether the two
// settings printed the same table of outputs.
//
//   BLASThreads_bench <model.kvm> <case file> [runs]     default: 3 runs of each
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct RunFigures
{
  double wall = 0, user = 0, system = 0, peakMiB = 0;
  std::string outputs;
  bool ok = false;
};

double secondsOf(const timeval& t)
{
  return t.tv_sec + 1e-6 * t.tv_usec;
}

// The host's table of outputs: what follows its "output" heading.
std::string outputTable(const std::string& file)
{
  std::ifstream in(file);
  std::ostringstream table;
  bool inTable = false;
  for (std::string line; std::getline(in, line);)
  {
    if (line.rfind("output ", 0) == 0)
      inTable = true;
    if (inTable)
      table << line << "\n";
  }
  return table.str();
}

// One run of the host with OPENBLAS_NUM_THREADS=threads, its standard output into a file
// of the work directory.
RunFigures runHost(const std::string& model, const std::string& caseFile, const std::string& threads,
                   const std::filesystem::path& work)
{
  RunFigures f;
  const std::string out = (work / "out.txt").string(), directory = (work / "run").string();
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0)
  {
    setenv("OPENBLAS_NUM_THREADS", threads.c_str(), 1);
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
      _exit(127);
    execl(WING_HOST, WING_HOST, "-d", directory.c_str(), model.c_str(), caseFile.c_str(), (char*)nullptr);
    _exit(127);
  }
  if (pid < 0)
    return f;
  int status = 0;
  rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid)
    return f;
  f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  f.user = secondsOf(usage.ru_utime);
  f.system = secondsOf(usage.ru_stime);
  f.peakMiB = usage.ru_maxrss / 1024.0;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  f.outputs = outputTable(out);
  return f;
}

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 3 || argc > 4)
  {
    std::fprintf(stderr, "usage: BLASThreads_bench <model.kvm> <case file> [runs]\n");
    return 1;
  }
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 3;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<std::string> settings = {"1", std::to_string(cores)};

  std::string pattern = (std::filesystem::temp_directory_path() / "BLASThreads_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
  {
    std::fprintf(stderr, "BLASThreads_bench: cannot make a work directory\n");
    return 1;
  }
  const std::filesystem::path work = pattern;

  std::vector<std::vector<RunFigures>> figures(settings.size());
  bool ok = true;
  for (int r = 0; r < runs && ok; r++)
    for (std::size_t s = 0; s < settings.size() && ok; s++)
    {
      const RunFigures f = runHost(argv[1], argv[2], settings[s], work);
      ok = f.ok && !f.outputs.empty();
      std::printf("run %d, %s BLAS thread(s): wall %.2f s, user %.2f s, system %.2f s, peak %.0f MiB%s\n", r + 1,
                  settings[s].c_str(), f.wall, f.user, f.system, f.peakMiB, ok ? "" : " (the host failed)");
      std::fflush(stdout);
      figures[s].push_back(f);
    }
  std::error_code error;
  std::filesystem::remove_all(work, error);
  if (!ok)
    return 1;

  for (std::size_t s = 0; s < settings.size(); s++)
  {
    std::vector<double> wall, user, system;
    for (const RunFigures& f : figures[s])
    {
      wall.push_back(f.wall);
      user.push_back(f.user);
      system.push_back(f.system);
    }
    std::printf("median of %d, %s BLAS thread(s): wall %.2f s, user %.2f s, system %.2f s\n", runs,
                settings[s].c_str(), median(wall), median(user), median(system));
  }
  bool same = true;
  for (const std::vector<RunFigures>& setting : figures)
    for (const RunFigures& f : setting)
      same = same && f.outputs == figures[0][0].outputs;
  std::printf("outputs: %s\n", same ? "identical in every run" : "differ between runs");
  return 0;
}
