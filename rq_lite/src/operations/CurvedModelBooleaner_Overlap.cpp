// CurvedModelBooleanerOverlap: finds two faces of two curved models that overlap on one
// surface, by sampling the first face's surface and looking for the point on the second.
#include "CurvedModelBooleanerOverlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Interval.h"
#include "rq/base/Array.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Face.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Error;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// Samples a side across the first face's surface box.
constexpr int GridSide = 9;
// Normals closer than this (sine of the angle) count as parallel.
constexpr double ParallelSine = 1e-6;

bool Inside(CurvedFace const* face, Vector2D const& uv)
{
  RQ::SetClassification where = RQ::SetClassification_Out;
  return face->Classify_SurfaceParameter(uv, nullptr, &where, nullptr) == Error::No_errors &&
         where == RQ::SetClassification_In;
}

// Whether the point of `face` at `uv`, inside it, lies inside `other` too, on its surface
// and with a parallel normal.
bool Sample_OnBoth(CurvedFace const* face, Surface const* surface, CurvedFace const* other, Surface const* otherSurface,
                   Vector2D const& uv, double tolerance)
{
  if (!Inside(face, uv))
    return false;
  Vector3D point, du, dv, normal;
  if (surface->Evaluate_Normal(uv, point, du, dv, normal) != Error::No_errors)
    return false;
  RQ::IsectProjPoint foot;
  if (otherSurface->Compute_CoordMinimumDistance(point, nullptr, nullptr, &foot) != Error::No_errors ||
      !foot.Valid() || foot.end1.P.Distance(point) > tolerance)
    return false;
  Vector2D const otherUV(foot.end1.s[0], foot.end1.s[1]);
  Vector3D otherPoint, otherDu, otherDv, otherNormal;
  if (otherSurface->Evaluate_Normal(otherUV, otherPoint, otherDu, otherDv, otherNormal) != Error::No_errors)
    return false;
  return normal.CrossProduct(otherNormal).Magnitude() <= ParallelSine && Inside(other, otherUV);
}

// The parameters of the points of a grid over the mid-section of `common` across its
// thinnest side, each moved to its foot on the surface: samples of the part of the
// surface that lies where both faces' boxes meet, however small a part of either face that
// is. A point without a foot is skipped.
std::vector<Vector2D> Common_BoxSamples(Surface const* surface, IntervalVector3D const& common)
{
  int thin = 0;
  for (int axis = 1; axis < 3; axis++)
    if (common[axis].Width() < common[thin].Width())
      thin = axis;
  int const a = (thin + 1) % 3, b = (thin + 2) % 3;
  std::vector<Vector2D> samples;
  for (int i = 0; i < GridSide; i++)
    for (int j = 0; j < GridSide; j++)
    {
      double at[3];
      at[thin] = common[thin].Midpoint();
      at[a] = common[a].Min() + (i + 0.5) / GridSide * common[a].Width();
      at[b] = common[b].Min() + (j + 0.5) / GridSide * common[b].Width();
      RQ::IsectProjPoint foot;
      if (surface->Compute_CoordMinimumDistance(Vector3D(at[0], at[1], at[2]), nullptr, nullptr, &foot) ==
              Error::No_errors &&
          foot.Valid())
        samples.emplace_back(foot.end1.s[0], foot.end1.s[1]);
    }
  return samples;
}

// Whether the faces overlap around a sample that lies on both: of the points a small step
// away in u (either way) one lies on both too, and so does one of those a step away in v.
// Surfaces that only touch at a point or along a line fail this in at least one direction.
bool Sample_OnBothAround(CurvedFace const* face, Surface const* surface, CurvedFace const* other,
                         Surface const* otherSurface, Vector2D const& uv, IntervalVector2D const& limits,
                         double tolerance)
{
  double const du = limits.U().Width() / (16.0 * GridSide), dv = limits.V().Width() / (16.0 * GridSide);
  auto onBoth = [&](double su, double sv) {
    return Sample_OnBoth(face, surface, other, otherSurface, Vector2D(uv[0] + su, uv[1] + sv), tolerance);
  };
  return (onBoth(du, 0.0) || onBoth(-du, 0.0)) && (onBoth(0.0, dv) || onBoth(0.0, -dv));
}

// Sampled over the first face's surface box, then over the part of its surface inside
// both faces' boxes (where a narrow overlap falls between the first grid's points).
bool Faces_Overlap(CurvedFace const* face, CurvedFace const* other, double tolerance)
{
  IntervalVector3D box, otherBox;
  if (face->Inquire_ExtentBox(box) != Error::No_errors || other->Inquire_ExtentBox(otherBox) != Error::No_errors)
    return false;
  box.Grow(tolerance);
  if (!box.Overlap(otherBox))
    return false;
  Surface const* const surface = face->Inquire_Surface(nullptr);
  Surface const* const otherSurface = other->Inquire_Surface(nullptr);
  IntervalVector2D limits;
  if (!surface || !otherSurface || face->Compute_SurfaceLimits(limits) != Error::No_errors)
    return false;
  std::vector<Vector2D> samples;
  for (int i = 0; i < GridSide; i++)
    for (int j = 0; j < GridSide; j++)
    {
      double const s = (i + 0.5) / GridSide, t = (j + 0.5) / GridSide;
      samples.emplace_back(limits.U().Min() + s * limits.U().Width(), limits.V().Min() + t * limits.V().Width());
    }
  IntervalVector3D common = box;
  common.Intersect(otherBox);
  for (Vector2D const& uv : Common_BoxSamples(surface, common))
    samples.push_back(uv);
  for (Vector2D const& uv : samples)
    if (Sample_OnBoth(face, surface, other, otherSurface, uv, tolerance) &&
        Sample_OnBothAround(face, surface, other, otherSurface, uv, limits, tolerance))
      return true;
  return false;
}

void Curved_Faces(CurvedModel const* model, RQ::EntityList<CurvedFace>* faces)
{
  RQ::EntityList<RQ::Face> all;
  model->Inquire_Faces(&all, nullptr);
  for (int i = 0; i < all.Size(); i++)
    if (CurvedFace* const face = CurvedFace::Downcast(all[i]))
      faces->Append(face);
}

// The surface of the face of the edge's first coedge; null when there is none.
Surface const* Edge_FaceSurface(CurvedEdge const* edge)
{
  RQ::EntityList<RQ::Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  CurvedCoedge const* const coedge = coedges.Size() > 0 ? CurvedCoedge::Downcast(coedges[0]) : nullptr;
  CurvedFace const* const face = coedge ? coedge->Inquire_Face() : nullptr;
  return face ? face->Inquire_Surface(nullptr) : nullptr;
}

// The foot of the point on the surface with its unit normal; false when there is none.
bool Foot(Surface const* surface, Vector3D const& point, Vector3D* foot, Vector3D* normal)
{
  RQ::IsectProjPoint nearest;
  if (surface->Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest) != Error::No_errors ||
      !nearest.Valid())
    return false;
  Vector3D du, dv;
  return surface->Evaluate_Normal(Vector2D(nearest.end1.s[0], nearest.end1.s[1]), *foot, du, dv, *normal) ==
         Error::No_errors;
}

// Whether the surface of the edge's face and the other surface touch along the edge
// without crossing. From the middle of the edge, points of the first surface are taken on
// both sides of the edge, across it in the surface's tangent plane and moved back onto
// the surface, at distances doubling from ten tolerances up to the farther end of the
// edge from its middle; the first distance at which both points lie farther than the tolerance from the
// other surface decides: on opposite sides the surfaces cross there, on one side they
// only touch. Undecided (and any failed query) counts as crossing.
bool Edge_TouchesWithoutCrossing(CurvedEdge const* edge, Surface const* other, double tolerance)
{
  Surface const* const surface = Edge_FaceSurface(edge);
  RQ::Curve const* const curve = edge->Inquire_Curve(nullptr);
  RQ::Interval limits;
  if (!surface || !other || !curve || edge->Inquire_CurveLimits(limits) != Error::No_errors)
    return false;
  Vector3D middle, tangent, end0, end1;
  if (curve->Evaluate_Derivative(limits.Midpoint(), middle, tangent) != Error::No_errors ||
      curve->Evaluate(limits.Min(), end0) != Error::No_errors || curve->Evaluate(limits.Max(), end1) != Error::No_errors)
    return false;
  Vector3D onSurface, normal;
  if (!Foot(surface, middle, &onSurface, &normal))
    return false;
  Vector3D across = normal.CrossProduct(tangent);
  double const length = across.Magnitude();
  double const reach = std::max(middle.Distance(end0), middle.Distance(end1));
  if (!(length > 0.0) || !(reach > 10.0 * tolerance))
    return false;
  across *= 1.0 / length;
  for (double step = 10.0 * tolerance; step <= reach; step *= 2.0)
  {
    double side[2] = {0.0, 0.0};
    for (int k = 0; k < 2; k++)
    {
      Vector3D point = Vector3D::Combine(onSurface, 1.0, across, k == 0 ? step : -step);
      Vector3D foot, footNormal, otherFoot, otherNormal;
      if (!Foot(surface, point, &foot, &footNormal) || !Foot(other, foot, &otherFoot, &otherNormal))
        return false;
      side[k] = Vector3D::Combine(foot, 1.0, otherFoot, -1.0).DotProduct(otherNormal);
    }
    if (std::fabs(side[0]) > tolerance && std::fabs(side[1]) > tolerance)
      return (side[0] > 0.0) == (side[1] > 0.0);
  }
  return false;
}

} // namespace

CurvedEdge const* CurvedModelBooleanerOverlap::Mapper_Find_TouchingEdge(RQ::EntityMapper const* mapper,
                                                                        double tolerance)
{
  RQ::EntityList<RQ::Entity> sources;
  if (mapper)
    mapper->Inquire_Entities(true, &sources);
  for (int i = 0; i < sources.Size(); i++)
  {
    RQ::Entity const* const partner = RQ::UIDMapper::UID_Entity(mapper->Map_UID(RQ::UIDMapper::Entity_UID(sources[i])));
    // An edge against its partner's face: the partner edge's, or the face that stands for
    // a slit the imprint made inside it.
    CurvedEdge const* edge = CurvedEdge::Downcast(sources[i]);
    RQ::Entity const* other = partner;
    if (!edge)
    {
      edge = CurvedEdge::Downcast(partner);
      other = sources[i];
    }
    if (!edge || !other)
      continue;
    CurvedEdge const* const otherEdge = CurvedEdge::Downcast(other);
    CurvedFace const* const otherFace = CurvedFace::Downcast(other);
    Surface const* const surface =
      otherEdge ? Edge_FaceSurface(otherEdge) : otherFace ? otherFace->Inquire_Surface(nullptr) : nullptr;
    if (surface && Edge_TouchesWithoutCrossing(edge, surface, tolerance))
      return edge;
  }
  return nullptr;
}

bool CurvedModelBooleanerOverlap::Models_Find_OverlappingFaces(CurvedModel const* model, CurvedModel const* tool,
                                                               double tolerance, CurvedFace const** face,
                                                               CurvedFace const** toolFace)
{
  *face = nullptr;
  *toolFace = nullptr;
  if (!model || !tool)
    return false;
  RQ::EntityList<CurvedFace> faces, toolFaces;
  Curved_Faces(model, &faces);
  Curved_Faces(tool, &toolFaces);
  for (int i = 0; i < faces.Size(); i++)
    for (int k = 0; k < toolFaces.Size(); k++)
      if (Faces_Overlap(faces[i], toolFaces[k], tolerance))
      {
        *face = faces[i];
        *toolFace = toolFaces[k];
        return true;
      }
  return false;
}

namespace
{

// Samples across the face's surface box, kept where they lie inside the face.
constexpr int CrossingGridSide = 7;

} // namespace

// The points of the face's sample grid (see CurvedModelBooleanerOverlap.h), with their
// unit normals when `normals` is given.
RQ::Array<Vector3D> CurvedModelBooleanerOverlap::Face_Samples(CurvedFace const* face, RQ::Array<Vector3D>* normals)
{
  RQ::Array<Vector3D> points;
  if (normals)
    normals->Clear();
  Surface const* const surface = face->Inquire_Surface(nullptr);
  IntervalVector2D limits;
  if (!surface || face->Compute_SurfaceLimits(limits) != Error::No_errors)
    return points;
  for (int i = 0; i < CrossingGridSide; i++)
    for (int j = 0; j < CrossingGridSide; j++)
    {
      Vector2D const uv(limits.U().Min() + (i + 0.5) / CrossingGridSide * limits.U().Width(),
                        limits.V().Min() + (j + 0.5) / CrossingGridSide * limits.V().Width());
      if (!Inside(face, uv))
        continue;
      Vector3D point, su, sv;
      if (!normals)
      {
        if (surface->Evaluate(uv, point) == Error::No_errors)
          points.Append(point);
        continue;
      }
      if (surface->Evaluate_Partials(uv, point, su, sv) != Error::No_errors)
        continue;
      Vector3D normal = su.CrossProduct(sv);
      double const length = normal.Magnitude();
      if (!(length > 0.0))
        continue;
      normal *= 1.0 / length;
      points.Append(point);
      normals->Append(normal);
    }
  return points;
}

bool CurvedModelBooleanerOverlap::Face_Planar(CurvedFace const* face)
{
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  IntervalVector2D limits;
  if (!surface || face->Compute_SurfaceLimits(limits) != Error::No_errors)
    return false;
  constexpr int Side = 5;
  Vector3D first(0.0, 0.0, 0.0);
  for (int i = 0; i < Side; i++)
    for (int j = 0; j < Side; j++)
    {
      Vector2D const uv(limits.U().Min() + i / (Side - 1.0) * limits.U().Width(),
                        limits.V().Min() + j / (Side - 1.0) * limits.V().Width());
      Vector3D point, du, dv, normal;
      if (surface->Evaluate_Normal(uv, point, du, dv, normal) != Error::No_errors)
        return false;
      if (i == 0 && j == 0)
        first = normal;
      else if (first.CrossProduct(normal).Magnitude() > ParallelSine)
        return false;
    }
  return true;
}
