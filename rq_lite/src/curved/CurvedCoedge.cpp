// CurvedCoedge: the binding of a coedge to its surface curve, the parameter maps between
// the edge's curve and the surface curve, the (u,v) measurements of the coedge on its
// face, the integrity check, the record and the copy; and the coedge's (u,v) box cache.
#include "rq/curved/CurvedCoedge.h"

#include <cmath>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/Projection.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedCoedgeGeometryCache, UnsharedAttribute)
RQ_DEFINE_CLASSID(CurvedCoedge, Coedge)

// ---- the (u,v) box cache ---------------------------------------------------------------------

AttributeRegistrySingleton<CurvedCoedgeGeometryCache, false> CurvedCoedgeGeometryCache::singletonAttributeRegistry_;

AttributeRegistry* CurvedCoedgeGeometryCache::Singleton_AttributeRegistry()
{
  return singletonAttributeRegistry_.Value();
}

CurvedCoedgeGeometryCache::CurvedCoedgeGeometryCache(AttributeRegistry* registry, Entity* coedge)
  : UnsharedAttribute(registry, coedge), box_(IntervalVector2D::Invalid())
{
}

CurvedCoedgeGeometryCache::~CurvedCoedgeGeometryCache() = default;

char const* CurvedCoedgeGeometryCache::Inquire_Description() const
{
  return "CurvedCoedge Geometry Cache";
}

CurvedCoedgeGeometryCache* CurvedCoedgeGeometryCache::Copy(bool share) const
{
  return static_cast<CurvedCoedgeGeometryCache*>(Entity::Copy(share));
}

Error CurvedCoedgeGeometryCache::Handle_ChangeEvent(ChangeEvent const*)
{
  delete this;
  return Error::No_errors;
}

Error CurvedCoedgeGeometryCache::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

namespace
{

// Change events on the coedge and then on its edge (when it has one); the first failure.
Error Broadcast_Changes(CurvedCoedge* coedge)
{
  Error const error = ChangeEvent(coedge).Broadcast();
  if (error != Error::No_errors)
    return error;
  if (Edge* const edge = coedge->Coedge::Inquire_Edge())
    return ChangeEvent(edge).Broadcast();
  return Error::No_errors;
}

} // namespace

// ---- construction and links ------------------------------------------------------------------

CurvedCoedge::CurvedCoedge() : surfaceCurve_(this) {}

CurvedCoedge::~CurvedCoedge()
{
  surfaceCurve_ = nullptr;
}

char const* CurvedCoedge::Inquire_Description() const
{
  return "Curved Coedge";
}

bool CurvedCoedge::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedCoedge::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

// The links of a curved coedge join curved entities only (the curved factory makes every
// entity the loop operations put around it), hence the static casts.
CurvedLoop* CurvedCoedge::Inquire_Loop() const
{
  return static_cast<CurvedLoop*>(Coedge::Inquire_Loop());
}

CurvedFace* CurvedCoedge::Inquire_Face() const
{
  return static_cast<CurvedFace*>(Coedge::Inquire_Face());
}

CurvedSheet* CurvedCoedge::Inquire_Sheet() const
{
  Face const* const face = Coedge::Inquire_Face();
  return face ? static_cast<CurvedSheet*>(face->Inquire_Sheet()) : nullptr;
}

CurvedModel* CurvedCoedge::Inquire_Model() const
{
  return static_cast<CurvedModel*>(Coedge::Inquire_Model());
}

CurvedEdge* CurvedCoedge::Inquire_Edge() const
{
  return static_cast<CurvedEdge*>(Coedge::Inquire_Edge());
}

CurvedVertex* CurvedCoedge::Inquire_StartVertex() const
{
  return static_cast<CurvedVertex*>(Coedge::Inquire_StartVertex());
}

CurvedVertex* CurvedCoedge::Inquire_EndVertex() const
{
  return static_cast<CurvedVertex*>(Coedge::Inquire_EndVertex());
}

CurvedCoedge* CurvedCoedge::Inquire_NextInLoop() const
{
  return static_cast<CurvedCoedge*>(Coedge::Inquire_NextInLoop());
}

CurvedCoedge* CurvedCoedge::Inquire_PrevInLoop() const
{
  return static_cast<CurvedCoedge*>(Coedge::Inquire_PrevInLoop());
}

CurvedCoedge* CurvedCoedge::Inquire_NextAroundEdge() const
{
  return static_cast<CurvedCoedge*>(Coedge::Inquire_NextAroundEdge());
}

CurvedCoedge* CurvedCoedge::Inquire_PrevAroundEdge() const
{
  return static_cast<CurvedCoedge*>(Coedge::Inquire_PrevAroundEdge());
}

// ---- binding -------------------------------------------------------------------------------

SurfaceCurve* CurvedCoedge::Inquire_SurfaceCurve(unsigned char* sense) const
{
  if (sense)
    *sense = surfaceCurveSense_;
  Curve* bound = surfaceCurve_.Get();
  if (TrimmedCurve const* const trimmed = TrimmedCurve::Downcast(bound))
    bound = trimmed->Inquire_Curve();
  return SurfaceCurve::Downcast(bound);
}

Error CurvedCoedge::Inquire_SurfaceCurveLimits(Interval& limits) const
{
  Curve const* const bound = surfaceCurve_.Get();
  if (!bound)
    return Error::Missing_geometry;
  return bound->Inquire_Limits(limits);
}

Error CurvedCoedge::Attach_SurfaceCurve(SurfaceCurve* curve, unsigned char sense, Interval const* interval)
{
  Curve* bind = curve;
  if (curve && interval)
  {
    Interval primary;
    Error error = curve->Inquire_Limits(primary);
    if (error != Error::No_errors)
      return error;
    if (interval->Min() != primary.Min() || interval->Max() != primary.Max())
    {
      if (!curve->Inquire_Periodic(nullptr) && !(interval->Min() >= primary.Min() && primary.Max() >= interval->Max()))
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CurvedCoedge::Attach_SurfaceCurve:  supplied interval outside primary interval!!\n\tDesired = %s\n"
          "\tPrimary = %s\n",
          interval->ToCharString().ConstData(), primary.ToCharString().ConstData()));
        return Error::Parameter_outofrange;
      }
      TrimmedCurve* trimmed = nullptr;
      error = TrimmedCurve::Create(curve, *interval, &trimmed);
      if (error != Error::No_errors)
        return error;
      bind = trimmed;
    }
  }
  if (surfaceCurve_.Get() != bind)
  {
    // A trimmed curve left behind goes once the reference has moved on, unless something
    // else binds it: nothing else knows the piece this coedge made.
    BindingEntityReference<Curve> const leftBehind(TrimmedCurve::Downcast(surfaceCurve_.Get()));
    surfaceCurve_ = bind;
  }
  surfaceCurveSense_ = sense;
  return Broadcast_Changes(this);
}

Error CurvedCoedge::Detach_SurfaceCurve()
{
  if (!surfaceCurve_.Get())
    return Error::No_errors;
  surfaceCurve_ = nullptr;
  surfaceCurveSense_ = 0;
  return Broadcast_Changes(this);
}

Error CurvedCoedge::Op_Detach_Geometry(bool notify)
{
  if (surfaceCurve_.Get())
    surfaceCurve_ = nullptr;
  if (!notify)
    return Error::No_errors;
  CurvedEdge* const edge = Inquire_Edge();
  if (!edge)
    return Error::No_errors;
  Error error = ChangeEvent(edge).Broadcast();
  if (error == Error::No_errors)
    error = edge->Adjust_SharedCurve(nullptr);
  Vertex* const start = Coedge::Inquire_StartVertex();
  if (error == Error::No_errors && start)
    error = ChangeEvent(start).Broadcast();
  Vertex* const other = start == edge->Inquire_StartVertex() ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
  if (error == Error::No_errors && other)
    error = ChangeEvent(other).Broadcast();
  return error;
}

Error CurvedCoedge::SurfaceCurve_Inquire_Coedges(SurfaceCurve const* curve, EntityList<CurvedCoedge>* coedges)
{
  coedges->Clear();
  if (!curve)
    return Error::No_errors;
  EntityList<Entity> found;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           CurvedCoedge::Static_ClassID(), found);
  for (int i = 0; i < found.Size(); i++)
    coedges->Append(CurvedCoedge::Downcast(found[i]));
  EntityList<Entity> trimmed;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           TrimmedCurve::Static_ClassID(), trimmed);
  for (int i = 0; i < trimmed.Size(); i++)
  {
    EntitySupportScanner::Entity_Inquire_ReferencingEntities(trimmed[i], EntitySupportScanner::Relation_Child,
                                                             CurvedCoedge::Static_ClassID(), found);
    for (int j = 0; j < found.Size(); j++)
      coedges->Append(CurvedCoedge::Downcast(found[j]));
  }
  return Error::No_errors;
}

// ---- parameter maps --------------------------------------------------------------------------

namespace
{

// The two curves of a parameter map: the source whose parameter is given and the target
// whose parameter is sought, with their intervals and whether they run the same way.
struct MapCurves
{
  Curve const* source = nullptr;
  Curve const* target = nullptr;
  Interval sourceLimits;
  Interval targetLimits;
  bool sameWay = true;
};

// The surface curve and the edge curve of the coedge with their intervals; 3077 without
// either. `toEdge` says which one is the target.
Error Map_Curves(CurvedCoedge const* coedge, bool toEdge, MapCurves* curves)
{
  unsigned char surfaceSense = 0;
  Curve const* const surface = coedge->Inquire_SurfaceCurve(&surfaceSense);
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  unsigned char edgeSense = 0;
  Curve const* const curve = edge ? edge->Inquire_Curve(&edgeSense) : nullptr;
  if (!surface || !curve)
    return Error::Missing_geometry;
  Interval surfaceLimits;
  Error error = coedge->Inquire_SurfaceCurveLimits(surfaceLimits);
  if (error != Error::No_errors)
    return error;
  Interval edgeLimits;
  error = edge->Inquire_CurveLimits(edgeLimits);
  if (error != Error::No_errors)
    return error;
  curves->source = toEdge ? surface : curve;
  curves->target = toEdge ? curve : surface;
  curves->sourceLimits = toEdge ? surfaceLimits : edgeLimits;
  curves->targetLimits = toEdge ? edgeLimits : surfaceLimits;
  curves->sameWay = (surfaceSense == edgeSense) == (coedge->Inquire_Orientation() == 0);
  return Error::No_errors;
}

// The linear prediction of the target parameter for the source parameter t.
double Predicted_Parameter(MapCurves const& curves, double t)
{
  double const length = curves.sourceLimits.Max() - curves.sourceLimits.Min();
  double const f = length <= 1e-20 ? 0.5 : (t - curves.sourceLimits.Min()) / length;
  double const low = curves.targetLimits.Min();
  double const high = curves.targetLimits.Max();
  return curves.sameWay ? (1.0 - f) * low + f * high : f * low + (1.0 - f) * high;
}

// The report of a surface-curve map beyond the edge tolerance: the coedge's accuracy
// report, then the comparison with the largest distance of the surface curve from the
// edge curve over its limits.
void Append_MappingReport(CurvedCoedge const* coedge, MapCurves const& curves, double distance, CharString* text)
{
  CurvedTopologyTolerancer::Coedge_Report_Accuracy(coedge);
  // The surface curve is the target here, the edge curve the source.
  Interval spanned;
  bool reversed = false;
  bool exceeded = false;
  IsectProjPoint farthest;
  Error const error = curves.target->Compute_CurveMaximumDistance(curves.source, &curves.sourceLimits, 0.0, spanned,
                                                                  &reversed, &exceeded, &farthest);
  double const maximum = error == Error::No_errors && farthest.ValidDistance() ? farthest.distance : -1.0;
  if (distance > maximum)
    text->Append(CharString::Sprintf(
      "\tMapping greater than dist from Curve to SurfaceCurve = %g (%5.2fx of max dist C->SC)\n", maximum,
      distance / maximum));
}

// One parameter map: the prediction, kept when its point is close enough, else the
// projection unless it jumps too far; the distance reached is checked against the edge
// tolerance. `toEdge` says which way (surface curve to edge curve, or back).
Error Map_Parameter(CurvedCoedge const* coedge, bool toEdge, double t, double* mapped)
{
  *mapped = 0.0;
  MapCurves curves;
  Error error = Map_Curves(coedge, toEdge, &curves);
  if (error != Error::No_errors)
    return error;
  if (curves.source == curves.target)
  {
    *mapped = t;
    return Error::No_errors;
  }
  double const predicted = Predicted_Parameter(curves, t);
  *mapped = predicted;
  Vector3D onTarget;
  error = curves.target->Evaluate(predicted, onTarget);
  if (error != Error::No_errors)
    return error;
  Vector3D onSource;
  error = curves.source->Evaluate(t, onSource);
  if (error != Error::No_errors)
    return error;
  double distance = onTarget.Distance(onSource);
  if (distance <= Tolerance::SamePoint_ || distance <= 10.0 * Tolerance::LargeSamePoint_)
    return Error::No_errors;

  char const* const name = toEdge ? "Compute_CurveParameter" : "Compute_SurfaceCurveParameter";
  IsectProjPoint record;
  error = curves.target->Compute_CoordMinimumDistance(onSource, nullptr, nullptr, &record);
  if (error != Error::No_errors)
    return error;
  record.end2.entity = curves.source;
  record.end2.s[0] = t;
  record.end2.P = onSource;
  double const projected = record.end1.s[0];
  double const span = curves.targetLimits.Max() - curves.targetLimits.Min();
  if (std::fabs(projected - predicted) / span < 0.95)
  {
    *mapped = projected;
    distance = record.distance;
  }
  else
  {
    ErrorLogger::LogInfo(CharString::Sprintf(
      "CurvedCoedge::%s: Skipping parameter due to large mismatch - predicted parm = %12.8f, actual parm = %12.8f\n",
      name, predicted, projected));
    record.end1.s[0] = predicted;
    record.end1.P = onTarget;
    record.Compute_Distance();
    distance = record.distance;
  }

  double tolerance = 0.0;
  error = coedge->Inquire_Edge()->Inquire_Tolerance(&tolerance);
  if (error != Error::No_errors)
    return error;
  if (distance <= tolerance)
    return Error::No_errors;
  CharString text = CharString::Sprintf("CurvedCoedge::%s:  Mapping out of CurvedEdge tolerance = %g (%5.2fx out of tol)\n",
                                        name, tolerance, distance / tolerance);
  if (!toEdge)
    Append_MappingReport(coedge, curves, distance, &text);
  text.Append(record.ToCharString());
  if (distance > 2.0 * tolerance)
  {
    ErrorLogger::LogError(text);
    return Error::Edgetolerance_violation;
  }
  ErrorLogger::LogWarning(text);
  return Error::No_errors;
}

} // namespace

Error CurvedCoedge::Compute_CurveParameter(double surfaceCurveParm, double* edgeCurveParm) const
{
  return Map_Parameter(this, true, surfaceCurveParm, edgeCurveParm);
}

Error CurvedCoedge::Compute_SurfaceCurveParameter(double edgeCurveParm, double* surfaceCurveParm) const
{
  return Map_Parameter(this, false, edgeCurveParm, surfaceCurveParm);
}

// ---- closest point and box ------------------------------------------------------------------

Error CurvedCoedge::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* interval, bool* flag,
                                                 IsectProjPoint* result) const
{
  result->Invalidate();
  if (interval && flag)
    *flag = false;
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error error = Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  error = CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve, point, &limits, interval, flag, result);
  if (result->end1.entity)
    result->end1.entity = this;
  return error;
}

EntityExtentBox CurvedCoedge::Compute_ExtentBox(CurvedCoedge const* coedge)
{
  EntityExtentBox result;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(nullptr);
  if (!curve)
  {
    result.error = Error::Missing_geometry;
    return result;
  }
  result.error = curve->Inquire_ExtentBox(result.box);
  return result;
}

Error CurvedCoedge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const computed = Compute_ExtentBox(this);
  box = computed.box;
  return computed.error;
}

// ---- measurements on the face -----------------------------------------------------------------

namespace
{

// The surface of the coedge's face with the face's sense, or null.
Surface const* Face_Surface(CurvedCoedge const* coedge, unsigned char* sense = nullptr)
{
  if (sense)
    *sense = 0;
  CurvedFace const* const face = coedge->Inquire_Face();
  return face ? face->Inquire_Surface(sense) : nullptr;
}

// The cache on the coedge, or null.
CurvedCoedgeGeometryCache* Inquire_Cache(CurvedCoedge const* coedge)
{
  return static_cast<CurvedCoedgeGeometryCache*>(
    coedge->Inquire_FirstAttribute(CurvedCoedgeGeometryCache::Singleton_AttributeRegistry()));
}

// The (u,v) of a coedge's surface curve at the coedge's start or end on `surface`.
Error SurfaceParameter_AtEnd(CurvedCoedge const* coedge, Surface const* surface, bool atStart, Vector2D& uv)
{
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!surface || !curve)
    return Error::Missing_geometry;
  Interval limits;
  Error const error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  bool const low = atStart == (sense == 0);
  return curve->Evaluate_SurfaceParameter(surface, low ? limits.Min() : limits.Max(), uv);
}

} // namespace

Error CurvedCoedge::Compute_SurfaceParameterAtEnd(bool atStart, Vector2D& uv) const
{
  return SurfaceParameter_AtEnd(this, Face_Surface(this), atStart, uv);
}

Error CurvedCoedge::Compute_StartSurfaceParameter(Vector2D& uv, Vector2D* gap) const
{
  uv = Vector2D(0.0, 0.0);
  if (gap)
    *gap = Vector2D(0.0, 0.0);
  Surface const* const surface = Face_Surface(this);
  CurvedCoedge const* const previous = Inquire_PrevInLoop();
  if (!surface || !Inquire_SurfaceCurve(nullptr) || !previous || !previous->Inquire_SurfaceCurve(nullptr))
    return Error::Missing_geometry;
  Vector2D start;
  Error error = SurfaceParameter_AtEnd(this, surface, true, start);
  if (error != Error::No_errors)
    return error;
  Vector2D end;
  error = SurfaceParameter_AtEnd(previous, surface, false, end);
  if (error != Error::No_errors)
    return error;
  uv = Vector2D(0.5 * start.U() + 0.5 * end.U(), 0.5 * start.V() + 0.5 * end.V());
  if (gap)
    *gap = Vector2D(start.U() - end.U(), start.V() - end.V());
  return Error::No_errors;
}

Error CurvedCoedge::Evaluate_SurfaceParameter(double edgeCurveParm, Vector2D& uv) const
{
  uv = Vector2D(0.0, 0.0);
  Surface const* const surface = Face_Surface(this);
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!surface || !curve)
    return Error::Missing_geometry;
  double t = 0.0;
  Error const mapping = Compute_SurfaceCurveParameter(edgeCurveParm, &t);
  Error const evaluation = curve->Evaluate_SurfaceParameter(surface, t, uv);
  return evaluation != Error::No_errors ? evaluation : mapping;
}

Error CurvedCoedge::Compute_Frame(double edgeCurveParm, Frame* frame) const
{
  CurvedEdge const* const edge = Inquire_Edge();
  unsigned char edgeSense = 0;
  Curve const* const curve = edge ? edge->Inquire_Curve(&edgeSense) : nullptr;
  if (!curve)
    return Error::Missing_geometry;
  Vector3D point;
  Vector3D direction;
  Error error = curve->Evaluate_Derivative(edgeCurveParm, point, direction);
  if (error != Error::No_errors)
    return error;
  if (edgeSense != Inquire_Orientation())
    direction *= -1.0;
  Vector2D uv;
  error = Evaluate_SurfaceParameter(edgeCurveParm, uv);
  if (error != Error::No_errors)
    return error;
  unsigned char faceSense = 0;
  Surface const* const surface = Face_Surface(this, &faceSense);
  if (!surface)
    return Error::Missing_geometry;
  Vector3D S;
  Vector3D Su;
  Vector3D Sv;
  Vector3D normal;
  Error const normalError = surface->Evaluate_Normal(uv, S, Su, Sv, normal);
  if (normalError != Error::No_errors && normalError != Error::Singular_surface)
    return normalError;
  if (faceSense == 1)
    normal *= -1.0;
  frame->Origin() = point;
  frame->XAxis() = direction;
  frame->ZAxis() = normal;
  frame->OrthonormalizeRightHanded();
  return normalError;
}

Error CurvedCoedge::Compute_BendingAngles(Interval& angles) const
{
  angles = Interval(0.0, 0.0);
  CurvedEdge const* const edge = Inquire_Edge();
  CurvedCoedge const* const other = Inquire_NextAroundEdge();
  if (!edge || !other)
    return Error::Missing_geometry;
  Interval limits;
  Error error = edge->Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  double const flip = other->Inquire_Orientation() == Inquire_Orientation() ? -1.0 : 1.0;
  for (int i = 1; i <= 10; i++)
  {
    double const w = (i - 1) / 9.0;
    double const t = (1.0 - w) * limits.Min() + w * limits.Max();
    Frame own;
    error = Compute_Frame(t, &own);
    if (error != Error::No_errors && error != Error::Singular_surface)
      return error;
    Frame across;
    error = other->Compute_Frame(t, &across);
    if (error != Error::No_errors && error != Error::Singular_surface)
      return error;
    Vector3D otherNormal = across.ZAxis();
    otherNormal *= flip;
    double const angle = own.ZAxis().Normalized_IncludedAngle(otherNormal);
    if (i == 1)
      angles = Interval(angle, angle);
    else if (angle < angles.Min())
      angles[0] = angle;
    else if (angle > angles.Max())
      angles[1] = angle;
  }
  return Error::No_errors;
}

Error CurvedCoedge::Compute_MidProjectedParameter(Curve const* curve, Projection const* projection, double tolerance,
                                                  double* edgeCurveParm, double* curveParm) const
{
  *curveParm = 0.0;
  *edgeCurveParm = 0.0;
  CurvedEdge const* const edge = Inquire_Edge();
  Interval limits;
  if (edge && edge->Inquire_CurveLimits(limits) == Error::No_errors)
    *edgeCurveParm = 0.5 * (limits.Min() + limits.Max());
  if (projection->kind == Projection::Kind_Normal)
  {
    *curveParm = *edgeCurveParm;
    return Error::No_errors;
  }
  if (projection->kind != Projection::Kind_Direction)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedCoedge::Compute_MidProjectedParameter:  Unknown projection type!\n");
    return Error::Invalid_specification;
  }
  Curve const* const edgeCurve = edge ? edge->Inquire_Curve(nullptr) : nullptr;
  if (!edgeCurve)
    return Error::Missing_geometry;
  Vector3D point;
  Error error = edgeCurve->Evaluate(*edgeCurveParm, point);
  if (error != Error::No_errors)
    return error;
  Vector3D const& direction = projection->direction;
  Interval const p0 = IntervalVector3D(point).SlabLimits(direction);
  IntervalVector3D curveBox;
  error = curve->Inquire_ExtentBox(curveBox);
  if (error != Error::No_errors)
    return error;
  Interval const p1 = curveBox.SlabLimits(direction);
  Interval const along(p1.Min() - p0.Max() - 10.0 * tolerance, p1.Max() - p0.Min() + 10.0 * tolerance);
  Line* made = nullptr;
  error = Line::Create(point, direction, along, &made);
  if (error != Error::No_errors)
    return error;
  BindingEntityReference<Line> const line(made);
  IsectProjPoint closest;
  error = curve->Compute_MinimumDistance(made, nullptr, nullptr, &closest);
  if (error != Error::No_errors)
    return error;
  *curveParm = closest.end1.s[0];
  if (closest.distance > tolerance)
  {
    ErrorLogger::LogError("Curve_Compute_ProjectedParameter:  Cannot accurately compute projected parameter!\n");
    return Error::Geometry_unknown;
  }
  return Error::No_errors;
}

Error CurvedCoedge::Compute_SurfaceLimits(IntervalVector2D& box) const
{
  if (CurvedCoedgeGeometryCache const* const cache = Inquire_Cache(this))
  {
    box = cache->Inquire_SurfaceLimits();
    return Error::No_errors;
  }
  box = IntervalVector2D::Invalid();
  Surface const* const surface = Face_Surface(this);
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!surface || !curve)
    return Error::Missing_geometry;
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  Interval interval;
  Error error = Inquire_SurfaceCurveLimits(interval);
  if (error != Error::No_errors)
    return error;
  Interval own;
  error = pspace->Inquire_Limits(own);
  if (error != Error::No_errors)
    return error;
  IntervalVector3D extent;
  if (own == interval)
  {
    error = pspace->Inquire_ExtentBox(extent);
    if (error != Error::No_errors)
      return error;
    box = IntervalVector2D(extent[0], extent[1]);
  }
  else
  {
    BSplineCurve* const copy = BSplineCurve::Downcast(EntityCopier::Copy(pspace, false, false));
    if (!copy)
      return Error::Insufficient_memory;
    error = copy->Relimit(interval);
    if (error == Error::No_errors)
      error = copy->Inquire_ExtentBox(extent);
    copy->Delete();
    if (error == Error::No_errors)
      box = IntervalVector2D(extent[0], extent[1]);
    else if (error == Error::Interval_too_small || error == Error::Parameter_outofrange)
    {
      Vector2D uv;
      error = curve->Evaluate_SurfaceParameter(surface, interval.Min(), uv);
      if (error != Error::No_errors)
        return error;
      box = IntervalVector2D(Interval(uv.U()), Interval(uv.V()));
    }
    else
      return error;
  }
  AttributeRegistry* const registry = CurvedCoedgeGeometryCache::Singleton_AttributeRegistry();
  CurvedCoedgeGeometryCache* const cache =
    new (registry) CurvedCoedgeGeometryCache(registry, const_cast<CurvedCoedge*>(this));
  cache->Assign_SurfaceLimits(box);
  return Error::No_errors;
}

// ---- integrity ------------------------------------------------------------------------------

namespace
{

// One end of the coedge on the surface against its vertex: `off` is set (message logged)
// when the vertex's tolerance does not cover the gap; the tolerance and the error of its
// query go out. Evaluation errors are answered.
Error Check_End(CurvedCoedge const* coedge, Surface const* surface, bool atStart, bool* off, double* tolerance,
                Error* toleranceError)
{
  *off = false;
  *tolerance = 0.0;
  Vector2D uv;
  Error error = SurfaceParameter_AtEnd(coedge, surface, atStart, uv);
  if (error != Error::No_errors)
    return error;
  Vector3D onSurface;
  error = surface->Evaluate(uv, onSurface);
  if (error != Error::No_errors)
    return error;
  CurvedVertex const* const vertex = atStart ? coedge->Inquire_StartVertex() : coedge->Inquire_EndVertex();
  if (!vertex)
    return Error::Invalid_topology;
  *toleranceError = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, tolerance);
  Vector3D const point = vertex->Inquire_Point();
  double const squared = onSurface.SquaredDistance(point);
  if (squared <= *tolerance * *tolerance)
    return Error::No_errors;
  *off = true;
  double maximum = 0.0;
  CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maximum);
  ErrorLogger::LogError(CharString::Sprintf(
    "Distance from CurvedCoedge SurfaceCurve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
    "      - Maximum Vertex Tolerance = %10.6f\n      - SurfaceCurve Point    = %s\n      - Vertex Point   = %s\n",
    std::sqrt(squared), *tolerance, maximum, onSurface.ToCharString().ConstData(), point.ToCharString().ConstData()));
  return Error::No_errors;
}

} // namespace

Error CurvedCoedge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!curve)
  {
    ErrorLogger::LogError("CurvedCoedge does not have support SurfaceCurve!!\n");
    return Error::Missing_geometry;
  }
  Error error = curve->Check_Integrity(0, nullptr);
  if (error != Error::No_errors)
    return error;
  Surface const* const surface = Face_Surface(this);
  if (!surface)
  {
    ErrorLogger::LogError("CurvedFace does not have support Surface!!\n");
    return Error::Missing_geometry;
  }
  if (!curve->Inquire_OnSurface(surface))
  {
    ErrorLogger::LogError("SurfaceCurve does not reference same Surface as CurvedFace!!\n");
    return Error::Surfacecurve_not_onsurf;
  }
  // Both ends are checked and reported; a gap at either end answers 3091 once.
  bool off = false;
  double tolerance = 0.0;
  Error toleranceError;
  error = Check_End(this, surface, false, &off, &tolerance, &toleranceError);
  if (error != Error::No_errors)
    return error;
  Error result = off ? Error(Error::Invalid_coedgegeometry) : toleranceError;
  double startTolerance = 0.0;
  error = Check_End(this, surface, true, &off, &startTolerance, &toleranceError);
  if (error != Error::No_errors)
    return error;
  if (off)
    result = Error::Invalid_coedgegeometry;
  else if (toleranceError != Error::No_errors)
    result = toleranceError;

  CurvedCoedge const* const previous = Inquire_PrevInLoop();
  if (!previous)
    return Error::Invalid_topology;
  Vector2D previousEnd;
  error = SurfaceParameter_AtEnd(previous, surface, false, previousEnd);
  if (error != Error::No_errors)
    return error;
  Vector2D start;
  error = SurfaceParameter_AtEnd(this, surface, true, start);
  if (error != Error::No_errors)
    return error;
  double distance = 0.0;
  error = surface->Compute_DistanceBetweenParameters(previousEnd, start, &distance);
  if (error != Error::No_errors)
    return error;
  if (distance > 4.0 * startTolerance)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Distance along Surface between SurfaceCurves too great = %10.6f\n      - Vertex Tolerance (x4) = %10.6f\n"
      "      - Prev PS curve end = %s\n      - PS curve end     = %s\n",
      distance, 4.0 * startTolerance, previousEnd.ToCharString().ConstData(), start.ToCharString().ConstData()));
    return Error::Invalid_coedgegeometry;
  }
  return result;
}

// ---- copy, support, record -------------------------------------------------------------------

CurvedCoedge* CurvedCoedge::Copy(bool share) const
{
  return static_cast<CurvedCoedge*>(Entity::Copy(share));
}

CurvedCoedge& CurvedCoedge::operator=(CurvedCoedge const& other)
{
  if (this == &other)
    return *this;
  Coedge::operator=(other);
  surfaceCurveSense_ = other.surfaceCurveSense_;
  surfaceCurve_ = other.surfaceCurve_.Get();
  return *this;
}

CurvedCoedge* CurvedCoedge::Internal_Copy() const
{
  CurvedCoedge* const copy = new CurvedCoedge();
  *copy = *this;
  return copy;
}

Error CurvedCoedge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Coedge::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  Curve const* const bound = surfaceCurve_.Get();
  if (!bound)
    return Error::No_errors;
  return scanner->Scan_Parent(bound, false, TrimmedCurve::Downcast(bound) != nullptr);
}

Error CurvedCoedge::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Coedge::Map_EntityReferences(mapper);
  if (error != Error::No_errors)
    return error;
  mapper->Map_ParentReference(&surfaceCurve_);
  return Error::No_errors;
}

Error CurvedCoedge::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedCoedge");
  if (error == Error::No_errors)
    error = Coedge::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(surfaceCurve_.Get());
  if (error == Error::No_errors)
    error = writer->WriteUInt8(surfaceCurveSense_);
  return error;
}

Error CurvedCoedge::Read_Native(NativeFileReader const* reader, Entity** coedge)
{
  *coedge = nullptr;
  CurvedCoedge* const made = new CurvedCoedge();
  Error error = Coedge::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&made->surfaceCurve_);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&made->surfaceCurveSense_);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *coedge = made;
  return error;
}

} // namespace RQ
