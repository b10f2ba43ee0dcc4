// The RQ mesh topology (rq/mesh) is the faceted realisation of the abstract topology of
// rq/topology: polygonal faces bounded by loops of coedges, straight edges between vertices
// that carry their own points, and the sheets, strings, shells, regions and models that
// hold them. Each mesh class answers the mesh family's TopologyFactory
// (MeshTopologyFactory), through which the abstract operations make new mesh entities. It
// uses rq/curved (its entities only as mesh parents), rq/topology, rq/object and rq/base.
//
// MeshVertex: a vertex of mesh topology, the realisation of Vertex that carries its own
// point (`point_`, model units) and a non-linear type (`nonLinearType_`, the dimension of
// the element interior that holds the node; 0 for an element corner). Run-time type
// "MeshVertex" (parent Vertex), description "Mesh Vertex", mesh topology, the mesh
// family's factory.
//
// Creation: Op_Create constructs a vertex of type 0, stores it in the place, makes it a
// wire vertex of the model (Vertex::Op_Create; 3074 when the model refuses it) and stores
// the point whether or not that succeeded; on failure the vertex is killed and the place
// cleared. The default constructor (type 0, point at the origin) serves the factory.
//
// Non-linear type: Assign_NonLinearType accepts the current value and any value while the
// type is 0; any other change logs "MeshVertex::Assign_NonLinearType:  Invalid change from
// %d to %d\n" (error) and answers 2089 with the type kept. Reset_NonLinearType sets 0.
// The type is the vertex's non-linear dimension, which the base check keeps at or below
// the owner's dimension.
//
// Moving: Assign_Point stores the point, broadcasts a ChangeEvent (its failure is
// answered) and then invalidates what depends on the position: the faces around the
// vertex get stale planes, their sheets' boxes are reset and each gets a ChangeEvent; the
// strings of the vertex's string edges have their boxes reset; each neighbouring vertex
// gets a ChangeEvent (Low_Inquire_/Low_Notify_NeighborsAffectedByChange; the first failing
// broadcast is answered).
//
// Surface vertices: the coedges that start at the vertex are visited in traversal order
// (the edge ring from the entry edge, each non-wire edge's coedges in radial order, those
// that start here). Inquire_SurfaceVertices lists their distinct start surface vertices
// in first-seen order; Inquire_AnySurfaceVertexInSheet answers the first one whose
// coedge's face lies in the sheet (null for none, a null sheet or a wire vertex).
// Attach_SurfaceVertexManifold gives one surface vertex to every coedge of the closed fan
// through the first coedge at the vertex (the coedge of the entry edge that starts here),
// stepping to the radial neighbour of each coedge's predecessor in its loop; a vertex
// without edges or coedges, or a fan that does not close within the vertex's coedge
// count (or meets a coedge that does not start here), logs "INTERNAL ERROR:  MeshVertex::
// Attach_SurfaceVertexManifold:  ...\n" and answers 3074 with nothing attached (the fan is
// walked in full before any coedge is changed).
//
// File record: the entity header "MeshVertex", the Vertex part (the owner dimension
// byte), then UInt8 `nonLinearType_` and Vector3 `point_`. Read_Native hands the vertex
// out only when every field was read (the half-read vertex is deleted).
// Internal_Copy copies the Vertex links, the owner class, the type and the point;
// Internal_Transform moves the point.
//
// Ownership and threads: as Vertex.
#ifndef RQ_MESH_MESHVERTEX_H
#define RQ_MESH_MESHVERTEX_H

#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshModel;
class MeshSheet;
class MeshTopologyFactory;
class NativeFileReader;
class SurfaceVertex;

class MeshVertex : public Vertex
{
  RQ_DECLARE_CLASSID(MeshVertex)

public:
  enum NonLinearType
  {
    NonLinear_None = 0,
    NonLinear_Edge = 1,
    NonLinear_Face = 2,
    NonLinear_Cell = 3
  };

  static Error Op_Create(MeshModel* model, Vector3D const& point, MeshVertex** vertex);
  static Error Read_Native(NativeFileReader const* reader, Entity** vertex);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // The point as a zero-width box; always 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // The mesh checks (MeshCells_Check.cpp; `errors` emptied, never filled): a vertex with
  // coedges inside a sheet (owner dimension 2) must have exactly one surface vertex, else
  // "MeshVertex::Check_Integrity:  %s at %s in Sheet interior has %d SurfaceVertices
  // (should be 1)!\n" and 3074; every other vertex passes (0).
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  Vector3D Inquire_Point() const override { return point_; }
  Error Assign_Point(Vector3D const& point);
  NonLinearType Inquire_NonLinearType() const { return static_cast<NonLinearType>(nonLinearType_); }
  Error Assign_NonLinearType(NonLinearType type);
  Error Reset_NonLinearType();

  void Low_Inquire_NeighborsAffectedByChange(EntityList<MeshFace>& faces, EntityList<MeshEdge>& edges,
                                             EntityList<MeshVertex>& vertices) const;
  Error Low_Notify_NeighborsAffectedByChange(EntityList<MeshFace>& faces, EntityList<MeshEdge>& edges,
                                             EntityList<MeshVertex>& vertices);

  Error Attach_SurfaceVertexManifold(SurfaceVertex* surfaceVertex);
  void Inquire_SurfaceVertices(EntityList<SurfaceVertex>* surfaceVertices) const;
  SurfaceVertex* Inquire_AnySurfaceVertexInSheet(MeshSheet const* sheet) const;

  // The base inquiry unchanged.
  void Inquire_OrientedStrings(EntityList<String>* strings, Array<unsigned char>* senses, int* count) const override;

  // ---- Euler operators (MeshVertex_Euler.cpp) ----
  // Outputs are cleared first; 0 or the first failure, nothing rolled back.
  // Glues `other` onto this vertex (it survives at its own point), then notifies the
  // faces, edges and vertices that the move of `other`'s edges touched.
  Error Op_Glue(Vertex* other) override;
  // The base test, and the vertex's two edges colinear.
  bool Euler_Inquire_Merge_Edges_Candidate() const override;
  // The base test, and no non-linear type.
  bool Euler_Inquire_Loop_Kill_Candidate() const override;
  // Removes this vertex of degree two by absorbing `edge` into the other edge; the coedge
  // that runs on past the vertex keeps the far end's surface vertex; the faces along the
  // surviving edge get stale planes and a ChangeEvent. An edge without coedges is refused
  // with "INTERNAL ERROR:  MeshVertex::Euler_Merge_Edges:  Edge has no Coedges!!!\n" and
  // 3074, nothing changed.
  Error Euler_Merge_Edges(Edge* edge) override;
  // Removes this vertex with its only (dangling) edge; DeleteEvents before, a ChangeEvent
  // for the far vertex after.
  Error Euler_Kill_WithEdge() override;
  // Splits the vertex at which `first` and `last` start: the coedges from `first` up to
  // (not including) `last` around the vertex move to a new vertex at the same point,
  // joined to this one by a new edge; surface vertices shared across the cut are split,
  // the new edge's uses get the surface vertices of their neighbours (copies on a string
  // edge or a dangling edge). `first` equal to `last` makes a dangling edge. A SplitEvent
  // and ChangeEvents for the two faces of the new edge.
  Error Euler_Split(MeshCoedge* first, MeshCoedge* last, MeshEdge** edge, MeshVertex** vertex);

  MeshVertex() = default;

  // The compressed edge element gives its nodes their owning string.
  friend class CMeshEdge;
  // ---- Surface vertices of the sheets at the vertex (MeshVertex_SurfaceVertices.cpp) ----
  // A fan is a maximal run of the coedges starting here that are joined across interior
  // (non-string) edges: the coedge before one in its loop ends here, and when its edge lies
  // in no string the other coedge of that edge starts here again. A null sheet stands for
  // every sheet at the vertex.
  // Merge_SurfaceVerticesInSheet: `count` is set to 0; of the coedges starting here (in
  // the sheet's faces when a sheet is given), those not on string edges are visited from the
  // last to the first; where a coedge and the coedge across its edge's predecessor use
  // different surface vertices, the latter absorbs the former (SurfaceVertex::Op_Merge: the
  // survivor keeps its parameter, normal and pole flag) and `count` grows by one. The first
  // failing merge is answered; else 0. A wire vertex merges nothing.
  Error Merge_SurfaceVerticesInSheet(MeshSheet const* sheet, int* count);
  // Split_SurfaceVerticesInSheet: `created` is emptied; each surface vertex of the vertex
  // (owned by a coedge of the sheet when one is given) that serves more than one fan is
  // split (SurfaceVertex::Op_Split: parameter, normal, pole flag and mesh parent copied)
  // so that every fan but the last one found gets a new one, appended to `created`; the
  // fans are found from a coedge on a string edge first. A failing split is answered; a
  // surface vertex orphaned by the move logs "INTERNAL ERROR:  MeshVertex::
  // Split_SurfaceVerticesInSheet:  Unexpectedly orphaned SurfaceVertex!\n" and answers
  // 3074. Surface vertices made before a failure stay attached. A wire vertex gives none.
  Error Split_SurfaceVerticesInSheet(MeshSheet const* sheet, EntityList<SurfaceVertex>& created);
  // The compressed sheet face gives its nodes their owning sheet.
  friend class CMeshSheetFace;
  // The compressed cell gives its nodes their owning region.
  friend class CMeshCell;

  // The compressed string reads and restores its nodes' owning classes and wire state.
  friend class CMeshString;

protected:
  ~MeshVertex() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Write_Native(NativeFileWriter* writer) const override;
  int Inquire_NonLinearDimension_() const override { return nonLinearType_; }

private:
  unsigned char nonLinearType_ = 0;
  Vector3D point_ = Vector3D(0.0, 0.0, 0.0);

  // The Euler operators place the vertices they make without a move's events.
  friend class MeshEdge;
  friend class MeshLoop;
  friend class MeshString;
  friend class CMeshSheet;
  friend class MeshTopologyFactory;
};

} // namespace RQ

#endif
