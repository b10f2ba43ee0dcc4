// CurvedLoopIntegration2D: the signed (u,v) area of a curved loop from the areas its
// coedges' parameter-space curves sweep about the centre of the loop's box, with the gaps
// between neighbouring curves closed by straight segments.
#include "rq/operations/CurvedLoopIntegration2D.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"

using namespace RQ;

namespace
{

// The tolerance of the swept areas.
constexpr double AreaTolerance = 0.001;

// The (u,v) point of the coedge's curve at its start (atStart) or its end.
Error Coedge_EndParameter(CurvedCoedge const* coedge, Surface const* surface, bool atStart, Vector2D& uv)
{
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error const error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  bool const low = atStart == (sense == 0);
  return curve->Evaluate_SurfaceParameter(surface, low ? limits.Min() : limits.Max(), uv);
}

// The signed area of the triangle (c, e, s) about the normal's side of the plane.
double Gap_Area(CurvedCoedge const* previous, CurvedCoedge const* coedge, Surface const* surface,
                Vector2D const& centre, double normalZ)
{
  Vector2D e;
  Vector2D s;
  if (Coedge_EndParameter(previous, surface, false, e) != Error::No_errors ||
      Coedge_EndParameter(coedge, surface, true, s) != Error::No_errors)
    return 0.0;
  double const cross = (e[0] - centre[0]) * (s[1] - centre[1]) - (e[1] - centre[1]) * (s[0] - centre[0]);
  return 0.5 * cross * normalZ;
}

} // namespace

Error CurvedLoopIntegration2D::Compute_Area2D(CurvedLoop const* loop, bool* zeroArea, bool* noArea, double* area)
{
  *zeroArea = false;
  *noArea = false;
  *area = 0.0;
  CurvedFace const* const face = loop->Inquire_Face();
  if (!face)
    return Error::Missing_geometry;

  EntityList<CurvedCoedge> jumps;
  Error error = PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(face, &jumps, nullptr, nullptr);
  if (error != Error::No_errors)
    return error;
  if (jumps.Size() > 0)
  {
    ErrorLogger::LogError(CharString("CurvedLoopIntegration2D::Compute_Area2D:  CurvedLoop crosses seam and is not oriented!\n"));
    return Error::Loop_crosses_seam;
  }

  EntityList<Coedge> coedges;
  error = ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(loop, &coedges);
  if (error != Error::No_errors)
    return error;
  if (coedges.Size() == 0)
  {
    *noArea = true;
    return Error::No_errors;
  }

  unsigned char faceSense = 0;
  Surface const* const surface = face->Inquire_Surface(&faceSense);
  if (!surface)
    return Error::Missing_geometry;
  double const normalZ = faceSense == 1 ? -1.0 : 1.0;
  Vector3D const normal(0.0, 0.0, normalZ);
  IntervalVector2D box;
  error = loop->Compute_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  Vector2D const centre = box.Midpoint();
  Vector3D const origin(centre[0], centre[1], 0.0);

  Error recorded = Error::No_errors;
  CurvedCoedge const* previous = static_cast<CurvedCoedge const*>(coedges[coedges.Size() - 1]);
  for (int i = 0; i < coedges.Size() && recorded == Error::No_errors; i++)
  {
    CurvedCoedge const* const coedge = static_cast<CurvedCoedge const*>(coedges[i]);
    unsigned char sense = 0;
    SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
    if (!curve)
      return Error::Missing_geometry;
    Interval limits;
    recorded = coedge->Inquire_SurfaceCurveLimits(limits);
    BSplineCurve const* const bspline = curve->Inquire_PSpaceBSplineCurve(surface);
    double swept = 0.0;
    Error const areaError = bspline ? bspline->Compute_EnclosedArea(&limits, origin, normal, AreaTolerance, &swept)
                                    : Error(Error::Surfacecurve_not_onsurf);
    if (areaError != Error::No_errors)
      recorded = areaError;
    *area += sense != 0 ? -swept : swept;
    *area += Gap_Area(previous, coedge, surface, centre, normalZ);
    previous = coedge;
  }

  double const nearZero = 10.0 * Tolerance::Convergence;
  *zeroArea = std::fabs(*area) < nearZero * nearZero;
  return recorded;
}
