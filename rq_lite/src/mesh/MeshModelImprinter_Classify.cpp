// The mesh model imprinter's classification of a point against a face of the face model:
// near one of the face model's edges (through the pass's edge tree) the point is on the
// face's boundary, at the nearer end vertex or on the face's coedge of that edge;
// otherwise the face's own point test decides. Also the surface parameters and normal
// interpolated on a face at a point, through a projection tree over that face alone.
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/Coedge.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

// The coedge of the edge that lies in the face; null when none does (or the edge has no
// coedge at all, as an edge of a string alone).
Coedge* Edge_CoedgeInFace(Edge const* edge, Face const* face)
{
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_Face() == face)
      return coedges[i];
  return nullptr;
}

} // namespace

SetClassification MeshModelImprinter::FVClassification(MeshFace* face, Vector3D const& point, bool pass1,
                                                       Topology** hit)
{
  *hit = nullptr;
  ProjectionBSPTree const& tree = pass1 ? toolEdgeTree : targetEdgeTree;
  IsectProjPoint nearest;
  bool outside = false;
  if (tree.Compute_CoordMinimumDistance(point, nullptr, &outside, &nearest) != Error::No_errors)
    return SetClassification_Out;

  if (nearest.Valid() && nearest.ValidDistance() && nearest.distance <= tolerance)
  {
    MeshEdge const* const edge = MeshEdge::Downcast(nearest.end1.entity);
    if (!edge)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshModelImprinter::FVClassification:  Unexpected hit Entity (%s)!\n",
        nearest.end1.entity->Inquire_Description()));
      return SetClassification_Out;
    }
    Vertex* const end = nearest.end1.s[0] < 0.5 ? edge->Inquire_StartVertex() : edge->Inquire_EndVertex();
    if (point.Distance(PointOf(end)) <= tolerance)
    {
      if (Vertex_HasFace(end, face))
      {
        *hit = end;
        return SetClassification_On;
      }
    }
    else if (Coedge* const coedge = Edge_CoedgeInFace(edge, face))
    {
      *hit = coedge;
      return SetClassification_On;
    }
    // An edge with no coedge in the face (a string edge, or an edge of another face)
    // leaves the answer to the face's own test.
  }

  MeshCoedge* coedge = nullptr;
  ClassID hitClass = Coedge::Static_ClassID();
  SetClassification where = SetClassification_Out;
  if (face->Classify_Point(point, tolerance, nullptr, &coedge, &hitClass, &where) != Error::No_errors)
    return SetClassification_Out;
  if (where == SetClassification_In)
    *hit = face;
  else if (where == SetClassification_On)
  {
    if (coedge && hitClass.Is_InClassID(Vertex::Static_ClassID()))
      *hit = coedge->Inquire_StartVertex();
    else if (coedge && hitClass.Is_InClassID(Coedge::Static_ClassID()))
      *hit = coedge;
    else
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshModelImprinter::FVClassification:  Unexpected hit type (%s)!\n",
        hitClass.Inquire_Description()));
      // No caller is handed a boundary answer without its hit.
      return SetClassification_Out;
    }
  }
  return where;
}

bool MeshModelImprinter::MeshFace_Compute_SurfaceVertexGeometry(MeshFace* face, Vector3D const& point,
                                                                Vector2D& surfaceParameters, Vector3D& normal)
{
  surfaceParameters = Vector2D(-1.0, -1.0);
  normal = Vector3D(0.0, 0.0, 0.0);
  if (faceTreeFace != face)
  {
    delete faceTree;
    faceTree = new ProjectionBSPTree(false, false);
    faceTreeFace = face;
    if (TopologyProjectionBSPTreeWrapper::Add_Entity(faceTree, face) != Error::No_errors ||
        faceTree->Build_BSPTree(0, 0) != Error::No_errors)
    {
      delete faceTree;
      faceTree = nullptr;
      faceTreeFace = nullptr;
      return false;
    }
  }
  IsectProjPoint nearest;
  bool outside = false;
  if (faceTree->Compute_CoordMinimumDistance(point, nullptr, &outside, &nearest) != Error::No_errors)
    return false;
  if (!nearest.Valid() || !nearest.ValidDistance() || nearest.distance > tolerance)
    return false;
  Vector2D const uv(nearest.end1.s[0], nearest.end1.s[1]);
  surfaceParameters = face->Interpolate_SurfaceParameters(uv);
  normal = face->Interpolate_Normals(uv);
  return true;
}

} // namespace RQ
