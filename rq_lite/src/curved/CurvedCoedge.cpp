// CurvedCoedge: the binding of a coedge to its surface curve, the parameter maps between
// the edge's curve and the surface curve, the closest point and box, the record and the
// copy; and the coedge's (u,v) box cache. Its measurements on the face are in
// CurvedCoedge_Face.cpp.
#include "rq/curved/CurvedCoedge.h"

#include <cmath>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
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
#include "rq/curves/SurfaceCurve.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Binds a coedge to a curve on its face's surface and converts parameters between that curve and
// the curve of its edge. The binding holds either the surface curve itself or a trimmed piece of
// it; queries look through the piece to the surface curve but take the limits from what is bound.
// The parameter maps, closest point and limits all build on that pair. Attaching and detaching
// broadcast change events to the coedge and its edge, and the box cache destroys itself when it
// receives one. A coedge read from a record needs its references mapped before the curve can be
// used.
RQ_DEFINE_CLASSID(CurvedCoedgeGeometryCache, UnsharedAttribute)
RQ_DEFINE_CLASSID(CurvedCoedge, Coedge)

// ---- the (u,v) box cache ---------------------------------------------------------------------

AttributeRegistrySingleton<CurvedCoedgeGeometryCache, false> CurvedCoedgeGeometryCache::singletonAttributeRegistry_;

AttributeRegistry* CurvedCoedgeGeometryCache::Singleton_AttributeRegistry()
{
  return singletonAttributeRegistry_.Value();
}

// Starts with an invalid box, which stands for a box not yet computed.
CurvedCoedgeGeometryCache::CurvedCoedgeGeometryCache(AttributeRegistry* registry, Entity* coedge)
  : UnsharedAttribute(registry, coedge), box_(IntervalVector2D::Invalid())
{
}

CurvedCoedgeGeometryCache::CurvedCoedgeGeometryCache(AttributeRegistry* registry, Entity* coedge,
                                                     IntervalVector2D const& box)
  : UnsharedAttribute(registry, coedge), box_(box)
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

// Drops the whole attribute instead of updating the box, so a stale box cannot outlive a change.
// The object is gone after Destroy, so no member may be touched from there on.
Error CurvedCoedgeGeometryCache::Handle_ChangeEvent(ChangeEvent const*)
{
  Destroy(this);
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
  // The coedge goes first; if its broadcast fails, the edge is not told.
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
  // A static_cast keeps a null pointer null, so a missing link comes through as null here and in
  // the accessors below.
  return static_cast<CurvedLoop*>(Coedge::Inquire_Loop());
}

CurvedFace* CurvedCoedge::Inquire_Face() const
{
  return static_cast<CurvedFace*>(Coedge::Inquire_Face());
}

CurvedSheet* CurvedCoedge::Inquire_Sheet() const
{
  // The sheet is reached through the face, so a coedge without a face has no sheet.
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
  // The sense is optional and is written even when no curve is bound.
  if (sense)
    *sense = surfaceCurveSense_;
  // A trimmed piece is replaced by the curve it was cut from, so callers get the full surface
  // curve and must take the valid range from Inquire_SurfaceCurveLimits. The result is null when
  // the bound curve is not a surface curve.
  Curve* bound = surfaceCurve_.Get();
  if (TrimmedCurve const* const trimmed = TrimmedCurve::Downcast(bound))
    bound = trimmed->Inquire_Curve();
  return SurfaceCurve::Downcast(bound);
}

Error CurvedCoedge::Inquire_SurfaceCurveLimits(Interval& limits) const
{
  // Asks the bound object itself, not the curve beneath it, so a trimmed piece answers with its
  // own interval.
  Curve const* const bound = surfaceCurve_.Get();
  if (!bound)
    return Error::Missing_geometry;
  return bound->Inquire_Limits(limits);
}

// Binds the curve, or a trimmed piece of it when an interval other than the curve's own is given.
// With a primary interval of [0, 1], the interval [0, 1] binds the curve directly, [0.2, 0.7]
// binds a new trimmed curve, and [0.5, 1.5] is refused unless the curve is periodic. Every failure
// before the binding step leaves the old curve and sense in place. A null curve clears the binding
// but still stores the sense and broadcasts.
Error CurvedCoedge::Attach_SurfaceCurve(SurfaceCurve* curve, unsigned char sense, Interval const* interval)
{
  Curve* bind = curve;
  if (curve && interval)
  {
    Interval primary;
    Error error = curve->Inquire_Limits(primary);
    if (error != Error::No_errors)
      return error;
    // The ends are compared exactly, so even a tiny difference makes a trimmed curve.
    if (interval->Min() != primary.Min() || interval->Max() != primary.Max())
    {
      // A periodic curve may be cut across its seam, so the containment test applies only to
      // curves that are not periodic.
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
  // Attaching the curve that is already bound skips the rebinding, yet the sense is still updated
  // and the changes are still broadcast.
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

// Without a bound curve nothing changes, so no event is sent.
Error CurvedCoedge::Detach_SurfaceCurve()
{
  if (!surfaceCurve_.Get())
    return Error::No_errors;
  surfaceCurve_ = nullptr;
  surfaceCurveSense_ = 0;
  return Broadcast_Changes(this);
}

// Drops the curve and, when notify is set, tells the edge and both of its vertices in turn,
// stopping at the first failure. With notify off the curve goes silently and the caller is
// responsible for any events.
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
  // The edge hears of the change before its shared curve is adjusted, and by then this coedge no
  // longer holds its curve.
  if (error == Error::No_errors)
    error = edge->Adjust_SharedCurve(nullptr);
  Vertex* const start = Coedge::Inquire_StartVertex();
  if (error == Error::No_errors && start)
    error = ChangeEvent(start).Broadcast();
  // The coedge may run against its edge, so the other vertex is the edge end that the coedge does
  // not start at. On a closed edge with a single vertex both ends are the same, and that vertex
  // gets two events.
  Vertex* const other = start == edge->Inquire_StartVertex() ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
  if (error == Error::No_errors && other)
    error = ChangeEvent(other).Broadcast();
  return error;
}

// Collects the coedges that use the curve, in two passes because Attach_SurfaceCurve may have
// bound a trimmed piece: first those that reference the curve directly, then those that reference
// a trimmed curve made from it. The list is cleared first, so a null curve gives an empty list.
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
  // This is the untrimmed curve, while its limits below come from the bound piece. The maps rely
  // on a trimmed piece keeping the parameters of the curve it was cut from.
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
  // Each sense tells how its curve runs, and the orientation how the coedge runs along the edge.
  // Equal senses with orientation 0 mean the same way; equal senses with orientation 1 mean
  // opposite ways; two reversals, unequal senses with orientation 1, cancel out to the same way
  // again.
  curves->sameWay = (surfaceSense == edgeSense) == (coedge->Inquire_Orientation() == 0);
  return Error::No_errors;
}

// The linear prediction of the target parameter for the source parameter t.
double Predicted_Parameter(MapCurves const& curves, double t)
{
  // Carries the fraction of the way through the source interval over to the target interval. For t
  // = 0.5 in [0, 2] the fraction is 0.25, which in [10, 20] gives 12.5 when the curves run the
  // same way and 17.5 when they run opposite ways.
  double const length = curves.sourceLimits.Max() - curves.sourceLimits.Min();
  // An interval of practically no length would mean a division by zero, so the middle of the
  // target is taken instead.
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
  // The accuracy report is a separate call and adds nothing to the text built here.
  CurvedTopologyTolerancer::Coedge_Report_Accuracy(coedge);
  // The surface curve is the target here, the edge curve the source.
  Interval spanned;
  bool reversed = false;
  bool exceeded = false;
  IsectProjPoint farthest;
  Error const error = curves.target->Compute_CurveMaximumDistance(curves.source, &curves.sourceLimits, 0.0, spanned,
                                                                  &reversed, &exceeded, &farthest);
  // The value -1 marks a maximum that could not be computed. Any distance exceeds it, so the line
  // is then appended with -1 in it.
  double const maximum = error == Error::No_errors && farthest.ValidDistance() ? farthest.distance : -1.0;
  if (distance > maximum)
    text->Append(CharString::Sprintf(
      "\tMapping greater than dist from Curve to SurfaceCurve = %g (%5.2fx of max dist C->SC)\n", maximum,
      distance / maximum));
}

// The distance a map reached against the edge tolerance T: nothing said within T, a
// warning up to 2T, beyond that an error and 3087; the texts end with the record.
Error Check_MappedDistance(CurvedCoedge const* coedge, MapCurves const& curves, bool toEdge, double distance,
                           IsectProjPoint const& record)
{
  // The edge can be used without a test because Map_Curves has already failed for a coedge without
  // one. With a tolerance of 0.01, a distance of 0.008 passes silently, 0.015 logs a warning and
  // still succeeds, and 0.025 logs an error and returns Edgetolerance_violation.
  double tolerance = 0.0;
  Error const error = coedge->Inquire_Edge()->Inquire_Tolerance(&tolerance);
  if (error != Error::No_errors)
    return error;
  if (distance <= tolerance)
    return Error::No_errors;
  CharString text = CharString::Sprintf(
    "CurvedCoedge::%s:  Mapping out of CurvedEdge tolerance = %g (%5.2fx out of tol)\n",
    toEdge ? "Compute_CurveParameter" : "Compute_SurfaceCurveParameter", tolerance, distance / tolerance);
  // The extra report assumes that the surface curve is the target, so it is made for that
  // direction only.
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
  // One curve object serves both sides, so the parameter passes through unchanged, without a look
  // at limits or senses.
  if (curves.source == curves.target)
  {
    *mapped = t;
    return Error::No_errors;
  }
  // The prediction is stored at once, so a later failure to evaluate or project still leaves it in
  // the output; callers have to go by the returned error.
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
  // Either bound is enough, so the larger one decides. A prediction this close is accepted without
  // the cost of a projection and without a check against the edge tolerance.
  if (distance <= Tolerance::SamePoint_ || distance <= 10.0 * Tolerance::LargeSamePoint_)
    return Error::No_errors;

  char const* const name = toEdge ? "Compute_CurveParameter" : "Compute_SurfaceCurveParameter";
  IsectProjPoint record;
  // The source point is projected onto the target curve, and the source side of the record is then
  // filled in by hand so that a logged record shows both ends.
  error = curves.target->Compute_CoordMinimumDistance(onSource, nullptr, nullptr, &record);
  if (error != Error::No_errors)
    return error;
  record.end2.entity = curves.source;
  record.end2.s[0] = t;
  record.end2.P = onSource;
  double const projected = record.end1.s[0];
  double const span = curves.targetLimits.Max() - curves.targetLimits.Min();
  // A jump of 95% or more of the target interval suggests that the projection landed at the other
  // end, as can happen where a closed curve meets itself. With limits [0, 1], a prediction of 0.01
  // and a projection of 0.99 differ by 0.98, so the prediction is kept.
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
    // The record still describes the rejected projection, so its target side is overwritten with
    // the prediction and the distance recomputed. The tolerance check and its message then refer
    // to the parameter actually returned.
    record.end1.s[0] = predicted;
    record.end1.P = onTarget;
    record.Compute_Distance();
    distance = record.distance;
  }
  return Check_MappedDistance(coedge, curves, toEdge, distance, record);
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
  // The flag is reset only when an interval comes with it; without one the caller's value is not
  // cleared here.
  if (interval && flag)
    *flag = false;
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error error = Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  // The search runs on the full surface curve but is held to the limits of the bound piece, so a
  // point on a part that was trimmed away is not returned.
  error = CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve, point, &limits, interval, flag, result);
  // An answer names the coedge in place of the curve, while its parameter remains that of the
  // surface curve. A result without an entity stays that way, since it holds no answer.
  if (result->end1.entity)
    result->end1.entity = this;
  return error;
}

// Takes the box of the full surface curve, so for a trimmed piece it can be larger than the piece
// itself.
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
  // The box is assigned on failure too, so it means something only when the returned error is
  // No_errors.
  box = computed.box;
  return computed.error;
}

// ---- copy, support, record -------------------------------------------------------------------

CurvedCoedge* CurvedCoedge::Copy(bool share) const
{
  return static_cast<CurvedCoedge*>(Entity::Copy(share));
}

// Both coedges end up bound to the same curve object; a trimmed piece is shared, not duplicated.
// No change event is sent. The pointer is assigned instead of the reference object, so this coedge
// goes on using its own reference.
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

// Without a bound curve only the base class has entities to report. The last argument tells the
// scanner whether the bound curve is a trimmed piece.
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

// Completes what Read_Native began: the curve reference read from a UID is handed to the mapper
// once the links of the base class have been mapped.
Error CurvedCoedge::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Coedge::Map_EntityReferences(mapper);
  if (error != Error::No_errors)
    return error;
  mapper->Map_ParentReference(&surfaceCurve_);
  return Error::No_errors;
}

// The order is header, base record, curve UID, sense. Read_Native takes the last three in the same
// order, so a change here needs the matching change there. The UID written is that of the bound
// object, which may be a trimmed curve.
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

// Builds the coedge step by step and hands it out only when every read has succeeded. The header
// is not read here, so reading starts at the base record.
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
    // The half-read coedge is still owned here and is deleted, and the caller's pointer stays
    // null.
    made->Delete();
    return error;
  }
  *coedge = made;
  return error;
}

} // namespace RQ
