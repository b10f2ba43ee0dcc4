// Edge: the abstract topological edge, realised by the curved and the mesh families.
//
// Members: ec_p_, the first coedge of the edge's radial ring or, for a wire edge, the
// edge's Wire in its model's wire-edge ring; the start vertex ev_start_p_ with the links
// ev_start_prev_p_ and ev_start_next_p_ of the start vertex's edge ring; the end vertex
// ev_end_p_ with ev_end_prev_p_ and ev_end_next_p_ (null for a closed edge, which sits in
// its vertex's ring once, through its start links); estr_p_, the string that holds the
// edge, with estr_prev_p_ and estr_next_p_ of the string's edge ring. A new edge has all
// members null.
//
// An edge is a wire edge exactly when ec_p_ holds a Wire (Inquire_Wire_), so an edge of a
// string that no face uses is a wire edge too. Its owning topology is stored only as its
// string; any other owner is computed on demand.
//
// Topological type: 0 wire, 1 lamina (one coedge), 2 manifold (two of different sense),
// 3 non-manifold (anything else). A non-wire edge without coedges exists only inside an
// operation: Inquire_Model answers null and Inquire_TopologicalType answers 3074 for it,
// and Op_Kill refuses it with 3074.
//
// Native record (after the realisation's header): the UIDs of ec_p_, ev_start_p_,
// ev_end_p_ and estr_p_; the ring links are rebuilt by the model after a read.
//
// Ownership: an edge is owned by no face; it lives in its string and its vertices' rings
// and is killed by the operations that remove its last use. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_EDGE_H
#define RQ_TOPOLOGY_EDGE_H

#include "rq/base/Array.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Face;
class Loop;
class Model;
class Region;
class Sheet;
class Shell;
class NativeFileReader;
class String;
class Vertex;

class Edge : public Topology
{
  RQ_DECLARE_CLASSID(Edge)

public:
  enum TopolType
  {
    TopolType_Wire = 0,
    TopolType_Lamina = 1,
    TopolType_Manifold = 2,
    TopolType_NonManifold = 3
  };
  enum VertexType
  {
    VertexType_Open = 0,
    VertexType_Closed = 1
  };

  Entity* Copy(bool share) const override;

  Vertex* Inquire_StartVertex() const { return ev_start_p_; }
  Vertex* Inquire_EndVertex() const { return ev_end_p_; }
  String* Inquire_String() const { return estr_p_; }
  // Null for a wire edge.
  Coedge* Inquire_FirstCoedge() const;
  // The wire's model for a wire edge, else the model of the first coedge (null when the
  // edge has none).
  Model* Inquire_Model() const;
  Error Inquire_VertexType(VertexType* type) const;
  // 0; 3074 with an "INTERNAL ERROR" message for a non-wire edge without coedges.
  Error Inquire_TopologicalType(TopolType* type) const;
  // The radial ring from the first coedge (nothing for a wire edge).
  void Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const;
  // The distinct faces (sheets) of the radial ring's coedges, in first-seen order.
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;
  // The distinct shells (regions) on both sides of those sheets, front first, in order of
  // first visit.
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;
  void Inquire_Regions(EntityList<Region>* regions, int* count) const;

  // The string, else the computed owner; an edge that must be held by a string but is in
  // none logs "INTERNAL ERROR:  Edge::Inquire_OwningTopology:  %s %p is required boundary
  // but not in a String!\n" and answers its model.
  Topology* Inquire_OwningTopology() const;
  int Inquire_OwningTopologyDimension() const;

  // Kills the faces that use the edge (Face::Op_Kill), deletes the edge and hands end
  // vertices left bare to the model as wire vertices, recomputing their owners (an
  // independent one is kept when `keep_independent_vertices`). Goes on after failures and
  // answers the last one; 3074, changing nothing, for a non-wire edge without coedges, and
  // 3074 ("INTERNAL ERROR:  Edge::Op_Kill:  %s %p keeps Coedge %p!\n"), the edge kept,
  // when a coedge in no face is left on it.
  Error Op_Kill(bool keep_independent_vertices);

  // The edge of the same string that continues at the end vertex (Next) or leads into the
  // start vertex (Prev); null without a message where the vertex owns itself. Every fault
  // logs an error and answers null: "Edge::Inquire_NextSortedInString:  Edge does not
  // belong to a String!\n"; "INTERNAL ERROR:  Edge::Inquire_NextSortedInString:  Expected
  // 2 Edges in String interior - found %d at %s!\n" (the count and the vertex point; the
  // Prev text has the count alone); "... with opposing orientations relative to
  // Vertex!\n"; "... Edge not in same String but joining Vertex not marked as Model
  // boundary!\n"; "... Unexpected configuration of String Edges!\n".
  Edge* Inquire_NextSortedInString() const;
  Edge* Inquire_PrevSortedInString() const;

  // True when the edge is manifold and both its coedges lie in one loop (with
  // `allow_singular` false they must not follow each other there, so that killing the
  // edge into a loop leaves no loop empty).
  virtual bool Euler_Inquire_Kill_AndMakeLoop_Candidate(bool allow_singular) const;

  // Edge operations (Edge_Operations.cpp, Edge_Glue.cpp); out-parameters are cleared
  // first, results are 0 or the first failure, nothing is rolled back.
  // Splits the edge by a new vertex N: with `at_start` the new edge runs from the start
  // vertex to N and this edge from N on, else this edge runs to N and the new edge from N
  // to the old end. Every use gets a new coedge next to it in the order of travel, in the
  // same radial order; a coedge-less edge's new edge is a wire edge. N is owned by the
  // string, else by the first coedge's sheet.
  Error Euler_Split(bool at_start, Edge** new_edge, Vertex** new_vertex);
  // Kills a manifold edge whose coedges share one loop; the chain through the start
  // vertex (`start_side`) or the end vertex goes into a new inner loop of the face.
  virtual Error Euler_Kill_AndMakeLoop(bool start_side, Loop** new_loop);
  // Kills a manifold edge between two faces of one sheet together with `face`; the face
  // across the edge takes over its loops. The last loop transfer's status, else 0.
  virtual Error Euler_Kill_WithFace(Face* face);
  // Manifold, two different faces of one sheet; without `allow_singular` not when each
  // coedge is alone in its loop.
  virtual bool Euler_Inquire_Kill_WithFace_Candidate(bool allow_singular) const;
  // Collapses the edge: `vertex` (one of its ends) merges into the other end. 0 or 3074.
  virtual Error Euler_Merge_Vertices(Vertex* vertex);
  // Moves every coedge of `other` into this edge's radial ring (located by Locate_Face
  // unless `no_locate`; failed locations' errors appended to `errors`) and deletes it; a
  // wire `other` is only killed. "INTERNAL ERROR - Edge::Op_Glue - Edges do not share
  // vertices!\n" and 3074, nothing changed, for edges between other vertices. Broadcasts
  // a MergeEvent, then ChangeEvents for the edge and its start and end vertex. A string
  // that `other` leaves empty is merged into this edge's string (String::Op_Merge).
  Error Op_Glue(Edge* other, unsigned char sense, bool no_locate, Array<EntityError>* errors);
  // Moves the listed coedges (in radial order; others ignored) onto a new edge of the
  // family between the same vertices in the same string; a stringless edge's sheets are
  // separated ("INTERNAL ERROR:  Edge::Op_Unglue:  Created more than one new Sheet!\n",
  // 3074). A SplitEvent, then ChangeEvents for the start and the end vertex.
  Error Op_Unglue(EntityList<Coedge> const* coedges, Edge** new_edge, Sheet** new_sheet);
  // Swaps the vertices, flips every coedge's sense and reverses the radial order; a
  // ChangeEvent's status.
  virtual Error Op_Reverse_Orientation();
  // c0, c1, ..., cn-1 becomes c0, cn-1, ..., c1 for more than two coedges. 0.
  Error Op_Reverse_RadialOrdering();
  // Puts the coedge after the coedge Locate_Face answers (sense 0); `flag` is set false.
  Error Op_Relocate_Coedge(Coedge* coedge, bool* flag);

  // Equips the new edge of an unglue with geometry taken from this edge.
  virtual Error Op_Slit_Geometry(Edge* new_edge) = 0;
  // The coedge of this edge after which `coedge` (with `sense` 1 when its sense is to be
  // flipped) belongs radially, in `after`; or non-zero with `error` filled.
  virtual Error Locate_Face(Coedge const* coedge, unsigned char sense, Coedge** after, EntityError& error) const = 0;

  // Releases the edge's geometry before the edge is deleted.
  virtual Error Op_Detach_Geometry() = 0;
  // The bending angle in degrees at the vertex that this edge (its end `sense`: 0 start,
  // 1 end) shares with `other` (its end `other_sense`): 180 minus the angle between the
  // two edge directions there.
  virtual Error Compute_VertexBendingAngle(unsigned char sense, Edge const* other, unsigned char other_sense,
                                           double* angle) const = 0;

protected:
  Edge() = default;
  ~Edge() override;

  // Makes the edge a wire edge of the start vertex's model, links it into both vertex
  // rings (taking wire vertices out of the model's wire ring) and, with a string, into
  // the string, offering the string to both vertices as owner. 3074 when the model's wire
  // bookkeeping fails; the first failure otherwise.
  Error Op_Create(String* string, Vertex* start, Vertex* end);

  // The geometry is the realisations'; a transform that is no proper rotation (its linear
  // part's determinant not above 0) reverses the radial order.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  static Error Read_Native(NativeFileReader const* reader, Edge* edge);
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Leaves the string's ring: the edge no longer takes itself out of it when deleted.
  void Release_ReadLinks() override;
  // Parents: the two vertices; children: the coedges, then the string, else the model of
  // a wire edge. The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // The checks of a coedge's and the model's check: "ev_start_p_ NULL!\n", "ev_end_p_
  // NULL!\n", "ec_p_ invalid!\n", "e_wire invalid!\n", "w_vertex invalid!\n", "estr_p_
  // invalid!\n", "Edge owned by multiple Models!!\n" (3074); "%s owner not correct
  // (computed = %s/actual = %s)!!\n" (3103). A string edge whose computed owner differs
  // logs the info "%s owner different from computed value (computed = %s/actual =
  // %s)!!\n" and answers 0; when it would be a sheet's, the first coedge's bending angles
  // follow as "     - Bending angle between adjacent Faces %s= %s\n" ("(single closed
  // Face) " when its radial neighbour uses the same face), 3074 when they cannot be had.
  Error Internal_Check_Integrity(String const* string, bool wire) const;

  // True when ec_p_ holds a Wire (exact class).
  bool Inquire_Wire_() const;
  // The string neighbour at the end vertex (next) or at the start vertex.
  Edge* Inquire_SortedInString_(bool next) const;

  // Links the coedge into the radial ring after `after` (as the only one of an empty
  // ring), setting its edge and sense.
  void Low_Add_Coedge(Coedge* coedge, Coedge* after, unsigned char sense);
  // Unlinks the edge from its start (true) or end vertex; the vertex when its ring is
  // left empty, else null.
  Vertex* Low_Remove_From_Vertex(bool start);
  void Low_Remove_From_String();
  // Drops the edge's wire out of the model's wire-edge ring; false when the wire's
  // delete broadcast failed.
  bool Low_Remove_From_Model_Wire();
  // A string owner puts the edge at the end of that string (warning "Edge::Low_Assign_
  // OwningTopology:  Edge already belongs to a String - moving!\n" when it is in one);
  // any other takes it out of its string.
  void Low_Assign_OwningTopology(Topology* owner);
  // Assigns unless the present owner is of lower dimension; then offers the owner to both
  // vertices. 0.
  Error Low_ConditionallyAssign_OwningTopology(Topology* owner);
  // The lowest-dimensional owner of the edge: the model for a wire edge, a sheet for an
  // edge interior to one, else the edge itself (a boundary that a string must hold).
  Error Low_Compute_OwningTopology(Topology** owner, bool interior) const;

  // True here; a realisation may keep its edges from becoming interior.
  virtual bool Inquire_Interior_Candidate() const;

  Topology* ec_p_ = nullptr;
  Vertex* ev_start_p_ = nullptr;
  Edge* ev_start_prev_p_ = nullptr;
  Edge* ev_start_next_p_ = nullptr;
  Vertex* ev_end_p_ = nullptr;
  Edge* ev_end_prev_p_ = nullptr;
  Edge* ev_end_next_p_ = nullptr;
  String* estr_p_ = nullptr;
  Edge* estr_prev_p_ = nullptr;
  Edge* estr_next_p_ = nullptr;

private:
  // The next and the previous edge of `vertex`'s ring, seen from this edge.
  Edge*& Link_Next(Vertex const* vertex);
  Edge*& Link_Prev(Vertex const* vertex);
  // Hands a vertex left without edges and singular loops to the model; false on failure.
  static bool Low_Hand_Over_Bare_Vertex(Vertex* vertex, Model* model);
  // Unlinks the edge from its vertices and its string and deletes it (no event); with
  // `recompute` the two vertices' owners are recomputed afterwards. 0.
  Error Delete_Unlinked_(bool recompute);

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Face;
  friend class Loop;
  friend class Model;
  friend class Sheet;
  friend class String;
  friend class TemporaryString;
  friend class TopologyParentInquirer;
  friend class Vertex;
};

} // namespace RQ

#endif
