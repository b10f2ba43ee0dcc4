// CurvedEdgeFaceLocator: the radial place of a face around a curved edge, from the
// directions in which the faces leave the edge, with the walk away from the edge that
// separates tangent faces, and the report of faces that never separate.
#include "rq/operations/CurvedEdgeFaceLocator.h"

#include <cmath>
#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"

using RQ::CharString;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::EntityError;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The sine below which two directions leaving an edge count as one.
constexpr double SameAngleSine = Tolerance::AbsSameAngle_Radians;
// The growth of the probe distance of the first-distinct search, and its number of probes.
constexpr double ProbeGrowth = 1.097;
// A hundred steps of 1.097 reach about 10,500 times the starting distance: a tolerance of 0.001 is
// probed from 0.001097 out to about 10.5.
constexpr int ProbeCount = 100;

// One descriptive line of a face: its class, its surface and the size of its boundary.
CharString CurvedFace_ToCharString(CurvedFace const* face)
{
  int coedges = 0;
  int loops = 0;
  RQ::Surface const* surface = nullptr;
  // A null face still gives a line, with empty names and zero counts, so callers building a report
  // need not test for one.
  if (face)
  {
    face->Inquire_Coedges(nullptr, &coedges);
    face->Inquire_Loops(nullptr, &loops);
    surface = face->Inquire_Surface(nullptr);
  }
  return CharString::Sprintf("\t%s (%p) on %s (%p) w/ %d coedges in %d loops\n",
                             face ? face->Inquire_Description() : "", static_cast<void const*>(face),
                             surface ? surface->Inquire_Description() : "", static_cast<void const*>(surface),
                             coedges, loops);
}

// The left test of b against a about `axis`: the sine (a x b).axis of the normalised
// vectors, whether they point the same way, and whether b lies to the left (sine > 0).
bool CompareTangentVectors(Vector3D const& a, Vector3D const& b, Vector3D const& axis, double* sine,
                           bool* sameDirection)
{
  // Copies are normalised because the inputs are the callers' frame axes. With axis z, a = x and b
  // = y, the sine is 1 and b lies to the left; a sine of exactly 0 counts as not left, which is
  // also the answer for parallel and opposite vectors.
  Vector3D first = a;
  Vector3D second = b;
  first.Normalize();
  second.Normalize();
  *sameDirection = first.DotProduct(second) > 0.0;
  *sine = first.CrossProduct(second).DotProduct(axis);
  return *sine > 0.0;
}

// The frame of the face at (u,v): origin the surface point, x along `xDirection`, z the
// face's normal there, made orthonormal and right-handed. 3077 without surface; a normal
// taken next to a singular point is accepted.
Error CurvedFace_Compute_Frame(CurvedFace const* face, Vector2D const& uv, Vector3D const& xDirection, Frame* frame)
{
  *frame = Frame();
  unsigned char sense = 0;
  RQ::Surface const* const surface = face ? face->Inquire_Surface(&sense) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  Vector3D S;
  Vector3D Su;
  Vector3D Sv;
  Vector3D normal;
  Error const error = surface->Evaluate_Normal(uv, S, Su, Sv, normal);
  // Only a singular point is let through, since the evaluated normal is still used there; other
  // failures leave the reset frame in place.
  if (error != Error::No_errors && error != Error::Singular_surface)
    return error;
  // A non-zero sense means the face is oriented against its surface. Without the flip the y axis,
  // which the left test compares, would point to the other side.
  if (sense != 0)
    normal *= -1.0;
  frame->Origin() = S;
  frame->XAxis() = xDirection;
  frame->ZAxis() = normal;
  frame->OrthonormalizeRightHanded();
  return Error::No_errors;
}

// The frame of a coedge at a parameter of its edge. A frame taken next to a singular
// point of the surface is usable and accepted.
Error Coedge_Frame(CurvedCoedge const* coedge, double t, Frame* frame)
{
  // The singular code is turned into success here so that the callers can treat every remaining
  // code as a real failure.
  Error const error = coedge->Compute_Frame(t, frame);
  return error == Error::Singular_surface ? Error(Error::No_errors) : error;
}

// The error record of a frame that could not be evaluated.
Error Frame_Failure(CurvedCoedge const* coedge, Vector3D const& point, Error code, EntityError& error)
{
  // The code is handed back unchanged, so a caller can fill the record and return in one
  // statement.
  error.entity = coedge->Inquire_Edge();
  error.relatedEntities.Clear();
  error.relatedEntities.Append(coedge->Inquire_Face());
  error.coord = point;
  error.error = code;
  return code;
}

// The point of the edge's curve at t, and the curve; 3077 without one.
Error Edge_Point(CurvedEdge const* edge, double t, Vector3D& point, RQ::Curve const** curve)
{
  // The curve is handed out before the null test, so a caller that asked for it can tell a missing
  // curve (null) from a failed evaluation (curve set, error returned).
  RQ::Curve const* const own = edge ? edge->Inquire_Curve(nullptr) : nullptr;
  if (curve)
    *curve = own;
  if (!own)
    return Error::Missing_geometry;
  return own->Evaluate(t, point);
}

} // namespace

// Finds the coedge of the edge after which the given coedge belongs in the radial order. The other
// coedges are taken as a ring and each neighbouring pair is asked, at the middle of the edge,
// whether the face leaves between them; the first of the matching pair is the answer. An overlap
// returns Overlapping_faces but still sets *after to the coedge overlapped, so the output can be
// non-null next to an error.
Error CurvedEdgeFaceLocator::Locate_Face(CurvedEdge const* edge, CurvedCoedge const* coedge, unsigned char,
                                         CurvedCoedge** after, EntityError& error)
{
  *after = nullptr;
  error = EntityError();
  if (!edge || !coedge)
    return Error::Invalid_specification;
  RQ::EntityList<RQ::Coedge> others;
  edge->Inquire_Coedges(&others, nullptr);
  // The coedge may already be in the ring of this edge. It is taken out first, since compared with
  // itself it would be reported as overlapping.
  int const self = others.IndexOf(const_cast<CurvedCoedge*>(coedge));
  if (self >= 0)
    others.Remove(self);
  // With nothing to compare against, no angle is needed; the edge's first coedge is the answer,
  // and that may be the placed coedge itself.
  if (others.Size() == 0)
  {
    *after = CurvedCoedge::Downcast(edge->Inquire_FirstCoedge());
    return Error::No_errors;
  }
  Interval limits;
  Error status = edge->Inquire_CurveLimits(limits);
  if (status != Error::No_errors)
    return status;
  // The middle keeps the test away from the ends of the edge. This t is a parameter of `edge`, the
  // edge the other coedges were listed from, and is passed on as such.
  double const t = 0.5 * limits.Min() + 0.5 * limits.Max();
  int const n = others.Size();
  // A single neighbour is the answer whatever the angle, so only the overlap matters. It cannot go
  // through the pair loop: the pair would be the same coedge twice, and the test of first against
  // second would report an overlap.
  if (n == 1)
  {
    CurvedCoedge* const only = CurvedCoedge::Downcast(others[0]);
    *after = only;
    bool left = false;
    bool sameSide = false;
    bool overlap = false;
    status = CurvedFace_Compute_FaceOnLeft(coedge, only, t, &left, &sameSide, &overlap, error);
    if (status != Error::No_errors)
      return status;
    if (overlap)
    {
      Report_Overlap(coedge, only, t, Error::Overlapping_faces, error);
      return Error::Overlapping_faces;
    }
    return Error::No_errors;
  }
  // The modulo closes the ring: three coedges give the pairs 0-1, 1-2 and 2-0. The pairs are gaps
  // between neighbours only as long as the list is in radial order.
  for (int i = 0; i < n; i++)
  {
    CurvedCoedge* const first = CurvedCoedge::Downcast(others[i]);
    CurvedCoedge* const second = CurvedCoedge::Downcast(others[(i + 1) % n]);
    SetClassification classification = RQ::SetClassification_Out;
    CurvedCoedge* overlapping = nullptr;
    status = CurvedFace_Compute_BetweenFaces(coedge, first, second, t, &classification, &overlapping, error);
    if (status != Error::No_errors)
      return status;
    if (classification == RQ::SetClassification_In)
    {
      *after = first;
      return Error::No_errors;
    }
    // The face coincides with one side of the gap. Which side was hit is known only from
    // `overlapping`, so the report uses that and not `first`.
    if (classification == RQ::SetClassification_On)
    {
      *after = overlapping;
      Report_Overlap(coedge, overlapping, t, Error::Overlapping_faces, error);
      return Error::Overlapping_faces;
    }
  }
  Vector3D point(0.0, 0.0, 0.0);
  if (Edge_Point(coedge->Inquire_Edge(), t, point, nullptr) != Error::No_errors)
    point = Vector3D(0.0, 0.0, 0.0);
  RQ::ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  CurvedEdgeFaceLocator::Locate_Face:  Could not locate CurvedFace!\n"
    "      - Point on CurvedEdge    = %s\n",
    point.ToCharString().ConstData()));
  // The record is filled only now because each pair test resets `error` on entry; anything stored
  // before the loop would be lost.
  error.entity = const_cast<CurvedEdge*>(edge);
  error.relatedEntities.Clear();
  error.relatedEntities.Append(coedge->Inquire_Face());
  error.coord = point;
  error.error = Error::Invalid_topology;
  return Error::Invalid_topology;
}

// Classifies the placed face against the gap that runs from first to second in the left-turning
// sense: In, Out, or On when it overlaps one of the two. It combines up to three left tests. The
// sign of a test is unreliable when the two directions are nearly opposite, because the sine is
// then close to 0, so tests between directions less than 90 degrees apart are preferred.
Error CurvedEdgeFaceLocator::CurvedFace_Compute_BetweenFaces(CurvedCoedge const* coedge, CurvedCoedge const* first,
                                                             CurvedCoedge const* second, double t,
                                                             SetClassification* result, CurvedCoedge** overlapping,
                                                             EntityError& error)
{
  *result = RQ::SetClassification_Out;
  *overlapping = nullptr;
  error = EntityError();
  bool leftOfFirst = false;
  bool sameAsFirst = false;
  bool overlapFirst = false;
  Error status = CurvedFace_Compute_FaceOnLeft(coedge, first, t, &leftOfFirst, &sameAsFirst, &overlapFirst, error);
  if (status != Error::No_errors)
    return status;
  // An overlap ends the classification before the side is looked at, since left and right mean
  // nothing for coincident faces. First is tested before second, so it wins if both overlap.
  if (overlapFirst)
  {
    *result = RQ::SetClassification_On;
    *overlapping = const_cast<CurvedCoedge*>(first);
    return Error::No_errors;
  }
  bool leftOfSecond = false;
  bool sameAsSecond = false;
  bool overlapSecond = false;
  status = CurvedFace_Compute_FaceOnLeft(coedge, second, t, &leftOfSecond, &sameAsSecond, &overlapSecond, error);
  if (status != Error::No_errors)
    return status;
  if (overlapSecond)
  {
    *result = RQ::SetClassification_On;
    *overlapping = const_cast<CurvedCoedge*>(second);
    return Error::No_errors;
  }
  // Inside the gap means left of first and right of second, so the second answer is inverted to
  // make the two comparable.
  bool const rightOfSecond = !leftOfSecond;
  auto const decide = [result](bool inside) {
    *result = inside ? RQ::SetClassification_In : RQ::SetClassification_Out;
    return Error(Error::No_errors);
  };
  // Both tests agree, and at least one face is close enough in angle to trust it.
  if (rightOfSecond == leftOfFirst && (sameAsFirst || sameAsSecond))
    return decide(rightOfSecond);
  // Otherwise the opening between the two faces of the pair decides.
  bool secondLeftOfFirst = false;
  // Second is tested against first, so secondLeftOfFirst means that the gap opens by less than 180
  // degrees.
  bool sameFirstSecond = false;
  bool overlapFirstSecond = false;
  status = CurvedFace_Compute_FaceOnLeft(second, first, t, &secondLeftOfFirst, &sameFirstSecond, &overlapFirstSecond,
                                         error);
  if (status != Error::No_errors)
    return status;
  // Two faces already on the edge coincide, so the gap between them has no defined opening. This
  // is returned as an error and not as On, because it is not the placed face that overlaps;
  // Locate_Face then leaves *after null.
  if (overlapFirstSecond)
  {
    RQ::ErrorLogger::LogError(
      "CurvedEdgeFaceLocator::CurvedFace_Compute_BetweenFaces:  Target CurvedFace overlaps next target CurvedFace!\n");
    Report_Overlap(second, first, t, Error::Overlapping_faces, error);
    return Error::Overlapping_faces;
  }
  // Counts which of the three directions are less than 90 degrees apart. With exactly one such
  // pair, that pair alone decides. Take first at 0, the placed face at 60 and second at 240
  // degrees: the test against second sees opposite directions and its sign is noise, while the
  // test against first is clear and gives In.
  int const sameCount = (sameAsFirst ? 1 : 0) + (sameAsSecond ? 1 : 0) + (sameFirstSecond ? 1 : 0);
  if (sameCount == 1)
  {
    if (sameAsFirst)
      return decide(leftOfFirst);
    if (sameAsSecond)
      return decide(rightOfSecond);
    // Only first and second are close, and the placed face is away from both. With first at 0 and
    // second at 30 degrees the gap is the narrow one, so a face at 180 is Out; with the two
    // swapped the gap spans 330 degrees and the same face is In.
    return decide(!secondLeftOfFirst);
  }
  // A gap below 180 degrees needs both conditions, a wider one just either of them. A face at 45
  // degrees is left of both 0 and 30: for the gap from 0 to 30 it fails the second condition and
  // is Out, for the gap from 30 round to 0 being left of first is enough and it is In.
  if (secondLeftOfFirst)
    return decide(leftOfFirst && rightOfSecond);
  return decide(leftOfFirst || rightOfSecond);
}

// Tells whether the face of `coedge` leaves its edge to the left of the face of `other`; t is a
// parameter of the edge of `other`. The in-face directions (the frames' y axes) are compared at
// the edge first, and only if they coincide are the faces followed outwards and compared again
// where they part. *sameSide means the directions compared last are less than 90 degrees apart,
// and *overlap that they could not be told apart.
Error CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft(CurvedCoedge const* coedge, CurvedCoedge const* other,
                                                           double t, bool* left, bool* sameSide, bool* overlap,
                                                           EntityError& error)
{
  *left = false;
  *sameSide = false;
  *overlap = false;
  error = EntityError();
  if (!coedge || !other)
    return Error::Invalid_specification;
  CurvedEdge const* const coedgeEdge = coedge->Inquire_Edge();
  CurvedEdge const* const otherEdge = other->Inquire_Edge();
  if (!coedgeEdge || !otherEdge)
    return Error::Missing_geometry;
  // The parameter carried over to the placed coedge's edge in proportion.
  Interval otherLimits;
  Error status = otherEdge->Inquire_CurveLimits(otherLimits);
  if (status != Error::No_errors)
    return status;
  Interval coedgeLimits;
  status = coedgeEdge->Inquire_CurveLimits(coedgeLimits);
  if (status != Error::No_errors)
    return status;
  // With limits [0, 4] on the other edge and [10, 12] on the placed one, t = 1 gives f = 0.25 and
  // tC = 10.5. An edge without parameter width takes the middle, which avoids a division by zero.
  double const width = otherLimits.Max() - otherLimits.Min();
  double const f = width <= 1e-20 ? 0.5 : (t - otherLimits.Min()) / width;
  double tC = f * coedgeLimits.Max() + (1.0 - f) * coedgeLimits.Min();
  Vector3D pointC;
  Vector3D pointX;
  RQ::Curve const* curveC = nullptr;
  status = Edge_Point(coedgeEdge, tC, pointC, &curveC);
  if (status != Error::No_errors)
    return status;
  status = Edge_Point(otherEdge, t, pointX, nullptr);
  if (status != Error::No_errors)
    return status;
  // Edges that do not run alike: the parameter on the placed coedge's edge by projection.
  if (pointC.Distance(pointX) > 10.0 * Tolerance::GetLargeSamePoint())
  {
    // Equal fractions need not mean equal places, for instance when the curves run in opposite
    // directions or at different speeds. The frames must belong to the same spot, so the nearest
    // point of the placed coedge's curve replaces both tC and pointC.
    IsectProjPoint closest;
    bool stop = false;
    status = curveC->Compute_CoordMinimumDistance(pointX, nullptr, &stop, &closest);
    if (status != Error::No_errors)
      return status;
    tC = closest.end1.s[0];
    pointC = closest.end1.P;
  }
  Frame frameC;
  status = Coedge_Frame(coedge, tC, &frameC);
  if (status != Error::No_errors)
    return Frame_Failure(coedge, pointC, status, error);
  Frame frameX;
  status = Coedge_Frame(other, t, &frameX);
  if (status != Error::No_errors)
    return Frame_Failure(other, pointX, status, error);
  // The x axis is reversed for a reversed coedge so that left has one sense around the edge for
  // both orientations; CurvedFace_Compute_BetweenFaces relies on this when it combines its tests.
  Vector3D axis = frameX.XAxis();
  if (other->Inquire_Orientation() != 0)
    axis *= -1.0;
  double sine = 0.0;
  *left = CompareTangentVectors(frameX.YAxis(), frameC.YAxis(), axis, &sine, sameSide);
  // A small sine alone is not tangency: directions 180 degrees apart also have a sine near 0, and
  // *sameSide excludes them. For those, *left carries just the sign of a tiny number.
  if (std::fabs(sine) > SameAngleSine || !*sameSide)
    return Error::No_errors;
  // Tangent faces. Two uses of one face cannot be told apart.
  if (coedge->Inquire_Face() == other->Inquire_Face())
  {
    *overlap = true;
    return Error::No_errors;
  }
  // Walk away from the edge along the common direction until the faces separate.
  Vector3D direction = frameC.YAxis();
  // The sum of the two y axes is their bisector. It cannot vanish here because they point the same
  // way, and it is normalised so that the search can use its steps as distances.
  direction += frameX.YAxis();
  direction.Normalize();
  double tolerance = 0.0;
  status = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(otherEdge, &tolerance);
  if (status != Error::No_errors)
    return status;
  IsectProjPoint separated;
  // Any failure of the search, including a projection tree that could not be built, is answered as
  // an overlap with No_errors, so the caller sees coincident faces and not an error code.
  if (CurvedFace_Compute_FirstDistinctParameter(coedge->Inquire_Face(), other->Inquire_Face(), frameX.Origin(),
                                                direction, tolerance, separated) != Error::No_errors)
  {
    *sameSide = true;
    *overlap = true;
    return Error::No_errors;
  }
  // end1 belongs to the placed face and end2 to the other, in the order the faces were passed.
  // Each new frame keeps the x direction its face had at the edge, so the y axes remain comparable
  // about the same axis. If they still agree within the angle limit, the faces count as
  // overlapping after all.
  Frame apartC;
  status = CurvedFace_Compute_Frame(coedge->Inquire_Face(), Vector2D(separated.end1.s[0], separated.end1.s[1]),
                                    frameC.XAxis(), &apartC);
  if (status != Error::No_errors)
    return status;
  Frame apartX;
  status = CurvedFace_Compute_Frame(other->Inquire_Face(), Vector2D(separated.end2.s[0], separated.end2.s[1]),
                                    frameX.XAxis(), &apartX);
  if (status != Error::No_errors)
    return status;
  *left = CompareTangentVectors(apartX.YAxis(), apartC.YAxis(), axis, &sine, sameSide);
  *overlap = std::fabs(sine) <= SameAngleSine && *sameSide;
  return Error::No_errors;
}

// Walks from origin along direction with growing steps, drops each probe onto both faces and stops
// at the first pair of foot points more than the tolerance apart. Success does not promise
// separation: if the faces stay close until a boundary or the last probe, the last recorded pair
// is returned and the caller must judge by the directions there.
Error CurvedEdgeFaceLocator::CurvedFace_Compute_FirstDistinctParameter(CurvedFace const* face, CurvedFace const* other,
                                                                       Vector3D const& origin,
                                                                       Vector3D const& direction, double tolerance,
                                                                       IsectProjPoint& points)
{
  points.Invalidate();
  Error firstError;
  Error secondError;
  std::unique_ptr<ProjectionBSPTree> const first(CurvedFace_Create_ProjectionBSPTree(face, &firstError));
  std::unique_ptr<ProjectionBSPTree> const second(CurvedFace_Create_ProjectionBSPTree(other, &secondError));
  // The first face's error takes precedence; if that tree was built, the second one's code is the
  // reason.
  if (!first || !second)
    return firstError != Error::No_errors ? firstError : secondError;
  bool recorded = false;
  // The tolerance is both the starting distance and the separation limit, so it must be positive:
  // from 0 the steps would never leave the origin. Growing steps stay fine near the edge and still
  // reach far out.
  double step = tolerance;
  for (int i = 0; i < ProbeCount; i++)
  {
    step *= ProbeGrowth;
    Vector3D probe = direction;
    probe *= step;
    probe += origin;
    IsectProjPoint onFirst;
    IsectProjPoint onSecond;
    // A probe that misses either face is skipped without ending the walk, since one further out
    // may still project onto both.
    if (!CurvedFaceProjectionBSPTree_Compute_CoordMinimumDistance(first.get(), probe, onFirst) ||
        !CurvedFaceProjectionBSPTree_Compute_CoordMinimumDistance(second.get(), probe, onSecond))
      continue;
    // Past the boundary of either face the last pair inside both stands.
    if (recorded && (onFirst.end1.subEntity || onSecond.end1.subEntity))
      break;
    // The boundary test above applies only once a pair is recorded, so the first usable pair is
    // kept even if it lies on a boundary. That leaves the caller something to compare on very
    // narrow faces.
    points.end1 = onFirst.end1;
    points.end2 = onSecond.end1;
    points.Compute_Distance();
    recorded = true;
    if (points.distance > tolerance)
      break;
  }
  // No probe landed on both faces, so `points` is still invalid and must not be read.
  if (!recorded)
  {
    RQ::ErrorLogger::LogError(
      "CurvedFace_Compute_FirstDistinctParameter:  Could not find any valid projections onto both CurvedFaces!\n");
    return Error::Overlapping_faces;
  }
  return Error::No_errors;
}

// Builds a projection tree holding just this face. The caller owns the returned tree; on failure
// the result is null and the code goes to `error`, which may be null.
ProjectionBSPTree* CurvedEdgeFaceLocator::CurvedFace_Create_ProjectionBSPTree(CurvedFace const* face, Error* error)
{
  auto tree = std::make_unique<ProjectionBSPTree>(false, false);
  // The face has to be added before the tree is built, and a failed add skips the build so that
  // its own code is the one reported.
  Error status = TopologyProjectionBSPTreeWrapper::Add_Entity(tree.get(), face);
  if (status == Error::No_errors)
    status = tree->Build_BSPTree(0, 0);
  if (error)
    *error = status;
  if (status != Error::No_errors)
  {
    RQ::ErrorLogger::LogError(
      "INTERNAL ERROR:  CurvedEdgeFaceLocator::CurvedFace_Create_ProjectionBSPTree:  Unable to create "
      "ProjectionBSPTree!\n");
    return nullptr;
  }
  return tree.release();
}

// Projects the point onto the face of the tree. False covers a failed query, an invalid hit and a
// hit on something other than a face; `result` may have been written in those cases and is to be
// used only after true.
bool CurvedEdgeFaceLocator::CurvedFaceProjectionBSPTree_Compute_CoordMinimumDistance(ProjectionBSPTree const* tree,
                                                                                    Vector3D const& point,
                                                                                    IsectProjPoint& result)
{
  bool outside = false;
  if (tree->Compute_CoordMinimumDistance(point, nullptr, &outside, &result) != Error::No_errors || !result.Valid())
    return false;
  if (!CurvedFace::Downcast(result.end1.entity))
  {
    RQ::ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CurvedEdgeFaceLocator::CurvedFaceProjectionBSPTree_Compute_CoordMinimumDistance:  "
      "Unexpected hit entity (%s)!\n",
      result.end1.entity->Inquire_Description()));
    return false;
  }
  return true;
}

// Fills the error record for two overlapping faces and logs both as one warning. The record names
// the edge of `other`, with t a parameter of that edge, and lists the placed face before the
// overlapped one.
void CurvedEdgeFaceLocator::Report_Overlap(CurvedCoedge const* coedge, CurvedCoedge const* other, double t, Error code,
                                           EntityError& error)
{
  error = EntityError();
  CurvedEdge const* const edge = other ? other->Inquire_Edge() : nullptr;
  error.entity = const_cast<CurvedEdge*>(edge);
  error.error = code;
  RQ::Curve const* curve = nullptr;
  Vector3D point(0.0, 0.0, 0.0);
  Error const evaluated = Edge_Point(edge, t, point, &curve);
  // Without a curve the record holds only the edge and the code, and nothing is logged. A null
  // `other` also ends here, because its edge and curve are then null, so it is not dereferenced
  // below.
  if (!curve)
    return;
  if (evaluated == Error::No_errors)
    error.coord = point;
  CurvedFace* const placed = coedge ? coedge->Inquire_Face() : nullptr;
  CurvedFace* const overlapped = other->Inquire_Face();
  error.relatedEntities.Append(placed);
  error.relatedEntities.Append(overlapped);
  double length = 0.0;
  // The length only informs the reader of the log, so the status of its computation is not
  // examined.
  edge->Compute_Length(Tolerance::GetLargeSamePoint(), &length);
  CharString text("CurvedEdgeFaceLocator::Locate_Face:  CurvedFace overlaps existing CurvedFace!\n");
  text += CharString::Sprintf("      - Edge point    = %s\n", point.ToCharString().ConstData());
  text += CharString::Sprintf("      - Edge length   = %f\n", length);
  text += CharString::Sprintf("      - CurvedFace being located (at CurvedCoedge %p):\n",
                              static_cast<void const*>(coedge));
  text += CurvedFace_ToCharString(placed);
  text += CharString::Sprintf("      - CurvedFace that overlaps (at CurvedCoedge %p):\n",
                              static_cast<void const*>(other));
  text += CurvedFace_ToCharString(overlapped);
  RQ::ErrorLogger::LogWarning(text);
}
