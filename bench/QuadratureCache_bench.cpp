// Time and memory of the quadrature caches, each figure taken in a fresh process (the
// program runs itself once per topology and figure):
//   first values  the time from program start (the parent's spawn) and from the child's
//                 main to the first cached values of the order-1 Lagrange basis: record 0
//                 of the cell rule and of the trace-0 rule exact to order 2; then the
//                 growth of the heap in use and of the resident memory since main, and
//                 the bytes of the two rule tables read;
//   everything    the time to reach every table of every basis, every order and every
//                 rule, and every orientation map; the records, doubles and map entries
//                 held, the bytes of table storage and the growth of the resident memory.
// The last line builds all six topologies in one process, as element assembly of a mixed
// grid would.
//
//   QuadratureCache_bench                 every figure, one line each
//   QuadratureCache_bench first|all T     one child figure, T one of Line Triangle Quad
//                                         Tet Hex Pentatope (a line of plain numbers)
//   QuadratureCache_bench every total     the child of the last line
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/Quadrature_Cache.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

extern char** environ;

using namespace VARN;

namespace
{

long nowNs()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::steady_clock::now().time_since_epoch()).count();
}

long residentBytes()
{
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident*sysconf(_SC_PAGESIZE);
}

long heapBytes()
{
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>(m.uordblks + m.hblkhd);
}

struct Tally
{
  long records = 0;
  long doubles = 0;
  long ints = 0;
  long bytes = 0;   // vector headers of records and payload capacity
};

template<int D, class Rule>
void tallyRule(const Rule& rule, Tally& t)
{
  t.bytes += static_cast<long>(rule.capacity()*sizeof(BasisPointDerivative<D>));
  for (std::size_t n = 0; n < rule.size(); n++)
  {
    const BasisPointDerivative<D>& r = rule[n];
    t.records++;
    t.doubles += static_cast<long>(r.phi.size());
    t.bytes += static_cast<long>(r.phi.capacity()*sizeof(double));
    for (int k = 0; k < D; k++)
    {
      t.doubles += static_cast<long>(r.dphi[k].size());
      t.bytes += static_cast<long>(r.dphi[k].capacity()*sizeof(double));
    }
  }
}

// Every level is reached by its index, which is what builds it where tables are built
// on first access.
template<int D, class Table>
void tallyCell(const Table& table, Tally& t)
{
  for (std::size_t k = 0; k < table.size(); k++)
    for (std::size_t i = 0; i < table[k].size(); i++)
      tallyRule<D>(table[k][i], t);
}

template<int D, class Table>
void tallyTrace(const Table& table, Tally& t)
{
  for (std::size_t f = 0; f < table.size(); f++)
    tallyCell<D>(table[f], t);
}

template<class Topology>
Tally tallyAll(const QuadratureCache<Topology>& cache)
{
  const int D = QuadratureCache<Topology>::D;
  Tally t;
  for (std::size_t c = 0; c < cache.cellBasis.size(); c++)
    for (std::size_t p = 0; p < cache.cellBasis[c].size(); p++)
    {
      tallyCell<D>(cache.cellBasis[c][p], t);
      tallyTrace<D>(cache.traceBasis[c][p], t);
    }
  for (const auto& bySigns : cache.cellBasisHierarchical)
    for (const auto& entry : bySigns) tallyCell<D>(entry.second, t);
  for (const auto& bySigns : cache.traceBasisHierarchical)
    for (const auto& entry : bySigns) tallyTrace<D>(entry.second, t);
  for (std::size_t s = 0; s < cache.orientationMap.size(); s++)
    for (std::size_t k = 0; k < cache.orientationMap[s].size(); k++)
      for (std::size_t i = 0; i < cache.orientationMap[s][k].size(); i++)
      {
        const std::vector<int>& map = cache.orientationMap[s][k][i];
        t.ints += static_cast<long>(map.size());
        t.bytes += static_cast<long>(map.capacity()*sizeof(int));
      }
  return t;
}

// The basis base, cell rule and trace rule of each topology.
template<class Topology> struct Setting;
template<> struct Setting<Line>
{ typedef BasisFunctionLineBase Base; typedef QuadratureLine Cell; static int traceIdx() { return 0; } };
template<> struct Setting<Triangle>
{ typedef BasisFunctionAreaBase<Triangle> Base; typedef QuadratureArea<Triangle> Cell;
  static int traceIdx() { return QuadratureLine::getOrderIndex(2); } };
template<> struct Setting<Quad>
{ typedef BasisFunctionAreaBase<Quad> Base; typedef QuadratureArea<Quad> Cell;
  static int traceIdx() { return QuadratureLine::getOrderIndex(2); } };
template<> struct Setting<Tet>
{ typedef BasisFunctionVolumeBase<Tet> Base; typedef QuadratureVolume<Tet> Cell;
  static int traceIdx() { return QuadratureArea<Triangle>::getOrderIndex(2); } };
template<> struct Setting<Hex>
{ typedef BasisFunctionVolumeBase<Hex> Base; typedef QuadratureVolume<Hex> Cell;
  static int traceIdx() { return QuadratureArea<Quad>::getOrderIndex(2); } };
template<> struct Setting<Pentatope>
{ typedef BasisFunctionSpacetimeBase<Pentatope> Base; typedef QuadratureSpacetime<Pentatope> Cell;
  static int traceIdx() { return QuadratureVolume<Tet>::getOrderIndex(2); } };

// Child: "<main ns> <first values ns> <heap growth> <RSS growth> <table bytes> <checksum>".
template<class Topology>
void firstValues()
{
  typedef Setting<Topology> S;
  const long start = nowNs();
  const long heap0 = heapBytes();
  const long rss0 = residentBytes();

  const QuadratureCache<Topology>& cache = QuadratureCache<Topology>::cache();
  const typename S::Base* basis = S::Base::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  typename QuadratureCache<Topology>::SignKey plus;
  plus.fill(1);
  const auto& cell = cache.cellTable(basis, plus)[0][S::Cell::getOrderIndex(2)];
  const auto& trace = cache.traceTable(basis, plus)[0][0][S::traceIdx()];
  const double checksum = cell[0].phi[0] + trace[0].dphi[0][0];
  const long first = nowNs();

  const long heap1 = heapBytes();
  const long rss1 = residentBytes();
  Tally t;
  tallyRule<QuadratureCache<Topology>::D>(cell, t);
  tallyRule<QuadratureCache<Topology>::D>(trace, t);
  std::printf("%ld %ld %ld %ld %ld %.17g\n", start, first, heap1 - heap0, rss1 - rss0, t.bytes, checksum);
}

// Child: "<seconds> <records> <doubles> <map ints> <table bytes> <RSS growth>".
template<class Topology>
void everything()
{
  const long rss0 = residentBytes();
  const long start = nowNs();
  const Tally t = tallyAll(QuadratureCache<Topology>::cache());
  const long stop = nowNs();
  const long rss1 = residentBytes();
  std::printf("%.6f %ld %ld %ld %ld %ld\n", (stop - start)*1e-9, t.records, t.doubles, t.ints, t.bytes, rss1 - rss0);
}

void everyTopology()
{
  const long rss0 = residentBytes();
  const long start = nowNs();
  Tally t;
  const Tally parts[6] = {tallyAll(QuadratureCache<Line>::cache()), tallyAll(QuadratureCache<Triangle>::cache()),
                          tallyAll(QuadratureCache<Quad>::cache()), tallyAll(QuadratureCache<Tet>::cache()),
                          tallyAll(QuadratureCache<Hex>::cache()), tallyAll(QuadratureCache<Pentatope>::cache())};
  const long stop = nowNs();
  const long rss1 = residentBytes();
  for (const Tally& p : parts)
  {
    t.records += p.records;
    t.doubles += p.doubles;
    t.ints += p.ints;
    t.bytes += p.bytes;
  }
  std::printf("%.6f %ld %ld %ld %ld %ld\n", (stop - start)*1e-9, t.records, t.doubles, t.ints, t.bytes, rss1 - rss0);
}

const char* const Topologies[6] = {"Line", "Triangle", "Quad", "Tet", "Hex", "Pentatope"};

int child(const std::string& mode, const std::string& topology)
{
  typedef void (*Run)();
  const Run first[6] = {firstValues<Line>, firstValues<Triangle>, firstValues<Quad>,
                        firstValues<Tet>, firstValues<Hex>, firstValues<Pentatope>};
  const Run all[6] = {everything<Line>, everything<Triangle>, everything<Quad>,
                      everything<Tet>, everything<Hex>, everything<Pentatope>};
  if (mode == "every")
  {
    everyTopology();
    return 0;
  }
  for (int k = 0; k < 6; k++)
    if (topology == Topologies[k])
    {
      (mode == "first" ? first : all)[k]();
      return 0;
    }
  std::fprintf(stderr, "unknown topology %s\n", topology.c_str());
  return 1;
}

// Runs this program again with the arguments; returns its output and the spawn time.
std::string spawnSelf(const char* mode, const char* topology, long& spawned)
{
  int pipeFd[2];
  if (pipe(pipeFd) != 0)
    return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  char self[] = "/proc/self/exe";
  std::string m = mode, t = topology;
  char* argv[] = {self, &m[0], &t[0], nullptr};
  pid_t pid = 0;
  spawned = nowNs();
  const int status = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  std::string out;
  char buffer[256];
  ssize_t n = 0;
  while (status == 0 && (n = read(pipeFd[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFd[0]);
  int exitStatus = 0;
  if (status == 0)
    waitpid(pid, &exitStatus, 0);
  return status == 0 && exitStatus == 0 ? out : "";
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 3)
    return child(argv[1], argv[2]);

  std::printf("first values of the order-1 Lagrange basis (fresh process per line)\n");
  std::printf("%-10s %14s %14s %12s %12s %12s\n", "cache", "from exec [ms]", "in main [ms]", "heap KiB",
              "RSS KiB", "tables KiB");
  for (const char* topology : Topologies)
  {
    long spawned = 0;
    const std::string out = spawnSelf("first", topology, spawned);
    long start = 0, first = 0, heap = 0, rss = 0, bytes = 0;
    double checksum = 0;
    if (std::sscanf(out.c_str(), "%ld %ld %ld %ld %ld %lf", &start, &first, &heap, &rss, &bytes, &checksum) != 6)
    {
      std::printf("%-10s failed\n", topology);
      continue;
    }
    std::printf("%-10s %14.3f %14.3f %12.1f %12.1f %12.1f\n", topology, (first - spawned)*1e-6,
                (first - start)*1e-6, heap/1024.0, rss/1024.0, bytes/1024.0);
  }

  std::printf("\nevery table (fresh process per line)\n");
  std::printf("%-10s %10s %10s %12s %8s %10s %10s\n", "cache", "build [s]", "records", "doubles", "map ints",
              "table MiB", "RSS MiB");
  for (int k = 0; k <= 6; k++)
  {
    const char* topology = k < 6 ? Topologies[k] : "total";
    long spawned = 0;
    const std::string out = spawnSelf(k < 6 ? "all" : "every", topology, spawned);
    double seconds = 0;
    long records = 0, doubles = 0, ints = 0, bytes = 0, rss = 0;
    if (std::sscanf(out.c_str(), "%lf %ld %ld %ld %ld %ld", &seconds, &records, &doubles, &ints, &bytes, &rss) != 6)
    {
      std::printf("%-10s failed\n", topology);
      continue;
    }
    std::printf("%-10s %10.3f %10ld %12ld %8ld %10.1f %10.1f\n", topology, seconds, records, doubles, ints,
                bytes/1048576.0, rss/1048576.0);
  }
  return 0;
}
