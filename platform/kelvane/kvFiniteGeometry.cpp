// The check that a shape read from a model file holds only finite reals in its geometry:
// the placements of its shapes, the points, tolerances and curve parameters of its
// vertices, the tolerances and curves of its edges (3-D and on surfaces, with their
// ranges), the tolerances and surfaces of its faces.  B-splines and Bezier curves and surfaces are checked in their data (poles,
// weights, knots); every curve and surface is also evaluated at the ends and the middle of
// the range its shape uses, which catches a non-finite number in any other kind (a circle's
// radius, a plane's placement, an offset).  A NaN that passed would make every later
// comparison false: evaluations outside their limits, conversions that recurse without end.
// Reals of magnitude 1e100 or more count as not finite, and so do the radii of circles,
// ellipses, cylinders, spheres, cones and tori below 1e-100 (other than a 0 the surface
// allows).
#include "kvFilesInternal.h"

#include <cmath>
#include <unordered_set>
#include <type_traits>

#include <BRepTools.hxx>
#include <BRep_CurveOnClosedSurface.hxx>
#include <BRep_CurveOnSurface.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfPointRepresentation.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>

namespace kvl
{
namespace
{

// A real far beyond any model's scale (1e100 and more, as the kernel's own ranges bound
// them) is refused with the non-finite ones: a pole or knot of -1e300 overflows the
// evaluations built on it.
bool finite(double v) { return bounded(v); }
bool finite(const gp_Pnt& p) { return finite(p.X()) && finite(p.Y()) && finite(p.Z()); }
bool finite(const gp_Pnt2d& p) { return finite(p.X()) && finite(p.Y()); }

template <class Array>
bool allFinite(const Array& a)
{
  for (int i = a.Lower(); i <= a.Upper(); i++)
    if (!finite(a(i))) return false;
  return true;
}

template <class Array>
bool allFinite2(const Array& a)
{
  for (int i = a.LowerRow(); i <= a.UpperRow(); i++)
    for (int j = a.LowerCol(); j <= a.UpperCol(); j++)
      if (!finite(a(i, j))) return false;
  return true;
}

bool finite(const gp_Trsf& t)
{
  for (int r = 1; r <= 3; r++)
    for (int c = 1; c <= 4; c++)
      if (!finite(t.Value(r, c))) return false;
  return finite(t.ScaleFactor());
}

// A radius that a curve's or surface's shape needs (a circle's, an ellipse's, a
// cylinder's, a sphere's, a torus's minor one): at least 1e-100. One that may be 0 (a
// cone's at its placement, a torus's major one): 0, or at least 1e-100 in size. Smaller
// ones lie as far below any model's resolution as 1e100 lies beyond its size: the
// projections onto such a surface find singular points everywhere.
bool radiusHeld(double r) { return r >= 1.e-100 && finite(r); }
bool radiusOrZeroHeld(double r) { return r == 0.0 || (std::fabs(r) >= 1.e-100 && finite(r)); }

// The data of a B-spline or Bezier curve (3-D or 2-D); other kinds have none to check here.
template <class BSpline, class Bezier, class Poles, class CurveHandle>
bool curveDataFinite(const CurveHandle& c)
{
  if (auto b = opencascade::handle<BSpline>::DownCast(c))
  {
    Poles poles(1, b->NbPoles());
    b->Poles(poles);
    TColStd_Array1OfReal knots(1, b->NbKnots());
    b->Knots(knots);
    if (!allFinite(poles) || !allFinite(knots)) return false;
    if (b->IsRational())
    {
      TColStd_Array1OfReal weights(1, b->NbPoles());
      b->Weights(weights);
      return allFinite(weights);
    }
    return true;
  }
  if (auto b = opencascade::handle<Bezier>::DownCast(c))
  {
    Poles poles(1, b->NbPoles());
    b->Poles(poles);
    if (!allFinite(poles)) return false;
    if (b->IsRational())
    {
      TColStd_Array1OfReal weights(1, b->NbPoles());
      b->Weights(weights);
      return allFinite(weights);
    }
  }
  return true;
}

// A curve (3-D or 2-D, told by its handle's type) over [f, l]: its data and its points at
// both ends and the middle.
template <class CurveHandle>
bool curveFinite(const CurveHandle& c, double f, double l)
{
  if (c.IsNull()) return true;
  if (!finite(f) || !finite(l)) return false;
  if constexpr (std::is_same_v<CurveHandle, Handle(Geom2d_Curve)>)
  {
    if (!curveDataFinite<Geom2d_BSplineCurve, Geom2d_BezierCurve, TColgp_Array1OfPnt2d>(c)) return false;
  }
  else
  {
    if (!curveDataFinite<Geom_BSplineCurve, Geom_BezierCurve, TColgp_Array1OfPnt>(c)) return false;
    if (auto circle = Handle(Geom_Circle)::DownCast(c))
      if (!radiusHeld(circle->Radius())) return false;
    if (auto ellipse = Handle(Geom_Ellipse)::DownCast(c))
      if (!radiusHeld(ellipse->MajorRadius()) || !radiusHeld(ellipse->MinorRadius())) return false;
  }
  for (double t : {f, 0.5 * (f + l), l})
    if (!finite(c->Value(t))) return false;
  return true;
}

bool surfaceDataFinite(const Handle(Geom_Surface)& s)
{
  if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) return radiusHeld(c->Radius());
  if (auto c = Handle(Geom_SphericalSurface)::DownCast(s)) return radiusHeld(c->Radius());
  if (auto c = Handle(Geom_ToroidalSurface)::DownCast(s))
    return radiusHeld(c->MinorRadius()) && radiusOrZeroHeld(c->MajorRadius());
  if (auto c = Handle(Geom_ConicalSurface)::DownCast(s)) return radiusOrZeroHeld(c->RefRadius());
  if (auto b = Handle(Geom_BSplineSurface)::DownCast(s))
  {
    TColgp_Array2OfPnt poles(1, b->NbUPoles(), 1, b->NbVPoles());
    b->Poles(poles);
    TColStd_Array1OfReal uk(1, b->NbUKnots()), vk(1, b->NbVKnots());
    b->UKnots(uk);
    b->VKnots(vk);
    if (!allFinite2(poles) || !allFinite(uk) || !allFinite(vk)) return false;
    if (b->IsURational() || b->IsVRational())
    {
      TColStd_Array2OfReal weights(1, b->NbUPoles(), 1, b->NbVPoles());
      b->Weights(weights);
      return allFinite2(weights);
    }
    return true;
  }
  if (auto b = Handle(Geom_BezierSurface)::DownCast(s))
  {
    TColgp_Array2OfPnt poles(1, b->NbUPoles(), 1, b->NbVPoles());
    b->Poles(poles);
    if (!allFinite2(poles)) return false;
    if (b->IsURational() || b->IsVRational())
    {
      TColStd_Array2OfReal weights(1, b->NbUPoles(), 1, b->NbVPoles());
      b->Weights(weights);
      return allFinite2(weights);
    }
  }
  return true;
}

// A vertex's point and tolerance, and its parameters on the curves and surfaces it lies on.
bool vertexFinite(const TopoDS_Vertex& v)
{
  if (!finite(BRep_Tool::Tolerance(v)) || !finite(BRep_Tool::Pnt(v))) return false;
  Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(v.TShape());
  if (tv.IsNull()) return true;
  for (BRep_ListIteratorOfListOfPointRepresentation it(tv->Points()); it.More(); it.Next())
  {
    const Handle(BRep_PointRepresentation)& p = it.Value();
    if (!finite(p->Parameter())) return false;
    if (p->IsPointOnCurveOnSurface() || p->IsPointOnSurface())
      if (!finite(p->Parameter2())) return false;
  }
  return true;
}

// An edge's tolerance and each of its curves: the 3-D curve and the curves on surfaces
// (both of a seam), with their ranges and the end points in the surfaces' parameters.
bool edgeFinite(const TopoDS_Edge& e)
{
  if (!finite(BRep_Tool::Tolerance(e))) return false;
  Handle(BRep_TEdge) te = Handle(BRep_TEdge)::DownCast(e.TShape());
  if (te.IsNull()) return true;
  for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next())
  {
    Handle(BRep_GCurve) gc = Handle(BRep_GCurve)::DownCast(it.Value());
    if (gc.IsNull()) continue;  // a polygon
    // A 3-D representation without a curve (a degenerated edge's, at a sphere's pole)
    // holds no geometry, and its range is not data: saved with a model of a cylinder and
    // a sphere, it read back as the largest reals.
    if (gc->IsCurve3D() && gc->Curve3D().IsNull()) continue;
    double f = 0, l = 0;
    gc->Range(f, l);
    if (!finite(f) || !finite(l)) return false;
    if (gc->IsCurve3D() && !curveFinite(gc->Curve3D(), f, l)) return false;
    if (!gc->IsCurveOnSurface()) continue;
    if (!curveFinite(gc->PCurve(), f, l)) return false;
    gp_Pnt2d p1, p2;
    if (auto on = Handle(BRep_CurveOnSurface)::DownCast(gc))
    {
      on->UVPoints(p1, p2);
      if (!finite(p1) || !finite(p2)) return false;
    }
    if (auto closed = Handle(BRep_CurveOnClosedSurface)::DownCast(gc))
    {
      closed->UVPoints2(p1, p2);
      if (!finite(p1) || !finite(p2) || !curveFinite(closed->PCurve2(), f, l)) return false;
    }
  }
  return true;
}

// A face's tolerance and surface, evaluated over the box of its curves' parameters.
bool faceFinite(const TopoDS_Face& face)
{
  if (!finite(BRep_Tool::Tolerance(face))) return false;
  TopLoc_Location loc;
  Handle(Geom_Surface) s = BRep_Tool::Surface(face, loc);
  if (s.IsNull()) return true;
  if (!surfaceDataFinite(s)) return false;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  if (!finite(u0) || !finite(u1) || !finite(v0) || !finite(v1)) return false;
  for (double u : {u0, 0.5 * (u0 + u1), u1})
    for (double v : {v0, 0.5 * (v0 + v1), v1})
      if (!finite(s->Value(u, v))) return false;
  return true;
}

}  // namespace

bool shapeGeometryFinite(const TopoDS_Shape& root)
{
  if (root.IsNull()) return true;
  std::vector<TopoDS_Shape> pending{root};
  std::unordered_set<const TopoDS_TShape*> seen;
  while (!pending.empty())
  {
    TopoDS_Shape s = pending.back();
    pending.pop_back();
    if (!finite(s.Location().Transformation())) return false;
    if (!seen.insert(s.TShape().get()).second) continue;
    switch (s.ShapeType())
    {
    case TopAbs_VERTEX:
      if (!vertexFinite(TopoDS::Vertex(s))) return false;
      break;
    case TopAbs_EDGE:
      if (!edgeFinite(TopoDS::Edge(s))) return false;
      break;
    case TopAbs_FACE:
      if (!faceFinite(TopoDS::Face(s))) return false;
      break;
    default:
      break;
    }
    for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next()) pending.push_back(it.Value());
  }
  return true;
}

}  // namespace kvl
