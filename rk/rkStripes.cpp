// Stripes: a primitive cut into pieces whose vertices are numbered locally with 16 bits
// (at most 65,535 vertices for triangles, 65,536 for points and lines), with the index
// lists renumbered per piece, and the line segments that fell between pieces appended
// to the last one.
#include "rkInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace
{

constexpr long long kOrphanLimit = 65536;

// Allocates n entries (NULL for none); false when memory runs out.
template <class T>
bool allocate(T*& p, long long n)
{
  p = nullptr;
  if (n == 0)
    return true;
  std::size_t bytes = 0;
  if (!rk::mulSize(n, sizeof(T), bytes))
    return false;
  p = static_cast<T*>(rk_malloc(bytes));
  return p != nullptr;
}

// True when the stripe owns its vertex, normal and colour arrays (every stripe but the
// one that lends the primitive's own arrays).
bool ownsVertexData(const rkStripe& s) { return s.globalIndex != nullptr; }

void releaseStripe(rkStripe& s)
{
  if (ownsVertexData(s))
  {
    rk_free(s.vertices);
    rk_free(s.normals);
    rk_free(s.colors);
  }
  rk_free(s.globalIndex);
  rk_free(s.indices16);
  rk_free(s.lIndices16);
  rk_free(s.pIndices16);
  std::memset(&s, 0, sizeof s);
}

// The arrays of a primitive that stripes are cut from.  Line segments are whole pairs
// of lIndices; an odd last entry belongs to no segment.
struct Source
{
  const rkGPrim* g;
  long long bias, n, limit;
  const float* normals; // per-vertex normals (never arrow data)
  long long ic, lc, pc; // entries of indices, lIndices, pIndices
  const int* indices;
  const int* lIndices;
  const int* pIndices;

  Source(const rkGPrim* gp, int b) : g(gp), bias(b), n(gp->vertexCount)
  {
    limit = g->gType == RK_TRIANGLES ? 65535 : 65536;
    normals = g->gType == RK_LINES ? nullptr : g->normals;
    indices = g->indices;
    ic = indices ? g->indexCount : 0;
    lIndices = g->gType == RK_LINES ? nullptr : g->lIndices;
    lc = lIndices ? g->lIndexCount : 0;
    pIndices = g->pIndices;
    pc = pIndices ? g->pIndexCount : 0;
  }
  bool valid() const
  {
    return (!indices || rk::indicesInRange(indices, ic, int(bias), n)) &&
           (!lIndices || rk::indicesInRange(lIndices, lc, int(bias), n)) &&
           (!pIndices || rk::indicesInRange(pIndices, pc, int(bias), n));
  }
  long long vertex(const int* list, long long k) const { return list[k] - bias; }
};

// Copies positions, normals (when wanted and present) and colours of the stripe's
// vertices from the primitive by globalIndex.
bool copyVertexData(const Source& src, rkStripe& s, bool withNormals)
{
  const long long v = s.vertexCount;
  const bool normals = withNormals && src.normals;
  if (!allocate(s.vertices, 3 * v) || (normals && !allocate(s.normals, 3 * v)) ||
      (src.g->colors && !allocate(s.colors, 3 * v)))
    return false;
  for (long long k = 0; k < v; k++)
  {
    const long long gi = s.globalIndex[k];
    std::memcpy(s.vertices + 3 * k, src.g->vertices + 3 * gi, 3 * sizeof(float));
    if (normals)
      std::memcpy(s.normals + 3 * k, src.normals + 3 * gi, 3 * sizeof(float));
    if (src.g->colors)
      std::memcpy(s.colors + 3 * k, src.g->colors + 3 * gi, 3);
  }
  return true;
}

// Fills a 16-bit list from chosen entries; false when memory runs out.
bool fill16(unsigned short*& out, int& count, const std::vector<int>& local)
{
  count = static_cast<int>(local.size());
  if (!allocate(out, count))
    return false;
  for (std::size_t k = 0; k < local.size(); k++)
    out[k] = static_cast<unsigned short>(local[k]);
  return true;
}

// Builds the stripes of a primitive with more than `limit` vertices.
class Cutter
{
public:
  Cutter(const Source& src, std::vector<rkStripe>& stripes) : src_(src), stripes_(stripes) {}

  bool points();
  bool indexedRuns(bool withLines);
  bool vertexRuns(bool withLines);
  std::vector<int>& segmentStripe() { return taken_; }
  bool prepareSegments();

private:
  bool pointAndLineLists(rkStripe& s, int stripe, bool withLines, long long first,
                         long long count, bool byMap);
  bool hasLocal(long long v, bool byMap, long long first, long long count) const
  {
    return byMap ? map_[v] >= 0 : v >= first && v < first + count;
  }
  int local(long long v, bool byMap, long long first) const
  {
    return byMap ? map_[v] : int(v - first);
  }

  const Source& src_;
  std::vector<rkStripe>& stripes_;
  std::vector<int> map_;   // primitive vertex -> local number in the present run
  std::vector<int> taken_; // per line segment: stripe that draws it, or -1
  std::vector<int> chosen_;
};

bool Cutter::prepareSegments()
{
  const long long segments = src_.lc / 2;
  if (segments < 1)
    return false;
  taken_.assign(static_cast<std::size_t>(segments), -1);
  return true;
}

bool Cutter::points()
{
  const long long L = src_.limit;
  const long long runs = (src_.ic + L - 1) / L;
  for (long long i = 0; i < runs; i++)
  {
    stripes_.push_back(rkStripe{});
    rkStripe& s = stripes_.back();
    const long long first = i * L;
    const long long count = std::min(L, src_.ic - first);
    s.vertexCount = static_cast<int>(count);
    if (!allocate(s.globalIndex, count))
      return false;
    for (long long k = 0; k < count; k++)
      s.globalIndex[k] = static_cast<int>(src_.vertex(src_.indices, first + k));
    if (!copyVertexData(src_, s, false))
      return false;
  }
  return true;
}

bool Cutter::indexedRuns(bool withLines)
{
  const long long L = src_.limit;
  const long long runs = std::max(1LL, (src_.ic + L - 1) / L);
  map_.assign(static_cast<std::size_t>(src_.n), -1);
  std::vector<int> distinct;
  distinct.reserve(static_cast<std::size_t>(std::min(L, src_.ic)));
  for (long long i = 0; i < runs; i++)
  {
    stripes_.push_back(rkStripe{});
    rkStripe& s = stripes_.back();
    const long long first = i * L;
    const long long count = std::max(0LL, std::min(L, src_.ic - first));
    for (int v : distinct)
      map_[v] = -1;
    distinct.clear();
    if (!allocate(s.indices16, count))
      return false;
    s.indexCount = static_cast<int>(count);
    for (long long k = 0; k < count; k++)
    {
      const long long v = src_.vertex(src_.indices, first + k);
      if (map_[v] < 0)
      {
        map_[v] = static_cast<int>(distinct.size());
        distinct.push_back(static_cast<int>(v));
      }
      s.indices16[k] = static_cast<unsigned short>(map_[v]);
    }
    s.vertexCount = static_cast<int>(distinct.size());
    if (!allocate(s.globalIndex, s.vertexCount))
      return false;
    std::copy(distinct.begin(), distinct.end(), s.globalIndex);
    if (!copyVertexData(src_, s, true) ||
        !pointAndLineLists(s, int(i), withLines, 0, 0, true))
      return false;
  }
  return true;
}

bool Cutter::vertexRuns(bool withLines)
{
  const long long L = src_.limit;
  const long long runs = std::max(1LL, (src_.n + L - 1) / L);
  for (long long i = 0; i < runs; i++)
  {
    stripes_.push_back(rkStripe{});
    rkStripe& s = stripes_.back();
    const long long first = i * L;
    const long long count = std::min(L, src_.n - first);
    s.vertexCount = static_cast<int>(count);
    if (!allocate(s.globalIndex, count))
      return false;
    for (long long k = 0; k < count; k++)
      s.globalIndex[k] = static_cast<int>(first + k);
    if (!copyVertexData(src_, s, true) ||
        !pointAndLineLists(s, int(i), withLines, first, count, false))
      return false;
  }
  return true;
}

// The point list (and, when asked, the line segments not yet taken) of the stripe's
// vertices, renumbered locally: through the run's map, or by the vertex range
// first ... first + count - 1.
bool Cutter::pointAndLineLists(rkStripe& s, int stripe, bool withLines, long long first,
                               long long count, bool byMap)
{
  chosen_.clear();
  for (long long k = 0; k < src_.pc; k++)
  {
    const long long v = src_.vertex(src_.pIndices, k);
    if (hasLocal(v, byMap, first, count))
      chosen_.push_back(local(v, byMap, first));
  }
  if (!src_.pIndices)
    s.pIndexCount = 0;
  else if (!fill16(s.pIndices16, s.pIndexCount, chosen_))
    return false;
  if (!withLines)
    return true;
  chosen_.clear();
  for (std::size_t seg = 0; seg < taken_.size(); seg++)
  {
    const long long a = src_.vertex(src_.lIndices, 2 * seg);
    const long long b = src_.vertex(src_.lIndices, 2 * seg + 1);
    if (taken_[seg] >= 0 || !hasLocal(a, byMap, first, count) ||
        !hasLocal(b, byMap, first, count))
      continue;
    taken_[seg] = stripe;
    chosen_.push_back(local(a, byMap, first));
    chosen_.push_back(local(b, byMap, first));
  }
  return fill16(s.lIndices16, s.lIndexCount, chosen_);
}

// One stripe lending the primitive's own arrays, with the lists renumbered by bias.
bool singleStripe(const Source& src, std::vector<rkStripe>& stripes)
{
  stripes.push_back(rkStripe{});
  rkStripe& s = stripes.back();
  s.vertexCount = static_cast<int>(src.n);
  s.vertices = src.g->vertices;
  s.normals = const_cast<float*>(src.normals);
  s.colors = src.g->colors;
  const struct
  {
    const int* list;
    long long count;
    unsigned short** out;
    int* outCount;
  } lists[] = {{src.indices, src.ic, &s.indices16, &s.indexCount},
               {src.lIndices, src.lc, &s.lIndices16, &s.lIndexCount},
               {src.pIndices, src.pc, &s.pIndices16, &s.pIndexCount}};
  for (const auto& l : lists)
  {
    *l.outCount = static_cast<int>(l.count);
    if (!l.list)
      continue;
    if (!allocate(*l.out, l.count))
      return false;
    for (long long k = 0; k < l.count; k++)
      (*l.out)[k] = static_cast<unsigned short>(src.vertex(l.list, k) & 0xFFFF);
  }
  return true;
}

// Cuts the primitive into `stripes`; false when memory runs out or nothing can be cut.
bool cut(const Source& src, std::vector<rkStripe>& stripes, rkGPrim* g, int bias)
{
  if (src.n <= src.limit)
    return singleStripe(src, stripes);
  Cutter cutter(src, stripes);
  if (g->gType == RK_POINTS)
  {
    if (src.indices)
      return cutter.points();
    if (src.lIndices || src.pIndices)
      return false;
    return cutter.vertexRuns(false);
  }
  if (g->gType == RK_TRIANGLES && src.lIndices)
  {
    if (!cutter.prepareSegments())
      return false;
    if (!(src.indices ? cutter.indexedRuns(true) : cutter.vertexRuns(true)))
      return false;
    rk_appendOrphanLines(g, static_cast<int>(stripes.size()), stripes.data(),
                         cutter.segmentStripe().data(), bias);
    return true;
  }
  return src.indices ? cutter.indexedRuns(false) : cutter.vertexRuns(false);
}

// Grows an array of `from` entries to `to`, keeping it when memory runs out.
template <class T>
bool grow(T*& p, long long to)
{
  std::size_t bytes = 0;
  if (!rk::mulSize(to, sizeof(T), bytes))
    return false;
  T* q = static_cast<T*>(rk_realloc(p, bytes));
  if (!q)
    return false;
  p = q;
  return true;
}

} // namespace

namespace rk
{

bool indicesInRange(const int* list, long long count, int bias, long long n)
{
  for (long long k = 0; k < count; k++)
  {
    const long long v = static_cast<long long>(list[k]) - bias;
    if (v < 0 || v >= n)
      return false;
  }
  return true;
}

} // namespace rk

extern "C" {

void rk_freeStripes(rkGPrim* g)
{
  if (!g)
    return;
  for (int j = 0; g->stripes && j < g->stripeCount; j++)
    releaseStripe(g->stripes[j]);
  rk_free(g->stripes);
  g->stripes = nullptr;
  g->stripeCount = 0;
}

int rk_buildStripes(rkGPrim* g, int bias)
{
  if (!g)
    return -1;
  rk_freeStripes(g);
  const Source src(g, bias);
  if (src.n <= 0 || !g->vertices || !src.valid())
    return -1;
  std::vector<rkStripe> stripes;
  bool done = false;
  try
  {
    done = cut(src, stripes, g, bias);
  }
  catch (const std::bad_alloc&)
  {
    done = false;
  }
  rkStripe* table = nullptr;
  if (done && !stripes.empty())
  {
    std::size_t bytes = 0;
    if (rk::mulSize(static_cast<long long>(stripes.size()), sizeof(rkStripe), bytes))
      table = static_cast<rkStripe*>(rk_malloc(bytes));
  }
  if (!table)
  {
    for (rkStripe& s : stripes)
      releaseStripe(s);
    return -1;
  }
  std::memcpy(table, stripes.data(), stripes.size() * sizeof(rkStripe));
  g->stripes = table;
  g->stripeCount = static_cast<int>(stripes.size());
  return 0;
}

void rk_appendOrphanLines(rkGPrim* g, int stripeCount, rkStripe* stripes,
                          int* segmentStripe, int bias)
{
  if (!g || stripeCount < 1 || !stripes || !segmentStripe || !g->lIndices ||
      g->gType == RK_LINES)
    return;
  rkStripe& last = stripes[stripeCount - 1];
  if (!ownsVertexData(last) && last.vertices)
    return; // lends the primitive's arrays, which must not grow
  const long long segments = g->lIndexCount / 2;
  long long m = 0;
  for (long long s = 0; s < segments; s++)
    m += segmentStripe[s] < 0;
  if (m == 0)
    return;
  const long long v = last.vertexCount;
  if (v + 2 * m > kOrphanLimit)
  {
    const long long f = (kOrphanLimit - v) / 2;
    std::printf(" RK warning: Cannot complete last stripe with lines!\n");
    std::printf("             # orphan lines = %lld, plotting = %lld\n", m, f);
    if (f < 1)
      return;
    m = f;
  }
  const long long n = v + 2 * m;
  const bool normals = g->normals != nullptr;
  if (!grow(last.vertices, 3 * n) || !grow(last.globalIndex, n) ||
      (normals && !grow(last.normals, 3 * n)) || (g->colors && !grow(last.colors, 3 * n)) ||
      !grow(last.lIndices16, last.lIndexCount + 2 * m))
    return;
  long long j = v, added = 0;
  for (long long s = 0; s < segments && added < m; s++)
  {
    if (segmentStripe[s] >= 0)
      continue;
    for (int end = 0; end < 2; end++, j++)
    {
      const long long gi = static_cast<long long>(g->lIndices[2 * s + end]) - bias;
      last.globalIndex[j] = static_cast<int>(gi);
      std::memcpy(last.vertices + 3 * j, g->vertices + 3 * gi, 3 * sizeof(float));
      if (normals)
        std::memcpy(last.normals + 3 * j, g->normals + 3 * gi, 3 * sizeof(float));
      if (g->colors)
        std::memcpy(last.colors + 3 * j, g->colors + 3 * gi, 3);
      last.lIndices16[last.lIndexCount + 2 * added + end] = static_cast<unsigned short>(j);
    }
    added++;
  }
  last.vertexCount = static_cast<int>(n);
  last.lIndexCount += static_cast<int>(2 * m);
}

} // extern "C"
