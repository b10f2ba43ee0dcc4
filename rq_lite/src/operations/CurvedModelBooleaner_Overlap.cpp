// CurvedModelBooleanerOverlap: finds two faces of two curved models that overlap on one
// surface, by sampling the first face's surface and looking for the point on the second.
#include "CurvedModelBooleanerOverlap.h"

#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/topology/Face.h"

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
    if (Sample_OnBoth(face, surface, other, otherSurface, uv, tolerance))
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

} // namespace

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
