// The AFLR3 front end's surface input: the free sheet edges and nodes, the Kutta faces and
// nodes, the kit's node and triangle arrays with the faces' shortest sides, the face
// numbers of the boundary and interior groups, and the duplication set.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Meshing/AFLR/AFLR3_kit.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Meshing/TetGen/wakeModelFlags.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{
using namespace Kelvane;

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
  // Plain Euclidean length, in the units of the model's coordinates.
  return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
}

// Shortest triangle side of every sheet face with "BCName", by model face.
std::vector<double> faceLengths(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, int nFace)
{
  // Solid faces and sheet faces without "BCName" keep DBL_MAX, meaning no length was measured for
  // them, and the caller writes that value to their points as it stands.
  std::vector<double> lengths(nFace, DBL_MAX);
  for (std::size_t s = 0; s < tess.sheetBodies_.size(); ++s)
  {
    const int j = tess.sheetBodies_[s];
    const std::vector<KVFace<3>> faces = bodies.at(j).getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
      if (!faces[f].hasAttribute("BCName"))
        continue;
      // The triangles are found by body j and local face f, but the result is stored by model
      // face; sheetFaceIndex_ makes that translation.
      double& length = lengths.at(tess.sheetFaceIndex_.at(s).at(f));
      for (const std::array<int, 3>& tri : tess.faceTriangles_.at(j).at(f))
        for (int m = 0; m < 3; ++m)
          length = std::min(length, distance(tess.xyzs_[tri[(m + 1) % 3]], tess.xyzs_[tri[(m + 2) % 3]]));
    }
  }
  return lengths;
}
} // namespace

void aflr3SurfaceInput(const KVTessModel& tess, AFLR_free& arrays, AFLR3Surface& surface)
{
  const std::vector<KVBody<3>> bodies = tess.model_.getBodies();
  int nFace = 0, nEdge = 0, nNode = 0;
  for (const KVBody<3>& body : bodies)
  {
    nFace += body.nTopos(KV_FACE);
    nEdge += body.nTopos(KV_EDGE);
    nNode += body.nTopos(KV_NODE);
  }
  surface.faceFlags.assign(nFace, false);
  // The flags come first because both the Kutta search and the duplicated() test in the triangle
  // loop read them.
  const WakeModelFlags flags = sheetFlags(tess, bodies, nEdge, nNode);
  kuttaFacesAndNodes(tess, bodies, flags, surface.faceFlags);

  const int V = (int)tess.xyzs_.size(), T = tess.nTriangles_;
  surface.V = V;
  surface.T = T;
  // The kit's arrays count from 1, so each has one spare entry at the front: point 0 fills
  // coordinates 3 to 5.
  arrays.coordinates = kitArray<DOUBLE_>(3 * (V + 1));
  arrays.halfLength = kitArray<DOUBLE_>(V + 1);
  arrays.length = kitArray<DOUBLE_>(V + 1);
  arrays.triangles = kitArray<INT_>(3 * (T + 1));
  arrays.surfaceIds = kitArray<INT_>(T + 1);
  arrays.bcFlags = kitArray<INT_>(T + 1);
  arrays.triangleFlags = kitArray<INT_>(T + 1);
  for (int v = 0; v < V; ++v)
    std::copy(tess.xyzs_[v].begin(), tess.xyzs_[v].end(), arrays.coordinates + 3 * (v + 1));

  const std::vector<double> lengths = faceLengths(tess, bodies, nFace);
  surface.faceNumber.assign(nFace, 0);
  // Solid faces and named sheet faces share the positive count, and unnamed sheet faces count down
  // from -1. Six solid faces followed by a named, an unnamed and a named sheet face get 1 to 6, 7,
  // -1 and 8.
  int positive = 1, negative = 1, f = 0, t = 1;
  for (int pass = 0; pass < 2; ++pass)
    for (int j : pass == 0 ? tess.solidBodies_ : tess.sheetBodies_)
    {
      const std::vector<KVFace<3>> faces = bodies.at(j).getFaces();
      for (std::size_t r = 0; r < faces.size(); ++r, ++f)
      {
        const bool named = pass == 1 && faces[r].hasAttribute("BCName");
        const int bc = pass == 0 ? 1 : named ? -5 : 5;
        surface.faceNumber[f] = (pass == 0 || named) ? positive++ : -(negative++);
        for (const std::array<int, 3>& tri : tess.faceTriangles_.at(j).at(r))
        {
          // Checked before the writes, since the arrays end at entry T.
          VARN_ASSERT(t <= T);
          // The running face position, not the signed number; faceNumber[id - 1] gives that.
          arrays.surfaceIds[t] = f + 1;
          arrays.bcFlags[t] = bc;
          arrays.triangleFlags[t] = 7;
          for (int n = 0; n < 3; ++n)
          {
            arrays.triangles[3 * t + n] = tri[n] + 1;
            // A point shared by several faces keeps the values of the last triangle visited;
            // sheets follow solids, so a sheet's values replace a solid's.
            arrays.halfLength[tri[n] + 1] = 0.5 * lengths[f];
            arrays.length[tri[n] + 1] = lengths[f];
            // dupPoints holds 0-based model points, unlike the 1-based corners in triangles.
            if (named && duplicated(tess, flags, tri[n]))
              surface.dupPoints.insert(tri[n]);
          }
          ++t;
        }
      }
    }
  // t starts at 1, so it ends at T + 1 only if the listed bodies supplied exactly T triangles.
  VARN_ASSERT(t == T + 1);
}

} // namespace VARN
