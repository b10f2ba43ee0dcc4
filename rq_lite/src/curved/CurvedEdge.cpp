// CurvedEdge: creation and binding of a curved edge to its curve, the Euler operators that
// keep the curve in step with the topology, measurement, the integrity check, the record
// and the copy.
#include "rq/curved/CurvedEdge.h"

#include <utility>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Database.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"

namespace RQ
{

// The edge's geometry is two fields: curve_, the attached curve or a trimmed piece of it, and
// sense_, 0 when the edge runs with the curve and 1 when against it. The vertices and coedges are
// kept by Edge.
RQ_DEFINE_CLASSID(CurvedEdge, Edge)

namespace
{

// The curve under the edge (through a trimmed curve) and the edge's limits on it, with
// the edge's sense when asked; 3077 without a curve.
Error Edge_Curve(CurvedEdge const* edge, Curve const** curve, Interval* limits, unsigned char* sense = nullptr)
{
  *curve = edge->Inquire_Curve(sense);
  // The limits come from the attached curve, not from the one handed out here, so a caller must
  // use both together: the underlying curve alone may be longer than the edge.
  if (!*curve)
    return Error::Missing_geometry;
  return edge->Inquire_CurveLimits(*limits);
}

// The unit direction at one end of an edge (end 0 start, 1 end), pointing from the vertex
// into the edge; 3077 without a curve, 4101 for a tangent too short to point anywhere.
Error End_Direction(CurvedEdge const* edge, unsigned char end, Vector3D* direction)
{
  unsigned char sense = 0;
  Curve const* curve = nullptr;
  Interval limits;
  Error error = Edge_Curve(edge, &curve, &limits, &sense);
  if (error != Error::No_errors)
    return error;
  Vector3D point;
  // The start of a forward edge and the end of a reversed one lie at the lower limit. With limits
  // [0, 4] and sense 1, end 0 is evaluated at 4 and end 1 at 0.
  error = curve->Evaluate_Derivative(sense == end ? limits.Min() : limits.Max(), point, *direction);
  if (error != Error::No_errors)
    return error;
  // The length is tested before the sign is set: a vanishing tangent has no direction to reverse.
  if (!direction->Normalize())
    return Error::Degenerate_edge;
  // The tangent points toward growing parameters. At the lower limit that is into the edge; at the
  // upper limit, reached when end and sense differ, it points out and must be turned around.
  if (end != sense)
    *direction *= -1.0;
  return Error::No_errors;
}

} // namespace

// The reference is given this edge as its owner.
CurvedEdge::CurvedEdge() : curve_(this) {}

CurvedEdge::~CurvedEdge()
{
  // Drops the curve explicitly while the edge's members still exist.
  curve_ = nullptr;
}

// ---- creation and binding ----------------------------------------------------------------

Error CurvedEdge::Op_Create(CurvedString* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                            unsigned char sense, Interval const* interval, CurvedEdge** edge)
{
  return Create_InString(string, start, end, curve, sense, interval, edge);
}

// Makes the topology first and attaches the curve second, because Attach_Curve broadcasts a change
// of an edge that must already have its vertices. A null curve gives an edge without geometry. On
// any failure the half-made edge is killed and the output is null, so the caller has nothing to
// clean up.
Error CurvedEdge::Create_InString(String* string, CurvedVertex* start, CurvedVertex* end, Curve* curve,
                                  unsigned char sense, Interval const* interval, CurvedEdge** edge)
{
  CurvedEdge* const made = new CurvedEdge();
  *edge = made;
  Error error = made->Edge::Op_Create(string, start, end);
  if (error == Error::No_errors && curve)
    error = made->Attach_Curve(curve, sense, interval);
  if (error != Error::No_errors)
  {
    made->Op_Kill(false);
    *edge = nullptr;
  }
  return error;
}

// Binds the edge to the curve, or to a trimmed piece of it when an interval other than the curve's
// own limits is given. A refused interval returns before curve_ and sense_ are touched, so the
// earlier binding survives. A null curve clears the reference but still stores the sense.
Error CurvedEdge::Attach_Curve(Curve* curve, unsigned char sense, Interval const* interval)
{
  Curve* attach = curve;
  if (curve && interval)
  {
    Interval limits;
    Error const error = curve->Inquire_Limits(limits);
    if (error != Error::No_errors)
      return error;
    // An interval equal to the curve's limits needs no trimming, and the curve is attached
    // directly.
    if (*interval != limits)
    {
      // On a curve with limits [0, 10], [2, 5] is trimmed and [8, 12] is refused; if the curve is
      // periodic, [8, 12] is accepted, since it runs on across the seam.
      if (!curve->Inquire_Periodic(nullptr) && !limits.ContainsInterval(*interval))
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CurvedEdge::Attach_Curve:  interval outside primary interval!!\n\tDesired = %s\n\tPrimary = %s\n",
          interval->ToCharString().ConstData(), limits.ToCharString().ConstData()));
        return Error::Parameter_outofrange;
      }
      TrimmedCurve* trimmed = nullptr;
      Error const made = TrimmedCurve::Create(curve, *interval, &trimmed);
      if (made != Error::No_errors)
        return made;
      attach = trimmed;
    }
  }
  // Attaching the curve already held changes nothing but the sense, and the reference is left
  // alone.
  if (attach != curve_.Get())
  {
    // A trimmed curve left behind is let go once the reference has moved: nothing else
    // knows the piece this edge made, so it goes unless something else binds it.
    BindingEntityReference<Curve> const leftBehind(TrimmedCurve::Downcast(curve_.Get()));
    curve_ = attach;
  }
  sense_ = sense;
  // Broadcast comes last, so that listeners see the new curve together with its new sense.
  return ChangeEvent(this).Broadcast();
}

// An edge without a curve is left as it is and no event is sent. Otherwise the sense goes back to
// 0 along with the curve before the change is broadcast.
Error CurvedEdge::Detach_Curve()
{
  if (!curve_.Get())
    return Error::No_errors;
  curve_ = nullptr;
  sense_ = 0;
  return ChangeEvent(this).Broadcast();
}

// Lets the curve go without broadcasting a change and without resetting the sense, unlike
// Detach_Curve.
Error CurvedEdge::Op_Detach_Geometry()
{
  if (curve_.Get())
    curve_ = nullptr;
  return Error::No_errors;
}

// Hands out the curve beneath a trimmed piece, so edges made from parts of one curve answer the
// same curve. The part belonging to the edge has to be read with Inquire_CurveLimits. The sense is
// set even when the answer is null.
Curve* CurvedEdge::Inquire_Curve(unsigned char* sense) const
{
  if (sense)
    *sense = sense_;
  Curve* const attached = curve_.Get();
  if (TrimmedCurve const* const trimmed = TrimmedCurve::Downcast(attached))
    return trimmed->Inquire_Curve();
  return attached;
}

Error CurvedEdge::Inquire_CurveLimits(Interval& limits) const
{
  Curve const* const attached = curve_.Get();
  if (!attached)
    return Error::Missing_geometry;
  // Asked of the attached object itself: for a trimmed piece these are the trimmed limits.
  return attached->Inquire_Limits(limits);
}

Error CurvedEdge::Inquire_Tolerance(double* tolerance) const
{
  return CurvedTopologyTolerancer::Edge_Inquire_Tolerance(this, tolerance);
}

// Reversing the edge swaps its direction but leaves the curve untouched, so the sense must flip
// along with it; otherwise the start vertex would be matched with the wrong end of the curve.
Error CurvedEdge::Op_Reverse_Orientation()
{
  sense_ = sense_ == 0 ? 1 : 0;
  return Edge::Op_Reverse_Orientation();
}

// Finds the edges on a curve in two steps, matching the two ways Attach_Curve binds: edges that
// refer to the curve directly, then edges that refer to a trimmed piece of it. A null curve gives
// an empty list and no error.
Error CurvedEdge::Curve_Inquire_Edges(Curve const* curve, EntityList<CurvedEdge>* edges)
{
  edges->Clear();
  if (!curve)
    return Error::No_errors;
  EntityList<Entity> found;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           CurvedEdge::Static_ClassID(), found);
  for (int i = 0; i < found.Size(); i++)
    edges->Append(CurvedEdge::Downcast(found[i]));
  EntityList<Entity> trimmed;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           TrimmedCurve::Static_ClassID(), trimmed);
  for (int i = 0; i < trimmed.Size(); i++)
  {
    EntitySupportScanner::Entity_Inquire_ReferencingEntities(trimmed[i], EntitySupportScanner::Relation_Child,
                                                             CurvedEdge::Static_ClassID(), found);
    for (int j = 0; j < found.Size(); j++)
      edges->Append(CurvedEdge::Downcast(found[j]));
  }
  return Error::No_errors;
}

// ---- measurement ---------------------------------------------------------------------------

Error CurvedEdge::Compute_Length(double accuracy, double* length) const
{
  *length = 0.0;
  Curve const* curve = nullptr;
  Interval limits;
  Error const error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  return curve->Compute_Length(&limits, accuracy, length);
}

// Answers 0 for edges that run straight on through the vertex and 180 for edges that fold back on
// each other. The directions both point away from the vertex, so a straight passage has an
// included angle of 180, and 180 - 180 = 0; a right-angled corner gives 90. The output stays 180
// when an error is answered.
Error CurvedEdge::Compute_VertexBendingAngle(unsigned char end, Edge const* other, unsigned char otherEnd,
                                             double* angle) const
{
  *angle = 180.0;
  CurvedEdge const* const curvedOther = CurvedEdge::Downcast(other);
  if (!curvedOther)
    return Error::Invalid_entity;
  Vector3D first;
  Error error = End_Direction(this, end, &first);
  if (error != Error::No_errors)
    return error;
  Vector3D second;
  error = End_Direction(curvedOther, otherEnd, &second);
  if (error != Error::No_errors)
    return error;
  *angle = 180.0 - first.IncludedAngle(second);
  return Error::No_errors;
}

// Projects the point on the underlying curve within the edge's limits. The result is invalidated
// first, so an early error does not leave an old answer behind.
Error CurvedEdge::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* estimate, bool* flag,
                                               IsectProjPoint* result) const
{
  result->Invalidate();
  if (estimate && flag)
    *flag = false;
  Curve const* curve = nullptr;
  Interval limits;
  Error const error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  Error const found =
    CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve, point, &limits, estimate, flag, result);
  if (found != Error::No_errors)
    return found;
  // The projection worked on the curve; the caller asked about the edge, so the edge is named in
  // its place. A result without an entity stays without one.
  if (result->end1.entity)
    result->end1.entity = this;
  return Error::No_errors;
}

// Measures this edge's curve against the other's and also tells whether the two edges run in
// opposite directions.
Error CurvedEdge::Compute_EdgeMaximumDistance(CurvedEdge const* other, double tolerance, unsigned char* reversed,
                                              bool* flag, IsectProjPoint* result) const
{
  result->Invalidate();
  if (tolerance != 0.0 && flag)
    *flag = false;
  *reversed = 0;
  Curve const* curve = nullptr;
  Interval limits;
  Error error = Edge_Curve(this, &curve, &limits);
  if (error != Error::No_errors)
    return error;
  Interval own;
  error = curve->Inquire_Limits(own);
  if (error != Error::No_errors)
    return error;
  Curve const* otherCurve = nullptr;
  Interval otherLimits;
  error = Edge_Curve(other, &otherCurve, &otherLimits);
  if (error != Error::No_errors)
    return error;
  TrimmedCurve* temporary = nullptr;
  // The other curve's limits can be passed to the measurement, but this side's cannot, so a
  // temporary trimmed curve stands in when the edge uses just part of its curve.
  if (limits != own)
  {
    error = TrimmedCurve::Create(curve, limits, &temporary);
    if (error != Error::No_errors)
      return error;
  }
  Curve const* const measuring = temporary ? temporary : curve;
  Interval range;
  bool curvesReversed = false;
  error = measuring->Compute_CurveMaximumDistance(otherCurve, &otherLimits, tolerance, range, &curvesReversed, flag,
                                                  result);
  // Deleted before the error is looked at, so that a failed measurement also lets the temporary
  // go.
  if (temporary)
    temporary->Delete();
  if (error != Error::No_errors)
    return error;
  // The curves in the result are replaced by the edges. This must not be left out: the measured
  // curve may be the temporary that has just been deleted.
  if (result->end1.entity)
  {
    result->end1.entity = this;
    result->end2.entity = other;
  }
  // The curves' relative direction is turned once for each edge that runs against its curve. If
  // the curves are opposed and just this edge has sense 1, the two reversals cancel and reversed
  // is 0.
  bool opposite = curvesReversed;
  if (sense_ == 1)
    opposite = !opposite;
  if (other->sense_ == 1)
    opposite = !opposite;
  *reversed = opposite ? 1 : 0;
  return Error::No_errors;
}

// Gives the box of the whole underlying curve, not of the trimmed piece: for an edge on part of a
// curve it can be larger than the edge. The error travels in the result beside the box.
EntityExtentBox CurvedEdge::Compute_ExtentBox(CurvedEdge const* edge)
{
  EntityExtentBox result;
  Curve const* const curve = edge->Inquire_Curve(nullptr);
  if (!curve)
  {
    result.error = Error::Missing_geometry;
    return result;
  }
  result.error = curve->Inquire_ExtentBox(result.box);
  return result;
}

Error CurvedEdge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const computed = Compute_ExtentBox(this);
  // The box is copied even on an error, so it may be used just when the answer is No_errors.
  box = computed.box;
  return computed.error;
}

// ---- integrity ------------------------------------------------------------------------------

Error CurvedEdge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  unsigned char sense = 0;
  Curve const* const curve = Inquire_Curve(&sense);
  if (!curve)
  {
    ErrorLogger::LogError("CurvedEdge does not have support Curve!!\n");
    return Error::Missing_geometry;
  }
  Interval limits;
  Error error = Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  error = curve->Check_Integrity(0, nullptr);
  // A curve with tangent breaks is allowed on an edge: this is logged as a warning and the check
  // goes on.
  if (error == Error::Curve_not_c1)
    ErrorLogger::LogWarning("CurvedEdge has support Curve with C1 discontinuties!!\n");
  else if (error != Error::No_errors)
    return error;

  Error result;
  CurvedVertex const* const ends[2] = {CurvedVertex::Downcast(Inquire_StartVertex()),
                                       CurvedVertex::Downcast(Inquire_EndVertex())};
  for (int end = 0; end < 2; end++)
  {
    if (!ends[end])
      return Error::Invalid_topology;
    // The start vertex belongs to the lower limit for sense 0 and to the upper for sense 1. With
    // limits [0, 4] and sense 1, end 0 is evaluated at 4.
    double const t = (end == 0) == (sense == 0) ? limits.Min() : limits.Max();
    Vector3D onCurve;
    error = curve->Evaluate(t, onCurve);
    if (error != Error::No_errors)
      return error;
    double tolerance = 0.0;
    Error const toleranceError = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(ends[end], &tolerance);
    if (toleranceError != Error::No_errors)
      result = toleranceError;
    Vector3D const vertexPoint = ends[end]->Inquire_Point();
    double const squared = onCurve.SquaredDistance(vertexPoint);
    // A gap overrides a tolerance error recorded just above. With a tolerance of 0.001 a distance
    // of 0.002 is reported, a distance of exactly 0.001 is not.
    if (squared > tolerance * tolerance)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "Distance from CurvedEdge Curve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
        "      - Curve Point    = %s\n      - Vertex Point   = %s\n",
        std::sqrt(squared), tolerance, onCurve.ToCharString().ConstData(), vertexPoint.ToCharString().ConstData()));
      result = Error::Invalid_edgegeometry;
    }
  }
  // Two different vertices at one place on a degenerate curve give a warning; result is not
  // changed.
  if (ends[0] != ends[1] &&
      ends[0]->Inquire_Point().SquaredDistance(ends[1]->Inquire_Point()) <=
        Tolerance::SamePoint_ * Tolerance::SamePoint_ &&
      curve->Inquire_Degenerate())
    ErrorLogger::LogWarning(CharString::Sprintf("Degenerate CurvedEdge at pole\n      - Vertex Point   = %s\n",
                                                ends[0]->Inquire_Point().ToCharString().ConstData()));
  // An edge curve that is a surface curve must be shared, with consistent senses, by its
  // coedges.
  Error const sharing = Check_SharedSurfaceCurve();
  if (sharing != Error::No_errors)
    result = sharing;
  // The tolerance is examined when nothing else has failed so far. Check_Tolerance may raise the
  // stored tolerance, which should not happen on an edge whose geometry is already found wrong.
  if (result == Error::No_errors)
    result = Check_Tolerance();
  // Runs whatever was found before, and its error takes precedence over the one in result.
  Error const radial = Check_RadialOrder();
  return radial != Error::No_errors ? radial : result;
}

// Tests at the middle of the edge that the faces around it are in the order of its coedges and do
// not overlap. The geometry is done by the operations services; if they or one of the three needed
// functions are not installed, the order is not tested and No_errors is answered. Fewer than two
// coedges have no order to test.
Error CurvedEdge::Check_RadialOrder() const
{
  CurvedOperationsServices const* const services = CurvedOperationsServices::Inquire();
  if (!services || !services->Coedge_Compute_FaceOnLeft || !services->Coedge_Compute_BetweenFaces ||
      !services->Coedge_Report_Overlap)
    return Error::No_errors;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  int const n = coedges.Size();
  if (n < 2)
    return Error::No_errors;
  Interval limits;
  Error radial = Inquire_CurveLimits(limits);
  if (radial != Error::No_errors)
    return radial;
  double const middle = 0.5 * limits.Min() + 0.5 * limits.Max();
  EntityError record;
  // Two faces are in order either way round, so the pair is tested for overlap alone.
  if (n == 2)
  {
    CurvedCoedge const* const first = CurvedCoedge::Downcast(coedges[0]);
    CurvedCoedge const* const second = CurvedCoedge::Downcast(coedges[1]);
    bool left = false;
    bool sameSide = false;
    bool overlap = false;
    radial = CurvedOperationsServices::Call_Coedge_Compute_FaceOnLeft(first, second, middle, &left, &sameSide,
                                                                     &overlap, record);
    if (radial == Error::No_errors && overlap)
    {
      ErrorLogger::LogError("CurvedEdge has only 2 CurvedFaces which overlap each other\n");
      CurvedOperationsServices::Call_Coedge_Report_Overlap(first, second, middle, Error::Overlapping_faces, record);
      radial = Error::Overlapping_faces;
    }
    return radial;
  }
  // With three or more, each coedge must lie between its two neighbours. The neighbours wrap
  // around: for n = 3 and i = 0 the previous index is (0 - 1 + 3) % 3 = 2, and n is added so that
  // the remainder does not turn negative.
  for (int i = 0; i < n; i++)
  {
    CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[i]);
    CurvedCoedge const* const previous = CurvedCoedge::Downcast(coedges[(i - 1 + n) % n]);
    CurvedCoedge const* const next = CurvedCoedge::Downcast(coedges[(i + 1) % n]);
    SetClassification classification = SetClassification_Out;
    CurvedCoedge* overlapping = nullptr;
    Error const status = CurvedOperationsServices::Call_Coedge_Compute_BetweenFaces(
      coedge, previous, next, middle, &classification, &overlapping, record);
    // A failed query ends the check at once, whereas a wrong order or an overlap is logged and the
    // loop goes on; the last one found decides the answer.
    if (status != Error::No_errors)
      return status;
    if (classification == SetClassification_Out)
    {
      // The point is for the message; without a curve it stays at the origin.
      Vector3D point(0.0, 0.0, 0.0);
      if (Curve const* const curve = Inquire_Curve(nullptr))
        curve->Evaluate(middle, point);
      ErrorLogger::LogError(CharString::Sprintf(
        "CurvedEdge does not have correct radial ordering\n      - Point on CurvedEdge    = %s\n",
        point.ToCharString().ConstData()));
      radial = Error::Invalid_radialorder;
    }
    else if (classification == SetClassification_On)
    {
      ErrorLogger::LogError("CurvedEdge has 2 neighboring CurvedFaces which overlap each other\n");
      CurvedOperationsServices::Call_Coedge_Report_Overlap(coedge, overlapping, middle, Error::Overlapping_faces,
                                                           record);
      radial = Error::Overlapping_faces;
    }
  }
  return radial;
}

// Compares the edge's tolerance with the range it may have: at least the separation from the
// faces, at most what the distance between the vertices permits. A tolerance that is too small is
// raised in place, so this check can change the model although it is const; one that is too large
// is an error.
Error CurvedEdge::Check_Tolerance() const
{
  double tolerance = 0.0;
  Error const toleranceError = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(this, &tolerance);
  Interval range;
  Error const rangeError = CurvedTopologyTolerancer::Edge_Compute_ToleranceRange(this, range);
  Error result = rangeError != Error::No_errors ? rangeError : toleranceError;
  // An empty range means the needed minimum exceeds the allowed maximum, and no tolerance would
  // do. It must be caught before the comparisons below, or the tolerance would be raised to a
  // value beyond the maximum.
  if (range.Max() < range.Min())
  {
    ErrorLogger::LogError(
      CharString::Sprintf("No valid tolerance for CurvedEdge - too inaccurate for its length\n"
                          "      - Edge Tolerance Range = %s\n",
                          range.ToCharString().ConstData()));
    return Error::Invalid_edgetolerance;
  }
  // With a tolerance of 0.001 and a range of [0.004, 0.02] the tolerance becomes 0.004 and just
  // warnings are logged. A tolerance of 0.03 takes the other branch and is answered as
  // Invalid_edgetolerance.
  if (range.Min() > tolerance)
  {
    ErrorLogger::LogWarning(CharString::Sprintf("CurvedEdge tolerance too small based on distance to faces\n"
                                                "        - Edge Tolerance = %10.6f\n"
                                                "        - Maximum separation from faces = %10.6f\n",
                                                tolerance, range.Min()));
    ErrorLogger::LogWarning("        - Raising tolerance to acceptable value (maximum separation from faces)\n");
    Error const raised = CurvedTopologyTolerancer::Edge_Assign_Tolerance(this, range.Min(), Error::No_errors);
    if (raised != Error::No_errors)
      result = raised;
  }
  else if (tolerance > range.Max())
  {
    ErrorLogger::LogError(CharString::Sprintf("CurvedEdge tolerance too large based on distance between vertices\n"
                                              "      - Edge Tolerance = %10.6f\n"
                                              "      - Maximum Edge Tolerance = %10.6f\n",
                                              tolerance, range.Max()));
    result = Error::Invalid_edgetolerance;
  }
  return result;
}

// ---- copy, support, record ------------------------------------------------------------------

char const* CurvedEdge::Inquire_Description() const
{
  return "Curved Edge";
}

bool CurvedEdge::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedEdge::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedEdge::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedEdge::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  // The curve is transformed as a support entity of its own.
  return Edge::Internal_Transform(transformer, matrix);
}

// The copy refers to the same attached curve as the original; the curve itself is not duplicated
// here. Edge's part goes first, then the two fields of this class.
Entity* CurvedEdge::Internal_Copy() const
{
  CurvedEdge* const copy = new CurvedEdge();
  copy->Edge::operator=(*this);
  copy->sense_ = sense_;
  copy->curve_ = curve_.Get();
  return copy;
}

// Edge reports its own support first, then the attached object is passed on. The last argument
// tells the scanner whether that object is a trimmed piece, the kind that Attach_Curve makes for
// an edge.
Error CurvedEdge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Edge::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  Curve const* const attached = curve_.Get();
  if (!attached)
    return Error::No_errors;
  return scanner->Scan_Parent(attached, false, TrimmedCurve::Downcast(attached) != nullptr);
}

// Passes the curve reference, which Read_Native fills from a UID, to the mapper after Edge has
// mapped its own references.
Error CurvedEdge::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Edge::Map_EntityReferences(mapper);
  if (error != Error::No_errors)
    return error;
  mapper->Map_ParentReference(&curve_);
  return Error::No_errors;
}

// The order is part of the format: header, Edge's data, the curve's UID, the sense. Read_Native
// must take the last three in the same order. The attached object is written, so a trimmed piece
// is recorded as such and not as its underlying curve.
Error CurvedEdge::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedEdge");
  if (error == Error::No_errors)
    error = Edge::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(curve_.Get());
  if (error == Error::No_errors)
    error = writer->WriteUInt8(sense_);
  return error;
}

// The output stays null until all parts are read, and a partly read edge is deleted on failure.
// The curve is read as a UID into curve_, and Map_EntityReferences deals with that reference
// later.
Error CurvedEdge::Read_Native(NativeFileReader const* reader, Entity** edge)
{
  *edge = nullptr;
  CurvedEdge* const made = new CurvedEdge();
  Error error = Edge::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&made->curve_);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&made->sense_);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *edge = made;
  return error;
}

} // namespace RQ
