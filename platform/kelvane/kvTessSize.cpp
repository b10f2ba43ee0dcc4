// Kelvane tessellation sizes: the points that a body's limits ask of its edges and faces,
// estimated from lengths, areas and curvature before any point is made and held to the
// caps of a tessellation, and the texts that explain a refusal.
#include "kvTessInternal.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

namespace kvl
{

std::string textOf(const char* fmt, ...)
{
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

std::string limitText(const Limits& lim, int which)
{
  switch (which)
  {
  case 0: return textOf("the maximum edge length %g", lim.len);
  case 1: return textOf("the maximum sag %g", lim.sag);
  default: return textOf("the maximum angle %g degrees", lim.ang * 180.0 / M_PI);
  }
}

std::string faceText(const Tess* tess, int fi)
{
  const Object* face = tess->body->lists[3][fi - 1];
  return textOf("face %d%s", fi, findAttribute(face, ".tParam") != nullptr ? " (with its own \".tParam\" limits)" : "");
}

namespace
{

// The integrals over a face of the square root of its Gaussian curvature and of the
// curvature itself, where it is positive, by the midpoints of a grid over its (u, v)
// bounds that lie in the face.  Where the curvature is positive a triangle within a sag s
// covers at most (3 sqrt(3) / 2) s / sqrt(K) of the surface, and one over which the
// normal turns by at most a covers (sqrt(3) / 4) a^2 / K: the integrals give the fewest
// triangles the limits need.  A surface curved one way only (K <= 0 there) asks for none:
// its triangles can stretch along its flat direction.
struct Curvature
{
  double rootK = 0, K = 0;
};

Curvature curvatureOf(const TopoDS_Face& ff)
{
  Curvature c;
  BRepAdaptor_Surface s(ff);
  if (s.GetType() == GeomAbs_Plane) return c;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(ff, u0, u1, v0, v1);
  if (!(u1 > u0 && v1 > v0) || !bounded(u0) || !bounded(u1) || !bounded(v0) || !bounded(v1)) return c;
  const int n = 32;
  const double du = (u1 - u0) / n, dv = (v1 - v0) / n;
  BRepTopAdaptor_FClass2d inside(ff, 1e-9);
  BRepLProp_SLProps props(s, 2, 1e-12);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
    {
      const double u = u0 + (i + 0.5) * du, v = v0 + (j + 0.5) * dv;
      if (inside.Perform(gp_Pnt2d(u, v)) != TopAbs_IN) continue;
      props.SetParameters(u, v);
      if (!props.IsCurvatureDefined()) continue;
      const double K = props.GaussianCurvature();
      if (!(K > 0) || !std::isfinite(K)) continue;
      const double dA = props.D1U().Crossed(props.D1V()).Magnitude() * du * dv;
      c.rootK += std::sqrt(K) * dA;
      c.K += K * dA;
    }
  return c;
}

double faceSize(const TopoDS_Face& ff)
{
  Bnd_Box box;
  BRepBndLib::Add(ff, box);
  if (box.IsVoid()) return 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double size = std::max(x1 - x0, std::max(y1 - y0, z1 - z0));
  return size > 0 ? size : 1.0;
}

// The fewest points inside face fi that its limits ask for, and the limit that asks most
// (0 length, 1 sag, 2 angle).  Points are about half the triangles; 0.9 allows for the
// chords, and refinement for sag and angle stops at the finest size (Limits::finest).
double interiorNeed(const Topo* face, const Limits& lim, int& by)
{
  const TopoDS_Face ff = forwardFace(face);
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face->shape, props);
  const double area = std::fabs(props.Mass());
  const double finest = lim.finest(faceSize(ff));
  const double densest = 0.9 * area / (std::sqrt(3.0) / 2 * finest * finest);
  double need[3] = {0, 0, 0};
  if (lim.len > 0) need[0] = 0.9 * area / (std::sqrt(3.0) / 2 * lim.len * lim.len);
  if (lim.sag > 0 || lim.ang > 0)
  {
    const Curvature c = curvatureOf(ff);
    if (lim.sag > 0) need[1] = std::min(densest, 0.9 * c.rootK / (3 * std::sqrt(3.0) * lim.sag));
    if (lim.ang > 0) need[2] = std::min(densest, 0.9 * c.K / (std::sqrt(3.0) / 2 * lim.ang * lim.ang));
  }
  by = 0;
  for (int k = 1; k < 3; k++)
    if (need[k] > need[by]) by = k;
  return need[by];
}

// The fewest steps the length limit asks of an edge (a closed edge takes three at least).
double edgeSteps(const Topo* edge, const Limits& lim)
{
  const TopoDS_Edge& e = TopoDS::Edge(edge->shape);
  if (BRep_Tool::Degenerated(e)) return 0;
  if (const Attribute* a = findAttribute(edge, ".tPos")) return a->type == KV_ATTRREAL ? a->reals.size() + 1.0 : 1.0;
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(e, v1, v2);
  const double least = (!v1.IsNull() && v1.IsSame(v2)) ? 3 : 1;
  if (!(lim.len > 0)) return least;
  BRepAdaptor_Curve c(e);
  double t0, t1;
  BRep_Tool::Range(e, t0, t1);
  return std::max(least, std::ceil(GCPnts_AbscissaPoint::Length(c, t0, t1) / lim.len - 1e-9));
}

}  // namespace

int checkBodySize(Tess* tess, const std::vector<Limits>& edgeLim, const std::vector<Limits>& faceLim, bool faces)
{
  const Body* body = tess->body;
  Context* ctx = body->ctx;
  std::vector<double> steps(body->lists[1].size(), 0);
  double total = static_cast<double>(body->lists[0].size());
  for (size_t e = 0; e < steps.size(); e++)
  {
    steps[e] = edgeSteps(static_cast<const Topo*>(body->lists[1][e]), edgeLim[e]);
    if (steps[e] >= static_cast<double>(maxFacePoints))
    {
      ctx->failure = textOf("edge %d: the maximum edge length %g needs %.0f points, above the %zu points an edge "
                            "may have",
                            static_cast<int>(e + 1), edgeLim[e].len, steps[e] + 1, maxFacePoints);
      return KV_RANGERR;
    }
    total += std::max(0.0, steps[e] - 1);
  }
  for (size_t f = 0; faces && f < body->lists[3].size(); f++)
  {
    const Topo* face = static_cast<const Topo*>(body->lists[3][f]);
    const TopoDS_Face ff = forwardFace(face);
    double loops = 0;  // each use of an edge gives all of its points but its last
    for (const TopoDS_Wire& w : faceWires(ff))
      for (const TopoDS_Edge& use : loopEdges(w, ff))
      {
        if (use.Orientation() == TopAbs_INTERNAL || use.Orientation() == TopAbs_EXTERNAL) continue;
        const int ei = edgeIndex(body, use);
        if (ei >= 1) loops += steps[ei - 1];
      }
    int by = 0;
    const double inside = interiorNeed(face, faceLim[f], by);
    if (loops + inside > static_cast<double>(maxFacePoints))
    {
      ctx->failure = textOf("%s: its loops and %s need %.0f points or more, above the %zu points a face may have",
                            faceText(tess, static_cast<int>(f + 1)).c_str(), limitText(faceLim[f], by).c_str(),
                            loops + inside, maxFacePoints);
      return KV_RANGERR;
    }
    total += inside;
  }
  if (total > static_cast<double>(maxBodyPoints))
  {
    ctx->failure = textOf("the body's edges and faces need %.0f points or more for its limits, above the %zu points a "
                          "body may have",
                          total, maxBodyPoints);
    return KV_RANGERR;
  }
  return KV_SUCCESS;
}

}  // namespace kvl
