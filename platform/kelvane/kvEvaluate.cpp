// Kelvane evaluation and measurement: points and derivatives, inverse evaluation,
// curvature, point-in-face tests, edge parameters on faces, lengths, areas, mass
// properties, bounding boxes, tolerances and sameness of entities.
#include "kvInternal.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dLProp_CLProps2d.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_CLProps.hxx>
#include <GeomLProp_SLProps.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

using namespace kvl;

namespace
{

const Handle(Geom_Curve)& edgeCurve(Topo* e) { return static_cast<Geometry*>(e->geom)->curve; }
const Handle(Geom_Surface)& faceSurface(Topo* f) { return static_cast<Geometry*>(f->geom)->surface; }

// Inputs must be numbers: NaN or infinite parameters and points are refused.
bool numbers(const double* v, int n)
{
  for (int i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}

void put(double* r, const gp_XYZ& x)
{
  r[0] = x.X();
  r[1] = x.Y();
  r[2] = x.Z();
}

void evalCurve(const Handle(Geom_Curve)& c, double t, double* r)
{
  gp_Pnt p;
  gp_Vec d1, d2;
  c->D2(t, p, d1, d2);
  put(r, p.XYZ());
  put(r + 3, d1.XYZ());
  put(r + 6, d2.XYZ());
}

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

// Parameter of the closest point of a curve within [t0, t1].
double closestOnCurve(const Handle(Geom_Curve)& c, double t0, double t1, const gp_Pnt& p)
{
  double best = t0, bestDist = RealLast();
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
  for (int i = 1; i <= proj.NbPoints(); i++)
    if (proj.Distance(i) < bestDist)
    {
      bestDist = proj.Distance(i);
      best = proj.Parameter(i);
    }
  return best;
}

// Moves a periodic parameter into [a, b] when a shift by whole periods can.
double intoRange(double x, double a, double b, bool periodic, double period)
{
  if (!periodic || period <= 0) return x;
  const double eps = 1.e-9 * period;
  while (x < a - eps && x + period <= b + eps) x += period;
  while (x > b + eps && x - period >= a - eps) x -= period;
  return x;
}

bool insideFace(const TopoDS_Face& f, double u, double v)
{
  BRepClass_FaceClassifier clf(f, gp_Pnt2d(u, v), 1.e-9);
  return clf.State() == TopAbs_IN || clf.State() == TopAbs_ON;
}

// (u, v) of the point of a trimmed face closest to p.
bool closestOnFace(Topo* face, const gp_Pnt& p, double& u, double& v)
{
  TopoDS_Face f = forwardFace(face);
  const Handle(Geom_Surface)& s = faceSurface(face);
  Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(s);
  gp_Pnt2d uv = sas->ValueOfUV(p, 1.e-10);
  u = intoRange(uv.X(), face->limits[0], face->limits[1], s->IsUPeriodic(), s->IsUPeriodic() ? s->UPeriod() : 0);
  v = intoRange(uv.Y(), face->limits[2], face->limits[3], s->IsVPeriodic(), s->IsVPeriodic() ? s->VPeriod() : 0);
  if (insideFace(f, u, v)) return true;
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

}  // namespace

extern "C" int KV_evaluate(kvo object, const double* params, double* result)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (result == nullptr) return KV_NODATA;
  if (params == nullptr && obj->oclass() != KV_NODE) return KV_NODATA;
  int np = (obj->oclass() == KV_FACE || obj->oclass() == KV_SURFACE) ? 2 : 1;
  if (params != nullptr && obj->oclass() != KV_NODE && !numbers(params, np)) return KV_RANGERR;
  KV_GUARD_BEGIN
  switch (obj->oclass())
  {
  case KV_NODE:
  {
    Topo* n = static_cast<Topo*>(obj);
    build(n);
    for (int i = 0; i < 3; i++) result[i] = n->limits[i];
    return KV_SUCCESS;
  }
  case KV_EDGE:
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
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

extern "C" int KV_invEvaluate(kvo object, const double* pos, double* params, double* result)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (pos == nullptr || params == nullptr) return KV_NODATA;
  if (!numbers(pos, obj->oclass() == KV_PCURVE ? 2 : 3)) return KV_RANGERR;
  KV_GUARD_BEGIN
  double r[18];
  switch (obj->oclass())
  {
  case KV_EDGE:
  case KV_CURVE:
  {
    Handle(Geom_Curve) c;
    double t0, t1;
    if (obj->oclass() == KV_EDGE)
    {
      Topo* e = static_cast<Topo*>(obj);
      build(e);
      if (e->geom == nullptr)
      {
        KV_evaluate(object, &e->limits[0], r);
        params[0] = e->limits[0];
        if (result)
          for (int i = 0; i < 3; i++) result[i] = r[i];
        return KV_SUCCESS;
      }
      c = edgeCurve(e);
      t0 = e->limits[0];
      t1 = e->limits[1];
    }
    else
    {
      c = static_cast<Geometry*>(obj)->curve;
      t0 = c->FirstParameter();
      t1 = c->LastParameter();
    }
    params[0] = closestOnCurve(c, t0, t1, gp_Pnt(pos[0], pos[1], pos[2]));
    if (result) put(result, c->Value(params[0]).XYZ());
    return KV_SUCCESS;
  }
  case KV_PCURVE:
  {
    const Handle(Geom2d_Curve)& c = static_cast<Geometry*>(obj)->pcurve;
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
  case KV_FACE:
  {
    Topo* f = static_cast<Topo*>(obj);
    build(f);
    if (f->geom == nullptr) return KV_NOTGEOM;
    double u, v;
    if (!closestOnFace(f, gp_Pnt(pos[0], pos[1], pos[2]), u, v)) return KV_GEOMERR;
    params[0] = u;
    params[1] = v;
    if (result) put(result, faceSurface(f)->Value(u, v).XYZ());
    return KV_SUCCESS;
  }
  case KV_SURFACE:
  {
    const Handle(Geom_Surface)& s = static_cast<Geometry*>(obj)->surface;
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(s);
    gp_Pnt2d uv = sas->ValueOfUV(gp_Pnt(pos[0], pos[1], pos[2]), 1.e-10);
    params[0] = uv.X();
    params[1] = uv.Y();
    if (result) put(result, s->Value(uv.X(), uv.Y()).XYZ());
    return KV_SUCCESS;
  }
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
  if (!numbers(params, (obj->oclass() == KV_FACE || obj->oclass() == KV_SURFACE) ? 2 : 1)) return KV_RANGERR;
  KV_GUARD_BEGIN
  int oc = obj->oclass();
  if (oc == KV_FACE || oc == KV_SURFACE)
  {
    Handle(Geom_Surface) s;
    double sign = 1.0;
    if (oc == KV_FACE)
    {
      Topo* f = static_cast<Topo*>(obj);
      build(f);
      if (f->geom == nullptr) return KV_NOTGEOM;
      s = faceSurface(f);
      sign = f->mtype() == KV_SREVERSE ? -1.0 : 1.0;
    }
    else
      s = static_cast<Geometry*>(obj)->surface;
    GeomLProp_SLProps props(s, params[0], params[1], 2, 1.e-10);
    if (!props.IsNormalDefined() || !props.IsCurvatureDefined()) return KV_DEGEN;
    double kmax = props.MaxCurvature(), kmin = props.MinCurvature();
    gp_Dir dmax, dmin;
    if (props.IsUmbilic())
    {
      dmax = gp_Dir(props.D1U());
      dmin = props.Normal().Crossed(dmax);
    }
    else
      props.CurvatureDirections(dmax, dmin);
    if (sign < 0)
    {
      std::swap(kmax, kmin);
      std::swap(dmax, dmin);
      kmax = -kmax;
      kmin = -kmin;
    }
    result[0] = kmax;
    put(result + 1, dmax.XYZ());
    result[4] = kmin;
    put(result + 5, dmin.XYZ());
    return KV_SUCCESS;
  }
  if (oc == KV_EDGE || oc == KV_CURVE)
  {
    Handle(Geom_Curve) c;
    if (oc == KV_EDGE)
    {
      Topo* e = static_cast<Topo*>(obj);
      build(e);
      if (e->geom == nullptr) return KV_DEGEN;
      c = edgeCurve(e);
    }
    else
      c = static_cast<Geometry*>(obj)->curve;
    GeomLProp_CLProps props(c, params[0], 2, 1.e-10);
    if (!props.IsTangentDefined()) return KV_DEGEN;
    double k = props.Curvature();
    result[0] = k;
    gp_Dir n(1, 0, 0);
    if (k > 1.e-14)
    {
      props.Normal(n);
      put(result + 1, n.XYZ());
    }
    else
      result[1] = result[2] = result[3] = 0.0;
    return KV_SUCCESS;
  }
  if (oc == KV_PCURVE)
  {
    Geom2dLProp_CLProps2d props(static_cast<Geometry*>(obj)->pcurve, params[0], 2, 1.e-10);
    if (!props.IsTangentDefined()) return KV_DEGEN;
    double k = props.Curvature();
    result[0] = k;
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
  return KV_NOTGEOM;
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
  if (!numbers(uv, 2)) return KV_RANGERR;
  return insideFace(forwardFace(f), uv[0], uv[1]) ? KV_SUCCESS : KV_OUTSIDE;
  KV_GUARD_END(KV_TOPOERR)
}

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
  for (TopExp_Explorer ex(ff, TopAbs_EDGE); ex.More(); ex.Next())
    if (ex.Current().IsSame(e->shape)) uses.push_back(TopoDS::Edge(ex.Current()));
  if (uses.empty()) return KV_NOTFOUND;
  TopoDS_Edge use = uses[0];
  bool seam = false;
  for (const TopoDS_Edge& u : uses)
    if (u.Orientation() != uses[0].Orientation()) seam = true;
  if (seam)
  {
    if (sense == 0) return KV_TOPOERR;
    TopAbs_Orientation want = sense > 0 ? TopAbs_FORWARD : TopAbs_REVERSED;
    for (const TopoDS_Edge& u : uses)
      if (u.Orientation() == want) use = u;
  }
  double first, last;
  Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(use, ff, first, last);
  if (pc.IsNull()) return KV_GEOMERR;
  gp_Pnt2d p = pc->Value(t);
  uv[0] = p.X();
  uv[1] = p.Y();
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_arcLength(kvo object, double t0, double t1, double* length)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (length == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  double a = std::min(t0, t1), b = std::max(t0, t1);
  switch (obj->oclass())
  {
  case KV_EDGE:
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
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
    Geom2dAdaptor_Curve ad(static_cast<Geometry*>(obj)->pcurve);
    *length = GCPnts_AbscissaPoint::Length(ad, a, b);
    return KV_SUCCESS;
  }
  default:
    return KV_NOTGEOM;
  }
  KV_GUARD_END(KV_GEOMERR)
}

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
    BRepBuilderAPI_MakeFace mk(static_cast<Geometry*>(obj)->surface, limits[0], limits[1], limits[2], limits[3],
                               Precision::Confusion());
    if (!mk.IsDone()) return KV_CONSTERR;
    face = mk.Face();
    break;
  }
  case KV_LOOP:
  {
    BRepBuilderAPI_MakeFace mk(TopoDS::Wire(static_cast<Topo*>(obj)->shape), Standard_True);
    if (!mk.IsDone()) return KV_GEOMERR;
    face = mk.Face();
    break;
  }
  default:
    return KV_NOTGEOM;
  }
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  *area = std::fabs(props.Mass());
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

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
    for (int i = 0; i < 3; i++) props[2 + i] = t->limits[i];
    return KV_SUCCESS;
  }
  GProp_GProps g;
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
    BRepGProp::SurfaceProperties(s, surf);
    props[1] = surf.Mass();
    g = surf;
    if (t->oclass() == KV_BODY && t->mtype() == KV_SOLIDBODY)
    {
      GProp_GProps vol;
      BRepGProp::VolumeProperties(s, vol);
      props[0] = vol.Mass();
      g = vol;
    }
  }
  if (std::fabs(g.Mass()) > 0)
  {
    put(props + 2, g.CentreOfMass().XYZ());
    gp_Mat m = g.MatrixOfInertia();
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) props[5 + 3 * i + j] = m(i + 1, j + 1);
  }
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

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
    for (int i = 0; i < 3; i++) bbox[i] = bbox[i + 3] = n->limits[i];
    return KV_SUCCESS;
  }
  case KV_EDGE:
  case KV_LOOP:
  case KV_FACE:
  case KV_SHELL:
  case KV_BODY:
    BRepBndLib::AddOptimal(static_cast<Topo*>(obj)->shape, box, Standard_False, Standard_False);
    break;
  case KV_MODEL:
    for (kvo b : static_cast<Model*>(obj)->bodies)
      BRepBndLib::AddOptimal(static_cast<Topo*>(b->blind)->shape, box, Standard_False, Standard_False);
    break;
  case KV_CURVE:
  {
    const Handle(Geom_Curve)& c = static_cast<Geometry*>(obj)->curve;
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
  if (box.IsVoid()) return KV_NODATA;
  box.Get(bbox[0], bbox[1], bbox[2], bbox[3], bbox[4], bbox[5]);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

namespace
{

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
    for (kvo b : static_cast<Model*>(obj)->bodies) *tol = std::max(*tol, maxTolerance(static_cast<Topo*>(b->blind)->shape));
    return KV_SUCCESS;
  }
  Topo* t = dynamic_cast<Topo*>(obj);
  if (t == nullptr) return KV_NOTTOPO;
  *tol = tolOf(t->shape);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// ---- sameness -----------------------------------------------------------------------

namespace
{

const double sameTolerance = 1.e-6;

bool sameNode(Topo* a, Topo* b, double tol)
{
  build(a);
  build(b);
  return gp_Pnt(a->limits[0], a->limits[1], a->limits[2]).Distance(gp_Pnt(b->limits[0], b->limits[1], b->limits[2])) <= tol;
}

Topo* childTopo(Topo* t, size_t i) { return static_cast<Topo*>(t->children[i]->blind); }

// Every sample of a's curve over its range lies on b's curve within b's range.
bool curveOnCurve(const Handle(Geom_Curve)& a, double a0, double a1, const Handle(Geom_Curve)& b, double b0,
                  double b1, double tol)
{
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
  return curveOnCurve(a, a0, a1, b, b0, b1, tol) && curveOnCurve(b, b0, b1, a, a0, a1, tol);
}

bool sameEdge(Topo* a, Topo* b, double tol)
{
  build(a);
  build(b);
  if (a->mtype() != b->mtype()) return false;
  if (a->children.size() != b->children.size()) return false;
  if (a->children.size() == 1)
  {
    if (!sameNode(childTopo(a, 0), childTopo(b, 0), tol)) return false;
  }
  else
  {
    bool straight = sameNode(childTopo(a, 0), childTopo(b, 0), tol) && sameNode(childTopo(a, 1), childTopo(b, 1), tol);
    bool crossed = sameNode(childTopo(a, 0), childTopo(b, 1), tol) && sameNode(childTopo(a, 1), childTopo(b, 0), tol);
    if (!straight && !crossed) return false;
  }
  if (a->geom == nullptr || b->geom == nullptr) return a->geom == b->geom;
  return sameCurve(edgeCurve(a), a->limits[0], a->limits[1], edgeCurve(b), b->limits[0], b->limits[1], tol);
}

// Samples of a's face lie on b's face.
bool faceOnFace(Topo* a, Topo* b, double tol)
{
  TopoDS_Face fa = forwardFace(a);
  int found = 0;
  for (int i = 1; i <= 3; i++)
    for (int j = 1; j <= 3; j++)
    {
      double u = a->limits[0] + (a->limits[1] - a->limits[0]) * i / 4.0;
      double v = a->limits[2] + (a->limits[3] - a->limits[2]) * j / 4.0;
      if (!insideFace(fa, u, v)) continue;
      gp_Pnt p = faceSurface(a)->Value(u, v);
      double ub, vb;
      if (!closestOnFace(b, p, ub, vb)) return false;
      if (p.Distance(faceSurface(b)->Value(ub, vb)) > tol) return false;
      found++;
    }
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
  if (std::fabs(areaA - areaB) > 1.e-5 * std::max(areaA, areaB) + tol * tol) return false;
  return faceOnFace(a, b, tol) && faceOnFace(b, a, tol);
}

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
  if (ka.size() != kb.size() || ka.empty()) return false;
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
  if (a == b || a->shape.IsSame(b->shape)) return true;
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

extern "C" int KV_isSame(kvo obj1, kvo obj2)
{
  int status;
  Object* a = lookup(obj1, status);
  if (a == nullptr) return status;
  Object* b = lookup(obj2, status);
  if (b == nullptr) return status;
  if (a == b) return KV_SUCCESS;
  if (a->oclass() != b->oclass()) return 1;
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
      if (!boundedRange(ca) || !boundedRange(cb)) return 1;
      bool same = sameCurve(ca, ca->FirstParameter(), ca->LastParameter(), cb, cb->FirstParameter(),
                            cb->LastParameter(), sameTolerance);
      return same ? KV_SUCCESS : 1;
    }
    return 1;
  }
  catch (...)
  {
    return 1;
  }
}
