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
// An edge is a wire edge exactly when ec_p_ holds a Wire (Inquire_Wire_). Its owning
// topology is stored only as its string; any other owner is computed on demand.
//
// Ownership: an edge is owned by no face; it lives in its string and its vertices' rings
// and is killed by the operations that remove its last use. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_EDGE_H
#define RQ_TOPOLOGY_EDGE_H

#include "rq/topology/Topology.h"

namespace RQ
{

class String;
class Vertex;

class Edge : public Topology
{
  RQ_DECLARE_CLASSID(Edge)

public:
  Entity* Copy(bool share) const override;

protected:
  Edge() = default;
  ~Edge() override = default;

  // True when ec_p_ holds a Wire (exact class).
  bool Inquire_Wire_() const;
  // The lowest-dimensional owner of the edge: the model for a wire edge, a sheet for an
  // edge interior to one, else the edge itself (a boundary that a string must hold).
  // Defined with the edge's owner bookkeeping.
  Error Low_Compute_OwningTopology(Topology** owner, bool interior) const;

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

  friend class Model;
  friend class TopologyParentInquirer;
};

} // namespace RQ

#endif
