// The RQ topology (rq/topology) is the abstract boundary representation of the library:
// the topology classes (vertices, edges, coedges, loops, faces, sheets, shells, regions,
// strings and models) under their common base Topology, the Wire placeholder that stands
// for an entity in a ring, the owning-topology bookkeeping of vertices and edges, and the
// abstract Solid. It holds no geometry and no mesh of its own: the curved and mesh
// realisations derive from these classes, construct them and make new entities of their
// own family through the TopologyFactory that each realisation answers. It uses rq/object
// and rq/base, and of rq/curves only IsectProjPoint (the record of point classification).
//
// Topology is the base of every boundary-representation entity. It sits directly under
// Entity and answers for all of them:
//   - Inquire_Bound: true (topology is always bound into its model);
//   - Is_Major: false (only models are handled as wholes);
//   - Copy: Entity::Copy;
//   - Internal_Transform: refused with "Topology::Internal_Transform:  Unsupported Entity
//     (%s)\n" (the entity's description) at error level and Invalid_entity (2088); the
//     classes that can be transformed override it.
// It appends, in this order, Is_CurvedTopology (false here; the curved realisation answers
// true), Is_MeshTopology (the negation of Is_CurvedTopology) and Inquire_Factory (the
// factory of the entity's family; a Wire, which belongs to no family, answers null).
//
// Ownership and lifetime: topology entities are made by their realisations' creation
// operations and leave through Entity::Delete or their own kill operations, never through
// the language's delete. The destructor adds nothing to Entity's.
//
// Threads: topology editing takes no lock; one model is changed by one thread at a time
// and not read while it changes. Nothing here fails except Internal_Transform.
#ifndef RQ_TOPOLOGY_TOPOLOGY_H
#define RQ_TOPOLOGY_TOPOLOGY_H

#include "rq/object/Entity.h"

namespace RQ
{

class TopologyFactory;
class UIDMapper;

class Topology : public Entity
{
  RQ_DECLARE_CLASSID(Topology)

public:
  bool Inquire_Bound() const override;
  bool Is_Major() const override;
  // True.
  bool Is_Topology() const override;
  Entity* Copy(bool share) const override;

  virtual bool Is_CurvedTopology() const;
  bool Is_MeshTopology() const { return !Is_CurvedTopology(); }
  // The factory through which operations on this entity make new entities of its family
  // (curved or mesh). Every realisation answers its family's factory.
  virtual TopologyFactory const* Inquire_Factory() const = 0;

  // The test of one reference a native record read, once mapped: the entity `linked` that
  // the field `field` of `holder` maps to must be of a class the field allows (`allowed`,
  // the caller's test) and, when both are topology of a family (not Wires), of the
  // holder's family. True when it is (or `linked` is null); else, unless the mapper is
  // quiet, "Topology::Map_EntityReferences:  Record #%llu (%s): field %s links to #%llu
  // (%s)!" at error level, the mapper's invalid flag is set (the read fails with
  // Invalid_entitymap, 2107) and false: the caller empties the field.
  static bool Check_ReadLink(UIDMapper const* mapper, Topology const* holder, char const* field,
                             Entity const* linked, bool allowed);

protected:
  Topology() = default;
  Topology(Topology const& other) = default;
  Topology& operator=(Topology const& other) = default;
  ~Topology() override = default;

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
};

} // namespace RQ

#endif
