// Polygon: triangulation of a simple planar polygon given as a ring of 2-D points, and
// three small operations on point rings: classification of a point (even-odd crossing
// rule), the orientation test and reversal.
//
// The triangulation clips ears. Each vertex is a PolygonHalfEdge in a priority queue
// ordered by how sharp the vertex is (the sharpest unblocked convex vertex on top). A
// first pass prefers ears whose circumcircle holds no other vertex; failing that the
// sharpest ear whose triangle holds no other vertex is clipped; when no ear qualifies the
// rest is clipped without tests and 2050 is reported. Other vertices near an ear are found
// through a two-dimensional projection tree over the vertices. A left turn is convex, so
// rings are given counter-clockwise (Inquire_CounterClockwise, Reverse_Orientation).
//
// Triangles go to the subclass's Save_Triangle(previous datum address, tip datum, next
// datum): each triangle is (previous, tip, next), counter-clockwise for a counter-clockwise
// ring. The subclass may store a new datum through the first argument; the previous vertex
// then carries it into later triangles. A false return marks a failure: triangulation goes
// on and reports 1. A polygon of n >= 3 vertices always gives n - 2 triangles.
//
// Results: 0; 2089 with the warning "Polygon::Triangulate:  Cannot triangulate polygon
// with %d vertices!!!\n" for fewer than three vertices (no triangle); 2 when the tree
// cannot be built (no triangle); 2050 (no valid ear left) or 1 (Save_Triangle refused),
// both with the warning "Polygon::Triangulate:  Cannot triangulate polygon!!!\n" and every
// triangle still delivered. Warnings go through ErrorLoggerBase.
//
// The process-wide notifier (triangulationNotifier_, null at load, set by
// Register_TriangulationNotifier, owned by the caller, read and written without a lock)
// is told the vertices before every triangulation and, after a failed one, the vertices
// and edges of the last triangle.
//
// Lifetime and threads: the half-edges, the queue and the tree live for one Triangulate
// call, which keeps all its state in them; the point and data arrays must stay valid
// during the call. Separate polygons may be triangulated in separate threads.
#ifndef RQ_SURFACES_POLYGON_H
#define RQ_SURFACES_POLYGON_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"

namespace RQ
{

class PolygonHalfEdge;

class Polygon
{
public:
  // Told about the polygons being triangulated; the default bodies do nothing.
  class TriangulationNotifier
  {
  public:
    virtual ~TriangulationNotifier();
    virtual void Edge_Created(Vector2D const& from, Vector2D const& to);
    virtual void Vertex_Created(Vector2D const& point);

    // Walks the ring once from start (nothing for null): for each half-edge its point to
    // Vertex_Created when vertices is true, then its point and the next one's to
    // Edge_Created when edges is true.
    void Enumerate_Polygon(bool vertices, bool edges, PolygonHalfEdge const* start);
  };

  virtual ~Polygon();

  // Receives one triangle (see above); false marks a failure.
  virtual bool Save_Triangle(void const** previous, void const* tip, void const* next) = 0;

  // Triangulates the ring of count points; vertexData[i] is handed to Save_Triangle for
  // point i and vertexIds[i] is its identity (equal identities: the same vertex met
  // twice). The code as described above.
  Error Triangulate(Vector2D const* points, void const** vertexData, void const** vertexIds, int count);
  // Three vertex indices per triangle, in clipping order; the code goes to *error.
  static Array<unsigned int> Triangulate(Array<Vector2D> const& points, Error* error);
  // Clips the count-vertex ring entered at *first with the tolerance; *first then names a
  // half-edge of the last triangle (null for fewer than three vertices, which give 0 and
  // no triangle). 0, 2050 or 1 as described above.
  Error Triangulate_Subset(PolygonHalfEdge** first, int count, double tolerance);

  // Sets the process-wide notifier; null unregisters.
  static void Register_TriangulationNotifier(TriangulationNotifier* notifier);
  static TriangulationNotifier* triangulationNotifier_;

  // SetClassification_In or SetClassification_Out for the point by the even-odd crossing
  // rule (a vertex at the point's height counts as at or above it); Out for no points.
  // SetClassification_On is never given.
  static SetClassification Classify_Point(Vector2D const* points, int count, Vector2D const& point);
  // True when the signed area is at least 0, or for fewer than three points.
  static bool Inquire_CounterClockwise(Array<Vector2D> const& points);
  // Reverses the order of the points in place.
  static void Reverse_Orientation(Array<Vector2D>& points);
};

} // namespace RQ

#endif
