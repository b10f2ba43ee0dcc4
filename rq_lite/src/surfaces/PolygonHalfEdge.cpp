// PolygonHalfEdge: the vertex-as-projection-object side of the polygon triangulation.
#include "rq/surfaces/PolygonHalfEdge.h"

#include "rq/curves/IsectProjPoint.h"

namespace RQ
{

RQ_DEFINE_CLASSID(PolygonHalfEdge, ::ProjectionTemporaryEntity)

PolygonHalfEdge::PolygonHalfEdge(Vector2D const* point, void const* vertexData, void const* vertexId)
  : point_(point), vertexData_(vertexData), vertexId_(vertexId)
{
}

PolygonHalfEdge::~PolygonHalfEdge() = default;

char const* PolygonHalfEdge::Inquire_Description() const
{
  return "PolygonHalfEdge";
}

Entity* PolygonHalfEdge::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error PolygonHalfEdge::Compute_Geometry()
{
  box_ = IntervalVector3D(Vector3D(*point_, 0.0));
  return Error::No_errors;
}

Error PolygonHalfEdge::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point,
                                                    Interval const* range, bool* outside,
                                                    IsectProjPoint* result) const
{
  if (stats)
    stats->numAttempts++;
  if (range && outside)
    *outside = false;
  result->Invalidate();
  result->end1.P = Vector3D(*point_, 0.0);
  result->end1.entity = this;
  result->end2.P = point;
  result->Compute_Distance();
  if (range)
  {
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      if (outside)
        *outside = true;
    }
    else if (result->distance < range->Min() && outside)
      *outside = true;
  }
  return Error::No_errors;
}

Error PolygonHalfEdge::Intersect_Ray(ProjectionObjectStatistics*, Vector3D const&, Vector3D const&,
                                     Interval const*, IsectProjPoint* result) const
{
  result->Invalidate();
  return Error::No_errors;
}

} // namespace RQ
