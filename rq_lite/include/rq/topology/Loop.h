// Loop: a closed boundary of a face, realised by the curved and the mesh families.
//
// Members: lf_p_, the loop's face; fl_prev_p_ and fl_next_p_, its links in the face's
// loop ring; lc_p_, the first coedge of the loop's coedge ring or, for a singular loop (a
// loop without coedges that marks a point of its face), the loop's Wire in the ring of
// singular loops of its vertex. A new loop has all members null.
//
// Coedge ring: circular and doubly linked through the coedges' lc_prev_p_ / lc_next_p_,
// each coedge's cl_p_ being the loop, in the order of travel (a coedge's end vertex is
// its successor's start vertex). A loop is singular exactly when lc_p_ holds a Wire
// (Inquire_Singular); that wire's entity is the loop and its holder the vertex. A
// non-singular loop without coedges exists only inside an operation.
//
// Topological type: 0 the outer loop (the face's first loop while the face has an outer
// loop), 1 an inner loop (any other non-singular loop), 2 a singular loop.
//
// List inquiries: with a count pointer they only count (the list is left alone); without
// one they clear the list and fill it.
//
// New entities (coedges, edges, vertices, faces, loops) are made of the loop's family
// through its factory. Operations roll nothing back: a failure leaves the work done so
// far. Codes: 3074 for failed wire or vertex bookkeeping and for a singular loop without
// exactly one vertex; 3082 for an unlocated coedge on a manifold or non-manifold edge
// when the caller asked for no report ("Loop::Op_Create:  Location of Coedge around
// non-manifold Edge not specified!\n" at error level).
//
// Native record (after the realisation's header): the UIDs of lf_p_, fl_next_p_ and
// lc_p_; fl_prev_p_, the coedges' previous links and the singular-loop rings are rebuilt
// by the model after a read.
//
// Ownership: a face owns its loops; a loop owns its coedges (Op_Kill kills them). The
// destructor unlinks nothing. Threads: one thread per model; the collecting inquiries mark
// through an EntitySet and may run concurrently.
#ifndef RQ_TOPOLOGY_LOOP_H
#define RQ_TOPOLOGY_LOOP_H

#include "rq/base/Array.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Face;
class NativeFileReader;
class Vertex;
class Wire;

class Loop : public Topology
{
  RQ_DECLARE_CLASSID(Loop)

public:
  enum TopolType
  {
    TopolType_Outer = 0,
    TopolType_Inner = 1,
    TopolType_Singular = 2
  };

  Entity* Copy(bool share) const override;

  Face* Inquire_Face() const { return lf_p_; }
  Loop* Inquire_NextInFace() const { return fl_next_p_; }
  Loop* Inquire_PrevInFace() const { return fl_prev_p_; }
  // The first coedge; null for a singular loop or a loop without coedges.
  Coedge* Inquire_FirstCoedge() const;
  // True when lc_p_ holds a Wire (exact class).
  bool Inquire_Singular() const;
  // The type defined above; answers 0.
  Error Inquire_TopologicalType(TopolType* type) const;
  // The start vertex of the first coedge, or the singular loop's vertex; null otherwise.
  Vertex* Inquire_FirstVertex() const;
  // The coedge ring from the first coedge (nothing for a singular loop).
  void Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const;
  // The distinct start vertices in loop order, or the singular loop's vertex.
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;

  // Deletes the loop with its coedges: a DeleteEvent when it carries attributes, every
  // coedge killed (the owners of their start vertices recomputed unless a model is being
  // torn down); a singular loop's wire removed and a vertex left bare handed to the model
  // as a wire vertex. Goes on after failures and answers the last one.
  Error Op_Kill();
  // Reverses the order of travel: c0, c1, ..., cn-1 becomes c0, cn-1, ..., c1 and each
  // coedge flips its sense in its radial place; the edges' owners are recomputed. A
  // singular loop does not change. 0. The realisations build on it.
  virtual Error Op_Reverse_Orientation();

  // Euler operators; each answers 0 or the first failure.
  // A new edge from a new vertex N to the start vertex V of `coedge` (the singular loop's
  // vertex when `coedge` is null): the loop runs ..., (V to N), (N to V), coedge, ....
  // The edge and N are owned by the face's sheet.
  Error Euler_Make_EdgeAndVertex(Coedge* coedge, Edge** new_edge, Vertex** new_vertex);
  // Splits the face by a new edge from the start vertex A of `coedge` to the start vertex
  // B of `coedge2` (both the singular loop's vertex when the loop is singular): a new
  // face of the sheet gets the coedges from `coedge` up to `coedge2`'s predecessor and
  // the new edge run from B to A; this loop keeps the rest and the edge run from A to B.
  // With `coedge` equal to `coedge2` the edge is closed and the new face's loop is the one
  // coedge. The out-parameters are cleared first.
  Error Euler_Make_EdgeAndFace(Coedge* coedge, Coedge* coedge2, Edge** new_edge, Face** new_face);
  // Joins `other` into this loop by a new edge from the start vertex A of `coedge` to the
  // start vertex B of `other_coedge` (in `other`), and deletes `other`; this loop takes
  // over the outer role when `other` had it.
  Error Euler_Kill_AndMakeEdge(Coedge* coedge, Loop* other, Coedge* other_coedge, Edge** new_edge);
  // One new coedge of `edge` with `sense`, radially after `radial_after` (after the edge's
  // first coedge when null), linked in just before `before`; with `before` null it becomes
  // the only coedge of an empty or singular loop, or the last of a loop with coedges. A
  // singular loop's wire is dropped first (3074 when that fails).
  Error Euler_Create_Coedge(Edge* edge, unsigned char sense, Coedge* before, Coedge* radial_after,
                            Coedge** new_coedge);

protected:
  Loop() = default;
  ~Loop() override = default;

  // Builds the loop on `face` (as its outer loop when `outer`) from `edges` run in order
  // with `senses`. `radial_after`, when given, holds for each edge the coedge after which
  // the new coedge goes radially (entries may be null); `created`, when given, receives
  // the new coedges. `merge_shells` (in/out) stays true only when a shell of the face's
  // sheet has no known sign, and then the shells around the loop are merged. `unlocated`,
  // when given, is set when a coedge went on a manifold or non-manifold edge without a
  // location (which also clears `merge_shells`); without it that is refused with 3082.
  // Wire edges give up their wires; the edges' and vertices' owners are recomputed.
  Error Op_Create(Face* face, bool outer, EntityList<Edge> const* edges, Array<unsigned char> const* senses,
                  EntityList<Coedge> const* radial_after, EntityList<Coedge>* created, bool* merge_shells,
                  bool* unlocated);
  // Makes the loop a singular loop of `face` at `vertex` (an inner loop). A wire vertex
  // leaves the model's wire ring (3074 when it cannot) and is offered the face's sheet as
  // owner; a vertex already in use becomes an independent boundary. 3074 when the vertex
  // refuses the singular loop, else 0.
  Error Op_CreateSingular(Face* face, Vertex* vertex);

  Error Write_Native(NativeFileWriter* writer) const override;
  // The three UIDs into lf_p_, fl_next_p_ and lc_p_; the first read error.
  static Error Read_Native(NativeFileReader const* reader, Loop* loop);
  // lf_p_ a Face, fl_prev_p_ and fl_next_p_ Loops, lc_p_ a Topology. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Parents: each coedge in ring order (the wire of a singular loop); children: the face.
  // The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // The loop's share of its face's check: a singular loop checks its one vertex
  // ("singular Loop not attached to 1 Vertex (%d)!\n", 3074) and nothing else; otherwise
  // each coedge's check (the last non-zero result), the warning "lc_p_ NULL!\n" for a loop
  // without coedges, and "lf_p_ invalid!\n" (3074) when `face` is not the loop's face.
  Error Internal_Check_Integrity(Face const* face) const;

  // Links the coedge in after `after` (as the only coedge, and lc_p_, of an empty loop;
  // the loop must not be singular) and makes the loop its loop.
  void Low_Add_Coedge(Coedge* coedge, Coedge* after);
  // Unlinks the loop from its face's ring (the head moves on and the face loses its outer
  // loop when the head leaves; the only loop leaves a null head) and clears its three face
  // links.
  void Low_Remove_From_Face();
  // Takes the singular loop's wire out of its vertex's ring and destroys it; false only
  // when the wire's delete broadcast failed.
  bool Low_Remove_From_Vertex_Singular();

  // The singular loop's wire; null otherwise.
  Wire* Inquire_Wire_() const;
  // True when a shell on either side of the face's sheet has no cached sign.
  static bool Has_UnsignedShell_(Face const* face);

  Face* lf_p_ = nullptr;
  Loop* fl_prev_p_ = nullptr;
  Loop* fl_next_p_ = nullptr;
  Topology* lc_p_ = nullptr;

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Model;
  friend class Sheet;
  friend class Shell;
  friend class Vertex;
};

} // namespace RQ

#endif
