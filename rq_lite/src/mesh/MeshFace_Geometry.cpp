// The geometry of a mesh face: the three kinds of face parameter (triangle-encoded
// (u, v + 2(i + 1)) decoded first), the Newell plane of the first loop (kept in the
// face's FacePlane; stale planes, normal x above 1, are recomputed by every reader), the
// area, the vertex centroid, the deviation from the plane, the average vertex normal, the
// Jacobian frames at corners and their quality range, coplanarity with another face, the
// triangle and quadrilateral tests, the degree and the box.
//
// Faces that are higher-order elements are measured through the face element of the
// compressed meshes; that element plugs in from rq/cmesh, and until it does such faces are
// measured as polygons of their vertices.
#include "MeshGeometryTools.h"

#include <cmath>

#include "rq/base/Triangle.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceQuad.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

MeshLoop const* FirstLoop(MeshFace const* face)
{
  return MeshLoop::Downcast(face->Inquire_FirstLoop());
}

// The loop with coedges that the face's first loop is, or null (missing or singular).
Coedge const* FirstLoopCoedge(MeshFace const* face)
{
  Loop const* const loop = face->Inquire_FirstLoop();
  if (loop == nullptr || loop->Inquire_Singular())
    return nullptr;
  return loop->Inquire_FirstCoedge();
}

// Newell's sums over one loop ring from `first`, adding the start points to `sum`.
void AddNewell(Coedge const* first, Vector3D& n, Vector3D& sum, int& count)
{
  Coedge const* c = first;
  do
  {
    Coedge const* const next = c->Inquire_NextInLoop();
    if (next == nullptr)
      break;
    Vector3D const a = StartPoint(c);
    Vector3D const b = StartPoint(next);
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    sum += a;
    count++;
    c = next;
  } while (c != first);
}

bool ThreeCoedges(Coedge const* c)
{
  Coedge const* const n1 = c->Inquire_NextInLoop();
  Coedge const* const n2 = n1 != nullptr ? n1->Inquire_NextInLoop() : nullptr;
  return n2 != nullptr && n2->Inquire_NextInLoop() == c && n1 != c;
}

// The range of quality values: the first value sets both ends.
void Extend(Interval& range, bool& any, double value)
{
  if (!any)
    range = Interval(value, value);
  else
  {
    range.Min() = std::min(range.Min(), value);
    range.Max() = std::max(range.Max(), value);
  }
  any = true;
}

} // namespace

Vector2D MeshFace::Compute_GlobalMeshFaceTriangleParameter(int triangle, Vector2D const& local) const
{
  return Vector2D(local.U(), local.V() + 2.0 * (triangle + 1));
}

bool MeshFace::Compute_LocalMeshFaceTriangleParameter(Vector2D const& global, int* triangle, Vector2D& local) const
{
  double const scaled = (global.V() + 0.5) * 0.5;
  // Truncated towards zero; far-out values saturate instead of overflowing.
  int const k = std::fabs(scaled) < 1e9 ? static_cast<int>(scaled) : (scaled > 0.0 ? 1000000000 : -1000000000);
  if (triangle != nullptr)
    *triangle = k - 1;
  if (k - 1 >= 0)
  {
    local = Vector2D(global.U(), global.V() - 2.0 * k);
    return true;
  }
  local = global;
  return false;
}

Error MeshFace::Compute_Plane() const
{
  UnparameterizedPlane plane(Vector3D(0.0, 0.0, 0.0), 0.0);
  Error result = Error::No_errors;
  Coedge const* const c = Inquire_AnyCoedge();
  if (c == nullptr)
    result = Error::Degenerate_face;
  else
  {
    Vector3D n(0.0, 0.0, 0.0), reference(0.0, 0.0, 0.0);
    if (ThreeCoedges(c))
    {
      Vector3D const p0 = StartPoint(c);
      n = (StartPoint(c->Inquire_NextInLoop()) - p0).CrossProduct(StartPoint(c->Inquire_PrevInLoop()) - p0);
      reference = p0;
    }
    else
    {
      int count = 0;
      AddNewell(c, n, reference, count);
      if (count > 0)
        reference /= count;
    }
    double const length = n.Magnitude();
    if (!(length > TinyLength()))
    {
      plane = UnparameterizedPlane(n, 0.0);
      result = Error::Degenerate_face;
    }
    else
    {
      n /= length;
      plane = UnparameterizedPlane(n, n.DotProduct(reference));
    }
  }
  if (plane_ == nullptr)
    return Error::Invalid_entity;
  plane_->Assign_Plane(plane);
  return result;
}

double MeshFace::Compute_Area() const
{
  MeshFaceTriangle triangle;
  if (Inquire_Triangular(&triangle))
    return Triangle::Compute_Area(StartPoint(triangle.coedges[0]), StartPoint(triangle.coedges[1]),
                                  StartPoint(triangle.coedges[2]));
  double area = 0.0;
  Loop const* const first = Inquire_FirstLoop();
  for (Loop const* loop = first; loop != nullptr;)
  {
    if (MeshLoop const* const mesh = MeshLoop::Downcast(loop))
      area += mesh->Compute_Area();
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  return area;
}

Vector3D MeshFace::Compute_Centroid() const
{
  Coedge const* const c = Inquire_AnyCoedge();
  if (c == nullptr)
    return Vector3D(0.0, 0.0, 0.0);
  Vector3D sum(0.0, 0.0, 0.0), n(0.0, 0.0, 0.0);
  int count = 0;
  AddNewell(c, n, sum, count);
  if (count > 0)
    sum /= static_cast<double>(count);
  return sum;
}

double MeshFace::Compute_DeviationFromFacePlane() const
{
  UnparameterizedPlane const plane = FacePlaneOf(this);
  double largest = 0.0;
  Loop const* const first = Inquire_FirstLoop();
  for (Loop const* loop = first; loop != nullptr;)
  {
    largest = std::max(largest, Loop_Compute_DistanceToPlane(MeshLoop::Downcast(loop), &plane));
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  return largest;
}

Vector3D MeshFace::Compute_AvgVertexNormal() const
{
  Vector3D sum(0.0, 0.0, 0.0);
  Loop const* const first = Inquire_FirstLoop();
  for (Loop const* loop = first; loop != nullptr;)
  {
    Coedge const* const start = loop->Inquire_Singular() ? nullptr : loop->Inquire_FirstCoedge();
    for (Coedge const* c = start; c != nullptr;)
    {
      SurfaceVertex const* const sv = StartSurfaceVertex(c);
      if (sv != nullptr && !sv->Inquire_Pole())
        sum += sv->Inquire_Normal();
      c = c->Inquire_NextInLoop();
      if (c == start)
        break;
    }
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  return Normalised(sum);
}

Error MeshFace::Compute_VertexJacobianFrame(MeshVertex const* vertex, Vector3D const* normal,
                                            GeneralFrame& frame) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const c = MeshCoedge::Downcast(coedges[i]);
    if (c != nullptr && vertex != nullptr && c->Inquire_StartVertex() == vertex)
      return c->Compute_StartJacobianFrame(normal, frame);
  }
  frame = GeneralFrame(Vector3D(0.0, 0.0, 0.0));
  return Error::Invalid_entity;
}

Interval MeshFace::Evaluate_VertexJacobianRange(MeshJacobianQuality quality, bool asPolygon,
                                               Vector3D const* normal) const
{
  Interval range = Interval::Invalid();
  if (quality == nullptr)
    return range;
  MeshFaceTriangle triangle;
  if (Inquire_Triangular(&triangle))
    return triangle.Evaluate_VertexJacobianRange(quality, normal);
  // A face element not asked as a polygon: the range at its basis nodes, from the face
  // element of the compressed meshes.
  if (!asPolygon)
  {
    bool element = false;
    Interval nodes = Interval::Invalid();
    if (MeshCompressedServices::Call_MeshFace_Evaluate_VertexJacobianRange(this, quality, normal, &nodes, &element) ==
            Error::No_errors &&
        element)
      return nodes;
  }
  bool any = false;
  Loop const* const first = Inquire_FirstLoop();
  for (Loop const* loop = first; loop != nullptr;)
  {
    Coedge const* const start = loop->Inquire_Singular() ? nullptr : loop->Inquire_FirstCoedge();
    for (Coedge const* c = start; c != nullptr;)
    {
      MeshCoedge const* const mesh = MeshCoedge::Downcast(c);
      if (mesh != nullptr && !(asPolygon && !Linear(c->Inquire_StartVertex())))
      {
        GeneralFrame frame;
        mesh->Compute_StartJacobianFrame(normal, frame);
        Extend(range, any, quality(frame));
      }
      c = c->Inquire_NextInLoop();
      if (c == start)
        break;
    }
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  return range;
}

bool MeshFace::Inquire_Coplanar(MeshFace const* other) const
{
  // Outside the domain: no other face, or a first loop that is missing or singular.
  if (other == nullptr || FirstLoopCoedge(this) == nullptr || FirstLoopCoedge(other) == nullptr)
    return false;
  UnparameterizedPlane const a = FacePlaneOf(this);
  UnparameterizedPlane const b = FacePlaneOf(other);
  if (!(a.normal.CrossProduct(b.normal).Magnitude() <= 0.01 && a.normal.DotProduct(b.normal) > 0.0))
    return false;
  Vector3D n(0.0, 0.0, 0.0), sum(0.0, 0.0, 0.0);
  int count = 0;
  AddNewell(FirstLoopCoedge(this), n, sum, count);
  AddNewell(FirstLoopCoedge(other), n, sum, count);
  double const length = n.Magnitude();
  if (count == 0 || !(length > TinyLength()))
    return false;
  n /= length;
  sum /= static_cast<double>(count);
  UnparameterizedPlane const proposed(n, n.DotProduct(sum));
  CharString text = CharString::Sprintf("MeshFace::Inquire_Coplanar:  Orig1 =\n\t%s\n", a.ToCharString().ConstData());
  text += CharString::Sprintf("                             Orig2 =\n\t%s\n", b.ToCharString().ConstData());
  text += CharString::Sprintf("                             Proposed =\n\t%s\n", proposed.ToCharString().ConstData());
  text += CharString::Sprintf("                             Angle12 = \t%g\n", a.normal.IncludedAngle(b.normal));
  text += CharString::Sprintf("                             Angle1p = \t%g\n", a.normal.IncludedAngle(n));
  text += CharString::Sprintf("                             Angle2p = \t%g\n", b.normal.IncludedAngle(n));
  ErrorLogger::LogDebug(text);
  if (Loop_Compute_DistanceToPlane(FirstLoop(this), &proposed) > Tolerance::SamePoint_ ||
      Loop_Compute_DistanceToPlane(FirstLoop(other), &proposed) > Tolerance::SamePoint_)
    return false;
  ErrorLogger::LogDebug("                             PASSED\n");
  return true;
}

bool MeshFace::Inquire_Triangular(MeshFaceTriangle* triangle) const
{
  Loop const* const loop = Inquire_FirstLoop();
  if (loop == nullptr || (loop->Inquire_NextInFace() != nullptr && loop->Inquire_NextInFace() != loop) ||
      loop->Inquire_Singular())
    return false;
  MeshCoedge const* const c0 = MeshCoedge::Downcast(loop->Inquire_FirstCoedge());
  if (c0 == nullptr)
    return false;
  MeshCoedge const* const c1 = Next(c0);
  MeshCoedge const* const c2 = c1 != nullptr ? Next(c1) : nullptr;
  if (triangle != nullptr)
  {
    triangle->coedges[0] = c0;
    triangle->coedges[1] = c1;
    triangle->coedges[2] = c2;
  }
  return c1 != nullptr && c1 != c0 && c2 != nullptr && Next(c2) == c0;
}

bool MeshFace::Inquire_Quadrilateral(MeshCoedge const* start, MeshFaceQuad* quad) const
{
  if (start == nullptr)
  {
    Loop const* const loop = Inquire_FirstLoop();
    if (loop == nullptr || (loop->Inquire_NextInFace() != nullptr && loop->Inquire_NextInFace() != loop) ||
        loop->Inquire_Singular())
      return false;
    start = MeshCoedge::Downcast(loop->Inquire_FirstCoedge());
    if (start == nullptr)
      return false;
  }
  MeshCoedge const* c[5] = {start, nullptr, nullptr, nullptr, nullptr};
  for (int i = 1; i < 5 && c[i - 1] != nullptr; i++)
    c[i] = Next(c[i - 1]);
  if (quad != nullptr)
    for (int i = 0; i < 4; i++)
      quad->coedges[i] = c[i];
  return c[1] != nullptr && c[1] != start && c[2] != nullptr && c[2] != start && c[4] == start;
}

int MeshFace::Inquire_Degree() const
{
  Coedge const* const c = FirstLoopCoedge(this);
  MeshEdge const* const edge = c != nullptr ? MeshEdge::Downcast(c->Inquire_Edge()) : nullptr;
  return edge != nullptr ? edge->Inquire_Degree() : 0;
}

Error MeshFace::Inquire_ExtentBox(IntervalVector3D& box) const
{
  MeshFaceTriangle triangle;
  if (Inquire_Triangular(&triangle))
  {
    Triangle::Compute_ExtentBox(StartPoint(triangle.coedges[0]), StartPoint(triangle.coedges[1]),
                                StartPoint(triangle.coedges[2]), box);
    return Error::No_errors;
  }
  box = IntervalVector3D::Invalid();
  bool any = false;
  Loop const* const first = Inquire_FirstLoop();
  for (Loop const* loop = first; loop != nullptr;)
  {
    IntervalVector3D loopBox;
    if (loop->Inquire_ExtentBox(loopBox) == Error::No_errors)
    {
      if (any)
        box.Unite(loopBox);
      else
        box = loopBox;
      any = true;
    }
    loop = loop->Inquire_NextInFace();
    if (loop == first)
      break;
  }
  return any ? Error::No_errors : Error::No_extents;
}

} // namespace RQ
