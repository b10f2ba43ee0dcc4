// Kelvane topology construction: nodes, edges, loops, faces, shells, bodies and models
// from their parts (one maker for each class), faces on surfaces and loops, and the
// primitive solids.
#include "kvInternal.h"

#include <algorithm>
#include <cmath>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>

using namespace kvl;

namespace
{

// Separates two mistakes: topology of the wrong class gives KV_TOPOERR, anything else, such as a
// curve, KV_NOTTOPO. The range test relies on the class codes from KV_NODE to KV_MODEL being
// consecutive.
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

// Checks the children of a construction: valid handles of one class in the context.
int gatherChildren(Context* ctx, int n, const kvo* children, int oclass, std::vector<Topo*>& out)
{
  // At least one child is required, and makers rely on it when they read the first element. On
  // failure out may already hold some children, so callers return at once.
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

// Returns null with the reason in status. A null result for a missing handle keeps lookup's
// status, which the makers translate as suits them.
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
  // Within the vertex's own tolerance nothing needs changing.
  if (d <= tol) return true;
  // The allowance grows with the coordinates but not below a scale of 1: a node at (200, 0, 0) may
  // be up to 0.002 away, one near the origin up to 0.00001.
  double scale = std::max({1.0, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
  if (d > 1.e-5 * scale) return false;
  // The point itself stays put; the vertex's tolerance grows just past the gap, so a gap of 0.001
  // gives 0.001001. The vertex is shared, so every edge at this node sees the larger tolerance.
  BRep_Builder().UpdateVertex(v, 1.001 * d);
  return true;
}

// Senses of n children, each +1 or -1, over the defaults in sense (kept where senses is
// null); KV_TOPOERR for any other value.
int readSenses(int n, const int* senses, std::vector<int>& sense)
{
  if (senses == nullptr) return KV_SUCCESS;
  for (int i = 0; i < n; i++)
  {
    if (senses[i] != 1 && senses[i] != -1) return KV_TOPOERR;
    // Written over the default in place, so after a refusal sense is partly changed; callers give
    // up then.
    sense[i] = senses[i];
  }
  return KV_SUCCESS;
}

// Each call makes a new vertex, so two nodes at the same point are still different nodes. Edges
// join only through the same node, as edgesMeet requires.
int makeNode(Context* ctx, const double* limits, Object*& out)
{
  if (limits == nullptr) return KV_NODATA;
  if (!allFinite(limits, 3)) return KV_RANGERR;
  TopoDS_Vertex v;
  BRep_Builder().MakeVertex(v, gp_Pnt(limits[0], limits[1], limits[2]), Precision::Confusion());
  Topo* t = entityFor(ctx, v);
  build(t);
  out = t;
  return KV_SUCCESS;
}

int makeEdge(Context* ctx, kvo geom, int mtype, const double* limits, int nchild,
             const kvo* children, Object*& out)
{
  // One-node and degenerate edges take a single node, two-node edges take two; other types are
  // refused on the next line.
  int need = (mtype == KV_TWONODE) ? 2 : 1;
  if (mtype != KV_ONENODE && mtype != KV_TWONODE && mtype != KV_DEGENERATE) return KV_TOPOERR;
  if (nchild != need) return KV_TOPOERR;
  if (limits == nullptr) return KV_NODATA;
  if (!allFinite(limits, 2)) return KV_RANGERR;
  std::vector<Topo*> nodes;
  int status = gatherChildren(ctx, nchild, children, KV_NODE, nodes);
  if (status != KV_SUCCESS) return status;
  double t0 = limits[0], t1 = limits[1];
  // Strictly increasing: an edge running against its curve is expressed by a sense of -1 in the
  // loop, not by a reversed range.
  if (!(t0 < t1)) return KV_RANGERR;
  TopoDS_Vertex v1 = TopoDS::Vertex(nodes[0]->shape);
  // With one node, need - 1 is 0 and both ends become the same vertex; with two it is the second
  // node.
  TopoDS_Vertex v2 = TopoDS::Vertex(nodes[need - 1]->shape);
  Geometry* curve = nullptr;
  TopoDS_Edge edge;
  BRep_Builder builder;
  // A degenerate edge has no curve in space, so geom is not read; its one vertex is added forward
  // and reversed as start and end.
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
    // An absent curve is reported as missing data, a handle of another kind by asGeometry's own
    // status.
    if (curve == nullptr) return status == KV_NULLOBJ ? KV_NODATA : status;
    const Handle(Geom_Curve)& c = curve->curve;
    // The range must lie in the curve's own parameters apart from rounding: on a full circle,
    // which ends near 6.283, a range from 1 to 7 is refused although the circle is periodic.
    if (t0 < c->FirstParameter() - 1.e-9 || t1 > c->LastParameter() + 1.e-9) return KV_RANGERR;
    // Must come before the edge is made: the edge maker fails when a vertex does not match the
    // curve's point at its parameter, and fitNode widens the tolerance for small gaps.
    if (!fitNode(v1, c->Value(t0)) || !fitNode(v2, c->Value(t1))) return KV_TOPOERR;
    BRepBuilderAPI_MakeEdge mk(c, v1, v2, t0, t1);
    if (!mk.IsDone()) return KV_CONSTERR;
    edge = mk.Edge();
  }
  Topo* t = entityFor(ctx, edge);
  // Everything build would work out is set here by hand, so that the record keeps the caller's
  // curve object, nodes and range.
  t->built = true;
  t->limits[0] = t0;
  t->limits[1] = t1;
  t->geom = curve;
  hold(curve);
  for (int i = 0; i < need; i++) holdChild(t, nodes[i]);
  // The requested type replaces the one entityFor worked out from the shape: a two-node edge given
  // the same node twice would have been classed as KV_ONENODE.
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

// The surface of a loop on a surface and the parameter-space curves given after its
// nchild edges (null where none is given); surf stays null for a loop in space.
int loopGeometry(Context* ctx, kvo geom, int nchild, const kvo* children, Geometry*& surf,
                 std::vector<Geometry*>& pcurves)
{
  pcurves.assign(nchild, nullptr);
  // Without a surface only nchild children are read.
  if (geom == nullptr) return KV_SUCCESS;
  int status;
  surf = asGeometry(ctx, geom, KV_SURFACE, status);
  if (surf == nullptr) return status;
  // With a surface the children array must have 2 * nchild entries, null ones allowed: for 3
  // edges, children[3] to children[5] are their curves.
  for (int i = 0; i < nchild; i++)
    if (children[nchild + i] != nullptr)
    {
      pcurves[i] = asGeometry(ctx, children[nchild + i], KV_PCURVE, status);
      if (pcurves[i] == nullptr) return status;
    }
  return KV_SUCCESS;
}

// Consecutive edges meet; a closed loop also returns to its start.
bool edgesMeet(const std::vector<Topo*>& edges, const std::vector<int>& sense, bool closed)
{
  const size_t n = edges.size();
  std::vector<TopoDS_Vertex> starts(n), ends(n);
  for (size_t i = 0; i < n; i++)
  {
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(edges[i]->shape), a, b);
    // An edge with only one vertex found is treated as starting and ending there.
    if (b.IsNull()) b = a;
    // The records hold forward edges, so a is the low-parameter end; a sense of -1 runs the edge
    // from b to a.
    starts[i] = sense[i] > 0 ? a : b;
    ends[i] = sense[i] > 0 ? b : a;
  }
  // Edges meet when they share the same node, not when their ends merely coincide in space.
  for (size_t i = 0; i + 1 < n; i++)
    if (!ends[i].IsSame(starts[i + 1])) return false;
  // A single one-node edge passes as a closed loop, since its end is its own start.
  return !closed || ends[n - 1].IsSame(starts[0]);
}

// Puts the given parameter-space curves on the loop's edges; an edge the loop uses both
// ways (a seam) takes the curves of its two uses together.
void attachPCurves(const std::vector<Topo*>& edges, const std::vector<int>& sense,
                   const std::vector<Geometry*>& pcurves, const Geometry* surf)
{
  BRep_Builder builder;
  TopLoc_Location loc;
  const int n = static_cast<int>(edges.size());
  for (int i = 0; i < n; i++)
  {
    if (pcurves[i] == nullptr) continue;
    TopoDS_Edge e = TopoDS::Edge(edges[i]->shape);
    double tol = BRep_Tool::Tolerance(e);
    // The twin is the same edge used in the opposite sense with a curve of its own. If the other
    // use has no curve, the edge is handled as an ordinary one.
    int twin = -1;
    for (int j = 0; j < n; j++)
      if (j != i && edges[j] == edges[i] && sense[j] != sense[i] && pcurves[j] != nullptr) twin = j;
    if (twin >= 0)
    {
      // The pair is written once, from the forward use. With a seam at positions 1 (+1) and 3
      // (-1), position 1 stores both curves and position 3 is skipped.
      if (sense[i] < 0) continue;
      // The first curve serves the forward use and the second the reversed one; swapping them
      // would put each use on the wrong side of the seam.
      builder.UpdateEdge(e, pcurves[i]->pcurve, pcurves[twin]->pcurve, surf->surface, loc, tol);
    }
    else
      builder.UpdateEdge(e, pcurves[i]->pcurve, surf->surface, loc, tol);
    // The parameter-space curve is given the edge's own range, so that both curves run over the
    // same parameters.
    builder.Range(e, surf->surface, loc, edges[i]->limits[0], edges[i]->limits[1]);
  }
}

// Checks everything before making the wire, then fills the record by hand in the layout buildLoop
// uses: edges with their senses, then, on a surface, one curve slot per edge.
int makeLoop(Context* ctx, kvo geom, int mtype, int nchild, const kvo* children,
             const int* senses, Object*& out)
{
  if (mtype != KV_OPEN && mtype != KV_CLOSED) return KV_TOPOERR;
  std::vector<Topo*> edges;
  int status = gatherChildren(ctx, nchild, children, KV_EDGE, edges);
  if (status != KV_SUCCESS) return status;
  Geometry* surf = nullptr;
  std::vector<Geometry*> pcurves;
  if ((status = loopGeometry(ctx, geom, nchild, children, surf, pcurves)) != KV_SUCCESS) return status;
  std::vector<int> sense(nchild, 1);
  if ((status = readSenses(nchild, senses, sense)) != KV_SUCCESS) return status;
  if (!edgesMeet(edges, sense, mtype == KV_CLOSED)) return KV_NOTCNX;

  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  // The sense becomes the edge's orientation in the wire, while the edge's record stays forward.
  for (int i = 0; i < nchild; i++)
    builder.Add(wire, edges[i]->shape.Oriented(sense[i] > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
  wire.Closed(mtype == KV_CLOSED);
  // Stores the curves on the shared edges themselves, where a face later made on this surface
  // finds them.
  if (surf != nullptr) attachPCurves(edges, sense, pcurves, surf);
  Topo* t = entityFor(ctx, wire);
  t->built = true;
  for (Topo* e : edges) holdChild(t, e);
  t->senses = sense;
  if (surf != nullptr)
  {
    t->geom = surf;
    hold(surf);
    // Null curves are added too, keeping curve i at position nchild + i.
    for (Geometry* pc : pcurves) holdChild(t, pc);
  }
  // The type asked for is kept even if the shape suggests another: edges that return to their
  // start may still form a loop made as KV_OPEN.
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

// The face of the surface bounded by the loops, each with its parameter-space curves
// (those the loops do not carry are computed).
bool boundedFace(Geometry* surf, const std::vector<Topo*>& loops, TopoDS_Face& face)
{
  BRep_Builder builder;
  // MakeFace starts a fresh face each time, so this can be called again after the loops have been
  // turned round.
  builder.MakeFace(face, surf->surface, Precision::Confusion());
  for (Topo* loop : loops) builder.Add(face, loop->shape);
  ShapeFix_Edge fixer;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
  {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    double f, l;
    // A curve the loop already carries on this surface is left as it is.
    if (BRep_Tool::CurveOnSurface(e, face, f, l).IsNull())
    {
      // The fixer's negative answer counts as failure only if the edge still has no curve on the
      // face.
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
  // The loop may come from a shape and not yet be filled; its children and senses are needed
  // before they can be turned.
  build(loop);
  // Senses exist for edges only, so their number marks where the edges end and the curves begin.
  const size_t n = loop->senses.size();
  // The two halves are reversed separately to keep curve i with edge i: e1 e2 e3 p1 p2 p3 becomes
  // e3 e2 e1 p3 p2 p1, and senses + + - become + - -. The loop's record is changed in place, so a
  // handle the caller already has shows the new order.
  std::reverse(loop->children.begin(), loop->children.begin() + n);
  if (loop->children.size() >= 2 * n) std::reverse(loop->children.begin() + n, loop->children.begin() + 2 * n);
  std::reverse(loop->senses.begin(), loop->senses.end());
  for (int& s : loop->senses) s = -s;
  BRep_Builder builder;
  TopLoc_Location loc;
  TopTools_IndexedMapOfShape edges;
  // Each distinct edge is visited once. Going through uses would meet a seam twice, and the second
  // swap would undo the first.
  TopExp::MapShapes(loop->shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); i++)
  {
    TopoDS_Edge e = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
    // Closed here means that the edge has two curves on this surface; other edges keep their
    // single curve, which serves either direction.
    if (!BRep_Tool::IsClosed(e, surface, loc)) continue;
    double f, l;
    Handle(Geom2d_Curve) forward = BRep_Tool::CurveOnSurface(e, surface, loc, f, l);
    // Asking with the reversed edge gives the seam's second curve.
    Handle(Geom2d_Curve) backward = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Reversed()), surface, loc, f, l);
    if (forward.IsNull() || backward.IsNull()) continue;
    builder.UpdateEdge(e, backward, forward, surface, loc, BRep_Tool::Tolerance(e));
    // The new pair gets back the range that was read with the old curves.
    builder.Range(e, surface, loc, f, l);
  }
  // Flips the wire as a whole, which reverses every edge use when it is iterated and matches the
  // negated senses above.
  loop->shape.Reverse();
}

// Builds the bounded face forward, corrects the direction of its loops by the sign of its area,
// and only then applies the requested orientation. The record is filled by hand with the caller's
// surface and loops.
int makeFaceTopo(Context* ctx, kvo geom, int mtype, int nchild, const kvo* children,
                 const int* senses, Object*& out)
{
  if (mtype != KV_SFORWARD && mtype != KV_SREVERSE) return KV_TOPOERR;
  int status;
  Geometry* surf = asGeometry(ctx, geom, KV_SURFACE, status);
  // A face cannot do without a surface, so a null handle is refused here, unlike in a loop.
  if (surf == nullptr) return status == KV_NULLOBJ ? KV_NOTGEOM : status;
  std::vector<Topo*> loops;
  status = gatherChildren(ctx, nchild, children, KV_LOOP, loops);
  if (status != KV_SUCCESS) return status;
  // Default senses: the first loop is the outer one (+1), the others are holes (-1). They are
  // recorded on the face and do not steer the wires' directions. sense[0] exists because
  // gatherChildren refuses a count below 1.
  std::vector<int> sense(nchild, -1);
  sense[0] = 1;
  if ((status = readSenses(nchild, senses, sense)) != KV_SUCCESS) return status;
  TopoDS_Face face;
  if (!boundedFace(surf, loops, face)) return KV_CONSTERR;
  // A face bounds the finite region inside its outer loop, whichever way round the loop
  // runs: loops running clockwise about the surface's normal would bound the region
  // outside (of negative area), so they are turned round, the inner ones with the outer,
  // and the face keeps the orientation asked for.
  GProp_GProps gp;
  // The mass of surface properties is a signed area here: a unit square whose loop runs clockwise
  // about the normal gives -1.
  BRepGProp::SurfaceProperties(face, gp);
  if (gp.Mass() < 0)
  {
    for (Topo* loop : loops) reverseLoop(loop, surf->surface);
    // The first face holds the wires as they were oriented before, so it has to be made again from
    // the turned loops.
    if (!boundedFace(surf, loops, face)) return KV_CONSTERR;
  }
  // Orientation is applied after the area test, since reversing the face beforehand would disturb
  // the test. Faces are cached by orientation, so the record matches the type asked for.
  Topo* t = entityFor(ctx, face.Oriented(mtype == KV_SREVERSE ? TopAbs_REVERSED : TopAbs_FORWARD));
  t->geom = surf;
  hold(surf);
  for (Topo* loop : loops) holdChild(t, loop);
  t->senses = sense;
  // Taken from the forward face, as buildFace does.
  BRepTools::UVBounds(face, t->limits[0], t->limits[1], t->limits[2], t->limits[3]);
  t->built = true;
  out = t;
  return KV_SUCCESS;
}

// Closed when each edge is used exactly twice: a box has 24 edge uses over 12 edges, and without
// one face 4 edges drop to a single use. The map ignores orientation, so opposite uses count
// together; a seam reaches two within its own face, and an edge shared by three faces fails.
bool shellClosed(const TopoDS_Shape& shell)
{
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> uses;
  for (TopExp_Explorer fx(shell, TopAbs_FACE); fx.More(); fx.Next())
    for (TopExp_Explorer ex(fx.Current(), TopAbs_EDGE); ex.More(); ex.Next())
    {
      // A degenerate edge, such as the pole of a sphere, is used once and would make the shell
      // look open.
      if (BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) continue;
      if (int* n = uses.ChangeSeek(ex.Current()))
        (*n)++;
      else
        uses.Bind(ex.Current(), 1);
    }
  // Without this, a shell with no edges to count would pass the loop below and be called closed.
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
  // Each face goes in with the orientation of its record, so the caller chooses the side by
  // choosing the face's type.
  for (Topo* f : faces) builder.Add(shell, f->shape);
  bool closed = shellClosed(shell);
  // A shell asked for as closed must really be closed; one asked for as open may be closed, in
  // which case the shape's flag says closed and the record's type says open.
  if (mtype == KV_CLOSED && !closed) return KV_TOPOERR;
  shell.Closed(closed);
  Topo* t = entityFor(ctx, shell);
  for (Topo* f : faces) holdChild(t, f);
  t->built = true;
  t->hdr->mtype = static_cast<short>(mtype);
  out = t;
  return KV_SUCCESS;
}

// Gathers the children into one root shape and leaves records, ownership and any copying to
// makeBody. The child class depends on the body type: a loop, a face, or shells.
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
    // One shell is the root itself; several need a compound, whose members makeBody lists as the
    // body's children.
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
      // Tested on the faces and not on the shell's type, so a shell made as KV_OPEN is accepted
      // when its edges pair up.
      if (!shellClosed(s->shape)) return KV_TOPOERR;
      builder.Add(solid, s->shape);
    }
    // Turns a single shell so that the solid is the finite region inside it. With several shells
    // the given orientations stand, since they tell outer shell from voids.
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

// An empty model is allowed: a count of 0 needs no children array. All bodies are checked before
// the model is made, so a bad handle leaves no half-filled model.
int makeModelTopo(Context* ctx, int nchild, const kvo* children, Object*& out)
{
  if (nchild < 0 || (nchild > 0 && children == nullptr)) return KV_NODATA;
  std::vector<Body*> bodies;
  for (int i = 0; i < nchild; i++)
  {
    int status;
    Body* b = bodyOf(children[i], status);
    if (b == nullptr) return status;
    if (b->ctx != ctx) return KV_MIXCNX;
    bodies.push_back(b);
  }
  out = makeModel(ctx, bodies);
  return KV_SUCCESS;
}

}  // namespace

// Passes each class the arguments it uses: limits go to nodes and edges, geometry to edges, loops
// and faces, senses to loops and faces; the rest are ignored. The body type decides a body's
// senses.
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
    status = makeNode(ctx, limits, made);
    break;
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
    status = makeModelTopo(ctx, nchild, children, made);
    break;
  default:
    return KV_NOTTOPO;
  }
  // The result is handed over only on success, so topo stays null after a failure.
  if (status != KV_SUCCESS) return status;
  *topo = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

// Makes a face from a surface and a parameter box, or from a planar loop. Limits are needed for
// the surface and not read for the loop.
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
    // Order is umin, umax, vmin, vmax; both spans must be positive.
    if (!allFinite(limits, 4) || !(limits[0] < limits[1]) || !(limits[2] < limits[3])) return KV_RANGERR;
    surf = static_cast<Geometry*>(obj);
    BRepBuilderAPI_MakeFace mk(surf->surface, limits[0], limits[1], limits[2], limits[3],
                               Precision::Confusion());
    if (!mk.IsDone()) return KV_CONSTERR;
    f = mk.Face();
  }
  else if (obj->oclass() == KV_LOOP)
  {
    // The flag admits planar loops only: the maker finds the plane from the wire and fails if
    // there is none.
    BRepBuilderAPI_MakeFace mk(TopoDS::Wire(static_cast<Topo*>(obj)->shape), Standard_True);
    if (!mk.IsDone()) return KV_CONSTERR;
    f = mk.Face();
  }
  else
    return KV_NOTGEOM;
  if (mtype == KV_SREVERSE) f.Reverse();
  Topo* t = entityFor(obj->ctx, f);
  // Set before build, which then keeps the caller's surface object; for a loop it makes an object
  // for the plane that was found.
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
  // values of each primitive, by type code
  static const int counts[] = {0, 6, 4, 7, 7, 8};
  // Must precede the next line, which uses the type code as an index into counts.
  if (stype < KV_BOX || stype > KV_TORUS) return KV_RANGERR;
  // The array's length is not passed, so just the values the primitive needs are read: 4 for a
  // sphere, 8 for a torus.
  if (!allFinite(data, counts[stype])) return KV_RANGERR;
  KV_GUARD_BEGIN
  TopoDS_Shape solid;
  switch (stype)
  {
  case KV_BOX:
    // A corner point followed by the three edge lengths, each positive, so the box extends from
    // the corner along +X, +Y and +Z.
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
    // Coincident points give no axis direction, and gp_Dir cannot be made from a zero vector.
    if (!(h > 0) || !(data[6] > 0)) return KV_RANGERR;
    // The cone has its apex at the first point and its base at the second, so its axis runs from b
    // to a: with a = (0, 0, 5), b at the origin and radius 2, the radius is 2 at z = 0 and 0 at z
    // = 5. The cylinder runs from a to b.
    if (stype == KV_CONE)
      solid = BRepPrimAPI_MakeCone(gp_Ax2(b, gp_Dir(gp_Vec(b, a))), data[6], 0.0, h).Solid();
    else
      solid = BRepPrimAPI_MakeCylinder(gp_Ax2(a, gp_Dir(gp_Vec(a, b))), data[6], h).Solid();
    break;
  }
  case KV_TORUS:
  {
    gp_Vec axis(data[3], data[4], data[5]);
    // The major radius data[6] must exceed the minor radius data[7], so that the tube does not
    // meet itself at the centre; a zero axis gives no direction.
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
