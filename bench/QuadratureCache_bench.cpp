// Builds each topology's quadrature cache once and reports the time the construction
// took, the records, doubles and orientation-map entries it holds, the bytes of table
// storage, and the growth of the process's resident memory.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BasisFunction/Quadrature_Cache.h"

using namespace VARN;

namespace
{

struct Tally
{
  long records = 0;
  long doubles = 0;
  long ints = 0;
  long bytes = 0;   // vector headers of records and payload capacity
};

template<int D, class Table>
void tallyCell(const Table& table, Tally& t)
{
  for (const auto& kind : table)
    for (const auto& rule : kind)
    {
      t.bytes += static_cast<long>(rule.capacity()*sizeof(rule[0]));
      for (const BasisPointDerivative<D>& r : rule)
      {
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
}

template<class Topology>
Tally tally(const QuadratureCache<Topology>& cache)
{
  const int D = QuadratureCache<Topology>::D;
  Tally t;
  for (const auto& family : cache.cellBasis)
    for (const auto& table : family) tallyCell<D>(table, t);
  for (const auto& family : cache.traceBasis)
    for (const auto& table : family)
      for (const auto& trace : table) tallyCell<D>(trace, t);
  for (const auto& bySigns : cache.cellBasisHierarchical)
    for (const auto& entry : bySigns) tallyCell<D>(entry.second, t);
  for (const auto& bySigns : cache.traceBasisHierarchical)
    for (const auto& entry : bySigns)
      for (const auto& trace : entry.second) tallyCell<D>(trace, t);
  for (const auto& slot : cache.orientationMap)
    for (const auto& kind : slot)
      for (const auto& map : kind)
      {
        t.ints += static_cast<long>(map.size());
        t.bytes += static_cast<long>(map.capacity()*sizeof(int));
      }
  return t;
}

long residentBytes()
{
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident*sysconf(_SC_PAGESIZE);
}

Tally total;

template<class Topology>
void run(const char* name)
{
  const long before = residentBytes();
  const auto start = std::chrono::steady_clock::now();
  const QuadratureCache<Topology>& cache = QuadratureCache<Topology>::cache();
  const auto stop = std::chrono::steady_clock::now();
  const long after = residentBytes();
  const Tally t = tally(cache);
  total.records += t.records;
  total.doubles += t.doubles;
  total.ints += t.ints;
  total.bytes += t.bytes;
  std::printf("%-10s %10.3f %10ld %12ld %8ld %10.1f %10.1f\n", name,
              std::chrono::duration<double>(stop - start).count(), t.records, t.doubles, t.ints,
              t.bytes/1048576.0, (after - before)/1048576.0);
}

} // namespace

int main()
{
  std::printf("%-10s %10s %10s %12s %8s %10s %10s\n", "cache", "build [s]", "records", "doubles", "map ints",
              "table MiB", "RSS MiB");
  run<Line>("Line");
  run<Triangle>("Triangle");
  run<Quad>("Quad");
  run<Tet>("Tet");
  run<Hex>("Hex");
  run<Pentatope>("Pentatope");
  std::printf("%-10s %10s %10ld %12ld %8ld %10.1f\n", "total", "", total.records, total.doubles, total.ints,
              total.bytes/1048576.0);
  return 0;
}
