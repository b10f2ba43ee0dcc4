// The geometry of a mesh edge: evaluation and tangent at an edge parameter t in [0, 1],
// length, centroid, box, degree, colinearity with another edge, the interpolation of its
// coedges' surface parameters and normals across a sheet-interior edge, and the bending
// angle at a vertex shared with another edge.
//
// A linear edge (both vertices element corners) is the straight segment P0 -> P1 and is
// evaluated without building anything. A piece of a higher-order chain is evaluated
// through the chain's edge element of the compressed meshes (reached through
// MeshCompressedServices): every piece of one chain answers for the whole chain. A piece
// whose chain is no valid element, or one asked while that table is not installed (after
// its missing report), answers with the "Unsupported MeshEdge!" error and zero.
#include "MeshGeometryTools.h"

#include "rq/base/Tolerance.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

bool LinearEdge(MeshEdge const* edge)
{
  return Linear(edge->Inquire_StartVertex()) && Linear(edge->Inquire_EndVertex());
}

void LogUnsupported(char const* operation)
{
  ErrorLogger::LogError(CharString::Sprintf("MeshEdge::%s:  Unsupported MeshEdge!\n", operation));
}

// A direction leaving the edge's vertex at `atEnd`, unit; false when degenerate.
bool LeavingDirection(MeshEdge const* edge, unsigned char atEnd, Vector3D& d)
{
  d = edge->Evaluate_Tangent(atEnd ? 1.0 : 0.0);
  double const length = d.Magnitude();
  if (!(length > TinyLength()))
    return false;
  d /= length;
  if (atEnd)
    d *= -1.0;
  return true;
}

// The start and end points of an edge as numbered points 0 and 1.
void EndPoints(MeshEdge const* edge, Vector3D* p)
{
  p[0] = Point(edge->Inquire_StartVertex());
  p[1] = Point(edge->Inquire_EndVertex());
}

} // namespace

Vector3D MeshEdge::Evaluate(double t) const
{
  if (LinearEdge(this))
    return Vector3D::Combine(Point(Inquire_StartVertex()), 1.0 - t, Point(Inquire_EndVertex()), t);
  Vector3D point(0.0, 0.0, 0.0);
  bool element = false;
  MeshCompressedServices::Call_MeshEdge_Evaluate(this, t, &point, &element);
  if (element)
    return point;
  LogUnsupported("Evaluate");
  return Vector3D(0.0, 0.0, 0.0);
}

Vector3D MeshEdge::Evaluate_Tangent(double t) const
{
  if (LinearEdge(this))
    return Point(Inquire_EndVertex()) - Point(Inquire_StartVertex());
  Vector3D tangent(0.0, 0.0, 0.0);
  bool element = false;
  MeshCompressedServices::Call_MeshEdge_Evaluate_Tangent(this, t, &tangent, &element);
  if (element)
    return tangent;
  LogUnsupported("Evaluate_Tangent");
  return Vector3D(0.0, 0.0, 0.0);
}

double MeshEdge::Compute_Length() const
{
  if (LinearEdge(this))
    return Point(Inquire_StartVertex()).Distance(Point(Inquire_EndVertex()));
  double length = 0.0;
  bool element = false;
  MeshCompressedServices::Call_MeshEdge_Compute_Length(this, &length, &element);
  if (element)
    return length;
  LogUnsupported("Compute_Length");
  return 0.0;
}

Vector3D MeshEdge::Compute_Centroid() const
{
  if (LinearEdge(this))
    return Vector3D::Combine(Point(Inquire_StartVertex()), 0.5, Point(Inquire_EndVertex()), 0.5);
  Vector3D centroid(0.0, 0.0, 0.0);
  bool element = false;
  MeshCompressedServices::Call_MeshEdge_Compute_Centroid(this, &centroid, &element);
  if (element)
    return centroid;
  LogUnsupported("Compute_Centroid");
  return Vector3D(0.0, 0.0, 0.0);
}

Error MeshEdge::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D(Point(Inquire_StartVertex()));
  box.Unite(Point(Inquire_EndVertex()));
  return Error::No_errors;
}

int MeshEdge::Inquire_Degree() const
{
  if (LinearEdge(this))
    return 1;
  int degree = 0;
  bool element = false;
  MeshCompressedServices::Call_MeshEdge_Inquire_Degree(this, &degree, &element);
  if (element && degree > 0)
    return degree;
  LogUnsupported("Inquire_Degree");
  return 0;
}

bool MeshEdge::Inquire_Colinear(MeshEdge const* other) const
{
  if (other == nullptr)
    return false;
  Vector3D p[4];
  EndPoints(this, p);
  EndPoints(other, p + 2);
  Vertex const* const a0 = Inquire_StartVertex();
  Vertex const* const a1 = Inquire_EndVertex();
  Vertex const* const b0 = other->Inquire_StartVertex();
  Vertex const* const b1 = other->Inquire_EndVertex();
  int first = -1, second = -1;
  if (a1 == b0)
    first = 0, second = 3;
  else if (a1 == b1)
    first = 0, second = 2;
  else if (a0 == b1)
    first = 1, second = 2;
  else if (a0 == b0)
    first = 1, second = 3;
  else
  {
    double largest = 0.0;
    for (int i = 0; i < 4; i++)
      for (int j = i + 1; j < 4; j++)
        if (p[i].SquaredDistance(p[j]) > largest)
        {
          largest = p[i].SquaredDistance(p[j]);
          first = i;
          second = j;
        }
    // Four coincident points: no segment to measure against; they lie on any line.
    if (first < 0)
      return true;
  }
  for (int i = 0; i < 4; i++)
  {
    if (i == first || i == second)
      continue;
    Vector3D foot;
    if (Vector3D::BoundedProjectPoint(p[first], p[second], p[i], foot, nullptr) > Tolerance::SamePoint_)
      return false;
  }
  return true;
}

Vector2D MeshEdge::Interpolate_SurfaceParameters_Interior(double t) const
{
  Coedge const* const c = Inquire_FirstCoedge();
  if (Inquire_String() != nullptr || c == nullptr || Next(c) == nullptr)
  {
    // A string edge, and also a wire edge (no coedge to interpolate along).
    ErrorLogger::LogError(
        "MeshEdge::Interpolate_SurfaceParameters_Interior:  MeshEdge must be in Sheet interior!\n");
    return Vector2D(-Tolerance::Infinity, -Tolerance::Infinity);
  }
  double const s = c->Inquire_Orientation() ? 1.0 - t : t;
  return (1.0 - s) * SurfaceParameter(c) + s * SurfaceParameter(Next(c));
}

Vector3D MeshEdge::Interpolate_Normals_Interior(double t) const
{
  Coedge const* const c = Inquire_FirstCoedge();
  if (Inquire_String() != nullptr || c == nullptr || Next(c) == nullptr)
  {
    ErrorLogger::LogError("MeshEdge::Interpolate_Normals_Interior:  MeshEdge must be in Sheet interior!\n");
    return Vector3D(0.0, 0.0, 0.0);
  }
  double const s = c->Inquire_Orientation() ? 1.0 - t : t;
  return Normalised(Vector3D::Combine(SurfaceNormal(c), 1.0 - s, SurfaceNormal(Next(c)), s));
}

Error MeshEdge::Compute_VertexBendingAngle(unsigned char atEnd, Edge const* other, unsigned char otherAtEnd,
                                           double* angle) const
{
  double scratch = 0.0;
  double& result = angle != nullptr ? *angle : scratch;
  result = 180.0;
  Vertex const* const vertex = atEnd ? Inquire_EndVertex() : Inquire_StartVertex();
  if (!Linear(vertex))
  {
    ErrorLogger::LogInfo(CharString::Sprintf(
        "MeshEdge::Compute_VertexBendingAngle:  Trivially computing the angle on the interior of a non-linear %s!\n",
        Inquire_Description()));
    result = 0.0;
    return Error::No_errors;
  }
  MeshEdge const* const otherMesh = MeshEdge::Downcast(other);
  Vector3D d1, d2;
  if (!LeavingDirection(this, atEnd, d1) || otherMesh == nullptr || !LeavingDirection(otherMesh, otherAtEnd, d2))
    return Error::Degenerate_edge;
  result = 180.0 - d1.IncludedAngle(d2);
  return Error::No_errors;
}

} // namespace RQ
