// Vertex: the abstract topological vertex, realised by the curved and the mesh families.
//
// Members: ve_p_, one edge of the vertex's edge ring (its entry) or, for a wire vertex,
// the vertex's Wire in its model's wire-vertex ring; vl_p_, the head of the ring of wires
// of the singular loops at the vertex; v_owner_classid_, the class of the vertex's owning
// topology (Vertex, String, Sheet, Region or Model; see TopologyParentInquirer). A new
// vertex has both pointers null and the Model class as owner.
//
// A vertex is a wire vertex exactly when ve_p_ holds a Wire (Inquire_Wire_).
//
// Edge ring: the links live in the edges. Walking from edge e, the next edge is e's
// ev_start_next_p_ when the vertex is e's start, else its ev_end_next_p_. A closed edge
// sits in the ring once, through its start links. Low_Add_Edge links a new edge in after
// the entry; the entry changes only when the ring was empty.
//
// List inquiries: with a count pointer they only count (the list and the sense array are
// left alone); without one they clear the list (and the sense array when given) and fill
// it. Oriented lists carry sense 0 where the vertex is the edge's start and 1 where it is
// its end; a closed edge comes twice, 0 then 1.
//
// Owning topology: the lowest-dimensional entity that the vertex is interior to; an
// independent vertex (stored class Vertex) owns itself. Assign_IndependentBoundary and
// every change into or out of the independent state broadcast one ChangeEvent.
//
// Native record: one UInt8, the dimension of the stored owning class (the rings are
// rebuilt by the model after a read).
//
// Ownership: a vertex belongs to exactly one model and is owned by no face; it is killed
// by the operations that remove its last use. Threads: one thread per model; the
// collecting inquiries mark through an EntitySet and may run concurrently.
#ifndef RQ_TOPOLOGY_VERTEX_H
#define RQ_TOPOLOGY_VERTEX_H

#include "rq/base/Array.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Face;
class Loop;
class Region;
class Sheet;
class Shell;
class Model;
class NativeFileReader;
class String;
class Wire;

class Vertex : public Topology
{
  RQ_DECLARE_CLASSID(Vertex)

public:
  enum TopolType
  {
    TopolType_Wire = 0,
    TopolType_Lamina = 1,
    TopolType_Manifold = 2,
    TopolType_NonManifold = 3
  };

  Entity* Copy(bool share) const override;

  // The model: of the wire for a wire vertex, else of the entry edge, else of the first
  // singular loop's face.
  Model* Inquire_Model() const;
  // The entry edge, null for a wire vertex.
  Edge* Inquire_AnyEdge() const;
  Coedge* Inquire_AnyCoedge() const;
  // The coedges of the ring's edges that start at this vertex.
  void Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const;
  void Inquire_OrientedEdges(EntityList<Edge>* edges, Array<unsigned char>* senses, int* count) const;
  // As Inquire_OrientedEdges, for the edges that are in a string.
  void Inquire_OrientedStringEdges(EntityList<Edge>* edges, Array<unsigned char>* senses, int* count) const;
  // The strings of Inquire_OrientedStringEdges, one per edge end.
  virtual void Inquire_OrientedStrings(EntityList<String>* strings, Array<unsigned char>* senses,
                                       int* count) const;
  void Inquire_SingularLoops(EntityList<Loop>* loops, int* count) const;
  // The distinct faces (sheets) met through every coedge of the ring's edges and every
  // singular loop, in order of first visit.
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;
  // The distinct shells (regions) on both sides of those sheets, front first, in order of
  // first visit.
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;
  void Inquire_Regions(EntityList<Region>* regions, int* count) const;
  // 0 wire, 1 lamina, 2 manifold, 3 non-manifold; answers 0.
  Error Inquire_TopologicalType(TopolType* type) const;

  // The vertex itself when independent; else the computed owner, which must be of the
  // stored class ("INTERNAL ERROR:  Vertex::Inquire_OwningTopology:  %s %p is not in
  // ClassID %s!\n" and the model otherwise).
  Topology* Inquire_OwningTopology() const;
  int Inquire_OwningTopologyDimension() const;
  bool Inquire_IndependentBoundary() const;
  // True when the stored class is String or Vertex.
  bool Inquire_SheetBoundary() const;

  // Makes the vertex independent ("Vertex::Assign_IndependentBoundary:  %s %p already has
  // owning Topology of %s - skipping!\n" at warning level and 0 when it is already) and
  // broadcasts a ChangeEvent, answering its status. With `separate_string`, a vertex
  // inside a string cuts the string there (String::Op_Separate_AtListedVertices, keeping
  // the vertex an end of a closed string), and the cut's one ChangeEvent for the vertex
  // is the only one; a vertex interior to no single string that could be interior gives
  // "Vertex::Assign_IndependentBoundary:  Cannot determine unique owning String at %s %p
  // (%d present)!\n" and 3074.
  Error Assign_IndependentBoundary(bool separate_string);
  // Recomputes the owner of an independent vertex; any other vertex only warns
  // ("Vertex::Unassign_IndependentBoundary:  %s %p has owning Topology of %s -
  // skipping!\n") and answers 0.
  Error Unassign_IndependentBoundary();

  // Deletes the vertex with everything that uses it: a DeleteEvent when it carries
  // attributes, the faces of its singular loops killed, then its edges (Edge::Op_Kill,
  // which leaves the vertex a wire vertex), then the vertex leaves its model's wire ring
  // and is destroyed. Goes on after failures and answers the last one; 3074 when the
  // vertex was in no wire ring at the end (it is destroyed all the same).
  Error Op_Kill();

  // The realisation's point (a curved vertex's point, a mesh vertex's coordinates); the
  // integrity check and the string-neighbour inquiries of edges write it into their texts.
  virtual Vector3D Inquire_Point() const = 0;

  // Vertex operations (Vertex_Operations.cpp).
  // Merges `other` into this vertex: a MergeEvent (this kept, `other` merged; a failure is
  // answered at once); a wire `other` is only killed; otherwise its edge ends and singular
  // loops move here in order, `other` is destroyed without a delete event and this
  // vertex's owner is recomputed. 0.
  virtual Error Op_Glue(Vertex* other);
  // Splits off a new vertex of the family at this vertex's point (TopologyFactory::
  // Create_Vertex, into `out`) that takes the listed edge ends (`senses`: 0 start, 1 end)
  // and singular loops; both owners are recomputed, the new vertex stays independent when
  // this one is, and a SplitEvent (this, new) is answered. Either list may be null.
  Error Op_Unglue(EntityList<Edge>* edges, Array<unsigned char> const* senses, EntityList<Loop>* loops, Vertex** out);
  // Removes this vertex of degree two with `edge` and stretches the other edge to the far
  // end of `edge`. 3074 with "INTERNAL ERROR:  Vertex::Euler_Merge_Edges:  vertex not
  // adjacent to two distinct edges!!!\n" unless exactly two entries of two edges, and
  // with "... Cannot merge Edges from different Strings!!!\n" when their strings differ.
  virtual Error Euler_Merge_Edges(Edge* edge);
  // Removes the tip of a dangling manifold edge with the edge; the far vertex's owner is
  // recomputed when the edge was in a string. 0.
  virtual Error Euler_Kill_WithEdge();
  // Two oriented entries of two different edges and no singular loop.
  virtual bool Euler_Inquire_Merge_Edges_Candidate() const;
  // One oriented entry, of a manifold edge, and no singular loop.
  virtual bool Euler_Inquire_Kill_WithEdge_Candidate() const;
  // Exactly one singular loop and no edge.
  virtual bool Euler_Inquire_Loop_Kill_Candidate() const;

protected:
  // Both rings empty, owned by the model.
  Vertex();
  ~Vertex() override = default;

  // Makes the vertex a wire vertex of the model, owned by it. 3074 when the model's wire
  // ring refuses it.
  Error Op_Create(Model* model);

  // The vertex part of the record (the owning dimension); the realisation writes the
  // header before and its own fields after.
  Error Write_Native(NativeFileWriter* writer) const override;
  static Error Read_Native(NativeFileReader const* reader, Vertex* vertex);
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Children only: the strings, the edges and singular loops, then the model when it
  // owns the vertex or nothing else uses it. The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // The checks shared by the realisations' Check_Integrity: "v_wire invalid!\n",
  // "w_vertex invalid!\n", "ve_p_ invalid!\n", "Vertex owned by multiple Models!!\n"
  // (3074); "%s owner not correct (computed = %s/actual = %s)!!\n" and "%s owner
  // dimension lower than non-linear dimension (owner = %d/non-linear = %d)!!", each
  // followed by "      - Vertex Point   = %s" (3103). Infos that leave the result alone:
  // "Excessive %s bending angle within String %s= %10.6f" for a string-interior vertex,
  // and for an independent vertex "%s owner different from computed value (computed =
  // %s/actual = %s)!!\n", "     - Vertex Point   = %s" and, when it would be a string's,
  // "     - Bending angle between adjacent String Edges %s= %10.6f". A string-interior
  // vertex without exactly two string-edge entries gives 3074.
  Error Internal_Check_Integrity(bool expect_wire) const;

  // Splits this vertex by a new edge from a new vertex N (its start) to this vertex: the
  // edge ends met walking round the vertex from c1 up to c2 (both coedges starting here)
  // move to N, and the new edge gets a coedge before c1 (sense 1) and one before c2
  // (sense 0). Next to each other around the vertex, the new edge joins c1's edge's
  // string (N owned by it) or N is owned by c1's sheet; otherwise the temporary string
  // assigns the new edge's owner and its vertices'. The first failure, else 0.
  Error Euler_Split(Coedge* c1, Coedge* c2, Edge** new_edge, Vertex** new_vertex);

  // True when ve_p_ holds a Wire (exact class).
  bool Inquire_Wire_() const;
  Wire* Inquire_Wire_Wire_() const;
  Loop* Inquire_AnySingularLoop_() const;
  Wire* Inquire_AnyWireForSingularLoop_() const { return vl_p_; }

  // Links the edge into the ring at its start (end) side, after the entry.
  void Low_Add_Edge(Edge* edge, bool at_start);
  // A new wire for the loop in the singular-loop ring; the loop's slot holds it. True.
  bool Low_Add_SingularLoop(Loop* loop);
  // Takes the vertex's wire out of its model's wire-vertex ring; ve_p_ ends null.
  bool Low_Remove_From_Model_Wire();

  // The stored owning-topology class, and its plain replacement.
  ClassID Low_Inquire_OwningTopologyClassID() const { return v_owner_classid_; }
  void Low_Assign_OwningTopologyClassID(ClassID id) { v_owner_classid_ = id; }
  // Stores the owning-topology class of the entity.
  void Low_Assign_OwningTopology(Topology* owner);
  // Stores the owner's class unless the stored one is of lower dimension. 0.
  Error Low_ConditionallyAssign_OwningTopology(Topology* owner);
  // The lowest-dimensional entity that the vertex is interior to (the vertex itself when
  // it must stay a vertex of its own); `interior` lets a vertex that is no interior
  // candidate become interior. Answers 0.
  Error Low_Compute_OwningTopology(Topology** out, bool interior) const;

  // True here; a realisation may keep its vertices from becoming interior.
  virtual bool Inquire_Interior_Candidate() const;
  // The mesh realisation's non-linear type (0 none, 1 mid-edge, 2 mid-face, 3 mid-cell);
  // 0 here. The integrity check keeps a vertex's owner from falling below it.
  virtual int Inquire_NonLinearDimension_() const { return 0; }

  Topology* ve_p_ = nullptr;
  Wire* vl_p_ = nullptr;
  ClassID v_owner_classid_;

private:
  // The bending angle between the two string-edge entries at the vertex, and whether both
  // are the same closed edge; 3074 unless there are exactly two entries.
  struct StringBending
  {
    double angle = 0.0;
    bool closed = false;
  };
  Error Compute_StringBending_(StringBending* bending) const;
  // Logs the excessive-bending info of a string-interior vertex (over 5 degrees for a
  // curved vertex, 33 for a mesh one; mesh vertices of a non-linear type are skipped).
  Error Check_StringBending_() const;

  // The parts of Internal_Check_Integrity: the wire and entry-edge links ("v_wire
  // invalid!\n", "w_vertex invalid!\n", "ve_p_ invalid!\n"), then the stored owner
  // against the computed one, the string bending and the non-linear dimension.
  Error Check_Links_(bool expect_wire) const;
  Error Check_Owner_() const;

  // Walks the edge ring once, from the entry.
  template<class Visit>
  void Walk_Edges(Visit visit) const;

  // Moves, for each coedge from `from` up to `to` (exclusive), stepping to the loop
  // successor of each coedge's radial neighbour, the coedge's edge end here. 0.
  Error Euler_Move_Radial_Edges(Coedge* from, Coedge* to);
  // Moves the edge end (sense 0 start, 1 end) from its vertex here; moves the singular
  // loop here.
  void Low_Take_EdgeEnd_(Edge* edge, unsigned char sense);
  bool Low_Take_SingularLoop_(Loop* loop);

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Loop;
  friend class Model;
  friend class String;
  friend class TemporaryString;
  friend class TopologyParentInquirer;
};

} // namespace RQ

#endif
