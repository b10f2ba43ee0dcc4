// The geometry of a mesh coedge: evaluation and tangent along the coedge (edge parameter
// 1 - t when the coedge runs against its edge), the frame at a parameter (tangent along
// the coedge, the face normal as z), the bending angles across its edge to its radial
// partner, the Jacobian frame at its start corner and its box (its edge's).
#include "MeshGeometryTools.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

MeshEdge const* EdgeOf(MeshCoedge const* coedge)
{
  return MeshEdge::Downcast(coedge->Inquire_Edge());
}

} // namespace

Vector3D MeshCoedge::Evaluate(double t) const
{
  MeshEdge const* const e = EdgeOf(this);
  if (e == nullptr)
    return Vector3D(0.0, 0.0, 0.0);
  return Inquire_Orientation() ? e->Evaluate(1.0 - t) : e->Evaluate(t);
}

Vector3D MeshCoedge::Evaluate_Tangent(double t) const
{
  MeshEdge const* const e = EdgeOf(this);
  if (e == nullptr)
    return Vector3D(0.0, 0.0, 0.0);
  return Inquire_Orientation() ? -e->Evaluate_Tangent(1.0 - t) : e->Evaluate_Tangent(t);
}

Error MeshCoedge::Compute_Frame(double t, Frame* frame) const
{
  MeshEdge const* const e = EdgeOf(this);
  Frame f;
  Vector3D tangent(0.0, 0.0, 0.0);
  if (e != nullptr)
  {
    f.Origin() = e->Evaluate(t);
    tangent = e->Evaluate_Tangent(t);
    if (Inquire_Orientation())
      tangent *= -1.0;
  }
  else
    f.Origin() = Vector3D(0.0, 0.0, 0.0);
  f.XAxis() = tangent;
  f.ZAxis() = FacePlaneOf(FaceOf(this)).normal;
  bool const ok = f.OrthonormalizeRightHanded();
  if (frame != nullptr)
    *frame = f;
  if (ok)
    return Error::No_errors;
  return tangent.Magnitude() <= Tolerance::SamePoint_ ? Error::Degenerate_edge : Error::Degenerate_face;
}

Error MeshCoedge::Compute_BendingAngles(Interval& angles) const
{
  MeshCoedge const* partner = MeshCoedge::Downcast(Inquire_NextAroundEdge());
  if (partner == nullptr)
    partner = this;
  Frame mine, theirs;
  Error code = Compute_Frame(0.5, &mine);
  if (code == Error::No_errors)
    code = partner->Compute_Frame(0.5, &theirs);
  if (code != Error::No_errors)
  {
    angles = Interval(180.0, 180.0);
    return code;
  }
  double const sigma = partner->Inquire_Orientation() == Inquire_Orientation() ? -1.0 : 1.0;
  double const a = mine.ZAxis().IncludedAngle(sigma * theirs.ZAxis());
  angles = Interval(a, a);
  return Error::No_errors;
}

Error MeshCoedge::Compute_StartJacobianFrame(Vector3D const* normal, GeneralFrame& frame) const
{
  Vertex const* const start = Inquire_StartVertex();
  if (!Linear(start))
  {
    frame = GeneralFrame(Vector3D(0.0, 0.0, 0.0));
    return Error::Invalid_topology;
  }
  MeshCoedge const* const prev = Prev(this);
  if (prev == nullptr || (normal == nullptr && !ReadableCorner(this)))
  {
    // No loop around the corner, or a corner whose surface vertex is missing or owned by
    // nothing: the corner cannot be read.
    frame = GeneralFrame(Vector3D(0.0, 0.0, 0.0));
    return Error::Invalid_entity;
  }
  Vector3D third;
  if (normal != nullptr)
    third = *normal;
  else if (Pole(this))
  {
    MeshFace const* const face = FaceOf(this);
    third = face != nullptr ? face->Compute_AvgVertexNormal() : Vector3D(0.0, 0.0, 0.0);
  }
  else
    third = SurfaceNormal(this);
  frame = GeneralFrame(Point(start), Evaluate_Tangent(0.0), -prev->Evaluate_Tangent(1.0), third);
  return Error::No_errors;
}

Error MeshCoedge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  MeshEdge const* const e = EdgeOf(this);
  if (e == nullptr)
  {
    box = IntervalVector3D::Invalid();
    return Error::No_extents;
  }
  return e->Inquire_ExtentBox(box);
}

} // namespace RQ
