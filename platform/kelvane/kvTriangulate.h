// Constrained triangulation of planar polygons with caller-driven refinement, for the
// face tessellator.  Plain types only, so that it can sit beside any geometry library.
#ifndef KELVANE_KVTRIANGULATE_H
#define KELVANE_KVTRIANGULATE_H

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace kvl
{

struct PlanarMesh
{
  // In: closed polygons; vertex k of all polygons together has id k.
  std::vector<std::vector<std::array<double, 2>>> polygons;
  // Out: every vertex (the polygons' first, then the added ones) and the triangles inside
  // the polygons (0-based ids, counter-clockwise).
  std::vector<std::array<double, 2>> points;
  std::vector<int> tris;
};

// judge(ids, constrained) looks at a triangle inside the domain (constrained: bit i set
// when side i, opposite corner i, is a polygon side) and answers -1 when it is good,
// 0..2 to split side i at its middle, 3 to add its centroid; its answer must depend on
// the corners and the constrained sides only, since a triangle that a pass of refinement
// leaves as it was is not judged again.  added(id, x, y) is told
// of each added vertex before the next judgement.  Refinement stops when every
// triangle is good or after maxPasses passes (0: no refinement, nothing judged).
// Returns 0, 1 when two polygon vertices coincide, 2 when polygons cross, 3 when the
// polygons have more than maxPoints vertices or the refinement reaches maxPoints
// vertices with points left to add, 4 when the polygons enclose no area (fewer than three
// vertices in all, or all of them on one line), 5 when maxPasses passes end with
// triangles that ask for points.  A point that would fall too close to a vertex or to a
// polygon side is not added, and refinement ends when no point of a pass can be.
int triangulatePolygons(PlanarMesh& mesh, const std::function<int(const int*, int)>& judge,
                        const std::function<void(int, double, double)>& added, std::size_t maxPoints,
                        int maxPasses);

}  // namespace kvl

#endif
