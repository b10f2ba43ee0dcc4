// Topology: the base of every boundary-representation entity, with the answers that all
// topology entities share.
#include "rq/topology/Topology.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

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

Error Topology::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  ErrorLogger::LogError(CharString::Sprintf("Topology::Internal_Transform:  Unsupported Entity (%s)\n",
                                            Inquire_Description()));
  return Error::Invalid_entity;
}

} // namespace RQ
