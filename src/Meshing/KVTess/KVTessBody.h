// Kelvane::KVTessBody and KV_getTessBody: one body tessellation gathered into body-wide
// arrays: each distinct point once, triangles numbered through the body, neighbours
// stitched across the edges between faces, each face's triangle range and the edges that
// bound the tessellation on one side only.
//
// Contract: KV_getTessBody reads the tessellation through the kernel's public queries
// only and never changes it. It sets every result to zero or null on entry and hands out
// its arrays (allocated with KV_alloc, released by the caller with KV_free) only when it
// returns 0; every failure returns a negative status, prints one " Kelvane Error: ..."
// line to standard output (not for a handle that is no tessellation) and hands out
// nothing. A "->type" or "->index" face attribute that is not an integer list of one
// value per face point gives KV_ATTRERR; kinds or indexes (the kernel's or those of the
// attributes) outside the body's node and edge tables give KV_INDEXERR; an edge without
// triangle sides that is not degenerate gives KV_TOPOERR. Negative "->index" values are
// model-wide numbers left by the face re-triangulation and pass unchecked here.
// KVTessBody owns the arrays and frees them when destroyed; its constructor raises
// KelvaneException for a failed gathering. Not thread safe.
#ifndef VARN_MESHING_KVTESS_KVTESSBODY_H
#define VARN_MESHING_KVTESS_KVTESSBODY_H

#include "kelvane/kelvane.h"

namespace VARN
{
namespace Kelvane
{

// Results in the order of the record's fields; see KVTessBody for their meaning.
int KV_getTessBody(kvo tess, int* nVert, double** xyz, double** uvt, int** ptype, int** pindex,
                   int* nTri, int** tris, int** tric, int** faceTriOffset, int* nBndEdge,
                   int** bndEdges);

struct KVTessBody
{
  explicit KVTessBody(kvo tess);
  ~KVTessBody();
  KVTessBody(const KVTessBody&) = delete;
  KVTessBody& operator=(const KVTessBody&) = delete;

  int nVert = 0;             // body vertices
  int nTri = 0;              // body triangles
  int nBndEdge = 0;          // entries of bndEdges
  int* ptype = nullptr;      // 0 node, 2.. position inside an edge, -1 face interior
  int* pindex = nullptr;     // node or edge number (or a negative model number); face number
  int* tris = nullptr;       // 3 per triangle, 1-based vertices, in face order
  int* tric = nullptr;       // 3 per triangle: 1-based neighbour, or minus the body edge
  int* faceTriOffset = nullptr; // faces + 1: face f owns [offset[f-1], offset[f])
  int* bndEdges = nullptr;   // 1-based edges whose sides are not two per segment
  double* xyz = nullptr;     // 3 per vertex
  double* uvt = nullptr;     // 2 per vertex: (u, v), (t, 0) on an edge, (0, 0) at a node
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KVTESS_KVTESSBODY_H
