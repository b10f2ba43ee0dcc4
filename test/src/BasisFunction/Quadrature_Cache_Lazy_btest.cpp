// The quadrature caches build each rule table when it is first read: concurrent first
// reads share one build, a read builds only the rule it reads, and a built rule is read
// again without allocating. The tests use caches of their own, so that nothing is built
// before them, and count allocations through a replaced global operator new, on the
// thread that asks for it only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/Quadrature_Cache.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"

namespace
{

thread_local bool counting = false;
thread_local std::size_t counted = 0;

} // namespace

void* operator new(std::size_t size)
{
  if (counting)
    counted += size;
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}

// The replaced deletes are kept out of line: inlined into a caller that the compiler sees
// take its memory from operator new, their free() would look to it like a mismatched pair.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace VARN;

namespace
{

typedef QuadratureCache<Triangle> Cache;
typedef BasisFunctionAreaBase<Triangle> Base;

// Bytes that f allocates on this thread.
std::size_t allocatedBy(const std::function<void()>& f)
{
  counted = 0;
  counting = true;
  f();
  counting = false;
  return counted;
}

// The bytes of a rule table's records: the records and their value arrays.
std::size_t recordBytes(const std::vector<Cache::Record>& rule)
{
  std::size_t bytes = rule.size()*sizeof(Cache::Record);
  for (const Cache::Record& r : rule)
    bytes += (r.phi.size() + r.dphi[0].size() + r.dphi[1].size())*sizeof(double);
  return bytes;
}

void expectSameRecords(const std::vector<Cache::Record>& a, const std::vector<Cache::Record>& b, const char* where)
{
  ASSERT_EQ(a.size(), b.size()) << where;
  for (std::size_t n = 0; n < a.size(); n++)
  {
    EXPECT_EQ(a[n].phi, b[n].phi) << where << " point " << n;
    EXPECT_EQ(a[n].dphi[0], b[n].dphi[0]) << where << " point " << n;
    EXPECT_EQ(a[n].dphi[1], b[n].dphi[1]) << where << " point " << n;
  }
}

void expectSameTables(const Cache::CellBasisTable& a, const Cache::CellBasisTable& b)
{
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < (a.empty() ? 0 : a[0].size()); i++)
    expectSameRecords(a[0][i], b[0][i], "rule");
}

void expectSameTraceTables(const Cache::TraceBasisTable& a, const Cache::TraceBasisTable& b)
{
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t f = 0; f < a.size(); f++)
    expectSameTables(a[f], b[f]);
}

// One reader per rule of every table and of the orientation map of a cache, in a fixed
// order; each returns the rule's entries.
std::vector<std::function<const void*()>> everyRule(const Cache& cache)
{
  std::vector<std::function<const void*()>> readers;
  const auto addTable = [&](const Cache::CellBasisTable* table)
  {
    for (std::size_t i = 0; i < (*table)[0].size(); i++)
      readers.push_back([table, i]() -> const void* { return &(*table)[0][i]; });
  };
  const auto addTrace = [&](const Cache::TraceBasisTable& table)
  {
    for (std::size_t f = 0; f < table.size(); f++)
      addTable(&table[f]);
  };
  for (std::size_t c = 0; c < cache.cellBasis.size(); c++)
    for (std::size_t p = 0; p < cache.cellBasis[c].size(); p++)
      if (!cache.cellBasis[c][p].empty())
      {
        addTable(&cache.cellBasis[c][p]);
        addTrace(cache.traceBasis[c][p]);
      }
  for (std::size_t p = 0; p < cache.cellBasisHierarchical.size(); p++)
    for (const auto& entry : cache.cellBasisHierarchical[p])
    {
      addTable(&entry.second);
      addTrace(cache.traceBasisHierarchical[p].at(entry.first));
    }
  for (std::size_t i = 0; i < cache.orientationMap[0][0].size(); i++)
    readers.push_back([&cache, i]() -> const void* { return &cache.orientationMap[0][0][i]; });
  return readers;
}

} // namespace

// Threads that read every rule at once, in different orders, all get the one table of
// each rule, and its records are those of the process-wide cache.
TEST(QuadratureCacheOnFirstRead, ConcurrentFirstReadsShareOneBuild)
{
  const Cache fresh;
  const std::vector<std::function<const void*()>> readers = everyRule(fresh);
  const std::size_t nRules = readers.size();
  const int nThreads = 8;
  std::vector<std::vector<const void*>> seen(nThreads, std::vector<const void*>(nRules, nullptr));
  std::atomic<int> waiting(nThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < nThreads; k++)
    threads.emplace_back([&, k]()
    {
      waiting--;
      while (waiting.load() > 0) {}
      // Pairs of threads start at the same rule, one walking forward, one backward.
      const std::size_t start = (k/2)*nRules/(nThreads/2);
      for (std::size_t j = 0; j < nRules; j++)
      {
        const std::size_t r = k % 2 == 0 ? (start + j) % nRules : (start + nRules - j) % nRules;
        seen[k][r] = readers[r]();
      }
    });
  for (std::thread& t : threads)
    t.join();
  for (int k = 1; k < nThreads; k++)
    EXPECT_TRUE(seen[k] == seen[0]) << "thread " << k << " read another table of some rule";

  const Cache& process = Cache::cache();
  for (std::size_t c = 0; c < fresh.cellBasis.size(); c++)
    for (std::size_t p = 0; p < fresh.cellBasis[c].size(); p++)
    {
      expectSameTables(fresh.cellBasis[c][p], process.cellBasis[c][p]);
      expectSameTraceTables(fresh.traceBasis[c][p], process.traceBasis[c][p]);
    }
  for (std::size_t p = 1; p < fresh.cellBasisHierarchical.size(); p++)
    for (const auto& entry : fresh.cellBasisHierarchical[p])
    {
      expectSameTables(entry.second, process.cellBasisHierarchical[p].at(entry.first));
      expectSameTraceTables(fresh.traceBasisHierarchical[p].at(entry.first),
                            process.traceBasisHierarchical[p].at(entry.first));
    }
  for (std::size_t i = 0; i < fresh.orientationMap[0][0].size(); i++)
    EXPECT_EQ(fresh.orientationMap[0][0][i], process.orientationMap[0][0][i]) << "order index " << i;
}

// Setting a cache up evaluates nothing; reading one rule of one basis builds that rule
// alone, and reading it again allocates nothing. Each other rule, basis, trace and
// orientation map is built on its own first read.
TEST(QuadratureCacheOnFirstRead, OneReadBuildsOneRule)
{
  std::unique_ptr<Cache> fresh;
  EXPECT_LT(allocatedBy([&] { fresh.reset(new Cache()); }), 64u*1024) << "setting up the tables";

  const Base* p1 = Base::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  const Base* p2 = Base::getBasisFunction(2, BasisFunctionCategory_Lagrange);
  const Int3 plus = {{1, 1, 1}};
  const int highest = QuadratureArea<Triangle>::nOrderIdx - 1;

  const std::vector<Cache::Record>* rule = nullptr;
  const std::size_t first = allocatedBy([&] { rule = &fresh->cellTable(p1, plus)[0][highest]; });
  ASSERT_EQ(static_cast<int>(rule->size()), QuadratureArea<Triangle>(-1).nQuadrature());
  // The records, plus the rule's points and the bookkeeping of one table.
  EXPECT_GE(first, recordBytes(*rule));
  EXPECT_LE(first, recordBytes(*rule) + 16*1024);

  const std::vector<Cache::Record>* again = nullptr;
  EXPECT_EQ(allocatedBy([&] { again = &fresh->cellTable(p1, plus)[0][highest]; }), 0u);
  EXPECT_EQ(again, rule);
  expectSameRecords(*rule, Cache::cache().cellTable(p1, plus)[0][highest], "order-1 cell rule");

  struct Unread { const char* what; std::function<const void*()> read; std::size_t atLeast; };
  const std::size_t lineRule = QuadratureLine::nOrderIdx - 1;
  const std::size_t linePoints = static_cast<std::size_t>(QuadratureLine(-1).nQuadrature());
  const Unread unread[] = {
    {"another rule", [&]() -> const void* { return &fresh->cellTable(p1, plus)[0][highest - 1]; },
     recordBytes(Cache::cache().cellTable(p1, plus)[0][highest - 1])},
    {"another basis", [&]() -> const void* { return &fresh->cellTable(p2, plus)[0][highest]; },
     recordBytes(Cache::cache().cellTable(p2, plus)[0][highest])},
    {"a trace", [&]() -> const void* { return &fresh->traceTable(p1, plus)[2][0][lineRule]; },
     recordBytes(Cache::cache().traceTable(p1, plus)[2][0][lineRule])},
    {"the orientation map", [&]() -> const void* { return &fresh->orientationMap[0][0][lineRule]; },
     linePoints*sizeof(int)},
  };
  for (const Unread& u : unread)
  {
    EXPECT_GE(allocatedBy([&] { u.read(); }), u.atLeast) << u.what << " was built before its first read";
    EXPECT_EQ(allocatedBy([&] { u.read(); }), 0u) << u.what << " read again";
  }
}
