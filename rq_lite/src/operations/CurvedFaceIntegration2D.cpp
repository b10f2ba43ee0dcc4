// CurvedFaceIntegration2D: adaptive (u,v) quadrature of a curved face's area, volume
// contribution and mass properties; the coedges of its loops are the boundary pieces.
#include "rq/operations/CurvedFaceIntegration2D.h"

#include <cmath>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Triangle.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

using namespace RQ;

namespace
{

// One coedge as a boundary piece: its surface curve's (u,v) between two parameters,
// pinned to the loop's vertices at both ends.
class CurvedCoedgeIntegration2DBoundary : public Integration2DBoundary
{
public:
  SurfaceCurve const* curve = nullptr;
  Surface const* surface = nullptr;
  unsigned char sense = 0;
  double startParameter = 0.0;
  double endParameter = 0.0;
  Vector2D start{0.0, 0.0};
  Vector2D end{0.0, 0.0};

  void Evaluate(double t, Vector2D& uv) const override
  {
    if (t == startParameter)
      uv = start;
    else if (t == endParameter)
      uv = end;
    else if (curve->Evaluate_SurfaceParameter(surface, t, uv) != Error::No_errors)
      uv = Vector2D(0.5 * (start[0] + end[0]), 0.5 * (start[1] + end[1]));
  }
};

Vector3D Difference(Vector3D const& a, Vector3D const& b)
{
  Vector3D d = a;
  d -= b;
  return d;
}

double Signed_Area2D(Vector2D const& a, Vector2D const& b, Vector2D const& c)
{
  return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

CurvedFaceIntegration2DPoint const* Record(Integration2DPoint const* point)
{
  return reinterpret_cast<CurvedFaceIntegration2DPoint const*>(point);
}

} // namespace

CurvedFaceIntegration2D::CurvedFaceIntegration2D(IntervalVector2D const& box, CurvedFace const* face,
                                                 double density, int whatToCompute, bool areaMode,
                                                 Vector3D const* referencePoint, unsigned char reverse,
                                                 MassProperties* result)
  : Integration2D(box, static_cast<int>(sizeof(CurvedFaceIntegration2DPoint))),
    density_(density),
    whatToCompute_(whatToCompute),
    areaMode_(areaMode),
    referencePoint_(referencePoint),
    reverse_(reverse),
    result_(result),
    integrateArea_(IntegrateArea(whatToCompute) != 0),
    integrateVolume_(IntegrateVolume(whatToCompute) != 0)
{
  surface_ = face ? face->Inquire_Surface(&sense_) : nullptr;
  if (!surface_)
    ErrorLogger::LogError(CharString(
      "INTERNAL ERROR:  CurvedFaceIntegration2D::CurvedFaceIntegration2D:  CurvedFace does not have support Surface!\n"));
}

CurvedFaceIntegration2D::~CurvedFaceIntegration2D() = default;

Error CurvedFaceIntegration2D::Evaluate(Vector2D const& uv, Integration2DPoint* point)
{
  CurvedFaceIntegration2DPoint* const record = reinterpret_cast<CurvedFaceIntegration2DPoint*>(point);
  if (!surface_)
    return Error::No_errors;
  Vector3D su;
  Vector3D sv;
  if (surface_->Evaluate_Partials(uv, record->surfacePoint, su, sv) != Error::No_errors)
    return Error::No_errors;
  Vector3D const n = su.CrossProduct(sv);
  if (integrateArea_)
  {
    double const a = n.Magnitude() * AreaSign();
    if (integrateVolume_)
      record->secondValue = a;
    else
      record->base.value = a;
  }
  if (integrateVolume_)
  {
    double const eps = Tolerance::GetDivideByZero();
    double v = 0.0;
    if (n.Magnitude() > eps * eps)
    {
      Vector3D const r = referencePoint_ ? *referencePoint_ : Vector3D(0.0, 0.0, 0.0);
      v = Difference(record->surfacePoint, r).DotProduct(n) / 3.0;
    }
    record->base.value = v;
  }
  return Error::No_errors;
}

double CurvedFaceIntegration2D::Triangle_Integrate_6PointRule(
  CurvedFaceIntegration2DPoint const* p1, CurvedFaceIntegration2DPoint const* p2,
  CurvedFaceIntegration2DPoint const* p3, CurvedFaceIntegration2DPoint const* p4,
  CurvedFaceIntegration2DPoint const* p5, CurvedFaceIntegration2DPoint const* p6, bool boundary)
{
  Vector2D const& a = p1->base.parameters;
  Vector2D const& b = p2->base.parameters;
  Vector2D const& c = p3->base.parameters;
  Vector2D const& d = p4->base.parameters;
  Vector2D const& e = p5->base.parameters;
  Vector2D const& f = p6->base.parameters;
  double const area = boundary ? Signed_Area2D(a, d, f) + Signed_Area2D(b, e, d) + Signed_Area2D(c, f, e) +
                                   Signed_Area2D(d, e, f)
                               : Signed_Area2D(a, b, c);
  return area *
         (p1->secondValue + p2->secondValue + p3->secondValue +
          4.0 * (p4->secondValue + p5->secondValue + p6->secondValue)) /
         15.0;
}

void CurvedFaceIntegration2D::Triangle_Integrate_3Point(CurvedFaceIntegration2DPoint const* a,
                                                        CurvedFaceIntegration2DPoint const* b,
                                                        CurvedFaceIntegration2DPoint const* c, bool boundarySide,
                                                        MassProperties& out) const
{
  double const s = Signed_Area2D(a->base.parameters, b->base.parameters, c->base.parameters) * AreaSign();
  Vector3D const& pa = a->surfacePoint;
  Vector3D const& pb = b->surfacePoint;
  Vector3D const& pc = c->surfacePoint;
  if (areaMode_)
  {
    Vector3D normal;
    Triangle::Compute_Normal(pa, pb, pc, normal);
    if (s < 0.0)
      normal *= -1.0;
    MassProperties::Compute_From_Triangle(pa, pb, pc, &normal, density_, whatToCompute_, out);
    if ((whatToCompute_ & MassProperties::Length) != 0 && boundarySide)
      out.length = Difference(pa, pb).Magnitude();
    return;
  }
  Vector3D const r = referencePoint_ ? *referencePoint_ : Vector3D(0.0, 0.0, 0.0);
  MassProperties::Compute_From_Tetrahedron(r, pa, pb, pc, density_, whatToCompute_, out);
  if ((whatToCompute_ & MassProperties::Area) != 0)
  {
    double const area = Triangle::Compute_Area(pa, pb, pc);
    out.area = s < 0.0 ? -area : area;
  }
}

void CurvedFaceIntegration2D::MassProperties_Apply_Correction(MassProperties& properties, double areaScale,
                                                              double volumeScale, bool areaMode, int whatToCompute)
{
  properties.area *= areaScale;
  properties.volume *= volumeScale;
  if ((whatToCompute & MassProperties::Mass) == 0)
    return;
  double const s = areaMode ? areaScale : volumeScale;
  properties.mass *= s;
  properties.Ixx *= s;
  properties.Iyy *= s;
  properties.Izz *= s;
  properties.Ixy *= s;
  properties.Iyz *= s;
  properties.Izx *= s;
}

Error CurvedFaceIntegration2D::AdditionalIntegration(Integration2DPoint* p1, Integration2DPoint* p2,
                                                     Integration2DPoint* p3, Integration2DPoint* p4,
                                                     Integration2DPoint* p5, Integration2DPoint* p6, bool boundary,
                                                     double value)
{
  if (whatToCompute_ == MassProperties::Volume || whatToCompute_ == MassProperties::Area)
    return Error::No_errors;
  CurvedFaceIntegration2DPoint const* const q1 = Record(p1);
  CurvedFaceIntegration2DPoint const* const q2 = Record(p2);
  CurvedFaceIntegration2DPoint const* const q3 = Record(p3);
  CurvedFaceIntegration2DPoint const* const q4 = Record(p4);
  CurvedFaceIntegration2DPoint const* const q5 = Record(p5);
  CurvedFaceIntegration2DPoint const* const q6 = Record(p6);
  double const areaTarget =
    integrateArea_ && integrateVolume_ ? Triangle_Integrate_6PointRule(q1, q2, q3, q4, q5, q6, boundary) : value;

  MassProperties parts[4];
  Triangle_Integrate_3Point(q1, q4, q6, boundary, parts[0]);
  Triangle_Integrate_3Point(q4, q2, q5, boundary, parts[1]);
  Triangle_Integrate_3Point(q6, q5, q3, false, parts[2]);
  Triangle_Integrate_3Point(q5, q6, q4, false, parts[3]);

  double areaSum = 0.0;
  double volumeSum = 0.0;
  for (MassProperties const& part : parts)
  {
    areaSum += part.area;
    volumeSum += part.volume;
  }
  double areaScale = 1.0;
  if (integrateArea_ && std::fabs(areaSum) > 1e-30)
    areaScale = areaTarget / areaSum;
  double volumeScale = 1.0;
  if (integrateVolume_ && std::fabs(volumeSum) > 1e-30)
    volumeScale = value / volumeSum;
  for (MassProperties& part : parts)
  {
    MassProperties_Apply_Correction(part, areaScale, volumeScale, areaMode_, whatToCompute_);
    result_->Add(&part, whatToCompute_);
  }
  return Error::No_errors;
}

Error CurvedFaceIntegration2D::ProcessFace(CurvedFace const* face, double density, int whatToCompute, bool areaMode,
                                           Vector3D const* referencePoint, unsigned char reverse, double tolerance,
                                           bool relativeTolerance, MassProperties* result)
{
  if (!face || !face->Inquire_Surface(nullptr))
    return Error::Missing_geometry;
  // The loops that bound an area: singular loops and loops without coedges are skipped. A
  // face with none contributes nothing (its box, taken from its first loop, may not exist).
  EntityList<Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  std::vector<EntityList<CurvedCoedge>> rings;
  for (int l = 0; l < loops.Size(); l++)
  {
    CurvedLoop const* const loop = static_cast<CurvedLoop const*>(loops[l]);
    if (loop->Inquire_Singular())
      continue;
    EntityList<CurvedCoedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    if (coedges.Size() > 0)
      rings.push_back(coedges);
  }
  if (rings.empty())
    return Error::No_errors;
  IntervalVector2D box;
  Error error = face->Compute_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  CurvedFaceIntegration2D integrator(box, face, density, whatToCompute, areaMode, referencePoint, reverse, result);
  CurvedCoedgeIntegration2DBoundary boundary;
  boundary.surface = integrator.surface_;

  Error last = Error::No_errors;
  for (EntityList<CurvedCoedge> const& coedges : rings)
  {
    Vector2D s;
    error = coedges[0]->Compute_StartSurfaceParameter(s, nullptr);
    if (error != Error::No_errors)
      return error;
    for (int i = 0; i < coedges.Size(); i++)
    {
      CurvedCoedge const* const coedge = coedges[i];
      unsigned char sense = 0;
      SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
      if (!curve)
        return Error::Missing_geometry;
      Interval limits;
      error = coedge->Inquire_SurfaceCurveLimits(limits);
      if (error != Error::No_errors)
        return error;
      bool const forward = (reverse == 0) == (sense == 0);
      double const range[2] = {forward ? limits.Min() : limits.Max(), forward ? limits.Max() : limits.Min()};
      Vector2D e;
      error = coedges[(i + 1) % coedges.Size()]->Compute_StartSurfaceParameter(e, nullptr);
      if (error != Error::No_errors)
        return error;
      boundary.curve = curve;
      boundary.sense = sense;
      boundary.startParameter = range[0];
      boundary.endParameter = range[1];
      boundary.start = reverse != 0 ? e : s;
      boundary.end = reverse != 0 ? s : e;
      double integral = 0.0;
      Error const code = integrator.Integrate(boundary, range, tolerance, relativeTolerance, &integral);
      if (whatToCompute == MassProperties::Area)
        result->area += integral;
      else if (whatToCompute == MassProperties::Volume)
        result->volume += integral;
      if (code != Error::No_errors)
        last = code;
      s = e;
    }
  }
  return last;
}
