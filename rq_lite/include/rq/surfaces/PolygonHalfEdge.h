// PolygonHalfEdge: one vertex of a polygon ring being triangulated, together with the edge
// that leaves it. It is a temporary entity (in no database) and its own projection object,
// so the triangulation finds the vertices near an ear through a projection tree. Class
// name "PolygonHalfEdge", parent ProjectionTemporaryEntity; description "PolygonHalfEdge".
//
// Geometry: the box is the vertex itself (z from 0 to 0). The nearest point is the vertex
// (z = 0, the half-edge as entity); a ray never hits a vertex.
//
// Data (public: Polygon's ear clipping works on it directly):
//   point_       the vertex, pointing into the caller's point array (not owned);
//   vertexData_  the caller's datum for the vertex, handed to Polygon::Save_Triangle;
//   vertexId_    the vertex's identity: two ring positions with equal identities are the
//                same vertex met twice (a slit);
//   previous_, next_  the ring links;
//   normal_, midpoint_  the unit left normal and the midpoint of the edge from this vertex
//                to the next (inward for a counter-clockwise ring); after the ear at the
//                next vertex is clipped they describe the new diagonal;
//   weight_      queue priority: (1 - c) / 2 for a convex vertex with turn cosine c, -1
//                when blocked;
//   conflict_    the vertex last found inside this ear's circumcircle, null when none;
//   blocked_     the ear at this vertex cannot be clipped at present;
//   queueEntry_  the handle in the triangulation's priority queue, -1 once clipped.
//
// Lifetime and threads: made by Polygon::Triangulate, owned by its projection tree, which
// deletes every half-edge with itself; one thread uses them.
#ifndef RQ_SURFACES_POLYGONHALFEDGE_H
#define RQ_SURFACES_POLYGONHALFEDGE_H

#include <cstdint>

#include "rq/base/Vector2D.h"
#include "rq/surfaces/ProjectionTemporaryEntity.h"

namespace RQ
{

class PolygonHalfEdge : public ::ProjectionTemporaryEntity
{
  RQ_DECLARE_CLASSID(PolygonHalfEdge)

public:
  // A half-edge of the point with its datum and identity; not linked, not blocked, no
  // conflict, queue handle 0, zero normal and midpoint, empty box.
  PolygonHalfEdge(Vector2D const* point, void const* vertexData, void const* vertexId);
  ~PolygonHalfEdge() override;

  char const* Inquire_Description() const override;
  // Entity::Copy.
  Entity* Copy(bool share) const override;

  // The box of the vertex (z = 0); 0.
  Error Compute_Geometry() override;
  // Counts one attempt, then the vertex as nearest point: end 1 the vertex (z = 0) with
  // this half-edge as entity, end 2 the point, the distance between them. With a window
  // the flag is cleared first; at or beyond its upper end the result is reset and the
  // flag set, below its lower end the flag is set. 0.
  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point,
                                     Interval const* range, bool* outside,
                                     IsectProjPoint* result) const override;
  // Resets the result (a vertex is never hit); 0.
  Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const& direction,
                      Interval const* range, IsectProjPoint* result) const override;

  Vector2D const* point_;
  void const* vertexData_;
  void const* vertexId_;
  PolygonHalfEdge* previous_ = nullptr;
  PolygonHalfEdge* next_ = nullptr;
  Vector2D normal_{0.0, 0.0};
  Vector2D midpoint_{0.0, 0.0};
  double weight_ = 0.0;
  PolygonHalfEdge* conflict_ = nullptr;
  bool blocked_ = false;
  std::int32_t queueEntry_ = 0;
};

} // namespace RQ

#endif
