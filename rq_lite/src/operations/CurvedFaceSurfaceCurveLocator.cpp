// CurvedFaceSurfaceCurveLocator: the side of a curved face's boundary on which a surface
// curve runs at a boundary point, by tangent comparison against the face normal with a
// walk along the curve for near-tangent directions, and the corner of the face that the
// curve enters at a vertex.
#include "rq/operations/CurvedFaceSurfaceCurveLocator.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"

using RQ::CharString;
using RQ::Coedge;
using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::Edge;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;
using RQ::Vector3D;

namespace
{

// The sine of one degree: the coedge's own curve runs along it within this.
constexpr double SameCurveSine = 0.017452406;
// Samples of the walk along the curve away from the point.
constexpr int WalkSamples = 100;

// The curve's point and derivative at t (with the surface normal there when `normal` is
// given, negated for `reverseNormal` 1); the derivative negated for `reverse` 1.
Error OrientedSurfaceCurve_Eval_PointAndDeriv(SurfaceCurve const* curve, Surface const* surface,
                                              unsigned char reverse, unsigned char reverseNormal, double t,
                                              Vector3D& point, Vector3D& derivative, Vector3D* normal)
{
  Error error;
  if (normal)
  {
    error = curve->Evaluate_Normal(surface, t, point, derivative, *normal);
    if (error != Error::No_errors)
      return error;
    if (reverseNormal == 1)
      *normal *= -1.0;
  }
  else
  {
    error = curve->Evaluate_Derivative(t, point, derivative);
    if (error != Error::No_errors)
      return error;
  }
  if (reverse == 1)
    derivative *= -1.0;
  return Error::No_errors;
}

// The directions a and b (each normalised when long enough) against the normal n: cross =
// (a x b).n, sameDirection = a.b > 0; true when b lies to the left of a (cross > 0).
bool CompareTangentVectors(Vector3D const& a, Vector3D const& b, Vector3D const& n, double* cross,
                           bool* sameDirection)
{
  Vector3D unitA = a;
  Vector3D unitB = b;
  unitA.Normalize();
  unitB.Normalize();
  *sameDirection = unitA.DotProduct(unitB) > 0.0;
  *cross = unitA.CrossProduct(unitB).DotProduct(n);
  return *cross > 0.0;
}

// q - p, divided by `scale`.
Vector3D Secant(Vector3D const& q, Vector3D const& p, double scale)
{
  Vector3D d = q;
  d -= p;
  d /= scale;
  return d;
}

// The side test at the start vertex (atEnd 0) or the end vertex (atEnd 1) of the coedge,
// looked at from that vertex (flip = atEnd).
Error CurvedCoedge_Compute_OrientedSurfaceCurveOnLeftOfEnd(CurvedCoedge const* coedge, unsigned char atEnd,
                                                           SurfaceCurve const* curve, Interval const* interval,
                                                           unsigned char curveAtEnd, bool* onLeft,
                                                           bool* sameDirection, bool* on)
{
  *onLeft = false;
  *sameDirection = false;
  *on = false;
  unsigned char sense = 0;
  if (!coedge->Inquire_SurfaceCurve(&sense))
    return Error::Missing_geometry;
  Interval limits;
  Error error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  if (atEnd == 1)
    sense = static_cast<unsigned char>(sense ^ 1);
  double const t = sense == 0 ? limits.Min() : limits.Max();
  CurvedCoedge const* const holder = atEnd == 0 ? coedge : coedge->Inquire_NextInLoop();
  CurvedVertex const* const vertex = holder ? holder->Inquire_StartVertex() : nullptr;
  if (!vertex)
    return Error::Invalid_topology;
  double tol = 0.0;
  error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, &tol);
  if (error != Error::No_errors)
    return error;
  return CurvedFaceSurfaceCurveLocator::CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(
    coedge, atEnd, curve, *interval, curveAtEnd, t, vertex->Inquire_Point(), tol, onLeft, sameDirection, on);
}

// The corner test at the vertex where p ends and c starts, when the ends of c and p alone
// do not settle it: c's own curve tested against p looked at from its end tells whether
// the corner is reflex. 3097 (logged) when c and p leave the vertex along one line.
Error Classify_Corner(CurvedCoedge const* c, CurvedCoedge const* p, bool L1, bool S1, bool L2, bool S2,
                      SetClassification* classification)
{
  unsigned char cSense = 0;
  SurfaceCurve const* const cCurve = c->Inquire_SurfaceCurve(&cSense);
  if (!cCurve)
    return Error::Missing_geometry;
  Interval cLimits;
  Error error = c->Inquire_SurfaceCurveLimits(cLimits);
  if (error != Error::No_errors)
    return error;
  bool L3 = false, S3 = false, N3 = false;
  error = CurvedCoedge_Compute_OrientedSurfaceCurveOnLeftOfEnd(p, 1, cCurve, &cLimits, cSense, &L3, &S3, &N3);
  if (error != Error::No_errors)
    return error;
  if (N3)
  {
    Vector3D point(0.0, 0.0, 0.0);
    Vector3D tangent(0.0, 0.0, 0.0);
    OrientedSurfaceCurve_Eval_PointAndDeriv(cCurve, nullptr, cSense, 0, cSense == 0 ? cLimits.Min() : cLimits.Max(),
                                            point, tangent, nullptr);
    CurvedVertex const* const vertex = c->Inquire_StartVertex();
    if (vertex)
      point = vertex->Inquire_Point();
    ErrorLogger::LogError(CharString::Sprintf(
      "OrientedSurfaceCurve_Compute_BetweenCoedges:  CurvedCoedge %p forms zero-width spike with its predecessor!\n",
      static_cast<void const*>(c)));
    ErrorLogger::LogError(CharString::Sprintf("     :  Point = %s\n", point.ToCharString().ConstData()));
    ErrorLogger::LogError(CharString::Sprintf("     :  Tangent = %s\n", tangent.ToCharString().ConstData()));
    return Error::Overlapping_coedges;
  }
  bool inside = false;
  if (S1 && !S2 && !S3)
    inside = L1;
  else if (!S1 && S2 && !S3)
    inside = L2;
  else if (!S1 && !S2 && S3)
    inside = L3;
  else if (L3) // reflex corner: inside either half-plane
    inside = L1 || L2;
  else // convex corner: inside both
    inside = L1 && L2;
  *classification = inside ? RQ::SetClassification_In : RQ::SetClassification_Out;
  return Error::No_errors;
}

} // namespace

Error CurvedFaceSurfaceCurveLocator::CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(
  CurvedCoedge const* coedge, unsigned char flip, SurfaceCurve const* curve, Interval const& interval,
  unsigned char curveAtEnd, double t, Vector3D const& point, double tol, bool* onLeft, bool* sameDirection, bool* on)
{
  *onLeft = false;
  *sameDirection = false;
  *on = false;
  if (!coedge || !curve)
    return Error::Invalid_specification;
  CurvedFace const* const face = coedge->Inquire_Face();
  unsigned char faceSense = 0;
  Surface const* const surface = face ? face->Inquire_Surface(&faceSense) : nullptr;
  unsigned char sense = 0;
  SurfaceCurve const* const coedgeCurve = coedge->Inquire_SurfaceCurve(&sense);
  if (!coedgeCurve || !surface)
    return Error::Missing_geometry;
  if (flip == 1)
    sense = static_cast<unsigned char>(sense ^ 1);

  Interval limits;
  Error error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  bool const interior = t != limits.Min() && t != limits.Max();
  double const s0 = curveAtEnd == 1 ? interval.Max() : interval.Min();
  double const far = curveAtEnd == 1 ? interval.Min() : interval.Max();

  Vector3D P1, D1, P2, D2, N;
  error = OrientedSurfaceCurve_Eval_PointAndDeriv(curve, surface, curveAtEnd, 0, s0, P1, D1, nullptr);
  if (error != Error::No_errors)
    return error;
  error = OrientedSurfaceCurve_Eval_PointAndDeriv(coedgeCurve, surface, sense, faceSense, t, P2, D2, &N);
  if (error != Error::No_errors)
    return error;

  double cross = 0.0;
  *onLeft = CompareTangentVectors(D2, D1, N, &cross, sameDirection);
  if (std::fabs(cross) > 1.0 || !(*sameDirection || interior))
    return Error::No_errors;

  if (coedgeCurve == curve)
  {
    *on = std::fabs(cross) <= SameCurveSine;
    return Error::No_errors;
  }

  double eTol = 0.0;
  error = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(coedge->Inquire_Edge(), &eTol);
  if (error != Error::No_errors)
    return error;
  Interval const window(eTol, Tolerance::Infinity);
  for (int i = 1; i <= WalkSamples; i++)
  {
    double const w = static_cast<double>(i) / WalkSamples;
    double const s = w * far + (1.0 - w) * s0;
    if (s == s0) // an empty interval gives no secant
      continue;
    Vector3D Q;
    error = curve->Evaluate(s, Q);
    if (error != Error::No_errors)
      return error;
    if (Q.SquaredDistance(point) <= tol * tol)
      continue;
    bool inTube = false;
    IsectProjPoint nearest;
    if (coedge->Compute_CoordMinimumDistance(Q, &window, &inTube, &nearest) != Error::No_errors || inTube ||
        !nearest.Valid() || nearest.distance < eTol)
      continue;
    Vector3D C1 = Secant(Q, point, s - s0);
    if (curveAtEnd == 1)
      C1 *= -1.0;
    Vector3D const& P4 = nearest.end1.P;
    double const tNear = nearest.end1.s[0];
    Vector3D C2 = D2;
    if (P4.SquaredDistance(point) > tol * tol && tNear != t)
    {
      C2 = Secant(P4, point, tNear - t);
      if (sense == 1)
        C2 *= -1.0;
    }
    *onLeft = CompareTangentVectors(C2, C1, N, &cross, sameDirection);
    return Error::No_errors;
  }
  // Every sample stayed inside the coedge's tolerance tube: the curve runs along it.
  *on = true;
  *sameDirection = true;
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(
  CurvedCoedge const* coedge, SurfaceCurve const* curve, Interval const* interval, unsigned char curveAtEnd,
  CurvedCoedge** outCoedge, SetClassification* classification)
{
  *outCoedge = const_cast<CurvedCoedge*>(coedge);
  *classification = RQ::SetClassification_Out;
  if (!coedge || !curve || !interval)
    return Error::Invalid_specification;
  CurvedVertex const* const vertex = coedge->Inquire_StartVertex();
  CurvedFace const* const face = coedge->Inquire_Face();
  if (!vertex || !face)
    return Error::Invalid_topology;

  bool L1 = false, S1 = false, N1 = false;
  int edgeEnds = 0;
  vertex->Inquire_OrientedEdges(nullptr, nullptr, &edgeEnds);
  if (edgeEnds == 1)
  {
    // A dangling edge end: the face lies all around it.
    Error const error =
      CurvedCoedge_Compute_OrientedSurfaceCurveOnLeftOfEnd(coedge, 0, curve, interval, curveAtEnd, &L1, &S1, &N1);
    *classification = N1 ? RQ::SetClassification_On : RQ::SetClassification_In;
    return error;
  }

  EntityList<Coedge> starting;
  vertex->Inquire_Coedges(&starting, nullptr);
  for (int i = starting.Size() - 1; i >= 0; i--)
  {
    Coedge const* const c = starting[i];
    if (c != coedge && (!c || c->Inquire_Face() != face))
      starting.RemoveUnordered(i);
  }

  for (int i = 0; i < starting.Size() && *classification == RQ::SetClassification_Out; i++)
  {
    *classification = RQ::SetClassification_Out;
    CurvedCoedge* const c = CurvedCoedge::Downcast(starting[i]);
    if (!c)
      continue;
    Error error = CurvedCoedge_Compute_OrientedSurfaceCurveOnLeftOfEnd(c, 0, curve, interval, curveAtEnd, &L1, &S1, &N1);
    if (error != Error::No_errors)
      return error;
    if (N1)
    {
      *classification = RQ::SetClassification_On;
      *outCoedge = c;
      continue;
    }
    CurvedCoedge* const p = c->Inquire_PrevInLoop();
    if (!p)
      return Error::Invalid_topology;
    bool L2 = false, S2 = false, N2 = false;
    error = CurvedCoedge_Compute_OrientedSurfaceCurveOnLeftOfEnd(p, 1, curve, interval, curveAtEnd, &L2, &S2, &N2);
    if (error != Error::No_errors)
      return error;
    if (N2)
    {
      *classification = RQ::SetClassification_On;
      *outCoedge = p;
      continue;
    }
    // Seen from the vertex, p runs backwards: the face lies to the right of p reversed.
    L2 = !L2;
    if (L2 == L1 && (S1 || S2))
      *classification = L1 ? RQ::SetClassification_In : RQ::SetClassification_Out;
    else
    {
      error = Classify_Corner(c, p, L1, S1, L2, S2, classification);
      if (error != Error::No_errors)
        return error;
    }
    if (*classification == RQ::SetClassification_In)
      *outCoedge = c;
  }
  return Error::No_errors;
}
