// The AFLR3 front end's kit data: the guard of the kit arrays that survive the volume
// generator, the argument vector, and the surface input made from the tessellated model
// (AFLR3_surface.cpp).
// Private to the front end's units.
#ifndef VARN_MESHING_AFLR_AFLR3_KIT_H
#define VARN_MESHING_AFLR_AFLR3_KIT_H

#include <set>
#include <vector>

#include <aflr/aflr.h>

#include "Meshing/KVTess/KVTessModel.h"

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

} // namespace VARN

#endif // VARN_MESHING_AFLR_AFLR3_KIT_H
