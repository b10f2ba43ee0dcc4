// Object model behind the Kelvane C interface: the C++ records that kvo handles lead
// to, reference counting, handle validation and the shared helpers of the layer's units.
#ifndef KELVANE_KVINTERNAL_H
#define KELVANE_KVINTERNAL_H

#include "kelvane.h"

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf.hxx>

namespace kvl
{

struct Context;

struct Attribute
{
  std::string name;
  int type = 0;
  int len = 0;
  std::vector<int> ints;
  std::vector<double> reals;
  std::string str;
  const char* ptr = nullptr;  // pointer attributes keep the caller's address
};

// Base of every record.  holds counts the holders: the caller (userHeld) and every
// object that refers to this one.
struct Object
{
  kvObject* hdr = nullptr;
  Context* ctx = nullptr;
  int holds = 0;
  bool userHeld = false;
  std::vector<Attribute> attrs;

  virtual ~Object() = default;
  // Lets go of every object this one holds (called once, when it ends).
  virtual void dropRefs() {}

  short oclass() const { return hdr->oclass; }
  short mtype() const { return hdr->mtype; }
  kvo handle() const { return hdr; }
};

struct Transform : Object
{
  gp_Trsf trsf;
  double matrix[12] = {0};
};

struct Geometry : Object
{
  Handle(Geom_Curve) curve;
  Handle(Geom2d_Curve) pcurve;
  Handle(Geom_Surface) surface;
  Object* ref = nullptr;  // held: the reference geometry (trimmed, offset, ...)
  bool refBuilt = false;
  // The point projector of a surface, made on the first inverse evaluation and kept: its
  // sampling grid and boundary curves are the surface's own, the same for every point.
  Handle(ShapeAnalysis_Surface) projector;

  void dropRefs() override;
};

// Nodes, edges, loops, faces and shells.  shape is the entity as the layer sees it:
// edges forward, faces and shells with their orientation, loops as they lie in the
// forward face they bound.
struct Topo : Object
{
  TopoDS_Shape shape;
  TopoDS_Face face;           // loops: the forward face the loop bounds, when known
  Object* geom = nullptr;     // held: curve of an edge, surface of a face or loop
  bool built = false;         // children, senses and geometry are filled
  std::vector<kvo> children;  // held
  std::vector<int> senses;
  double limits[4] = {0, 0, 0, 0};
  Object* owner = nullptr;    // not held: the body the entity was first found in

  void dropRefs() override;
};

// Index of a class's list in a body (nodes, edges, loops, faces, shells).
int bodyListIndex(int oclass);
TopAbs_ShapeEnum shapeTypeOf(int oclass);

// A body owns its entities: a body made over shapes that entities of another body stand
// for is made over a copy of them (copies maps each given sub-shape to its copy), so that
// no entity record serves two bodies.
struct Body : Topo
{
  TopTools_IndexedMapOfShape maps[5];
  std::vector<Object*> lists[5];  // held, in map order
  NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher> copies;

  // 1-based index in list k of the body's entity for a shape: one of its own, or one of
  // the shapes it was made over (0 when it has none).
  int indexOf(int k, const TopoDS_Shape& s) const;
  void dropRefs() override;
};

struct Model : Object
{
  std::vector<kvo> bodies;  // held

  void dropRefs() override;
};

// A tessellation record (class KV_TESSELLATION) derives from Object, sets the header's
// tess to its data and source to its body, and holds that body.

struct Context : Object
{
  int outLevel = 1;
  std::string failure;  // why the last tessellation of the context was refused (KV_lastFailure)
  bool closing = false;
  std::unordered_set<Object*> live;    // every object of the context but itself
  std::vector<kvObject*> tombstones;   // headers of ended objects, freed at close
  NCollection_DataMap<TopoDS_Shape, Object*, TopTools_ShapeMapHasher> plainCache;
  NCollection_DataMap<TopoDS_Shape, Object*, TopTools_OrientedShapeMapHasher> orientedCache;
};

// ---- handles and holders ----------------------------------------------------------

// The record of a handle, or null with status set: KV_NULLOBJ, KV_NOTOBJ, KV_EMPTYOBJ.
Object* lookup(kvo handle, int& status);
// The context of a handle that is a context or an object in one.
Context* contextOf(kvo handle, int& status);
// Registers a new record (class and type set in its header) in the context; it starts
// with no holder.
void adopt(Context* ctx, Object* obj, int oclass, int mtype);
void hold(Object* obj);
void release(Object* obj);
// Gives the new object to the caller: one hold, flagged as the caller's.
kvo giveToUser(Object* obj);
// The body record of a handle, or null with status set (KV_NOTBODY for other objects).
Body* bodyOf(kvo handle, int& status);
// The bodies of a model, in model order, or a body itself; false for other objects.
bool bodiesOf(Object* obj, std::vector<Body*>& bodies);

// ---- topology ----------------------------------------------------------------------

// The entity record of a shape of the context, made when it does not exist yet.
Topo* entityFor(Context* ctx, const TopoDS_Shape& shape);
// Fills children, senses, limits and geometry of an entity on first use.
void build(Topo* topo);
// Holds a child of an entity and lists it (a null child is listed as null).
void holdChild(Topo* parent, Object* child);
// A body of the given type over a root shape (solid, shell or compound of shells,
// face, wire), with every entity listed.  Entities that belong to no body yet (made by the
// caller) become the body's; where any entity of the shape belongs to another body, the
// body is made over a copy of the shape, its entities new records that take the
// attributes of the entities they copy.
Body* makeBody(Context* ctx, const TopoDS_Shape& root, int btype);
Model* makeModel(Context* ctx, const std::vector<Body*>& bodies);
// Body type a shape gives when it stands alone (solid 9, shell 8, face 7, wire 6).
int bodyTypeOf(const TopoDS_Shape& shape);

Geometry* makeCurveObject(Context* ctx, const Handle(Geom_Curve)& c);
Geometry* makePCurveObject(Context* ctx, const Handle(Geom2d_Curve)& c);
Geometry* makeSurfaceObject(Context* ctx, const Handle(Geom_Surface)& s);

// Type codes of geometry (KV_LINE ..., KV_PLANE ...).
int curveType(const Handle(Geom_Curve)& c);
int pcurveType(const Handle(Geom2d_Curve)& c);
int surfaceType(const Handle(Geom_Surface)& s);
// A parameter is bounded below 1e100 in size (OpenCASCADE's infinite ranges run to
// 2e100); so is the range of a curve or surface with bounded limits (not of an infinite
// line or plane).
inline bool bounded(double x) { return std::fabs(x) < 1.e100; }
// Every one of n reals is a number: inputs with NaN or infinite values are refused
// (KV_RANGERR) by every call that takes coordinates, parameters or sizes.
inline bool allFinite(const double* v, size_t n)
{
  for (size_t i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}
bool boundedRange(const Handle(Geom_Curve)& c);
bool boundedRange(const Handle(Geom_Surface)& s);
// Trimmed curves and surfaces give their basis (edges and faces carry the trimming).
Handle(Geom_Curve) untrimmed(const Handle(Geom_Curve)& c);
Handle(Geom2d_Curve) untrimmed(const Handle(Geom2d_Curve)& c);
Handle(Geom_Surface) untrimmed(const Handle(Geom_Surface)& s);

// Forward face of a face entity.
TopoDS_Face forwardFace(const Topo* face);
// The loops of a face, the outer one first.
std::vector<TopoDS_Wire> faceWires(const TopoDS_Face& face);
// The edge uses of a loop in their order along it (about the face it bounds, when not
// null), or in the loop's stored order where that walk misses some of them.
std::vector<TopoDS_Edge> loopEdges(const TopoDS_Wire& wire, const TopoDS_Face& face);

// The attribute of the name on a record, or null.
const Attribute* findAttribute(const Object* obj, const char* name);
// Adds an attribute to a record, or replaces the one of the same name.
void setAttribute(Object* obj, Attribute attr);
// Copies attributes of one record onto another (add or replace).
void copyAttributes(const Object* from, Object* to);

// Output of the layer's messages (level 1 and up).
void report(const Context* ctx, const char* fmt, ...);

}  // namespace kvl

// Wraps the body of a C entry point: every exception becomes a status.
#define KV_GUARD_BEGIN try {
#define KV_GUARD_END(failStatus)                  \
  }                                               \
  catch (const std::bad_alloc&) { return KV_MALLOC; } \
  catch (...) { return (failStatus); }

#endif
