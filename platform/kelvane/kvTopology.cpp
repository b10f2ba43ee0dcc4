// Kelvane topology: entity records over OpenCASCADE shapes, bodies and models, the
// topology queries, construction of topology and primitive solids, and object copies.
#include "kvInternal.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>

namespace kvl
{

int bodyListIndex(int oclass)
{
  switch (oclass)
  {
  case KV_NODE: return 0;
  case KV_EDGE: return 1;
  case KV_LOOP: return 2;
  case KV_FACE: return 3;
  case KV_SHELL: return 4;
  default: return -1;
  }
}

TopAbs_ShapeEnum shapeTypeOf(int oclass)
{
  switch (oclass)
  {
  case KV_NODE: return TopAbs_VERTEX;
  case KV_EDGE: return TopAbs_EDGE;
  case KV_LOOP: return TopAbs_WIRE;
  case KV_FACE: return TopAbs_FACE;
  case KV_SHELL: return TopAbs_SHELL;
  default: return TopAbs_SHAPE;
  }
}

namespace
{

int classOfShape(TopAbs_ShapeEnum t)
{
  switch (t)
  {
  case TopAbs_VERTEX: return KV_NODE;
  case TopAbs_EDGE: return KV_EDGE;
  case TopAbs_WIRE: return KV_LOOP;
  case TopAbs_FACE: return KV_FACE;
  case TopAbs_SHELL: return KV_SHELL;
  default: return -1;
  }
}

bool wireClosed(const TopoDS_Wire& w)
{
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(w, v1, v2);
  return v1.IsNull() || v1.IsSame(v2);
}

int edgeType(const TopoDS_Edge& e)
{
  if (BRep_Tool::Degenerated(e)) return KV_DEGENERATE;
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(e, v1, v2);
  if (!v1.IsNull() && v1.IsSame(v2)) return KV_ONENODE;
  return KV_TWONODE;
}

int memberType(const TopoDS_Shape& s)
{
  switch (s.ShapeType())
  {
  case TopAbs_EDGE: return edgeType(TopoDS::Edge(s));
  case TopAbs_WIRE: return wireClosed(TopoDS::Wire(s)) ? KV_CLOSED : KV_OPEN;
  case TopAbs_FACE: return s.Orientation() == TopAbs_REVERSED ? KV_SREVERSE : KV_SFORWARD;
  case TopAbs_SHELL: return BRep_Tool::IsClosed(s) ? KV_CLOSED : KV_OPEN;
  default: return 0;
  }
}

void holdChild(Topo* parent, Object* child)
{
  hold(child);
  parent->children.push_back(child != nullptr ? child->hdr : nullptr);
}

Topo* asTopo(kvo h, int oclass, int& status)
{
  Object* o = lookup(h, status);
  if (o == nullptr) return nullptr;
  if (o->oclass() != oclass)
  {
    status = (o->oclass() >= KV_NODE && o->oclass() <= KV_MODEL) ? KV_TOPOERR : KV_NOTTOPO;
    return nullptr;
  }
  return static_cast<Topo*>(o);
}

}  // namespace

TopoDS_Face forwardFace(const Topo* face)
{
  return TopoDS::Face(face->shape.Oriented(TopAbs_FORWARD));
}

std::vector<TopoDS_Wire> faceWires(const TopoDS_Face& face)
{
  TopoDS_Wire outer = BRepTools::OuterWire(face);
  std::vector<TopoDS_Wire> wires;
  for (TopoDS_Iterator it(face); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_WIRE)
    {
      if (it.Value().IsSame(outer))
        wires.insert(wires.begin(), TopoDS::Wire(it.Value()));
      else
        wires.push_back(TopoDS::Wire(it.Value()));
    }
  return wires;
}

std::vector<TopoDS_Edge> loopEdges(const TopoDS_Wire& wire, const TopoDS_Face& face)
{
  std::vector<TopoDS_Edge> edges;
  int occurrences = 0;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) occurrences++;
  BRepTools_WireExplorer wex;
  if (face.IsNull())
    wex.Init(wire);
  else
    wex.Init(wire, face);
  for (; wex.More(); wex.Next()) edges.push_back(wex.Current());
  if (static_cast<int>(edges.size()) != occurrences)
  {
    edges.clear();
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) edges.push_back(TopoDS::Edge(it.Value()));
  }
  return edges;
}

int bodyTypeOf(const TopoDS_Shape& shape)
{
  switch (shape.ShapeType())
  {
  case TopAbs_SOLID: return KV_SOLIDBODY;
  case TopAbs_SHELL: return KV_SHEETBODY;
  case TopAbs_FACE: return KV_FACEBODY;
  case TopAbs_WIRE: return KV_WIREBODY;
  default: return -1;
  }
}

Topo* entityFor(Context* ctx, const TopoDS_Shape& shape)
{
  TopAbs_ShapeEnum t = shape.ShapeType();
  bool oriented = (t == TopAbs_FACE || t == TopAbs_SHELL);
  if (oriented)
  {
    if (Object* const* found = ctx->orientedCache.Seek(shape)) return static_cast<Topo*>(*found);
  }
  else if (Object* const* found = ctx->plainCache.Seek(shape))
    return static_cast<Topo*>(*found);

  Topo* topo = new Topo;
  topo->shape = (t == TopAbs_EDGE) ? shape.Oriented(TopAbs_FORWARD) : shape;
  adopt(ctx, topo, classOfShape(t), memberType(topo->shape));
  if (oriented)
    ctx->orientedCache.Bind(topo->shape, topo);
  else
    ctx->plainCache.Bind(topo->shape, topo);
  return topo;
}

void build(Topo* topo)
{
  if (topo->built) return;
  topo->built = true;
  Context* ctx = topo->ctx;
  switch (topo->oclass())
  {
  case KV_NODE:
  {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(topo->shape));
    topo->limits[0] = p.X();
    topo->limits[1] = p.Y();
    topo->limits[2] = p.Z();
    break;
  }
  case KV_EDGE:
  {
    const TopoDS_Edge& e = TopoDS::Edge(topo->shape);
    double t0 = 0, t1 = 0;
    BRep_Tool::Range(e, t0, t1);
    topo->limits[0] = t0;
    topo->limits[1] = t1;
    if (topo->children.empty())
    {
      TopoDS_Vertex v1, v2;
      TopExp::Vertices(e, v1, v2);
      if (!v1.IsNull()) holdChild(topo, entityFor(ctx, v1));
      if (topo->mtype() == KV_TWONODE && !v2.IsNull()) holdChild(topo, entityFor(ctx, v2));
    }
    if (topo->geom == nullptr && !BRep_Tool::Degenerated(e))
    {
      TopLoc_Location loc;
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, loc, f, l);
      if (!c.IsNull())
      {
        c = untrimmed(c);
        if (!loc.IsIdentity()) c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
        topo->geom = makeCurveObject(ctx, c);
        hold(topo->geom);
      }
    }
    break;
  }
  case KV_LOOP:
  {
    if (!topo->children.empty()) break;
    std::vector<TopoDS_Edge> edges = loopEdges(TopoDS::Wire(topo->shape), topo->face);
    for (const TopoDS_Edge& e : edges)
    {
      holdChild(topo, entityFor(ctx, e));
      topo->senses.push_back(e.Orientation() == TopAbs_REVERSED ? -1 : 1);
    }
    if (!topo->face.IsNull())
      for (const TopoDS_Edge& e : edges)
      {
        double f, l;
        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, topo->face, f, l);
        holdChild(topo, pc.IsNull() ? nullptr : makePCurveObject(ctx, untrimmed(pc)));
      }
    break;
  }
  case KV_FACE:
  {
    TopoDS_Face f = forwardFace(topo);
    if (topo->geom == nullptr)
    {
      Handle(Geom_Surface) s = BRep_Tool::Surface(f);
      if (!s.IsNull())
      {
        topo->geom = makeSurfaceObject(ctx, untrimmed(s));
        hold(topo->geom);
      }
    }
    BRepTools::UVBounds(f, topo->limits[0], topo->limits[1], topo->limits[2], topo->limits[3]);
    if (!topo->children.empty()) break;
    std::vector<TopoDS_Wire> wires = faceWires(f);
    for (size_t i = 0; i < wires.size(); i++)
    {
      const TopoDS_Wire& w = wires[i];
      Topo* loop = entityFor(ctx, w);
      if (!loop->built && loop->face.IsNull())
      {
        loop->face = f;
        loop->geom = topo->geom;
        hold(loop->geom);
      }
      holdChild(topo, loop);
      topo->senses.push_back(i == 0 ? 1 : -1);
    }
    break;
  }
  case KV_SHELL:
  {
    if (!topo->children.empty()) break;
    for (TopoDS_Iterator it(topo->shape); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_FACE) holdChild(topo, entityFor(ctx, it.Value()));
    break;
  }
  default:
    break;
  }
}

Body* makeBody(Context* ctx, const TopoDS_Shape& root, int btype)
{
  Body* body = new Body;
  body->shape = root;
  adopt(ctx, body, KV_BODY, btype);
  // Faces first, so that each loop learns the face it bounds.
  const int order[5] = {3, 2, 1, 0, 4};
  for (int k : order)
  {
    static const int classes[5] = {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL};
    TopExp::MapShapes(root, shapeTypeOf(classes[k]), body->maps[k]);
    for (int i = 1; i <= body->maps[k].Extent(); i++)
    {
      Topo* t = entityFor(ctx, body->maps[k](i));
      build(t);
      if (t->owner == nullptr) t->owner = body;
      hold(t);
      body->lists[k].push_back(t);
    }
  }
  switch (root.ShapeType())
  {
  case TopAbs_SOLID:
  {
    TopoDS_Shell outer = BRepClass3d::OuterShell(TopoDS::Solid(root));
    for (TopoDS_Iterator it(root); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_SHELL)
      {
        holdChild(body, entityFor(ctx, it.Value()));
        body->senses.push_back(it.Value().IsSame(outer) ? 1 : -1);
      }
    break;
  }
  case TopAbs_SHELL:
    holdChild(body, entityFor(ctx, root));
    body->senses.push_back(1);
    break;
  case TopAbs_COMPOUND:
    for (TopoDS_Iterator it(root); it.More(); it.Next())
    {
      holdChild(body, entityFor(ctx, it.Value()));
      body->senses.push_back(1);
    }
    break;
  case TopAbs_FACE:
  case TopAbs_WIRE:
    holdChild(body, entityFor(ctx, root));
    break;
  default:
    break;
  }
  body->built = true;
  return body;
}

Model* makeModel(Context* ctx, const std::vector<Body*>& bodies)
{
  Model* model = new Model;
  adopt(ctx, model, KV_MODEL, 0);
  for (Body* b : bodies)
  {
    hold(b);
    if (b->owner == nullptr) b->owner = model;
    model->bodies.push_back(b->hdr);
  }
  return model;
}

}  // namespace kvl

using namespace kvl;

// ---- queries ------------------------------------------------------------------------

extern "C" int KV_getTopology(kvo object, kvo* geom, int* oclass, int* mtype, double* limits,
                              int* nchild, kvo** children, int** senses)
{
  if (geom) *geom = nullptr;
  if (nchild) *nchild = 0;
  if (children) *children = nullptr;
  if (senses) *senses = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  KV_GUARD_BEGIN
  if (oclass) *oclass = obj->oclass();
  if (mtype) *mtype = obj->mtype();
  if (obj->oclass() == KV_MODEL)
  {
    Model* m = static_cast<Model*>(obj);
    if (nchild) *nchild = static_cast<int>(m->bodies.size());
    if (children) *children = m->bodies.empty() ? nullptr : m->bodies.data();
    return KV_SUCCESS;
  }
  Topo* topo = dynamic_cast<Topo*>(obj);
  if (topo == nullptr) return KV_NOTTOPO;
  build(topo);
  if (geom && topo->geom) *geom = topo->geom->hdr;
  if (limits)
    for (int i = 0; i < 4; i++) limits[i] = topo->limits[i];
  int n = static_cast<int>(topo->children.size());
  if (topo->oclass() == KV_LOOP) n = static_cast<int>(topo->senses.size());
  if (nchild) *nchild = n;
  if (children) *children = topo->children.empty() ? nullptr : topo->children.data();
  if (senses) *senses = topo->senses.empty() ? nullptr : topo->senses.data();
  return KV_SUCCESS;
  KV_GUARD_END(KV_TOPOERR)
}

extern "C" int KV_getBodyTopos(kvo body, kvo ref, int oclass, int* ntopo, kvo** topos)
{
  if (ntopo) *ntopo = 0;
  if (topos) *topos = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  int k = bodyListIndex(oclass);
  if (k < 0) return KV_NOTTOPO;
  KV_GUARD_BEGIN
  std::vector<int> picked;  // 1-based positions in the body's list
  if (ref == nullptr)
  {
    for (int i = 1; i <= b->maps[k].Extent(); i++) picked.push_back(i);
  }
  else
  {
    Object* r = lookup(ref, status);
    if (r == nullptr) return status;
    int rk = bodyListIndex(r->oclass());
    if (rk < 0) return KV_NOTTOPO;
    const TopoDS_Shape& rs = static_cast<Topo*>(r)->shape;
    if (b->maps[rk].FindIndex(rs) == 0) return KV_NOTFOUND;
    TopAbs_ShapeEnum want = shapeTypeOf(oclass);
    if (rk == k)
      picked.push_back(b->maps[k].FindIndex(rs));
    else if (rs.ShapeType() < want)
    {
      // The reference contains the wanted entities (a face's edges, a loop's nodes).
      TopTools_IndexedMapOfShape sub;
      TopExp::MapShapes(rs, want, sub);
      for (int i = 1; i <= sub.Extent(); i++)
      {
        int idx = b->maps[k].FindIndex(sub(i));
        if (idx > 0) picked.push_back(idx);
      }
    }
    else
    {
      // The wanted entities contain the reference (the faces of an edge).
      for (int i = 1; i <= b->maps[k].Extent(); i++)
        for (TopExp_Explorer ex(b->maps[k](i), rs.ShapeType()); ex.More(); ex.Next())
          if (ex.Current().IsSame(rs))
          {
            picked.push_back(i);
            break;
          }
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  }
  if (topos != nullptr && !picked.empty())
  {
    kvo* list = static_cast<kvo*>(KV_alloc(picked.size() * sizeof(kvo)));
    if (list == nullptr) return KV_MALLOC;
    for (size_t i = 0; i < picked.size(); i++) list[i] = b->lists[k][picked[i] - 1]->hdr;
    *topos = list;
  }
  if (ntopo) *ntopo = static_cast<int>(picked.size());
  return KV_SUCCESS;
  KV_GUARD_END(KV_TOPOERR)
}

extern "C" int KV_indexBodyTopo(kvo body, kvo topo)
{
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  Object* t = lookup(topo, status);
  if (t == nullptr) return status;
  int k = bodyListIndex(t->oclass());
  if (k < 0) return KV_NOTTOPO;
  KV_GUARD_BEGIN
  int idx = b->maps[k].FindIndex(static_cast<Topo*>(t)->shape);
  return idx > 0 ? idx : KV_NOTFOUND;
  KV_GUARD_END(KV_TOPOERR)
}

// ---- construction -------------------------------------------------------------------

namespace
{

// Checks the children of a construction: valid handles of one class in the context.
int gatherChildren(Context* ctx, int n, const kvo* children, int oclass, std::vector<Topo*>& out)
{
  if (n < 1) return KV_TOPOERR;
  if (children == nullptr) return KV_NODATA;
  for (int i = 0; i < n; i++)
  {
    int status;
    Topo* t = asTopo(children[i], oclass, status);
    if (t == nullptr) return status;
    if (t->ctx != ctx) return KV_MIXCNX;
    out.push_back(t);
  }
  return KV_SUCCESS;
}

Geometry* asGeometry(Context* ctx, kvo h, int oclass, int& status)
{
  Object* o = lookup(h, status);
  if (o == nullptr) return nullptr;
  if (o->oclass() != oclass)
  {
    status = KV_NOTGEOM;
    return nullptr;
  }
  if (o->ctx != ctx)
  {
    status = KV_MIXCNX;
    return nullptr;
  }
  return static_cast<Geometry*>(o);
}

// Moves a node onto the curve when it lies within a small distance of it; refuses
// nodes farther off.
bool fitNode(const TopoDS_Vertex& v, const gp_Pnt& onCurve)
{
  gp_Pnt p = BRep_Tool::Pnt(v);
  double d = p.Distance(onCurve);
  double tol = BRep_Tool::Tolerance(v);
  if (d <= tol) return true;
  double scale = std::max({1.0, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
  if (d > 1.e-5 * scale) return false;
  BRep_Builder().UpdateVertex(v, 1.001 * d);
  return true;
}

int makeEdge(Context* ctx, kvo geom, int mtype, const double* limits, int nchild,
             const kvo* children, Object*& out)
{
  int need = (mtype == KV_TWONODE) ? 2 : 1;
  if (mtype != KV_ONENODE && mtype != KV_TWONODE && mtype != KV_DEGENERATE) return KV_TOPOERR;
  if (nchild != need) return KV_TOPOERR;
  if (limits == nullptr) return KV_NODATA;
  std::vector<Topo*> nodes;
  int status = gatherChildren(ctx, nchild, children, KV_NODE, nodes);
  if (status != KV_SUCCESS) return status;
  double t0 = limits[0], t1 = limits[1];
  if (!(t0 < t1)) return KV_RANGERR;
  TopoDS_Vertex v1 = TopoDS::Vertex(nodes[0]->shape);
  TopoDS_Vertex v2 = TopoDS::Vertex(nodes[need - 1]->shape);
  Geometry* curve = nullptr;
  TopoDS_Edge edge;
  BRep_Builder builder;
  if (mtype == KV_DEGENERATE)
  {
    builder.MakeEdge(edge);
    builder.Add(edge, v1.Oriented(TopAbs_FORWARD));
    builder.Add(edge, v1.Oriented(TopAbs_REVERSED));
    builder.Degenerated(edge, Standard_True);
  }
  else
  {
    curve = asGeometry(ctx, geom, KV_CURVE, status);
    if (curve == nullptr) return status == KV_NULLOBJ ? KV_NODATA : status;
    const Handle(Geom_Curve)& c = curve->curve;
    if (t0 < c->FirstParameter() - 1.e-9 || t1 > c->LastParameter() + 1.e-9) return KV_RANGERR;
    if (!fitNode(v1, c->Value(t0)) || !fitNode(v2, c->Value(t1))) return KV_TOPOERR;
    BRepBuilderAPI_MakeEdge mk(c, v1, v2, t0, t1);
    if (!mk.IsDone()) return KV_CONSTERR;
    edge = mk.Edge();
  }
  Topo* t = entityFor(ctx, edge);
  t->built = true;
  t->limits[0] = t0;
  t->limits[1] = t1;
  t->geom = curve;
  hold(curve);
  for (int i = 0; i < need; i++) holdChild(t, nodes[i]);
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

int makeLoop(Context* ctx, kvo geom, int mtype, int nchild, const kvo* children,
             const int* senses, Object*& out)
{
  if (mtype != KV_OPEN && mtype != KV_CLOSED) return KV_TOPOERR;
  std::vector<Topo*> edges;
  int status = gatherChildren(ctx, nchild, children, KV_EDGE, edges);
  if (status != KV_SUCCESS) return status;
  Geometry* surf = nullptr;
  std::vector<Geometry*> pcurves(nchild, nullptr);
  if (geom != nullptr)
  {
    surf = asGeometry(ctx, geom, KV_SURFACE, status);
    if (surf == nullptr) return status;
    for (int i = 0; i < nchild; i++)
      if (children[nchild + i] != nullptr)
      {
        pcurves[i] = asGeometry(ctx, children[nchild + i], KV_PCURVE, status);
        if (pcurves[i] == nullptr) return status;
      }
  }
  std::vector<int> sense(nchild, 1);
  if (senses != nullptr)
    for (int i = 0; i < nchild; i++)
    {
      if (senses[i] != 1 && senses[i] != -1) return KV_TOPOERR;
      sense[i] = senses[i];
    }
  // Consecutive edges must meet; a closed loop also returns to its start.
  std::vector<TopoDS_Vertex> starts(nchild), ends(nchild);
  for (int i = 0; i < nchild; i++)
  {
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(edges[i]->shape), a, b);
    if (b.IsNull()) b = a;
    starts[i] = sense[i] > 0 ? a : b;
    ends[i] = sense[i] > 0 ? b : a;
  }
  for (int i = 0; i + 1 < nchild; i++)
    if (!ends[i].IsSame(starts[i + 1])) return KV_NOTCNX;
  if (mtype == KV_CLOSED && !ends[nchild - 1].IsSame(starts[0])) return KV_NOTCNX;

  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (int i = 0; i < nchild; i++)
    builder.Add(wire, edges[i]->shape.Oriented(sense[i] > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
  wire.Closed(mtype == KV_CLOSED);
  if (surf != nullptr)
  {
    TopLoc_Location loc;
    for (int i = 0; i < nchild; i++)
    {
      if (pcurves[i] == nullptr) continue;
      TopoDS_Edge e = TopoDS::Edge(edges[i]->shape);
      double tol = BRep_Tool::Tolerance(e);
      int twin = -1;
      for (int j = 0; j < nchild; j++)
        if (j != i && edges[j] == edges[i] && sense[j] != sense[i] && pcurves[j] != nullptr) twin = j;
      if (twin >= 0)
      {
        if (sense[i] < 0) continue;
        builder.UpdateEdge(e, pcurves[i]->pcurve, pcurves[twin]->pcurve, surf->surface, loc, tol);
      }
      else
        builder.UpdateEdge(e, pcurves[i]->pcurve, surf->surface, loc, tol);
      builder.Range(e, surf->surface, loc, edges[i]->limits[0], edges[i]->limits[1]);
    }
  }
  Topo* t = entityFor(ctx, wire);
  t->built = true;
  for (Topo* e : edges) holdChild(t, e);
  t->senses = sense;
  if (surf != nullptr)
  {
    t->geom = surf;
    hold(surf);
    for (Geometry* pc : pcurves) holdChild(t, pc);
  }
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

// The face of the surface bounded by the loops, each with its parameter-space curves
// (those the loops do not carry are computed).
bool boundedFace(Geometry* surf, const std::vector<Topo*>& loops, TopoDS_Face& face)
{
  BRep_Builder builder;
  builder.MakeFace(face, surf->surface, Precision::Confusion());
  for (Topo* loop : loops) builder.Add(face, loop->shape);
  ShapeFix_Edge fixer;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
  {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    double f, l;
    if (BRep_Tool::CurveOnSurface(e, face, f, l).IsNull())
    {
      if (!fixer.FixAddPCurve(e, face, Standard_False, Precision::Confusion()) &&
          BRep_Tool::CurveOnSurface(e, face, f, l).IsNull())
        return false;
    }
  }
  return true;
}

// Turns a loop on a surface round: its edges in the opposite order, each used the other
// way and keeping its parameter-space curve.  An edge the loop uses twice (a seam) swaps
// its two parameter-space curves, so that each use stays on its side of the seam.
void reverseLoop(Topo* loop, const Handle(Geom_Surface)& surface)
{
  build(loop);
  const size_t n = loop->senses.size();
  std::reverse(loop->children.begin(), loop->children.begin() + n);
  if (loop->children.size() >= 2 * n) std::reverse(loop->children.begin() + n, loop->children.begin() + 2 * n);
  std::reverse(loop->senses.begin(), loop->senses.end());
  for (int& s : loop->senses) s = -s;
  BRep_Builder builder;
  TopLoc_Location loc;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(loop->shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); i++)
  {
    TopoDS_Edge e = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
    if (!BRep_Tool::IsClosed(e, surface, loc)) continue;
    double f, l;
    Handle(Geom2d_Curve) forward = BRep_Tool::CurveOnSurface(e, surface, loc, f, l);
    Handle(Geom2d_Curve) backward = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Reversed()), surface, loc, f, l);
    if (forward.IsNull() || backward.IsNull()) continue;
    builder.UpdateEdge(e, backward, forward, surface, loc, BRep_Tool::Tolerance(e));
    builder.Range(e, surface, loc, f, l);
  }
  loop->shape.Reverse();
}

int makeFaceTopo(Context* ctx, kvo geom, int mtype, int nchild, const kvo* children,
                 const int* senses, Object*& out)
{
  if (mtype != KV_SFORWARD && mtype != KV_SREVERSE) return KV_TOPOERR;
  int status;
  Geometry* surf = asGeometry(ctx, geom, KV_SURFACE, status);
  if (surf == nullptr) return status == KV_NULLOBJ ? KV_NOTGEOM : status;
  std::vector<Topo*> loops;
  status = gatherChildren(ctx, nchild, children, KV_LOOP, loops);
  if (status != KV_SUCCESS) return status;
  std::vector<int> sense(nchild, -1);
  sense[0] = 1;
  if (senses != nullptr)
    for (int i = 0; i < nchild; i++)
    {
      if (senses[i] != 1 && senses[i] != -1) return KV_TOPOERR;
      sense[i] = senses[i];
    }
  TopoDS_Face face;
  if (!boundedFace(surf, loops, face)) return KV_CONSTERR;
  // A face bounds the finite region inside its outer loop, whichever way round the loop
  // runs: loops running clockwise about the surface's normal would bound the region
  // outside (of negative area), so they are turned round, the inner ones with the outer,
  // and the face keeps the orientation asked for.
  GProp_GProps gp;
  BRepGProp::SurfaceProperties(face, gp);
  if (gp.Mass() < 0)
  {
    for (Topo* loop : loops) reverseLoop(loop, surf->surface);
    if (!boundedFace(surf, loops, face)) return KV_CONSTERR;
  }
  Topo* t = entityFor(ctx, face.Oriented(mtype == KV_SREVERSE ? TopAbs_REVERSED : TopAbs_FORWARD));
  t->geom = surf;
  hold(surf);
  for (Topo* loop : loops) holdChild(t, loop);
  t->senses = sense;
  BRepTools::UVBounds(face, t->limits[0], t->limits[1], t->limits[2], t->limits[3]);
  t->built = true;
  out = t;
  return KV_SUCCESS;
}

bool shellClosed(const TopoDS_Shape& shell)
{
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> uses;
  for (TopExp_Explorer fx(shell, TopAbs_FACE); fx.More(); fx.Next())
    for (TopExp_Explorer ex(fx.Current(), TopAbs_EDGE); ex.More(); ex.Next())
    {
      if (BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) continue;
      if (int* n = uses.ChangeSeek(ex.Current()))
        (*n)++;
      else
        uses.Bind(ex.Current(), 1);
    }
  if (uses.IsEmpty()) return false;
  for (NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>::Iterator it(uses); it.More(); it.Next())
    if (it.Value() != 2) return false;
  return true;
}

int makeShell(Context* ctx, int mtype, int nchild, const kvo* children, Object*& out)
{
  if (mtype != KV_OPEN && mtype != KV_CLOSED) return KV_TOPOERR;
  std::vector<Topo*> faces;
  int status = gatherChildren(ctx, nchild, children, KV_FACE, faces);
  if (status != KV_SUCCESS) return status;
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (Topo* f : faces) builder.Add(shell, f->shape);
  bool closed = shellClosed(shell);
  if (mtype == KV_CLOSED && !closed) return KV_TOPOERR;
  shell.Closed(closed);
  Topo* t = entityFor(ctx, shell);
  for (Topo* f : faces) holdChild(t, f);
  t->built = true;
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

int makeBodyTopo(Context* ctx, int mtype, int nchild, const kvo* children, Object*& out)
{
  TopoDS_Shape root;
  std::vector<Topo*> kids;
  int status;
  switch (mtype)
  {
  case KV_WIREBODY:
    if (nchild != 1) return KV_TOPOERR;
    if ((status = gatherChildren(ctx, nchild, children, KV_LOOP, kids)) != KV_SUCCESS) return status;
    root = kids[0]->shape;
    break;
  case KV_FACEBODY:
    if (nchild != 1) return KV_TOPOERR;
    if ((status = gatherChildren(ctx, nchild, children, KV_FACE, kids)) != KV_SUCCESS) return status;
    root = kids[0]->shape;
    break;
  case KV_SHEETBODY:
    if ((status = gatherChildren(ctx, nchild, children, KV_SHELL, kids)) != KV_SUCCESS) return status;
    if (nchild == 1)
      root = kids[0]->shape;
    else
    {
      TopoDS_Compound comp;
      BRep_Builder builder;
      builder.MakeCompound(comp);
      for (Topo* s : kids) builder.Add(comp, s->shape);
      root = comp;
    }
    break;
  case KV_SOLIDBODY:
  {
    if ((status = gatherChildren(ctx, nchild, children, KV_SHELL, kids)) != KV_SUCCESS) return status;
    BRep_Builder builder;
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    for (Topo* s : kids)
    {
      if (!shellClosed(s->shape)) return KV_TOPOERR;
      builder.Add(solid, s->shape);
    }
    if (nchild == 1) BRepLib::OrientClosedSolid(solid);
    root = solid;
    break;
  }
  default:
    return KV_TOPOERR;
  }
  out = makeBody(ctx, root, mtype);
  return KV_SUCCESS;
}

}  // namespace

extern "C" int KV_makeTopology(kvo context, kvo geom, int oclass, int mtype, const double* limits,
                               int nchild, const kvo* children, const int* senses, kvo* topo)
{
  if (topo == nullptr) return KV_NODATA;
  *topo = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  KV_GUARD_BEGIN
  Object* made = nullptr;
  switch (oclass)
  {
  case KV_NODE:
  {
    if (limits == nullptr) return KV_NODATA;
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, gp_Pnt(limits[0], limits[1], limits[2]), Precision::Confusion());
    Topo* t = entityFor(ctx, v);
    build(t);
    made = t;
    break;
  }
  case KV_EDGE:
    status = makeEdge(ctx, geom, mtype, limits, nchild, children, made);
    break;
  case KV_LOOP:
    status = makeLoop(ctx, geom, mtype, nchild, children, senses, made);
    break;
  case KV_FACE:
    status = makeFaceTopo(ctx, geom, mtype, nchild, children, senses, made);
    break;
  case KV_SHELL:
    status = makeShell(ctx, mtype, nchild, children, made);
    break;
  case KV_BODY:
    status = makeBodyTopo(ctx, mtype, nchild, children, made);
    break;
  case KV_MODEL:
  {
    if (nchild < 0 || (nchild > 0 && children == nullptr)) return KV_NODATA;
    std::vector<Body*> bodies;
    for (int i = 0; i < nchild; i++)
    {
      Body* b = bodyOf(children[i], status);
      if (b == nullptr) return status;
      if (b->ctx != ctx) return KV_MIXCNX;
      bodies.push_back(b);
    }
    made = makeModel(ctx, bodies);
    status = KV_SUCCESS;
    break;
  }
  default:
    return KV_NOTTOPO;
  }
  if (status != KV_SUCCESS) return status;
  *topo = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

extern "C" int KV_makeFace(kvo object, int mtype, const double* limits, kvo* face)
{
  if (face == nullptr) return KV_NODATA;
  *face = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (mtype != KV_SFORWARD && mtype != KV_SREVERSE) return KV_TOPOERR;
  KV_GUARD_BEGIN
  TopoDS_Face f;
  Geometry* surf = nullptr;
  if (obj->oclass() == KV_SURFACE)
  {
    if (limits == nullptr) return KV_NODATA;
    if (!(limits[0] < limits[1]) || !(limits[2] < limits[3])) return KV_RANGERR;
    surf = static_cast<Geometry*>(obj);
    BRepBuilderAPI_MakeFace mk(surf->surface, limits[0], limits[1], limits[2], limits[3],
                               Precision::Confusion());
    if (!mk.IsDone()) return KV_CONSTERR;
    f = mk.Face();
  }
  else if (obj->oclass() == KV_LOOP)
  {
    BRepBuilderAPI_MakeFace mk(TopoDS::Wire(static_cast<Topo*>(obj)->shape), Standard_True);
    if (!mk.IsDone()) return KV_CONSTERR;
    f = mk.Face();
  }
  else
    return KV_NOTGEOM;
  if (mtype == KV_SREVERSE) f.Reverse();
  Topo* t = entityFor(obj->ctx, f);
  if (surf != nullptr)
  {
    t->geom = surf;
    hold(surf);
  }
  build(t);
  *face = giveToUser(t);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

extern "C" int KV_makeSolidBody(kvo context, int stype, const double* data, kvo* body)
{
  if (body == nullptr) return KV_NODATA;
  *body = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (data == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  TopoDS_Shape solid;
  switch (stype)
  {
  case KV_BOX:
    if (!(data[3] > 0 && data[4] > 0 && data[5] > 0)) return KV_RANGERR;
    solid = BRepPrimAPI_MakeBox(gp_Pnt(data[0], data[1], data[2]), data[3], data[4], data[5]).Solid();
    break;
  case KV_SPHERE:
    if (!(data[3] > 0)) return KV_RANGERR;
    solid = BRepPrimAPI_MakeSphere(gp_Pnt(data[0], data[1], data[2]), data[3]).Solid();
    break;
  case KV_CONE:
  case KV_CYLINDER:
  {
    gp_Pnt a(data[0], data[1], data[2]), b(data[3], data[4], data[5]);
    double h = a.Distance(b);
    if (!(h > 0) || !(data[6] > 0)) return KV_RANGERR;
    if (stype == KV_CONE)
      solid = BRepPrimAPI_MakeCone(gp_Ax2(b, gp_Dir(gp_Vec(b, a))), data[6], 0.0, h).Solid();
    else
      solid = BRepPrimAPI_MakeCylinder(gp_Ax2(a, gp_Dir(gp_Vec(a, b))), data[6], h).Solid();
    break;
  }
  case KV_TORUS:
  {
    gp_Vec axis(data[3], data[4], data[5]);
    if (axis.Magnitude() <= 0 || !(data[7] > 0) || !(data[6] > data[7])) return KV_RANGERR;
    solid = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(data[0], data[1], data[2]), gp_Dir(axis)), data[6],
                                  data[7]).Solid();
    break;
  }
  default:
    return KV_RANGERR;
  }
  *body = giveToUser(makeBody(ctx, solid, KV_SOLIDBODY));
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

// ---- copies -------------------------------------------------------------------------

namespace
{

Body* copyBody(Body* src, const gp_Trsf* trsf)
{
  std::unique_ptr<BRepBuilderAPI_Transform> mover;
  std::unique_ptr<BRepBuilderAPI_Copy> copier;
  TopoDS_Shape copy;
  if (trsf != nullptr)
  {
    mover.reset(new BRepBuilderAPI_Transform(src->shape, *trsf, Standard_True));
    copy = mover->Shape();
  }
  else
  {
    copier.reset(new BRepBuilderAPI_Copy(src->shape, Standard_True, Standard_False));
    copy = copier->Shape();
  }
  Body* b = makeBody(src->ctx, copy, src->mtype());
  copyAttributes(src, b);
  for (int k = 0; k < 5; k++)
    for (Object* o : src->lists[k])
    {
      if (o->attrs.empty()) continue;
      const TopoDS_Shape& s = static_cast<Topo*>(o)->shape;
      TopoDS_Shape moved = mover ? mover->ModifiedShape(s) : copier->ModifiedShape(s);
      int idx = b->maps[k].FindIndex(moved);
      if (idx > 0) copyAttributes(o, b->lists[k][idx - 1]);
    }
  return b;
}

}  // namespace

extern "C" int KV_copyObject(kvo object, kvo transform, kvo* copy)
{
  if (copy == nullptr) return KV_NODATA;
  *copy = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  const gp_Trsf* trsf = nullptr;
  Transform* xf = nullptr;
  if (transform != nullptr)
  {
    Object* t = lookup(transform, status);
    if (t == nullptr) return status;
    if (t->oclass() != KV_TRANSFORM) return KV_NOTXFORM;
    xf = static_cast<Transform*>(t);
    trsf = &xf->trsf;
  }
  KV_GUARD_BEGIN
  Context* ctx = obj->ctx;
  Object* made = nullptr;
  switch (obj->oclass())
  {
  case KV_TRANSFORM:
  {
    Transform* t = new Transform(*static_cast<Transform*>(obj));
    t->attrs.clear();
    t->holds = 0;
    t->userHeld = false;
    adopt(ctx, t, KV_TRANSFORM, 0);
    made = t;
    break;
  }
  case KV_PCURVE:
  case KV_CURVE:
  case KV_SURFACE:
  {
    Geometry* g = static_cast<Geometry*>(obj);
    Geometry* c = nullptr;
    if (!g->curve.IsNull())
      c = makeCurveObject(ctx, Handle(Geom_Curve)::DownCast(trsf ? g->curve->Transformed(*trsf) : g->curve->Copy()));
    else if (!g->surface.IsNull())
      c = makeSurfaceObject(ctx, Handle(Geom_Surface)::DownCast(trsf ? g->surface->Transformed(*trsf)
                                                                     : g->surface->Copy()));
    else
    {
      if (trsf != nullptr) return KV_NOTXFORM;
      c = makePCurveObject(ctx, Handle(Geom2d_Curve)::DownCast(g->pcurve->Copy()));
    }
    made = c;
    break;
  }
  case KV_NODE:
  case KV_EDGE:
  case KV_LOOP:
  case KV_FACE:
  case KV_SHELL:
  {
    const TopoDS_Shape& s = static_cast<Topo*>(obj)->shape;
    TopoDS_Shape moved;
    if (trsf != nullptr)
      moved = BRepBuilderAPI_Transform(s, *trsf, Standard_True).Shape();
    else
      moved = BRepBuilderAPI_Copy(s, Standard_True, Standard_False).Shape();
    Topo* t = entityFor(ctx, moved);
    build(t);
    made = t;
    break;
  }
  case KV_BODY:
    made = copyBody(static_cast<Body*>(obj), trsf);
    break;
  case KV_MODEL:
  {
    std::vector<Body*> bodies;
    for (kvo b : static_cast<Model*>(obj)->bodies) bodies.push_back(copyBody(static_cast<Body*>(b->blind), trsf));
    made = makeModel(ctx, bodies);
    break;
  }
  default:
    return KV_NOTTOPO;
  }
  copyAttributes(obj, made);
  *copy = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}
