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
// Not linked yet (Not_implemented, 6, nothing changed): Inquire_Tolerance and the
// tolerance check of Check_Integrity (the curved-topology tolerancer plugs in there; the
// check empties a given error list first). The geometry-aware Euler operators (merging
// the two edges of the vertex on a joined curve, splitting, killing with a dangling edge,
// their candidate tests) come with the curved edge and coedge; until then the abstract
// Vertex operators apply.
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

protected:
  CurvedVertex() = default;
  ~CurvedVertex() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Entity* Internal_Copy() const override;

private:
  Vector3D point;

  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
