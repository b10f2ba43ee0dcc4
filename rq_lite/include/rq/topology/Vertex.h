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
// Ownership: a vertex belongs to exactly one model and is owned by no face; it is killed
// by the operations that remove its last use. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_VERTEX_H
#define RQ_TOPOLOGY_VERTEX_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Wire;

class Vertex : public Topology
{
  RQ_DECLARE_CLASSID(Vertex)

public:
  Entity* Copy(bool share) const override;

protected:
  // Both rings empty, owned by the model.
  Vertex();
  ~Vertex() override = default;

  // True when ve_p_ holds a Wire (exact class).
  bool Inquire_Wire_() const;

  // The stored owning-topology class, and its plain replacement.
  ClassID Low_Inquire_OwningTopologyClassID() const { return v_owner_classid_; }
  void Low_Assign_OwningTopologyClassID(ClassID id) { v_owner_classid_ = id; }
  // Stores the owning-topology class of the entity.
  void Low_Assign_OwningTopology(Topology* owner);
  // The lowest-dimensional entity that the vertex is interior to (the vertex itself when
  // it is independent); `interior` lets a candidate vertex become interior. Defined with
  // the vertex's owner bookkeeping.
  Error Low_Compute_OwningTopology(Topology** out, bool interior) const;

  Topology* ve_p_ = nullptr;
  Wire* vl_p_ = nullptr;
  ClassID v_owner_classid_;

  friend class Model;
  friend class TopologyParentInquirer;
};

} // namespace RQ

#endif
