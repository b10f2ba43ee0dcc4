// MeshEdge: an edge of mesh topology, the straight segment between its two vertices (or,
// between vertices of a non-linear type, one piece of a higher-order edge chain). It
// carries no geometry of its own and no fields beyond Edge's. Run-time type "MeshEdge"
// (parent Edge), description "Mesh Edge", mesh topology, the mesh family's factory.
//
// Creation: Op_Create constructs the edge, stores it in the place and links it
// (Edge::Op_Create: a wire edge of the model, in both vertices' rings and, with a string,
// in the string, whose vertices' owners it offers); on failure the edge is killed, the
// place cleared and the base error answered. `string` may be null (an edge that a loop
// will take into a sheet).
//
// Mesh parent (Inquire_MeshParent): an edge in no string answers null when it is a wire
// edge, else the mesh parent of its first coedge. A string edge answers, of its coedges in
// radial order, the first non-null coedge parent: a CurvedCoedge gives its CurvedEdge,
// any other entity itself; null when none has one.
//
// Geometry: Op_Slit_Geometry and Op_Detach_Geometry do nothing and answer 0. The
// evaluation, measures, degree, colinearity, interior interpolation and bending angle
// below are the mesh cell geometry (their contracts in MeshEdge_Geometry.cpp): P0 and P1
// the start and end points, t in [0, 1]; a piece of a chain that is no valid element logs
// "MeshEdge::<operation>:  Unsupported MeshEdge!\n" and answers zero; the interior
// interpolations refuse a string edge with "MeshEdge::<operation>:  MeshEdge must be in
// Sheet interior!\n".
//
// Locate_Face (MeshEdge_Euler.cpp) places a coedge radially around the edge: each face use
// is represented by the frame of its coedge at the edge's mid-point, whose y axis points
// from the edge into the face, and the faces run in the positive sense about the edge's
// direction. The answer is the coedge after which `coedge` belongs (the byte is not
// used); the edge's first coedge when `coedge` is its only one, the other coedge when
// there is one. Faces leaving the edge in the same direction (within 1e-11) log the
// warning "MeshEdge::Locate_Face:  Face tangent to existing Face!\n" with the edge point,
// its length and both faces, fill `error` (3099, the edge, the two faces, the point) and
// answer Overlapping_faces (3099); a frame that cannot be made answers 4101 or 4102; no
// sector found logs "INTERNAL ERROR:  MeshEdge::Locate_Face:  Could not locate Face!\n"
// and answers 3074.
//
// File record: the entity header "MeshEdge", then the Edge part (the UIDs of one coedge,
// the start vertex, the end vertex and the string) and nothing else. Read_Native hands the
// edge out only when every field was read.
//
// Ownership and threads: as Edge.
#ifndef RQ_MESH_MESHEDGE_H
#define RQ_MESH_MESHEDGE_H

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Edge.h"

namespace RQ
{

class MeshCoedge;
class MeshFace;
class MeshString;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class SurfaceVertex;

class MeshEdge : public Edge
{
  RQ_DECLARE_CLASSID(MeshEdge)

public:
  static Error Op_Create(MeshString* string, MeshVertex* start, MeshVertex* end, MeshEdge** edge);
  static Error Read_Native(NativeFileReader const* reader, Entity** edge);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // The mesh checks (MeshCells_Check.cpp; `errors` emptied, never filled): the radial
  // order (MeshEdge_Check_RadialOrdering), then for a string edge a degree other than the
  // string's logs "MeshEdge::Check_Integrity:  %s %p has different degree (%d) than that
  // of %s %p (%d)!\n" and answers 3105.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  Entity* Inquire_MeshParent() const;

  Error Op_Slit_Geometry(Edge* newEdge) override;
  Error Op_Detach_Geometry() override;
  Error Locate_Face(Coedge const* coedge, unsigned char sense, Coedge** after, EntityError& error) const override;

  // ---- Mesh cell geometry (MeshEdge_Geometry.cpp) ----
  // The point at t: (1 - t) P0 + t P1 for a linear edge, else the chain element's point.
  Vector3D Evaluate(double t) const;
  // The derivative with respect to t (not normalised).
  Vector3D Evaluate_Tangent(double t) const;
  double Compute_Length() const;
  Vector3D Compute_Centroid() const;
  // The box of the edge's two vertices; 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // 1, 2 or 3; 0 for a chain that is no valid element.
  int Inquire_Degree() const;
  bool Inquire_Colinear(MeshEdge const* other) const;
  Vector2D Interpolate_SurfaceParameters_Interior(double t) const;
  // Unit.
  Vector3D Interpolate_Normals_Interior(double t) const;
  // The bending angle in degrees at the vertex this edge (end `atEnd`: 0 start, 1 end)
  // shares with `other` (end `otherAtEnd`).
  Error Compute_VertexBendingAngle(unsigned char atEnd, Edge const* other, unsigned char otherAtEnd,
                                   double* angle) const override;

  // ---- Euler operators (MeshEdge_Euler.cpp) ----
  // Outputs are cleared first; 0 or the first failure, nothing rolled back.
  // The base test, and the faces of the first coedge and its radial partner coplanar (not
  // asked when either face has no plane, as inside Euler_Kill_WithFace).
  bool Euler_Inquire_Kill_WithFace_Candidate(bool flag) const override;
  // Collapses the edge: `vertex` (one of its ends) is absorbed into the other end, which
  // keeps its point; the two surface vertices of each face at the edge merge.
  Error Euler_Merge_Vertices(Vertex* vertex) override;
  // Removes the edge and merges `face` (one of its two faces) into the other face, whose
  // plane is left stale.
  Error Euler_Kill_WithFace(Face* face) override;
  // Removes an edge whose two uses lie in one loop and splits the loop in two; `sense`
  // picks the use (its reversed flag) after which the run moves into the new loop, which
  // becomes the outer loop when it winds with the face.
  Error Euler_Kill_AndMakeLoop(bool sense, Loop** loop) override;
  // Splits the edge at a new vertex at `point` (`atStart`: the new edge takes the old
  // start vertex). `surfaceVertices`, when given, supplies the new vertex's surface vertex
  // for each coedge in radial order ("MeshEdge::Euler_Split:  %d SurfaceVertices provided
  // but %d needed!\n" and 2089 when short, a warning "... but only %d used!\n" when
  // long); otherwise a sheet interior edge shares one surface vertex per sheet and a
  // string edge gets one per face, interpolated from the neighbours. The cached compressed
  // form of an uncompressed string of the edge is flushed.
  Error Euler_Split(bool atStart, Vector3D const& point, EntityList<SurfaceVertex>* surfaceVertices,
                    MeshEdge** edge, MeshVertex** vertex);
  // Doubles the edge of `coedge`: a new edge with the same ends and a new two-sided face
  // between the two; a SplitEvent (this, new edge).
  Error Euler_Slit(MeshCoedge* coedge, MeshEdge** edge, MeshFace** face);

protected:
  MeshEdge() = default;
  ~MeshEdge() override = default;

  Entity* Internal_Copy() const override;
  Error Write_Native(NativeFileWriter* writer) const override;

  friend class MeshString;
  friend class MeshTopologyFactory;
  // The imprinter gives paired edges that lie in no string its intersection strings.
  friend class MeshModelImprinter;
};

// Integrity checks
// The coedges of the edge must follow each other counter-clockwise about the edge's
// direction (their frames' y axes at 0.5, each consecutive triple in radial order); an
// edge of one or two coedges passes. Each failing triple logs "MeshCoedge does not have
// correct radial ordering\n      - Edge point    = %s\n" and the answer is 3082; a frame
// that cannot be computed logs "Cannot compute frame to check MeshCoedge\n" and its code
// is answered at once (MeshCells_Check.cpp).
Error MeshEdge_Check_RadialOrdering(MeshEdge const* edge);

} // namespace RQ

#endif
