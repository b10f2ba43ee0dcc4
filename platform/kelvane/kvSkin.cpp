// Kelvane skinning (a B-spline surface through curves in order) and sewing of faces
// into sheet and solid bodies.
#include "kvOperations.h"
#include "kvOpsInternal.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <math_Gauss.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>

namespace kvl
{
namespace
{

// Value of the i-th (0-based) B-spline basis function of degree p on the flat knots.
double basis(const std::vector<double>& U, int i, int p, double t)
{
  int m = static_cast<int>(U.size()) - 1;
  if (p == 0)
  {
    if (t >= U[i] && t < U[i + 1]) return 1.0;
    // the last span includes its end
    if (t == U[m] && i + 1 <= m && U[i + 1] == U[m] && U[i] < U[i + 1]) return 1.0;
    return 0.0;
  }
  double a = 0, b = 0;
  if (U[i + p] > U[i]) a = (t - U[i]) / (U[i + p] - U[i]) * basis(U, i, p - 1, t);
  if (U[i + p + 1] > U[i + 1]) b = (U[i + p + 1] - t) / (U[i + p + 1] - U[i + 1]) * basis(U, i + 1, p - 1, t);
  return a + b;
}

// Makes the curves share degree and knots (they already share their range).
void makeCompatible(std::vector<Handle(Geom_BSplineCurve)>& cs)
{
  int deg = 0;
  for (auto& c : cs) deg = std::max(deg, c->Degree());
  for (auto& c : cs)
    if (c->Degree() < deg) c->IncreaseDegree(deg);
  for (size_t a = 0; a < cs.size(); a++)
    for (size_t b = 0; b < cs.size(); b++)
    {
      if (a == b) continue;
      for (int k = 1; k <= cs[b]->NbKnots(); k++)
        cs[a]->InsertKnot(cs[b]->Knot(k), cs[b]->Multiplicity(k), Precision::PConfusion(), Standard_False);
    }
}

// ---- skinning ------------------------------------------------------------------------

// The sections as non-periodic B-splines over [t0, t1] sharing degree and knots;
// KV_GEOMERR when one does not convert or they end with different numbers of poles.
int sectionSplines(const std::vector<Handle(Geom_Curve)>& input, double t0, double t1,
                   std::vector<Handle(Geom_BSplineCurve)>& cs)
{
  for (const auto& c : input)
  {
    Handle(Geom_BSplineCurve) b = GeomConvert::CurveToBSplineCurve(c);
    if (b.IsNull()) return KV_GEOMERR;
    b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    if (b->IsPeriodic()) b->SetNotPeriodic();
    if (std::fabs(b->FirstParameter() - t0) > 1e-12 || std::fabs(b->LastParameter() - t1) > 1e-12)
    {
      TColStd_Array1OfReal knots(1, b->NbKnots());
      b->Knots(knots);
      BSplCLib::Reparametrize(t0, t1, knots);
      b->SetKnots(knots);
    }
    cs.push_back(b);
  }
  makeCompatible(cs);
  int nu = cs[0]->NbPoles();
  for (auto& c : cs)
    if (c->NbPoles() != nu) return KV_GEOMERR;
  return KV_SUCCESS;
}

// Parameters of the sections from 0 to 1 by the mean distance between consecutive
// control polygons (evenly spaced when the polygons coincide); false when two coincide.
bool sectionParameters(const std::vector<Handle(Geom_BSplineCurve)>& cs, std::vector<double>& v)
{
  const int nv = static_cast<int>(cs.size()), nu = cs[0]->NbPoles();
  v.assign(nv, 0.0);
  for (int i = 1; i < nv; i++)
  {
    double d = 0;
    for (int j = 1; j <= nu; j++) d += cs[i]->Pole(j).Distance(cs[i - 1]->Pole(j));
    v[i] = v[i - 1] + d / nu;
  }
  if (!(v[nv - 1] > 0))
    for (int i = 0; i < nv; i++) v[i] = i;
  for (int i = 0; i < nv; i++) v[i] /= v[nv - 1];
  v[nv - 1] = 1.0;
  for (int i = 1; i < nv; i++)
    if (!(v[i] > v[i - 1])) return false;
  return true;
}

// Flat knots of degree q through the parameters, inner knots averaged from them.
std::vector<double> averagedKnots(const std::vector<double>& v, int q)
{
  const int nv = static_cast<int>(v.size());
  std::vector<double> U(q + 1, 0.0);
  for (int j = 1; j <= nv - 1 - q; j++)
  {
    double s = 0;
    for (int i = j; i < j + q; i++) s += v[i];
    U.push_back(s / q);
  }
  for (int k = 0; k <= q; k++) U.push_back(1.0);
  return U;
}

// Poles and weights of the surface: for each pole of the sections, the v-curve through
// the sections' poles (in homogeneous coordinates when rational); false where a weight
// comes out not positive.
bool interpolatePoles(const std::vector<Handle(Geom_BSplineCurve)>& cs, bool rational, const math_Gauss& gauss,
                      TColgp_Array2OfPnt& poles, TColStd_Array2OfReal& weights)
{
  const int nv = static_cast<int>(cs.size()), nu = cs[0]->NbPoles();
  for (int j = 1; j <= nu; j++)
  {
    math_Vector bx(1, nv), by(1, nv), bz(1, nv), bw(1, nv);
    for (int i = 0; i < nv; i++)
    {
      double w = rational ? cs[i]->Weight(j) : 1.0;
      gp_Pnt p = cs[i]->Pole(j);
      bx(i + 1) = w * p.X();
      by(i + 1) = w * p.Y();
      bz(i + 1) = w * p.Z();
      bw(i + 1) = w;
    }
    math_Vector x(1, nv), y(1, nv), z(1, nv), w(1, nv);
    gauss.Solve(bx, x);
    gauss.Solve(by, y);
    gauss.Solve(bz, z);
    gauss.Solve(bw, w);
    for (int i = 1; i <= nv; i++)
    {
      if (rational && !(w(i) > 0)) return false;
      double wi = rational ? w(i) : 1.0;
      poles(j, i) = gp_Pnt(x(i) / wi, y(i) / wi, z(i) / wi);
      weights(j, i) = wi;
    }
  }
  return true;
}

// The surface over the sections' u knots and the flat v knots U of degree q.
Handle(Geom_BSplineSurface) skinSurface(const Handle(Geom_BSplineCurve)& section, const std::vector<double>& U, int q,
                                        bool rational, const TColgp_Array2OfPnt& poles,
                                        const TColStd_Array2OfReal& weights)
{
  const int nv = poles.RowLength();
  TColStd_Array1OfReal uknots(1, section->NbKnots()), vknots(1, nv - q + 1);
  TColStd_Array1OfInteger umults(1, section->NbKnots()), vmults(1, nv - q + 1);
  section->Knots(uknots);
  section->Multiplicities(umults);
  vknots(1) = 0.0;
  vmults(1) = q + 1;
  for (int k = 2; k <= nv - q; k++)
  {
    vknots(k) = U[q + k - 1];
    vmults(k) = 1;
  }
  vknots(nv - q + 1) = 1.0;
  vmults(nv - q + 1) = q + 1;
  if (rational) return new Geom_BSplineSurface(poles, weights, uknots, vknots, umults, vmults, section->Degree(), q);
  return new Geom_BSplineSurface(poles, uknots, vknots, umults, vmults, section->Degree(), q);
}

// ---- sewing --------------------------------------------------------------------------

// The faces sewn at tol, or (tol 0) at the first of three tolerances that leaves no free
// edge, else at the one that leaves the fewest; null when no sewing gives a shape.
std::unique_ptr<BRepBuilderAPI_Sewing> sewn(const std::vector<Topo*>& given, double tol, double size)
{
  std::vector<double> tries;
  if (tol > 0)
    tries.push_back(tol);
  else
    tries = {1e-7 * size, 1e-5 * size, 1e-3 * size};
  std::unique_ptr<BRepBuilderAPI_Sewing> sew;
  for (double t : tries)
  {
    std::unique_ptr<BRepBuilderAPI_Sewing> attempt(new BRepBuilderAPI_Sewing(t));
    for (Topo* f : given) attempt->Add(f->shape);
    attempt->Perform();
    if (attempt->SewedShape().IsNull()) continue;
    bool better = !sew || attempt->NbFreeEdges() < sew->NbFreeEdges();
    if (better) sew = std::move(attempt);
    if (sew->NbFreeEdges() == 0) break;
  }
  return sew;
}

int faceCount(const TopoDS_Shape& s)
{
  TopTools_IndexedMapOfShape m;
  TopExp::MapShapes(s, TopAbs_FACE, m);
  return m.Extent();
}

// The roots of the bodies of a sewn shape, the largest first: its shells (closed ones made
// solids when flag is 0), then one shell for each face left loose.
std::vector<TopoDS_Shape> sewnRoots(const TopoDS_Shape& sewn, int flag)
{
  BRep_Builder builder;
  std::vector<TopoDS_Shape> roots;
  TopTools_IndexedMapOfShape used;
  for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next())
  {
    TopoDS_Shell shell = TopoDS::Shell(ex.Current());
    TopExp::MapShapes(shell, TopAbs_FACE, used);
    if (flag == 0 && BRep_Tool::IsClosed(shell))
    {
      TopoDS_Solid solid;
      builder.MakeSolid(solid);
      builder.Add(solid, shell);
      BRepLib::OrientClosedSolid(solid);
      roots.push_back(solid);
    }
    else
      roots.push_back(shell);
  }
  for (TopExp_Explorer ex(sewn, TopAbs_FACE); ex.More(); ex.Next())
  {
    if (used.Contains(ex.Current())) continue;
    used.Add(ex.Current());
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, ex.Current());
    roots.push_back(shell);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const TopoDS_Shape& a, const TopoDS_Shape& b) { return faceCount(a) > faceCount(b); });
  return roots;
}

// Attributes of the faces, and of their edges and nodes, go to what they were sewn into.
void handDownSewn(Context* ctx, const std::vector<Topo*>& given, const std::vector<Body*>& bodies,
                  const BRepBuilderAPI_Sewing& sew)
{
  auto image = [&](const TopoDS_Shape& s) { return sew.IsModifiedSubShape(s) ? sew.ModifiedSubShape(s) : s; };
  for (Topo* f : given)
  {
    std::vector<std::pair<Object*, TopoDS_Shape>> items;
    items.push_back({f, f->shape});
    for (TopAbs_ShapeEnum t : {TopAbs_EDGE, TopAbs_VERTEX})
    {
      TopTools_IndexedMapOfShape subs;
      TopExp::MapShapes(f->shape, t, subs);
      for (int i = 1; i <= subs.Extent(); i++)
      {
        Object* const* rec = ctx->plainCache.Seek(t == TopAbs_EDGE ? subs(i).Oriented(TopAbs_FORWARD) : subs(i));
        if (rec != nullptr) items.push_back({*rec, subs(i)});
      }
    }
    for (auto& item : items)
    {
      if (item.first->attrs.empty()) continue;
      TopoDS_Shape img = image(item.second);
      int k = bodyListIndex(item.first->oclass());
      for (Body* b : bodies)
      {
        int idx = b->indexOf(k, img);
        if (idx > 0 && b->lists[k][idx - 1] != item.first) copyAttributes(item.first, b->lists[k][idx - 1]);
      }
    }
  }
}

}  // namespace
}  // namespace kvl

using namespace kvl;

extern "C" int KV_skinning(kvo context, int ncurve, const kvo* curves, int degree, kvo* surface)
{
  if (surface == nullptr) return KV_NODATA;
  *surface = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (ncurve < 2) return KV_RANGERR;
  if (curves == nullptr) return KV_NODATA;
  if (degree < 1) return KV_RANGERR;
  std::vector<Handle(Geom_Curve)> input;
  for (int i = 0; i < ncurve; i++)
  {
    Object* o = lookup(curves[i], status);
    if (o == nullptr) return status;
    if (o->oclass() != KV_CURVE) return KV_NOTGEOM;
    if (o->ctx != ctx) return KV_MIXCNX;
    input.push_back(static_cast<Geometry*>(o)->curve);
  }
  KV_GUARD_BEGIN
  double t0 = input[0]->FirstParameter(), t1 = input[0]->LastParameter();
  if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return KV_RANGERR;
  std::vector<Handle(Geom_BSplineCurve)> cs;
  if ((status = sectionSplines(input, t0, t1, cs)) != KV_SUCCESS) return status;
  bool rational = false;
  for (auto& c : cs) rational = rational || c->IsRational();
  std::vector<double> v;
  if (!sectionParameters(cs, v)) return KV_DEGEN;
  const int nv = ncurve, nu = cs[0]->NbPoles();
  int q = std::min(degree, nv - 1);
  std::vector<double> U = averagedKnots(v, q);
  math_Matrix N(1, nv, 1, nv, 0.0);
  for (int r = 0; r < nv; r++)
    for (int c = 0; c < nv; c++) N(r + 1, c + 1) = basis(U, c, q, v[r]);
  math_Gauss gauss(N);
  if (!gauss.IsDone()) return KV_DEGEN;
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  if (!interpolatePoles(cs, rational, gauss, poles, weights)) return KV_GEOMERR;
  Handle(Geom_BSplineSurface) s = skinSurface(cs[0], U, q, rational, poles, weights);
  *surface = giveToUser(makeSurfaceObject(ctx, s));
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_sewFaces(int nface, const kvo* faces, double tol, int flag, kvo* model)
{
  if (model == nullptr) return KV_NODATA;
  *model = nullptr;
  if (nface < 1) return KV_RANGERR;
  if (faces == nullptr) return KV_NODATA;
  if (!(tol >= 0) || !std::isfinite(tol)) return KV_RANGERR;
  int status;
  std::vector<Topo*> given;
  Context* ctx = nullptr;
  for (int i = 0; i < nface; i++)
  {
    Object* o = lookup(faces[i], status);
    if (o == nullptr) return status;
    if (o->oclass() != KV_FACE) return KV_TOPOERR;
    if (ctx != nullptr && o->ctx != ctx) return KV_MIXCNX;
    ctx = o->ctx;
    given.push_back(static_cast<Topo*>(o));
  }
  KV_GUARD_BEGIN
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (Topo* f : given) builder.Add(all, f->shape);
  std::unique_ptr<BRepBuilderAPI_Sewing> sew = sewn(given, tol, shapeSize(all));
  if (!sew) return KV_CONSTERR;
  std::vector<TopoDS_Shape> roots = sewnRoots(sew->SewedShape(), flag);
  if (roots.empty()) return KV_CONSTERR;
  std::vector<Body*> bodies;
  for (const TopoDS_Shape& r : roots) bodies.push_back(makeBody(ctx, r, bodyTypeOf(r)));
  handDownSewn(ctx, given, bodies, *sew);
  *model = giveToUser(makeModel(ctx, bodies));
  return KV_SUCCESS;
  KV_GUARD_END(KV_CONSTERR)
}
