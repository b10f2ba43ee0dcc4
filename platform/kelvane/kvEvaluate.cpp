// Kelvane evaluation: points and derivatives, inverse evaluation, curvature, point-in-face
// tests and edge parameters on faces.
#include "kvEvalInternal.h"

#include <algorithm>
#include <cmath>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dLProp_CLProps2d.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <GeomLProp_SLProps.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

namespace kvl
{

namespace
{

// Moves a periodic parameter into [a, b] when a shift by whole periods can.
double intoRange(double x, double a, double b, bool periodic, double period)
{
  // A parameter that is not periodic passes through; the callers send a period of 0 for it.
  if (!periodic || period <= 0) return x;
  // Each shift is made only if it does not overshoot the other end, so the loops stop. With a
  // period of 2*pi and the range [0, 2*pi], -0.5 becomes about 5.78; with the range [0, 1], 3
  // stays 3, since no whole period brings it inside.
  const double eps = 1.e-9 * period;
  while (x < a - eps && x + period <= b + eps) x += period;
  while (x > b + eps && x - period >= a - eps) x -= period;
  return x;
}

// The kept projector of a surface record.
ShapeAnalysis_Surface& projectorOf(Geometry* g)
{
  // Built on first use and kept in the record, so that repeated queries share it. It is tied to
  // the surface present at that moment; code that replaces g->surface must also clear the
  // projector.
  if (g->projector.IsNull()) g->projector = new ShapeAnalysis_Surface(g->surface);
  return *g->projector;
}

}  // namespace

// Parameter of the closest point of a curve within [t0, t1].
double closestOnCurve(const Handle(Geom_Curve)& c, double t0, double t1, const gp_Pnt& p)
{
  double best = t0, bestDist = RealLast();
  // The ends are tried on their own because the projection finds only points where the curve is
  // perpendicular to the line to p. For a segment over [0, 10] and a point opposite -3 there is no
  // such point, and the end at 0 wins. An unbounded end has no point to measure.
  if (bounded(t0))
  {
    bestDist = p.Distance(c->Value(t0));
  }
  if (bounded(t1) && p.Distance(c->Value(t1)) < bestDist)
  {
    best = t1;
    bestDist = p.Distance(c->Value(t1));
  }
  GeomAPI_ProjectPointOnCurve proj;
  if (bounded(t0) && bounded(t1))
    proj.Init(p, c, t0, t1);
  else
    proj.Init(p, c);
  // Among all projections the nearest is taken, and only if strictly nearer than the ends, so a
  // tie keeps the end parameter.
  for (int i = 1; i <= proj.NbPoints(); i++)
    if (proj.Distance(i) < bestDist)
    {
      bestDist = proj.Distance(i);
      best = proj.Parameter(i);
    }
  return best;
}

bool insideFace(const TopoDS_Face& f, double u, double v)
{
  BRepClass_FaceClassifier clf(f, gp_Pnt2d(u, v), 1.e-9);
  // The boundary counts as inside, so closestOnFace accepts a foot lying on an edge without
  // starting its distance search.
  return clf.State() == TopAbs_IN || clf.State() == TopAbs_ON;
}

// (u, v) of the point of a trimmed face closest to p.
bool closestOnFace(Topo* face, const gp_Pnt& p, double& u, double& v)
{
  TopoDS_Face f = forwardFace(face);
  const Handle(Geom_Surface)& s = faceSurface(face);
  // First the cheap way: project onto the whole surface, ignoring the trimming.
  gp_Pnt2d uv = projectorOf(static_cast<Geometry*>(face->geom)).ValueOfUV(p, 1.e-10);
  // The projector may answer a whole period away from the range the face uses, and the inside test
  // would then miss. The limits hold the u range and then the v range. The period is asked for
  // only on periodic surfaces because OpenCASCADE raises an exception on others.
  u = intoRange(uv.X(), face->limits[0], face->limits[1], s->IsUPeriodic(), s->IsUPeriodic() ? s->UPeriod() : 0);
  v = intoRange(uv.Y(), face->limits[2], face->limits[3], s->IsVPeriodic(), s->IsVPeriodic() ? s->VPeriod() : 0);
  // The face is part of its surface, so the surface point closest to p is also the closest of the
  // face whenever it lies inside.
  if (insideFace(f, u, v)) return true;
  // Otherwise the trimming matters, and the distance from a vertex at p to the face itself is
  // computed. All its solutions are at the same least distance, so the first will do.
  BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), f);
  if (!dist.IsDone() || dist.NbSolution() < 1) return false;
  TopoDS_Shape support = dist.SupportOnShape2(1);
  switch (dist.SupportTypeShape2(1))
  {
  case BRepExtrema_IsInFace:
    dist.ParOnFaceS2(1, u, v);
    return true;
  case BRepExtrema_IsOnEdge:
  {
    double t, first, last;
    dist.ParOnEdgeS2(1, t);
    // The solution gives only a parameter along the edge; the edge's parameter-space curve on this
    // face turns it into (u, v).
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(TopoDS::Edge(support), f, first, last);
    if (pc.IsNull()) return false;
    gp_Pnt2d q = pc->Value(t);
    u = q.X();
    v = q.Y();
    return true;
  }
  case BRepExtrema_IsVertex:
  {
    gp_Pnt2d q = BRep_Tool::Parameters(TopoDS::Vertex(support), f);
    u = q.X();
    v = q.Y();
    return true;
  }
  }
  return false;
}

// On a bad handle status stays as lookup set it. The record is built before it is returned, so
// callers may read its geometry, limits and children directly.
Topo* topoOf(kvo h, int& status)
{
  Object* o = lookup(h, status);
  if (o == nullptr) return nullptr;
  Topo* t = dynamic_cast<Topo*>(o);
  if (t == nullptr)
  {
    status = KV_NOTTOPO;
    return nullptr;
  }
  build(t);
  return t;
}

}  // namespace kvl

using namespace kvl;

namespace
{

// Fills nine numbers: the point, then the first and the second derivative.
void evalCurve(const Handle(Geom_Curve)& c, double t, double* r)
{
  gp_Pnt p;
  gp_Vec d1, d2;
  c->D2(t, p, d1, d2);
  put(r, p.XYZ());
  put(r + 3, d1.XYZ());
  put(r + 6, d2.XYZ());
}

// Fills 18 numbers: point, du, dv, duu, duv, dvv. D2 delivers dvv before duv, so the order of the
// last two differs between the call and the result.
void evalSurface(const Handle(Geom_Surface)& s, double u, double v, double* r)
{
  gp_Pnt p;
  gp_Vec du, dv, duu, dvv, duv;
  s->D2(u, v, p, du, dv, duu, dvv, duv);
  put(r, p.XYZ());
  put(r + 3, du.XYZ());
  put(r + 6, dv.XYZ());
  put(r + 9, duu.XYZ());
  put(r + 12, duv.XYZ());
  put(r + 15, dvv.XYZ());
}

// ---- inverse evaluation --------------------------------------------------------------

int invCurve(const Handle(Geom_Curve)& c, double t0, double t1, const double* pos, double* params, double* result)
{
  params[0] = closestOnCurve(c, t0, t1, gp_Pnt(pos[0], pos[1], pos[2]));
  if (result) put(result, c->Value(params[0]).XYZ());
  return KV_SUCCESS;
}

// An edge without a curve (a degenerate one) answers its node at its start.
int invEdge(Topo* e, const double* pos, double* params, double* result)
{
  build(e);
  // There is nothing to project on here, so pos has no influence on the answer.
  if (e->geom == nullptr)
  {
    double r[18];
    KV_evaluate(e->handle(), &e->limits[0], r);
    params[0] = e->limits[0];
    if (result)
      for (int i = 0; i < 3; i++) result[i] = r[i];
    return KV_SUCCESS;
  }
  return invCurve(edgeCurve(e), e->limits[0], e->limits[1], pos, params, result);
}

// Works in the parameter plane: two numbers are read from pos and two written to result. No
// projection at all gives KV_GEOMERR.
int invPCurve(const Handle(Geom2d_Curve)& c, const double* pos, double* params, double* result)
{
  gp_Pnt2d p(pos[0], pos[1]);
  Geom2dAPI_ProjectPointOnCurve proj(p, c);
  if (proj.NbPoints() < 1) return KV_GEOMERR;
  params[0] = proj.LowerDistanceParameter();
  if (result)
  {
    gp_Pnt2d q = c->Value(params[0]);
    result[0] = q.X();
    result[1] = q.Y();
  }
  return KV_SUCCESS;
}

// Respects the trimming through closestOnFace, so a point beyond the boundary is answered on an
// edge or vertex. invSurface, by contrast, answers anywhere on the untrimmed surface.
int invFace(Topo* f, const double* pos, double* params, double* result)
{
  build(f);
  if (f->geom == nullptr) return KV_NOTGEOM;
  double u, v;
  if (!closestOnFace(f, gp_Pnt(pos[0], pos[1], pos[2]), u, v)) return KV_GEOMERR;
  params[0] = u;
  params[1] = v;
  if (result) put(result, faceSurface(f)->Value(u, v).XYZ());
  return KV_SUCCESS;
}

// The parameters are returned as the projector gives them, with no shift by periods, as there is
// no face range to fit.
int invSurface(Geometry* g, const double* pos, double* params, double* result)
{
  const Handle(Geom_Surface)& s = g->surface;
  gp_Pnt2d uv = projectorOf(g).ValueOfUV(gp_Pnt(pos[0], pos[1], pos[2]), 1.e-10);
  params[0] = uv.X();
  params[1] = uv.Y();
  if (result) put(result, s->Value(uv.X(), uv.Y()).XYZ());
  return KV_SUCCESS;
}

// ---- curvature -----------------------------------------------------------------------

// Principal curvatures and directions, k1 >= k2 about the normal of a face of the sign
// given (-1 for a reversed face).
int surfaceCurvature(const Handle(Geom_Surface)& s, double sign, const double* params, double* result)
{
  GeomLProp_SLProps props(s, params[0], params[1], 2, 1.e-10);
  // At the apex of a cone, for example, there is no normal, and the answer is KV_DEGEN.
  if (!props.IsNormalDefined() || !props.IsCurvatureDefined()) return KV_DEGEN;
  double kmax = props.MaxCurvature(), kmin = props.MinCurvature();
  gp_Dir dmax, dmin;
  // Where both curvatures are equal, as on a sphere, no direction is principal. Any perpendicular
  // pair in the tangent plane serves, so the u direction and its cross product with the normal are
  // used.
  if (props.IsUmbilic())
  {
    dmax = gp_Dir(props.D1U());
    dmin = props.Normal().Crossed(dmax);
  }
  else
    props.CurvatureDirections(dmax, dmin);
  // Turning the normal round negates both curvatures, which also reverses their order, so values
  // and directions are swapped together. With 0.5 and -0.2 the swap and the negation give 0.2 and
  // -0.5, and the larger one is still first.
  if (sign < 0)
  {
    std::swap(kmax, kmin);
    std::swap(dmax, dmin);
    kmax = -kmax;
    kmin = -kmin;
  }
  // Eight numbers in all: the larger curvature with its direction, then the smaller with its own.
  result[0] = kmax;
  put(result + 1, dmax.XYZ());
  result[4] = kmin;
  put(result + 5, dmin.XYZ());
  return KV_SUCCESS;
}

// Fills four numbers, the curvature and the unit normal towards the centre of curvature.
int curveCurvature(const Handle(Geom_Curve)& c, const double* params, double* result)
{
  GeomLProp_CLProps props(c, params[0], 2, 1.e-10);
  if (!props.IsTangentDefined()) return KV_DEGEN;
  double k = props.Curvature();
  result[0] = k;
  gp_Dir n(1, 0, 0);
  // A straight stretch has no normal, and asking for one there would raise an exception; three
  // zeros stand for it.
  if (k > 1.e-14)
  {
    props.Normal(n);
    put(result + 1, n.XYZ());
  }
  else
    result[1] = result[2] = result[3] = 0.0;
  return KV_SUCCESS;
}

int pcurveCurvature(const Handle(Geom2d_Curve)& c, const double* params, double* result)
{
  Geom2dLProp_CLProps2d props(c, params[0], 2, 1.e-10);
  if (!props.IsTangentDefined()) return KV_DEGEN;
  double k = props.Curvature();
  result[0] = k;
  // The zeros remain as the normal where the curve is straight; the result takes three numbers
  // here.
  result[1] = result[2] = 0.0;
  if (k > 1.e-14)
  {
    gp_Dir2d n;
    props.Normal(n);
    result[1] = n.X();
    result[2] = n.Y();
  }
  return KV_SUCCESS;
}

}  // namespace

// The room needed in result depends on the object: 3 numbers for a node, 9 for an edge or curve, 6
// for a parameter-space curve and 18 for a face or surface. Only a node may come with null params.
extern "C" int KV_evaluate(kvo object, const double* params, double* result)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (result == nullptr) return KV_NODATA;
  if (params == nullptr && obj->oclass() != KV_NODE) return KV_NODATA;
  int np = (obj->oclass() == KV_FACE || obj->oclass() == KV_SURFACE) ? 2 : 1;
  // Infinite or NaN parameters are refused before they reach the geometry; only as many as the
  // object uses are read.
  if (params != nullptr && obj->oclass() != KV_NODE && !allFinite(params, np)) return KV_RANGERR;
  KV_GUARD_BEGIN
  switch (obj->oclass())
  {
  case KV_NODE:
  {
    Topo* n = static_cast<Topo*>(obj);
    build(n);
    // For a node, limits holds the coordinates of its point.
    for (int i = 0; i < 3; i++) result[i] = n->limits[i];
    return KV_SUCCESS;
  }
  case KV_EDGE:
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
    // An edge without a curve stays at one place: its first node gives the point, and both
    // derivatives are zero whatever the parameter.
    if (e->geom == nullptr)
    {
      if (e->children.empty()) return KV_DEGEN;
      Topo* n = static_cast<Topo*>(e->children[0]->blind);
      build(n);
      for (int i = 0; i < 9; i++) result[i] = i < 3 ? n->limits[i] : 0.0;
      return KV_SUCCESS;
    }
    evalCurve(edgeCurve(e), params[0], result);
    return KV_SUCCESS;
  }
  case KV_CURVE:
    evalCurve(static_cast<Geometry*>(obj)->curve, params[0], result);
    return KV_SUCCESS;
  case KV_PCURVE:
  {
    gp_Pnt2d p;
    gp_Vec2d d1, d2;
    static_cast<Geometry*>(obj)->pcurve->D2(params[0], p, d1, d2);
    result[0] = p.X();
    result[1] = p.Y();
    result[2] = d1.X();
    result[3] = d1.Y();
    result[4] = d2.X();
    result[5] = d2.Y();
    return KV_SUCCESS;
  }
  case KV_FACE:
  {
    Topo* f = static_cast<Topo*>(obj);
    build(f);
    if (f->geom == nullptr) return KV_NOTGEOM;
    // The surface is evaluated without regard to the trimming, so parameters outside the face are
    // answered too, and a reversed face does not change the derivatives.
    evalSurface(faceSurface(f), params[0], params[1], result);
    return KV_SUCCESS;
  }
  case KV_SURFACE:
    evalSurface(static_cast<Geometry*>(obj)->surface, params[0], params[1], result);
    return KV_SUCCESS;
  default:
    return KV_NOTGEOM;
  }
  KV_GUARD_END(KV_GEOMERR)
}

// Only result may be null, for callers who want just the parameters. One parameter is written for
// edges and both kinds of curve, two for faces and surfaces.
extern "C" int KV_invEvaluate(kvo object, const double* pos, double* params, double* result)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (pos == nullptr || params == nullptr) return KV_NODATA;
  if (!allFinite(pos, obj->oclass() == KV_PCURVE ? 2 : 3)) return KV_RANGERR;
  KV_GUARD_BEGIN
  switch (obj->oclass())
  {
  case KV_EDGE:
    return invEdge(static_cast<Topo*>(obj), pos, params, result);
  case KV_CURVE:
  {
    const Handle(Geom_Curve)& c = static_cast<Geometry*>(obj)->curve;
    return invCurve(c, c->FirstParameter(), c->LastParameter(), pos, params, result);
  }
  case KV_PCURVE:
    return invPCurve(static_cast<Geometry*>(obj)->pcurve, pos, params, result);
  case KV_FACE:
    return invFace(static_cast<Topo*>(obj), pos, params, result);
  case KV_SURFACE:
    return invSurface(static_cast<Geometry*>(obj), pos, params, result);
  default:
    return KV_NOTGEOM;
  }
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_curvature(kvo object, const double* params, double* result)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (params == nullptr || result == nullptr) return KV_NODATA;
  if (!allFinite(params, (obj->oclass() == KV_FACE || obj->oclass() == KV_SURFACE) ? 2 : 1)) return KV_RANGERR;
  KV_GUARD_BEGIN
  switch (obj->oclass())
  {
  case KV_FACE:
  {
    Topo* f = static_cast<Topo*>(obj);
    build(f);
    if (f->geom == nullptr) return KV_NOTGEOM;
    // Curvature is measured about the normal of the face, which for a reversed one is opposite to
    // that of its surface. A bare surface below always takes 1.0.
    return surfaceCurvature(faceSurface(f), f->mtype() == KV_SREVERSE ? -1.0 : 1.0, params, result);
  }
  case KV_SURFACE:
    return surfaceCurvature(static_cast<Geometry*>(obj)->surface, 1.0, params, result);
  case KV_EDGE:
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
    // An edge without a curve has a position but no tangent, so this fails where KV_evaluate still
    // answers.
    if (e->geom == nullptr) return KV_DEGEN;
    return curveCurvature(edgeCurve(e), params, result);
  }
  case KV_CURVE:
    return curveCurvature(static_cast<Geometry*>(obj)->curve, params, result);
  case KV_PCURVE:
    return pcurveCurvature(static_cast<Geometry*>(obj)->pcurve, params, result);
  default:
    return KV_NOTGEOM;
  }
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_inFace(kvo face, const double* uv)
{
  KV_GUARD_BEGIN
  int status;
  Topo* f = topoOf(face, status);
  if (f == nullptr) return status;
  if (f->oclass() != KV_FACE) return KV_NOTTOPO;
  if (uv == nullptr) return KV_NODATA;
  if (!allFinite(uv, 2)) return KV_RANGERR;
  // KV_OUTSIDE is an ordinary answer here, not a failure, so callers must tell it apart from the
  // error codes.
  return insideFace(forwardFace(f), uv[0], uv[1]) ? KV_SUCCESS : KV_OUTSIDE;
  KV_GUARD_END(KV_TOPOERR)
}

// Looks up every use of the edge in the face, picks the one meant by sense, and evaluates its
// parameter-space curve at t.
extern "C" int KV_getEdgeUV(kvo face, kvo edge, int sense, double t, double* uv)
{
  KV_GUARD_BEGIN
  int status;
  Topo* f = topoOf(face, status);
  if (f == nullptr) return status;
  Topo* e = topoOf(edge, status);
  if (e == nullptr) return status;
  if (f->oclass() != KV_FACE || e->oclass() != KV_EDGE) return KV_NOTTOPO;
  if (uv == nullptr) return KV_NODATA;
  if (sense < -1 || sense > 1 || !std::isfinite(t)) return KV_RANGERR;
  TopoDS_Face ff = forwardFace(f);
  std::vector<TopoDS_Edge> uses;
  // IsSame ignores orientation, so both uses of a seam edge are collected. The explorer combines
  // orientations with that of the face it walks, so they must be read relative to ff.
  for (TopExp_Explorer ex(ff, TopAbs_EDGE); ex.More(); ex.Next())
    if (ex.Current().IsSame(e->shape)) uses.push_back(TopoDS::Edge(ex.Current()));
  if (uses.empty()) return KV_NOTFOUND;
  TopoDS_Edge use = uses[0];
  bool seam = false;
  for (const TopoDS_Edge& u : uses)
    if (u.Orientation() != uses[0].Orientation()) seam = true;
  // On a seam the two uses have different parameters, so sense must choose: 1 for the forward use,
  // -1 for the reversed one. Zero is accepted only off a seam, where sense has no effect.
  if (seam)
  {
    if (sense == 0) return KV_TOPOERR;
    TopAbs_Orientation want = sense > 0 ? TopAbs_FORWARD : TopAbs_REVERSED;
    for (const TopoDS_Edge& u : uses)
      if (u.Orientation() == want) use = u;
  }
  double first, last;
  // The orientation of the edge passed in decides which of the two curves of a seam is returned.
  // On a full cylinder the same t may thus give u = 0 for one use and u = 2*pi for the other.
  Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(use, ff, first, last);
  if (pc.IsNull()) return KV_GEOMERR;
  gp_Pnt2d p = pc->Value(t);
  uv[0] = p.X();
  uv[1] = p.Y();
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}
