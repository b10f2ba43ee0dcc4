// The stand-in's surface generator: the registered CAD callbacks, the surface-generation
// model (points, lines, surfaces and loops), line discretisation and surface meshing in the
// normalised (u, v) square through the kernel layer's planar triangulator, and the output
// and clean-up routines.
#include "aflr/aflr4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "aflrInternal.h"
#include "kelvane/kvTriangulate.h"

namespace
{
// Builds surface meshes from a model that CAD callbacks describe, with one process-wide Kit
// carrying everything between calls. Callbacks are registered first, the setup routines run them
// to obtain the surface data and the model, and aflr4_geom_def checks the closed model.
// aflr4_grid_gen then splits the lines, turns the loops into (u, v) polygons and triangulates
// them, so neighbouring surfaces share the points of a common line. aflr4_get_def copies a
// finished mesh out into 1-based arrays owned by the caller. The free routines each clear a
// different part of the Kit.
struct Surface
{
  INT_ bc = 1;
  DOUBLE_ scale = 1.0;
  // The number of loops announced; aflr4_geom_def requires loops to hold exactly that many.
  INT_ nloop = 0;
  // Each pair is a line number and a direction; a negative direction walks the line from its end
  // to its start.
  std::vector<std::vector<std::pair<INT_, INT_>>> loops;
  // uv and xyz run in parallel and, like the corner numbers in tris, count from 0; aflr4_get_def
  // shifts them to 1-based.
  std::vector<std::array<double, 2>> uv;
  std::vector<std::array<double, 3>> xyz;
  std::vector<int> tris;
};

// Entry 0 of t and the first triple of xyz are unused, so a line with n points has n + 1 entries
// in t.
struct LineTess
{
  std::vector<DOUBLE_> t;   // 1-based
  std::vector<DOUBLE_> xyz; // 1-based triples
};

struct Kit
{
  AFLR4_CAD_Geom_Setup setup = nullptr;
  AFLR4_CAD_Data_Cleanup cleanup = nullptr;
  AFLR4_Auto_Setup autoSetup = nullptr;
  AFLR4_Surf_Curvature curv = nullptr;
  AFLR4_Surf_Point point = nullptr;
  AFLR4_Surf_Bounds bounds = nullptr;
  AFLR4_Surf_Point uvPoint = nullptr;
  AFLR4_Curve_Point curve = nullptr;
  AFLR4_Curve_UV curveUV = nullptr;
  void* ext = nullptr;
  INT_ nsurf = 0;
  // The setup callback supplies these five arrays, indexed from 1 to nsurf. The Kit releases them
  // with ug_free, so they must come from the matching allocator.
  INT_* bc = nullptr;
  INT_* id = nullptr;
  INT_* index = nullptr;
  DOUBLE_* scale = nullptr;
  DOUBLE_* weight = nullptr;
  std::map<INT_, std::array<double, 3>> points;
  std::map<INT_, SURFGEN_Line> lines;
  std::map<INT_, Surface> surfaces;
  std::map<INT_, LineTess> lineTess;
  // Set by surfgen_close_model and cleared only by surfgen_free_all.
  bool closed = false;
  // Tells aflr4_grid_gen that surfgen_set_line_spacing has filled in the line spacings.
  bool spaced = false;
  std::string message;
  // Kept for the stand-in controls.
  std::vector<std::pair<INT_, INT_>> lastSurfaces;
  std::map<std::string, DOUBLE_> lastReals;
};

Kit& kit()
{
  static Kit k;
  return k;
}

// The pointer leads into the map and stays valid while other surfaces are added, until
// surfgen_free_all clears the map.
Surface* findSurface(INT_ s)
{
  const auto found = kit().surfaces.find(s);
  return found == kit().surfaces.end() ? nullptr : &found->second;
}

// The fallback covers a null structure or a missing name; a stored 0 counts as a value and is
// returned.
double readReal(UG_Param_Struct* p, const char* name, double fallback)
{
  DOUBLE_ v = 0.0;
  return p != nullptr && ug_get_double_param(name, &v, p) == 1 ? v : fallback;
}

// The side length that surface s aims at.
double surfaceSpacing(UG_Param_Struct* p, const Surface& s)
{
  const double ff = readReal(p, "ff_spacing", 0.0);
  // A surface with bc 0 takes ff_spacing when that is positive. Otherwise ref_len 2 and max_scale
  // 0.2 give a base of 0.4, and a surface scale of 0.5 brings it to 0.2.
  const double base = s.bc == 0 && ff > 0.0 ? ff : readReal(p, "ref_len", 1.0) * readReal(p, "max_scale", 0.2);
  return base * s.scale;
}

double dist(const double* a, const double* b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Points of line l at even parameter steps, the count set by its length and spacing.
INT_ discretiseLine(SURFGEN_Line& line, double spacing)
{
  Kit& k = kit();
  LineTess& out = k.lineTess[line.line];
  out.t.assign(1, 0.0);
  out.xyz.assign(3, 0.0);
  int nseg = 1;
  // A line of kind 2 stays a single segment, so its length is not measured.
  if (line.kind != 2)
  {
    // The length is the sum of 32 chords, which is exact for a straight line and slightly short
    // for a curved one.
    const int samples = 32;
    double length = 0.0, prev[3] = {0, 0, 0};
    for (int i = 0; i <= samples; ++i)
    {
      double x[3];
      if (const INT_ st = k.curve(line.line, k.ext, line.t0 + (line.t1 - line.t0) * i / samples, &x[0], &x[1], &x[2]))
        return st;
      if (i > 0)
        length += dist(prev, x);
      std::copy(x, x + 3, prev);
    }
    // Kind 1 gets at least three segments. The 1e-9 keeps rounding from adding one: length 1 at
    // spacing 0.2 gives 5 even if the quotient comes out a hair above 5.
    nseg = std::max(line.kind == 1 ? 3 : 1, (int)std::ceil(length / std::max(spacing, 1e-12) - 1e-9));
    nseg = std::min(nseg, 10000);
  }
  for (int i = 0; i <= nseg; ++i)
  {
    // The last point takes t1 itself, so rounding cannot move the end of the line.
    const double t = i == nseg ? line.t1 : line.t0 + (line.t1 - line.t0) * i / nseg;
    double x[3];
    if (const INT_ st = k.curve(line.line, k.ext, t, &x[0], &x[1], &x[2]))
      return st;
    out.t.push_back(t);
    out.xyz.insert(out.xyz.end(), x, x + 3);
  }
  return 0;
}

// The loops of surface s as polygons in its (u, v) square.
INT_ surfacePolygons(INT_ s, const Surface& surf, kvl::PlanarMesh& mesh)
{
  Kit& k = kit();
  for (const auto& loop : surf.loops)
  {
    std::vector<std::array<double, 2>> poly;
    for (const auto& pair : loop)
    {
      const LineTess& lt = k.lineTess[pair.first];
      // The lines must already be split; n is the number of points, without the unused entry.
      const int n = (int)lt.t.size() - 1;
      // The last point of each line is left out because the next line of the loop begins there;
      // keeping it would double the corner.
      for (int i = 0; i < n - 1; ++i)
      {
        // With n = 5, a forward line gives points 1, 2, 3, 4 and a reversed one 5, 4, 3, 2.
        const int at = pair.second >= 0 ? 1 + i : n - i;
        double u = 0.0, v = 0.0;
        if (const INT_ st = k.curveUV(s, k.ext, pair.first, pair.second, lt.t[at], &u, &v))
          return st;
        poly.push_back({u, v});
      }
    }
    mesh.polygons.push_back(poly);
  }
  return 0;
}

INT_ meshSurface(INT_ s, Surface& surf, double spacing)
{
  Kit& k = kit();
  kvl::PlanarMesh mesh;
  if (const INT_ st = surfacePolygons(s, surf, mesh))
    return st;
  std::vector<std::array<double, 3>> xyz;
  INT_ failure = 0;
  // A failed evaluation still appends a point, so xyz keeps step with the mesh numbering; only the
  // first failure status is remembered, and it is returned after the triangulation.
  auto lift = [&](double u, double v) {
    std::array<double, 3> x{0, 0, 0};
    if (const INT_ st = k.point(s, k.ext, u, v, &x[0], &x[1], &x[2]))
      failure = failure ? failure : st;
    xyz.push_back(x);
  };
  // Polygon points are lifted in polygon order before the triangulator runs, because judge looks
  // up xyz by point number.
  for (const auto& poly : mesh.polygons)
    for (const auto& p : poly)
      lift(p[0], p[1]);
  // Sides off the lines are held to the longer of the target and the sides on lines, so
  // that no point is ever asked for on a line and refinement next to a line ends.
  auto judge = [&](const int* ids, int constrained) {
    double side[3], limit = spacing * 1.5;
    for (int i = 0; i < 3; ++i)
    {
      // Side i lies opposite corner i, and bit i of constrained marks it as part of a line.
      side[i] = dist(xyz[ids[(i + 1) % 3]].data(), xyz[ids[(i + 2) % 3]].data());
      // With spacing 0.2 the limit is 0.3; a side of 0.5 on a line raises it to 0.5, so a free
      // side of 0.4 is then left alone.
      if (constrained >> i & 1)
        limit = std::max(limit, side[i]);
    }
    int worst = -1;
    for (int i = 0; i < 3; ++i)
      if (!(constrained >> i & 1) && side[i] > limit && (worst < 0 || side[i] > side[worst]))
        worst = i;
    return worst;
  };
  auto added = [&](int id, double u, double v) {
    lift(u, v);
    // A new point must carry the next free number, otherwise xyz would no longer match the mesh;
    // 210 reports that.
    if ((std::size_t)id + 1 != xyz.size())
      failure = failure ? failure : 210;
  };
  const int status = kvl::triangulatePolygons(mesh, judge, added, 200000, 60);
  // Statuses 0 and 3 both keep the mesh; another one is returned with 200 added, so 1 becomes 201.
  if (status != 0 && status != 3)
    return 200 + status;
  if (failure)
    return failure;
  // The surface is written only at this point, so a failure above leaves its earlier mesh in
  // place.
  surf.uv = mesh.points;
  surf.xyz = xyz;
  surf.tris = mesh.tris;
  return 0;
}

// Allocates entries + 1 items, and from must not hold more than that. The block comes from
// ug_malloc, so the receiver frees it with ug_free and a failure requested for ug_malloc shows up
// as null.
template<class T>
T* copyOut(const std::vector<T>& from, std::size_t entries)
{
  INT_ err = 0;
  T* to = static_cast<T*>(ug_malloc(&err, (entries + 1) * sizeof(T)));
  if (to != nullptr)
    std::copy(from.begin(), from.end(), to);
  return to;
}
} // namespace

using aflr_standin::failing;

extern "C" {

// Registration only stores the pointer, and a later call replaces it. aflr4_geom_def checks the
// callbacks that meshing needs.
void aflr4_register_cad_geom_setup(AFLR4_CAD_Geom_Setup r) { kit().setup = r; }
void aflr4_register_cad_geom_data_cleanup(AFLR4_CAD_Data_Cleanup r) { kit().cleanup = r; }
void aflr4_register_auto_cad_geom_setup(AFLR4_Auto_Setup r) { kit().autoSetup = r; }
void aflr4_register_cad_surf_curv(AFLR4_Surf_Curvature r) { kit().curv = r; }
void aflr4_register_cad_surf_xyz(AFLR4_Surf_Point r) { kit().point = r; }
void aflr4_register_cad_surf_bounds(AFLR4_Surf_Bounds r) { kit().bounds = r; }
void aflr4_register_cad_surf_uv_xyz(AFLR4_Surf_Point r) { kit().uvPoint = r; }
void aflr4_register_cad_curve_xyz(AFLR4_Curve_Point r) { kit().curve = r; }
void aflr4_register_cad_curve_uv(AFLR4_Curve_UV r) { kit().curveUV = r; }
// aflr4_geom_setup also hands the address of this pointer to the setup callback, which may replace
// it.
void aflr4_set_ext_cad_data(void* ext) { kit().ext = ext; }
void aflr4_get_ext_cad_data(void** ext) { *ext = kit().ext; }

// Hands out the Kit's own arrays: the caller must not free them, and they are gone after
// aflr4_cad_geom_free_all.
void aflr4_get_cad_surf_data(INT_* nsurf, INT_** bc, INT_** id, INT_** index, DOUBLE_** scale, DOUBLE_** weight)
{
  Kit& k = kit();
  *nsurf = k.nsurf;
  *bc = k.bc;
  *id = k.id;
  *index = k.index;
  *scale = k.scale;
  *weight = k.weight;
}

INT_ surfgen_eval_surf_xyz(INT_ surf, void* ext, DOUBLE_ u, DOUBLE_ v, DOUBLE_* x, DOUBLE_* y, DOUBLE_* z)
{
  // Uses the ext argument and not the stored pointer; without a registered callback the status is
  // 1.
  return kit().point == nullptr ? 1 : kit().point(surf, ext, u, v, x, y, z);
}

// Adding a known surface again updates bc and scale but keeps its loops and mesh. A scale of zero
// or less becomes 1.
INT_ surfgen_add_surf(INT_ surf, INT_, INT_ bc, INT_, DOUBLE_ scale, DOUBLE_)
{
  Surface& s = kit().surfaces[surf];
  s.bc = bc;
  s.scale = scale > 0.0 ? scale : 1.0;
  return 0;
}

INT_ surfgen_add_point(INT_ point, DOUBLE_ x, DOUBLE_ y, DOUBLE_ z)
{
  kit().points[point] = {x, y, z};
  return 0;
}

// Adding a known line again replaces it, so its range, kind and end points have to be set after
// this call.
INT_ surfgen_add_line(INT_ line)
{
  SURFGEN_Line l{line, 0, 0, 0, 0.0, 1.0, 1.0, 0.0};
  kit().lines[line] = l;
  return 0;
}

INT_ surfgen_set_line_range(INT_ line, DOUBLE_ t0, DOUBLE_ t1)
{
  SURFGEN_Line* l = surfgen_get_line(line);
  if (l == nullptr)
    return 1;
  l->t0 = t0;
  l->t1 = t1;
  return 0;
}

INT_ surfgen_set_line_kind(INT_ line, INT_ kind)
{
  SURFGEN_Line* l = surfgen_get_line(line);
  if (l == nullptr || kind < 0 || kind > 2)
    return 1;
  l->kind = kind;
  return 0;
}

INT_ surfgen_set_line_points(INT_ line, INT_ node1, INT_ node2)
{
  SURFGEN_Line* l = surfgen_get_line(line);
  if (l == nullptr)
    return 1;
  l->node1 = node1;
  l->node2 = node2;
  return 0;
}

// Has to come before the loops are given, since it also drops those already stored.
INT_ surfgen_set_surf_nloop(INT_ surf, INT_ nloop)
{
  Surface* s = findSurface(surf);
  if (s == nullptr || nloop < 0)
    return 1;
  s->nloop = nloop;
  s->loops.clear();
  return 0;
}

// Checks that both numbers are known and returns 1 if not; the link itself is made by
// surfgen_set_surf_loop.
INT_ surfgen_add_surf_line(INT_ surf, INT_ line) { return findSurface(surf) == nullptr || !surfgen_get_line(line); }

INT_ surfgen_set_surf_loop(INT_ surf, INT_ loop, INT_ npairs, const INT_* pairs)
{
  Surface* s = findSurface(surf);
  // Loops must arrive in order 0, 1, 2 and so on, within the announced count; a repeated or
  // skipped number returns 1.
  if (s == nullptr || loop != (INT_)s->loops.size() || loop >= s->nloop)
    return 1;
  // npairs counts the pairs of the loops so far, not of this loop alone: after a first loop of 4
  // pairs, a second call with npairs = 6 stores pairs 4 and 5.
  INT_ first = 0;
  for (const auto& l : s->loops)
    first += (INT_)l.size();
  std::vector<std::pair<INT_, INT_>> pairsOfLoop;
  for (INT_ i = first; i < npairs; ++i)
    pairsOfLoop.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
  s->loops.push_back(pairsOfLoop);
  return 0;
}

INT_ surfgen_close_model(void)
{
  if (const INT_ status = failing("surfgen_close_model"))
    return status;
  kit().closed = true;
  return 0;
}

SURFGEN_Line* surfgen_get_line(INT_ line)
{
  const auto found = kit().lines.find(line);
  return found == kit().lines.end() ? nullptr : &found->second;
}

// Needs the loops in place. A line shared by several surfaces takes the smallest spacing asked
// for: 0.2 from one and 0.1 from another give 0.1.
void surfgen_set_line_spacing(UG_Param_Struct* param, INT_, DOUBLE_ factor)
{
  Kit& k = kit();
  // Zero stands for not yet set, so values from an earlier call cannot win the minimum; a line in
  // no loop stays at zero and gets the general spacing in aflr4_grid_gen.
  for (auto& l : k.lines)
    l.second.spacing = 0.0;
  for (const auto& s : k.surfaces)
    for (const auto& loop : s.second.loops)
      for (const auto& pair : loop)
        if (SURFGEN_Line* l = surfgen_get_line(pair.first))
        {
          const double h = surfaceSpacing(param, s.second) * factor * l->scale;
          l->spacing = l->spacing > 0.0 ? std::min(l->spacing, h) : h;
        }
  k.spaced = true;
}

INT_ aflr4_geom_setup(INT_ mode, INT_, UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr4_geom_setup"))
    return status;
  Kit& k = kit();
  if (k.setup == nullptr)
    return 1;
  const INT_ status = k.setup(mode, param, &k.nsurf, &k.bc, &k.id, &k.index, &k.scale, &k.weight, &k.ext);
  // Cleared even when the callback failed, so a failed setup reports no surfaces. The copy
  // survives the free routines.
  k.lastSurfaces.clear();
  if (status == 0 && k.bc != nullptr && k.id != nullptr)
    for (INT_ s = 1; s <= k.nsurf; ++s)
      k.lastSurfaces.emplace_back(k.bc[s], k.id[s]);
  return status;
}

INT_ aflr4_auto_cad_geom_setup(UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr4_auto_cad_geom_setup"))
    return status;
  if (kit().autoSetup == nullptr)
    return 1;
  const INT_ status = kit().autoSetup(param);
  // A callback that succeeds without leaving the model closed gives 2.
  return status != 0 ? status : kit().closed ? 0 : 2;
}

INT_ aflr4_geom_def(INT_, UG_Param_Struct*)
{
  if (const INT_ status = failing("aflr4_geom_def"))
    return status;
  const Kit& k = kit();
  // Status 1 means that the model is open or a callback needed for meshing is not registered; 2 is
  // a wrong number of loops and 3 an unknown line.
  if (!k.closed || k.curve == nullptr || k.curveUV == nullptr || k.point == nullptr)
    return 1;
  for (const auto& s : k.surfaces)
  {
    if (s.second.loops.empty() || (INT_)s.second.loops.size() != s.second.nloop)
      return 2;
    for (const auto& loop : s.second.loops)
      for (const auto& pair : loop)
        if (k.lines.count(pair.first) == 0)
          return 3;
  }
  return 0;
}

// Calls the curve and surface callbacks without testing them, so aflr4_geom_def should have
// succeeded first. The first error ends the run and leaves the surfaces meshed so far as they are.
INT_ aflr4_grid_gen(INT_, UG_Param_Struct* param)
{
  if (const INT_ status = failing("aflr4_grid_gen"))
    return status;
  Kit& k = kit();
  // Notes the values in force for this run, so aflr4_standin_last_real can still report them after
  // the parameter structure is freed.
  k.lastReals.clear();
  for (const char* name : {"ff_spacing", "ref_len", "max_scale", "cdfr"})
  {
    DOUBLE_ v = 0.0;
    if (param != nullptr && ug_get_double_param(name, &v, param) == 1)
      k.lastReals[name] = v;
  }
  const double fallback = readReal(param, "ref_len", 1.0) * readReal(param, "max_scale", 0.2);
  // The whole set of lines is split before the first surface, because surfaces read the stored
  // points of their lines.
  for (auto& l : k.lines)
  {
    const double h = k.spaced && l.second.spacing > 0.0 ? l.second.spacing : fallback * l.second.scale;
    if (const INT_ st = discretiseLine(l.second, h))
      return st;
  }
  for (auto& s : k.surfaces)
    if (const INT_ st = meshSurface(s.first, s.second, surfaceSpacing(param, s.second)))
      return st;
  return 0;
}

// Makes no mesh itself: it returns 4 if a surface has no triangles yet.
INT_ aflr4_auto_grid_gen(INT_, UG_Param_Struct*)
{
  if (const INT_ status = failing("aflr4_auto_grid_gen"))
    return status;
  for (const auto& s : kit().surfaces)
    if (s.second.tris.empty())
      return 4;
  return 0;
}

// The arrays belong to the Kit and are 1-based: the first point is t[1] with xyz[3] to xyz[5].
// They last until the line is split again or aflr4_cad_free_all runs.
INT_ surfgen_get_line_tess(INT_ line, INT_* npts, DOUBLE_** t, DOUBLE_** xyz)
{
  if (const INT_ status = failing("surfgen_get_line_tess"))
    return status;
  auto found = kit().lineTess.find(line);
  if (found == kit().lineTess.end())
    return 1;
  *npts = (INT_)found->second.t.size() - 1;
  *t = found->second.t.data();
  *xyz = found->second.xyz.data();
  return 0;
}

INT_ aflr4_get_def(INT_ surf, INT_ no_quad, INT_* ntri, INT_* nnode, INT_* nquad, INT_** bl_flag, INT_** bc_flag,
                   INT_** tri, INT_** quad, DOUBLE_** uv, DOUBLE_** xyz)
{
  if (const INT_ status = failing("aflr4_get_def"))
    return status;
  const Surface* s = findSurface(surf);
  if (s == nullptr || s->tris.empty())
    return 1;
  // Only triangles are produced, so a caller that allows quads is refused.
  if (no_quad == 0)
    return 1;
  const std::size_t N = s->uv.size(), T = s->tris.size() / 3;
  // The leading zeros fill the unused entry 0, which makes corner c of the stored mesh node c + 1
  // in the output.
  std::vector<INT_> tris(3, 0), flags(1, 0);
  for (int c : s->tris)
    tris.push_back(c + 1);
  std::vector<DOUBLE_> uvs(2, 0.0), xyzs(3, 0.0);
  for (std::size_t i = 0; i < N; ++i)
  {
    uvs.insert(uvs.end(), s->uv[i].begin(), s->uv[i].end());
    xyzs.insert(xyzs.end(), s->xyz[i].begin(), s->xyz[i].end());
  }
  // The resize keeps the zero in entry 0 and gives triangles 1 to T the surface's bc.
  flags.resize(T + 1, s->bc);
  std::vector<INT_> zeros(T + 1, 0);
  *bl_flag = copyOut(zeros, T);
  *bc_flag = copyOut(flags, T);
  *tri = copyOut(tris, 3 * T + 2);
  *quad = copyOut(std::vector<INT_>(4, 0), 3);
  *uv = copyOut(uvs, 2 * N + 1);
  *xyz = copyOut(xyzs, 3 * N + 2);
  *ntri = (INT_)T;
  *nnode = (INT_)N;
  *nquad = 0;
  // If one allocation fails, the blocks that did succeed are still in the output pointers for the
  // caller to free.
  if (!*bl_flag || !*bc_flag || !*tri || !*quad || !*uv || !*xyz)
    return 1;
  return 0;
}

INT_ aflr4_standin_last_nsurf(void) { return (INT_)kit().lastSurfaces.size(); }

// Surfaces count from 1 here; a number outside the range returns 0 and leaves the outputs alone.
INT_ aflr4_standin_last_surf(INT_ surf, INT_* bc, INT_* id)
{
  const Kit& k = kit();
  if (surf < 1 || surf > (INT_)k.lastSurfaces.size())
    return 0;
  *bc = k.lastSurfaces[surf - 1].first;
  *id = k.lastSurfaces[surf - 1].second;
  return 1;
}

INT_ aflr4_standin_last_real(const char* name, DOUBLE_* value)
{
  const auto found = kit().lastReals.find(name);
  if (found == kit().lastReals.end())
    return 0;
  *value = found->second;
  return 1;
}

// Keeps a copy of the text, and null empties it. The pointer from ug_last_error_message holds only
// until the message next changes.
void ug_error_message(const char* text) { kit().message = text != nullptr ? text : ""; }
const char* ug_last_error_message(void) { return kit().message.c_str(); }

void aflr4_cad_geom_free_all(void)
{
  Kit& k = kit();
  // The cleanup callback runs while ext is still set, so call this before aflr4_free_all, which
  // forgets the callback.
  if (k.cleanup != nullptr && k.ext != nullptr)
    k.cleanup(k.ext);
  for (void* p : {(void*)k.bc, (void*)k.id, (void*)k.index, (void*)k.scale, (void*)k.weight})
    ug_free(p);
  // With the pointers reset, a second call has nothing left to free.
  k.bc = k.id = k.index = nullptr;
  k.scale = k.weight = nullptr;
  k.nsurf = 0;
  k.ext = nullptr;
}

void aflr4_free_all(INT_)
{
  Kit& k = kit();
  k.setup = nullptr;
  k.cleanup = nullptr;
  k.autoSetup = nullptr;
  k.curv = nullptr;
  k.point = k.uvPoint = nullptr;
  k.bounds = nullptr;
  k.curve = nullptr;
  k.curveUV = nullptr;
}

// Drops the model but not the split lines, which aflr4_cad_free_all clears.
void surfgen_free_all(void)
{
  Kit& k = kit();
  k.points.clear();
  k.lines.clear();
  k.surfaces.clear();
  k.closed = false;
  k.spaced = false;
}

void aflr4_cad_free_all(void) { kit().lineTess.clear(); }
void aflr4_grid_free_all(void)
{
  // Only the meshes go; the surfaces and their loops stay, and aflr4_get_def returns 1 until the
  // next aflr4_grid_gen.
  for (auto& s : kit().surfaces)
  {
    s.second.uv.clear();
    s.second.xyz.clear();
    s.second.tris.clear();
  }
}
void ug_message_free_all(void) { kit().message.clear(); }

} // extern "C"
