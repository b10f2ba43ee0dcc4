// The geometry of a mesh loop: its signed area about the face normal (a fan from the first
// corner), its orientation flags, its box, and the largest distance of its vertices from
// a plane.
#include "MeshGeometryTools.h"

#include <cmath>

#include "rq/base/Triangle.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/topology/ComplexTopologyInquirer.h"

namespace RQ
{

using namespace MeshGeometry;

// Each triangle joins the first corner to one later edge and counts with its sign about the face
// normal, so the parts a non-convex ring covers in excess cancel out. A 2 by 1 rectangle gives 1 +
// 1 = 2 when it runs counter-clockwise about the normal, and -2 when reversed.
double MeshLoop::Compute_Area() const
{
  MeshFace const* const face = MeshFace::Downcast(Inquire_Face());
  Vector3D normal = FacePlaneOf(face).normal;
  if (Inquire_Singular())
    return 0.0;
  Coedge const* const first = Inquire_FirstCoedge();
  if (first == nullptr)
    return 0.0;
  Vector3D const q = StartPoint(first);
  double area = 0.0;
  // The ring is walked at most once round, whatever its links do.
  for (Coedge const* c = first->Inquire_NextInLoop(); c != nullptr && c != first; c = c->Inquire_NextInLoop())
  {
    Coedge const* const n = c->Inquire_NextInLoop();
    // The edge back to the first corner spans no triangle. Four corners thus give two triangles,
    // and a ring of fewer than three gives 0.
    if (n == nullptr || n == first)
      break;
    area += Triangle::Compute_Area(q, StartPoint(c), StartPoint(n), &normal);
  }
  return area;
}

Error MeshLoop::Compute_Orientation(bool* positive, bool* zeroArea, bool* noArea) const
{
  // Callers may pass null for flags they do not need; those results land here.
  bool scratch[3] = {false, false, false};
  bool& isPositive = positive != nullptr ? *positive : scratch[0];
  bool& isZero = zeroArea != nullptr ? *zeroArea : scratch[1];
  bool& isNone = noArea != nullptr ? *noArea : scratch[2];
  isPositive = isZero = isNone = false;
  EntityList<Coedge> enclosing;
  Error const code = ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(this, &enclosing);
  if (code != Error::No_errors)
    return code;
  if (enclosing.Size() == 0)
  {
    // A loop whose coedges enclose nothing sets both flags, so noArea implies zeroArea.
    isZero = isNone = true;
    return Error::No_errors;
  }
  double const area = Compute_Area();
  isPositive = area > 0.0;
  // A tiny positive area sets both positive and zeroArea, so the sign means something only when
  // zeroArea is false.
  isZero = std::fabs(area) < TinyLength();
  return Error::No_errors;
}

Error MeshLoop::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // Every failing return leaves the box invalid instead of holding the caller's old value.
  box = IntervalVector3D::Invalid();
  if (Inquire_Singular())
  {
    EntityList<Vertex> vertices;
    Inquire_Vertices(&vertices, nullptr);
    if (vertices.Size() != 1 || vertices[0] == nullptr)
      return Error::Invalid_topology;
    box = IntervalVector3D(Point(vertices[0]));
    return Error::No_errors;
  }
  Coedge const* const first = Inquire_FirstCoedge();
  if (first == nullptr)
    return Error::No_extents;
  // Only the start points are united; each vertex of the ring is the start of some coedge.
  box = IntervalVector3D(StartPoint(first));
  for (Coedge const* c = first->Inquire_NextInLoop(); c != nullptr && c != first; c = c->Inquire_NextInLoop())
    box.Unite(StartPoint(c));
  return Error::No_errors;
}

double Loop_Compute_DistanceToPlane(MeshLoop const* loop, UnparameterizedPlane const* plane)
{
  if (loop == nullptr || plane == nullptr)
    return 0.0;
  // This is a true distance only for a unit normal. With normal (0,0,1) and offset 2, points at
  // heights 2, 2.5 and 1 give 0, 0.5 and 1, so the answer is 1.
  auto distance = [plane](Vector3D const& p) { return std::fabs(plane->normal.DotProduct(p) - plane->offset); };
  Coedge const* const first = loop->Inquire_Singular() ? nullptr : loop->Inquire_FirstCoedge();
  if (first == nullptr)
  {
    // A singular loop, or one without coedges, is measured at its first vertex, and gives 0 if it
    // has none.
    Vertex const* const vertex = loop->Inquire_FirstVertex();
    return vertex != nullptr ? distance(vertex->Inquire_Point()) : 0.0;
  }
  double largest = distance(StartPoint(first));
  for (Coedge const* c = first->Inquire_NextInLoop(); c != nullptr && c != first; c = c->Inquire_NextInLoop())
    largest = std::max(largest, distance(StartPoint(c)));
  return largest;
}

} // namespace RQ
