// Face: one bounded piece of a sheet, a ring of loops, realised by the curved and the
// mesh families.
//
// Members: fst_p_, the face's sheet (null only while the face is outside any sheet);
// fst_prev_p_ and fst_next_p_, its links in the sheet's circular face ring (a face alone
// links to itself both ways); fl_p_, the first loop of the face's circular loop ring
// (null for a face without loops); f_no_outer_loop_, true when the first loop is not an
// outer loop. A new face has all members null and false.
//
// Loop ring: through the loops' fl_prev_p_ / fl_next_p_, each loop's lf_p_ being the
// face. An outer loop, when the face has one, is always fl_p_ with f_no_outer_loop_
// false. Low_Add_Loop puts a loop at the end of the ring, or first when it is to be the
// outer loop (a previous outer loop then becomes an inner one); when the first loop leaves
// a face that keeps other loops the face has no outer loop.
//
// List inquiries: with a count pointer they only count (the list is left alone); without
// one they clear the list and fill it. Edges and vertices come out each once, in order of
// first appearance, gathered through an EntitySet (a marker bit private to the call;
// when the process has no free marker bit an entity may come out more than once).
//
// Integrity messages (no prefix): warnings "No outer loop defined for face!\n" and "fl_p_
// NULL!\n"; errors "Loop %p shares Vertex %p %s with another Loop in Face %p!\n" (the
// loop, the vertex, its point, the face) and "fst_p_ invalid!\n", 3074 each. Gluing:
// "Faces must have 1 loop each in Face::Op_Glue!!\n" and "Loops do not match in
// Face::Op_Glue!!\n", 3074, nothing changed.
//
// Native record (after the realisation's header): the UIDs of fst_p_, fst_next_p_ and
// fl_p_; fst_prev_p_ is rebuilt by the model after a read and f_no_outer_loop_ stays
// false, so the first loop read counts as the outer loop.
//
// Ownership: a sheet owns its faces and a face owns its loops (Op_Kill kills them); edges
// and vertices belong to no face. The destructor unlinks and deletes nothing. Threads: one
// thread per model; the collecting inquiries may run concurrently.
#ifndef RQ_TOPOLOGY_FACE_H
#define RQ_TOPOLOGY_FACE_H

#include "rq/base/SetClassification.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Loop;
class Model;
class NativeFileReader;
class Sheet;
class Vertex;

class Face : public Topology
{
  RQ_DECLARE_CLASSID(Face)

public:
  Entity* Copy(bool share) const override;

  Sheet* Inquire_Sheet() const { return fst_p_; }
  // The model of the sheet's front shell's region; null while the face is in no sheet or
  // the sheet in no shell.
  Model* Inquire_Model() const;
  Loop* Inquire_FirstLoop() const { return fl_p_; }
  Face* Inquire_NextInSheet() const { return fst_next_p_; }
  Face* Inquire_PrevInSheet() const { return fst_prev_p_; }

  // The loops in ring order from the first.
  void Inquire_Loops(EntityList<Loop>* loops, int* count) const;
  // The coedges of each non-singular loop in ring order, each loop from its first coedge.
  void Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const;
  // The distinct edges of those coedges.
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;
  // The distinct start vertices of those coedges and the vertices of the singular loops.
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  // The face and every face reached from it without crossing one of the edges (see
  // ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces).
  Error Inquire_EdgeBoundedFaces(EntityList<Edge> const* edges, EntityList<Face>* faces) const;

  // Deletes the face: a DeleteEvent when it carries attributes, every loop killed, the
  // geometry released, out of its sheet. Goes on after failures and answers the last one.
  Error Op_Kill();
  // Merges into this face `other_face`, bounded by the same edges run the other way (one
  // loop each; `face_coedge` and `other_coedge` are a matching pair): one MergeEvent with
  // this face kept, then `other_face` is killed. 3074 with the messages above, nothing
  // changed, when the boundaries do not match.
  Error Op_Glue(Face* other_face, Coedge const* face_coedge, Coedge const* other_coedge);
  // Gives the listed faces their own edges and vertices wherever they share them with
  // faces that are not listed; the new edges, vertices and sheets are listed (the three
  // lists are emptied first). An edge shared with unlisted faces gives the listed faces'
  // uses to a new edge (Edge::Op_Unglue); then a vertex of the listed faces that still
  // has edges or singular loops outside them gives the listed ones to a new vertex
  // (Vertex::Op_Unglue). Answers 0 or the first failure, which ends the work there.
  static Error Op_Unglue(EntityList<Face> const* faces, EntityList<Edge>* new_edges,
                         EntityList<Vertex>* new_vertices, EntityList<Sheet>* new_sheets);

  // Tidies the face: every edge whose two uses lie in one loop is killed into a new loop
  // (Edge::Euler_Kill_AndMakeLoop), then each singular loop whose vertex holds nothing
  // else is killed with the vertex (a curved face drops its other singular loops too,
  // which is no change). `changed` (may be null) tells whether anything changed, also
  // after a failure, which stops the work and is answered.
  Error Op_Regularize(bool* changed);

  // Reverses every loop in ring order; the first failure stops it. The face's own data
  // does not change: a realisation that keeps a sense flips it after this succeeds.
  virtual Error Op_Reverse_Orientation();
  // Takes the loop out of its face and links it into this one (first, as the outer loop,
  // when `outer`). 0; no event.
  virtual Error Op_Transfer_Loop(Loop* loop, bool outer);
  // Classifies `loop` against the listed loops of the face.
  virtual Error Classify_Loop(Loop const* loop, EntityList<Loop> const* loops, SetClassification* result) const = 0;
  // Releases the face's geometry before the face is deleted.
  virtual Error Op_Detach_Geometry() = 0;

protected:
  Face() = default;
  ~Face() override = default;

  // Links a face that is in no sheet (a newly constructed one, or one that
  // Low_Remove_From_Sheet took out of its sheet) in as the last face of the sheet's ring. 0.
  Error Op_Create(Sheet* sheet);

  Error Write_Native(NativeFileWriter* writer) const override;
  // The three UIDs into fst_p_, fst_next_p_ and fl_p_; the first read error.
  static Error Read_Native(NativeFileReader const* reader, Face* face);
  // fst_p_ a Sheet, fst_prev_p_ and fst_next_p_ Faces, fl_p_ a Loop. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Parents: every loop in ring order; children: the sheet. The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // The face's share of the model's check against `sheet` (messages above): each loop's
  // check, the vertices shared between loops, and the sheet link.
  Error Internal_Check_Integrity(Sheet const* sheet) const;

  // Links a loop that belongs to no face into the ring (rules above) and makes this face
  // its face.
  void Low_Add_Loop(Loop* loop, bool outer);
  // Unlinks the face from its sheet's ring (the sheet's first face moves on; the only
  // face leaves it without faces) and clears its three sheet links. No event.
  void Low_Remove_From_Sheet();

  Sheet* fst_p_ = nullptr;
  Face* fst_prev_p_ = nullptr;
  Face* fst_next_p_ = nullptr;
  Loop* fl_p_ = nullptr;
  bool f_no_outer_loop_ = false;

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Loop;
  friend class Model;
  friend class Sheet;
  friend class Shell;
  friend class Vertex;
};

} // namespace RQ

#endif
