// Kelvane intersection of bodies, imprinting of intersection edges on faces and
// replacement or removal of faces.
#include "kvOperations.h"
#include "kvOpsInternal.h"

#include <algorithm>
#include <map>
#include <memory>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

namespace kvl
{
namespace
{

// The face of a body that an intersection edge lies on.
TopoDS_Shape faceUnder(const Body* body, BRepAlgoAPI_Section& sec, const TopoDS_Edge& e)
{
  // The section's own history is asked first, as it names the face that produced the edge. The
  // distance search below serves edges for which it names none, and takes the first face in map
  // order within reach.
  TopoDS_Shape f;
  if (sec.HasAncestorFaceOn1(e, f)) return f;
  // The reach grows with the body: a shapeSize of 100 gives 1e-4. An edge with a larger tolerance
  // of its own widens it further.
  double tol = 1e-6 * shapeSize(body->shape);
  for (int i = 1; i <= body->maps[3].Extent(); i++)
  {
    BRepExtrema_DistShapeShape d(body->maps[3](i), e);
    if (d.IsDone() && d.Value() <= std::max(tol, BRep_Tool::Tolerance(e))) return body->maps[3](i);
  }
  // A null shape tells KV_intersection to leave the edge out.
  return TopoDS_Shape();
}

// Chains of edges joined at shared nodes, each as one wire.
std::vector<TopoDS_Wire> chains(const std::vector<TopoDS_Edge>& edges)
{
  // Union-find over edge indices: group[i] leads to another edge of the same chain, and an edge
  // that leads to itself is the root. If edge 0 meets 1 and 1 meets 2, the entries become 1, 2, 2,
  // and root(0) then shortens its own entry to 2.
  std::vector<int> group(edges.size());
  for (size_t i = 0; i < edges.size(); i++) group[i] = static_cast<int>(i);
  // Held in a std::function because the lambda calls itself. It writes the root it finds back into
  // group, so later lookups take one step.
  std::function<int(int)> root = [&](int i) { return group[i] == i ? i : group[i] = root(group[i]); };
  for (size_t i = 0; i < edges.size(); i++)
    for (size_t j = i + 1; j < edges.size(); j++)
    {
      TopoDS_Vertex a1, a2, b1, b2;
      TopExp::Vertices(edges[i], a1, a2);
      TopExp::Vertices(edges[j], b1, b2);
      // IsSame compares the vertex itself and its location, not its orientation. Two distinct
      // vertices at the same point therefore do not join their edges.
      if (a1.IsSame(b1) || a1.IsSame(b2) || a2.IsSame(b1) || a2.IsSame(b2)) group[root(i)] = root(j);
    }
  std::map<int, TopoDS_Wire> wires;
  // The roots in the order their first edge appears, which the map's sorting by number would lose.
  // If edges 0 and 2 form a chain and 1 stands alone, the roots are 2 and 1: the wires come out in
  // that order, while the map would give 1 first.
  std::vector<int> order;
  BRep_Builder builder;
  for (size_t i = 0; i < edges.size(); i++)
  {
    int r = root(static_cast<int>(i));
    if (!wires.count(r))
    {
      builder.MakeWire(wires[r]);
      order.push_back(r);
    }
    builder.Add(wires[r], edges[i]);
  }
  std::vector<TopoDS_Wire> out;
  for (int r : order)
  {
    // The builder does not set the closed flag, so it is worked out here. TopExp::Vertices gives
    // the same vertex twice for a closed wire; null ends, as from a branching chain, leave the
    // wire marked open.
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(wires[r], v1, v2);
    wires[r].Closed(!v1.IsNull() && v1.IsSame(v2));
    out.push_back(wires[r]);
  }
  return out;
}

// The faces of a shape rebuilt without their internal or external edges (edges that
// lie in a face without bounding it); replaced faces are recorded in reshape.  A face
// that then has the bounds of the face it came from (origin) is that face again.
TopoDS_Shape withoutDanglingEdges(const TopoDS_Shape& shape, BRepTools_ReShape& reshape,
                                  const std::function<TopoDS_Shape(const TopoDS_Shape&)>& origin)
{
  // Stays false when no face has such edges. The shape is then returned as it came, its sub-shapes
  // still the ones the caller knows.
  bool any = false;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
  {
    const TopoDS_Face& f = TopoDS::Face(ex.Current());
    bool dangling = false;
    for (TopExp_Explorer ee(f, TopAbs_EDGE); ee.More() && !dangling; ee.Next())
      dangling = ee.Current().Orientation() == TopAbs_INTERNAL || ee.Current().Orientation() == TopAbs_EXTERNAL;
    if (!dangling) continue;
    TopoDS_Shape from = origin(f);
    if (!from.IsNull())
    {
      // Both maps compare edges without regard to orientation. The first takes just the edges that
      // bound the face now, the second the edges of the face it came from.
      TopTools_IndexedMapOfShape bounds, old;
      for (TopExp_Explorer ee(f, TopAbs_EDGE); ee.More(); ee.Next())
        if (ee.Current().Orientation() == TopAbs_FORWARD || ee.Current().Orientation() == TopAbs_REVERSED)
          bounds.Add(ee.Current());
      TopExp::MapShapes(from, TopAbs_EDGE, old);
      // Equal counts plus containment make the two sets equal. A four-sided face with one loose
      // edge inside has 4 bounds against 4, so the old face returns; had a side been split in two,
      // it would be 5 against 4 and the face is rebuilt below.
      bool same = bounds.Extent() == old.Extent();
      for (int i = 1; same && i <= old.Extent(); i++) same = bounds.Contains(old(i));
      if (same)
      {
        reshape.Replace(f, from);
        any = true;
        continue;
      }
    }
    // The copy keeps the surface, tolerance and location but has no wires, so the bounding edges
    // can be added without touching the face being read.
    TopoDS_Face nf = TopoDS::Face(f.EmptyCopied());
    BRep_Builder builder;
    for (TopoDS_Iterator it(f); it.More(); it.Next())
    {
      // A face can also hold vertices directly; these are not carried over.
      if (it.Value().ShapeType() != TopAbs_WIRE) continue;
      TopoDS_Wire w;
      builder.MakeWire(w);
      int kept = 0;
      for (TopoDS_Iterator ie(it.Value()); ie.More(); ie.Next())
        if (ie.Value().Orientation() == TopAbs_FORWARD || ie.Value().Orientation() == TopAbs_REVERSED)
        {
          builder.Add(w, ie.Value());
          kept++;
        }
      // A wire made up of loose edges alone has nothing left to bound and disappears.
      if (kept == 0) continue;
      w.Closed(true);
      w.Orientation(it.Value().Orientation());
      builder.Add(nf, w);
    }
    // Replacements are just recorded while the explorer walks the shape. Apply makes them in one
    // pass at the end and rebuilds the shells and solids around the new faces.
    reshape.Replace(f, nf);
    any = true;
  }
  return any ? reshape.Apply(shape) : shape;
}

// Picks the shape makeBody is to work on from the result of an operation: the single solid or
// shell, a compound when there are several, or a shell gathered from loose faces when there is
// none. A null shape means the result has no face at all.
TopoDS_Shape rootOf(const TopoDS_Shape& result, int btype)
{
  // A face body also looks for shells. It normally has none and so reaches the branch for loose
  // faces.
  TopAbs_ShapeEnum want = btype == KV_SOLIDBODY ? TopAbs_SOLID : TopAbs_SHELL;
  std::vector<TopoDS_Shape> pieces;
  for (TopExp_Explorer ex(result, want); ex.More(); ex.Next()) pieces.push_back(ex.Current());
  if (pieces.size() == 1) return pieces[0];
  BRep_Builder builder;
  if (pieces.empty())
  {
    // a face body split into several faces becomes a sheet
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next(), n++) builder.Add(shell, ex.Current());
    if (n == 0) return TopoDS_Shape();
    // One face left from a face body stays a face, while one face from a sheet is kept in its
    // shell so that the body remains a sheet.
    if (n == 1 && btype == KV_FACEBODY)
    {
      TopExp_Explorer ex(result, TopAbs_FACE);
      return ex.Current();
    }
    // Adding faces does not update the shell's flag; IsClosed looks at whether its edges are
    // shared and the result is stored.
    shell.Closed(BRep_Tool::IsClosed(shell));
    return shell;
  }
  TopoDS_Compound c;
  builder.MakeCompound(c);
  for (const TopoDS_Shape& p : pieces) builder.Add(c, p);
  return c;
}

// A compound does not tell its type by itself, so it follows the hint. Other roots speak for
// themselves: a shell gathered from the faces of a solid body gives a sheet, whatever the hint.
int bodyTypeOfRoot(const TopoDS_Shape& root, int hint)
{
  if (root.ShapeType() == TopAbs_COMPOUND) return hint == KV_SOLIDBODY ? KV_SOLIDBODY : KV_SHEETBODY;
  return bodyTypeOf(root);
}

}  // namespace
}  // namespace kvl

namespace kvl
{
namespace
{

// A face of the source that the edges split is named in the made body by the first face
// made from it, so that its index and its references still answer there.
void nameSplitFaces(const Body* source, Body* made, BRepAlgoAPI_Splitter& split, BRepTools_ReShape& reshape)
{
  for (int i = 1; i <= source->maps[3].Extent(); i++)
  {
    const TopoDS_Shape& face = source->maps[3](i);
    // Faces that came through unsplit, or were merely copied by makeBody, already answer and need
    // no new name.
    if (made->indexOf(3, face) > 0) continue;
    for (TopTools_ListIteratorOfListOfShape it(split.Modified(face)); it.More(); it.Next())
    {
      // A piece is followed the way it went: through the removal of loose edges, which may have
      // replaced it, then through the copy makeBody may have made. What is left is the face that
      // stands in the made body's map.
      const TopoDS_Shape image = reshape.IsRecorded(it.Value()) ? reshape.Value(it.Value()) : it.Value();
      const TopoDS_Shape* copy = made->copies.Seek(image);
      const TopoDS_Shape& own = copy != nullptr ? *copy : image;
      if (made->maps[3].FindIndex(own) > 0)
      {
        // indexOf consults copies, so a handle to the old face is accepted for the made body by
        // KV_imprintBody and KV_replaceFaces. The loop stops here because one old face can stand
        // for one index.
        made->copies.Bind(face, own);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace kvl

using namespace kvl;

// Gives the edges where two bodies meet, as pairs of a face of the first body and an edge of a
// wire body, the layout KV_imprintBody reads. The wire bodies, one for each connected chain, come
// in a model held for the caller; the pair list comes from KV_alloc.
extern "C" int KV_intersection(kvo body, kvo tool, int* nedge, kvo** pairs, kvo* model)
{
  // The outputs are cleared before any check, so on failure the caller finds zero and null in
  // those it passed.
  if (nedge) *nedge = 0;
  if (pairs) *pairs = nullptr;
  if (model) *model = nullptr;
  if (nedge == nullptr || pairs == nullptr || model == nullptr) return KV_NODATA;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  Body* t = bodyOf(tool, status);
  if (t == nullptr) return status;
  if (b->ctx != t->ctx) return KV_MIXCNX;
  // The pairs name faces of this body, so it must have some. The tool's type is not restricted
  // here.
  if (b->mtype() == KV_WIREBODY) return KV_NOTBODY;
  KV_GUARD_BEGIN
  BRepAlgoAPI_Section sec(b->shape, t->shape, false);
  // The section was constructed without running, since these options must be set before Build. The
  // edges get p-curves on the faces of the first body.
  sec.ComputePCurveOn1(true);
  sec.Approximation(true);
  sec.Build();
  if (!sec.IsDone() || sec.HasErrors()) return KV_CONSTERR;
  std::vector<TopoDS_Edge> edges;
  std::vector<TopoDS_Shape> faces;
  TopTools_IndexedMapOfShape seen;
  for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next())
  {
    // The explorer meets an edge once for each place it is used, and a repeat would give a second
    // pair.
    if (seen.Contains(ex.Current())) continue;
    seen.Add(ex.Current());
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    if (BRep_Tool::Degenerated(e)) continue;
    TopoDS_Shape f = faceUnder(b, sec, e);
    // The index of the face is used further down without a test for zero, so an edge whose face
    // the body does not list must be dropped here.
    if (f.IsNull() || b->maps[3].FindIndex(f) == 0) continue;
    edges.push_back(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)));
    faces.push_back(f);
  }
  // Bodies that do not meet are a success: an empty model, no edges and a null list.
  if (edges.empty())
  {
    *model = giveToUser(makeModel(b->ctx, {}));
    return KV_SUCCESS;
  }
  std::vector<Body*> wires;
  for (const TopoDS_Wire& w : chains(edges)) wires.push_back(makeBody(b->ctx, w, KV_WIREBODY));
  Model* m = makeModel(b->ctx, wires);
  kvo* list = static_cast<kvo*>(KV_alloc(2 * edges.size() * sizeof(kvo)));
  if (list == nullptr)
  {
    // A new model starts without a holder. Taking and releasing one hold sends it through the
    // normal end of an object, which lets go of its wire bodies.
    hold(m);
    release(m);
    return KV_MALLOC;
  }
  for (size_t i = 0; i < edges.size(); i++)
  {
    // Map indices start at 1 and list positions at 0.
    list[2 * i] = b->lists[3][b->maps[3].FindIndex(faces[i]) - 1]->hdr;
    // the edge of the wire body it went into
    list[2 * i + 1] = nullptr;
    // indexOf also knows the shapes a body was made over, so the edge is found even where makeBody
    // worked on a copy.
    for (Body* w : wires)
      if (int idx = w->indexOf(1, edges[i])) list[2 * i + 1] = w->lists[1][idx - 1]->hdr;
  }
  *nedge = static_cast<int>(edges.size());
  *pairs = list;
  *model = giveToUser(m);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

// Makes a new body with the given edges cut into its faces; the source body is left as it is. The
// pairs are checked first, then the body is split, cleaned of loose edges and given names and
// attributes from the source.
extern "C" int KV_imprintBody(kvo body, int nedge, const kvo* pairs, kvo* result)
{
  if (result == nullptr) return KV_NODATA;
  *result = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  if (b->mtype() == KV_WIREBODY) return KV_NOTBODY;
  if (nedge < 0) return KV_RANGERR;
  if (nedge > 0 && pairs == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  TopTools_ListOfShape tools;
  for (int i = 0; i < nedge; i++)
  {
    Object* f = lookup(pairs[2 * i], status);
    if (f == nullptr) return status;
    Object* e = lookup(pairs[2 * i + 1], status);
    if (e == nullptr) return status;
    if (f->oclass() != KV_FACE || e->oclass() != KV_EDGE) return KV_TOPOERR;
    if (f->ctx != b->ctx || e->ctx != b->ctx) return KV_MIXCNX;
    if (b->indexOf(3, static_cast<Topo*>(f)->shape) == 0) return KV_NOTFOUND;
    // The splitter receives the edges and the body as a whole; the face of a pair serves for the
    // checks above.
    tools.Append(static_cast<Topo*>(e)->shape);
  }
  TopoDS_Shape shape = b->shape;
  BRepTools_ReShape reshape;
  // Kept beyond the split itself because its history is asked again once the new body exists. It
  // stays null when there are no edges, and the result is then a body over the source's own shape.
  std::unique_ptr<BRepAlgoAPI_Splitter> split;
  if (nedge > 0)
  {
    TopTools_ListOfShape args;
    args.Append(b->shape);
    split.reset(new BRepAlgoAPI_Splitter);
    split->SetArguments(args);
    split->SetTools(tools);
    split->Build();
    if (!split->IsDone() || split->HasErrors()) return KV_CONSTERR;
    TopTools_DataMapOfShapeShape origins;
    for (int i = 1; i <= b->maps[3].Extent(); i++)
    {
      const TopTools_ListOfShape& imgs = split->Modified(b->maps[3](i));
      // A face with exactly one image was not divided, though it may have gained loose edges, so
      // it may be put back. A face in two or more pieces has no single origin and is left out.
      if (imgs.Extent() == 1) origins.Bind(imgs.First(), b->maps[3](i));
    }
    shape = withoutDanglingEdges(split->Shape(), reshape, [&](const TopoDS_Shape& f) {
      const TopoDS_Shape* from = origins.Seek(f);
      if (from == nullptr) return TopoDS_Shape();
      // keep the orientation the face has where it is found
      return from->Oriented(f.Orientation());
    });
  }
  TopoDS_Shape root = rootOf(shape, b->mtype());
  if (root.IsNull()) return KV_CONSTERR;
  Body* made = makeBody(b->ctx, root, bodyTypeOfRoot(root, b->mtype()));
  if (split)
  {
    nameSplitFaces(b, made, *split, reshape);
    handDownAttributes({b}, {made}, [&](const TopoDS_Shape& x) {
      TopTools_ListOfShape out;
      TopTools_ListOfShape imgs = split->Modified(x);
      // An empty list means the splitter left the shape alone, so it stands for itself.
      if (imgs.IsEmpty()) imgs.Append(x);
      for (TopTools_ListIteratorOfListOfShape it(imgs); it.More(); it.Next())
        out.Append(reshape.IsRecorded(it.Value()) ? reshape.Value(it.Value()) : it.Value());
      return out;
    });
  }
  // handDownAttributes was given the mapping of sub-shapes; the body's own attributes are copied
  // separately.
  copyAttributes(b, made);
  *result = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}

namespace
{

// Records the pairs in reshape: a face of the body replaced by the pair's second face, or
// removed where that is null.  The replacing faces are listed; removed tells of removals.
int recordReplacements(const Body* b, int npairs, const kvo* pairs, BRepTools_ReShape& reshape,
                       std::vector<Topo*>& replacements, bool& removed)
{
  // The first bad pair ends the call with its status. The pairs recorded until then do no harm,
  // since reshape belongs to the caller's one operation and is dropped with it.
  int status;
  for (int i = 0; i < npairs; i++)
  {
    Object* f = lookup(pairs[2 * i], status);
    if (f == nullptr) return status;
    if (f->oclass() != KV_FACE) return KV_TOPOERR;
    if (f->ctx != b->ctx) return KV_MIXCNX;
    int idx = b->indexOf(3, static_cast<Topo*>(f)->shape);
    if (idx == 0) return KV_NOTFOUND;
    // The body's own face is recorded rather than the shape of the handle, which may be a face the
    // body was copied from and would not be found in its shape.
    const TopoDS_Shape& old = b->maps[3](idx);
    if (pairs[2 * i + 1] == nullptr)
    {
      reshape.Remove(old);
      removed = true;
      continue;
    }
    // The replacing face may come from another body or from none, as long as it shares the
    // context.
    Object* r = lookup(pairs[2 * i + 1], status);
    if (r == nullptr) return status;
    if (r->oclass() != KV_FACE) return KV_TOPOERR;
    if (r->ctx != b->ctx) return KV_MIXCNX;
    reshape.Replace(old, static_cast<Topo*>(r)->shape);
    replacements.push_back(static_cast<Topo*>(r));
  }
  return KV_SUCCESS;
}

// A solid whose faces were only replaced stays a solid when its shell closes (shape
// becomes that solid); one that lost faces, or whose shell is open, becomes a sheet.
int solidOrSheet(TopoDS_Shape& shape, bool removed)
{
  TopoDS_Shape shell;
  for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next()) shell = ex.Current();
  // The shape is left untouched here, and rootOf then collects its shells under the sheet type.
  if (removed || shell.IsNull() || !BRep_Tool::IsClosed(shell)) return KV_SHEETBODY;
  BRep_Builder builder;
  // rootOf looks for a solid when the type is solid, so one is put around the closed shell.
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  shape = solid;
  return KV_SOLIDBODY;
}

// Attributes of the body's entities go to what they became (through the reshaping, then
// the sewing), and those of the replacing faces to the faces they were sewn into.
void handDownReplaced(Body* b, Body* made, BRepTools_ReShape& reshape, const BRepBuilderAPI_Sewing* sew,
                      const std::vector<Topo*>& replacements)
{
  // Without sewing, or for a shape it did not change, the shape is its own image.
  auto sewnImage = [&](const TopoDS_Shape& x) {
    return sew && sew->IsModifiedSubShape(x) ? sew->ModifiedSubShape(x) : x;
  };
  handDownAttributes({b}, {made}, [&](const TopoDS_Shape& x) {
    TopTools_ListOfShape out;
    TopoDS_Shape y = reshape.IsRecorded(x) ? reshape.Value(x) : x;
    // A removed face has a null value in reshape. The empty list tells that nothing inherits its
    // attributes.
    if (y.IsNull()) return out;
    out.Append(sewnImage(y));
    return out;
  });
  // The replacing faces are not entities of the body, so the mapping above does not cover their
  // attributes. They are copied last and win over a same-named attribute of the face they
  // replaced.
  for (Topo* r : replacements)
  {
    int idx = made->indexOf(3, sewnImage(r->shape));
    if (idx > 0) copyAttributes(r, made->lists[3][idx - 1]);
  }
}

}  // namespace

// Makes a new body with faces exchanged or taken out. Recording, reshaping, sewing, the choice of
// type and the handing down of attributes must run in this order, as each step reads the result of
// the one before.
extern "C" int KV_replaceFaces(kvo body, int npairs, const kvo* pairs, kvo* result)
{
  if (result == nullptr) return KV_NODATA;
  *result = nullptr;
  int status;
  Body* b = bodyOf(body, status);
  if (b == nullptr) return status;
  if (b->mtype() == KV_WIREBODY) return KV_NOTBODY;
  if (npairs < 0) return KV_RANGERR;
  if (npairs > 0 && pairs == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  BRepTools_ReShape reshape;
  bool removed = false;
  std::vector<Topo*> replacements;
  if ((status = recordReplacements(b, npairs, pairs, reshape, replacements, removed)) != KV_SUCCESS) return status;
  const bool replaced = !replacements.empty();
  TopoDS_Shape shape = npairs > 0 ? reshape.Apply(b->shape) : b->shape;
  int nface = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) nface++;
  // Removing the last face leaves nothing to make a body from.
  if (nface == 0) return KV_CONSTERR;
  std::unique_ptr<BRepBuilderAPI_Sewing> sew;
  // Removal alone needs no sewing, as the remaining faces still share their edges. The sewing
  // tolerance follows the size of the shape: 200 gives 2e-4.
  if (replaced)
  {
    // a new face meets its neighbours only along coinciding edges: sew them together
    sew.reset(new BRepBuilderAPI_Sewing(1e-6 * shapeSize(shape)));
    sew->Add(shape);
    sew->Perform();
    shape = sew->SewedShape();
  }
  int hint = b->mtype();
  // A solid keeps its type unasked only when no pair was given; otherwise its shell decides.
  if (hint == KV_SOLIDBODY && (removed || replaced)) hint = solidOrSheet(shape, removed);
  TopoDS_Shape root = rootOf(shape, hint);
  if (root.IsNull()) return KV_CONSTERR;
  Body* made = makeBody(b->ctx, root, bodyTypeOfRoot(root, hint));
  handDownReplaced(b, made, reshape, sew.get(), replacements);
  copyAttributes(b, made);
  *result = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}
