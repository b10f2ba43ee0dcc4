// The mesh model imprinter's edge insertion: where a segment between two vertices of a
// face leaves each vertex into the face (the loop and corner it starts from), joining the
// two places by a new edge (cutting a loop into two faces, or joining two loops, a
// singular loop's pending surface geometry then passing to its vertex), and orienting the
// new edge along the intersection of the two faces.
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

Vector3D Difference(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

// The coedges of the face that start at the vertex, in the vertex's traversal order.
EntityList<Coedge> Coedges_InFace(Vertex const* vertex, Face const* face)
{
  EntityList<Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  for (int i = coedges.Size() - 1; i >= 0; i--)
    if (coedges[i]->Inquire_Face() != face)
      coedges.Remove(i);
  return coedges;
}

} // namespace

bool MeshModelImprinter::VerticesInquireJoinableCoedges(MeshFace* face, MeshVertex* a, MeshVertex* b,
                                                        MeshLoop** loopA, MeshCoedge** coedgeA, MeshLoop** loopB,
                                                        MeshCoedge** coedgeB)
{
  *loopA = nullptr;
  *coedgeA = nullptr;
  *loopB = nullptr;
  *coedgeB = nullptr;
  SetClassification where = SetClassification_Out;
  if (!MeshFace_Locate_LineAtMeshVertex(face, a, Difference(PointOf(b), PointOf(a)), loopA, coedgeA, &where))
    return false;
  // The segment does not start into the face: nothing is inserted.
  if (!*loopA)
    return true;
  if (!MeshFace_Locate_LineAtMeshVertex(face, b, Difference(PointOf(a), PointOf(b)), loopB, coedgeB, &where))
    return false;
  if (*loopB)
    return true;
  ErrorLogger::LogError(CharString::Sprintf(
    "MeshModelImprinter::VerticesInquireJoinableCoedges:  Could only locate half of line segment in %s!\n",
    face->Inquire_Description()));
  return false;
}

bool MeshModelImprinter::MeshFace_Locate_LineAtMeshVertex(MeshFace* face, MeshVertex* vertex,
                                                          Vector3D const& direction, MeshLoop** loop,
                                                          MeshCoedge** coedge, SetClassification* classification)
{
  *loop = nullptr;
  *coedge = nullptr;
  *classification = SetClassification_Out;
  EntityList<Coedge> const coedges = Coedges_InFace(vertex, face);
  if (!coedges.IsEmpty())
  {
    MeshCoedge* found = nullptr;
    MeshCoedge_Locate_Line(MeshCoedge::Downcast(coedges[0]), direction, &found, classification);
    if (found)
    {
      *coedge = found;
      *loop = MeshLoop::Downcast(found->Inquire_Loop());
    }
    return true;
  }
  EntityList<Loop> singular;
  vertex->Inquire_SingularLoops(&singular, nullptr);
  for (int i = singular.Size() - 1; i >= 0; i--)
    if (singular[i]->Inquire_Face() != face)
      singular.Remove(i);
  if (singular.Size() == 1)
  {
    *loop = MeshLoop::Downcast(singular[0]);
    *classification = SetClassification_In;
    return true;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelImprinter::MeshFace_Locate_LineAtMeshVertex:  %s is not tied to %s!\n",
    vertex->Inquire_Description(), face->Inquire_Description()));
  return false;
}

bool MeshModelImprinter::MeshCoedge_Locate_Line(MeshCoedge* coedge, Vector3D const& direction, MeshCoedge** found,
                                                SetClassification* classification)
{
  *found = nullptr;
  *classification = SetClassification_Out;
  Vertex const* const v = coedge->Inquire_StartVertex();
  MeshFace const* const face = MeshFace::Downcast(coedge->Inquire_Face());
  Vector3D const normal = PlaneOf(face).normal;
  Vector3D const here = PointOf(v);
  EntityList<Coedge> const coedges = Coedges_InFace(v, face);
  for (int i = 0; i < coedges.Size() && !*found; i++)
  {
    Coedge* const c = coedges[i];
    Vertex const* const previous = c->Inquire_PrevInLoop()->Inquire_StartVertex();
    Vertex const* const next = c->Inquire_NextInLoop()->Inquire_StartVertex();
    // A corner of a slit or of a two-edge loop takes any direction; otherwise the
    // direction must lie in the corner, counterclockwise from the next vertex to the
    // previous one.
    if (previous == next || Vector3D::Between(normal, Difference(PointOf(previous), here), direction,
                                              Difference(PointOf(next), here), nullptr))
    {
      *found = MeshCoedge::Downcast(c);
      *classification = SetClassification_In;
    }
  }
  return true;
}

bool MeshModelImprinter::JoinCoedges(MeshLoop* loopA, MeshCoedge* coedgeA, MeshLoop* loopB, MeshCoedge* coedgeB,
                                     bool inTarget, MeshEdge** edge)
{
  *edge = nullptr;
  if (loopA == loopB)
  {
    if (coedgeA && coedgeB && coedgeA == coedgeB->Inquire_NextInLoop())
      ErrorLogger::LogInfo(CharString("JoinCoedges/MeshLoop::Euler_Make_EdgeAndFace():  Creating slit MeshFace!\n"));
    MeshFace* face = nullptr;
    if (loopA->Euler_Make_EdgeAndFace(coedgeA, coedgeB, edge, &face) != Error::No_errors)
      return false;
    (inTarget ? newTargetFaces : newToolFaces).Append(face);
    return true;
  }

  // A singular loop's pending surface geometry is taken out before its loop goes.
  MeshLoop* const loops[2] = {loopA, loopB};
  MeshCoedge* const coedges[2] = {coedgeA, coedgeB};
  Vertex* noted[2] = {};
  SurfaceVertex* pending[2] = {};
  for (int side = 0; side < 2; side++)
  {
    if (coedges[side])
      continue;
    noted[side] = loops[side]->Inquire_FirstVertex();
    unsigned long const uid = pendingSurfaceVertices.Map_UID(UIDMapper::Entity_UID(loops[side]));
    pending[side] = SurfaceVertex::Downcast(UIDMapper::UID_Entity(uid));
    pendingSurfaceVertices.Remove_Entity(loops[side]);
    if (pending[side])
      pendingSurfaceVertices.Remove_Entity(pending[side]);
  }
  MeshSheet const* const sheet = MeshSheet::Downcast(loopA->Inquire_Face()->Inquire_Sheet());
  Error const made = loopA->Euler_Kill_AndMakeEdge(coedgeA, loopB, coedgeB, edge);
  for (int side = 0; side < 2; side++)
  {
    if (!pending[side])
      continue;
    if (made == Error::No_errors)
    {
      MeshVertex const* const vertex = MeshVertex::Downcast(noted[side]);
      if (SurfaceVertex* const surfaceVertex = vertex ? vertex->Inquire_AnySurfaceVertexInSheet(sheet) : nullptr)
        surfaceVertex->Assign_Geometry(pending[side]);
    }
    pending[side]->Delete();
  }
  return made == Error::No_errors;
}

bool MeshModelImprinter::Faces_Orient_IntersectionEdge(MeshFace* a, MeshFace* b, MeshEdge* edge)
{
  Vector3D const na = PlaneOf(a).normal;
  Vector3D const nb = PlaneOf(b).normal;
  Vector3D const tangent = edge->Evaluate_Tangent(0.5);
  if (na.CrossProduct(nb).DotProduct(tangent) < 0.0)
    return edge->Op_Reverse_Orientation() == Error::No_errors;
  return true;
}

} // namespace RQ
