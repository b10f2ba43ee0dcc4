// Coedge: the use of an edge by a loop, one side of the edge as seen from one face,
// realised by the curved and the mesh families.
//
// Members: cl_p_, the loop; lc_prev_p_ and lc_next_p_, the links of the loop's ring (the
// boundary walk: the end vertex of each coedge is the start vertex of the next); ec_next_p_,
// the next coedge of the edge's singly linked radial ring; ce_p_, the edge; c_sense_, 0
// when the coedge runs like its edge, 1 against it. A new coedge has all members null.
//
// Native record (after the realisation's header): the UIDs of cl_p_, lc_next_p_,
// ec_next_p_ and ce_p_, then c_sense_ as a UInt8; lc_prev_p_ is rebuilt by the model after
// a read.
//
// Ownership: a loop owns its coedges. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_COEDGE_H
#define RQ_TOPOLOGY_COEDGE_H

#include "rq/base/Interval.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Edge;
class Face;
class Loop;
class Model;
class NativeFileReader;
class Vertex;

class Coedge : public Topology
{
  RQ_DECLARE_CLASSID(Coedge)

public:
  Entity* Copy(bool share) const override;

  Loop* Inquire_Loop() const { return cl_p_; }
  Edge* Inquire_Edge() const { return ce_p_; }
  unsigned char Inquire_Orientation() const { return c_sense_; }
  Coedge* Inquire_NextInLoop() const { return lc_next_p_; }
  Coedge* Inquire_PrevInLoop() const { return lc_prev_p_; }
  Coedge* Inquire_NextAroundEdge() const { return ec_next_p_; }
  // The coedge of the radial ring whose next one is this coedge.
  Coedge* Inquire_PrevAroundEdge() const;
  Vertex* Inquire_StartVertex() const;
  Vertex* Inquire_EndVertex() const;
  Face* Inquire_Face() const;
  // The model of the coedge's face; null for a coedge in no loop or a loop in no face.
  Model* Inquire_Model() const;
  // True when the edge is in a string.
  bool Inquire_SheetBoundary() const;

  // Deletes the coedge: a DeleteEvent when it carries attributes, its geometry released
  // (unless a model is being torn down), out of its edge's ring (an edge left without
  // coedges becomes a wire edge of the model: 3074 when that fails; one that keeps some
  // has its owner recomputed) and out of its loop. The first status of the event or the
  // geometry release, then 3074.
  Error Op_Kill();

  // Releases the geometry that the realisation holds.
  virtual Error Op_Detach_Geometry(bool kill) = 0;
  // The range of bending angles, in degrees, between the face of this coedge and the face
  // of its radial neighbour along the edge. A realisation that cannot answer for the
  // coedge (one of another family) answers non-zero; the edge's check then fails with 3074.
  virtual Error Compute_BendingAngles(Interval& angles) const = 0;

protected:
  Coedge() = default;
  ~Coedge() override = default;

  // Nothing to move; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // The five fields into the same members; the first read error.
  static Error Read_Native(NativeFileReader const* reader, Coedge* coedge);
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Children (mode at most 15): the loop; else the edge as parent.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // "cl_p_ invalid!\n", "lc_prev_p_ invalid!\n", "ec_next_p_ invalid!\n", "adj Coedges
  // in Loop do not share Vertices!\n" (3074 each, all tested), then the edge's check.
  Error Internal_Check_Integrity(Loop const* loop) const;

  bool Inquire_Lamina_() const { return ec_next_p_ == this; }
  bool Inquire_SingleMateCoedge_() const { return ec_next_p_ != this && ec_next_p_->ec_next_p_ == this; }
  bool Inquire_Manifold_() const { return Inquire_SingleMateCoedge_() && ec_next_p_->c_sense_ != c_sense_; }

  // Unlinks the coedge from its loop (the loop's entry moves on; the last one leaves it
  // empty).
  void Low_Remove_From_Loop();
  // Unlinks the coedge from its edge's radial ring; the edge when it was the last one.
  Edge* Low_Remove_From_Edge();
  // Links the coedge into `loop` just before `before`, or as the only coedge of the empty
  // loop when `before` is null.
  void Low_Insert_Into_Loop(Loop* loop, Coedge* before);
  // Moves both ends of the coedge's edge to other vertices, so that the coedge runs from
  // `start` to `end` (two vertices other than each other and the edge's present ones,
  // which keep edges of their own). No event.
  void Low_Move_Edge(Vertex* start, Vertex* end);
  // Moves the run from this coedge to `last` in front of `before` in `loop` (into the
  // empty loop with `before` null), keeping its order. 0.
  Error Euler_Move_Consecutive_Coedges(Coedge* last, Loop* loop, Coedge* before);
  // Destroys the coedge inside an Euler operator; a loop left empty becomes a singular
  // loop at the coedge's start vertex (3074 when it cannot). The edge stays.
  Error Euler_Destroy_FromLoop();

  Loop* cl_p_ = nullptr;
  Coedge* lc_prev_p_ = nullptr;
  Coedge* lc_next_p_ = nullptr;
  Coedge* ec_next_p_ = nullptr;
  Edge* ce_p_ = nullptr;
  unsigned char c_sense_ = 0;

  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Loop;
  friend class Model;
  friend class Vertex;
};

} // namespace RQ

#endif
