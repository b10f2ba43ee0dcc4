// Kelvane body tessellation: edge discretisation, constrained triangulation of faces in
// their parameter space with refinement by length, sag and angle, tessellations built
// edge by edge and face by face, global point numbering and point-in-triangle weights.
#include "kvOperations.h"
#include "kvInternal.h"
#include "kvTriangulate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>


namespace kvl
{

namespace
{

struct TessEdge
{
  bool set = false;
  std::vector<double> xyz, t;
};

struct TessFace
{
  bool set = false;
  std::vector<double> xyz, uv;
  std::vector<int> ptype, pindex, tris, tric, loops;
  std::vector<int> l2g;  // global point of each face point, once closed
};

struct TessData
{
  int state = 0;
  std::vector<TessEdge> edges;
  std::vector<TessFace> faces;
  std::vector<int> gtype, gindex;
  std::vector<double> gxyz;
};

struct Tess : Object
{
  Body* body = nullptr;  // held
  TessData data;
  void dropRefs() override
  {
    release(body);
    body = nullptr;
  }
};

struct Limits
{
  double len = 0, sag = 0, ang = 0;  // ang in radians; 0 is no limit
  // Steps and triangles below this size are not refined for sag or angle (a cusp or a
  // kink would otherwise draw points without end).
  double finest(double size) const
  {
    double f = 0;
    if (len > 0) f = 0.05 * len;
    if (sag > 0) f = std::max(f, 2.0 * sag);
    return f > 0 ? f : 1e-3 * size;
  }
};

Tess* asTess(kvo h, int& status)
{
  Object* o = lookup(h, status);
  if (o == nullptr) return nullptr;
  if (o->oclass() != KV_TESSELLATION)
  {
    status = KV_NOTTESS;
    return nullptr;
  }
  Tess* t = dynamic_cast<Tess*>(o);
  if (t == nullptr || t->body == nullptr) status = KV_NOTTESS;
  return t;
}

int nodeIndex(const Body* b, const TopoDS_Shape& v) { return b->maps[0].FindIndex(v); }
int edgeIndex(const Body* b, const TopoDS_Shape& e) { return b->maps[1].FindIndex(e); }

const TopoDS_Edge& bodyEdge(const Body* b, int i) { return TopoDS::Edge(static_cast<Topo*>(b->lists[1][i - 1])->shape); }

Tess* newTess(Body* body)
{
  Tess* t = new Tess;
  t->body = body;
  hold(body);
  adopt(body->ctx, t, KV_TESSELLATION, 0);
  t->hdr->tess = &t->data;
  t->hdr->source = body->hdr;
  t->data.edges.resize(body->lists[1].size());
  t->data.faces.resize(body->lists[3].size());
  for (size_t i = 0; i < body->lists[1].size(); i++)
  {
    const TopoDS_Edge& e = bodyEdge(body, static_cast<int>(i + 1));
    if (!BRep_Tool::Degenerated(e)) continue;
    TessEdge& te = t->data.edges[i];
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(e, v1, v2);
    gp_Pnt p = BRep_Tool::Pnt(v1);
    double t0, t1;
    BRep_Tool::Range(e, t0, t1);
    te.xyz = {p.X(), p.Y(), p.Z()};
    te.t = {t0};
    te.set = true;
  }
  return t;
}

// ---- edges ---------------------------------------------------------------------------

void bisect(const BRepAdaptor_Curve& c, double a, double b, const Limits& lim, double finest, int depth,
            std::vector<double>& out)
{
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

// Parameters of an edge's points, end points included.
int edgeParameters(const Topo* edge, const Limits& lim, std::vector<double>& ts)
{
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
        if (!(v > prev) || !(v < t1)) return KV_RANGERR;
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
    n = std::max(1, static_cast<int>(std::ceil(length / lim.len - 1e-9)));
    n = std::min(n, 100000);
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
  return KV_SUCCESS;
}

int discretiseEdge(Tess* tess, int ei, const Limits& lim)
{
  Topo* edge = static_cast<Topo*>(tess->body->lists[1][ei - 1]);
  const TopoDS_Edge& e = TopoDS::Edge(edge->shape);
  TessEdge& te = tess->data.edges[ei - 1];
  if (BRep_Tool::Degenerated(e)) return KV_SUCCESS;
  std::vector<double> ts;
  int st = edgeParameters(edge, lim, ts);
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

// ---- loops of a face ------------------------------------------------------------------

struct LoopPoint
{
  gp_Pnt xyz;
  gp_Pnt2d uv;
  int kind = 0, index = 0;
};

// The boundary of a face as the tessellation sees it: loop points (the face's first
// points) and the closed polygons in (u, v) through them.  A polygon vertex is a loop
// point or a collapsed vertex of a degenerate edge, which stands for a loop point.
struct FaceLoops
{
  std::vector<LoopPoint> points;
  std::vector<int> loopEnds;  // 1-based last point of each loop
  struct PolyVertex
  {
    gp_Pnt2d uv;
    int point = -1;     // loop point it stands for
    bool collapsed = false;
  };
  std::vector<std::vector<PolyVertex>> polys;
  std::vector<std::vector<int>> segEdge;  // per polygon segment (i, i+1): its body edge
};

int faceLoops(const Tess* tess, int fi, FaceLoops& out, double collapseStep)
{
  const Body* body = tess->body;
  const Topo* face = static_cast<const Topo*>(body->lists[3][fi - 1]);
  TopoDS_Face ff = forwardFace(face);
  for (const TopoDS_Wire& w : faceWires(ff))
  {
    std::vector<TopoDS_Edge> uses = loopEdges(w, ff);
    // edges lying inside the face without bounding it take no part in its loops
    uses.erase(std::remove_if(uses.begin(), uses.end(),
                              [](const TopoDS_Edge& e) {
                                return e.Orientation() == TopAbs_INTERNAL || e.Orientation() == TopAbs_EXTERNAL;
                              }),
               uses.end());
    if (uses.empty()) continue;
    std::vector<FaceLoops::PolyVertex> poly;
    std::vector<int> segs;
    std::vector<size_t> pending;  // collapsed vertices waiting for the next loop point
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
      {
        double a = rev ? l : f, b = rev ? f : l;
        gp_Pnt2d pa = pc->Value(a), pb = pc->Value(b);
        int m = std::max(2, std::min(64, static_cast<int>(std::ceil(pa.Distance(pb) / collapseStep))));
        for (int k = 0; k < m; k++)
        {
          FaceLoops::PolyVertex pv;
          pv.uv = pc->Value(a + (b - a) * k / m);
          pv.collapsed = true;
          pending.push_back(poly.size());
          poly.push_back(pv);
          segs.push_back(ei);
        }
        continue;
      }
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
        pv.point = static_cast<int>(out.points.size());
        for (size_t p : pending) poly[p].point = pv.point;
        pending.clear();
        out.points.push_back(lp);
        poly.push_back(pv);
        segs.push_back(ei);
      }
    }
    if (out.points.size() == loopStart) return KV_TOPOERR;
    for (size_t p : pending) poly[p].point = static_cast<int>(loopStart);
    out.loopEnds.push_back(static_cast<int>(out.points.size()));
    out.polys.push_back(poly);
    out.segEdge.push_back(segs);
  }
  return KV_SUCCESS;
}

// Neighbours of triangles (0-based corners in tris): a shared side gives the 1-based
// triangle across; a side on the boundary minus its edge; otherwise 0.
void neighbours(const std::vector<int>& tris, const std::map<std::pair<int, int>, int>& bnd,
                std::vector<int>& tric)
{
  int nt = static_cast<int>(tris.size() / 3);
  tric.assign(tris.size(), 0);
  std::map<std::pair<int, int>, std::pair<int, int>> open;
  for (int t = 0; t < nt; t++)
    for (int s = 0; s < 3; s++)
    {
      int a = tris[3 * t + (s + 1) % 3], b = tris[3 * t + (s + 2) % 3];
      std::pair<int, int> key(std::min(a, b), std::max(a, b));
      auto it = open.find(key);
      if (it != open.end() && bnd.count(key) == 0)
      {
        tric[3 * t + s] = it->second.first + 1;
        tric[3 * it->second.first + it->second.second] = t + 1;
        open.erase(it);
      }
      else
        open[key] = {t, s};
    }
  for (const auto& kv : open)
  {
    auto b = bnd.find(kv.first);
    if (b != bnd.end()) tric[3 * kv.second.first + kv.second.second] = -b->second;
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

int triangulateFace(Tess* tess, int fi, const Limits& lim)
{
  const Body* body = tess->body;
  const Topo* face = static_cast<const Topo*>(body->lists[3][fi - 1]);
  TopoDS_Face ff = forwardFace(face);
  BRepAdaptor_Surface surf(ff);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(ff, u0, u1, v0, v1);

  // (u, v) scales that make parameter distances comparable to distances on the surface
  double su = 0, sv = 0;
  for (int i = 0; i <= 4; i++)
    for (int j = 0; j <= 4; j++)
    {
      gp_Pnt p;
      gp_Vec du, dv;
      surf.D1(u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4, p, du, dv);
      su += du.Magnitude();
      sv += dv.Magnitude();
    }
  su /= 25;
  sv /= 25;
  if (!(su > 1e-12)) su = 1;
  if (!(sv > 1e-12)) sv = 1;
  // a collapsed edge runs along an angle-like parameter: step by the turn limit
  double collapseStep = (lim.ang > 0) ? lim.ang : M_PI / 8;

  FaceLoops fl;
  int st = faceLoops(tess, fi, fl, collapseStep);
  if (st != KV_SUCCESS) return st;

  std::vector<SurfPoint> pts;
  std::vector<int> pointOf;  // triangulation vertex -> loop point it stands for
  auto evalPoint = [&](const gp_Pnt2d& uv, SurfPoint& sp) {
    gp_Pnt p;
    gp_Vec du, dv;
    surf.D1(uv.X(), uv.Y(), p, du, dv);
    sp.uv = uv;
    sp.xyz = p;
    gp_Vec n = du.Crossed(dv);
    double m = n.Magnitude();
    sp.nrm = (m > 1e-14 * std::max(1.0, du.Magnitude() * dv.Magnitude())) ? n / m : gp_Vec(0, 0, 0);
  };

  PlanarMesh mesh;
  for (const auto& poly : fl.polys)
  {
    std::vector<std::array<double, 2>> ring;
    for (const auto& pv : poly)
    {
      ring.push_back({pv.uv.X() * su, pv.uv.Y() * sv});
      SurfPoint sp;
      evalPoint(pv.uv, sp);
      sp.xyz = fl.points[pv.point].xyz;
      pts.push_back(sp);
      pointOf.push_back(pv.point);
    }
    mesh.polygons.push_back(ring);
  }
  size_t nBoundary = pts.size();

  double x0, x1, y0, y1, z0, z1;
  {
    Bnd_Box fbox;
    BRepBndLib::Add(ff, fbox);
    fbox.Get(x0, y0, z0, x1, y1, z1);
  }
  double finest = lim.finest(std::max(x1 - x0, std::max(y1 - y0, z1 - z0)));
  auto judge = [&](const int* id, int constrained) {
    const SurfPoint* p[3] = {&pts[id[0]], &pts[id[1]], &pts[id[2]]};
    double side[3];
    int longest = 0;
    for (int i = 0; i < 3; i++)
    {
      side[i] = p[(i + 1) % 3]->xyz.Distance(p[(i + 2) % 3]->xyz);
      if (side[i] > side[longest]) longest = i;
    }
    bool bad = lim.len > 0 && side[longest] > lim.len;
    if (!bad && side[longest] <= finest) return -1;
    if (!bad && lim.sag > 0)
    {
      gp_Pnt2d cuv((p[0]->uv.XY() + p[1]->uv.XY() + p[2]->uv.XY()) / 3.0);
      gp_Pnt c((p[0]->xyz.XYZ() + p[1]->xyz.XYZ() + p[2]->xyz.XYZ()) / 3.0);
      if (surf.Value(cuv.X(), cuv.Y()).Distance(c) > lim.sag) bad = true;
      for (int i = 0; i < 3 && !bad; i++)
      {
        if (constrained & (1 << i)) continue;
        const SurfPoint *a = p[(i + 1) % 3], *b = p[(i + 2) % 3];
        gp_Pnt2d muv((a->uv.XY() + b->uv.XY()) * 0.5);
        gp_Pnt m((a->xyz.XYZ() + b->xyz.XYZ()) * 0.5);
        if (surf.Value(muv.X(), muv.Y()).Distance(m) > lim.sag) bad = true;
      }
    }
    if (!bad && lim.ang > 0)
      for (int i = 0; i < 3 && !bad; i++)
      {
        const gp_Vec &a = p[i]->nrm, &b = p[(i + 1) % 3]->nrm;
        if (a.Magnitude() > 0.5 && b.Magnitude() > 0.5 && a.Angle(b) > lim.ang) bad = true;
      }
    if (!bad) return -1;
    return (constrained & (1 << longest)) ? 3 : longest;
  };
  auto added = [&](int id, double x, double y) {
    SurfPoint sp;
    evalPoint(gp_Pnt2d(x / su, y / sv), sp);
    if (static_cast<size_t>(id) != pts.size()) throw std::logic_error("triangulation order");
    pts.push_back(sp);
    pointOf.push_back(-1);
  };
  int tst = triangulatePolygons(mesh, judge, added, 20000, lim.len >= 0 ? 40 : 0);
  if (tst == 1) return KV_DEGEN;
  if (tst != 0) return KV_GEOMERR;

  // Face points: loop points first, then the interior points that triangles use.
  TessFace& tf = tess->data.faces[fi - 1];
  int L = static_cast<int>(fl.points.size());
  std::vector<int> facePoint(pts.size(), -1);
  for (size_t i = 0; i < nBoundary; i++) facePoint[i] = pointOf[i];
  bool reversed = face->shape.Orientation() == TopAbs_REVERSED;
  std::vector<int> tris;
  int next = L;
  std::vector<int> interiorOrder;
  for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3)
  {
    int fp[3];
    for (int i = 0; i < 3; i++)
    {
      int id = mesh.tris[t + i];
      if (facePoint[id] < 0)
      {
        facePoint[id] = next++;
        interiorOrder.push_back(id);
      }
      fp[i] = facePoint[id];
    }
    if (fp[0] == fp[1] || fp[1] == fp[2] || fp[0] == fp[2]) continue;
    if (reversed) std::swap(fp[1], fp[2]);
    tris.insert(tris.end(), {fp[0], fp[1], fp[2]});
  }
  tf.xyz.clear();
  tf.uv.clear();
  tf.ptype.clear();
  tf.pindex.clear();
  for (const LoopPoint& lp : fl.points)
  {
    tf.xyz.insert(tf.xyz.end(), {lp.xyz.X(), lp.xyz.Y(), lp.xyz.Z()});
    tf.uv.insert(tf.uv.end(), {lp.uv.X(), lp.uv.Y()});
    tf.ptype.push_back(lp.kind);
    tf.pindex.push_back(lp.index);
  }
  for (int id : interiorOrder)
  {
    const SurfPoint& sp = pts[id];
    tf.xyz.insert(tf.xyz.end(), {sp.xyz.X(), sp.xyz.Y(), sp.xyz.Z()});
    tf.uv.insert(tf.uv.end(), {sp.uv.X(), sp.uv.Y()});
    tf.ptype.push_back(-1);
    tf.pindex.push_back(fi);
  }
  neighbours(tris, boundarySides(fl), tf.tric);
  tf.tris = tris;
  for (int& c : tf.tris) c += 1;
  tf.loops = fl.loopEnds;
  tf.set = true;
  return KV_SUCCESS;
}

// ---- parameters -----------------------------------------------------------------------

Limits limitsOf(const double* p)
{
  Limits l;
  l.len = std::fabs(p[0]);
  l.sag = p[1] > 0 ? p[1] : 0;
  l.ang = p[2] > 0 ? p[2] * M_PI / 180.0 : 0;
  return l;
}

double tighter(double a, double b)
{
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::min(a, b);
}

bool closeTess(Tess* tess)
{
  TessData& d = tess->data;
  for (const TessEdge& e : d.edges)
    if (!e.set) return false;
  for (const TessFace& f : d.faces)
    if (!f.set) return false;
  const Body* body = tess->body;
  d.gtype.clear();
  d.gindex.clear();
  d.gxyz.clear();
  for (size_t i = 0; i < body->lists[0].size(); i++)
  {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(static_cast<Topo*>(body->lists[0][i])->shape));
    d.gtype.push_back(0);
    d.gindex.push_back(static_cast<int>(i + 1));
    d.gxyz.insert(d.gxyz.end(), {p.X(), p.Y(), p.Z()});
  }
  std::vector<int> edgeOffset(d.edges.size(), 0);
  for (size_t i = 0; i < d.edges.size(); i++)
  {
    edgeOffset[i] = static_cast<int>(d.gtype.size());
    const TessEdge& e = d.edges[i];
    for (size_t k = 1; k + 1 < e.t.size(); k++)
    {
      d.gtype.push_back(static_cast<int>(k + 1));
      d.gindex.push_back(static_cast<int>(i + 1));
      d.gxyz.insert(d.gxyz.end(), e.xyz.begin() + 3 * k, e.xyz.begin() + 3 * k + 3);
    }
  }
  for (size_t f = 0; f < d.faces.size(); f++)
  {
    TessFace& tf = d.faces[f];
    tf.l2g.assign(tf.ptype.size(), 0);
    for (size_t j = 0; j < tf.ptype.size(); j++)
    {
      int k = tf.ptype[j], idx = tf.pindex[j];
      if (k == 0)
        tf.l2g[j] = idx;
      else if (k > 0)
        tf.l2g[j] = edgeOffset[idx - 1] + (k - 2) + 1;
      else
      {
        d.gtype.push_back(-1);
        d.gindex.push_back(static_cast<int>(f + 1));
        d.gxyz.insert(d.gxyz.end(), tf.xyz.begin() + 3 * j, tf.xyz.begin() + 3 * j + 3);
        tf.l2g[j] = static_cast<int>(d.gtype.size());
      }
    }
  }
  d.state = 1;
  return true;
}

void openTess(Tess* tess)
{
  tess->data.state = 0;
  tess->data.gtype.clear();
  tess->data.gindex.clear();
  tess->data.gxyz.clear();
  for (TessFace& f : tess->data.faces) f.l2g.clear();
}

int makeTess(Body* body, const double* params, Tess*& out)
{
  Tess* tess = newTess(body);
  out = tess;
  Limits bodyLim = limitsOf(params);
  size_t nf = body->lists[3].size(), ne = body->lists[1].size();
  std::vector<Limits> faceLim(nf, bodyLim);
  for (size_t f = 0; f < nf; f++)
    if (const Attribute* a = findAttribute(body->lists[3][f], ".tParam"))
      if (a->type == KV_ATTRREAL && a->reals.size() >= 3) faceLim[f] = limitsOf(a->reals.data());
  std::vector<bool> edgeSeen(ne, false);
  std::vector<Limits> edgeLim(ne);
  for (size_t f = 0; f < nf; f++)
  {
    const TopoDS_Shape& fs = static_cast<Topo*>(body->lists[3][f])->shape;
    for (TopExp_Explorer ex(fs, TopAbs_EDGE); ex.More(); ex.Next())
    {
      int ei = edgeIndex(body, ex.Current());
      if (ei < 1) continue;
      Limits& el = edgeLim[ei - 1];
      if (!edgeSeen[ei - 1])
      {
        el = faceLim[f];
        edgeSeen[ei - 1] = true;
        continue;
      }
      el.len = tighter(el.len, faceLim[f].len);
      el.sag = tighter(el.sag, faceLim[f].sag);
      el.ang = tighter(el.ang, faceLim[f].ang);
    }
  }
  for (size_t e = 0; e < ne; e++)
  {
    int st = discretiseEdge(tess, static_cast<int>(e + 1), edgeSeen[e] ? edgeLim[e] : bodyLim);
    if (st != KV_SUCCESS) return st;
  }
  for (size_t f = 0; f < nf; f++)
  {
    if (params[0] < 0)
    {
      TessFace& tf = tess->data.faces[f];
      tf = TessFace();
      tf.set = true;
      continue;
    }
    int st = triangulateFace(tess, static_cast<int>(f + 1), faceLim[f]);
    if (st != KV_SUCCESS) return st;
  }
  closeTess(tess);
  return KV_SUCCESS;
}

double bodySize(const Body* body)
{
  Bnd_Box box;
  BRepBndLib::Add(body->shape, box);
  if (box.IsVoid()) return 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  return d > 0 ? d : 1.0;
}

}  // namespace
}  // namespace kvl

using namespace kvl;

extern "C" int KV_makeTessBody(kvo body, const double* params, kvo* tess)
{
  if (tess == nullptr) return KV_NODATA;
  *tess = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  if (params == nullptr) return KV_NODATA;
  for (int i = 0; i < 3; i++)
    if (!std::isfinite(params[i])) return KV_RANGERR;
  KV_GUARD_BEGIN
  Tess* t = nullptr;
  int st = makeTess(b, params, t);
  if (st != KV_SUCCESS)
  {
    if (t != nullptr)
    {
      hold(t);
      release(t);
    }
    return st;
  }
  *tess = giveToUser(t);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_initTessBody(kvo body, kvo* tess)
{
  if (tess == nullptr) return KV_NODATA;
  *tess = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  KV_GUARD_BEGIN
  *tess = giveToUser(newTess(b));
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_setTessEdge(kvo tess, int eIndex, int npts, const double* xyz, const double* t)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 0) return KV_TESSSTATE;
  if (eIndex < 1 || eIndex > static_cast<int>(ts->data.edges.size())) return KV_INDEXERR;
  if (xyz == nullptr || t == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  const TopoDS_Edge& e = bodyEdge(ts->body, eIndex);
  if (BRep_Tool::Degenerated(e)) return npts == 1 ? KV_SUCCESS : KV_DEGEN;
  if (npts < 2) return KV_RANGERR;
  for (int i = 1; i < npts; i++)
    if (!(t[i] > t[i - 1])) return KV_RANGERR;
  for (size_t f = 0; f < ts->data.faces.size(); f++)
  {
    if (!ts->data.faces[f].set || ts->data.faces[f].ptype.empty()) continue;
    const TopoDS_Shape& fs = static_cast<Topo*>(ts->body->lists[3][f])->shape;
    for (TopExp_Explorer ex(fs, TopAbs_EDGE); ex.More(); ex.Next())
      if (ex.Current().IsSame(e)) return KV_TESSSTATE;
  }
  TessEdge& te = ts->data.edges[eIndex - 1];
  te.xyz.assign(xyz, xyz + 3 * npts);
  te.t.assign(t, t + npts);
  te.set = true;
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_setTessFace(kvo tess, int fIndex, int npts, const double* xyz, const double* uv,
                              int ntri, const int* tris)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 0) return KV_TESSSTATE;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  if (npts < 0 || ntri < 0) return KV_RANGERR;
  if ((npts > 0 && (xyz == nullptr || uv == nullptr)) || (ntri > 0 && tris == nullptr)) return KV_NODATA;
  for (int i = 0; i < 3 * ntri; i++)
    if (tris[i] < 1 || tris[i] > npts) return KV_INDEXERR;
  KV_GUARD_BEGIN
  TessFace& tf = ts->data.faces[fIndex - 1];
  if (npts == 0)
  {
    tf = TessFace();
    tf.set = true;
    return KV_SUCCESS;
  }
  FaceLoops fl;
  int st = faceLoops(ts, fIndex, fl, M_PI / 8);
  if (st != KV_SUCCESS) return st;
  double tol = 1e-6 * bodySize(ts->body);
  std::vector<int> newOf(npts, -1);
  std::vector<int> given;  // loop point -> given point
  for (const LoopPoint& lp : fl.points)
  {
    int best = -1;
    double bestUV = 0;
    for (int i = 0; i < npts; i++)
    {
      if (newOf[i] >= 0) continue;
      gp_Pnt p(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
      if (p.Distance(lp.xyz) > tol) continue;
      double d = gp_Pnt2d(uv[2 * i], uv[2 * i + 1]).Distance(lp.uv);
      if (best < 0 || d < bestUV)
      {
        best = i;
        bestUV = d;
      }
    }
    if (best < 0) return KV_TOPOERR;
    newOf[best] = static_cast<int>(given.size());
    given.push_back(best);
  }
  TessFace nf;
  for (size_t k = 0; k < fl.points.size(); k++)
  {
    int i = given[k];
    nf.xyz.insert(nf.xyz.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
    nf.uv.insert(nf.uv.end(), {uv[2 * i], uv[2 * i + 1]});
    nf.ptype.push_back(fl.points[k].kind);
    nf.pindex.push_back(fl.points[k].index);
  }
  int next = static_cast<int>(fl.points.size());
  for (int i = 0; i < npts; i++)
  {
    if (newOf[i] >= 0) continue;
    newOf[i] = next++;
    nf.xyz.insert(nf.xyz.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
    nf.uv.insert(nf.uv.end(), {uv[2 * i], uv[2 * i + 1]});
    nf.ptype.push_back(-1);
    nf.pindex.push_back(fIndex);
  }
  std::vector<int> tr(3 * static_cast<size_t>(ntri));
  for (int i = 0; i < 3 * ntri; i++) tr[i] = newOf[tris[i] - 1];
  neighbours(tr, boundarySides(fl), nf.tric);
  for (int& c : tr) c += 1;
  nf.tris = tr;
  nf.loops = fl.loopEnds;
  nf.set = true;
  tf = nf;
  return KV_SUCCESS;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_openTessBody(kvo tess)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  openTess(ts);
  return KV_SUCCESS;
}

extern "C" int KV_statusTessBody(kvo tess, kvo* body, int* state, int* nglobal)
{
  if (body) *body = nullptr;
  if (state) *state = 0;
  if (nglobal) *nglobal = 0;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  KV_GUARD_BEGIN
  if (body) *body = ts->body->hdr;
  int result = KV_SUCCESS;
  if (ts->data.state == 0 && !closeTess(ts)) result = KV_OUTSIDE;
  if (state) *state = ts->data.state;
  if (nglobal) *nglobal = ts->data.state == 1 ? static_cast<int>(ts->data.gtype.size()) : 0;
  return result;
  KV_GUARD_END(KV_MALLOC)
}

extern "C" int KV_getTessEdge(kvo tess, int eIndex, int* npts, const double** xyz, const double** t)
{
  if (npts) *npts = 0;
  if (xyz) *xyz = nullptr;
  if (t) *t = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (eIndex < 1 || eIndex > static_cast<int>(ts->data.edges.size())) return KV_INDEXERR;
  const TessEdge& te = ts->data.edges[eIndex - 1];
  if (!te.set) return KV_NOTTESS;
  if (npts) *npts = static_cast<int>(te.t.size());
  if (xyz) *xyz = te.xyz.data();
  if (t) *t = te.t.data();
  return KV_SUCCESS;
}

extern "C" int KV_getTessFace(kvo tess, int fIndex, int* npts, const double** xyz, const double** uv,
                              const int** ptype, const int** pindex, int* ntri, const int** tris,
                              const int** tric)
{
  if (npts) *npts = 0;
  if (xyz) *xyz = nullptr;
  if (uv) *uv = nullptr;
  if (ptype) *ptype = nullptr;
  if (pindex) *pindex = nullptr;
  if (ntri) *ntri = 0;
  if (tris) *tris = nullptr;
  if (tric) *tric = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (!tf.set) return KV_NOTTESS;
  if (npts) *npts = static_cast<int>(tf.ptype.size());
  if (xyz) *xyz = tf.xyz.data();
  if (uv) *uv = tf.uv.data();
  if (ptype) *ptype = tf.ptype.data();
  if (pindex) *pindex = tf.pindex.data();
  if (ntri) *ntri = static_cast<int>(tf.tris.size() / 3);
  if (tris) *tris = tf.tris.data();
  if (tric) *tric = tf.tric.data();
  return KV_SUCCESS;
}

extern "C" int KV_getTessLoops(kvo tess, int fIndex, int* nloop, const int** lIndex)
{
  if (nloop) *nloop = 0;
  if (lIndex) *lIndex = nullptr;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (!tf.set) return KV_NOTTESS;
  if (nloop) *nloop = static_cast<int>(tf.loops.size());
  if (lIndex) *lIndex = tf.loops.data();
  return KV_SUCCESS;
}

extern "C" int KV_localToGlobal(kvo tess, int fIndex, int local, int* global)
{
  if (global) *global = 0;
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  if (fIndex < 1 || fIndex > static_cast<int>(ts->data.faces.size())) return KV_INDEXERR;
  const TessFace& tf = ts->data.faces[fIndex - 1];
  if (local < 1 || local > static_cast<int>(tf.l2g.size())) return KV_INDEXERR;
  if (global == nullptr) return KV_NODATA;
  *global = tf.l2g[local - 1];
  return KV_SUCCESS;
}

extern "C" int KV_getGlobal(kvo tess, int global, int* ptype, int* pindex, double* xyz)
{
  int status;
  Tess* ts = asTess(tess, status);
  if (ts == nullptr) return status;
  if (ts->data.state != 1) return KV_TESSSTATE;
  if (global < 1 || global > static_cast<int>(ts->data.gtype.size())) return KV_INDEXERR;
  if (ptype) *ptype = ts->data.gtype[global - 1];
  if (pindex) *pindex = ts->data.gindex[global - 1];
  if (xyz)
    for (int i = 0; i < 3; i++) xyz[i] = ts->data.gxyz[3 * (global - 1) + i];
  return KV_SUCCESS;
}

extern "C" int KV_inTriExact(const double* t1, const double* t2, const double* t3, const double* p,
                             double* w)
{
  if (w == nullptr) return KV_NODATA;
  w[0] = w[1] = w[2] = 0;
  if (t1 == nullptr || t2 == nullptr || t3 == nullptr || p == nullptr) return KV_NODATA;
  double d = (t2[0] - t1[0]) * (t3[1] - t1[1]) - (t2[1] - t1[1]) * (t3[0] - t1[0]);
  if (d == 0 || !std::isfinite(d)) return KV_DEGEN;
  w[0] = ((t2[0] - p[0]) * (t3[1] - p[1]) - (t2[1] - p[1]) * (t3[0] - p[0])) / d;
  w[1] = ((t3[0] - p[0]) * (t1[1] - p[1]) - (t3[1] - p[1]) * (t1[0] - p[0])) / d;
  w[2] = 1.0 - w[0] - w[1];
  return (w[0] >= 0 && w[1] >= 0 && w[2] >= 0) ? KV_SUCCESS : KV_OUTSIDE;
}
