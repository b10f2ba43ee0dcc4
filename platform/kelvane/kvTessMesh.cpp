// Kelvane meshing: edge discretisation by length, sag and angle, the loops of a face in
// its parameter space, and the constrained triangulation of faces with refinement.
#include "kvTessInternal.h"
#include "kvTriangulate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <BSplSLib_Cache.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

namespace kvl
{

namespace
{

// ---- edges ---------------------------------------------------------------------------

void bisect(const BRepAdaptor_Curve& c, double a, double b, const Limits& lim, double finest, int depth,
            std::vector<double>& out)
{
  if (out.size() > maxFacePoints) return;  // refused by the caller
  bool split = false;
  gp_Pnt pa, pb, pm;
  gp_Vec da, db;
  c.D1(a, pa, da);
  c.D1(b, pb, db);
  if (depth < 14 && pa.Distance(pb) > finest)
  {
    double m = 0.5 * (a + b);
    pm = c.Value(m);
    if (lim.sag > 0)
    {
      gp_Pnt mid((pa.XYZ() + pb.XYZ()) * 0.5);
      double s = pm.Distance(mid);
      // quarter points catch an S-shaped span whose middle lies on the chord
      gp_Pnt q1 = c.Value(0.5 * (a + m)), q3 = c.Value(0.5 * (m + b));
      gp_Pnt c1((pa.XYZ() * 0.75 + pb.XYZ() * 0.25)), c3((pa.XYZ() * 0.25 + pb.XYZ() * 0.75));
      s = std::max(s, std::max(q1.Distance(c1), q3.Distance(c3)));
      if (s > lim.sag) split = true;
    }
    if (!split && lim.ang > 0 && da.Magnitude() > 1e-14 && db.Magnitude() > 1e-14 &&
        da.Angle(db) > lim.ang)
      split = true;
  }
  if (split)
  {
    double m = 0.5 * (a + b);
    bisect(c, a, m, lim, finest, depth + 1, out);
    bisect(c, m, b, lim, finest, depth + 1, out);
  }
  else
    out.push_back(b);
}

// Parameters of an edge's points, end points included; a refusal explained in the
// context's failure (ei: the edge's number).
int edgeParameters(const Topo* edge, int ei, const Limits& lim, std::vector<double>& ts)
{
  std::string& why = edge->ctx->failure;
  const TopoDS_Edge& e = TopoDS::Edge(edge->shape);
  double t0, t1;
  BRep_Tool::Range(e, t0, t1);
  ts.clear();
  if (const Attribute* a = findAttribute(edge, ".tPos"))
  {
    ts.push_back(t0);
    if (a->type == KV_ATTRREAL)
    {
      double prev = t0;
      for (double v : a->reals)
      {
        if (!(v > prev) || !(v < t1))
        {
          why = textOf("edge %d: its \".tPos\" parameters do not increase inside its range", ei);
          return KV_RANGERR;
        }
        ts.push_back(v);
        prev = v;
      }
    }
    else if (!(a->type == KV_ATTRINT && a->ints.size() == 1 && a->ints[0] == 0))
      return KV_ATTRERR;
    ts.push_back(t1);
    return KV_SUCCESS;
  }
  BRepAdaptor_Curve c(e);
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(e, v1, v2);
  bool closed = !v1.IsNull() && v1.IsSame(v2);
  int n = 1;
  if (lim.len > 0)
  {
    double length = GCPnts_AbscissaPoint::Length(c, t0, t1);
    double steps = std::ceil(length / lim.len - 1e-9);
    if (!(steps < static_cast<double>(maxFacePoints)))
    {
      why = textOf("edge %d: the maximum edge length %g needs %.0f points, above the %zu points an edge may have", ei,
                   lim.len, steps + 1, maxFacePoints);
      return KV_RANGERR;
    }
    n = std::max(1, static_cast<int>(steps));
  }
  if (closed) n = std::max(n, 3);
  std::vector<double> base;
  if (n > 1 && c.GetType() != GeomAbs_Line)
  {
    GCPnts_UniformAbscissa ua(c, n + 1, t0, t1);
    if (ua.IsDone() && ua.NbPoints() == n + 1)
      for (int i = 1; i <= n + 1; i++) base.push_back(ua.Parameter(i));
  }
  if (base.empty())
    for (int i = 0; i <= n; i++) base.push_back(t0 + (t1 - t0) * i / n);
  base.front() = t0;
  base.back() = t1;
  ts.push_back(t0);
  double finest = lim.finest(GCPnts_AbscissaPoint::Length(c, t0, t1));
  for (size_t i = 0; i + 1 < base.size(); i++) bisect(c, base[i], base[i + 1], lim, finest, 0, ts);
  if (ts.size() <= maxFacePoints) return KV_SUCCESS;
  why = textOf("edge %d: refinement for %s reached the %zu points an edge may have", ei,
               lim.sag > 0 && lim.ang > 0 ? (limitText(lim, 1) + " and " + limitText(lim, 2)).c_str()
                                          : limitText(lim, lim.sag > 0 ? 1 : 2).c_str(),
               maxFacePoints);
  return KV_RANGERR;
}

}  // namespace

int discretiseEdge(Tess* tess, int ei, const Limits& lim)
{
  Topo* edge = static_cast<Topo*>(tess->body->lists[1][ei - 1]);
  const TopoDS_Edge& e = TopoDS::Edge(edge->shape);
  TessEdge& te = tess->data.edges[ei - 1];
  if (BRep_Tool::Degenerated(e)) return KV_SUCCESS;
  std::vector<double> ts;
  int st = edgeParameters(edge, ei, lim, ts);
  if (st != KV_SUCCESS) return st;
  BRepAdaptor_Curve c(e);
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(e, v1, v2);
  te.t = ts;
  te.xyz.clear();
  for (size_t i = 0; i < ts.size(); i++)
  {
    gp_Pnt p;
    if (i == 0 && !v1.IsNull())
      p = BRep_Tool::Pnt(v1);
    else if (i + 1 == ts.size() && !v2.IsNull())
      p = BRep_Tool::Pnt(v2);
    else
      p = c.Value(ts[i]);
    te.xyz.insert(te.xyz.end(), {p.X(), p.Y(), p.Z()});
  }
  te.set = true;
  return KV_SUCCESS;
}

namespace
{

// ---- loops of a face ------------------------------------------------------------------

// One loop of a face being gathered: its polygon, the body edge of each segment, and the
// collapsed vertices waiting for the next loop point to stand for.
struct LoopPolygon
{
  std::vector<FaceLoops::PolyVertex> poly;
  std::vector<int> segs;
  std::vector<size_t> pending;
};

// The uses of a loop's edges that bound the face (edges lying inside the face without
// bounding it take no part in its loops).
std::vector<TopoDS_Edge> boundingUses(const TopoDS_Wire& w, const TopoDS_Face& ff)
{
  std::vector<TopoDS_Edge> uses = loopEdges(w, ff);
  uses.erase(std::remove_if(uses.begin(), uses.end(),
                            [](const TopoDS_Edge& e) {
                              return e.Orientation() == TopAbs_INTERNAL || e.Orientation() == TopAbs_EXTERNAL;
                            }),
             uses.end());
  return uses;
}

// A degenerate edge's use: collapsed vertices along its parameter-space curve, stepped at
// most collapseStep apart.
void addCollapsedUse(const Handle(Geom2d_Curve)& pc, double f, double l, bool rev, int ei, double collapseStep,
                     LoopPolygon& loop)
{
  double a = rev ? l : f, b = rev ? f : l;
  gp_Pnt2d pa = pc->Value(a), pb = pc->Value(b);
  int m = std::max(2, std::min(64, static_cast<int>(std::ceil(pa.Distance(pb) / collapseStep))));
  for (int k = 0; k < m; k++)
  {
    FaceLoops::PolyVertex pv;
    pv.uv = pc->Value(a + (b - a) * k / m);
    pv.collapsed = true;
    loop.pending.push_back(loop.poly.size());
    loop.poly.push_back(pv);
    loop.segs.push_back(ei);
  }
}

// An edge's use: a loop point for each of its points but the last (the next use's first),
// in the order of the use.
void addEdgeUse(const Body* body, const TessEdge& te, const TopoDS_Edge& use, const Handle(Geom2d_Curve)& pc,
                bool rev, int ei, std::vector<LoopPoint>& points, LoopPolygon& loop)
{
  int n = static_cast<int>(te.t.size());
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(TopoDS::Edge(use.Oriented(TopAbs_FORWARD)), v1, v2);
  for (int s = 0; s < n - 1; s++)
  {
    int k = rev ? n - 1 - s : s;
    LoopPoint lp;
    lp.xyz = gp_Pnt(te.xyz[3 * k], te.xyz[3 * k + 1], te.xyz[3 * k + 2]);
    lp.uv = pc->Value(te.t[k]);
    if (k == 0 || k == n - 1)
    {
      lp.kind = 0;
      lp.index = nodeIndex(body, k == 0 ? v1 : v2);
    }
    else
    {
      lp.kind = k + 1;
      lp.index = ei;
    }
    FaceLoops::PolyVertex pv;
    pv.uv = lp.uv;
    pv.point = static_cast<int>(points.size());
    for (size_t p : loop.pending) loop.poly[p].point = pv.point;
    loop.pending.clear();
    points.push_back(lp);
    loop.poly.push_back(pv);
    loop.segs.push_back(ei);
  }
}

// Neighbours of triangles (0-based corners in tris): a shared side gives the 1-based
// triangle across; a side on the boundary minus its edge; otherwise 0.  Sides are grouped
// by their corners, in triangle order within a group: the sides of a group pair up in
// that order, and of a boundary group only the last takes the edge.
void neighbours(const std::vector<int>& tris, const std::map<std::pair<int, int>, int>& bnd,
                std::vector<int>& tric)
{
  struct Side
  {
    int a, b, at;  // corners, the smaller first; place 3 t + s of side s of triangle t
    bool operator<(const Side& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : at < o.at; }
  };
  std::vector<Side> made(tris.size());
  int top = 0, bottom = 0;
  for (size_t t = 0; 3 * t + 2 < tris.size(); t++)
    for (int s = 0; s < 3; s++)
    {
      int a = tris[3 * t + (s + 1) % 3], b = tris[3 * t + (s + 2) % 3];
      made[3 * t + s] = {std::min(a, b), std::max(a, b), static_cast<int>(3 * t) + s};
      top = std::max(top, std::max(a, b));
      bottom = std::min(bottom, std::min(a, b));
    }
  // Sorted: bucketed by the smaller corner (a counting sort, which keeps the triangle
  // order), then each bucket, a few sides, by the rest.
  std::vector<Side> sides(made.size());
  if (bottom < 0)
  {
    sides = made;
    std::sort(sides.begin(), sides.end());
  }
  else
  {
    std::vector<int> first(static_cast<size_t>(top) + 2, 0);
    for (const Side& side : made) first[side.a + 1]++;
    for (size_t k = 1; k < first.size(); k++) first[k] += first[k - 1];
    std::vector<int> next(first.begin(), first.end() - 1);
    for (const Side& side : made) sides[next[side.a]++] = side;
    for (size_t k = 0; k + 1 < first.size(); k++)
      std::sort(sides.begin() + first[k], sides.begin() + first[k + 1]);
  }
  tric.assign(tris.size(), 0);
  for (size_t i = 0; i < sides.size();)
  {
    size_t j = i;
    while (j < sides.size() && sides[j].a == sides[i].a && sides[j].b == sides[i].b) j++;
    auto edge = bnd.find({sides[i].a, sides[i].b});
    if (edge != bnd.end())
      tric[sides[j - 1].at] = -edge->second;
    else
      for (size_t k = i; k + 1 < j; k += 2)
      {
        tric[sides[k].at] = sides[k + 1].at / 3 + 1;
        tric[sides[k + 1].at] = sides[k].at / 3 + 1;
      }
    i = j;
  }
}

// Boundary sides of a face: pairs of loop points joined by a polygon segment.
std::map<std::pair<int, int>, int> boundarySides(const FaceLoops& fl)
{
  std::map<std::pair<int, int>, int> bnd;
  for (size_t l = 0; l < fl.polys.size(); l++)
  {
    const auto& poly = fl.polys[l];
    for (size_t i = 0; i < poly.size(); i++)
    {
      int a = poly[i].point, b = poly[(i + 1) % poly.size()].point;
      if (a == b) continue;
      bnd[{std::min(a, b), std::max(a, b)}] = fl.segEdge[l][i];
    }
  }
  return bnd;
}

// ---- face triangulation ---------------------------------------------------------------

struct SurfPoint
{
  gp_Pnt2d uv;
  gp_Pnt xyz;
  gp_Vec nrm;  // unit, or zero where undefined
};

// Points of a face's surface at (u, v), as the face's adaptor gives them.  A B-spline
// surface keeps one evaluation cache for each of its spans that is asked for: refinement
// visits the spans in no order, and the adaptor's single cache, built again at every change
// of span, costs more than the evaluations.
class SurfaceValues
{
public:
  explicit SurfaceValues(const TopoDS_Face& ff) : adaptor_(ff)
  {
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(ff, loc);
    if (!s.IsNull()) spline_ = Handle(Geom_BSplineSurface)::DownCast(untrimmed(s));
    if (spline_.IsNull()) return;
    moved_ = !loc.IsIdentity();
    trsf_ = loc.Transformation();
    for (int i = 1; i <= spline_->NbUKnots(); i++) uKnots_.push_back(spline_->UKnot(i));
    for (int i = 1; i <= spline_->NbVKnots(); i++) vKnots_.push_back(spline_->VKnot(i));
  }

  const BRepAdaptor_Surface& adaptor() const { return adaptor_; }

  gp_Pnt value(double u, double v) const
  {
    if (spline_.IsNull()) return adaptor_.Value(u, v);
    gp_Pnt p;
    cacheAt(u, v).D0(u, v, p);
    if (moved_) p.Transform(trsf_);
    return p;
  }

  // The point and the first derivatives.
  void d1(double u, double v, gp_Pnt& p, gp_Vec& du, gp_Vec& dv) const
  {
    if (spline_.IsNull()) return adaptor_.D1(u, v, p, du, dv);
    cacheAt(u, v).D1(u, v, p, du, dv);
    if (!moved_) return;
    p.Transform(trsf_);
    du.Transform(trsf_);
    dv.Transform(trsf_);
  }

private:
  // The evaluation cache of the spline's span at (u, v), made or rebuilt as needed.
  BSplSLib_Cache& cacheAt(double u, double v) const
  {
    long long key = static_cast<long long>(span(uKnots_, u, spline_->IsUPeriodic())) * (vKnots_.size() + 1) +
                    span(vKnots_, v, spline_->IsVPeriodic());
    Handle(BSplSLib_Cache)& cache = caches_[key];
    if (cache.IsNull())
      cache = new BSplSLib_Cache(spline_->UDegree(), spline_->IsUPeriodic(), spline_->UKnotSequence(),
                                 spline_->VDegree(), spline_->IsVPeriodic(), spline_->VKnotSequence(),
                                 spline_->Weights());
    // a span guessed wrong (at a knot, across a period) only costs a rebuild
    if (!cache->IsCacheValid(u, v))
      cache->BuildCache(u, v, spline_->UKnotSequence(), spline_->VKnotSequence(), spline_->Poles(),
                        spline_->Weights());
    return *cache;
  }

  // The knot span of t (periodic parameters brought into the first period).
  static size_t span(const std::vector<double>& knots, double t, bool periodic)
  {
    if (periodic)
    {
      double period = knots.back() - knots.front();
      t = knots.front() + std::fmod(t - knots.front(), period);
      if (t < knots.front()) t += period;
    }
    return static_cast<size_t>(std::upper_bound(knots.begin(), knots.end(), t) - knots.begin());
  }

  BRepAdaptor_Surface adaptor_;
  Handle(Geom_BSplineSurface) spline_;
  bool moved_ = false;
  gp_Trsf trsf_;
  std::vector<double> uKnots_, vKnots_;
  mutable std::unordered_map<long long, Handle(BSplSLib_Cache)> caches_;
};

// The triangulation of one face in its parameter space, mapped to a plane where distances
// compare with the sizes that the limits ask for on the surface: the surface points of
// the triangulation's vertices and the refinement judgement on its triangles.
class FaceMesher
{
public:
  FaceMesher(const TopoDS_Face& ff, const Limits& lim) : surf(ff), lim(lim)
  {
    double x0, x1, y0, y1, z0, z1;
    Bnd_Box fbox;
    BRepBndLib::Add(ff, fbox);
    fbox.Get(x0, y0, z0, x1, y1, z1);
    double size = std::max(x1 - x0, std::max(y1 - y0, z1 - z0));
    finest = lim.finest(size);
    planar = surf.adaptor().GetType() == GeomAbs_Plane;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(ff, u0, u1, v0, v1);
    map = faceMap(surf.adaptor(), u0, u1, v0, v1, lim, size > 0 ? size : 1);
  }

  // The loops' polygons, mapped to the plane, as the triangulation's first vertices.
  void addBoundary(const FaceLoops& fl, PlanarMesh& mesh)
  {
    for (const auto& poly : fl.polys)
    {
      std::vector<std::array<double, 2>> ring;
      const size_t first = pts.size(), n = poly.size();
      for (const auto& pv : poly)
      {
        ring.push_back(map.toPlane(pv.uv.X(), pv.uv.Y()));
        SurfPoint sp = evalPoint(pv.uv);
        sp.xyz = fl.points[pv.point].xyz;
        pts.push_back(sp);
        pointOf.push_back(pv.point);
      }
      for (size_t k = 0; k < n; k++)
      {
        const gp_Pnt& at = pts[first + k].xyz;
        const double before = at.Distance(pts[first + (k + n - 1) % n].xyz);
        reach.push_back(std::max(before, at.Distance(pts[first + (k + 1) % n].xyz)));
      }
      mesh.polygons.push_back(ring);
    }
  }

  // -1 for a good triangle; else the side to split (3: its centroid): of the sides that
  // are not polygon sides and are longer than the length limit (and than the polygon
  // sides at their ends), the longest; else where the surface lies farthest from the triangle,
  // if farther than the sag limit; else where the surface turns most over the triangle,
  // if by more than the angle limit.  A polygon side is not split: its triangle adds its
  // centroid.
  int judge(const int* id, int constrained) const
  {
    const SurfPoint* p[3] = {&pts[id[0]], &pts[id[1]], &pts[id[2]]};
    double side[3];
    int longest = 0, tooLong = -1;
    for (int i = 0; i < 3; i++)
    {
      side[i] = p[(i + 1) % 3]->xyz.Distance(p[(i + 2) % 3]->xyz);
      if (side[i] > side[longest]) longest = i;
    }
    // A polygon side is as long as its edge's tessellation made it, which may exceed the
    // length limit (by rounding or by the edge's own points): no point inside the face
    // shortens it, and the sides that leave its ends cannot be much shorter, so a side
    // from a polygon vertex is held to the longer of the limit and the polygon sides there.
    for (int i = 0; lim.len > 0 && i < 3; i++)
    {
      if (constrained & (1 << i)) continue;
      const double allowed = std::max(lim.len, std::max(reach[id[(i + 1) % 3]], reach[id[(i + 2) % 3]]));
      if (side[i] > allowed && (tooLong < 0 || side[i] > side[tooLong])) tooLong = i;
    }
    int at = tooLong, by = 0;
    if (at < 0 && side[longest] <= finest) return -1;
    if (at < 0 && lim.sag > 0)
    {
      at = largestSag(p, constrained, side[longest]);
      by = 1;
    }
    // A plane has one normal: every turn over a triangle is nought, within any limit.
    if (at < 0 && lim.ang > 0 && !planar)
    {
      at = largestTurn(p, constrained);
      by = 2;
    }
    if (at < 0) return -1;
    asked[by]++;
    return (at < 3 && (constrained & (1 << at))) ? 3 : at;
  }

  // The limit that asked for the most points so far (0 length, 1 sag, 2 angle).
  int mostAsked() const
  {
    int by = 0;
    for (int k = 1; k < 3; k++)
      if (asked[k] > asked[by]) by = k;
    return by;
  }

  void added(int id, double x, double y)
  {
    SurfPoint sp = evalPoint(map.toUV(x, y));
    if (static_cast<size_t>(id) != pts.size()) throw std::logic_error("triangulation order");
    pts.push_back(sp);
    pointOf.push_back(-1);
    reach.push_back(0);
  }

  const std::vector<SurfPoint>& points() const { return pts; }
  // The loop point each vertex stands for (-1 for added vertices).
  const std::vector<int>& loopPoints() const { return pointOf; }

private:
  SurfPoint evalPoint(const gp_Pnt2d& uv) const
  {
    SurfPoint sp;
    gp_Pnt p;
    gp_Vec du, dv;
    surf.adaptor().D1(uv.X(), uv.Y(), p, du, dv);
    sp.uv = uv;
    sp.xyz = p;
    gp_Vec n = du.Crossed(dv);
    double m = n.Magnitude();
    sp.nrm = (m > 1e-14 * std::max(1.0, du.Magnitude() * dv.Magnitude())) ? n / m : gp_Vec(0, 0, 0);
    return sp;
  }

  // Where the surface lies farthest from the triangle, of its centroid (3) and the middles
  // of its sides that are not a loop's; -1 when nowhere farther than the sag limit.  The
  // surface point at the middle in (u, v) lies off the chord's middle along the surface
  // too where the parameters run unevenly, which is no deviation: the distance is taken
  // along the surface's normal as the corners' normals give it there (the triangle's where
  // they give none), and the part along the surface adds only what the surface's
  // curvature, as the corners' normals turn, bends it away.  A triangle flat in space (its
  // corners on a seam or a collapsed edge) takes its centroid, which lies inside the face.
  int largestSag(const SurfPoint* const* p, int constrained, double longest) const
  {
    gp_Vec facet = gp_Vec(p[0]->xyz, p[1]->xyz).Crossed(gp_Vec(p[0]->xyz, p[2]->xyz));
    double area2 = facet.Magnitude();
    if (!(area2 > 1e-9 * longest * longest))
    {
      gp_Pnt2d cuv((p[0]->uv.XY() + p[1]->uv.XY() + p[2]->uv.XY()) / 3.0);
      gp_Pnt c((p[0]->xyz.XYZ() + p[1]->xyz.XYZ() + p[2]->xyz.XYZ()) / 3.0);
      return surf.value(cuv.X(), cuv.Y()).Distance(c) > lim.sag ? 3 : -1;
    }
    facet /= area2;
    double bend = 0;  // the largest curvature the corners' normals show
    for (int i = 0; i < 3; i++)
    {
      const SurfPoint *a = p[(i + 1) % 3], *b = p[(i + 2) % 3];
      double d = a->xyz.Distance(b->xyz);
      if (a->nrm.Magnitude() > 0.5 && b->nrm.Magnitude() > 0.5 && d > 0)
        bend = std::max(bend, (a->nrm - b->nrm).Magnitude() / d);
    }
    double worst = -1;
    int at = 3;
    auto probe = [&](const gp_XY& uv, const gp_XYZ& on, const gp_Vec& normals, double corners, int where) {
      gp_Vec off(gp_Pnt(on), surf.value(uv.X(), uv.Y()));
      double m = normals.Magnitude();
      double across = std::fabs(off.Dot(m > 0.5 * corners ? normals / m : facet));
      double along2 = std::max(0.0, off.SquareMagnitude() - across * across);
      double deviation = across + 0.5 * bend * along2;
      if (deviation > worst)
      {
        worst = deviation;
        at = where;
      }
    };
    probe((p[0]->uv.XY() + p[1]->uv.XY() + p[2]->uv.XY()) / 3.0,
          (p[0]->xyz.XYZ() + p[1]->xyz.XYZ() + p[2]->xyz.XYZ()) / 3.0, p[0]->nrm + p[1]->nrm + p[2]->nrm, 3, 3);
    for (int i = 0; i < 3; i++)
    {
      if (constrained & (1 << i)) continue;
      const SurfPoint *a = p[(i + 1) % 3], *b = p[(i + 2) % 3];
      probe((a->uv.XY() + b->uv.XY()) * 0.5, (a->xyz.XYZ() + b->xyz.XYZ()) * 0.5, a->nrm + b->nrm, 2, i);
    }
    return worst > lim.sag ? at : -1;
  }

  // The unit normal of the surface at (u, v), or zero where it has none (a pole).
  gp_Vec normalAt(const gp_XY& uv) const
  {
    gp_Pnt p;
    gp_Vec du, dv;
    surf.d1(uv.X(), uv.Y(), p, du, dv);
    gp_Vec n = du.Crossed(dv);
    double m = n.Magnitude();
    return (m > 1e-14 * std::max(1.0, du.Magnitude() * dv.Magnitude())) ? n / m : gp_Vec(0, 0, 0);
  }

  // Where the surface turns most over the triangle: the normals (where the surface has
  // one) at its corners, at the middles of its sides and at its centroid are compared, so
  // that a triangle across a seam (whose corners on the seam's two copies share a normal)
  // and one at a pole (whose corner there has none) turn as the surface between them does.
  // The side whose ends and middle turn most (3: the centroid, when the turn to it is the
  // larger), or -1 when nothing turns by more than the angle limit.  A side on a loop is an
  // edge's step, whose turn the edge's discretisation made: the triangles on it are held to
  // the larger of the two.
  int largestTurn(const SurfPoint* const* p, int constrained) const
  {
    auto turn = [](const gp_Vec& a, const gp_Vec& b) {
      return (a.Magnitude() > 0.5 && b.Magnitude() > 0.5) ? a.Angle(b) : 0.0;
    };
    gp_Vec mid[3];
    for (int i = 0; i < 3; i++) mid[i] = normalAt((p[(i + 1) % 3]->uv.XY() + p[(i + 2) % 3]->uv.XY()) * 0.5);
    const gp_XY centroid = (p[0]->uv.XY() + p[1]->uv.XY() + p[2]->uv.XY()) / 3.0;
    const gp_Vec centre = normalAt(centroid);
    // A corner at a pole has no normal of its own: it takes the one the surface tends to
    // there from inside the triangle, so that the fan round the pole turns as the surface
    // does up to the pole (it looked flat from the pole's side before).
    gp_Vec corner[3];
    for (int i = 0; i < 3; i++)
    {
      corner[i] = p[i]->nrm;
      if (corner[i].Magnitude() < 0.5) corner[i] = normalAt(p[i]->uv.XY() + (centroid - p[i]->uv.XY()) * 1e-6);
    }
    double worst = lim.ang;
    for (int i = 0; i < 3; i++)
      if (constrained & (1 << i)) worst = std::max(worst, turn(corner[(i + 1) % 3], corner[(i + 2) % 3]));
    int at = -1;
    for (int i = 0; i < 3; i++)
    {
      const gp_Vec &a = corner[(i + 1) % 3], &b = corner[(i + 2) % 3];
      double t = std::max(turn(a, b), std::max(turn(a, mid[i]), turn(mid[i], b)));
      if (t > worst)
      {
        worst = t;
        at = i;
      }
    }
    for (int i = 0; i < 3; i++)
    {
      double t = std::max(turn(centre, corner[i]), turn(centre, mid[i]));
      if (t > worst)
      {
        worst = t;
        at = 3;
      }
    }
    return at;
  }

  SurfaceValues surf;
  const Limits& lim;
  PlaneMap map;           // (u, v) to the triangulation's plane
  double finest = 0;      // no refinement for sag or angle below this size
  bool planar = false;    // the face's surface is a plane
  std::vector<SurfPoint> pts;
  std::vector<int> pointOf;
  std::vector<double> reach;  // of a polygon vertex: its longer polygon side; 0 inside
  mutable std::array<std::size_t, 3> asked{};  // points asked for, by length, sag, angle
};

// Triangles in face points (0-based): loop points keep their numbers and the vertices
// added inside are numbered after them, in the order triangles first use them (listed
// in interior); triangles collapsed onto a loop point are left out, and a reversed face
// turns each triangle round.
std::vector<int> faceTriangles(const PlanarMesh& mesh, const std::vector<int>& pointOf, int nLoopPoints,
                               bool reversed, std::vector<int>& interior)
{
  std::vector<int> facePoint = pointOf;
  std::vector<int> tris;
  int next = nLoopPoints;
  for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3)
  {
    int fp[3];
    for (int i = 0; i < 3; i++)
    {
      int id = mesh.tris[t + i];
      if (facePoint[id] < 0)
      {
        facePoint[id] = next++;
        interior.push_back(id);
      }
      fp[i] = facePoint[id];
    }
    if (fp[0] == fp[1] || fp[1] == fp[2] || fp[0] == fp[2]) continue;
    if (reversed) std::swap(fp[1], fp[2]);
    tris.insert(tris.end(), {fp[0], fp[1], fp[2]});
  }
  return tris;
}

}  // namespace

int faceLoops(const Tess* tess, int fi, FaceLoops& out, double collapseStep)
{
  const Body* body = tess->body;
  const Topo* face = static_cast<const Topo*>(body->lists[3][fi - 1]);
  TopoDS_Face ff = forwardFace(face);
  for (const TopoDS_Wire& w : faceWires(ff))
  {
    std::vector<TopoDS_Edge> uses = boundingUses(w, ff);
    if (uses.empty()) continue;
    LoopPolygon loop;
    size_t loopStart = out.points.size();
    for (const TopoDS_Edge& use : uses)
    {
      int ei = edgeIndex(body, use);
      if (ei < 1) return KV_TOPOERR;
      const TessEdge& te = tess->data.edges[ei - 1];
      if (!te.set) return KV_TESSSTATE;
      double f, l;
      Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(use, ff, f, l);
      if (pc.IsNull()) return KV_GEOMERR;
      bool rev = use.Orientation() == TopAbs_REVERSED;
      if (BRep_Tool::Degenerated(use))
        addCollapsedUse(pc, f, l, rev, ei, collapseStep, loop);
      else
        addEdgeUse(body, te, use, pc, rev, ei, out.points, loop);
    }
    if (out.points.size() == loopStart) return KV_TOPOERR;
    for (size_t p : loop.pending) loop.poly[p].point = static_cast<int>(loopStart);
    out.loopEnds.push_back(static_cast<int>(out.points.size()));
    out.polys.push_back(loop.poly);
    out.segEdge.push_back(loop.segs);
  }
  return KV_SUCCESS;
}

void addFacePoint(TessFace& tf, const gp_Pnt& xyz, const gp_Pnt2d& uv, int type, int index)
{
  tf.xyz.insert(tf.xyz.end(), {xyz.X(), xyz.Y(), xyz.Z()});
  tf.uv.insert(tf.uv.end(), {uv.X(), uv.Y()});
  tf.ptype.push_back(type);
  tf.pindex.push_back(index);
}

void finishFace(TessFace& tf, const FaceLoops& fl, std::vector<int> tris)
{
  neighbours(tris, boundarySides(fl), tf.tric);
  for (int& c : tris) c += 1;
  tf.tris = tris;
  tf.loops = fl.loopEnds;
  tf.set = true;
}

int triangulateFace(Tess* tess, int fi, const Limits& lim, std::size_t bodyLeft)
{
  const Topo* face = static_cast<const Topo*>(tess->body->lists[3][fi - 1]);
  TopoDS_Face ff = forwardFace(face);
  FaceMesher mesher(ff, lim);
  // a collapsed edge runs along an angle-like parameter: step by the turn limit
  double collapseStep = (lim.ang > 0) ? lim.ang : M_PI / 8;
  FaceLoops fl;
  int st = faceLoops(tess, fi, fl, collapseStep);
  if (st != KV_SUCCESS) return st;

  PlanarMesh mesh;
  mesher.addBoundary(fl, mesh);
  auto judge = [&](const int* id, int constrained) { return mesher.judge(id, constrained); };
  auto added = [&](int id, double x, double y) { mesher.added(id, x, y); };
  const int passes = 40;
  std::size_t loopVertices = 0;  // counted already, with the body's edges and nodes
  for (const auto& ring : mesh.polygons) loopVertices += ring.size();
  const std::size_t maxPoints = std::min(maxFacePoints, loopVertices + bodyLeft);
  int tst = triangulatePolygons(mesh, judge, added, maxPoints, passes);
  if (tst != 0)
  {
    const std::string what = faceText(tess, fi), limit = limitText(lim, mesher.mostAsked());
    std::string& why = tess->ctx->failure;
    switch (tst)
    {
    case 1: why = what + ": two of its loop points fall on one point of its parameter space"; return KV_DEGEN;
    case 2: why = what + ": its loops cross in its parameter space"; return KV_GEOMERR;
    case 3:
      if (maxPoints < maxFacePoints)
        why = textOf("%s: refinement for %s reached the %zu points a body may have", what.c_str(), limit.c_str(),
                     maxBodyPoints);
      else
        why = textOf("%s: refinement for %s reached the %zu points a face may have", what.c_str(), limit.c_str(),
                     maxFacePoints);
      return KV_RANGERR;
    case 4:
      why = what + ": its loop points enclose no area in its parameter space (fewer than three, or on one line)";
      return KV_DEGEN;
    default:
      why = textOf("%s: %s is not met after %d refinement passes", what.c_str(), limit.c_str(), passes);
      return KV_RANGERR;
    }
  }

  // Face points: loop points first, then the interior points that triangles use.
  std::vector<int> interior;
  std::vector<int> tris = faceTriangles(mesh, mesher.loopPoints(), static_cast<int>(fl.points.size()),
                                        face->shape.Orientation() == TopAbs_REVERSED, interior);
  TessFace& tf = tess->data.faces[fi - 1];
  tf.xyz.clear();
  tf.uv.clear();
  tf.ptype.clear();
  tf.pindex.clear();
  for (const LoopPoint& lp : fl.points) addFacePoint(tf, lp.xyz, lp.uv, lp.kind, lp.index);
  for (int id : interior)
  {
    const SurfPoint& sp = mesher.points()[id];
    addFacePoint(tf, sp.xyz, sp.uv, -1, fi);
  }
  finishFace(tf, fl, tris);
  return KV_SUCCESS;
}

}  // namespace kvl
