// ProjectionMeshEdge: the closest point of a straight mesh edge and its reactions to edits.
#include "rq/mesh/ProjectionMeshEdge.h"

#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/ProjectionTriangleSearch.h"

#include "MeshGeometryTools.h"

namespace RQ
{

// Answers closest-point queries for one straight mesh edge as an object of a projection tree. The
// constructor fills box_ from the edge's extent and only then registers with the tree; the base
// class holds the address of box_, so a later refresh is made in place. Distance queries work from
// the edge's end vertices rather than the box. An edit goes through Owner_Change, and a split adds
// a second object for the new piece before this one is refreshed.
ProjectionMeshEdge::ProjectionMeshEdge(ProjectionBSPTree* tree, MeshEdge const* edge, Entity const* entity,
                                       Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), edge_(edge), box_(IntervalVector3D::Invalid())
{
  Compute_Geometry();
  Register(tree);
}

ProjectionMeshEdge::~ProjectionMeshEdge() = default;

Error ProjectionMeshEdge::Compute_Geometry()
{
  edge_->Inquire_ExtentBox(box_);
  return Error::No_errors;
}

Error ProjectionMeshEdge::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point,
                                                       Interval const* range, bool* outside,
                                                       IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  stats->numAttempts++;
  Vector3D foot;
  double s = 0.0;
  // Both end points are fetched anew for each query, so the distance does not depend on box_ being
  // current.
  result->distance = Vector3D::BoundedProjectPoint(MeshGeometry::Point(edge_->Inquire_StartVertex()),
                                                   MeshGeometry::Point(edge_->Inquire_EndVertex()), point, foot, &s);
  result->end1.P = foot;
  result->end1.s[0] = s;
  result->end1.entity = edge_;
  result->end2.P = point;
  // The range is applied last because it works on the filled result and may also set the outside
  // flag.
  ProjectionTriangleSearch::Apply_Limits(ProjectionTriangleSearch::Limits(range), outside, result);
  return Error::No_errors;
}

Error ProjectionMeshEdge::Intersect_Ray(ProjectionObjectStatistics*, Vector3D const&, Vector3D const&,
                                        Interval const*, IsectProjPoint* result) const
{
  // An edge reports no ray hit: the code is still No_errors, so a caller has to look at the result
  // itself.
  result->Invalidate();
  return Error::No_errors;
}

Error ProjectionMeshEdge::Owner_Change()
{
  return Follow_Change();
}

Error ProjectionMeshEdge::Owner_Split(Entity* newPiece)
{
  MeshEdge const* const newEdge = MeshEdge::Downcast(newPiece);
  if (newEdge == nullptr)
    return ProjectionObject::Owner_Split(newPiece);
  // Only the role that was split passes to the new piece. With entity_ a sheet S and subEntity_
  // the watched edge E, the new object gets S and newPiece.
  Entity const* const split = Inquire_WatchedEntity();
  // The new object belongs to the tree, which takes it in its constructor.
  new ProjectionMeshEdge(Inquire_Tree(), newEdge, entity_ == split ? newPiece : entity_,
                         subEntity_ == split ? newPiece : subEntity_);
  return Owner_Change();
}

} // namespace RQ
