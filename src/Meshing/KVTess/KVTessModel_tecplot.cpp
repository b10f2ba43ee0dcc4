// The tessellated model's curvature dump: every face tessellation of every body as a
// Tecplot zone, with the surface's principal curvature directions and curvatures at each
// point.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

// Writes one Tecplot zone per face by walking the bodies, their faces and each face's tessellation
// points, and asks the kernel for the surface curvature at every stored (u, v). Body i of model_
// is paired with entry i of tess_, so both must keep the same order. A kernel failure raises
// through checkStatus and leaves the zones written so far in the file.
void KVTessModel::outputTecplot(const std::string& filename) const
{
  std::ofstream out(filename, std::ios::out | std::ios::trunc);
  if (!out)
    VARN_RUNTIME_EXCEPTION("Cannot open the curvature file \"%s\"", filename.c_str());
  std::cout << "Writing " << filename << std::endl;
  out << std::scientific << std::setprecision(14);
  out << "VARIABLES = X, Y, Z, u, v, curv_dir11, curv_dir12, curv_dir13, curv_dir21, curv_dir22, curv_dir23, "
         "curvature1, curvature2 "
      << std::endl;

  const std::vector<KVBody<3>> bodies = model_.getBodies();
  for (std::size_t i = 0; i < bodies.size(); ++i)
  {
    const std::vector<KVFace<3>> faces = bodies[i].getFaces();
    for (std::size_t j = 0; j < faces.size(); ++j)
    {
      int n = 0, e = 0;
      const double *xyz = nullptr, *uv = nullptr;
      const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
      // Face numbers start at 1 in the kernel, hence j + 1.
      checkStatus(KV_getTessFace(tess_.at(i), (int)j + 1, &n, &xyz, &uv, &ptype, &pindex, &e, &tris, &tric));
      out << "ZONE T=\"Body " << i + 1 << " Face " << j + 1 << "\" "
          << "N = " << n << " E = " << e << " ET = TRIANGLE F=FEPOINT" << std::endl;
      for (int p = 0; p < n; ++p)
      {
        // These five values and the eight written below make up the thirteen VARIABLES of one
        // point record; point 2 reads xyz[6] to xyz[8] and uv[4] to uv[5].
        out << xyz[3 * p] << " " << xyz[3 * p + 1] << " " << xyz[3 * p + 2] << " " << uv[2 * p] << " "
            << uv[2 * p + 1] << std::endl;
        double k[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        const int status = KV_curvature(faces[j].obj(), &uv[2 * p], k);
        // A degenerate point still gets a record, with zero curvature, because the zone header has
        // already promised N points.
        if (status == KV_DEGEN)
          std::fill(k, k + 8, 0.0);
        else
          checkStatus(status);
        // The kernel puts each curvature ahead of its direction, k[0] before k[1..3] and k[4]
        // before k[5..7]; the file wants both directions first.
        out << k[1] << " " << k[2] << " " << k[3] << " " << k[5] << " " << k[6] << " " << k[7] << " " << k[0] << " "
            << k[4] << std::endl;
      }
      // Triangle indices go out as the kernel gives them, with no offset added.
      for (int t = 0; t < e; ++t)
        out << tris[3 * t] << " " << tris[3 * t + 1] << " " << tris[3 * t + 2] << std::endl;
    }
  }
}

} // namespace Kelvane
} // namespace VARN
