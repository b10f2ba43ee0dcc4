// CurvedVertex: a vertex of curved topology, the realisation of Vertex that carries its
// own 3-D point. The point is independent of the curves of the vertex's edges (their ends
// should meet it within the vertex tolerance). Run-time type "CurvedVertex" (parent
// Vertex), description "Curved Vertex", curved topology, the curved family's factory.
//
// Op_Create constructs a vertex, stores it in the place, makes it a wire vertex of the
// model (owned by the model) and gives it the point; on failure (3074 when the model
// refuses it) the vertex is killed and the place cleared. No event is broadcast and no
// database is involved. The Euler operators of Vertex that make vertices for curved
// topology construct curved vertices through the factory and set their points after.
//
// Assign_Point moves the vertex and broadcasts a ChangeEvent (its result is answered).
// Compute_Point is the average of the ends of the edges' curves at the vertex: 2088 with
// (0, 0, 0) for a vertex without edges; an edge without a curve logs "CurvedVertex::
// Compute_Point:  Missing CurvedEdge Curve\n" (warning) and gives 3077 while the other
// edges still count. Each edge end counts the curve point at the low end of the edge's
// limits when the vertex's end byte equals the edge's sense, else at the high end.
//
// Inquire_ExtentBox is the zero-width box at the point (0); Internal_Transform moves the
// point (0); Op_Glue is Vertex::Op_Glue followed by a ChangeEvent on this vertex.
//
// Geometry-aware Euler operators. Two pieces of one curve meet joinably at the vertex
// when the piece along which the parameter arrives (A) and the one along which it leaves
// (B) satisfy A.low <= B.low, A.high <= B.high and |B.low - A.high| <= a tenth of the
// curve's own parameter range. Euler_Inquire_Merge_Edges_Candidate: Vertex's test (two
// edge ends on two edges, no singular loop), and the two edges share one curve with one
// sense whose pieces meet joinably here (or neither has a curve). Euler_Merge_Edges
// (edge) removes `edge` and this vertex, the other (kept) edge taking over `edge`'s far
// vertex: a non-candidate logs "CurvedVertex::Euler_Merge_Edges:  Pairs of Edges or
// Coedges are not joinable based on geometry restrictions!\n" (error) and answers 2088
// with nothing changed; otherwise a MergeEvent (kept, edge) and a DeleteEvent on the
// vertex, then the kept edge's interval is stretched over `edge`'s piece (edges without
// curves merge as they are; pieces that cannot be joined lose their curves and the
// merged edge gets one made from its coedges), then ChangeEvents on the kept edge and
// its two vertices. The first failure is answered at once.
// Euler_Split (first, second) splits the start vertex of `first` by a new edge to a new
// vertex at the point of `second`'s start vertex (the loop's Euler_Make_EdgeAndVertex
// when the two coincide), then a SplitEvent and ChangeEvents on the faces on both sides
// of the new edge; it takes the coedges by their Coedge base. Euler_Kill_WithEdge removes
// the vertex with its only edge (a manifold edge, or a dangling edge of a wire frame)
// after DeleteEvents on both, releasing the geometry of the edge and its coedges, then a
// ChangeEvent on the far vertex; 3074 with
// nothing changed for a vertex that has other uses. Inquire_Interior_Candidate tells the
// owner computation whether the vertex may lie inside its edges: two string-edge ends of
// two edges, or both ends of one closed edge without a curve or on a periodic one; without
// string edges any count of edge ends but one, or one end of a manifold edge.
//
// Inquire_Tolerance is CurvedTopologyTolerancer::Vertex_Inquire_Tolerance. Check_Integrity
// empties a given error list (nothing is added, the level is not used) and checks the
// tolerance against its range R (CurvedTopologyTolerancer::Vertex_Compute_ToleranceRange):
// R empty: "No valid tolerance for CurvedVertex - incident edges too inaccurate\n      -
// Vertex Tolerance Range = %s\n      - Vertex Point   = %s\n" (error) and 3086; below R the
// warnings "CurvedVertex tolerance too small based on tolerances of incident edges\n ..."
// and "        - Raising tolerance to acceptable value (maximum tolerance of incident
// edges)\n", and the tolerance raised to R's low end; above R "CurvedVertex tolerance too
// large based on distance to nearby vertices\n ..." as a warning up to 20 times
// LargeSamePoint_, beyond that as an error with 3086. The errors of the inquiries are
// answered otherwise (the range's first).
//
// Coedges: around an edge with coedges the merge test also needs each coedge and its
// neighbour through the vertex on one surface curve with one sense and joinable pieces
// (the edge curves decide when no pair has a surface curve); the merge stretches each
// neighbour's piece over the merged coedge's ("CurvedVertex::Euler_Merge_Edges:  Pairs of
// Coedges must share SurfaceCurves with identical orientations!\n", error, 2088, when a
// pair does not share its curve). A vertex with one manifold edge whose two coedges lie
// in one face on different surface curves is no interior candidate when the first is a
// seam curve.
//
// File record: the entity header "CurvedVertex", the Vertex record (the owner dimension
// byte), then the point (three doubles). Read_Native hands the vertex out only on success.
// Internal_Copy copies the Vertex links, the owner class and the point.
//
// Ownership and threads: as Vertex.
#ifndef RQ_CURVED_CURVEDVERTEX_H
#define RQ_CURVED_CURVEDVERTEX_H

#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

class Coedge;
class CurvedEdge;
class CurvedLoop;
class CurvedModel;
class CurvedTopologyFactory;
class NativeFileReader;

class CurvedVertex : public Vertex
{
  RQ_DECLARE_CLASSID(CurvedVertex)

public:
  static Error Op_Create(CurvedModel* model, Vector3D const& point, CurvedVertex** vertex);
  static Error Read_Native(NativeFileReader const* reader, Entity** vertex);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;

  Vector3D Inquire_Point() const override { return point; }
  Error Assign_Point(Vector3D const& p);
  Error Compute_Point(Vector3D& p) const;
  Error Inquire_Tolerance(double* tolerance) const;

  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Error Op_Glue(Vertex* other) override;

  Error Euler_Split(Coedge* first, Coedge* second, CurvedEdge** edge, CurvedVertex** vertex);
  Error Euler_Merge_Edges(Edge* edge) override;
  bool Euler_Inquire_Merge_Edges_Candidate() const override;
  Error Euler_Kill_WithEdge() override;

protected:
  CurvedVertex() = default;
  ~CurvedVertex() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Entity* Internal_Copy() const override;
  bool Inquire_Interior_Candidate() const override;

private:
  Vector3D point;

  // The curved loop places new vertices without an event and asks the interior test
  // while it softens seams.
  friend class CurvedLoop;
  friend class CurvedString;
  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
