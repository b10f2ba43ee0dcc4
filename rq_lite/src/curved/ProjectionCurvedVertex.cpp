// ProjectionCurvedVertex: the box, the distance to the vertex's point and the reactions
// to edits of the vertex.
#include "rq/curved/ProjectionCurvedVertex.h"

#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"

// The box is computed before registering, so the tree never receives the object with an unset box.
// The status can be ignored because Compute_Geometry returns No_errors on every path.
ProjectionCurvedVertex::ProjectionCurvedVertex(ProjectionBSPTree* tree, RQ::CurvedVertex const* vertex,
                                               RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), vertex_(vertex)
{
  Compute_Geometry();
  Register(tree);
}

ProjectionCurvedVertex::~ProjectionCurvedVertex() = default;

RQ::Error ProjectionCurvedVertex::Compute_Geometry()
{
  double tolerance = 0.0;
  if (vertex_->Inquire_Tolerance(&tolerance) != RQ::Error::No_errors)
    tolerance = 0.0;
  // The box starts again from the bare point on each call, so repeated calls do not add up their
  // growth. A vertex at x = 1 with a tolerance of 0.1 gives 0.9 to 1.1 along x.
  box_ = RQ::IntervalVector3D(vertex_->Inquire_Point());
  box_.Grow(tolerance);
  return RQ::Error::No_errors;
}

RQ::Error ProjectionCurvedVertex::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                               RQ::Vector3D const& point, RQ::Interval const* range,
                                                               bool* outside, RQ::IsectProjPoint* result) const
{
  // The point is read from the vertex at query time and not from the box, so the distance follows
  // a moved vertex.
  Compute_PointDistance(stats, vertex_->Inquire_Point(), vertex_, point, range, outside, result);
  return RQ::Error::No_errors;
}

RQ::Error ProjectionCurvedVertex::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&,
                                                RQ::Vector3D const&, RQ::Interval const*,
                                                RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  return RQ::Error::No_errors;
}

RQ::Error ProjectionCurvedVertex::Owner_Change()
{
  return Follow_Change();
}

// Adds an object for the new piece to the same tree, then treats this one as changed. A piece that
// is not a vertex is left to the base.
RQ::Error ProjectionCurvedVertex::Owner_Split(RQ::Entity* newPiece)
{
  RQ::CurvedVertex const* const piece = RQ::CurvedVertex::Downcast(newPiece);
  if (!piece)
    return ProjectionObject::Owner_Split(newPiece);
  // The split entity may be held as the vertex, the entity or the sub-entity. Only the pointers
  // equal to it are swapped for the new piece: if just vertex_ matches, the new object keeps the
  // old entity_ and subEntity_.
  RQ::Entity const* const split = Inquire_WatchedEntity();
  // The new object belongs to the tree, which takes it in its constructor.
  new ProjectionCurvedVertex(Inquire_Tree(), vertex_ == split ? piece : vertex_, entity_ == split ? newPiece : entity_,
                             subEntity_ == split ? newPiece : subEntity_);
  return Owner_Change();
}
