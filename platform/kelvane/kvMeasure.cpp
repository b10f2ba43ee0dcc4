// Kelvane measurement: lengths, areas, mass properties, bounding boxes, tolerances and
// sameness of entities.
#include "kvEvalInternal.h"

#include <algorithm>
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

using namespace kvl;

namespace
{
// Relative precision of the area and volume integrals. The fixed rule of the integrals
// without one takes its points over a face's whole parameter range, too few for
// B-spline faces of many spans (a blade skin's volume came out 1 to 2 % off); with a
// precision each face's integral is refined until its error estimate meets it.
const double integralPrecision = 1e-9;

// The most periods of a periodic direction that a face's parameter box may span for the
// tight box of its shape: the library's classification of the points it samples on a face
// steps through the periods of that box one at a time, which on a torus whose seam p-curve
// lay at u = 1e12 took minutes (a box of a million periods costs milliseconds).
const double maxBoxedPeriods = 1e6;

// Whether some face of the shape has a parameter box wider than maxBoxedPeriods periods in
// a periodic direction of its surface.
bool spansTooManyPeriods(const TopoDS_Shape& shape)
{
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
  {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    // A face may carry no surface, and then there is no period to measure against.
    if (surface.IsNull()) continue;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    // The test for periodicity must come first, because asking a non-periodic surface for its
    // period raises an exception. For a cylinder with period 2 pi the limit is a width of about
    // 6.28e6.
    if (surface->IsUPeriodic() && u1 - u0 > maxBoxedPeriods * surface->UPeriod()) return true;
    if (surface->IsVPeriodic() && v1 - v0 > maxBoxedPeriods * surface->VPeriod()) return true;
  }
  return false;
}

// Adds the tight box of the shape, or the box of its geometry's bounds where a face spans
// too many periods for the tight one (spansTooManyPeriods): it holds the shape as well,
// with some room to spare.
void addShapeBox(const TopoDS_Shape& shape, Bnd_Box& box)
{
  // Neither way uses a triangulation, so the box does not depend on whether the shape has been
  // meshed. The tight one also leaves out the tolerances of the shape.
  if (spansTooManyPeriods(shape))
    BRepBndLib::Add(shape, box, Standard_False);
  else
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
}
} // namespace

// Gives the length of an edge, curve or p-curve between two parameters. They are put in rising
// order first, so swapping t0 and t1 gives the same length.
extern "C" int KV_arcLength(kvo object, double t0, double t1, double* length)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (length == nullptr) return KV_NODATA;
  if (!std::isfinite(t0) || !std::isfinite(t1)) return KV_RANGERR;
  KV_GUARD_BEGIN
  double a = std::min(t0, t1), b = std::max(t0, t1);
  switch (obj->oclass())
  {
  case KV_EDGE:
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
    // build must have run before geom is read. An edge without a curve is shrunk to a point, and
    // its length is zero for any parameters.
    if (e->geom == nullptr)
    {
      *length = 0.0;
      return KV_SUCCESS;
    }
    GeomAdaptor_Curve ad(edgeCurve(e));
    *length = GCPnts_AbscissaPoint::Length(ad, a, b);
    return KV_SUCCESS;
  }
  case KV_CURVE:
  {
    GeomAdaptor_Curve ad(static_cast<Geometry*>(obj)->curve);
    *length = GCPnts_AbscissaPoint::Length(ad, a, b);
    return KV_SUCCESS;
  }
  case KV_PCURVE:
  {
    // This length is measured in the parameter plane of a surface, in units of u and v, not in
    // space.
    Geom2dAdaptor_Curve ad(static_cast<Geometry*>(obj)->pcurve);
    *length = GCPnts_AbscissaPoint::Length(ad, a, b);
    return KV_SUCCESS;
  }
  default:
    return KV_NOTGEOM;
  }
  KV_GUARD_END(KV_GEOMERR)
}

// Each accepted class is first turned into a face, which is then integrated in one place. The
// limits matter for a surface alone and are ignored for faces and loops.
extern "C" int KV_getArea(kvo object, const double* limits, double* area)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (area == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  TopoDS_Shape face;
  switch (obj->oclass())
  {
  case KV_FACE:
    face = static_cast<Topo*>(obj)->shape;
    break;
  case KV_SURFACE:
  {
    if (limits == nullptr) return KV_NODATA;
    if (!allFinite(limits, 4)) return KV_RANGERR;
    // The limits are u from, u to, v from, v to: 0, 2, 0, 3 on a plane gives a face of area 6. The
    // last argument is the tolerance for recognising sides that shrink to a point.
    BRepBuilderAPI_MakeFace mk(static_cast<Geometry*>(obj)->surface, limits[0], limits[1], limits[2], limits[3],
                               Precision::Confusion());
    if (!mk.IsDone()) return KV_CONSTERR;
    face = mk.Face();
    break;
  }
  case KV_LOOP:
  {
    // The second argument accepts planar wires only. A loop that does not lie in a plane ends in
    // KV_GEOMERR.
    BRepBuilderAPI_MakeFace mk(TopoDS::Wire(static_cast<Topo*>(obj)->shape), Standard_True);
    if (!mk.IsDone()) return KV_GEOMERR;
    face = mk.Face();
    break;
  }
  default:
    return KV_NOTGEOM;
  }
  // The size of the integral is returned, so its sign never reaches the caller.
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props, integralPrecision);
  *area = std::fabs(props.Mass());
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// Fills 14 values: volume at 0, area or length at 1, centre of mass at 2 to 4 and the inertia
// matrix at 5 to 13. What does not apply to the class stays zero.
extern "C" int KV_getMassProperties(kvo object, double* props)
{
  KV_GUARD_BEGIN
  int status;
  Topo* t = topoOf(object, status);
  if (t == nullptr) return status;
  if (props == nullptr) return KV_NODATA;
  for (int i = 0; i < 14; i++) props[i] = 0.0;
  const TopoDS_Shape& s = t->shape;
  if (t->oclass() == KV_NODE)
  {
    // A node has no extent, so its position is given as the centre and the rest stays zero.
    for (int i = 0; i < 3; i++) props[2 + i] = t->limits[i];
    return KV_SUCCESS;
  }
  GProp_GProps g;
  // Edges, loops and wire bodies are measured by length. Everything else that gets here has faces
  // and is measured by area.
  bool linear = t->oclass() == KV_EDGE || t->oclass() == KV_LOOP ||
                (t->oclass() == KV_BODY && t->mtype() == KV_WIREBODY);
  if (linear)
  {
    BRepGProp::LinearProperties(s, g);
    props[1] = g.Mass();
  }
  else
  {
    GProp_GProps surf;
    BRepGProp::SurfaceProperties(s, surf, integralPrecision);
    props[1] = surf.Mass();
    // The centre and inertia below come from g: the area's for faces, shells and sheets, and the
    // volume's for a solid, which replaces it a few lines on. The area of a solid remains at 1.
    g = surf;
    if (t->oclass() == KV_BODY && t->mtype() == KV_SOLIDBODY)
    {
      GProp_GProps vol;
      BRepGProp::VolumeProperties(s, vol, integralPrecision);
      props[0] = vol.Mass();
      g = vol;
    }
  }
  // With no mass there is no centre to compute, and the zeros stay. Testing the size lets through
  // the negative volume of a solid whose faces point inwards.
  if (std::fabs(g.Mass()) > 0)
  {
    put(props + 2, g.CentreOfMass().XYZ());
    // The library gives this matrix about the centre of mass, with axes parallel to the global
    // ones.
    gp_Mat m = g.MatrixOfInertia();
    // gp_Mat counts from 1 while props counts from 0, row by row: m(2, 3) goes to 5 + 3 + 2 = 10.
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) props[5 + 3 * i + j] = m(i + 1, j + 1);
  }
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// Writes the lowest corner to 0 to 2 and the highest to 3 to 5. Nodes are answered directly; the
// other classes fill one Bnd_Box that is read at the end.
extern "C" int KV_getBoundingBox(kvo object, double* bbox)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (bbox == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  Bnd_Box box;
  switch (obj->oclass())
  {
  case KV_NODE:
  {
    Topo* n = static_cast<Topo*>(obj);
    build(n);
    // Both corners are the point itself, without its tolerance: a node at 1, 2, 3 gives 1, 2, 3,
    // 1, 2, 3.
    for (int i = 0; i < 3; i++) bbox[i] = bbox[i + 3] = n->limits[i];
    return KV_SUCCESS;
  }
  case KV_EDGE:
  case KV_LOOP:
  case KV_FACE:
  case KV_SHELL:
  case KV_BODY:
    addShapeBox(static_cast<Topo*>(obj)->shape, box);
    break;
  case KV_MODEL:
    // The same box takes in one body after another and so ends up around the whole model.
    for (kvo b : static_cast<Model*>(obj)->bodies)
      addShapeBox(static_cast<Topo*>(b->blind)->shape, box);
    break;
  case KV_CURVE:
  {
    const Handle(Geom_Curve)& c = static_cast<Geometry*>(obj)->curve;
    // An infinite line has no box, so it is refused before the library is asked for one. Surfaces
    // get the same test below.
    if (!boundedRange(c)) return KV_RANGERR;
    BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(c), 0.0, box);
    break;
  }
  case KV_SURFACE:
  {
    const Handle(Geom_Surface)& s = static_cast<Geometry*>(obj)->surface;
    if (!boundedRange(s)) return KV_RANGERR;
    BndLib_AddSurface::AddOptimal(GeomAdaptor_Surface(s), 0.0, box);
    break;
  }
  default:
    return KV_NOTGEOM;
  }
  // A model without bodies leaves the box void. The test must precede Get, which raises an
  // exception on a void box.
  if (box.IsVoid()) return KV_NODATA;
  box.Get(bbox[0], bbox[1], bbox[2], bbox[3], bbox[4], bbox[5]);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

namespace
{

// Takes the largest tolerance over the vertices, edges and faces within a shape. A shape with none
// of them gives 0, and shared ones met more than once do not change a maximum.
double maxTolerance(const TopoDS_Shape& s)
{
  double tol = 0;
  for (TopExp_Explorer ex(s, TopAbs_VERTEX); ex.More(); ex.Next())
    tol = std::max(tol, BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
  for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next())
    tol = std::max(tol, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next())
    tol = std::max(tol, BRep_Tool::Tolerance(TopoDS::Face(ex.Current())));
  return tol;
}

// Tolerance of a node, an edge or a face; the largest of those within other shapes.
double tolOf(const TopoDS_Shape& s)
{
  switch (s.ShapeType())
  {
  case TopAbs_VERTEX: return BRep_Tool::Tolerance(TopoDS::Vertex(s));
  case TopAbs_EDGE: return BRep_Tool::Tolerance(TopoDS::Edge(s));
  case TopAbs_FACE: return BRep_Tool::Tolerance(TopoDS::Face(s));
  default: return maxTolerance(s);
  }
}

}  // namespace

extern "C" int KV_getTolerance(kvo object, double* tol)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (tol == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  if (obj->oclass() == KV_MODEL)
  {
    *tol = 0;
    // A model is no Topo and has no shape of its own, so its bodies are searched instead. Without
    // bodies the result is 0.
    for (kvo b : static_cast<Model*>(obj)->bodies) *tol = std::max(*tol, maxTolerance(static_cast<Topo*>(b->blind)->shape));
    return KV_SUCCESS;
  }
  // The cast succeeds for nodes up to bodies, as Body derives from Topo, and fails for geometry,
  // transforms and contexts.
  Topo* t = dynamic_cast<Topo*>(obj);
  if (t == nullptr) return KV_NOTTOPO;
  *tol = tolOf(t->shape);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// ---- sameness -----------------------------------------------------------------------

namespace
{

// The least distance that counts as different. Entities with larger tolerances of their own use
// those instead (sameTopo); bare curves use this value as it is.
const double sameTolerance = 1.e-6;

bool sameNode(Topo* a, Topo* b, double tol)
{
  // build fills limits, which for a node holds its coordinates.
  build(a);
  build(b);
  return gp_Pnt(a->limits[0], a->limits[1], a->limits[2]).Distance(gp_Pnt(b->limits[0], b->limits[1], b->limits[2])) <= tol;
}

// The caller must have built the entity and know that child i exists and is not null.
Topo* childTopo(Topo* t, size_t i) { return static_cast<Topo*>(t->children[i]->blind); }

// Every sample of a's curve over its range lies on b's curve within b's range.
bool curveOnCurve(const Handle(Geom_Curve)& a, double a0, double a1, const Handle(Geom_Curve)& b, double b0,
                  double b1, double tol)
{
  // The five samples lie at sixths of the range, without its ends: a range of 0 to 6 is tested at
  // 1, 2, 3, 4 and 5. For edges the ends are compared as nodes beforehand.
  for (int k = 1; k <= 5; k++)
  {
    gp_Pnt p = a->Value(a0 + (a1 - a0) * k / 6.0);
    double t = closestOnCurve(b, b0, b1, p);
    if (p.Distance(b->Value(t)) > tol) return false;
  }
  return true;
}

// Each curve over its range lies on the other within its range.
bool sameCurve(const Handle(Geom_Curve)& a, double a0, double a1, const Handle(Geom_Curve)& b, double b0,
               double b1, double tol)
{
  // One direction is not enough. On one line, a range of 0 to 1 lies within 0 to 3, but the longer
  // one's sample at 1.5 is 0.5 away from the shorter.
  return curveOnCurve(a, a0, a1, b, b0, b1, tol) && curveOnCurve(b, b0, b1, a, a0, a1, tol);
}

// Compares type, number of nodes and node positions before the curves, so that edges which plainly
// differ are told apart without projecting points.
bool sameEdge(Topo* a, Topo* b, double tol)
{
  build(a);
  build(b);
  if (a->mtype() != b->mtype()) return false;
  if (a->children.size() != b->children.size()) return false;
  // A closed edge lists a single node, while the other branch reads two.
  if (a->children.size() == 1)
  {
    if (!sameNode(childTopo(a, 0), childTopo(b, 0), tol)) return false;
  }
  else
  {
    // The nodes may match in either order, since two edges can cover the same curve in opposite
    // directions and still be the same.
    bool straight = sameNode(childTopo(a, 0), childTopo(b, 0), tol) && sameNode(childTopo(a, 1), childTopo(b, 1), tol);
    bool crossed = sameNode(childTopo(a, 0), childTopo(b, 1), tol) && sameNode(childTopo(a, 1), childTopo(b, 0), tol);
    if (!straight && !crossed) return false;
  }
  // Edges without a curve are the same when both lack one, their nodes having matched already.
  if (a->geom == nullptr || b->geom == nullptr) return a->geom == b->geom;
  return sameCurve(edgeCurve(a), a->limits[0], a->limits[1], edgeCurve(b), b->limits[0], b->limits[1], tol);
}

// Samples of a's face lie on b's face.
bool faceOnFace(Topo* a, Topo* b, double tol)
{
  // Both faces must have been built, as their limits and surfaces are read here.
  TopoDS_Face fa = forwardFace(a);
  int found = 0;
  for (int i = 1; i <= 3; i++)
    for (int j = 1; j <= 3; j++)
    {
      // The nine samples lie at quarters of the parameter box, off its border: u from 0 to 4 is
      // tested at 1, 2 and 3. Points in holes or outside the bounds are skipped.
      double u = a->limits[0] + (a->limits[1] - a->limits[0]) * i / 4.0;
      double v = a->limits[2] + (a->limits[3] - a->limits[2]) * j / 4.0;
      if (!insideFace(fa, u, v)) continue;
      gp_Pnt p = faceSurface(a)->Value(u, v);
      double ub, vb;
      if (!closestOnFace(b, p, ub, vb)) return false;
      if (p.Distance(faceSurface(b)->Value(ub, vb)) > tol) return false;
      found++;
    }
  // If no sample fell inside the face, nothing was compared, and the faces are not called the
  // same.
  return found > 0;
}

bool sameFace(Topo* a, Topo* b, double tol)
{
  build(a);
  build(b);
  if (a->geom == nullptr || b->geom == nullptr) return false;
  GProp_GProps pa, pb;
  BRepGProp::SurfaceProperties(a->shape, pa);
  BRepGProp::SurfaceProperties(b->shape, pb);
  double areaA = std::fabs(pa.Mass()), areaB = std::fabs(pb.Mass());
  // The areas are a quick test before the samples. With areas 100 and 100.002 the difference of
  // 0.002 exceeds the allowed 0.001 or so, and the faces differ. The squared tolerance keeps some
  // room when the areas are close to zero.
  if (std::fabs(areaA - areaB) > 1.e-5 * std::max(areaA, areaB) + tol * tol) return false;
  return faceOnFace(a, b, tol) && faceOnFace(b, a, tol);
}

// Declared ahead because sameChildren and sameTopo call each other: a shell compares its faces, a
// loop its edges.
bool sameTopo(Topo* a, Topo* b);

bool sameChildren(Topo* a, Topo* b, int oclass)
{
  build(a);
  build(b);
  std::vector<Topo*> ka, kb;
  for (kvo k : a->children)
    if (k && static_cast<Object*>(k->blind)->oclass() == oclass) ka.push_back(static_cast<Topo*>(k->blind));
  for (kvo k : b->children)
    if (k && static_cast<Object*>(k->blind)->oclass() == oclass) kb.push_back(static_cast<Topo*>(k->blind));
  // Two entities without children of the class are not called the same, as there is nothing to
  // show that they are.
  if (ka.size() != kb.size() || ka.empty()) return false;
  // Position in the list plays no part, so loops that start at different edges can still match.
  for (Topo* x : ka)
  {
    bool matched = false;
    for (Topo* y : kb)
      if (sameTopo(x, y))
      {
        matched = true;
        break;
      }
    if (!matched) return false;
  }
  return true;
}

bool sameTopo(Topo* a, Topo* b)
{
  // The same underlying shape at the same location settles it at once, whatever the orientation.
  // For bodies this is the only way to be the same, as the switch below has no case for them.
  if (a == b || a->shape.IsSame(b->shape)) return true;
  // The loosest of the three applies: tolerances of 1e-7 and 1e-4 compare at 1e-4, two of 1e-7 at
  // 1e-6.
  double tol = std::max({tolOf(a->shape), tolOf(b->shape), sameTolerance});
  switch (a->oclass())
  {
  case KV_NODE: return sameNode(a, b, tol);
  case KV_EDGE: return sameEdge(a, b, tol);
  case KV_LOOP: return sameChildren(a, b, KV_EDGE);
  case KV_FACE: return sameFace(a, b, tol);
  case KV_SHELL: return sameChildren(a, b, KV_FACE);
  default: return false;
  }
}

}  // namespace

// Returns KV_SUCCESS for the same, 1 for different, or the status of lookup for a handle without a
// record. Objects of different classes are different, and the comparisons below rely on the
// classes being equal.
extern "C" int KV_isSame(kvo obj1, kvo obj2)
{
  int status;
  Object* a = lookup(obj1, status);
  if (a == nullptr) return status;
  Object* b = lookup(obj2, status);
  if (b == nullptr) return status;
  if (a == b) return KV_SUCCESS;
  if (a->oclass() != b->oclass()) return 1;
  // A comparison that throws counts as different, so the guard macros, which would return an error
  // status, are not used here.
  try
  {
    Topo* ta = dynamic_cast<Topo*>(a);
    Topo* tb = dynamic_cast<Topo*>(b);
    if (ta != nullptr && tb != nullptr) return sameTopo(ta, tb) ? KV_SUCCESS : 1;
    Geometry* ga = dynamic_cast<Geometry*>(a);
    Geometry* gb = dynamic_cast<Geometry*>(b);
    if (ga != nullptr && gb != nullptr && !ga->curve.IsNull())
    {
      const Handle(Geom_Curve)& ca = ga->curve;
      const Handle(Geom_Curve)& cb = gb->curve;
      // The samples are spread over the whole range, which has no meaning on an infinite line.
      // Such curves are the same only when they are one record.
      if (!boundedRange(ca) || !boundedRange(cb)) return 1;
      bool same = sameCurve(ca, ca->FirstParameter(), ca->LastParameter(), cb, cb->FirstParameter(),
                            cb->LastParameter(), sameTolerance);
      return same ? KV_SUCCESS : 1;
    }
    // Surfaces, p-curves and the remaining classes are not compared by shape: two records of them
    // are different.
    return 1;
  }
  catch (...)
  {
    return 1;
  }
}
