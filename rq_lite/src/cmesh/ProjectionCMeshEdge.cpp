// ProjectionCMeshEdge: the closest point of one edge element of a compressed string, the
// polyline through its vertices.
#include "rq/cmesh/ProjectionCMeshEdge.h"

#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/mesh/ProjectionTriangleSearch.h"
#include "rq/object/EntityList.h"

namespace RQ
{

namespace
{

// A node's point; a record without the vertex counts it at the origin, as the element's
// own box and length do.
Vector3D PointOf(MeshVertex const* vertex)
{
  return vertex != nullptr ? vertex->Inquire_Point() : Vector3D(0.0, 0.0, 0.0);
}

} // namespace

ProjectionCMeshEdge::ProjectionCMeshEdge(ProjectionBSPTree* tree, CMeshString const* string, int edgeIndex,
                                         Entity const* entity, Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), string_(string), edgeIndex_(edgeIndex),
    box_(IntervalVector3D::Invalid())
{
  Compute_Geometry();
  Register(tree);
}

ProjectionCMeshEdge::~ProjectionCMeshEdge() = default;

CMeshEdge const* ProjectionCMeshEdge::Inquire_CMeshEdge() const
{
  return &string_->Inquire_CMeshEdge(edgeIndex_);
}

Error ProjectionCMeshEdge::Compute_Geometry()
{
  Inquire_CMeshEdge()->Inquire_ExtentBox(box_);
  return Error::No_errors;
}

Error ProjectionCMeshEdge::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point,
                                                        Interval const* range, bool* outside,
                                                        IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  stats->numAttempts++;
  EntityList<MeshVertex> vertices;
  Inquire_CMeshEdge()->Inquire_MeshEdgeVertices(vertices);
  int const n = vertices.Size();
  for (int j = 0; j + 1 < n; j++)
  {
    Vector3D foot;
    double t = 0.0;
    double const distance =
      Vector3D::BoundedProjectPoint(PointOf(vertices[j]), PointOf(vertices[j + 1]), point, foot, &t);
    if (j > 0 && !(distance < result->distance))
      continue;
    result->distance = distance;
    result->end1.P = foot;
    result->end1.s[0] = (j + t) / (n - 1);
    // The compressed string itself when it stands for no mesh string (an answer without
    // entity would read as no answer at all).
    result->end1.entity = string_->Inquire_MeshString() ? static_cast<Entity const*>(string_->Inquire_MeshString())
                                                        : string_;
    result->end2.P = point;
  }
  ProjectionTriangleSearch::Apply_Limits(ProjectionTriangleSearch::Limits(range), outside, result);
  return Error::No_errors;
}

Error ProjectionCMeshEdge::Intersect_Ray(ProjectionObjectStatistics*, Vector3D const&, Vector3D const&,
                                         Interval const*, IsectProjPoint* result) const
{
  result->Invalidate();
  return Error::No_errors;
}

} // namespace RQ
