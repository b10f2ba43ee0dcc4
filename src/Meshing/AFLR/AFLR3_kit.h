// The AFLR3 front end's kit data: the guard of the kit arrays that survive the volume
// generator, the argument vector, zeroed kit arrays, the surface input made from the
// tessellated model (AFLR3_surface.cpp), and the records of the generated tets' faces.
// Private to the front end's units.
#ifndef VARN_MESHING_AFLR_AFLR3_KIT_H
#define VARN_MESHING_AFLR_AFLR3_KIT_H

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include <aflr/aflr.h>

#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "tools/VARNException.h"

namespace VARN
{

// Frees every kit array that is set, with the kit's free, when the construction ends.
struct AFLR_free
{
  AFLR_free() = default;
  AFLR_free(const AFLR_free&) = delete;
  AFLR_free& operator=(const AFLR_free&) = delete;
  ~AFLR_free()
  {
    for (void* block : {(void*)bcFlag15, (void*)coordinates, (void*)tets, (void*)triangles, (void*)surfaceIds,
                        (void*)bcFlags, (void*)triangleFlags, (void*)halfLength, (void*)length, (void*)neighbours})
      ug_free(block);
  }

  INT_* bcFlag15 = nullptr;
  DOUBLE_* coordinates = nullptr;
  INT_* tets = nullptr;
  INT_* triangles = nullptr;
  INT_* surfaceIds = nullptr;
  INT_* bcFlags = nullptr;
  INT_* triangleFlags = nullptr; // position 18: 7 for a tessellation, 0 in a metric run
  DOUBLE_* halfLength = nullptr;
  DOUBLE_* length = nullptr;
  INT_* neighbours = nullptr;
};

// The argument vector, released with the kit's free when the construction ends.
struct Arguments
{
  Arguments() = default;
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  ~Arguments() { ug_free_argv(argv); }
  char** argv = nullptr;
  INT_ argc = 1;
};

// A kit array of n zeros, allocated with the kit's malloc (AssertionException
// "Error_Flag == 0" when it fails); the caller frees it with the kit's free.
template<class T>
T* kitArray(std::size_t n)
{
  INT_ Error_Flag = 0;
  T* block = static_cast<T*>(ug_malloc(&Error_Flag, n * sizeof(T)));
  VARN_ASSERT(Error_Flag == 0);
  std::fill(block, block + n, T(0));
  return block;
}

// What the surface input leaves for the rest of the construction.
struct AFLR3Surface
{
  int V = 0, T = 0;
  std::set<int> dupPoints;       // vertices that get a duplicate node
  std::vector<bool> faceFlags;   // solid faces beside a Kutta edge, by model face
  std::vector<int> faceNumber;   // by model face: boundary group + 1, or minus an interior group
};

// The model's sheet and Kutta flags (adding "Wake" to solid nodes), the kit's surface
// arrays (allocated into arrays), the face numbers and the duplication set.
void aflr3SurfaceInput(const Kelvane::KVTessModel& tess, AFLR_free& arrays, AFLR3Surface& surface);

// One record per distinct tet face, made from the lower-numbered tet: its face k's
// corners (0-based, canonical order), the 0-based tets on both sides (right -1 on the
// surface) and the group code, 0 for an interior face.
struct AFLR3FaceRecord
{
  int c[3], left, right, k, code;
};

// The face records of the kit's M tets on N nodes, whose neighbours (kit.neighbours) are
// set, with the T surface triangles: the kit marks the faces on a surface triangle, whose
// records take the code code(surface number of the triangle); the neighbour entry of such
// a face, from its left tet, then names its right tet again when it has one.
// AssertionException "Error_Flag == 0" when the kit fails.
template<class Code>
std::vector<AFLR3FaceRecord> aflr3FaceRecords(AFLR_free& kit, INT_ T, INT_ N, INT_ M, Code code)
{
  typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceInTet;
  std::vector<AFLR3FaceRecord> records;
  for (INT_ i = 0; i < M; ++i)
    for (int k = 0; k < 4; ++k)
    {
      const INT_* row = kit.tets + 4 * (i + 1);
      const INT_ across = kit.neighbours[4 * (i + 1) + k];
      if (across > i + 1 || across < 1)
      {
        const int* face = FaceInTet::TraceNodes[k];
        records.push_back(
          AFLR3FaceRecord{{row[face[0]] - 1, row[face[1]] - 1, row[face[2]] - 1}, (int)i, (int)across - 1, k, 0});
      }
    }
  const INT_ Error_Flag = aflr3_bnd_face_neighbours(T, M, N, kit.surfaceIds, kit.triangles, kit.tets, kit.neighbours);
  VARN_ASSERT(Error_Flag == 0);
  for (AFLR3FaceRecord& r : records)
  {
    INT_& entry = kit.neighbours[4 * (r.left + 1) + r.k];
    if (entry >= 0)
      continue;
    r.code = code(kit.surfaceIds[-entry]);
    if (r.right >= 0)
      entry = r.right + 1;
  }
  return records;
}

} // namespace VARN

#endif // VARN_MESHING_AFLR_AFLR3_KIT_H
