// Topology: the base of every boundary-representation entity, with the answers that all
// topology entities share.
#include "rq/topology/Topology.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Gives the answers a topology entity has unless its class overrides them: bound, a topology,
// neither major nor curved, and not transformable. SurfaceVertex, for one, overrides
// Internal_Transform. Check_ReadLink serves the mapping step after reading and judges whether one
// record may link to another.
RQ_DEFINE_CLASSID(Topology, Entity)

bool Topology::Inquire_Bound() const
{
  return true;
}

bool Topology::Is_Topology() const
{
  return true;
}

bool Topology::Is_Major() const
{
  return false;
}

Entity* Topology::Copy(bool share) const
{
  return Entity::Copy(share);
}

bool Topology::Is_CurvedTopology() const
{
  return false;
}

// A null link passes whatever the other arguments are. Otherwise the caller's verdict in allowed
// must hold, and holder and linked entity must both be curved or both not; the second test is
// skipped when either has no factory.
bool Topology::Check_ReadLink(UIDMapper const* mapper, Topology const* holder, char const* field,
                              Entity const* linked, bool allowed)
{
  if (!linked)
    return true;
  if (allowed)
  {
    Topology const* const other = Topology::Downcast(linked);
    // A Wire belongs to no family: it stands for an entity of its holder's.
    if (!other || !other->Inquire_Factory() || !holder->Inquire_Factory() ||
        other->Is_CurvedTopology() == holder->Is_CurvedTopology())
      return true;
  }
  // The mapper is marked even when it is quiet; quiet suppresses only the message.
  mapper->Set_InvalidEntityMaps();
  if (!mapper->Inquire_Quiet())
    ErrorLogger::LogError(CharString::Sprintf(
      "Topology::Map_EntityReferences:  Record #%llu (%s): field %s links to #%llu (%s)!\n",
      static_cast<unsigned long long>(mapper->ReverseMap_UID(UIDMapper::Entity_UID(holder))),
      holder->Inquire_Description(), field,
      static_cast<unsigned long long>(mapper->ReverseMap_UID(UIDMapper::Entity_UID(linked))),
      linked->Inquire_Description()));
  return false;
}

// Reached when a class has no transform of its own; it reports the entity and changes nothing.
Error Topology::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  ErrorLogger::LogError(CharString::Sprintf("Topology::Internal_Transform:  Unsupported Entity (%s)\n",
                                            Inquire_Description()));
  return Error::Invalid_entity;
}

} // namespace RQ
