// ProjectionMeshVertex: the closest point of a mesh vertex (its point) and its reactions
// to edits.
#include "rq/mesh/ProjectionMeshVertex.h"

#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshVertex.h"

// Stands for one mesh vertex in a projection tree, with a box that shrinks to the vertex's point.
// Construction computes the box before registering, distance queries hand the vertex's current
// point to an inherited helper, and rays yield an invalid result without an error. Edits and
// splits both end in Owner_Change, a split after creating an object for the new vertex.
ProjectionMeshVertex::ProjectionMeshVertex(ProjectionBSPTree* tree, RQ::MeshVertex const* vertex,
                                           RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), vertex_(vertex),
    box_(RQ::IntervalVector3D::Invalid())
{
  Compute_Geometry();
  Register(tree);
}

ProjectionMeshVertex::~ProjectionMeshVertex() = default;

RQ::Error ProjectionMeshVertex::Compute_Geometry()
{
  box_ = RQ::IntervalVector3D(vertex_->Inquire_Point());
  return RQ::Error::No_errors;
}

RQ::Error ProjectionMeshVertex::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                             RQ::Vector3D const& point, RQ::Interval const* range,
                                                             bool* outside, RQ::IsectProjPoint* result) const
{
  // Nothing is reset here first: the counter, the range, the outside flag and the result are all
  // left to the helper.
  Compute_PointDistance(stats, vertex_->Inquire_Point(), vertex_, point, range, outside, result);
  return RQ::Error::No_errors;
}

RQ::Error ProjectionMeshVertex::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&, RQ::Vector3D const&,
                                              RQ::Interval const*, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  return RQ::Error::No_errors;
}

RQ::Error ProjectionMeshVertex::Owner_Change()
{
  return Follow_Change();
}

RQ::Error ProjectionMeshVertex::Owner_Split(RQ::Entity* newPiece)
{
  RQ::MeshVertex const* const newVertex = RQ::MeshVertex::Downcast(newPiece);
  if (newVertex == nullptr)
    return ProjectionObject::Owner_Split(newPiece);
  // MeshVertex::Euler_Split copies the point to the new vertex before it broadcasts its
  // SplitEvent, so an object built in response reads a set point, and both boxes coincide until
  // one vertex moves.
  RQ::Entity const* const split = Inquire_WatchedEntity();
  // The new object belongs to the tree, which takes it in its constructor.
  new ProjectionMeshVertex(Inquire_Tree(), newVertex, entity_ == split ? newPiece : entity_,
                           subEntity_ == split ? newPiece : subEntity_);
  return Owner_Change();
}
