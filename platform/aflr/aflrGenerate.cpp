// The stand-in's volume generator: the closed triangulated surface becomes TetGen's
// piecewise linear complex, TetGen fills it without adding surface nodes (graded by the
// surface nodes' spacing, or, with "-met3", through the volume nodes that the background
// grid's metric places), the regions cut off by one-sided boundary triangles whose
// normals point into them are dropped, and the nodes and tets come back in the kit's
// 1-based arrays; the tet and boundary-face neighbours.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <tetgen.h>

#include "aflrInternal.h"

namespace
{

typedef std::array<INT_, 3> FaceKey;

// Face k of a tet: the corners other than corner k.
const int tetFace[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};

FaceKey sortedFace(const INT_* tet, int k)
{
  FaceKey f = {{tet[tetFace[k][0]], tet[tetFace[k][1]], tet[tetFace[k][2]]}};
  std::sort(f.begin(), f.end());
  return f;
}

FaceKey sortedTriangle(const INT_* t)
{
  FaceKey f = {{t[0], t[1], t[2]}};
  std::sort(f.begin(), f.end());
  return f;
}

// 0-based neighbours of 0-based tets: the tet across face k, or -1.
std::vector<INT_> neighbours(const std::vector<INT_>& tets)
{
  const INT_ M = (INT_)tets.size() / 4;
  std::vector<INT_> across(tets.size(), -1);
  std::map<FaceKey, INT_> open;
  for (INT_ i = 0; i < M; ++i)
    for (int k = 0; k < 4; ++k)
    {
      const FaceKey f = sortedFace(&tets[4 * i], k);
      const auto found = open.find(f);
      if (found == open.end())
        open[f] = 4 * i + k;
      else
      {
        across[4 * i + k] = found->second / 4;
        across[found->second] = i;
        open.erase(found);
      }
    }
  return across;
}

template<class T>
const T* nullSafe(T** array)
{
  return array == nullptr ? nullptr : *array;
}

struct Surface
{
  INT_ V, T;
  const DOUBLE_* x;      // 1-based nodes
  const INT_* triangles; // 1-based triangles of 1-based nodes
  const INT_* flags;
};

// Drops the tets of every region that a one-sided triangle's normal points into, or,
// with a background grid, of every region outside the background tets; the regions are
// the tets reachable from each other without crossing a one-sided triangle.
std::vector<INT_> domainTets(const Surface& s, const tetgenio& out, const aflr_standin::Background* bg)
{
  std::vector<INT_> tets(out.tetrahedronlist, out.tetrahedronlist + 4 * out.numberoftetrahedra);
  const INT_ M = out.numberoftetrahedra;
  std::map<FaceKey, INT_> barrier; // 0-based corners to the 1-based triangle
  for (INT_ t = 1; t <= s.T; ++t)
    if (s.flags[t] == 1)
    {
      const INT_* c = s.triangles + 3 * t;
      const INT_ zero[3] = {c[0] - 1, c[1] - 1, c[2] - 1};
      barrier[sortedTriangle(zero)] = t;
    }
  const std::vector<INT_> across = neighbours(tets);
  std::vector<INT_> region(M, -1);
  std::vector<bool> keep;
  for (INT_ seed = 0; seed < M; ++seed)
  {
    if (region[seed] != -1)
      continue;
    const INT_ r = (INT_)keep.size();
    keep.push_back(true);
    bool decided = false;
    if (bg != nullptr)
    {
      double g[3] = {0, 0, 0};
      for (int n = 0; n < 4; ++n)
        for (int q = 0; q < 3; ++q)
          g[q] += out.pointlist[3 * tets[4 * seed + n] + q] / 4;
      keep[r] = aflr_standin::insideBackground(*bg, g);
      decided = true;
    }
    std::vector<INT_> stack(1, seed);
    region[seed] = r;
    while (!stack.empty())
    {
      const INT_ i = stack.back();
      stack.pop_back();
      for (int k = 0; k < 4; ++k)
      {
        const auto wall = barrier.find(sortedFace(&tets[4 * i], k));
        if (wall != barrier.end())
        {
          if (!decided)
          {
            const INT_* c = s.triangles + 3 * wall->second;
            const DOUBLE_* a = s.x + 3 * c[0];
            const DOUBLE_* b = s.x + 3 * c[1];
            const DOUBLE_* d = s.x + 3 * c[2];
            double u[3], w[3], g[3] = {0, 0, 0};
            for (int q = 0; q < 3; ++q)
            {
              u[q] = b[q] - a[q];
              w[q] = d[q] - a[q];
              for (int n = 0; n < 4; ++n)
                g[q] += out.pointlist[3 * tets[4 * i + n] + q] / 4;
              g[q] -= (a[q] + b[q] + d[q]) / 3;
            }
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            keep[r] = n[0] * g[0] + n[1] * g[1] + n[2] * g[2] < 0;
            decided = true;
          }
          continue;
        }
        const INT_ j = across[4 * i + k];
        if (j >= 0 && region[j] == -1)
        {
          region[j] = r;
          stack.push_back(j);
        }
      }
    }
  }
  std::vector<INT_> kept;
  for (INT_ i = 0; i < M; ++i)
    if (keep[region[i]])
      kept.insert(kept.end(), tets.begin() + 4 * i, tets.begin() + 4 * i + 4);
  return kept;
}

// What the arguments ask of the generator: "-met3" (mmet=1 mpp=3) meshes in the metric
// of the background grid; "cdfn=" the nearby-node factor, within its table range.
struct Options
{
  bool metric = false;
  double cdfn = 0.7;
};

INT_ readOptions(INT_ argc, char** argv, Options& options)
{
  for (INT_ i = 1; i < argc; ++i)
  {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-met3") == 0 || std::strcmp(arg, "mmet=1") == 0)
      options.metric = true;
    else if (std::strncmp(arg, "cdfn=", 5) == 0)
    {
      char* end = nullptr;
      options.cdfn = std::strtod(arg + 5, &end);
      if (end == arg + 5 || *end != '\0' || !(options.cdfn >= 0.0 && options.cdfn <= 1.0))
        return 303;
    }
  }
  return 0;
}

// The distribution function of the surface nodes, their mean triangle side, as TetGen's
// point sizes, which it interpolates into the volume.
void surfaceDistribution(const Surface& s, tetgenio& in)
{
  std::vector<double> sum(s.V, 0.0);
  std::vector<int> count(s.V, 0);
  for (INT_ t = 1; t <= s.T; ++t)
    for (int m = 0; m < 3; ++m)
    {
      const INT_ a = s.triangles[3 * t + m], b = s.triangles[3 * t + (m + 1) % 3];
      double length2 = 0;
      for (int d = 0; d < 3; ++d)
        length2 += std::pow(s.x[3 * a + d] - s.x[3 * b + d], 2);
      for (INT_ v : {a, b})
      {
        sum[v - 1] += std::sqrt(length2);
        ++count[v - 1];
      }
    }
  in.numberofpointmtrs = 1;
  in.pointmtrlist = new REAL[s.V];
  for (INT_ v = 0; v < s.V; ++v)
    in.pointmtrlist[v] = count[v] > 0 ? sum[v] / count[v] : 0.0;
}

// TetGen's tets of the surface, 0-based, with TetGen's points; with the volume nodes
// given (three coordinates each), TetGen inserts those and adds no other.
std::vector<INT_> tetrahedralise(const Surface& s, tetgenio& out, const std::vector<double>* volumeNodes,
                                 const aflr_standin::Background* bg)
{
  tetgenio in;
  in.firstnumber = 0;
  in.numberofpoints = s.V;
  in.pointlist = new REAL[3 * s.V];
  std::copy(s.x + 3, s.x + 3 * (s.V + 1), in.pointlist);
  in.numberoffacets = s.T;
  in.facetlist = new tetgenio::facet[s.T];
  in.facetmarkerlist = new int[s.T];
  for (INT_ t = 0; t < s.T; ++t)
  {
    tetgenio::facet& f = in.facetlist[t];
    tetgenio::init(&f);
    f.numberofpolygons = 1;
    f.polygonlist = new tetgenio::polygon[1];
    tetgenio::init(&f.polygonlist[0]);
    f.polygonlist[0].numberofvertices = 3;
    f.polygonlist[0].vertexlist = new int[3];
    for (int n = 0; n < 3; ++n)
      f.polygonlist[0].vertexlist[n] = s.triangles[3 * (t + 1) + n] - 1;
    in.facetmarkerlist[t] = t + 1;
  }
  if (volumeNodes == nullptr)
    surfaceDistribution(s, in);
  tetgenbehavior switches;
  char text[] = "pq1.5mYQ";
  char inserted[] = "pYiQ";
  switches.parse_commandline(volumeNodes != nullptr ? inserted : text);
  tetgenio added;
  if (volumeNodes != nullptr)
  {
    added.firstnumber = 0;
    added.numberofpoints = (int)volumeNodes->size() / 3;
    added.pointlist = new REAL[volumeNodes->size()];
    std::copy(volumeNodes->begin(), volumeNodes->end(), added.pointlist);
  }
  tetrahedralize(&switches, &in, &out, volumeNodes != nullptr ? &added : nullptr);
  return domainTets(s, out, bg);
}

} // namespace

extern "C" {

INT_ aflr3_grid_generator(INT_ argc, char** argv, INT_ /*message_flag*/, INT_* number_of_bl_vol_tets,
                          INT_* number_of_bg_nodes, INT_* number_of_bg_vol_tets, INT_* number_of_nodes,
                          INT_* /*number_of_surf_quads*/, INT_* /*number_of_surf_trias_reconn*/,
                          INT_* number_of_surf_trias, INT_* number_of_vol_hexs, INT_* number_of_vol_pents_5,
                          INT_* number_of_vol_pents_6, INT_* number_of_vol_tets, INT_** /*surf_grid_bc_flag_15*/,
                          INT_** surf_grid_bc_flag, INT_** /*surf_id_flag*/, INT_** /*surf_reconnection_flag*/,
                          INT_** /*surf_quad_connectivity*/, INT_** surf_tria_connectivity,
                          INT_** /*vol_hex_connectivity*/, INT_** /*vol_pent_5_connectivity*/,
                          INT_** /*vol_pent_6_connectivity*/, INT_** vol_tet_connectivity,
                          INT_** /*bg_vol_tet_neigbors*/, INT_** bg_vol_tet_connectivity, DOUBLE_** coordinates,
                          DOUBLE_** /*initial_normal_spacing*/, DOUBLE_** /*bl_thickness*/,
                          DOUBLE_** bg_coordinates, DOUBLE_** /*bg_spacing*/, DOUBLE_** bg_metric,
                          DOUBLE_** /*reserved_1*/, DOUBLE_** /*reserved_2*/, DOUBLE_** /*reserved_3*/)
{
  if (const INT_ status = aflr_standin::failing("aflr3_grid_generator"))
    return status;
  Options options;
  if (const INT_ status = readOptions(argc, argv, options))
    return status;
  const bool background = *number_of_bg_nodes != 0 || *number_of_bg_vol_tets != 0;
  if (background && !options.metric)
    return 300;
  if (*number_of_vol_hexs != 0 || *number_of_vol_pents_5 != 0 || *number_of_vol_pents_6 != 0)
    return 301;
  const Surface s{*number_of_nodes, *number_of_surf_trias, *coordinates, *surf_tria_connectivity,
                  *surf_grid_bc_flag};
  try
  {
    std::vector<double> volumeNodes;
    const aflr_standin::Background bg{*number_of_bg_nodes, *number_of_bg_vol_tets, nullSafe(bg_coordinates),
                                      nullSafe(bg_metric), nullSafe(bg_vol_tet_connectivity)};
    if (background)
    {
      std::vector<double> sizes;
      if (const INT_ status = aflr_standin::metricSizes(bg, sizes))
        return status;
      volumeNodes = aflr_standin::metricNodes(bg, sizes, s.V, s.x, s.T, s.triangles, options.cdfn);
    }
    tetgenio out;
    const std::vector<INT_> tets =
      tetrahedralise(s, out, background ? &volumeNodes : nullptr, background ? &bg : nullptr);
    // The surface nodes keep their numbers; the volume nodes that kept tets use follow.
    std::vector<INT_> number(out.numberofpoints, -1);
    for (INT_ v = 0; v < s.V; ++v)
      number[v] = v;
    INT_ N = s.V;
    for (INT_ c : tets)
      if (number[c] == -1)
        number[c] = N++;
    const INT_ M = (INT_)tets.size() / 4;
    INT_ err = 0;
    DOUBLE_* x = static_cast<DOUBLE_*>(ug_realloc(&err, *coordinates, 3 * (N + 1) * sizeof(DOUBLE_)));
    if (err != 0)
      return 1;
    *coordinates = x;
    for (INT_ p = s.V; p < out.numberofpoints; ++p)
      if (number[p] != -1)
        std::copy(out.pointlist + 3 * p, out.pointlist + 3 * p + 3, x + 3 * (number[p] + 1));
    INT_* t = static_cast<INT_*>(ug_malloc(&err, 4 * (M + 1) * sizeof(INT_)));
    if (err != 0)
      return 1;
    t[0] = t[1] = t[2] = t[3] = 0;
    for (std::size_t c = 0; c < tets.size(); ++c)
      t[4 + c] = number[tets[c]] + 1;
    ug_free(*vol_tet_connectivity);
    *vol_tet_connectivity = t;
    *number_of_nodes = N;
    *number_of_vol_tets = M;
    *number_of_bl_vol_tets = 0;
    return 0;
  }
  catch (int code)
  {
    return code > 0 ? code : 2;
  }
  catch (...)
  {
    return 2;
  }
}

INT_ aflr3_tet_neighbours(INT_ number_of_vol_tets, INT_ /*number_of_nodes*/, const INT_* vol_tet_connectivity,
                          INT_** vol_tet_neighbours)
{
  if (const INT_ status = aflr_standin::failing("aflr3_tet_neighbours"))
    return status;
  try
  {
    const std::vector<INT_> tets(vol_tet_connectivity + 4, vol_tet_connectivity + 4 * (number_of_vol_tets + 1));
    const std::vector<INT_> across = neighbours(tets);
    INT_ err = 0;
    INT_* rows = static_cast<INT_*>(ug_malloc(&err, 4 * (number_of_vol_tets + 1) * sizeof(INT_)));
    if (err != 0)
      return 1;
    rows[0] = rows[1] = rows[2] = rows[3] = 0;
    for (std::size_t c = 0; c < across.size(); ++c)
      rows[4 + c] = across[c] + 1;
    *vol_tet_neighbours = rows;
    return 0;
  }
  catch (...)
  {
    return 1;
  }
}

INT_ aflr3_bnd_face_neighbours(INT_ number_of_surf_trias, INT_ number_of_vol_tets, INT_ /*number_of_nodes*/,
                               const INT_* /*surf_id_flag*/, const INT_* surf_tria_connectivity,
                               const INT_* vol_tet_connectivity, INT_* vol_tet_neighbours)
{
  if (const INT_ status = aflr_standin::failing("aflr3_bnd_face_neighbours"))
    return status;
  try
  {
    std::map<FaceKey, INT_> triangle;
    for (INT_ t = 1; t <= number_of_surf_trias; ++t)
      triangle[sortedTriangle(surf_tria_connectivity + 3 * t)] = t;
    for (INT_ i = 1; i <= number_of_vol_tets; ++i)
      for (int k = 0; k < 4; ++k)
      {
        const auto found = triangle.find(sortedFace(vol_tet_connectivity + 4 * i, k));
        if (found != triangle.end())
          vol_tet_neighbours[4 * i + k] = -found->second;
      }
    return 0;
  }
  catch (...)
  {
    return 1;
  }
}

} // extern "C"
