// Wire: the placeholder that stands for an entity in a ring of wires. It carries no
// geometry. Three kinds of ring use it:
//
//   ring                       holder (owner)  entity (w_vertex)       slot holding the wire
//   wire vertices of a model   the Model       a vertex without edges  the vertex's ve_p_
//                                              or singular loops
//   wire edges of a model      the Model       an edge without coedges the edge's ec_p_
//   singular loops at a vertex the Vertex      a loop without coedges  the loop's lc_p_
//
// An entity is in the wire role exactly when its slot holds a Wire (its exact class).
//
// Ring discipline (Low_Ring_Insert, Low_Ring_Remove; the holders' bookkeeping runs on it):
// a ring is circular and doubly linked through w_prev_p_ and w_next_p_, a single wire
// links to itself both ways, the holder keeps one wire, the head, and an empty ring is a
// null head. Insertion makes a wire for the entity, points the entity's slot at it, links
// it in before the head (at the end of the ring; into an empty ring as the head) and sets
// its owner. Traversal from the head along w_next_p_ therefore meets the entities in
// insertion order. Removal unlinks the wire (the head moves to its next wire; the last
// wire leaves a null head), clears its four links and the entity's slot, broadcasts a
// DeleteEvent when the wire carries attributes, and destroys the wire.
//
// Native record: the entity header "Wire", then three UIDs: w_next_p_, w_owner_p_,
// w_vertex (the previous link is rebuilt by the model after a read). Map_EntityReferences
// maps w_prev_p_ and w_next_p_ to Wires and the owner and entity to Topology.
//
// Ownership and lifetime: a wire lives exactly as long as its role; the holder's ring
// owns it. Errors: Inquire_ExtentBox refuses ("INTERNAL ERROR:  Wire::Inquire_ExtentBox:
// Unsupported entity type\n" at error level, the empty box and Invalid_entity, 2088).
// Threads: as all topology editing, one thread per model.
#ifndef RQ_TOPOLOGY_WIRE_H
#define RQ_TOPOLOGY_WIRE_H

#include "rq/topology/Topology.h"

namespace RQ
{

class NativeFileReader;

class Wire : public Topology
{
  RQ_DECLARE_CLASSID(Wire)

public:
  // All four links null.
  Wire() = default;

  // The links, for the walks of the holders and of the checks.
  Wire* Inquire_PreviousWire() const { return w_prev_p_; }
  Wire* Inquire_NextWire() const { return w_next_p_; }
  Topology* Inquire_Holder() const { return w_owner_p_; }
  Topology* Inquire_Entity() const { return w_vertex; }

  char const* Inquire_Description() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given; 0. The entity a wire stands for makes the tests.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Entity* Copy(bool share) const override;
  TopologyFactory const* Inquire_Factory() const override { return nullptr; }

  // Reads a wire record's body (the three UIDs) into a new wire, handed out through `out`
  // only when all three were read; otherwise the half-read wire is deleted, `out` is null
  // and the reader's failure is answered.
  static Error Read_Native(NativeFileReader const* reader, Entity** out);

protected:
  ~Wire() override = default;

  // Links a new wire for `entity` into the ring of `holder` whose head is `head`, with
  // the entity's `slot` pointing at the wire. True.
  static bool Low_Ring_Insert(Wire*& head, Topology* holder, Topology* entity, Topology*& slot);
  // Takes the wire out of the ring whose head is `head`, clears its links and `slot` (the
  // slot of its entity that holds it), and destroys it. True when the delete broadcast
  // (made only for a wire with attributes) answered 0.
  static bool Low_Ring_Remove(Wire*& head, Wire* wire, Topology*& slot);

  // Nothing to move; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A wire with the same four links, in no ring.
  Entity* Internal_Copy() const override;
  // The entity; for a singular loop also the vertex that holds it. The first non-zero
  // status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // Always 0; failures are recorded by the mapper.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The header "Wire" and the three UIDs; the first failure of the writer.
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  Wire* w_prev_p_ = nullptr;
  Wire* w_next_p_ = nullptr;
  Topology* w_owner_p_ = nullptr;
  Topology* w_vertex = nullptr;

  // The holders keep their rings of wires.
  friend class Edge;
  friend class Loop;
  friend class Model;
  friend class Vertex;
};

} // namespace RQ

#endif
