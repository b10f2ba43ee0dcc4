// The AFLR3 wake grid: the kit's argument vector and volume generator on the surface
// input, the tet centres of tets whose corners all lie on the surface, the tet and
// boundary-face neighbours with one record per tet face and its group code, and the wake
// grid made from them by the volume meshers' shared builder (wake sides, duplication,
// groups, frames, Kutta maps, grid check); the front end's parameter set.
#include "Meshing/AFLR/AFLR3.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <utility>
#include <memory>

#include "Meshing/AFLR/AFLR3_kit.h"
#include "Meshing/TetGen/KVTetGen_Builder.h"
#include "Meshing/TetGen/renumberForLocality.h"
#include "Python/PyDict_impl.h"

namespace VARN
{

namespace
{

// Splits every tet whose four corners are surface nodes (numbers at most V) into four
// around its centroid, a new node.
void addTetCentres(AFLR_free& kit, int V, INT_& N, INT_& M)
{
  std::vector<INT_> split;
  for (INT_ i = 1; i <= M; ++i)
  {
    const INT_* c = kit.tets + 4 * i;
    if (c[0] <= V && c[1] <= V && c[2] <= V && c[3] <= V)
      split.push_back(i);
  }
  const INT_ C = (INT_)split.size();
  std::cout << "Adding " << C << " tet centers" << std::endl;
  INT_ Error_Flag = 0;
  DOUBLE_* x = static_cast<DOUBLE_*>(ug_realloc(&Error_Flag, kit.coordinates, 3 * (N + C + 1) * sizeof(DOUBLE_)));
  VARN_ASSERT(Error_Flag == 0);
  kit.coordinates = x;
  INT_* tets = static_cast<INT_*>(ug_realloc(&Error_Flag, kit.tets, 4 * (M + 3 * C + 1) * sizeof(INT_)));
  VARN_ASSERT(Error_Flag == 0);
  kit.tets = tets;
  for (INT_ j = 1; j <= C; ++j)
  {
    INT_* c = tets + 4 * split[j - 1];
    const INT_ centre = N + j, a = c[0], b = c[1], cc = c[2], d = c[3];
    for (int q = 0; q < 3; ++q)
      x[3 * centre + q] = (x[3 * a + q] + x[3 * b + q] + x[3 * cc + q] + x[3 * d + q]) / 4;
    c[0] = centre;
    const INT_ added[3][4] = {{a, centre, cc, d}, {a, b, centre, d}, {a, b, cc, centre}};
    for (int k = 0; k < 3; ++k)
      std::copy(added[k], added[k] + 4, tets + 4 * (M + 3 * (j - 1) + k + 1));
  }
  N += C;
  M += 3 * C;
}

// One record per distinct tet face, made from the lower-numbered tet (its face k, 0-based
// corners), with the group code of the surface triangle on it, into the mesh record: the
// two tets of each face (the tet the corners' right-hand normal points into first), the
// 0-based tets and their neighbours (-1 for none and across the surface triangles that a
// face's right tet sees).
void faceRecords(AFLR_free& kit, const AFLR3Surface& surface, INT_ N, INT_ M, tetgenio& out)
{
  const std::vector<AFLR3FaceRecord> records =
    aflr3FaceRecords(kit, surface.T, N, M, [&](INT_ id) { return surface.faceNumber.at(id - 1); });

  const double* x = kit.coordinates;
  const int Fc = (int)records.size();
  out.firstnumber = 0;
  out.numberofpoints = N;
  out.pointlist = new REAL[3 * N];
  std::copy(x + 3, x + 3 * (N + 1), out.pointlist);
  out.numberoftetrahedra = M;
  out.numberofcorners = 4;
  out.tetrahedronlist = new int[4 * M];
  out.neighborlist = new int[4 * M];
  for (INT_ c = 0; c < 4 * M; ++c)
  {
    out.tetrahedronlist[c] = kit.tets[4 + c] - 1;
    out.neighborlist[c] = kit.neighbours[4 + c] > 0 ? kit.neighbours[4 + c] - 1 : -1;
  }
  out.numberoftrifaces = Fc;
  out.trifacelist = new int[3 * Fc];
  out.adjtetlist = new int[2 * Fc];
  out.trifacemarkerlist = new int[Fc];
  int f = 0;
  for (const AFLR3FaceRecord& r : records)
  {
    std::copy(r.c, r.c + 3, out.trifacelist + 3 * f);
    out.trifacemarkerlist[f] = r.code;
    int first = r.left, second = r.right;
    if (r.right >= 0)
    {
      // Put first the tet that the corners' right-hand normal points into.
      const double* a = x + 3 * (r.c[0] + 1);
      const double* b = x + 3 * (r.c[1] + 1);
      const double* d = x + 3 * (r.c[2] + 1);
      double opposite[3] = {0, 0, 0};
      const INT_* row = kit.tets + 4 * (r.left + 1);
      for (int n = 0; n < 4; ++n)
        if (row[n] - 1 != r.c[0] && row[n] - 1 != r.c[1] && row[n] - 1 != r.c[2])
          for (int q = 0; q < 3; ++q)
            opposite[q] = x[3 * row[n] + q] - a[q];
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      if (n[0] * opposite[0] + n[1] * opposite[1] + n[2] * opposite[2] < 0)
        std::swap(first, second);
    }
    out.adjtetlist[2 * f] = first;
    out.adjtetlist[2 * f + 1] = second;
    ++f;
  }
}

} // namespace

AFLR3::AFLR3(const Kelvane::KVTessModel& tess)
{
  AFLR_free kit;
  AFLR3Surface surface;
  Kelvane::WakeGridBuilder build(*this, tess);
  build.countTrefftzFrames = true;
  build.kuttaNeedsWakeGroup = true;
  {
    Arguments args;
    INT_ Error_Flag = ug_add_new_arg(&args.argv, "allocate_and_initialize_argv");
    VARN_ASSERT(Error_Flag == 0);
    Error_Flag = ug_add_flag_arg("-h", &args.argc, &args.argv);
    VARN_ASSERT(Error_Flag == 0);
    Error_Flag = ug_check_prog_param(args.argv, args.argc, 0);
    VARN_ASSERT(Error_Flag == 0);

    aflr3SurfaceInput(tess, kit, surface);

    ug_set_prog_code(3);
    Error_Flag = aflr3_register_standard_routines();
    VARN_ASSERT(Error_Flag == 0);
    INT_ zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    INT_ nNodes = surface.V, nTrias = surface.T, nTets = 0, nBgNodes = 0, nBgTets = 0;
    INT_ *i19 = nullptr, *i21 = nullptr, *i22 = nullptr, *i23 = nullptr, *i25 = nullptr, *i26 = nullptr;
    DOUBLE_ *d30 = nullptr, *d31 = nullptr, *d32 = nullptr, *d33 = nullptr, *d34 = nullptr, *d35 = nullptr;
    Error_Flag = aflr3_grid_generator(args.argc, args.argv, 0, &zero[0], &nBgNodes, &nBgTets, &nNodes, &zero[1],
                                      &zero[2], &nTrias, &zero[3], &zero[4], &zero[5], &nTets, &kit.bcFlag15,
                                      &kit.bcFlags, &kit.surfaceIds, &kit.triangleFlags, &i19, &kit.triangles, &i21,
                                      &i22, &i23, &kit.tets, &i25, &i26, &kit.coordinates, &kit.halfLength,
                                      &kit.length, &d30, &d31, &d32, &d33, &d34, &d35);
    VARN_ASSERT(Error_Flag == 0);
    build.P = nNodes;
    build.M = nTets;
  }
  INT_ N = build.P, M = build.M;
  addTetCentres(kit, surface.V, N, M);

  INT_ Error_Flag = aflr3_tet_neighbours(M, N, kit.tets, &kit.neighbours);
  VARN_ASSERT(Error_Flag == 0);
  faceRecords(kit, surface, N, M, build.out);
  // The kit's points from the tessellation's vertex count on are its own, free to number.
  Kelvane::renumberForLocality(build.out, surface.V);

  build.dupPoints = surface.dupPoints;
  build.faceFlags = surface.faceFlags;
  build.P = N;
  build.M = M;
  build.Fc = build.out.numberoftrifaces;
  build.run();
}

AFLR3::~AFLR3() = default;

const AFLR3Params AFLR3Params::params;

void AFLR3Params::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  allParams.push_back(d.checkInputs(params.FilenameBase));
  d.checkUnknownInputs(allParams);
}

} // namespace VARN
