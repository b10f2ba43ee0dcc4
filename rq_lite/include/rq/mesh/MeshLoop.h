// MeshLoop: a loop of mesh topology, a closed ring of mesh coedges of one mesh face (or a
// singular loop at one vertex). It has no fields beyond Loop's. Run-time type "MeshLoop"
// (parent Loop), description "Mesh Loop", mesh topology, the mesh family's factory.
//
// Creation from edges (Op_Create with edges): a loop of the face through the edges in
// order, coedge i on edge i with sense byte i of `senses`, radially next to entry i of
// `radialNeighbours` when given (entries may be null), the face's outer loop when `outer`.
// The base creation (Loop::Op_Create) makes and links the coedges; shells are merged
// unless the face's sheet is expanding from its compressed form. Then coedge i gets its
// start surface vertex: entry i of `surfaceVertices` when the list is given, else the one
// its start vertex already has in the sheet, else a new one (2 when it cannot be made).
// Coedges put on an edge with two or more coedges without a given neighbour are moved to
// their radial places (Edge::Op_Relocate_Coedge) and the shells merged after. `coedges`
// (may be null) receives the new coedges in loop order. Any failure kills the loop, clears
// the place and is answered.
//
// Creation from a ring of vertices: for each vertex i and its successor j, an existing
// edge joining them is reused with its sense, else a new stringless edge from i to j is
// made (a failure ends the operation, edges made so far stay); then the edge form runs
// with those edges and senses. Coedge i starts at vertex i, so entry i of
// `surfaceVertices` belongs to vertex i. Faces built from rings that share two
// consecutive vertices share the edge between them.
//
// Op_CreateSingular: a singular loop of the face at the vertex (Loop::Op_CreateSingular).
//
// Geometry (MeshLoop_Geometry.cpp): the signed area, the orientation and the box.
//
// File record: the entity header "MeshLoop", then the Loop part (the UIDs of the face,
// the next loop and the first coedge). Read_Native hands the loop out only when every
// field was read. Internal_Transform changes nothing (0).
//
// Ownership and threads: as Loop.
#ifndef RQ_MESH_MESHLOOP_H
#define RQ_MESH_MESHLOOP_H

#include "rq/base/Array.h"
#include "rq/base/SetClassification.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Loop.h"

namespace RQ
{

class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class SurfaceVertex;

class MeshLoop : public Loop
{
  RQ_DECLARE_CLASSID(MeshLoop)

public:
  static Error Op_CreateSingular(MeshFace* face, MeshVertex* vertex, MeshLoop** loop);
  static Error Op_Create(MeshFace* face, bool outer, EntityList<MeshEdge> const* edges,
                         Array<unsigned char> const* senses, EntityList<MeshCoedge> const* radialNeighbours,
                         EntityList<SurfaceVertex> const* surfaceVertices, MeshLoop** loop,
                         EntityList<MeshCoedge>* coedges);
  static Error Op_Create(MeshFace* face, bool outer, EntityList<MeshVertex> const* vertices,
                         EntityList<SurfaceVertex> const* surfaceVertices, MeshLoop** loop,
                         EntityList<MeshCoedge>* coedges);
  static Error Read_Native(NativeFileReader const* reader, Entity** loop);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // The mesh checks (MeshCells_Check.cpp; `errors` emptied, never filled): the coedges
  // (unless singular; the last failure is answered); the type; an inner loop must run
  // clockwise ("Inner MeshLoop orientation incorrect!\n", 3074; open or zero-area inner
  // loops only warn); inner and singular loops must lie inside the face's other loops
  // (Classify_Loop; "Inner MeshLoop not in MeshFace interior!\n", 3074).
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // ---- Mesh cell geometry (MeshLoop_Geometry.cpp) ----
  // Signed: negative for a loop running clockwise about its face's normal.
  double Compute_Area() const;
  Error Compute_Orientation(bool* positive, bool* zeroArea, bool* noArea) const;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  // ---- Euler operators (MeshLoop_Euler.cpp) ----
  // Outputs are cleared first; 0 or the first failure, nothing rolled back.
  // Joins `other` into this loop by a new edge from the start vertex of `coedge` (this
  // singular loop's vertex when null) to that of `otherCoedge`; `other` is deleted. The
  // new uses take the surface vertices of the coedges they precede (new ones with the
  // face normal for singular loops); `edge` is set only when the edge is made.
  Error Euler_Kill_AndMakeEdge(MeshCoedge* coedge, MeshLoop* other, MeshCoedge* otherCoedge, MeshEdge** edge);
  // Cuts the loop by a new edge from the start vertex of `coedge` to that of
  // `otherCoedge`; the run from `coedge` up to the coedge before `otherCoedge` becomes the
  // outer loop of a new face of the sheet (stale plane); inner loops inside the new face
  // move to it. A SplitEvent (face, new face).
  Error Euler_Make_EdgeAndFace(MeshCoedge* coedge, MeshCoedge* otherCoedge, MeshEdge** edge, MeshFace** face);
  // A dangling edge from a new vertex at `point` to the start vertex of `coedge` (this
  // singular loop's only vertex when null; 3074 otherwise); the use leaving the new vertex
  // gets `surfaceVertex` (a new one with the face normal and a warning when null), the use
  // leaving the anchor the anchor's surface vertex in this face.
  Error Euler_Make_EdgeAndVertex(MeshCoedge* coedge, Vector3D const& point, SurfaceVertex* surfaceVertex,
                                 MeshEdge** edge, MeshVertex** vertex);
  // Reverses the loop and keeps every coedge's start surface vertex at its start vertex.
  Error Op_Reverse_Orientation() override;

  // ---- Point classification (MeshLoop_Classify.cpp) ----
  // The side of this loop on which `point` lies, in the plane of the loop's face (brought
  // up to date first): the coedges' start points and the point are projected onto the
  // principal plane that drops the axis of the normal's largest component, and the even-odd
  // crossing rule (Polygon::Classify_Point) gives SetClassification_In or
  // SetClassification_Out. For an inner or a singular loop the two are exchanged, so the
  // answer says whether the point is in the face's part of the plane as far as this loop
  // goes. A loop of fewer than three coedges is crossed by nothing: an outer one leaves
  // every point outside, an inner or singular one every point inside. `nearest` becomes
  // null and `hitClass` Coedge's class identifier; the tolerance is not used. Always 0.
  Error Classify_Point(Vector3D const& point, double tolerance, MeshCoedge** nearest, ClassID* hitClass,
                       SetClassification* result) const;

  MeshLoop() = default;

protected:
  ~MeshLoop() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Write_Native(NativeFileWriter* writer) const override;

  friend class MeshTopologyFactory;
};

// The largest distance of the loop's vertices from the plane (MeshLoop_Geometry.cpp).
double Loop_Compute_DistanceToPlane(MeshLoop const* loop, UnparameterizedPlane const* plane);

} // namespace RQ

#endif
