// The locality renumbering of a tet mesh record: Morton keys of the tet centroids sorted
// by a stable radix sort, the points numbered by first appearance, the faces bucketed by
// their smaller tet; each list written once into a new array, and the record's lists
// swapped for the new ones only when every check has passed.
#include "Meshing/TetGen/renumberForLocality.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/VARNException.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

const int KeyBits = 11; // per axis

// The KeyBits bits of x spread to every third bit.
std::uint64_t spread(std::uint64_t x)
{
  x &= (1u << KeyBits) - 1;
  x = (x | (x << 16)) & 0x0000ff0000ffULL;
  x = (x | (x << 8)) & 0x00f00f00f00fULL;
  x = (x | (x << 4)) & 0x0c30c30c30c3ULL;
  x = (x | (x << 2)) & 0x249249249249ULL;
  return x;
}

// The record's lists are released by the record with array delete, so the new ones are
// made with array new; left uninitialised, as every entry is written once.
template<class T>
std::unique_ptr<T[]> uninitialised(std::size_t n)
{
  return std::unique_ptr<T[]>(new T[n]);
}

template<class T>
void replace(T*& list, std::unique_ptr<T[]>& with)
{
  delete[] list;
  list = with.release();
}

// The tets in the order of the Morton keys of their centroids; ties in the record's order.
// Checks the corners.
std::vector<int> tetOrder(const tetgenio& out)
{
  const int P = out.numberofpoints, M = out.numberoftetrahedra;
  const double* x = out.pointlist;
  std::array<double, 3> lo{{0, 0, 0}}, hi{{0, 0, 0}};
  for (int d = 0; d < 3 && P > 0; ++d)
    lo[d] = hi[d] = x[d];
  for (int p = 0; p < P; ++p)
    for (int d = 0; d < 3; ++d)
    {
      lo[d] = std::min(lo[d], x[3 * p + d]);
      hi[d] = std::max(hi[d], x[3 * p + d]);
    }
  const double top = (1u << KeyBits) - 1;
  std::array<double, 3> scale;
  for (int d = 0; d < 3; ++d)
    scale[d] = hi[d] > lo[d] ? top / (4 * (hi[d] - lo[d])) : 0.0;

  // Each key packed above its tet's number, which takes the low 31 bits.
  std::vector<std::uint64_t> packed(M), next(M);
  const int ahead = 8; // tets whose points are fetched ahead
  for (int t = 0; t < M; ++t)
  {
    if (t + ahead < M)
      for (int k = 0; k < 4; ++k)
      {
        const int p = out.tetrahedronlist[4 * (t + ahead) + k];
        if (p >= 0 && p < P)
          __builtin_prefetch(x + 3 * p);
      }
    const int* c = out.tetrahedronlist + 4 * t;
    VARN_ASSERT(c[0] >= 0 && c[0] < P && c[1] >= 0 && c[1] < P && c[2] >= 0 && c[2] < P && c[3] >= 0 && c[3] < P);
    std::uint64_t k = 0;
    for (int d = 0; d < 3; ++d)
    {
      const double sum = x[3 * c[0] + d] + x[3 * c[1] + d] + x[3 * c[2] + d] + x[3 * c[3] + d];
      const double q = std::min(top, std::max(0.0, (sum - 4 * lo[d]) * scale[d]));
      k |= spread((std::uint64_t)q) << d;
    }
    packed[t] = k << 31 | (std::uint64_t)t;
  }

  // Least significant digit first, KeyBits bits a pass: each pass is stable, so ties keep
  // the record's order.
  const std::uint64_t mask = (1u << KeyBits) - 1;
  std::vector<int> start((1u << KeyBits) + 1);
  for (int shift = 31; shift < 31 + 3 * KeyBits; shift += KeyBits)
  {
    std::fill(start.begin(), start.end(), 0);
    for (std::uint64_t k : packed)
      ++start[((k >> shift) & mask) + 1];
    for (std::size_t b = 0; b + 1 < start.size(); ++b)
      start[b + 1] += start[b];
    for (std::uint64_t k : packed)
      next[start[(k >> shift) & mask]++] = k;
    packed.swap(next);
  }
  std::vector<int> order(M);
  for (int t = 0; t < M; ++t)
    order[t] = (int)(packed[t] & 0x7fffffff);
  return order;
}

} // namespace

void renumberForLocality(tetgenio& out, int nFixed)
{
  const int P = out.numberofpoints, M = out.numberoftetrahedra, Fc = out.numberoftrifaces;
  VARN_ASSERT(out.firstnumber == 0 && out.numberofcorners == 4);
  VARN_ASSERT(nFixed >= 0 && nFixed <= P && M >= 0 && Fc >= 0);
  VARN_ASSERT(out.pointlist != nullptr && out.tetrahedronlist != nullptr && out.neighborlist != nullptr);
  VARN_ASSERT(Fc == 0 || (out.trifacelist != nullptr && out.adjtetlist != nullptr && out.trifacemarkerlist != nullptr));
  VARN_ASSERT(out.pointattributelist == nullptr && out.pointmtrlist == nullptr && out.pointmarkerlist == nullptr &&
              out.pointparamlist == nullptr && out.tetrahedronattributelist == nullptr &&
              out.tetrahedronvolumelist == nullptr && out.o2facelist == nullptr && out.edgelist == nullptr);

  const std::vector<int> order = tetOrder(out);
  std::vector<int> newTet(M);
  for (int t = 0; t < M; ++t)
    newTet[order[t]] = t;

  // The tets gathered in their new order, their points numbered as they come.
  const int ahead = 8; // tets fetched ahead of the gather
  std::vector<int> newPoint(P, -1);
  for (int p = 0; p < nFixed; ++p)
    newPoint[p] = p;
  int n = nFixed;
  std::unique_ptr<int[]> tets = uninitialised<int>(4 * (std::size_t)M), neighbours = uninitialised<int>(4 * (std::size_t)M);
  for (int t = 0; t < M; ++t)
  {
    if (t + ahead < M)
    {
      __builtin_prefetch(out.tetrahedronlist + 4 * (std::size_t)order[t + ahead]);
      __builtin_prefetch(out.neighborlist + 4 * (std::size_t)order[t + ahead]);
    }
    const int* c = out.tetrahedronlist + 4 * (std::size_t)order[t];
    const int* u = out.neighborlist + 4 * (std::size_t)order[t];
    for (int k = 0; k < 4; ++k)
    {
      VARN_ASSERT(u[k] >= -1 && u[k] < M);
      int& to = newPoint[c[k]];
      if (to < 0)
        to = n++;
      tets[4 * (std::size_t)t + k] = to;
      neighbours[4 * (std::size_t)t + k] = u[k] < 0 ? -1 : newTet[u[k]];
    }
  }
  for (int p = nFixed; p < P; ++p)
    if (newPoint[p] < 0)
      newPoint[p] = n++;
  std::unique_ptr<double[]> points = uninitialised<double>(3 * (std::size_t)P);
  for (int p = 0; p < P; ++p)
    std::copy(out.pointlist + 3 * p, out.pointlist + 3 * p + 3, points.get() + 3 * (std::size_t)newPoint[p]);

  // Faces bucketed by their smaller tet (M for none), each bucket in the record's order,
  // then gathered in that order. Their tets are renumbered while the keys are found, in
  // the record's order, which follows the record's tets; the gather then reads three
  // lists at random instead of looking the tets up again.
  std::vector<int> faceOrder(Fc);
  std::unique_ptr<int[]> adjacentNew = uninitialised<int>(2 * (std::size_t)Fc);
  {
    std::vector<int> smaller(Fc), start(M + 2, 0);
    for (int f = 0; f < Fc; ++f)
    {
      const int a = out.adjtetlist[2 * f], b = out.adjtetlist[2 * f + 1];
      VARN_ASSERT(a >= -1 && a < M && b >= -1 && b < M);
      const int na = a < 0 ? -1 : newTet[a], nb = b < 0 ? -1 : newTet[b];
      adjacentNew[2 * (std::size_t)f] = na;
      adjacentNew[2 * (std::size_t)f + 1] = nb;
      smaller[f] = std::min(a < 0 ? M : na, b < 0 ? M : nb);
      ++start[smaller[f] + 1];
    }
    for (int b = 0; b <= M; ++b)
      start[b + 1] += start[b];
    for (int f = 0; f < Fc; ++f)
      faceOrder[start[smaller[f]]++] = f;
  }
  std::unique_ptr<int[]> faces = uninitialised<int>(3 * (std::size_t)Fc), adjacent = uninitialised<int>(2 * (std::size_t)Fc),
                         markers = uninitialised<int>(Fc);
  {
    const int faceAhead = 16; // faces fetched ahead of the gather
    const int* __restrict corners = out.trifacelist;
    const int* __restrict tetsOf = adjacentNew.get();
    const int* __restrict markerOf = out.trifacemarkerlist;
    const int* __restrict pointOf = newPoint.data();
    int* __restrict facesTo = faces.get();
    int* __restrict adjacentTo = adjacent.get();
    int* __restrict markersTo = markers.get();
    for (int f = 0; f < Fc; ++f)
    {
      if (f + faceAhead < Fc)
      {
        const std::size_t g = faceOrder[f + faceAhead];
        __builtin_prefetch(corners + 3 * g);
        __builtin_prefetch(tetsOf + 2 * g);
        __builtin_prefetch(markerOf + g);
      }
      const std::size_t g = faceOrder[f];
      const int* c = corners + 3 * g;
      VARN_ASSERT(c[0] >= 0 && c[0] < P && c[1] >= 0 && c[1] < P && c[2] >= 0 && c[2] < P);
      for (int k = 0; k < 3; ++k)
        facesTo[3 * (std::size_t)f + k] = pointOf[c[k]];
      adjacentTo[2 * (std::size_t)f] = tetsOf[2 * g];
      adjacentTo[2 * (std::size_t)f + 1] = tetsOf[2 * g + 1];
      markersTo[f] = markerOf[g];
    }
  }

  replace(out.pointlist, points);
  replace(out.tetrahedronlist, tets);
  replace(out.neighborlist, neighbours);
  if (Fc == 0)
    return;
  replace(out.trifacelist, faces);
  replace(out.adjtetlist, adjacent);
  replace(out.trifacemarkerlist, markers);
}

} // namespace Kelvane
} // namespace VARN
