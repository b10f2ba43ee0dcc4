// Kelvane copies: transforms, geometry, entities, bodies and models copied, or moved by a
// transform, with their attributes (a body's entities keep theirs).
#include "kvInternal.h"

#include <memory>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

using namespace kvl;

namespace
{

// Copies the shape, makes a body of the same type from it, then finds the counterpart of each
// attributed entity through the history of the tool that made the copy.
Body* copyBody(Body* src, const gp_Trsf* trsf)
{
  // Just one of the two is set. They are declared outside the branches because the loop below
  // still asks them for ModifiedShape.
  std::unique_ptr<BRepBuilderAPI_Transform> mover;
  std::unique_ptr<BRepBuilderAPI_Copy> copier;
  TopoDS_Shape copy;
  if (trsf != nullptr)
  {
    // The last argument duplicates the geometry; without it a rigid motion could be stored as a
    // location over geometry shared with the source.
    mover.reset(new BRepBuilderAPI_Transform(src->shape, *trsf, Standard_True));
    copy = mover->Shape();
  }
  else
  {
    // Geometry is duplicated as well, but a triangulation is not.
    copier.reset(new BRepBuilderAPI_Copy(src->shape, Standard_True, Standard_False));
    copy = copier->Shape();
  }
  Body* b = makeBody(src->ctx, copy, src->mtype());
  // Needed for bodies copied within a model, where KV_copyObject adds only the attributes of the
  // model itself.
  copyAttributes(src, b);
  for (int k = 0; k < 5; k++)
    for (Object* o : src->lists[k])
    {
      if (o->attrs.empty()) continue;
      const TopoDS_Shape& s = static_cast<Topo*>(o)->shape;
      TopoDS_Shape moved = mover ? mover->ModifiedShape(s) : copier->ModifiedShape(s);
      int idx = b->indexOf(k, moved);
      // An entity whose counterpart is not listed in the new body is passed over without an error.
      if (idx > 0) copyAttributes(o, b->lists[k][idx - 1]);
    }
  return b;
}

// The copy constructor takes over every field, so attributes, holds and the user flag of the
// source must be reset before the new record is adopted. KV_copyObject puts the attributes back
// afterwards.
Object* copyTransform(const Transform* src)
{
  Transform* t = new Transform(*src);
  t->attrs.clear();
  t->holds = 0;
  t->userHeld = false;
  adopt(src->ctx, t, KV_TRANSFORM, 0);
  return t;
}

// KV_NOTXFORM for a parameter-space curve with a transform.
int copyGeometry(const Geometry* g, const gp_Trsf* trsf, Object*& out)
{
  Context* ctx = g->ctx;
  // Transformed and Copy both return a new object, leaving the source geometry as it was. They
  // return the general geometry type, hence the downcasts.
  if (!g->curve.IsNull())
    out = makeCurveObject(ctx, Handle(Geom_Curve)::DownCast(trsf ? g->curve->Transformed(*trsf) : g->curve->Copy()));
  else if (!g->surface.IsNull())
    out = makeSurfaceObject(ctx, Handle(Geom_Surface)::DownCast(trsf ? g->surface->Transformed(*trsf)
                                                                      : g->surface->Copy()));
  else
  {
    if (trsf != nullptr) return KV_NOTXFORM;
    out = makePCurveObject(ctx, Handle(Geom2d_Curve)::DownCast(g->pcurve->Copy()));
  }
  return KV_SUCCESS;
}

// Copies a single entity with all below it. Only the entity's own attributes follow, through
// KV_copyObject; those of its children are not looked up as copyBody does.
Object* copyEntity(const Topo* src, const gp_Trsf* trsf)
{
  const TopoDS_Shape& s = src->shape;
  TopoDS_Shape moved;
  if (trsf != nullptr)
    moved = BRepBuilderAPI_Transform(s, *trsf, Standard_True).Shape();
  else
    moved = BRepBuilderAPI_Copy(s, Standard_True, Standard_False).Shape();
  Topo* t = entityFor(src->ctx, moved);
  build(t);
  return t;
}

Object* copyModel(const Model* src, const gp_Trsf* trsf)
{
  std::vector<Body*> bodies;
  for (kvo b : src->bodies) bodies.push_back(copyBody(static_cast<Body*>(b->blind), trsf));
  return makeModel(src->ctx, bodies);
}

}  // namespace

// The output is nulled first, so a failing call leaves no stale handle. A null transform asks for
// a plain copy; any other handle must be a transform.
extern "C" int KV_copyObject(kvo object, kvo transform, kvo* copy)
{
  if (copy == nullptr) return KV_NODATA;
  *copy = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  const gp_Trsf* trsf = nullptr;
  if (transform != nullptr)
  {
    Object* t = lookup(transform, status);
    if (t == nullptr) return status;
    if (t->oclass() != KV_TRANSFORM) return KV_NOTXFORM;
    trsf = &static_cast<Transform*>(t)->trsf;
  }
  KV_GUARD_BEGIN
  Object* made = nullptr;
  switch (obj->oclass())
  {
  case KV_TRANSFORM:
    made = copyTransform(static_cast<Transform*>(obj));
    break;
  case KV_PCURVE:
  case KV_CURVE:
  case KV_SURFACE:
    if ((status = copyGeometry(static_cast<Geometry*>(obj), trsf, made)) != KV_SUCCESS) return status;
    break;
  case KV_NODE:
  case KV_EDGE:
  case KV_LOOP:
  case KV_FACE:
  case KV_SHELL:
    made = copyEntity(static_cast<Topo*>(obj), trsf);
    break;
  case KV_BODY:
    made = copyBody(static_cast<Body*>(obj), trsf);
    break;
  case KV_MODEL:
    made = copyModel(static_cast<Model*>(obj), trsf);
    break;
  default:
    return KV_NOTTOPO;
  }
  // The helpers for geometry, transforms, entities and models leave the object's own attributes to
  // this line.
  copyAttributes(obj, made);
  *copy = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}
