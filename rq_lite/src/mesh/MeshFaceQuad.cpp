// The geometry of the quadrilateral record of a mesh face: the average corner normal,
// the Jacobian frames at its corners and their quality range, its split into two
// triangles along the diagonal that Quadrilateral::Split chooses, and the text form.
#include "MeshGeometryTools.h"

#include "rq/base/Quadrilateral.h"
#include "rq/mesh/MeshFaceQuad.h"
#include "rq/mesh/MeshFaceTriangle.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

// A missing coedge counts as the origin, so the methods below can work on four corners without
// null checks of their own.
Vector3D Corner(MeshFaceQuad const& quad, int k)
{
  return quad.coedges[k] != nullptr ? StartPoint(quad.coedges[k]) : Vector3D(0.0, 0.0, 0.0);
}

void Assign(MeshFaceTriangle& triangle, MeshCoedge const* a, MeshCoedge const* b, MeshCoedge const* c)
{
  triangle.coedges[0] = a;
  triangle.coedges[1] = b;
  triangle.coedges[2] = c;
}

} // namespace

// Empty places, coedges without a surface vertex and poles add nothing. The sum is not divided by
// a count, because normalising keeps only its direction.
Vector3D MeshFaceQuad::Compute_AvgVertexNormal() const
{
  Vector3D sum(0.0, 0.0, 0.0);
  for (MeshCoedge const* c : coedges)
    if (c != nullptr && StartSurfaceVertex(c) != nullptr && !Pole(c))
      sum += SurfaceNormal(c);
  return Normalised(sum);
}

Interval MeshFaceQuad::Evaluate_VertexJacobianRange(MeshJacobianQuality quality, Vector3D const* normal) const
{
  Interval range = Interval::Invalid();
  if (quality == nullptr)
    return range;
  for (int k = 0; k < 4; k++)
  {
    Vector3D const ck = Corner(*this, k);
    Vector3D third;
    // A normal from the caller overrides the corner normals. At a pole the average over the other
    // corners stands in for the corner's own normal.
    if (normal != nullptr)
      third = *normal;
    else if (coedges[k] != nullptr && Pole(coedges[k]))
      third = Compute_AvgVertexNormal();
    else
      third = coedges[k] != nullptr ? SurfaceNormal(coedges[k]) : Vector3D(0.0, 0.0, 0.0);
    // Both axes leave corner k, first to the next corner, then to the previous one: for k = 0 they
    // run to corners 1 and 3.
    double const value =
        quality(GeneralFrame(ck, Corner(*this, (k + 1) % 4) - ck, Corner(*this, (k + 3) % 4) - ck, third));
    range = k == 0 ? Interval(value, value) : Interval(std::min(range.Min(), value), std::max(range.Max(), value));
  }
  return range;
}

void MeshFaceQuad::Inquire_Triangles(Vector3D const* normal, MeshFaceTriangle& first, MeshFaceTriangle& second) const
{
  Vector3D const c0 = Corner(*this, 0), c1 = Corner(*this, 1), c2 = Corner(*this, 2), c3 = Corner(*this, 3);
  Vector3D n;
  if (normal != nullptr)
    n = *normal;
  else
    Quadrilateral::Compute_Normal(c0, c1, c2, c3, n);
  // True cuts between corners 1 and 3, false between 0 and 2. Either way the first triangle's
  // coedges[0] and coedges[2] sit at the ends of the diagonal; MeshFaceTriangulator::Triangulate
  // passes just these two to Euler_Make_EdgeAndFace, so their places must be kept.
  if (Quadrilateral::Split(c0, c1, c2, c3, n))
  {
    Assign(first, coedges[3], coedges[0], coedges[1]);
    Assign(second, coedges[1], coedges[2], coedges[3]);
  }
  else
  {
    Assign(first, coedges[0], coedges[1], coedges[2]);
    Assign(second, coedges[2], coedges[3], coedges[0]);
  }
}

CharString MeshFaceQuad::ToCharString() const
{
  return CharString::Sprintf("MeshFaceQuad:  (%p, %p, %p, %p)\n", static_cast<void const*>(coedges[0]),
                             static_cast<void const*>(coedges[1]), static_cast<void const*>(coedges[2]),
                             static_cast<void const*>(coedges[3]));
}

} // namespace RQ
