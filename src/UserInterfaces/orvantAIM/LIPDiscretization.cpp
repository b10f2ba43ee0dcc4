// The data-transfer discretisation of the potential-flow module: aimDiscr makes the
// points and linear-triangle elements of a bound (the faces whose "orvantBound" text
// names it) from the framework's body tessellations, aimFreeDiscr releases them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kelvane/kvOperations.h"
#include "UserInterfaces/orvantAIM/LIPDiscrStore.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"

// Turns the tessellated faces of one bound into points, triangles and data positions on a
// framework record. aimDiscr runs buildDiscr under the exception guard: the mesh is made if
// needed, the old record is emptied, collectBound totals the vertices and triangles,
// allocateRecord sizes the arrays from these totals, and fillElements walks the same faces again
// to fill them. The element records point into the BoundDiscrStore held by the record, so
// aimFreeDiscr releases both together. Body, face, point and element numbers are 1-based.
extern "C" int aimFreeDiscr(orvantDiscr* discr);

namespace VARN
{
namespace
{

// A face without the attribute, or with one that is not a string, belongs to no bound. The match
// is exact, letter case included.
bool faceInBound(kvo face, const char* bound)
{
  int atype = 0, len = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* text = nullptr;
  if (KV_attributeRet(face, "orvantBound", &atype, &len, &ints, &reals, &text) != 0) return false;
  return atype == KV_ATTRSTRING && text != nullptr && std::strcmp(text, bound) == 0;
}

// The faces of body k (1-based) or a status, printed.
int bodyFaces(kvo body, int k, std::vector<kvo>& faces)
{
  int n = 0;
  kvo* list = nullptr;
  const int status = KV_getBodyTopos(body, nullptr, KV_FACE, &n, &list);
  if (status != 0)
  {
    std::printf(" varnLIPAIM: getBodyTopos (Face) = %d for Body %d!\n", status, k);
    return status;
  }
  // The handles are copied out before the list that carried them is released. Face number f is
  // then faces[f - 1].
  faces.assign(list, list + n);
  KV_free(list);
  return 0;
}

struct FaceTess
{
  // As used below, xyz holds three doubles per local vertex and tris three 1-based local vertex
  // numbers per triangle.
  int nLocal = 0, nTri = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
  int read(kvo tess, int f)
  {
    return KV_getTessFace(tess, f, &nLocal, &xyz, &uv, &ptype, &pindex, &nTri, &tris, &tric);
  }
};

// Counts the bodies with a face in the bound, then lists them with their faces and the
// vertex and triangle totals; a status other than 0 is returned as is.
int collectBound(const char* bound, int nBody, const kvo* bodies, std::vector<BoundBodyFaces>& list,
                 int& vTotal, int& tTotal)
{
  int counted = 0;
  // This pass stops at a body's first match and only settles whether the bound has a face at all,
  // so an unmatched bound returns before any tessellation is read.
  for (int k = 1; k <= nBody; k++)
  {
    std::vector<kvo> faces;
    const int status = bodyFaces(bodies[k - 1], k, faces);
    if (status != 0) return status;
    for (kvo face : faces)
      if (faceInBound(face, bound))
      {
        counted++;
        break;
      }
  }
  list.clear();
  if (counted == 0) return 0;
  for (int k = 1; k <= nBody; k++)
  {
    std::vector<kvo> faces;
    const int status = bodyFaces(bodies[k - 1], k, faces);
    if (status != 0) return status;
    BoundBodyFaces entry;
    for (int f = 1; f <= static_cast<int>(faces.size()); f++)
    {
      if (!faceInBound(faces[static_cast<size_t>(f - 1)], bound)) continue;
      // Listed before the tessellation is read, so an unreadable face stays in the list but adds
      // nothing to the totals. faceElements skips such a face too, which keeps the totals and the
      // fill in step.
      entry.faces.push_back(f);
      FaceTess t;
      // The handle array holds the nBody bodies first and their tessellations after them: with
      // nBody = 2, body 1 is at index 0 and its tessellation at index 2.
      const int read = t.read(bodies[nBody + k - 1], f);
      if (read != 0)
      {
        std::printf(" varnLIPAIM: KV_getTessFace %d = %d for Body %d!\n", f, read, k);
        continue;
      }
      // A vertex shared by two faces counts once for each, so vTotal is an upper bound on the
      // points: two faces of 4 vertices with a common edge of 2 give 8 here and 6 points later.
      vTotal += t.nLocal;
      tTotal += t.nTri;
    }
    if (!entry.faces.empty())
    {
      entry.body = k;
      list.push_back(entry);
    }
  }
  return 0;
}

// The memory is raw and goes back through KV_free in aimFreeDiscr. The caller checks for null.
template <class T>
T* allocate(size_t count)
{
  return static_cast<T*>(KV_alloc(count * sizeof(T)));
}

// The one element kind and the record's arrays for T elements and V face vertices.
int allocateRecord(orvantDiscr* d, int vTotal, int tTotal)
{
  d->elemKindTable = allocate<DiscrElemKind>(1);
  if (d->elemKindTable == nullptr) return ORVANT_MALLOC;
  d->elemKindCount = 1;
  DiscrElemKind& kind = d->elemKindTable[0];
  // Nulls the four array pointers before they are allocated, so that a failure part way leaves
  // aimFreeDiscr no stray pointer to release.
  kind = DiscrElemKind{};
  kind.nodeCount = 3;
  kind.dataCount = 1;
  kind.matchCount = 1;
  kind.triCount = 1;
  kind.nodeCoords = allocate<double>(6);
  kind.dataCoords = allocate<double>(2);
  kind.matchCoords = allocate<double>(2);
  kind.triNodes = allocate<int>(3);
  if (!kind.nodeCoords || !kind.dataCoords || !kind.matchCoords || !kind.triNodes) return ORVANT_MALLOC;
  const double corners[6] = {0, 0, 1, 0, 0, 1};
  std::memcpy(kind.nodeCoords, corners, sizeof corners);
  // The data and match positions are the centroid of the reference triangle, the same place at
  // which faceElements puts the data point.
  kind.dataCoords[0] = kind.dataCoords[1] = 1.0 / 3.0;
  kind.matchCoords[0] = kind.matchCoords[1] = 1.0 / 3.0;
  for (int i = 0; i < 3; i++) kind.triNodes[i] = i + 1;
  d->elemCount = tTotal;
  d->dataPointCount = tTotal;
  // Two ints per point: the body number, then the vertex's global number in that body's
  // tessellation.
  d->pointMap = allocate<int>(2 * static_cast<size_t>(vTotal));
  d->elemTable = allocate<DiscrElemRecord>(static_cast<size_t>(tTotal));
  d->dataPointElem = allocate<int>(static_cast<size_t>(tTotal));
  d->dataPointXyz = allocate<double>(3 * static_cast<size_t>(tTotal));
  if (!d->pointMap || !d->elemTable || !d->dataPointElem || !d->dataPointXyz) return ORVANT_MALLOC;
  std::memset(d->elemTable, 0, sizeof(DiscrElemRecord) * static_cast<size_t>(tTotal));
  return 0;
}

// The elements of one face f of body b; `points` numbers the body's global vertices.
int faceElements(orvantDiscr* d, BoundDiscrStore& store, kvo tess, int b, int f,
                 std::vector<int>& points, int& nPoint, int& nElem)
{
  FaceTess t;
  if (t.read(tess, f) != 0) return 0;
  for (int j = 1; j <= t.nLocal; j++)
  {
    int g = 0;
    const int status = KV_localToGlobal(tess, f, j, &g);
    if (status != 0)
    {
      std::printf(" varnLIPAIM/aimDiscr: %d %d - %d %d KV_localToGlobal = %d!\n", b, j,
                  t.ptype[j - 1], t.pindex[j - 1], status);
      return status;
    }
    // A global vertex already numbered by an earlier face keeps its point, so neighbouring faces
    // of a body share points along their common edge. Zero means not numbered yet.
    if (points[static_cast<size_t>(g)] != 0) continue;
    nPoint++;
    d->pointMap[2 * (nPoint - 1)] = b;
    d->pointMap[2 * (nPoint - 1) + 1] = g;
    points[static_cast<size_t>(g)] = nPoint;
  }
  for (int r = 1; r <= t.nTri; r++)
  {
    // nElem counts the triangles of the faces done before: after a face of 10 triangles, triangle
    // 1 of the next face is element 11.
    const int e = nElem + r;
    DiscrElemRecord& el = d->elemTable[e - 1];
    el.body = b;
    el.kind = 1;
    el.face = f;
    el.faceTri = r;
    // Element 3 gets ints 12 to 17: for each corner the point number, then the local vertex number
    // in the face. The store's vectors must not be resized after this, or these pointers would
    // dangle.
    el.nodeRefs = &store.nodeRefs_[6 * static_cast<size_t>(e - 1)];
    el.dataRefs = &store.dataRefs_[static_cast<size_t>(e - 1)];
    double centre[3] = {0, 0, 0};
    for (int c = 0; c < 3; c++)
    {
      const int v = t.tris[3 * (r - 1) + c];
      int g = 0;
      const int status = KV_localToGlobal(tess, f, v, &g);
      if (status != 0) std::printf(" varnLIPAIM/aimDiscr: tri %d/%d KV_localToGlobal = %d\n", r, c, status);
      // A corner whose lookup failed refers to no point (0).
      el.nodeRefs[2 * c] = (status == 0) ? points[static_cast<size_t>(g)] : 0;
      el.nodeRefs[2 * c + 1] = v;
      for (int x = 0; x < 3; x++) centre[x] += t.xyz[3 * (v - 1) + x] / 3.0;
    }
    // Each triangle has one data position, numbered like the element itself.
    el.dataRefs[0] = e;
    d->dataPointElem[e - 1] = e;
    for (int x = 0; x < 3; x++) d->dataPointXyz[3 * (e - 1) + x] = centre[x];
  }
  nElem += t.nTri;
  return 0;
}

int fillElements(orvantDiscr* d, BoundDiscrStore& store, int nBody, const kvo* bodies)
{
  // Both counters run on across bodies, while the vertex numbering below starts afresh for each,
  // so bodies never share a point.
  int nPoint = 0, nElem = 0;
  for (const BoundBodyFaces& entry : store.bodies_)
  {
    const int b = entry.body;
    kvo tess = bodies[nBody + b - 1];
    kvo owner = nullptr;
    int state = 0, nGlobal = 0;
    const int status = KV_statusTessBody(tess, &owner, &state, &nGlobal);
    if (status < 0 || nGlobal == 0)
    {
      std::printf(" varnLIPAIM/aimDiscr: KV_statusTessBody = %d, nGlobal = %d!\n", status, nGlobal);
      return status < 0 ? status : ORVANT_NOTESS;
    }
    // One slot more than there are vertices, so that the 1-based global number indexes directly.
    std::vector<int> points(static_cast<size_t>(nGlobal) + 1, 0);
    for (int f : entry.faces)
    {
      const int s = faceElements(d, store, tess, b, f, points, nPoint, nElem);
      if (s != 0) return s;
    }
  }
  // Usually below the vTotal that pointMap was sized for, since shared vertices were merged.
  d->pointCount = nPoint;
  return 0;
}

// started: set once the record has been emptied, after which a failure empties it.
int buildDiscr(const char* bound, orvantDiscr* d, bool& started)
{
  const int inst = d->instanceIndex;
  if (!lipHasSlot(inst)) return ORVANT_BADINDEX;
  if (bound == nullptr) return ORVANT_NOTFOUND;
  // Must come before aim_getBodies below, because the tessellations it hands to the framework are
  // read from that list.
  checkAndCreateMesh(inst, d->moduleInfo);
  // Up to here a failure leaves the caller's earlier record untouched; from here on the old
  // contents are gone.
  aimFreeDiscr(d);
  started = true;
  int nBody = 0;
  kvo* bodies = nullptr;
  int status = aim_getBodies(d->moduleInfo, nullptr, &nBody, &bodies);
  if (status != 0)
  {
    std::printf(" varnLIPAIM/aimDiscr: %d aim_getBodies = %d!\n", inst, status);
    return status;
  }
  std::vector<BoundBodyFaces> list;
  int vTotal = 0, tTotal = 0;
  if (nBody > 0) status = collectBound(bound, nBody, bodies, list, vTotal, tTotal);
  if (status != 0) return status;
  // A bound without faces is not an error: the record stays empty and the status is 0.
  if (list.empty())
  {
    std::printf(" varnLIPAIM/aimDiscr: No Faces match %s!\n", bound);
    return 0;
  }
  if (vTotal == 0 || tTotal == 0) return ORVANT_NOTESS;
  status = allocateRecord(d, vTotal, tTotal);
  if (status != 0) return status;
  auto store = new BoundDiscrStore(tTotal);
  store->bodies_ = list;
  // The record owns the store before the fill starts, so a failure in fillElements still gets it
  // deleted.
  d->moduleStore = store;
  return fillElements(d, *store, nBody, bodies);
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimDiscr(char* tname, orvantDiscr* discr)
{
  if (discr == nullptr) return ORVANT_NULLINFO;
  bool started = false;
  // started is captured by reference, so its value survives an exception that the guard turns into
  // a status.
  const int status = lipGuarded("aimDiscr", [&] { return buildDiscr(tname, discr, started); });
  // What a failure leaves behind is released; counts and pointers stay consistent.
  if (status != 0 && started) aimFreeDiscr(discr);
  return status;
}

// Each pointer is nulled and each count zeroed as its array goes, so the record can be filled
// again afterwards.
extern "C" int aimFreeDiscr(orvantDiscr* discr)
{
  if (discr == nullptr) return 0;
  discr->pointCount = 0;
  KV_free(discr->pointMap);
  discr->pointMap = nullptr;
  // The arrays inside each kind have to go before the table that holds their pointers.
  for (int i = 0; i < discr->elemKindCount && discr->elemKindTable != nullptr; i++)
  {
    DiscrElemKind& kind = discr->elemKindTable[i];
    KV_free(kind.nodeCoords);
    KV_free(kind.dataCoords);
    KV_free(kind.matchCoords);
    KV_free(kind.triNodes);
  }
  KV_free(discr->elemKindTable);
  discr->elemKindTable = nullptr;
  discr->elemKindCount = 0;
  KV_free(discr->elemTable);
  discr->elemTable = nullptr;
  discr->elemCount = 0;
  KV_free(discr->plotTriTable);
  discr->plotTriTable = nullptr;
  discr->plotTriCount = 0;
  KV_free(discr->dataPointXyz);
  discr->dataPointXyz = nullptr;
  discr->dataPointCount = 0;
  KV_free(discr->dataPointElem);
  discr->dataPointElem = nullptr;
  delete lipDiscrStore(discr);
  discr->moduleStore = nullptr;
  return 0;
}
