// The face triangulator: the polygon of a face (its coedge cycle projected to 2-D), the
// enumeration of a face's triangles, the split of a face into triangular faces by Euler
// operators, and the triangle strips of a sheet.
#include "rq/mesh/MeshFaceTriangulator.h"

#include <memory>
#include <new>
#include <vector>

#include "MeshGeometryTools.h"
#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceLoopJoiner.h"
#include "rq/mesh/MeshFaceQuad.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"

using namespace RQ;
using namespace RQ::MeshGeometry;

namespace
{

// The walks of the strip ordering stop after this many steps.
constexpr int MaxWalkSteps = 999999;

// The 2-D points and start vertices of a coedge list.
struct PolygonArrays
{
  std::unique_ptr<Vector2D[]> points;
  std::unique_ptr<MeshVertex*[]> vertices;
};

// Fills the arrays for the coedges: vertices[i] the start vertex of coedge i; points[i]
// from the parameter function, else the vertex point projected along the principal axis
// of the plane of the first coedge's face (counter-clockwise loops about the normal stay
// counter-clockwise). False when an array cannot be allocated.
bool CListToVGList(EntityList<MeshCoedge> const* coedges, MeshFaceTriangulator::ParameterFunction parameters,
                   PolygonArrays& arrays)
{
  int const n = coedges->Size();
  if (n == 0)
    return true;
  arrays.points.reset(new (std::nothrow) Vector2D[n]);
  arrays.vertices.reset(new (std::nothrow) MeshVertex*[n]);
  if (!arrays.points || !arrays.vertices)
    return false;
  char code = 5;
  if (!parameters)
    code = UnparameterizedPlane::Compute_ProjectionDir(FacePlaneOf(FaceOf((*coedges)[0])).normal);
  for (int i = 0; i < n; i++)
  {
    MeshCoedge const* const c = (*coedges)[i];
    arrays.vertices[i] = MeshVertex::Downcast(c->Inquire_StartVertex());
    if (parameters)
      parameters(c, arrays.points[i]);
    else
      UnparameterizedPlane::PrincipalAxis_Project(code, StartPoint(c), arrays.points[i]);
  }
  return true;
}

// The joined cycle without the null places of singular loops (they have no vertex to
// give the polygon).
EntityList<MeshCoedge> Without_NullEntries(EntityList<MeshCoedge> const& cycle)
{
  EntityList<MeshCoedge> kept;
  for (int i = 0; i < cycle.Size(); i++)
    if (cycle[i] != nullptr)
      kept.Append(cycle[i]);
  return kept;
}

// Runs the polygon triangulation of the coedge cycle on `polygon`.
Error Triangulate_Cycle(EntityList<MeshCoedge> const& cycle, MeshFaceTriangulator::ParameterFunction parameters,
                        Polygon& polygon)
{
  PolygonArrays arrays;
  if (!CListToVGList(&cycle, parameters, arrays))
    return Error::Insufficient_memory;
  int const n = cycle.Size();
  std::vector<void const*> data(n), ids(n);
  for (int i = 0; i < n; i++)
  {
    data[i] = cycle[i];
    ids[i] = arrays.vertices[i];
  }
  return polygon.Triangulate(arrays.points.get(), data.data(), ids.data(), n);
}

// The triangle rotated to start at its corner `start`.
MeshFaceTriangle Rotated(MeshFaceTriangle const& t, int start)
{
  MeshFaceTriangle r;
  for (int k = 0; k < 3; k++)
    r.coedges[k] = t.coedges[(start + k) % 3];
  return r;
}

SurfaceVertex const* Corner(MeshFaceTriangle const& t, int k)
{
  return StartSurfaceVertex(t.coedges[((k % 3) + 3) % 3]);
}

// Appends T to the strips. `parity` and `startNext` are the caller's strip state
// (initially false and true): T continues the strip of the previous triangle P when it
// holds the edge of P that the strip order asks for (reversed), both being rotated so
// that T = (P2, P1, x) on an odd step and (P0, P2, x) on an even one; otherwise T starts a
// strip. P may be rotated only while it is the first triangle of its strip.
bool AddTriangleToStrip(MeshFaceTriangle const& triangle, bool* parity, bool* startNext,
                        Array<MeshFaceTriangle>& triangles, Array<int>& stripStarts)
{
  triangles.Append(triangle);
  int const n = triangles.Size() - 1;
  if (n == 0)
  {
    stripStarts.Append(0);
    return true;
  }
  MeshFaceTriangle const previous = triangles[n - 1];
  int const rotations = *startNext ? 3 : 1;
  for (int r = 0; r < rotations; r++)
  {
    // parity false: P's edge r+1 -> r+2; parity true: P's edge r+2 -> r.
    SurfaceVertex const* const from = Corner(previous, *parity ? r + 2 : r + 1);
    SurfaceVertex const* const to = Corner(previous, *parity ? r : r + 2);
    for (int j = 0; j < 3; j++)
    {
      if (Corner(triangle, j) != to || Corner(triangle, j + 1) != from)
        continue;
      triangles[n] = Rotated(triangle, j);
      triangles[n - 1] = Rotated(previous, r);
      *parity = !*parity;
      *startNext = false;
      return true;
    }
  }
  stripStarts.Append(n);
  *parity = false;
  *startNext = true;
  return true;
}

MeshFace const* FaceAcross(MeshCoedge const* coedge)
{
  Coedge const* const partner = coedge->Inquire_NextAroundEdge();
  return partner != nullptr ? FaceOf(partner) : nullptr;
}

bool StringEdge(Coedge const* coedge)
{
  return coedge->Inquire_Edge() != nullptr && coedge->Inquire_Edge()->Inquire_String() != nullptr;
}

// Orders the sheet's faces for the strips by zig-zag walks across non-string edges,
// marking visited faces in `visited`.
void Order_Faces(MeshSheet const* sheet, EntitySet<MeshFace>& visited, std::vector<MeshFace const*>& order)
{
  EntityList<Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  for (int pass = 0; pass < 3; pass++)
    for (int f = 0; f < faces.Size(); f++)
    {
      MeshFace const* const face = MeshFace::Downcast(faces[f]);
      MeshCoedge const* const c0 = face != nullptr ? face->Inquire_AnyCoedge() : nullptr;
      if (c0 == nullptr || visited.Contains(face))
        continue;
      MeshCoedge const* const c[3] = {c0, Next(c0), Next(Next(c0))};
      bool open[3];
      int opened = 0;
      for (int k = 0; k < 3; k++)
      {
        open[k] = c[k] != nullptr && !StringEdge(c[k]) && !visited.Contains(FaceAcross(c[k]));
        opened += open[k] ? 1 : 0;
      }
      if (pass < 2 && opened >= 2)
        continue;
      MeshCoedge const* q = open[1] ? c[0] : open[2] ? c[1] : open[0] ? c[2] : c[0];
      visited.Insert(face);
      order.push_back(face);
      for (int j = 1; j <= MaxWalkSteps; j++)
      {
        MeshCoedge const* const crossing = (j % 2 == 1) ? Next(q) : Prev(q);
        if (crossing == nullptr || StringEdge(crossing))
          break;
        q = MeshCoedge::Downcast(crossing->Inquire_NextAroundEdge());
        MeshFace const* const next = q != nullptr ? FaceOf(q) : nullptr;
        if (next == nullptr || visited.Contains(next))
          break;
        visited.Insert(next);
        order.push_back(next);
      }
    }
}

} // namespace

bool PolygonTriangulatorEnumTris::Save_Triangle(void const** previous, void const* tip, void const* next)
{
  MeshFaceTriangle triangle;
  triangle.coedges[0] = static_cast<MeshCoedge const*>(*previous);
  triangle.coedges[1] = static_cast<MeshCoedge const*>(tip);
  triangle.coedges[2] = static_cast<MeshCoedge const*>(next);
  triangles_->Append(triangle);
  return true;
}

bool PolygonTriangulatorMEF::Save_Triangle(void const** previous, void const* tip, void const* next)
{
  MeshCoedge* const c0 = const_cast<MeshCoedge*>(static_cast<MeshCoedge const*>(*previous));
  MeshCoedge const* const c1 = static_cast<MeshCoedge const*>(tip);
  MeshCoedge* const c2 = const_cast<MeshCoedge*>(static_cast<MeshCoedge const*>(next));
  int count = 0;
  c1->Inquire_Loop()->Inquire_Coedges(nullptr, &count);
  if (count == 3)
    return true;
  MeshLoop* const loop = MeshLoop::Downcast(c0->Inquire_Loop());
  MeshEdge* edge = nullptr;
  MeshFace* face = nullptr;
  if (loop == nullptr || loop->Euler_Make_EdgeAndFace(c0, c2, &edge, &face) != Error::No_errors || !edge || !face)
    return false;
  newFaces_->Append(face);
  if (newEdges_)
    newEdges_->Append(edge);
  // The new edge's use left in the remaining loop starts at the previous vertex.
  Coedge const* const cut = c0->Inquire_PrevInLoop();
  Coedge const* const remaining = cut != nullptr ? cut->Inquire_NextAroundEdge() : nullptr;
  *previous = MeshCoedge::Downcast(remaining);
  return true;
}

Error MeshFaceTriangulator::Inquire_Triangles(MeshFace const* face, Array<MeshFaceTriangle>* triangles)
{
  MeshFaceTriangle triangle;
  if (face->Inquire_Triangular(&triangle))
  {
    triangles->Append(triangle);
    return Error::No_errors;
  }
  MeshFaceQuad quad;
  if (face->Inquire_Quadrilateral(nullptr, &quad))
  {
    Vector3D const normal = FacePlaneOf(face).normal;
    MeshFaceTriangle first, second;
    quad.Inquire_Triangles(&normal, first, second);
    triangles->Append(first);
    triangles->Append(second);
    return Error::No_errors;
  }
  // A face element with interior vertices (its first loop followed by a singular one)
  // takes its sub-triangles from the element's table in rq/cmesh; corners at interior
  // nodes have no coedge and are refused there with Nonlinear_mesh.
  Loop const* const outer = face->Inquire_FirstLoop();
  Loop const* const second = outer != nullptr ? outer->Inquire_NextInFace() : nullptr;
  if (second != nullptr && second->Inquire_Singular())
  {
    bool element = false;
    Error const listed = MeshCompressedServices::Call_MeshFace_Inquire_SubTriangles(face, triangles, &element);
    if (element)
      return listed;
  }
  EntityList<MeshCoedge> cycle;
  Error const joined =
    MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(const_cast<MeshFace*>(face), false, nullptr, &cycle, nullptr);
  if (joined != Error::No_errors)
    return joined;
  EntityList<MeshCoedge> const polygon = Without_NullEntries(cycle);
  if (polygon.Size() <= 2)
  {
    ErrorLogger::LogWarning(CharString::Sprintf(
      "MeshFaceTriangulator::Inquire_Triangles:  Cannot triangulate MeshFace with %d vertices!!!\n", polygon.Size()));
    return Error::Meshloop_toofewvertices;
  }
  PolygonTriangulatorEnumTris enumerator(triangles);
  return Triangulate_Cycle(polygon, nullptr, enumerator);
}

Error MeshFaceTriangulator::Triangulate(MeshFace* face, ParameterFunction parameters, EntityList<MeshFace>* newFaces,
                                        EntityList<MeshEdge>* newEdges)
{
  newFaces->Clear();
  if (newEdges)
    newEdges->Clear();
  if (face->Inquire_Triangular(nullptr))
    return Error::No_errors;
  MeshFaceQuad quad;
  if (face->Inquire_Quadrilateral(nullptr, &quad))
  {
    Vector3D const normal = FacePlaneOf(face).normal;
    MeshFaceTriangle first, second;
    quad.Inquire_Triangles(&normal, first, second);
    MeshCoedge* const t0 = const_cast<MeshCoedge*>(first.coedges[0]);
    MeshCoedge* const t2 = const_cast<MeshCoedge*>(first.coedges[2]);
    MeshLoop* const loop = MeshLoop::Downcast(t0->Inquire_Loop());
    MeshEdge* edge = nullptr;
    MeshFace* made = nullptr;
    Error const cut = loop != nullptr ? loop->Euler_Make_EdgeAndFace(t0, t2, &edge, &made) : Error::Invalid_topology;
    if (cut != Error::No_errors)
      return cut;
    newFaces->Append(made);
    if (newEdges)
      newEdges->Append(edge);
    return Error::No_errors;
  }
  EntityList<MeshCoedge> cycle;
  Error const joined = MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(face, true, parameters, &cycle, newEdges);
  if (joined != Error::No_errors)
    return joined;
  EntityList<MeshCoedge> const polygon = Without_NullEntries(cycle);
  if (polygon.Size() <= 2)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "MeshFaceTriangulator::Triangulate:  Cannot triangulate MeshFace with %d vertices!!!\n", polygon.Size()));
    return Error::Meshloop_toofewvertices;
  }
  // The bridge edges the joiner made stay first in newEdges; the cut edges follow.
  PolygonTriangulatorMEF splitter(newFaces, newEdges);
  return Triangulate_Cycle(polygon, parameters, splitter);
}

Error MeshFaceTriangulator::Sheet_Inquire_StrippedTriangles(MeshSheet const* sheet, Array<MeshFaceTriangle>* triangles,
                                                            Array<int>* stripStarts)
{
  triangles->Clear();
  stripStarts->Clear();
  std::vector<MeshFace const*> order;
  {
    EntitySet<MeshFace> visited;
    // Without a marker bit (the pool has logged it) no face could be marked and every
    // walk would list faces again and again: no strips.
    if (visited.Inquire_Marker() == 0)
      return Error::General_unknown;
    Order_Faces(sheet, visited, order);
  }
  bool parity = false;
  bool startNext = true;
  Error result = Error::No_errors;
  Array<MeshFaceTriangle> own;
  for (MeshFace const* face : order)
  {
    MeshFaceTriangle triangle;
    if (face->Inquire_Triangular(&triangle))
    {
      AddTriangleToStrip(triangle, &parity, &startNext, *triangles, *stripStarts);
      continue;
    }
    Error const listed = face->Inquire_Triangles(&own);
    if (listed != Error::No_errors && listed != Error::Unable_to_triangulate && listed != Error::Loops_cross)
      return listed;
    if (listed != Error::No_errors)
      result = listed;
    for (int i = 0; i < own.Size(); i++)
      AddTriangleToStrip(own[i], &parity, &startNext, *triangles, *stripStarts);
  }
  return result;
}
