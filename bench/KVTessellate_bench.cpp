// Body tessellation of the Kelvane layer against OpenCASCADE's own mesher
// (BRepMesh_IncrementalMesh) on a unit sphere, a torus (radii 1 and 0.25) and a wing
// skinned through three NACA 0012 sections (chords 1, 0.8 and 0.6 over a span of 2) and
// sewn with planar end faces into a solid, at a coarse (1e-2) and a fine (1e-3) sag with a
// turn limit of 0.5 radian and no length limit.  For each body and sag, one line each:
//   layer      KV_makeTessBody at the sag: time (best of 7 runs), triangles, deviation
//   library    BRepMesh_IncrementalMesh at the same deflection and angle
//   matched    BRepMesh_IncrementalMesh at the deflection (found by bisection) that gives
//              the layer's triangle count within 2 %, and that deflection
// deviation: the largest distance from a triangle's centroid or side middle to the
// surface of its face (closest point by Newton's method from the (u, v) average), which
// is what the sag bounds.  Both meshers see the same shape (written by the layer as
// BREP and read back), one thread each.
//
//   KVTessellate_bench      every figure
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

const double pi = std::acos(-1.0);
const double turn = 0.5;  // radians
const int runs = 7;

double bestTime(const std::function<void()>& work)
{
  double best = 1e300;
  for (int r = 0; r < runs; r++)
  {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// ---- bodies -----------------------------------------------------------------------------

kvo solid(kvo context, int stype, const std::vector<double>& data)
{
  kvo body = nullptr;
  KV_makeSolidBody(context, stype, data.data(), &body);
  return body;
}

// A closed NACA 0012 section of the given chord, leading edge at (x0, 0, z).
kvo section(kvo context, double chord, double x0, double z)
{
  const int n = 20;
  std::vector<double> pts;
  auto add = [&](double x, double y) { pts.insert(pts.end(), {x0 + chord * x, chord * y, z}); };
  auto half = [](double x) {
    return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
  };
  for (int i = 0; i < n; i++)
  {
    double x = 0.5 * (1 + std::cos(pi * i / n));
    add(x, half(x));
  }
  for (int i = 0; i < n; i++)
  {
    double x = 0.5 * (1 - std::cos(pi * i / n));
    add(x, -half(x));
  }
  const int sizes[2] = {2 * n, 1};
  kvo curve = nullptr;
  KV_approximate(context, 0, 0.0, sizes, pts.data(), &curve);
  return curve;
}

void curveRange(kvo curve, double& t0, double& t1)
{
  double r[2];
  int periodic;
  KV_getRange(curve, r, &periodic);
  t0 = r[0];
  t1 = r[1];
}

// A planar face bounded by a closed section, in two edges split at the middle.
kvo endFace(kvo context, kvo curve)
{
  double t0, t1;
  curveRange(curve, t0, t1);
  double tm = 0.5 * (t0 + t1), res[9];
  kvo nodes[2];
  const double at[2] = {t0, tm};
  for (int i = 0; i < 2; i++)
  {
    KV_evaluate(curve, &at[i], res);
    KV_makeTopology(context, nullptr, KV_NODE, 0, res, 0, nullptr, nullptr, &nodes[i]);
  }
  kvo ab[2] = {nodes[0], nodes[1]}, ba[2] = {nodes[1], nodes[0]}, edges[2];
  const double r1[2] = {t0, tm}, r2[2] = {tm, t1};
  KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, r1, 2, ab, nullptr, &edges[0]);
  KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, r2, 2, ba, nullptr, &edges[1]);
  const int senses[2] = {1, 1};
  kvo loop = nullptr, face = nullptr;
  KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, edges, senses, &loop);
  KV_makeFace(loop, KV_SFORWARD, nullptr, &face);
  return face;
}

kvo wing(kvo context)
{
  kvo curves[3] = {section(context, 1.0, 0, 0), section(context, 0.8, 0.1, 1), section(context, 0.6, 0.2, 2)};
  kvo skin = nullptr, faces[4];
  KV_skinning(context, 3, curves, 3, &skin);
  double t0, t1;
  curveRange(curves[2], t0, t1);
  double tm = 0.5 * (t0 + t1);
  const double lim1[4] = {t0, tm, 0, 1}, lim2[4] = {tm, t1, 0, 1};
  KV_makeFace(skin, KV_SFORWARD, lim1, &faces[0]);
  KV_makeFace(skin, KV_SFORWARD, lim2, &faces[1]);
  faces[2] = endFace(context, curves[0]);
  faces[3] = endFace(context, curves[2]);
  kvo model = nullptr;
  if (KV_sewFaces(4, faces, 0.0, 0, &model) != KV_SUCCESS) return nullptr;
  int n = 0;
  kvo* bodies = nullptr;
  KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &n, &bodies, nullptr);
  return n > 0 ? bodies[0] : nullptr;
}

// The body as OpenCASCADE reads it from the layer's BREP file.
TopoDS_Shape shapeOf(kvo body, const std::string& name)
{
  std::string path = "/tmp/kvtessellate_bench_" + name + ".brep";
  std::remove(path.c_str());
  TopoDS_Shape shape;
  if (KV_saveModel(body, path.c_str()) != KV_SUCCESS) return shape;
  BRep_Builder builder;
  BRepTools::Read(shape, path.c_str(), builder);
  std::remove(path.c_str());
  return shape;
}

// ---- triangles and their deviation ---------------------------------------------------------

struct Triangle
{
  gp_Pnt p[3];
  gp_Pnt2d uv[3];
};

// Largest distance from a centroid or side middle of the triangles to the surface.
double deviation(const Handle(Geom_Surface)& surface, const std::vector<Triangle>& tris)
{
  Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(surface);
  double worst = 0;
  auto probe = [&](const gp_Pnt& p, const gp_Pnt2d& start) {
    gp_Pnt2d uv = sas->NextValueOfUV(start, p, 1e-12, -1.0);
    worst = std::max(worst, surface->Value(uv.X(), uv.Y()).Distance(p));
  };
  for (const Triangle& t : tris)
  {
    probe(gp_Pnt((t.p[0].XYZ() + t.p[1].XYZ() + t.p[2].XYZ()) / 3.0),
          gp_Pnt2d((t.uv[0].XY() + t.uv[1].XY() + t.uv[2].XY()) / 3.0));
    for (int i = 0; i < 3; i++)
    {
      int j = (i + 1) % 3;
      probe(gp_Pnt((t.p[i].XYZ() + t.p[j].XYZ()) / 2.0), gp_Pnt2d((t.uv[i].XY() + t.uv[j].XY()) / 2.0));
    }
  }
  return worst;
}

struct Figures
{
  double seconds = 0;
  long triangles = 0;
  double deviation = 0;
  bool ok = true;
};

Figures layerFigures(kvo body, const TopTools_IndexedMapOfShape& faces, double sag)
{
  const double params[3] = {0, sag, turn * 180 / pi};
  Figures f;
  f.seconds = bestTime([&] {
    kvo tess = nullptr;
    if (KV_makeTessBody(body, params, &tess) != KV_SUCCESS) f.ok = false;
    KV_deleteObject(tess);
  });
  kvo tess = nullptr;
  if (KV_makeTessBody(body, params, &tess) != KV_SUCCESS) f.ok = false;
  for (int i = 1; f.ok && i <= faces.Extent(); i++)
  {
    int np = 0, nt = 0;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric;
    KV_getTessFace(tess, i, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric);
    std::vector<Triangle> ts(nt);
    for (int t = 0; t < nt; t++)
      for (int c = 0; c < 3; c++)
      {
        int k = tris[3 * t + c] - 1;
        ts[t].p[c] = gp_Pnt(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
        ts[t].uv[c] = gp_Pnt2d(uv[2 * k], uv[2 * k + 1]);
      }
    f.triangles += nt;
    f.deviation = std::max(f.deviation, deviation(BRep_Tool::Surface(TopoDS::Face(faces(i))), ts));
  }
  KV_deleteObject(tess);
  return f;
}

Figures libraryFigures(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces, double deflection)
{
  Figures f;
  f.seconds = bestTime([&] {
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, turn, Standard_False);
  });
  BRepTools::Clean(shape);
  BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, turn, Standard_False);
  for (int i = 1; i <= faces.Extent(); i++)
  {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull() || !tri->HasUVNodes())
    {
      f.ok = false;
      continue;
    }
    std::vector<Triangle> ts(tri->NbTriangles());
    for (int t = 1; t <= tri->NbTriangles(); t++)
    {
      int n[3];
      tri->Triangle(t).Get(n[0], n[1], n[2]);
      for (int c = 0; c < 3; c++)
      {
        ts[t - 1].p[c] = tri->Node(n[c]).Transformed(loc.Transformation());
        ts[t - 1].uv[c] = tri->UVNode(n[c]);
      }
    }
    f.triangles += tri->NbTriangles();
    f.deviation = std::max(f.deviation, deviation(BRep_Tool::Surface(face), ts));
  }
  return f;
}

// The deflection at which the library gives about the wanted number of triangles.
double matchingDeflection(const TopoDS_Shape& shape, long wanted, double start)
{
  auto count = [&](double d) {
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh mesh(shape, d, Standard_False, turn, Standard_False);
    long n = 0;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); i++)
    {
      TopLoc_Location loc;
      Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(faces(i)), loc);
      if (!tri.IsNull()) n += tri->NbTriangles();
    }
    return n;
  };
  double lo = start / 64, hi = start * 64;  // fewer triangles as the deflection grows
  double best = start;
  long bestGap = -1;
  for (int it = 0; it < 30; it++)
  {
    double mid = std::sqrt(lo * hi);
    long n = count(mid);
    long gap = std::labs(n - wanted);
    if (bestGap < 0 || gap < bestGap)
    {
      best = mid;
      bestGap = gap;
    }
    if (gap <= wanted / 50) break;
    if (n > wanted)
      lo = mid;
    else
      hi = mid;
  }
  return best;
}

void print(const char* body, double sag, const char* who, const Figures& f, double deflection = 0)
{
  if (!f.ok)
  {
    std::printf("%-6s sag %.0e %-8s failed\n", body, sag, who);
    return;
  }
  std::printf("%-6s sag %.0e %-8s %9.2f ms %8ld triangles  deviation %.3e", body, sag, who, 1e3 * f.seconds,
              f.triangles, f.deviation);
  if (deflection > 0) std::printf("  deflection %.3e", deflection);
  std::printf("\n");
}

}  // namespace

int main()
{
  kvo context = nullptr;
  if (KV_open(&context) != KV_SUCCESS) return 1;
  KV_setOutLevel(context, 0);
  struct Body
  {
    const char* name;
    kvo body;
  };
  const Body bodies[] = {
      {"sphere", solid(context, KV_SPHERE, {0, 0, 0, 1})},
      {"torus", solid(context, KV_TORUS, {0, 0, 0, 0, 0, 1, 1, 0.25})},
      {"wing", wing(context)},
  };
  for (const Body& b : bodies)
  {
    if (b.body == nullptr)
    {
      std::printf("%s: not made\n", b.name);
      continue;
    }
    TopoDS_Shape shape = shapeOf(b.body, b.name);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (double sag : {1e-2, 1e-3})
    {
      Figures layer = layerFigures(b.body, faces, sag);
      print(b.name, sag, "layer", layer);
      print(b.name, sag, "library", libraryFigures(shape, faces, sag));
      if (!layer.ok) continue;
      double d = matchingDeflection(shape, layer.triangles, sag);
      print(b.name, sag, "matched", libraryFigures(shape, faces, d), d);
    }
  }
  KV_close(context);
  return 0;
}
