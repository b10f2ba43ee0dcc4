// CurvedFaceSurfaceCurveIntersector: the checks of a finished list of intersection points
// (Face_Validate_Intersections) and the dump of a list as three text tables at info level
// (DumpIntersections). The checks guard what face imprinting relies on: every point
// belongs to the face and the curve, the list is sorted, each point lies within its
// tolerance, the curve ends pair up, and consecutive points bound pieces with one
// classification, one periodic shift and one face or coedge.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/SetClassification.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"

using RQ::CharString;
using RQ::CurvedFaceIsectPointSide;
using RQ::Error;

namespace
{

char const* const ValidatePrefix = "INTERNAL ERROR:  CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurve:  ";

// Logs one validation failure (the prefix, then `text`) and answers the failure code.
Error Report(CharString const& text)
{
  // The message is always logged as an error and the same code returned, so a caller can tell that
  // validation failed but must read the log to learn which rule was broken.
  CharString message(ValidatePrefix);
  message += text;
  RQ::ErrorLogger::LogError(message);
  return Error::Inconsistent_intersection;
}

// Null gets a readable text because the result goes straight into "%s" formats, where a null
// pointer is not allowed.
char const* Description(RQ::Entity const* entity)
{
  return entity ? entity->Inquire_Description() : "(none)";
}

bool Is_CurveEnd(int classification)
{
  return classification == RQ::SetClassification_End || classification == RQ::SetClassification_Seam;
}

bool Is_InOrOn(int classification)
{
  return classification == RQ::SetClassification_In || classification == RQ::SetClassification_On;
}

// The order matters: Hit_Letter uses the value as an index into its table of letters, so a new
// kind needs a letter at the same position.
enum HitKind
{
  Hit_Vertex,
  Hit_Edge,
  Hit_Face,
  Hit_Other
};

HitKind Kind_Of(RQ::Entity const* hit)
{
  if (RQ::CurvedVertex::Downcast(hit))
    return Hit_Vertex;
  if (RQ::CurvedEdge::Downcast(hit))
    return Hit_Edge;
  if (RQ::CurvedFace::Downcast(hit))
    return Hit_Face;
  return Hit_Other;
}

// The coedge starts or ends at the vertex.
bool Coedge_Meets_Vertex(RQ::CurvedCoedge const* coedge, RQ::Entity const* vertex)
{
  // A side without a coedge counts as not meeting the vertex, so a vertex hit is valid only when
  // both its sides name a coedge.
  if (!coedge)
    return false;
  RQ::Entity const* const start = coedge->Inquire_StartVertex();
  RQ::Entity const* const end = coedge->Inquire_EndVertex();
  return start == vertex || end == vertex;
}

// The checks of one point on its own (V1 to V8).
Error Point_Validate(InternalCurvedFaceIsectPoint const& point, int index, double previousS, RQ::CurvedFace const* face,
                     RQ::SurfaceCurve const* curve)
{
  // Both are turned into Entity pointers first, so that they are compared and printed as the same
  // pointer type as the entities stored in the point.
  RQ::Entity const* const faceEntity = face;
  RQ::Entity const* const curveEntity = curve;
  if (point.end1.entity != faceEntity)
    return Report(CharString::Sprintf("Hit %s %p - expecting %s %p!\n", Description(point.end1.entity),
                                      static_cast<void const*>(point.end1.entity), Description(faceEntity),
                                      static_cast<void const*>(faceEntity)));
  // No sub-entity is fine and means a hit on the face itself. If there is one, it has to be an
  // edge or a vertex.
  RQ::Entity const* const sub = point.end1.subEntity;
  if (sub && !RQ::CurvedEdge::Downcast(sub) && !RQ::CurvedVertex::Downcast(sub))
    return Report(CharString::Sprintf("Hit subEntity %s %p - expecting CurvedEdge or CurvedVertex!\n",
                                      Description(sub), static_cast<void const*>(sub)));
  if (point.end2.entity != curveEntity)
    return Report(CharString::Sprintf("Hit %s %p - expecting %s %p!\n", Description(point.end2.entity),
                                      static_cast<void const*>(point.end2.entity), Description(curveEntity),
                                      static_cast<void const*>(curveEntity)));
  // Equal parameters pass; only a step backward is an error. The first point has no predecessor,
  // so the 0.0 handed in for it is never compared and negative curve parameters are no problem.
  if (index > 0 && point.end2.s[0] < previousS)
    return Report("intersections not sorted by increasing SurfaceCurve parameter!\n");
  if (point.distance > point.tolerance)
    return Report("Distance greater than tolerance!\n");

  RQ::Entity const* const hit = point.Inquire_Hit();
  int const coming = point.coming.classification;
  int const going = point.going.classification;
  switch (Kind_Of(hit))
  {
  // A face hit lies inside the face, so neither side may run along the boundary or outside. A
  // curve that starts inside the face passes with coming END and going IN.
  case Hit_Face:
    if (coming == RQ::SetClassification_On || coming == RQ::SetClassification_Out ||
        going == RQ::SetClassification_On || going == RQ::SetClassification_Out)
      return Report("CurvedFace hit is SetClassification_On or SetClassification_Out - intersection does not "
                    "contribute!\n");
    break;
  // Running along the edge on both sides changes nothing at this point, so it must not be listed.
  // ON on one side only is valid: there the curve joins or leaves the edge.
  case Hit_Edge:
    if (coming == RQ::SetClassification_On && going == RQ::SetClassification_On)
      return Report("CurvedEdge hit is SetClassification_On - intersection does not contribute!\n");
    break;
  case Hit_Vertex:
    if (!Coedge_Meets_Vertex(point.coming.coedge, hit) || !Coedge_Meets_Vertex(point.going.coedge, hit))
      return Report(CharString::Sprintf("CurvedCoedges at hit CurvedVertex do not start or end at hit CurvedVertex - "
                                        "intersection #%d!\n",
                                        index));
    break;
  case Hit_Other:
    return Report(CharString::Sprintf("Invalid hit type (%s)!\n", point.Inquire_HitClassID().Inquire_Description()));
  }
  return Error::No_errors;
}

// The curve ends pair up (V9 to V12).
Error Ends_Validate(RQ::Array<InternalCurvedFaceIsectPoint> const& points, bool closedInSpace)
{
  // Finds the one point whose going side ends the curve and the one whose coming side starts it. A
  // second of either kind is an error, while a list with only one of the two, or none, has nothing
  // to pair and passes.
  int const n = points.Size();
  int goingEnd = -1;
  int comingEnd = -1;
  for (int i = 0; i < n; i++)
  {
    if (Is_CurveEnd(points[i].going.classification))
    {
      if (goingEnd >= 0)
        return Report("Found more than one END classification on the Going side of an intersection!\n");
      goingEnd = i;
    }
    if (Is_CurveEnd(points[i].coming.classification))
    {
      if (comingEnd >= 0)
        return Report("Found more than one END classification on the Coming side of an intersection!\n");
      comingEnd = i;
    }
  }
  if (goingEnd < 0 || comingEnd < 0)
    return Error::No_errors;
  // The start must follow the end cyclically. With n = 4 and the end at index 3, (3 + 1) % 4 = 0
  // demands the start at index 0. A single point that carries both also passes, as (0 + 1) % 1 =
  // 0.
  if (comingEnd != (goingEnd + 1) % n)
    return Report("Pair of END conditions not properly matched!\n");
  if (closedInSpace)
  {
    InternalCurvedFaceIsectPoint const& last = points[goingEnd];
    InternalCurvedFaceIsectPoint const& first = points[comingEnd];
    // Where the curve closes, the last and the first point describe one place, so they must hit
    // the same kind of entity. If that is the face, the curve must be IN on both inner sides,
    // since it cannot change class within the face.
    HitKind const kind = Kind_Of(last.Inquire_Hit());
    bool sound = kind == Kind_Of(first.Inquire_Hit());
    if (sound && kind == Hit_Face)
      sound = first.going.classification == RQ::SetClassification_In &&
              last.coming.classification == RQ::SetClassification_In;
    if (!sound)
      return Report("Invalid closed SurfaceCurve topology!\n");
  }
  return Error::No_errors;
}

bool Is_OutOrEnd(int classification)
{
  return classification == RQ::SetClassification_Out || Is_CurveEnd(classification);
}

bool Same_Shift(CurvedFaceIsectPointSide const& a, CurvedFaceIsectPointSide const& b)
{
  return a.periodicShift[0] == b.periodicShift[0] && a.periodicShift[1] == b.periodicShift[1];
}

// The piece between two consecutive points (V14 to V17).
Error Segment_Validate(InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b)
{
  // Looks at the sides that face each other: the going side of `a` and the coming side of `b`
  // describe the same piece of curve and must agree on its class.
  int const cls = a.going.classification;
  if (cls != b.coming.classification)
    return Report(CharString::Sprintf(
      "Segment must have single classification!\n\tSeparation = %g\n\tPoint1 = %s\n\tPoint2 = %s\n",
      a.end2.P.Distance(b.end2.P), a.end2.P.ToCharString().ConstData(), b.end2.P.ToCharString().ConstData()));
  // Pieces outside the face, or between the curve's end and its start, carry no shift or coedge
  // that matters, so the remaining tests apply to IN and ON pieces only.
  if (!Is_InOrOn(cls))
    return Error::No_errors;
  if (!Same_Shift(a.going, b.coming))
    return Report("Segment must have a single periodic shift!\n");
  RQ::CurvedCoedge const* const first = a.going.coedge;
  RQ::CurvedCoedge const* const second = b.coming.coedge;
  // The faces are compared only if both sides have a coedge, because a hit inside the face may
  // have none.
  if (first && second && first->Inquire_Face() != second->Inquire_Face())
    return Report("SetClassification_In segment must be contained in a single CurvedFace!\n");
  // Stricter than the face test: here null takes part in the comparison, so a coedge on one side
  // and none on the other is an error.
  if (cls == RQ::SetClassification_On && first != second)
    return Report("SetClassification_On segment must lie on a single CurvedCoedge!\n");
  return Error::No_errors;
}

} // namespace

Error CurvedFaceSurfaceCurveIntersector::Face_Validate_Intersections(
  RQ::CurvedFace const* face, RQ::SurfaceCurve const* curve, RQ::Interval const& /*limits*/,
  RQ::Array<InternalCurvedFaceIsectPoint> const* points) const
{
  // Nothing to check is a valid result: a curve that does not meet the face gives an empty list.
  if (!points || points->Size() == 0)
    return Error::No_errors;
  RQ::Array<InternalCurvedFaceIsectPoint> const& list = *points;
  int const n = list.Size();
  // The single points come first, because the later checks rely on the sorted order proved here.
  // The first failure ends the validation, so at most one message is logged per call.
  for (int i = 0; i < n; i++)
  {
    Error const error = Point_Validate(list[i], i, i > 0 ? list[i - 1].end2.s[0] : 0.0, face, curve);
    if (error != Error::No_errors)
      return error;
  }
  Error const error = Ends_Validate(list, closedInSpace_);
  if (error != Error::No_errors)
    return error;
  // Beyond the first and last point no further hit exists, so the curve has to be outside or
  // finished there. For a curve crossing the whole face the list reads OUT/IN, then IN/OUT.
  if (!Is_OutOrEnd(list[0].coming.classification) || !Is_OutOrEnd(list[n - 1].going.classification))
    return Report("List of intersections must start and end with SetClassification_Out or END classifications!\n");
  for (int i = 0; i + 1 < n; i++)
  {
    Error const segment = Segment_Validate(list[i], list[i + 1]);
    if (segment != Error::No_errors)
      return segment;
  }
  return Error::No_errors;
}

namespace
{

char const* Class_Text(int classification)
{
  static char const* const texts[] = {"IN", "ON", "OUT", "END", "SEAM"};
  return classification >= 0 && classification <= 4 ? texts[classification] : "???";
}

char const* Hit_Letter(HitKind kind)
{
  static char const* const letters[] = {"V", "E", "F", "?"};
  return letters[kind];
}

// "%2d" of the value in a periodic direction, "--" in the other.
CharString Shift_Text(int value, bool periodic)
{
  // Both forms are two characters wide, which keeps the columns of the third table aligned.
  return periodic ? CharString::Sprintf("%2d", value) : CharString("--");
}

CharString Line(char c, int count)
{
  CharString line;
  for (int i = 0; i < count; i++)
  {
    char const text[2] = {c, '\0'};
    line += text;
  }
  line += "\n";
  return line;
}

// The length of `curve` over [low, s]; 0 when it cannot be measured.
double Length_Upto(RQ::Curve const* curve, double low, double s, double tolerance)
{
  double length = 0.0;
  RQ::Interval const range(low, s);
  // The tests run from left to right, so the curve is measured only when it exists and the range
  // has positive length. Zero therefore stands both for the very start of the curve and for a
  // length that could not be found.
  if (!curve || s <= low || curve->Compute_Length(&range, tolerance, &length) != Error::No_errors)
    return 0.0;
  return length;
}

} // namespace

void CurvedFaceSurfaceCurveIntersector::DumpIntersections(RQ::Array<InternalCurvedFaceIsectPoint> const* points) const
{
  if (!points || points->Size() == 0)
    return;
  RQ::Array<InternalCurvedFaceIsectPoint> const& list = *points;
  int const n = list.Size();
  // The curve is taken from the first point rather than from a member, so the dump shows what the
  // list really refers to. It may turn out not to be a Curve; the lengths then print as 0.
  RQ::Entity const* const curveEntity = list[0].end2.entity;
  RQ::Curve const* const curve = RQ::Curve::Downcast(curveEntity);
  RQ::Interval limits(1.0, 0.0);
  double length = 0.0;
  if (curve && curve->Inquire_Limits(limits) == Error::No_errors)
    length = Length_Upto(curve, limits.Min(), limits.Max(), largeSamePointTol_);

  CharString const equals = Line('=', 79);
  CharString text = equals;
  text += CharString::Sprintf("List of intersections along %s %s %p:\n", curveClosed_ ? "closed" : "open",
                              Description(curveEntity), static_cast<void const*>(curveEntity));
  text += CharString::Sprintf("Limits = %s, Length = %8.5f", limits.ToCharString().ConstData(), length);
  if (curvePeriodic_)
    text += " (periodic)";
  text += "\n";
  if (hasSubInterval_)
    text += CharString::Sprintf("Sub-Limits = %s\n", subInterval_.ToCharString().ConstData());

  text += "\n";
  text += CharString::Sprintf("Intersections in parameter space of %s %p:\n", Description(surface_),
                              static_cast<void const*>(surface_));
  text += CharString::Sprintf("Limits = %s\n", surfaceLimits_.ToCharString().ConstData());
  bool pole0 = false, pole1 = false;
  unsigned char poleDir = 0;
  // `poles` guards the three outputs: the pole notes are printed only if the surface reports
  // poles, and only on the line of the direction they belong to.
  bool const poles = surface_ && surface_->Inquire_Poles(&pole0, &pole1, &poleDir);
  static char const* const names[2] = {"U", "V"};
  for (int d = 0; d < 2; d++)
  {
    if (closed_[d])
      text += CharString::Sprintf(" (closed in %s)", names[d]);
    if (periodic_[d])
      text += CharString::Sprintf(" (periodic in %s)", names[d]);
    if (poles && pole0 && poleDir == d)
      text += CharString::Sprintf(" (pole at %s=min)", names[d]);
    if (poles && pole1 && poleDir == d)
      text += CharString::Sprintf(" (pole at %s=max)", names[d]);
    text += d == 0 ? "\n" : "\n\n";
  }

  text += " #       S         Sarc     Coming C/Class   Going C/Class         Type/Eparm\n";
  text += Line('-', 81);
  for (int i = 0; i < n; i++)
  {
    InternalCurvedFaceIsectPoint const& p = list[i];
    double const s = p.end2.s[0];
    HitKind const kind = Kind_Of(p.Inquire_Hit());
    // The edge parameter is meaningful for edge hits only, so the column stays blank for vertices
    // and faces.
    CharString const eparm = kind == Hit_Edge ? CharString::Sprintf("%8.5f", p.edgeParameter) : CharString(" ");
    // The arc length is measured from the low limit of the whole curve, not of the sub-interval,
    // and is computed afresh for every row.
    text += CharString::Sprintf("%2d | %8.5f | %8.5f | %9p/%4s | %9p/%4s | %1s%9p/%8s\n", i, s,
                                Length_Upto(curve, limits.Min(), s, largeSamePointTol_),
                                static_cast<void const*>(p.coming.coedge), Class_Text(p.coming.classification),
                                static_cast<void const*>(p.going.coedge), Class_Text(p.going.classification),
                                Hit_Letter(kind), static_cast<void const*>(p.Inquire_Hit()), eparm.ConstData());
  }

  text += "\n";
  text += " #              Coordinate              Dist        Tol    \n";
  text += Line('-', 59);
  for (int i = 0; i < n; i++)
  {
    InternalCurvedFaceIsectPoint const& p = list[i];
    // The distance uses %g because it is usually tiny: 0.0000001 would show as 0.00000 in the
    // fixed format of the other columns, but prints as 1e-07 here.
    text += CharString::Sprintf("%2d | (%8.5f, %8.5f, %8.5f) | %9.4g | %8.5f\n", i, p.end2.P[0], p.end2.P[1],
                                p.end2.P[2], p.distance, p.tolerance);
  }

  text += "\n";
  text += " #       CurvedFace uv        SurfaceCurve uv    Com Shift  Go Shift  Peri Disc\n";
  text += Line('-', 79);
  for (int i = 0; i < n; i++)
  {
    InternalCurvedFaceIsectPoint const& p = list[i];
    int disc[2] = {0, 0};
    // Compares the hit's position on the face with that on the curve. A value other than 0 shows
    // that the two (u,v) pairs lie whole periods apart although they describe one point in space.
    Surface_Inquire_PeriodicDiscontinuity(RQ::Vector2D(p.end1.s[0], p.end1.s[1]), p.curveSurfaceParameter, disc);
    // The strings made by Shift_Text are temporaries. They live until the end of this full
    // expression, so their ConstData pointers hold during the call but must not be kept beyond it.
    text += CharString::Sprintf(
      "%2d | (%8.5f, %8.5f) | (%8.5f, %8.5f) | (%2s,%2s) | (%2s,%2s) | (%2s,%2s)\n", i, p.end1.s[0], p.end1.s[1],
      p.curveSurfaceParameter[0], p.curveSurfaceParameter[1],
      Shift_Text(p.coming.periodicShift[0], periodic_[0]).ConstData(),
      Shift_Text(p.coming.periodicShift[1], periodic_[1]).ConstData(),
      Shift_Text(p.going.periodicShift[0], periodic_[0]).ConstData(),
      Shift_Text(p.going.periodicShift[1], periodic_[1]).ConstData(), Shift_Text(disc[0], periodic_[0]).ConstData(),
      Shift_Text(disc[1], periodic_[1]).ConstData());
  }
  text += equals;
  // All three tables go out in one call, so other log messages cannot land between their rows.
  RQ::ErrorLogger::LogInfo(text);
}
