// Kelvane Booleans: subtraction of a solid from solid bodies and intersection of solid
// and sheet bodies with a solid, with the attributes of surviving entities kept.
#include "kvOperations.h"
#include "kvOpsInternal.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

namespace kvl
{

// Solids come first, each as a body of its own; unless solidsOnly is set, shells outside solids
// follow as sheet bodies, and faces in neither are gathered into one last sheet body. A result of
// one solid and two free faces thus gives two bodies. A null result gives an empty list.
std::vector<Body*> bodiesOfResult(Context* ctx, const TopoDS_Shape& result, bool solidsOnly)
{
  std::vector<Body*> out;
  if (result.IsNull()) return out;
  TopTools_IndexedMapOfShape used;
  for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next())
  {
    out.push_back(makeBody(ctx, ex.Current(), KV_SOLIDBODY));
    TopExp::MapShapes(ex.Current(), TopAbs_FACE, used);
  }
  if (solidsOnly) return out;
  // The third argument makes the explorer skip shells inside a solid, which would otherwise come
  // out a second time as sheet bodies.
  for (TopExp_Explorer ex(result, TopAbs_SHELL, TopAbs_SOLID); ex.More(); ex.Next())
  {
    out.push_back(makeBody(ctx, ex.Current(), KV_SHEETBODY));
    TopExp::MapShapes(ex.Current(), TopAbs_FACE, used);
  }
  BRep_Builder builder;
  TopoDS_Shell loose;
  int nloose = 0;
  for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next())
  {
    // This walk meets the faces of solids and shells again, and a shared face more than once; the
    // map compares without orientation, so a face enters at most one place.
    if (used.Contains(ex.Current())) continue;
    used.Add(ex.Current());
    // The shell needs its underlying record before Add can work on it, and without loose faces
    // none is made.
    if (nloose == 0) builder.MakeShell(loose);
    builder.Add(loose, ex.Current());
    nloose++;
  }
  if (nloose > 0)
  {
    loose.Closed(BRep_Tool::IsClosed(loose));
    out.push_back(makeBody(ctx, loose, KV_SHEETBODY));
  }
  return out;
}

// For each source entity with attributes, asks the images callback what it became and copies the
// attributes to every image found in a result body. A face cut into two pieces passes its
// attributes to both.
void handDownAttributes(const std::vector<Body*>& sources, const std::vector<Body*>& results,
                        const std::function<TopTools_ListOfShape(const TopoDS_Shape&)>& images)
{
  const int lists[3] = {0, 1, 3};
  for (Body* src : sources)
    for (int k : lists)
      for (Object* o : src->lists[k])
      {
        if (o->attrs.empty()) continue;
        const TopoDS_Shape& s = static_cast<Topo*>(o)->shape;
        TopTools_ListOfShape imgs = images(s);
        for (TopTools_ListIteratorOfListOfShape it(imgs); it.More(); it.Next())
          for (Body* res : results)
          {
            int idx = res->indexOf(k, it.Value());
            // indexOf counts from 1, hence the idx - 1. The comparison with o keeps a record from
            // being copied onto itself.
            if (idx > 0 && res->lists[k][idx - 1] != o) copyAttributes(o, res->lists[k][idx - 1]);
          }
      }
}

// Gives the longest side of the bounding box, about 5 for a block of 2 x 5 x 3, and 1.0 for an
// empty or zero-sized shape, so that the size is always positive.
double shapeSize(const TopoDS_Shape& shape)
{
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (box.IsVoid()) return 1.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double d = std::max(x1 - x0, std::max(y1 - y0, z1 - z0));
  return d > 0 ? d : 1.0;
}

}  // namespace kvl

using namespace kvl;

extern "C" int KV_solidBoolean(kvo src, kvo tool, int oper, kvo* model)
{
  if (model == nullptr) return KV_NODATA;
  *model = nullptr;
  int status;
  Object* s = lookup(src, status);
  if (s == nullptr) return status;
  Body* t = bodyOf(tool, status);
  if (t == nullptr) return status;
  if (s->ctx != t->ctx) return KV_MIXCNX;
  if (oper != KV_SUBTRACTION && oper != KV_INTERSECTION) return KV_RANGERR;
  if (t->mtype() != KV_SOLIDBODY) return KV_NOTBODY;
  std::vector<Body*> sources;
  if (!bodiesOf(s, sources)) return KV_NOTBODY;
  // Every source is checked before the first operation runs, so one unsuitable body refuses the
  // whole call without any result being made.
  for (Body* b : sources)
  {
    if (oper == KV_SUBTRACTION && b->mtype() != KV_SOLIDBODY) return KV_NOTBODY;
    if (b->mtype() == KV_WIREBODY) return KV_NOTBODY;
  }
  KV_GUARD_BEGIN
  std::vector<Body*> results;
  for (Body* b : sources)
  {
    std::vector<Body*> made;
    if (oper == KV_SUBTRACTION)
    {
      BRepAlgoAPI_Cut op(b->shape, t->shape);
      if (!op.IsDone() || op.HasErrors()) return KV_CONSTERR;
      made = bodiesOfResult(t->ctx, op.Shape(), true);
      // The callback reads the history held by op, so attributes must be handed down while op is
      // still in scope.
      handDownAttributes({b, t}, made, [&](const TopoDS_Shape& x) { return op.Modified(x); });
    }
    else
    {
      BRepAlgoAPI_Common op(b->shape, t->shape);
      if (!op.IsDone() || op.HasErrors()) return KV_CONSTERR;
      // A solid source gives only solids, while a sheet source also keeps shells and loose faces.
      made = bodiesOfResult(t->ctx, op.Shape(), b->mtype() == KV_SOLIDBODY);
      handDownAttributes({b, t}, made, [&](const TopoDS_Shape& x) { return op.Modified(x); });
    }
    // Body attributes come from the source body alone; the tool's own are not passed on. If one
    // source splits into several bodies, each gets them.
    for (Body* m : made) copyAttributes(b, m);
    results.insert(results.end(), made.begin(), made.end());
  }
  *model = giveToUser(makeModel(t->ctx, results));
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}
