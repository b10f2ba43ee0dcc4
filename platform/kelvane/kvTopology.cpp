// Kelvane topology: entity records over OpenCASCADE shapes, bodies and models, and the
// topology queries.
#include "kvInternal.h"

#include <algorithm>

#include <memory>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepClass3d.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

namespace kvl
{

// The position returned indexes Body::maps and Body::lists, so it must agree with the order of
// bodyClasses below: a face gives 3, and bodyClasses[3] is KV_FACE. Callers turn -1 (a body, a
// model, geometry) into KV_NOTTOPO.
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

// Inverse of shapeTypeOf for the five classes a body lists; a solid or a compound has no class
// here and gives -1.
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

// TopExp gives the same vertex twice for a closed wire, and null vertices when it finds no
// distinct ends; both cases count as closed.
bool wireClosed(const TopoDS_Wire& w)
{
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(w, v1, v2);
  return v1.IsNull() || v1.IsSame(v2);
}

// The degenerate test comes first because a degenerate edge also has one vertex at both ends and
// would otherwise pass for KV_ONENODE. An edge without vertices falls through to KV_TWONODE.
int edgeType(const TopoDS_Edge& e)
{
  if (BRep_Tool::Degenerated(e)) return KV_DEGENERATE;
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(e, v1, v2);
  if (!v1.IsNull() && v1.IsSame(v2)) return KV_ONENODE;
  return KV_TWONODE;
}

// The meaning of the type depends on the class: number of nodes for an edge, open or closed for a
// loop or shell, orientation for a face. A node has 0.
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

}  // namespace

// A null child still takes a slot, so that positions keep their meaning: in a loop of n edges,
// child n + i must stay the parameter-space curve of edge i even when an earlier edge has none.
void holdChild(Topo* parent, Object* child)
{
  hold(child);
  parent->children.push_back(child != nullptr ? child->hdr : nullptr);
}

// Iterating a reversed face reverses its wires too. Working on the forward face gives loops and
// bounds relative to the surface itself; the face's own direction is kept in its type.
TopoDS_Face forwardFace(const Topo* face)
{
  return TopoDS::Face(face->shape.Oriented(TopAbs_FORWARD));
}

// The outer wire goes to the front whatever its stored place, and the others keep their order:
// stored A, outer, B comes out as outer, A, B. Callers rely on index 0 being the outer loop.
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

// Edges come in the order they connect, each oriented as the wire uses it. The face, when known,
// lets the explorer follow the parameter-space curves, which matters at seams.
std::vector<TopoDS_Edge> loopEdges(const TopoDS_Wire& wire, const TopoDS_Face& face)
{
  std::vector<TopoDS_Edge> edges;
  // Counts uses, not distinct edges: the wire round a cylinder's side has 4 uses of 3 edges, since
  // the seam occurs twice.
  int occurrences = 0;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) occurrences++;
  BRepTools_WireExplorer wex;
  if (face.IsNull())
    wex.Init(wire);
  else
    wex.Init(wire, face);
  for (; wex.More(); wex.Next()) edges.push_back(wex.Current());
  // The explorer stops where it finds no connected next edge. A short result would drop edges, so
  // the partial list is thrown away and the stored order is used.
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

// Gives the one record that stands for a shape in the context, making it on first request. Faces
// and shells are looked up with their orientation, so a face and its reverse are two records;
// other shapes go through the plain cache. A new record has no children, limits or geometry until
// build fills it or a maker does.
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
  // An edge's record is kept forward, since its direction belongs to each use: a loop that runs it
  // backwards stores -1 in its senses.
  topo->shape = (t == TopAbs_EDGE) ? shape.Oriented(TopAbs_FORWARD) : shape;
  adopt(ctx, topo, classOfShape(t), memberType(topo->shape));
  if (oriented)
    ctx->orientedCache.Bind(topo->shape, topo);
  else
    ctx->plainCache.Bind(topo->shape, topo);
  return topo;
}

namespace
{

void buildNode(Topo* topo)
{
  gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(topo->shape));
  topo->limits[0] = p.X();
  topo->limits[1] = p.Y();
  topo->limits[2] = p.Z();
}

// Range, nodes and curve (none for a degenerate edge) of an edge.
void buildEdge(Topo* topo)
{
  // Each part is filled only where it is missing, except the range, which is read again from the
  // shape.
  Context* ctx = topo->ctx;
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
    // A one-node or degenerate edge has the same vertex at both ends, so it gets a single child.
    if (topo->mtype() == KV_TWONODE && !v2.IsNull()) holdChild(topo, entityFor(ctx, v2));
  }
  if (topo->geom != nullptr || BRep_Tool::Degenerated(e)) return;
  TopLoc_Location loc;
  double f, l;
  // This form of Curve returns the curve in its local frame with the location apart; the location
  // is applied below, so that the curve object lies where the edge does.
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, loc, f, l);
  if (c.IsNull()) return;
  c = untrimmed(c);
  if (!loc.IsIdentity()) c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
  topo->geom = makeCurveObject(ctx, c);
  hold(topo->geom);
}

// Edges and senses of a loop, then, for a loop that knows its face, one parameter-space
// curve per edge.
void buildLoop(Topo* topo)
{
  // A loop that already has children is left alone; adding again would double its edges and
  // senses.
  if (!topo->children.empty()) return;
  Context* ctx = topo->ctx;
  std::vector<TopoDS_Edge> edges = loopEdges(TopoDS::Wire(topo->shape), topo->face);
  for (const TopoDS_Edge& e : edges)
  {
    // The child is the edge's forward record; the direction of this use survives only in the sense
    // pushed beside it.
    holdChild(topo, entityFor(ctx, e));
    topo->senses.push_back(e.Orientation() == TopAbs_REVERSED ? -1 : 1);
  }
  if (topo->face.IsNull()) return;
  // A second pass, so that the n edges come first and the n curves after them. The senses stay n
  // long and so tell where the edges end.
  for (const TopoDS_Edge& e : edges)
  {
    double f, l;
    // The edge is passed with its orientation in the loop: for a seam that chooses which of its
    // two curves belongs to this use. The record's forward edge would give the same curve for both
    // uses.
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, topo->face, f, l);
    holdChild(topo, pc.IsNull() ? nullptr : makePCurveObject(ctx, untrimmed(pc)));
  }
}

// Surface, parameter bounds and loops of a face (outer first); each loop not yet built
// learns the face it bounds.
void buildFace(Topo* topo)
{
  Context* ctx = topo->ctx;
  TopoDS_Face f = forwardFace(topo);
  // A maker may already have set the surface object it was given; keeping it makes the face refer
  // to that object and not to a second one over the same surface.
  if (topo->geom == nullptr)
  {
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (!s.IsNull())
    {
      topo->geom = makeSurfaceObject(ctx, untrimmed(s));
      hold(topo->geom);
    }
  }
  // Limits are umin, umax, vmin, vmax, in that order.
  BRepTools::UVBounds(f, topo->limits[0], topo->limits[1], topo->limits[2], topo->limits[3]);
  if (!topo->children.empty()) return;
  std::vector<TopoDS_Wire> wires = faceWires(f);
  for (size_t i = 0; i < wires.size(); i++)
  {
    Topo* loop = entityFor(ctx, wires[i]);
    // Only a loop that has not been built and has no face can still learn one, so a loop shared by
    // several faces keeps the first. This must happen before build(loop), which makes the
    // parameter-space curves from loop->face.
    if (!loop->built && loop->face.IsNull())
    {
      loop->face = f;
      loop->geom = topo->geom;
      hold(loop->geom);
    }
    holdChild(topo, loop);
    // faceWires puts the outer loop first, hence +1 for index 0 and -1 for the holes.
    topo->senses.push_back(i == 0 ? 1 : -1);
  }
}

// The iterator combines the shell's orientation with each face's, so a reversed shell leads to the
// records of the oppositely oriented faces.
void buildShell(Topo* topo)
{
  if (!topo->children.empty()) return;
  for (TopoDS_Iterator it(topo->shape); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_FACE) holdChild(topo, entityFor(topo->ctx, it.Value()));
}

}  // namespace

// Fills a record on demand, once. Children are found or made but not built here; each is built
// when it is itself asked for. Makers that fill a record by hand set built so that this leaves
// their values in place.
void build(Topo* topo)
{
  if (topo->built) return;
  topo->built = true;
  switch (topo->oclass())
  {
  case KV_NODE: buildNode(topo); break;
  case KV_EDGE: buildEdge(topo); break;
  case KV_LOOP: buildLoop(topo); break;
  case KV_FACE: buildFace(topo); break;
  case KV_SHELL: buildShell(topo); break;
  default: break;
  }
}

namespace
{

const int bodyClasses[5] = {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL};

// The record that stands for a shape in the context, if any (a face or a shell in either
// orientation).
Topo* existingEntity(Context* ctx, const TopoDS_Shape& s)
{
  TopAbs_ShapeEnum t = s.ShapeType();
  if (t == TopAbs_FACE || t == TopAbs_SHELL)
  {
    // The exact orientation is preferred; the opposite one is a fallback, since both share the
    // same underlying shape.
    if (Object* const* found = ctx->orientedCache.Seek(s)) return static_cast<Topo*>(*found);
    if (Object* const* found = ctx->orientedCache.Seek(s.Reversed())) return static_cast<Topo*>(*found);
    return nullptr;
  }
  Object* const* found = ctx->plainCache.Seek(t == TopAbs_EDGE ? s.Oriented(TopAbs_FORWARD) : s);
  return found != nullptr ? static_cast<Topo*>(*found) : nullptr;
}

// Some node, edge, loop, face or shell of the shape is an entity of a body.
bool ownedElsewhere(Context* ctx, const TopoDS_Shape& root)
{
  // One sub-shape with an owner is enough. Records that no body owns yet, such as parts just made
  // for this body, do not count, so those parts are used without copying.
  for (int k = 0; k < 5; k++)
    for (TopExp_Explorer ex(root, shapeTypeOf(bodyClasses[k])); ex.More(); ex.Next())
    {
      const Topo* t = existingEntity(ctx, ex.Current());
      if (t != nullptr && t->owner != nullptr) return true;
    }
  return false;
}

// The copies of a body made over a copy of given: each given sub-shape to its copy, and
// the attributes of the entities that stood for the given sub-shapes onto their copies.
void recordCopies(Body* body, const TopoDS_Shape& given, const BRepBuilderAPI_Copy& copier)
{
  for (int k = 0; k < 5; k++)
  {
    TopTools_IndexedMapOfShape subs;
    TopExp::MapShapes(given, shapeTypeOf(bodyClasses[k]), subs);
    for (int i = 1; i <= subs.Extent(); i++)
    {
      TopoDS_Shape copy = copier.ModifiedShape(subs(i));
      // Lets Body::indexOf answer for the shapes the body was copied from as well as for its own.
      body->copies.Bind(subs(i), copy);
      // Map positions start at 1 and list positions at 0, so the copy at map position 1 is
      // lists[k][0].
      int idx = body->maps[k].FindIndex(copy);
      const Topo* origin = existingEntity(body->ctx, subs(i));
      if (idx > 0 && origin != nullptr) copyAttributes(origin, body->lists[k][idx - 1]);
    }
  }
}

}  // namespace

// Position in the body's list of class k, from 1, or 0 when absent. The body's own shapes are
// tried first, then the shape is translated through copies: a given face whose copy stands at 3 is
// not in the map itself, but its copy is, and the answer is 3.
int Body::indexOf(int k, const TopoDS_Shape& s) const
{
  int idx = maps[k].FindIndex(s);
  if (idx > 0 || copies.IsEmpty()) return idx;
  const TopoDS_Shape* copy = copies.Seek(s);
  return copy != nullptr ? maps[k].FindIndex(*copy) : 0;
}

// Makes a body over the shape, or over a copy of it when some part already belongs to a body, so
// that an entity keeps one owner. Every node, edge, loop, face and shell gets a built record, held
// by the body and listed at the position its shape has in the map.
Body* makeBody(Context* ctx, const TopoDS_Shape& given, int btype)
{
  TopoDS_Shape root = given;
  std::unique_ptr<BRepBuilderAPI_Copy> copier;
  if (ownedElsewhere(ctx, given))
  {
    // topology copied, geometry shared
    copier.reset(new BRepBuilderAPI_Copy(given, Standard_False, Standard_False));
    root = copier->Shape();
  }
  Body* body = new Body;
  body->shape = root;
  adopt(ctx, body, KV_BODY, btype);
  // Faces first, so that each loop learns the face it bounds.
  const int order[5] = {3, 2, 1, 0, 4};
  for (int k : order)
  {
    // MapShapes takes each distinct sub-shape once, whatever its orientation: a solid box gives 8
    // nodes, 12 edges and 6 faces although each edge is used by two faces.
    TopExp::MapShapes(root, shapeTypeOf(bodyClasses[k]), body->maps[k]);
    for (int i = 1; i <= body->maps[k].Extent(); i++)
    {
      Topo* t = entityFor(ctx, body->maps[k](i));
      build(t);
      // An owner already set is kept; the body still lists and holds the record.
      if (t->owner == nullptr) t->owner = body;
      hold(t);
      body->lists[k].push_back(t);
    }
  }
  // Must follow the loop above: it finds the copies in the maps and writes attributes onto the
  // records in the lists.
  if (copier) recordCopies(body, given, *copier);
  switch (root.ShapeType())
  {
  case TopAbs_SOLID:
  {
    // The outer shell gets sense +1 and the shells of inner voids -1; they are told apart by
    // shape, not by their order in the solid.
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
  // A compound is how a sheet body of several shells arrives here.
  case TopAbs_COMPOUND:
    for (TopoDS_Iterator it(root); it.More(); it.Next())
    {
      holdChild(body, entityFor(ctx, it.Value()));
      body->senses.push_back(1);
    }
    break;
  case TopAbs_FACE:
  case TopAbs_WIRE:
    // A face or wire body has one child and no senses, so KV_getTopology reports null senses for
    // it.
    holdChild(body, entityFor(ctx, root));
    break;
  default:
    break;
  }
  body->built = true;
  return body;
}

// A body that already has an owner keeps it, but the model holds and lists it all the same.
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

namespace
{

// Reals of KV_getTopology's limits for each class: a node's point, an edge's range, a
// face's parameter box; the other classes have none.
int limitCount(int oclass)
{
  switch (oclass)
  {
  case KV_NODE: return 3;
  case KV_EDGE: return 2;
  case KV_FACE: return 4;
  default: return 0;
  }
}

}  // namespace

// ---- queries ------------------------------------------------------------------------

extern "C" int KV_getTopology(kvo object, kvo* geom, int* oclass, int* mtype, double* limits,
                              int* nchild, kvo** children, int** senses)
{
  // Outputs are cleared before the handle is looked up, so a failed call leaves null pointers and
  // a zero count. Each output may be null when the caller does not want it.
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
  // A model keeps its bodies in its own vector and has no geometry, limits or senses, so it is
  // answered before the cast to Topo.
  if (obj->oclass() == KV_MODEL)
  {
    Model* m = static_cast<Model*>(obj);
    if (nchild) *nchild = static_cast<int>(m->bodies.size());
    // The array is the object's own storage, not a copy as in KV_getBodyTopos; callers must not
    // free it.
    if (children) *children = m->bodies.empty() ? nullptr : m->bodies.data();
    return KV_SUCCESS;
  }
  Topo* topo = dynamic_cast<Topo*>(obj);
  if (topo == nullptr) return KV_NOTTOPO;
  // Records are filled lazily, so this must come before geometry, limits or children are read.
  build(topo);
  if (geom && topo->geom) *geom = topo->geom->hdr;
  if (limits)
    for (int i = 0; i < limitCount(topo->oclass()); i++) limits[i] = topo->limits[i];
  int n = static_cast<int>(topo->children.size());
  // A loop on a surface has a curve for each edge after its edges, but the count covers the edges
  // alone: with 4 edges nchild is 4, while children[4] to children[7] are the curves, null where
  // an edge has none.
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
    // The reference may also be an entity of the shape this body was copied from; indexOf finds
    // its copy.
    int ri = b->indexOf(rk, static_cast<Topo*>(r)->shape);
    if (ri == 0) return KV_NOTFOUND;
    // the body's own entity for the reference
    const TopoDS_Shape& rs = static_cast<Topo*>(b->lists[rk][ri - 1])->shape;
    // Shape types are ordered from container to part (shell, face, wire, edge, vertex), so a
    // smaller value than the wanted type means the reference contains what is wanted.
    TopAbs_ShapeEnum want = shapeTypeOf(oclass);
    if (rk == k)
      picked.push_back(ri);
    else if (rs.ShapeType() < want)
    {
      // The reference contains the wanted entities (a face's edges, a loop's nodes).
      TopTools_IndexedMapOfShape sub;
      TopExp::MapShapes(rs, want, sub);
      for (int i = 1; i <= sub.Extent(); i++)
      {
        // Found by shape, whatever the orientation, since the face may use an edge opposite to the
        // way the map holds it.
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
            // One match is enough; going on would list a face twice for its seam edge.
            break;
          }
    }
    // Results come in the body's order, without repeats.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  }
  if (topos != nullptr && !picked.empty())
  {
    // The list comes from KV_alloc and passes to the caller. With no match topos stays null, the
    // count is 0 and the call still succeeds.
    kvo* list = static_cast<kvo*>(KV_alloc(picked.size() * sizeof(kvo)));
    if (list == nullptr) return KV_MALLOC;
    for (size_t i = 0; i < picked.size(); i++) list[i] = b->lists[k][picked[i] - 1]->hdr;
    *topos = list;
  }
  if (ntopo) *ntopo = static_cast<int>(picked.size());
  return KV_SUCCESS;
  KV_GUARD_END(KV_TOPOERR)
}

// Gives the position from 1, matching the order of KV_getBodyTopos without a reference, or a
// status code through the same return value.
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
  int idx = b->indexOf(k, static_cast<Topo*>(t)->shape);
  return idx > 0 ? idx : KV_NOTFOUND;
  KV_GUARD_END(KV_TOPOERR)
}
