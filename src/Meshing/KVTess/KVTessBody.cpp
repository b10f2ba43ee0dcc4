// Gathering of a body tessellation into body-wide arrays (KV_getTessBody) and the record
// that owns the result (KVTessBody).
#include "Meshing/KVTess/KVTessBody.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// An array allocated with the kernel's allocator, freed unless released.
template<class T>
class KernelArray
{
public:
  KernelArray() = default;
  ~KernelArray() { KV_free(p_); }
  KernelArray(const KernelArray&) = delete;
  KernelArray& operator=(const KernelArray&) = delete;

  bool allocate(std::size_t n)
  {
    // The old block goes first, so a second call does not leak it; its contents are not carried
    // over.
    KV_free(p_);
    p_ = static_cast<T*>(KV_alloc(n * sizeof(T)));
    return p_ != nullptr;
  }
  bool shrink(std::size_t n)
  {
    // On failure p_ still holds the old block, which the destructor then frees.
    T* q = static_cast<T*>(KV_reall(p_, n * sizeof(T)));
    if (q == nullptr)
      return false;
    p_ = q;
    return true;
  }
  T& operator[](std::size_t i) { return p_[i]; }
  T* release()
  {
    // Clearing p_ passes ownership to the caller, and the block outlives this object.
    T* p = p_;
    p_ = nullptr;
    return p;
  }

private:
  T* p_ = nullptr;
};

// Prints one error line and returns the status.
int fail(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));
int fail(int status, const char* format, ...)
{
  std::printf(" Kelvane Error: ");
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf(" (KV_getTessBody)!\n");
  return status;
}

// One face's tessellation as the kernel returns it: np points and nt triangles, with corners
// numbered from 1 within the face. The pointers are borrowed from the kernel and are not freed
// here.
struct FaceTess
{
  int np = 0, nt = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
};

// One edge's discretisation: n points, hence n - 1 segments, with the parameter t of each point.
// The pointer is borrowed too.
struct EdgeTess
{
  int n = 0;
  const double* t = nullptr;
};

// The kernel's list of a body's entities of one class.
int bodyTopos(kvo body, int oclass, std::vector<kvo>& out)
{
  int n = 0;
  kvo* list = nullptr;
  const int status = KV_getBodyTopos(body, nullptr, oclass, &n, &list);
  // The handles are copied out, so the kernel's list can be freed whatever the status.
  if (status == KV_SUCCESS)
    out.assign(list, list + n);
  KV_free(list);
  return status;
}

// Builds the body-wide arrays in a fixed order: topology, points, triangles, compaction,
// stitching, final sizes. Each step relies on the earlier ones, so run() stops at the first
// failure. The public arrays are the results; if the caller does not release them, they are freed
// with the object.
class Gatherer
{
public:
  explicit Gatherer(kvo tess) : tess_(tess), body_(tess->source) {}

  int run();

  int nVert = 0, nTri = 0, nBnd = 0;
  KernelArray<double> xyz, uvt;
  KernelArray<int> ptype, pindex, tris, tric, offsets, bnd;

private:
  int readTopology();
  int readPoints();
  int facePoints(int f, int& g, std::vector<int>& copyOf, std::map<std::pair<int, int>, int>& first);
  int faceKinds(int f, std::vector<int>& kinds, std::vector<int>& indexes) const;
  bool inTables(int kind, int index) const;
  int readTriangles(const std::vector<int>& copyOf);
  void compact();
  int stitch();
  int handOut();

  kvo tess_;
  kvo body_;
  std::vector<kvo> faces_, edges_;
  std::vector<FaceTess> faceTess_;
  std::vector<EdgeTess> edgeTess_;
  // nPoint_ counts points face by face, before merging. Two faces of 10 points that share an edge
  // of 3 give 20 here but 17 in nVert, if the triangles use them all.
  int nNode_ = 0, nPoint_ = 0;
};

int Gatherer::run()
{
  // Names the table for the message when a standard container runs out of memory. KernelArray
  // failures do not throw; they are reported where they happen.
  const char* phase = "node table";
  try
  {
    int status = readTopology();
    if (status == KV_SUCCESS)
      status = readPoints();
    phase = "edgetable";
    if (status == KV_SUCCESS)
      status = stitch();
    if (status == KV_SUCCESS)
      status = handOut();
    return status;
  }
  catch (const std::bad_alloc&)
  {
    return fail(KV_MALLOC, "Can not allocate %s", phase);
  }
}

// Faces with their tessellations, edges with their discretisations, the node count.
int Gatherer::readTopology()
{
  int status = bodyTopos(body_, KV_FACE, faces_);
  if (status != KV_SUCCESS)
    return fail(status, "KV_getBodyTopos status = %d", status);
  faceTess_.resize(faces_.size());
  for (std::size_t f = 0; f < faces_.size(); ++f)
  {
    FaceTess& ft = faceTess_[f];
    status = KV_getTessFace(tess_, (int)f + 1, &ft.np, &ft.xyz, &ft.uv, &ft.ptype, &ft.pindex, &ft.nt, &ft.tris,
                            &ft.tric);
    if (status != KV_SUCCESS)
      return fail(status, "Face %d: KV_getTessFace status = %d", (int)f + 1, status);
    // These sums size the arrays, so they must be complete before readPoints allocates.
    nPoint_ += ft.np;
    nTri += ft.nt;
  }
  std::vector<kvo> nodes;
  status = bodyTopos(body_, KV_NODE, nodes);
  if (status == KV_SUCCESS)
    status = bodyTopos(body_, KV_EDGE, edges_);
  if (status != KV_SUCCESS)
    return fail(status, "KV_getBodyTopos status = %d", status);
  nNode_ = (int)nodes.size();
  // Filled before any face point is read, because point kinds and indexes are checked against
  // these edges.
  edgeTess_.resize(edges_.size());
  for (std::size_t e = 0; e < edges_.size(); ++e)
  {
    // Needed only for the call; point coordinates are taken from the faces.
    const double* exyz = nullptr;
    status = KV_getTessEdge(tess_, (int)e + 1, &edgeTess_[e].n, &exyz, &edgeTess_[e].t);
    if (status != KV_SUCCESS)
      return fail(status, "Edge %d: KV_getTessEdge status = %d", (int)e + 1, status);
  }
  return KV_SUCCESS;
}

// A node or edge point names an entity of the body (or a negative model number) and an
// edge point a position of that edge's discretisation.
bool Gatherer::inTables(int kind, int index) const
{
  // Negative kinds are face-interior points and negative indexes are model numbers, so neither is
  // looked up in the body's tables.
  if (kind < 0 || index < 0)
    return true;
  if (kind == 0)
    return index >= 1 && index <= nNode_;
  // kind is a 1-based position on the edge: with n = 5, kinds 1 to 5 pass and 6 fails. The index
  // is tested first because it selects the edge.
  return index >= 1 && index <= (int)edgeTess_.size() && kind <= edgeTess_[index - 1].n;
}

// The kinds and indexes of face f's points: the kernel's, or those of its attributes.
int Gatherer::faceKinds(int f, std::vector<int>& kinds, std::vector<int>& indexes) const
{
  const FaceTess& ft = faceTess_[f];
  kinds.assign(ft.ptype, ft.ptype + ft.np);
  indexes.assign(ft.pindex, ft.pindex + ft.np);
  // Each attribute replaces its whole list independently; if only one is present, the other list
  // stays the kernel's.
  const char* names[2] = {"->type", "->index"};
  std::vector<int>* targets[2] = {&kinds, &indexes};
  for (int a = 0; a < 2; ++a)
  {
    int atype = 0, len = 0;
    const int* ints = nullptr;
    const double* reals = nullptr;
    const char* str = nullptr;
    // A query that does not succeed is taken as no attribute, and the kernel's values stand.
    if (KV_attributeRet(faces_[f], names[a], &atype, &len, &ints, &reals, &str) != KV_SUCCESS)
      continue;
    // One value per point is required because the lists are indexed by face point below.
    if (atype != KV_ATTRINT || len != ft.np)
      return fail(KV_ATTRERR, "Attribute '%s' should be ATTRINT and len = %d", names[a], ft.np);
    targets[a]->assign(ints, ints + len);
  }
  // Checked after the replacement, so the pairs tested are the ones used for merging.
  for (int i = 0; i < ft.np; ++i)
    if (!inTables(kinds[i], indexes[i]))
      return fail(KV_INDEXERR, "Face %d: Point %d: kind %d and index %d name no point of the body", f + 1, i + 1,
                  kinds[i], indexes[i]);
  return KV_SUCCESS;
}

// Every face point once per (kind, index), point arrays filled in face order.
int Gatherer::readPoints()
{
  if (!offsets.allocate(faces_.size() + 1))
    return fail(KV_MALLOC, "Can not allocate pbndedgeindex");
  const char* names[4] = {"types", "indexs", "XYZs", "UVTs"};
  const bool allocated[4] = {ptype.allocate(nPoint_), pindex.allocate(nPoint_), xyz.allocate(3 * (std::size_t)nPoint_),
                             uvt.allocate(2 * (std::size_t)nPoint_)};
  for (int a = 0; a < 4; ++a)
    if (!allocated[a])
      return fail(KV_MALLOC, "Can not allocate %s", names[a]);

  // For each point the earlier point it copies, or -1.
  std::vector<int> copyOf(nPoint_, -1);
  // Kept across the face loop along with g, which is what lets a point of a later face merge with
  // one of an earlier face.
  std::map<std::pair<int, int>, int> first;
  int g = 0;
  for (std::size_t f = 0; f < faces_.size(); ++f)
  {
    const int status = facePoints((int)f, g, copyOf, first);
    if (status != KV_SUCCESS)
      return status;
  }
  return readTriangles(copyOf);
}

// Appends face f's points at position g, in two passes. Parameters use the kernel's kinds, which
// refer to this body's edges; stored kinds and merging use the attribute values where present. g
// advances by the face's point count, ready for the next face.
int Gatherer::facePoints(int f, int& g, std::vector<int>& copyOf, std::map<std::pair<int, int>, int>& first)
{
  const FaceTess& ft = faceTess_[f];
  // Parameters from the kernel's own kinds, checked before they index an edge.
  for (int i = 0; i < ft.np; ++i)
  {
    const int k = ft.ptype[i], e = ft.pindex[i];
    double* uv = &uvt[2 * (std::size_t)(g + i)];
    // Node points match neither branch below and keep (0, 0).
    uv[0] = uv[1] = 0;
    if (k < 0)
    {
      uv[0] = ft.uv[2 * i];
      uv[1] = ft.uv[2 * i + 1];
    }
    else if (k > 0)
    {
      // Stricter than inTables, which lets negative indexes pass: here e selects an edge, so it
      // must be a real body edge.
      if (e < 1 || e > (int)edgeTess_.size())
        return fail(KV_INDEXERR, "Face %d: Edge %d: KV_getTessEdge status = %d", f + 1, e, KV_INDEXERR);
      if (k > edgeTess_[e - 1].n)
        return fail(KV_INDEXERR, "Face %d: Point %d: kind %d and index %d name no point of the body", f + 1, i + 1,
                    k, e);
      // k counts from 1, so k = 2 reads t[1]. The second slot stays 0.
      uv[0] = edgeTess_[e - 1].t[k - 1];
    }
  }
  std::vector<int> kinds, indexes;
  const int status = faceKinds(f, kinds, indexes);
  if (status != KV_SUCCESS)
    return status;
  for (int i = 0; i < ft.np; ++i, ++g)
  {
    // An interior point gets its face's number in place of the index it came with.
    pindex[g] = kinds[i] < 0 ? f + 1 : indexes[i];
    ptype[g] = kinds[i];
    for (int d = 0; d < 3; ++d)
      xyz[3 * (std::size_t)g + d] = ft.xyz[3 * i + d];
    // Interior points belong to one face and never merge.
    if (kinds[i] < 0)
      continue;
    // A node or edge point is a copy of the first earlier point of the same (kind, index).
    const auto found = first.emplace(std::make_pair(kinds[i], indexes[i]), g);
    // emplace keeps the existing entry, so each copy points straight at an original and one lookup
    // resolves it. If points 4 and 19 are both position 2 of edge 3, copyOf[19] is 4.
    if (!found.second)
      copyOf[g] = found.first->second;
  }
  return KV_SUCCESS;
}

// Triangles through the body's points (copies replaced by their targets), neighbours
// shifted by the earlier faces' triangles; then the unused points are dropped.
int Gatherer::readTriangles(const std::vector<int>& copyOf)
{
  if (!tris.allocate(3 * (std::size_t)nTri))
    return fail(KV_MALLOC, "Can not allocate triangles");
  if (!tric.allocate(3 * (std::size_t)nTri))
    return fail(KV_MALLOC, "Can not allocate triangle neighbors");
  // Y and S count the points and triangles of the faces already done; they turn face-local numbers
  // into body-wide ones.
  int Y = 0, S = 0;
  for (const FaceTess& ft : faceTess_)
  {
    for (int j = 0; j < 3 * ft.nt; ++j)
    {
      const int c = ft.tris[j];
      if (c < 1 || c > ft.np)
        return fail(KV_INDEXERR, "Triangle corner %d outside the face's %d points", c, ft.np);
      const int p = Y + c - 1;
      // With Y = 10, corner 3 is point 12; if copyOf[12] is 4, the stored 1-based corner is 5.
      tris[3 * (std::size_t)S + j] = (copyOf[p] >= 0 ? copyOf[p] : p) + 1;
      const int v = ft.tric[j];
      // Only triangle numbers shift: with S = 20, neighbour 3 becomes 23. A negative value names a
      // body edge and must reach stitch unchanged.
      tric[3 * (std::size_t)S + j] = v > 0 ? v + S : v;
    }
    Y += ft.np;
    S += ft.nt;
  }
  compact();
  return KV_SUCCESS;
}

// Removes the points no triangle refers to, which includes the merged copies because readTriangles
// has already redirected their corners. number serves first as a used mark and then as the new
// 1-based number; the original order is kept.
void Gatherer::compact()
{
  std::vector<int> number(nPoint_, 0);
  for (int j = 0; j < 3 * nTri; ++j)
    number[tris[j] - 1] = 1;
  nVert = 0;
  for (int p = 0; p < nPoint_; ++p)
  {
    if (number[p] == 0)
      continue;
    const int q = nVert++;
    // Taken after the increment, so it counts from 1. If points 0 and 2 are used and 1 is not,
    // number becomes 1, 0, 2 and point 2 moves to slot 1.
    number[p] = nVert;
    if (q == p)
      continue;
    // q is smaller than p here, so moving in place overwrites only slots that were already
    // handled.
    ptype[q] = ptype[p];
    pindex[q] = pindex[p];
    for (int d = 0; d < 3; ++d)
      xyz[3 * (std::size_t)q + d] = xyz[3 * (std::size_t)p + d];
    for (int d = 0; d < 2; ++d)
      uvt[2 * (std::size_t)q + d] = uvt[2 * (std::size_t)p + d];
  }
  for (int j = 0; j < 3 * nTri; ++j)
    tris[j] = number[tris[j] - 1];
}

// Neighbours across every edge with two triangle sides per segment; the other edges are
// listed as boundary edges.
int Gatherer::stitch()
{
  const int nEdge = (int)edges_.size();
  // Holds one entry per triangle side on the edge; a triangle with two sides on the same edge
  // appears twice. A zero neighbour joins no list and is left as it is.
  std::vector<std::vector<int>> onEdge(nEdge);
  for (int t = 0; t < nTri; ++t)
    for (int s = 0; s < 3; ++s)
    {
      const int v = tric[3 * (std::size_t)t + s];
      if (v < 0 && -v <= nEdge)
        onEdge[-v - 1].push_back(t);
      else if (v < 0 || v > nTri)
        return fail(KV_INDEXERR, "Triangle %d: neighbour %d names neither a triangle nor an edge", t + 1, v);
    }
  for (int e = 0; e < nEdge; ++e)
  {
    // An edge without sides is accepted only if degenerate. If it has more than one point, it is
    // still listed as a boundary edge below.
    if (!onEdge[e].empty())
      continue;
    int oclass = 0, mtype = 0;
    kvo top = nullptr, prev = nullptr, next = nullptr;
    const int status = KV_getInfo(edges_[e], &oclass, &mtype, &top, &prev, &next);
    if (status != KV_SUCCESS)
      return fail(status, "Edge %d: KV_getInfo status = %d", e + 1, status);
    if (mtype != KV_DEGENERATE)
      return fail(KV_TOPOERR, "Edge %d: Should be degenerate, but it's not!!", e + 1);
  }
  std::vector<int> boundary;
  for (int e = 0; e < nEdge; ++e)
  {
    const std::vector<int>& list = onEdge[e];
    // An edge of 5 points has 4 segments and needs 8 sides. With only 4, as on the rim of an open
    // sheet, it is listed and its sides keep their negative edge number.
    if ((int)list.size() != 2 * (edgeTess_[e].n - 1))
    {
      boundary.push_back(e + 1);
      continue;
    }
    const auto corner = [&](int t, int k) { return tris[3 * (std::size_t)t + k]; };
    // The list follows triangle order, so on an edge between two faces the first half holds the
    // earlier face's sides. Each match writes both neighbours, which covers the second half.
    for (std::size_t a = 0; a < list.size() / 2; ++a)
      for (int s = 0; s < 3; ++s)
      {
        const int t = list[a];
        // Skips sides that already have a triangle neighbour, including those filled by an earlier
        // match.
        if (tric[3 * (std::size_t)t + s] >= 0)
          continue;
        // Side s lies opposite corner s: side 1 runs from corner 2 to corner 0.
        const int v0 = corner(t, (s + 1) % 3), v1 = corner(t, (s + 2) % 3);
        // The test against t keeps a triangle from being paired with itself.
        for (std::size_t b = 0; b < list.size(); ++b)
          for (int r = 0; r < 3 && list[b] != t; ++r)
          {
            const int w0 = corner(list[b], (r + 1) % 3), w1 = corner(list[b], (r + 2) % 3);
            // Either direction counts, since two faces may run along the segment in opposite
            // senses. The comparison depends on shared points having one number, so stitching must
            // follow merging and compaction.
            if ((w0 == v0 && w1 == v1) || (w0 == v1 && w1 == v0))
            {
              tric[3 * (std::size_t)t + s] = list[b] + 1;
              tric[3 * (std::size_t)list[b] + r] = t + 1;
            }
          }
      }
  }
  nBnd = (int)boundary.size();
  if (!bnd.allocate(boundary.size()))
    return fail(KV_MALLOC, "Can not allocate pbndedgeindex");
  for (int i = 0; i < nBnd; ++i)
    bnd[i] = boundary[i];
  return KV_SUCCESS;
}

// Face offsets, and the point arrays cut to the used points.
int Gatherer::handOut()
{
  // A running sum: faces with 12 and 8 triangles give 0, 12, 20. A face without triangles gets an
  // empty range.
  offsets[0] = 0;
  for (std::size_t f = 0; f < faceTess_.size(); ++f)
    offsets[f + 1] = offsets[f] + faceTess_[f].nt;
  // The arrays were sized for the unmerged points, and compaction left the used ones at the front,
  // so cutting the tail loses nothing.
  if (!ptype.shrink(nVert) || !pindex.shrink(nVert) || !xyz.shrink(3 * (std::size_t)nVert) ||
      !uvt.shrink(2 * (std::size_t)nVert))
    return fail(KV_MALLOC, "Can not allocate node table");
  return KV_SUCCESS;
}

} // namespace

int KV_getTessBody(kvo tess, int* nVert, double** xyz, double** uvt, int** ptype, int** pindex, int* nTri,
                   int** tris, int** tric, int** faceTriOffset, int* nBndEdge, int** bndEdges)
{
  *nVert = *nTri = *nBndEdge = 0;
  *xyz = *uvt = nullptr;
  *ptype = *pindex = *tris = *tric = *faceTriOffset = *bndEdges = nullptr;
  // The order of these tests matters: the handle is checked before its fields are read, and the
  // source pointer before the source's class.
  if (tess == nullptr)
    return KV_NULLOBJ;
  if (tess->magicnumber != KV_MAGIC)
    return KV_NOTOBJ;
  if (tess->oclass != KV_TESSELLATION)
    return KV_NOTTESS;
  if (tess->tess == nullptr)
    return KV_NODATA;
  if (tess->source == nullptr || tess->source->oclass != KV_BODY)
    return KV_NOTBODY;

  Gatherer g(tess);
  const int status = g.run();
  // Returning here destroys g, which frees whatever was gathered so far. The releases below cannot
  // fail, so the caller gets either the full set or nothing.
  if (status != KV_SUCCESS)
    return status;
  *nVert = g.nVert;
  *nTri = g.nTri;
  *nBndEdge = g.nBnd;
  *xyz = g.xyz.release();
  *uvt = g.uvt.release();
  *ptype = g.ptype.release();
  *pindex = g.pindex.release();
  *tris = g.tris.release();
  *tric = g.tric.release();
  *faceTriOffset = g.offsets.release();
  *bndEdges = g.bnd.release();
  return KV_SUCCESS;
}

KVTessBody::KVTessBody(kvo tess)
{
  // If this raises, the destructor does not run, but nothing leaks because a failed gathering
  // hands out no arrays.
  checkStatus(KV_getTessBody(tess, &nVert, &xyz, &uvt, &ptype, &pindex, &nTri, &tris, &tric, &faceTriOffset,
                             &nBndEdge, &bndEdges));
}

KVTessBody::~KVTessBody()
{
  // The casts give the integer and double arrays one element type, so that a single loop can free
  // them.
  for (void* p : {(void*)ptype, (void*)pindex, (void*)tris, (void*)tric, (void*)faceTriOffset, (void*)bndEdges,
                  (void*)xyz, (void*)uvt})
    KV_free(p);
}

} // namespace Kelvane
} // namespace VARN
